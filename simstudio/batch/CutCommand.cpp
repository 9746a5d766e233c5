#include "simstudio/batch/CutCommand.h"

#include "simstudio/batch/BatchHost.h"

#include "common/QxFilePath.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <limits>

namespace QXBATCH {

namespace {

// Work items the batch can name (LOADWORKEX 1 to 8).
constexpr int kWorkItemCount = 8;

// The kernel takes a work path as the path without its extension and the extension with its dot.
struct SplitPath {
    std::wstring stem, extension;
    explicit SplitPath(const std::wstring& path) {
        if (path.empty()) return;
        CQxFilePath fp;
        fp.SetPath(path.c_str());
        stem = fp.GetPathWithoutExtension().substr(0, 259);
        extension = fp.GetExtension().substr(0, 259);
    }
};

// Every file the kernel may write as the before- or after-cut file: the path itself for one work
// item, the item number inserted before the extension when there are several.
std::vector<std::wstring> WorkFileTargets(const std::wstring& path) {
    const SplitPath split(path);
    std::vector<std::wstring> targets{path};
    for (int item = 1; item <= kWorkItemCount; ++item)
        targets.push_back(split.stem + std::to_wstring(item) + split.extension);
    return targets;
}

constexpr std::int64_t kAbsent = std::numeric_limits<std::int64_t>::min();

// True when `target` names `file`, also by another name.
bool NamesFile(const std::wstring& target, const std::wstring& file) {
    if (target == file) return true;
    std::error_code ec;
    return std::filesystem::equivalent(platform::NativePath(target), platform::NativePath(file), ec);
}

std::int64_t WriteStamp(const std::wstring& path) {
    std::error_code ec;
    const std::filesystem::path native = platform::NativePath(path);
    if (!std::filesystem::is_regular_file(native, ec)) return kAbsent;
    const auto time = std::filesystem::last_write_time(native, ec);
    return ec ? kAbsent : static_cast<std::int64_t>(time.time_since_epoch().count());
}

// The kernel writes the cut-volume report beside the program, under the program's name: cut at the
// last '.' unless a separator follows it. A name whose only dot is its first (".nc") loses it too,
// which the path class would count as no extension.
std::wstring CutVolumeReportPath(const std::wstring& program) {
    std::wstring report = program;
    const std::size_t dot = report.find_last_of(L'.');
    if (dot != std::wstring::npos && report.find_first_of(L"/\\", dot) == std::wstring::npos)
        report.resize(dot);
    return report + L".csv";
}

} // namespace

int CBCCut::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadPath(0, 1, m_programPath) || !FitsKernelPath(m_programPath)) return Refuse();
    // The customer exchange empties the file it names after the program when the run starts: with
    // the program's own extension that file would be the program.
    CQxFilePath named;
    named.SetPath(m_programPath.c_str());
    for (const std::wstring& extension : State().CustomerFileExtensions)
        if (named.ReplaceExtension(extension.c_str()) == m_programPath) return Refuse();
    if (ArgCount() > 1) {
        const std::wstring prefixes = Host().GetPnumChr(0);
        bool workFileNext = false;
        for (std::size_t i = 1; i < ArgCount(); ++i) {
            const std::wstring& word = Arg(i);
            if (word.empty()) continue;
            if (workFileNext) {
                workFileNext = false;
                std::wstring path = word;
                // A work file that cannot be written would silently become the default one.
                if (!ResolveBatchPath(State(), 0, path) || !FitsKernelPath(path)) return Refuse();
                m_workPath = path;
            } else if (BatchWordEquals(word, L"ic_asw_a_")) {
                m_mode = 2;
                workFileNext = true;
            } else if (BatchWordEquals(word, L"ic_asw_b_")) {
                m_mode = 1;
                workFileNext = true;
            } else if (!prefixes.empty() && word[0] == prefixes[0]) {
                m_startProgram = word;
            }
        }
    }
    if (m_mode != 0 && m_workPath.empty()) {
        CQxFilePath program;
        program.SetPath(m_programPath.c_str());
        CQxFilePath name;
        name.SetPath(program.GetFileName().c_str());
        // Joined as a path, so that the file is named with the separators of every other output.
        const std::wstring file = State().BatchStem + L"_" + name.GetPathWithoutExtension() + L".wrk";
        m_workPath = program.GetFullPath(State().BatchFolder.c_str(), file.c_str());
        if (m_workPath.empty() || !FitsKernelPath(m_workPath)) return Refuse();
    }
    // The kernel deletes the before- or after-cut file and writes the stock there: one that names
    // the program would take it with it. How many stocks number the files is known only when the
    // cut runs, so every name the kernel may give them counts.
    if (m_mode != 0)
        for (const std::wstring& target : WorkFileTargets(m_workPath))
            if (NamesFile(target, m_programPath)) return Refuse();
    return Accept();
}

