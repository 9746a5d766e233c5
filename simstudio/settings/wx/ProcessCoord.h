// The work-coordinate list of one channel as a child window: a virtual list over the toolkit-free
// model, editable in the process settings sheet, read-only in the work-coordinate selection. Include
// only from files built with the toolkit.
#pragma once

#include "simstudio/settings/ProcessCoord.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/panel.h>

#include <functional>
#include <optional>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;
class CQxListNotifyEvent;
class ProcessCalls;
class wxListEvent;

class CProcessCoord : public wxPanel {
public:
    static constexpr int kTemplateId = 663;
    static constexpr int kListId = 2077;

    CProcessCoord(wxWindow* parent, ProcessCalls& kernel, long channel, bool readOnly, int decimals);

    ProcessCoordModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_list; }
    // The selected rows in display order; the first is the one a selection reads.
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);

    void SaveToKernel() { m_model.SaveToKernel(); }
    void GetSelection(tagGUIPackParams* pack) const;
    void SetRowFromPack(const tagGUIPackParams* pack);
    // Redraws the list after its texts changed from outside.
    void Redraw();

    // Context commands on the selected rows.
    void RunCommand(int command);
    // The stocks the work-position command lists in place of the kernel's: an owner whose stocks are
    // not stored yet hands its own.
    void SetWorkPoints(std::vector<QxWorkPoint> points) { m_workPoints = std::move(points); }

    // The owner hears of changed values (true) and of a selected row (false).
    std::function<void(bool changed)> onNotify;

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnSize();
    void Notify(bool changed);

    ProcessCoordModel m_model;
    CQxListCtrlEx* m_list = nullptr;
    bool m_columnsSpread = false;
    std::optional<std::vector<QxWorkPoint>> m_workPoints;
};
