/*
 * Shows the screenshot settings for editing and stores them at OK. OnInitPage creates the
 * controls, fills them from the environment values and only then binds the handlers; until OK the
 * controls themselves hold the state, apart from the colour, which lives in m_color. Methods look
 * controls up again by id instead of keeping pointers, so they need OnInitPage to have run. The
 * flags m_ratioUpdating and m_nameUpdating are true while the text handlers may act and false
 * while code changes the fields itself. OnOK gathers everything into the values and saves them to
 * the environment file.
 */
#include "simstudio/settings/wx/ScreenShotSetting.h"

#include "platform/FileSystem.h"
#include "simstudio/analysis/ScreenShotModel.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxColorControls.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

namespace {

// Find and the enabling rules reach the controls through these numbers, so each must be unique on
// the page. A caption's string number is not always the same as the control's id.
constexpr int kIdClipboard = 2477, kIdFile = 2476, kIdFolderLabel = 2473, kIdFolder = 2470, kIdBrowse = 2471,
              kIdNameLabel = 2483, kIdName = 2472, kIdFormatLabel = 2466, kIdJpeg = 2463, kIdPng = 2464, kIdBmp = 2465,
              kIdFixed = 2493, kIdEachTime = 2492, kIdWidthLabel = 2486, kIdHeightLabel = 2484, kIdRatioGroup = 2487,
              kIdWidth = 2474, kIdHeight = 2475, kIdWidthSpin = 2479, kIdHeightSpin = 2480, kIdKeep = 2481,
              kIdBackground = 1166, kIdBkMode = 2478, kIdColorGroup = 1167, kIdColorBar = 1180, kIdColorText = 1004,
              kIdColorSample = 1182;
constexpr int kCmdDateTag = 33240, kCmdTimeTag = 33241;

// May be null: the page then shows default values and OnOK stores nothing.
EnvValues* Values() {
    return GetSettingsPageEnv().envFile.values;
}

// Gives null both for a missing id and for a control of another type, so T must fit what
// OnInitPage creates. The search goes down into nested windows, which is how the controls inside
// the colour group are found.
template <class T> T* Find(wxWindow* page, int id) {
    return dynamic_cast<T*>(page->FindWindow(id));
}

} // namespace

CScreenShotSetting::CScreenShotSetting()
    : CQxPropertyPage(kTemplateId, SettingsString(754)), m_color(Values() ? Values()->ScreenShotBkColor : 0xFFFFFF) {}

