#include "simstudio/shell/SimstudioAppProjectLoad.h"

#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/SimstudioApp.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/guiapi/ToolChannelParams.h"

namespace {
constexpr long kMachineFile = 2, kToolFile = 3, kNcProgram = 5;
constexpr long kToolChannels = 12;
constexpr std::uint32_t kBatchWordsAboveInteractive = 0xFFFF0000u;

// The file of the kind the project names, resolved against the project's folder; empty when none.
std::wstring ProjectFile(long kind, long index, const std::wstring& project) {
    wchar_t path[1024] = {};
    return guiGetPrjLoadFile(kind, index, path, project.c_str()) == 0 ? std::wstring(path) : std::wstring();
}
} // namespace

long CAppProjectLoad::LoadProject(const std::wstring& path) {
    return m_app.LoadProject(path);
}

std::wstring CAppProjectLoad::ProjectMachineFile() {
    return ProjectFile(kMachineFile, 0, m_app.ProjectPath());
}

void CAppProjectLoad::LoadProjectFiles(bool loadFiles) {
    // A batch run sets up its own files: its start project only carries the state.
    if (!loadFiles || (m_app.BatchFlags() & kBatchWordsAboveInteractive)) return;
    const std::wstring project = m_app.ProjectPath();
    for (long channel = 0; channel < kToolChannels; ++channel) {
        const std::wstring tools = ProjectFile(kToolFile, channel, project);
        if (!tools.empty()) guiLoadTolFile(channel, tools.c_str(), 0, false);
    }
    for (long channel = 0; channel < m_frame.ChannelCount(); ++channel) {
        const std::wstring program = ProjectFile(kNcProgram, channel, project);
        if (!program.empty()) m_frame.LoadNcFiles(static_cast<int>(channel), {program}, 0);
    }
}

void CAppProjectLoad::ApplyProjectChannels() {
    m_frame.AfterMachineLoad();
}

void CAppProjectLoad::SetProjectContinuation(int state) {
    m_frame.SetLayoutRestore(state);
}

void CAppProjectLoad::AddKernelMessage(const std::wstring& text) {
    guiSetMessage(0, 0, 0, 0, 1, text.c_str());
}
