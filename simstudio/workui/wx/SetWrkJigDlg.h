// The work, jig and chuck set-up dialog and its pages over the logic of SetWrkJigModel: one tab per
// item of the current set-up entry, the item list and the add buttons, the entry choice, the origin
// group and the kernel-drawn preview. Include only from files built with the toolkit.
#pragma once

#include "simstudio/settings/EnvValues.h"
#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/SetWrkJigChuckPage.h"
#include "simstudio/workui/SetWrkJigModel.h"
#include "simstudio/workui/SetWrkJigPreview.h"
#include "simstudio/workui/JigLib.h"
#include "simstudio/workui/WorkPageModel.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CQxColorButton;
class CQxEdit;
class CQxListCellEvent;
class CQxListCtrlEx;
class CQxListNotifyEvent;
class CQxPreview;
class CDensitySliderDlg;
class CSetPrecBufsizeDlg;
class CSetWrkJigDlg;
class ShapeSelCalls;
class StockDensityCalls;
class wxButton;
class wxChoice;
class wxGauge;
class wxNotebook;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxCheckBox;
class wxToggleButton;

// What the set-up dialog takes from the program.
class CSetWrkJigDlg;

class CProcessCoord;
class ProcessCalls;

struct SetWrkJigEnv {
    SetWrkJigCalls* kernel = nullptr;
    // The work-coordinate page's kernel; without it the dialog has no work-coordinate page.
    ProcessCalls* coordKernel = nullptr;
    std::uint32_t productMode = 0;
    int decimals = kDisplayDecimals;
    bool batchMode = false;
    std::function<void()> showMessages;
    // The words that decide whether a list edit may begin: running job, interaction mode, run mode.
    std::function<std::array<std::uint32_t, 3>()> runWords;
    // The event type under which the preview's binding posts window messages (the pick among them).
    int windowMessageType = 0;
    // The main frame's add-in request word, cleared as it is read.
    std::function<std::uint32_t()> takeAddInRequest;
    // The add-in chosen for work files saves the work at the path: the path it wrote, none when it
    // did not.
    std::function<std::optional<std::wstring>(long, const std::wstring&)> saveFileByAddIn;
    // The shape choice's kernel and the jig library's place.
    ShapeSelCalls* shapeKernel = nullptr;
    JigLibEnv jigLibrary;
    // The density panel's kernel (the Kiv and Vorn editions' work page).
    StockDensityCalls* densityKernel = nullptr;
    // The frame's stock job for a conversion mode, with the dialog as its notify window: 0 when it
    // started. The dialog then gets OnThreadStartStop, OnThreadProgress and OnConvertDone.
    std::function<long(const WjConvertJob&, CSetWrkJigDlg&)> startConvertJob;
    // The frame redraws its views.
    std::function<void()> redrawViews;
};

// The work-coordinate selection over the environment's coordinate kernel, for the pages and the
// list: the chosen point and rotation; none when cancelled or when there is no such kernel. With a
// table, the selection shows the set-up's own copy of the coordinate systems.
std::optional<WjCoordChoice> RunWorkCoordChoice(wxWindow* owner, const SetWrkJigEnv& env,
                                                const WjCoordTable* table);

// The placement edits shared by the work page and the jig and chuck page.
struct WjPlacementEdits {
    std::array<CQxEdit*, 3> pos{};
    std::array<CQxEdit*, 3> rot{};
    std::array<wxStaticText*, 3> rotLabels{};
};

class CWorkDlg : public wxPanel, private WorkPageView, public WorkPageModel {
public:
    CWorkDlg(CSetWrkJigDlg& hub, SetWrkJigCalls& kernel, std::uint32_t productMode, int decimals);
    // The window, built over the notebook; the loaded item is shown.
    bool CreatePage(wxWindow* parent);
    bool PageWindowExists() const override { return m_created; }
    // Ctrl+Z, Ctrl+Y, Enter and Escape; true when the key was used.
    bool HandleKey(int key, bool control);

