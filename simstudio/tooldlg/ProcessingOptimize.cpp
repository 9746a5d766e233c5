/*
 * Drives the dialog of an optimisation run, from its first texts to the removal of its temporary
 * result files. The run reports its progress through the state changes, which switch the buttons;
 * the results then go to time-stamped files that the save buttons copy to places the user picks.
 * The project's own tool file is remembered before the results are saved, because it is loaded
 * again at the end. Finishing, closing and a window that vanishes by itself all meet in one
 * teardown, which deletes the object. The view and the host may each be absent, and the calls to
 * them are guarded accordingly.
 */
#include "simstudio/tooldlg/ProcessingOptimize.h"

#include "simstudio/tooldlg/ProcessingOptimizeCalls.h"

#include "nckernel/GuiPackParams.h"

#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

constexpr std::uint32_t kTitle = 828, kTitleFinished = 829;
constexpr std::uint32_t kTextStarted = 45059, kTextVerifying = 2748, kTextFinished = 2747;
constexpr std::uint32_t kTextInterrupt = 2749, kTextSaveTools = 1074, kTextSaveReport = 1073;
constexpr std::uint32_t kAskFinish = 45060, kSavedReport = 40017, kOpenNow = 40016, kCannotOpen = 40074;
constexpr int kToolFileKind = 3, kCsvFileKind = 13;
constexpr long kListChannel = 0, kHOffsetKind = 5, kFirstItem = 1, kNextItem = 2;
constexpr unsigned long kLetterAndMill = 0x2800000, kNumber = 0x1, kLengthValue = 0x200000;
// Positions in the parameter pack that belong to the request masks above: a mask names the data to
// transfer, a slot is where it lies in the pack. Change a mask and its slot together.
constexpr int kLetterSlot = 3, kMillSlot = 4, kNumberSlot = 1, kLengthSlot = 38;
// Any single-block, continuous, reset or other simulation job: the ones a stop request ends.
constexpr std::uint32_t kRunningJobs = 0x1FF0001;
constexpr std::uint32_t kFinishedHold = 0x80000000u;

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Index of the first character after the last separator of either kind, or 0 for a bare name. A
// path that ends in a separator gives its full length, hence an empty name.
std::size_t NameStart(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, NameStart(path));
}

// Where the extension's dot stands in the file name; npos without one.
std::size_t ExtensionDot(const std::wstring& path) {
    // A dot before the file name belongs to a folder: in "a.b/tool" the dot is at 1 and the name
    // starts at 4, so there is no extension.
    const std::size_t dot = path.find_last_of(L'.');
    return dot == std::wstring::npos || dot < NameStart(path) ? std::wstring::npos : dot;
}

// Both name one existing file, however they are spelt.
bool SameFile(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // Compares the files on disk, not the spelling. If the comparison fails, for instance because
    // a file does not exist, the answer is false.
    return std::filesystem::equivalent(platform::NativePath(a), platform::NativePath(b), ec) && !ec;
}

// Cuts silently, which suits names built here; a path chosen by the user is tested with FitsPath
// and refused instead.
std::wstring Limited(std::wstring path) {
    if (path.size() > CProcessingOptimize::kMaxPathChars - 1)
        path.resize(CProcessingOptimize::kMaxPathChars - 1);
    return path;
}

bool FitsPath(const std::wstring& path) {
    return platform::Utf16Length(path) <= CProcessingOptimize::kMaxPathChars - 1;
}

} // namespace

// The dialog owns the host but only refers to the kernel, which must outlive it. The clock is a
// member so that the time in the result names can be supplied from elsewhere.
CProcessingOptimize::CProcessingOptimize(ProcessingOptimizeCalls& kernel,
                                         std::unique_ptr<ProcessingOptimizeHost> host)
    : m_kernel(kernel), m_pHost(std::move(host)), m_clock([] { return std::time(nullptr); }) {}

CProcessingOptimize::~CProcessingOptimize() = default;

void CProcessingOptimize::Create(ProcessingOptimizeView* view) {
    // Stored first, since the initialisation already writes to the window through it.
    m_pView = view;
    OnInitDialog();
}

void CProcessingOptimize::OnInitDialog() {
    if (m_pView) m_pView->CenterOnOwner();
    SetTitleString(kTitle);
    SetText(kIdState, kTextStarted);
    SetText(kIdInterrupt, kTextInterrupt);
    SetText(kIdSaveTools, kTextSaveTools);
    SetText(kIdSaveReport, kTextSaveReport);
    // While the run lasts, interrupting is the only button on offer; the others wait for state 3.
    Enable(kIdInterrupt, true);
    Enable(kIdSaveTools, false);
    Enable(kIdSaveReport, false);
    Enable(kIdOk, false);
    m_bCloseGreyed = true;
    if (m_pView) m_pView->GreyCloseItem();
}

