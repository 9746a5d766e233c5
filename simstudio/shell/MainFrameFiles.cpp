// The frame's file operations and its side of a batch run.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/EditorJob.h"

#include "simstudio/analysis/StockOutputWriters.h"
#include "simstudio/analysis/UdefPointFile.h"
#include "simstudio/batch/BatchProgress.h"
#include "simstudio/batch/BatchText.h"
#include "simstudio/batch/QxBatch.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/KeepFile.h"
#include "simstudio/shell/QxAddInManager.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace ShellMessage;

namespace {
constexpr std::size_t kMaxPath = 259;
constexpr long kNcPanes = 5;
constexpr long kMachineDefinitionFile = 2;
constexpr unsigned kBatchReportWindow = 0x40000;
constexpr unsigned kBatchWordsAboveInteractive = 0xFFFF0000u;
constexpr int kCountdownTextId = 20126;
constexpr int kProjectLoadTextId = 20003;
constexpr std::uint32_t kPrjNoUpdate = 0x1, kPrjLoadDefault = 0x8, kPrjSaveOldType = 0x20;
// The strings whose first lines are the extensions of project types 2 and 1.
constexpr std::uint32_t kCurrentTypeText = 33207, kOlderTypeText = 32784;
// Bit of the batch's job flags: the thickness check made temporary stocks.
constexpr std::uint32_t kThickStockFiles = 0x10;
constexpr long kThickStockFileCount = 8;
constexpr std::uint32_t kCloseRunBits = RunBit::kOtherJob | 0x8u;

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// Where the extension of a path (with its point) starts; the path's end when its file name has none.
std::size_t ExtensionStart(const std::wstring& path) {
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t slash = path.find_last_of(L"\\/");
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? dot : path.size();
}

// The path under the project type's extension in place of its own.
std::wstring WithProjectExtension(const std::wstring& path, int type) {
    const std::wstring extension = CMainFrame::ProjectExtension(type);
    const std::size_t at = ExtensionStart(path);
    if (EqualNoCase(path.substr(at), extension)) return path;
    return path.substr(0, at) + extension;
}

// Whether the batch file has the name of a file that its start project brings along beside it: the
// project in either type, its backup, and the kernel's log and text file named after it.
bool NamedLikeStartProjectFile(const std::wstring& batchPath) {
    const std::wstring extension = batchPath.substr(ExtensionStart(batchPath));
    for (const std::wstring& taken : {CMainFrame::ProjectExtension(2), CMainFrame::ProjectExtension(1),
                                      std::wstring(L".bak"), std::wstring(L".log"), std::wstring(L".txt")})
        if (EqualNoCase(extension, taken)) return true;
    return false;
}

// The whole file; false when it cannot be read.
bool ReadBytes(const std::wstring& path, std::string& bytes) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// 64-bit FNV-1a of a file's bytes, in hex: how the list of batch-written projects names a content.
std::string ContentMark(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The contents of the last projects batch runs wrote are remembered, no more.
constexpr std::size_t kBatchProjectMarks = 64;

std::wstring WithSeparator(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'/';
    return folder;
}
} // namespace

// ---------------------------------------------------------------- IBatchHost: messages and jobs

void CMainFrame::Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    FrameSink()->Post(message, wparam, lparam);
}

void CMainFrame::Send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    Dispatch(message, wparam, lparam);
}

CQxBatch* CMainFrame::EnsureBatchRunner() {
    if (!m_pBatch) {
        m_pBatch = std::make_unique<CQxBatch>(*this);
        m_pBatch->Clear();
        m_pBatch->Init();
        m_pProgress =
            std::make_unique<CBatchProgressLog>([this](const std::wstring& line) { m_out.Err(line); });
        m_pBatch->SetProgress(m_pProgress.get());
        // The pane shows the runner it was given from now on.
        if (m_pWindow) m_pWindow->RefreshBatchPane(m_pBatch.get());
    }
    return m_pBatch.get();
}

