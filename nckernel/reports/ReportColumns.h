#pragma once

// The columns of the process report: the fixed column tables (30 columns, 33 in the multiple-process
// sheet), the user's selection and order per report kind, and the number formats.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kReportColumns = 30;
inline constexpr int kReportColumnsMulti = 33;

struct ReportColumnDef {
    int32_t column = 0;
    int32_t headerId = 0;
    int (*availableCheck)(int column) = nullptr;
    int16_t totalKind = 0; // 0 none, 1 sum, 2-4 time total 1-3, 5 grand total
    int16_t width = 80;
    void (*format)(int column, std::wstring& cell) = nullptr;
};

struct ReportColumnState {
    int32_t column = 0;
    wchar_t order[4] = L"-1"; // "%03ld" position, or "-1"
    int16_t available = 1;
    int16_t selected = 0;
};

struct ReportOptions {
    int16_t offsetRanges = 0;
    int16_t showRadius = 0;
    int16_t showAngle = 0;
    int16_t machineValues = 0;
    int16_t rowPerRadiusOffset = 0;
    int16_t rowAtStart = 0;
    int16_t sheetSplit = 0;
    int16_t splitAtMachineStop = 0;
    int16_t splitAtOptionalStop = 0;
    int16_t processAtMachineStop = 0;
};

struct ReportDescriptor {
    int32_t kind = 1;             // 1 process report of the report run, 0 per-tool report
    int32_t decimals[2] = {4, 4}; // for kind 0, kind 1
    std::vector<ReportColumnDef> columns;
    ReportOptions* options = nullptr;
    ReportColumnState* states = nullptr; // the set of the current kind
    std::vector<ReportColumnState*> order;
    // The two state sets: [0] kind 1, [1] kind 0; and whether the environment ordered each.
    std::vector<ReportColumnState> sets[2];
    bool orderedByEnvironment[2] = {false, false};

    int Count() const { return static_cast<int>(columns.size()); }
    int SetIndex() const { return kind == 1 ? 0 : 1; }
    bool Shown(int column) const { return states[column].available && states[column].selected; }
};

ReportOptions& GetReportOptions();
// Sheet mode 1 is the multiple-process sheet; any other value the single-process one.
void SetReportSheetMode(int mode);
int GetReportSheetMode();
bool IsMultipleProcessMode();

// The descriptor of the current sheet mode, its state set chosen by kind, availability refreshed.
ReportDescriptor& GetReportColumnSet();
// Puts both column sets (standard and custom print sheet) in the report kind.
void SelectReportColumnKind(int32_t kind);
void BuildMultipleProcessColumns();
void RefreshReportColumnAvailability();
void SetReportColumnOrder(int set, const wchar_t* text);
void SetReportColumnSelection(const wchar_t* set1, const wchar_t* set2);
void GetReportColumnSelection(wchar_t* buffer);
// Numbers the shown columns of a set "000", "001", ... in table order and the others "-1", unless
// the environment ordered the set.
void NumberReportColumnsByDefault(ReportDescriptor& d, int setIndex);
int PrepareCsvColumnOrder();
int BuildReportColumnOrder();
// Forgets the order lists of both column sets.
void ClearReportColumnOrders();
void SetReportDecimals();
// The decimals of report kind `kind` in both column sets (standard and custom print sheet).
void SetReportKindDecimals(int32_t kind, int32_t decimals);

// The four formats SetReportDecimals builds.
struct ReportFormats {
    std::wstring number = L"%.4lf";
    std::wstring difference = L"%.4lf (%c%.4lf)";
    std::wstring lengthOffset = L"H%3ld =%.4lf";
    std::wstring radiusOffset = L"D%3ld =%.4lf";
};
const ReportFormats& GetReportFormats();

// Initial tables, sets and formats, as at kernel load.
void ResetReportColumns();
