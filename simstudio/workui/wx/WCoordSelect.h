// The work-coordinate selection: one read-only work-coordinate list per channel on tabs; OK returns
// the selected row's values. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/WCoordSelect.h"

#include <array>
#include <optional>
#include <vector>

class CProcessCoord;
class ProcessCalls;
class wxCheckBox;
class wxNotebook;

class CWCoordSelect : public CQxDialog {
public:
    static constexpr int kTemplateId = 330;
    static constexpr int kMaxChannels = 5;

    CWCoordSelect(wxWindow* parent, ProcessCalls& kernel, int decimals);

    // An owner that edits channel 0's coordinates without having stored them yet hands its rows over
    // (one axis-letter map per row, in list order): the first channel's list shows those values in
    // place of the kernel's. Before DoModal.
    void SetCoordTable(const std::vector<WorkCoordAxisMaps::Map>& table) { m_coordTable = table; }

    int DoModal();
    bool OnInitDialog();
    void SelectChannel(int channel);
    void OnOK();

    CProcessCoord* Page(int channel) const;
    wxCheckBox* ShiftCheck() const { return m_check; }
    int ChannelCount() const { return m_channelCount; }
    int SelectedChannel() const { return m_selected; }

    // Outputs after OK.
    WCoordSelection m_result;

private:
    ProcessCalls& m_kernel;
    int m_decimals;
    int m_channelCount;
    int m_selected = 0;
    bool m_initialised = false;
    wxNotebook* m_tabs = nullptr;
    wxCheckBox* m_check = nullptr;
    std::array<CProcessCoord*, kMaxChannels> m_pages{};
    std::optional<std::vector<WorkCoordAxisMaps::Map>> m_coordTable;
};

// Installs the selection as the point menu button's work-coordinate source (null removes it).
void InstallWCoordSelect(ProcessCalls* kernel, int decimals);