int CBCCut::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    // The kernel replaces and deletes the before- or after-cut file of every stock (the item number
    // inserted when there are several) whatever they are; a file marked read-only, a pipe or a
    // device is left alone, as for the other outputs, before any stock is touched.
    m_targetStamps.clear();
    if (m_mode != 0) {
        for (const std::wstring& target : WorkFileTargets(m_workPath)) {
            if (IsReplaceableTarget(target)) continue;
            Batch().PostBatchMessage(kErrStockFileNotWritten, target);
            return FailBatch();
        }
        for (const std::wstring& target : WorkFileTargets(m_workPath))
            m_targetStamps.push_back(WriteStamp(target));
    }
    // Likewise the cut-volume report after the run, which must not take the program's own place.
    if (State().BatchFlags & kBatchCutVolume) {
        const std::wstring report = CutVolumeReportPath(m_programPath);
        if (report == m_programPath || !IsReplaceableTarget(report)) {
            Batch().PostBatchMessage(kErrCsvNotWritten, report);
            return FailBatch();
        }
    }
    host.guiBatchWrkBackup();
    const bool loaded = host.LoadNcFiles(0, {m_programPath}, 1) >= 0;
    long restored;
    if (loaded && m_mode == 1) {
        const SplitPath split(m_workPath);
        restored = host.guiBatchWrkRestore(1, split.stem.c_str(), split.extension.c_str());
    } else {
        restored = host.guiBatchWrkRestore(0, nullptr, nullptr);
    }
    if (!loaded || restored < 0) return FailBatch();
    // A start program the text does not hold leaves the run at the first program: it would cut what
    // the line did not ask for.
    if (!m_startProgram.empty() && host.SetStartPrgName(0, m_startProgram) == 0) {
        Batch().PostBatchMessage(kErrNoProgramToRun, m_startProgram);
        return FailBatch();
    }
    if (State().BatchFlags & kBatchCustomerCom) host.guiBatchCutVarnelDEBCom(1);
    return kResultResetRun;
}

void CBCCut::BeforeRun() {
    IBatchHost& host = Host();
    const BatchState& state = State();
    if (state.BatchFlags & kBatchSafeMonitor)
        host.SetSafeMonitorRecording(state.SafeMonMode, state.SafeMonCount);
    // The kernel's report of a run switches its recording off: every run of the batch is recorded anew.
    m_recordsCutVolume = (state.BatchFlags & kBatchCutVolume) && host.guiBatchSetCutVolume(1) == 0;
    if (state.BatchFlags & kBatchShowTool) {
        host.guiBatchSetTool(1);
        host.Send(BatchMessage::kManualTool, 0, state.BatchToolNumber);
    }
    host.guiBatchSetTool(0);
}

void CBCCut::Finish() {
    IBatchHost& host = Host();
    const BatchState& state = State();
    if (state.BatchFlags & kBatchSafeMonitor) host.SetSafeMonitorRecording(0, 0);
    const SplitPath split(m_workPath);
    const long saved =
        host.guiBatchWrkAfterCut(m_mode == 2 ? 1 : 0, split.stem.c_str(), split.extension.c_str());
    const long reported =
        state.BatchFlags & kBatchCutVolume ? host.guiBatchReportCutVolume(m_programPath.c_str()) : 0;
    if (state.BatchFlags & kBatchCustomerCom) host.guiBatchCutVarnelDEBCom(0);
    host.guiBatchWrkBackup();
    if (saved < 0 || reported < 0) {
        FailBatch();
        return;
    }
    if (m_recordsCutVolume) {
        Batch().NoteWritten(CutVolumeReportPath(m_programPath));
    }
    // The kernel keeps the before- or after-cut file only after a run that met an interference; the
    // before-cut copy made when the program was loaded may have been deleted again. With several
    // work items the files are numbered, and a file of the plain name is an earlier batch's.
    if (m_mode == 0) return;
    const std::vector<std::wstring> targets = WorkFileTargets(m_workPath);
    for (std::size_t i = 0; i < targets.size() && i < m_targetStamps.size(); ++i) {
        const std::int64_t stamp = WriteStamp(targets[i]);
        if (stamp != kAbsent && stamp != m_targetStamps[i]) Batch().NoteWritten(targets[i]);
    }
}

void CBCCut::Reset() {
    CBCommand::Reset();
    m_mode = 0;
    m_programPath.clear();
    m_workPath.clear();
    m_startProgram.clear();
    m_recordsCutVolume = false;
    m_targetStamps.clear();
}

} // namespace QXBATCH
