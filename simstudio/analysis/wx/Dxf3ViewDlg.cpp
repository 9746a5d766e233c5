/*
 * Runs two dialogs of the DXF display window: a modeless list of placements and a modal
 * base-circle form. Key presses and cell edits in the list go to the model, and the list is then
 * repainted from it. The model reaches the program through the nested Host, which forwards to the
 * owning display dialog and its environment; the base-circle form borrows the same Host. On OK the
 * owner takes the placements over first, and only then does the window end itself and queue the
 * call that shows the owner again.
 */
#include "simstudio/analysis/wx/Dxf3ViewDlg.h"

#include "simstudio/analysis/wx/DxfDisplayDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The string table delivers UTF-8, so the text is widened before it becomes a wxString; building
// it straight from the bytes would depend on the current locale.
wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}


} // namespace

// ---------------------------------------------------------------- host

void CDxfDisplay3View::Host::RedrawViews() {
    // A short-lived DxfEnvHost is built over the owner's environment for the call. It supplies the
    // fallback for a callback that is not set, so the forwarders here need no test of their own.
    DxfEnvHost(m_dialog.m_owner->Env()).RedrawViews();
}
void CDxfDisplay3View::Host::RepaintViewWindows() {
    DxfEnvHost(m_dialog.m_owner->Env()).RepaintViewWindows();
}
bool CDxfDisplay3View::Host::SelectWorkCoordinate(DxfPoint& offset, DxfPoint& rotation) {
    return DxfEnvHost(m_dialog.m_owner->Env()).SelectWorkCoordinate(offset, rotation);
}
std::uint32_t CDxfDisplay3View::Host::RunningJobWord() const {
    return DxfEnvHost(m_dialog.m_owner->Env()).RunningJobWord();
}
std::uint32_t CDxfDisplay3View::Host::InteractionModeWord() const {
    return DxfEnvHost(m_dialog.m_owner->Env()).InteractionModeWord();
}
long CDxfDisplay3View::Host::CommandLineRunMode() const {
    return DxfEnvHost(m_dialog.m_owner->Env()).CommandLineRunMode();
}
void CDxfDisplay3View::Host::MessageBox(std::uint32_t id) {
    // The box is modal with this dialog as its parent, so the call returns after the user has
    // dismissed it.
    wxMessageDialog(&m_dialog, Text(id), "simstudio", wxOK | wxICON_ERROR).ShowModal();
}
void CDxfDisplay3View::Host::ShowMessageDialog() {
    if (m_dialog.m_owner->Env().showMessageDialog) m_dialog.m_owner->Env().showMessageDialog();
}
void CDxfDisplay3View::Host::ViewNormal(int layer) {
    // Goes to the owner rather than the environment, because the display dialog's model carries
    // out this command.
    m_dialog.m_owner->ViewNormal(layer);
}

// ---------------------------------------------------------------- the dialog

