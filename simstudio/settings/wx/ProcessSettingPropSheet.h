// The process settings sheet: the axes' initial and reference positions, the work coordinates of
// each channel and the centres of the rotary axes. The pages read the kernel when first shown and
// write it back at OK. Include only from files built with the toolkit.
#pragma once

#include "simstudio/settings/ProcessSetting.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <functional>
#include <memory>

class CProcessCoord;
class CQxEdit;
class CQxListCtrlEx;
class CQxListCellEvent;
class CQxListNotifyEvent;
class ProcessCalls;
class wxCheckBox;
class wxNotebook;

// The work-coordinate calculator: channel, number and X, Y, Z of the selected row in; on OK true with
// the chosen number and X, Y, Z, A, B, C.
using ProcessCalculator = std::function<bool(wxWindow* owner, long channel, long number, const std::array<double, 3>& xyz,
                                             long& chosen, std::array<double, 6>& result)>;

class CProcessAxisSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 332;
    CProcessAxisSetting(ProcessCalls& kernel, int decimals);
    void OnInitPage() override;
    void OnOK() override;
    ProcessAxisModel& Model() { return m_model; }
    // Sets the five values of the selected rows to 0.
    void ClearSelectedRows();

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);

    ProcessAxisModel m_model;
    CQxListCtrlEx* m_list = nullptr;
    wxCheckBox* m_check = nullptr;
};

class CProcessCoordSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 333;
    CProcessCoordSetting(ProcessCalls& kernel, int decimals, ProcessCalculator calculator);
    void OnInitPage() override;
    void OnOK() override;
    int ChannelCount() const { return m_channelCount; }
    int CurrentTab() const { return m_currentTab; }
    CProcessCoord* List(int tab) const;
    void SelectTab(int tab);
    void RunCalculator();
    // The text import into the current tab's list: the rows taken, 0 when cancelled, -1 on failure.
    long ImportText();

private:
    ProcessCalls& m_kernel;
    int m_decimals;
    ProcessCalculator m_calculator;
    int m_channelCount = 0;
    int m_currentTab = 0;
    wxNotebook* m_tabs = nullptr;
    std::array<CProcessCoord*, ProcessCoordPageModel::kMaxChannels> m_lists{};
};

class CProcessTableSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 334;
    // processTableSetting: the settings value ProcessTableSetting under Common (0 when absent).
    CProcessTableSetting(ProcessCalls& kernel, int decimals, int processTableSetting);
    void OnInitPage() override;
    void OnOK() override;
    ProcessTableModel& Model() { return m_model; }
    CQxEdit* Edit(int k) const { return m_edits[k]; }

private:
    ProcessTableModel m_model;
    int m_decimals;
    int m_setting;
    std::array<CQxEdit*, ProcessTableModel::kEdits> m_edits{};
};

class CProcessSettingPropSheet : public CQxPropertySheet {
public:
    CProcessSettingPropSheet(int startPageId, wxWindow* parent, ProcessCalls& kernel, int decimals,
                             int processTableSetting, ProcessCalculator calculator);
    ~CProcessSettingPropSheet() override;

    CProcessAxisSetting& AxisPage() { return *m_axis; }
    CProcessCoordSetting& CoordPage() { return *m_coord; }
    CProcessTableSetting& TablePage() { return *m_table; }

private:
    std::unique_ptr<CProcessAxisSetting> m_axis;
    std::unique_ptr<CProcessCoordSetting> m_coord;
    std::unique_ptr<CProcessTableSetting> m_table;
};
