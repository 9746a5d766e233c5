#pragma once

// The NC status panel's items: a fixed table of 70 items, the status texts that the command
// handlers write while blocks run, and one cell per item with its shown text, its place in the
// panel and its change marks. The updates run on the thread that executes blocks, or on the GUI
// thread between runs; the items take no lock of their own.

#include <cstdint>
#include <string>

inline constexpr int kStatusItemCount = 70;
inline constexpr int kStatusOrdinaryItems = 40;
inline constexpr int kStatusMacroItems = 30;
inline constexpr int kStatusMacroFirstCode = 100;
inline constexpr int kStatusTextSlots = 23;
inline constexpr int kStatusTextChars = 256;
inline constexpr int kStatusVariableChars = 16; // with the terminator
inline constexpr int kStatusProjectTexts = 7;

inline constexpr int kStatusCodeCycleStart = 38;
inline constexpr int kStatusCodeSimSpeed = 39;

// Cell flag bits: bit 0 changed at the last update, bits 1 to 3 the marks that age into it.
inline constexpr uint16_t kStatusFlagChanged = 0x0001;
inline constexpr uint16_t kStatusFlagMarked = 0x0002;
inline constexpr uint16_t kStatusFlagShown = 0x0010;

inline constexpr unsigned kMsgStatusItemsChanged = 1525;

struct StatusItemRow {
    int16_t code;
    const wchar_t* key;
    int32_t labelId;
};

// Row i of the fixed table (0-69).
const StatusItemRow& StatusItemRowAt(int index);
// The row of an item code or of an exact (case-sensitive) key; -1 when there is none.
int FindStatusItemByCode(int code);
int FindStatusItemByKey(const std::wstring& key);
// The row's label text as resolved at start-up (empty before).
const std::wstring& StatusItemRowLabel(int index);

struct StatusItemCell {
    int row = 0;
    // The label text shown; for a placed macro item the variable prefix and the name.
    std::wstring label;
    std::wstring variable; // macro items: the variable number as text
    bool hasVariable = false;
    wchar_t display[kStatusTextChars] = {};
    int32_t position = -1;
    int32_t defaultPosition = -1;
    uint16_t flags = 0;
};

struct StatusRecord {
    StatusItemCell cells[kStatusItemCount];
    wchar_t texts[kStatusTextSlots][kStatusTextChars] = {};
    wchar_t output[kStatusTextChars] = {};
};

// The kernel values the items show. The kernel installs its own; tests install theirs. Every
// value defaults to "none" or 0.
class StatusItemSource {
public:
    virtual ~StatusItemSource() = default;
    // Axis display entry k (X 0, Y 1, Z 2, A 4, B 5, C 6, U 7, V 8, W 9): false when it has no value.
    virtual bool AxisEntry(int k, double& value, double& offset, uint8_t& flags) const;
    // 0, or the plane conversion in force (1249, 1250).
    virtual int PlaneConversion() const { return 0; }
    virtual uint32_t ProductMode() const { return 0; }
    // The index-head B or C angle when it replaces the axis value.
    virtual bool IndexHeadB(double&) const { return false; }
    virtual bool IndexHeadC(double&) const { return false; }
    virtual bool AlternativeMoveMode() const { return false; }
    // Diameter programming and turn-mill mode both on.
    virtual bool DiameterTurnMill() const { return false; }
    // The pending feed text that replaces status text 9 after it was shown; may be null.
    virtual std::wstring* PendingFeedText() const { return nullptr; }
    // Machining time totals, summed (minutes).
    virtual double MachiningTime() const { return 0.0; }
    // Per axis 0-2 (X, Y, Z).
    virtual double MachinePosition(int) const { return 0.0; }
    virtual double PreviousMachinePosition(int) const { return 0.0; }
    virtual double CoordinateOrigin(int) const { return 0.0; }
    virtual double WorkPosition(int) const { return 0.0; }
    virtual double ThirdOffset(int) const { return 0.0; }
    virtual double ToolEndOffset(int) const { return 0.0; }
    // U, V, W (0-2): current and previous value.
    virtual double AuxAxis(int) const { return 0.0; }
    virtual double PreviousAuxAxis(int) const { return 0.0; }
    virtual double CycleRLevel() const { return 0.0; }
    virtual double CycleZLevel() const { return 0.0; }
    // Relative-pick reference: mode, reference point and relative origin.
    virtual int RelativeMode() const { return 0; }
    virtual double RelativeReference(int) const { return 0.0; }
    virtual double RelativeOrigin(int) const { return 0.0; }
    // A macro variable's value; false when it is undefined.
    virtual bool MacroVariable(long, double&) const { return false; }
    // The running program's variable prefix ("#").
    virtual std::wstring VariablePrefix() const { return L"#"; }
    // Continuous execution of run kind 11: updates mark nothing.
    virtual bool SuppressChangeMarks() const { return false; }
    // The time text of TTIME; the kernel's converter by default.
    virtual std::wstring TimeText(double minutes) const;
    // The kernel's text of a string id ("unknown" when missing).
    virtual std::wstring ResourceText(long id) const;
    // The reset: the writers' own copies of the texts are emptied too.
    virtual void ClearStatusTexts() const {}
    // Brings the status texts up to date from writers that keep their own (before each update).
    virtual void FillStatusTexts(wchar_t (*)[kStatusTextChars]) const {}
    // After an update: the kernel posts 1525 to the main window in run modes 0, 1201 and 1202.
    virtual void NotifyStatusChanged() const {}
};

