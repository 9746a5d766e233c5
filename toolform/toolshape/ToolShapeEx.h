// The revolved solids of profile-defined tools (face mills, chamfer tools with a tip): a closed
// (radius, height) profile, its 36 sections at 10-degree steps, the surface mesh built from them, and the
// volume one linear move of the solid sweeps (front and back halves, in the move frame).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cutsolid/sltypes.h"
#include "toolform/toolform.h"

struct tagfacets;

// One vertex of a section: position, element and vertex number (and, in a YZ cut, the section-0 vertex
// it comes from), the normals of the element arriving at it and of the one leaving it, flags and its
// angle about the axis. Flags: 0x1 arc point, 0x2 on a quad facing the move, 0x4 slanted line, 0x8
// first point of an arc, 0x10/0x20 swept copy at the start/end side, 0x40 and 0x100 marks of the swept
// cut, 0x80 cut point, 0x10000000 end of an element on the axis.
struct ToolVertex {
    qxpos pos;
    int32_t index[3];
    qxpos nrm[2];
    uint32_t attr;
    double radian;
};

// One quad between two sections: its unit normal and whether it faces the current move.
struct ToolFaceNrm {
    qxpos nrm;
    bool visible;
};

// One triangle being assembled by the volume builders.
struct tagfacetelms {
    double vertex[3][3];
    float normal[3][3];
};

// Unit directions of the sections and their negations.
template <int N> struct CircleNormal {
    qxpos out[N];
    qxpos in[N];
    CircleNormal();
};

enum ARCSPLIT { ARCSPLIT_FIXED = 0, ARCSPLIT_VARIABLE = 1 };

using ToolVertexArray = std::vector<ToolVertex>;
using ToolSections = std::array<ToolVertexArray, 36>;
using FacetElmArray = std::vector<tagfacetelms>;

class CQxlToolShapeEx {
public:
    static constexpr long CIRCLEDIVIDE = 36;
    static constexpr long CIRCLEDIVIDEHALF = 18;
    static constexpr long CIRCLEDIVIDEQUARTER = 9;
    static constexpr double DEFAULT_HEIGHT = 30.0;
    static constexpr double DEFAULT_INRADIUS = 20.0;
    static constexpr double DEFAULT_OUTRADIUS = 50.0;
    static constexpr unsigned long VISIBLEPATTERNMAX = 16;
    // Arcs are split into fixsplitcount steps per full turn, or at fixed directions dense near the
    // horizontal normals (variable mode). Set before solids are built.
    static ARCSPLIT arcsplit;
    static unsigned fixsplitcount;
    static void SetArcSplit(unsigned long mode);
    static void SetFixSplitCount(unsigned long count);
    void SetDivide(long) {} // the division is fixed at 36
    static const CircleNormal<36> circlenrm;
    static bool hidedefshape;
    // Facet normals from the facet plane everywhere; plane normals on the quads between swept vertices.
    static bool planenrm;
    static bool sweptnrm;
    static void SetHideDefineShape(bool on) { hidedefshape = on; }
    static void SetPlaneNrm(bool on) { planenrm = on; }
    static void SetSweptNrm(bool on) { sweptnrm = on; }

    CQxlToolShapeEx();
    // A copy owns duplicates of the mesh, the volumes and the define shape: it never frees what its
    // source still owns.
    CQxlToolShapeEx(const CQxlToolShapeEx& other);
    CQxlToolShapeEx& operator=(const CQxlToolShapeEx&) = delete;
    virtual ~CQxlToolShapeEx();

    long Set(const std::vector<udefparam>& profile);
    long Set(const std::vector<udefparam>& profile, const std::vector<udefparam>& define);
    long Set(const std::vector<udefps>& profile);
    long Set(const std::vector<udefps>& profile, const std::vector<udefps>& define);
    void Get(std::vector<udefparam>& out) const;
    void Get(std::vector<udefps>& out) const;
    // Forgets the move and posture and rebuilds the sections and the mesh.
    void Init();
    void UpdateComponent(bool unused);
    // The surface mesh, that of the innermost define shape when there is one.
    const tagfacets* GetFacet() const;
    const qxpos& GetMin() const { return facetmin; }
    const qxpos& GetMax() const { return facetmax; }
    long GetDivide() const { return CIRCLEDIVIDE; }

