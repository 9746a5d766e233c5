/*
 * Edits the NC editor's font, colours and two options on private copies, with a preview that
 * follows each change. OnInitPage fills the copies from the application's settings record, or from
 * start-up values when there is none, and the handlers change the copies. ShowItem is the centre:
 * it takes the selected item's colours into m_currentFore and m_currentBack, sets the colour
 * buttons and redraws the preview. Only OnOK writes the copies to the record and saves them, so
 * leaving the sheet without it changes nothing there.
 */
#include "simstudio/settings/wx/NcEditorSetting.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/fontenum.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int kIdList = 2175;
constexpr int kIdFont = 1839;
constexpr int kIdSize = 2171;
constexpr int kIdForeLabel = 2172;
constexpr int kIdForeButton = 2176;
constexpr int kIdBackLabel = 2173;
constexpr int kIdBackButton = 2177;
constexpr int kIdPreview = 1180;
constexpr int kIdDefaults = 1527;
constexpr int kIdShowOption = 2553;
constexpr int kIdFindOption = 2469;
// The size choice offers each whole size from 6 to 24, which makes 19 entries. A stored size
// outside this range matches none of them.
constexpr int kMinSize = 6;
constexpr int kMaxSize = 24;
constexpr std::size_t kFontNameChars = 31;
const char kSample[] = "AaBbCcXxYyZz";

// This table and the two below run in parallel, indexed by item like the colour arrays of the
// settings record. A new item needs an entry in each.
constexpr int kItemText[CNcEditorSetting::kItemCount] = {33074, 33075, 33076, 20149, 33077,
                                                         33078, 33079, 33080, 20653};
// Items 6 and 7 have no foreground of their own, and items 1 and 4 no background. ShowItem uses
// the colour of item 0 in its place.
constexpr bool kForeEditable[CNcEditorSetting::kItemCount] = {true, true, true, true, true, true, false, false, true};
constexpr bool kBackEditable[CNcEditorSetting::kItemCount] = {true, false, true, true, false, true, true, true, true};

uint32_t SystemColour(wxSystemColour index) {
    return ColorRefFromColour(wxSystemSettings::GetColour(index));
}

// The editor's start-up values with the system colours of this moment.
EnvValues EditorDefaults() {
    EnvSystemColors colors;
    colors.windowText = SystemColour(wxSYS_COLOUR_WINDOWTEXT);
    colors.grayText = SystemColour(wxSYS_COLOUR_GRAYTEXT);
    colors.highlightText = SystemColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    colors.window = SystemColour(wxSYS_COLOUR_WINDOW);
    colors.highlight = SystemColour(wxSYS_COLOUR_HIGHLIGHT);
    colors.scrollBar = SystemColour(wxSYS_COLOUR_SCROLLBAR);
    EnvValues values;
    SetDefaultEditorSettings(values, colors);
    return values;
}

// Decides which of the two font name fields OnInitPage reads and OnOK writes, so that each
// language setting keeps its own font.
bool IsSecondLanguage() {
    return GetSettingsPageEnv().uiLanguage == 2;
}

} // namespace

CNcEditorSetting::CNcEditorSetting() : CQxPropertyPage(kTemplateId, SettingsString(631)) {}

