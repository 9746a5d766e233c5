// machmodel: up to four machine-tool models, each a tree of components moved by named axes. The models
// are read from and written to machine files, placed for a set of axis values, carry the tools and works
// that the NC kernel attaches at run time, and check their components against each other, against the
// stock and against the axis strokes.
//
// Every export names its model by slot (0 to 3). Results are 0 or an answer (a slot, a count, an ID) on
// success and negative codes on failure: -100 out of memory, -200 bad argument, -21001 no free slot,
// -21002 no free ID, -21003 empty slot, -21004 component without record, -22003 no such component,
// -22004 no such parent or set-spec component, -22005/-22006 no work/tool set-spec component,
// -5/-7 file cannot be opened/read, -23001..-23012, -23501..-23506 and -21102 machine-file reading.
// The library keeps process-wide state and takes no locks: enter it from one thread at a time.
#pragma once

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "machmodel/machmodel_export.h"

struct tagfacets;
struct SLbass;
struct tagRvls;
struct tagBreps;
struct tagSLpolygon4;
struct SLview;
struct SLglaxis;

// Takes over the drawing of a component: (context, component ID, shape kind 1 facets, 2 stock, 3 revolved
// section, 4 B-rep, spec ID word).
using VmDrawCallback = void (*)(void* context, long id, long kind, long specId);

// Set-spec kinds (the component that carries tools, works or a second side), in the top four bits.
inline constexpr int32_t VM_SETSPEC_WORK = 0x10000000;
inline constexpr int32_t VM_SETSPEC_TOOL = 0x20000000;
inline constexpr int32_t VM_SETSPEC_SUB = 0x40000000;
// Mounting kinds of components (COMP_TYPE and the mounting ID words the kernel gives).
inline constexpr uint32_t VM_SPEC_WORK = 0x80000000u;
inline constexpr uint32_t VM_SPEC_FIXTURE = 0x40000000u;
inline constexpr uint32_t VM_SPEC_TOOL = 0x08000000u;
inline constexpr uint32_t VM_SPEC_HOLDER = 0x04000000u;
inline constexpr uint32_t VM_SPEC_ATT = 0x02000000u;
// Machine-file format words.
inline constexpr int32_t VM_FORMAT_MSFX = 0x20000000;
inline constexpr int32_t VM_FORMAT_MSF = 0x10000000;
// Station bits of a set-spec kind word: the set points turn about a rotary station axis.
inline constexpr int32_t VM_ROTSTATION_FLAG = 0x02000000;

inline constexpr int VM_AXIS_COUNT = 15;
inline constexpr int VM_SPEC_AXIS_COUNT = 16;
inline constexpr int VM_NAME_LENGTH = 64;
inline constexpr int VM_MACHINE_NAME_LENGTH = 256;
inline constexpr int VM_PATH_LENGTH = 260;
inline constexpr int VM_SIZE_VALUES = 13;
inline constexpr int VM_MAX_SET_POINTS = 64;
inline constexpr int VM_MAX_EXCLUDED = 30; // partners a component is never checked against

// One entry of a model's error list, and the record of the last failed load.
struct tagVmErrList {
    int32_t code;
    int32_t severity; // 4: a line of the file (number = line, text = the line); 1: a component or axis
    int32_t number;   // a component ID, an axis index or a line number, by code
    wchar_t text[VM_PATH_LENGTH];
    tagVmErrList* next;
};

// One colliding pair taken off a model's result list.
struct tagVmColInterfaces {
    int32_t id1;
    wchar_t name1[VM_NAME_LENGTH];
    int32_t id2;
    wchar_t name2[VM_NAME_LENGTH];
};

// The properties of one machine axis.
struct tagVmAxisElms {
    int32_t direction; // 0 none, 1..6 +X -X +Y -Y +Z -Z, 7..12 +A -A +B -B +C -C
    double tilt[3];    // degrees about X, Y, Z
    double lower;
    double upper;
    int16_t limitCheck;
    const wchar_t* name; // inside the model, valid while it lives
};

// A mounting place of a set-spec component.
struct VmSetPoint {
    qxpos position;      // in the set-spec component's frame
    double angles[3];    // degrees
    tagSLm4x4s matrix;   // RotX(a) x RotY(b) x RotZ(c) for points read from a machine file
    double stationAngle; // degrees turned from the base set point about the station axis
};

