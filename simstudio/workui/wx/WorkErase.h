// The stock erase dialog: pieces of a stock are erased by picking them in a kernel-drawn preview.
// Mode 1 is the scrap mode. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/WorkEraseModel.h"
#include "simstudio/workui/wx/WorkDialogCommon.h"

class CQxPreview;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;

extern template class WorkDialogHost<WorkEraseView>;

class CWorkErase : public CQxDialog, private WorkDialogHost<WorkEraseView> {
public:
    using WorkDialogHost<WorkEraseView>::m_preview;

    CWorkErase(wxWindow* parent, int mode, const WorkDialogEnv& env);
    ~CWorkErase() override;

    // The caller ignores the result: saving happens inside.
    int DoModal();
    bool OnInitDialog();
    void OnEraseCheck();
    void OnSave();
    void OnReset();
    void OnItemChange();
    void OnCancelButton();
    // A pick in the preview erased a piece.
    void OnPieceErased();
    void PostNcDestroy();

    WorkEraseModel& Model() { return m_model; }

    wxCheckBox* m_eraseCheck = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_resetButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxStaticText* m_info = nullptr;
    wxChoice* m_itemChoice = nullptr;

private:
    void Warn(std::uint32_t stringId) override;
    bool EraseChecked() const override;
    void UncheckErase() override;
    std::uint32_t PickFlags() const override;
    void SetPickFlags(std::uint32_t flags) override;
    void SetInfoText(const std::wstring& text) override;

    WorkEraseModel m_model;
    bool m_destroyed = false;
};
