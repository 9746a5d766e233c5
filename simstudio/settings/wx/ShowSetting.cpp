/*
 * Shows three frames of switches built from row tables that pair a control id with a caption and a
 * bit. LoadFromPack takes the display word, OnInitPage creates the controls and ticks them from
 * it, OnOK collects the ticks, and StoreToPack hands the word on with the apply mask. The last
 * frame is separate: its ticks come from DefaultViewShowElm and go back there and into the
 * settings file at OK.
 */
#include "simstudio/settings/wx/ShowSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <string>

namespace {

constexpr int kIdRadiusShow = 1150;
constexpr int kIdToolRadius = 1951;
constexpr int kIdProjection = 1952;
constexpr int kIdMachineModel = 2408;
constexpr int kIdScrewPath = 2202;
constexpr int kIdFrameOptions = 1147;
constexpr int kIdFrameTool = 2409;
constexpr int kIdFrameDefault = 2499;
constexpr int kIdElementSolid = 2744;
constexpr int kIdElementKiv = 2501;
constexpr uint32_t kBitRadiusShow = 0x400;
constexpr uint32_t kBitToolRadius = 0x800;

// caption is a string id and differs from the control id in some rows, such as 1900 with 20629. In
// the option and tool rows, bit belongs to the display word; in the default rows it belongs to
// DefaultViewShowElm, so equal values such as 0x1 do not clash.
struct ShowRow {
    int id;
    int caption;
    uint32_t bit;
    bool radio;
};

// The rows of the three frames, top to bottom.
constexpr ShowRow kOptionRows[] = {
    {1151, 1151, 0x1, false},    {kIdMachineModel, 2408, 0x10000, false}, {1276, 1276, 0x80, false},
    {1153, 1153, 0x100, false},  {1154, 1154, 0x200, false},              {1155, 1155, 0x2000, false},
    {kIdRadiusShow, 1150, kBitRadiusShow, false}, {kIdToolRadius, 1951, kBitToolRadius, false},
    {kIdScrewPath, 2202, 0x8000, false}, {kIdProjection, 1952, 0x1000, false},
};
constexpr ShowRow kToolRows[] = {
    {2410, 2410, 0x2, false}, {1900, 20629, 0x4, false}, {2411, 2411, 0x8, false},
    {2413, 1157, 0x20, true}, {2414, 1104, 0x40, true},  {2412, 1156, 0x10, true},
};
constexpr ShowRow kDefaultRows[] = {
    {2500, 2500, 0x1, false}, {kIdElementSolid, 2744, 0x8, false}, {kIdElementKiv, 2501, 0x2, false},
    {2502, 2502, 0x40, false}, {2503, 2503, 0x20, false},
};

bool IsKivOrVorn(uint32_t edition) {
    return (edition & (kEditionKiv | kEditionVorn)) != 0;
}

} // namespace

CShowSetting::CShowSetting() : CQxPropertyPage(kTemplateId, SettingsString(331)) {}

void CShowSetting::LoadFromPack(const tagGUIPackParams& pack) {
    m_displayWord = static_cast<uint32_t>(PackIntSlot(pack, 0));
}

void CShowSetting::StoreToPack(tagGUIPackParams& pack) {
    PackIntSlot(pack, 0) = static_cast<int32_t>(m_displayWord);
    // The mask is added to what slot 1 already holds, so bits set there before stay set.
    PackIntSlot(pack, 1) = static_cast<int32_t>(static_cast<uint32_t>(PackIntSlot(pack, 1)) | m_applyMask);
}

bool CShowSetting::CanUseToolRadius() const {
    return (GetSettingsPageEnv().editionFlags & kEditionTool) != 0;
}

