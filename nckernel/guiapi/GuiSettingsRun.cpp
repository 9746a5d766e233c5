// Run switches outside the settings groups: optional stop, M00, block skip, break point, tool display.

#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/MachineModelMotion.h"

namespace {

constexpr int kSkipSwitches = 9;

// Skip switch index k (0-8) is level k + 1 of the program's "/n"; a bare "/" is level 1.
void StoreSkip(int index, bool on) {
    NcKernelSettings& s = GetNcKernelSettings();
    s.optionalSkipSwitch[index + 1] = on ? 1 : 0;
    // Slot 0 stands for the bare "/" and must stay equal to slot 1, so both change together.
    if (index == 0) s.optionalSkipSwitch[0] = s.optionalSkipSwitch[1];
    bool any = false;
    // The summary is worked out again from all nine levels: switching one off must not clear it
    // while another is still on.
    for (int k = 1; k <= kSkipSwitches; ++k)
        any = any || s.optionalSkipSwitch[k] != 0;
    s.optionalSkipOn = any ? 1 : 0;
}

// Writes the switches as decimal digits, the first one lowest. Indexes 0 and 2 on give 1 + 100 =
// 101.
long SkipProjectValue() {
    const NcKernelSettings& s = GetNcKernelSettings();
    long value = 0;
    long power = 1;
    for (int k = 0; k < kSkipSwitches; ++k, power *= 10)
        if (s.optionalSkipSwitch[k + 1]) value += power;
    return value;
}

struct BreakMode {
    int16_t errAllStop, errNoStop, toolChangeStop, blockStop;
};
// The row number is the mode, 0 to 4.
constexpr BreakMode kBreakModes[5] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 1, 0, 1}};

// Indexes the table without a test, so callers must pass 0 to 4. The mode, its four stop switches
// and the queue's bit are set together here to keep them in step.
void ApplyBreakMode(int mode) {
    GuiSimSettings& s = GetGuiSimSettings();
    s.stdBreakMode = mode;
    const BreakMode& m = kBreakModes[mode];
    s.errAllStop = m.errAllStop;
    s.errNoStop = m.errNoStop;
    s.toolChangeStop = m.toolChangeStop;
    s.blockStop = m.blockStop;
    // The display queue reads the mode as its bit.
    GetNcKernelSettings().stdBreakPoint = 1L << mode;
}

} // namespace

void SetOpSkipProjectValue(long value) {
    GuiSimSettings& s = GetGuiSimSettings();
    s.opSkipValue = static_cast<int32_t>(value);
    // A negative value switches all nine levels off, though opSkipValue keeps the number as given.
    long rest = value > 0 ? value : 0;
    // Takes one digit per level from the low end, and any non-zero digit means on. 205 turns on
    // indexes 0 and 2 and turns the others off.
    for (int k = 0; k < kSkipSwitches; ++k, rest /= 10)
        StoreSkip(k, rest % 10 != 0);
}

void guiSetOpStop(int16_t on) {
    GetRunControlState().optionalStopSwitch = on;
}

int16_t guiGetOpStop() {
    return GetRunControlState().optionalStopSwitch;
}

void guiSetM00NoStop(int16_t on) {
    GetRunControlState().m00NoStop = on;
}

int16_t guiGetM00NoStop() {
    return GetRunControlState().m00NoStop;
}

void guiSetOpSkip(long index, int16_t on) {
    if (index < 0 || index >= kSkipSwitches) return;
    StoreSkip(static_cast<int>(index), on != 0);
    // Rebuilds the project number from the switches, so digits end up as 0 or 1: after a project
    // value of 205, switching index 1 on gives 111.
    GetGuiSimSettings().opSkipValue = static_cast<int32_t>(SkipProjectValue());
}

int16_t guiGetOpSkip(long index) {
    if (index < 0 || index >= kSkipSwitches) return 0;
    return GetNcKernelSettings().optionalSkipSwitch[index + 1] ? 1 : 0;
}

void guiSetOpSkipPrj(long value) {
    SetOpSkipProjectValue(value);
}

long guiGetOpSkipPrj() {
    return GetGuiSimSettings().opSkipValue;
}

void guiSetMacroHideSingle() {
    // Overwrites the whole word, so a 0x01 bit set earlier is lost and has to be added after this
    // call to count.
    GetGuiSimSettings().macroHideSingle = 0x10;
}

