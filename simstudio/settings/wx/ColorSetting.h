// The colour page: the machine model's tool, holder and attachment colours (the kernel's defaults or
// three entries of its palette) and the views' background (plain, or a gradient top to bottom or left
// to right). The page keeps the values in its members and updates them from its controls at once;
// the main frame collects them after OK. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <vector>

class CQxColorStatic;
class wxColourPickerCtrl;

class CColorSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 337;
    static constexpr int kPaletteSize = 13;
    CColorSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;

    void OnDefaultColors();
    void OnCustomColors();
    // The radio of a background mode was checked (1171 plain, 1172 top to bottom, 1173 left to right).
    void OnBackMode(int radioId);
    // A colour (0x00BBGGRR) was chosen for the part of button 1174, 1175 or 1176.
    void OnPartColor(int buttonId, uint32_t color);
    // A colour chosen in colour bar 1, and in bar 2 (-1: none).
    void OnBarColor1(uint32_t color);
    void OnBarColor2(int64_t color);

    int32_t m_customPartColors = 0;
    int16_t m_backMode = 0;
    int16_t m_plain[3] = {};
    int16_t m_gradient1[3] = {};
    int16_t m_gradient2[3] = {};
    int16_t m_partIndex[3] = {}; // tool, holder, attachment
    std::vector<uint32_t> m_palette;
    uint32_t m_defaultPartColor[3] = {};
    uint32_t m_chosenPartColor[3] = {};

private:
    void ApplyPartColorSource(bool custom);
    void ApplyBackMode(int radioId);
    void RedrawPreview();

    wxColourPickerCtrl* m_partButton[3] = {};
    wxColourPickerCtrl* m_bar1 = nullptr;
    wxColourPickerCtrl* m_bar2 = nullptr;
    CQxColorStatic* m_preview = nullptr;
};
