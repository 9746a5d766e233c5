/*
 * Implements the pages of the feed-optimisation sheet: each builds its controls in OnInitPage,
 * shows the values loaded into m_values and reads the controls back in OnOK. Controls are reached
 * by number through the optimctl helpers; the numbers repeat from page to page, which works
 * because a lookup searches only the page it is given. The feed page announces a new mode through
 * a handler, and the condition pages then switch captions, units or values in SetFeedMode. Values
 * must be in m_values before a page is built, and m_initialised keeps methods that can be called
 * earlier away from controls that do not exist yet.
 */
#include "simstudio/settings/wx/OptimSetting.h"

#include "simstudio/settings/EnvNumbers.h"
#include "simstudio/settings/wx/LoadAnalysis.h"
#include "simstudio/settings/wx/OptimControls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/tooldlg/wx/LibToolHolderEdit.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>


using namespace optimctl;

namespace {

// A static inside the function is constructed on first use, so the handler can be set or asked for
// at any time during start-up.
OptimQuestion& Question() {
    static OptimQuestion question;
    return question;
}

const wxString kMmPerMin = "mm/min";
const wxString kPercent = "%";

// Mode 1 works with direct feeds; modes 0 and 2 both work with percentages.
wxString UnitOf(int mode) {
    return mode == 1 ? kMmPerMin : kPercent;
}

// The picture of a condition page: the only image of the bitmap, white transparent.
void ShowPicture(CQxBitmapStatic* picture, int bitmapId) {
    // If the bitmap cannot be loaded the picture simply stays empty; the page works without it.
    CQxImageList images;
    if (images.CreateFromResource(bitmapId, 1, 0xFFFFFF) && images.GetImageCount() > 0)
        picture->SetIcon(images.GetBitmap(0));
}

} // namespace

// The handler is shared by all pages. Setting an empty one brings the message box back.
void SetOptimQuestion(OptimQuestion question) {
    Question() = std::move(question);
}

// An installed handler replaces the message box completely and its answer is final. Otherwise
// anything but Yes, closing the box included, counts as no.
bool AskOptimQuestion(wxWindow* page, int stringId) {
    if (Question()) return Question()(page, stringId);
    return wxMessageBox(SettingsString(stringId), wxMessageBoxCaptionStr, wxYES_NO | wxICON_QUESTION, page) == wxYES;
}

// ---------------------------------------------------------------- main page

COptimMainSetting::COptimMainSetting() : COptimPackPage(kTemplateId, SettingsString(331)) {}

// Asked afresh each time from the page environment, so the edition flags there must not change
// while the page is open, or hidden and enabled controls would no longer match.
bool COptimMainSetting::KivOrVorn() const {
    return (GetSettingsPageEnv().editionFlags & (kEditionKiv | kEditionVorn)) != 0;
}

