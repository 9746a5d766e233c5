// The machine-coordinate dialog: the model's three machine-axis angles with a preview of the
// machine triad turned against the global one (VmMchCoordModel). Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmMchCoordModel.h"

#include <array>

class CQxEdit;
class CQxPreview;

class CVmMchCoord : public CQxDialog, private VmMchCoordHost {
public:
    static constexpr int kTemplateId = 732;
    static constexpr int kPreviewId = 1441;

    CVmMchCoord(wxWindow* parent, VmModelCalls& kernel, int decimals);
    ~CVmMchCoord() override;

    void OnInitDialog();
    int DoModal();
    void OnCommitted(int editId);
    void OnOK();
    void OnCancel();

    CQxEdit* AngleEdit(int axis) const { return m_edits[axis]; }
    CQxPreview* Preview() const { return m_pPreview; }

private:
    int PreviewView() const override;
    void FitPreview() override;
    void InvalidatePreview() override;
    void StopPreviewRedraw() override;
    std::array<std::wstring, 3> EditTexts() const;
    void Finish(int code);

    VmMchCoordModel m_model;
    std::array<CQxEdit*, 3> m_edits{};
    CQxPreview* m_pPreview = nullptr;
    bool m_ended = false;
};
