#include "nckernel/interp/KernelHelpers.h"

#include "nckernel/coords/ChannelState.h"

#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

int16_t g_chamfering = 1;
std::wstring g_print;

constexpr size_t kPrintBufferLength = 1536;

void SetFormat(wchar_t* slot, const wchar_t* text) {
    std::wcsncpy(slot, text, 7);
    slot[7] = 0;
}

} // namespace

int OnCmd_CHAMFERING_ON(NcAddressGroup*, NcCommandDef*) {
    g_chamfering = 1;
    return 0;
}

int OnCmd_CHAMFERING_OFF(NcAddressGroup*, NcCommandDef*) {
    g_chamfering = 0;
    return 0;
}

int16_t GetChamferingMode() {
    return g_chamfering;
}

void SetChamferingMode(int16_t mode) {
    g_chamfering = mode;
}

void InitMachineData(MachineDataBlock& block) {
    for (MachineAxisRow& row : block.axes)
        row = MachineAxisRow{};
    block.tolerance = 0.0001;
    for (auto& row : block.rows)
        for (double& v : row)
            v = 0.0;
    for (auto& t : block.triples)
        t[0] = t[1] = t[2] = 0.0;
    block.counters[0] = block.counters[1] = 0;
    SetFormat(block.formats[0], L"%+.4lf");
    SetFormat(block.formats[1], L"%.4lf");
    SetFormat(block.formats[2], L"%.4lf");
}

void ResetNamedValues(std::map<std::wstring, NamedValue>& map) {
    for (auto& entry : map)
        entry.second = NamedValue{};
}

std::wstring& GetPrintBuffer() {
    return g_print;
}

void FlushPrintBuffer() {
    if (g_print.size() >= kPrintBufferLength) g_print.resize(kPrintBufferLength - 1);
    PostNcMessage(0, 0, 0, 0, g_print.c_str());
    g_print.clear();
}

namespace {

PositionOffsetState g_positionOffset;

double OffsetFactor(int32_t command) {
    switch (command) {
    case 1601:
        return 1.0;
    case 1602:
        return 2.0;
    case 1603:
        return 0.5;
    case 1611:
        return -1.0;
    case 1612:
        return -2.0;
    case 1613:
        return -0.5;
    default:
        return 0.0;
    }
}

} // namespace

PositionOffsetState& GetPositionOffsetState() {
    return g_positionOffset;
}

double ApplyPositionOffset(double start, double move, int flag) {
    const PositionOffsetState& s = g_positionOffset;
    const double factor = OffsetFactor(s.command);
    if (factor == 0.0) return start + move;
    const bool zeroMove = std::fabs(move) < 1e-10;
    // A zero move takes the offset in incremental mode (that of the block read ahead while blocks
    // are stacked).
    const CoordinateState& cs = GetCoordinateState();
    const bool incremental = (RunMode() == 1204 ? cs.LookaheadIncrementalMode : cs.IncrementalMode) == 1;
    double amount = s.offsetValue * factor;
    if (flag == 1 && zeroMove && incremental) amount = -amount;
    if (zeroMove) return incremental || s.actsOnZeroMoves ? start + amount : start;
    return move > 0.0 ? start + move + amount : start + move - amount;
}
