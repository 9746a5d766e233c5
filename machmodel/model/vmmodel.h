// The model record of machmodel and the operations its parts share: slots, component nodes and records,
// the tree walk by operation code, groups, axes and the error list.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>

#include "machmodel/machmodel.h"

struct tagVmComponents;
struct VmCompNode;
struct SLview;
struct SLglaxis;
struct tagVmMchStructures;

inline constexpr uint32_t VM_KIND_MASK = 0xF0FFFFFFu;      // clears the station bits 24 to 27
inline constexpr uint32_t VM_STATION_BITS = 0x0F000000u;   // COMP_STATION / COMP_ROTSTATION
inline constexpr uint32_t VM_ROTSTATION_BIT = 0x02000000u; // rotary station
inline constexpr int VM_SAME_GROUP_RECORDS = 44;           // WORK 4, FIXTURE 4, TOOL 12, HOLDER 12, ATT 12
inline constexpr int VM_CHECK_LIST = 128;
inline constexpr int VM_MAX_RESULTS = 32;

// Primitive type codes of component shapes.
inline constexpr int32_t VM_PRIM_NONE = 0;
inline constexpr int32_t VM_PRIM_BOX = 0x2103;
inline constexpr int32_t VM_PRIM_CYLINDER = 0x2202;
inline constexpr int32_t VM_PRIM_CYLINDEREX = 0x2304;
inline constexpr int32_t VM_PRIM_CONE = 0x2403;
inline constexpr int32_t VM_PRIM_CONEEX = 0x2506;
inline constexpr int32_t VM_PRIM_PRISM = 0x2604;
inline constexpr int32_t VM_PRIM_PRISMEX = 0x2707;
inline constexpr int32_t VM_PRIM_PYRAMID = 0x2805;
inline constexpr int32_t VM_PRIM_PYRAMIDEX = 0x2908;
inline constexpr int32_t VM_PRIM_FILLET = 0x2a02;
inline constexpr int32_t VM_PRIM_FILLETEX = 0x2b05;
inline constexpr int32_t VM_PRIM_STL = 0x2e80;
inline constexpr int32_t VM_PRIM_RVL = 0x2f80;
inline constexpr int32_t VM_PRIM_DXF = 0x3080;
inline constexpr int32_t VM_PRIM_SWP = 0x3180;
inline constexpr int32_t VM_PRIM_STEP = 0x3480;
inline constexpr int32_t VM_PRIM_Y_CYLINDER = 5;
inline constexpr int32_t VM_PRIM_X_CYLINDER = 6;

// The shape store of a component: one kind of shape at a time.
struct tagVmCompShape {
    tagfacets* facets; // owned
    SLbass* stock;
    tagSLpolygon4* stockPolygons;
    tagRvls* rvl;
    tagfacets* rvlFacets;
    tagBreps* brep;
    qxpos origin;
    tagfacets* part1; // owned
    tagfacets* part2; // owned
    int16_t treeBuilt;
};

struct VmCompNode {
    tagVmComponents* comp;
    int32_t id;
    int32_t parentId;
    int32_t group;
    VmCompNode* child;
    VmCompNode* sibling;
    VmCompNode* parent;
    VmCompNode* groupNext;
    VmCompNode* next;
    VmCompNode** specChildren; // one chain per set point
    int32_t checkCount;
    int32_t checkList[VM_CHECK_LIST];
};

struct VmAxisComp {
    int32_t id;
    qxpos centre;
    VmCompNode* node;
    VmAxisComp* next;
};

struct VmAxis {
    wchar_t name[VM_NAME_LENGTH];
    int32_t direction;
    double tilt[3];
    double lower, upper;
    int16_t limitCheck;
    VmAxisComp* comps;
    double lastPlaced;
    double step;
    double value;
    int32_t moved;
    int32_t rotary;
    tagSLm4x4s frame;
    tagSLm4x4s frameInv;
    int16_t strokeExceeded;
};

struct VmGroupEntry {
    uint32_t kind;
    int32_t members;
    VmCompNode* first;
    VmCompNode* lastMember;
    tagMinMax3 sweptBox;
    int16_t moving;
};

