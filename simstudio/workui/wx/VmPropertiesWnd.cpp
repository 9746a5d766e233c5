/*
 * Wires a tool bar, a tree and a property grid to one VmPaneModel and keeps what they show in step
 * with it. Commands go to the model first; SyncViews then copies its state back into the grid and
 * the axis box. Create has to succeed before the pane is used, since the child windows and the
 * model are made there. Messages posted by the model come back later through OnPaneMessage.
 */
#include "simstudio/workui/wx/VmPropertiesWnd.h"

#include "simstudio/workui/wx/VmProperty.h"
#include "simstudio/workui/wx/VmTreeCtrl.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/combobox.h>
#include <wx/toolbar.h>

namespace {
constexpr int kComboWidth = 100;
} // namespace

CVmPropertiesWnd::CVmPropertiesWnd(VmModelCalls& kernel, IVmPaneFrame& frame)
    : m_kernel(kernel), m_frame(frame) {}

// Members, m_model among them, are destroyed before the base class destroys the child windows.
// Without the unbinding, a selection change raised by the dying tree would reach OnTreeSelChanged
// in a half-destroyed pane.
CVmPropertiesWnd::~CVmPropertiesWnd() {
    // The tree's items go before the model that fills it.
    if (m_pTree) m_pTree->Unbind(wxEVT_TREE_SEL_CHANGED, &CVmPropertiesWnd::OnTreeSelChanged, this);
}

bool CVmPropertiesWnd::Create(wxWindow* parent, const wxString& caption) {
    // The toolkit takes no window ids from 32767 up: the pane's, the tree's and the grid's ids are
    // kept as constants beside their windows.
    if (!CQxDockablePane::Create(caption, parent, wxSize(250, 400), wxID_ANY,
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN, kTwoClients))
        return false;
    m_pTree = new CVmTreeCtrl(m_kernel);
    if (!m_pTree->Create(this, wxID_ANY,
                         wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxCLIP_SIBLINGS |
                             wxCLIP_CHILDREN))
        return false;
    m_pGrid = new CVmProperty(this, wxID_ANY, m_kernel, static_cast<VmPropertyHost&>(*this));
    // The model is handed the tree, the tree's model and the grid's model, so both child windows
    // have to exist before this line.
    m_model = std::make_unique<VmPaneModel>(m_kernel, static_cast<VmPaneHost&>(*this), m_pTree->Model(),
                                            *m_pTree, m_pGrid->Model());
    m_pTree->FillTree(0);
    m_pGrid->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    BindShapeChooser();
    m_pGrid->BuildAll();
    m_pGrid->Model().UpdateGroupVisibility();
    // BuildAll already ends with a Sync; this one carries over what UpdateGroupVisibility has
    // changed in the model since.
    m_pGrid->Sync();
    CreateToolBar();
    SetToolBar(m_pToolBar);
    SetClients(m_pTree, m_pGrid);

    // Bound only after FillTree, so selection changes raised while the tree is being filled do not
    // reach the handler.
    m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CVmPropertiesWnd::OnTreeSelChanged, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CVmPropertiesWnd::OnTreeRightClick, this);
    // The pane itself has nothing to type into, so focus given to it is passed on to the grid.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pGrid->SetFocus(); });
    AdjustLayout();
    return true;
}

void CVmPropertiesWnd::CreateToolBar() {
    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_HORZ_LAYOUT);
    // The resource is a list of command ids in display order: 0 makes a separator, the axis
    // command makes a combo box in that place, and other ids become text tools.
    for (const std::uint16_t command : simstudiores::LoadToolBar(kToolBarId)) {
        if (command == 0) {
            m_pToolBar->AddSeparator();
            continue;
        }
        // The collision-detail command is reached from the main frame's menu.
        if (command == vm_command::kCollisionDetail) continue;
        if (command == vm_command::kAxisCombo) {
            // A scale of zero or nearly so counts as 1.0, so the box never ends up with no width.
            // At a scale of 1.5 the width is 150.
            const double scale = GetDPIScaleFactor() > 1e-10 ? GetDPIScaleFactor() : 1.0;
            m_pAxisCombo =
                new wxComboBox(m_pToolBar, wxID_ANY, wxString(), wxDefaultPosition,
                               wxSize(static_cast<int>(kComboWidth * scale), -1), 0, nullptr, wxCB_READONLY);
            m_pToolBar->AddControl(m_pAxisCombo);
            continue;
        }
        const wxString tip = wxString::FromUTF8(simstudiores::CommandTip(command));
        m_pToolBar->AddTool(command, tip, wxNullBitmap, tip)
            ->SetLongHelp(wxString::FromUTF8(simstudiores::CommandStatusText(command)));
    }
    m_pToolBar->Realize();
    m_pToolBar->Bind(wxEVT_TOOL, &CVmPropertiesWnd::OnTool, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CVmPropertiesWnd::OnUpdateTool, this);
    if (m_pAxisCombo) m_pAxisCombo->Bind(wxEVT_COMBOBOX, &CVmPropertiesWnd::OnAxisCombo, this);
}