// The set-spec information the kernel gives a component.
struct tagSetSpecInterfaces {
    int32_t componentId;
    VmSetPoint points[VM_MAX_SET_POINTS];
    int16_t present[VM_MAX_SET_POINTS];
    int32_t count;
    int32_t baseSetPoint;
    int32_t kind; // set-spec kind bits, station bits 0x0f000000, number in the low 16 bits
    int32_t stationDirection;
    double stationTilt[3];
    qxpos stationCentre;
};

// One run-time spec component (a tool, holder, attachment, work or fixture) as the kernel describes it.
struct tagSpecCompInterfaces {
    void* reserved0;
    tagfacets* facets;
    SLbass* stock;
    void* reserved1;
    tagRvls* rvl;
    tagfacets* rvlFacets;
    void* reserved2;
    tagBreps* brep;
    qxpos origin;
    tagfacets* part1;
    tagfacets* part2;
    int32_t shapeKind; // 1 facets, 2 stock, 3 revolved solid, 4 B-rep
    int32_t setSpecKind;
    int32_t setSpecNumber;
    int32_t setPoint;
    uint32_t specId;
    wchar_t name[VM_NAME_LENGTH];
    float colour[4];
    float colour2[4];
    const tagSLm4x4s* orientation; // in machine coordinates, or null
    qxpos offset;                  // in machine coordinates, from the set point
    int16_t collisionCheck;
    int16_t show;
    int16_t transparent;
    int32_t specAxis; // 100..115 defines spec axis 0..15 with the fields below
    int32_t specAxisDirection;
    double specAxisTilt[3];
    double lower;
    double upper;
    int16_t limitCheck;
    qxpos specAxisCentre;
};

// A list of components checked against the mounting components of one kind and number.
struct tagVmSameGrpCol {
    int32_t ids[32];
    int32_t count;
};

// The options of a model.
struct tagVmOptions {
    int16_t colCheck;
    int16_t secondSwitch;
    int16_t showMode; // display filter of the drawing (0, 1, 2)
    int16_t strokeCheck;
    int64_t further0;
    double further1, further2;
    double margin;
    double minMargin;
    int32_t transparency;
    float alpha;
    int32_t shownAxis;
};

struct tagVmCompShape;
struct tagVmComponents;
struct tagVmMchStructures;
using VmPlaceFunction = long (*)(tagVmComponents* parent, tagVmComponents* comp);

// The positions a component's placement moves; saved before a collision sweep and backed up after it.
struct tagVmPositions {
    qxpos worldPos, accAngles, curPos, placedOffset, curAngles;
};

// One component: its placement (kept by the axes), shape, properties and set-spec information.
struct tagVmComponents {
    // Placement.
    qxpos basePos, baseAngles, restPos, accBaseAngles, curPos, placedOffset, curAngles, worldPos, accAngles;
    tagSLm4x4s baseRot, axisRot, orientation, initOrientation, centredAxisRot, accCentredRot, worldMatrix,
        accRot;
    const tagSLm4x4s* machine; // machine link of spec components: the model's machine matrix
    const tagSLm4x4s* machineInv;
    qxpos assemblyVec; // the component's own assembly-point vector
    int16_t movedFlags;
    int16_t placedMarker[2];
    int16_t initPlaced;
    VmPlaceFunction place;
    // Shape.
    int32_t primType;
    double extents[3];
    double size[VM_SIZE_VALUES];
    wchar_t shapePath[VM_PATH_LENGTH];
    qxpos offset;
    qxpos offsetAngles;
    tagSLm4x4s offsetAngleMatrix;
    int32_t ownAssmp, parentAssmp;
    int32_t textureNo, textureMode;
    tagMinMax3 localBox;
    qxpos boxCentre;
    tagMinMax3 worldBox;
    tagMinMax3 marginBox;
    int32_t colShapeKind;
    int32_t drawKind;
    tagVmCompShape* shape;
    // Properties.
    uint32_t specKind; // COMP_TYPE
    wchar_t name[VM_NAME_LENGTH];
    float colour[4];
    float colour2[4];
    int16_t colCheck, show, transparent;
    int16_t status; // 0x01 highlighted, 0x02 collided, 0x04 stroke exceeded
    int32_t showState;
    int32_t chuckPointKind, chuckFlag;
    int32_t excluded[VM_MAX_EXCLUDED];
    int32_t excludedCount;
    qxpos ctrlPoint;
    // Set-spec information.
    VmSetPoint** setPoints;
    int32_t setPointCount;
    int32_t baseSetPoint;
    int32_t activeSetPoint;
    uint32_t setSpecKind;
    int32_t stationDir;
    double stationTilt[3];
    qxpos stationCentre;
    uint32_t specId;
    int16_t specFlag;
    // Check state.
    int16_t movingWord;
    int16_t movedBy[VM_AXIS_COUNT + VM_SPEC_AXIS_COUNT];
    // Previous positions (the start of a checked move), and the backups of the current (the target) and
    // the previous positions.
    tagVmPositions prevPos, backupPos, backupPrevPos;
};