bool CMainFrame::StartBatchProjectLoad(const std::wstring& folderAndStem, unsigned) {
    // The start project lies beside the batch under its name. In the data folder under the run's
    // number, batches named alike that processes of one number ran (instances of different editions
    // all run as 0) shared it, and the kernel's log and text file named after it.
    if (folderAndStem.empty()) return false;
    // A batch named like one of the project's files would be replaced by the save or the backup, or
    // deleted by the load: its project keeps the batch's extension in its name.
    const std::wstring batchPath = m_pBatch ? m_pBatch->BatchPath() : std::wstring();
    std::wstring project =
        (NamedLikeStartProjectFile(batchPath) ? batchPath : folderAndStem) + ProjectExtension(2);
    std::replace(project.begin(), project.end(), L'\\', L'/');
    // A project of the user's own is replaced only once it is kept as backup; one an earlier run
    // wrote goes without a copy, which would replace the user's project that the first run kept.
    std::string before;
    const bool exists = platform::PathExists(project), read = exists && ReadBytes(project, before);
    if (exists && (!read || !WrittenByBatchRun(before))) {
        const std::wstring backup = project.substr(0, ExtensionStart(project)) + L".bak";
        std::string kept;
        if (read && m_projectBackup) m_projectBackup(project);
        if (!read || !ReadBytes(backup, kept) || kept != before) {
            m_out.Err(L"The batch does not start: " + project +
                      L" would be replaced, and no copy of it could be kept as " + backup);
            return false;
        }
    }
    if (m_projectWriter && !m_projectWriter(project, 2)) return false;
    m_strBatchStartProject = project;
    RecordBatchProject(project);
    m_strProjectPath = project;
    return StartLoadProject(RunBit::kReset | RunBit::kBatchStartLoad, project, 1) != 0;
}

std::wstring CMainFrame::BatchProjectMarksPath() const {
    return m_strDataFolder.empty() ? std::wstring() : WithSeparator(m_strDataFolder) + L"batchprojects.lst";
}

bool CMainFrame::WrittenByBatchRun(const std::string& content) const {
    const std::wstring marks = BatchProjectMarksPath();
    std::string list;
    if (marks.empty() || !ReadBytes(marks, list)) return false;
    const std::string mark = ContentMark(content);
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
        if (line == mark) return true;
    return false;
}

void CMainFrame::RecordBatchProject(const std::wstring& project) {
    const std::wstring marks = BatchProjectMarksPath();
    std::string content, list;
    if (marks.empty() || !ReadBytes(project, content)) return;
    ReadBytes(marks, list);
    std::vector<std::string> kept;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) kept.push_back(line);
    kept.push_back(ContentMark(content));
    if (kept.size() > kBatchProjectMarks) kept.erase(kept.begin(), kept.end() - kBatchProjectMarks);
    std::string text;
    for (const std::string& line : kept) text += line + "\n";
    platform::ReplacingFile file;
    if (!file.Open(marks)) return;
    if (platform::WriteAll(file.get(), text.data(), text.size()))
        file.Commit();
    else
        file.Discard();
}

long CMainFrame::StartLoadProject(std::uint32_t flags, const std::wstring& path, int loadMachine) {
    if (m_pJob) return 0;
    if (m_pProjectHost) {
        // The application's job: the project and its machine file, then the reset.
        auto job = std::make_unique<CQxThreadLoadPrj>(*this, *m_pProjectHost, flags, path, loadMachine != 0);
        job->m_pOwner = this;
        if (!job->CreateThreadProc(std::make_unique<CQxThreadLoadPrjProc>(m_kernel))) return 0;
        return StartJob(std::move(job)) ? 1 : 0;
    }
    auto load = m_projectLoader;
    return StartBodyJob(
               flags, kProjectLoadTextId, 1,
               [load, path, loadMachine]() -> long { return load ? load(path, loadMachine) : 0; }, 0)
               ? 1
               : 0;
}

