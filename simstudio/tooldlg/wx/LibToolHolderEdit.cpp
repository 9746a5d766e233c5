/*
 * Pairs a number edit with a "..." button and hands the click to one selector function that every
 * instance shares. OnBrowse passes it the edit's number with the channel and mode, writes a chosen
 * number back and then tells the owner.
 */
#include "simstudio/tooldlg/wx/LibToolHolderEdit.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cwchar>

namespace {
// A function-local static is built on first use, so a selector can be installed even during
// another file's static initialisation.
HolderSelector& Selector() {
    static HolderSelector selector;
    return selector;
}
} // namespace

void SetHolderSelector(HolderSelector selector) {
    Selector() = std::move(selector);
}

CToolSelectHolderBrowseEdit::CToolSelectHolderBrowseEdit(wxWindow* parent, int editId)
    : wxPanel(parent, wxID_ANY) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pEdit = new wxTextCtrl(this, editId);
    m_pBrowse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_pBrowse->Enable(false);
    row->Add(m_pEdit, 1, wxEXPAND);
    row->Add(m_pBrowse, 0, wxLEFT, 2);
    SetSizer(row);
    m_pBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // The button follows the edit, which the owner enables and disables by its id.
    m_pBrowse->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(m_browseEnabled && m_pEdit->IsEnabled());
    });
}

void CToolSelectHolderBrowseEdit::EnableBrowseButton(bool enable) {
    m_browseEnabled = enable;
    m_pBrowse->Enable(enable && m_pEdit->IsEnabled());
}

void CToolSelectHolderBrowseEdit::OnBrowse() {
    if (!Selector() || !m_browseEnabled) return;
    // Text that is no number is passed as 0.
    const long current = std::wcstol(m_pEdit->GetValue().ToStdWstring().c_str(), nullptr, 10);
    const std::optional<long> chosen = Selector()(GetParent(), m_channel, current, m_mode);
    if (!chosen) return;
    // ChangeValue raises no text event, unlike SetValue, so the owner hears of the new number
    // through m_chosen. Cancel returned earlier and leaves the edit as it was.
    m_pEdit->ChangeValue(wxString::Format("%ld", *chosen));
    if (m_chosen) m_chosen(m_pEdit->GetId());
}
