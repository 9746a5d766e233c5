// The work, jig and chuck set-up dialog without its windows: it reads every set-up entry and item from
// the kernel, keeps one page per item, numbers and limits the items, converts positions between the
// entry's origins, fills the item list and writes the changed entries back on OK. The pages, the list
// and the preview are reached through SetWrkJigView.
#pragma once

#include "simstudio/workui/SetWrkJigCalls.h"
#include "simstudio/workui/SetWrkJigListModel.h"
#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudio/workui/WorkEditHost.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kWjMaxWorks = 8;
inline constexpr int kWjMaxJigs = 32;
inline constexpr int kWjMaxChucks = 8;
inline constexpr int kWjPreviewSlots = 56;
inline constexpr long kWjPreviewKind = 16;

// Messages between the set-up dialog and its pages.
namespace wj_msg {
inline constexpr int kItemChanged = 11084;
inline constexpr int kAddItem = 11085;
inline constexpr int kDeleteItem = 11086;
inline constexpr int kCopyItem = 11087;
inline constexpr int kListItemChanged = 11088;
inline constexpr int kWorkCoordChanged = 11149;
} // namespace wj_msg

enum class WjTab { kItem, kList, kCoord, kAdd };

// Open modes 2 to 6 convert a shape file into a stock for one work (the main frame's stock imports);
// 0 is the interactive set-up.
struct WjConversion {
    long openMode = 0;
    long itemIndex = 0;
    std::wstring workPath;
    std::wstring sourcePath;
};

// The conversion job as the frame starts it: shape kind, work, source and work file.
struct WjConvertJob {
    std::int32_t shapeKind = 0;
    std::int32_t itemIndex = 0;
    std::wstring sourcePath;
    std::wstring workPath;
};

// The shape kind a conversion mode reads, 0 outside 2 to 6.
long WjConversionShapeKind(long openMode);

struct WjTabEntry {
    WjTab kind = WjTab::kItem;
    std::wstring label;
};

// Enabled and shown states of the dialog's own controls.
struct SetWrkJigControls {
    bool ok = true;
    bool entries = true;
    bool tabs = true;
    bool originGroup = true;
    bool originNone = true;
    bool originEntry = true;
    bool originStation = true;
    bool entryOriginButton = false;
    bool previewRedraw = true;
    bool busyShown = false;
    bool cancel = true;
};


// One set-up entry: its pages, works first, then jigs, then chucks.
class CWudData {
public:
    virtual ~CWudData() = default;
    std::vector<std::unique_ptr<CWrkJigChuckDlg>> m_pages;
    long m_nWorks = 0;
    long m_nJigs = 0;
    long m_nChucks = 0;
    std::array<std::int16_t, kWjPreviewSlots> m_previewSlots{};
    long m_nOriginKind = 0;
    WjPoint m_station{};
    WjPoint m_origin{};
    long ItemCount() const { return static_cast<long>(m_pages.size()); }
};