void CProcessingOptimize::Activate() {
    if (m_pView) m_pView->Activate();
}

// These values are what RestoreRunSettings hands back to the kernel, so they must be stored before
// the run changes the settings.
void CProcessingOptimize::SaveRunSettings(std::int16_t opStop, std::int16_t m00NoStop,
                                          std::int16_t breakPoint) {
    m_nOpStop = opStop;
    m_nM00NoStop = m00NoStop;
    m_nBreakPoint = breakPoint;
}

bool CProcessingOptimize::IsEnabled(int id) const {
    return std::find(m_aEnabled.begin(), m_aEnabled.end(), id) != m_aEnabled.end();
}

void CProcessingOptimize::SetText(int id, std::uint32_t stringId) {
    const std::wstring text = Text(stringId);
    if (id == kIdState) m_strStateText = text;
    if (m_pView) m_pView->SetControlText(id, text);
}

// Keeps its own list of enabled ids next to the window's state, so IsEnabled also answers without
// a view. An id is added only when missing, which lets one erase remove it completely.
void CProcessingOptimize::Enable(int id, bool on) {
    const auto it = std::find(m_aEnabled.begin(), m_aEnabled.end(), id);
    if (on && it == m_aEnabled.end()) m_aEnabled.push_back(id);
    if (!on && it != m_aEnabled.end()) m_aEnabled.erase(it);
    if (m_pView) m_pView->EnableControl(id, on);
}

void CProcessingOptimize::SetTitleString(std::uint32_t stringId) {
    m_strTitle = Text(stringId);
    if (m_pView) m_pView->SetTitle(m_strTitle);
}

void CProcessingOptimize::Repaint() {
    if (m_pView) m_pView->RepaintNow();
}

// Acts on 2 (verifying) and 3 (finished) alone; other values return before the repaint.
void CProcessingOptimize::SetState(int state) {
    if (state == 2) {
        SetText(kIdState, kTextVerifying);
        Enable(kIdInterrupt, true);
    } else if (state == 3) {
        Enable(kIdSaveTools, true);
        Enable(kIdSaveReport, true);
        Enable(kIdOk, true);
        Enable(kIdInterrupt, false);
        SetText(kIdState, kTextFinished);
        SetTitleString(kTitleFinished);
    } else {
        return;
    }
    Repaint();
}

void CProcessingOptimize::DisableInterrupt() {
    Enable(kIdInterrupt, false);
    Repaint();
}

// Gives the tools of the list their length offsets from the optimisation and returns how many were
// set. The first loop walks the tool entries and collects, the second adds the H entries.
long CProcessingOptimize::CollectLengthOffsets() {
    std::vector<OffsetParam> offsets;
    auto pack = std::make_unique<tagGUIPackParams>();
    const long limit = m_kernel.guiGetMaxOffset();
    // The H offsets change only after the walk, so that it never meets an entry it changed itself.
    for (long mode = kFirstItem; m_kernel.guiSetNextToolItem(kListChannel, mode) == 0; mode = kNextItem) {
        *pack = tagGUIPackParams{};
        if (m_kernel.guiGetCurToollistData(kLetterAndMill, pack.get()) < 0) continue;
        // Takes only entries with the letter T and a nonzero mill slot.
        if (pack->bFlag[kLetterSlot] != u'T' || pack->bFlag[kMillSlot] == 0) continue;
        if (m_kernel.guiGetCurToollistData(kNumber, pack.get()) < 0) continue;
        const std::int32_t number = PackIntSlot(*pack, kNumberSlot);
        // With a limit of 100, numbers 1 to 99 go on; 0 and 100 are skipped.
        if (number <= 0 || number >= limit) continue;
        double value = 0.0;
        if (!m_kernel.GetOptLengthOffset(number, &value)) continue;
        // An H entry that is already in the list keeps its value.
        if (m_kernel.guiExistToollist(kListChannel, kHOffsetKind, number) != -1) continue;
        offsets.push_back({number, value});
    }
    long set = 0;
    for (const OffsetParam& offset : offsets) {
        // The data calls below work on the current entry, so a refused add has to skip them;
        // otherwise the length would go to some other entry. Refused ones are not counted.
        if (m_kernel.guiAddToollist(kListChannel, kHOffsetKind, offset.nNumber) != 0) continue;
        *pack = tagGUIPackParams{};
        pack->dValue[kLengthSlot] = offset.dValue;
        m_kernel.guiSetCurToollistData(kLengthValue, pack.get());
        PackIntSlot(*pack, 0) = static_cast<std::int32_t>(kListChannel);
        m_kernel.guiSetCurToollistData(0, pack.get());
        ++set;
    }
    return set;
}

