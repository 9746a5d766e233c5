/*
 * Lets the user switch the load analysis on, choose how loads are evaluated and sort each
 * channel's tools into analysed and not analysed. The switches live in m_values and the tools in
 * one array per channel, filled from the kernel when the channel is first shown. The two list
 * controls show only the current channel, so their contents are read back into its array before
 * another channel is shown and again at OK. Tools moved to the analysed list are put to the
 * kernel, which can refuse them. OK reads the controls first, then sends each loaded tool's flag
 * to the kernel.
 */
#include "simstudio/settings/wx/LoadAnalysis.h"

#include "simstudio/settings/OptimCalls.h"
#include "simstudio/settings/wx/OptimControls.h"
#include "simstudio/settings/wx/OptimSetting.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/LoadAnalysisOpt.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "platform/Utf16.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <cstring>

using namespace optimctl;

namespace {

constexpr int kAnalysisCheck = 2012, kNotPerRevolution = 2014, kPerRevolution = 2015, kAllLoads = 2017,
              kMaximumOnly = 2026, kFeedOptimisation = 2018, kOptionsButton = 2027, kChannelCombo = 1666,
              kNotAnalysedList = 2020, kAnalysedList = 2024, kMoveSelected = 2021, kMoveAll = 2028,
              kBackSelected = 2022, kBackAll = 2023;
// Number of images side by side in the strip; a tool's image number picks one of them.
constexpr int kToolImages = 120;
// A kernel that kept answering would never end the walk; no channel holds this many tools.
constexpr int kMaxToolsPerChannel = 100000;
constexpr long kOptionSorbane = 41;

// Orders rows by their item data, the tool number, ascending. It compares instead of subtracting,
// because a difference of two wxIntPtr values may not fit the int result.
int wxCALLBACK ByToolNumber(wxIntPtr a, wxIntPtr b, wxIntPtr) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Adds the row at the end and stores the tool number as its data, which sorting, reading back and
// opening a tool all rely on. Callers sort afterwards.
void AppendItem(wxListCtrl* list, const wxString& label, int image, long number) {
    const long at = list->InsertItem(list->GetItemCount(), label, image);
    list->SetItemData(at, number);
}

// The colour-column strip of the tool images (one image per cut colour), white transparent.
std::unique_ptr<CQxImageList> ToolImages() {
    if (g_pToolCatalog == nullptr) return nullptr;
    const ToolRaster& raster = g_pToolCatalog->ColourColumnStrip().Raster();
    // A strip narrower than 120 pixels could not give each image even one column; the lists then
    // go without images.
    if (raster.width < kToolImages || raster.height <= 0) return nullptr;
    wxImage image(raster.width, raster.height);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const uint32_t c = raster.At(x, y);
            // The raster keeps red in the lowest byte: 0x112233 becomes red 0x33, green 0x22, blue
            // 0x11.
            image.SetRGB(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    auto images = std::make_unique<CQxImageList>();
    if (!images->CreateFromBitmap(wxBitmap(image), kToolImages, 0xFFFFFF)) return nullptr;
    return images;
}

void OpenToolDialog(bool mill, long channel, long number, wxWindow* parent) {
    // Without a catalogue there is no dialog to open, and the activation has no effect.
    if (g_pToolCatalog == nullptr) return;
    if (mill)
        g_pToolCatalog->OpenMillTool(channel, number, parent, 0, nullptr, nullptr);
    else
        g_pToolCatalog->OpenTurningTool(channel, number, parent, 0, nullptr, nullptr);
}

} // namespace

// The kernel's option field is read once, here, and reduced to 0 or 1; OnInitPage uses it to
// decide whether the feed optimisation controls are shown. The tool dialog is held as a callable
// member, so EditTool does not depend on the catalogue directly.
CLoadAnalysis::CLoadAnalysis(OptimCalls& kernel)
    // String 1896 holds another window's text in this program's table: the page's own title, 20260,
    // labels it in the tree.
    : CQxPropertyPage(kTemplateId, SettingsString(20260)), m_kernel(kernel),
      m_bSorbane(static_cast<int16_t>(kernel.guiGetParamFieldU(kOptionSorbane) != 0 ? 1 : 0)),
      m_openTool(OpenToolDialog) {}

void CLoadAnalysis::OnInitPage() {
    // Set before anything else because ShowSwitches, ReadSwitches and UpdateEnabling return at
    // once while it is 0.
    m_bInitialised = 1;
    SetLabel(SettingsString(20260));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxCheckBox(this, kAnalysisCheck, SettingsString(2012)), 0, wxALL, 4);
    auto* evaluation = new wxFlexGridSizer(3, 4, 8);
    evaluation->Add(new wxButton(this, 2013, SettingsString(2013), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    evaluation->Add(new wxRadioButton(this, kNotPerRevolution, SettingsString(2014), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP));
    evaluation->Add(new wxRadioButton(this, kPerRevolution, SettingsString(2015)));
    evaluation->Add(new wxButton(this, 2016, SettingsString(2016), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    evaluation->Add(new wxRadioButton(this, kAllLoads, SettingsString(2017), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP));
    evaluation->Add(new wxRadioButton(this, kMaximumOnly, SettingsString(2026)));
    top->Add(evaluation, 0, wxALL, 4);
    auto* optimisation = new wxBoxSizer(wxHORIZONTAL);
    optimisation->Add(new wxCheckBox(this, kFeedOptimisation, SettingsString(2018)), 0, wxALIGN_CENTER_VERTICAL);
    optimisation->Add(new wxButton(this, kOptionsButton, SettingsString(1140)), 0, wxLEFT, 8);
    top->Add(optimisation, 0, wxALL, 4);
    auto* channel = new wxBoxSizer(wxHORIZONTAL);
    channel->Add(new wxStaticText(this, 1534, SettingsString(20540)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_channels = new wxComboBox(this, kChannelCombo, wxString(), wxDefaultPosition, wxSize(100, -1), 0, nullptr,
                                wxCB_READONLY);
    channel->Add(m_channels);
    top->Add(channel, 0, wxALL, 4);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_notAnalysed = new wxListCtrl(this, kNotAnalysedList, wxDefaultPosition, wxSize(150, 180),
                                   wxLC_REPORT | wxBORDER_SUNKEN);
    m_analysed = new wxListCtrl(this, kAnalysedList, wxDefaultPosition, wxSize(150, 180), wxLC_REPORT | wxBORDER_SUNKEN);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (int id : {kMoveSelected, kMoveAll, kBackSelected, kBackAll})
        buttons->Add(new wxButton(this, id, wxString(), wxDefaultPosition, wxSize(32, 26), wxBU_EXACTFIT), 0, wxALL, 2);
    lists->Add(m_notAnalysed, 1, wxEXPAND);
    lists->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    lists->Add(m_analysed, 1, wxEXPAND);
    top->Add(lists, 1, wxEXPAND | wxALL, 4);
    top->Add(new wxStaticText(this, 2291, SettingsString(2291)), 0, wxALL, 4);
    SetSizer(top);

    if (!m_bSorbane) {
        ShowId(this, kFeedOptimisation, false);
        ShowId(this, kOptionsButton, false);
    }
    // ShowSwitches must run before UpdateEnabling below, which works from the ticked controls and
    // from m_nEvaluationAvailable, both set here.
    ShowSwitches();
    m_nCurrentChannel = 0;
    m_channels->Clear();
    // The page keeps the tools of twelve channels at most.
    for (long k = 1; k <= m_values.channelCount && k <= LoadAnalysisValues::kMaxChannels; ++k)
        m_channels->Append(wxString::Format("TUD%ld", k));
    if (m_channels->GetCount() > 0) m_channels->SetSelection(0);
    // The list columns are inserted here, so this comes before FillToolLists: a report list shows
    // its rows through its columns.
    SetImages();
    // Emptied arrays make LoadTools ask the kernel again instead of reusing tools from an earlier
    // build of the page.
    for (ToolArray& tools : m_tools) tools.clear();
    FillToolLists();
    UpdateEnabling();

    BindClick(this, kAnalysisCheck, [this] { OnAnalysisClicked(); });
    // Changing to per revolution can make the kernel refuse tools already listed as analysed, so
    // they are checked again. Changing away from it needs no such check.
    for (int id : {kNotPerRevolution, kPerRevolution})
        BindClick(this, id, [this] {
            if (IsControlChecked(this, kPerRevolution)) CheckAnalysedTools();
            UpdateEnabling();
        });
    BindClick(this, kFeedOptimisation, [this] { UpdateEnabling(); });
    // Only moves towards the analysed list are followed by a check; taking a tool out needs no
    // consent from the kernel.
    BindClick(this, kMoveSelected, [this] {
        MoveItems(m_notAnalysed, m_analysed, true);
        CheckAnalysedTools();
    });
    BindClick(this, kMoveAll, [this] {
        MoveItems(m_notAnalysed, m_analysed, false);
        CheckAnalysedTools();
    });
    BindClick(this, kBackSelected, [this] { MoveItems(m_analysed, m_notAnalysed, true); });
    BindClick(this, kBackAll, [this] { MoveItems(m_analysed, m_notAnalysed, false); });
    BindClick(this, kOptionsButton, [this] {
        CLoadAnalysisOpt dialog(this, m_kernel, GetSettingsPageEnv().decimals);
        dialog.ShowModal();
    });
    // The entries were added in channel order, so the selection index is the zero-based channel
    // number: "TUD1" is channel 0.
    m_channels->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { SelectChannel(event.GetSelection()); });
    m_notAnalysed->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnToolActivated(m_notAnalysed); });
    m_analysed->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnToolActivated(m_analysed); });
}

void CLoadAnalysis::SetImages() {
    // The move buttons: images 0 to 3 of a strip of seven, magenta transparent.
    CQxImageList arrows;
    // When the strip cannot be loaded, the buttons get the text arrows instead, so they are never
    // left blank.
    const bool haveArrows = arrows.CreateFromResource(473, 7, 0xFF00FF);
    const int images[] = {0, 1, 2, 3};
    const char* fallback[] = {">", ">>", "<", "<<"};
    const int ids[] = {kMoveSelected, kMoveAll, kBackSelected, kBackAll};
    for (int k = 0; k < 4; ++k) {
        auto* button = dynamic_cast<wxButton*>(FindWindow(ids[k]));
        if (button == nullptr) continue;
        if (haveArrows && images[k] < arrows.GetImageCount())
            button->SetBitmap(arrows.GetBitmap(images[k]));
        else
            button->SetLabel(fallback[k]);
    }
    // Room for a vertical scroll bar is taken off so that the column does not force a horizontal
    // one. A width of 20 or less, as before the first layout, is replaced by 120. Both lists use
    // the width measured on the first.
    const int width = m_notAnalysed->GetClientSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    m_notAnalysed->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, width > 20 ? width : 120);
    m_analysed->InsertColumn(0, SettingsString(20267), wxLIST_FORMAT_LEFT, width > 20 ? width : 120);
    // AssignImageList makes the control the owner, hence release(). Each list needs an image list
    // of its own, as a shared one would be deleted twice.
    for (wxListCtrl* list : {m_notAnalysed, m_analysed})
        if (auto images = ToolImages()) list->AssignImageList(images.release(), wxIMAGE_LIST_SMALL);
}

