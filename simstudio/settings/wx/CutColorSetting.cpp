#include "simstudio/settings/wx/CutColorSetting.h"

#include "common/QxXML.h"
#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/bitmap.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int kIdDefault = 1527;
constexpr int kIdExport = 2289;
constexpr int kIdImport = 2290;
constexpr int kIdBar = 1180;
constexpr int kIdNote = 2552;
constexpr int kIdOtherColor = 2651;
constexpr int kIdOtherLabel = 2652;
constexpr int kIdSwitch = 2694;
constexpr int kIdApply = 2693;
constexpr int kIdClear = 2696;
constexpr int kBarColumns = 12;
constexpr double kEmptyLimit = 1e-10;
const wchar_t kCutColorFileRoot[] = L"CutColorSetting";

KernelCalls* Kernel() {
    return GetSettingsPageEnv().envFile.kernel;
}

// The kernel's default cut colours; empty when it has none.
std::vector<uint32_t> DefaultColors() {
    std::vector<uint32_t> colors;
    KernelCalls* kernel = Kernel();
    tagGUIPackParams pack{};
    if (!kernel || kernel->guiGetDefaultCutColor(&pack) != 0) return colors;
    const int count = std::clamp(PackColorCount(pack), 0, 128);
    colors.assign(pack.crColor, pack.crColor + count);
    return colors;
}

wxString FileWildcard() {
    return "Cut colors (*.xml)|*.xml|" + wxString(wxFileSelectorDefaultWildcardStr);
}

} // namespace

// ---- cut-colour table

CCutColorSetting::CCutColorSetting() : CQxPropertyPage(kTemplateId, SettingsString(20200)) {}

void CCutColorSetting::LoadFromPack(const tagGUIPackParams& pack) {
    const int count = std::clamp(PackColorCount(pack), 0, 128);
    m_colors.assign(pack.crColor, pack.crColor + count);
}

void CCutColorSetting::StoreToPack(tagGUIPackParams& pack) {
    const std::size_t count = std::min<std::size_t>(m_colors.size(), 128);
    PackColorCount(pack) = static_cast<int32_t>(count);
    std::copy_n(m_colors.begin(), count, pack.crColor);
}

void CCutColorSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdDefault, SettingsString(1527)));
    buttons->Add(new wxButton(this, kIdExport, SettingsString(2289)), 0, wxLEFT, 5);
    buttons->Add(new wxButton(this, kIdImport, SettingsString(2290)), 0, wxLEFT, 5);
    top->Add(buttons, 0, wxALL, 5);
    auto* bar = new wxPanel(this, kIdBar);
    auto* grid = new wxGridSizer(kBarColumns, 0, 0);
    for (int n = 0; n < kColorCount; ++n) {
        auto* picker = new wxColourPickerCtrl(bar, wxID_ANY);
        picker->SetToolTip(wxString::Format("%d", n + 1));
        m_bar.push_back(picker);
        grid->Add(picker);
        picker->Bind(wxEVT_COLOURPICKER_CHANGED,
                     [this, n](wxColourPickerEvent& event) { OnBarColor(n + 1, ColorRefFromColour(event.GetColour())); });
    }
    bar->SetSizer(grid);
    top->Add(bar, 0, wxALL, 5);
    m_note = new wxTextCtrl(this, kIdNote, wxString(), wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_note, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    if (m_colors.size() < kColorCount) m_colors.resize(kColorCount, 0);
    ShowColors();
    UpdateSameColorNote();
    FindWindow(kIdDefault)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); });
    FindWindow(kIdExport)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
    FindWindow(kIdImport)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); });
    Layout();
}

void CCutColorSetting::ShowColors() {
    for (std::size_t n = 0; n < m_bar.size() && n < m_colors.size(); ++n)
        m_bar[n]->SetColour(ColourFromColorRef(m_colors[n]));
}

wxString CCutColorSetting::SameColorNote(const std::vector<uint32_t>& colors) {
    const std::size_t count = std::min<std::size_t>(colors.size(), kColorCount);
    std::vector<bool> grouped(count, false);
    wxString groups;
    for (std::size_t n = 0; n < count; ++n) {
        if (grouped[n]) continue;
        wxString group;
        for (std::size_t later = n + 1; later < count; ++later) {
            if (grouped[later] || colors[later] != colors[n]) continue;
            grouped[later] = true;
            group += group.empty() ? wxString::Format("%d,%d", static_cast<int>(n + 1), static_cast<int>(later + 1))
                                   : wxString::Format(",%d", static_cast<int>(later + 1));
        }
        if (group.empty()) continue;
        if (!groups.empty()) groups += ", ";
        groups += "(" + group + ")";
    }
    if (groups.empty()) return wxString();
    return "*" + SettingsString(20651) + " : " + groups;
}

