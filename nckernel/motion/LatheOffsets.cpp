#include "nckernel/motion/LatheOffsets.h"

#include "nckernel/GuiToolStations.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "common/SaturatingCast.h"

#include <algorithm>

namespace {

LatheOffsetState g_lathe;

// P table of each column: the P entry's integer is the tip, then X, Z, nose radius and Y geometry,
// then the four wear values in the same order.
constexpr int kPTableOfColumn[kLatheColumnCount] = {1, 2, 3, 4, 0, 5, 6, 7, 8};

double Cell(int row, LatheColumn column) {
    const double* c = LatheOffsetCell(row, column);
    return c != nullptr ? *c : 0.0;
}

void SetChannelLengthOffset(const double v[3]) {
    ToolOffsetState& o = GetToolOffsetState();
    ChannelState& k = CurrentChannelState();
    for (int i = 0; i < 3; ++i)
        o.ActiveLengthOffset[i] = k.toolLengthVector[i] = v[i];
}

// The tool's nose direction as seen in the tool-setting frame of its tool channel.
int ToolSettingNose(int nose) {
    return static_cast<int>(guiGetToolSettingCoordNose(CurrentToolChannel(), nose));
}

// A turning tool with a tip direction 1-4: the tools a groove offset applies to.
const tagToolList* GroovingTool() {
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr || !qxlIsTurnTool(tool) || tool->bitedigit < 1 || tool->bitedigit > 4) return nullptr;
    return tool;
}

bool GrooveCommandApplies() {
    return RunMode() != 1204 && GetToolOffsetState().ToolCompEnabled != 0 && GroovingTool() != nullptr;
}

// Undoes an active groove offset and keeps the offsets the new one starts from.
void BeginGrooveOffset(int32_t mode) {
    int32_t& current = GetNcInterpreterState().grooveOffsetMode;
    if (current != 1630) {
        RestoreGrooveOffset();
        ApplyLatheOffsetToPosition();
    }
    std::copy(g_lathe.LatheToolOffsetVector, g_lathe.LatheToolOffsetVector + 3, g_lathe.SavedLatheOffset);
    std::copy(g_lathe.GrooveOffsetVector, g_lathe.GrooveOffsetVector + 3, g_lathe.SavedLatheOffset + 3);
    current = mode;
}

} // namespace

double* LatheOffsetCell(int row, LatheColumn column) {
    if (row < 1 || row > kLatheOffsetRows) return nullptr;
    return &POffsetTables()[kPTableOfColumn[static_cast<int>(column)]][row];
}

bool IsLatheDiameterLetter(wchar_t letter) {
    return GetNcMachineSettings().lathe == 1 &&
           (GetNcWordTable().slots[NcWordSlotIndex(letter)].flags & 1) != 0;
}

int TurnedTipNumber(int tip, double b) {
    if (!(b >= -120.0 && b <= 120.0)) return -1;
    if (b > -45.0 && b < 45.0) return tip;
    if (tip < 1 || tip > 8) return tip;
    const int base = tip <= 4 ? 1 : 5;
    const int step = b < 0.0 ? 3 : 1; // -45 to -120: one back; 45 to 120: one on
    return base + (tip - base + step) % 4;
}

LatheOffsetState& GetLatheOffsetState() {
    return g_lathe;
}

void ResetLatheOffsetState() {
    g_lathe = LatheOffsetState{};
    GetNcInterpreterState().grooveOffsetMode = 1630;
}

bool ToolOffsetsSwitchedOff() {
    return GetToolOffsetState().ToolCompEnabled == 0 || GetNcKernelSettings().NoToolOffsetsOption;
}

void GetLatheToolOffset(int row, int second, int* secondGiven, double factor, bool addTurret) {
    // No turret record carries a mounting offset yet: addTurret adds nothing.
    (void)addTurret;
    if (ToolOffsetsSwitchedOff()) return;
    ToolOffsetState& o = GetToolOffsetState();
    double* v = g_lathe.LatheToolOffsetVector;
    // With a tool-setting device the vector is the one read from the tool's comment. The wear is
    // the operator's correction of the measured geometry: the tool stands at their sum, as the
    // nose radius below takes its wear too.
    if (!GetNcMachineSettings().toolEye) {
        v[0] = (Cell(row, LatheColumn::XGeometry) + Cell(row, LatheColumn::XWear)) * factor;
        v[1] = (Cell(row, LatheColumn::YGeometry) + Cell(row, LatheColumn::YWear)) * factor;
        v[2] = (Cell(row, LatheColumn::ZGeometry) + Cell(row, LatheColumn::ZWear)) * factor;
        if (IsLatheDiameterLetter(L'X')) v[0] *= 0.5;
        if (IsLatheDiameterLetter(L'Y')) v[1] *= 0.5;
    }
    GetGrooveOffset(ActiveToolCurrentChannel(), -1);
    if (second == -1)
        second = row;
    else if (secondGiven != nullptr)
        *secondGiven = 1;
    const double radius = Cell(second, LatheColumn::NoseRadius) + Cell(second, LatheColumn::NoseRadiusWear);
    g_lathe.NoseRadius[0] = g_lathe.NoseRadius[1] = radius;
    // The nose radius is what the cutter radius compensation offsets by.
    o.DValue = radius;
    GetCompensationState().CompOffsetAmount = radius;
    SetChannelLengthOffset(v);
    std::copy(v, v + 3, g_lathe.PublishedLatheOffset);
}