// The dialog's windows and the program as the set-up logic sees them.
class SetWrkJigView {
public:
    virtual ~SetWrkJigView() = default;
    // A page object of the kind; its window comes with CreatePageWindow.
    virtual std::unique_ptr<CWrkJigChuckDlg> CreatePage(int kind) = 0;
    virtual void CreatePageWindow(CWrkJigChuckDlg& page) = 0;
    // The page's window goes (the page object is deleted by the caller).
    virtual void DestroyPageWindow(CWrkJigChuckDlg& page) = 0;
    virtual void SetTabs(const std::vector<WjTabEntry>& tabs) = 0;
    virtual void SelectTab(int tab) = 0;
    virtual int SelectedTab() const = 0;
    // Shows the page of the tab: an item page of the current entry, or a companion page; every
    // other page is hidden.
    virtual void ShowTabPage(const CWrkJigChuckDlg* page, WjTab kind) = 0;
    virtual void SetEntryLabels(const std::vector<std::wstring>& labels, int selected) = 0;
    virtual void SetOriginRadio(long kind) = 0;
    virtual void ApplyControls(const SetWrkJigControls& controls) = 0;
    // Error message box with the string.
    virtual void Error(std::uint32_t stringId) = 0;
    virtual bool AskYesNo(const std::wstring& text) = 0;
    virtual WorkEditAnswer AskYesNoCancel(const std::wstring& text) = 0;
    virtual void ShowMessageDialog() = 0;
    // The save dialog for a work file of the work number; the first chosen path.
    virtual std::optional<std::wstring> ChooseWorkFile(long work) = 0;
    virtual std::uint32_t TakeAddInRequest() { return 0; }
    virtual std::optional<std::wstring> SaveFileByAddIn(long /*work*/, const std::wstring& /*path*/) {
        return std::nullopt;
    }
    virtual bool BatchMode() const { return false; }
    // The point entry for the entry origin; none when cancelled.
    virtual std::optional<WjPoint> EnterPoint(std::uint32_t captionId, const WjPoint& point) = 0;
    // The list page, null when it was not created.
    virtual SetWrkJigListModel* ListPage() = 0;
    // The list control: row count and selected row (-1 none).
    virtual void RefreshListControl(long rows, long selected) = 0;
    virtual long ListSelectedRow() const { return -1; }
    virtual bool HasAddPage() const = 0;
    virtual bool HasCoordPage() const = 0;
    // Stores the work-coordinate page's table in the kernel.
    virtual void ApplyCoordPage() {}
    // The preview's marker of the work coordinate the work-coordinate page selects follows the
    // page's selection, the current tab and the entry's origin.
    virtual void UpdateWorkCoordMarker() {}
    // The preview of the current entry.
    virtual void BuildPreviewObject(CWudData& /*entry*/, CWrkJigChuckDlg& /*page*/) {}
    virtual void MovePreviewObject(CWrkJigChuckDlg& /*page*/) {}
    virtual void RemovePreviewObject(CWudData& /*entry*/, CWrkJigChuckDlg& /*page*/) {}
    virtual void FitPreview() {}
    virtual void RefreshSelectionMarks() {}
    virtual void RefreshOriginMarker() {}
    virtual void StopPreviewRedraw() {}
    // Bits of the preview's interaction-mode word: set, then clear.
    virtual void ChangePreviewFlags(std::uint32_t /*set*/, std::uint32_t /*clear*/) {}
    virtual void RepaintPreview() {}
    // A chuck page's clamped-work diameter was worked out again.
    virtual void ClampDiameterChanged(CWrkJigChuckDlg& /*chuck*/) {}
    // The preview's kernel view, -1 while it has none.
    virtual long PreviewView() const { return -1; }

    // The frame's stock job with the dialog as its notify window: 0 when it started, -1 when another
    // job runs or it could not start.
    virtual long StartConvertJob(const WjConvertJob& /*job*/) { return -1; }
    // The dialog ends itself as if cancelled.
    virtual void EndCancelled() {}
    // Progress bar 2210 with its stepping timer 40 (every 200 ms, step 5), or hidden and stopped.
    virtual void StartStepProgress() {}
    virtual void StopProgress() {}
    virtual void SetProgressPos(int /*percent*/) {}
    virtual void RedrawViews() {}
};

class SetWrkJigModel {
public:
    SetWrkJigModel(SetWrkJigCalls& kernel, SetWrkJigView& view, std::uint32_t productMode);

    // Reads the set-up from the kernel and builds the pages; the dialog's loading. In a conversion
    // mode it ends by starting the conversion: false when the dialog closed itself.
    bool Load();
    void SetConversion(WjConversion conversion) { m_conversion = std::move(conversion); }
    const WjConversion& Conversion() const { return m_conversion; }
    // -1 (and the dialog closes) for a bad mode or work path or a job that cannot start; 0 started.
    long StartConversion();
    // 0x4281: the job started (true) or ended.
    void OnThreadStartStop(bool started);
    // 0x4282
    void OnThreadProgress(int percent);
    // 0x428A with the worker's result.
    void OnConvertDone(long result);
    bool Busy() const { return m_bBusy != 0; }
    // 11084
    void OnItemChanged(long rebuild, long fit);
    // 11085
    void OnAddItem(int kind, long fromFile);
    // 11086
    void OnDeleteItem(long index);
    // 11087
    void OnCopyItem(long index);
    // 11088
    void OnListItemChanged(long index, long nameChanged);
    // 11149: the coordinate table changed (true) or only the selection.
    void OnWorkCoordChanged(bool tableChanged, const WjCoordTable& table);
    void OnTabSelChange(int tab);
    void OnSelectEntry(int entry);
    void OnOriginKind(long kind);
    void OnSetEntryOrigin();
    // Button 2460: picks in the preview align a face of an item with another face.
    void OnFaceAlignToggle(bool on);
    // 3124: the preview's binding found something under the mouse.
    void OnPreviewPick();
    bool WaitsForSecondFace() const { return m_bFirstPick != 0; }
    // True when the dialog ends with OK.
    bool OnOK();
    // False while a conversion runs: the dialog stays.
    bool OnCancel();