void CScreenShotSetting::OnInitPage() {
    EnvValues fallback;
    // Refers to the stored values or to the local defaults, so it is good only within this call
    // and must not be captured by a handler.
    const EnvValues& v = Values() ? *Values() : fallback;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 2467, SettingsString(2467)), 0, wxALL, 4);
    auto* target = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP begins a new group of radio buttons. The target, the format and the ratio choice
    // each start with it; without it, picking a format would clear the target.
    target->Add(new wxRadioButton(this, kIdClipboard, SettingsString(2477), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    target->Add(new wxRadioButton(this, kIdFile, SettingsString(2476)), 0, wxLEFT, 12);
    top->Add(target, 0, wxLEFT, 10);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, kIdFolderLabel, SettingsString(20565)), 0, wxALIGN_CENTER_VERTICAL);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    auto* folder = new CQxFilePathEdit(this, kIdFolder, wxDefaultPosition, wxSize(260, -1), wxTE_READONLY);
    folder->m_showEnd = true;
    folderRow->Add(folder, 1, wxEXPAND);
    folderRow->Add(new wxButton(this, kIdBrowse, L"...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 2);
    grid->Add(folderRow, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, kIdNameLabel, SettingsString(20151)), 0, wxALIGN_CENTER_VERTICAL);
    auto* name = new CQxPopupEdit(this, kIdName);
    name->m_menuId = 764;
    name->SetMaxLength(32);
    grid->Add(name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, kIdFormatLabel, SettingsString(2466)), 0, wxALIGN_CENTER_VERTICAL);
    auto* formats = new wxBoxSizer(wxHORIZONTAL);
    formats->Add(new wxRadioButton(this, kIdJpeg, L"JPEG", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    formats->Add(new wxRadioButton(this, kIdPng, L"PNG"), 0, wxLEFT, 8);
    formats->Add(new wxRadioButton(this, kIdBmp, L"BMP"), 0, wxLEFT, 8);
    grid->Add(formats);
    top->Add(grid, 0, wxEXPAND | wxALL, 6);
    top->Add(new wxStaticText(this, 2468, SettingsString(2468)), 0, wxALL, 4);
    auto* ratio = new wxBoxSizer(wxHORIZONTAL);
    ratio->Add(new wxRadioButton(this, kIdFixed, SettingsString(2493), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    ratio->Add(new wxRadioButton(this, kIdEachTime, SettingsString(2492)), 0, wxLEFT, 12);
    top->Add(ratio, 0, wxLEFT, 10);
    auto* percents = new wxBoxSizer(wxHORIZONTAL);
    percents->Add(new wxStaticText(this, kIdRatioGroup, wxString()));
    // Width and height differ only in these entries and share the loop below.
    const struct {
        int label, edit, spin;
        std::uint32_t text;
        int value;
    } rows[] = {{kIdWidthLabel, kIdWidth, kIdWidthSpin, 20285, v.ScreenShotWidth},
                {kIdHeightLabel, kIdHeight, kIdHeightSpin, 20291, v.ScreenShotHeight}};
    // ClampPercent returns at once while this is false; it turns true when both percent fields
    // exist.
    m_ratioUpdating = false;
    for (const auto& row : rows) {
        percents->Add(new wxStaticText(this, row.label, SettingsString(row.text)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        auto* edit = new wxTextCtrl(this, row.edit, wxString::Format("%d", row.value), wxDefaultPosition, wxSize(50, -1));
        // Three digits are enough for the top of the spin range, 200.
        edit->SetMaxLength(3);
        percents->Add(edit, 0, wxLEFT, 4);
        auto* spin = new wxSpinButton(this, row.spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        spin->SetRange(1, 200);
        // SetValue sends a text event, so a step of the spin button passes through ClampPercent
        // like typing and also reaches the other field when the ratio is kept. ChangeValue would
        // skip that.
        spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) { edit->SetValue(wxString::Format("%d", e.GetPosition())); });
        percents->Add(spin);
    }
    m_ratioUpdating = true;
    percents->Add(new wxCheckBox(this, kIdKeep, SettingsString(2481)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    top->Add(percents, 0, wxALL, 6);
    top->Add(new wxStaticText(this, kIdBackground, SettingsString(1166)), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, kIdBkMode, SettingsString(1170)), 0, wxLEFT, 10);
    auto* group = new wxStaticBoxSizer(new wxStaticBox(this, kIdColorGroup, SettingsString(337)), wxHORIZONTAL);
    // An empty text of fixed size that reserves the place of the colour bar, which is not put into
    // the sizer itself.
    auto* barPlace = new wxStaticText(group->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxSize(130, 110));
    group->Add(barPlace, 0, wxALL, 4);
    auto* colorSide = new wxBoxSizer(wxVERTICAL);
    colorSide->Add(new wxStaticText(group->GetStaticBox(), kIdColorText, L"0, 0, 0"));
    colorSide->Add(new wxStaticText(group->GetStaticBox(), kIdColorSample, wxString(), wxDefaultPosition, wxSize(40, 20),
                                    wxBORDER_SIMPLE),
                   0, wxTOP, 4);
    group->Add(colorSide, 0, wxALL, 4);
    top->Add(group, 0, wxALL, 6);
    SetSizer(top);
    // Gives the placeholder its real position, which CreateControl reads below; before this the
    // rectangle would not be the laid-out one.
    Layout();

    m_bar = new CQxColorBar;
    m_bar->m_nHorzMargin = m_bar->m_nVertMargin = 0;
    m_bar->m_strOtherColor = SettingsString(20428) + L"...";
    // The bar has the same parent as the placeholder, so the rectangle can be used without
    // converting coordinates.
    m_bar->CreateControl(group->GetStaticBox(), barPlace->GetRect(), kIdColorBar, 5);
    barPlace->Hide();

    // Format, folder, template.
    Find<wxRadioButton>(this, v.ScreenShotSaveFormat == 1 ? kIdPng : v.ScreenShotSaveFormat == 2 ? kIdBmp : kIdJpeg)
        ->SetValue(true);
    // The folder shown is the stored one, or else the default below the user's pictures folder, or
    // else the data folder. The default is taken only if it can be created, so opening the page
    // may create it.
    std::wstring shown = v.ScreenShotSaveFolder;
    if (shown.empty()) {
        const std::wstring base =
            ScreenShot::DefaultFolder(wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures).ToStdWstring());
        if (!base.empty() && platform::CreateFolders(base)) {
            shown = base + L"\\";
        } else {
            shown = GetSettingsPageEnv().envFile.dataFolder;
        }
    }
    folder->SetPathText(wxString(shown));
    m_nameUpdating = false;
    // An empty stored name shows as "Image". A stored name is cleaned here because CleanTemplate
    // is not bound yet.
    name->SetValue(v.ScreenShotFileName.empty() ? wxString(L"Image")
                                                : wxString(ScreenShot::RemoveInvalidFileNameChars(v.ScreenShotFileName)));
    m_nameUpdating = true;
    // OnOK builds the same bits: 0x1 keep ratio, 0x2 clipboard, 0x4 ask each time, 0x8 background
    // colour. For example, 0x5 ticks the keep box, selects the file target and the each-time
    // choice, and leaves the background box clear.
    Find<wxCheckBox>(this, kIdKeep)->SetValue((v.ScreenShotFlags & 0x1) != 0);
    Find<wxRadioButton>(this, (v.ScreenShotFlags & 0x2) ? kIdClipboard : kIdFile)->SetValue(true);
    Find<wxRadioButton>(this, (v.ScreenShotFlags & 0x4) ? kIdEachTime : kIdFixed)->SetValue(true);
    Find<wxCheckBox>(this, kIdBkMode)->SetValue((v.ScreenShotFlags & 0x8) != 0);
    // Setting radio buttons and check boxes from code sends no events, so the dependent states are
    // worked out once by hand.
    ApplyClipboardRule();
    ApplyRatioRule();
    UpdateColor();

    // The event comes from the button that was just chosen, so both buttons of the pair need the
    // handler.
    for (int id : {kIdClipboard, kIdFile})
        Find<wxRadioButton>(this, id)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ApplyClipboardRule(); });
    for (int id : {kIdFixed, kIdEachTime})
        Find<wxRadioButton>(this, id)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ApplyRatioRule(); });
    Find<wxCheckBox>(this, kIdBkMode)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateColor(); });
    auto* width = Find<wxTextCtrl>(this, kIdWidth);
    auto* height = Find<wxTextCtrl>(this, kIdHeight);
    // Each field passes itself first and its partner second; ClampPercent corrects the first and
    // may overwrite the second.
    width->Bind(wxEVT_TEXT, [this, width, height](wxCommandEvent&) { ClampPercent(width, height); });
    height->Bind(wxEVT_TEXT, [this, width, height](wxCommandEvent&) { ClampPercent(height, width); });
    Find<wxCheckBox>(this, kIdKeep)->Bind(wxEVT_CHECKBOX, [this, width, height](wxCommandEvent& e) {
        if (!e.IsChecked()) return;
        m_ratioUpdating = false;
        // On ticking the box the height wins: width 80 and height 50 become 50 and 50. Unticking
        // changes neither.
        width->ChangeValue(height->GetValue());
        m_ratioUpdating = true;
    });
    name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { CleanTemplate(); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { InsertTemplateTag(L"Date"); }, kCmdDateTag);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { InsertTemplateTag(L"Time"); }, kCmdTimeTag);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             auto* edit = Find<CQxFilePathEdit>(this, kIdFolder);
             // The dialog starts from at most the first 260 characters of the shown path.
             // Cancelling keeps the folder.
             wxDirDialog dialog(this, SettingsString(40089), edit->GetValue().Left(260), wxDD_DIR_MUST_EXIST);
             if (dialog.ShowModal() == wxID_OK) edit->SetPathText(dialog.GetPath());
         },
         kIdBrowse);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             // The bar has already taken the choice; UpdateColor then brings the numbers and the
             // sample into line with it.
             m_color = m_bar->m_ColorSelected;
             UpdateColor();
         },
         kIdColorBar);
}

