#pragma once

// The kinematic machine model as the host sees it: checking a model file's format, loading and
// unloading the kernel's model, the current component, the model's error check and its message list,
// and putting the tool stations' parts on the model.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

struct tagGUIPackParams;

// One mounting group of the machine model: the points at which one tool or work set-up is mounted.
struct tagGUIVmSetSpecInfo {
    int32_t groupIndex; // in the model's list of mounting groups
    int32_t ownerComp;  // the component that carries the group
    qxpos pointPos[64];
    qxpos pointDir[64];
    double pointAngle[64]; // degrees about the group's axis
    int16_t pointUsed[64];
    int32_t pointCount;
    int32_t basePoint; // the point the others are computed from
    int32_t isWork;    // 1 work group, 0 tool group
    int32_t groupNo;
    int32_t axisMode; // 1 the group defines a turret axis (0x2000000), 2 another axis (0x1000000), else 0
    int32_t axisDirCode;
    qxpos axisValues;
    qxpos axisCompPos;
};

// One message of the model's error check; the kernel owns the list.
struct tagGUIVmErrCheckMess {
    wchar_t text[256];
    wchar_t detail[256]; // begins " ==> " when present
    int32_t code;        // the model's error code
    int32_t level;       // 1, 2 or 0
    tagGUIVmErrCheckMess* next;
};

// 1 for the older format, 0 for the current one; the version query's error otherwise (posted as -1992).
NCKERNEL_API long guiCheckMsfFileVer(const wchar_t* path);
// Loads the model (null or empty: the machine file's path with the extension "msf"): the slot, or the
// load's error (posted as -1992; no model is left loaded).
NCKERNEL_API long guiVmLoad(const wchar_t* path);
// The unload's result, 0 when no model is loaded.
NCKERNEL_API long guiVmUnload();
// Every model slot unloaded.
NCKERNEL_API long guiVmAllUnload();
// 1 when the model was edited since its load or save; 0 without a model.
NCKERNEL_API long guiCheckVmModified();
// -1 without a model; else the component becomes the current one, 0.
NCKERNEL_API long guiSetCurVmCompID(long id);
NCKERNEL_API long guiGetCurVmCompID();
// The component a view's pick hit last (0: none since the last call); -1 without a model.
NCKERNEL_API long guiGetVmPickedCompID();
// The current component becomes the model's highlighted one (the former loses it); -1 without a model.
NCKERNEL_API long guiSetHiLightVmComp();

// Empties the model's and the kernel's error lists; 0.
NCKERNEL_API long guiClearVmErrList();
// Checks the model: the number of messages when it found errors, else the check's result.
NCKERNEL_API long guiVmErrCheck();
// Kind 1 and 2: the messages of that level; any other kind: all of them.
NCKERNEL_API long guiGetVmErrListCount(long kind);
// The n-th message (from 0), null past the end.
NCKERNEL_API const tagGUIVmErrCheckMess* guiGetVmErrList(long n);

// The stations of a tool channel onto the model (`clear` first takes the channel's parts off): -1 for
// a bad channel or a part that cannot be attached, else 0.
NCKERNEL_API long guiInitStationVm(long channel, int16_t clear);

// Mounting groups. The number of tool or work set-up points of a component.
NCKERNEL_API long guiGetVmCompSetSpecCnt(long id);
// The group with that number of the work (1) or tool (0) kind into the record: 0, -1 when there is none.
NCKERNEL_API long guiGetSpecInfo(long isWork, long group, tagGUIVmSetSpecInfo* info);
// The record's group onto the model (its used points; the others of an axis group are recomputed).
NCKERNEL_API long guiSetSpecInfo(const tagGUIVmSetSpecInfo* info);
// The rotated position of point index (every used non-base point for a negative index).
NCKERNEL_API long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index);
// The component carrying a group; a positive id becomes the current component.
NCKERNEL_API long guiGetSetSpecCompID(long isWork, long group);
// Before the mounting groups are edited: the kernel's tools and works come off and the groups are emptied.
NCKERNEL_API long guiInitSetSpecInfo();
// After the edit: the component tree's groups are rebuilt and the tools and works mounted again.
NCKERNEL_API long guiTermSetSpecInfo();
// Test components at mounting points (lValue[8] work flag, [9] group, [10] point, [11]/[12] ids or the
// shape mode, szPath[0] an STL file, dValueEx[0..2] position, [3..5] angles in degrees).
NCKERNEL_API long guiAttachDebugSpecComp(tagGUIPackParams* pack);
NCKERNEL_API long guiAttachDebugChildSpecComp(tagGUIPackParams* pack);
NCKERNEL_API long guiDettachDebugSpecComp(long id);
NCKERNEL_API long guiDettachDebugAllSpecComp(tagGUIPackParams* pack);

// Writes the model as an MSFX file (flags: 0x01 shape files beside it, 0x02 relative paths): the
// writer's result, posted as -1993 on failure; -200 without a model.
NCKERNEL_API long guiVmSave(const wchar_t* path, long flags);
// szText[0] machine name, bFlag[0] collision check, bFlag[1] display filter, dValue[0] minimum
// collision margin, lValue[8] transparency percent, dValue[1]/[2] linear and rotary jog steps.
NCKERNEL_API long guiGetVmProperty(tagGUIPackParams* pack);
// Kinds 101 machine name, 102 minimum margin, 103 display filter, 104/105 linear/rotary jog step,
// 106 transparency; any other kind changes nothing (0); -1 for a null text.
NCKERNEL_API long guiSetVmProperty(const wchar_t* text, long kind);
// The machine name into a buffer of 256 characters; -1 for a null buffer.
NCKERNEL_API long guiGetVmMachineName(wchar_t* buffer);
// lValue[8] render mode, lValue[9] display bit 0, bFlag[0..2] and bFlag[3..5] the red, green and blue
// (0-255) of status colours 2 and 4.
NCKERNEL_API long guiGetVmShowSetting(tagGUIPackParams* pack);
NCKERNEL_API long guiSetVmShowSetting(tagGUIPackParams* pack);
NCKERNEL_API void guiSetVmOptionRender(long mode);
// Stored and read back only.
NCKERNEL_API void guiSetVmActAxis(long value);
NCKERNEL_API long guiIsVmActAxis();
// The error check dialog's header: szText[0] machine name, lValue[8] axis count, lValue[9]/[10]
// component counts in counting modes 1 and 3; the first failing query's result.
NCKERNEL_API long guiInitVmErrCheck(tagGUIPackParams* pack);

