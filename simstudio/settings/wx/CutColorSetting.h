// The cut-colour pages: the table of 120 cut colours (kept in the settings file, exchanged with
// separate cut-colour files) and the cut colour by feed (20 feed limits with a colour number each,
// a colour above every limit and a switch), which the page hands to the kernel itself. Include only
// from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CQxEdit;
class wxBitmapComboBox;
class wxCheckBox;
class wxColourPickerCtrl;
class wxTextCtrl;

class CCutColorSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 775;
    static constexpr int kColorCount = 120;
    CCutColorSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    // Colour number n (from 1) of the bar became color (0x00BBGGRR).
    void OnBarColor(int number, uint32_t color);
    void OnDefault();
    // The export and import buttons ask for a path and call these.
    void OnExport();
    void OnImport();
    bool ExportTo(const std::wstring& path);
    bool ImportFrom(const std::wstring& path);
    // The note that lists the colour numbers sharing one colour; empty when none do.
    static wxString SameColorNote(const std::vector<uint32_t>& colors);
    void UpdateSameColorNote();

    std::vector<uint32_t> m_colors;

private:
    void ShowColors();

    std::vector<wxColourPickerCtrl*> m_bar;
    wxTextCtrl* m_note = nullptr;
};

class CCutColorSetting_F : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 820;
    static constexpr int kRowCount = 20;
    CCutColorSetting_F();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    // Fills the pack from the kernel: the page gave its rows to the kernel at its OK.
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    void OnApply();
    void OnClear();

    // Control ids of row i.
    static int ColorButtonId(int row);
    static int FeedEditId(int row);
    static int EnableBoxId(int row);

    double m_limit[kRowCount] = {};
    int32_t m_colorNumber[kRowCount] = {};
    int16_t m_enabled[kRowCount] = {};
    int32_t m_otherColorNumber = 0;
    int16_t m_switch = 0;

private:
    void ResetRows();
    void ShowRows();
    void TakeRows();
    void ApplyRows();
    // Reads the table from the kernel; false when it has none.
    bool ReadRows();
    void FillColorChoice(wxBitmapComboBox& choice);

    std::vector<uint32_t> m_cutColors; // colour of number n at n - 1
    wxBitmapComboBox* m_colorChoice[kRowCount] = {};
    CQxEdit* m_feedEdit[kRowCount] = {};
    wxCheckBox* m_enableBox[kRowCount] = {};
    wxBitmapComboBox* m_otherColor = nullptr;
    wxCheckBox* m_switchBox = nullptr;
};
