// The component picker: a tree of the model's own components with one chosen item or, with multiple
// choice, ticked items (VmCompSelectModel). Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmCompSelectModel.h"

#include <memory>

class CVmTreeCtrl;
class VmModelCalls;
class wxButton;
class wxImageList;
class wxTreeEvent;

class CVmCompSelect : public CQxDialog, private VmTreeChecks {
public:
    static constexpr int kTemplateId = 712;

    // `multiple` shows check boxes; set the model's ticked ids before opening.
    CVmCompSelect(wxWindow* parent, VmModelCalls& kernel, bool multiple = false);
    ~CVmCompSelect() override;

    // A negative initial id opens the whole model on its first component.
    int DoModal(long initialId, long rootId);
    // Fills the dialog without running it; the first part of DoModal.
    void OnInitDialog();
    void OnOK();

    VmCompSelectModel& Model() { return *m_model; }
    CVmTreeCtrl* Tree() const { return m_pTree; }
    wxButton* OkButton() const { return m_pOk; }
    bool IsChecked(VmTreeItem item) const override;
    void SetChecked(VmTreeItem item, bool on) override;

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnStateClick(wxTreeEvent& event);

    CVmTreeCtrl* m_pTree = nullptr;
    wxButton* m_pOk = nullptr;
    std::unique_ptr<wxImageList> m_pStates;
    std::unique_ptr<VmCompSelectModel> m_model;
};
