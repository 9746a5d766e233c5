/*
 * Shows the ruler's settings as toggle and step buttons above and below a property grid, and
 * passes what the user does to the model. Buttons and the placement menu meet in OnCommand, while
 * grid edits reach the model as the tag stored with the edited row. The model holds the dialog as
 * its view and reads and writes rows, colour, step and toggles through the accessors at the end.
 * These need the controls, so Create must succeed before they are used.
 */
#include "simstudio/analysis/wx/RulerWnd.h"

#include "simstudio/analysis/wx/CalcDialogControls.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/propgrid/advprops.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using namespace ruler_ids;

namespace {

constexpr int kPresetBitmap = 622, kStepBitmap = 619;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The image is an index into the strip named by bitmap, a tip of 0 means no tooltip, and the
// fallback text is shown only if that strip fails to load.
struct ButtonSpec {
    int id;
    int bitmap;
    int image;
    std::uint32_t tip;
    const char* fallback;
};

// Presets, the straight view and the pick come from bitmap 622; the step buttons from 619.
constexpr ButtonSpec kButtons[] = {
    {kPresetHalf, kPresetBitmap, 0, 20443, "Half"},  {kPresetRect, kPresetBitmap, 1, 20444, "Grid"},
    {kPresetPolar, kPresetBitmap, 2, 20445, "Polar"}, {kStraightView, kPresetBitmap, 3, 20446, "View"},
    {kPick, kPresetBitmap, 4, 20447, "Pick"},         {kMinusX, kStepBitmap, 0, 0, "-X"},
    {kPlusX, kStepBitmap, 1, 0, "+X"},                {kPlusY, kStepBitmap, 2, 0, "+Y"},
    {kMinusY, kStepBitmap, 3, 0, "-Y"},               {kRotatePlus, kStepBitmap, 4, 0, "+R"},
    {kRotateMinus, kStepBitmap, 5, 0, "-R"},
};

// Decides both the control class and the event bound in Create. CheckPreset and SetPickChecked
// cast to wxToggleButton unchecked, so their ids must stay in this list.
bool IsToggle(int id) {
    return id == kPresetHalf || id == kPresetRect || id == kPresetPolar || id == kPick;
}

// The "<composed>" value makes the grid show the children's values joined in the parent row. The
// name is built from the text id, such as "list20436", which keeps the lists distinct.
wxPGProperty* ValueList(wxPGProperty* parent, std::uint32_t name) {
    auto* list = new wxStringProperty(CalcText(name), wxString::Format("list%u", name), "<composed>");
    list->SetClientData(reinterpret_cast<void*>(static_cast<std::intptr_t>(0)));
    parent->AppendChild(list);
    return list;
}

// The tag travels in the client data, and OnGridChanged hands it to the model. A description of 0
// sets no help text.
wxPGProperty* Row(wxPGProperty* parent, wxPGProperty* row, std::uint32_t description, int tag) {
    if (description != 0) row->SetHelpString(CalcText(description));
    row->SetClientData(reinterpret_cast<void*>(static_cast<std::intptr_t>(tag)));
    parent->AppendChild(row);
    return row;
}

} // namespace

CRulerMenuProp::CRulerMenuProp(const wxString& label, CRuler* ruler)
    : wxStringProperty(label, "placement", wxString()), m_pRuler(ruler) {}

bool CRulerMenuProp::OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) {
    if (event.GetEventType() != wxEVT_BUTTON) return false;
    wxPoint point(0, 0);
    // The menu opens at the control's lower right corner, in grid coordinates: a control at (200,
    // 40) sized 20 by 18 gives (220, 58). Without a control it opens at the grid's origin.
    if (control != nullptr) point = grid->ScreenToClient(control->GetScreenPosition()) + wxPoint(control->GetSize().x, control->GetSize().y);
    OnClickButton(point);
    // False tells the grid that the button changed no value of this property; the command has
    // already run through the ruler.
    return false;
}

