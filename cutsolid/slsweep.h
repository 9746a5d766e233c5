// Sweep files (a plane profile of lines and arcs between two levels) and family trees that sort nested
// elements (outer boundaries and holes) by containment.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"

// Sweep callbacks, installed by type with slSweepCallBack (stored untyped, called with their type's
// arguments; their results are not looked at).
using SLsweepAnyProc = void (*)();
using SLsweepPlaneProc = long (*)(long code, double a, double b); // type 1: "xyplane"
using SLsweepPointProc = long (*)(double x, double y);            // types 2 "from", 3 "line"
using SLsweepArcProc = long (*)(long code, double w1, double w2, double w3, double w4); // type 4: arcs

CUTSOLID_API int slReadSweep(const wchar_t* path);
CUTSOLID_API int slSweepCallBack(int type, SLsweepAnyProc callback);

// One node of a family tree; the caller's record from slCreateFamily is the root (depth 0, no element).
struct tagfamily {
    tagfamily* parent;
    tagfamily* next;  // next sibling
    tagfamily* child; // first child
    int32_t depth;
    void* element;
};

// Family callbacks: type 1 comparison (sets *result to 1 when b lies inside a, 2 when a lies inside b,
// a negative code to stop the build, anything else when unrelated); type 2 release of an element.
using SLfamilyCompareProc = void (*)(void* a, void* b, long* result);
using SLfamilyReleaseProc = void (*)(void* element);

CUTSOLID_API tagfamily* slCreateFamily();
CUTSOLID_API int slEntryFamilyElm(void* element);
CUTSOLID_API int slFamilyCallBack(int type, SLsweepAnyProc callback);
CUTSOLID_API int slBuildFamily(tagfamily* root);
CUTSOLID_API tagfamily* slDestroyFamily(tagfamily* root);
CUTSOLID_API int slInitWalkFamily(tagfamily* root);
CUTSOLID_API tagfamily* slWalkFamily();
CUTSOLID_API int slTermWalkFamily();
