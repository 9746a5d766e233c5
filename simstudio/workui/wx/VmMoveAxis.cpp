/*
 * Connects two lists and a property grid to m_model, which holds the axes, the grid items and the
 * components. Cell texts are fetched from the model on request, while grid values are copied both
 * ways: SyncGrid writes the items into the properties and TakeValues reads a changed property
 * back. Both copies rely on m_properties having the same order as the model's items, which
 * BuildGrid sets up. The model answers through the host overrides, which update the lists, ask the
 * user or pass the request on to the owner's callbacks. Create must run before the controls are
 * used, and closing goes through the model to the owner.
 */
#include "simstudio/workui/wx/VmMoveAxis.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/workui/wx/VmCompSelect.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using Kind = VmAxisGridItem::Kind;

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// A string table id wins over the item's own label; id 0 means the label is used as it stands.
wxString LabelOf(const VmAxisGridItem& item) {
    return item.labelId != 0 ? Text(item.labelId) : wxString(item.label);
}

// The list's width less its frame, less a vertical scroll bar when the rows do not fit on one page.
int UsableWidth(CQxListCtrlEx* list) {
    int width = list->GetClientSize().x - 4;
    if (list->GetItemCount() > list->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    // The floor keeps the column widths positive in a very narrow list: 40 gives the axis columns
    // 8, 11, 10 and 11.
    return std::max(width, 40);
}

constexpr int kButtonBitmap = 716;

} // namespace

// No window is made here, so the parent stays null until Create. The model receives this object as
// its host, and the host methods that touch a list check the pointer first because the lists do
// not exist yet.
CVmMoveAxis::CVmMoveAxis(VmModelCalls& kernel, VmMoveAxisOwner owner)
    : CQxDialog(kTemplateId, nullptr), m_kernel(kernel), m_owner(std::move(owner)),
      m_model(kernel, *this, Text(40099).ToStdWstring()) {}

CVmMoveAxis::~CVmMoveAxis() {
    // The lists ask this dialog for cells while they go: they must go first.
    delete m_pAxes;
    delete m_pComps;
}