void CLoadAnalysis::ShowSwitches() {
    if (!m_bInitialised) return;
    const uint32_t s = m_values.switches;
    CheckControl(this, kAnalysisCheck, (s & kLoadOn) != 0);
    // Kept in a member because no control shows this bit; ReadSwitches puts it back into the word
    // from there.
    m_nEvaluationAvailable = s & kLoadEvaluationAvailable;
    // Without evaluation the stored choices are passed over and the plain ones shown: not per
    // revolution, all loads, no feed optimisation.
    if (!m_nEvaluationAvailable) {
        CheckControl(this, kNotPerRevolution, true);
        CheckControl(this, kAllLoads, true);
        CheckControl(this, kFeedOptimisation, false);
        return;
    }
    CheckControl(this, (s & kLoadPerRevolution) ? kPerRevolution : kNotPerRevolution, true);
    CheckControl(this, (s & kLoadMaximumOnly) ? kMaximumOnly : kAllLoads, true);
    CheckControl(this, kFeedOptimisation, (s & kLoadFeedOptimisation) != 0);
}

void CLoadAnalysis::ReadSwitches() {
    if (!m_bInitialised) return;
    // The word is built up from zero, so that an unticked control clears its bit.
    uint32_t s = 0;
    if (IsControlChecked(this, kAnalysisCheck)) s |= kLoadOn;
    if (IsControlChecked(this, kPerRevolution)) s |= kLoadPerRevolution;
    if (IsControlChecked(this, kMaximumOnly)) s |= kLoadMaximumOnly;
    if (IsControlChecked(this, kFeedOptimisation)) s |= kLoadFeedOptimisation;
    if (m_nEvaluationAvailable) s |= kLoadEvaluationAvailable;
    m_values.switches = s;
}

