/*
 * Hosts the assembly dialog's controls and passes the user's actions to the model, which drives
 * the display through the AssemblyView methods. Rows are matched by position: m_rows holds the
 * tree item of each row, so the tree and this list must be cleared and filled together. While the
 * code itself changes the tree, m_bSelecting mutes the selection events so that they do not reach
 * the model as user choices. The constructor only creates and binds the controls; the model starts
 * in OnInitDialog and is told of the end in the destructor.
 */
#include "simstudio/analysis/wx/AssemblyDlg.h"

#include "simstudio/analysis/wx/CalcDialogControls.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudiores/ToolBarsMenus.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

using namespace assembly_ids;

namespace {

constexpr int kTreeBitmap = 603;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kWindowMessagePick = 3124;
constexpr std::uint32_t kViewOperationFlag = 0x10000;

} // namespace

// The model receives this object as its view while no control exists yet, so its start, which can
// call back into the view, has to wait for OnInitDialog.
CAssem::CAssem(wxWindow* parent, AssemblyCalls& kernel, AssemblyHost& host, int mode, int decimals,
               int windowMessageType)
    : CQxDialog(kTemplate, parent), m_model(kernel, host, *this, mode, decimals) {
    Create(kTemplate, parent, CalcText(m_model.TitleId()));
    m_pTree = new wxTreeCtrl(this, kTree, wxDefaultPosition, wxSize(260, 240),
                             wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_NO_LINES | wxTR_DEFAULT_STYLE);
    // The hidden root serves only as parent of the rows, which makes the tree a flat list.
    m_pTree->AddRoot(wxString());
    m_pPreview = new CQxPreview(this, kPreview, wxDefaultPosition, wxSize(300, 240));
    auto* edits = new wxFlexGridSizer(2, 2, 4);
    const int editIds[4] = {kX, kY, kZ, kAngle};
    const char* names[4] = {"X", "Y", "Z", "A"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new CQxEdit(this, editIds[i]);
        edit->m_mode = CQxEdit::kModeNumber;
        edit->m_decimalCount = decimals;
        edits->Add(new wxStaticText(this, wxID_ANY, names[i]), 0, wxALIGN_CENTER_VERTICAL);
        edits->Add(edit, 1, wxEXPAND);
    }
    m_pPointButton = new CQxPointMenuButton(this, kPointButton, CalcText(20333));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_pTree, 1, wxEXPAND | wxALL, 2);
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listButtons->Add(new wxButton(this, kAdd, CalcText(1524)), 0, wxALL, 2);
    listButtons->Add(new wxButton(this, kDelete, CalcText(1101)), 0, wxALL, 2);
    left->Add(listButtons, 0);
    left->Add(edits, 0, wxEXPAND | wxALL, 2);
    left->Add(m_pPointButton, 0, wxALL, 2);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 0, wxEXPAND);
    if (m_pPreview) top->Add(m_pPreview, 1, wxEXPAND | wxALL, 2);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, kInfo, CalcText(20137)), 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    bottom->Add(new wxButton(this, wxID_OK, CalcText(20404)), 0, wxALL, 2);
    bottom->Add(new wxButton(this, wxID_CANCEL, CalcText(m_model.CancelTextId())), 0, wxALL, 2);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(bottom, 0, wxEXPAND);
    SetSizerAndFit(all);
    // Without an escape id wxWidgets does not turn Escape into a Cancel click; the key hook below
    // routes it to OnCancelButton instead.
    SetEscapeId(wxID_NONE);

    m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CAssem::OnSelChanged, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_MENU, &CAssem::OnContextMenu, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& e) {
        const int row = RowOf(e.GetItem());
        // The model's list is indexed with the tree's row, so both must hold the same entries in
        // the same order.
        if (row >= 0) m_model.EditItem(m_model.Rows()[static_cast<std::size_t>(row)]);
    });
    // Command events travel up from child to parent, so one handler on the dialog serves all four
    // fields, and the id test ignores any other edit.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        const int id = e.GetId();
        if (id == kX || id == kY || id == kZ || id == kAngle) m_model.ApplyPosition();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnCommand(kAdd); }, kAdd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnCommand(kDelete); }, kDelete);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        qxpos point{0, 0, 0};
        // When no point is resolved the model is not called, and the position stays as it is.
        if (m_pPointButton->ResolvePoint(&point, nullptr)) m_model.OnPointMenu(point.x, point.y, point.z);
    }, kPointButton);
    // OK, Cancel, the close box and Escape have explicit handlers, so the model is told before the
    // dialog ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            OnCancelButton();
        else
            e.Skip();
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        // A repaint of the dialog also invalidates the preview, and Skip leaves the dialog's own
        // painting to the default handling.
        if (m_pPreview) m_pPreview->Refresh(false);
        e.Skip();
    });
    if (windowMessageType != 0) {
        // The event type is known only at run time, so the tag is built from its number. The
        // event's int carries the window message, and anything but the pick is passed on.
        Bind(wxEventTypeTag<wxThreadEvent>(windowMessageType), [this](wxThreadEvent& e) {
            if (e.GetInt() == kWindowMessagePick)
                OnPreviewPick();
            else
                e.Skip();
        });
    }
}

