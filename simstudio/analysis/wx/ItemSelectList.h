// The item selection list that host dialogs embed: available items on one side, chosen items in
// their order on the other, and buttons to move items across and to reorder the chosen ones. The
// host hands the items in a kernel pack and reads the choice back into a fresh pack on its own OK.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/ItemSelectModel.h"

#include <wx/panel.h>

#include <memory>
#include <vector>

class CQxImageList;
class wxButton;
class wxListCtrl;
class wxStaticText;

class CSelectItem : public wxPanel {
public:
    static constexpr int kTemplate = 645;
    static constexpr int kDown = 1063, kBack = 1060, kAllBack = 1061, kChoose = 1059, kChooseAll = 1058, kUp = 1062;
    static constexpr int kAvailableLabel = 1054, kChosenLabel = 1055;
    static constexpr int kAvailableList = 1198, kChosenList = 1204;

    CSelectItem();
    ~CSelectItem() override;
    // The child window inside the host.
    bool Create(wxWindow* host);
    // Places the list on the host's placeholder control.
    void PlaceOn(wxWindow* placeholder);

    // Options, after Create and before SetItems.
    int32_t& PinnedItem() { return m_model.PinnedItem; }
    int32_t& FixedItem() { return m_model.FixedItem; }
    int16_t& KeepSorted() { return m_model.KeepSorted; }
    void HideUpDown();

    // 0, or -1 for a null pack.
    int SetItems(const tagGUIPackParams* pack);
    int GetItems(tagGUIPackParams* pack) const { return m_model.GetItems(pack); }

    void OnButton(int id);
    const CSelectItemModel& Model() const { return m_model; }

    wxListCtrl* m_pAvailable = nullptr;
    wxListCtrl* m_pChosen = nullptr;
    wxButton* m_pButtons[6] = {};

private:
    static std::vector<int> SelectedRows(const wxListCtrl& list);
    void Fill(wxListCtrl& list, const std::vector<int>& items, int selectRow = -1);
    void FillBoth();

    CSelectItemModel m_model;
    std::unique_ptr<CQxImageList> m_pImages;
};
