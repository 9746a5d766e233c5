/*
 * Runs an outside text editor on one file from a worker thread and tells the frame how that went.
 * Start settles the path and gives the worker a pointer to the action; the worker's Init copies
 * the path and tracked flag through it, and Run spawns the program. A tracked run stores the
 * process id in the action, so Abort can signal the editor while the worker still waits. The
 * worker's result, 0 or -1, comes back through Finish.
 */
#include "simstudio/shell/EditorJob.h"

#include "simstudio/shell/ShellKernel.h"

#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {
// Longest file path the editor job takes; a longer one is refused, not cut (a cut path names
// another file).
constexpr std::size_t kPathMax = 259;

// A signal can interrupt waitpid before the child has ended, so that case waits again; any other
// error leaves the loop with -1.
pid_t WaitFor(pid_t pid) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}
} // namespace

CQxThreadInvoke::CQxThreadInvoke(IJobFrame& frame, IShellKernel& kernel, std::wstring editor,
                                 std::function<void(bool)> finished)
    : CQxThreadAction(frame, 0), m_kernel(kernel), m_strEditor(std::move(editor)), m_finished(std::move(finished)) {
    m_bNotify = 0;
    m_bMarquee = 1;
    m_nTextId = 0;
}

CQxThreadInvoke::~CQxThreadInvoke() = default;

int CQxThreadInvoke::Start() {
    auto* proc = dynamic_cast<CQxThreadInvokeProc*>(m_pProc.get());
    if (!proc || m_strEditor.empty()) return 0;
    // The kernel's path replaces whatever m_strPath held, and an empty answer ends the start
    // before the kernel is asked to close the file.
    if (m_bFromKernelPath) {
        const std::wstring path = m_kernel.KernelPath(m_nPathKind, m_nPathIndex);
        if (path.empty()) return 0;
        m_kernel.guiFileCloseForReadOnly(m_nPathKind, m_nPathIndex);
        m_strPath = path;
    }
    if (m_strPath.empty()) return 0;
    // A length of exactly 259 passes and 260 is refused.
    if (platform::Utf16Length(m_strPath) > kPathMax) {
        m_kernel.guiSetMessageStr(
            (L"Editor file path too long: " + m_strPath.substr(0, 64) + L"...").c_str());
        return 0;
    }
    // Must be set before the base Start: without the pointer Init copies no path, and Run ends
    // with -1.
    proc->m_pAction = this;
    proc->m_strEditor = m_strEditor;
    return CQxThreadAction::Start();
}

int CQxThreadInvoke::Finish() {
    const int result = CQxThreadAction::Finish();
    const bool failed = m_pProc && m_pProc->m_nResult == -1;
    // Called after the base class has ended the job; only a worker result of -1 counts as failed.
    if (m_finished) m_finished(failed);
    return result;
}

void CQxThreadInvoke::Abort() {
    // The stand-in for closing the editor's window: the editor is asked to end.
    if (m_bTracked)
        if (const pid_t pid = m_nProcessId.load(); pid > 0) ::kill(pid, SIGTERM);
}

void CQxThreadInvokeProc::Init() {
    CQxThreadProc::Init();
    m_nResult = -1;
    if (!m_pAction) return;
    m_bTracked = m_pAction->m_bTracked;
    m_strPath = m_pAction->m_strPath;
}

// Both strings must outlive the call, as argv points into them. With no shell between, a file name
// with spaces stays one argument.
pid_t CQxThreadInvokeProc::Spawn(const std::wstring& program, const std::wstring& file) {
    std::string exe = platform::NativePath(program), arg = platform::NativePath(file);
    char* argv[] = {exe.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // A program named without a folder is looked up on the search path, as a shell would.
    const bool bare = exe.find('/') == std::string::npos;
    const int status = bare ? ::posix_spawnp(&pid, exe.c_str(), nullptr, nullptr, argv, environ)
                            : ::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    return status == 0 ? pid : 0;
}

void CQxThreadInvokeProc::Run() {
    m_nResult = 0;
    if (m_strPath.empty() || m_strEditor.empty()) {
        m_nResult = -1;
        return;
    }
    const std::string native = platform::NativePath(m_strPath);
    if (m_bTracked) {
        struct stat st;
        // Keeps only the read bits, so 0644 becomes 0444 and 0600 becomes 0400; the saved mode is
        // put back after the editor ends.
        if (::stat(native.c_str(), &st) != 0 || ::chmod(native.c_str(), st.st_mode & 0444) != 0) {
            m_nResult = -1;
            return;
        }
        const pid_t pid = Spawn(m_strEditor, m_strPath);
        if (pid > 0) {
            if (m_pAction) m_pAction->m_nProcessId = pid;
            WaitFor(pid);
        } else {
            // A failed spawn does not return here, so the file still gets its old mode back.
            m_nResult = -1;
        }
        ::chmod(native.c_str(), st.st_mode & 07777);
        return;
    }
    const pid_t pid = Spawn(m_strEditor, m_strPath);
    if (pid <= 0) {
        m_nResult = -1;
        return;
    }
    // The editor runs on by itself; its end is collected so that it leaves no zombie.
    std::thread([pid] { WaitFor(pid); }).detach();
}
