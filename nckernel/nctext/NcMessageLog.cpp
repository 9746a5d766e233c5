#include "nckernel/nctext/NcMessageLog.h"

#include "common/QxFormat.h"

#include "nckernel/nctext/NcMessageList.h"

#include "common/QxCharConverter.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// One appending text output in code page 932, LF stored as CR LF; a file that cannot be opened is
// retried next time. Written in place and flushed at every write: the log is what is left to read
// after a run that ended without closing it, and a copy committed only at the close would lose it.
class AppendLog {
public:
    void SetPath(const std::wstring& path) {
        Close();
        m_path = path;
    }
    void Write(const std::wstring& text) {
        if (m_path.empty() || text.empty()) return;
        if (!m_stream && !Open(std::ios::app)) return;
        std::string bytes;
        for (char c : m_converter->FromWide(text)) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        m_stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        m_stream->flush();
    }
    void Close() { m_stream.reset(); }
    // Opened again empty for writing; it stays open when that succeeds.
    void Restart() {
        Close();
        if (!m_path.empty()) Open(std::ios::trunc);
    }
    bool IsOpen() const { return m_stream != nullptr; }
    const std::wstring& Path() const { return m_path; }

private:
    bool Open(std::ios::openmode mode) {
        // A folder, pipe or device in the log's place is not written: a pipe would hold the run
        // until a reader came.
        if (platform::IsDirectory(m_path) || platform::IsSpecialFile(m_path)) return false;
        auto stream =
            std::make_unique<std::ofstream>(platform::NativePath(m_path), std::ios::binary | std::ios::out | mode);
        if (!stream->is_open()) return false;
        if (!m_converter) m_converter = std::make_unique<CQxCharConverter>(932);
        m_stream = std::move(stream);
        return true;
    }

    std::wstring m_path;
    std::unique_ptr<std::ofstream> m_stream;
    std::unique_ptr<CQxCharConverter> m_converter;
};

AppendLog g_messageLog;
AppendLog g_commLog;
// Written in place and flushed line by line: the trace is read while the run goes on, and a file
// that cannot be opened must fail at once (not when a temporary copy is committed at the close).
struct PartTrace {
    std::ofstream stream;
    std::unique_ptr<CQxCharConverter> converter;
};
std::unique_ptr<PartTrace> g_partTrace;
long g_commLineNumber = 0;

} // namespace

void WriteLogLine(const std::wstring& text) {
    if (text.empty() || text.back() == L'\n')
        g_messageLog.Write(text);
    else
        g_messageLog.Write(text + L"\n");
}

void RestartMessageLog() {
    g_messageLog.Restart();
}

void CloseMessageLog() {
    g_messageLog.Close();
}

bool OpenPartTrace(const std::wstring& path) {
    ClosePartTrace();
    if (path.empty()) return false;
    // As for the logs: a pipe would hold the kernel until a reader came, a device is no file.
    if (platform::IsDirectory(path) || platform::IsSpecialFile(path)) return false;
    auto trace = std::make_unique<PartTrace>();
    trace->stream.open(platform::NativePath(path), std::ios::binary | std::ios::trunc);
    if (!trace->stream.is_open()) return false;
    trace->converter = std::make_unique<CQxCharConverter>(932);
    g_partTrace = std::move(trace);
    return true;
}

void ClosePartTrace() {
    g_partTrace.reset();
}

bool PartTraceOpen() {
    return g_partTrace != nullptr;
}

void WritePartTrace(const std::wstring& line) {
    if (!g_partTrace || line.empty()) return;
    g_partTrace->stream << g_partTrace->converter->FromWide(line);
    g_partTrace->stream.flush();
}

void SetLogFileName(const std::wstring& path) {
    g_messageLog.SetPath(path);
}

const std::wstring& MessageLogFileName() {
    return g_messageLog.Path();
}

void SetCommLogFileName(const std::wstring& path) {
    g_commLog.SetPath(path);
    g_commLineNumber = 0;
}

void CloseMessageLogs() {
    g_messageLog.Close();
    g_commLog.Close();
    ClosePartTrace();
}

void LogMessageLine(const std::wstring& text, const std::wstring& word, const std::wstring& context) {
    wchar_t number[32];
    FormatWideString(number, 32, L"%3ld ", ++g_commLineNumber);
    g_commLog.Write(number + text + L" " + word + L" " + context + L"\n");
}

long GetCommLogLineCount() {
    return g_commLineNumber;
}

void WriteCommLogText(const std::wstring& text) {
    g_commLog.Write(text);
}
