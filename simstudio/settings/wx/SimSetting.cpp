/*
 * Edits the simulation options on a page of check boxes built from one row table, with two margin
 * edits and a tolerance dialog. LoadFromPack fills the members, OnInitPage builds the controls,
 * withholds what the edition or a missing machine model rules out and then ticks the boxes, and
 * OnOK writes the controls back to the members for StoreToPack. A click runs OnCheck, which
 * changes related ticks and then lets UpdateDependants work out the enabled states of the
 * dependants again.
 */
#include "simstudio/settings/wx/SimSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kIdEditA = 1022;
constexpr int kIdEditB = 1023;
constexpr int kIdToleranceButton = 2458;
constexpr int kIdToleranceSwitch = 2459;
constexpr double kMinimumMargin = 0.01;

struct SimRow {
    int id;
    int caption;
    uint32_t bit;
    bool footnote; // the option applies only at the next start
};

// The rows stand in the order of the page. None carries 0x20000000, which the tolerance dialog
// switches instead.
constexpr SimRow kSimRows[] = {
    {1121, 1121, 0x1, false},        {1122, 1122, 0x2, false},        {1123, 1123, 0x4, false},
    {1124, 1124, 0x8, false},        {2312, 2312, 0x1000000, false},  {1125, 1125, 0x10, true},
    {1126, 1123, 0x20, false},       {1948, 1948, 0x400, false},      {1949, 1949, 0x800, false},
    {1127, 1127, 0x40, false},       {1128, 1123, 0x80, false},       {1947, 1947, 0x200, false},
    {2457, 2457, 0x10000000, false}, {1129, 1129, 0x100, true},       {1133, 1133, 0x8000, false},
    {1134, 1134, 0x10000, false},    {1135, 1135, 0x20000, false},    {1136, 1136, 0x40000, false},
    {2205, 2205, 0x800000, false},   {2394, 2394, 0x2000000, false},  {2395, 2395, 0x4000000, false},
    {2436, 2436, 0x8000000, false},  {2580, 2580, 0x40000000, false},
};

const SimRow* RowOf(int id) {
    for (const SimRow& row : kSimRows)
        if (row.id == id) return &row;
    return nullptr;
}

enum class Edition { Tool, Turn, Tirso, Solid, KivVorn, Standard };

// The first edition that applies, in the order the rules test them.
Edition EditionOf(uint32_t flags) {
    // The flags are bits and may be combined, so the order of the tests decides: 0x5, Tool with
    // Solid, counts as Tool.
    if (flags & kEditionTool) return Edition::Tool;
    if (flags & kEditionTurn) return Edition::Turn;
    if (flags & kEditionTirso) return Edition::Tirso;
    if (flags & kEditionSolid) return Edition::Solid;
    if (flags & (kEditionKiv | kEditionVorn)) return Edition::KivVorn;
    return Edition::Standard;
}

} // namespace

CTolerance::CTolerance(wxWindow* parent, bool on, double value) : CQxDialog(kTemplateId, parent) {
    Create(kTemplateId, parent, SettingsString(766));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_check = new wxCheckBox(this, kIdToleranceSwitch, SettingsString(kIdToleranceSwitch));
    m_check->SetValue(on);
    m_edit = new CQxEdit(this, kIdEditA);
    m_edit->m_decimalCount = 4;
    m_edit->ChangeValue(FormatSettingsNumber(value, true));
    m_edit->Enable(on);
    top->Add(m_check, 0, wxALL, 5);
    top->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    m_check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_edit->Enable(m_check->GetValue()); });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& event) { OnValueCommitted(event.GetId()); });
}

bool CTolerance::IsOn() const { return m_check->GetValue(); }

double CTolerance::GetValue() const { return ReadSettingsNumber(m_edit->GetValue()); }

void CTolerance::OnValueCommitted(int controlId) {
    if (controlId == kIdEditA && ReadSettingsNumber(m_edit->GetValue()) < kMinimumMargin)
        m_edit->ChangeValue(FormatSettingsNumber(kMinimumMargin, true));
}

CSimSetting::CSimSetting() : CQxPropertyPage(kTemplateId, SettingsString(331)) {}

void CSimSetting::LoadFromPack(const tagGUIPackParams& pack) {
    m_optionWord = static_cast<uint32_t>(PackIntSlot(pack, 0));
    // Only the first value is raised here: 0 or 0.005 becomes 0.01, while the other two are taken
    // as they come.
    m_valueA = std::max(pack.dValue[0], kMinimumMargin);
    m_valueB = pack.dValue[1];
    m_valueC = pack.dValue[2];
}

