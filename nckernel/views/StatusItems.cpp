/*
 * Turns kernel values into the texts of a status panel. An update has the current StatusItemSource
 * fill the record's text slots, formats each shown cell into the record's single output buffer,
 * and lets Refresh compare that with the text displayed before. Which cells are shown, and where,
 * comes from the default layout or from the keys that ApplyStatusItemKeys places. The record,
 * settings, labels and source are shared by all functions here. ResolveStatusItemLabels has to run
 * before CreateStatusRecord, which copies the labels, and the update and placement calls do
 * nothing without a record.
 */
#include "nckernel/views/StatusItems.h"

#include "common/QxFormat.h"
#include "nckernel/coords/BreakMarks.h"
#include "nckernel/views/StatusView.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

namespace {

// Each row holds a code, a key and a label resource id. Code and row index agree only up to 39:
// code 105 is on row 45, so look rows up with FindStatusItemByCode. The ordinary rows must stay in
// front of the macro rows, because the update chooses the formatter by row index.
constexpr StatusItemRow kRows[kStatusItemCount] = {
    {0, L"X", 1},           {1, L"Y", 2},           {2, L"Z", 3},           {3, L"A", 4},
    {4, L"B", 5},           {5, L"C", 6},           {6, L"U", 7},           {7, L"V", 8},
    {8, L"W", 9},           {9, L"TNO", 10},        {10, L"MOVEMODE", 11},  {11, L"FEEDRATE", 12},
    {12, L"SPINDLE", 13},   {13, L"LENGTHCOM", 14}, {14, L"DIACOM", 15},    {15, L"COOLNT", 16},
    {16, L"TTIME", 17},     {17, L"SELPLANE", 18},  {18, L"SELWORK5X", 19}, {19, L"MC_ZVAL", 20},
    {20, L"SEQNO", 21},     {21, L"XRELATIVE", 22}, {22, L"YRELATIVE", 23}, {23, L"ZRELATIVE", 24},
    {24, L"XTOOLEND", 25},  {25, L"YTOOLEND", 26},  {26, L"ZTOOLEND", 27},  {27, L"XWORK", 28},
    {28, L"YWORK", 29},     {29, L"ZWORK", 30},     {30, L"RCYCLE", 31},    {31, L"ZCYCLE", 32},
    {32, L"XDELTA", 33},    {33, L"YDELTA", 34},    {34, L"ZDELTA", 35},    {35, L"UDELTA", 36},
    {36, L"VDELTA", 37},    {37, L"WDELTA", 38},    {38, L"CYCLESTART", 39}, {39, L"SIMSPEED", 40},
    {100, L"MACRO00", 71},  {101, L"MACRO01", 72},  {102, L"MACRO02", 73},  {103, L"MACRO03", 74},
    {104, L"MACRO04", 75},  {105, L"MACRO05", 76},  {106, L"MACRO06", 77},  {107, L"MACRO07", 78},
    {108, L"MACRO08", 79},  {109, L"MACRO09", 80},  {110, L"MACRO10", 81},  {111, L"MACRO11", 82},
    {112, L"MACRO12", 83},  {113, L"MACRO13", 84},  {114, L"MACRO14", 85},  {115, L"MACRO15", 86},
    {116, L"MACRO16", 87},  {117, L"MACRO17", 88},  {118, L"MACRO18", 89},  {119, L"MACRO19", 90},
    {120, L"MACRO20", 91},  {121, L"MACRO21", 92},  {122, L"MACRO22", 93},  {123, L"MACRO23", 94},
    {124, L"MACRO24", 95},  {125, L"MACRO25", 96},  {126, L"MACRO26", 97},  {127, L"MACRO27", 98},
    {128, L"MACRO28", 99},  {129, L"MACRO29", 100},
};

// Codes in panel order: the index in the array is the place on the panel. Every code must exist in
// kRows, since ApplyStatusItemKeys uses the row it finds without a check.
constexpr int16_t kDefaultLayout[] = {0, 1, 2, 10, 9, 11, 12, 13, 14, 15};
constexpr int16_t kDefaultLayoutRotary[] = {0, 1, 2, 3, 4, 5, 10, 9, 11, 12, 13, 14, 15};

std::wstring g_rowLabels[kStatusItemCount];
std::unique_ptr<StatusRecord> g_record;
StatusItemSettings g_settings;
// Not owned. Null selects the kernel's own source.
const StatusItemSource* g_source = nullptr;

bool UsesRotaryLayout(uint32_t productMode) {
    return (productMode & 0x10u) != 0 || (productMode & 0x02u) != 0;
}

// The place of a code in the default layout, or -1 when the layout leaves it out. Code 9 is at
// place 4 in the short layout and at 7 in the rotary one, where three angles come before it.
int DefaultLayoutIndex(int code, uint32_t productMode) {
    if (UsesRotaryLayout(productMode)) {
        for (int i = 0; i < static_cast<int>(std::size(kDefaultLayoutRotary)); ++i)
            if (kDefaultLayoutRotary[i] == code) return i;
        return -1;
    }
    for (int i = 0; i < static_cast<int>(std::size(kDefaultLayout)); ++i)
        if (kDefaultLayout[i] == code) return i;
    return -1;
}

// Rounding residue such as -1e-12 would otherwise print with a minus sign, as -0.000.
double ZeroTiny(double v) {
    return std::fabs(v) < 1e-10 ? 0.0 : v;
}

void PrintValue(wchar_t* out, const std::wstring& format, double value) {
    if (FormatWideString(out, kStatusTextChars, format.c_str(), value) < 0) out[0] = 0;
}

void PutText(wchar_t* out, const std::wstring& text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kStatusTextChars - 1));
    std::wmemcpy(out, text.data(), n);
    out[n] = 0;
}

