// The status items page: one tab per channel with the available items, the shown items in their
// order and the free macro slots; the sets go to the kernel at the page's OK. Include only from
// toolkit files.
#pragma once

#include "simstudio/settings/StatSettingModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <vector>

class wxListCtrl;
class wxNotebook;
class CStatSetting;

class CStatSettingTab : public wxPanel {
public:
    static constexpr int kTemplateId = 623;
    CStatSettingTab(wxWindow* parent, CStatSetting& page, StatSettingTabModel& model);

    // Shows the model's three lists.
    void ShowLists();
    StatSettingTabModel& Model() { return m_model; }
    wxListCtrl* List(int id) const;

    // The commands by control id (1058-1063, 1527, 2154).
    void OnCommand(int id);

private:
    std::vector<int> SelectedRows(int listId) const;
    void Select(int listId, int row);

    CStatSetting& m_page;
    StatSettingTabModel& m_model;
    wxListCtrl* m_available = nullptr;
    wxListCtrl* m_shown = nullptr;
    wxListCtrl* m_free = nullptr;
};

class CStatSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 338;
    CStatSetting();
    // Integer slot 0: non-zero when a machine definition is loaded.
    void LoadFromPack(const tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    StatSettingPageModel& Model() { return m_model; }
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    CStatSettingTab* Tab(int index) const { return m_tabs[static_cast<size_t>(index)]; }
    wxNotebook* Tabs() const { return m_notebook; }
    // Every tab's lists again (the free macro slots are shared).
    void ShowAllLists();

private:
    bool m_bMachineLoaded = false;
    StatSettingPageModel m_model;
    wxNotebook* m_notebook = nullptr;
    std::vector<CStatSettingTab*> m_tabs;
};