void CMainFrame::EnterUnattendedRun() {
    if (!m_kernel.guiGetParamFieldU(16)) {
        SetSimSettingGroup5(SimSettingWord(5) & ~0xEu, 0x7E);
        SetSimSettingGroup1(SimSettingWord(1) & ~0x1u, 0x1);
    }
    ChangeRunFlags(0, RunBit::kBatchStep);
    m_nExitCode = 2;
    m_kernel.guiSetSimSetting(22, m_kernel.guiGetSimSetting(22) & ~0x6u, 0xFFFFFFFFu, nullptr);
    SetSimSettingGroup1(SimSettingWord(1) | 0x2u, 0x42);
    SetSimSettingGroup5(SimSettingWord(5) & ~0x1580u, 0x1580);
}

bool CMainFrame::StartResetJob(unsigned) {
    return StartReset();
}

bool CMainFrame::StartRunJob(unsigned) {
    if (m_pJob) return false;
    ChangeRunFlags(RunBit::kBatchStep, 0);
    return StartSimulation(RunBit::kContinuousRun);
}

// The job's end goes on with the batch (BatchAfterJob); one that cannot start is the command's to
// report.
bool CMainFrame::StartThickCheck(double thickness, const std::wstring& name, unsigned) {
    return StartThickJob(nullptr, thickness, name) == 0;
}

bool CMainFrame::StartModelComp(unsigned) {
    return StartModelCompJob(nullptr) == 0;
}

// ---------------------------------------------------------------- countdown

void CMainFrame::SetCountdown(long seconds, unsigned doneMessage) {
    m_nCountdownTotal = seconds;
    m_nCountdownDone = doneMessage;
    if (seconds > 0 && !m_bCounting) {
        ChangeRunFlags(0, RunBit::kOtherJob | RunBit::kCountdown);
        m_bCounting = true;
        m_nCountdownTick = 0;
        m_strJobText = std::to_wstring(seconds) + L" " +
                       platform::WideFromUtf8(simstudiores::LoadString(kCountdownTextId));
        m_out.Out(m_strJobText);
        SetTimer(ShellTimer::kCountdown, 1000);
    } else if (seconds <= 0) {
        // Nothing to wait for: the batch goes on.
        if (m_nBatchWord) Post(doneMessage ? doneMessage : BatchMessage::kNextStep, 0, 0);
    }
}

void CMainFrame::CountdownTick() {
    if (!m_bCounting) {
        KillTimer(ShellTimer::kCountdown);
        return;
    }
    ++m_nCountdownTick;
    m_strJobText = std::to_wstring(m_nCountdownTotal - m_nCountdownTick) + L" " +
                   platform::WideFromUtf8(simstudiores::LoadString(kCountdownTextId));
    m_out.Out(m_strJobText);
    if (m_nCountdownTick >= m_nCountdownTotal) EndCountdown();
}

void CMainFrame::EndCountdown() {
    KillTimer(ShellTimer::kCountdown);
    m_strJobText.clear();
    m_bCounting = false;
    ChangeRunFlags(RunBit::kOtherJob | RunBit::kCountdown, 0);
    if (m_nBatchWord) Post(m_nCountdownDone ? m_nCountdownDone : BatchMessage::kNextStep, 0, 0);
}

// ---------------------------------------------------------------- loads and settings

long CMainFrame::OpenMachineFile(const std::wstring& chosen) {
    // An add-in that reads this kind of file gives the machine file to open instead.
    std::vector<std::wstring> produced;
    const std::wstring& path = ConvertByAddIn(TakeAddInRequest(), 0x40, chosen, produced) ? produced.front() : chosen;
    if (path.empty() || path.size() > kMaxPath) return -1;
    BeforeMachineLoad();
    const long status = m_kernel.guiFileOpenMch(path.c_str());
    AfterMachineLoad();
    // Interactively the user is offered the file in the editor (0x2B42); otherwise the failing line
    // is all that tells where the file is broken. The kernel hands the line out once.
    const bool offerEditor = m_pWindow && !m_nBatchWord;
    if (status != 0 && !offerEditor) {
        std::wstring text;
        if (const long line = m_kernel.MachineErrorLine(text); line > 0)
            ErrLine(path + L":" + std::to_wstring(line) + L": " + text);
    }
    if (m_kernel.guiGetErrorCount() > 0) {
        m_nBatchPrompt = -m_nBatchPrompt;
        ShowMessageDialog();
    }
    if (offerEditor) Post(kMachineErrorLine, 0, 0);
    RefreshDataPanes();
    return status;
}