void CCutColorSetting::UpdateSameColorNote() {
    if (m_note) m_note->ChangeValue(SameColorNote(m_colors));
}

void CCutColorSetting::OnBarColor(int number, uint32_t color) {
    if (number < 1 || number > static_cast<int>(m_colors.size())) return;
    m_colors[static_cast<std::size_t>(number - 1)] = color;
    UpdateSameColorNote();
}

void CCutColorSetting::OnDefault() {
    std::vector<uint32_t> defaults = DefaultColors();
    if (defaults.empty()) return;
    defaults.resize(kColorCount, 0);
    m_colors = defaults;
    ShowColors();
    UpdateSameColorNote();
}

bool CCutColorSetting::ExportTo(const std::wstring& path) {
    CEnvFile file(GetSettingsPageEnv().envFile);
    file.m_rootName = kCutColorFileRoot;
    file.m_path = path;
    if (!file.SaveCutColors(m_colors, true)) {
        ShowSettingsError(this, 40082);
        return false;
    }
    ShowSettingsInfo(this, 40081);
    return true;
}

bool CCutColorSetting::ImportFrom(const std::wstring& path) {
    CQxXML doc;
    doc.SetRootName(kCutColorFileRoot);
    CEnvFile file(GetSettingsPageEnv().envFile);
    if (!CEnvFile::FileExists(path) || !doc.Load(path.c_str()) || !doc.IsLoaded()) {
        ShowSettingsError(this, 40084);
        return false;
    }
    file.ReadCutColors(doc);
    if (file.m_cutColors.empty()) {
        ShowSettingsError(this, 40084);
        return false;
    }
    m_colors = file.m_cutColors;
    m_colors.resize(kColorCount, 0);
    ShowColors();
    UpdateSameColorNote();
    ShowSettingsInfo(this, 40083);
    return true;
}

void CCutColorSetting::OnExport() {
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), wxString(), FileWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK) ExportTo(dialog.GetPath().ToStdWstring());
}

void CCutColorSetting::OnImport() {
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), wxString(), FileWildcard(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) ImportFrom(dialog.GetPath().ToStdWstring());
}

void CCutColorSetting::OnOK() {
    if (m_note) {
        CEnvFile file(GetSettingsPageEnv().envFile);
        file.MigrateOldFile();
        file.SaveCutColors(m_colors, false);
    }
    CQxPropertyPage::OnOK();
}

// ---- cut colour by feed

CCutColorSetting_F::CCutColorSetting_F() : CQxPropertyPage(kTemplateId, SettingsString(21005)) {}

int CCutColorSetting_F::ColorButtonId(int row) {
    return row < 3 ? 1174 + row : 2716 + row;
}

int CCutColorSetting_F::FeedEditId(int row) {
    if (row == 0) return 2653;
    if (row == 1) return 2656;
    if (row == 2) return 2658;
    return 2654 + 2 * row;
}

int CCutColorSetting_F::EnableBoxId(int row) {
    return row == 19 ? 2716 : 2697 + row;
}

void CCutColorSetting_F::LoadFromPack(const tagGUIPackParams& pack) {
    for (int i = 0; i < kRowCount; ++i) {
        m_colorNumber[i] = PackIntSlot(pack, i);
        m_limit[i] = pack.dValue[i];
        m_enabled[i] = pack.bFlag[i];
    }
    m_otherColorNumber = PackIntSlot(pack, 20);
    m_switch = pack.bFlag[20];
}

void CCutColorSetting_F::StoreToPack(tagGUIPackParams& pack) {
    if (KernelCalls* kernel = Kernel()) kernel->guiGetCutColor_F(&pack);
}

void CCutColorSetting_F::FillColorChoice(wxBitmapComboBox& choice) {
    choice.Clear();
    // Number 0 and then the cut colours 1-120, each with its sample.
    for (std::size_t n = 0; n <= m_cutColors.size(); ++n) {
        wxBitmap sample(16, 12);
        {
            wxMemoryDC dc(sample);
            dc.SetBackground(wxBrush(n == 0 ? *wxLIGHT_GREY : ColourFromColorRef(m_cutColors[n - 1])));
            dc.Clear();
        }
        choice.Append(wxString::Format("%d", static_cast<int>(n)), sample);
    }
}

