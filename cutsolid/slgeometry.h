// Exported geometry functions of cutsolid: matrices, boxes, 2-D and 3-D primitives and their intersections,
// small containers, 2-D areas, packed normals and line-cross lists. Records are in sltypes.h.
#pragma once

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLfacet;
struct tagBreps;

// ---------------------------------------------------------------------------------------------------------
// Matrices (angles in radians). "p" setters return 0, or -1 for a null pointer.

CUTSOLID_API tagSLm4x4s* slCreateM4x4();
CUTSOLID_API tagSLm4x4s* slDestroyM4x4(tagSLm4x4s* m);

CUTSOLID_API long slM4x4pReset(tagSLm4x4s* m);
CUTSOLID_API long slM4x4pRotX(tagSLm4x4s* m, double a);
CUTSOLID_API long slM4x4pRotY(tagSLm4x4s* m, double a);
CUTSOLID_API long slM4x4pRotZ(tagSLm4x4s* m, double a);
CUTSOLID_API long slM4x4pTransn(tagSLm4x4s* m, double x, double y, double z);
CUTSOLID_API long slM4x4pTransi(tagSLm4x4s* m, double x, double y, double z);
CUTSOLID_API long slM4x4pTransPosn(tagSLm4x4s* m, qxpos* p);
CUTSOLID_API long slM4x4pTransPosi(tagSLm4x4s* m, qxpos* p);
CUTSOLID_API long slM4x4pMirrorX(tagSLm4x4s* m, double a);
CUTSOLID_API long slM4x4pMirrorY(tagSLm4x4s* m, double a);
CUTSOLID_API long slM4x4pMirrorZ(tagSLm4x4s* m, double a);
CUTSOLID_API long slM4x4pScale(tagSLm4x4s* m, double sx, double sy, double sz);
CUTSOLID_API long slM4x4pRotIJK(tagSLm4x4s* m, double a, double i, double j, double k);

CUTSOLID_API tagSLm4x4s slM4x4MirrorX(int unused, double a);
CUTSOLID_API tagSLm4x4s slM4x4MirrorY(int unused, double a);
CUTSOLID_API tagSLm4x4s slM4x4MirrorZ(int unused, double a);
CUTSOLID_API tagSLm4x4s slM4x4RotIJK(double a, double i, double j, double k);

CUTSOLID_API tagSLm4x4s slM4x4Concate(tagSLm4x4s A, tagSLm4x4s B);
CUTSOLID_API long slM4x4pConcate(tagSLm4x4s* R, const tagSLm4x4s* A, const tagSLm4x4s* B);
CUTSOLID_API tagSLm4x4s slM3x3Concate(tagSLm4x4s A, tagSLm4x4s B);
CUTSOLID_API long slM3x3pConcate(tagSLm4x4s* R, tagSLm4x4s* A, tagSLm4x4s* B);
CUTSOLID_API tagSLm4x4s slM4x4Inverse(tagSLm4x4s A);
CUTSOLID_API void slInvertMatrix(tagSLm4x4s* R, const tagSLm4x4s* A);

CUTSOLID_API qxpos slMultiM4x4(qxpos p, const tagSLm4x4s* m);
CUTSOLID_API qxpos slMultiM3x3(qxpos p, const tagSLm4x4s* m);
CUTSOLID_API qxpos slMultiM3x3_double(qxpos p, double* m);
CUTSOLID_API int slMultiM4x4dArray(double* v, const tagSLm4x4s* m);
CUTSOLID_API int slMultiM3x3dArray(double* v, tagSLm4x4s* m);
CUTSOLID_API int slMultiM4x4fArray(float* v, tagSLm4x4s* m);
CUTSOLID_API int slMultiM3x3fArray(float* v, const tagSLm4x4s* m);

// ---------------------------------------------------------------------------------------------------------
// Min/max boxes and the per-thread min/max accumulator (shared by the 2-D and 3-D functions).

