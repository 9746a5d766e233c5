// Internal state of one mill tool build: the ring writer shared by the type outlines, the profile-line
// reader, the holder rings, the facets and the pieces.
#pragma once

#include "toolform/toolform.h"

namespace toolshape {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = kPi / 180.0;
inline constexpr int kLastRing = kToolRingMax - 1;

// One build: the shape being filled, its section count and the profile reader's running values. Lives on
// the caller's stack, so builds on different threads never share anything.
struct RingBuild {
    tagToolShape* shape = nullptr;
    const tagToolList* tool = nullptr;
    int n = 36;
    long exact = 1;
    double clearance = 0;
    double cosk[kToolSectionMax] = {};
    double sink[kToolSectionMax] = {};
    // Profile reader: previous point and the largest radius and height met on the line.
    double prevX = 0, prevZ = 0;
    double maxRadius = 0;
    double maxHeight = 0;
    // Edge height of the tool being built (E), used by the arc rings.
    double edgeHeight = 0;
    // True once a profile line or holder ran out of ring slots.
    bool full = false;

    RingBuild(tagToolShape* s, const tagToolList* t, int sections);

    // Writes ring i: radius r at height z, upper and lower normal elevations in degrees. A lifted height
    // never lies at or below the previous ring: equal heights get 1e-5 added.
    void Ring(int i, double r, double z, double upDeg, double downDeg, int16_t kind, bool lifted = false);
    void SetUp(int i, double upDeg);
    void SetDown(int i, double downDeg);
    double Radius(int i) const { return shape->ringxy[i][0]; }
    void Line(double endRadius, double angleDeg, double endHeight);
    void Arc(double endRadius, double arcRadius, double endHeight);
};

// A closed profile that runs clockwise turned round to run counter-clockwise, from the same first point.
// The solids and rings are built on the left of the walk: a profile wound the other way (a tool file
// written by hand or by another program) would build them inside out.
void OrientProfile(std::vector<udefparam>& points);

// Tool rings of the standard outlines, user profiles and profile lines; holder rings.
long BuildToolRings(RingBuild& b, double& length);
int BuildProfileLineRings(RingBuild& b, const udefps* items, int count, bool profileDefined);
// A user outline that runs clockwise (down from its top, or up the axis first), rewritten into
// `turned` as the same outline read from the tip up; false, and `turned` untouched, when it already
// runs that way.
bool OrientUserLine(const udefps* items, int count, std::vector<udefps>& turned);
// False when the tool's holder has sizes no holder can have; the shape then keeps the tool rings only.
bool BuildHolderRings(RingBuild& b, tagHolderList* holders, double length);
// Angle step of profile and holder arcs: 10 degrees in the 10-degree mode of qxlSetDivideToolHolderArc.
double HolderArcStep();
// Arc from (x0, z0) to (x1, z1) with signed radius r as rings from index i; the last ring written.
int ArcRings(RingBuild& b, int i, double x0, double z0, double x1, double z1, double r, double endNormalDeg,
             bool holder);

// Facets and pieces. A set's tree, box and spheres; the same for a set made of first's triangles
// followed by second's, its tree joined from theirs; a copy of a with b appended (a copy of b alone
// without a, null without both).
void FinishFacets(tagfacets* set);
void FinishJoinedFacets(tagfacets* set, const tagfacets* first, const tagfacets* second);
tagfacets* UnionFacets(const tagfacets* a, const tagfacets* b);
void BuildToolFacets(tagToolShape* shape, int n);
void BuildToolPieces(tagToolShape* shape, int n);
void BuildHolderPieces(tagToolShape* shape, int n);

} // namespace toolshape