// The kernel's machine definition, needed while a legacy (MSF) machine file is read.
struct tagExtAxisEntry {
    wchar_t name[VM_NAME_LENGTH];
    int32_t kind; // move-direction code 0..12
};
struct tagExtInterfaces {
    tagExtAxisEntry axes[VM_AXIS_COUNT];
    int32_t machineType; // -1, 1, 2, 3 (and -2, -3)
    int32_t axisNumbers[3];
    int16_t signs[3];
};

// ---------------------------------------------------------------------------------------------------------
// Slots, model lifetime and library-wide settings

MACHMODEL_API long vmlCreateVM(long slot);
MACHMODEL_API long vmlDestroyVM(long slot);
MACHMODEL_API long vmlUnloadVM(long slot);
MACHMODEL_API long vmlResetVM(long slot);
MACHMODEL_API long vmlCheckModified(long slot);
MACHMODEL_API long vmlSetDecimalVM(long slot, long decimals);
MACHMODEL_API long vmlGetDecimalVM(long slot, double* leastIncrement);
MACHMODEL_API long vmlInitShowStatus(long slot);
MACHMODEL_API long vmlRebuildVmCompTreeGroup(long slot);
MACHMODEL_API long vmlConvertInitPosition(long slot, qxpos* position);
MACHMODEL_API long vmlSetArrowPosition(long slot, long id, const qxpos* start, const qxpos* end);

MACHMODEL_API void vmlInitDll();
MACHMODEL_API void vmlSetLocale();
MACHMODEL_API void vmlSetOptionRenderMode(long bits);
MACHMODEL_API long vmlGetOptionRenderMode();
MACHMODEL_API void vmlChangeOptionRenderMode(long bits);
MACHMODEL_API void vmlSetGeneralSetting(long bits);
MACHMODEL_API long vmlGetGeneralSetting();
MACHMODEL_API void vmlChangeGeneralSetting(long bits);
MACHMODEL_API long vmlSetCompStatusColor(long flags, const float* rgba);
MACHMODEL_API long vmlGetCompStatusColor(long flags, float* rgba);

// ---------------------------------------------------------------------------------------------------------
// Machine files

// Reads a machine file (a path of at most 259 characters) into the slot (-1: the first free one); the
// slot or a negative code.
MACHMODEL_API long vmlLoadVM(const wchar_t* path, long slot, long tolerant);
// Installs (or with null removes) the kernel's machine definition for the following loads; 0.
MACHMODEL_API long vmlSetExtIF(const tagExtInterfaces* record);
// The record of the last failed load, or null.
MACHMODEL_API const tagVmErrList* vmlGetLoadErr();
// 0 and the format word of the file (MSFX or MSF); -5, -7.
MACHMODEL_API long vmlGetMsfFileVersion(const wchar_t* path, long* format);
MACHMODEL_API long vmlGetMsfFilePath(long slot, wchar_t* path);
// Writes the model as a machine file (a path of at most 259 characters); options 0x01 copy shape files
// beside it, 0x02 relative paths.
MACHMODEL_API long vmlSaveVM(long slot, const wchar_t* path, long format, long options);
// Primitive type words and codes of the machine file: the code of a word, -1 for an unknown word, -200
// for null; the word of a code into out (256 characters, empty when unknown; nothing for a null out), 0.
MACHMODEL_API long vmlConvPrimTypeID(const wchar_t* word);
MACHMODEL_API long vmlConvPrimTypeStr(long code, wchar_t* out);
// Move-direction words (NO_MOVE, +X_AXIS ... -C_AXIS) and their codes 0 to 12: the code, -1 for an
// unknown word, -200 for null; the word of a code into out (256 characters, empty when unknown), 0,
// or -200 for a null out.
MACHMODEL_API long vmlConvAxisDirID(const wchar_t* word);
MACHMODEL_API long vmlConvAxisDirStr(long code, wchar_t* out);

// ---------------------------------------------------------------------------------------------------------
// Component shapes and collision shapes