    // The swept volume of the move from `from` to `to` with the tool turned by `posture`: the number of
    // volume sets built (0 none, 1 front only, 2 front and back), in the move frame.
    long BuildVolumeFacet(const qxpos& from, const qxpos& to, const tagSLm4x4s& posture, long attr,
                          bool invert);
    long UpdateVolumeFacet();
    void ClearVolumeFacet();
    // A copy of the back volume for index 1, of the front volume otherwise; the caller owns it.
    tagfacets* GetVolumeFacet(long index) const;
    long GetVolumeCount() const;
    void SetEndPosX(double v);
    void SetEndPosY(double v);
    void SetEndPosZ(double v);
    void SetAngleA(double degrees);
    void SetAngleB(double degrees);
    void SetAngleC(double degrees);
    tagSLm4x4s GetMatrixToWCS() const { return matrixtowcs; }
    const qxpos& GetWorldMoveAngle() const { return worldmoveangle; }
    double GetDiffMove() const { return diffmove.y; }
    double GetDiffHeight() const { return diffmove.z; }

    // The sections by angle step (taken modulo 36) and their vertices; an index past the end of a
    // section throws std::out_of_range.
    const std::vector<ToolVertex>& GetToolVertexArray(unsigned long step) const {
        return component[step % CIRCLEDIVIDE];
    }
    const std::vector<ToolVertex>& GetConvexToolVertexArray(unsigned long step) const {
        return convexcomponent[step % CIRCLEDIVIDE];
    }
    const ToolSections& GetToolLine() const { return component; }
    long GetToolVertexCount() const { return static_cast<long>(component[0].size()); }
    qxpos GetToolVertexPos(unsigned long col, unsigned long step) const {
        return GetToolVertexArray(step).at(col).pos;
    }
    const qxpos* GetToolVertexNrms(unsigned long col, unsigned long step) const {
        return GetToolVertexArray(step).at(col).nrm;
    }

    // Inspection: the specimen YZ section at `sectionx` (as cut, convex and swept), a test segment
    // meeting the swept volumes, and indices of what the views show.
    void SetTriIndex(long index) { triindex = static_cast<int32_t>(index); }
    void SetPairIndex(long index) { pairindex = static_cast<int32_t>(index); }
    void SetSectionX(double x);
    // The neighbouring station below or above x; `sectionx` unchanged when there is none.
    double SetPrevSectionX(double x);
    double SetNextSectionX(double x);
    void SetSegStartX(double v);
    void SetSegStartY(double v);
    void SetSegStartZ(double v);
    void SetSegEndX(double v);
    void SetSegEndY(double v);
    void SetSegEndZ(double v);
    void BuildSegPoint();
    void CollisionFacetXSeg(const tagfacets* set);
    // The define shape drawn in place of this one, or null.
    const CQxlToolShapeEx* GetShowShape() const;
    void ClearDefineShape();

    // Drawing into the current GL context: the mesh (define shape) in the current colour, one
    // section (define shape) as a line loop, a vertex array as a line loop; the volumes and the
    // inspection views in the move's world placement.
    void DrawFacet(bool shaded) const;
    void DrawFacet(const float rgba[4], bool shaded) const;
    void DrawSection(unsigned long index) const;
    void DrawConvexSection(unsigned long index) const;
    void DrawConvexSectionComponent() const;
    static void DrawLineCore(const std::vector<ToolVertex>& vertices);
    static void DrawFacetCore(const tagfacets* set, const float rgba[4], bool shaded);
    void DrawFrontVolumeFacet(bool shaded) const;
    void DrawBackVolumeFacet(bool shaded) const;
    void DrawVolumeFacet(long flags, bool shaded) const;
    void DrawDebugFacet(long flags) const;
    void DrawComponent(long flags) const;
    void DrawLine(long flags) const;
    void DrawSegment() const;
    void DrawSpecSectionYZ(const std::vector<ToolVertex>& vertices, const float rgba[4]) const;
    void DrawToolVertexArrayNrms(const std::vector<ToolVertex>& vertices) const;
    void DrawSectionComponent() const;
    void DrawSweptSectionPair() const;
    void DrawSectionOrigin(unsigned long) const {}

    // Diagnostic files: the sections as text, the mesh and the volumes (world placement) as STL and
    // facet dumps, and the build record of the last move, which DumpInBuildVolume replays.
    static void SetDumpFolder(const wchar_t* folder);
    static std::wstring GetDumpFolder();
    void Dump() const;
    void DumpFacet() const;
    void DumpVolumeFacet(const std::wstring& folder) const;
    void DumpVolumeFacet(const std::wstring& folder, const std::wstring& front,
                         const std::wstring& back) const;
    void DumpOutBuildVolume() const;
    void DumpOutBuildVolume(const std::wstring& path) const;
    bool DumpInBuildVolume(const std::wstring& path);
    // The dump line of one vertex.
    static std::wstring FormatToolVertex(const ToolVertex& v);