// Copies the slot, so the result stays valid when the slot is overwritten later. The bounded
// length also copes with a slot that is filled to its last character.
std::wstring Text(const StatusRecord& r, int n) {
    return std::wstring(r.texts[n], wcsnlen(r.texts[n], kStatusTextChars));
}

const StatusItemSource& Source() {
    return CurrentStatusItemSource();
}

// Entries 0 to 2 are the linear axes, 4 to 6 the rotary ones and 7 to 9 U, V and W. An entry the
// source does not know reads as 0.
double AxisValue(int entry) {
    const StatusItemSource& s = Source();
    if (entry >= 0 && entry <= 2) {
        const int conversion = s.PlaneConversion();
        static constexpr int k1249[3] = {1, 2, 0};
        static constexpr int k1250[3] = {2, 1, 0};
        // The swap comes before the query, so the offset and the flags belong to the axis really
        // read. With 1249 the X item shows Y, Y shows Z and Z shows X.
        if (conversion == 1249) entry = k1249[entry];
        if (conversion == 1250) entry = k1250[entry];
    }
    double value = 0.0, offset = 0.0;
    uint8_t flags = 0;
    if (!s.AxisEntry(entry, value, offset, flags)) return 0.0;
    value -= offset;
    // Flag bit 0 asks for a diameter. The offset is already off by now, so a radius of 12.5 with
    // no offset shows as 25.
    if (flags & 1u) value *= 2.0;
    return ZeroTiny(value);
}

double RotaryValue(int axis) { // 0 A, 1 B, 2 C
    const StatusItemSource& s = Source();
    if (s.ProductMode() & 0x20u) return 0.0;
    double value = AxisValue(4 + axis);
    double head = 0.0;
    // An index head on B replaces the axis value even when it stands at 0. On C a head at 0 is
    // passed over and the axis value stays.
    if (axis == 1 && s.IndexHeadB(head)) value = head;
    if (axis == 2 && s.IndexHeadC(head) && std::fabs(head) > 1e-10) value = head;
    const std::wstring& roll = g_settings.rollover;
    // Each character of the rollover text switches one axis, in the order A, B, C. With a 1 there,
    // 270 becomes -90, while 180 and negative angles stay as they are.
    if (static_cast<size_t>(axis) < roll.size() && roll[static_cast<size_t>(axis)] == L'1' && value > 180.0)
        value = ZeroTiny(value - 360.0);
    return value;
}

double RelativeValue(int axis) {
    const StatusItemSource& s = Source();
    const int mode = s.RelativeMode();
    double v = 0.0;
    if (mode == 0)
        v = s.MachinePosition(axis) - s.CoordinateOrigin(axis) - s.RelativeReference(axis);
    else
        v = s.WorkPosition(axis) - s.RelativeReference(axis) + s.RelativeOrigin(axis);
    // In mode 2 the stored origin lacks the third offset, so its present value is added at each
    // update. Work position 10, reference 3, origin 100 and third offset 5 give 112.
    if (mode == 2) v += s.ThirdOffset(axis);
    return ZeroTiny(v);
}

double AuxDelta(int axis) {
    const StatusItemSource& s = Source();
    return s.AuxAxis(axis) - s.PreviousAuxAxis(axis);
}

