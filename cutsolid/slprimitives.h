// Primitive solids of cutsolid: box, ring solids around the Z axis (cylinder, cone, prism, pyramid, each
// optionally with an axial hole), fillets, spheres and straight sweeps, as meshes or new triangle sets.
// Round and polygonal sizes are diameters; angles are degrees.
#pragma once

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLfacet;
struct tagfacets;

CUTSOLID_API void slSetPrimitiveAttr(double x, double y, double z, double angle);
CUTSOLID_API void slSetPrimitiveCircleSplit(long n);
CUTSOLID_API void slResetPrimitiveCircleSplit();

CUTSOLID_API long slBox(SLfacet* mesh, double x, double y, double z);
CUTSOLID_API tagfacets* slBoxFacets(double x, double y, double z);

CUTSOLID_API long slCylinder(SLfacet* mesh, double D, double H);
CUTSOLID_API tagfacets* slCylinderFacets(double D, double H);
CUTSOLID_API long slCylinderEx(SLfacet* mesh, double D, double Dh, double H, long Nh, double Ah);
CUTSOLID_API tagfacets* slCylinderExFacets(double D, double Dh, double H, long Nh, double Ah);
CUTSOLID_API long slCone(SLfacet* mesh, double D1, double D2, double H);
CUTSOLID_API tagfacets* slConeFacets(double D1, double D2, double H);
CUTSOLID_API long slConeEx(SLfacet* mesh, double D1, double D2, double Dh, double H, long Nh, double Ah);
CUTSOLID_API tagfacets* slConeExFacets(double D1, double D2, double Dh, double H, long Nh, double Ah);
CUTSOLID_API long slPrism(SLfacet* mesh, double D, double H, long N, double A);
CUTSOLID_API tagfacets* slPrismFacets(double D, double H, long N, double A);
CUTSOLID_API long slPrismEx(SLfacet* mesh, double D, double Dh, double H, long N, double A, long Nh,
                            double Ah);
CUTSOLID_API tagfacets* slPrismExFacets(double D, double Dh, double H, long N, double A, long Nh, double Ah);
CUTSOLID_API long slPyramid(SLfacet* mesh, double D1, double D2, double H, long N, double A);
CUTSOLID_API tagfacets* slPyramidFacets(double D1, double D2, double H, long N, double A);
CUTSOLID_API long slPyramidEx(SLfacet* mesh, double D1, double D2, double Dh, double H, long N, double A,
                              long Nh, double Ah);
CUTSOLID_API tagfacets* slPyramidExFacets(double D1, double D2, double Dh, double H, long N, double A,
                                          long Nh, double Ah);

CUTSOLID_API long slFillet(SLfacet* mesh, double diameter, double radius);
CUTSOLID_API long slFilletEx(SLfacet* mesh, double diameter, double radius, double holeDiameter,
                             long holeSegments, double holeAngle);
CUTSOLID_API tagfacets* slFilletFacets(double diameter, double radius);
CUTSOLID_API tagfacets* slFilletExFacets(double diameter, double radius, double holeDiameter,
                                         long holeSegments, double holeAngle);

CUTSOLID_API long slSphere(SLfacet* mesh, double radius);
CUTSOLID_API tagfacets* slSphereFacets(double radius);
CUTSOLID_API tagfacets* slSpherePartFacets(double radius, double angle1, double angle2);

CUTSOLID_API long slSweep(SLfacet* mesh, tagfposuv* points, long count, double height);
CUTSOLID_API tagfacets* slSweepFacets(tagfposuv* points, long count, double height);