CUTSOLID_API void slInitMinMaxD();
CUTSOLID_API void slCompPoint3DMinMaxD(qxpos p);
CUTSOLID_API void slCompPoint2DMinMaxD(double x, double y);
CUTSOLID_API void slGet3DMinMaxD(tagMinMax3* out);
CUTSOLID_API void slGet2DMinMaxD(tagMinMax2* out);
CUTSOLID_API void slSetMarginMinMaxD(double margin);
CUTSOLID_API double slGetMarginMinMaxD();
CUTSOLID_API int slIsIn3DMinMaxD(qxpos p, const tagMinMax3* b);
CUTSOLID_API int slIsIn2DMinMaxD(double x, double y, const tagMinMax2* b);
CUTSOLID_API int slIsCross3DMinMaxD(const tagMinMax3* a, const tagMinMax3* b);
CUTSOLID_API long slIsCross2DMinMaxD(const tagMinMax2* a, const tagMinMax2* b);
CUTSOLID_API int slGetCross3DMinMaxD(tagMinMax3* out, const tagMinMax3* a, const tagMinMax3* b);
CUTSOLID_API void slRotate3DMinMaxD(tagMinMax3* b, const tagSLm4x4s* m);
CUTSOLID_API void slTranslate3DMinMaxD(tagMinMax3* b, qxpos v);
CUTSOLID_API void slStretch3DMinMaxD(tagMinMax3* b, qxpos v);

// ---------------------------------------------------------------------------------------------------------
// 2-D primitives. Tolerance (default 0.0001), unit-vector flag (default on) and the expected vertex counts
// of the polygon being filled are per thread. Location codes: against a line 1 right, 2 left, 4 on it;
// against a triangle or polygon 1 inside, 2 outside, 4 on the boundary.

CUTSOLID_API SLg2line* slG2CreateLine();
CUTSOLID_API SLg2lseg* slG2CreateLSeg();
CUTSOLID_API SLg2cir* slG2CreateCir();
CUTSOLID_API SLg2arc* slG2CreateArc();
CUTSOLID_API SLg2tri* slG2CreateTri();
CUTSOLID_API SLg2rect* slG2CreateRect();
CUTSOLID_API SLg2cnvx* slG2CreateCnvx();
CUTSOLID_API SLg2cncv* slG2CreateCncv();
CUTSOLID_API SLg2line* slG2DestroyLine(SLg2line* p);
CUTSOLID_API SLg2lseg* slG2DestroyLSeg(SLg2lseg* p);
CUTSOLID_API SLg2cir* slG2DestroyCir(SLg2cir* p);
CUTSOLID_API SLg2arc* slG2DestroyArc(SLg2arc* p);
CUTSOLID_API SLg2tri* slG2DestroyTri(SLg2tri* p);
CUTSOLID_API SLg2rect* slG2DestroyRect(SLg2rect* p);
CUTSOLID_API SLg2cnvx* slG2DestroyCnvx(SLg2cnvx* p);
CUTSOLID_API SLg2cncv* slG2DestroyCncv(SLg2cncv* p);
CUTSOLID_API void slG2DestroyCnvxElm(SLg2cnvx* p);
CUTSOLID_API void slG2DestroyCncvElm(SLg2cncv* p);

CUTSOLID_API long slG2SetTolerance(double t);
CUTSOLID_API double slG2GetTolerance();
CUTSOLID_API void slG2SetUnitVec(wchar_t on);
CUTSOLID_API wchar_t slG2GetUnitVec();

CUTSOLID_API long slG2BuildLine2Vrtx(SLg2line* line, double x1, double y1, double x2, double y2);
CUTSOLID_API long slG2BuildLine1Vec1Vrtx(SLg2line* line, double vx, double vy, double px, double py);
CUTSOLID_API long slG2BuildLine1Vec1Vrtx1Dist(SLg2line* line, double vx, double vy, double px, double py,
                                              double d);
CUTSOLID_API long slG2BuildLine1Nrm1Vrtx(SLg2line* line, double nx, double ny, double px, double py);
CUTSOLID_API long slG2BuildLSeg2Vrtx(SLg2lseg* s, double x1, double y1, double x2, double y2);
CUTSOLID_API long slG2BuildCir1Cntr1Vrtx(SLg2cir* c, double cx, double cy, double px, double py);
CUTSOLID_API long slG2BuildCir1Cntr1Radius(SLg2cir* c, double cx, double cy, double r);
CUTSOLID_API long slG2BuildCir3Vrtx(SLg2cir* c, double x1, double y1, double x2, double y2, double x3,
                                    double y3);
