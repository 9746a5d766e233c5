/*
 * Three settings pages share one life cycle: OnInitPage builds the controls and fills them, and
 * OnOK writes them back and then saves to the settings file. Everything goes through
 * GetSettingsPageEnv().envFile, whose kernel and values pointers are tested before use because
 * either may be null. Each OnOK first checks that its controls exist, so a page that was never
 * built writes nothing. The CEnvFile save calls take no values, so the kernel and EnvValues must
 * be updated before them.
 */
#include "simstudio/settings/wx/VmSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvNumbers.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kIdMarkSize = 1022;
constexpr int kIdPointSize = 1023;
// Same number as kIdMarkSize. The two edits sit on different pages and lookups start at the page,
// so they do not meet; never put both on one page.
constexpr int kIdReplayCount = 1022;
constexpr int kIdCopyStl = 2337;
constexpr int kIdRelativePaths = 2338;
constexpr int kIdAllCollision = 2407;
constexpr int kIdReplay = 2578;
constexpr int kIdErrorEffect = 1150;
constexpr int kViewSizeGroup = 21;
constexpr long kDefaultMarkSize = 12;
constexpr long kDefaultPointSize = 2;

// Ties one check box to one bit of the render word. A caption of 0 gives a box without text.
struct RenderBox {
    int id;
    int caption;
    uint32_t bit;
};
// Loading and OK both walk this table, so a new bit needs only a new row. A stored word of 0x1D
// (0x10 + 0x08 + 0x04 + 0x01) ticks 2363, 2364 and 2367, and OK writes back 0x19.
constexpr RenderBox kRenderBoxes[] = {
    {2363, 20352, 0x10}, {2364, 20351, 0x08}, {2365, 20455, 0x02}, {2366, 20473, 0x20}, {2367, 0, 0x01}};

KernelCalls* Kernel() {
    return GetSettingsPageEnv().envFile.kernel;
}

// The page must be built and the id must belong to a CQxEdit: the cast is unchecked, and callers
// use the result without a null test.
CQxEdit* EditOf(wxWindow* page, int id) {
    return static_cast<CQxEdit*>(page->FindWindow(id));
}

// The integer value of a text: its leading decimal integer, 0 when there is none, held to 32 bits.
long IntegerOf(const wxString& text) {
    return EnvParseInt(text.ToStdWstring());
}

wxString Integer(long value) {
    return wxString::Format("%ld", value);
}

void AddLabel(wxWindow* page, wxSizer* sizer, int id, int caption) {
    sizer->Add(new wxStaticText(page, id, SettingsString(caption)), 0, wxLEFT | wxTOP, 5);
}

} // namespace

// ---- view sizes

CViewSizeSetting::CViewSizeSetting() : CQxPropertyPage(kTemplateId, SettingsString(2170)) {}

void CViewSizeSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    AddLabel(this, top, 1147, 2170);
    AddLabel(this, top, 1004, 20270);
    top->Add(new CQxEdit(this, kIdMarkSize), 0, wxLEFT, 10);
    AddLabel(this, top, 1005, 20408);
    top->Add(new CQxEdit(this, kIdPointSize), 0, wxLEFT, 10);
    top->Add(new wxButton(this, 1527, SettingsString(1527)), 0, wxALL, 5);
    SetSizer(top);
    // Zeroed first, so without a kernel both edits show 0.
    tagGUIPackParams pack{};
    if (KernelCalls* kernel = Kernel()) kernel->guiGetSimSetting(kViewSizeGroup, &pack);
    // Slot 0 is the mark size and slot 1 the point size; OnOK fills them in the same order.
    EditOf(this, kIdMarkSize)->ChangeValue(Integer(PackIntSlot(pack, 0)));
    EditOf(this, kIdPointSize)->ChangeValue(Integer(PackIntSlot(pack, 1)));
    FindWindow(1527)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    Layout();
}

// Changes the two edits only. The kernel and the file keep their values until OnOK.
void CViewSizeSetting::OnDefaults() {
    EditOf(this, kIdMarkSize)->ChangeValue(Integer(kDefaultMarkSize));
    EditOf(this, kIdPointSize)->ChangeValue(Integer(kDefaultPointSize));
}

