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