// Brings the enabled state into line with the ticked controls. The first loop sets every control
// by the main check box, and the later steps only disable, so their order after the loop matters:
// run earlier, they would be undone by it. With analysis on, per revolution chosen and feed
// optimisation unticked, everything is enabled except the options button.
void CLoadAnalysis::UpdateEnabling() {
    if (!m_bInitialised) return;
    const bool on = IsControlChecked(this, kAnalysisCheck);
    if (!on) CheckControl(this, kFeedOptimisation, false);
    for (int id : {kNotPerRevolution, kPerRevolution, kAllLoads, kMaximumOnly, kFeedOptimisation, kOptionsButton,
                   kChannelCombo, kNotAnalysedList, kAnalysedList, kMoveSelected, kMoveAll, kBackSelected, kBackAll})
        EnableId(this, id, on);
    // The choice is forced before the next test reads it, so missing evaluation also disables the
    // load choice and the feed optimisation.
    if (!m_nEvaluationAvailable) {
        CheckControl(this, kNotPerRevolution, true);
        EnableId(this, kPerRevolution, false);
    }
    if (IsControlChecked(this, kNotPerRevolution)) {
        EnableId(this, kAllLoads, false);
        EnableId(this, kMaximumOnly, false);
        CheckControl(this, kFeedOptimisation, false);
        EnableId(this, kFeedOptimisation, false);
        EnableId(this, kOptionsButton, false);
    }
    if (!IsControlChecked(this, kFeedOptimisation)) EnableId(this, kOptionsButton, false);
}