void CViewSizeSetting::OnOK() {
    KernelCalls* kernel = Kernel();
    if (FindWindow(kIdMarkSize) && kernel) {
        tagGUIPackParams pack{};
        // Text without a leading integer goes to the kernel as 0.
        PackIntSlot(pack, 0) = static_cast<int32_t>(IntegerOf(EditOf(this, kIdMarkSize)->GetValue()));
        PackIntSlot(pack, 1) = static_cast<int32_t>(IntegerOf(EditOf(this, kIdPointSize)->GetValue()));
        // Only a return of 0 leads to the save. After any other result the settings file is left
        // alone, and the base OnOK still runs.
        if (kernel->guiSetSimSetting(kViewSizeGroup, &pack, 0) == 0) {
            CEnvFile file(GetSettingsPageEnv().envFile);
            file.SaveViewShowSize();
        }
    }
    CQxPropertyPage::OnOK();
}

// ---- machine-model checks and replay

CVmSetting::CVmSetting() : CQxPropertyPage(kTemplateId, SettingsString(331)) {}

// Fills the page from two sources: the collision and replay values come from the kernel, the first
// two check boxes from bits 0x1 and 0x2 of VmFlags.
void CVmSetting::OnInitPage() {
    KernelCalls* kernel = Kernel();
    int allCollision = 0, count = 0, replay = 0;
    // Without a kernel the collision and replay boxes stay clear, the count shows 0 and
    // m_maxReplayCount keeps its initial 50.
    if (kernel) {
        kernel->GetVmSetting(allCollision, count);
        kernel->GetVmReplay(replay, m_maxReplayCount);
    }
    const EnvValues* values = GetSettingsPageEnv().envFile.values;
    const uint32_t flags = values ? values->VmFlags : 0;
    auto* top = new wxBoxSizer(wxVERTICAL);
    AddLabel(this, top, 2379, 20141);
    top->Add(new wxCheckBox(this, kIdCopyStl, SettingsString(2337)), 0, wxLEFT | wxTOP, 5);
    top->Add(new wxCheckBox(this, kIdRelativePaths, SettingsString(2338)), 0, wxLEFT | wxTOP, 5);
    AddLabel(this, top, 1751, 20331);
    top->Add(new wxCheckBox(this, kIdAllCollision, SettingsString(2407)), 0, wxLEFT | wxTOP, 5);
    AddLabel(this, top, 1130, 783);
    auto* replayRow = new wxBoxSizer(wxHORIZONTAL);
    replayRow->Add(new wxCheckBox(this, kIdReplay, SettingsString(2578)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    replayRow->Add(new CQxEdit(this, kIdReplayCount));
    replayRow->Add(new wxStaticText(this, 2589, SettingsString(2589)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    top->Add(replayRow, 0, wxLEFT | wxTOP, 5);
    SetSizer(top);
    CheckControl(this, kIdCopyStl, (flags & 0x1) != 0);
    CheckControl(this, kIdRelativePaths, (flags & 0x2) != 0);
    CheckControl(this, kIdAllCollision, allCollision != 0);
    CheckControl(this, kIdReplay, replay != 0);
    EditOf(this, kIdReplayCount)->ChangeValue(wxString::Format("%d", count));
    // Bound on the page, not on the edit, which is why OnValueCommitted checks the control id.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& event) { OnValueCommitted(event.GetId()); });
    Layout();
}

// With a limit of 50, a count of 80 becomes 50, while -3 or text without a number becomes 1. Text
// within the range stays as typed: "12x" remains in the edit and OnOK reads it as 12.
void CVmSetting::OnValueCommitted(int controlId) {
    if (controlId != kIdReplayCount) return;
    CQxEdit* edit = EditOf(this, kIdReplayCount);
    const long count = IntegerOf(edit->GetValue());
    if (count > m_maxReplayCount)
        edit->ChangeValue(Integer(m_maxReplayCount));
    else if (count <= 0)
        edit->ChangeValue(Integer(1));
}

void CVmSetting::OnOK() {
    SettingsPageEnv& env = GetSettingsPageEnv();
    if (FindWindow(kIdReplay)) {
        if (EnvValues* values = env.envFile.values) {
            // Only the two bits shown here are replaced; the rest of VmFlags survives. A value of
            // 0x7 with just the second box ticked becomes 0x6.
            uint32_t flags = values->VmFlags & ~0x3u;
            if (IsControlChecked(this, kIdCopyStl)) flags |= 0x1;
            if (IsControlChecked(this, kIdRelativePaths)) flags |= 0x2;
            values->VmFlags = flags;
        }
        if (KernelCalls* kernel = Kernel())
            kernel->ApplyVmSettings(IsControlChecked(this, kIdAllCollision) ? 1 : 0, IsControlChecked(this, kIdReplay) ? 1 : 0,
                                    IntegerOf(EditOf(this, kIdReplayCount)->GetValue()));
        // Saved even without a kernel, since the flags live in EnvValues; the other two pages save
        // only when there is a kernel.
        CEnvFile file(env.envFile);
        file.SaveVmSettings();
    }
    CQxPropertyPage::OnOK();
}

// ---- machine-model display

CVmShowSetting::CVmShowSetting() : CQxPropertyPage(kTemplateId, SettingsString(20060)) {}

void CVmShowSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    AddLabel(this, top, 1147, 1147);
    for (const RenderBox& box : kRenderBoxes)
        top->Add(new wxCheckBox(this, box.id, box.caption ? SettingsString(box.caption) : wxString()), 0,
                 wxLEFT | wxTOP, 5);
    // Hidden but still filled and read like the others, so bit 0x01 keeps its stored value through
    // an OK.
    FindWindow(2367)->Hide();
    AddLabel(this, top, 1165, 20622);
    auto* colours = new wxFlexGridSizer(2, 5, 5);
    colours->Add(new wxStaticText(this, 1013, SettingsString(20461)), 0, wxALIGN_CENTER_VERTICAL);
    m_collision = new wxColourPickerCtrl(this, 1174);
    colours->Add(m_collision);
    colours->Add(new wxStaticText(this, 1014, SettingsString(20462)), 0, wxALIGN_CENTER_VERTICAL);
    m_stroke = new wxColourPickerCtrl(this, 1175);
    colours->Add(m_stroke);
    top->Add(colours, 0, wxALL, 10);
    top->Add(new wxCheckBox(this, kIdErrorEffect, SettingsString(20602)), 0, wxLEFT | wxTOP, 5);
    SetSizer(top);

    tagGUIPackParams pack{};
    if (KernelCalls* kernel = Kernel()) kernel->guiGetVmShowSetting(&pack);
    const EnvValues* values = GetSettingsPageEnv().envFile.values;
    // The word in EnvValues wins over the kernel's slot 0, which serves only when there are no
    // values. The error-effect box and the colours come from the kernel alone.
    const auto render = static_cast<uint32_t>(values ? values->VmOptionRender : PackIntSlot(pack, 0));
    for (const RenderBox& box : kRenderBoxes)
        CheckControl(this, box.id, (render & box.bit) != 0);
    CheckControl(this, kIdErrorEffect, PackIntSlot(pack, 1) != 0);
    // bFlag holds red, green and blue of the collision colour in 0 to 2 and of the stroke colour
    // in 3 to 5. The mask brings each entry into 0 to 255, so -1 reads as 255.
    m_collision->SetColour(wxColour(pack.bFlag[0] & 0xFF, pack.bFlag[1] & 0xFF, pack.bFlag[2] & 0xFF));
    m_stroke->SetColour(wxColour(pack.bFlag[3] & 0xFF, pack.bFlag[4] & 0xFF, pack.bFlag[5] & 0xFF));
    Layout();
}

void CVmShowSetting::OnOK() {
    SettingsPageEnv& env = GetSettingsPageEnv();
    KernelCalls* kernel = Kernel();
    // The picker pointer is null until OnInitPage has run, so it tells whether the page was built.
    if (m_collision && kernel) {
        // The bits the page does not offer (0x04, 0x40) are cleared.
        uint32_t render = 0;
        for (const RenderBox& box : kRenderBoxes)
            if (IsControlChecked(this, box.id)) render |= box.bit;
        // The same word goes to EnvValues and to the kernel. As OnInitPage prefers EnvValues,
        // updating the kernel alone would show the old boxes next time.
        if (EnvValues* values = env.envFile.values) values->VmOptionRender = static_cast<int32_t>(render);
        tagGUIPackParams pack{};
        PackIntSlot(pack, 0) = static_cast<int32_t>(render);
        PackIntSlot(pack, 1) = IsControlChecked(this, kIdErrorEffect) ? 1 : 0;
        const wxColour collision = m_collision->GetColour();
        const wxColour stroke = m_stroke->GetColour();
        // The order must match the indices OnInitPage reads: collision first, then stroke.
        const int16_t rgb[6] = {collision.Red(), collision.Green(), collision.Blue(),
                                stroke.Red(),    stroke.Green(),    stroke.Blue()};
        std::copy(rgb, rgb + 6, pack.bFlag);
        kernel->guiSetVmShowSetting(&pack);
        CEnvFile file(env.envFile);
        file.SaveVmShowSettings();
    }
    CQxPropertyPage::OnOK();
}
