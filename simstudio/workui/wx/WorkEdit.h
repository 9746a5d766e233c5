// The stock editing dialog: one tab per edit page of the product mode, a kernel-drawn preview and a
// read-only property grid of the stock. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/WorkEditModel.h"
#include "simstudio/workui/wx/WorkDialogCommon.h"

#include <wx/panel.h>

#include <array>
#include <memory>

class CQxCutColorButton;
class CQxEdit;
class CQxPointMenuButton;
class CQxPreview;
class CQxPropertyGridCtrl;
class CWorkEdit;
class wxButton;
class wxChoice;
class wxNotebook;
class wxPGProperty;
class wxStaticText;

// The point edits and point button that the anchor-point and rotation pages share.
class CWorkEditPointPage : public wxPanel {
public:
    CWorkEditPointPage(wxWindow* parent, CWorkEdit& owner, int buttonId);
    std::array<std::wstring, 3> PointTexts() const;
    void SetPointTexts(const std::array<std::wstring, 3>& texts);

    long m_nItemId = 0;
    CQxPointMenuButton* m_pointButton = nullptr;
    std::array<CQxEdit*, 3> m_pointEdits{};
    std::array<wxStaticText*, 3> m_pointLabels{};

protected:
    // The button's menu: the stock's top and bottom centres in, the work-coordinates pick out.
    void BuildPointMenu();
    void OnPointButton();
    CWorkEdit& m_owner;
};

class CWorkEditAncP : public CWorkEditPointPage {
public:
    CWorkEditAncP(wxWindow* parent, CWorkEdit& owner);
    void OnInitDialog();
};

class CWorkEditZRot : public wxPanel {
public:
    explicit CWorkEditZRot(wxWindow* parent);
    void OnInitDialog();
    wxChoice* m_choice = nullptr;
};

class CWorkEditReverse : public wxPanel {
public:
    CWorkEditReverse(wxWindow* parent, const WorkEditModel& model);
    void OnInitDialog();
    wxChoice* m_choice = nullptr;

private:
    const WorkEditModel& m_model;
};

class CWorkEditRot : public CWorkEditPointPage {
public:
    CWorkEditRot(wxWindow* parent, CWorkEdit& owner);
    void OnInitDialog();
    // Angles then centre from the edits; none when a text is no number.
    std::optional<std::array<double, 6>> ReadData();
    void WriteData();

    std::array<double, 6> m_values{};
    std::array<CQxEdit*, 3> m_angleEdits{};
    std::array<wxStaticText*, 3> m_angleLabels{};
};

class CWorkEditColor : public wxPanel {
public:
    CWorkEditColor(wxWindow* parent, WorkEditModel& model);
    void OnInitDialog();
    CQxCutColorButton* m_colorButton = nullptr;

private:
    WorkEditModel& m_model;
};

extern template class WorkDialogHost<WorkEditView>;

class CWorkEdit : public CQxDialog, private WorkDialogHost<WorkEditView> {
public:
    using WorkDialogHost<WorkEditView>::m_preview;

    CWorkEdit(wxWindow* parent, const WorkDialogEnv& env);
    ~CWorkEdit() override;

    // wxID_OK: the stock was saved and stays; wxID_CANCEL: discarded, restored or saved on cancel.
    int DoModal();
    // Builds the controls and starts the edit; false when the dialog ended at once.
    bool OnInitDialog();
    // Button and combo handlers (also run by tests).
    void OnApply();
    void OnReset();
    void OnItemChange();
    void OnSave();
    void OnCancelButton();
    void ShowPage(int tabIndex);
    // The dialog's window goes: the edit ends.
    void PostNcDestroy();

    WorkEditModel& Model() { return m_model; }
    const WorkDialogEnv& Env() const { return m_env; }
    void PostAxisUpdate() override;

    wxNotebook* m_tab = nullptr;
    wxButton* m_applyButton = nullptr;
    wxButton* m_resetButton = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxChoice* m_itemChoice = nullptr;
    CQxPropertyGridCtrl* m_grid = nullptr;
    CWorkEditAncP* m_pageAncP = nullptr;
    CWorkEditZRot* m_pageZRot = nullptr;
    CWorkEditReverse* m_pageReverse = nullptr;
    CWorkEditRot* m_pageRot = nullptr;
    CWorkEditColor* m_pageColor = nullptr;
    // The code the dialog ended with once it did.
    int m_endCode = 0;

private:
    // WorkEditView
    int SelectedKind() const override;
    std::array<std::wstring, 3> AnchorTexts() const override;
    void SetAnchorTexts(const std::array<std::wstring, 3>& texts) override;
    long ZTurnData() const override;
    long ReverseData() const override;
    std::optional<std::array<double, 6>> ReadRotation() override;
    long ColorIndex() const override;
    void EnableReset(bool enable) override;
    void SelectItemIndex(int index) override;
    void GridChanged(bool rebuilt) override;
    bool BatchMode() const override { return m_env.batchMode; }
    std::uint32_t TakeAddInRequest() override {
        return m_env.takeAddInRequest ? m_env.takeAddInRequest() : 0;
    }
    std::optional<std::vector<std::wstring>> SaveFileByAddIn(long item, const std::wstring& path) override {
        return m_env.saveFileByAddIn ? m_env.saveFileByAddIn(item, path) : std::nullopt;
    }

    void Finish(int code);
    void CreatePages();

    WorkEditModel m_model;
    std::array<std::vector<wxPGProperty*>, 3> m_gridProperties;
    bool m_destroyed = false;
};
