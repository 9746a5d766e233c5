// The project page: how master models are restored (none, the last one, or one listed file per
// work), whether the last NC data and a machine-model file are opened, and further project switches.
// The main frame fills it from the kernel's project group and hands the pack back after OK. Include
// only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxComboBox;

class CPrjSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 347;
    static constexpr int kListId = 2418;
    static constexpr std::size_t kPathChars = 259;

    struct WORKFILEINFO {
        int32_t work = 0;
        std::wstring name;
        std::wstring path;
    };

    CPrjSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    void OnMasterMode(int radioId);
    void OnMachineModelFile();
    // Browsing asks for a path; these take the chosen one (empty: cancelled).
    void OnBrowseMasterModel();
    void SetMasterModelOfSelectedWork(const std::wstring& path);
    void OnListDblClick(long row);
    void SetMasterModelOfRow(long row, const std::wstring& path);
    void OnRemoveRow();
    void OnBrowseMachineModel();
    void SetMachineModelFile(const std::wstring& path);

    uint32_t m_projectWord = 0;
    std::vector<WORKFILEINFO> m_files;
    std::wstring m_machineModelFile;

private:
    void OnListGetCell(CQxListCellEvent& event);
    void EnableMasterControls(int radioId);
    // A path from the file dialog, starting at start; empty when cancelled.
    std::wstring AskPath(const std::wstring& start);

    CQxListCtrlEx* m_list = nullptr;
    wxComboBox* m_works = nullptr;
};
