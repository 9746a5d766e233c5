#pragma once

// The lathe offset table, the kernel's lathe offset result (tool offset, nose-centre offset of the
// tip, nose radius) and the groove-offset commands that shift the tool offset by a grooving tool's
// width.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;
struct tagToolList;

inline constexpr int kLatheOffsetRows = 512;

// The nine columns of a row, in the table's order.
enum class LatheColumn : int {
    XGeometry,
    ZGeometry,
    NoseRadius,
    YGeometry,
    Tip, // virtual tip number 1-8, held as a double
    XWear,
    ZWear,
    NoseRadiusWear,
    YWear,
};
inline constexpr int kLatheColumnCount = 9;

// The cell of row n (1-512) of the table, which lives in the P tables of the tool channel (row n
// is P number n); null outside 1-512.
double* LatheOffsetCell(int row, LatheColumn column);

struct LatheOffsetState {
    double LatheToolOffsetVector[3] = {};
    double GrooveOffsetVector[3] = {}; // the nose-centre offset of the tip
    double NoseRadius[2] = {};         // two equal values: the radius the compensation uses
    double SavedLatheOffset[6] = {};   // tool offset, then groove offset, before a groove command
    double PublishedLatheOffset[3] = {};
};

LatheOffsetState& GetLatheOffsetState();
void ResetLatheOffsetState();

// Fills the offset result from row `row`: X, Y and Z geometry plus wear, times the factor (the nose
// radius, with its wear, from row `second`, or from `row` when it is -1; a second row other than -1
// sets *secondGiven). Nothing with the compensation switched off. Rows outside 1-512 give zeros. The
// vector becomes the channel's length offset.
// The compensation switch is off or the start option keeps tool offsets off.
bool ToolOffsetsSwitchedOff();
void GetLatheToolOffset(int row, int second, int* secondGiven, double factor, bool addTurret);
// The nose-centre offset of tip `tip` (-1: the tip of row DNumber) with the nose radius of row
// DNumber into GrooveOffsetVector; cleared without a tool or row. Returns the first component.
double ComputeNoseCentreOffset(const tagToolList* tool, int tip);
// The same, no result.
void GetGrooveOffset(const tagToolList* tool, int tip);

// A lathe in diameter mode programs this letter's axis as a diameter.
bool IsLatheDiameterLetter(wchar_t letter);

// The tip number of a turning tool on a B-axis turret turned by b degrees: cyclic within 1-4 and
// within 5-8 (0 and 9 stay); -1 beyond 120 degrees either way.
int TurnedTipNumber(int tip, double b);

// The groove width of a grooving tool (its insert width), 0 for other tools.
double GrooveWidth(const tagToolList& tool);

int OnCmd_GROOVEOFFSET_X(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_GROOVEOFFSET_Z(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_GROOVEOFFSET_CANCEL(NcAddressGroup* group, NcCommandDef* def);
// Puts back the tool and groove offsets saved by the last groove command (mode 1630).
void RestoreGrooveOffset();
// The position record of the changed offset, and the program position that follows from it.
void ApplyLatheOffsetToPosition();