// After the load of an older-format model (guiInitCompatiVmLoad before it): the machine definition
// taken back from the model library; the start position (null: the first work's position) becomes
// the model's initial axis values. Flag 1: the model runs without a machine definition (its path
// cleared, machine type and load number 10, channel transforms reset).
NCKERNEL_API void guiTermCompatiVmLoad(const qxpos* position, long flags);
NCKERNEL_API long guiConvertInitPosition(qxpos* position);

// Component editing. The shape of component `id`: type in lValue[8], the 13 sizes in dValue[0..12],
// the shape file in szPath[0]; the model's result (-1 for a null pack). A failure leaves
// "Component ID <id>" as the offending word of the caller's message. The views are fitted again.
NCKERNEL_API long guiSetVmCompShape(long id, const tagGUIPackParams* pack);
// One property of component `id` from text: 1 id, 2 parent id, 4 name, 5 colour (decimal COLORREF),
// 6-8 offset, 9-11 offset angles (both fit the views again), 21 transparent, 22 collision check,
// 23 shown (a flag is off when the text begins with "0"). The model's result; -1 for a null text,
// -200 for another kind.
NCKERNEL_API long guiSetVmCompProperty(long id, const wchar_t* text, long kind);

// The grouped-collision lists of the set-ups: per work set-up 1-4 its first (places 0-3) and second
// list (4-7), per tool set-up 1-12 its first (8-19), second (20-31) and third list (32-43).
struct tagGUIVmSameGrpCol {
    int32_t ids[44][32];
    int32_t counts[44];
};

// One component as the property grid shows it; filled for the kernel's current component.
struct tagGUIVmCompProperty {
    int32_t id;
    int32_t parentId;
    int32_t shapeType;
    int32_t specValue;    // property value 18 of a component attached at run time (ids 1000 up), else 0
    int32_t setSpecKind;  // 2 tool set-specs, 1 work set-specs, else 0
    int32_t setSpecGroup; // the group number when setSpecKind is set
    int32_t colour;       // red in bits 0-7, green 8-15, blue 16-23
    int16_t showFlag;
    int16_t collisionFlag;
    int16_t transparentFlag;
    int16_t zeroField;
    wchar_t name[256];
    wchar_t filePath[260];
    wchar_t secondPath[260];
    qxpos offset;
    qxpos offsetAngle; // degrees
    qxpos machinePosition;
    qxpos setSpecPosition; // set-spec point 0, zeros without set-specs
    int32_t value19;       // the active set point
    int16_t value20;       // property value 20
};

// The record of the current component, its machine positions included: 0, -1 for a null record, or
// the model's first failure.
NCKERNEL_API long guiGetVmCompProperty(tagGUIVmCompProperty* property);
// Only the machine positions (and the set-spec kind and group) of the current component.
NCKERNEL_API long guiGetVmCompMchPos(tagGUIVmCompProperty* property);

// -1 without a model; 1 for a component the kernel attached at run time (id 1000 and up), else 0.
NCKERNEL_API long guiIsSpecComp(long id);
// The current component's shape into the pack: its type as the next int slot (lValue[0] counts it),
// its shape file as the next path (lValue[4] counts it), lValue[2] = 13 sizes in dValue[0..12]. 0, -1
// for a null pack, or the model's failure.
NCKERNEL_API long guiGetVmCompShape(tagGUIPackParams* pack);
NCKERNEL_API long guiGetVmCompName(long id, wchar_t* name);
// The index-th child, or the index-th component carried at a set point, of a component.
NCKERNEL_API long guiGetVmChildCompID(long id, long index);
NCKERNEL_API long guiGetVmSpecChildCompID(long id, long setPoint, long index);
// A new component under the parent: its id, or the model's failure (posted as -3202). The views are
// fitted again.
NCKERNEL_API long guiAddVmComp(long parentId);
NCKERNEL_API long guiDeleteVmComp(long id);
NCKERNEL_API long guiMoveVmComp(long id, long parentId);
NCKERNEL_API long guiGetCompGroupNo(long id);
// The n-th mounting group's component and kind (1 work, 0 tool, 2 both, -1 neither); either output
// may be null. 0 or the model's failure.
NCKERNEL_API long guiGetVmGroupEntryInfo(long n, long* id, long* kind);
// The component of tool group n (kind 0x20000000) or work group n (0x10000000).
NCKERNEL_API long guiGetVmGroupEntryCompID(long kind, long n);
// All 44 grouped-collision lists (empty without a model); 0, -1 for a null record.
NCKERNEL_API long guiGetVmSameCol(tagGUIVmSameGrpCol* record);
// All 44 lists onto the model (a count of 0 removes one); the model's failures are not reported. 0,
// -1 for a null record.
NCKERNEL_API long guiSetVmSameCol(const tagGUIVmSameGrpCol* record);