void CRulerMenuProp::OnClickButton(const wxPoint& point) {
    wxWindow* grid = GetGrid();
    if (grid == nullptr || m_pRuler == nullptr) return;
    std::unique_ptr<wxMenu> menu = m_pRuler->CreatePlacementMenu();
    // The popup belongs to the ruler, so the point goes from grid to screen to ruler coordinates.
    const int item = m_pRuler->GetPopupMenuSelectionFromUser(*menu, m_pRuler->ScreenToClient(grid->ClientToScreen(point)));
    // Dismissing the menu gives wxID_NONE. Otherwise the offset taken off in CreatePlacementMenu
    // is added back to recover the command.
    if (item != wxID_NONE) m_pRuler->OnCommand(item + CRuler::kMenuIdOffset);
}

// The model receives this dialog as its view while no control exists; they follow in Create.
CRuler::CRuler(wxWindow* parent, RulerCalls& kernel, RulerHost& host)
    : CQxDialog(kTemplate, parent), m_model(kernel, host, *this) {}

// The flag keeps the model from being notified when that is already done. The model is a member,
// so it is still alive in this body.
CRuler::~CRuler() {
    if (!m_destroyed) {
        m_destroyed = true;
        m_model.PostNcDestroy();
    }
}

// Returns 0 with no control made if the window can't be created, and 1 otherwise.
int CRuler::Create() {
    if (!CQxDialog::Create(kTemplate, GetParentWindow(), CalcText(kTemplate))) return 0;
    m_pPresetImages = std::make_unique<CQxImageList>();
    m_pStepImages = std::make_unique<CQxImageList>();
    // The counts must cover the highest image index in kButtons, 4 and 5. The strips load
    // independently, so a failure turns only that strip's buttons to text.
    const bool presetIcons = m_pPresetImages->CreateFromResource(kPresetBitmap, 5, kWhite);
    const bool stepIcons = m_pStepImages->CreateFromResource(kStepBitmap, 6, kWhite);
    for (const ButtonSpec& spec : kButtons) {
        const bool icons = spec.bitmap == kPresetBitmap ? presetIcons : stepIcons;
        const wxString text = icons ? wxString() : wxString(spec.fallback);
        wxAnyButton* button = IsToggle(spec.id)
                                  ? static_cast<wxAnyButton*>(new wxToggleButton(this, spec.id, text, wxDefaultPosition,
                                                                                 wxDefaultSize, wxBU_EXACTFIT))
                                  : new wxButton(this, spec.id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        if (icons)
            button->SetBitmap((spec.bitmap == kPresetBitmap ? *m_pPresetImages : *m_pStepImages).GetBitmap(spec.image));
        if (spec.tip != 0) button->SetToolTip(CalcText(spec.tip));
        m_buttons[spec.id] = button;
    }
    m_pStep = new wxTextCtrl(this, kStep, wxString(), wxDefaultPosition, wxSize(60, -1));
    auto* info = new wxStaticText(this, kInfo, CalcText(20294));
    m_pClose = new wxButton(this, wxID_CANCEL, CalcText(20209));
    m_pGrid = new CQxPropertyGridCtrl(this, kGridPlace, wxDefaultPosition, wxSize(300, 360),
                                      wxPG_DEFAULT_STYLE | wxPG_DESCRIPTION | wxBORDER_SIMPLE);

    auto* presets = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {kPresetHalf, kPresetRect, kPresetPolar, kStraightView, kPick})
        presets->Add(m_buttons[id], 0, wxALL, 1);
    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {kMinusX, kPlusX, kPlusY, kMinusY, kRotatePlus, kRotateMinus})
        steps->Add(m_buttons[id], 0, wxALL, 1);
    steps->Add(m_pStep, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(info, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    bottom->Add(m_pClose, 0, wxALL, 2);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(presets, 0, wxEXPAND | wxALL, 2);
    all->Add(m_pGrid, 1, wxEXPAND | wxALL, 2);
    all->Add(steps, 0, wxEXPAND | wxALL, 2);
    all->Add(bottom, 0, wxEXPAND);
    SetSizerAndFit(all);

    // The rows must exist before the model's OnInitDialog at the end, which can then fill them
    // through the accessors.
    BuildGrid();
    for (const ButtonSpec& spec : kButtons) {
        // Toggle buttons send a different event from push buttons, so each kind needs its own
        // binding.
        if (IsToggle(spec.id))
            Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { OnCommand(e.GetId()); }, spec.id);
        else
            Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnCommand(e.GetId()); }, spec.id);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // The close box takes the same path as the Close button, and the event is not skipped, so
    // OnCancel alone ends the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_PG_CHANGED, &CRuler::OnGridChanged, this);

    m_model.OnInitDialog();
    return 1;
}

