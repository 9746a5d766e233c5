// The file menu's commands that replace loaded data after the save questions: open a project, save
// it under another name, open a machine definition file, a new stock, load and save the tool file
// and the index-head file; and the commands that open and add NC programs.
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {
constexpr unsigned kCmdOpenNc = 32810, kCmdAddNc = 32811;
constexpr unsigned kCmdOpenProject = 32804, kCmdSaveProjectAs = 32806, kCmdOpenMachine = 32807,
                   kCmdNewStock = 32805, kCmdLoadTools = 33121, kCmdSaveTools = 33122, kCmdLoadHeads = 33123,
                   kCmdSaveHeads = 33124;
constexpr int kProjectFileKind = 1, kProjectType = 1, kMachineFileKind = 2, kToolFileKind = 3,
              kIndexHeadFileKind = 6;
constexpr int kToolType = 3;
constexpr long kToolFileEntry = 2, kIndexHeadEntry = 3;
constexpr std::uint32_t kMachineAddIn = 0x40, kNcProgramAddIn = 0x1;
constexpr std::size_t kMaxFilePath = 259;
} // namespace

bool CMainFrame::OnFileCommand(unsigned id) {
    switch (id) {
    case kCmdOpenNc:
    case kCmdAddNc:
    case kCmdOpenProject:
    case kCmdSaveProjectAs:
    case kCmdOpenMachine:
    case kCmdNewStock:
    case kCmdLoadTools:
    case kCmdSaveTools:
    case kCmdLoadHeads:
    case kCmdSaveHeads:
        break;
    default:
        return false;
    }
    if ((m_nRunFlags & RunBit::kSingleStep) || FrameRules::SharedEnable(id, RuleWords()) != 1) return true;
    SaveFileChoice chosen;
    switch (id) {
    case kCmdOpenProject:
        if (QuerySaveAll() == ShellBox::kAnswerCancel) return true;
        chosen.path = m_strProjectPath; // the dialog's name field starts with it
        if (!m_pWindow || !m_pWindow->ChooseOpenFile(kProjectFileKind, 0, kProjectType, false, chosen)) {
            RedrawViews();
            return true;
        }
        // The project being left is saved first, unless it is the one opened again.
        if (chosen.path != m_strProjectPath) AutoSaveProject();
        StartLoadProject(RunBit::kReset, chosen.path, 1);
        return true;
    case kCmdSaveProjectAs:
        SaveProjectAs();
        return true;
    case kCmdOpenNc:
    case kCmdAddNc: {
        if (!m_pWindow) return true;
        // Only the replacing open goes through an add-in that reads NC programs.
        if (id == kCmdOpenNc) ArmAddInRequest(kNcProgramAddIn, m_pWindow->ShiftKeyDown());
        std::vector<std::wstring> paths;
        long slot = m_pWindow->ActiveNcChannel();
        if (!m_pWindow->ChooseNcFiles(static_cast<int>(slot), paths, slot) || paths.empty()) return true;
        if (id == kCmdOpenNc) {
            // The chosen programs replace the channel's: its edits are offered for saving first.
            if (QuerySaveNcFile(static_cast<int>(slot)) == ShellBox::kAnswerCancel) return true;
            LoadNcFiles(static_cast<int>(slot), paths, 1);
            return true;
        }
        long status = -1;
        if (!m_pWindow->AddNcFiles(static_cast<int>(slot), paths, status) || status < 0) ShowMessageDialog();
        m_pWindow->RefreshMacroPanes();
        // The program is more than the one file now.
        ForgetNcWatch();
        return true;
    }
    case kCmdOpenMachine:
        if (QuerySaveIndexHeadFile(0) == ShellBox::kAnswerCancel) return true;
        if (QuerySaveMachineModel() == ShellBox::kAnswerCancel) return true;
        ArmAddInRequest(kMachineAddIn, m_pWindow && m_pWindow->ShiftKeyDown());
        if (!m_pWindow || !m_pWindow->ChooseOpenFile(kMachineFileKind, 0, -1, true, chosen)) return true;
        OpenMachineFile(chosen.path);
        return true;
    case kCmdNewStock:
        if (QuerySaveStocks() == ShellBox::kAnswerCancel) return true;
        // An empty request: the job's worker makes a new stock.
        StartWorkJob(JobParamPack{});
        return true;
    case kCmdLoadTools: {
        // Shift adds the file to the tool data held, and nothing is lost to be asked about.
        const bool keep = m_pWindow && m_pWindow->ShiftKeyDown();
        if (!keep && QuerySaveToolFile(0) == ShellBox::kAnswerCancel) return true;
        if (!m_pWindow || !m_pWindow->ChooseOpenFile(kToolFileKind, 0, kToolType, true, chosen)) return true;
        const int channel = static_cast<int>(chosen.slot);
        if (LoadToolFile(channel, chosen.path, 1, keep) == -1 && chosen.path.size() > kMaxFilePath)
            return true;
        AfterToolFileLoad(channel);
        return true;
    }
    case kCmdSaveTools: {
        if (!m_pWindow || !m_pWindow->ChooseSaveFile(kToolFileKind, 0, kToolType, true, chosen)) return true;
        const int channel = static_cast<int>(chosen.slot);
        if (chosen.path.size() > kMaxFilePath || m_kernel.guiSaveTolFile(channel, chosen.path.c_str()) != 0)
            ShowMessageDialog();
        else
            LoadToolFile(channel, chosen.path, 1);
        m_pWindow->RefreshFileEntry(kToolFileEntry, kToolFileKind, channel);
        m_pWindow->RefreshToolListPane(channel);
        return true;
    }
    case kCmdLoadHeads:
        if (QuerySaveIndexHeadFile(0) == ShellBox::kAnswerCancel) return true;
        if (!m_pWindow || !m_pWindow->ChooseOpenFile(kIndexHeadFileKind, 0, -1, true, chosen)) return true;
        if (chosen.path.size() > kMaxFilePath || m_kernel.guiLoadIdxFile(chosen.path.c_str()) < 0)
            ShowMessageDialog();
        m_bIndexHeadModified = false;
        m_pWindow->RefreshFileEntry(kIndexHeadEntry, kIndexHeadFileKind, 0);
        m_kernel.guiInitStationVm(0, 1);
        m_pWindow->RebuildMachineModelPane();
        return true;
    default: // kCmdSaveHeads
        if (!m_pWindow || !m_pWindow->ChooseSaveFile(kIndexHeadFileKind, 0, -1, true, chosen)) return true;
        if (chosen.path.size() > kMaxFilePath || m_kernel.guiSaveIdxFile(chosen.path.c_str()) < 0) {
            ShowMessageDialog();
        } else {
            if (m_kernel.guiLoadIdxFile(chosen.path.c_str()) < 0) ShowMessageDialog();
            m_bIndexHeadModified = false;
        }
        m_pWindow->RefreshFileEntry(kIndexHeadEntry, kIndexHeadFileKind, 0);
        return true;
    }
}

void CMainFrame::AfterToolFileLoad(int channel) {
    m_kernel.guiInitStationVm(channel, 1);
    if (!m_pWindow) return;
    m_pWindow->RefreshFileEntry(kToolFileEntry, kToolFileKind, channel);
    m_pWindow->RefreshToolListPane(channel);
    m_pWindow->RebuildMachineModelPane();
    m_pWindow->RefreshToolPathPane();
}