void CMainFrame::AfterMachineLoad() {
    // One NC pane per channel and five panes: a count outside them would index panes that do not
    // exist.
    m_nChannelCount = std::clamp(m_kernel.guiGetChCount(), 0L, kNcPanes);
    if (!m_kernel.KernelPath(kMachineDefinitionFile, 0).empty()) EnableMacroPanes(1);
    RepaintNcPanes();
    for (long channel = 0; channel < m_nChannelCount; ++channel) m_kernel.guiStatNC_RenameMacroView(channel);
    // The lists of the new controller go into emptied panes.
    m_nMacroID = m_kernel.guiGetMacroID();
    ResetMacroPanes();
    if (m_nMacroID != 0) SaveLoadMacroWatch(1);
    // The machine names the index heads its programs change to.
    std::wstring heads;
    if (m_kernel.guiGetIdxheadLibName(heads) == 0) m_kernel.guiLoadIdxFile(heads.c_str());
    m_bIndexHeadModified = false;
    UpdateWatchedFile(1);
    m_bEnableShowRvl = m_kernel.guiGetEnableShowRvl();
    // The loaded programs are indexed again against the new machine's macro library.
    for (int channel = 0; channel < kNcPanes; ++channel)
        if (m_kernel.NcFileCount(channel) > 0 && m_kernel.LoadMaclib(false) != 0) break;
}

long CMainFrame::LoadToolFileAndRefresh(int channel, const std::wstring& path, const std::wstring&,
                                        int show) {
    const long status = LoadToolFile(channel, path, show);
    if (status == -1 && path.size() > kMaxPath) return status;
    AfterToolFileLoad(channel);
    return status;
}

long CMainFrame::LoadNcFiles(int channel, const std::vector<std::wstring>& chosen, int showErrors) {
    // No files: the panes only read their programs again.
    if (chosen.empty()) {
        RepaintNcPanes();
        return 0;
    }
    // An add-in that reads NC programs converts the first file; its programs replace the list. The
    // channel's pane stops painting first, as the add-in may rewrite the program it shows.
    const std::uint32_t request = TakeAddInRequest();
    const bool byAddIn = (request & 0x1) != 0;
    if (byAddIn) SuspendNcPanes(channel);
    std::vector<std::wstring> produced;
    const std::vector<std::wstring>& paths =
        ConvertByAddIn(request, 0x1, chosen.front(), produced) ? produced : chosen;
    long status = 0;
    for (const std::wstring& path : paths)
        if (path.size() > kMaxPath) status = -5; // a cut path would open another file
    // The window's NC pane loads them itself, so that its document follows the store.
    if (status == 0 && !(m_pWindow && m_pWindow->OpenNcFiles(channel, paths, status)))
        status = m_kernel.OpenNcFiles(channel, paths);
    if (status < 0 && showErrors) ShowMessageDialog();
    // A suspended pane whose open was refused would stay blank.
    if (byAddIn) RepaintNcPanes();
    Post(kKernelStatus, 0, 0);
    // Only a single program is watched for changes on disk; several in channel 0 replace the one
    // watched, which is not to be offered for loading again.
    if (chosen.size() == 1)
        UpdateWatchedFile(3);
    else if (channel == 0)
        ForgetNcWatch();
    return status;
}

// The batch command switches the kernel itself; the frame's switches only show what it set.
void CMainFrame::SetOptionalSkipSwitch(int on) {
    m_bOptionalSkip[0] = on ? 1 : 0;
}

