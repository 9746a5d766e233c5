// The machine-model error list dialog: the model's summary, the alarm and warning counts and the
// check's messages as VmErrCheckModel reads them, with a button that writes them as a text file.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmErrCheckModel.h"

#include <cstdint>
#include <memory>

class CQxListCellEvent;
class CQxListCtrlEx;
class wxImageList;
class wxListEvent;
class wxTextCtrl;

class CVmErrCheck : public CQxDialog {
public:
    static constexpr int kTemplateId = 748;
    // The colours the main frame gives (COLORREF: red in the low byte).
    static constexpr std::uint32_t kAlarmColour = 0x0000FF;
    static constexpr std::uint32_t kWarningColour = 0xFF0000;

    CVmErrCheck(wxWindow* parent, VmModelCalls& kernel, std::uint32_t alarmColour = kAlarmColour,
                std::uint32_t warningColour = kWarningColour);
    ~CVmErrCheck() override;

    // Reads the lists (mode VmErrCheckModel::kShowKernelList or kCheckFirst) and runs the dialog.
    int DoModal(int mode);
    // Fills the dialog without running it; the first part of DoModal.
    void OnInitDialog(int mode);
    // The save dialog for the text file, then the file; nothing when it is cancelled.
    void OnWriteText();

    VmErrCheckModel& Model() { return m_model; }
    CQxListCtrlEx* SummaryList() const { return m_pSummary; }
    CQxListCtrlEx* MessageList() const { return m_pMessages; }
    wxTextCtrl* DetailEdit() const { return m_pDetail; }
    wxTextCtrl* AlarmEdit() const { return m_pAlarms; }
    wxTextCtrl* WarningEdit() const { return m_pWarnings; }

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnMessageSelected(wxListEvent& event);
    void OnCloseBox(wxCloseEvent& event);

    VmErrCheckModel m_model;
    std::unique_ptr<wxImageList> m_pIcons;
    CQxListCtrlEx* m_pSummary = nullptr;
    CQxListCtrlEx* m_pMessages = nullptr;
    wxTextCtrl* m_pDetail = nullptr;
    wxTextCtrl* m_pAlarms = nullptr;
    wxTextCtrl* m_pWarnings = nullptr;
};