    long AddItemPage(int entry, int kind, const tagWrkJigInterface& record, bool interactive);
    void DeleteItem(long index);
    long NextFreeId(int kind) const;
    // -1 for a missing point.
    long ConvertPosition(WjPoint* point, long from, long to, const CWudData& entry) const;
    void UpdateClampDiameter(CWrkJigChuckDlg& chuck);
    void RebuildTabs();
    void ShowPage(int tab);
    void RefreshListPage();
    void EnableControls(bool on);
    // The work points for the work-coordinate page: absolute position, top and bottom centres, name.
    struct WorkPoint {
        WjPoint position{};
        WjPoint top{};
        WjPoint bottom{};
        std::wstring name;
    };
    std::vector<WorkPoint> WorkPoints();

    const std::vector<std::unique_ptr<CWudData>>& Entries() const { return m_entries; }
    CWudData& Current() { return *m_entries[static_cast<std::size_t>(m_nCurrent)]; }
    int CurrentEntry() const { return m_nCurrent; }
    const std::vector<WjTabEntry>& Tabs() const { return m_tabs; }
    int PreviousTab() const { return m_nPrevTab; }
    bool Modified() const { return m_bModified != 0; }
    bool Written() const { return m_bWritten != 0; }
    bool MachineModel() const { return m_bMachineModel != 0; }
    bool DiameterMode() const { return m_bDiameterMode != 0; }
    std::uint32_t ProductMode() const { return m_mode; }
    long Totals(int kind) const;
    bool HasListPage() const { return (m_mode & work_mode::kSolid) == 0; }
    bool HasAddPage() const;
    // Which add buttons the add page shows: add work, add work from a file, add jig, add chuck.
    static std::array<bool, 4> AddButtonsShown(std::uint32_t productMode);
    // The item whose marks the preview shows: the item tab's, or the list's selected row.
    long SelectedItem() const;
    // The tab index of a companion page, -1 when there is none.
    int TabOf(WjTab kind) const;
    bool IsItemTab(int tab) const { return tab >= 0 && m_nCurrent < static_cast<int>(m_entries.size()) &&
                                           tab < Current_const().ItemCount(); }

private:
    const CWudData& Current_const() const { return *m_entries[static_cast<std::size_t>(m_nCurrent)]; }
    void LoadRecords(int entry, int kind, long count, std::uint32_t nameId);
    void RefreshAfterPlacement();
    void ItemDefaults(int kind, tagWrkJigInterface& record, long fromFile) const;
    bool SaveCutStocks(long entry);
    std::vector<WjTabEntry> BuildTabs() const;
    void DropFirstFace();

    SetWrkJigCalls& m_kernel;
    SetWrkJigView& m_view;
    std::uint32_t m_mode;
    std::vector<std::unique_ptr<CWudData>> m_entries;
    std::vector<WjTabEntry> m_tabs;
    std::vector<std::wstring> m_entryLabels;
    std::uint32_t m_bMachineModel = 0;
    std::uint32_t m_bDiameterMode = 0;
    std::array<double, 2> m_bufferLimits{};
    double m_dDefaultPrecision = 0;
    double m_dDefaultBuffer = 0;
    std::int32_t m_nDefaultFineness = 0;
    // The buffer size a new work page starts with (the record carries none); negative: none.
    double m_dPendingBuffer = -1;
    long m_nAllowedWorks = 0;
    long m_nTotalWorks = 0;
    long m_nTotalJigs = 0;
    long m_nTotalChucks = 0;
    int m_nCurrent = 0;
    int m_nPrevTab = -1;
    std::uint32_t m_bModified = 0;
    std::uint32_t m_bWritten = 0;
    std::uint32_t m_bFirstPick = 0;
    WjConversion m_conversion;
    std::int16_t m_bBusy = 0;
    std::int16_t m_bCancellable = 0;
    std::int16_t m_bTimerProgress = 0;
    long m_nPickedItem = -1;
    WjPoint m_firstPoint{};
    WjPoint m_firstNormal{};
};