CUTSOLID_API long slG2BuildArc1Cntr2Vrtx(SLg2arc* arc, double cx, double cy, double xs, double ys, double xe,
                                         double ye, wchar_t cw);
CUTSOLID_API long slG2BuildArc2Vrtx1Radius(SLg2arc* arc, double x1, double y1, double x2, double y2,
                                           double r);
CUTSOLID_API long slG2BuildArc3Vrtx(SLg2arc* arc, double x1, double y1, double x2, double y2, double x3,
                                    double y3);
CUTSOLID_API long slG2BuildTri3Vrtx(SLg2tri* t, double x1, double y1, double x2, double y2, double x3,
                                    double y3);

CUTSOLID_API long slG2InitCnvx(SLg2cnvx* p, long n);
CUTSOLID_API long slG2InitCncv(SLg2cncv* p, long n);
CUTSOLID_API long slG2PushCnvxVrtx(SLg2cnvx* p, double x, double y);
CUTSOLID_API long slG2PushCncvVrtx(SLg2cncv* p, double x, double y);

CUTSOLID_API long slG2IsSameVrtx(double x1, double y1, double x2, double y2);
CUTSOLID_API long slG2LocVrtxOnLine(double x, double y, const SLg2line* line);
CUTSOLID_API long slG2IsVrtxOnLSeg(double x, double y, const SLg2lseg* s);
CUTSOLID_API long slG2LocVrtxOnTri(double x, double y, const SLg2tri* t);
CUTSOLID_API long slG2LocVrtxOnCnvx(double x, double y, const SLg2cnvx* p);
CUTSOLID_API long slG2LocVrtxOnCncv(double x, double y, const SLg2cncv* p);
CUTSOLID_API long slG2IsCLWArc3Vrtx(double x1, double y1, double x2, double y2, double x3, double y3);
CUTSOLID_API long slG2IsCLWCncv(const SLg2cncv* p);
CUTSOLID_API long slG2IsCnvx(const SLg2cncv* p);

CUTSOLID_API long slG2DistVrtxToVrtx(double x1, double y1, double x2, double y2, long sq, double* d);
CUTSOLID_API long slG2DistVrtxToLine(double x, double y, const SLg2line* l, long sq, long sgn, double* d);
CUTSOLID_API long slG2DistVrtxToLSeg(double x, double y, const SLg2lseg* s, long sq, double* d);
CUTSOLID_API long slG2ClosestVrtxToLSeg(double x, double y, const SLg2lseg* s, double& cx, double& cy);
CUTSOLID_API long slG2LengthLSeg(const SLg2lseg* s, long sq, double* d);
CUTSOLID_API long slG2LengthVector(double vx, double vy, long sq, double* d);
CUTSOLID_API long slG2InnerProduct(double ux, double uy, double vx, double vy, double* d);
CUTSOLID_API double slG2LeftRight(double ux, double uy, double vx, double vy);
CUTSOLID_API long slG2CosAngle2Vector(double ux, double uy, double vx, double vy, double* c);
CUTSOLID_API long slG2Bisector2Vector(double ux, double uy, double vx, double vy, double* bx, double* by);
CUTSOLID_API long slG2UnitVector(double* x, double* y);
CUTSOLID_API long slG2Vector2Point(double x1, double y1, double x2, double y2, double* vx, double* vy);
CUTSOLID_API long slG2PerpVector(long cw, double x, double y, double* px, double* py);
CUTSOLID_API long slG2PerpPointLine(const SLg2line* l, double x, double y, double* fx, double* fy);
CUTSOLID_API long slG2AngleVrtxToVrtx(double x1, double y1, double x2, double y2, double* deg);
CUTSOLID_API long slG2LinearInterporlate(const SLg2lseg* s, double x, double y, const double* a,
                                         const double* b, double* out, long n);

// Chords of arcs and circles; the callback receives each chord's start and end. Steps in degrees.
CUTSOLID_API long slG2DivideArcToLSeg(const SLg2arc* arc, long n, wchar_t rev,
                                      long (*cb)(double, double, double, double));