    wxRadioButton* m_shapeRadio = nullptr;
    wxRadioButton* m_fileRadio = nullptr;
    wxButton* m_shapeButton = nullptr;
    wxTextCtrl* m_fileEdit = nullptr;
    wxButton* m_fileButton = nullptr;
    wxButton* m_pointButton = nullptr;
    WjPlacementEdits m_edits;
    wxStaticText* m_chuckingLabel = nullptr;
    wxChoice* m_chucking = nullptr;
    wxStaticText* m_axisLabel = nullptr;
    wxChoice* m_axis = nullptr;
    CQxColorButton* m_colour = nullptr;
    wxButton* m_machineDisplay = nullptr;
    CSetPrecBufsizeDlg* m_precisionPanel = nullptr;
    CQxEdit* m_precision = nullptr;
    CQxEdit* m_buffer = nullptr;
    CDensitySliderDlg* m_densityPanel = nullptr;
    wxSlider* m_slider = nullptr;

private:
    // WorkPageView
    void SendItemChanged(long rebuild, long fit) override;
    void ShowMessageDialog() override;
    bool FileRadioChecked() const override;
    void SetSourceRadio(bool fromFile) override;
    std::wstring StockFileText() const override;
    void SetStockFileText(const std::wstring& path) override;
    int AxisSelection() const override;
    void SetAxisSelection(int selection) override;
    std::wstring EditText(int id) const override;
    void SetEditText(int id, const std::wstring& text) override;
    int FocusedEdit() const override;
    void FocusPage() override;
    void ApplyControls(const WorkPageControls& controls) override;
    void SetColour(std::uint32_t colour) override;
    std::optional<std::pair<std::wstring, std::wstring>> PrecisionTexts() const override;
    void SetPrecisionTexts(const std::wstring& precision, const std::wstring& buffer) override;
    long SliderPos() const override;
    void SetSliderPos(long pos) override;
    void SetDensityBox(const WjPoint* min, const WjPoint* max) override;
    long RunShapeChoice(tagGUIPackParams& pack, bool diameterMode) override;
    std::optional<std::wstring> ChooseStockFile(const std::wstring& start) override;
    bool RunMachineModelDisplay(VmWorkDisplay& values) override;
    std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) override;

    void OnShapeMenu();
    void OnPointMenuButton();
    CQxEdit* EditOf(int id) const;

    CSetWrkJigDlg& m_hub;
    bool m_created = false;
};

// The page of a jig or a chuck.
class CJigChuckDlg : public wxPanel, private JigChuckPageView, public JigChuckPageModel {
public:
    CJigChuckDlg(CSetWrkJigDlg& hub, SetWrkJigCalls& kernel, int decimals);
    bool CreatePage(wxWindow* parent);
    bool PageWindowExists() const override { return m_created; }
    // Ctrl+Z, Ctrl+Y, Enter and Escape; true when the key was used.
    bool HandleKey(int key, bool control);

    wxButton* m_shapeButton = nullptr;
    wxButton* m_pointButton = nullptr;
    WjPlacementEdits m_edits;
    CQxColorButton* m_colour = nullptr;
    wxCheckBox* m_clamp = nullptr;
    CQxEdit* m_clampValue = nullptr;
    wxButton* m_clampCalc = nullptr;
    wxStaticText* m_clampLabel = nullptr;

private:
    // JigChuckPageView
    void SendItemChanged(long rebuild, long fit) override;
    std::wstring EditText(int id) const override;
    void SetEditText(int id, const std::wstring& text) override;
    int FocusedEdit() const override;
    void FocusPage() override;
    void SetColour(std::uint32_t colour) override;
    bool ClampChecked() const override;
    void SetClampCheck(bool checked) override;
    void EnableClampControls(bool enable) override;
    void EnableClampCalc(bool enable) override;
    long RunShapeChoice(int mode, bool diameterMode, tagGUIPackParams& item, tagGUIPackParams* jaws) override;
    std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) override;

    void OnPointMenuButton();
    CQxEdit* EditOf(int id) const;

    CSetWrkJigDlg& m_hub;
    bool m_created = false;
};

