#include "nckernel/nctext/NcMessageLog.h"

#include "common/QxFormat.h"

#include "nckernel/nctext/NcMessageList.h"

#include "common/QxCharConverter.h"
#include "common/QxFile.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// One appending text output in code page 932; a file that cannot be opened is retried next time.
class AppendLog {
public:
    void SetPath(const std::wstring& path) {
        Close();
        m_path = path;
    }
    void Write(const std::wstring& text) {
        if (m_path.empty() || text.empty()) return;
        if (!m_file) {
            auto file = std::make_unique<CQxFile>(932);
            if (!file->Open(m_path.c_str(), CQxFile::ModeWrite | CQxFile::ModeAppend)) return;
            m_file = std::move(file);
        }
        m_file->WriteString(text.c_str());
    }
    void Close() {
        if (m_file) m_file->Close();
        m_file.reset();
    }
    // Opened again empty for writing; it stays open when that succeeds.
    void Restart() {
        Close();
        if (m_path.empty()) return;
        auto file = std::make_unique<CQxFile>(932);
        if (file->Open(m_path.c_str(), CQxFile::ModeWrite | CQxFile::ModeTruncate)) m_file = std::move(file);
    }
    bool IsOpen() const { return m_file != nullptr; }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
    std::unique_ptr<CQxFile> m_file;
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
    if (platform::IsDirectory(path)) return false;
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