// Installs a source (null: the kernel's own). The caller keeps it alive while installed.
void SetStatusItemSource(const StatusItemSource* source);
const StatusItemSource& CurrentStatusItemSource();

// Start-up: the row labels, the five state texts; both states 0.
void ResolveStatusItemLabels();
// The record, or null when none exists.
StatusRecord* GetStatusRecord();
StatusRecord* CreateStatusRecord();
void DestroyStatusRecord();

void ResetStatusItems();
void ClearStatusItemChangeFlags();
void MarkStatusItemChanged(int32_t code);
// Formats every shown item, marks what changed and tells the main window (1525) in run modes 0,
// 1201 and 1202.
void UpdateStatusItems();
// The same without the message (the block loop posts at its own pace).
void UpdateStatusItemsQuiet();
void PlaceStatusItem(int16_t code, int32_t position, const wchar_t* name);
void UnplaceStatusItems();
void ApplyStatusItemKeys(int16_t keysGiven);
// Renumbers the shown items' places 0, 1, 2 ... in their order, closing gaps.
void CompactStatusItemPositions();

// Status text n (0-22) of the record, or null without one.
wchar_t* StatusItemText(int n);

// The word formatters: the address letter and the value into out (256 characters).
void FormatStatusWordInt(wchar_t* out, int16_t letter, int32_t value, int32_t width);
void FormatStatusWordReal(wchar_t* out, int16_t letter, double value, int32_t keepZeros);
void FormatStatusWordText(wchar_t* out, int16_t letter, const wchar_t* text);
void FormatStatusWordFmt(wchar_t* out, int16_t letter, const wchar_t* format, int32_t value);

// Settings the items read.
struct StatusItemSettings {
    std::wstring positionFormat = L"%.4lf";
    std::wstring signedFormat = L"%+.4lf";
    std::wstring angleFormat = L"%.4lf";
    std::wstring rollover = L"000";
    std::wstring keys[kStatusItemCount];
    std::wstring macroNames[kStatusMacroItems];
    std::wstring projectTexts[kStatusProjectTexts];
    int16_t cycleStart = 0;
    int16_t simSpeed = 0;
    std::wstring stateTexts[5];
};
StatusItemSettings& GetStatusItemSettings();
// The number formats for the machine file's digits (2 or less, 3, 4 and more).
void SetStatusNumberDigits(int digits);
// Project initialisation: lists emptied, rollover "000".
void ResetStatusProjectData();