// A step too small to count prints as a plain zero, without the plus sign that the signed format
// would put before it.
void PrintDelta(wchar_t* out, double delta) {
    if (std::fabs(delta) >= 1e-10)
        PrintValue(out, g_settings.signedFormat, delta);
    else
        PrintValue(out, g_settings.positionFormat, 0.0);
}

// The clamp keeps a setting that is out of range inside the five texts. The cycle state indexes
// from 0 and the simulation speed from 2.
std::wstring StateText(int index) {
    index = std::clamp(index, 0, 4);
    return g_settings.stateTexts[index];
}

// Writes the text of one ordinary item to out, which is left empty for an unknown code. Several
// items join two slots with a slash, so the slots must be filled before this runs.
void FormatOrdinary(StatusRecord& r, int code, wchar_t* out) {
    const StatusItemSource& s = Source();
    out[0] = 0;
    switch (code) {
    case 0: case 1: case 2: PrintValue(out, g_settings.positionFormat, AxisValue(code)); return;
    case 3: case 4: case 5: PrintValue(out, g_settings.angleFormat, RotaryValue(code - 3)); return;
    // Codes and entries differ by one here: code 6 (U) reads entry 7.
    case 6: case 7: case 8: PrintValue(out, g_settings.positionFormat, AxisValue(code + 1)); return;
    case 9: PutText(out, Text(r, 15)); return;
    case 10: {
        const std::wstring first = Text(r, s.AlternativeMoveMode() ? 0 : 1);
        const std::wstring six = Text(r, 6);
        if (first.empty()) PutText(out, six);
        else PutText(out, six.empty() ? first : first + L"/" + six);
        return;
    }
    case 11: {
        const std::wstring extra = Text(r, 14);
        PutText(out, extra.empty() ? Text(r, 9) : Text(r, 9) + L"/" + extra);
        // The waiting feed text is taken after the output is built, so this update still shows the
        // old text and the next one the new. It waits on as long as the feed item is hidden,
        // because this case is not reached then.
        if (std::wstring* pending = s.PendingFeedText(); pending && !pending->empty()) {
            PutText(r.texts[9], *pending);
            pending->clear();
        }
        return;
    }
    case 12: {
        const std::wstring a = Text(r, 7), b = Text(r, 10), front = Text(r, 20);
        // Empty parts bring no slash with them: M03 and S500 give M03/S500, and S500 alone stays
        // S500.
        std::wstring t = a.empty() ? b : (b.empty() ? a : a + L"/" + b);
        if (!front.empty()) t = t.empty() ? front : front + L"/" + t;
        if (s.DiameterTurnMill()) t += t.empty() ? L"AXIS-MODE" : L"/AXIS-MODE";
        PutText(out, t);
        return;
    }
    case 13: {
        const std::wstring mode = Text(r, 4);
        PutText(out, mode.empty() ? Text(r, 3) : mode + L"/" + Text(r, 3));
        return;
    }
    case 14: {
        const std::wstring mode = Text(r, 5);
        PutText(out, mode.empty() ? Text(r, 2) : mode + L"/" + Text(r, 2));
        return;
    }
    case 15: PutText(out, Text(r, 8)); return;
    case 16: PutText(out, s.TimeText(ZeroTiny(s.MachiningTime()))); return;
    case 17: PutText(out, Text(r, 16)); return;
    case 18: PutText(out, Text(r, 17)); return;
    case 19: PutText(out, Text(r, 19)); return;
    case 20: PutText(out, Text(r, 18)); return;
    case 21: case 22: case 23:
        PrintValue(out, g_settings.positionFormat, RelativeValue(code - 21));
        return;
    case 24: case 25: case 26: {
        // The sum is rounded to three decimals before the position format applies, so 1.23456
        // shows as 1.2350 with four digits.
        const int axis = code - 24;
        // Thousandths counted in a double: a 32-bit count would overflow beyond 2,147 km.
        const double v = std::round((AxisValue(axis) + s.ToolEndOffset(axis)) * 1000.0) / 1000.0;
        PrintValue(out, g_settings.positionFormat, v);
        return;
    }
    case 27: case 28: case 29:
        PrintValue(out, g_settings.positionFormat, ZeroTiny(s.WorkPosition(code - 27)));
        return;
    case 30: PrintValue(out, g_settings.positionFormat, s.CycleRLevel()); return;
    case 31: PrintValue(out, g_settings.positionFormat, s.CycleZLevel()); return;
    case 32: case 33: case 34: {
        const int axis = code - 32;
        // The step of U, V or W is taken off the matching linear axis. If the machine position
        // moves by 15 and U by 5, X shows +10 and U shows +5.
        PrintDelta(out, s.MachinePosition(axis) - s.PreviousMachinePosition(axis) - AuxDelta(axis));
        return;
    }
    case 35: case 36: case 37: PrintDelta(out, AuxDelta(code - 35)); return;
    case 38: PutText(out, StateText(g_settings.cycleStart)); return;
    case 39: PutText(out, StateText(2 + g_settings.simSpeed)); return;
    default: return;
    }
}