void CScreenShotSetting::ApplyClipboardRule() {
    // The folder, name and format controls matter only when saving to a file, so they are disabled
    // for the clipboard. Their contents stay, and OnOK stores them in either case.
    const bool file = !Find<wxRadioButton>(this, kIdClipboard)->GetValue();
    for (int id : {kIdFolderLabel, kIdBrowse, kIdFolder, kIdNameLabel, kIdName, kIdFormatLabel, kIdJpeg, kIdPng, kIdBmp})
        if (wxWindow* w = FindWindow(id)) w->Enable(file);
}

void CScreenShotSetting::ApplyRatioRule() {
    // The percent fields can be edited only with the fixed ratio. Disabled fields keep their
    // texts, which OnOK still reads.
    const bool fixed = !Find<wxRadioButton>(this, kIdEachTime)->GetValue();
    for (int id : {kIdWidthLabel, kIdRatioGroup, kIdWidth, kIdWidthSpin, kIdHeightLabel, kIdHeight, kIdHeightSpin, kIdKeep})
        if (wxWindow* w = FindWindow(id)) w->Enable(fixed);
}

void CScreenShotSetting::UpdateColor() {
    // Red is the lowest byte, then green, then blue: 0xFF8000 shows as "0, 128, 255".
    Find<wxStaticText>(this, kIdColorText)
        ->SetLabel(wxString::Format("%ld, %ld, %ld", static_cast<long>(m_color & 0xFF), static_cast<long>((m_color >> 8) & 0xFF),
                                    static_cast<long>((m_color >> 16) & 0xFF)));
    // Keeps the bar's selection equal to m_color. OnOK reads the colour back from the bar, so
    // without this an untouched bar would not return the stored colour.
    if (m_bar) m_bar->SelectColor(m_color);
    if (wxWindow* sample = FindWindow(kIdColorSample)) {
        sample->SetBackgroundColour(wxColour(m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF));
        sample->Refresh();
    }
    // Switching the background off disables the colour controls but leaves m_color as it is, so
    // the colour is still there when it is switched on again.
    const bool on = Find<wxCheckBox>(this, kIdBkMode)->GetValue();
    for (int id : {kIdColorGroup, kIdColorText, kIdColorSample})
        if (wxWindow* w = FindWindow(id)) w->Enable(on);
    if (m_bar) m_bar->Enable(on);
}

