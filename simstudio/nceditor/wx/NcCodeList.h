// The modeless NC code list of the loaded machine: the machine's code-list file shown as a table.
// Include only from toolkit files.
#pragma once

#include "simstudio/nceditor/NcCodeListFile.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <memory>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxFont;

class CNcCodeList : public CQxDialog {
public:
    enum : int { kTemplateId = 821, kListId = 2736, kOkTextId = 20209 };

    // The file's path is fixed here from the machine path; `faceName` is the NC editor's font face;
    // `closed` runs when the window closes (the owner drops its pointer and repaints its views).
    CNcCodeList(wxWindow* owner, const std::wstring& machinePath, const std::wstring& faceName,
                std::function<void()> closed);
    ~CNcCodeList() override;

    // Reads the file and builds the list.
    bool OnInitDialog();
    // OK and Cancel alike.
    void CloseModeless();

    const CNcCodeListFile& File() const { return m_file; }
    CQxListCtrlEx* GetList() const { return m_pList; }
    long RowCount() const { return m_nRows; }
    // The list column's sub-item (its record's position), -1 past the columns.
    long SubItemOfColumn(long column) const;
    const wxFont* ListFont() const { return m_pFont.get(); }

private:
    void OnCell(CQxListCellEvent& event);

    CNcCodeListFile m_file;
    CQxListCtrlEx* m_pList = nullptr;
    std::unique_ptr<wxFont> m_pFont;
    long m_nRows = 0;
    NcCodeListColumns m_columns;
    std::vector<long> m_subItems;
    std::wstring m_faceName;
    std::function<void()> m_closed;
    bool m_bClosing = false;
};
