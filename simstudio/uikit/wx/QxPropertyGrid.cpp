/*
 * Extends the toolkit's property grid with a name column that holds its width, an integer property
 * edited by a slider, and a point item whose button hands its point to the coordinate watch.
 * Slider moves go from the control to CQxSliderProp::OnUpdateValue, which changes the value
 * through the grid so that a refusal can be undone on the slider. The point items share one watch
 * pointer, set from outside and not owned; while it is null their button does nothing.
 */
#include "simstudio/uikit/wx/QxPropertyGrid.h"

#include "simstudiores/StringTable.h"

#include <wx/settings.h>

#include <algorithm>

CQxPropertyGridCtrl::CQxPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style)
    : wxPropertyGrid(parent, id, pos, size, style) {
    Bind(wxEVT_SIZE, &CQxPropertyGridCtrl::OnSize, this);
    Bind(wxEVT_PG_COL_END_DRAG, &CQxPropertyGridCtrl::OnColumnDragged, this);
}

void CQxPropertyGridCtrl::OnSize(wxSizeEvent& event) {
    // The style is rewritten only when it differs from the wanted border, not on every size event.
    if (m_bBorder != HasFlag(wxBORDER_SIMPLE))
        SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBORDER_MASK) | (m_bBorder ? wxBORDER_SIMPLE : wxBORDER_NONE));
    // The toolkit's own resizing first; it does not skip on to a base handler.
    OnResize(event);
    if (m_nLeftColumnPercent == 0) return;
    CommitChangesFromEditor();
    const int width = GetClientSize().x;
    // The share is taken once: 300 pixels at 40 percent give 120, and later resizes keep 120. A
    // result of 0, as in a window without width yet, leaves the choice to the next size event.
    if (m_nameWidth <= 0 && width > 0) m_nameWidth = width * m_nLeftColumnPercent / 100;
    // The toolkit recentres or rescales the splitter on resizing: the width once given stays.
    if (m_nameWidth > 0 && GetSplitterPosition() != m_nameWidth) SetSplitterPosition(m_nameWidth);
}

void CQxPropertyGridCtrl::OnColumnDragged(wxPropertyGridEvent& event) {
    // Column 0 is the name column; its dragged width replaces the one worked out from the share.
    if (event.GetColumn() == 0) m_nameWidth = GetSplitterPosition();
    event.Skip();
}

// ---- slider property

namespace {

// The id of the grid's in-place editors.
constexpr wxWindowID kInPlaceEditorId = 3;

// Holds no state of its own, so the one registered instance serves every slider property; whatever
// belongs to one edit lives in the slider control.
class QxSliderEditor : public wxPGEditor {
public:
    wxString GetName() const override { return "QxSlider"; }

    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override {
        auto* prop = dynamic_cast<CQxSliderProp*>(property);
        // A property of another class gets no control.
        if (!prop) return wxPGWindowList(nullptr);
        wxColour back = grid->GetCellBackgroundColour();
        if (!back.IsOk()) back = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        // Room on the left for the value's image box.
        const int shift = size.y + 5;
        const wxPoint at(pos.x + shift, pos.y);
        // A cell 120 wide and 20 high is shifted by 25, leaving 95 pixels; the lower limit of 1
        // keeps a narrow cell from giving a zero or negative width.
        const wxSize extent(std::max(size.x - shift, 1), size.y);
        auto* slider = new CQxPropSliderCtrl(grid->GetPanel(), kInPlaceEditorId, prop, prop->GetValue().GetLong(), at,
                                             extent, back);
        slider->Bind(wxEVT_SLIDER, [slider](wxCommandEvent&) {
            if (CQxSliderProp* edited = slider->GetProperty()) edited->OnUpdateValue(*slider);
        });
        return wxPGWindowList(slider);
    }

    void UpdateControl(wxPGProperty* property, wxWindow* control) const override {
        if (auto* slider = dynamic_cast<CQxPropSliderCtrl*>(control)) slider->SetValue(property->GetValue().GetLong());
    }

    // Slider moves reach the property through the handler bound in CreateControls, so there is
    // nothing to report to the grid here.
    bool OnEvent(wxPropertyGrid*, wxPGProperty*, wxWindow*, wxEvent&) const override { return false; }

    bool GetValueFromControl(wxVariant& variant, wxPGProperty*, wxWindow* control) const override {
        auto* slider = dynamic_cast<CQxPropSliderCtrl*>(control);
        if (!slider) return false;
        const long position = slider->GetValue();
        // Returning false tells the grid that nothing changed. That is the usual case after
        // OnUpdateValue has stored the position; a null value counts as different.
        if (!variant.IsNull() && variant.GetLong() == position) return false;
        variant = position;
        return true;
    }