bool CVmMoveAxis::Create(wxWindow* parent) {
    if (!CQxDialog::Create(kTemplateId, parent, Text(kTemplateId))) return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* panes = new wxBoxSizer(wxHORIZONTAL);
    m_pAxes = new CQxListCtrlEx(this, kAxisList, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pAxes->SetMinSize(wxSize(300, 300));
    panes->Add(m_pAxes, 1, wxEXPAND | wxALL, 4);
    m_pGrid = new CQxPropertyGridCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(260, 300),
                                      wxPG_DEFAULT_STYLE | wxPG_DESCRIPTION);
    panes->Add(m_pGrid, 1, wxEXPAND | wxALL, 4);
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_pComps = new CQxListCtrlEx(this, kCompList, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pComps->SetMinSize(wxSize(300, 260));
    right->Add(m_pComps, 1, wxEXPAND);
    auto* compButtons = new wxBoxSizer(wxHORIZONTAL);
    compButtons->Add(new wxButton(this, kAddComp, Text(1524)), 0, wxRIGHT, 4);
    compButtons->Add(new wxButton(this, kRemoveComp, Text(1101)), 0);
    right->Add(compButtons, 0, wxTOP, 4);
    panes->Add(right, 1, wxEXPAND | wxALL, 4);
    sizer->Add(panes, 1, wxEXPAND);

    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    moves->Add(new wxStaticText(this, 2335, Text(20585)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    CQxImageList images;
    // When the bitmap strip cannot be loaded, the three jog buttons take stock art instead, so
    // they still show a picture.
    const bool haveImages = images.CreateFromResource(kButtonBitmap, 3, 0xFFFFFF);
    const struct {
        int id;
        int image;
        const char* art;
        std::uint32_t tip;
    } jogs[] = {{kMinus, 0, wxART_GO_BACK, 32916},
                {kPlus, 1, wxART_GO_FORWARD, 32915},
                {kZero, 2, wxART_GO_HOME, 32914}};
    for (const auto& j : jogs) {
        auto* button = new wxButton(this, j.id, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetBitmap(haveImages ? images.GetBitmap(j.image)
                                     : wxArtProvider::GetBitmap(j.art, wxART_BUTTON, wxSize(16, 16)));
        button->SetToolTip(wxString::FromUTF8(simstudiores::CommandTip(j.tip)));
        moves->Add(button, 0, wxRIGHT, 4);
    }
    moves->Add(new wxButton(this, kAllZero, Text(2179)), 0, wxRIGHT, 4);
    moves->AddStretchSpacer();
    moves->Add(new wxButton(this, wxID_OK, Text(20209)), 0);
    sizer->Add(moves, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    m_pAxes->AppendColumn(Text(20335), wxLIST_FORMAT_LEFT, 30);
    m_pAxes->AppendColumn(Text(20327), wxLIST_FORMAT_LEFT, 60);
    m_pAxes->AppendColumn(Text(20434), wxLIST_FORMAT_RIGHT, 60);
    m_pAxes->AppendColumn(Text(20337), wxLIST_FORMAT_RIGHT, 60);
    m_pAxes->SetBackgroundColour(*wxWHITE);
    m_pAxes->m_bCellCursor = 1;
    m_pComps->AppendColumn(Text(20330), wxLIST_FORMAT_LEFT, 30);
    for (const char* axis : {"X", "Y", "Z"})
        m_pComps->AppendColumn(axis, wxLIST_FORMAT_LEFT, 30);
    m_pComps->SetBackgroundColour(*wxWHITE);
    m_pComps->m_bCellCursor = 1;

    // These three are bound on the dialog and shared by both lists; the handlers tell the lists
    // apart by GetList.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CVmMoveAxis::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CVmMoveAxis::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CVmMoveAxis::OnEndEdit, this);
    m_pAxes->Bind(wxEVT_LIST_ITEM_SELECTED, &CVmMoveAxis::OnRowClick, this);
    m_pAxes->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CVmMoveAxis::OnRowClick, this);
    m_pAxes->Bind(wxEVT_LIST_KEY_DOWN, &CVmMoveAxis::OnAxisKey, this);
    m_pComps->Bind(wxEVT_LIST_ITEM_SELECTED, &CVmMoveAxis::OnRowClick, this);
    m_pComps->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CVmMoveAxis::OnRowClick, this);
    m_pGrid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& e) { OnGridChanged(e.GetProperty()); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnButton(e.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
    // Escape takes the same route as the close box. Every other key is skipped on, otherwise the
    // lists and the grid would get no keyboard input.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            OnClose();
        else
            e.Skip();
    });

    // The model is opened only after the columns and handlers are in place, since setting the row
    // count makes the list ask for cells. The grid and the column widths in turn need the opened
    // model's items and rows.
    m_model.Open();
    m_pAxes->SetItemCount(m_model.AxisRows());
    BuildGrid();
    FitColumns();
    if (m_model.AxisRows() > 0) {
        // Selecting the row raises the list's selection event, which arrives in OnRowClick; if the
        // model already has axis 0 as current, it stops there.
        m_pAxes->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pAxes->SetFocus();
    }
    return true;
}

// The last axis column and the first component column take what rounding leaves, so the widths add
// up exactly. With a usable width of 296 the axis columns get 59, 82, 79 and 76, and the component
// list gets 119 followed by three of 59.
void CVmMoveAxis::FitColumns() {
    int w = UsableWidth(m_pAxes);
    const int c0 = static_cast<int>(0.2 * w), c1 = static_cast<int>(0.28 * w),
              c2 = static_cast<int>(0.27 * w);
    m_pAxes->SetColumnWidth(0, c0);
    m_pAxes->SetColumnWidth(1, c1);
    m_pAxes->SetColumnWidth(2, c2);
    m_pAxes->SetColumnWidth(3, w - c0 - c1 - c2);
    w = UsableWidth(m_pComps);
    const int share = static_cast<int>(0.2 * w);
    for (int c = 1; c <= 3; ++c)
        m_pComps->SetColumnWidth(c, share);
    m_pComps->SetColumnWidth(0, w - 3 * share);
}

void CVmMoveAxis::BuildGrid() {
    m_pGrid->Freeze();
    m_pGrid->Clear();
    m_pGrid->m_bBorder = true;
    // Clear has deleted the old properties, so the pointers to them are dropped before anything
    // can look them up. From here on, entry i belongs to model item i.
    m_properties.assign(m_model.Items().size(), nullptr);
    wxArrayString names;
    for (const std::wstring& name : m_model.Directions().m_names)
        names.Add(wxString(name));
    for (std::size_t i = 0; i < m_model.Items().size(); ++i) {
        const VmAxisGridItem& item = m_model.Items()[i];
        const wxString label = LabelOf(item);
        const wxString name = wxString::Format("item%d", static_cast<int>(i));
        wxPGProperty* property = nullptr;
        switch (item.kind) {
        case Kind::Group:
            // A group at the top level becomes a category heading. A nested one becomes a string
            // property whose "<composed>" value makes the toolkit build its text from its
            // children.
            property = item.parent < 0 ? static_cast<wxPGProperty*>(new wxPropertyCategory(label, name))
                                       : new wxStringProperty(label, name, "<composed>");
            break;
        case Kind::Real:
            property = new wxFloatProperty(label, name, item.real);
            break;
        case Kind::Text:
            property = new wxStringProperty(label, name, wxString(item.text));
            break;
        case Kind::Choice:
            // No selection is given here; the SyncGrid call after the loop picks the entry that
            // matches the item's text.
            property = new wxEnumProperty(label, name, names);
            break;
        case Kind::Boolean: {
            // The switch reads "ON" and "OFF", chosen from the list.
            wxPGChoices onOff;
            onOff.Add("ON", 1);
            onOff.Add("OFF", 0);
            property = new wxEnumProperty(label, name, onOff, item.on ? 1 : 0);
            break;
        }
        }
        if (item.descriptionId != 0) property->SetHelpString(Text(item.descriptionId));
        property->SetClientData(reinterpret_cast<void*>(static_cast<std::intptr_t>(item.code)));
        // A child is appended under the property already made for its parent, so a parent must
        // come before its children in the model's items.
        if (item.parent < 0)
            m_pGrid->Append(property);
        else
            m_pGrid->AppendIn(m_properties[item.parent], property);
        m_properties[i] = property;
    }
    SyncGrid();
    m_pGrid->ExpandAll();
    m_pGrid->Thaw();
    Refresh(true);
}

// Copies model values into the existing properties without rebuilding them, so it is valid only
// while the items have the count and order BuildGrid saw. Values set from code raise no change
// event, so this does not lead back into OnGridChanged.
void CVmMoveAxis::SyncGrid() {
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        const VmAxisGridItem& item = m_model.Items()[i];
        wxPGProperty* property = m_properties[i];
        switch (item.kind) {
        case Kind::Real:
            property->SetValue(item.real);
            break;
        case Kind::Text:
            property->SetValue(wxString(item.text));
            break;
        case Kind::Choice:
            // A name the table does not have shows as the table's first entry.
            property->SetChoiceSelection(std::max(0, property->GetChoices().Index(wxString(item.text))));
            break;
        case Kind::Boolean:
            // The numbers are the choice values given in BuildGrid, 1 for "ON" and 0 for "OFF";
            // TakeValues turns them back by testing for nonzero.
            property->SetValue(item.on ? 1L : 0L);
            break;
        case Kind::Group:
            break;
        }
        property->Enable(item.enabled);
    }
    m_pGrid->RefreshGrid();
}

// Gives null for an index outside the grid, including a negative one, and for any index before the
// grid is built.
wxPGProperty* CVmMoveAxis::PropertyOf(int index) const {
    return index >= 0 && index < static_cast<int>(m_properties.size()) ? m_properties[index] : nullptr;
}

// The reverse of SyncGrid for one property: its position in m_properties gives the model item to
// write. A property not in the table is ignored.
void CVmMoveAxis::TakeValues(wxPGProperty* property) {
    const auto it = std::find(m_properties.begin(), m_properties.end(), property);
    if (it == m_properties.end()) return;
    VmAxisGridItem& item = m_model.Items()[it - m_properties.begin()];
    switch (item.kind) {
    case Kind::Real:
        item.real = property->GetValue().GetDouble();
        break;
    case Kind::Text:
        item.text = property->GetValueAsString().ToStdWstring();
        break;
    case Kind::Choice:
        // The chosen entry is kept by its name, not its position, which is also how SyncGrid finds
        // it again.
        item.text = property->GetValueAsString().ToStdWstring();
        break;
    case Kind::Boolean:
        item.on = property->GetValue().GetLong() != 0;
        break;
    case Kind::Group:
        // A group has no value of its own. Editing its composed text can change several children
        // at once, so each child is read back, nested groups included.
        for (unsigned c = 0; c < property->GetChildCount(); ++c)
            TakeValues(property->Item(c));
        break;
    }
}

// The model's item is updated first, because ApplyPropertyChange receives only the index and not
// the new value. For a group that is the group's index, with the children already stored.
void CVmMoveAxis::OnGridChanged(wxPGProperty* property) {
    const auto it = std::find(m_properties.begin(), m_properties.end(), property);
    if (it == m_properties.end()) return;
    TakeValues(property);
    m_model.ApplyPropertyChange(static_cast<int>(it - m_properties.begin()));
}

// Called for a cell when a list needs its content; nothing is stored in the list, so a refresh is
// enough to show new model values. Events from a list other than these two are passed on.
void CVmMoveAxis::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr) return;
    VmMoveAxisCell cell;
    if (event.GetList() == m_pAxes)
        cell = m_model.AxisCell(info->nRow, info->nColumn);
    else if (event.GetList() == m_pComps)
        cell = m_model.ComponentCell(info->nRow, info->nColumn);
    else {
        event.Skip();
        return;
    }
    info->strText = cell.text;
    info->nAlign = static_cast<std::uint32_t>(cell.align);
    // This is where a cell becomes editable or not, as the model decides; OnBeginEdit then answers
    // by list alone.
    info->nKind = cell.editable ? LISTEX_CELL_EDIT : LISTEX_CELL_NONE;
}