// Macro values print with four decimals whatever number of digits is set. A cell without a
// variable asks for number 0, and a variable the source cannot give shows as <null>.
void FormatMacro(const StatusItemCell& cell, wchar_t* out) {
    const long number = cell.hasVariable ? std::wcstol(cell.variable.c_str(), nullptr, 10) : 0;
    double value = 0.0;
    if (Source().MacroVariable(number, value))
        PrintValue(out, L"%.4lf", value);
    else
        PutText(out, L"<null>");
}

// Compares the new output with the displayed text before copying it over. With suppress set the
// cell still takes the new text but carries no change mark.
void Refresh(StatusRecord& r, StatusItemCell& cell, bool suppress) {
    const bool changed = std::wcsncmp(r.output, cell.display, kStatusTextChars) != 0;
    if (!changed) {
        cell.flags = static_cast<uint16_t>(cell.flags & ~0x000Fu);
        return;
    }
    if (suppress)
        cell.flags = static_cast<uint16_t>(cell.flags & ~0x000Fu);
    else
        cell.flags = static_cast<uint16_t>(cell.flags | kStatusFlagChanged);
    std::wmemcpy(cell.display, r.output, kStatusTextChars);
}

} // namespace

bool StatusItemSource::AxisEntry(int, double& value, double& offset, uint8_t& flags) const {
    value = offset = 0.0;
    flags = 0;
    return false;
}

const StatusItemRow& StatusItemRowAt(int index) {
    return kRows[std::clamp(index, 0, kStatusItemCount - 1)];
}

int FindStatusItemByCode(int code) {
    for (int i = 0; i < kStatusItemCount; ++i)
        if (kRows[i].code == code) return i;
    return -1;
}

int FindStatusItemByKey(const std::wstring& key) {
    for (int i = 0; i < kStatusItemCount; ++i)
        if (key == kRows[i].key) return i;
    return -1;
}

const std::wstring& StatusItemRowLabel(int index) {
    return g_rowLabels[std::clamp(index, 0, kStatusItemCount - 1)];
}

// The pointer is kept, so the source must outlive its use here. Passing null goes back to the
// kernel's source.
void SetStatusItemSource(const StatusItemSource* source) {
    g_source = source;
}

const StatusItemSource& KernelStatusItemSource(); // StatusItemKernelSource.cpp

const StatusItemSource& CurrentStatusItemSource() {
    return g_source ? *g_source : KernelStatusItemSource();
}

StatusItemSettings& GetStatusItemSettings() {
    return g_settings;
}

// Digits are held between 2 and 4: 0 gives 2 and 7 gives 4. With 3 the formats are %.3lf and
// %+.3lf, and angles follow the positions.
void SetStatusNumberDigits(int digits) {
    const int d = digits <= 2 ? 2 : (digits == 3 ? 3 : 4);
    g_settings.positionFormat = L"%." + std::to_wstring(d) + L"lf";
    g_settings.signedFormat = L"%+." + std::to_wstring(d) + L"lf";
    g_settings.angleFormat = g_settings.positionFormat;
}

void ResetStatusProjectData() {
    for (auto& k : g_settings.keys)
        k.clear();
    for (auto& m : g_settings.macroNames)
        m.clear();
    for (auto& t : g_settings.projectTexts)
        t.clear();
    g_settings.rollover = L"000";
}

void ResolveStatusItemLabels() {
    const StatusItemSource& s = Source();
    // Row labels are loaded once and then kept, whereas the state texts below are read anew at
    // each call.
    for (int i = 0; i < kStatusItemCount; ++i)
        if (g_rowLabels[i].empty()) g_rowLabels[i] = s.ResourceText(kRows[i].labelId);
    for (int i = 0; i < 5; ++i)
        g_settings.stateTexts[i] = s.ResourceText(1000 + i);
    g_settings.cycleStart = 0;
    g_settings.simSpeed = 0;
}

