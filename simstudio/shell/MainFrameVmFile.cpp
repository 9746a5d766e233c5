// The frame's machine-model file operations: load (with the conversion of older files), reload,
// save as MSFX, unload, and the model check's error list.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf16.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

namespace {
constexpr long kMachineModelFile = 7;
// The kernel's path fields hold 259 UTF-16 units: a longer path, cut, would name another file.
constexpr std::size_t kMaxPath = 259;
// The kernel's message list takes texts of at most 256 characters with the terminator.
constexpr std::size_t kMaxMessageText = 255;
// Group-1 switch of the model display in the kernel's simulation settings.
constexpr std::uint32_t kGroup1MachineModel = 0x800000;
constexpr std::uint32_t kConvertedTextId = 40094, kSaveConvertedTextId = 40106, kSaveModifiedTextId = 40107;

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// The path with its extension (none: appended) replaced.
std::wstring WithExtension(const std::wstring& path, const wchar_t* extension) {
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t slash = path.find_last_of(L"\\/");
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}
} // namespace

long CMainFrame::LoadMachineModel(const std::wstring& path) {
    if (platform::Utf16Length(path) > kMaxPath) return -1;
    const wchar_t* file = path.empty() ? nullptr : path.c_str();
    bool compatible = false;
    if (file != nullptr) {
        const long version = m_kernel.guiCheckMsfFileVer(file);
        if (version < 0) {
            // The refused file must not stay the model's path: a later save would name it.
            m_kernel.SetKernelPath(kMachineModelFile, std::wstring());
            return version;
        }
        if (version > 0) {
            m_kernel.guiInitCompatiVmLoad();
            compatible = true;
        }
    }
    // The kernel lets the old model go before it reads the new one.
    m_bVmLoaded = false;
    const long slot = m_kernel.guiVmLoad(file);
    if (slot < 0) {
        if (compatible) m_kernel.guiTermCompatiVmLoad();
        m_kernel.SetKernelPath(kMachineModelFile, std::wstring());
        if (m_pWindow) {
            m_pWindow->MachineModelLoaded(false);
            m_pWindow->RefreshMachineModelFileEntry();
        }
        ShowMessageDialog();
    } else {
        m_bVmLoaded = true;
        if (m_pWindow) {
            m_pWindow->MachineModelLoaded(true);
            m_pWindow->RefreshMachineModelFileEntry();
        }
        SetSimSettingGroup1(m_nGroup1Word, kGroup1MachineModel);
        if (compatible) {
            std::wstring converted = Text(kConvertedTextId);
            m_kernel.guiSetMessageStr(converted.substr(0, kMaxMessageText).c_str());
            m_kernel.guiTermCompatiVmLoad();
            // The converted model is only in memory: offer to keep it in the current format.
            if (!m_bTestRun && m_pWindow &&
                m_pWindow->AskQuestionText(converted + L"\n" + Text(kSaveConvertedTextId), ShellBox::kYesNo) ==
                    ShellBox::kAnswerYes)
                SaveMachineModelAs();
        }
        if (m_pWindow) m_pWindow->ShowMachineModelInActiveView();
        if (file != nullptr) m_kernel.guiVmErrCheck();
    }
    // Stations and set-ups were attached to the model that is gone; a failed load leaves them free.
    m_kernel.AttachSetUpsToMachineModel();
    if (m_pWindow) m_pWindow->RebuildMachineModelPane();
    RefreshMessagePane();
    // A failed load is the caller's failure too: a batch must not go on without the model.
    return slot < 0 ? slot : 0;
}

void CMainFrame::ReloadMachineModel(const std::wstring& path) {
    UnloadMachineModel();
    LoadMachineModel(path);
    // Nobody answers a dialog in a batch run: its messages only go to the pane.
    if (IsBatchMode())
        RefreshMessagePane();
    else
        ShowMessageDialog();
    RedrawViews();
    ShowMachineModelErrors();
}

long CMainFrame::SaveMachineModelAs() {
    bool cancelled = false;
    return SaveMachineModelAs(cancelled);
}

long CMainFrame::SaveMachineModelAs(bool& cancelled) {
    std::wstring proposed = m_kernel.KernelPath(kMachineModelFile, 0);
    if (!proposed.empty()) proposed = WithExtension(proposed, L".msfx");
    std::wstring chosen;
    cancelled = !m_pWindow || !m_pWindow->ChooseMachineModelSaveFile(proposed, chosen) || chosen.empty();
    if (cancelled) return 0;
    if (platform::Utf16Length(chosen) > kMaxPath) return -1;
    const long result = m_kernel.guiVmSave(chosen.c_str(), static_cast<long>(m_nVmSaveWord));
    if (result != 0) {
        ShowMessageDialog();
        return result;
    }
    m_kernel.SetKernelFolder(kMachineModelFile, chosen);
    m_kernel.SetKernelPath(kMachineModelFile, chosen);
    if (m_pWindow) m_pWindow->RefreshMachineModelFileEntry();
    return 0;
}

int CMainFrame::UnloadMachineModel() {
    if (!m_bVmLoaded) return 0;
    const int result = static_cast<int>(m_kernel.guiVmUnload());
    m_bVmLoaded = false;
    if (m_pWindow) {
        m_pWindow->HideMachineModelInViews();
        m_pWindow->MachineModelLoaded(false);
        m_pWindow->RefreshMachineModelFileEntry();
    }
    return result;
}

void CMainFrame::ShowMachineModelErrors() {
    if (!m_bVmLoaded || m_kernel.guiGetVmErrListCount(0) <= 0) return;
    if (m_pWindow) m_pWindow->RunMachineModelErrorDialog();
    m_kernel.guiClearVmErrList();
}

int CMainFrame::QuerySaveMachineModel() {
    if (!m_bVmLoaded || m_kernel.guiCheckVmModified() != 1) return ShellBox::kAnswerYes;
    const int answer =
        m_pWindow ? m_pWindow->AskQuestionText(Text(kSaveModifiedTextId), ShellBox::kYesNoCancel) : 0;
    // Without a window nobody can answer: the model is left as it is.
    if (answer == 0) return ShellBox::kAnswerNo;
    if (answer != ShellBox::kAnswerYes) return answer;
    // A failed save shows its messages and counts as answered; leaving the save dialog keeps the
    // model unsaved, and the caller stops as at a Cancel.
    bool cancelled = false;
    SaveMachineModelAs(cancelled);
    return cancelled ? ShellBox::kAnswerCancel : answer;
}
