/*
 * Puts windows around the chuck and jaw shape model, which calls back into this panel as its view.
 * Create builds the buttons, pictures, grid and preview, then lets the model set the starting
 * state. User input is turned into a part, a row and an item index and passed to the model, which
 * in turn shows groups, refreshes items and switches pictures through the view methods. The grid's
 * properties mirror the model's item lists index by index, and both directions rely on that.
 */
#include "simstudio/workui/wx/ChuckJawShapeDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxFileDlgProp.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/workui/ShapeSelCalls.h"
#include "simstudiores/StringTable.h"

#include <wx/checkbox.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
} // namespace

// Without a kernel in the environment the calls go to an own ShapeSelCalls object, so the model
// always has something to call. A given kernel is not owned and must outlive the panel.
CSelectChuckJawShape::CSelectChuckJawShape(const ShapeSelEnv& env)
    : wxPanel(), m_env(env), m_noKernel(std::make_unique<ShapeSelCalls>()),
      m_kernel(env.kernel ? env.kernel : m_noKernel.get()), m_model(*m_kernel, *this) {}

CSelectChuckJawShape::~CSelectChuckJawShape() = default;

bool CSelectChuckJawShape::Create(wxWindow* host) {
    if (!wxPanel::Create(host, 718, wxPoint(10, 10))) return false;
    m_bodyCaption = new wxStaticText(this, 2348, Res(1451) + "(" + Res(20612) + ")");
    m_jawCaption = new wxStaticText(this, 2347, Res(1451) + "(" + Res(20621) + ")");
    m_jawCheck = new wxCheckBox(this, 2368, Res(2368));
    m_bodyPicture = new wxStaticBitmap(this, 2350, wxNullBitmap, wxDefaultPosition, wxSize(64, 48));
    m_jawPicture = new wxStaticBitmap(this, 2349, wxNullBitmap, wxDefaultPosition, wxSize(64, 48));
    m_grid = new CQxPropertyGridCtrl(this, 2, wxDefaultPosition, wxSize(260, 260),
                                     wxPG_DEFAULT_STYLE | wxPG_DESCRIPTION | wxPG_HIDE_MARGIN);
    m_grid->m_nLeftColumnPercent = 45;
    m_preview = new CQxPreview(this, 1441, wxDefaultPosition, wxSize(240, 260));

    // Lists 0 and 2 hold the button icons of bodies and jaws, lists 1 and 3 the larger pictures. A
    // list that cannot be created is dropped, and its users check for null: the buttons fall back
    // to text and ShowKindImage leaves the picture alone.
    const std::array<int, 4> bitmaps = m_model.Bitmaps();
    const int counts[4] = {kChuckBodyKinds, kChuckBodyKinds, kChuckJawKinds, kChuckJawKinds};
    for (std::size_t i = 0; i < 4; ++i) {
        m_images[i] = std::make_unique<CQxImageList>();
        if (!m_images[i]->CreateFromResource(bitmaps[i], counts[i], 0xFFFFFF)) m_images[i].reset();
    }
    auto makeButton = [this](const SHAPEKINDITEM& kind, ChuckPart part, int row, CQxImageList* icons) {
        auto* button = new wxToggleButton(this, kind.nButton, icons ? wxString() : wxString(ChuckKindName(part, row)),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        if (icons) button->SetBitmap(icons->GetBitmap(row));
        button->SetToolTip(ChuckKindName(part, row));
        button->Bind(wxEVT_TOGGLEBUTTON, [this, part, row](wxCommandEvent&) {
            // The row is settled before the model is told, so ButtonChecked already answers with
            // the new choice. It also presses the button again when the user clicked the active
            // one, which a toggle button would otherwise release. SetValue raises no event, so
            // this does not come back here.
            CheckButton(part, row);
            if (part == ChuckPart::kBody) m_model.OnChuckKindButton();
            else m_model.OnJawKindButton();
        });
        return button;
    };
    auto* bodyRow = new wxBoxSizer(wxHORIZONTAL);
    for (int row = 0; row < kChuckBodyKinds; ++row) {
        m_bodyButtons[static_cast<std::size_t>(row)] =
            makeButton(ChuckBodyKinds()[static_cast<std::size_t>(row)], ChuckPart::kBody, row, m_images[0].get());
        bodyRow->Add(m_bodyButtons[static_cast<std::size_t>(row)], 0, wxRIGHT, 2);
    }
    bodyRow->Add(m_bodyPicture, 0, wxLEFT, 6);
    auto* jawRow = new wxBoxSizer(wxHORIZONTAL);
    for (int row = 0; row < kChuckJawKinds; ++row) {
        m_jawButtons[static_cast<std::size_t>(row)] =
            makeButton(ChuckJawKinds()[static_cast<std::size_t>(row)], ChuckPart::kJaw, row, m_images[2].get());
        jawRow->Add(m_jawButtons[static_cast<std::size_t>(row)], 0, wxRIGHT, 2);
    }
    jawRow->Add(m_jawPicture, 0, wxLEFT, 6);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_bodyCaption);
    left->Add(bodyRow, 0, wxBOTTOM, 6);
    left->Add(m_jawCheck);
    left->Add(m_jawCaption);
    left->Add(jawRow, 0, wxBOTTOM, 6);
    left->Add(m_grid, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxALL, 4);
    row->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(row);

    m_jawCheck->SetValue(true);
    m_jawCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.OnJawCheck(); });
    Freeze();
    BuildGrid();
    Thaw();
    m_grid->Bind(wxEVT_PG_CHANGED, &CSelectChuckJawShape::OnPropertyChanged, this);
    // Comes last because the model may call any view method from here on, and those use the grid,
    // buttons, check box and preview without testing for null.
    m_model.OnInitDialog();
    Layout();
    return true;
}

