// The component shape dialog: the kernel's current component's shape in the embedded shape
// selection, handed back as a shape pack (VmCompShapeModel). Include only from files built with the
// toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmCompShapeModel.h"

#include <functional>

class wxButton;

class CVmCompShape : public CQxDialog, private VmCompShapeHost {
public:
    static constexpr int kTemplateId = 412;
    static constexpr std::uint32_t kTitleString = 1855;

    CVmCompShape(wxWindow* parent, VmModelCalls& kernel, std::function<void()> showMessages);
    ~CVmCompShape() override;

    void OnInitDialog();
    int DoModal();
    void OnOK();
    void OnCancel();

    VmCompShapeModel& Model() { return m_model; }
    wxButton* OkButton() const { return m_pOk; }

private:
    void* HostWindow() override { return static_cast<wxWindow*>(this); }
    void ShowMessageDialog() override;
    void Finish(int code);

    VmCompShapeModel m_model;
    std::function<void()> m_showMessages;
    wxButton* m_pOk = nullptr;
    bool m_ended = false;
};
