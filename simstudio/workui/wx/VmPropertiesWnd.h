// The machine-model pane: its tool bar, the component tree above and the property grid below. The
// logic lives in VmPaneModel; this window shows it and forwards its commands. Include only from
// files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDockablePane.h"
#include "simstudio/workui/VmPaneModel.h"
#include "simstudio/workui/VmPropertyModel.h"

#include <memory>

class CVmMoveAxis;
class CVmProperty;
class CVmTreeCtrl;
class VmModelCalls;
class wxComboBox;
class wxCommandEvent;
class wxToolBar;
class wxTreeEvent;
class wxUpdateUIEvent;

// What the pane asks of the main frame.
class IVmPaneFrame {
public:
    virtual ~IVmPaneFrame() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual bool BatchRunning() const = 0;
    virtual void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    virtual long RenderOptionWord() const = 0;
    virtual void SetRenderOptionWord(long word) = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void RedrawViews() = 0;
    virtual void InvalidateMainWindow() = 0;
    virtual void RefreshMessagePane() = 0;
    // The external editor on the machine-model file (file kind 7), not read-only.
    virtual void StartMachineFileEditor() = 0;
    // The application's number of decimals for shown values.
    virtual int DisplayDecimals() const { return 4; }
};

class CVmPropertiesWnd : public CQxDockablePane, private VmPaneHost, private VmPropertyHost {
public:
    static constexpr int kPaneId = 32824;
    static constexpr int kCaptionString = 160;
    static constexpr int kToolBarId = 713;
    static constexpr int kTreeId = 32903;
    static constexpr int kGridId = 32904;

    CVmPropertiesWnd(VmModelCalls& kernel, IVmPaneFrame& frame);
    ~CVmPropertiesWnd() override;

    // Creates the tool bar, the tree (filled with the whole model) and the grid; false when the tree
    // or the grid cannot be made.
    bool Create(wxWindow* parent, const wxString& caption);

    // The main frame's calls.
    void SetModelLoaded(bool loaded);
    bool ModelLoadedFlag() const { return m_model->ModelLoaded(); }
    void SetPaneEnabled(bool on);
    void RebuildTree();
    void RefreshProperties();
    void FillAxisCombo();
    // A component picked in a view (or the machine at a reset) becomes the tree's selection.
    void SelectComponent(long id);
    // Commands from the tool bar or forwarded by the main frame; false for one the pane does not take.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const { return m_model->IsCommandEnabled(id); }
    // Messages 6024, 6025 and 6027 (lParam 0): true when handled.
    bool OnPaneMessage(unsigned message, long wParam);
    // The manual axis-move dialog closes.
    void CloseMoveAxis();

    CVmTreeCtrl* Tree() const { return m_pTree; }
    CVmProperty* Grid() const { return m_pGrid; }
    wxToolBar* ToolBar() const { return m_pToolBar; }
    wxComboBox* AxisCombo() const { return m_pAxisCombo; }
    VmPaneModel& Model() { return *m_model; }
    CVmMoveAxis* MoveAxis() const { return m_pMoveAxis; }

private:
    // VmPaneHost
    std::uint32_t RunningJobWord() const override { return m_frame.RunningJobWord(); }
    std::uint32_t InteractionModeWord() const override { return m_frame.InteractionModeWord(); }
    bool BatchRunning() const override { return m_frame.BatchRunning(); }
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override {
        m_frame.ChangeModeFlags(clear, set);
    }
    long RenderOptionWord() const override { return m_frame.RenderOptionWord(); }
    void SetRenderOptionWord(long word) override { m_frame.SetRenderOptionWord(word); }
    void ShowMessageDialog() override { m_frame.ShowMessageDialog(); }
    void RedrawViews() override { m_frame.RedrawViews(); }
    void InvalidateMainWindow() override { m_frame.InvalidateMainWindow(); }
    void PostToPane(unsigned message, long wParam) override;
    void RefreshMessagePane() override { m_frame.RefreshMessagePane(); }
    void StartMachineFileEditor() override { m_frame.StartMachineFileEditor(); }
    // The machine-model dialogs (VmPaneDialogs.cpp).
    bool RunBatchAdd(VmBatchAddChoice& choice) override;
    bool RunSetSpecList() override;
    bool RunMachineCoord() override;
    bool RunCollisionDetail() override;
    bool MoveAxisOpen() const override { return m_pMoveAxis != nullptr; }
    void ActivateMoveAxis() override;
    bool CreateMoveAxis() override;
    void DestroyMoveAxis() override;
    // VmPropertyHost
    void SendToParent(unsigned message) override { OnPaneMessage(message, 0); }
    bool ModelLoaded() const override { return m_model->ModelLoaded(); }

    void CreateToolBar();
    // The grid's shape item opens the component shape dialog.
    void BindShapeChooser();
    void SyncViews();
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnAxisCombo(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeRightClick(wxTreeEvent& event);

    VmModelCalls& m_kernel;
    IVmPaneFrame& m_frame;
    CVmTreeCtrl* m_pTree = nullptr;
    CVmProperty* m_pGrid = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxComboBox* m_pAxisCombo = nullptr;
    std::unique_ptr<VmPaneModel> m_model;
    // The open axis-move dialog; the toolkit deletes it after the pane destroys its window.
    CVmMoveAxis* m_pMoveAxis = nullptr;
};
