// The file menu's stock commands: open a stock file into a stock slot, save a stock and export it as
// STL or DXF.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

namespace {
constexpr unsigned kCmdOpenStock = 32813, kCmdSaveStock = 32814, kCmdSaveStockStl = 32820,
                   kCmdSaveStockDxf = 32823;
constexpr int kStockFileKind = 4;
constexpr int kStockType = 4, kStlType = 8, kDxfType = 12;
constexpr long kStockEntry = 6;
constexpr std::uint32_t kStockAddIn = 0x200;
constexpr std::uint32_t kStlFilterText = 32791, kDxfFilterText = 32795;

// The extension a filter text names on its first line.
std::wstring FilterExtension(std::uint32_t id) {
    const std::string_view text = simstudiores::LoadString(id);
    return platform::WideFromUtf8(std::string(text.substr(0, text.find('\n'))));
}

// `path` with its extension (after the last point of the file name) replaced by `extension`.
std::wstring WithExtension(const std::wstring& path, const std::wstring& extension) {
    const std::size_t name = path.find_last_of(L"/\\");
    const std::size_t dot = path.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && (name == std::wstring::npos || dot > name);
    return (hasExtension ? path.substr(0, dot) : path) + L"." + extension;
}
} // namespace

bool CMainFrame::OnStockFileCommand(unsigned id) {
    if (id != kCmdOpenStock && id != kCmdSaveStock && id != kCmdSaveStockStl && id != kCmdSaveStockDxf)
        return false;
    if (m_nRunFlags & RunBit::kSingleStep) return true;
    if (FrameRules::SharedEnable(id, RuleWords()) != 1 || !m_pWindow) return true;
    SaveFileChoice chosen;
    if (id == kCmdOpenStock) {
        // A standard stock lies in the program's own folder: the dialog then starts where it would.
        const std::wstring current = m_kernel.KernelPath(kStockFileKind, 0);
        const bool kernelFolder = m_kernel.guiCheckStdWrk(current.c_str()) == 0;
        if (!m_pWindow->ChooseOpenFile(kStockFileKind, 0, kStockType, kernelFolder, chosen)) return true;
        // The file replaces the chosen slot's stock: its edits are offered for saving first.
        if (QuerySaveStock(chosen.slot) == ShellBox::kAnswerCancel) return true;
        OpenStockFile(chosen.slot, chosen.path);
        return true;
    }
    ArmAddInRequest(kStockAddIn, m_pWindow->ShiftKeyDown());
    int type = kStockType;
    if (id != kCmdSaveStock) {
        type = id == kCmdSaveStockStl ? kStlType : kDxfType;
        // An export of a stock read from a file is proposed beside that file.
        const std::wstring current = m_kernel.KernelPath(kStockFileKind, 0);
        if (!current.empty() && m_kernel.guiCheckStdWrk(current.c_str()) == 0)
            chosen.path = WithExtension(current, FilterExtension(type == kStlType ? kStlFilterText : kDxfFilterText));
    }
    if (!m_pWindow->ChooseSaveFile(kStockFileKind, 0, type, false, chosen) || chosen.path.empty()) return true;
    SaveStock(chosen.type >= 0 ? chosen.type : type, chosen.slot, chosen.path, 1, 1);
    return true;
}

void CMainFrame::OpenStockFile(long stockId, const std::wstring& path) {
    // The path goes as it is: the kernel refuses one too long for its table with a message, where a
    // cut one would load another file.
    if (m_kernel.guiLoadModelInfo(path.c_str()) != 0) {
        ShowMessageDialog();
    } else {
        m_kernel.guiFileOpenWrk(stockId, path.c_str());
        m_bEnableShowRvl = m_kernel.guiGetEnableShowRvl();
        m_kernel.guiCheckRvlStock(path.c_str());
        if (m_pWindow) m_pWindow->RefreshWorkSelectors();
        m_kernel.guiSetMinToolDia();
        if (m_kernel.guiGetErrorCount() > 0) {
            // The message dialog then knows it follows a load.
            m_nBatchPrompt = -m_nBatchPrompt;
            ShowMessageDialog();
        }
        if (m_pWindow) m_pWindow->RefreshFileEntry(kStockEntry, kStockFileKind, stockId);
    }
    RefreshMessagePane();
    if (m_pWindow) m_pWindow->FitViewsToContents();
}