void CRuler::BuildGrid() {
    using R = RulerRow;
    // The spin editor used below is available only after this registration.
    wxPropertyGrid::RegisterAdditionalEditors();
    auto* lengths = m_pGrid->Append(new wxPropertyCategory(CalcText(20435), "lengths"));
    auto* intervals = ValueList(lengths, 20436);
    // Returns its argument so that the editor can be set inside the Row call, before the property
    // is added.
    const auto spin = [](wxPGProperty* p) {
        p->SetEditor(wxPGEditor_SpinCtrl);
        return p;
    };
    m_rows[R::kMajor] = Row(intervals, spin(new wxIntProperty(CalcText(20437), "major")), 20430, kRulerSteps);
    m_rows[R::kMinor] = Row(intervals, spin(new wxIntProperty(CalcText(20429), "minor")), 20431, kRulerSteps);
    auto* angles = ValueList(lengths, 2081);
    // The labels repeat those of the lengths, so only the property names, "major" and
    // "majorAngle", tell the rows apart.
    m_rows[R::kMajorAngle] = Row(angles, spin(new wxIntProperty(CalcText(20437), "majorAngle")), 20430, kRulerSteps);
    m_rows[R::kMinorAngle] = Row(angles, spin(new wxIntProperty(CalcText(20429), "minorAngle")), 20431, kRulerSteps);

    auto* placement = m_pGrid->Append(new wxPropertyCategory(CalcText(20333), "placement group"));
    auto* origin = ValueList(placement, 20345);
    // Origin, direction and rotation share one tag, so an edit to any of these rows leads to the
    // same ApplyChanges call.
    m_rows[R::kX] = Row(origin, new wxFloatProperty("X", "x"), 20432, kRulerPlacement);
    m_rows[R::kY] = Row(origin, new wxFloatProperty("Y", "y"), 20432, kRulerPlacement);
    m_rows[R::kZ] = Row(origin, new wxFloatProperty("Z", "z"), 20432, kRulerPlacement);
    auto* direction = ValueList(placement, 20434);
    m_rows[R::kI] = Row(direction, new wxFloatProperty("I", "i"), 20433, kRulerPlacement);
    m_rows[R::kJ] = Row(direction, new wxFloatProperty("J", "j"), 20433, kRulerPlacement);
    m_rows[R::kK] = Row(direction, new wxFloatProperty("K", "k"), 20433, kRulerPlacement);
    m_rows[R::kRotation] = Row(placement, new wxFloatProperty(CalcText(20427), "rotation"), 20439, kRulerPlacement);
    // The tag is 0 because the choice arrives through OnCommand and not as a changed value.
    auto* menu = Row(placement, new CRulerMenuProp(CalcText(20448), this), 20449, 0);
    menu->SetEditor(wxPGEditor_TextCtrlAndButton);
    menu->ChangeFlag(wxPG_PROP_READONLY, true);

    auto* colours = m_pGrid->Append(new wxPropertyCategory(CalcText(337), "colours"));
    // Kept outside m_rows because it is exchanged as a packed number; RowText and SetRowText don't
    // reach it.
    m_pColour = Row(colours, new wxColourProperty(CalcText(20438), "colour", *wxBLACK), 0, kRulerColour);
    m_pGroups[0] = lengths;
    m_pGroups[1] = placement;
    m_pGroups[2] = colours;
}

// Passes only the tag, not the new value; the model can fetch row texts itself. Rows without a tag
// give 0.
void CRuler::OnGridChanged(wxPropertyGridEvent& event) {
    wxPGProperty* property = event.GetProperty();
    if (property == nullptr) return;
    m_model.ApplyChanges(static_cast<int>(reinterpret_cast<std::intptr_t>(property->GetClientData())));
}

