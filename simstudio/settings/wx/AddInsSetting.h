// The add-ins page: which loaded add-in performs each file operation, the add-ins' own settings and
// the folder add-ins are loaded from (saved for the next start). It edits a copy of the add-in
// manager's records and hands the choice back at its OK. Include only from toolkit files.
#pragma once

#include "simstudio/settings/EnvFile.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <string>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;

class CAddInsSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 658;
    static constexpr int kListId = 1118;
    static constexpr int32_t kOperationMask = 0xFFF;
    CAddInsSetting();

    void OnInitPage() override;
    void OnOK() override;
    // Hands the choices to the manager and saves them with the folder; always true.
    bool OnApply();

    // A click on row r, column c (r < 0: beside the rows); column 0 ticks or unticks the row.
    void OnListClick(long row, long column);
    void OnListDblClick(long row);
    void OnAdvanced();
    void OnBrowseFolder();
    // Puts a chosen folder into the folder field when it passes the check; false when refused.
    bool AcceptFolder(const std::wstring& folder);

    std::vector<CQxAddInData> m_rows;

private:
    void LoadAddInList();
    void OnListGetCell(CQxListCellEvent& event);

    std::vector<std::size_t> m_recordOfRow; // the manager's record index of each row
    CQxListCtrlEx* m_list = nullptr;
};
