/*
 * Implements the host calls that the stock editing and stock erase dialogs share, along with the
 * question box, the save box and the number parser behind them. Calls on the preview do nothing
 * while m_preview is null, and frame services are called only if the environment supplies them.
 * Both boxes take the dialog as their parent.
 */
#include "simstudio/workui/wx/WorkDialogCommon.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/workui/WorkEditModel.h"
#include "simstudio/workui/WorkEraseModel.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <charconv>

namespace {
constexpr int kWorkFileKind = 4;
}

WorkEditAnswer AskWorkQuestion(wxWindow* owner, std::uint32_t stringId) {
    const wxString text(platform::WideFromUtf8(simstudiores::LoadString(stringId)));
    const int answer = wxMessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                                    wxYES_NO | wxCANCEL | wxICON_QUESTION, owner);
    if (answer == wxYES) return WorkEditAnswer::kYes;
    if (answer == wxNO) return WorkEditAnswer::kNo;
    // Whatever is neither Yes nor No counts as Cancel, including a box that is closed without an
    // answer.
    return WorkEditAnswer::kCancel;
}

std::optional<std::wstring> ChooseWorkSaveFile(wxWindow* owner, long item, bool emptyName) {
    CQxFileDialog dialog(false, owner, kWorkFileKind, static_cast<int>(item), false, -1, false);
    if (emptyName) {
        // Only the folder: the user names the new file.
        const std::size_t cut = dialog.m_strStartPath.find_last_of(L"/\\");
        // The cut keeps the separator: "D:/jobs/part" becomes "D:/jobs/". A path with no separator
        // becomes empty.
        dialog.m_strStartPath =
            cut == std::wstring::npos ? std::wstring() : dialog.m_strStartPath.substr(0, cut + 1);
    }
    // Leaving here on cancel or an empty choice means SetKernelPathName is reached only with a
    // confirmed path.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    dialog.SetKernelPathName();
    return dialog.m_aPaths.front();
}

// Parses independently of the locale, with a point as the decimal sign. " +12.5 " gives 12.5,
// while "12mm", "1,5" and blank text give no value.
std::optional<double> ReadWorkNumber(const wxString& text) {
    std::string narrow = text.Strip(wxString::both).ToStdString();
    const char* first = narrow.c_str();
    const char* last = first + narrow.size();
    // from_chars does not accept a leading plus, so it is stepped over; a lone "+" then leaves an
    // empty range and is refused below.
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // Checking result.ptr against the end rejects text with a valid number in front and something
    // else behind it.
    if (first == last || result.ec != std::errc() || result.ptr != last) return std::nullopt;
    return value;
}

template <class View>
void WorkDialogHost<View>::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

template <class View>
WorkEditAnswer WorkDialogHost<View>::Ask(std::uint32_t stringId) {
    return AskWorkQuestion(&m_owner, stringId);
}

template <class View>
std::optional<std::wstring> WorkDialogHost<View>::ChooseWorkFile(long item, bool emptyName) {
    return ChooseWorkSaveFile(&m_owner, item, emptyName);
}

template <class View>
int WorkDialogHost<View>::PreviewView() const {
    // -1 stands for no preview.
    return m_preview ? m_preview->m_nViewIndex : -1;
}

template <class View>
void WorkDialogHost<View>::FitPreview() {
    // The fitting operation depends on the preview's kind and current view, so it is looked up
    // anew on each call.
    if (m_preview)
        m_preview->RunViewOperation(CQxPreview::FitOperation(m_preview->m_nKind, m_preview->m_nViewIndex),
                                    false);
}

template <class View>
void WorkDialogHost<View>::InvalidatePreview() {
    if (m_preview) m_preview->Refresh(false);
}

template <class View>
void WorkDialogHost<View>::StopPreviewRedraw() {
    if (m_preview) m_preview->Freeze();
}

template <class View>
void WorkDialogHost<View>::RedrawViews() {
    if (m_env.redrawViews) m_env.redrawViews();
}

// The member bodies are visible in this source file alone, so a dialog with another view type
// needs its own instantiation line here, or it will not link.
template class WorkDialogHost<WorkEditView>;
template class WorkDialogHost<WorkEraseView>;