void CCutColorSetting_F::OnInitPage() {
    m_cutColors.clear();
    if (KernelCalls* kernel = Kernel()) {
        tagGUIPackParams pack{};
        if (kernel->guiGetCutColor(&pack) == 0)
            m_cutColors.assign(pack.crColor, pack.crColor + std::clamp(PackColorCount(pack), 0, 128));
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 2, 5);
    for (int i = 0; i < kRowCount; ++i) {
        const int labelId = i == 0 ? 2654 : i == 1 ? 2655 : i == 2 ? 2657 : 2653 + 2 * i;
        grid->Add(new wxStaticText(this, labelId, SettingsString(21007)), 0, wxALIGN_CENTER_VERTICAL);
        m_feedEdit[i] = new CQxEdit(this, FeedEditId(i));
        grid->Add(m_feedEdit[i]);
        m_colorChoice[i] = new wxBitmapComboBox(this, ColorButtonId(i), wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                                nullptr, wxCB_READONLY);
        grid->Add(m_colorChoice[i]);
        m_enableBox[i] = new wxCheckBox(this, EnableBoxId(i), wxString());
        grid->Add(m_enableBox[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxALL, 5);
    auto* other = new wxBoxSizer(wxHORIZONTAL);
    other->Add(new wxStaticText(this, kIdOtherLabel, SettingsString(21004)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_otherColor = new wxBitmapComboBox(this, kIdOtherColor, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                        wxCB_READONLY);
    other->Add(m_otherColor);
    top->Add(other, 0, wxALL, 5);
    m_switchBox = new wxCheckBox(this, kIdSwitch, SettingsString(2694));
    top->Add(m_switchBox, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdApply, SettingsString(2693)));
    buttons->Add(new wxButton(this, kIdClear, SettingsString(2696)), 0, wxLEFT, 5);
    top->Add(buttons, 0, wxALL, 5);
    SetSizer(top);
    // The choices list the cut colours as the kernel had them when the page opened.
    for (wxBitmapComboBox* choice : m_colorChoice)
        FillColorChoice(*choice);
    FillColorChoice(*m_otherColor);

    ResetRows();
    ReadRows();
    ShowRows();
    FindWindow(kIdApply)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); });
    FindWindow(kIdClear)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClear(); });
    Layout();
}

void CCutColorSetting_F::ResetRows() {
    SetLabel(SettingsString(820));
    for (int i = 0; i < kRowCount; ++i) {
        m_colorNumber[i] = i + 1;
        m_limit[i] = 0.0;
        m_enabled[i] = 0;
    }
    m_otherColorNumber = 0;
    m_switch = 0;
}

bool CCutColorSetting_F::ReadRows() {
    KernelCalls* kernel = Kernel();
    tagGUIPackParams pack{};
    if (!kernel || kernel->guiGetCutColor_F(&pack) != 0) return false;
    LoadFromPack(pack);
    return true;
}

void CCutColorSetting_F::ShowRows() {
    auto showNumber = [](wxBitmapComboBox& choice, int32_t number) {
        // A number beyond the loaded colours leaves the choice as it was.
        if (number >= 0 && static_cast<unsigned>(number) < choice.GetCount()) choice.SetSelection(number);
    };
    for (int i = 0; i < kRowCount; ++i) {
        m_feedEdit[i]->ChangeValue(m_limit[i] < kEmptyLimit ? wxString() : wxString::Format("%.4f", m_limit[i]));
        showNumber(*m_colorChoice[i], m_colorNumber[i]);
        m_enableBox[i]->SetValue(m_enabled[i] == 1);
    }
    showNumber(*m_otherColor, m_otherColorNumber);
    m_switchBox->SetValue(m_switch == 1);
}

void CCutColorSetting_F::TakeRows() {
    auto number = [](const wxBitmapComboBox& choice, int32_t kept) {
        const int selection = choice.GetSelection();
        return selection == wxNOT_FOUND ? kept : selection;
    };
    for (int i = 0; i < kRowCount; ++i) {
        m_limit[i] = ReadSettingsNumber(m_feedEdit[i]->GetValue());
        m_colorNumber[i] = number(*m_colorChoice[i], m_colorNumber[i]);
        m_enabled[i] = m_enableBox[i]->GetValue() ? 1 : 0;
    }
    m_otherColorNumber = number(*m_otherColor, m_otherColorNumber);
    m_switch = m_switchBox->GetValue() ? 1 : 0;
}

void CCutColorSetting_F::ApplyRows() {
    tagGUIPackParams pack{};
    for (int i = 0; i < kRowCount; ++i) {
        PackIntSlot(pack, i) = m_colorNumber[i];
        pack.dValue[i] = m_limit[i];
        pack.bFlag[i] = m_enabled[i];
    }
    PackIntSlot(pack, 20) = m_otherColorNumber;
    pack.bFlag[20] = m_switch;
    if (KernelCalls* kernel = Kernel()) kernel->guiSetCutColor_F(&pack);
}

void CCutColorSetting_F::OnApply() {
    TakeRows();
    ApplyRows();
    ResetRows();
    ReadRows();
    ShowRows();
}

void CCutColorSetting_F::OnClear() {
    TakeRows();
    ResetRows();
    ShowRows();
}

void CCutColorSetting_F::OnOK() {
    if (m_switchBox) {
        TakeRows();
        ApplyRows();
        ShowRows();
    }
    CQxPropertyPage::OnOK();
}