CAssem::~CAssem() {
    // This body runs before the members and the wxWidgets base are destroyed, so the model can
    // still reach its view's data here.
    m_model.OnDestroyed();
}

int CAssem::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CAssem::OnInitDialog() {
    // A repeated call returns at once, so the model is not started twice.
    if (m_initialised) return true;
    m_initialised = true;
    m_pImages = std::make_unique<CQxImageList>();
    // SetImageList does not take ownership, so m_pImages has to keep the list alive. If the bitmap
    // fails to load, the tree has no list and AddTreeEntry adds rows without images.
    if (m_pImages->CreateFromResource(kTreeBitmap, 2, kWhite)) m_pTree->SetImageList(m_pImages.get());
    // Zero counts as success, and only then is the flag added. This precedes the model's start,
    // which can already ask for the preview.
    if (m_pPreview && m_pPreview->InitPreview(kPreviewKind) == 0) m_pPreview->m_nFlags |= kViewOperationFlag;
    m_model.OnInitDialog();
    return true;
}

void CAssem::OnOK() {
    m_model.OnOK();
    // EndModal is valid only inside a modal loop; otherwise just the return code is set, and the
    // window is not closed here.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CAssem::OnCancelButton() {
    m_model.OnCancel();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}

// Returns -1 for an item that is not a row, such as the invalid item of an event outside the rows.
int CAssem::RowOf(const wxTreeItemId& item) const {
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r] == item) return static_cast<int>(r);
    return -1;
}

void CAssem::OnSelChanged(wxTreeEvent& event) {
    if (m_bSelecting) return;
    const int row = RowOf(event.GetItem());
    if (row >= 0) m_model.OnSelectionChanged(row);
}

std::unique_ptr<wxMenu> CAssem::CreateContextMenu(bool ctrlDown) const {
    const AssemblyMenuState state = m_model.MenuState(ctrlDown);
    auto menu = std::make_unique<wxMenu>();
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(kMenu, 0)) {
        if (entry.IsSeparator()) {
            menu->AppendSeparator();
            continue;
        }
        // Ids go in less the offset, and OnContextMenu adds it back: command 32800 would be stored
        // as 12800 and return as 32800.
        menu->Append(entry.command - kMenuIdOffset, wxString::FromUTF8(simstudiores::CommandTip(entry.command)));
    }
    const auto grey = [&menu](int command, bool enabled) {
        // The lookup comes first because wxMenu::Enable asserts on an id that the menu does not
        // contain.
        if (menu->FindItem(command - kMenuIdOffset)) menu->Enable(command - kMenuIdOffset, enabled);
    };
    grey(kCmdPaste, state.pasteEnabled);
    grey(kCmdDelete, state.deleteEnabled);
    grey(kCmdCopy, state.copyEnabled);
    // This entry is appended only when the state asks for it, rather than being greyed like the
    // others.
    if (state.fourJigs) menu->Append(kCmdFourJigs - kMenuIdOffset, CalcText(kCmdFourJigs));
    return menu;
}

