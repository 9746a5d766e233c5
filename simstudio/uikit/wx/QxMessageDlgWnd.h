// The window of the simulation message dialog: the icon of the severity, the list of messages, the
// current message's source line and origin, and the buttons that answer OK, cancel or close the
// program. The dialog's logic (CQxMessageDlg) decides what it shows. Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/uikit/QxMessageDlg.h"
#include "simstudio/uikit/wx/QxColDetailWnd.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <memory>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxButton;
class wxImageList;
class wxListEvent;
class wxStaticBitmap;
class wxStatusBar;
class wxTextCtrl;

class CQxMessageDlgWnd final : public CQxDialog {
public:
    static constexpr int kTemplateId = 570;
    static constexpr int kIconId = 2142;
    static constexpr int kListId = 1971;
    static constexpr int kDetailId = 1022;

    // Lays out the window for the dialog as its entry point prepared it; ShowModal runs it.
    CQxMessageDlgWnd(wxWindow* parent, CQxMessageDlg& dialog);
    ~CQxMessageDlgWnd() override;

    CQxListCtrlEx* List() const { return m_pList; }
    wxTextCtrl* DetailEdit() const { return m_pDetail; }
    wxStatusBar* StatusBar() const { return m_pStatus; }
    wxButton* Button(int id) const;
    // The Escape key and the close box: the dialog's Escape answer.
    void Escape();

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnRowSelected(wxListEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void ShowCurrent();
    void FitColumns();

    CQxMessageDlg& m_dialog;
    std::unique_ptr<wxImageList> m_pIcons;
    wxStaticBitmap* m_pIcon = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
    wxTextCtrl* m_pDetail = nullptr;
    wxStatusBar* m_pStatus = nullptr;
};

// Runs the dialog's window modally over the window that `parent` names when asked (none: no parent).
class CQxMessageDlgWxView final : public IQxMessageDlgView {
public:
    explicit CQxMessageDlgWxView(std::function<wxWindow*()> parent) : m_parent(std::move(parent)) {}
    int RunModal(CQxMessageDlg& dialog) override;
    // The kernel and application services of the collision-detail dialog that the detail button
    // opens over the message window; without a kernel the button opens nothing.
    void SetColDetail(IQxColDetailKernel* kernel, int decimals, CQxColDetailWnd::Services services = {}) {
        m_pColKernel = kernel;
        m_nColDecimals = decimals;
        m_colServices = std::move(services);
    }

private:
    std::function<wxWindow*()> m_parent;
    IQxColDetailKernel* m_pColKernel = nullptr;
    int m_nColDecimals = 3;
    CQxColDetailWnd::Services m_colServices;
};
