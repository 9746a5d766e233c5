#pragma once

// The machine model's axes as the host edits and lists them: move directions, stroke limits, names,
// the components each axis carries, and the model's machine-axis angles.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

struct tagGUIPackParams;

// Three views into the kernel, valid until the next call that refreshes them; all null without a model.
struct tagGUIVmMoveAxisList {
    int32_t* directions;         // the direction code of each axis
    double* values;              // the axis values last given to the model
    const wchar_t* const* names; // 15 names (null for an axis without one); only the axis list sets it
};

struct tagGUIVmMoveAxisProperty {
    int32_t direction; // 0 no move, 1-6 linear, 7-12 rotary
    double minimum;
    double maximum;
    double tilt[3]; // the axis's three direction values
    int16_t limitCheck;
    wchar_t name[64];
};

struct tagGUIVmMoveAxisComp {
    wchar_t name[256];
    int32_t id;
    qxpos position;
};

// The direction table: lValue[8 + n] the code, szText[n] its name, bFlag[n] 1 for a rotary code; the
// count in lValue[0], lValue[3] and lValue[5]. 0; -1 for a null pack.
NCKERNEL_API long guiGetMoveDirType(tagGUIPackParams* pack);
// The axes' direction codes, values (read from the model) and names: 0 or the model's code; -1 for a
// null list or without a model (then all three views are null).
NCKERNEL_API long guiGetMoveAxisList(tagGUIVmMoveAxisList* list);
// The set-spec axes' (specAxis) direction codes and values; the names view is left as the caller set it.
NCKERNEL_API long guiGetSpecMoveAxisList(tagGUIVmMoveAxisList* list);
// One axis's properties. While the axis limits come from the machine definition, its limits and
// switch are the definition's for that axis (0, 0 and off when it has none). -1 for a null record.
NCKERNEL_API long guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* property);
// Kind 300 direction code, 301 limit switch (off when the text begins with "0"), 302 maximum, 303
// minimum, 304-306 the direction values, 307 name; -200 for another kind; -1 for a null text. The
// directions, values and names of the axis list are refreshed.
NCKERNEL_API long guiSetMoveAxisProperty(long axis, const wchar_t* text, long kind);
// 1 while the axis stroke limits come from the machine definition rather than the model file.
NCKERNEL_API int8_t guiGetAxisLimitByMch();
// The k-th component the axis carries: 1 and the record filled, 0 past the end; -1 for a null record.
NCKERNEL_API long guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* record, long k);
NCKERNEL_API long guiSetMoveAxisComp(long axis, const tagGUIVmMoveAxisComp* record);
NCKERNEL_API long guiDeleteMoveAxisComp(long axis, long id);
// The axis the model marks in its drawing.
NCKERNEL_API long guiSetShowMoveAxis(long axis);
// 15 empty addresses of 8 characters each; -1 for a null buffer.
NCKERNEL_API long guiGetVmAxisAddr(wchar_t (*addresses)[8]);
NCKERNEL_API long guiGetVmMchAxisAngle(qxpos* angles);
// A change marks the model edited.
NCKERNEL_API long guiSetVmMchAxisAngle(const qxpos* angles);
NCKERNEL_API long guiSetVmArrowPosition(long n, const qxpos* start, const qxpos* end);
