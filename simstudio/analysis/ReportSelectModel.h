// The report item selection (standard and custom process-sheet layouts) and the report-reset dialog
// without their windows: the option bits and decimals of the controls, the item list that the
// item-selection child edits, the builds on OK, and the machining times of the collected report data.
#pragma once

#include "simstudio/analysis/ReportCalls.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One report item as the item-selection child shows it: order -1 when not shown, else its column.
struct ReportItem {
    std::wstring name;
    long order = -1;
    bool choosable = true;
    bool operator==(const ReportItem&) const = default;
};

// The item list of a pack: count in header word 0, orders in the int slots, choosable flags in the
// flag slots, names in the text slots.
std::vector<ReportItem> ReportItemsFromPack(const tagGUIPackParams& pack);
// Writes the list into a pack: the count into header words 0, 3 and 5.
void ReportItemsToPack(const std::vector<ReportItem>& items, tagGUIPackParams& pack);

// The state of the option controls.
struct ReportOptionControls {
    bool offsetRanges = false;    // 1064
    bool radius = false;          // 2151
    bool angle = false;           // 2152
    bool machineValues = false;   // 1067
    bool rowPerRadius = false;    // 1068
    bool rowAtStart = false;      // radio 1070 (else 1069)
    bool printToolChanges = true; // radio 2637 (else 2638), custom layout
    bool splitAtStop = false;     // 2639, custom layout
    bool splitAtOptional = false; // 2640, custom layout
    bool processAtStop = false;   // the item of list 2641, standard layout
};

long ReportOptionBits(const ReportOptionControls& controls, bool customLayout);
ReportOptionControls ReportControlsFromBits(long bits, bool customLayout);
// The index of the decimals combo ("2", "3", "4"); decimals outside 2 to 4 are brought into it.
int ReportDecimalsIndex(long decimals);

// The outcome of a kind-0 build run on a worker behind the progress dialog.
struct ReportBuildOutcome {
    bool endedOk = true; // the progress dialog ended with OK
    long result = 0;     // the worker's guiSetReportItem result
    bool cancelled = false;
};

class ReportSelectHost {
public:
    virtual ~ReportSelectHost() = default;
    virtual void ShowMessageDialog() = 0;
    // Runs guiSetReportItem with copies of the arguments on a worker while the modal progress dialog
    // shows; empty when the job could not be prepared.
    virtual std::optional<ReportBuildOutcome> RunBuild(long bits, long decimals,
                                                       const tagGUIPackParams& pack) = 0;
};

class ReportSelectModel {
public:
    // kind: 0 process report, 1 cutting-history report. customLayout: the dialog with the program
    // choice (kind 0 only uses it).
    ReportSelectModel(ReportCalls& kernel, ReportSelectHost& host, int kind, bool customLayout);

    // Reads the kernel's choice (and, in the custom layout, the programs of the last channel).
    void Open();
    int Kind() const { return m_kind; }
    bool CustomLayout() const { return m_custom; }
    // Kind 1 has no radius and angle boxes and no option or program list.
    bool ShowsKindZeroControls() const { return m_kind == 0; }
    // Custom layout: the split boxes are enabled exactly while the sheet is split (2638).
    bool SplitBoxesEnabled() const { return !m_controls.printToolChanges; }
    bool RadiusBoxesEnabled() const { return !m_custom || m_controls.printToolChanges; }

    ReportOptionControls& Controls() { return m_controls; }
    const ReportOptionControls& Controls() const { return m_controls; }
    // Index of the decimals combo.
    int DecimalsIndex() const { return m_decimalsIndex; }
    void SetDecimalsIndex(int index);
    long Decimals() const { return m_decimalsIndex + 2; }
    long OptionBits() const { return ReportOptionBits(m_controls, m_custom); }

    std::vector<ReportItem>& Items() { return m_items; }
    const std::vector<ReportItem>& Items() const { return m_items; }

    long Channel() const { return m_channel; }
    const std::vector<std::wstring>& Programs() const { return m_programs; }
    std::vector<int>& ProgramChecks() { return m_checks; }
    std::vector<std::wstring> CheckedPrograms() const;

    // OK: builds the report; true when the dialog closes with OK.
    bool Ok();

private:
    bool BuildCustom(const tagGUIPackParams& pack);

    ReportCalls& m_kernel;
    ReportSelectHost& m_host;
    int m_kind;
    bool m_custom;
    ReportOptionControls m_controls;
    int m_decimalsIndex = 2;
    std::vector<ReportItem> m_items;
    long m_channel = 0;
    std::vector<std::wstring> m_programs;
    std::vector<int> m_checks;
};

// The report-reset dialog: time labels with the unit of the time-display setting, and the times.
class ReportResetModel {
public:
    ReportResetModel(ReportCalls& kernel, std::wstring numberFormat);
    // The four labels: total, first partial, second partial, combined time, each with the unit.
    std::array<std::wstring, 4> BuildTimeLabels() const;
    // The four times as texts, in the label order.
    std::array<std::wstring, 4> RefreshTimes() const;
    // Forgets the collected report data.
    void ClearReport() const;

private:
    ReportCalls& m_kernel;
    std::wstring m_numberFormat;
};
