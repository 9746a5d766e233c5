/*
 * Lists the children of a view area and applies a button's action to the selected rows. Fill
 * copies the area's join-order list into m_listed and adds one list row for each entry, so a row
 * number is an index into m_listed; Selected and Select depend on that match. The buttons arrive
 * in OnButton, which calls the action methods, and these work through the area and its children.
 * UpdateButtons has to run after each change of the selection, whether made by the user or by
 * code.
 */
#include "simstudio/uikit/wx/QxWindowsManagerDialog.h"

#include "simstudio/uikit/wx/QxViewArea.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <algorithm>

CQxWindowsManagerDialog::CQxWindowsManagerDialog(wxWindow* parent, CQxViewArea* area, bool showHelp)
    : wxDialog(parent, wxID_ANY, "Windows", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_area(area), m_bShowHelp(showHelp) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListBox(this, kIdList, wxDefaultPosition, wxSize(260, 200), 0, nullptr, wxLB_EXTENDED);
    row->Add(m_pList, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
    } kButtons[] = {{kIdActivate, "&Activate"},
                    {wxID_OK, "&OK"},
                    {kIdCloseWindows, "&Close Window(s)"},
                    {kIdCascade, "C&ascade"},
                    {kIdTileHorizontally, "Tile &Horizontally"},
                    {kIdTileVertically, "Tile &Vertically"},
                    {kIdMinimize, "&Minimize"},
                    {kIdHelp, "&Help"}};
    for (const auto& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.label);
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    }
    // Hidden before SetSizerAndFit, since a sizer leaves hidden windows out of the fitted size.
    FindWindow(kIdHelp)->Show(m_bShowHelp);
    row->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(row);
    Bind(wxEVT_BUTTON, &CQxWindowsManagerDialog::OnButton, this);
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ActivateSelected(); });
    Fill();
    if (m_area != nullptr) {
        // Without children GetActiveChild gives null, which is not in the list, and nothing is
        // selected.
        const auto active = std::find(m_listed.begin(), m_listed.end(), m_area->GetActiveChild());
        if (active != m_listed.end()) Select({static_cast<std::size_t>(active - m_listed.begin())});
    }
}

CQxWindowsManagerDialog::~CQxWindowsManagerDialog() = default;

void CQxWindowsManagerDialog::Fill() {
    m_listed = m_area != nullptr ? m_area->ChildrenInJoinOrder() : std::vector<CQxAreaChild*>{};
    m_pList->Clear();
    for (const CQxAreaChild* child : m_listed)
        m_pList->Append(child->GetTitle());
    UpdateButtons();
}

std::vector<CQxAreaChild*> CQxWindowsManagerDialog::Selected() const {
    std::vector<CQxAreaChild*> selected;
    wxArrayInt rows;
    m_pList->GetSelections(rows);
    for (const int row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < m_listed.size()) selected.push_back(m_listed[static_cast<std::size_t>(row)]);
    return selected;
}

void CQxWindowsManagerDialog::Select(const std::vector<std::size_t>& rows) {
    m_pList->DeselectAll();
    for (const std::size_t row : rows)
        if (row < m_listed.size()) m_pList->SetSelection(static_cast<int>(row));
    // Selecting from code sends no list box event, so the buttons are updated here.
    UpdateButtons();
}

void CQxWindowsManagerDialog::UpdateButtons() {
    wxArrayInt rows;
    const int selected = m_pList->GetSelections(rows);
    FindWindow(kIdActivate)->Enable(selected == 1);
    FindWindow(wxID_OK)->Enable(true);
    for (const int id : {kIdCloseWindows, kIdCascade, kIdTileHorizontally, kIdTileVertically, kIdMinimize})
        FindWindow(id)->Enable(selected > 0);
}

void CQxWindowsManagerDialog::ActivateSelected() {
    const std::vector<CQxAreaChild*> selected = Selected();
    if (selected.size() == 1) {
        // Only a minimised child is restored: Restore would also take a maximised one back to
        // normal. With no row or several selected the dialog just ends.
        if (selected.front()->IsIconized()) selected.front()->Restore();
        selected.front()->Activate();
    }
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void CQxWindowsManagerDialog::CloseSelected() {
    for (CQxAreaChild* child : Selected())
        child->Close();
    // A closed child has left the area by now, so the new list lacks it, while one whose close was
    // refused is still listed.
    Fill();
}

void CQxWindowsManagerDialog::MinimizeSelected() {
    for (CQxAreaChild* child : Selected())
        child->Iconize(true);
    UpdateButtons();
}

void CQxWindowsManagerDialog::KeepOnlySelected() {
    const std::vector<CQxAreaChild*> selected = Selected();
    // Cascade and Tile pass over minimised children, so minimising the rest limits them to the
    // selected ones. A maximised selected child goes back to normal here too.
    for (CQxAreaChild* child : m_listed) {
        if (std::find(selected.begin(), selected.end(), child) != selected.end())
            child->Restore();
        else
            child->Iconize(true);
    }
}

void CQxWindowsManagerDialog::CascadeSelected() {
    // With nothing selected KeepOnlySelected would minimise every listed child, so this returns
    // first.
    if (Selected().empty() || m_area == nullptr) return;
    KeepOnlySelected();
    m_area->Cascade();
}

void CQxWindowsManagerDialog::TileSelected(wxOrientation orientation) {
    if (Selected().empty() || m_area == nullptr) return;
    KeepOnlySelected();
    m_area->Tile(orientation);
}

void CQxWindowsManagerDialog::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
    case kIdActivate:
    case wxID_OK:
        ActivateSelected();
        return;
    case kIdCloseWindows:
        CloseSelected();
        return;
    case kIdMinimize:
        MinimizeSelected();
        return;
    case kIdCascade:
        CascadeSelected();
        return;
    case kIdTileHorizontally:
        TileSelected(wxHORIZONTAL);
        return;
    case kIdTileVertically:
        TileSelected(wxVERTICAL);
        return;
    default:
        // Ids without a case, such as help, go on to the next handler.
        event.Skip();
    }
}
