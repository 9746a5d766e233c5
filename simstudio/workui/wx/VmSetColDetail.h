// The collision-detail dialog: the model's same-group collision table, one kind and unit at a time
// (VmSetColDetailModel), changed through the component picker. Include only from files built with
// the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmSetColDetailModel.h"

#include <functional>

class CQxListCellEvent;
class CQxListCtrlEx;
class wxCheckBox;
class wxChoice;

class CVmSetColDetail : public CQxDialog, private VmSetColDetailHost {
public:
    static constexpr int kTemplateId = 736;
    static constexpr int kChangeList = 1679;

    CVmSetColDetail(wxWindow* parent, VmModelCalls& kernel);
    ~CVmSetColDetail() override;

    void OnInitDialog();
    int DoModal();
    void OnKindChanged();
    void OnUnitChanged();
    void OnChangeList();
    void OnOK();

    // The picker, replaceable for tests; the dialog's own picker when empty.
    std::function<bool(long root, std::vector<std::int32_t>& ticked)> m_pickComponents;

    VmSetColDetailModel& Model() { return m_model; }
    wxChoice* KindBox() const { return m_pKinds; }
    wxChoice* UnitBox() const { return m_pUnits; }
    CQxListCtrlEx* NameList() const { return m_pNames; }

private:
    bool PickComponents(long root, std::vector<std::int32_t>& ticked) override;
    void SyncUnits();
    void SyncList();
    void OnCellInfo(CQxListCellEvent& event);

    VmModelCalls& m_kernel;
    VmSetColDetailModel m_model;
    wxChoice* m_pKinds = nullptr;
    wxChoice* m_pUnits = nullptr;
    CQxListCtrlEx* m_pNames = nullptr;
    wxCheckBox* m_pCheck = nullptr;
};