CUTSOLID_API long slG2DivideArcToLSegAngle(const SLg2arc* arc, double stepDeg, wchar_t rev,
                                           long (*cb)(double, double, double, double));
CUTSOLID_API long slG2DivideCirToLSeg(const SLg2cir* cir, long n, wchar_t rev,
                                      long (*cb)(double, double, double, double));
CUTSOLID_API long slG2DivideCirToLSegAngle(const SLg2cir* cir, double stepDeg, wchar_t rev,
                                           long (*cb)(double, double, double, double));

// ---------------------------------------------------------------------------------------------------------
// 2-D intersections. Codes in SLg2sol: 0 found, 1000 tangent, 1001 coincident lines, 1002 same circle,
// 1003 none, 1004 near miss, 1005 nearly concentric. Mode 101 tests segment extents with box A, 100 with
// box B, anything else not at all. The circle and arc intersections keep per-thread work records.

CUTSOLID_API long slG2SolLineXLine(const SLg2line* l1, const SLg2line* l2, SLg2sol* sol);
CUTSOLID_API long slG2SolLineXLSeg(const SLg2line* l, const SLg2lseg* s, SLg2sol* sol, long mode);
CUTSOLID_API long slG2SolLSegXLSeg(const SLg2lseg* s1, const SLg2lseg* s2, SLg2sol* sol, long mode);
CUTSOLID_API long slG2SolCirXLine(const SLg2cir* c, const SLg2line* l, SLg2sol* sol, long unused);
CUTSOLID_API long slG2SolCirXLSeg(const SLg2cir* c, const SLg2lseg* s, SLg2sol* sol, long mode);
CUTSOLID_API long slG2SolArcXLine(const SLg2arc* a, const SLg2line* l, SLg2sol* sol, long mode);
CUTSOLID_API long slG2SolArcXLSeg(const SLg2arc* a, const SLg2lseg* s, SLg2sol* sol, long mode);
CUTSOLID_API long slG2SolCirXCir(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol);
CUTSOLID_API long slG2SolCirXArc(const SLg2cir* c, const SLg2arc* a, SLg2sol* sol);
CUTSOLID_API long slG2SolArcXArc(const SLg2arc* a1, const SLg2arc* a2, SLg2sol* sol);
CUTSOLID_API long slG2TriXTri(SLg2tri* A, SLg2tri* B, SLg2solTriAxTriB* out);

// ---------------------------------------------------------------------------------------------------------
// 3-D primitives. Tolerance (default 0.0001), unit-vector flag (default on) and the expected vertex count
// of the convex polygon being filled are per thread. Location codes: against a plane 1 behind, 2 in front,
// 4 on it; against a face 1 inside, 2 outside, 4 on an edge (the prism over the face). Segment crossings
// code (start location) + 8 × (end location), 0 for no crossing.

CUTSOLID_API SLg3line* slG3CreateLine();
CUTSOLID_API SLg3lseg* slG3CreateLSeg();
CUTSOLID_API SLg3plane* slG3CreatePlane();
CUTSOLID_API SLg3tri* slG3CreateTri();
CUTSOLID_API SLg3quad* slG3CreateQuad();
CUTSOLID_API SLg3cnvx* slG3CreateCnvx();
CUTSOLID_API SLg3sphere* slG3CreateSphere();
CUTSOLID_API SLg3capsule* slG3CreateCapsule();
CUTSOLID_API SLg3line* slG3DestroyLine(SLg3line* p);
CUTSOLID_API SLg3lseg* slG3DestroyLSeg(SLg3lseg* p);
CUTSOLID_API SLg3plane* slG3DestroyPlane(SLg3plane* p);
CUTSOLID_API SLg3tri* slG3DestroyTri(SLg3tri* p);
CUTSOLID_API SLg3quad* slG3DestroyQuad(SLg3quad* p);
CUTSOLID_API SLg3sphere* slG3DestroySphere(SLg3sphere* p);
CUTSOLID_API SLg3capsule* slG3DestroyCapsule(SLg3capsule* p);
CUTSOLID_API SLg3cnvx* slG3DestroyCnvx(SLg3cnvx* p);
CUTSOLID_API void slG3DestroyCnvxElm(SLg3cnvx* p);

