// The environment page: project switches at start and when closing, the outside text editor, the
// NC-file extensions, data folders per edition and a view of the per-user data folder. It edits the
// application's settings record directly and saves it at its OK. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;

class CEnvSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 348;
    static constexpr int kBeginListId = 1268;
    static constexpr int kEndListId = 1269;
    static constexpr int32_t kTicked = 0x400;

    struct QXENVSETTINGDATA {
        int32_t state = 0; // kTicked or 0
        int32_t bit = 0;   // the bit of the common flags the row stands for
        std::wstring text;
    };

    // Copies the application's common flags.
    CEnvSetting();

    void OnInitPage() override;
    void OnOK() override;

    // A click on a cell of one of the two lists: column 0 ticks or unticks the row.
    void OnListClick(int listId, long row, long column);
    void OnEditorChoice();
    void OnBrowseEditor();
    void OnOpenDataFolder();

    // The extension list as it is saved: pieces trimmed, a lone "*" anywhere empties it.
    static std::wstring NormaliseExtensions(const std::wstring& text);

    uint32_t m_commonFlags = 0;
    std::vector<QXENVSETTINGDATA> m_beginItems;
    std::vector<QXENVSETTINGDATA> m_endItems;

private:
    void LoadItems();
    void OnListGetCell(CQxListCellEvent& event);
    void SizeColumns();
    std::vector<QXENVSETTINGDATA>* ItemsOf(int listId);

    CQxListCtrlEx* m_beginList = nullptr;
    CQxListCtrlEx* m_endList = nullptr;
};