// Builds the full set of controls for all editions and then hides what the current one does not
// use. Hidden controls still exist and hold their values, so ShowValues and ReadValues need no
// edition cases of their own.
void COptimMainSetting::OnInitPage() {
    m_initialised = 1;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1186, SettingsString(KivOrVorn() ? 20075 : 1186)), 0, wxALL, 4);

    // Three columns, filled row by row. A spacer takes up an empty cell; without it the controls
    // after it would slide one column to the left.
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->Add(new wxStaticText(this, 1187, SettingsString(20119)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1188, SettingsString(20234)), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    grid->Add(new wxCheckBox(this, 1193, SettingsString(1193)));
    m_attachment = new CToolSelectHolderBrowseEdit(this, 2230);
    grid->Add(m_attachment, 0, wxEXPAND);
    grid->AddSpacer(1);
    grid->Add(new wxCheckBox(this, 1192, SettingsString(1192)));
    grid->Add(new wxStaticText(this, 1200, SettingsString(1200)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1023));
    grid->Add(new wxCheckBox(this, 1194, SettingsString(1192)));
    grid->Add(new wxStaticText(this, 1201, SettingsString(1201)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1024));
    grid->Add(new wxCheckBox(this, 1195, SettingsString(1192)));
    grid->Add(new wxStaticText(this, 1199, SettingsString(1199)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1022));
    grid->Add(new wxCheckBox(this, 1196, SettingsString(1192)));
    grid->Add(new wxStaticText(this, 1189, SettingsString(1189)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1190, SettingsString(1190)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 4);

    auto* outputs = new wxFlexGridSizer(3, 4, 6);
    outputs->Add(new wxStaticText(this, 1202, SettingsString(20151)), 0, wxALIGN_CENTER_VERTICAL);
    // wxRB_GROUP starts a new radio group. 1205 and 1206 form one and 1207 and 1208 another, so
    // the creation order matters: a button created in between would join the wrong group.
    outputs->Add(new wxRadioButton(this, 1205, "tapeout.nc", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    outputs->Add(new wxRadioButton(this, 1206, SettingsString(1206)));
    outputs->Add(new wxStaticText(this, 1203, SettingsString(1203)), 0, wxALIGN_CENTER_VERTICAL);
    outputs->Add(new wxRadioButton(this, 1207, SettingsString(1207), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    outputs->Add(new wxRadioButton(this, 1208, SettingsString(1208)));
    top->Add(outputs, 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1197, SettingsString(1197)), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 2750, SettingsString(2750)), 0, wxALL, 4);
    top->Add(new wxStaticText(this, 2291, SettingsString(2291)), 0, wxALL, 4);
    SetSizer(top);

    m_attachment->EnableBrowseButton(true);
    m_attachment->SetMode(CToolSelectHolderBrowseEdit::kIndexHeads);
    // Needs all controls in place, m_attachment included, because it uses that pointer without a
    // test.
    ShowValues();
    if (KivOrVorn()) {
        for (int id : {1193, 1194, 1195, 1196, 1197, 2230, 1187, 1188, 1189, 1190, 1202, 1203, 1199, 1201, 1205, 1206,
                       1207, 1208, 1022, 1024})
            ShowId(this, id, false);
        m_attachment->Show(false);
    } else {
        ShowId(this, 2750, false);
    }

    // Bound after the first ShowValues; the handlers work on what the user clicks from now on.
    BindClick(this, 1192, [this] { EnableForT(IsControlChecked(this, 1192)); });
    BindClick(this, 1193, [this] { OnFmtClicked(); });
    BindClick(this, 1194, [this] {
        const bool on = IsControlChecked(this, 1194);
        EnableId(this, 1201, on);
        EnableId(this, 1024, on);
    });
    BindClick(this, 1195, [this] { OnFClicked(); });
}

// Turns the switch bits into ticks and greying. FMT dominates: with it set, T is shown ticked
// while Z, F and H are shown clear, whatever their bits say. For example, switches of kOptimFmt |
// kOptimZ tick 1193 and 1192 and leave 1194 clear with its edit 1024 greyed.
void COptimMainSetting::ShowValues() {
    if (!m_initialised) return;
    const uint32_t s = m_values.switches;
    const bool fmt = (s & kOptimFmt) != 0;
    CheckControl(this, 1193, fmt);
    m_attachment->Enable(fmt);
    const bool t = fmt || (s & kOptimT) != 0;
    CheckControl(this, 1192, t);
    // Must follow the setting of box 1193, whose tick EnableForT reads to decide about the
    // attachment field.
    EnableForT(t);
    const bool z = !fmt && (s & kOptimZ) != 0;
    CheckControl(this, 1194, z);
    EnableId(this, 1201, z);
    EnableId(this, 1024, z);
    CheckControl(this, 1195, !fmt && (s & kOptimF) != 0);
    CheckControl(this, 1196, !fmt && (s & kOptimH) != 0);
    // Each output choice is one bit shown by two buttons: the set bit picks the first, the clear
    // bit the second. One of the two is ticked by code every time, so no group is left without a
    // choice.
    CheckControl(this, (s & kOptimTapeOut) ? 1205 : 1206, true);
    CheckControl(this, (s & kOptimPeriodOut) ? 1207 : 1208, true);
    CheckControl(this, 1197, (s & kOptimNoCallMacro) != 0);
    CheckControl(this, 2750, (s & kOptimNoAutoVerify) != 0);
    SetNumber(this, 1022, m_values.edgeMargin);
    SetNumber(this, 1023, m_values.toolMargin);
    SetNumber(this, 1024, m_values.retractMargin);
    // A negative attachment number means none is chosen and is shown as a blank instead of a
    // number.
    SetTextId(this, 2230,
              m_values.fmtAttachment < 0 ? wxString(" ") : wxString::Format("%ld", static_cast<long>(m_values.fmtAttachment)));
}

// Greys what depends on T. In the Kiv and Vorn editions the FMT side stays disabled even with T
// on, which also makes ReadValues ignore box 1193 there.
void COptimMainSetting::EnableForT(bool on) {
    if (!m_initialised) return;
    EnableId(this, 1200, on);
    EnableId(this, 1023, on);
    EnableId(this, 2750, on);
    const bool fmtSide = !KivOrVorn() && on;
    EnableId(this, 1199, fmtSide);
    EnableId(this, 1022, fmtSide);
    EnableId(this, 1193, fmtSide);
    // The attachment field needs both conditions: T allows it and FMT is ticked. With T on but FMT
    // clear it stays greyed.
    m_attachment->Enable(fmtSide && IsControlChecked(this, 1193));
}

// FMT takes the place of the single optimisations, so their controls are greyed while it is
// ticked. Their ticks are left alone; ReadValues drops them by looking at the enabled state.
void COptimMainSetting::OnFmtClicked() {
    const bool fmt = IsControlChecked(this, 1193);
    m_attachment->Enable(fmt);
    for (int id : {1199, 1200, 1201, 1022, 1023, 1024, 1194, 1195, 1196})
        EnableId(this, id, !fmt);
}

void COptimMainSetting::OnFClicked() {
    // Only ticking F can cause a conflict; clearing it needs no question.
    if (!IsControlChecked(this, 1195)) return;
    // The feed optimisation F and the load analysis exclude each other.
    ReadValues();
    // Without a linked load page there is nothing to exclude, and F just stays ticked.
    if (m_load == nullptr) return;
    // The load page may hold clicks not yet stored, so its controls are read before the switch is
    // tested.
    m_load->ReadSwitches();
    if ((m_load->Switches() & kLoadOn) == 0) return;
    // Yes keeps F and turns the load analysis off together with its own feed optimisation; No
    // takes back the tick just made. The earlier ReadValues has already taken in F and the typed
    // margins, so redrawing the page loses nothing.
    if (AskOptimQuestion(this, 40025)) {
        ShowValues();
        m_load->Switches() &= ~(kLoadOn | kLoadFeedOptimisation);
        m_load->ShowSwitches();
        m_load->UpdateEnabling();
    } else {
        CheckControl(this, 1195, false);
    }
}

// Collects the page into m_values and does nothing while the page has not been built, so loaded
// values survive unseen pages.
void COptimMainSetting::ReadValues() {
    if (!m_initialised) return;
    // A box counts only if it is both ticked and enabled, since greyed boxes keep their ticks.
    // With FMT on, a tick left in box 1194 therefore does not set kOptimZ.
    const auto on = [this](int id) { return IsEnabledId(this, id) && IsControlChecked(this, id); };
    uint32_t s = 0;
    if (on(1193)) s |= kOptimFmt;
    // FMT is stored alone, without T, Z, F or H. ShowValues ticks T again from the FMT bit, so the
    // page looks the same when it is shown next time.
    if ((s & kOptimFmt) == 0) {
        if (on(1192)) s |= kOptimT;
        if (on(1194)) s |= kOptimZ;
        if (on(1195)) s |= kOptimF;
        if (on(1196)) s |= kOptimH;
    }
    // The output choices and the last two boxes are read by tick alone. Box 2750 is greyed while T
    // is off, and the tick in it is kept all the same.
    if (IsControlChecked(this, 1205)) s |= kOptimTapeOut;
    if (IsControlChecked(this, 1207)) s |= kOptimPeriodOut;
    if (IsControlChecked(this, 1197)) s |= kOptimNoCallMacro;
    if (IsControlChecked(this, 2750)) s |= kOptimNoAutoVerify;
    m_values.switches = s;
    // The numbers are read even from greyed or hidden edits, so a margin is not lost when its
    // optimisation is switched off.
    m_values.edgeMargin = NumberOf(this, 1022);
    m_values.toolMargin = NumberOf(this, 1023);
    m_values.retractMargin = NumberOf(this, 1024);
    m_values.fmtAttachment = EnvParseInt(TextOf(this, 2230).ToStdWstring());
}

// Values are read before the base class handles OK.
void COptimMainSetting::OnOK() {
    ReadValues();
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- feed page

COptimFeedSetting::COptimFeedSetting() : COptimPackPage(kTemplateId, SettingsString(331)) {}

// Shows the loaded mode and limits, then connects the mode buttons. The mode handler is not called
// from here; the condition pages use the mode in their own loaded values until the user clicks.
void COptimFeedSetting::OnInitPage() {
    m_initialised = 1;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1209, SettingsString(1209)), 0, wxALL, 4);
    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    modes->Add(new wxRadioButton(this, 1210, SettingsString(1210), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
               wxRIGHT, 8);
    modes->Add(new wxRadioButton(this, 1211, SettingsString(1211)), 0, wxRIGHT, 8);
    modes->Add(new wxRadioButton(this, 1212, SettingsString(1212)));
    top->Add(modes, 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    const int labels[] = {20571, 20572, 20573, 20574};
    // One pass builds a whole row from consecutive numbers: for k = 2 these are label 1215, edit
    // 1024 and unit 1006. EnableByMode lists the same numbers, so a changed scheme must be changed
    // there too.
    for (int k = 0; k < 4; ++k) {
        grid->Add(new wxStaticText(this, 1213 + k, "F" + SettingsString(labels[k])), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(NumberEdit(this, 1022 + k));
        grid->Add(new wxStaticText(this, 1004 + k, kMmPerMin), 0, wxALIGN_CENTER_VERTICAL);
    }
    grid->Add(new wxStaticText(this, 1217, SettingsString(1217)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1026));
    grid->Add(new wxStaticText(this, 1218, SettingsString(1218)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 4);
    top->Add(new wxStaticText(this, 1219, SettingsString(1219)), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1220, SettingsString(1220)), 0, wxALL, 4);
    auto* picture = new CQxBitmapStatic(this, 1221, wxDefaultPosition, wxSize(160, 100));
    ShowPicture(picture, 351);
    top->Add(picture, 0, wxALL, 4);
    SetSizer(top);

    // A mode other than 0 or 1 selects the third button. OnOK turns the buttons back into 0, 1 or
    // 2, so an unexpected loaded value becomes 2 unless the user picks another button.
    const int button = m_values.mode == 0 ? 1210 : m_values.mode == 1 ? 1211 : 1212;
    CheckControl(this, button, true);
    EnableByMode(button);
    SetNumber(this, 1022, m_values.maxFeed);
    SetNumber(this, 1023, m_values.minFeed);
    SetNumber(this, 1024, m_values.defaultFeed);
    SetNumber(this, 1025, m_values.feedPitch);
    SetNumber(this, 1026, m_values.minDistance);
    CheckControl(this, 1220, m_values.restriction == 1);
    // The id is captured by value, so each button's handler keeps its own number after the loop
    // has ended.
    for (int id : {1210, 1211, 1212}) BindClick(this, id, [this, id] { OnModeClicked(id); });
}

// Mode 0 (1210) uses only the feed limits, mode 1 (1211) only the default feed, mode 2 (1212)
// both. Greyed edits keep their numbers and OnOK still reads them.
void COptimFeedSetting::EnableByMode(int buttonId) {
    const bool limits = buttonId != 1211;  // maximum and minimum feed
    const bool fallback = buttonId != 1210; // default feed
    for (int id : {1022, 1023, 1213, 1004, 1214, 1005}) EnableId(this, id, limits);
    for (int id : {1024, 1215, 1006}) EnableId(this, id, fallback);
}

// Tells the sheet at once so the condition pages follow during editing, while this page's
// m_values.mode changes only in OnOK.
void COptimFeedSetting::OnModeClicked(int buttonId) {
    if (!IsControlChecked(this, buttonId)) return;
    // The three buttons are numbered in mode order, so the difference is the mode: 1212 - 1210 =
    // 2. Renumbering them would break this.
    if (m_modeChanged) m_modeChanged(buttonId - 1210);
    EnableByMode(buttonId);
}

void COptimFeedSetting::OnOK() {
    m_values.mode = IsControlChecked(this, 1211) ? 1 : IsControlChecked(this, 1212) ? 2 : 0;
    m_values.maxFeed = NumberOf(this, 1022);
    m_values.minFeed = NumberOf(this, 1023);
    m_values.defaultFeed = NumberOf(this, 1024);
    m_values.feedPitch = NumberOf(this, 1025);
    m_values.minDistance = NumberOf(this, 1026);
    m_values.restriction = IsControlChecked(this, 1220) ? 1 : 0;
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- Z-angle page

COptimZangleSetting::COptimZangleSetting() : COptimPackPage(kTemplateId, SettingsString(342)) {}

void COptimZangleSetting::OnInitPage() {
    m_initialised = 1;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1209, SettingsString(1209)), 0, wxALL, 4);
    top->Add(new wxStaticText(this, 1004, wxString()), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1222, SettingsString(1222)), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    // Six rows from consecutive numbers: k = 0 gives label 1224, edit 1022 and unit 1005, k = 5
    // gives 1229, 1027 and 1010. The unit shown here is provisional; ShowValues sets the one that
    // fits the mode.
    for (int k = 0; k < 6; ++k) {
        grid->Add(new wxStaticText(this, 1224 + k, SettingsString(1224 + k)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(NumberEdit(this, 1022 + k));
        grid->Add(new wxStaticText(this, 1005 + k, kPercent), 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxALL, 4);
    auto* picture = new CQxBitmapStatic(this, 1223, wxDefaultPosition, wxSize(160, 100));
    ShowPicture(picture, 352);
    top->Add(picture, 0, wxALL, 4);
    SetSizer(top);
    ShowValues();
    BindClick(this, 1222, [this] { Enable(IsControlChecked(this, 1222)); });
}

// The six edits serve two stored sets, feeds for mode 1 and percentages otherwise. Only the set of
// the current mode is visible, the other waits in m_values.
void COptimZangleSetting::ShowValues() {
    if (!m_initialised) return;
    const bool feeds = m_values.mode == 1;
    const auto& shown = feeds ? m_values.feeds : m_values.percentages;
    for (int k = 0; k < 6; ++k) {
        SetNumber(this, 1022 + k, shown[k]);
        SetTextId(this, 1005 + k, UnitOf(m_values.mode));
    }
    SetTextId(this, 1004, SettingsString(OptimModeStringId(m_values.mode)));
    CheckControl(this, 1222, m_values.on == 1);
    // wx sends no click event for a box set from code, so the greying is applied by hand.
    Enable(m_values.on == 1);
}

// Takes the place of the window's own Enable: it greys the controls under the check box but not
// box 1222 itself, so the user can always switch the condition on again.
bool COptimZangleSetting::Enable(bool on) {
    for (int k = 0; k < 6; ++k) {
        EnableId(this, 1224 + k, on);
        EnableId(this, 1005 + k, on);
        EnableId(this, 1022 + k, on);
    }
    EnableId(this, 1223, on);
    if (wxWindow* picture = FindWindow(1223)) picture->Refresh();
    return true;
}

void COptimZangleSetting::ReadValues() {
    if (!m_initialised) return;
    // Picks the target by m_values.mode, so that field must still hold the mode under which the
    // edits were filled.
    auto& target = m_values.mode == 1 ? m_values.feeds : m_values.percentages;
    for (int k = 0; k < 6; ++k) target[k] = NumberOf(this, 1022 + k);
    m_values.on = IsControlChecked(this, 1222) ? 1 : 0;
}

// The order is read, change, show. If the mode changed first, percentages still in the edits would
// be written over the feeds: going from 0 to 1, an 80 meant as percent would end up in
// m_values.feeds.
void COptimZangleSetting::SetFeedMode(int mode) {
    // Values typed under the old mode are kept with it.
    ReadValues();
    m_values.mode = static_cast<int16_t>(mode);
    ShowValues();
}

void COptimZangleSetting::OnOK() {
    ReadValues();
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- corner page

COptimCornerSetting::COptimCornerSetting() : CQxPropertyPage(kTemplateId, SettingsString(343)) {}

void COptimCornerSetting::OnInitPage() {
    m_initialised = 1;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1209, SettingsString(1209)), 0, wxALL, 4);
    top->Add(new wxStaticText(this, 1004, wxString()), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1230, SettingsString(1230)), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->Add(new wxStaticText(this, 1233, SettingsString(1233)), 0, wxALIGN_CENTER_VERTICAL);
    // The corner angle has four decimals of its own; the other edits follow the application's
    // setting.
    auto* angle = new CQxEdit(this, 1024);
    angle->m_mode = CQxEdit::kModeNumber;
    angle->m_decimalCount = 4;
    grid->Add(angle);
    grid->Add(new wxStaticText(this, 1007, SettingsString(20074)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1234, SettingsString(1234)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1022));
    grid->Add(new wxStaticText(this, 1005, "mm"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1235, SettingsString(1235)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1023));
    grid->Add(new wxStaticText(this, 1006, "mm"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 4);

    auto* box = new CQxGroupboxStatic(this, 1236, SettingsString(1236));
    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    boxSizer->Add(new wxRadioButton(this, 1237, SettingsString(1237), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                  wxALL, 2);
    auto* single = new wxBoxSizer(wxHORIZONTAL);
    single->Add(NumberEdit(this, 1025));
    single->Add(new wxStaticText(this, 1008, kPercent), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    auto* singlePicture = new CQxBitmapStatic(this, 1231, wxDefaultPosition, wxSize(120, 60));
    ShowPicture(singlePicture, 353);
    single->Add(singlePicture, 0, wxLEFT, 8);
    boxSizer->Add(single, 0, wxALL, 2);
    boxSizer->Add(new wxRadioButton(this, 1238, SettingsString(1238)), 0, wxALL, 2);
    // The graded table: angle points 0 to 4 and their values, feeds or percentages.
    auto* table = new wxFlexGridSizer(5, 4, 6);
    // Five columns make two rows: the angle points on top and, straight below each, its value. The
    // first and last points are plain texts because they are fixed, at zero and at the corner
    // angle.
    table->Add(new wxStaticText(this, 1009, "0"), 0, wxALIGN_CENTER_VERTICAL);
    for (int id : {1031, 1032, 1033}) table->Add(NumberEdit(this, id));
    table->Add(new wxStaticText(this, 1010, wxString()), 0, wxALIGN_CENTER_VERTICAL);
    // The value edits are numbered backwards: 1030 belongs to point 0 and 1026 to point 4.
    // ShowModeValues and OnOK use the same reversed list, and all three must agree.
    for (int id : {1030, 1029, 1028, 1027, 1026}) table->Add(NumberEdit(this, id));
    boxSizer->Add(table, 0, wxALL, 2);
    auto* units = new wxBoxSizer(wxHORIZONTAL);
    units->Add(new wxStaticText(this, 1012, SettingsString(20074)), 0, wxRIGHT, 8);
    units->Add(new wxStaticText(this, 1011, kPercent));
    boxSizer->Add(units, 0, wxALL, 2);
    auto* gradedPicture = new CQxBitmapStatic(this, 1232, wxDefaultPosition, wxSize(120, 60));
    ShowPicture(gradedPicture, 354);
    boxSizer->Add(gradedPicture, 0, wxALL, 2);
    top->Add(boxSizer, 0, wxALL, 4);
    SetSizer(top);
    ShowValues();

    BindClick(this, 1230, [this] { EnableAll(IsControlChecked(this, 1230)); });
    // A button that is not ticked when its event arrives passes 0, which enables neither variant.
    for (int id : {1237, 1238}) BindClick(this, id, [this, id] { EnableByChoice(IsControlChecked(this, id) ? id : 0); });
    // Point 4 follows the corner angle while the user edits it.
    Bind(EVT_QXEDIT_COMMIT, [this, angle](wxCommandEvent& event) {
        // The binding covers the whole page and hears commits of the other edits too, hence the
        // test for 1024. The captured pointer stays valid because the edit is a child of this
        // page.
        if (event.GetId() == 1024) SetTextId(this, 1010, angle->GetValue());
    });
}

void COptimCornerSetting::ShowModeTexts() {
    SetTextId(this, 1004, SettingsString(OptimModeStringId(m_values.mode)));
    SetTextId(this, 1008, UnitOf(m_values.mode));
    SetTextId(this, 1011, UnitOf(m_values.mode));
}

void COptimCornerSetting::ShowValues() {
    if (!m_initialised) return;
    ShowModeTexts();
    CheckControl(this, 1230, m_values.on == 1);
    CheckControl(this, m_values.graded == 1 ? 1238 : 1237, true);
    // Comes after both ticks are set, since EnableAll reads the radio buttons to find which
    // variant to enable.
    EnableAll(m_values.on == 1);
    SetNumber(this, 1024, m_values.angle);
    SetNumber(this, 1022, m_values.before);
    SetNumber(this, 1023, m_values.after);
    SetNumber(this, 1009, m_values.points[0]);
    SetNumber(this, 1031, m_values.points[1]);
    SetNumber(this, 1032, m_values.points[2]);
    SetNumber(this, 1033, m_values.points[3]);
    SetNumber(this, 1010, m_values.points[4]);
    ShowModeValues(m_values.mode);
}

// Fills only the controls whose meaning depends on the mode: the single value and the five graded
// values. Angle, distances and points are the same in both modes and stay as typed.
void COptimCornerSetting::ShowModeValues(int mode) {
    const bool feeds = mode == 1;
    SetNumber(this, 1025, feeds ? m_values.feed : m_values.percentage);
    const auto& values = feeds ? m_values.pointFeeds : m_values.pointPercentages;
    const int edits[] = {1030, 1029, 1028, 1027, 1026};
    for (int k = 0; k < 5; ++k) SetNumber(this, edits[k], values[k]);
}

// Greys in two layers: first the controls common to both variants, then those of the chosen one.
// When off, choice stays 0 and EnableByChoice greys both variants, while their radio buttons keep
// the selection for the next time.
void COptimCornerSetting::EnableAll(bool on) {
    for (int id : {1233, 1234, 1235, 1005, 1006, 1007, 1022, 1023, 1024, 1231, 1236, 1237, 1238})
        EnableId(this, id, on);
    int choice = 0;
    if (on) {
        if (IsControlChecked(this, 1237))
            choice = 1237;
        else if (IsControlChecked(this, 1238))
            choice = 1238;
    }
    EnableByChoice(choice);
    for (int id : {1231, 1236})
        if (wxWindow* w = FindWindow(id)) w->Refresh();
}

// Exactly one side is enabled for 1237 or 1238, and none for any other number. The loop from 1026
// to 1033 covers the five value edits and the three inner points in one run of numbers.
void COptimCornerSetting::EnableByChoice(int id) {
    const bool single = id == 1237;
    const bool graded = id == 1238;
    EnableId(this, 1008, single);
    EnableId(this, 1025, single);
    for (int k : {1009, 1010, 1011, 1012, 1232}) EnableId(this, k, graded);
    for (int k = 1026; k <= 1033; ++k) EnableId(this, k, graded);
    if (wxWindow* picture = FindWindow(1232)) picture->Refresh();
}

void COptimCornerSetting::SetFeedMode(int mode) {
    m_values.mode = static_cast<int16_t>(mode);
    if (!m_initialised) return;
    // The edits are not read first: unconfirmed values give way to the stored ones of the new mode.
    ShowModeTexts();
    ShowModeValues(mode);
}

// Stores the numbers of the current mode only; the feeds or percentages of the other mode stay as
// loaded. The reading is done whether or not the condition is on, so switched-off settings are
// kept.
void COptimCornerSetting::OnOK() {
    m_values.on = IsControlChecked(this, 1230) ? 1 : 0;
    m_values.graded = IsControlChecked(this, 1238) ? 1 : 0;
    m_values.angle = NumberOf(this, 1024);
    m_values.before = NumberOf(this, 1022);
    m_values.after = NumberOf(this, 1023);
    const bool feeds = m_values.mode == 1;
    (feeds ? m_values.feed : m_values.percentage) = NumberOf(this, 1025);
    // The first point is fixed at zero whatever was loaded, matching the text it is first built
    // with.
    m_values.points[0] = 0.0;
    m_values.points[1] = NumberOf(this, 1031);
    m_values.points[2] = NumberOf(this, 1032);
    // The angle edit has its own count of decimals, so formatting and reading back can change the
    // value. With two shown decimals, 89.1234 would give a last point of 89.12.
    m_values.points[3] = NumberOf(this, 1033);
    // Point 4 is the angle as shown: rounded to the shown decimals.
    m_values.points[4] = ReadSettingsNumber(FormatSettingsNumber(m_values.angle));
    auto& values = feeds ? m_values.pointFeeds : m_values.pointPercentages;
    const int edits[] = {1030, 1029, 1028, 1027, 1026};
    for (int k = 0; k < 5; ++k) values[k] = NumberOf(this, edits[k]);
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- air-cut page

COptimAirSetting::COptimAirSetting() : COptimPackPage(kTemplateId, SettingsString(344)) {}

// The values are shown once here and read back in OnOK; the mode touches nothing but the caption,
// because air-cut feeds are in mm/min in every mode.
void COptimAirSetting::OnInitPage() {
    m_initialised = 1;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1209, SettingsString(1209)), 0, wxALL, 4);
    top->Add(new wxStaticText(this, 1004, SettingsString(OptimModeStringId(m_values.mode))), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1239, SettingsString(1239)), 0, wxALL, 4);
    auto* box = new CQxGroupboxStatic(this, 1247, SettingsString(1247));
    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 4, 6);
    // Strings 1241 and 1249 hold other windows' texts in this program's table: the page's own
    // captions label these rows.
    grid->Add(new wxStaticText(this, 1241, SettingsString(1247)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1242, SettingsString(1242)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1022));
    grid->Add(new wxStaticText(this, 1005, kMmPerMin), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1243, SettingsString(1243)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1244, SettingsString(1244)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1023));
    grid->Add(new wxStaticText(this, 1006, kMmPerMin), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1245, SettingsString(1245)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1246, SettingsString(1246)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1024));
    grid->Add(new wxStaticText(this, 1007, "mm"), 0, wxALIGN_CENTER_VERTICAL);
    boxSizer->Add(grid, 0, wxALL, 2);
    top->Add(boxSizer, 0, wxALL, 4);
    auto* picture = new CQxBitmapStatic(this, 1240, wxDefaultPosition, wxSize(160, 100));
    ShowPicture(picture, 355);
    top->Add(picture, 0, wxALL, 4);
    SetSizer(top);

    CheckControl(this, 1239, m_values.on == 1);
    Enable(m_values.on == 1);
    SetNumber(this, 1022, m_values.feed);
    SetNumber(this, 1023, m_values.nearFeed);
    SetNumber(this, 1024, m_values.nearDistance);
    BindClick(this, 1239, [this] { Enable(IsControlChecked(this, 1239)); });
}

// Box 1239 is left out on purpose of the greying, as it is the only way to turn the rest back on.
// The picture and the frame are redrawn so their greyed look shows at once.
bool COptimAirSetting::Enable(bool on) {
    for (int id : {1241, 1242, 1243, 1244, 1245, 1246, 1005, 1006, 1007, 1240, 1247, 1022, 1023, 1024})
        EnableId(this, id, on);
    for (int id : {1240, 1247})
        if (wxWindow* w = FindWindow(id)) w->Refresh();
    return true;
}

// Keeps the mode in any case but touches the caption only on a built page; OnInitPage reads the
// stored mode when it creates the text.
void COptimAirSetting::SetFeedMode(int mode) {
    m_values.mode = static_cast<int16_t>(mode);
    if (m_initialised) SetTextId(this, 1004, SettingsString(OptimModeStringId(mode)));
}

void COptimAirSetting::OnOK() {
    m_values.on = IsControlChecked(this, 1239) ? 1 : 0;
    m_values.feed = NumberOf(this, 1022);
    m_values.nearFeed = NumberOf(this, 1023);
    m_values.nearDistance = NumberOf(this, 1024);
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- approach page

COptimApproachSetting::COptimApproachSetting() : COptimPackPage(kTemplateId, SettingsString(345)) {}

void COptimApproachSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1209, SettingsString(1209)), 0, wxALL, 4);
    top->Add(new wxStaticText(this, 1004, wxString()), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1248, SettingsString(1248)), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->Add(new wxStaticText(this, 1249, SettingsString(345)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1022));
    grid->Add(new wxStaticText(this, 1005, kPercent), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1250, SettingsString(1250)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1023));
    grid->Add(new wxStaticText(this, 1006, "mm"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 4);
    auto* picture = new CQxBitmapStatic(this, 1251, wxDefaultPosition, wxSize(160, 100));
    ShowPicture(picture, 356);
    top->Add(picture, 0, wxALL, 4);
    SetSizer(top);

    // Set before SetFeedMode, which would otherwise return early and leave the caption empty and
    // the value edit unfilled.
    m_initialised = 1;
    SetFeedMode(m_values.mode);
    CheckControl(this, 1248, m_values.on == 1);
    Enable(m_values.on == 1);
    SetNumber(this, 1023, m_values.distance);
    BindClick(this, 1248, [this] { Enable(IsControlChecked(this, 1248)); });
}

// One edit shows either the feed or the percentage, and the unit beside it changes along with it.
// The distance in mm does not depend on the mode and is not touched.
void COptimApproachSetting::SetFeedMode(int mode) {
    m_values.mode = static_cast<int16_t>(mode);
    if (!m_initialised) return;
    // As on the corner page, the edit is not read first.
    SetTextId(this, 1004, SettingsString(OptimModeStringId(mode)));
    SetTextId(this, 1005, UnitOf(mode));
    SetNumber(this, 1022, mode == 1 ? m_values.feed : m_values.percentage);
}

// Leaves box 1248 out, so the condition can be switched on again after it was switched off.
bool COptimApproachSetting::Enable(bool on) {
    for (int id : {1249, 1250, 1005, 1006, 1251, 1022, 1023}) EnableId(this, id, on);
    if (wxWindow* picture = FindWindow(1251)) picture->Refresh();
    return true;
}

void COptimApproachSetting::OnOK() {
    // The conditional picks the field to write to, not a value: with mode 1 the edit goes to feed,
    // otherwise to percentage. Its test must match the one in SetFeedMode, or a number would be
    // stored under the wrong unit.
    m_values.on = IsControlChecked(this, 1248) ? 1 : 0;
    (m_values.mode == 1 ? m_values.feed : m_values.percentage) = NumberOf(this, 1022);
    m_values.distance = NumberOf(this, 1023);
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- material page

COptimMaterialSetting::COptimMaterialSetting() : CQxPropertyPage(kTemplateId, SettingsString(346)) {}

void COptimMaterialSetting::OnInitPage() {
    m_initialised = 1;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1209, SettingsString(1209)), 0, wxALL, 4);
    top->Add(new wxStaticText(this, 1004, wxString()), 0, wxALL, 4);
    top->Add(new wxCheckBox(this, 1252, SettingsString(1252)), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->Add(new wxStaticText(this, 1253, SettingsString(1253)), 0, wxALIGN_CENTER_VERTICAL);
    // Read-only style: the user can pick a material from the list but not type a name.
    grid->Add(new wxComboBox(this, 1255, wxString(), wxDefaultPosition, wxSize(160, -1), 0, nullptr, wxCB_READONLY));
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(this, 1254, SettingsString(1254)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, 1022));
    grid->Add(new wxStaticText(this, 1005, kPercent), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 4);
    SetSizer(top);
    ShowValues();

    BindClick(this, 1252, [this] { Enable(IsControlChecked(this, 1252)); });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        if (event.GetId() != 1255) return;
        const int k = event.GetSelection();
        // The test keeps out the -1 that wx reports for no selection and any index beyond the
        // value table.
        if (k >= 0 && k < OptimMaterialValues::kMaxMaterials) SetNumber(this, 1022, m_values.values[k]);
    });
}