void CSimSetting::StoreToPack(tagGUIPackParams& pack) {
    // Reads the members and not the controls, so ticks made on the page reach the pack only after
    // OnOK has collected them.
    PackIntSlot(pack, 0) = static_cast<int32_t>(m_optionWord);
    pack.dValue[0] = m_valueA;
    pack.dValue[1] = m_valueB;
    pack.dValue[2] = m_valueC;
    PackIntSlot(pack, 1) = static_cast<int32_t>(static_cast<uint32_t>(PackIntSlot(pack, 1)) | m_applyMask);
}

// UpdateDependants enables through this gate: a box whose bit is withheld stays disabled whatever
// its master says. The edits have no row, so for them the argument alone decides.
void CSimSetting::EnableControl(int id, bool on) {
    wxWindow* control = FindWindow(id);
    if (!control) return;
    const SimRow* row = RowOf(id);
    control->Enable(on && !(row && (m_withheld & row->bit)));
}

// Records the bit twice: m_withheld keeps later enabling from undoing the Disable, and the cleared
// mask bit marks the option as not to be applied. Nothing in this class restores either, and a
// repeated call, as for 2205 in the Solid edition without a machine model, changes nothing more.
void CSimSetting::Withhold(int id, uint32_t bit) {
    m_withheld |= bit;
    m_applyMask &= ~bit;
    if (wxWindow* control = FindWindow(id)) control->Disable();
}

void CSimSetting::OnInitPage() {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    m_machineModelLoaded = env.machineModelLoaded;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1130, SettingsString(20069)), 0, wxALL, 5);
    for (const SimRow& row : kSimRows) {
        wxString caption = SettingsString(row.caption);
        if (row.footnote) caption += "*";
        auto* box = new wxCheckBox(this, row.id, caption);
        // These two boxes share their line with an edit: 2395 with the one for m_valueA, 2457 with
        // the one for m_valueB.
        if (row.id == 2395 || row.id == 2457) {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            line->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
            line->Add(new CQxEdit(this, row.id == 2395 ? kIdEditA : kIdEditB), 0);
            top->Add(line, 0, wxLEFT | wxTOP, 3);
        } else {
            top->Add(box, 0, wxLEFT | wxTOP, 3);
        }
    }
    auto* tolerance = new wxButton(this, kIdToleranceButton, SettingsString(766));
    top->Add(tolerance, 0, wxALL, 5);
    top->Add(new wxStaticText(this, 2291, "*" + SettingsString(2291)), 0, wxALL, 5);
    SetSizer(top);

    struct Out {
        int id;
        uint32_t bit;
    };
    auto withholdAll = [this](std::initializer_list<Out> list) {
        for (const Out& out : list)
            Withhold(out.id, out.bit);
    };
    bool showTolerance = true;
    // Each id and bit listed here must match its pair in kSimRows, because EnableControl looks the
    // bit up there; with a different bit, the box could be enabled again.
    switch (EditionOf(env.editionFlags)) {
    case Edition::Tool:
        withholdAll({{1122, 0x2}, {1123, 0x4}, {1124, 0x8}, {1127, 0x40}, {1128, 0x80}, {1947, 0x200},
                     {2312, 0x1000000}});
        showTolerance = false;
        break;
    case Edition::Turn:
        withholdAll({{1124, 0x8}, {2312, 0x1000000}, {2457, 0x10000000}});
        showTolerance = false;
        break;
    case Edition::Tirso:
        withholdAll({{1947, 0x200}, {2312, 0x1000000}, {2457, 0x10000000}});
        if (!m_machineModelLoaded) withholdAll({{2394, 0x2000000}, {2395, 0x4000000}});
        showTolerance = false;
        break;
    case Edition::Solid:
        withholdAll({{1947, 0x200}, {2205, 0x800000}, {2312, 0x1000000}, {2394, 0x2000000}, {2395, 0x4000000},
                     {2457, 0x10000000}});
        showTolerance = false;
        break;
    case Edition::KivVorn:
        withholdAll({{1124, 0x8}, {1947, 0x200}});
        break;
    case Edition::Standard:
        break;
    }
    if (!showTolerance) tolerance->Hide();
    if (!m_machineModelLoaded) Withhold(2205, 0x800000);

    // Withheld boxes are ticked from the word as well, so they show the loaded state although the
    // user cannot click them.
    for (const SimRow& row : kSimRows)
        CheckControl(this, row.id, (m_optionWord & row.bit) != 0);
    static_cast<CQxEdit*>(FindWindow(kIdEditB))->ChangeValue(FormatSettingsNumber(m_valueB, true));
    static_cast<CQxEdit*>(FindWindow(kIdEditA))->ChangeValue(FormatSettingsNumber(m_valueA, true));
    // Has to follow the ticks, because the enabled states are derived from them.
    UpdateDependants();

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { OnCheck(event.GetId()); });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& event) { OnValueCommitted(event.GetId()); });
    tolerance->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTolerance(); });
    Layout();
}