MACHMODEL_API long vmlUpdateCompShape(long slot, long id);
MACHMODEL_API long vmlSetCompShapeProperty(long slot, long id, const long* type, const double* sizes,
                                           const wchar_t* path);
MACHMODEL_API long vmlGetCompShapeProperty(long slot, long id, long* type, double* sizes, wchar_t* path);
MACHMODEL_API long vmlSetColCheckCompShape(long slot, long id, long kind);
MACHMODEL_API long vmlSetColCheckSpecCompShape(long slot, long specId, long kind);

// ---------------------------------------------------------------------------------------------------------
// Axes and placement

// Moves the axes (flags 0x01: the values are increments); positive when something moved over a stroke;
// -200, moving nothing, when a defined axis would get a value that is no finite number.
MACHMODEL_API long vmlTranslate(long slot, const double* values, const double* specValues, long flags);
MACHMODEL_API long vmlGetAxisCount(long slot);
MACHMODEL_API long vmlGetAxisProperty(long slot, long axis, tagVmAxisElms* out);
MACHMODEL_API long vmlSetAxisProperty(long slot, long axis, const wchar_t* text, long code);
MACHMODEL_API long vmlGetAxisComponet(long slot, long axis, long k, long* id, qxpos* centre);
MACHMODEL_API long vmlSetAxisComponet(long slot, long axis, long id, const qxpos* centre);
MACHMODEL_API long vmlDeleteAxisComponet(long slot, long axis, long id);
MACHMODEL_API long vmlGetAxisValue(long slot, long axis, double* value);
MACHMODEL_API long vmlGetSpecAxisValue(long slot, long axis, double* value);
MACHMODEL_API long vmlGetAllAxisValue(long slot, double* values);
MACHMODEL_API long vmlGetAllSpecAxisValue(long slot, double* values);
MACHMODEL_API long vmlGetAxisDir(long slot, long axis, long* direction);
MACHMODEL_API long vmlGetSpecAxisDir(long slot, long axis, long* direction);
MACHMODEL_API long vmlGetAllAxisDir(long slot, long* directions);
MACHMODEL_API long vmlGetAllSpecAxisDir(long slot, long* directions);
MACHMODEL_API long vmlGetAxisMoveType(long slot, long axis, long* type);
MACHMODEL_API long vmlGetMoveDirDefLang(long row, long* code, wchar_t* word, int16_t* rotary);
MACHMODEL_API long vmlSetMchAxisAngle(long slot, const qxpos* angles);
MACHMODEL_API long vmlGetMchAxisAngle(long slot, qxpos* angles);
MACHMODEL_API long vmlCalcMchAxisMc(const qxpos* angles, tagSLm4x4s* matrix);
MACHMODEL_API long vmlSetShowAxisNo(long slot, long axis);

// ---------------------------------------------------------------------------------------------------------
// Collision and stroke checks

// Sweeps the moving components to the target values and checks them; 1 on a collision.
MACHMODEL_API long vmlCollisionCheck(long slot, const double* values, const double* specValues, long flags,
                                     long mask, bool noMark);
MACHMODEL_API long vmlGetCollisionResult(long slot, tagVmColInterfaces* out);
MACHMODEL_API long vmlGetStrokeResult(long slot, long after, long* axis);
MACHMODEL_API long vmlGetColCheckDivideCount(long slot);
MACHMODEL_API long vmlInitErrorStatus(long slot);
MACHMODEL_API long vmlSetErrComp(long slot, long id, int16_t bits);
MACHMODEL_API long vmlSetErrSpecComp(long slot, uint32_t specId, int16_t value);
MACHMODEL_API long vmlGetErrSpecComp(long slot, uint32_t specId, int16_t* value);
MACHMODEL_API long vmlSetColCheck(long slot, int16_t on);
MACHMODEL_API long vmlSetStrokeCheck(long slot, int16_t on);

// ---------------------------------------------------------------------------------------------------------
// Spec components and set points

MACHMODEL_API long vmlSetSetSpecInfo(long slot, const tagSetSpecInterfaces* info);
// Takes the set points of a group's set-spec component away, and with them what hangs there.
MACHMODEL_API long vmlClearSetSpecInfo(long slot, long group);
MACHMODEL_API long vmlGetSetSpecInfoGroup(long slot, long group, tagSetSpecInterfaces* out);
MACHMODEL_API long vmlGetVmSetSpecCompID(long slot, long kind, long number);
MACHMODEL_API long vmlGetGroupEntryCompID(long slot, long kind, long number);
MACHMODEL_API long vmlGetGroupEntryInfo(long slot, long group, long* headId, long* kind);
MACHMODEL_API long vmlSetActiveSetSpec(long slot, long kind, long number, long setPoint);
MACHMODEL_API long vmlGetSetSpecPoint(long slot, long kind, long number, long setPoint, qxpos* position,
                                      tagSLm4x4s* matrix);
