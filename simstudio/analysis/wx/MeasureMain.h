// The modeless measurement window with its thickness and two-element pages. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/analysis/MeasureModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>

class CQxPointMenuButton;
class wxListCtrl;
class wxNotebook;
class wxPanel;

struct MeasureHost {
    MeasureCalls* kernel = nullptr;
    // Every 3-D view takes the pick flags and re-reads its shading state.
    std::function<void(std::uint32_t)> setViewPickFlags;
    // The frame leaves the measurement pick mode, which destroys the window.
    std::function<void()> leavePickMode;
    // The window is gone: the frame forgets it and clears its interaction-mode bit.
    std::function<void()> forget;
};

class CMeasureMain : public CQxDialog, public ModelCompWxView<MeasureView> {
public:
    CMeasureMain(wxWindow* ownerFrame, const ModelCompEnv& env, const MeasureHost& host);
    ~CMeasureMain() override;
    bool Create();
    void OnCancel();
    // After a pick in a 3-D view (recompute 0) or from the recompute button (1).
    void ProcessPick(bool recompute);
    // The pick toggle swaps the current page's choice.
    void TogglePick();
    MeasureModel& Model() { return m_model; }
    void ShowPage(int tab);

    // MeasureView
    int Selection(int id) const override;
    void SetSelection(int id, int index) override;
    void FocusAndSelect(int id) override;
    void ClearRows() override;
    void AddRow(const MeasureRow& row) override;
    void SetViewPickFlags(std::uint32_t flags) override;
    void EnableMenuCommand(int button, int command, bool enable) override;

private:
    void BuildThickPage(wxPanel* page);
    void BuildTwoElmPage(wxPanel* page);
    void OnPointMenu(int element);

    wxWindow* m_pOwner;
    MeasureHost m_host;
    MeasureModel m_model;
    wxNotebook* m_tabs = nullptr;
    wxListCtrl* m_list = nullptr;
    CQxPointMenuButton* m_menus[2] = {};
    bool m_initialised = false;
};