void CMainFrame::SetOptionalStopSwitch(int on) {
    m_bOptionalStop = on ? 1 : 0;
}

std::wstring CMainFrame::LengthFormat() {
    return L"%." + std::to_wstring(kDisplayDecimals) + L"lf";
}

std::wstring CMainFrame::GetPnumChr(int) {
    return m_kernel.PnumChr();
}

long CMainFrame::guiFileSaveWrk(long stockId, long flag, const wchar_t* path) {
    return m_kernel.guiFileSaveWrk(stockId, flag, path);
}

long CMainFrame::guiFileSaveWrkForBatch(long stockId, long flag, const wchar_t* path) {
    return m_kernel.guiFileSaveWrkForBatch(stockId, flag, path);
}

long CMainFrame::guiFileSaveWrkToStl(long stockId, const wchar_t* path) {
    return m_kernel.guiFileSaveWrkToStl(stockId, path);
}

long CMainFrame::guiFileSaveWrkToDxf(long stockId, const wchar_t* path) {
    return m_kernel.guiFileSaveWrkToDxf(stockId, path);
}

void CMainFrame::ShowMessageDialog() {
    ShowErrorsDialog();
}

long CMainFrame::SaveStock(int outputType, long stockId, const std::wstring& chosen, int asJob,
                           int showMessages) {
    // A work-writing add-in may write the stock file itself and name the file it wrote.
    const std::uint32_t request = TakeAddInRequest();
    std::wstring written;
    const bool byAddIn = outputType == 4 && SaveWorkByAddIn(request, chosen, stockId, written);
    const std::wstring& path = byAddIn ? written : chosen;
    // A path cut to fit would write somewhere else.
    if (path.empty() || path.size() > kMaxPath) return -1;
    if (!MakeStockWriter(outputType, *this, 0)) return 0; // a type that saves nothing
    if (!asJob) return MakeStockWriter(outputType, *this, showMessages)->Save(stockId, path.c_str());
    // The job writes without boxes: its end shows the kernel's messages (follow-up 3).
    if (m_pJob) return -1;
    auto job = std::make_unique<CQxThreadWorkOutPut>(*this);
    job->m_pOwner = this;
    auto proc = std::make_unique<CQxThreadWorkOutPutProc>(m_kernel, IsBatchMode());
    proc->m_nKind = outputType;
    proc->m_nStock = static_cast<int>(stockId);
    proc->m_strPath = path;
    if (!job->CreateThreadProc(std::move(proc))) return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}

// ---------------------------------------------------------------- keep file and close

std::wstring CMainFrame::UserDataFolder() const {
    return WithSeparator(m_strUserDataFolder.empty() ? m_strDataFolder : m_strUserDataFolder);
}

std::wstring CMainFrame::GetKeepFilePath() const {
    return WithSeparator(m_strDataFolder) + L"keep.mlxx";
}

std::wstring CMainFrame::ReadKeepFile() const {
    if (m_nBatchWord & kBatchWordsAboveInteractive) return {};
    return KeepFile::Read(GetKeepFilePath());
}

long CMainFrame::SaveKeepFile(const std::wstring& projectPath) {
    if ((m_nBatchWord & kBatchWordsAboveInteractive) || projectPath.empty() || m_strDataFolder.empty())
        return 0;
    // Without automatic saves the project may never have been written: keep only one that exists.
    if ((m_nCommonFlags & kPrjNoUpdate) && !platform::PathExists(projectPath)) return 0;
    const int result = KeepFile::Write(GetKeepFilePath(), projectPath);
    if (result < 0) {
        m_out.Err(platform::WideFromUtf8(simstudiores::LoadString(20665)) + L"\n" + GetKeepFilePath());
        return -1;
    }
    return 0;
}

std::wstring CMainFrame::ProjectExtension(int type) {
    const std::string text(simstudiores::LoadString(type == 1 ? kOlderTypeText : kCurrentTypeText));
    return L"." + platform::WideFromUtf8(text.substr(0, text.find('\n')));
}

