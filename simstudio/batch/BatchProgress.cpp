#include "simstudio/batch/BatchProgress.h"

#include "simstudio/analysis/StockOutputWriters.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

CBatchProgressLog::~CBatchProgressLog() {
    Close();
}

bool CBatchProgressLog::Open(const std::wstring& folder, const std::wstring& stem,
                             const std::wstring& batchPath) {
    Close();
    m_step = m_steps = 0;
    m_lastPercent = -1;
    m_logPath.clear();
    if (stem.empty()) return false;
    // Not <stem>.log: that is the start project's kernel log, and the rename at the end would drop
    // every line the kernel wrote there during the run.
    const std::wstring logPath = folder + stem + L".progress.log";
    std::error_code error;
    if (!batchPath.empty() && std::filesystem::equivalent(platform::NativePath(logPath),
                                                          platform::NativePath(batchPath), error)) {
        // The log's rename at the end would replace the batch file.
        if (m_console) m_console(L"no log written: it would replace the batch file " + batchPath);
        return false;
    }
    // As the other replacing writes: through a link its file gets the log, a former log keeps its
    // permissions, and only a regular file that may be written is replaced.
    const std::wstring target = ReplacedFile(logPath);
    struct stat former {};
    const bool exists = ::stat(platform::NativePath(target).c_str(), &former) == 0;
    m_formerMode = exists ? static_cast<int>(former.st_mode & 07777) : -1;
    if (m_formerMode >= 0 && !platform::IsWritableFile(target)) {
        if (m_console) m_console(L"no log written: " + logPath + L" is no file that may be replaced");
        return false;
    }
    m_logPath = target;
    m_partialPath = m_logPath + L".part" + std::to_wstring(static_cast<long>(getpid()));
    m_file = std::fopen(platform::NativePath(m_partialPath).c_str(), "wb");
    if (m_file == nullptr) m_logPath.clear();
    return m_file != nullptr;
}

void CBatchProgressLog::Close() {
    if (m_file == nullptr) return;
    // A line that failed to go out (a full disk) leaves the error mark; the close alone may not
    // report it, and a log with lines missing must not replace a whole one.
    const bool failedBefore = std::ferror(m_file) != 0;
    bool written = std::fclose(m_file) == 0 && !failedBefore;
    m_file = nullptr;
    const std::string partial = platform::NativePath(m_partialPath);
    if (written && m_formerMode >= 0)
        written = ::chmod(partial.c_str(), static_cast<mode_t>(m_formerMode)) == 0;
    if (written && std::rename(partial.c_str(), platform::NativePath(m_logPath).c_str()) == 0) return;
    platform::RemoveFile(m_partialPath);
    if (m_console) m_console(L"the log could not be written whole: " + m_logPath + L" is left as it was");
}

void CBatchProgressLog::Line(const std::wstring& text) {
    if (m_console) m_console(text);
    if (m_file == nullptr) return;
    const std::string bytes = platform::Utf8FromWide(text) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    std::fflush(m_file);
}

std::wstring CBatchProgressLog::Prefix() const {
    return L"[" + std::to_wstring(m_step) + L"/" + std::to_wstring(m_steps) + L"]";
}

void CBatchProgressLog::Step(std::size_t k, std::size_t n, const std::wstring& lineText) {
    m_step = k;
    m_steps = n;
    m_lastPercent = -1;
    Line(Prefix() + L" " + lineText);
}

void CBatchProgressLog::Percent(int percent) {
    const int value = std::clamp(percent, 0, 100) / 5 * 5;
    if (value <= m_lastPercent) return;
    m_lastPercent = value;
    Line(Prefix() + L" " + std::to_wstring(value) + L"%");
}

void CBatchProgressLog::FileWritten(const std::wstring& path) {
    Line(Prefix() + L" wrote " + path);
}