    // Section 0 is the array itself, section k the array turned by k times 10 degrees about Z.
    static void SetComponent(ToolSections& target, const std::vector<ToolVertex>& v);

    // Facet toolkit of the volume builders.
    static bool IsDegenerateVertices(const ToolVertex& a, const ToolVertex& b, const ToolVertex& c);
    static bool JudgePlane(const qxpos& a, const qxpos& b, const qxpos& c);
    static void SetFacetVertexElm(tagfacetelms& e, const ToolVertex& a, const ToolVertex& b,
                                  const ToolVertex& c, const qxpos& offset);
    static void SetFacetNormalElm(tagfacetelms& e, const qxpos& na, const qxpos& nb, const qxpos& nc);
    static void SetFacetNormalElm(tagfacetelms& e, const qxpos& n);
    static bool SetFacetElm(tagfacetelms& e, const ToolVertex& a, const ToolVertex& b, const ToolVertex& c,
                            const qxpos n[3], const qxpos& offset);
    static bool SetFacetElmPlaneNrm(tagfacetelms& e, const ToolVertex& a, const ToolVertex& b,
                                    const ToolVertex& c, const qxpos& offset);
    static void PushFacetElmArray(FacetElmArray& list, const ToolVertex& a, const ToolVertex& b,
                                  const ToolVertex& c, const qxpos& na, const qxpos& nb, const qxpos& nc,
                                  const qxpos& offset);
    static void PushFacetElmArray(FacetElmArray& list, const ToolVertex& a, const ToolVertex& b,
                                  const ToolVertex& c, const qxpos& n, const qxpos& offset);
    static void PushFacetElmArrayJadgePlane(FacetElmArray& list, const ToolVertex& a, const ToolVertex& b,
                                            const ToolVertex& c, const qxpos& na, const qxpos& nb,
                                            const qxpos& nc, const qxpos& offset);
    // The same with the plane flag given: the volume builders of worker threads never write the
    // class-wide switch.
    static void PushFacetElmArrayPlaneRule(FacetElmArray& list, const ToolVertex& a, const ToolVertex& b,
                                           const ToolVertex& c, const qxpos& na, const qxpos& nb,
                                           const qxpos& nc, const qxpos& offset, bool plane);
    static tagfacets* ConvertFacetElm(const FacetElmArray& list, long attr);
    static void InverseFacetNormal(tagfacets* set);
    static bool ValidateToolVertexArray(const std::vector<ToolVertex>& v);
    void BuildComponentFacetElm(FacetElmArray& list, unsigned long section, bool facing,
                                const qxpos& offset) const;
    void ExtractFacetElm(FacetElmArray& list, bool facing, bool front, const qxpos& offset) const;

    // Swept volume builders (move frame, move = diffmove).
    long GetVisibleEdgeStatus(unsigned long section, unsigned long quad) const;
    void BuildComponentSweptFacetElm(FacetElmArray& list, unsigned long section, const qxpos& move) const;
    void BuildComponentEndSweptFacetElm(FacetElmArray& list, bool front, const qxpos& move) const;
    void BuildComponentVerticalFacetElm(FacetElmArray& list, double v) const;
    void BuildConvexComponentHorizontalFacetElm(FacetElmArray& list, double h) const;
    void BuildFrontVolumeFacet();
    void BuildHorizontalBackVolumeFacet();
    void BuildVerticalVolumeFacet(double v);
    void BuildConvexVolumeFacet();

    // YZ cuts and the swept volume of oblique moves.
    std::vector<double> BuildSectionArrayX() const;
    void BuildSectionYZ(double x, std::vector<ToolVertex>& out) const;
    static ToolVertex GetSectionX(const ToolVertex& p, const ToolVertex& q, double x);
    static void ConvertConvexSectionYZ(std::vector<ToolVertex>& cut);
    static void BuildSweptSectionYZ(const std::vector<ToolVertex>& cut, const qxpos& move,
                                    std::vector<ToolVertex>& out);
    // The normal the swept cut gives one vertex (pa, pb: the perpendiculars of the move; m: the turn
    // back from the move's elevation).
    static qxpos GetSweptNormal(const ToolVertex& v, const qxpos& pa, const qxpos& pb, const tagSLm4x4s& m);
    void ConvertConvexSectionComponent();
    const std::vector<ToolVertexArray>& GetSectionComponent() const { return sectioncomponent; }
    void ClearComponent();
    static void SetSectionQuadFacetElm(FacetElmArray& list, const ToolVertex& v1, const ToolVertex& v2,
                                       const ToolVertex& v3, const ToolVertex& v4, bool plane);
    static void BuildSectionComponentFacet(FacetElmArray& list, const std::vector<ToolVertexArray>& cuts);
    static void BuildSectionComponentSideFacet(FacetElmArray& list, const std::vector<ToolVertexArray>& cuts);
    void BuildSectionComponent();
    void BuildFrontVolumeFacetEx();
    void BuildBackVolumeFacetEx();

