// The kernel's values behind the status items.
#include "nckernel/views/StatusItems.h"

#include "nckernel/cnc/vardats.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportTime.h"
#include "nckernel/views/ChannelAxisLookup.h"
#include "nckernel/views/RelativePick.h"

#include <cwchar>

namespace {

void CopyText(wchar_t* out, const wchar_t* text, size_t size) {
    const size_t n = wcsnlen(text, size);
    std::wmemcpy(out, text, n);
    out[n] = 0;
}

// Whether the current channel's X, Y or Z (k 0 to 2) is declared as a diameter axis (DIA_X_AXIS,
// INCR_DIA_X_AXIS and their Y and Z forms): its words are halved on entry, so it holds radii.
bool DiameterAxis(int k) {
    static constexpr int32_t kLetters[3] = {kAxisLetterX, kAxisLetterY, kAxisLetterZ};
    static constexpr int32_t kKinds[3][2] = {{137, 138}, {146, 147}, {148, 149}};
    const int32_t row = FindCurrentChannelAxis(kLetters[k]);
    if (row < 0 || row >= kNcAxisCount) return false;
    const int32_t code = GetNcMachineAxes().axes[row].code;
    return code == kKinds[k][0] || code == kKinds[k][1];
}

const AxisValueEntry* AuxEntry(int uvw) {
    const int a = CurrentChannelAxisWithLetter(static_cast<wchar_t>(L'U' + uvw));
    if (a < 0 || a >= kAxisValueCount) return nullptr;
    return &GetAxisValueState().axes[a];
}

class KernelStatusSource final : public StatusItemSource {
public:
    bool AxisEntry(int k, double& value, double& offset, uint8_t& flags) const override {
        offset = 0.0;
        flags = 0;
        if (k >= 0 && k <= 2) {
            value = ProgramPosition()[k];
            // A diameter axis is shown as the program writes it.
            if (DiameterAxis(k)) flags = 1;
            return true;
        }
        if (k >= 4 && k <= 6) {
            value = CurrentChannelState().rotaryAngles[k - 4];
            return true;
        }
        if (k >= 7 && k <= 9) {
            const AxisValueEntry* e = AuxEntry(k - 7);
            if (e == nullptr) return false;
            value = e->programValue;
            return true;
        }
        return false;
    }
    int PlaneConversion() const override {
        // Only the two conversions that trade the linear axes change what X, Y and Z show.
        const int mode = GetCoordinateState().conversionMode;
        return mode == 1249 || mode == 1250 ? mode : 0;
    }
    uint32_t ProductMode() const override { return GetNcKernelSettings().productMode; }
    bool DiameterTurnMill() const override {
        return GetCoordinateState().DiameterProgramming == 1 && GetNcInterpreterState().turnMill;
    }
    double MachiningTime() const override {
        // The machine functions' times (M codes, stops, spindle, coolant, index heads, rotary
        // turns) belong to the run as the reports count it.
        const MoveTotals& t = GetMoveTotals();
        return t.rapidTime + t.cuttingTime + t.dwellTime + t.toolChangeTime + t.rotaryTime +
               GetRunControlState().auxiliaryTime;
    }
    double MachinePosition(int axis) const override { return CurrentChannelState().lastMachinePosition[axis]; }
    double PreviousMachinePosition(int axis) const override {
        return CurrentChannelState().previousMachinePosition[axis];
    }
    double WorkPosition(int axis) const override { return ProgramPosition()[axis]; }
    // The offset the relative origin leaves out in mode 2 (the local offset).
    double ThirdOffset(int axis) const override { return GetCoordinateState().LocalOffset[axis]; }
    double CycleRLevel() const override { return GetDrillCycleState().rLevel; }
    double CycleZLevel() const override { return GetDrillCycleState().bottomLevel; }
    double AuxAxis(int uvw) const override {
        const AxisValueEntry* e = AuxEntry(uvw);
        return e ? e->current : 0.0;
    }
    double PreviousAuxAxis(int uvw) const override {
        const AxisValueEntry* e = AuxEntry(uvw);
        return e ? e->previous : 0.0;
    }
    int RelativeMode() const override { return GetRelativePickReference().mode; }
    double RelativeReference(int axis) const override { return GetRelativePickReference().reference[axis]; }
    double RelativeOrigin(int axis) const override { return GetRelativePickReference().origin[axis]; }
    bool MacroVariable(long number, double& value) const override {
        vardats v;
        CncReadVariable(&v, number);
        if (v.state == 0) return false;
        value = v.value;
        return true;
    }
    std::wstring* PendingFeedText() const override {
        // Status text 9 is the motion record's feed text: a waiting text goes back there as the
        // panel takes it, so the next fill of the texts reads it again.
        std::wstring& pending = ::PendingFeedText();
        if (!pending.empty()) CopyText(GetMotionStatusTexts().feed, pending.c_str(), kStatusTextLength - 1);
        return &pending;
    }
    std::wstring TimeText(double minutes) const override {
        CTimeConvert convert;
        std::wstring out;
        convert.TimeConvertStr(out, L"%.4lf", minutes);
        return out;
    }
    std::wstring ResourceText(long id) const override { return LoadResString(id); }
    void FillStatusTexts(wchar_t (*texts)[kStatusTextChars]) const override {
        // The motion, machine-function and compensation handlers keep their texts in their own
        // record; the panel reads them through the status text slots.
        const MotionStatusTexts& m = GetMotionStatusTexts();
        const CoordinateState& c = GetCoordinateState();
        CopyText(texts[1], m.motion, kStatusTextLength);
        CopyText(texts[2], m.cutterOffset, kStatusTextLength);
        CopyText(texts[3], m.lengthOffset, kStatusTextLength);
        CopyText(texts[4], m.lengthComp, kStatusTextLength);
        CopyText(texts[5], m.radiusComp, kStatusTextLength);
        CopyText(texts[6], c.IncrementalMode ? c.incrText : c.absText, 16);
        CopyText(texts[7], m.spindle, kStatusTextLength);
        CopyText(texts[8], m.coolant, kStatusTextLength);
        CopyText(texts[9], m.feed, kStatusTextLength);
        CopyText(texts[10], m.spindleSpeed, kStatusTextLength);
        CopyText(texts[14], m.feedMode, kStatusTextLength);
        CopyText(texts[15], m.tool, kStatusTextLength);
        CopyText(texts[16], c.planeText, 16);
        CopyText(texts[17], c.workText, 256);
        CopyText(texts[18], m.sequence, kStatusTextLength);
    }
    // The panel copies the coordinate texts anew at every fill: a reset that left them would show
    // the initial modal block's G90, plane and work offset beside what the program gave.
    void ClearStatusTexts() const override {
        ClearMotionStatusTexts();
        ClearCoordinateStatusTexts();
    }
    void NotifyStatusChanged() const override { PostStatusRefresh(true); }
};

} // namespace

std::wstring StatusItemSource::TimeText(double minutes) const {
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"%.4f", minutes);
    return text;
}

std::wstring StatusItemSource::ResourceText(long id) const {
    return LoadResString(id);
}

const StatusItemSource& KernelStatusItemSource() {
    static const KernelStatusSource source;
    return source;
}
