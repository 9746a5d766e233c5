// The processing optimisation's modeless dialog window (template 828) over CProcessingOptimize.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ProcessingOptimize.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <map>

class wxButton;
class wxStaticText;

class CProcessingOptimizeWnd final : public CQxDialog, public ProcessingOptimizeView {
public:
    // The window is made at once; it lives until the model lets go of it or its owner goes.
    CProcessingOptimizeWnd(wxWindow* owner, CProcessingOptimize& model);
    ~CProcessingOptimizeWnd() override;

    void CenterOnOwner() override;
    void Activate() override;
    void SetTitle(const std::wstring& title) override;
    void SetControlText(int id, const std::wstring& text) override;
    void EnableControl(int id, bool on) override;
    void GreyCloseItem() override;
    void RepaintNow() override;
    bool ChooseSaveFile(int kind, const std::wstring& proposed, const std::wstring& fallback,
                        std::wstring& chosen) override;
    bool AskYesNo(const std::wstring& text) override;
    void Warn(std::uint32_t stringId) override;
    bool OpenFileInViewer(const std::wstring& path) override;
    void Release() override;

private:
    wxWindow* Control(int id) const;
    void OnButton(int id);

    CProcessingOptimize* m_pModel;
    wxStaticText* m_pState = nullptr;
    std::map<int, wxButton*> m_buttons;
};