CDxfDisplay3View::CDxfDisplay3View(CDxfDisplay* parent)
    : CQxDialog(kTemplateId, parent), m_owner(parent), m_host(*this),
      m_model(*parent->Env().kernel, m_host, parent->Model().Clipboard(), parent->Env().decimals) {
    // By now m_owner, m_host and m_model exist, in that order of declaration. The order matters:
    // the model is built with m_host, and its other arguments come from the parent, including the
    // parent's clipboard, which lets planes be copied between the two dialogs.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_pBaseCircle = new wxButton(this, kBaseCircle, Text(1896));
    m_pCaption = new wxStaticText(this, kCaption, Text(1981));
    top->Add(m_pBaseCircle, 0, wxRIGHT, 8);
    top->Add(m_pCaption, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(top, 0, wxALL, 4);
    m_pList = new CQxListCtrlEx(this, kList, wxLC_HRULES | wxLC_VRULES);
    m_pList->SetMinSize(wxSize(320, 140));
    m_pList->SetBackgroundColour(*wxWHITE);
    m_pList->EnableCheckBoxes();
    m_pList->AppendColumn(Text(20295), wxLIST_FORMAT_LEFT, 55);
    m_pList->AppendColumn(Text(20226), wxLIST_FORMAT_LEFT, 100);
    // With the two columns above this makes five, the number SizeColumns sets; a further column
    // needs both places changed.
    for (const char* axis : {"X", "Y", "Z"})
        m_pList->AppendColumn(axis, wxLIST_FORMAT_LEFT, 50);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // The first callback repaints the whole list after a change, not just the row concerned; the
    // second starts the editor that suits the cell.
    DxfBindLayerList(
        *this, m_pList, m_model, [this](long) { m_pList->Refresh(); },
        [this](long row, long column) { EditCell(row, column); });
    // The plane commands by key: Delete zero, Ctrl+C copy, Ctrl+V paste, Ctrl+A show all, Ctrl+H
    // hide all, Ctrl+S show the selected only, Ctrl+N view normal.
    m_pList->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        // A list key event carries no modifier state, so the Control key is read from the
        // keyboard. The tests run in sequence and a key that matches none leaves command at 0; it
        // is then skipped, so that the list keeps its own handling of arrows and the like.
        const bool control = wxGetKeyState(WXK_CONTROL);
        const int key = e.GetKeyCode();
        int command = 0;
        if (key == WXK_DELETE) command = DxfCommand::kZero;
        if (control && key == 'C') command = DxfCommand::kCopy;
        if (control && key == 'V') command = DxfCommand::kPaste;
        if (control && key == 'A') command = DxfCommand::kShowAll;
        if (control && key == 'H') command = DxfCommand::kHideAll;
        if (control && key == 'S') command = DxfCommand::kShowSelectedOnly;
        if (control && key == 'N') command = DxfCommand::kViewNormal;
        if (command != 0) OnPlaneCommand(command);
        else e.Skip();
    });
    m_pBaseCircle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunBaseCircle(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    // The model is opened before the first refresh, which takes the row count and the enabled
    // state from it.
    m_model.Open();
    Refresh3View();
}

CDxfDisplay3View::~CDxfDisplay3View() {
    // The list's cells are read from m_model. Left to the base class, the list would be destroyed
    // after the members, so it is deleted here while the model still exists.
    delete m_pList;
}

void CDxfDisplay3View::SizeColumns() {
    const std::vector<int> widths = Dxf3ViewModel::ColumnWidths(DxfListUsableWidth(m_pList));
    for (int c = 0; c < 5; ++c)
        m_pList->SetColumnWidth(c, widths[static_cast<size_t>(c)]);
}

void CDxfDisplay3View::Refresh3View() {
    // The model is refreshed first, since the row count and the enabled state read below depend on
    // it.
    m_model.Refresh();
    m_pList->SetItemCount(m_model.RowCount());
    m_pBaseCircle->Enable(true);
    m_pCaption->Enable(true);
    m_pList->Enable(m_model.ListEnabled());
    SizeColumns();
    m_pList->Refresh();
}

void CDxfDisplay3View::EditCell(long row, long column) {
    // A negative row means that no row was hit. The model can also refuse edits, and then neither
    // editor opens.
    if (row < 0 || !m_model.MayEdit()) return;
    const DxfCell cell = m_model.Cell(static_cast<int>(row), static_cast<int>(column));
    if (cell.editor == DxfCell::Edit) {
        m_pList->BeginEditCell(row, column, 0);
    } else if (cell.editor == DxfCell::DropList) {
        wxMenu menu;
        const std::vector<std::wstring>& choices = m_model.LayerChoices();
        // Menu ids are the index plus one: the third choice has id 3 and is read back as
        // choices[2]. An empty name is shown as a space because wxWidgets does not accept an empty
        // label for an ordinary item, while the model still receives the empty string.
        for (size_t i = 0; i < choices.size(); ++i)
            menu.Append(static_cast<int>(i) + 1, choices[i].empty() ? wxString(" ") : wxString(choices[i]));
        const int chosen = GetPopupMenuSelectionFromUser(menu);
        if (chosen == wxID_NONE || chosen < 1) return;
        // The chosen text is written to column 1, whichever column the drop list was opened from.
        m_model.EditCell(static_cast<int>(row), 1, choices[static_cast<size_t>(chosen - 1)]);
        m_pList->Refresh();
    }
}

