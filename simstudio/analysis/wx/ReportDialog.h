// The report dialog: one kernel report as a resizable table with a sheet per tool-data file, saved as
// CSV, as the optimised tool file of the shown sheet, or printed. Include only from files built with
// the toolkit.
#pragma once

#include "simstudio/analysis/ReportModel.h"
#include "simstudio/analysis/wx/ReportDialogEnv.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxListCellEvent;
class CQxListCtrlEx;
class wxButton;
class wxChoice;

class CReport : public CQxDialog, private ReportHost {
public:
    static constexpr int kTemplateId = 320;
    static constexpr int kListId = 2153, kSheetId = 1666, kPrintId = 1273, kCsvId = 1073, kOptimId = 1074;

    CReport(wxWindow* parent, long kind, const ReportDialogEnv& env);
    ~CReport() override;

    void SetSelector(long selector) { m_model.SetSelector(selector); }
    int DoModal();
    bool OnInitDialog();
    void OnSelchangeSheet();
    void OnSaveCsv() { m_model.SaveCsv(); }
    void OnSaveOptimizedToolFile() { m_model.SaveOptimizedToolFile(); }
    void OnPrint();
    void PostNcDestroy();

    ReportModel& Model() { return m_model; }

    CQxListCtrlEx* m_pList = nullptr;
    wxChoice* m_pSheet = nullptr;
    wxButton* m_pPrint = nullptr;
    wxButton* m_pCsv = nullptr;
    wxButton* m_pOptim = nullptr;

private:
    void OnCellRequest(CQxListCellEvent& event);
    void UpdateButtons();

    void ShowMessageDialog() override;
    std::optional<std::wstring> ChooseSaveFile(int fileKind, const std::wstring& name) override;
    bool AskYesNo(const std::wstring& text) override;
    void Warn(const std::wstring& text) override;
    void Inform(const std::wstring& text) override;
    bool OpenFileInViewer(const std::wstring& path) override;

    ReportDialogEnv m_env;
    ReportModel m_model;
    bool m_ended = false;
};
