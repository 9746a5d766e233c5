#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "platform/Utf16.h"

namespace {
constexpr int kTextProjectLoad = 20003;
constexpr int kRestart = 2, kRedrawAndMessages = 4;
constexpr std::size_t kMessageMax = 256;
// Interaction-mode bits held while the project and its machine load (phase 1).
constexpr std::uint32_t kLoadModeBits = 0x82000000u;
constexpr std::uint32_t kAutomaticTestRun = 0x2000u;
} // namespace

void CQxThreadLoadPrjProc::Run() {
    if (m_nPhase == 1) {
        if (!m_strMachineFile.empty())
            m_nResult = static_cast<int>(m_kernel.guiFileOpenMch(m_strMachineFile.c_str()));
    } else {
        m_nResult = static_cast<int>(m_kernel.SimulationReset(0));
    }
}

CQxThreadLoadPrj::CQxThreadLoadPrj(IJobFrame& frame, IProjectLoadHost& host, std::uint32_t runFlags,
                                   const std::wstring& path, bool loadFiles)
    : CQxThreadAction(frame, runFlags), m_host(host), m_strPath(path), m_bLoadFiles(loadFiles) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = kTextProjectLoad;
}

int CQxThreadLoadPrj::Start() {
    auto* proc = dynamic_cast<CQxThreadLoadPrjProc*>(m_pProc.get());
    if (!proc) return 0;
    proc->m_nPhase = m_nPhase;
    if (m_nPhase == 1) {
        m_frame.ChangeModeFlags(0, kLoadModeBits);
        m_frame.PrepareProjectLoad();
        m_frame.BeforeMachineLoad();
        // The project is read here, on the loop's thread; its failures are in the message list.
        m_host.LoadProject(m_strPath);
        proc->m_strMachineFile.clear();
        if (m_bLoadFiles) {
            const std::wstring machine = m_host.ProjectMachineFile();
            if (platform::Utf16Length(machine) > kPathMax) {
                // A cut path would load some other file: refuse it and say so.
                m_host.AddKernelMessage(L"Machine file path too long: " + machine.substr(0, 64) + L"...");
            } else {
                proc->m_strMachineFile = machine;
            }
        }
        if (!(m_nJobBits & kAutomaticTestRun)) m_host.CheckWorkDensities();
    }
    if (m_nPhase == 2) m_frame.ChangeModeFlags(kLoadModeBits, 0);
    if (CQxThreadAction::Start()) return 1;
    // A load that cannot run must not leave the program marked busy.
    m_frame.ChangeModeFlags(kLoadModeBits, 0);
    return 0;
}

int CQxThreadLoadPrj::OnDone() {
    if (CQxBaseThreadAction::OnDone() < 0) return -1;
    if (m_nPhase == 2) return kRedrawAndMessages;
    m_host.AfterMachineLoad();
    m_host.AfterProjectLoad(m_bLoadFiles);
    m_nPhase = 2;
    return kRestart;
}

int CQxThreadLoadPrj::Finish() {
    m_frame.ChangeModeFlags(kLoadModeBits, 0); // also when the load ended in its first phase
    if (m_nPhase == 2) {
        int state = 0;
        if (m_nJobBits & RunBit::kProjectLoad) {
            m_host.ReadCustomCamFile();
            state = m_strPath.empty() ? 1 : 2;
        }
        m_host.SetProjectContinuation(state);
        m_frame.AfterSimulationReset();
        const std::wstring pending = m_host.TakePendingSettingsMessage();
        if (!pending.empty()) {
            std::wstring text = L"Load EnvXml: " + pending + L"\n";
            if (text.size() > kMessageMax) text.resize(kMessageMax);
            m_host.AddKernelMessage(text);
        }
    }
    if (CQxThreadAction::Finish() == 0) return 0;
    // The start-up's loads leave the views to the end of the start-up.
    if (!(m_nJobBits & RunBit::kProjectLoad)) m_host.RestoreViewLayout();
    return 1;
}