void CSelectChuckJawShape::BuildGrid() {
    // Clearing the grid deletes its properties, so the groups, which hold plain pointers to them,
    // must be emptied along with it.
    m_grid->Clear();
    m_groups.clear();
    auto add = [this](ChuckPart part, int row, const wxString& caption) {
        Group group{part, row, nullptr, {}};
        // Categories start with "chuck" and items with "c" and a digit, so no name occurs twice in
        // the grid. The third item of row 1 ends in "_1_2".
        group.category = new wxPropertyCategory(caption, wxString::Format("chuck%d_%d", static_cast<int>(part), row));
        m_grid->Append(group.category);
        const std::vector<ShapeItem>& items = m_model.Items(part, row);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ShapeItem& item = items[i];
            const wxString name = wxString::Format("c%d_%d_%zu", static_cast<int>(part), row, i);
            wxPGProperty* property = nullptr;
            // An index of -1 marks an item that holds a path instead of a number. RefreshItem and
            // OnPropertyChanged make the same three-way choice, so a new kind of item has to be
            // added in all three places.
            if (item.def.index == -1) {
                // True for body row 1 and jaw row 3 only; the placement group is always row 0 and
                // so gets the other value.
                const bool dxf = part == ChuckPart::kBody ? row == 1 : row == 3;
                property = new CQxFileDlgProp(Res(item.def.descId), wxString(), this, true, dxf ? 12 : 8, 1);
                property->SetName(name);
            } else if (item.def.integer) {
                property = new wxIntProperty(ShapeItemName(item.def), name, static_cast<long>(item.value));
            } else {
                property = new wxFloatProperty(ShapeItemName(item.def), name, item.value);
            }
            property->SetHelpString(ShapeItemDescription(item.def));
            m_grid->AppendIn(group.category, property);
            // Items are appended in the model's order without gaps, which makes the position in
            // this list the model's item index.
            group.items.push_back(property);
        }
        m_groups.push_back(std::move(group));
    };
    for (int row = 0; row < kChuckBodyKinds; ++row)
        add(ChuckPart::kBody, row, Res(20612) + " " + ChuckKindName(ChuckPart::kBody, row));
    for (int row = 0; row < kChuckJawKinds; ++row)
        add(ChuckPart::kJaw, row, Res(20621) + " " + ChuckKindName(ChuckPart::kJaw, row));
    // The placement has a single group, and FindGroup ignores the row for it.
    add(ChuckPart::kPlacement, 0, Res(20618));
}