// The axis box is refilled only when its count or one of its texts differs from the model's
// entries, so an unchanged list is not cleared and rebuilt at each call.
void CVmPropertiesWnd::SyncViews() {
    if (m_pGrid) m_pGrid->Sync();
    if (!m_pAxisCombo) return;
    const auto& entries = m_model->AxisEntries();
    bool same = static_cast<int>(m_pAxisCombo->GetCount()) == static_cast<int>(entries.size());
    for (std::size_t i = 0; same && i < entries.size(); ++i)
        same = m_pAxisCombo->GetString(static_cast<unsigned>(i)).ToStdWstring() == entries[i].text;
    if (!same) {
        m_pAxisCombo->Clear();
        for (const VmAxisEntry& entry : entries)
            m_pAxisCombo->Append(wxString(entry.text));
    }
    // A negative selection is not passed on: an unchanged box keeps what it shows, and a refilled
    // one is left with nothing selected.
    if (m_model->AxisSelection() >= 0) m_pAxisCombo->SetSelection(m_model->AxisSelection());
}

void CVmPropertiesWnd::SetModelLoaded(bool loaded) {
    m_model->SetModelLoaded(loaded);
}

void CVmPropertiesWnd::SetPaneEnabled(bool on) {
    m_model->SetPaneEnabled(on);
    Enable(on);
}

void CVmPropertiesWnd::RebuildTree() {
    m_model->RebuildTree();
    SyncViews();
}

void CVmPropertiesWnd::RefreshProperties() {
    m_model->RefreshProperties();
    SyncViews();
}

void CVmPropertiesWnd::FillAxisCombo() {
    m_model->FillAxisCombo();
    SyncViews();
    if (m_pToolBar) m_pToolBar->Refresh(true);
}

void CVmPropertiesWnd::SelectComponent(long id) {
    m_pTree->SelectComponent(id);
    SyncViews();
}

// The axis command always counts as handled and takes its index from the box, or -1 when there is
// no box. For other ids the model decides, and the views are synced only if it took the command.
bool CVmPropertiesWnd::OnCommand(int id) {
    if (id == vm_command::kAxisCombo) {
        m_model->OnAxisComboSelect(m_pAxisCombo ? m_pAxisCombo->GetSelection() : -1);
        return true;
    }
    const bool handled = m_model->OnCommand(id);
    if (handled) SyncViews();
    return handled;
}

bool CVmPropertiesWnd::OnPaneMessage(unsigned message, long wParam) {
    switch (message) {
    case vm_message::kRebuildTree:
        RebuildTree();
        return true;
    case vm_message::kSelectComponent:
        m_model->SelectComponent(wParam);
        SyncViews();
        return true;
    case vm_message::kRefreshPositions:
        m_pGrid->RefreshPositions();
        return true;
    default:
        return false;
    }
}

// CallAfter queues the message, so it runs after the current event handler has returned.
// SendToParent, by contrast, calls OnPaneMessage at once.
void CVmPropertiesWnd::PostToPane(unsigned message, long wParam) {
    CallAfter([this, message, wParam] { OnPaneMessage(message, wParam); });
}

void CVmPropertiesWnd::CloseMoveAxis() {
    m_model->CloseMoveAxis();
    SyncViews();
}

// Skipping an unhandled command lets it travel on to the parent windows.
void CVmPropertiesWnd::OnTool(wxCommandEvent& event) {
    if (!OnCommand(event.GetId())) event.Skip();
}

void CVmPropertiesWnd::OnUpdateTool(wxUpdateUIEvent& event) {
    event.Enable(m_model->IsCommandEnabled(event.GetId()));
}

void CVmPropertiesWnd::OnAxisCombo(wxCommandEvent& event) {
    m_model->OnAxisComboSelect(event.GetSelection());
}

void CVmPropertiesWnd::OnTreeSelChanged(wxTreeEvent& event) {
    if (!event.GetItem().IsOk() || m_model == nullptr) return;
    m_model->OnTreeSelChanged(m_pTree->ComponentOf(event.GetItem()));
    if (m_pGrid) m_pGrid->Sync();
}

// SelectItem raises the tree's selection event, so the model and the grid follow through
// OnTreeSelChanged.
void CVmPropertiesWnd::OnTreeRightClick(wxTreeEvent& event) {
    // The item under the cursor becomes the selection; no menu opens.
    if (event.GetItem().IsOk()) m_pTree->SelectItem(event.GetItem());
}
