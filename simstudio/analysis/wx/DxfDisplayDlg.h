// The modeless DXF display window with its "3D" layer page and its General page, and the modal layer
// information dialog. The frame creates at most one and hands it the load job's notices and the
// picks of the DXF point pick mode. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/DxfDisplayModel.h"
#include "simstudio/analysis/wx/DxfWindowEnv.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <array>
#include <memory>

class CQxEdit;
class CQxListCtrlEx;
class CQxListCellEvent;
class CDxfAdjust;
class CDxfDisplay3View;
class CDxfDisplay;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

// The host of the models: the window's environment.
class DxfEnvHost : public DxfDisplayHost {
public:
    explicit DxfEnvHost(const DxfWindowEnv& env) : m_env(env) {}
    void RedrawViews() override;
    void RepaintViewWindows() override;
    bool SelectWorkCoordinate(DxfPoint& offset, DxfPoint& rotation) override;
    bool SelectWorkPosition(DxfPoint& position) override;
    std::uint32_t RunningJobWord() const override;
    std::uint32_t InteractionModeWord() const override;
    long CommandLineRunMode() const override;
    bool RunFileDialog(std::wstring& path, bool& allLayers) override;
    bool StartLoadJob(const std::wstring& path, bool allLayers) override;
    void RefreshMessagePane() override;
    void ShowMessageDialog() override;
    int ActiveViewNumber() override;
    void RepaintActiveView() override;
    void DialogClosed() override;

protected:
    const DxfWindowEnv& m_env;
};

// The "3D" page: one row per layer record.
class CDxfDisplay3D : public wxPanel {
public:
    static constexpr int kTemplateId = 503;
    static constexpr int kList = 1980, kCaption = 1054, kInfo = 1775, kPlacement = 2052;
    CDxfDisplay3D(CDxfDisplay* owner, wxWindow* parent, DxfLayerPageModel& model);
    ~CDxfDisplay3D() override;

    CQxListCtrlEx* List() const { return m_pList; }
    // The model's refresh; with scroll, the selected file's first layer is scrolled into view.
    void RefreshLayerList(bool scroll);
    void EnableControls(bool on);
    // A context command on the selected rows, with the repaints it asks for.
    void OnContextCommand(int id);

private:
    void EditCell(long row, long column);
    void ShowContextMenu(long row);
    void SizeColumns();

    CDxfDisplay* m_owner;
    DxfLayerPageModel& m_model;
    CQxListCtrlEx* m_pList = nullptr;
    wxStaticText* m_pCaption = nullptr;
    wxButton* m_pInfo = nullptr;
    wxButton* m_pPlacement = nullptr;
};

// The General page: the placement of the whole drawing.
class CDxfDisplayGeneral : public wxPanel {
public:
    static constexpr int kTemplateId = 505;
    static constexpr int kFirstEdit = 1023, kStepChoice = 2084, kStep = 2056, kMinus = 2058, kPlus = 2057;
    static constexpr int kLineWidth = 1839, kSourceMenu = 2225;
    CDxfDisplayGeneral(wxWindow* parent, DxfGeneralModel& model);

    void Fill();
    void EnableControls(bool on);
    // The six edits read, applied and written back.
    void Commit();
    void StepBy(bool add);
    void OnMenuCommand(int id);
    CQxEdit* Edit(int index) const { return m_edits[static_cast<size_t>(index)]; }
    wxChoice* StepChoice() const { return m_pStepChoice; }
    wxTextCtrl* StepEdit() const { return m_pStep; }
    wxChoice* LineWidthChoice() const { return m_pLineWidth; }

private:
    void WriteBack();

    DxfGeneralModel& m_model;
    std::array<CQxEdit*, 6> m_edits{};
    wxChoice* m_pStepChoice = nullptr;
    wxTextCtrl* m_pStep = nullptr;
    wxChoice* m_pLineWidth = nullptr;
    std::vector<wxWindow*> m_controls;
};

class CDxfDisplay : public CQxDialog {
public:
    static constexpr int kTemplateId = 502;
    static constexpr int kLoad = 1475, kShow = 2227, kFileList = 1980, kUnload = 1549, kUnloadAll = 1702;
    static constexpr int kProgress = 2210, kTimerId = 41;

    explicit CDxfDisplay(wxWindow* parent, const DxfWindowEnv& env);
    ~CDxfDisplay() override;

    DxfDisplayModel& Model() { return m_model; }
    const DxfWindowEnv& Env() const { return m_env; }
    CDxfDisplay3D* LayerPage() const { return m_pLayerPage; }
    CDxfDisplayGeneral* GeneralPage() const { return m_pGeneral; }
    CQxListCtrlEx* FileList() const { return m_pFiles; }
    wxCheckBox* ShowCheck() const { return m_pShow; }
    wxGauge* Progress() const { return m_pProgress; }
    CDxfAdjust* AdjustDialog() const { return m_pAdjust; }
    CDxfDisplay3View* ThreeViewDialog() const { return m_p3View; }

    // The load job's notices: 0x4281 (busy on or off) and 0x428A (its result).
    void OnBusy(bool on);
    void OnLoadDone(long long result);
    // Load, show switch, unload and unload all.
    void Load();
    void ShowToggled();
    void UnloadSelected();
    void UnloadAll();
    // The placement button of the layer page: Shift for the three-view dialog.
    void OpenPlacementTool(bool shift);
    // Messages of the child dialogs.
    void CloseChildDialogs();
    void ApplyAdjust();
    void TakeThreeView();
    void ViewNormal(int layer);
    // OK and Cancel; refused while the load runs.
    bool CloseDialog();

    void RefreshFileList();
    void RefreshLayerPage();
    void EnableControls();
    void Redraw();

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnTimer(wxTimerEvent& event);

    DxfWindowEnv m_env;
    DxfEnvHost m_host;
    DxfDisplayModel m_model;
    wxButton* m_pLoad = nullptr;
    wxCheckBox* m_pShow = nullptr;
    CQxListCtrlEx* m_pFiles = nullptr;
    wxButton* m_pUnload = nullptr;
    wxButton* m_pUnloadAll = nullptr;
    wxGauge* m_pProgress = nullptr;
    CDxfDisplay3D* m_pLayerPage = nullptr;
    CDxfDisplayGeneral* m_pGeneral = nullptr;
    CDxfAdjust* m_pAdjust = nullptr;
    CDxfDisplay3View* m_p3View = nullptr;
    wxTimer m_timer;
    bool m_closed = false;
};

// The modal layer information: the entity counts of every layer.
class CDxfLayerInfo : public CQxDialog {
public:
    static constexpr int kTemplateId = 506;
    CDxfLayerInfo(wxWindow* parent, DxfDisplayCalls& kernel);
    ~CDxfLayerInfo() override;
    CQxListCtrlEx* List() const { return m_pList; }
    const std::vector<DxfLayerInfoRow>& Rows() const { return m_rows; }

private:
    std::vector<DxfLayerInfoRow> m_rows;
    CQxListCtrlEx* m_pList = nullptr;
};