void CVmMoveAxis::OnBeginEdit(CQxListNotifyEvent& event) {
    event.SetAnswer(event.GetList() == m_pAxes || event.GetList() == m_pComps ? 1 : 0);
}

void CVmMoveAxis::OnEndEdit(CQxListNotifyEvent& event) {
    // With no text there is nothing to store, and the model keeps its value.
    if (event.GetText() == nullptr) return;
    const int row = static_cast<int>(event.GetRow()), column = static_cast<int>(event.GetColumn());
    if (event.GetList() == m_pAxes) {
        m_model.EndAxisEdit(row, column, *event.GetText());
        // An edit in column 1 is followed by a copy of the model's items into the grid, so both
        // show the same state; edits in the other columns leave the grid alone.
        if (column == 1) SyncGrid();
    } else if (event.GetList() == m_pComps) {
        m_model.EndComponentEdit(row, column, *event.GetText());
        m_pComps->Refresh();
    }
}

void CVmMoveAxis::OnRowClick(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row < 0) return;
    if (event.GetEventObject() == m_pAxes) {
        // Selection events also come from code, as at the end of Create, so selecting the current
        // axis again does nothing. A right click on that same row still goes through to
        // SelectAxis.
        if (row == m_model.CurrentAxis() && event.GetEventType() == wxEVT_LIST_ITEM_SELECTED) return;
        m_model.SelectAxis(static_cast<int>(row));
        SyncGrid();
    } else {
        m_model.OnComponentClick(static_cast<int>(row));
    }
}

