// What the stock editing and stock erase dialogs share: the host calls on their preview, the frame's
// services and the question and save boxes. Include only from files built with the toolkit.
#pragma once

#include "simstudio/workui/WorkEditHost.h"
#include "simstudio/workui/wx/WorkDialogEnv.h"

#include <cstdint>
#include <optional>
#include <string>

class CQxPreview;
class wxString;
class wxWindow;

// The host calls both dialogs answer alike, for a view interface built on WorkEditHost. Instantiated
// in WorkDialogCommon.cpp for the two dialogs' views.
template <class View>
class WorkDialogHost : public View {
public:
    CQxPreview* m_preview = nullptr;

protected:
    // `owner` parents the boxes; only its address is kept, so the dialog may pass itself while it
    // is still being built.
    WorkDialogHost(wxWindow& owner, const WorkDialogEnv& env) : m_env(env), m_owner(owner) {}

    void ShowMessageDialog() override;
    WorkEditAnswer Ask(std::uint32_t stringId) override;
    std::optional<std::wstring> ChooseWorkFile(long item, bool emptyName) override;
    int PreviewView() const override;
    void FitPreview() override;
    void InvalidatePreview() override;
    void StopPreviewRedraw() override;
    void RedrawViews() override;

    WorkDialogEnv m_env;

private:
    wxWindow& m_owner;
};

// The answer of a Yes/No/Cancel question box with the string's text.
WorkEditAnswer AskWorkQuestion(wxWindow* owner, std::uint32_t stringId);
// The save dialog for work files of the item; on OK the kernel's path store keeps the choice.
std::optional<std::wstring> ChooseWorkSaveFile(wxWindow* owner, long item, bool emptyName);
// A text that the framework's number check accepts: a whole number, blanks around it allowed.
std::optional<double> ReadWorkNumber(const wxString& text);