// Runs on each text change of a percent field. The flag is lowered during the work so that changes
// made here cannot start it again.
void CScreenShotSetting::ClampPercent(wxTextCtrl* edit, wxTextCtrl* other) {
    if (!m_ratioUpdating) return;
    std::wstring corrected;
    m_ratioUpdating = false;
    if (ScreenShot::ClampPercentText(edit->GetValue().ToStdWstring(), corrected)) {
        edit->ChangeValue(wxString(corrected));
        // With the corrected text selected, the next digit typed replaces it instead of being
        // added to it.
        edit->SelectAll();
        edit->ShowPosition(edit->GetLastPosition());
    }
    // Comes after the correction, so the partner receives the corrected text and not the typed
    // one.
    if (Find<wxCheckBox>(this, kIdKeep)->GetValue()) other->ChangeValue(edit->GetValue());
    m_ratioUpdating = true;
}

void CScreenShotSetting::CleanTemplate() {
    if (!m_nameUpdating) return;
    auto* name = Find<wxTextCtrl>(this, kIdName);
    std::wstring text = name->GetValue().ToStdWstring();
    // Finds the first invalid character, and that one is removed. If it is the "?" in "a?b" with
    // the caret at 2, the text becomes "ab" and the caret moves to 1.
    const std::size_t bad = ScreenShot::FirstInvalidFileNameChar(text);
    if (bad == std::wstring::npos) return;
    const long caret = name->GetInsertionPoint();
    text.erase(bad, 1);
    m_nameUpdating = false;
    // ChangeValue resets the insertion point, hence the caret was read before it and is set again
    // after it, never below 0.
    name->ChangeValue(wxString(text));
    name->SetInsertionPoint(std::max(0L, caret - 1));
    m_nameUpdating = true;
}