long guiGetMacroHideSingle() {
    int32_t& word = GetGuiSimSettings().macroHideSingle;
    // Both bits must be present for a 1. Reading also clears the word, so a second read in a row
    // returns 0.
    const bool both = (word & 0x11) == 0x11;
    word = 0;
    return both ? 1 : 0;
}

long guiSetStdBreakPoint(int16_t bits) {
    // The lowest set bit wins: 0x0C picks mode 2. Without a bit among the lowest five, nothing
    // changes and the result is -1.
    for (int mode = 0; mode < 5; ++mode) {
        if (bits & (1 << mode)) {
            ApplyBreakMode(mode);
            return 0;
        }
    }
    return -1;
}

long guiGetStdBreakPoint(int16_t* bits) {
    const int mode = GetGuiSimSettings().stdBreakMode;
    // guiSetStdBreakPointPrj can store a number outside 0 to 4. Such a mode has no bit, so -1 is
    // returned and the output is left untouched.
    if (!bits || mode < 0 || mode > 4) return -1;
    *bits = static_cast<int16_t>(1 << mode);
    return 0;
}

// A number outside the table is remembered as it is, while the stop switches and the queue's bit
// stay as the last valid mode left them.
void guiSetStdBreakPointPrj(long mode) {
    if (mode >= 0 && mode <= 4)
        ApplyBreakMode(static_cast<int>(mode));
    else
        GetGuiSimSettings().stdBreakMode = static_cast<int32_t>(mode);
}

void guiGetStdBreakPointPrj(long* mode, int16_t* errAllStop, int16_t* errNoStop) {
    const GuiSimSettings& s = GetGuiSimSettings();
    if (mode) *mode = s.stdBreakMode;
    if (errAllStop) *errAllStop = s.errAllStop;
    if (errNoStop) *errNoStop = s.errNoStop;
}

// Just stores the mask; guiSetToolShowVm is the call that refreshes the display.
void guiSetToolShow(int16_t mask) {
    GetGuiSimSettings().toolShow = static_cast<uint16_t>(mask);
}

int16_t guiGetToolShow() {
    return static_cast<int16_t>(GetGuiSimSettings().toolShow);
}

long guiSetToolShowVm() {
    return RefreshToolSpecCompDisplay();
}

void guiSetFitMode(int16_t mode) {
    GetGuiSimSettings().fitMode = mode;
}

int16_t guiGetFitMode() {
    return GetGuiSimSettings().fitMode;
}

int16_t guiSetHoleCheck(int16_t on) {
    int16_t& check = GetGuiSimSettings().holeCheck;
    // Reduced to 0 or 1 before the comparison, so passing 5 over a stored 1 is not a change.
    const int16_t value = on ? 1 : 0;
    const bool changed = check != value;
    check = value;
    return changed ? 1 : 0;
}

void guiSetCutterCheck(int16_t on) {
    GetGuiSimSettings().cutErrCheck = on ? 1 : 0;
}

void guiSetToolColor(long type, int16_t edge, int16_t shank, int16_t holder) {
    GuiSimSettings& s = GetGuiSimSettings();
    s.toolColorType = static_cast<int32_t>(type);
    s.toolColorEdge = edge;
    s.toolColorShank = shank;
    s.toolColorHolder = holder;
}

void guisetprsheetex() {
    GetGuiSimSettings().prSheetEx = 1;
}

void guiSetInitNonvolvars(uint8_t on) {
    // Read by the controllers' dialect set-up when it clears the non-volatile variables.
    GetMacroVariableStorage().clearNonVolatileOnInit = on != 0;
}

long guiSetAnimSlider(long level) {
    // The five levels match the five speedLevels that group 6 stores.
    if (level < 0 || level > 4) return -1;
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    GetGuiSimSettings().speedLevel = static_cast<int32_t>(level);
    return 0;
}

void guiSetRedraw(int16_t allow) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // This is a counter, not a flag: two calls with 0 need two calls with a non-zero value to
    // bring it back.
    GetMachineAnimationState().redrawCounter += allow != 0 ? 1 : -1;
}

qxpos guiGetSettingOrigin() {
    const double* shift = GetCoordinateState().MachineOriginShift;
    return qxpos{shift[0], shift[1], shift[2]};
}

double guiGetThickSetting() {
    return GetGuiSimSettings().thickness;
}

void guiSetThickSetting(double value) {
    GetGuiSimSettings().thickness = value;
}