// The model gets the selected row, or -1 when there is none, together with the direction, true
// meaning up. The event is skipped in every case so that the list can still handle the key itself.
void CVmMoveAxis::OnAxisKey(wxListEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_UP || key == WXK_DOWN) {
        const long selected = m_pAxes->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        m_model.OnAxisKey(static_cast<int>(selected), key == WXK_UP);
        SyncGrid();
    }
    event.Skip();
}

void CVmMoveAxis::OnButton(int id) {
    switch (id) {
    case wxID_OK:
    case wxID_CANCEL:
        OnClose();
        return;
    case kAllZero:
        m_model.MoveAllToZero();
        return;
    case kZero:
        m_model.MoveCurrentToZero();
        return;
    case kMinus:
        m_model.Step(-1);
        return;
    case kPlus:
        m_model.Step(1);
        return;
    case kAddComp:
        m_model.AddComponent();
        return;
    case kRemoveComp:
        // With no row selected GetNextItem gives -1, and that value is what the model receives.
        m_model.RemoveComponent(
            static_cast<int>(m_pComps->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
        return;
    default:
        return;
    }
}

void CVmMoveAxis::OnClose() {
    // The owner destroys the window from inside the close routine: once only.
    if (m_closing) return;
    m_closing = true;
    // A refused close clears the flag so that the user can try again. After a successful one no
    // member is touched, since the owner may already have destroyed the window.
    if (!m_model.Close()) m_closing = false;
}

// Here, as in the other calls to the owner, an empty callback is skipped, so an owner may leave
// out what it does not need.
void CVmMoveAxis::PostToOwner(unsigned message, long wParam) {
    if (m_owner.post) m_owner.post(message, wParam);
}

void CVmMoveAxis::RedrawViews() {
    if (m_owner.redrawViews) m_owner.redrawViews();
}

void CVmMoveAxis::RefreshMessagePane() {
    if (m_owner.refreshMessagePane) m_owner.refreshMessagePane();
}

void CVmMoveAxis::InvalidateAxisList() {
    if (m_pAxes) {
        // The count is set again before the redraw, so rows added or removed in the model show up
        // too.
        m_pAxes->SetItemCount(m_model.AxisRows());
        m_pAxes->Refresh();
    }
}

// The row count comes first, so that the row to select exists. Every old selection is then
// cleared, each search going on from the row just handled, before the new one is set; a negative
// `select` leaves the list with none. Setting a row raises a selection event, which reaches the
// model through OnRowClick.
void CVmMoveAxis::ShowComponentRows(int rows, int select) {
    if (m_pComps == nullptr) return;
    m_pComps->SetItemCount(rows);
    for (long r = m_pComps->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r >= 0;
         r = m_pComps->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_pComps->SetItemState(r, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (select >= 0)
        m_pComps->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pComps->Refresh(true);
}

// Only Yes gives true; closing the box in another way counts as no.
bool CVmMoveAxis::AskYesNo(const std::wstring& text) {
    wxMessageDialog box(this, wxString(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                        wxYES_NO);
    return box.ShowModal() == wxID_YES;
}

// `id` is written only when the picker ends with OK, so a cancelled pick leaves the caller's value
// as it was. The id is copied out before the local picker is destroyed. When m_pickComponent is
// set, it replaces the picker window altogether.
bool CVmMoveAxis::PickComponent(long& id) {
    if (m_pickComponent) return m_pickComponent(id);
    CVmCompSelect picker(this, m_kernel);
    if (picker.DoModal(0, 0) != wxID_OK) return false;
    id = picker.Model().m_chosenId;
    return true;
}

void CVmMoveAxis::CloseByOwner() {
    if (m_owner.close) m_owner.close();
}