MACHMODEL_API long vmlGetSetSpecPointMchPos(long slot, long kind, long number, long setPoint, qxpos* position,
                                            tagSLm4x4s* matrix);
MACHMODEL_API long vmlGetCompSetSpecPoint(long slot, long id, long setPoint, qxpos* position,
                                          tagSLm4x4s* matrix);
MACHMODEL_API long vmlGetCompSetSpecPointMchPos(long slot, long id, long setPoint, qxpos* position,
                                                tagSLm4x4s* matrix);
MACHMODEL_API long vmlGetSetSpecType(long slot, long kind, long number, long* type);
MACHMODEL_API long vmlGetCompSetSpecType(long slot, long id, long* type);
MACHMODEL_API long vmlGetSetSpecDiff(long slot, long kind, long number, long setPoint, double* angle);
MACHMODEL_API long vmlCalcRotSetSpec(const qxpos* centre, const double* tilt, const qxpos* point,
                                     long direction, double angle, qxpos* out, tagSLm4x4s* matrix);
MACHMODEL_API long vmlAttachSpecComponet(long slot, const tagSpecCompInterfaces* record);
MACHMODEL_API long vmlAttachChildSpecComponet(long slot, uint32_t parentSpecId,
                                              const tagSpecCompInterfaces* record);
MACHMODEL_API long vmlDettachSpecComponet(long slot, uint32_t specId);
MACHMODEL_API long vmlDettachAllSpecComponet(long slot, long kind, long number);
MACHMODEL_API long vmlSetSpecCompBassPolygon(long slot, uint32_t specId, tagSLpolygon4* polygons);

// ---------------------------------------------------------------------------------------------------------
// Components and model settings

MACHMODEL_API long vmlAddComponet(long slot, long parentId);
// Deletes machine component id (1 to 99; mounted components are detached instead), its children going
// to its parent; -1 while components hang at its set points.
MACHMODEL_API long vmlDeleteComponent(long slot, long id);
MACHMODEL_API long vmlMoveComponent(long slot, long id, long newParentId);
// Codes 1 ID, 2 parent, 4 name, 5 colour 0x00BBGGRR, 6-8 offset, 9-11 offset angles, 21 transparent,
// 22 collision check, 23 show.
MACHMODEL_API long vmlSetCompProperty(long slot, long id, const wchar_t* text, long code);
MACHMODEL_API long vmlSetCompPropN(long slot, long id, long value, long code);
// No property is set through these: they only check their arguments (-200) and return 0.
MACHMODEL_API long vmlSetCompPropF(long slot, long id, float value, long code);
MACHMODEL_API long vmlSetCompPropD(long slot, long id, double value, long code);
MACHMODEL_API long vmlSetCompPropStr(long slot, long id, const wchar_t* text, long code);
MACHMODEL_API long vmlSetSpecCompPropUC(long slot, uint32_t specId, int16_t value, long code);
MACHMODEL_API long vmlSetSpecCompColor(long slot, uint32_t specId, long which, const float* rgba);
MACHMODEL_API long vmlSetHiLightComp(long slot, long id);
// Codes 102 minimum collision margin, 103 display filter, 106 transparency percent.
MACHMODEL_API long vmlSetVmOption(long slot, const wchar_t* text, long code);
MACHMODEL_API long vmlGetVmOption(long slot, tagVmOptions* out);
// A member-wise copy of the model record: it shares the tree and every owned object with the model.
MACHMODEL_API long vmlGetVmMch(long slot, tagVmMchStructures* out);
// Filter 0x01 machine components, 0x04 spec components, 0x02 only those with collision check on.
MACHMODEL_API long vmlGetComponentCount(long slot, int16_t filter);
MACHMODEL_API long vmlSetSameGrpCol(long slot, long type, long number, const tagVmSameGrpCol* record);
MACHMODEL_API long vmlGetSameGrpCol(long slot, long type, long number, tagVmSameGrpCol* out);
// Index 0, 1, 2 ... of the children (or of the mounted children at one set point); 0 at the end.
MACHMODEL_API long vmlGetChildCompID(long slot, long id, long index);
MACHMODEL_API long vmlGetSpecChildCompID(long slot, long id, long setPoint, long index);