StatusRecord* GetStatusRecord() {
    return g_record.get();
}

StatusRecord* CreateStatusRecord() {
    // An earlier record is freed here, so pointers from GetStatusRecord or StatusItemText are no
    // longer valid after this call.
    g_record = std::make_unique<StatusRecord>();
    const uint32_t mode = Source().ProductMode();
    for (int i = 0; i < kStatusItemCount; ++i) {
        StatusItemCell& c = g_record->cells[i];
        c.row = i;
        c.label = g_rowLabels[i];
        const int place = DefaultLayoutIndex(kRows[i].code, mode);
        if (place >= 0) {
            c.position = c.defaultPosition = place;
            c.flags = kStatusFlagShown;
        }
    }
    return g_record.get();
}

void DestroyStatusRecord() {
    // The view goes first, while GetStatusRecord can still return the record.
    DestroyStatusView();
    g_record.reset();
}

wchar_t* StatusItemText(int n) {
    if (!g_record || n < 0 || n >= kStatusTextSlots) return nullptr;
    return g_record->texts[n];
}

void ResetStatusItems() {
    if (!g_record) return;
    for (auto& t : g_record->texts)
        t[0] = 0;
    // The source's own texts must go too, or the update below would copy them straight back into
    // the emptied slots.
    Source().ClearStatusTexts();
    ClearStatusItemChangeFlags();
    UpdateStatusItems();
}

void ClearStatusItemChangeFlags() {
    if (!g_record) return;
    for (StatusItemCell& c : g_record->cells)
        c.flags = static_cast<uint16_t>(c.flags & ~0x000Fu);
}

void MarkStatusItemChanged(int32_t code) {
    if (!g_record) return;
    const int i = FindStatusItemByCode(code);
    if (i >= 0) g_record->cells[i].flags |= kStatusFlagMarked;
}

void UpdateStatusItemsQuiet() {
    if (!g_record) return;
    StatusRecord& r = *g_record;
    const StatusItemSource& s = Source();
    s.FillStatusTexts(r.texts);
    for (StatusItemCell& c : r.cells) {
        const uint16_t old = c.flags;
        // The low four bits move down one place at each update and the lowest drops out: 8 becomes
        // 4, and 1 becomes 0. The bits above them, such as the shown flag, must pass unchanged.
        c.flags = static_cast<uint16_t>((old & ~0x000Fu) + ((old >> 1) & 7u));
    }
    const bool suppress = s.SuppressChangeMarks();
    for (int i = 0; i < kStatusOrdinaryItems; ++i) {
        StatusItemCell& c = r.cells[i];
        // A hidden cell is skipped and keeps its last display text, so it can count as changed
        // when it is shown again.
        if (!(c.flags & kStatusFlagShown)) continue;
        // All cells share r.output, so Refresh has to take the text before the next cell is
        // formatted.
        FormatOrdinary(r, kRows[c.row].code, r.output);
        Refresh(r, c, suppress);
    }
    for (int i = kStatusOrdinaryItems; i < kStatusItemCount; ++i) {
        StatusItemCell& c = r.cells[i];
        if (!(c.flags & kStatusFlagShown)) continue;
        FormatMacro(c, r.output);
        Refresh(r, c, suppress);
    }
}

void UpdateStatusItems() {
    if (!g_record) return;
    UpdateStatusItemsQuiet();
    Source().NotifyStatusChanged();
}

void UnplaceStatusItems() {
    if (!g_record) return;
    for (StatusItemCell& c : g_record->cells) {
        c.position = -1;
        c.flags = static_cast<uint16_t>(c.flags & ~0x001Fu);
    }
}

// Shows the item at the position and clears its change bits. Only macro items use the name; when
// it is null, the label and variable they had before stay.
void PlaceStatusItem(int16_t code, int32_t position, const wchar_t* name) {
    if (!g_record) return;
    const int i = FindStatusItemByCode(code);
    if (i < 0) return;
    StatusItemCell& c = g_record->cells[i];
    c.position = position;
    c.flags = static_cast<uint16_t>((c.flags & ~0x000Fu) | kStatusFlagShown);
    if (code < kStatusMacroFirstCode || code >= kStatusMacroFirstCode + kStatusMacroItems || name == nullptr) return;
    const std::wstring n(name, wcsnlen(name, kStatusVariableChars - 1));
    // The prefix goes into the label only, because FormatMacro reads the variable as a number from
    // its first character. With a prefix of # and the name 101, the label is #101 and the variable
    // 101.
    c.label = (Source().VariablePrefix() + n).substr(0, kStatusVariableChars - 1);
    c.variable = n;
    c.hasVariable = true;
}