// The pointer leads into m_groups and is good only until BuildGrid fills that list again. Null
// means that no such group was built.
CSelectChuckJawShape::Group* CSelectChuckJawShape::FindGroup(ChuckPart part, int row) {
    for (Group& group : m_groups)
        if (group.part == part && (part == ChuckPart::kPlacement || group.row == row)) return &group;
    return nullptr;
}
const CSelectChuckJawShape::Group* CSelectChuckJawShape::FindGroup(ChuckPart part, int row) const {
    return const_cast<CSelectChuckJawShape*>(this)->FindGroup(part, row);
}

// Null for the placement, which has no buttons, and for a row out of range; callers rely on this
// instead of checking themselves.
wxToggleButton* CSelectChuckJawShape::KindButton(ChuckPart part, int row) const {
    if (part == ChuckPart::kBody && row >= 0 && row < kChuckBodyKinds) return m_bodyButtons[static_cast<std::size_t>(row)];
    if (part == ChuckPart::kJaw && row >= 0 && row < kChuckJawKinds) return m_jawButtons[static_cast<std::size_t>(row)];
    return nullptr;
}

wxPGProperty* CSelectChuckJawShape::ItemProperty(ChuckPart part, int row, int item) const {
    const Group* group = FindGroup(part, row);
    if (!group || item < 0 || item >= static_cast<int>(group->items.size())) return nullptr;
    return group->items[static_cast<std::size_t>(item)];
}

wxPGProperty* CSelectChuckJawShape::GroupProperty(ChuckPart part, int row) const {
    const Group* group = FindGroup(part, row);
    return group ? group->category : nullptr;
}

// Finds the edited item by comparing property pointers, since a property does not know its part or
// row.
void CSelectChuckJawShape::OnPropertyChanged(wxPropertyGridEvent& event) {
    wxPGProperty* changed = event.GetProperty();
    for (const Group& group : m_groups)
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            if (group.items[i] != changed) continue;
            const ShapeItem& item = m_model.Items(group.part, group.row)[i];
            const int at = static_cast<int>(i);
            // The value is read in the type that BuildGrid gave the property: text for a path,
            // long for an integer item, double for the rest.
            if (item.def.index == -1)
                m_model.OnPathEdited(group.part, group.row, at, changed->GetValueAsString().ToStdWstring());
            else if (item.def.integer)
                m_model.OnItemEdited(group.part, group.row, at, static_cast<double>(changed->GetValue().GetLong()));
            else
                m_model.OnItemEdited(group.part, group.row, at, changed->GetValue().GetDouble());
            return;
        }
    // Reached only for a property that belongs to no group; the event is then left to other
    // handlers.
    event.Skip();
}