void CSimSetting::UpdateDependants() {
    const Edition edition = EditionOf(GetSettingsPageEnv().editionFlags);
    const bool kivVorn = edition == Edition::KivVorn;
    const bool cutting = IsControlChecked(this, 1122) && edition != Edition::Tool;
    EnableControl(1123, cutting);
    EnableControl(1124, cutting && (edition == Edition::Solid || edition == Edition::Tirso ||
                                    edition == Edition::Standard));
    EnableControl(2312, cutting && kivVorn);
    const bool collision = IsControlChecked(this, 1127) && edition != Edition::Tool;
    EnableControl(1128, collision);
    EnableControl(1947, collision && (edition == Edition::Turn || edition == Edition::Standard));
    EnableControl(2457, collision && kivVorn);
    // Has to come after 2457 is set, since it reads that box's enabled state: the edit opens only
    // when the box is both enabled and ticked. The edit beside 2395 follows the same rule below.
    EnableControl(kIdEditB, FindWindow(2457)->IsEnabled() && IsControlChecked(this, 2457));
    const bool compensation = IsControlChecked(this, 1125);
    for (int id : {1126, 1948, 1949})
        EnableControl(id, compensation);
    // A tick in 2394 is not enough, since a withheld 2394 still shows the loaded bit; edition and
    // machine model are tested too.
    const bool jigMargin = IsControlChecked(this, 2394) && edition != Edition::Solid &&
                           !(edition == Edition::Tirso && !m_machineModelLoaded);
    EnableControl(2395, jigMargin);
    EnableControl(kIdEditA, FindWindow(2395)->IsEnabled() && IsControlChecked(this, 2395));
}

// CheckControl sends no event, so a tick changed here does not run that box's own case; what
// should follow from it has to be written into the case at hand. The enabled states are refreshed
// once at the end, after the ticks have settled.
void CSimSetting::OnCheck(int controlId) {
    const bool on = IsControlChecked(this, controlId);
    switch (controlId) {
    case 1122:
        if (!on)
            for (int id : {1123, 1124, 1127, 1128, 2312, 2457})
                CheckControl(this, id, false);
        break;
    case 1123:
        if (!on) CheckControl(this, 1128, false);
        break;
    // 1128 depends on 1123 from both sides: clearing 1123 clears 1128, and ticking 1128 ticks
    // 1123, so neither click leaves 1128 ticked alone.
    case 1128:
        if (on) CheckControl(this, 1123, true);
        break;
    case 1125:
        if (!on) CheckControl(this, 1126, false);
        break;
    case 1127:
        if (on) {
            // Ticking 1127 brings 1122 with it, which in turn lets UpdateDependants open 1123
            // where the edition allows it.
            CheckControl(this, 1122, true);
        } else {
            CheckControl(this, 1128, false);
            CheckControl(this, 1947, false);
        }
        break;
    default:
        break;
    }
    UpdateDependants();
}

void CSimSetting::OnValueCommitted(int controlId) {
    // Lets only the two edits through, which keeps the cast below valid. Text that is no number
    // reads as 0 and so ends as 0.01 too.
    if (controlId != kIdEditA && controlId != kIdEditB) return;
    auto* edit = static_cast<CQxEdit*>(FindWindow(controlId));
    if (ReadSettingsNumber(edit->GetValue()) < kMinimumMargin)
        edit->ChangeValue(FormatSettingsNumber(kMinimumMargin, true));
}

void CSimSetting::OnTolerance() {
    CTolerance dialog(this, (m_optionWord & kBitTolerance) != 0, m_valueC);
    // The dialog is a local object, so its controls still exist after ShowModal returns and can be
    // read.
    const int result = dialog.ShowModal();
    ApplyTolerance(result, dialog.IsOn(), dialog.GetValue());
}

void CSimSetting::ApplyTolerance(int result, bool on, double value) {
    if (result != wxID_OK) return;
    // These members change as soon as the dialog is accepted, before the page's own OK. OnOK then
    // leaves the tolerance bit alone, since no row has it.
    if (on) {
        m_optionWord |= kBitTolerance;
        m_valueC = value;
    } else {
        m_optionWord &= ~kBitTolerance;
    }
}

void CSimSetting::OnOK() {
    if (FindWindow(1121)) {
        // Each row sets or clears only its own bit and the rest of the word is kept. A word of
        // 0x20000003 with only 1122 ticked becomes 0x20000002.
        for (const SimRow& row : kSimRows)
            m_optionWord = IsControlChecked(this, row.id) ? (m_optionWord | row.bit) : (m_optionWord & ~row.bit);
        m_valueB = ReadSettingsNumber(static_cast<CQxEdit*>(FindWindow(kIdEditB))->GetValue());
        m_valueA = ReadSettingsNumber(static_cast<CQxEdit*>(FindWindow(kIdEditA))->GetValue());
    }
    CQxPropertyPage::OnOK();
}
