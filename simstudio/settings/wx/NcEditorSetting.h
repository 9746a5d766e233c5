// The NC editor page: the editor's font and size, the foreground and background colours of nine
// text items and two editor options. It edits copies of the application's settings record and
// writes and saves them at its OK. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CQxColorStatic;
class wxChoice;
class wxColourPickerCtrl;
class wxListView;

class CNcEditorSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 631;
    static constexpr int kItemCount = 9;
    static constexpr uint32_t kNoColor = 0xFFFFFFFFu;

    struct QXNCCOLOR {
        uint32_t fore = kNoColor;
        uint32_t back = kNoColor;
        int32_t foreEditable = 0;
        int32_t backEditable = 0;
    };

    CNcEditorSetting();

    void OnInitPage() override;
    bool OnKillActive() override;
    void OnOK() override;

    // Shows item i in the colour buttons and the preview; i < 0 (beside the rows) disables them.
    void ShowItem(int item);
    void OnForeColor(uint32_t color);
    void OnBackColor(uint32_t color);
    void OnFontName();
    void OnFontSize();
    void OnDefaults();

    std::wstring m_fontName;
    int32_t m_fontSize = 10;
    std::vector<QXNCCOLOR> m_items;
    uint32_t m_currentFore = 0;
    uint32_t m_currentBack = 0;

private:
    void LoadItems();
    void UpdatePreview();
    int SelectedItem() const;

    wxListView* m_list = nullptr;
    wxChoice* m_fonts = nullptr;
    wxChoice* m_sizes = nullptr;
    wxColourPickerCtrl* m_foreButton = nullptr;
    wxColourPickerCtrl* m_backButton = nullptr;
    CQxColorStatic* m_preview = nullptr;
};