// Fills the page from m_values and rebuilds the material list. The controls must exist, as the
// list is used without a null test; the m_initialised check ensures that.
void COptimMaterialSetting::ShowValues() {
    if (!m_initialised) return;
    CheckControl(this, 1252, m_values.on == 1);
    SetTextId(this, 1004, SettingsString(OptimModeStringId(m_values.mode)));
    // The value on this page is a percentage in every mode, so mode 1 with its direct feeds greys
    // the page together with its check box.
    if (m_values.mode == 1) {
        EnableId(this, 1252, false);
        Enable(false);
    } else {
        Enable(m_values.on == 1);
    }
    auto* combo = dynamic_cast<wxComboBox*>(FindWindow(1255));
    combo->Clear();
    for (int k = 0; k < m_values.count; ++k) combo->Append(wxString(m_values.names[k]));
    // Selecting from code sends no wxEVT_COMBOBOX, so the edit is not filled by the handler above
    // but by the next line.
    if (combo->GetCount() > 0) combo->SetSelection(0);
    SetNumber(this, 1022, m_values.count <= 0 ? m_values.stockOverride : m_values.materialOverride);
}

// The material count decides who supplies the number. With a count of 3 the list is usable and the
// edit only displays; with 0 the list stays greyed and the user types the value. The edit is never
// made editable again, so the count has to be loaded before the page is built.
bool COptimMaterialSetting::Enable(bool on) {
    for (int id : {1253, 1254, 1005, 1022}) EnableId(this, id, on);
    const bool list = m_values.count > 0;
    EnableId(this, 1255, on && list);
    if (list)
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(1022))) edit->SetEditable(false);
    return true;
}

void COptimMaterialSetting::SetFeedMode(int mode) {
    m_values.mode = static_cast<int16_t>(mode);
    if (!m_initialised) return;
    SetTextId(this, 1004, SettingsString(OptimModeStringId(mode)));
    EnableId(this, 1252, mode != 1);
    Enable(mode != 1);
}

void COptimMaterialSetting::OnOK() {
    m_values.on = IsControlChecked(this, 1252) ? 1 : 0;
    (m_values.count <= 0 ? m_values.stockOverride : m_values.materialOverride) = NumberOf(this, 1022);
    NoteActivePage();
    CQxPropertyPage::OnOK();
}