struct tagVmMchStructures {
    wchar_t name[VM_MACHINE_NAME_LENGTH];
    qxpos worldMax, worldMin, worldCentre;
    double worldRadius;
    VmCompNode* list; // the root first
    VmCompNode* highlighted;
    VmCompNode* touchNode;
    int32_t touchKind;
    int32_t touchValues[3];
    tagVmSameGrpCol* sameGroup[VM_SAME_GROUP_RECORDS];
    tagVmOptions options;
    int16_t collisionFound;
    int16_t strokeExceeded;
    wchar_t folder[VM_PATH_LENGTH];
    wchar_t path[VM_PATH_LENGTH];
    float version;
    int16_t moved;
    int32_t format;
    int32_t workTexture[2], chuckTexture[2], jawTexture[2];
    wchar_t textureFiles[4][VM_PATH_LENGTH];
    int16_t drawPass;
    int16_t modified;
    VmAxis axes[VM_AXIS_COUNT];
    VmAxis specAxes[VM_SPEC_AXIS_COUNT];
    qxpos machineAngles;
    tagSLm4x4s machine, machineInv;
    std::bitset<100> compIds;
    std::bitset<100> specIds;
    int32_t decimals;
    double leastIncrement;
    wchar_t numberFormat[16];
    int32_t groupCount;
    VmGroupEntry* groups;
    int32_t resultCount;
    int32_t results[VM_MAX_RESULTS][2];
    int32_t counter;
    int16_t counterFlags;
    int32_t errCount;
    tagVmErrList* errFirst;
    tagVmErrList* errLast;
    tagVmErrList* errCursor;
    int32_t noValues;
    int32_t divideCount;
    int32_t arrowId;
    qxpos arrowStart, arrowEnd, arrowDir;
    double arrowLength;
    // Axis triads: world, machine, component, set point.
    SLglaxis* triads[4];
    // Draw context of the latest draw export.
    SLview* view;
    long drawFlags;
    long drawValue;
    long pickFilter;
    VmDrawCallback callback;
    void* callbackContext;
};

// ---- slots and settings (vmcore.cpp)
tagVmMchStructures* vmGetModel(long slot); // null for a bad or empty slot
// -200 bad slot, -21003 empty slot, else 0 and the model.
long vmCheckSlot(long slot, tagVmMchStructures*& model);
long vmGeneralSetting();

// ---- nodes, IDs, walk, groups, error list (vmcore.cpp, vmtree.cpp)
VmCompNode* vmNewCompNode(tagVmMchStructures* model);
void vmFreeCompNode(tagVmMchStructures* model, VmCompNode* node);
// Removes the IDs `drop` accepts from the first `count` (at most `capacity`) of an ID list, the others
// kept in order; returns how many are left.
template <class Drop> int32_t vmDropIds(int32_t* ids, int32_t count, int32_t capacity, Drop drop) {
    const int32_t n = std::clamp<int32_t>(count, 0, capacity);
    return static_cast<int32_t>(std::remove_if(ids, ids + n, drop) - ids);
}
VmCompNode* vmFindComp(VmCompNode* first, long id);
VmCompNode* vmFindSpecComp(VmCompNode* first, uint32_t specId);
VmCompNode* vmFindCompByKind(VmCompNode* first, uint32_t kind);
VmGroupEntry* vmFindGroupEntry(tagVmMchStructures* model, uint32_t kind);
long vmNewCompId(tagVmMchStructures* model);
long vmNewSpecCompId(tagVmMchStructures* model);
long vmWalkComponents(long code, tagVmMchStructures* model, VmCompNode* start);
long vmRebuildGroups(tagVmMchStructures* model);
long vmLinkTree(tagVmMchStructures* model);
long vmLinkChild(VmCompNode* node, VmCompNode* parent);
long vmAllocSpecChildren(VmCompNode* node);
long vmAddErr(tagVmMchStructures* model, long code, long severity, long number, const wchar_t* text);
void vmClearErrList(tagVmMchStructures* model);
long vmResetOptions(tagVmOptions* options);
void vmSetTransparency(tagVmOptions* options, long percent);
void vmResetFileInfo(tagVmMchStructures* model);
void vmResetWorldBox(tagVmMchStructures* model);
tagVmSameGrpCol*& vmSameGroupRecord(tagVmMchStructures* model, uint32_t specKind, long number, bool& valid);

// ---- editing (vmedit.cpp)
long vmResetCompFrames(VmCompNode* first);
long vmRebaseCompOffset(tagVmComponents* parent, tagVmComponents* comp);
long vmSavePrevPositions(tagVmComponents* comp);
long vmBackupPositions(tagVmComponents* comp);
long vmRecalcWorldBox(tagVmMchStructures* model);

// ---- axes (vmaxis.cpp)
long vmClearAxis(VmAxis* axis);
long vmBindAxisComps(tagVmMchStructures* model, VmAxis* axis);
long vmAddAxisComp(VmAxis* axis, long id, const qxpos* centre);
void vmClearAxisComps(VmAxis* axis);
void vmRemoveAxisComp(VmAxis* axis, long id);
long vmCalcAxisFrame(tagVmMchStructures* model, VmAxis* axis);
long vmSetMachineAngles(tagVmMchStructures* model, const qxpos* angles);
// vmSetMachineAngles without binding the axes' components: while a file is read, components that its
// axis blocks name may still follow (the load binds them when the file is read).
long vmSetMachineFrame(tagVmMchStructures* model, const qxpos* angles);
// How far past a stroke limit a value must be to be beyond it: the least increment as written, met
// within a tolerance far below it (binary 300.001 - 300 falls just short of 0.001).
double vmStrokeExcess(const tagVmMchStructures* model);
// Whether two stroke limits are at least one least increment apart, by the same tolerance.
bool vmLimitsApart(const tagVmMchStructures* model, double lower, double upper);
long vmMoveAxisComps(VmAxis* axis, int mode, tagVmMchStructures* model);
long vmPlaceComp(tagVmComponents* parent, tagVmComponents* comp);
// Moves the components of every axis to its last placed value again and re-places them: after a walk
// that anchored the tree anew (initial placement), the tree stands where the axes say.
long vmReplaceByAxes(tagVmMchStructures* model);
void vmInitialPlacement(tagVmComponents* parent, tagVmComponents* comp);
void vmCalcOffsetAngleMatrix(tagVmComponents* comp);
long vmTranslateModel(tagVmMchStructures* model, const double* values, const double* specValues, long flags);

