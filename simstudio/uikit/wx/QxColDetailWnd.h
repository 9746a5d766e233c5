// The collision-detail dialog's window: the collision's values and the kernel's preview of it. Its
// logic (CQxColDetail) decides what it shows. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/QxColDetail.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>

class CQxPreview;
class wxStaticText;

class CQxColDetailWnd final : public CQxDialog, private IQxColDetailView {
public:
    // The application's side of the dialog: the message dialog over the kernel's messages and the
    // redraw of every view.
    struct Services {
        std::function<void()> showKernelMessages;
        std::function<void()> redrawAllViews;
    };

    CQxColDetailWnd(wxWindow* parent, IQxColDetailKernel& kernel, int decimals, Services services = {});
    ~CQxColDetailWnd() override;

    // Initialises the window for the collision and runs it modally; wxID_OK or wxID_CANCEL.
    int DoModal(long index);
    // OK and Cancel: the preview's kernel view is freed before the dialog ends.
    void EndDialog(int result);

    CQxPreview* Preview() const { return m_pPreview; }
    wxString ControlText(int id) const;

private:
    void SetCaption(const std::wstring& text) override;
    void SetControlText(int id, const std::wstring& text) override;
    void SetPreviewFlags(std::uint32_t flags) override;
    int InitPreview(long kind) override;
    int PreviewView() const override;
    void RunPreviewViewOperation() override;
    void StopPreviewRedraw() override;
    void ShowKernelMessages() override;
    void RedrawAllViews() override;

    CQxColDetail m_logic;
    Services m_services;
    CQxPreview* m_pPreview = nullptr;
    bool m_bEnded = false;
};