void CRuler::OnCommand(int id) {
    // The presets behave as radio buttons.
    if (id == kPresetHalf || id == kPresetRect || id == kPresetPolar) CheckPreset(id);
    // The model tries the id as a button first; only an id it does not take is treated as a menu
    // command.
    if (m_model.OnButton(id)) return;
    m_model.OnMenuCommand(id);
}

// Item ids are the commands less kMenuIdOffset, which the caller must add back. The entries come
// from the menu resource, and the three direction commands follow with texts from CalcText.
std::unique_ptr<wxMenu> CRuler::CreatePlacementMenu() const {
    auto menu = std::make_unique<wxMenu>();
    const auto add = [&menu](int command) {
        menu->Append(command - kMenuIdOffset, wxString::FromUTF8(simstudiores::CommandTip(command)));
    };
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(kMenu, 0)) {
        if (entry.IsSeparator())
            menu->AppendSeparator();
        else
            add(entry.command);
    }
    menu->AppendSeparator();
    for (int command : {kCmdDirZ, kCmdDirY, kCmdDirX})
        menu->Append(command - kMenuIdOffset, CalcText(command));
    return menu;
}

void CRuler::OnCancel() {
    if (m_destroyed) return;
    // The model is told first, while the window and its controls still exist.
    m_model.OnCancel();
    Destroy();
}

// An unknown row gives an empty text, the same as a row with nothing in it.
std::wstring CRuler::RowText(RulerRow row) const {
    auto it = m_rows.find(row);
    return it == m_rows.end() ? std::wstring() : it->second->GetValueAsString().ToStdWstring();
}

void CRuler::SetRowText(RulerRow row, const std::wstring& text) {
    auto it = m_rows.find(row);
    if (it == m_rows.end()) return;
    // Setting the property directly sends no change event, so values written by the model do not
    // come back through OnGridChanged.
    it->second->SetValueFromString(wxString(text));
    m_pGrid->RefreshProperty(it->second);
    // The value lists show their rows joined; they follow the change.
    if (wxPGProperty* parent = it->second->GetParent(); parent && !parent->IsCategory()) m_pGrid->RefreshProperty(parent);
}

// Red is in the lowest byte: red 0x10, green 0x20 and blue 0x30 give 0x302010.
std::uint32_t CRuler::ColourValue() const {
    wxColour colour;
    colour << m_pColour->GetValue();
    return static_cast<std::uint32_t>(colour.Red()) | static_cast<std::uint32_t>(colour.Green()) << 8 |
           static_cast<std::uint32_t>(colour.Blue()) << 16;
}

// The inverse of ColourValue; bits above the lower 24 are ignored.
void CRuler::SetColourValue(std::uint32_t c) {
    const wxColour colour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    wxVariant value;
    value << colour;
    m_pColour->SetValue(value);
}

// Also serves the pick button. An unknown id or a push button reads as not checked.
bool CRuler::PresetChecked(int id) const {
    auto it = m_buttons.find(id);
    auto* toggle = it == m_buttons.end() ? nullptr : dynamic_cast<wxToggleButton*>(it->second);
    return toggle != nullptr && toggle->GetValue();
}

// An id that is none of the three releases them all. SetValue sends no toggle event, so OnCommand
// is not entered again.
void CRuler::CheckPreset(int id) {
    for (int preset : {kPresetHalf, kPresetRect, kPresetPolar})
        static_cast<wxToggleButton*>(m_buttons[preset])->SetValue(preset == id);
}

std::wstring CRuler::StepText() const {
    return m_pStep->GetValue().ToStdWstring();
}

void CRuler::SetStepText(const std::wstring& text) {
    m_pStep->ChangeValue(wxString(text));
}

bool CRuler::PickChecked() const {
    return PresetChecked(kPick);
}

void CRuler::SetPickChecked(bool checked) {
    // The subscript would add a null entry for a missing button, so this is valid only after
    // Create.
    static_cast<wxToggleButton*>(m_buttons[kPick])->SetValue(checked);
}

void CRuler::FocusClose() {
    m_pClose->SetFocus();
}