// ---- records and boxes (vmrecord.cpp)
tagVmComponents* vmNewCompRecord();
void vmInitCompRecord(tagVmComponents* comp);
void vmFreeCompRecord(tagVmComponents* comp);
long vmSetColShapeKind(tagVmComponents* comp, long kind);
long vmCalcColBox(tagVmComponents* comp);
long vmPlaceColBox(tagVmMchStructures* model, tagVmComponents* comp);

// ---- shapes (vmshape.cpp)
long vmBuildCompShape(tagVmComponents* comp);
long vmAnchorComp(tagVmComponents* comp, tagVmComponents* parent);
qxpos vmGetAssemblyPoint(long type, long index, const double* extents, const tagSLm4x4s* matrix);
long vmSetShapeFacets(tagVmCompShape* store, tagfacets* facets);
long vmGetShapeKind(const tagVmCompShape* store);
void vmFreeShapeStore(tagVmCompShape* store);

// ---- set points (vmspec.cpp)
VmSetPoint* vmNewSetPoint();
void vmCalcSetPointMatrix(VmSetPoint* point);
long vmCalcRotStation(const qxpos* centre, const double* tilt, const qxpos* point, long direction,
                      double angle, qxpos* out, tagSLm4x4s* matrix);

// ---- drawing (vmdraw.cpp)
long vmDrawCompNode(tagVmMchStructures* model, long code, VmCompNode* node);
// Chooses a component's drawing: 1 facets, 2 stock, 3 revolved section, 4 B-rep; 0 keeps it; any other
// kind takes the kind of shape the store holds (-21005 when it holds more than one).
long vmSetDrawKind(tagVmComponents* comp, long kind);
long vmCreateTriads(tagVmMchStructures* model);
void vmDestroyTriads(tagVmMchStructures* model);

// ---- collision checks (vmcollision.cpp)
long vmResetCheckState(tagVmComponents* comp);

// ---- word tables (vmwords.cpp)
struct VmWord {
    const wchar_t* word;
    int32_t code;
};
long vmWordToCode(const VmWord* table, const wchar_t* word, bool* found);
const wchar_t* vmCodeToWord(const VmWord* table, long code);
extern const VmWord kVmMoveDirWords[];
extern const VmWord kVmTouchWords[];
extern const VmWord kVmPrimWords[];
extern const VmWord kVmSetSpecWords[];
extern const VmWord kVmSpecKindWords[];
extern const VmWord kVmAssemblyWords[];

// Small matrix helpers on tagSLm4x4s (row vectors, A x B applies A first).
tagSLm4x4s vmIdentity();
tagSLm4x4s vmRotX(double degrees);
tagSLm4x4s vmRotY(double degrees);
tagSLm4x4s vmRotZ(double degrees);
tagSLm4x4s vmMul(const tagSLm4x4s& a, const tagSLm4x4s& b);
tagSLm4x4s vmMul3(const tagSLm4x4s& a, const tagSLm4x4s& b);
tagSLm4x4s vmInverse(const tagSLm4x4s& a);
tagSLm4x4s vmTranslation(qxpos v);
qxpos vmPoint(qxpos p, const tagSLm4x4s& m);  // full 4 x 4 point transform
qxpos vmVector(qxpos p, const tagSLm4x4s& m); // 3 x 3 only
inline qxpos vmAdd(qxpos a, qxpos b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline qxpos vmSub(qxpos a, qxpos b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Locale-free readings of a number at the start of a text (leading blanks and a sign allowed; 0 when
// there is none); integers saturate at the range of 32 bits.
long vmWtol(const wchar_t* text);
double vmWtof(const wchar_t* text);
void vmCopyName(wchar_t* dest, const wchar_t* src, int capacity);

// Argument lists of the primitive types in the machine file: the size indices in file order (shared by
// the reader and the writer). Null for types without one.
struct VmPrimArgs {
    int32_t type;
    int count;
    int sizes[8];
};
const VmPrimArgs* vmFindPrimArgs(long type);