    std::vector<udefparam> profile;
    std::vector<udefparam> sortprofile;
    ToolSections component;
    ToolSections convexcomponent;
    std::array<std::vector<ToolFaceNrm>, 36> facenrm;
    tagfacets* facet = nullptr;
    tagfacets* frontvolume = nullptr;
    tagfacets* backvolume = nullptr;
    qxpos profilemin{0, 0, 0};
    qxpos profilemax{0, 0, 0};
    double volumethreshold = 1.7976931348623157e308;
    CQxlToolShapeEx* defineshape = nullptr;
    std::vector<ToolVertexArray> sectioncomponent;
    std::vector<ToolVertexArray> sweptsectioncomponent;
    int32_t facetattr = 0;
    qxpos startpos{0, 0, 0};
    qxpos endpos{0, 0, 0};
    double anglea = 0, angleb = 0, anglec = 0;
    tagSLm4x4s posture{};
    tagSLm4x4s invposture{};
    qxpos worldmove{0, 0, 0};
    qxpos worldmoveangle{0, 0, 0};
    tagSLm4x4s matrixtowcs{};
    qxpos diffmove{0, 0, 0};
    qxpos facetmin{-100, -100, -100};
    qxpos facetmax{100, 100, 100};
    int32_t triindex = 0;
    int32_t pairindex = 0;
    double sectionx = -1.0;
    std::vector<ToolVertex> specsection;
    std::vector<ToolVertex> convexspecsection;
    std::vector<ToolVertex> sweptspecsection;
    qxpos segstart{0, 0, 0};
    qxpos segend{0, 0, 0};
    std::vector<qxpos> segpoints;
    float facetcolor[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    float endfacetcolor[4] = {0.4f, 0.4f, 0.4f, 0.0f};
    float frontcolor[4] = {0.5f, 0.8f, 0.92f, 0.5f};
    float backcolor[4] = {0.56f, 0.73f, 0.56f, 0.5f};
    float pointcolor[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float speccolor[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float convexspeccolor[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t cornerbits[5] = {0, 1, 2, 4, 8};
    int32_t visiblepattern[16] = {1, 3, 5, 9, 7, 11, 13, 15, 0, 2, 4, 8, 6, 10, 12, 14};

private:
    void UpdateSortSectionParam();
    void UpdateParams();
    void BuildComponent();
    void BuildFacet();
    void ClearFacet();
    void SetVisibleStatus();
    void JudgeVisibleComponent();
    void UpdatePosture();
    void UpdateMoveVector();
    void Rebuild();
    long Dispatch(bool invert);
    void UpdateSpecSection();
    void SegmentChanged();
    const CQxlToolShapeEx& Shown() const;
};

class CQxlToolFacetsEx {
public:
    CQxlToolFacetsEx() = default;
    CQxlToolFacetsEx(const CQxlToolFacetsEx&) = delete;
    CQxlToolFacetsEx& operator=(const CQxlToolFacetsEx&) = delete;
    virtual ~CQxlToolFacetsEx();

    tagfacets* tool = nullptr;
    tagfacets* whole = nullptr;
    tagfacets* shankholder = nullptr;
};

namespace toolshape {
// The closed vertex array of a closed profile: elements split (arcs in fixed steps), joints merged,
// started at the innermost lowest vertex and closed by a copy of it.
void BuildToolVertexArray(const std::vector<udefparam>& profile, std::vector<ToolVertex>& out);
// The outer array of a closed vertex array: the path rising from its lowest to its highest vertex,
// closed to the axis at the bottom and top heights.
void BuildConvexToolVertexArray(std::vector<ToolVertex>& out, const std::vector<ToolVertex>& closed,
                                double top, double bottom);
// Positions equal within 1e-10 in each coordinate.
bool SameToolVertexPos(const ToolVertex& a, const ToolVertex& b);
// The larger of the radii at the lowest and at the highest vertex (the innermost among equal heights).
double EndRadius(const std::vector<ToolVertex>& closed);
} // namespace toolshape