CUTSOLID_API long slG3SetTolerance(double t);
CUTSOLID_API double slG3GetTolerance();
CUTSOLID_API void slG3SetUnitVec(wchar_t on);
CUTSOLID_API wchar_t slG3GetUnitVec();

CUTSOLID_API long slG3BuildLine2Vrtx(SLg3line* l, double x1, double y1, double z1, double x2, double y2,
                                     double z2);
CUTSOLID_API long slG3BuildLine1Vec1Vrtx(SLg3line* l, double vx, double vy, double vz, double px, double py,
                                         double pz);
CUTSOLID_API long slG3BuildLine2Plane(SLg3line* l, SLg3plane* A, SLg3plane* B);
CUTSOLID_API long slG3BuildLSeg2Vrtx(SLg3lseg* s, double x1, double y1, double z1, double x2, double y2,
                                     double z2);
CUTSOLID_API long slG3BuildPlane3Vrtx(SLg3plane* p, double x1, double y1, double z1, double x2, double y2,
                                      double z2, double x3, double y3, double z3);
CUTSOLID_API long slG3BuildPlane1Nrm1Vrtx(SLg3plane* p, double nx, double ny, double nz, double px, double py,
                                          double pz);
CUTSOLID_API long slG3PosBuildPlane1Nrm1Vrtx(SLg3plane* p, qxpos n, qxpos pt);
CUTSOLID_API long slG3BuildPlane2Vec1Vrtx(SLg3plane* p, double ux, double uy, double uz, double vx, double vy,
                                          double vz, double px, double py, double pz);
CUTSOLID_API long slG3BuildTri3Vrtx(SLg3tri* t, double x1, double y1, double z1, double x2, double y2,
                                    double z2, double x3, double y3, double z3);
CUTSOLID_API long slG3BuildTri1Nrm3Vrtx(SLg3tri* t, qxpos* n, double x1, double y1, double z1, double x2,
                                        double y2, double z2, double x3, double y3, double z3);
CUTSOLID_API long slG3BuildQuad4Vrtx(SLg3quad* q, double x1, double y1, double z1, double x2, double y2,
                                     double z2, double x3, double y3, double z3, double x4, double y4,
                                     double z4);
CUTSOLID_API long slG3BuildSphere(SLg3sphere* s, qxpos* c, float r);
CUTSOLID_API long slG3BuildCapsule(SLg3capsule* c, qxpos* p1, qxpos* p2, float r);
CUTSOLID_API long slG3InitCnvx(SLg3cnvx* p, long n);
CUTSOLID_API long slG3PushCnvxVrtx(SLg3cnvx* p, double x, double y, double z);

CUTSOLID_API long slG3SolLineXPlane(const SLg3line* l, const SLg3plane* p, SLg3sol* sol);
CUTSOLID_API long slG3SolLSegXPlane(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol);
CUTSOLID_API long slG3SolLineXTri(const SLg3line* l, const SLg3tri* t, SLg3sol* sol);
CUTSOLID_API long slG3SolLSegXTri(const SLg3lseg* s, const SLg3tri* t, SLg3sol* sol);
CUTSOLID_API long slG3SolLSegXCnvx(const SLg3lseg* s, const SLg3cnvx* p, SLg3sol* sol);
CUTSOLID_API long slG3SolLSegXQuad(const SLg3lseg* s, const SLg3quad* q, SLg3sol* sol);
CUTSOLID_API long slG3ColSphereXSphere(const SLg3sphere* a, const SLg3sphere* b);
CUTSOLID_API long slG3ColSphereXCapsule(const SLg3sphere* s, const SLg3capsule* c);