void ApplyStatusItemKeys(int16_t keysGiven) {
    if (!g_record) return;
    UnplaceStatusItems();
    // Without given keys the default layout is written into the settings as keys, so both cases go
    // through the same placing loop.
    if (!keysGiven) {
        for (auto& k : g_settings.keys)
            k.clear();
        const uint32_t mode = Source().ProductMode();
        const int16_t* layout = UsesRotaryLayout(mode) ? kDefaultLayoutRotary : kDefaultLayout;
        const size_t n = UsesRotaryLayout(mode) ? std::size(kDefaultLayoutRotary) : std::size(kDefaultLayout);
        for (size_t i = 0; i < n; ++i)
            g_settings.keys[i] = kRows[FindStatusItemByCode(layout[i])].key;
    }
    int32_t next = 0;
    for (const std::wstring& key : g_settings.keys) {
        if (key.empty()) continue;
        const int row = FindStatusItemByKey(key);
        if (row < 0) continue;
        const int16_t code = kRows[row].code;
        // These two items are never placed from keys. Like empty and unknown keys they use up no
        // position, since next advances only when an item is placed.
        if (code == kStatusCodeCycleStart || code == kStatusCodeSimSpeed) continue;
        const wchar_t* name = nullptr;
        if (code >= kStatusMacroFirstCode) {
            const std::wstring& m = g_settings.macroNames[code - kStatusMacroFirstCode];
            name = m.empty() ? nullptr : m.c_str();
        }
        PlaceStatusItem(code, next++, name);
    }
    // A key given twice moves its item to the later place and leaves a gap at the earlier one:
    // close the gaps so the panel's places run 0, 1, 2 ... without holes.
    CompactStatusItemPositions();
    BuildStatusView(0);
}

void CompactStatusItemPositions() {
    if (!g_record) return;
    StatusItemCell* shown[kStatusItemCount];
    int n = 0;
    for (StatusItemCell& c : g_record->cells)
        if ((c.flags & kStatusFlagShown) && c.position >= 0) shown[n++] = &c;
    // Sorting pointers leaves the cells in row order, which the lookups by row index rely on. Keys
    // X, Y, X put Y at 1 and X at 2; afterwards Y is at 0 and X at 1.
    std::stable_sort(shown, shown + n,
                     [](const StatusItemCell* a, const StatusItemCell* b) { return a->position < b->position; });
    for (int i = 0; i < n; ++i)
        shown[i]->position = i;
}

void FormatStatusWordInt(wchar_t* out, int16_t letter, int32_t value, int32_t width) {
    wchar_t digits[32] = {};
    FormatIntDigits(value, digits, std::size(digits), width);
    FormatWideString(out, kStatusTextChars, L"%c%s", static_cast<wchar_t>(letter), digits);
}

void FormatStatusWordReal(wchar_t* out, int16_t letter, double value, int32_t keepZeros) {
    wchar_t number[kStatusTextChars] = {};
    if (FormatWideString(number, kStatusTextChars - 2, L"%.4lf", value) < 0) number[0] = 0;
    // Zeros are cut only behind a decimal point, and the point itself stops the loop: 12.5000
    // becomes 12.5, and 10.0000 becomes 10 rather than 1.
    if (!keepZeros && std::wcschr(number, L'.')) {
        size_t n = std::wcslen(number);
        while (n > 0 && number[n - 1] == L'0')
            number[--n] = 0;
        if (n > 0 && number[n - 1] == L'.') number[--n] = 0;
    }
    FormatWideString(out, kStatusTextChars, L"%c%s", static_cast<wchar_t>(letter), number);
}

void FormatStatusWordText(wchar_t* out, int16_t letter, const wchar_t* text) {
    // A long text is cut to the buffer rather than lost.
    FormatWide(out, kStatusTextChars, -1, L"%c%s", static_cast<wchar_t>(letter), text ? text : L"");
}

// The format must take a string, which is the letter, and then a long, in that order. A null
// format leaves out empty.
void FormatStatusWordFmt(wchar_t* out, int16_t letter, const wchar_t* format, int32_t value) {
    const wchar_t word[2] = {static_cast<wchar_t>(letter), 0};
    out[0] = 0;
    if (format != nullptr) FormatWide(out, kStatusTextChars, -1, format, word, static_cast<long>(value));
}
