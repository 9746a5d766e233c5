/*
 * Shows the components in a tree and lets the user choose one, or tick several when multiple
 * choice is on. VmCompSelectModel does the filling and collecting. It works on the tree and
 * reaches the ticks through this dialog, which keeps them as the tree items' state images. DoModal
 * gives the model its start ids, OnInitDialog opens it, and OnOK has it take the result before the
 * dialog closes.
 */
#include "simstudio/workui/wx/VmCompSelect.h"

#include "platform/Utf8.h"
#include "simstudio/workui/wx/VmTreeCtrl.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/dcmemory.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// The unticked (0) and ticked (1) state images.
wxBitmap CheckBitmap(wxWindow* window, bool on) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(1, 1, 14, 14),
                                         on ? static_cast<int>(wxCONTROL_CHECKED) : 0);
    // The bitmap must be released from the drawing context before it is handed on, since a bitmap
    // still selected there cannot be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

CVmCompSelect::CVmCompSelect(wxWindow* parent, VmModelCalls& kernel, bool multiple)
    : CQxDialog(kTemplateId, parent) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pTree = new CVmTreeCtrl(kernel);
    m_pTree->Create(this, wxID_ANY, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    m_pTree->SetMinSize(wxSize(280, 320));
    sizer->Add(m_pTree, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_pOk = new wxButton(this, wxID_OK);
    buttons->Add(m_pOk, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // The model keeps working with the tree and this dialog's ticks, so it is made only after the
    // tree has been created.
    m_model =
        std::make_unique<VmCompSelectModel>(m_pTree->Model(), *m_pTree, static_cast<VmTreeChecks&>(*this));
    m_model->m_multiple = multiple ? 1 : 0;
    m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CVmCompSelect::OnSelChanged, this);
    m_pTree->Bind(wxEVT_TREE_STATE_IMAGE_CLICK, &CVmCompSelect::OnStateClick, this);
    m_pOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
}

CVmCompSelect::~CVmCompSelect() {
    // The tree is destroyed by the base class, after this class's own members are gone. Selection
    // changes it reports while its items go must no longer reach OnSelChanged.
    m_pTree->Unbind(wxEVT_TREE_SEL_CHANGED, &CVmCompSelect::OnSelChanged, this);
}

void CVmCompSelect::OnInitDialog() {
    if (m_model->m_multiple != 0) {
        m_pStates = std::make_unique<wxImageList>(16, 16, true, 2);
        // The order matters: index 0 is the unticked image and index 1 the ticked one, as
        // IsChecked and SetChecked expect.
        m_pStates->Add(CheckBitmap(m_pTree, false));
        m_pStates->Add(CheckBitmap(m_pTree, true));
        // SetStateImageList does not take ownership, so m_pStates holds the images for the dialog.
        m_pTree->SetStateImageList(m_pStates.get());
    }
    m_model->Open();
    // An item without a state shows no check box. Items that Open left that way become unticked,
    // while those that already have a state keep it.
    if (m_model->m_multiple != 0)
        for (VmTreeItem item : m_model->PreOrder())
            if (m_pTree->GetItemState(CVmTreeCtrl::ToId(item)) == wxTREE_ITEMSTATE_NONE)
                m_pTree->SetItemState(CVmTreeCtrl::ToId(item), 0);
    m_pTree->SetFocus();
    const wxTreeItemId selected = m_pTree->GetSelection();
    // With nothing selected the button stays enabled; otherwise the selected component decides, as
    // in OnSelChanged.
    m_pOk->Enable(!selected.IsOk() || VmCompSelectModel::OkEnabled(m_pTree->ComponentOf(selected)));
}

int CVmCompSelect::DoModal(long initialId, long rootId) {
    // The start ids must be set first, because OnInitDialog opens the model with them.
    m_model->SetStart(initialId, rootId);
    OnInitDialog();
    return ShowModal();
}

void CVmCompSelect::OnOK() {
    m_model->Ok();
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

bool CVmCompSelect::IsChecked(VmTreeItem item) const {
    return m_pTree->GetItemState(CVmTreeCtrl::ToId(item)) == 1;
}

void CVmCompSelect::SetChecked(VmTreeItem item, bool on) {
    m_pTree->SetItemState(CVmTreeCtrl::ToId(item), on ? 1 : 0);
}

// Follows the selection with the OK button. An event without a valid item leaves the button as it
// is.
void CVmCompSelect::OnSelChanged(wxTreeEvent& event) {
    if (event.GetItem().IsOk())
        m_pOk->Enable(VmCompSelectModel::OkEnabled(m_pTree->ComponentOf(event.GetItem())));
}

// A click on the check box flips the tick without using the selection; a click that yields no item
// is ignored.
void CVmCompSelect::OnStateClick(wxTreeEvent& event) {
    const VmTreeItem item = CVmTreeCtrl::FromId(event.GetItem());
    if (item != 0) SetChecked(item, !IsChecked(item));
}