void CScreenShotSetting::InsertTemplateTag(const wchar_t* tagName) {
    auto* name = Find<wxTextCtrl>(this, kIdName);
    long from = 0, to = 0;
    // Without a selection both ends are equal to the caret position, so the tag goes in there;
    // otherwise InsertTag receives the selected range.
    name->GetSelection(&from, &to);
    std::size_t caret = 0;
    const std::wstring text = ScreenShot::InsertTag(name->GetValue().ToStdWstring(), static_cast<std::size_t>(from),
                                                    static_cast<std::size_t>(to), tagName, caret);
    // No text event is sent, so CleanTemplate does not look at the inserted tag. InsertTag reports
    // the new caret through its last argument.
    name->ChangeValue(wxString(text));
    name->SetInsertionPoint(static_cast<long>(caret));
}

void CScreenShotSetting::OnOK() {
    if (EnvValues* v = Values()) {
        // 0 stands for JPEG, 1 for PNG and 2 for BMP, matching the choice made in OnInitPage; JPEG
        // is what remains when neither of the others is set.
        v->ScreenShotSaveFormat = Find<wxRadioButton>(this, kIdPng)->GetValue()   ? 1
                                  : Find<wxRadioButton>(this, kIdBmp)->GetValue() ? 2
                                                                                  : 0;
        // The texts pass through the ScreenShot helpers, which turn them into the form that is
        // stored, so the values can differ from what the fields show.
        v->ScreenShotSaveFolder = ScreenShot::FolderForSaving(Find<wxTextCtrl>(this, kIdFolder)->GetValue().ToStdWstring());
        v->ScreenShotFileName = ScreenShot::TemplateForSaving(Find<wxTextCtrl>(this, kIdName)->GetValue().ToStdWstring());
        v->ScreenShotWidth = ScreenShot::RatioForSaving(Find<wxTextCtrl>(this, kIdWidth)->GetValue().ToStdWstring());
        v->ScreenShotHeight = ScreenShot::RatioForSaving(Find<wxTextCtrl>(this, kIdHeight)->GetValue().ToStdWstring());
        // Built up from zero, so the stored value consists of just these four bits.
        std::uint32_t flags = 0;
        if (Find<wxCheckBox>(this, kIdKeep)->GetValue()) flags |= 0x1;
        if (Find<wxRadioButton>(this, kIdClipboard)->GetValue()) flags |= 0x2;
        if (Find<wxRadioButton>(this, kIdEachTime)->GetValue()) flags |= 0x4;
        if (Find<wxCheckBox>(this, kIdBkMode)->GetValue()) flags |= 0x8;
        v->ScreenShotFlags = flags;
        // While the bar reports kQxAutoColor, m_color keeps its last value and that one is stored.
        if (m_bar && m_bar->m_ColorSelected != kQxAutoColor) m_color = m_bar->m_ColorSelected;
        v->ScreenShotBkColor = m_color;
        // Must follow the assignments, since the file object is made from the same environment
        // whose values were just changed.
        CEnvFile(GetSettingsPageEnv().envFile).SaveScreenShot(GetSettingsPageEnv().uiLanguage);
    }
    CQxPropertyPage::OnOK();
}