CUTSOLID_API long slG3IsSameVrtx(double x1, double y1, double z1, double x2, double y2, double z2);
CUTSOLID_API long slG3PosIsSameVrtx(qxpos a, qxpos b);
CUTSOLID_API long slG3IsVrtxOnLine(double x, double y, double z, const SLg3line* l);
CUTSOLID_API long slG3PosIsVrtxOnLine(qxpos p, const SLg3line* l);
CUTSOLID_API long slG3IsVrtxOnLSeg(double x, double y, double z, const SLg3lseg* s);
CUTSOLID_API long slG3PosIsVrtxOnLSeg(qxpos p, const SLg3lseg* s);
CUTSOLID_API long slG3LocVrtxOnPlane(double x, double y, double z, const SLg3plane* p);
CUTSOLID_API long slG3LocVrtxOnTri(double x, double y, double z, const SLg3tri* t);
CUTSOLID_API long slG3LocVrtxOnCnvx(double x, double y, double z, const SLg3cnvx* p);
CUTSOLID_API long slG3LocVrtxOnQuad(double x, double y, double z, const SLg3quad* q);

CUTSOLID_API long slG3DistVrtxToVrtx(double x1, double y1, double z1, double x2, double y2, double z2,
                                     long sq, double* d);
CUTSOLID_API long slG3DistVrtxToLine(double x, double y, double z, const SLg3line* l, wchar_t sq, double* d);
CUTSOLID_API long slG3PosDistVrtxToLine(qxpos p, const SLg3line* l, wchar_t sq, double* d);
CUTSOLID_API long slG3DistVrtxToPlane(double x, double y, double z, const SLg3plane* p, long sq, long sgn,
                                      double* d);
CUTSOLID_API long slG3DistVrtxToSeg(double x, double y, double z, const SLg3lseg* s, long sq, double* d);
CUTSOLID_API long slG3ClosestSegToSeg(SLg3lseg* s, SLg3lseg* t, qxpos* ps, qxpos* pt);
CUTSOLID_API long slG3DistSegToSeg(SLg3lseg* s, SLg3lseg* t, long sq, double* d);
CUTSOLID_API long slG3LengthLSeg(const SLg3lseg* s, long sq, double* d);
CUTSOLID_API long slG3LengthVector(double vx, double vy, double vz, long sq, double* d);
CUTSOLID_API long slG3InnerProduct(double ux, double uy, double uz, double vx, double vy, double vz,
                                   double* d);
CUTSOLID_API double slG3PosInnerProduct(qxpos u, qxpos v);
CUTSOLID_API long slG3OuterProduct(double ux, double uy, double uz, double vx, double vy, double vz,
                                   double* x, double* y, double* z);
CUTSOLID_API qxpos slG3PosOuterProduct(qxpos u, qxpos v);
CUTSOLID_API long slG3Scalar3Product(double ux, double uy, double uz, double vx, double vy, double vz,
                                     double wx, double wy, double wz, double* d);
CUTSOLID_API long slG3Vector3Product(double ux, double uy, double uz, double vx, double vy, double vz,
                                     double wx, double wy, double wz, double* x, double* y, double* z);
CUTSOLID_API long slG3Bisector2Vector(double ux, double uy, double uz, double vx, double vy, double vz,
                                      double* x, double* y, double* z);
CUTSOLID_API long slG3UnitVector(double* x, double* y, double* z);
CUTSOLID_API long slG3CosAngle2Vector(double ux, double uy, double uz, double vx, double vy, double vz,
                                      double* c);
CUTSOLID_API long slG3Vector2Point(double x1, double y1, double z1, double x2, double y2, double z2,
                                   double* x, double* y, double* z);
CUTSOLID_API qxpos slG3PosVector2Point(qxpos p1, qxpos p2);
CUTSOLID_API long slG3PerpPointPlane(const SLg3plane* p, double x, double y, double z, double* fx, double* fy,
                                     double* fz);
CUTSOLID_API long slG3PerpPointLine(const SLg3line* l, double x, double y, double z, double* fx, double* fy,
                                    double* fz);
CUTSOLID_API long slG3PosPerpPointLine(const SLg3line* l, qxpos p, qxpos* foot);
CUTSOLID_API long slG3LinearInterporlate(const SLg3lseg* s, double x, double y, double z, const double* a,
                                         const double* b, double* out, long n);

// ---------------------------------------------------------------------------------------------------------
// Packed normals (component × 127 truncated into signed bytes) and point utilities. The point accumulator
// and the 2-D accumulator with its margin are per thread.