void CNcEditorSetting::OnInitPage() {
    const EnvValues* values = GetSettingsPageEnv().envFile.values;
    // Built once, on the first use, and used only if the application supplied no settings record.
    // It takes the overload without system colours.
    static const EnvValues kStartValues = [] {
        EnvValues v;
        SetDefaultEditorSettings(v);
        return v;
    }();
    const EnvValues& v = values ? *values : kStartValues;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* fontRow = new wxFlexGridSizer(2, 5, 5);
    fontRow->Add(new wxStaticText(this, 2169, SettingsString(2169)), 0, wxALIGN_CENTER_VERTICAL);
    m_fonts = new wxChoice(this, kIdFont);
    fontRow->Add(m_fonts, 1, wxEXPAND);
    fontRow->Add(new wxStaticText(this, 2170, SettingsString(2170)), 0, wxALIGN_CENTER_VERTICAL);
    m_sizes = new wxChoice(this, kIdSize);
    fontRow->Add(m_sizes);
    top->Add(fontRow, 0, wxALL, 5);
    top->Add(new wxStaticText(this, 2174, SettingsString(2174)), 0, wxLEFT, 5);
    m_list = new wxListView(this, kIdList, wxDefaultPosition, wxSize(-1, 170),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxBORDER_SUNKEN);
    top->Add(m_list, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* colours = new wxFlexGridSizer(2, 5, 5);
    colours->Add(new wxStaticText(this, kIdForeLabel, SettingsString(kIdForeLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_foreButton = new wxColourPickerCtrl(this, kIdForeButton);
    colours->Add(m_foreButton);
    colours->Add(new wxStaticText(this, kIdBackLabel, SettingsString(kIdBackLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_backButton = new wxColourPickerCtrl(this, kIdBackButton);
    colours->Add(m_backButton);
    top->Add(colours, 0, wxALL, 5);
    top->Add(new wxStaticText(this, 1147, SettingsString(20060)), 0, wxLEFT, 5);
    m_preview = new CQxColorStatic(this, kIdPreview, wxDefaultPosition, wxSize(240, 40));
    top->Add(m_preview, 0, wxALL, 5);
    top->Add(new wxButton(this, kIdDefaults, SettingsString(1527)), 0, wxALL, 5);
    top->Add(new wxStaticText(this, 2178, SettingsString(2178)), 0, wxLEFT, 5);
    top->Add(new wxStaticText(this, 2489, SettingsString(2425)), 0, wxLEFT, 5);
    top->Add(new wxCheckBox(this, kIdShowOption, SettingsString(20653)), 0, wxLEFT | wxTOP, 5);
    top->Add(new wxCheckBox(this, kIdFindOption, SettingsString(2469)), 0, wxLEFT | wxTOP, 5);
    SetSizer(top);

    m_fontName = IsSecondLanguage() ? v.NcEditorFontNameZh : v.NcEditorFontName;
    m_fontSize = v.NcEditorFontSize;
    // The second argument limits the list to fixed-width fonts.
    wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    faces.Sort();
    m_fonts->Append(faces);
    // A font that is not installed leaves the choice empty.
    m_fonts->SetStringSelection(m_fontName);
    for (int size = kMinSize; size <= kMaxSize; ++size)
        m_sizes->Append(wxString::Format("%ld", static_cast<long>(size)));
    // Selects by text, so the format must match the one used to fill the choice.
    m_sizes->SetStringSelection(wxString::Format("%ld", static_cast<long>(m_fontSize)));

    // Clearing first keeps exactly kItemCount entries if the page is initialised again. LoadItems
    // reads m_items[0], so the items must be complete before it is called.
    m_items.clear();
    for (int i = 0; i < kItemCount; ++i)
        m_items.push_back({v.NcEditorColorFore[i], v.NcEditorColorBack[i], kForeEditable[i] ? 1 : 0,
                           kBackEditable[i] ? 1 : 0});
    LoadItems();
    // Each option is one bit of its own word: 0x02 in the show option, 0x01 in the find option.
    // OnOK writes the same bits.
    static_cast<wxCheckBox*>(FindWindow(kIdShowOption))->SetValue((v.NcEditorShowOption & 0x02) != 0);
    static_cast<wxCheckBox*>(FindWindow(kIdFindOption))->SetValue((v.NcEditorFindOption & 0x01) != 0);

    // Bound after LoadItems, so the first selection does not reach this handler; LoadItems calls
    // ShowItem itself.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { ShowItem(static_cast<int>(event.GetIndex())); });
    m_foreButton->Bind(wxEVT_COLOURPICKER_CHANGED,
                       [this](wxColourPickerEvent& event) { OnForeColor(ColorRefFromColour(event.GetColour())); });
    m_backButton->Bind(wxEVT_COLOURPICKER_CHANGED,
                       [this](wxColourPickerEvent& event) { OnBackColor(ColorRefFromColour(event.GetColour())); });
    m_fonts->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFontName(); });
    m_sizes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFontSize(); });
    FindWindow(kIdDefaults)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    Layout();
}

void CNcEditorSetting::LoadItems() {
    m_currentFore = m_items[0].fore;
    m_currentBack = m_items[0].back;
    // The column count tells whether the rows already exist, so a second call does not insert them
    // twice.
    if (m_list->GetColumnCount() == 0) {
        m_list->InsertColumn(0, "Available Item");
        for (int i = 0; i < kItemCount; ++i)
            m_list->InsertItem(i, SettingsString(kItemText[i]));
    }
    // Leaves room for a vertical scroll bar, so that its appearance does not bring a horizontal
    // one.
    m_list->SetColumnWidth(0, m_list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list));
    m_list->Select(0);
    ShowItem(0);
}

// Gives -1 when no row is selected or the list does not exist yet; callers check the range before
// they index m_items.
int CNcEditorSetting::SelectedItem() const {
    return m_list ? static_cast<int>(m_list->GetFirstSelected()) : -1;
}

// Substituted colours go only into the current pair, never into m_items. For item 1 the preview
// shows its own foreground on the background of item 0, with the background button disabled; a new
// background for item 0 shows up here the next time item 1 is selected.
void CNcEditorSetting::ShowItem(int item) {
    if (item < 0 || item >= kItemCount) {
        for (int id : {kIdForeLabel, kIdForeButton, kIdBackLabel, kIdBackButton})
            FindWindow(id)->Disable();
        // The preview and the current colours keep the values of the item shown last.
        return;
    }
    const QXNCCOLOR& shown = m_items[static_cast<std::size_t>(item)];
    m_currentFore = shown.foreEditable ? shown.fore : m_items[0].fore;
    m_currentBack = shown.backEditable ? shown.back : m_items[0].back;
    m_foreButton->SetColour(ColourFromColorRef(m_currentFore));
    m_backButton->SetColour(ColourFromColorRef(m_currentBack));
    FindWindow(kIdForeLabel)->Enable(shown.foreEditable != 0);
    m_foreButton->Enable(shown.foreEditable != 0);
    FindWindow(kIdBackLabel)->Enable(shown.backEditable != 0);
    m_backButton->Enable(shown.backEditable != 0);
    UpdatePreview();
}

void CNcEditorSetting::UpdatePreview() {
    m_preview->SetSampleText(kSample, m_fontSize, m_fontName);
    m_preview->SetColors(ColourFromColorRef(m_currentBack));
    m_preview->m_textColour = ColourFromColorRef(m_currentFore);
    // The text colour is set by writing the field directly, so the repaint is requested here.
    m_preview->Refresh();
}

// The colour goes into the selected item's copy. With no row selected only the current colour and
// the preview change.
void CNcEditorSetting::OnForeColor(uint32_t color) {
    m_currentFore = color;
    const int item = SelectedItem();
    if (item >= 0 && item < kItemCount) m_items[static_cast<std::size_t>(item)].fore = color;
    UpdatePreview();
}

void CNcEditorSetting::OnBackColor(uint32_t color) {
    m_currentBack = color;
    const int item = SelectedItem();
    if (item >= 0 && item < kItemCount) m_items[static_cast<std::size_t>(item)].back = color;
    UpdatePreview();
}

void CNcEditorSetting::OnFontName() {
    // Without a selection the last chosen name is kept, rather than replaced by an empty one.
    if (m_fonts->IsEmpty() || m_fonts->GetSelection() == wxNOT_FOUND) return;
    m_fontName = m_fonts->GetStringSelection().ToStdWstring();
    UpdatePreview();
    Refresh();
}

void CNcEditorSetting::OnFontSize() {
    if (m_sizes->IsEmpty() || m_sizes->GetSelection() == wxNOT_FOUND) return;
    // The entry's text is the number itself, so it is converted back instead of being computed
    // from the position.
    m_fontSize = static_cast<int32_t>(ReadSettingsNumber(m_sizes->GetStringSelection()));
    UpdatePreview();
    Refresh();
}

// Works on the page's copies alone: the settings record stays as it is until OnOK, and the two
// option check boxes keep their state.
void CNcEditorSetting::OnDefaults() {
    const EnvValues defaults = EditorDefaults();
    m_fontName = defaults.NcEditorFontName;
    m_fontSize = defaults.NcEditorFontSize;
    m_fonts->SetStringSelection(m_fontName);
    m_sizes->SetStringSelection(wxString::Format("%ld", static_cast<long>(m_fontSize)));
    for (int i = 0; i < kItemCount; ++i) {
        m_items[static_cast<std::size_t>(i)].fore = defaults.NcEditorColorFore[i];
        m_items[static_cast<std::size_t>(i)].back = defaults.NcEditorColorBack[i];
    }
    m_list->Select(0);
    // Row 0 may already be selected, in which case selecting it again changes nothing, so the new
    // colours are shown explicitly.
    ShowItem(0);
}

bool CNcEditorSetting::OnKillActive() {
    // Without a font and a size the page cannot be left.
    if (m_fonts && (m_fonts->GetSelection() == wxNOT_FOUND || m_sizes->GetSelection() == wxNOT_FOUND)) return false;
    return CQxPropertyPage::OnKillActive();
}

void CNcEditorSetting::OnOK() {
    SettingsPageEnv& env = GetSettingsPageEnv();
    // Skips the save if the page was never initialised or there is no record to write to; the base
    // class still gets its OnOK below.
    if (m_list && env.envFile.values) {
        EnvValues& v = *env.envFile.values;
        (IsSecondLanguage() ? v.NcEditorFontNameZh : v.NcEditorFontName) = m_fontName.substr(0, kFontNameChars);
        v.NcEditorFontSize = m_fontSize;
        for (int i = 0; i < kItemCount; ++i) {
            v.NcEditorColorFore[i] = m_items[static_cast<std::size_t>(i)].fore;
            v.NcEditorColorBack[i] = m_items[static_cast<std::size_t>(i)].back;
        }
        // Rebuilds both words from a fixed bit and the check box, so other bits are not kept. The
        // show option becomes 1 or 3, the find option 2 or 3.
        v.NcEditorShowOption = 1 | (static_cast<wxCheckBox*>(FindWindow(kIdShowOption))->GetValue() ? 0x02 : 0);
        v.NcEditorFindOption = 2 | (static_cast<wxCheckBox*>(FindWindow(kIdFindOption))->GetValue() ? 0x01 : 0);
        CEnvFile file(env.envFile);
        // The call passes only the language, so the record must hold the new values before it.
        file.SaveNcEditor(env.uiLanguage);
    }
    CQxPropertyPage::OnOK();
}