// Fills the current channel's array from the kernel, once: a filled array is left alone, which
// keeps the user's moves when the channel is shown again. A channel for which the kernel gave no
// tools is asked again each time.
void CLoadAnalysis::LoadTools() {
    const int channel = m_nCurrentChannel;
    if (channel < 0 || channel >= LoadAnalysisValues::kMaxChannels) return;
    ToolArray& tools = m_tools[static_cast<std::size_t>(channel)];
    if (!tools.empty()) return;
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    // The first request uses mode 1 and all later ones mode 2, so the kernel walks its tools from
    // call to call. Any result other than 1 ends the walk.
    for (wchar_t mode = 1; static_cast<int>(tools.size()) < kMaxToolsPerChannel; mode = 2) {
        if (m_kernel.guiGetToolInfoLoad(channel, mode, 0, pack.get()) != 1) break;
        auto tool = std::make_unique<CLoadToolInfo>();
        tool->m_nNumber = PackIntSlot(*pack, 0);
        tool->m_nImage = PackIntSlot(*pack, 1);
        const std::wstring label = platform::GetUtf16(pack->szText[0], 255);
        // The copy writes no terminator, so m_szLabel has to start out zeroed.
        std::copy(label.begin(), label.end(), tool->m_szLabel);
        tool->m_bAnalysed = pack->bFlag[0];
        tools.push_back(std::move(tool));
        // Cleared before the next request so that nothing of this tool can show up in the
        // following one.
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    }
}

// Rebuilds both lists from the array of the current channel. Moves that were not read back with
// ReadToolLists are lost here.
void CLoadAnalysis::FillToolLists() {
    LoadTools();
    m_notAnalysed->Freeze();
    m_analysed->Freeze();
    m_notAnalysed->DeleteAllItems();
    m_analysed->DeleteAllItems();
    if (m_nCurrentChannel >= 0 && m_nCurrentChannel < LoadAnalysisValues::kMaxChannels)
        for (const auto& tool : m_tools[static_cast<std::size_t>(m_nCurrentChannel)])
            AppendItem(tool->m_bAnalysed ? m_analysed : m_notAnalysed, wxString(tool->m_szLabel), tool->m_nImage,
                       tool->m_nNumber);
    m_notAnalysed->SortItems(ByToolNumber, 0);
    m_analysed->SortItems(ByToolNumber, 0);
    m_analysed->Thaw();
    m_notAnalysed->Thaw();
}

void CLoadAnalysis::ReadToolLists() {
    // The null test covers an OK on a page that was never built.
    if (m_nCurrentChannel < 0 || m_nCurrentChannel >= LoadAnalysisValues::kMaxChannels || m_analysed == nullptr) return;
    ToolArray& tools = m_tools[static_cast<std::size_t>(m_nCurrentChannel)];
    // All flags are cleared first and then set for the numbers in the analysed list, so a tool
    // moved back needs no handling of its own.
    for (auto& tool : tools) tool->m_bAnalysed = 0;
    for (long item = 0; item < m_analysed->GetItemCount(); ++item) {
        const auto number = static_cast<int32_t>(m_analysed->GetItemData(item));
        for (auto& tool : tools)
            if (tool->m_nNumber == number) tool->m_bAnalysed = 1;
    }
}