class CSetWrkJigList : public wxPanel, private SetWrkJigListView {
public:
    CSetWrkJigList(wxWindow* parent, CSetWrkJigDlg& hub, SetWrkJigCalls& kernel, const SetWrkJigEnv& env,
                   bool machineModel);
    void OnInitDialog();
    SetWrkJigListModel& Model() { return m_model; }
    // The editor of a cell when the words allow an edit; false when none opened.
    bool BeginCellEdit(long row, long column);
    // Row count and selection after the hub refilled the items.
    void Refill(long rows, long selected);
    long SelectedRow() const override;

    CQxListCtrlEx* m_list = nullptr;
    wxButton* m_deleteButton = nullptr;
    wxButton* m_copyButton = nullptr;
    wxButton* m_positionButton = nullptr;

private:
    // SetWrkJigListView
    void PostItemChanged(long row, long nameChanged) override;
    void SendSelectionChanged() override;
    void SendDeleteItem(long row) override;
    void PostCopyItem(long row) override;

    void EnableButtons(bool remove, bool copy, bool positionMenu, bool setPositionMenu) override;
    void InvalidateList() override;
    std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) override;

    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);
    void ShowPositionMenu(const wxPoint& at);

    CSetWrkJigDlg& m_hub;
    SetWrkJigEnv m_env;
    SetWrkJigListModel m_model;
    std::vector<std::wstring> m_choices;
    std::vector<std::uint32_t> m_palette;
};

// The add buttons: a stock, a stock from a file, a jig, a chuck.
class CSetWrkJigAdd : public wxPanel {
public:
    CSetWrkJigAdd(wxWindow* parent, CSetWrkJigDlg& hub);
    std::array<wxButton*, 4> m_buttons{};
};

class CSetWrkJigDlg : public CQxDialog, private SetWrkJigView {
public:
    // openMode 0: the interactive set-up; 2 to 6 convert the source file into the work file of the
    // work itemIndex first.
    CSetWrkJigDlg(wxWindow* parent, long openMode, long itemIndex, const std::wstring& workPath,
                  const std::wstring& sourcePath, const SetWrkJigEnv& env);
    ~CSetWrkJigDlg() override;

    int DoModal();
    bool OnInitDialog();
    void OnOK();
    void OnCancel();
    // The set-up was written to the kernel; the opener then rebuilds the stocks.
    bool Written() const { return m_model.Written(); }

    // Messages of the pages, the list and the add buttons.
    void OnItemChanged(long rebuild, long fit) { m_model.OnItemChanged(rebuild, fit); }
    void OnAddItem(int kind, long fromFile) { m_model.OnAddItem(kind, fromFile); }
    void OnDeleteItem(long index) { m_model.OnDeleteItem(index); }
    void OnCopyItem(long index) { m_model.OnCopyItem(index); }
    void OnListItemChanged(long index, long nameChanged) { m_model.OnListItemChanged(index, nameChanged); }
    // The conversion job's notices (0x4281, 0x4282, 0x428A).
    void OnThreadStartStop(bool started) { m_model.OnThreadStartStop(started); }
    void OnThreadProgress(int percent) { m_model.OnThreadProgress(percent); }
    void OnConvertDone(long result) { m_model.OnConvertDone(result); }

    SetWrkJigModel& Model() { return m_model; }
    SetWrkJigPreview& PreviewObjects() { return m_previewObjects; }
    // Check box 2357: works in the preview take their own colour.
    void OnOwnColourToggle();
    const SetWrkJigEnv& Env() const { return m_env; }

