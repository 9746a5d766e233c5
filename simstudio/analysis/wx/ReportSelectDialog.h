// The report item selection dialogs (standard and custom process-sheet layout), the progress dialog
// of the process-report build and the report-reset dialog. Include only from files built with the
// toolkit.
#pragma once

#include "simstudio/analysis/ReportSelectModel.h"
#include "simstudio/analysis/wx/ReportDialogEnv.h"
#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/uikit/wx/QxProgress.h"

#include <array>
#include <memory>

class CSelectItem;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// Cancel only asks the kernel to stop; the dialog closes when the worker ends.
class ReportSelectProgress : public CQxProgress {
public:
    ReportSelectProgress(wxWindow* parent, ReportCalls& kernel);
    bool CanCancel() override;
    bool Cancelled() const { return m_bCancelled; }
    // The abort step: the kernel's stop cell and the cancelled flag.
    void OnAbort();

private:
    ReportCalls& m_kernel;
    bool m_bCancelled = false;
};

class CReportSelect : public CQxDialog, private ReportSelectHost {
public:
    static constexpr int kTemplateId = 319;
    static constexpr int kCustomTemplateId = 818;
    static constexpr int kPlaceholderId = 1664, kDecimalsId = 2189, kOptionListId = 2641;
    static constexpr int kProgramListId = 2645;

    CReportSelect(wxWindow* parent, const ReportDialogEnv& env);
    ~CReportSelect() override;

    // Sets the kind (0 process report, 1 cutting-history report) and runs the dialog.
    int DoModalKind(int kind);
    // The controls and their values for the kind, as the modal run starts with them.
    bool Prepare(int kind);
    bool OnInitDialog();
    void OnOK();
    void PostNcDestroy();
    void OnItemchangedOptionList();

    ReportSelectModel& Model() { return *m_model; }
    CSelectItem* ItemSelection() const { return m_pSelect; }

    std::array<wxCheckBox*, 5> m_pChecks{}; // 1064, 2151, 2152, 1067, 1068
    wxRadioButton* m_pRowAtStart = nullptr; // 1070
    wxRadioButton* m_pRowAtEnd = nullptr;   // 1069
    wxChoice* m_pDecimals = nullptr;
    wxListCtrl* m_pOptionList = nullptr;
    wxStaticText* m_pOptionLabel = nullptr;
    // The custom layout's controls.
    wxRadioButton* m_pToolChanges = nullptr; // 2637
    wxRadioButton* m_pSplit = nullptr;       // 2638
    wxCheckBox* m_pSplitStop = nullptr;      // 2639
    wxCheckBox* m_pSplitOptional = nullptr;  // 2640
    wxListCtrl* m_pProgramList = nullptr;
    wxStaticText* m_pProgramLabel = nullptr;

protected:
    CReportSelect(wxWindow* parent, const ReportDialogEnv& env, bool customLayout);
    void UpdateSplitControls();
    // The custom layout's program list: filled on opening, read on OK.
    virtual void FillPrograms() {}
    virtual void ReadPrograms() {}

    ReportDialogEnv m_env;
    bool m_custom;

private:
    void Build();
    void ReadControls();
    void ShowMessageDialog() override;
    std::optional<ReportBuildOutcome> RunBuild(long bits, long decimals,
                                               const tagGUIPackParams& pack) override;

    std::unique_ptr<ReportSelectModel> m_model;
    CSelectItem* m_pSelect = nullptr;
    int m_nOptionCheck = 0;
};

// The selection of the custom process-sheet layout: one process sheet per chosen NC program.
class CReportSelectDulmar : public CReportSelect {
public:
    CReportSelectDulmar(wxWindow* parent, const ReportDialogEnv& env) : CReportSelect(parent, env, true) {}
    void OnClickedRadio2637();
    void OnClickedRadio2638();
    void OnItemchangedPrograms();
    void FillProgramList();
    std::vector<std::wstring> CollectCheckedPrograms();

protected:
    void FillPrograms() override { FillProgramList(); }
    void ReadPrograms() override { CollectCheckedPrograms(); }
};

// The collected report data: its machining times, clearing them and the cutting-history report.
class CReportReset : public CQxDialog {
public:
    static constexpr int kTemplateId = 563;
    static constexpr int kHistoryId = 1872, kClearId = 1086;

    CReportReset(wxWindow* parent, const ReportDialogEnv& env);
    bool OnInitDialog();
    int DoModal();
    void OnCutHistoryReport();
    void OnClearReport();
    void BuildTimeLabels();
    void RefreshTimes();

    std::array<wxStaticText*, 4> m_pLabels{};
    std::array<wxTextCtrl*, 4> m_pTimes{};
    // The texts of edits 1004 to 1007.
    std::array<wxString, 4> m_strTimes{"0.0000", "0.0000", "0.0000", "0.0000"};

private:
    ReportDialogEnv m_env;
    ReportResetModel m_model;
};
