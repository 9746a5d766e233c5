// The screenshot page of the settings sheet: where and how captures are written, the size ratios
// and the background colour of the views while a capture is taken. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>

class CQxColorBar;
class wxTextCtrl;

class CScreenShotSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 754;
    CScreenShotSetting();
    void OnInitPage() override;
    void OnOK() override;

    // The enable rules of the clipboard and ratio radios and of the colour switch.
    void ApplyClipboardRule();
    void ApplyRatioRule();
    void UpdateColor();
    std::uint32_t Color() const { return m_color; }

private:
    void ClampPercent(wxTextCtrl* edit, wxTextCtrl* other);
    void CleanTemplate();
    void InsertTemplateTag(const wchar_t* name);

    std::uint32_t m_color;
    CQxColorBar* m_bar = nullptr;
    bool m_ratioUpdating = true;
    bool m_nameUpdating = true;
};
