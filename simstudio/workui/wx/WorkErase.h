// The stock erase dialog: pieces of a stock are erased by picking them in a kernel-drawn preview.
// Mode 1 is the scrap mode. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/WorkEraseModel.h"
#include "simstudio/workui/wx/WorkDialogEnv.h"

class CQxPreview;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;

class CWorkErase : public CQxDialog, private WorkEraseView {
public:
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

    CQxPreview* m_preview = nullptr;
    wxCheckBox* m_eraseCheck = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_resetButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxStaticText* m_info = nullptr;
    wxChoice* m_itemChoice = nullptr;

private:
    void ShowMessageDialog() override;
    WorkEditAnswer Ask(std::uint32_t stringId) override;
    void Warn(std::uint32_t stringId) override;
    std::optional<std::wstring> ChooseWorkFile(long item, bool emptyName) override;
    int PreviewView() const override;
    void FitPreview() override;
    void InvalidatePreview() override;
    void StopPreviewRedraw() override;
    void RedrawViews() override;
    bool EraseChecked() const override;
    void UncheckErase() override;
    std::uint32_t PickFlags() const override;
    void SetPickFlags(std::uint32_t flags) override;
    void SetInfoText(const std::wstring& text) override;

    WorkDialogEnv m_env;
    WorkEraseModel m_model;
    bool m_destroyed = false;
};
