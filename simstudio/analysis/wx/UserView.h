// The modal user views dialog. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/UserViewModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>

class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class CUserView : public CQxDialog {
public:
    // `refreshViewCombos` is the main window's refill of the bars' view combo boxes after OK.
    CUserView(wxWindow* parent, UserViewCalls& kernel, bool imageVariant, std::function<void()> refreshViewCombos);
    // Runs the dialog for the channel's view.
    virtual int DoModalForChannel(long channel);
    // The table of the channel's views from the kernel, shown in the list.
    void InitForChannel(long channel);
    UserViewModel& Model() { return m_model; }

    void OnDeleteAll();
    void OnDelete();
    void OnAddView();
    void OnMoveUp() { MoveItem(true); }
    void OnMoveDown() { MoveItem(false); }
    void OnColumnClick();
    void OnOK();
    std::vector<std::size_t> SelectedRows() const;

private:
    void FillList();
    void FitColumn();
    void SelectOnly(long row);
    void MoveItem(bool up);

    UserViewModel m_model;
    std::function<void()> m_refresh;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
};