    void SetValueToUnspecified(wxPGProperty*, wxWindow* control) const override {
        if (auto* slider = dynamic_cast<CQxPropSliderCtrl*>(control)) slider->SetValue(0);
    }
};

} // namespace

// The start position is clamped because the property may hold any integer: 150 puts the slider at
// 100. The property's value is not changed here.
CQxPropSliderCtrl::CQxPropSliderCtrl(wxWindow* parent, wxWindowID id, CQxSliderProp* property, int value,
                                     const wxPoint& pos, const wxSize& size, const wxColour& background)
    : wxSlider(parent, id, std::clamp(value, 0, 100), 0, 100, pos, size, wxSL_HORIZONTAL), m_backColour(background),
      m_property(property) {
    SetBackgroundColour(m_backColour);
}

CQxSliderProp::CQxSliderProp(const wxString& label, const wxString& name, long value)
    : wxIntProperty(label, name, value) {}

const wxPGEditor* CQxSliderProp::SliderEditor() {
    // The static makes the registration happen once, however many properties ask for the editor.
    static const wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new QxSliderEditor, "QxSlider");
    return editor;
}

const wxPGEditor* CQxSliderProp::DoGetEditorClass() const {
    return SliderEditor();
}

bool CQxSliderProp::OnUpdateValue(CQxPropSliderCtrl& slider) {
    const long position = slider.GetValue();
    // An unchanged position stops here, so the grid's owner is not asked again about the same
    // value.
    if (!GetValue().IsNull() && GetValue().GetLong() == position) return false;
    wxPropertyGrid* grid = GetGrid();
    // Through the grid, so that its owner may refuse the value; a refused value puts the slider back.
    const bool changed = grid ? grid->ChangePropertyValue(this, position) : (SetValue(position), true);
    // With a value of 40, a drag to 70 that the owner refuses sets the slider back to 40.
    if (!changed) slider.SetValue(GetValue().GetLong());
    return changed;
}

// ---- point item

namespace {

IQxPointWatch*& PointWatch() {
    static IQxPointWatch* watch = nullptr;
    return watch;
}

wxString GridText(std::uint32_t id) {
    const std::string_view text = simstudiores::LoadString(id);
    return wxString::FromUTF8(text.data(), text.size());
}

// FromCDouble writes a decimal point in every locale, so the comma can only separate coordinates:
// 1.5, 0, 2 reads "1.5000, 0.0000, 2.0000". The text is rounded; the item's members keep the full
// values.
wxString PointValue(const qxpos& p) {
    return wxString::FromCDouble(p.x, 4) + ", " + wxString::FromCDouble(p.y, 4) + ", " + wxString::FromCDouble(p.z, 4);
}

} // namespace

void SetQxPointWatch(IQxPointWatch* watch) {
    PointWatch() = watch;
}

CQxPropertyGridProperty::CQxPropertyGridProperty(const wxString& label, const qxpos& point)
    : wxStringProperty(label, wxPG_LABEL, PointValue(point)), m_x(point.x), m_y(point.y), m_z(point.z) {
    // The grid shows an item's help text as the tip of its name.
    SetHelpString(GetNameTooltip());
}

// Labels are compared with the string table's texts, so the match follows the loaded language
// while the returned names stay fixed.
std::wstring CQxPropertyGridProperty::PointName(const wxString& label) {
    if (label == GridText(20343)) return L"StartPos";
    if (label == GridText(20344)) return L"EndPos";
    return L"Pos";
}

wxString CQxPropertyGridProperty::GetNameTooltip() const {
    return GridText(21011);
}

bool CQxPropertyGridProperty::OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) {
    if (event.GetEventType() == wxEVT_BUTTON) {
        OnClickButton();
        // The click does not edit the value, so the grid is told that nothing changed.
        return false;
    }
    return wxStringProperty::OnEvent(grid, control, event);
}

void CQxPropertyGridProperty::OnClickButton() {
    IQxPointWatch* watch = PointWatch();
    // While a job runs the click has no effect; the pane is not shown either.
    if (!watch || watch->IsJobRunning()) return;
    watch->ShowCoordWatch();
    const std::wstring name = PointName(GetLabel());
    // The list is reloaded only when the point was accepted, since otherwise there is no new entry
    // to check.
    if (watch->AddUserPoint(name, qxpos{m_x, m_y, m_z})) watch->ReloadAndCheck(name);
}
