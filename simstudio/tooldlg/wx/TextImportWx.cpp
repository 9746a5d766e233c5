/*
 * Connects the text import to its windows: ImportTextFile gives the manager a host that asks for a
 * file and format and shows messages. A runner set through SetTextImportRunner takes the place of
 * that whole path.
 */
#include "simstudio/tooldlg/wx/TextImportWx.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudiores/StringTable.h"

#include <wx/msgdlg.h>

#include <utility>

bool CTextImportHostWx::ChooseFile(int fileKind, std::uint32_t label, const std::vector<std::wstring>& names,
                                   std::wstring& path, int& chosen) {
    CQxFileDialog dialog(true, m_pOwner, fileKind, 0, false, -1, false);
    // The dialog's choice list holds the format names, the first preselected.
    QxFileDialogSlots& slots = QxFileDialogSlotState();
    slots.slotLabel = platform::WideFromUtf8(simstudiores::LoadString(label));
    slots.slotItems = names;
    slots.slot = 0;
    // A cancelled dialog leaves path and chosen as the caller passed them.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    path = dialog.m_aPaths.front();
    chosen = QxFileDialogSlotState().slot;
    return true;
}

void CTextImportHostWx::Message(std::uint32_t stringId, bool error) {
    const wxString text = wxString::FromUTF8(std::string(simstudiores::LoadString(stringId)));
    wxMessageDialog(m_pOwner, text, "simstudio", wxOK | (error ? wxICON_ERROR : wxICON_INFORMATION))
        .ShowModal();
}

namespace {
TextImportRunner& Runner() {
    static TextImportRunner runner;
    return runner;
}
} // namespace

void SetTextImportRunner(TextImportRunner runner) {
    Runner() = std::move(runner);
}

bool HasTextImportFormat(int kind) {
    return g_pTextInputManager != nullptr && !g_pTextInputManager->Formats(kind).empty();
}

long ImportTextFile(int kind, CTextInput& parser, wxWindow* owner) {
    // The runner is tried before the manager check, so it also answers when there is no manager.
    if (Runner()) return Runner()(kind, parser, owner);
    if (g_pTextInputManager == nullptr) return -1;
    CTextImportHostWx host(owner);
    return g_pTextInputManager->Import(kind, parser, host);
}