void CDxfDisplay3View::OnPlaneCommand(int id) {
    // The model answers false when the command calls for no repaint, and the list is then left as
    // it is.
    if (!m_model.Command(id, DxfSelectedRows(m_pList))) return;
    m_pList->Refresh();
}

void CDxfDisplay3View::RunBaseCircle() {
    // The form lives on the stack for the length of ShowModal and shares m_host, so its messages
    // also appear over this dialog. Any result other than OK skips the refresh below.
    CDxfBaseCircle dialog(this, *m_owner->Env().kernel, m_host, m_owner->Env().decimals);
    if (dialog.ShowModal() != wxID_OK) return;
    Refresh3View();
    // The display lists are updated before the views are asked to redraw, not after.
    m_owner->Env().kernel->UpdateDisplayLists();
    m_host.RedrawViews();
}

void CDxfDisplay3View::End() {
    // Destroy may leave the object alive until the event loop is idle, so a second OK, Cancel or
    // close event can still arrive; the flag makes it do nothing.
    if (m_ended) return;
    m_ended = true;
    // The owner is copied to a local so that the queued call does not reach through this dialog,
    // which may be gone by the time it runs.
    CDxfDisplay* owner = m_owner;
    // The display dialog shows itself again once this window is gone (message 11134).
    owner->CallAfter([owner] { owner->CloseChildDialogs(); });
    Destroy();
}

void CDxfDisplay3View::OnOk() {
    if (m_ended) return;
    // This has to come before End: the owner ignores the request once its pointer to this dialog
    // is cleared.
    m_owner->TakeThreeView();
    End();
}

void CDxfDisplay3View::OnCancel() {
    End();
}

// ---------------------------------------------------------------- base circle

CDxfBaseCircle::CDxfBaseCircle(wxWindow* parent, DxfDisplayCalls& kernel, Dxf3ViewHost& host, int decimals)
    : CQxDialog(kTemplateId, parent), m_model(kernel, host, decimals) {
    Create(kTemplateId, parent, Text(1981));
    // Opened before the controls are made, because the layer names and the initial texts below are
    // read from the model.
    m_model.Open();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->Add(new wxStaticText(this, 1989, "XY " + Text(20226)), 0, wxALIGN_CENTER_VERTICAL);
    m_pLayer = new wxChoice(this, 1991);
    for (const std::wstring& name : m_model.LayerNames())
        m_pLayer->Append(wxString(name));
    // A negative layer leaves the choice with no selection, which TryOk hands back to the model as
    // -1.
    if (m_model.Layer() >= 0) m_pLayer->SetSelection(m_model.Layer());
    grid->Add(m_pLayer, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, 1982, Text(1982)), 0, wxALIGN_CENTER_VERTICAL);
    m_pDiameter = new CQxEdit(this, 1984, wxString(m_model.DiameterText()));
    grid->Add(m_pDiameter, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, 1983, Text(337)), 0, wxALIGN_CENTER_VERTICAL);
    m_pColour = new CQxEdit(this, 1985, wxString(m_model.ColourText()));
    grid->Add(m_pColour, 1, wxEXPAND);
    sizer->Add(grid, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

// The raw texts go to the model, which decides whether they are accepted. On false nothing is
// closed, so the user can correct the entries and press OK again.
bool CDxfBaseCircle::TryOk() {
    const int layer = m_pLayer->GetSelection();
    if (!m_model.Ok(layer == wxNOT_FOUND ? -1 : layer, m_pDiameter->GetValue().ToStdWstring(),
                    m_pColour->GetValue().ToStdWstring()))
        return false;
    // EndModal is valid just for a dialog running modally; otherwise the return code alone is set.
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);
    return true;
}
