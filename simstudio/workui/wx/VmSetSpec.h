// The set-spec dialog with its single-point and rotation pages (VmSetSpecModel), the division count
// dialog, and the set-spec list dialog that runs it (VmSetSpecListModel). Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmSetSpecListModel.h"
#include "simstudio/workui/VmSetSpecModel.h"

#include <array>
#include <functional>

class CQxEdit;
class CQxListCellEvent;
class CQxListCtrlEx;
class CQxPreview;
class wxButton;
class wxChoice;
class wxPanel;
class wxRadioButton;
class wxTextCtrl;

// The number of equal divisions of the circle, 2 to 64.
class CVmSetSpecRotAngle : public CQxDialog {
public:
    static constexpr int kTemplateId = 730;
    explicit CVmSetSpecRotAngle(wxWindow* parent);
    int DoModalWithCount(int count);
    void OnInitDialog();
    // Closes with OK only for a count from 2 to 64.
    bool OnOK();
    int m_count = 0;
    wxTextCtrl* CountEdit() const { return m_pCount; }

private:
    wxTextCtrl* m_pCount = nullptr;
};

class CVmSetSpec : public CQxDialog, private VmSetSpecHost {
public:
    static constexpr int kTemplateId = 723;

    CVmSetSpec(wxWindow* parent, VmModelCalls& kernel, int decimals);
    ~CVmSetSpec() override;

    // Runs the dialog on a copy of the record; the edited copy is Model().Record() after OK.
    int DoModalOnRecord(const tagGUIVmSetSpecInfo& record);
    void OnInitDialog();
    void OnOK();
    void OnCancel();
    // Syncs the controls with the model.
    void Sync();

    VmSetSpecModel& Model() { return m_model; }
    wxRadioButton* Radio(int id) const;
    wxChoice* ToolUnitBox() const { return m_pToolUnits; }
    wxChoice* WorkUnitBox() const { return m_pWorkUnits; }
    wxPanel* SinglePage() const { return m_pSingle; }
    wxPanel* RotationPage() const { return m_pRotation; }
    CQxListCtrlEx* PointList() const { return m_pPoints; }
    wxTextCtrl* NameEdit() const { return m_pName; }

    // Replaceable for tests: the picker, the count dialog and the question.
    std::function<bool(long initial, long& id, std::wstring& text)> m_pickComponent;
    std::function<bool(int& count)> m_askCount;
    std::function<bool(std::uint32_t id)> m_ask;

private:
    int PreviewView() const override;
    void FitPreview() override;
    void StopPreviewRedraw() override;
    void Repaint() override;
    bool PickComponent(long initial, long& id, std::wstring& text) override;
    void ShowError(std::uint32_t stringId) override;
    bool AskYesNo(std::uint32_t stringId) override;
    bool AskDivisionCount(int& count) override;

    void BuildSinglePage();
    void BuildRotationPage();
    void OnCellInfo(CQxListCellEvent& event);
    std::array<std::wstring, 9> RotationTexts() const;
    void Finish(int code);

    VmModelCalls& m_kernel;
    VmSetSpecModel m_model;
    wxTextCtrl* m_pName = nullptr;
    wxRadioButton* m_pTool = nullptr;
    wxRadioButton* m_pWork = nullptr;
    wxRadioButton* m_pSingleRadio = nullptr;
    wxRadioButton* m_pRotationRadio = nullptr;
    wxChoice* m_pToolUnits = nullptr;
    wxChoice* m_pWorkUnits = nullptr;
    CQxPreview* m_pPreview = nullptr;
    wxPanel* m_pSingle = nullptr;
    wxPanel* m_pRotation = nullptr;
    std::array<CQxEdit*, 3> m_singleEdits{};
    std::array<CQxEdit*, 9> m_rotationEdits{}; // 1022 to 1030
    CQxListCtrlEx* m_pPoints = nullptr;
    wxChoice* m_pDirections = nullptr;
    wxButton* m_pDivide = nullptr;
    bool m_ended = false;
    bool m_syncing = false;
};

class CVmSetSpecList : public CQxDialog, private VmSetSpecListHost {
public:
    static constexpr int kTemplateId = 727;
    static constexpr int kAdd = 1877, kEdit = 2225, kRemove = 1549;

    CVmSetSpecList(wxWindow* parent, VmModelCalls& kernel, int decimals);
    ~CVmSetSpecList() override;

    void OnInitDialog();
    int DoModal();
    void OnButton(int id);
    void OnOK();
    void OnCancel();

    VmSetSpecListModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    wxButton* Button(int id) const;
    // The set-spec dialog, replaceable for tests.
    std::function<bool(tagGUIVmSetSpecInfo& record)> m_editRecord;
    std::function<void(std::uint32_t id)> m_showMessage;

private:
    int PreviewView() const override;
    void FitPreview() override;
    void StopPreviewRedraw() override;
    void ShowMessage(std::uint32_t stringId) override;
    bool EditRecord(tagGUIVmSetSpecInfo& record) override;
    void SyncList();
    void OnCellInfo(CQxListCellEvent& event);
    int SelectedRow() const;
    void Finish(int code);

    VmModelCalls& m_kernel;
    int m_decimals;
    VmSetSpecListModel m_model;
    CQxListCtrlEx* m_pList = nullptr;
    CQxPreview* m_pPreview = nullptr;
    bool m_ended = false;
};