// Gives "_opt_" followed by eight date digits, an underscore and six time digits in local time, so
// names sort by time.
std::wstring CProcessingOptimize::ResultBaseName(std::time_t when) {
    std::tm local{};
    char text[128] = {};
    if (!localtime_r(&when, &local) || std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local) == 0)
        text[0] = 0;
    return L"_opt_" + platform::WideFromUtf8(text);
}

// An empty path stands for "the kernel named none"; callers pass it on without a further check.
std::wstring CProcessingOptimize::ProjectToolFile() {
    std::wstring path;
    const std::wstring project = m_pHost ? m_pHost->ProjectPath() : std::wstring();
    if (m_kernel.guiGetPrjLoadFile(kToolFileKind, 0, path, project) != 0) path.clear();
    return Limited(path);
}

long CProcessingOptimize::WriteResults() {
    const std::wstring folder =
        (m_pHost ? m_pHost->UserFolder() + m_pHost->EditionWord() : std::wstring()) + L"\\";
    // One base name for both files, so the tool file and its report can be matched. Reading the
    // clock twice could give them different seconds.
    const std::wstring base = ResultBaseName(m_clock());
    m_strToolFile = Limited(folder + base + L".tol");
    m_strReportFile = Limited(folder + base + L".csv");
    // Has to be asked before the save below; ReloadProjectToolFile and OnOK rely on this value.
    m_strProjectToolFile = ProjectToolFile();
    // The edition's folder may not have been made yet on this system.
    platform::CreateFolders(folder);
    const long result = m_kernel.guiSaveOptimTolFile(kListChannel, m_strToolFile.c_str());
    // The report is written only after the tool file was saved; the returned result is that of the
    // tool file alone.
    if (result == 0) m_kernel.guiOutputCSVReport(m_strReportFile.c_str());
    return result;
}

// Tells whether a path is the project's tool file or one the user saved to. Such files are neither
// overwritten by the last-results copies nor deleted at the end.
bool CProcessingOptimize::IsUsersFile(const std::wstring& path) const {
    if (SameFile(path, m_strProjectToolFile)) return true;
    return std::any_of(m_aSavedPaths.begin(), m_aSavedPaths.end(),
                       [&path](const std::wstring& saved) { return SameFile(path, saved); });
}

void CProcessingOptimize::CopyToLastResults() {
    // A failed copy is of no concern to the procedure. A project may work with the last results'
    // tool file: its tools are what the procedure reloads at the end, so they are not replaced.
    const auto copy = [this](const std::wstring& from, const wchar_t* name) {
        if (from.empty()) return;
        const std::wstring to = FolderOf(from) + name;
        if (!IsUsersFile(to)) platform::CopyFileReplace(from, to, false);
    };
    copy(m_strReportFile, L"lastopt.csv");
    copy(m_strToolFile, L"lastopt.tol");
}

// Puts back the stop settings kept by SaveRunSettings and switches the optimisation setting to 1.
// Only status 2 moves the verify status on to 3; any other leaves it as it is.
void CProcessingOptimize::RestoreRunSettings(std::int32_t status) {
    m_kernel.guiSetM00NoStop(m_nM00NoStop);
    m_kernel.guiSetOpStop(m_nOpStop);
    m_kernel.RestoreBreakPoint();
    m_kernel.guiSetOptT(1);
    m_kernel.guiSetStdBreakPoint(m_nBreakPoint);
    if (status == 2) m_kernel.SetOptVerifyStatus(3);
}

void CProcessingOptimize::ReloadProjectToolFile() {
    // Once the results are loaded the kernel names their file as the project's tool file: the one
    // asked for before they were written is the project's own.
    const std::wstring path = m_strToolFile.empty() ? ProjectToolFile() : m_strProjectToolFile;
    if (!m_pHost) return;
    m_pHost->LoadToolFile(0, path, 0);
    m_pHost->RefreshDataPanes();
}

// A result file that the user chose as a save target is kept, as IsUsersFile recognises it on
// disk.
void CProcessingOptimize::DeleteResultFiles() {
    for (const std::wstring* path : {&m_strReportFile, &m_strToolFile})
        if (!path->empty() && !IsUsersFile(*path)) platform::RemoveFile(*path);
}