CUTSOLID_API tagNrm8s slFPos3ToNrm8(qxpos n);
CUTSOLID_API tagNrm8s fpos3tonrm8(qxpos n);
CUTSOLID_API tagNrm8s slFPos3ToDblAry(const double* n);
CUTSOLID_API tagNrm8s slFPos3ToFltAry(const float* n);
CUTSOLID_API qxpos slNrm8ToFPos3(tagNrm8s n);
CUTSOLID_API tagNrm8s slInvertNrm8(tagNrm8s n);
CUTSOLID_API tagNrm8s invertnrm8(tagNrm8s n);
CUTSOLID_API void slFPos3ToNrm8x2(qxpos n, char* out);
CUTSOLID_API qxpos slNrm8x2ToFPos3(const char* n);
CUTSOLID_API void slInvertNrm8x2(char* n);
CUTSOLID_API void slInvertNrm8x2Both(char* a, char* b);
// Decode table of 256 doubles indexed by the byte's bit pattern; shared and read-only.
CUTSOLID_API double* slGetNrm8ToDoubleTbl();

CUTSOLID_API qxpos slToFPos3(double x, double y, double z);
CUTSOLID_API qxpos slInvertFPos3(qxpos p);
CUTSOLID_API qxpos invertfpos3nrm(qxpos p);
CUTSOLID_API qxpos slAddPoint(qxpos a, qxpos b);
CUTSOLID_API qxpos slSubtractPoint(qxpos a, qxpos b);

CUTSOLID_API void slInitMinMaxPoint();
CUTSOLID_API void slCompMinMaxPoint(qxpos p);
CUTSOLID_API qxpos slGetMinPoint();
CUTSOLID_API qxpos slGetMaxPoint();
CUTSOLID_API void slInitMinMaxPointExt2(fpos3x2* b);
CUTSOLID_API void slCompMinMaxPointExt(fpos3x2* b, qxpos p);

CUTSOLID_API SL2dminmaxDbl* slCreate2DMinMaxDbl();
CUTSOLID_API SL2dminmaxDbl* slDestroy2DMinMaxDbl(SL2dminmaxDbl* b);
CUTSOLID_API int slSetMarginMinMaxDbl(double margin);
CUTSOLID_API int slGetMarginMinMaxDbl(double* margin);
CUTSOLID_API int slInitMinMaxDbl();
CUTSOLID_API int slCompPoint2DMinMaxDbl(double x, double y);
CUTSOLID_API int slGet2DMinMaxDbl(SL2dminmaxDbl* out);
CUTSOLID_API int slIsCross2DMinMaxDbl(const SL2dminmaxDbl* a, const SL2dminmaxDbl* b);
CUTSOLID_API int slIsIn2DMinMaxDbl(double x, double y, const SL2dminmaxDbl* b);
CUTSOLID_API int slStretch2DMinMaxDbl(SL2dminmaxDbl* b, double dx, double dy);
CUTSOLID_API int slGetCross2DMinMaxDbl(SL2dminmaxDbl* out, const SL2dminmaxDbl* a, const SL2dminmaxDbl* b);

// ---------------------------------------------------------------------------------------------------------
// Small containers. Codes: -6 out of memory, -60 null stack, -75 null alias list, -76 key already present,
// -80 null bit array or negative bit count.

CUTSOLID_API tagFifo* slCreateFifo();
CUTSOLID_API tagFifo* slDestroyFifo(tagFifo* q);
CUTSOLID_API void slClearFifo(tagFifo* q);
CUTSOLID_API long slPutFifo(tagFifo* q, int64_t value);
// The returned pointers stay valid until the next put reuses the node.
CUTSOLID_API int64_t* slGetFifo(tagFifo* q);
CUTSOLID_API int64_t* slPeekFifo(tagFifo* q, long index);

CUTSOLID_API tagPushPop* slCreatePushPop();
CUTSOLID_API long slBuildPushPop(tagPushPop* s, int n);
CUTSOLID_API long slPush(tagPushPop* s, int value);
// The returned pointer stays valid until the next push.
CUTSOLID_API int* slPop(tagPushPop* s);
CUTSOLID_API void slClearPushPop(tagPushPop* s);
CUTSOLID_API tagPushPop* slDestroyPushPop(tagPushPop* s);