void CShowSetting::OnInitPage() {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    const uint32_t edition = env.editionFlags;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto addFrame = [&](int frameId, int caption, const ShowRow* rows, std::size_t count) {
        auto* box = new wxStaticBox(this, frameId, SettingsString(caption));
        auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
        bool firstRadio = true;
        for (std::size_t i = 0; i < count; ++i) {
            const ShowRow& row = rows[i];
            wxWindow* control = nullptr;
            if (row.radio) {
                // wxRB_GROUP on the first radio button starts the group and the later ones join
                // it, so that checking one clears the others.
                control = new wxRadioButton(box, row.id, SettingsString(row.caption), wxDefaultPosition,
                                            wxDefaultSize, firstRadio ? wxRB_GROUP : 0);
                firstRadio = false;
            } else {
                control = new wxCheckBox(box, row.id, SettingsString(row.caption));
            }
            sizer->Add(control, 0, wxLEFT | wxTOP, row.id == kIdToolRadius ? 20 : 3);
        }
        top->Add(sizer, 0, wxEXPAND | wxALL, 5);
    };
    addFrame(kIdFrameOptions, 1147, kOptionRows, std::size(kOptionRows));
    addFrame(kIdFrameTool, 20117, kToolRows, std::size(kToolRows));
    addFrame(kIdFrameDefault, 2499, kDefaultRows, std::size(kDefaultRows));
    SetSizer(top);

    // Options the edition does not offer are disabled, and the kernel keeps their bits.
    auto withhold = [&](int id, uint32_t bit) {
        FindWindow(id)->Disable();
        m_applyMask &= ~bit;
    };
    if ((edition & kEditionSolid) || ((edition & kEditionTirso) && !env.machineModelLoaded))
        withhold(kIdMachineModel, 0x10000);
    if (!CanUseToolRadius()) withhold(kIdToolRadius, kBitToolRadius);
    if (!(edition & kEditionKiv)) {
        withhold(kIdScrewPath, 0x8000);
        // The apply mask does not cover the default elements, so their boxes are only disabled;
        // OnOK leaves the stored bits of such rows alone.
        FindWindow(kIdElementKiv)->Disable();
    }
    if (!IsKivOrVorn(edition)) FindWindow(kIdElementSolid)->Disable();
    FindWindow(kIdProjection)->Hide();
    m_applyMask &= ~0x1000u;

    for (const ShowRow& row : kOptionRows)
        CheckControl(this, row.id, (m_displayWord & row.bit) != 0);
    // Overrides the tick the loop gave 1951: it shows only when both bits are set, so a word of
    // 0x800 alone leaves it unticked.
    CheckControl(this, kIdToolRadius, (m_displayWord & kBitRadiusShow) && (m_displayWord & kBitToolRadius));
    for (const ShowRow& row : kToolRows)
        if (!row.radio) CheckControl(this, row.id, (m_displayWord & row.bit) != 0);
    // One radio button is chosen, with 0x10 tested before 0x20. A word of 0x30 selects 2412, and a
    // word with neither bit selects 2414 whether or not 0x40 is set.
    CheckControl(this, (m_displayWord & 0x10) ? 2412 : (m_displayWord & 0x20) ? 2413 : 2414, true);
    const uint32_t elements = env.envFile.values ? static_cast<uint32_t>(env.envFile.values->DefaultViewShowElm) : 0;
    for (const ShowRow& row : kDefaultRows)
        CheckControl(this, row.id, (elements & row.bit) != 0);
    if (!IsKivOrVorn(edition)) CheckControl(this, kIdElementSolid, false);
    if (!(edition & kEditionKiv)) CheckControl(this, kIdElementKiv, false);

    // Setting a tick from code sends no event, so the enabled state of 1951 has to be worked out
    // once here.
    OnRadiusShow();
    FindWindow(kIdRadiusShow)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRadiusShow(); });
    Layout();
}

void CShowSetting::OnRadiusShow() {
    if (wxWindow* radius = FindWindow(kIdToolRadius)) radius->Enable(IsControlChecked(this, kIdRadiusShow) && CanUseToolRadius());
}

void CShowSetting::OnOK() {
    // Without its controls the page has nothing to collect, and the loaded word stays as it is.
    if (FindWindow(kIdRadiusShow)) {
        uint32_t word = 0;
        for (const ShowRow& row : kOptionRows)
            if (row.id != kIdToolRadius && row.id != kIdRadiusShow && IsControlChecked(this, row.id)) word |= row.bit;
        // The two radius boxes are kept out of the loop because 0x800 may only be set together
        // with 0x400; a tick left in a disabled 1951 does not count.
        if (IsControlChecked(this, kIdRadiusShow)) {
            word |= kBitRadiusShow;
            if (IsControlChecked(this, kIdToolRadius)) word |= kBitToolRadius;
        }
        for (const ShowRow& row : kToolRows)
            if (IsControlChecked(this, row.id)) word |= row.bit;
        m_displayWord = word;

        SettingsPageEnv& env = GetSettingsPageEnv();
        const uint32_t edition = env.editionFlags;
        if (EnvValues* values = env.envFile.values) {
            auto elements = static_cast<uint32_t>(values->DefaultViewShowElm);
            for (const ShowRow& row : kDefaultRows) {
                // A row the edition lacks is shown unticked whatever is stored, so it is skipped
                // to keep its bit. In the standard edition a stored 0xB, with 2500 unticked by the
                // user, becomes 0xA: 0x8 and 0x2 survive.
                if (row.id == kIdElementSolid && !IsKivOrVorn(edition)) continue;
                if (row.id == kIdElementKiv && !(edition & kEditionKiv)) continue;
                elements = IsControlChecked(this, row.id) ? (elements | row.bit) : (elements & ~row.bit);
            }
            values->DefaultViewShowElm = static_cast<int32_t>(elements);
            // A settings file that cannot be written is skipped without a message.
            CEnvFile file(env.envFile);
            file.SaveCommonKey(L"DefaultViewShowElm", std::to_wstring(elements));
        }
    }
    CQxPropertyPage::OnOK();
}
