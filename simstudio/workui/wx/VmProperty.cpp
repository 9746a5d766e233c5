/*
 * Shows the items of a VmPropertyModel as grid properties and carries edits back to it. BuildAll
 * makes one property per item, and m_properties[i] stands for Items()[i]; the indices passed
 * between the methods rest on that pairing. SyncItem copies an item to its property and TakeValue
 * copies the other way. After an edit, OnChanged takes the value, lets the model react and writes
 * the result back. The grid owns the properties; the vector only points at them.
 */
#include "simstudio/workui/wx/VmProperty.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxColorRef.h"
#include "simstudiores/StringTable.h"

#include <wx/propgrid/advprops.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// These labels go to the model and are read back from it. A choice property holds an index into
// them, while the model's item holds the label text, so SyncItem and TakeValue translate between
// the two.
std::vector<std::wstring> RenderLabels() {
    return {Text(1896).ToStdWstring(), Text(20243).ToStdWstring(), Text(20331).ToStdWstring()};
}

// A name id of 0 means the item carries its own literal name instead of a string resource.
wxString NameOf(const VmPropItem& item) {
    return item.nameId != 0 ? Text(item.nameId) : wxString(item.literal);
}

// A real shown as the grid shows lengths: trailing zeros trimmed to one digit after the point.
class VmRealProperty : public wxFloatProperty {
public:
    VmRealProperty(const wxString& label, const wxString& name) : wxFloatProperty(label, name, 0.0) {}
    // The format flags are ignored, so the editor starts from the same text that the row shows.
    wxString ValueToString(wxVariant& value, int) const override {
        return wxString(VmGridReal(value.GetDouble()));
    }
};

// The shape item: its text names the kind, its button opens the shape dialog.
class VmShapeDlgProp : public wxStringProperty {
public:
    VmShapeDlgProp(const wxString& label, const wxString& name, CVmProperty& grid)
        : wxStringProperty(label, name), m_grid(grid) {}
    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }
    // Only the button click is consumed; for other events false leaves the handling to the grid.
    bool OnEvent(wxPropertyGrid*, wxWindow*, wxEvent& event) override {
        if (event.GetEventType() != wxEVT_BUTTON) return false;
        m_grid.OnShapeButton();
        return true;
    }

private:
    CVmProperty& m_grid;
};

// The explicit values matter: ON stands first in the list but has the value 1. SyncItem sends 1 or
// 0, and TakeValue reads any non-zero value as true.
wxPGChoices OnOff() {
    wxPGChoices choices;
    choices.Add("ON", 1);
    choices.Add("OFF", 0);
    return choices;
}

} // namespace

CVmProperty::CVmProperty(wxWindow* parent, wxWindowID id, VmModelCalls& kernel, VmPropertyHost& host)
    : CQxPropertyGridCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                          wxPG_DEFAULT_STYLE | wxPG_HIDE_MARGIN),
      m_model(kernel, host, RenderLabels()) {
    m_nLeftColumnPercent = 50;
    Bind(wxEVT_PG_CHANGED, &CVmProperty::OnChanged, this);
}

CVmProperty::~CVmProperty() = default;