double ComputeNoseCentreOffset(const tagToolList* tool, int tip) {
    double* g = g_lathe.GrooveOffsetVector;
    std::fill(g, g + 3, 0.0);
    const int row = GetToolOffsetState().DNumber;
    if (tool == nullptr || row <= 0) return 0.0;
    // The table holds what a tool file gave: a number no int holds names no tip.
    if (tip == -1) tip = SaturatingTrunc<int>(Cell(row, LatheColumn::Tip));
    const double r = Cell(row, LatheColumn::NoseRadius);
    constexpr int kP[9] = {0, 1, -1, -1, 1, 1, 0, -1, 0};
    constexpr int kQ[9] = {0, 1, 1, -1, -1, 0, 1, 0, -1};
    const double p = tip >= 1 && tip <= 8 ? kP[tip] * r : 0.0;
    const double q = tip >= 1 && tip <= 8 ? kQ[tip] * r : 0.0;
    switch (ActivePlane()) {
    case 11: // ZX
        g[2] = p, g[0] = q;
        break;
    case 13: // YZ
        g[1] = p, g[2] = q;
        break;
    default:
        break;
    }
    return p;
}

void GetGrooveOffset(const tagToolList* tool, int tip) {
    ComputeNoseCentreOffset(tool, tip);
}

double GrooveWidth(const tagToolList& tool) {
    const bool groove = tool.type == 80002 || tool.type == 80006; // OUTERGROOVE, INNERGROOVE
    return groove && tool.count2 > 0 ? tool.cells[48].value : 0.0;
}

int OnCmd_GROOVEOFFSET_X(NcAddressGroup*, NcCommandDef*) {
    if (!GrooveCommandApplies()) return 0;
    const tagToolList& tool = *GroovingTool();
    BeginGrooveOffset(1631);
    const int tip = ToolSettingNose(tool.bitedigit);
    const double w = GrooveWidth(tool);
    ChannelState& k = CurrentChannelState();
    k.toolLengthVector[0] += tip == 1 || tip == 2 ? -w : w;
    constexpr int kNoseTip[5] = {1, 4, 3, 2, 1};
    ComputeNoseCentreOffset(&tool, tip >= 1 && tip <= 4 ? kNoseTip[tip] : 1);
    std::copy(k.toolLengthVector, k.toolLengthVector + 3, GetToolOffsetState().ActiveLengthOffset);
    ApplyLatheOffsetToPosition();
    return 0;
}

int OnCmd_GROOVEOFFSET_Z(NcAddressGroup*, NcCommandDef*) {
    if (!GrooveCommandApplies()) return 0;
    const tagToolList& tool = *GroovingTool();
    BeginGrooveOffset(1632);
    const int tip = ToolSettingNose(tool.bitedigit);
    const double w = GrooveWidth(tool);
    g_lathe.LatheToolOffsetVector[2] += tip == 1 || tip == 4 || tip < 1 || tip > 4 ? -w : w;
    constexpr int kNoseTip[5] = {3, 2, 1, 4, 3};
    ComputeNoseCentreOffset(&tool, tip >= 1 && tip <= 4 ? kNoseTip[tip] : 3);
    SetChannelLengthOffset(g_lathe.LatheToolOffsetVector);
    ApplyLatheOffsetToPosition();
    return 0;
}

int OnCmd_GROOVEOFFSET_CANCEL(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204 || GetToolOffsetState().ToolCompEnabled == 0 ||
        GetNcInterpreterState().grooveOffsetMode == 1630)
        return 0;
    RestoreGrooveOffset();
    ApplyLatheOffsetToPosition();
    return 0;
}

void RestoreGrooveOffset() {
    GetNcInterpreterState().grooveOffsetMode = 1630;
    std::copy(g_lathe.SavedLatheOffset, g_lathe.SavedLatheOffset + 3, g_lathe.LatheToolOffsetVector);
    std::copy(g_lathe.SavedLatheOffset + 3, g_lathe.SavedLatheOffset + 6, g_lathe.GrooveOffsetVector);
    SetChannelLengthOffset(g_lathe.LatheToolOffsetVector);
}

void ApplyLatheOffsetToPosition() {
    // The machine position stays where the tool is; the program position follows the new offset
    // through the chain. (Adding the work offset to the program position, as a plain sum would,
    // moves the program position by the work offset on every groove command.)
    PutPositionRecord(0);
    UpdateWorkPosition();
}