void CAssem::OnContextMenu(wxTreeEvent& event) {
    const int row = RowOf(event.GetItem());
    if (row >= 0) {
        // Selecting here is not muted, so a changed selection reaches the model through
        // OnSelChanged before CreateContextMenu asks for the menu state.
        m_pTree->SelectItem(event.GetItem());
    }
    std::unique_ptr<wxMenu> menu = CreateContextMenu(wxGetKeyState(WXK_CONTROL));
    const int item = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(wxGetMousePosition()));
    // wxID_NONE means the menu was dismissed without a choice.
    if (item != wxID_NONE) m_model.OnCommand(item + kMenuIdOffset);
}

void CAssem::OnPreviewPick() {
    int first = 0;
    // The model gets the first visible row along with the pick; 0 is used when nothing is visible.
    const wxTreeItemId visible = m_pTree->GetFirstVisibleItem();
    if (visible.IsOk()) first = std::max(0, RowOf(visible));
    m_model.OnPreviewPick(first);
}

void CAssem::ClearTree() {
    // Deleting the selected item can raise selection events, which must not reach the model while
    // the rows are being removed.
    m_bSelecting = true;
    m_pTree->DeleteChildren(m_pTree->GetRootItem());
    m_bSelecting = false;
    m_rows.clear();
}

void CAssem::AddTreeEntry(const std::wstring& label, long, int image) {
    // An image index of -1 means no image to wxWidgets.
    const bool images = m_pTree->GetImageList() != nullptr;
    m_rows.push_back(m_pTree->AppendItem(m_pTree->GetRootItem(), wxString(label), images ? image : -1, images ? image : -1));
}

void CAssem::SelectTreeRow(int row) {
    // A row outside the list is ignored, so a call with -1 leaves the selection alone.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_bSelecting = true;
    m_pTree->SelectItem(m_rows[static_cast<std::size_t>(row)]);
    m_pTree->EnsureVisible(m_rows[static_cast<std::size_t>(row)]);
    m_bSelecting = false;
}

void CAssem::SetTreeRowLabel(int row, const std::wstring& label) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_pTree->SetItemText(m_rows[static_cast<std::size_t>(row)], wxString(label));
}

void CAssem::FocusTree() {
    m_pTree->SetFocus();
}

// An empty result can mean an empty field, an unknown id or a control that is not a text field.
std::wstring CAssem::Text(int id) const {
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
    return edit ? edit->GetValue().ToStdWstring() : std::wstring();
}

void CAssem::SetText(int id, const std::wstring& text) {
    // ChangeValue raises no text event, so a value set by the model does not come back as an edit.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) edit->ChangeValue(wxString(text));
}

void CAssem::Enable(int id, bool enable) {
    if (wxWindow* window = FindWindow(id)) window->Enable(enable);
}

long CAssem::PreviewIndex() const {
    return m_pPreview ? m_pPreview->m_nViewIndex : -1;
}

void CAssem::FitPreview() {
    if (m_pPreview) m_pPreview->RunViewOperation(CQxPreview::FitOperation(m_pPreview->m_nKind, m_pPreview->m_nViewIndex), false);
}

void CAssem::RedrawPreview() {
    if (m_pPreview) m_pPreview->Refresh(false);
}

void CAssem::StopPreviewRedraw() {
    // wxWidgets counts nested Freeze calls, and the check keeps repeated calls from stacking.
    if (m_pPreview && !m_pPreview->IsFrozen()) m_pPreview->Freeze();
}
