// The modeless hole-check window: hole directions, the shown DXF layers on its page, the tolerance,
// the comparison's results under a filter and the steps of the current result. Include only from
// files built with the toolkit.
#pragma once

#include "simstudio/analysis/HoleCheckModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <memory>

class CQxListCtrlEx;
class CQxListCellEvent;
class CQxListNotifyEvent;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxImageList;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class CHoleComp : public CQxDialog {
public:
    static constexpr int kTemplateId = 782;
    static constexpr int kDirectionList = 1967, kResultList = 2071, kStepList = 2568, kLayerList = 1980;
    static constexpr int kTolerance = 1860, kCompare = 2075, kClear = 1086, kShowLine = 2425, kFilter = 1965;

    // `closed` runs once when the window goes: the frame forgets it and clears its interaction bit.
    CHoleComp(wxWindow* parent, HoleCheckCalls& kernel, HoleCheckHost& host, int decimals,
              std::function<void()> closed);
    ~CHoleComp() override;

    HoleCheckModel& Model() { return m_model; }
    CQxListCtrlEx* DirectionList() const { return m_pDirections; }
    CQxListCtrlEx* ResultList() const { return m_pResults; }
    CQxListCtrlEx* StepList() const { return m_pSteps; }
    CQxListCtrlEx* LayerList() const { return m_pLayers; }
    wxChoice* FilterChoice() const { return m_pFilter; }
    wxTextCtrl* ToleranceEdit() const { return m_pTolerance; }
    wxButton* ShowLineButton() const { return m_pShowLine; }
    wxStaticText* ErrorLabel() const { return m_pErrorLabel; }

    // The tolerance edit's commit (message 2124).
    void CommitTolerance();
    void Compare();
    void CloseCheck();

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnStepActivated(wxListEvent& event);
    void RefreshResults();
    void RefreshSteps();
    void RefillFilter();
    void SizeColumns();

    HoleCheckModel m_model;
    std::function<void()> m_closed;
    CQxListCtrlEx* m_pDirections = nullptr;
    CQxListCtrlEx* m_pResults = nullptr;
    CQxListCtrlEx* m_pSteps = nullptr;
    CQxListCtrlEx* m_pLayers = nullptr;
    wxChoice* m_pFilter = nullptr;
    wxTextCtrl* m_pTolerance = nullptr;
    wxButton* m_pShowLine = nullptr;
    wxStaticText* m_pErrorLabel = nullptr;
    std::unique_ptr<wxImageList> m_pResultImages;
    bool m_closing = false;
};
