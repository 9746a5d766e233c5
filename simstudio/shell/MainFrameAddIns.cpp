// The frame's add-in request: armed by a file command before its dialog, taken by the routine that
// loads or saves, which then lets the chosen add-in convert the file.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/QxAddInManager.h"

// Keeps a one-shot add-in request in m_nAddInRequest. Arming overwrites it with the asked type
// bit, or with 0 when no manager serves that type or Shift is held; taking it also clears it, so
// one arming serves at most one load or save. The converters get the request as an argument, and
// their failure leaves the caller to go on with the path it had.
void CMainFrame::ArmAddInRequest(std::uint32_t bit, bool shiftDown) {
    const bool served = m_pAddInManager && (m_pAddInManager->TypeMask() & bit) != 0;
    m_nAddInRequest = (served && !shiftDown) ? bit : 0;
}

std::uint32_t CMainFrame::TakeAddInRequest() {
    const std::uint32_t request = m_nAddInRequest;
    m_nAddInRequest = 0;
    return request;
}

// True means produced holds at least one path, so callers may use front(); every false return
// leaves it empty.
bool CMainFrame::ConvertByAddIn(std::uint32_t request, std::uint32_t bit, const std::wstring& path,
                                std::vector<std::wstring>& produced) {
    produced.clear();
    if (!m_pAddInManager || !(request & bit) || path.empty()) return false;
    if (!m_pAddInManager->LoadFileByAddIn(bit, path)) return false;
    produced = m_pAddInManager->ResultPaths();
    return !produced.empty();
}

std::wstring CMainFrame::ProjectFileByAddIn(std::uint32_t bit, const std::wstring& path) {
    // Arming and taking in one call leaves no request behind for a later load to pick up.
    ArmAddInRequest(bit, m_pWindow && m_pWindow->ShiftKeyDown());
    std::vector<std::wstring> produced;
    return ConvertByAddIn(TakeAddInRequest(), bit, path, produced) ? produced.front() : path;
}

bool CMainFrame::SaveWorkByAddIn(std::uint32_t request, const std::wstring& path, long workId, std::wstring& written) {
    written.clear();
    if (!m_pAddInManager || !(request & CQxAddInManager::kSaveWork)) return false;
    // A save that names no result file counts as failed, because front() below needs an entry.
    if (!m_pAddInManager->SaveFileByAddIn(0, path, workId) || m_pAddInManager->ResultPaths().empty()) return false;
    written = m_pAddInManager->ResultPaths().front();
    return true;
}

std::uint32_t CMainFrame::TakeWorkFileRequest(bool shiftDown) {
    ArmAddInRequest(CQxAddInManager::kSaveWork, shiftDown);
    return TakeAddInRequest();
}

// Passes the save bit itself, so an armed request is neither needed nor cleared here.
std::optional<std::wstring> CMainFrame::SaveWorkFileByAddIn(const std::wstring& path, long workId) {
    std::wstring written;
    if (!SaveWorkByAddIn(CQxAddInManager::kSaveWork, path, workId, written)) return std::nullopt;
    return written;
}

std::uint32_t CMainFrame::AddInTypeMask() const {
    return m_pAddInManager ? m_pAddInManager->TypeMask() : 0;
}
