// The holder optimisation dialogs without their windows: the optimised tools with the candidate
// holders the kernel found for each, writing a chosen holder and under-neck length into the tool,
// and the choice of the optimisation report's items. All data lives in the kernel; a kernel that
// reports no optimisation leaves an empty list and a disabled candidate area.
#pragma once

#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>
#include <optional>
#include <string>

class CToolCatalog;
class OptHolderCalls;

inline constexpr long kOptHolderPreviewKind = 512;
inline constexpr long kOptHolderFileKind = 14;
inline constexpr unsigned long kOptHolderToolRowFlags = 0x100010F;
inline constexpr unsigned long kOptHolderApplyFlags = 0x1000100;
inline constexpr int kOptHolderOk = 1, kOptHolderCancel = 2;

// Control ids of the two dialogs.
namespace optholder_id {
inline constexpr int kToolList = 1739;
inline constexpr std::array<int, 3> kTitles = {1893, 1894, 1895};
inline constexpr std::array<int, 3> kCombos = {1927, 1924, 1925};
inline constexpr std::array<int, 3> kNames = {1004, 1005, 1006};
inline constexpr std::array<int, 3> kUnderneck = {1022, 1023, 1024};
inline constexpr std::array<int, 3> kValues = {1007, 1008, 1009};
inline constexpr std::array<int, 3> kNearValues = {1010, 1011, 1012};
inline constexpr std::array<int, 3> kApply = {1921, 1922, 1923};
inline constexpr std::array<int, 3> kPreviews = {1903, 1904, 1905};
inline constexpr int kApplyLabel = 1896, kMarginLabel = 1096, kMargin = 1844;
inline constexpr int kShowUsed = 1900, kShowNear = 1901, kUpdate = 1495, kReport = 1897, kReset = 1086;
inline constexpr int kPath = 1025, kPathLabel = 2229, kFileButton = 1475;

inline constexpr int kSelectorPlace = 1664, kOptionsLabel = 2190, kToolDataCheck = 2191, kCountCheck = 2192;
inline constexpr std::array<int, 3> kColumnChecks = {2193, 2194, 2195};
inline constexpr int kHolderLabel = 2200, kCountCombo = 2196;
inline constexpr std::array<int, 3> kHolderCombos = {2197, 2198, 2199};
} // namespace optholder_id

// One row of the optimised-tool list.
struct OptHolderRow {
    std::wstring number, kindName, length, holder, comment;
    long image = 0;
    long entry = 0;
};

// One candidate holder of an entry as the kernel reports it.
struct OptHolderCandidate {
    long holder = -1;
    double baseLength = 0;
    double value = 0;
    std::wstring name;
};

// The holder number that a combo box's text shows: its leading digits, 0 without any.
long OptHolderNumber(const std::wstring& text);

// The optimisation dialog's windows as its logic sees them.
class OptHolderView : public ToolControls {
public:
    virtual void SetCaption(const std::wstring& text) = 0;
    // The tool list: rows in order, the item data of the first selected row, and a selected and
    // focused row (no notification: the logic runs its own handling).
    virtual void ClearRows() = 0;
    virtual void AddRow(const OptHolderRow& row) = 0;
    virtual int RowCount() const = 0;
    virtual std::optional<long> FirstSelectedRowData() const = 0;
    virtual void SelectRow(int row) = 0;
    // The preview of a column (0 to 2): registered with the kernel in the kind, false on failure;
    // its kernel index (-1 while it has none); the fit and redraw; redrawing switched.
    virtual bool InitPreview(int column) = 0;
    virtual int PreviewIndex(int column) const = 0;
    virtual void FitPreview(int column) = 0;
    virtual void SetPreviewRedraw(int column, bool on) = 0;
    virtual void SetPathText(const std::wstring& path) = 0;
    // The open-file dialog for the optimisation data (file kind 14); nothing on Cancel.
    virtual std::optional<std::wstring> ChooseDataFile() = 0;
    // The report item selection; true on OK. Then the report itself (kind 3).
    virtual bool RunReportSelect() = 0;
    virtual void RunReport() = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void ShowInformation(const std::wstring& text) = 0;
    virtual void EndDialog(int result) = 0;
};

class OptHolderModel {
public:
    OptHolderModel(OptHolderCalls& kernel, OptHolderView& view, const CToolCatalog* catalog, int decimals);
    // The kernel's preview switches go off with the dialog.
    ~OptHolderModel();

    void Init();
    void FillToolList();
    void FillCandidateCombos();
    // which: column 0, 1 or 2; -1 for all three.
    void ShowCandidates(long entry, int which);
    void ApplyCandidate(long holder, double length);
    void EnableCandidateArea(bool on);
    void TermPreviews();
    void RefreshPreviews();

    // Handlers.
    void OnRowSelected();
    void OnCandidateChange(int column);
    void OnApply(int column);
    void OnUpdate();
    void OnReport();
    void OnReset();
    void OnFileButton();
    void OnOK();
    void OnCancel();

    long CurrentEntry() const { return m_entry; }
    long EntryCount() const { return m_count; }
    double MarginZ() const { return m_margin; }

private:
    // Runs the handling of a row selection for row 0, when there is one.
    void SelectFirstRow();
    void FillCandidateCombo(int comboId);
    // Walks the candidates of the entry, handing each one that can be read to `take`.
    template <class Take>
    void WalkCandidates(long entry, Take take);
    std::wstring Number(double value) const;

    OptHolderCalls& m_kernel;
    OptHolderView& m_view;
    const CToolCatalog* m_catalog;
    int m_decimals;
    long m_entry = 0;
    long m_count = 0;
    double m_margin = 0;
    bool m_termed = false;
};

// The report selection's windows as its logic sees them.
class OptHolderSelectView : public ToolControls {
public:
    virtual void SetCaption(const std::wstring& text) = 0;
    // The embedded item selector (template 645) over the placeholder, its first item pinned, its
    // chosen list sorted, without its up and down buttons; false when it could not be made.
    virtual bool CreateItemSelector() = 0;
    virtual void SetSelectorItems(const tagGUIPackParams& pack) = 0;
    // The choice into the pack; false without a selector.
    virtual bool ReadSelectorItems(tagGUIPackParams& pack) const = 0;
    virtual void EndDialog(int result) = 0;
};

class OptHolderSelectModel {
public:
    OptHolderSelectModel(OptHolderCalls& kernel, OptHolderSelectView& view);

    void Init();
    void FillHolderCombo(int comboId);
    void UpdateEnabling();
    void OnOK();

    // The channel whose holders the combo boxes list.
    long Channel() const { return m_channel; }

private:
    OptHolderCalls& m_kernel;
    OptHolderSelectView& m_view;
    long m_channel = 0;
};