bool CSelectChuckJawShape::ButtonChecked(ChuckPart part, int row) const {
    const wxToggleButton* button = KindButton(part, row);
    return button && button->GetValue();
}
// Makes the toggle buttons of one part act like radio buttons. A row that matches none, such as
// -1, releases them all.
void CSelectChuckJawShape::CheckButton(ChuckPart part, int row) {
    const int count = part == ChuckPart::kBody ? kChuckBodyKinds : kChuckJawKinds;
    for (int r = 0; r < count; ++r)
        if (wxToggleButton* button = KindButton(part, r)) button->SetValue(r == row);
}
void CSelectChuckJawShape::ShowGroup(ChuckPart part, int row, bool show) {
    // Hiding a category hides the items below it as well, so a whole group is switched with one
    // call.
    if (wxPGProperty* category = GroupProperty(part, row)) m_grid->HideProperty(category, !show);
}
void CSelectChuckJawShape::RefreshItem(ChuckPart part, int row, int item) {
    wxPGProperty* property = ItemProperty(part, row, item);
    // This also guards the model access below: the grid's lists have the same length as the
    // model's, so a found property means a valid index.
    if (property == nullptr) return;
    const ShapeItem& value = m_model.Items(part, row)[static_cast<std::size_t>(item)];
    // Setting a value from code raises no change event, so a refresh by the model does not return
    // to it as a user's edit.
    if (value.def.index == -1)
        property->SetValue(wxString(value.path));
    else if (value.def.integer)
        property->SetValue(static_cast<long>(value.value));
    else
        property->SetValue(value.value);
}
void CSelectChuckJawShape::ShowKindImage(ChuckPart part, int row) {
    CQxImageList* pictures = m_images[part == ChuckPart::kBody ? 1 : 3].get();
    if (pictures) (part == ChuckPart::kBody ? m_bodyPicture : m_jawPicture)->SetBitmap(pictures->GetBitmap(row));
}
bool CSelectChuckJawShape::JawCheck() const {
    return m_jawCheck->GetValue();
}
void CSelectChuckJawShape::SetJawCheck(bool on) {
    m_jawCheck->SetValue(on);
}
// The jaw buttons stay visible but disabled, whereas caption and picture disappear; the new layout
// closes the gap they leave.
void CSelectChuckJawShape::ShowJawControls(bool on) {
    for (wxToggleButton* button : m_jawButtons)
        button->Enable(on);
    m_jawCaption->Show(on);
    m_jawPicture->Show(on);
    Layout();
}
void CSelectChuckJawShape::SetGridRedraw(bool on) {
    if (on) {
        // Freezing is counted by wxWidgets, so both branches test the state first. Two calls with
        // false then need just one with true to show the grid again.
        if (m_grid->IsFrozen()) m_grid->Thaw();
        m_grid->Refresh(true);
    } else if (!m_grid->IsFrozen()) {
        m_grid->Freeze();
    }
}
void CSelectChuckJawShape::FocusFirstItem(ChuckPart part, int row) {
    m_grid->SetFocus();
    // The grid already has the focus; false keeps SelectProperty from moving it into the item's
    // editor. An empty or missing group only takes the focus.
    if (wxPGProperty* first = ItemProperty(part, row, 0)) m_grid->SelectProperty(first, false);
}
void CSelectChuckJawShape::SendKindChanged(long kind) {
    if (m_env.kindChanged) m_env.kindChanged(kind);
}
void CSelectChuckJawShape::PostPreviewEnded() {
    // The callback runs from the event loop after the current handler has returned, not in the
    // middle of a model call. It is copied into the lambda, so it does not depend on m_env at that
    // time.
    if (m_env.previewEnded) CallAfter([notify = m_env.previewEnded] { notify(); });
}
// Any failure becomes -1, the same negative mark that FitPreview takes as no view.
long CSelectChuckJawShape::InitPreview() {
    if (m_preview->InitPreview(kShapePreviewKind) != 0) return -1;
    return m_preview->m_nViewIndex;
}
void CSelectChuckJawShape::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}
void CSelectChuckJawShape::FitPreview() {
    if (m_preview->m_nViewIndex >= 0)
        m_preview->RunViewOperation(CQxPreview::FitOperation(m_preview->m_nKind, m_preview->m_nViewIndex), false);
}
void CSelectChuckJawShape::StopPreviewRedraw() {
    // Freezes the whole panel, not just the preview, and at most once however often it is called.
    if (!IsFrozen()) Freeze();
}
void CSelectChuckJawShape::Invalidate() {
    m_preview->Refresh(false);
}
