// The progress of a batch run without windows: "[k/n] line" for each command carried out, the run's
// percent every 5 points, each file the batch wrote, and the batch log's lines. Every line goes to the
// console and to <stem>.progress.log beside the batch file; the log is written beside its target and
// renamed over it when the batch ends, so the last run's log stays whole until then. <stem>.log is the
// kernel's log of the start project, which the kernel appends to while the batch runs.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

class CBatchProgressLog {
public:
    using LineSink = std::function<void(const std::wstring&)>;

    explicit CBatchProgressLog(LineSink console) : m_console(std::move(console)) {}
    ~CBatchProgressLog();
    CBatchProgressLog(const CBatchProgressLog&) = delete;
    CBatchProgressLog& operator=(const CBatchProgressLog&) = delete;

    // Starts the log of the batch `stem` in `folder` (which ends with a separator). False when the
    // file cannot be made, when it would be the batch file itself (a link to it in the log's place),
    // or when <stem>.progress.log is something a log may not replace (a pipe, a device, a file
    // without write permission); the console lines go on then. Through a link the file it leads to
    // gets the log.
    bool Open(const std::wstring& folder, const std::wstring& stem, const std::wstring& batchPath = {});
    // Ends the log: <stem>.progress.log takes the lines written since Open; when one of them could not
    // be written, it stays as it was and the console says so. Nothing without an open log.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::wstring& LogPath() const { return m_logPath; }

    void Line(const std::wstring& text);
    // Command `k` of the `n` that carry something out begins.
    void Step(std::size_t k, std::size_t n, const std::wstring& lineText);
    // The run's percent; a line when it reaches the next multiple of 5 since the step began.
    void Percent(int percent);
    void FileWritten(const std::wstring& path);

private:
    std::wstring Prefix() const;

    LineSink m_console;
    std::FILE* m_file = nullptr;
    std::wstring m_logPath;
    std::wstring m_partialPath;
    int m_formerMode = -1; // permissions of the log the new one replaces; -1: none
    std::size_t m_step = 0;
    std::size_t m_steps = 0;
    int m_lastPercent = -1;
};
