// The messages page: the level (alarm, warning, not reported) of every message whose reaction the
// user may choose, filtered by category, and five message options. Changed levels go to the kernel
// and the settings file at the page's OK; the options travel in the kernel's message group after the
// sheet closed. Include only from toolkit files.
#pragma once

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxComboBox;

class CMessSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 578;
    static constexpr int kListId = 1971;
    static constexpr int kOptionBits = 0x1F;
    CMessSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    // In-place editing of the level column: allowed only while the program is idle.
    int OnListMayEdit() const;
    // Opens the list's level drop-down over row r's level cell, when editing is allowed.
    bool BeginLevelEdit(long row);
    // The end of an edit of row r's level cell with the chosen text.
    void OnListEndEdit(long row, long column, const wxString& text);
    void OnDefaults();
    void OnCategory();
    void OnItemSelected(long row);
    void SizeColumns();

    // Level index (0 alarm, 1 warning, 2 not reported) of a kernel level, and back.
    static int LevelIndex(int32_t kernelLevel);
    static int32_t KernelLevel(int levelIndex);

    std::vector<KernelCalls::MessAttr> m_attrs;
    std::vector<int32_t> m_curLevel;
    std::vector<int32_t> m_defLevel;
    std::vector<int64_t> m_category1;
    std::vector<int64_t> m_category2;
    long m_rowCount = 0;
    uint32_t m_optionWord = 0;
    wxString m_levelText[3];

private:
    void OnListGetCell(CQxListCellEvent& event);
    // The attribute position of shown row r; -1 when there is none.
    long AttributeOf(long row) const;
    long SelectedCategory() const;

    CQxListCtrlEx* m_list = nullptr;
    wxComboBox* m_category = nullptr;
    // The level texts that the level cells' drop-down offers.
    std::vector<std::wstring> m_levelChoices;
};