// A copy of the component's record: the rest position in machine axes; the placement function, the shape
// store and the set points are left out (null).
MACHMODEL_API long vmlGetVmComp(long slot, long id, tagVmComponents* out);
MACHMODEL_API long vmlGetCompName(long slot, long id, wchar_t* name);
MACHMODEL_API long vmlGetMchName(long slot, wchar_t* name);
MACHMODEL_API long vmlSetMchName(long slot, const wchar_t* name);
MACHMODEL_API long vmlGetVmCompWmc(long slot, long id, tagSLm4x4s* matrix);
// World position and orientation, now (GravPos) or as first placed (GravPos0); MchPos in machine axes.
MACHMODEL_API long vmlGetVmCompGravPos(long slot, long id, qxpos* position, tagSLm4x4s* orientation);
MACHMODEL_API long vmlGetVmCompGravPos0(long slot, long id, qxpos* position, tagSLm4x4s* orientation);
MACHMODEL_API long vmlGetVmCompMchPos(long slot, long id, qxpos* position, tagSLm4x4s* orientation);
MACHMODEL_API long vmlGetVmCompMchPos0(long slot, long id, qxpos* position, tagSLm4x4s* orientation);
MACHMODEL_API long vmlGetWorldMinMax(long slot, qxpos* min, qxpos* max, qxpos* centre, double* size);
// Copies the model's world box into the view's model range.
MACHMODEL_API long vmlSetViewMinMax(long slot, SLview* view);
// Copies belong to the caller (slDestroyFacets); the pointers stay owned by the model.
MACHMODEL_API tagfacets* vmlGetVmCompFacets(long slot, long id);
MACHMODEL_API tagfacets* vmlGetVmSetSpecCompFacets(long slot, long kind, long number);
MACHMODEL_API tagfacets* vmlGetVmCompFacetsPtr(long slot, long id);
MACHMODEL_API tagRvls* vmlGetVmCompRvlPtr(long slot, long id);
MACHMODEL_API tagBreps* vmlGetVmCompBrepPtr(long slot, long id);
MACHMODEL_API long vmlGetCompSetSpec(long slot, long id, long mask);
MACHMODEL_API long vmlGetCompGroupNo(long slot, long id);
// Codes 2 parent ID, 18 spec ID, 19 active set point, 20 spec flag.
MACHMODEL_API long vmlGetCompPropN(long slot, long id, long* out, long code);
MACHMODEL_API long vmlGetCompColor(long slot, long id, float* rgba);
MACHMODEL_API long vmlGetSpecCompID(long slot, uint32_t specId);

// ---------------------------------------------------------------------------------------------------------
// Drawing into the current GL context of a view

// Flags 0x1 shaded, 0x2 wireframe, 0x10000000 GL selection (component IDs as names), 0x20000 stock as
// its quad polygons. Value 2 or 3 draws the work spec components as stock or revolved section; pick -1
// or a spec ID (bit 31 set) filters them. The callback, when given, draws instead of the model.
MACHMODEL_API void vmlDrawVM(long slot, SLview* view, long flags, long value, long pick,
                             VmDrawCallback callback, void* context);
MACHMODEL_API long vmlDrawComponentVM(long slot, long id, SLview* view, long flags);
MACHMODEL_API long vmlDrawLocalComponent(long slot, long id, SLview* view, long flags, const qxpos* position,
                                         int16_t children);
MACHMODEL_API long vmlSetShowCompShape(long slot, long id, long kind);
MACHMODEL_API long vmlSetShowSpecCompShape(long slot, uint32_t specId, long kind);
// Flags 0x08 a copy of the machine triad, 0x10 of the world triad; -1 otherwise.
MACHMODEL_API long vmlGetVmAxis(long slot, long flags, SLglaxis* out);

// ---------------------------------------------------------------------------------------------------------
// Model check and error list

// Checks axes, components and groups; the number of entries in the error list afterwards.
MACHMODEL_API long vmlErrorCheck(long slot);
MACHMODEL_API long vmlGetErrorListCount(long slot);
MACHMODEL_API long vmlClearErrorList(long slot);
// Moves the touching component of the machine file along its touch axis until it touches the work.
MACHMODEL_API long vmlTouchStock(long slot);
// Mode 0 the first entry, 1 the next one, 2 the last one; null at the end.
MACHMODEL_API const tagVmErrList* vmlGetErrList(long slot, long mode);