void CMainFrame::AutoSaveProject() {
    // Without a current project there is nothing to save: a bare extension would land in the
    // working folder.
    if (m_strProjectPath.empty() || !m_projectWriter || (m_nCommonFlags & kPrjNoUpdate)) return;
    // The older type beside the current one, for programs that read only that.
    if ((m_nCommonFlags & kPrjSaveOldType) && !m_projectWriter(WithProjectExtension(m_strProjectPath, 1), 1))
        ShowMessageDialog();
    const std::wstring path = WithProjectExtension(m_strProjectPath, 2);
    if (!m_projectWriter(path, 2)) {
        ShowMessageDialog();
        return;
    }
    // The batch's start project as its run leaves it is still the run's, not the user's.
    if (m_nBatchWord && path == m_strBatchStartProject) RecordBatchProject(path);
    m_strProjectPath = path;
}

void CMainFrame::SaveProjectAs() {
    constexpr int kProjectFileKind = 1, kCurrentTypeFilter = 28;
    if (QuerySaveAll() == ShellBox::kAnswerCancel || !m_pWindow) return;
    SaveFileChoice chosen;
    // The proposal: the current project under the current type's extension.
    if (!m_strProjectPath.empty()) chosen.path = WithProjectExtension(m_strProjectPath, 2);
    if (!m_pWindow->ChooseSaveFile(kProjectFileKind, 0, kCurrentTypeFilter, false, chosen) || chosen.path.empty())
        return;
    const int type = chosen.type == kCurrentTypeFilter ? 2 : 1;
    std::wstring path = chosen.path;
    // A name typed with another extension keeps it: the type's extension is added after it.
    const std::wstring extension = ProjectExtension(type);
    if (!EqualNoCase(path.substr(ExtensionStart(path)), extension)) {
        path += extension;
        // The dialog asked about the name as typed, not about the file the added extension names.
        constexpr std::uint32_t kExistsText = 40002;
        if (platform::PathExists(path) &&
            m_pWindow->AskQuestionText(path + platform::WideFromUtf8(simstudiores::LoadString(kExistsText)),
                                       ShellBox::kYesNo) != ShellBox::kAnswerYes)
            return;
    }
    if (!m_projectWriter || !m_projectWriter(path, type)) {
        ShowMessageDialog();
        return;
    }
    // The current type is what the program works on: it goes on with the saved file.
    if (type == 2) StartLoadProject(RunBit::kReset, path, 1);
}

int CMainFrame::CloseAllFiles() {
    if (m_pJob) {
        m_bCloseAfterJob = 1;
        if (m_pGuiStop) *m_pGuiStop = 1;
        return 0;
    }
    if (m_nBatchWord) {
        // Every batch run leaves its state, not only one with a report window. The state tells how
        // the run ended, stopped (5), closed from the message dialog (4) or closed (3); whether its
        // lines went well is the process exit status and the report's error count.
        if (m_bCloseAfterJob || m_cycle.ExitStatus() == 5)
            m_nExitCode = 5;
        else if (m_bDialogAskedClose)
            m_nExitCode = 4;
        else
            m_nExitCode = 3;
    }
    // The user may keep the frame open to save what was changed; a close that waited for a job is
    // then over, not due again at the end of the next one.
    if (!m_nBatchWord && !m_bTestRun && QuerySaveAll() == ShellBox::kAnswerCancel) {
        m_bCloseAfterJob = 0;
        return 0;
    }
    ChangeRunFlags(0, kCloseRunBits);
    SetPickMode(0, false);
    EndOptimisationForClose();
    AutoSaveProject();
    SaveKeepFile(m_strProjectPath);
    m_kernel.guiVmAllUnload();
    m_bVmLoaded = false;
    SaveLoadMacroWatch(0);
    CUdefPointFile(UserDataFolder() + L"userdefpoint.xml", m_kernel).SavePoints();
    DeleteThickStockFiles();
    m_kernel.guiFilesDelete();
    return 1;
}