CUTSOLID_API tagBitmem* slCreateBitmem();
CUTSOLID_API long slBuildBitmem(tagBitmem* b, int bits);
CUTSOLID_API long slClearBitmem(tagBitmem* b);
// Bit i's mask when set, 0 when clear; 176 (the low byte of -80) without an array. 0 <= i < bit count.
CUTSOLID_API unsigned char slGetBitmem(tagBitmem* b, int i);
CUTSOLID_API long slSetBitmem(tagBitmem* b, int i);
CUTSOLID_API long slSetOffBitmem(tagBitmem* b, int i);
CUTSOLID_API tagBitmem* slDestroyBitMem(tagBitmem* b);

CUTSOLID_API tagAlias* slCreateAlias();
CUTSOLID_API long slPutAlias(tagAlias* list, const wchar_t* key, const wchar_t* value);
// The alias of key (compared without regard to ASCII case), or key itself when there is none.
CUTSOLID_API wchar_t* slGetAlias(tagAlias* list, wchar_t* key);
CUTSOLID_API tagAlias* slDestroyAlias(tagAlias* list);

// ---------------------------------------------------------------------------------------------------------
// 2-D areas: chains of lines (101, 105) and arcs (102 clockwise, 103 counterclockwise) in a (u, v) plane.
// Marker flags of the add functions: 1 marks the new primitive first-marked, 2 last-marked.

// slGetCrossPos gathers and writes at most this many crossings: caller arrays of this size always suffice.
inline constexpr long SL_AREA_MAX_CROSS = 500;

CUTSOLID_API tagArea* slCreateArea();
CUTSOLID_API tagArea* slDestroyArea(tagArea* area);
CUTSOLID_API long slPutAreaPrim(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv center,
                                wchar_t flags);
CUTSOLID_API long slPutAreaPrimTop(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv center,
                                   wchar_t flags);
CUTSOLID_API long slInsertAreaPrim(tagArea* area, tagPrimList* after, long kind, tagfposuv start,
                                   tagfposuv end, tagfposuv center, wchar_t flags);
CUTSOLID_API void slModifyAreaAttribute(tagArea* area, wchar_t clearMask, wchar_t setMask);
CUTSOLID_API long slCopyArea(tagArea* dst, tagArea* src);
CUTSOLID_API void slTransArea(tagArea* area, tagfposuv offset);
CUTSOLID_API void slUMirrorArea(tagArea* area, double u);
CUTSOLID_API void slVMirrorArea(tagArea* area, double v);
CUTSOLID_API void slUV45MirrorArea(tagArea* area, tagfposuv p);
CUTSOLID_API double slMirrorValue(double value, double center);
CUTSOLID_API tagfposuv slUV45Mirror(tagfposuv p, double x);
// Crossings of the segment p1-p2 with the area's crossing range; see SL_AREA_MAX_CROSS for the arrays.
CUTSOLID_API long slGetCrossPos(tagArea* area, tagfposuv p1, tagfposuv p2, tagfposuv* positions,
                                tagPrimList** primitives);
CUTSOLID_API long slPositionCompare(tagfposuv a, tagfposuv b);
CUTSOLID_API tagfposuv slGetCenterPos(tagfposuv a, tagfposuv b);
CUTSOLID_API long slOpenLMap(double u1, double v1, double u2, double v2, int nu, int nv);

// ---------------------------------------------------------------------------------------------------------
// Line-cross lists: every crossing of the infinite line through point along direction with a mesh, sorted
// by the signed distance from the point. A build adds to the nodes already in the list.

CUTSOLID_API SLlinecross* slCreateLineCross();
CUTSOLID_API long slBuildLineCrossFacet(SLlinecross* list, qxpos point, qxpos direction, SLfacet* mesh);
CUTSOLID_API long slBuildLineCrossBrep(SLlinecross* list, qxpos point, qxpos direction,
                                       const tagBreps* solid);
CUTSOLID_API SLlinecross* slDestroyLineCross(SLlinecross* list);