// Only requests the stop; the job has to notice it. Without a running job nothing is set, so that
// no request is left over for a later one.
void CProcessingOptimize::OnInterrupt() {
    if (!m_pHost || (m_pHost->RunningJobWord() & kRunningJobs) == 0) return;
    if (m_pHost->HoldsDialog()) m_kernel.SetOptSuspendFlag(1);
    // The cell is atomic, so a job on another thread can read it while it is written here; a host
    // may have none.
    if (std::atomic<std::int16_t>* stop = m_pHost->StopCell()) *stop = 1;
}

// "part.tol" with "_x" becomes "part_x.tol"; without an extension the suffix goes at the end.
std::wstring CProcessingOptimize::WithSuffix(const std::wstring& path, const std::wstring& suffix) {
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::wstring::npos) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// "part.tol" with ".csv" becomes "part.csv", and a bare "part" gets the extension appended.
std::wstring CProcessingOptimize::WithExtension(const std::wstring& path, const std::wstring& extension) {
    const std::size_t dot = ExtensionDot(path);
    return (dot == std::wstring::npos ? path : path.substr(0, dot)) + extension;
}

void CProcessingOptimize::OnSaveToolFile() {
    std::wstring chosen;
    if (!m_pView || !m_pView->ChooseSaveFile(kToolFileKind, WithSuffix(m_strProjectToolFile, m_strSuffix),
                                             m_strProjectToolFile, chosen))
        return;
    // Cut, the path would name another file, which the copy would replace.
    if (!FitsPath(chosen)) return;
    platform::CopyFileReplace(m_strToolFile, chosen);
    // Remembered so that DeleteResultFiles spares the file if the user picked the result file
    // itself.
    m_aSavedPaths.push_back(chosen);
}

void CProcessingOptimize::OnSaveReport() {
    std::wstring chosen;
    if (!m_pView || !m_pView->ChooseSaveFile(kCsvFileKind, WithExtension(m_strProjectToolFile, L".csv"),
                                             m_strProjectToolFile, chosen))
        return;
    if (!FitsPath(chosen)) return;
    const bool copied = platform::CopyFileReplace(m_strReportFile, chosen);
    m_aSavedPaths.push_back(chosen);
    // The question says the report was saved: not after a failed copy.
    if (!copied) return;
    if (!m_pView->AskYesNo(Text(kSavedReport) + L"\n" + Text(kOpenNow))) return;
    // A viewer that does not open only brings a warning; the report is already saved by then.
    if (!m_pView->OpenFileInViewer(chosen)) m_pView->Warn(kCannotOpen);
}

void CProcessingOptimize::OnOK() {
    if (m_pHost) {
        // Declining leaves the dialog and its results exactly as they were.
        if (!m_pHost->AskOkCancel(kAskFinish)) return;
        // Loaded before the teardown, which deletes the result files that may still be in use as
        // the tool file.
        m_pHost->LoadToolFile(0, m_strProjectToolFile, 0);
        m_pHost->RefreshDataPanes();
        m_pHost->PostReset();
        m_pHost->ChangeModeFlags(kFinishedHold, 0);
    }
    m_kernel.guiSetOptT(1);
    if (m_pHost) m_pHost->RedrawViews();
    // Must stay last: the object no longer exists when this returns.
    DestroyWindow();
}

void CProcessingOptimize::OnClose() {
    if (m_pHost) DestroyWindow();
}

void CProcessingOptimize::DestroyWindow() {
    // Stops a second pass if releasing the view leads back here through OnWindowGone; without it
    // the object would be deleted twice.
    if (m_bDestroying) return;
    m_bDestroying = true;
    // The member is cleared before the release, so nothing called from there can reach the view
    // through it.
    if (ProcessingOptimizeView* view = std::exchange(m_pView, nullptr)) view->Release();
    PostNcDestroy();
}

void CProcessingOptimize::OnWindowGone() {
    // The window is already gone, so clearing the pointer keeps DestroyWindow from releasing it.
    m_pView = nullptr;
    DestroyWindow();
}

void CProcessingOptimize::PostNcDestroy() {
    if (m_pHost) {
        // The host is told while the object is still whole, so it can drop its pointer to it.
        m_pHost->DialogDestroyed(this);
        DeleteResultFiles();
    }
    // The object must therefore have been created with new, and no caller may use it after the
    // teardown.
    delete this;
}
