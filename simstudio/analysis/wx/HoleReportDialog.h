// The hole report window (modeless, single) and its report item selection. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/analysis/HoleReportModel.h"
#include "simstudio/analysis/wx/ReportDialogEnv.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <functional>

class CQxListCellEvent;
class CQxListCtrlEx;
class CQxPreview;
class CSelectItem;
class wxButton;
class wxChoice;
class wxStaticText;

struct HoleReportDialogEnv {
    HoleReportCalls* kernel = nullptr;
    HoleReportFrame* frame = nullptr;
    // The report dialog of the hole report (kind 2).
    ReportDialogEnv report;
    std::function<void()> showMessages;
    // 11054 (1, 0x40) to the main window: the NC line of the current step.
    std::function<void()> showSource;
    // Every child window of the main frame invalidated and updated.
    std::function<void()> invalidateChildWindows;
};

class CHoleReportSelect : public CQxDialog {
public:
    static constexpr int kTemplateId = 646;

    CHoleReportSelect(wxWindow* parent, HoleReportCalls& kernel);
    bool OnInitDialog();
    int DoModal();
    void OnOK();
    CSelectItem* ItemSelection() const { return m_pSelect; }

private:
    HoleReportCalls& m_kernel;
    CSelectItem* m_pSelect = nullptr;
};

class CHoleReport : public CQxDialog, private HoleReportView {
public:
    static constexpr int kTemplateId = kHoleReportTemplate;
    static constexpr int kKindId = 1965, kCoordId = 2600, kDetailSetId = 2737, kHoleListId = 1967,
                         kStepListId = 1968, kHoleViewId = 1969, kMarkListId = 1970, kCycleViewId = 1971,
                         kCyclePointsId = 1972, kDistancesId = 1973, kReportId = 1897, kFirstId = 1898,
                         kPreviousId = 1899, kNextId = 1900, kLastId = 2115, kDetailId = 2143;

    CHoleReport(wxWindow* parent, const HoleReportDialogEnv& env);
    ~CHoleReport() override;

    // Creates the controls and opens the report in the kernel.
    bool OnInitDialog();
    void OnKindChange();
    void OnCoordChange();
    void OnReport();
    void OnDetail() { m_model.OnDetail(); }
    // A pick in the 3-D view: 0 when it found a hole.
    long OnHolePicked() { return m_model.OnHolePicked(); }
    // Ends the report (nonzero: the frame leaves hole picking too) and destroys the window.
    void CloseReport(int leavePicking);

    HoleReportModel& Model() { return m_model; }

    CQxListCtrlEx* m_pHoles = nullptr;
    CQxListCtrlEx* m_pSteps = nullptr;
    CQxListCtrlEx* m_pMarks = nullptr;
    CQxListCtrlEx* m_pCyclePoints = nullptr;
    CQxListCtrlEx* m_pDistances = nullptr;
    CQxPreview* m_pHoleView = nullptr;
    CQxPreview* m_pCycleView = nullptr;
    wxChoice* m_pKind = nullptr;
    wxChoice* m_pCoord = nullptr;
    wxChoice* m_pDetailSet = nullptr;
    wxStaticText* m_pMessages = nullptr;
    wxStaticText* m_pDistance = nullptr;
    std::array<wxButton*, 4> m_pCycleButtons{};
    wxButton* m_pDetail = nullptr;
    wxButton* m_pReport = nullptr;

private:
    void OnCellRequest(CQxListCellEvent& event);
    void RedrawPreview(CQxPreview* preview);

    void ShowMessageDialog() override;
    void SetHoleRowCount(long rows) override;
    void EnableHoleList(bool enable) override;
    std::optional<long> FirstSelectedHoleRow() const override;
    void SelectHoleRow(long row, bool focusAndScroll) override;
    void SetStepRows(long rows) override;
    std::optional<long> SelectedStepRow() const override;
    void SetMarkRowCount(long rows) override;
    void SetMessageText(const std::wstring& text) override;
    void SetDistanceText(const std::wstring& text) override;
    void RedrawHoleView() override { RedrawPreview(m_pHoleView); }
    void RedrawCycleView() override { RedrawPreview(m_pCycleView); }
    void RedrawHoleList() override;
    void RedrawMarkList() override;
    void RedrawCycleLists() override;
    void InvalidateChildWindows() override;
    void EnableDetailControls(bool enable) override;
    void PostShowSource() override;
    void EndPreviews() override;

    HoleReportDialogEnv m_env;
    HoleReportModel m_model;
    bool m_holeSelectSeen = false;
    bool m_stepSelectSeen = false;
    bool m_closed = false;
};