void CLoadAnalysis::MoveItems(wxListCtrl* source, wxListCtrl* destination, bool selectedOnly) {
    source->Freeze();
    destination->Freeze();
    for (;;) {
        // The search starts from the top every time because each deletion shifts the rows below
        // it. With selectedOnly false any row matches, so the loop runs until the source is empty.
        const long item = source->GetNextItem(-1, wxLIST_NEXT_ALL, selectedOnly ? wxLIST_STATE_SELECTED : wxLIST_STATE_DONTCARE);
        if (item == -1) break;
        wxListItem info;
        info.SetId(item);
        info.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_DATA);
        source->GetItem(info);
        const wxString label = info.GetText();
        const int image = info.GetImage();
        // The number is read before the deletion, after which the index would belong to the next
        // row.
        const long number = static_cast<long>(source->GetItemData(item));
        source->DeleteItem(item);
        AppendItem(destination, label, image, number);
    }
    destination->SortItems(ByToolNumber, 0);
    destination->Thaw();
    source->Thaw();
}

// Asks the kernel about each analysed tool under the chosen evaluation and moves refused ones
// back.
void CLoadAnalysis::CheckAnalysedTools() {
    m_analysed->Freeze();
    // The selection is cleared so that MoveItems, told to take selected rows only, moves just the
    // refused tool and not rows the user had marked.
    for (long item = 0; item < m_analysed->GetItemCount(); ++item)
        m_analysed->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    const wchar_t perRevolution = IsControlChecked(this, kPerRevolution) ? 1 : 0;
    // The index advances only past accepted tools. With tools 3, 5 and 8, if 5 at row 1 is
    // refused, 8 moves up to row 1 and is asked about next.
    for (long item = 0; item < m_analysed->GetItemCount();) {
        const long number = static_cast<long>(m_analysed->GetItemData(item));
        if (m_kernel.guiCheckEnableLoad(m_nCurrentChannel, number, perRevolution) == 0) {
            // The refused tool goes back; the next one now sits at the same position.
            m_analysed->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            MoveItems(m_analysed, m_notAnalysed, true);
        } else {
            ++item;
        }
    }
    m_notAnalysed->SortItems(ByToolNumber, 0);
    // MoveItems freezes and thaws the same list inside this pair; wxWidgets counts the calls, so
    // drawing resumes only with this last one.
    m_analysed->Thaw();
}

void CLoadAnalysis::OnAnalysisClicked() {
    if (IsControlChecked(this, kAnalysisCheck) && m_main != nullptr) {
        // The load analysis and the feed optimisation F exclude each other.
        m_main->ReadValues();
        // Stores this page's ticks, including the new one, because ShowSwitches below redraws the
        // controls from m_values and would otherwise undo them.
        ReadSwitches();
        if ((m_main->Values().switches & kOptimF) != 0) {
            if (AskOptimQuestion(this, 40024)) {
                m_main->Values().switches &= ~kOptimF;
                m_main->ShowValues();
                ShowSwitches();
            } else {
                // A refusal takes back the tick and leaves F set; the enabling that follows then
                // treats the analysis as off.
                CheckControl(this, kAnalysisCheck, false);
            }
        }
    }
    UpdateEnabling();
}

void CLoadAnalysis::SelectChannel(int channel) {
    // This must come before the channel number changes, or the old channel's list would be written
    // into the new channel's array.
    ReadToolLists();
    m_nCurrentChannel = channel;
    FillToolLists();
}

void CLoadAnalysis::OnToolActivated(wxListCtrl* list) {
    // With several rows selected, the first selected one is opened.
    const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item != -1) EditTool(static_cast<long>(list->GetItemData(item)));
}

void CLoadAnalysis::EditTool(long number) {
    // The query for the tool's kind takes no tool number, so the tool is named to the kernel
    // first. A nonzero result of the query means no dialog is opened.
    m_kernel.guiSetNextToolItem(m_nCurrentChannel, 3, number, nullptr);
    int16_t isMill = 0;
    if (m_kernel.guiGetCurToolIsMill(&isMill) != 0) return;
    if (m_openTool) m_openTool(isMill != 0, m_nCurrentChannel, number, this);
}

void CLoadAnalysis::OnOK() {
    ReadSwitches();
    ReadToolLists();
    // Channels that were never shown have empty arrays, so nothing is sent for them. For the
    // others every tool is sent, whether its flag changed or not.
    for (int channel = 0; channel < m_values.channelCount && channel < LoadAnalysisValues::kMaxChannels; ++channel)
        for (const auto& tool : m_tools[static_cast<std::size_t>(channel)])
            m_kernel.guiSetLoadTool(channel, tool->m_nNumber, static_cast<wchar_t>(tool->m_bAnalysed));
    NoteActivePage();
    CQxPropertyPage::OnOK();
}