void CVmProperty::BuildAll() {
    // Clear deletes the old properties, so the pointers in m_properties are stale until the assign
    // below and must not be read in between.
    Clear();
    m_model.RemoveAll();
    m_model.SetCurrentComponent(0);
    m_model.BuildMachineGroups();
    m_model.BuildComponentGroup();
    m_model.BuildOffsetGroup();
    m_model.BuildPositionGroup();
    const auto& items = m_model.Items();
    m_properties.assign(items.size(), nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const VmPropItem& item = items[i];
        const wxString label = NameOf(item);
        // The grid looks properties up by name, and labels may repeat, so the name is made from
        // the index: item 12 becomes "vm12".
        const wxString name = wxString::Format("vm%zu", i);
        wxPGProperty* p = nullptr;
        switch (item.kind) {
        case VmPropKind::kGroup:
            p = new wxPropertyCategory(label, name);
            break;
        case VmPropKind::kValueList:
            // The text "<composed>" tells the grid to build this property's value from those of
            // its children.
            p = new wxStringProperty(label, name, "<composed>");
            break;
        case VmPropKind::kText:
            p = new wxStringProperty(label, name);
            break;
        case VmPropKind::kReal:
            p = new VmRealProperty(label, name);
            break;
        case VmPropKind::kInteger:
            p = new wxIntProperty(label, name);
            break;
        case VmPropKind::kBool: {
            wxPGChoices choices = OnOff();
            p = new wxEnumProperty(label, name, choices, 1);
            break;
        }
        case VmPropKind::kChoice: {
            wxPGChoices choices;
            for (const std::wstring& l : m_model.RenderLabels())
                choices.Add(wxString(l));
            p = new wxEnumProperty(label, name, choices, 0);
            break;
        }
        case VmPropKind::kColour:
            p = new wxColourProperty(label, name, FromColorRef(static_cast<std::uint32_t>(item.integer)));
            break;
        case VmPropKind::kShape:
            p = new VmShapeDlgProp(label, name, *this);
            break;
        case VmPropKind::kSlider:
            p = new CQxSliderProp(label, name, 0);
            break;
        }
        p->SetHelpString(item.descriptionId != 0 ? Text(item.descriptionId) : wxString());
        // A parent must stand before its children in the item list. A child with parent 4 is
        // appended to m_properties[4], which is still null until item 4 has been through this
        // loop.
        if (item.parent < 0)
            Append(p);
        else
            AppendIn(m_properties[item.parent], p);
        m_properties[i] = p;
        // This lock is permanent: SyncItem changes the enabled state only of items that are
        // editable and not disabled, so a later Sync cannot undo it.
        if (item.disabled || !item.editable) p->Enable(false);
        // The text becomes read-only while the property itself is not disabled by this flag, since
        // a shape is chosen through the button.
        if (!item.typed && item.kind == VmPropKind::kShape) p->ChangeFlag(wxPG_PROP_READONLY, true);
    }
    Sync();
}

// An index out of range, such as -1, gives null, so Sync can pass SelectedGroup() without checking
// it first.
wxPGProperty* CVmProperty::PropertyOf(int index) const {
    return index >= 0 && index < static_cast<int>(m_properties.size()) ? m_properties[index] : nullptr;
}

// Gives -1 for a property that was not made by BuildAll; OnChanged ignores such a property.
int CVmProperty::IndexOf(const wxPGProperty* property) const {
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (m_properties[i] == property) return static_cast<int>(i);
    return -1;
}

// Setting a value from code raises no change event, so writing to the grid here does not lead back
// into OnChanged. Groups and value lists have no value of their own to copy, but their visibility
// and enabled state are still updated below.
void CVmProperty::SyncItem(int index) {
    const VmPropItem& item = m_model.Items()[index];
    wxPGProperty* p = m_properties[index];
    switch (item.kind) {
    case VmPropKind::kGroup:
    case VmPropKind::kValueList:
        break;
    case VmPropKind::kText:
    case VmPropKind::kShape:
        p->SetValue(wxString(item.text));
        break;
    case VmPropKind::kReal:
        p->SetValue(item.real);
        break;
    case VmPropKind::kInteger:
    case VmPropKind::kSlider:
        p->SetValue(item.integer);
        break;
    case VmPropKind::kBool:
        p->SetValue(item.flag ? 1L : 0L);
        break;
    case VmPropKind::kChoice: {
        const auto& labels = m_model.RenderLabels();
        // The property takes the position of the matching label: text equal to labels[2] sets 2.
        // Text that matches none leaves the old value in place.
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == item.text) p->SetValue(static_cast<long>(i));
        break;
    }
    case VmPropKind::kColour: {
        wxVariant v;
        v << FromColorRef(static_cast<std::uint32_t>(item.integer));
        p->SetValue(v);
        break;
    }
    }
    // Each item has its own shown flag, so hiding a parent must not overwrite the state of its
    // children.
    p->Hide(!item.shown, wxPG_DONT_RECURSE);
    if (!item.disabled && item.editable) p->Enable(item.enabled);
}