    wxNotebook* m_tab = nullptr;
    CQxPreview* m_preview = nullptr;
    wxChoice* m_entries = nullptr;
    wxStaticText* m_originLabel = nullptr;
    std::array<wxRadioButton*, 3> m_origin{};
    wxButton* m_originButton = nullptr;
    wxToggleButton* m_alignButton = nullptr;
    wxCheckBox* m_ownColour = nullptr;
    wxStaticText* m_busy = nullptr;
    wxGauge* m_progress = nullptr;  // 2210
    wxTimer m_progressTimer;        // 40
    wxTextCtrl* m_itemInfoEdit = nullptr; // edit 2209: the selected item's size and extent
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    CSetWrkJigList* m_pList = nullptr;
    CSetWrkJigAdd* m_pAdd = nullptr;
    CProcessCoord* m_pCoord = nullptr;
    int m_endCode = 0;

private:
    // SetWrkJigView
    std::unique_ptr<CWrkJigChuckDlg> CreatePage(int kind) override;
    void CreatePageWindow(CWrkJigChuckDlg& page) override;
    void DestroyPageWindow(CWrkJigChuckDlg& page) override;
    void SetTabs(const std::vector<WjTabEntry>& tabs) override;
    void SelectTab(int tab) override;
    int SelectedTab() const override;
    void ShowTabPage(const CWrkJigChuckDlg* page, WjTab kind) override;
    void SetEntryLabels(const std::vector<std::wstring>& labels, int selected) override;
    void SetOriginRadio(long kind) override;
    void ApplyControls(const SetWrkJigControls& controls) override;
    void Error(std::uint32_t stringId) override;
    bool AskYesNo(const std::wstring& text) override;
    WorkEditAnswer AskYesNoCancel(const std::wstring& text) override;
    void ShowMessageDialog() override;
    std::optional<std::wstring> ChooseWorkFile(long work) override;
    std::uint32_t TakeAddInRequest() override;
    std::optional<std::wstring> SaveFileByAddIn(long work, const std::wstring& path) override;
    bool BatchMode() const override { return m_env.batchMode; }
    std::optional<WjPoint> EnterPoint(std::uint32_t captionId, const WjPoint& point) override;
    SetWrkJigListModel* ListPage() override;
    void RefreshListControl(long rows, long selected) override;
    long ListSelectedRow() const override;
    void BuildPreviewObject(CWudData& entry, CWrkJigChuckDlg& page) override;
    void MovePreviewObject(CWrkJigChuckDlg& page) override;
    void RemovePreviewObject(CWudData& entry, CWrkJigChuckDlg& page) override;
    void RefreshSelectionMarks() override;
    void RefreshOriginMarker() override;
    void ChangePreviewFlags(std::uint32_t set, std::uint32_t clear) override;
    void RepaintPreview() override;
    bool HasAddPage() const override { return m_pAdd != nullptr; }
    bool HasCoordPage() const override { return m_pCoord != nullptr; }
    void ApplyCoordPage() override;
    void UpdateWorkCoordMarker() override;
    // The work-coordinate list's rows as axis-letter maps, for the item pages and the list.
    WjCoordTable CoordTable() const;
    void FitPreview() override;
    void StopPreviewRedraw() override;
    void ClampDiameterChanged(CWrkJigChuckDlg& chuck) override;
    long PreviewView() const override;
    long StartConvertJob(const WjConvertJob& job) override;
    void EndCancelled() override { Finish(wxID_CANCEL); }
    void StartStepProgress() override;
    void StopProgress() override;
    void SetProgressPos(int percent) override;
    void RedrawViews() override;

    wxWindow* WindowOf(const CWrkJigChuckDlg& page) const;
    void Finish(int code);

    SetWrkJigEnv m_env;
    SetWrkJigCalls m_noKernel;
    SetWrkJigModel m_model;
    SetWrkJigPreview m_previewObjects;
    bool m_settingTabs = false;
};