void CMainFrame::DeleteThickStockFiles() {
    if (!m_nBatchWord || !m_pBatch || !(m_pBatch->State().BatchJobFlags & kThickStockFiles)) return;
    // Named as the batch's thickness check names them.
    for (long i = 0; i < kThickStockFileCount; ++i)
        platform::RemoveFile(
            FormatBatchText(L"%s%s%ld%ld__", DataFolder().c_str(), L"_qx$thickenstock", m_nRunNumber, i));
}

void CMainFrame::OnClose() {
    // A tracked editor holds the job: it is asked to end, and its end closes the frame.
    if (auto* editor = dynamic_cast<CQxThreadInvoke*>(m_pJob.get())) editor->Abort();
    if (m_bClosed || !CloseAllFiles()) return;
    m_cycle.OnClose();
    m_bClosed = true;
    // What the batch logged last (a refused file closes before any refresh) still reaches the error
    // stream and the log.
    PrintNewMessages();
    if (m_pProgress) m_pProgress->Close();
}

// ---------------------------------------------------------------- batch start and start-up

void CMainFrame::OnStartBatch() {
    // Headless there is no one to choose a file: without one the run ends.
    ArmAddInRequest(CQxAddInManager::kLoadBatch, m_pWindow && m_pWindow->ShiftKeyDown());
    if (m_strBatchPath.empty() || !EnsureBatchRunner()) {
        TakeAddInRequest();
        Post(kClose, 0, 0);
        return;
    }
    if (m_pWindow) m_pWindow->ShowBatchPane();
    // The batch's start project names only what the batch itself loads.
    m_kernel.guiInitPathName();
    // A batch file in a foreign format is read from what the chosen add-in made of it.
    std::vector<std::wstring> produced;
    const std::wstring read =
        ConvertByAddIn(TakeAddInRequest(), CQxAddInManager::kLoadBatch, m_strBatchPath, produced)
            ? produced.front()
            : m_strBatchPath;
    m_cycle.OnBatchStart(m_strBatchPath, read);
    if (const CQxBatch* runner = m_cycle.Runner(); runner && m_pProgress)
        m_pProgress->Open(runner->State().BatchFolder, runner->State().BatchStem, runner->BatchPath());
}

long CMainFrame::RestoreLastProject() {
    if (m_pJob) return 0;
    m_strStartupProjectPath = m_strProjectPath;
    if (!(m_nCommonFlags & kPrjLoadDefault)) m_strStartupKeepPath = ReadKeepFile();
    SetTimer(ShellTimer::kStartupLoad, 120000);
    // The default project first; its machine only when no other project follows.
    const bool none = m_strStartupProjectPath.empty() && m_strStartupKeepPath.empty();
    m_nLayoutRestore = 1;
    const long started = StartLoadProject(RunBit::kProjectLoad, std::wstring(), none ? 1 : 0);
    // A start-up load that cannot run still ends in the finished start-up.
    if (!started) FinishStartup();
    return started;
}

void CMainFrame::ShowAtStartup() {
    // Headless there is no window to place: only the project to open remains.
    const std::wstring& project =
        !m_strStartupProjectPath.empty() ? m_strStartupProjectPath : m_strStartupKeepPath;
    if (project.empty()) {
        FinishStartup();
        return;
    }
    m_nLayoutRestore = 2;
    if (!StartLoadProject(RunBit::kProjectLoad, project, 1)) FinishStartup();
}

void CMainFrame::FinishStartup() {
    m_bStartupDone = true;
    m_nLayoutRestore = 0;
    if (m_nBatchWord) Post(BatchMessage::kStart, 0, 0);
    if (m_bTestRun) Post(kTestListStart, 0, 0);
    // A batch or a test run has its own end: the tool setting dialog is for the interactive start.
    if (m_bToolSettingStart && !m_nBatchWord && !m_bTestRun) Post(kToolSettingOnly, 0, 0);
}