void CVmProperty::Sync() {
    Freeze();
    for (int i = 0; i < static_cast<int>(m_properties.size()); ++i)
        SyncItem(i);
    // The selection comes after the loop because SyncItem has just decided which properties are
    // hidden, and a hidden group is not selected.
    if (wxPGProperty* selected = PropertyOf(m_model.SelectedGroup());
        selected != nullptr && selected->IsVisible())
        SelectProperty(selected);
    Thaw();
    Refresh();
}

long CVmProperty::RefreshPositions() {
    const long r = m_model.RefreshPositions();
    Sync();
    return r;
}

wxString CVmProperty::Description() const {
    if (!m_model.DescriptionShown()) return {};
    const wxPGProperty* selected = GetSelection();
    return selected != nullptr ? selected->GetHelpString() : wxString();
}

// A group or value list is taken by taking its children. If items 5 and 6 have parent 4,
// TakeValue(4) reads both, and a child that is itself a parent goes on to its own children.
void CVmProperty::TakeValue(int index) {
    VmPropItem& item = m_model.Items()[index];
    wxPGProperty* p = m_properties[index];
    const wxVariant value = p->GetValue();
    switch (item.kind) {
    case VmPropKind::kGroup:
    case VmPropKind::kValueList:
        for (int i = 0; i < static_cast<int>(m_properties.size()); ++i)
            if (m_model.Items()[i].parent == index) TakeValue(i);
        break;
    case VmPropKind::kText:
    case VmPropKind::kShape:
        item.text = value.GetString().ToStdWstring();
        break;
    case VmPropKind::kReal:
        item.real = value.GetDouble();
        break;
    case VmPropKind::kInteger:
    case VmPropKind::kSlider:
        item.integer = value.GetLong();
        break;
    case VmPropKind::kBool:
        item.flag = value.GetLong() != 0;
        break;
    case VmPropKind::kChoice: {
        const long at = value.GetLong();
        const auto& labels = m_model.RenderLabels();
        // With three labels the positions 0 to 2 are accepted; a value of -1, for no choice, gives
        // an empty text.
        item.text = at >= 0 && at < static_cast<long>(labels.size()) ? labels[at] : std::wstring();
        break;
    }
    case VmPropKind::kColour: {
        wxColour colour;
        colour << value;
        item.integer = static_cast<long>(ToColorRef(colour));
        break;
    }
    }
}

// The value has to be in the model before OnPropertyChanged runs, as that call gets only the
// index. Afterwards the item and its direct children are written back.
void CVmProperty::OnChanged(wxPropertyGridEvent& event) {
    const int index = IndexOf(event.GetProperty());
    if (index < 0) return;
    TakeValue(index);
    m_model.OnPropertyChanged(index);
    // The model may have corrected the value (a cut name, the raised margin, a refused shape).
    Freeze();
    SyncItem(index);
    for (int i = 0; i < static_cast<int>(m_properties.size()); ++i)
        if (m_model.Items()[i].parent == index) SyncItem(i);
    Thaw();
}

// Nothing happens when the model has no item 3 or no chooser has been set. The old text is
// remembered before the dialog opens, and a cancelled dialog returns before the choice is taken or
// a change reported.
void CVmProperty::OnShapeButton() {
    const int index = m_model.Find(3);
    if (index < 0 || !m_chooseShape) return;
    m_model.RememberShapeText();
    auto pack = std::make_unique<tagGUIPackParams>(tagGUIPackParams{});
    if (!m_chooseShape(*pack)) return;
    m_model.TakeShapeChoice(*pack);
    // The text went through the empty text: the change is applied even for the same shape again.
    m_model.OnPropertyChanged(index);
    SyncItem(index);
}
