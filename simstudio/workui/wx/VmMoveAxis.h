// The modeless manual axis-move dialog: the model's axes with their values, a grid with the jog
// steps and the current axis's definition, and the components of the current axis
// (VmMoveAxisModel). The machine-model pane owns it and destroys it. Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmMoveAxisModel.h"

#include <functional>
#include <memory>
#include <vector>

class CQxListCellEvent;
class CQxListCtrlEx;
class CQxListNotifyEvent;
class CQxPropertyGridCtrl;
class VmModelCalls;
class wxListEvent;
class wxPGProperty;
class wxPropertyGridEvent;

// What the dialog asks of the pane that opened it.
struct VmMoveAxisOwner {
    std::function<void(unsigned message, long wParam)> post;
    std::function<void()> redrawViews;
    std::function<void()> refreshMessagePane;
    std::function<void()> close;
};

class CVmMoveAxis : public CQxDialog, private VmMoveAxisHost {
public:
    static constexpr int kTemplateId = 703;
    static constexpr int kAxisList = 2331;
    static constexpr int kCompList = 2071;
    static constexpr int kAllZero = 2179;
    static constexpr int kZero = 1086;
    static constexpr int kMinus = 2058;
    static constexpr int kPlus = 2057;
    static constexpr int kAddComp = 1524;
    static constexpr int kRemoveComp = 1101;

    CVmMoveAxis(VmModelCalls& kernel, VmMoveAxisOwner owner);
    ~CVmMoveAxis() override;

    // Creates the modeless window over `parent` and fills it; false when the window or its grid
    // cannot be made.
    bool Create(wxWindow* parent);

    VmMoveAxisModel& Model() { return m_model; }
    CQxListCtrlEx* AxisList() const { return m_pAxes; }
    CQxListCtrlEx* ComponentList() const { return m_pComps; }
    CQxPropertyGridCtrl* Grid() const { return m_pGrid; }
    // The grid's property of the model's item at `index`.
    wxPGProperty* PropertyOf(int index) const;
    // The buttons, the close routine and a grid change, as the window runs them.
    void OnButton(int id);
    void OnClose();
    void OnGridChanged(wxPGProperty* property);

    // A component picker for the add button, for tests; the dialog's own when empty.
    std::function<bool(long& id)> m_pickComponent;

private:
    // VmMoveAxisHost
    void PostToOwner(unsigned message, long wParam) override;
    void RedrawViews() override;
    void RefreshMessagePane() override;
    void InvalidateAxisList() override;
    void ShowComponentRows(int rows, int select) override;
    bool AskYesNo(const std::wstring& text) override;
    bool PickComponent(long& id) override;
    void CloseByOwner() override;

    void BuildGrid();
    void SyncGrid();
    void TakeValues(wxPGProperty* property);
    void FitColumns();
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);
    void OnRowClick(wxListEvent& event);
    void OnAxisKey(wxListEvent& event);

    VmModelCalls& m_kernel;
    VmMoveAxisOwner m_owner;
    VmMoveAxisModel m_model;
    CQxListCtrlEx* m_pAxes = nullptr;
    CQxListCtrlEx* m_pComps = nullptr;
    CQxPropertyGridCtrl* m_pGrid = nullptr;
    std::vector<wxPGProperty*> m_properties;
    bool m_closing = false;
};
