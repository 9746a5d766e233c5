#include "nckernel/nctext/NcMessageLog.h"

#include "common/QxFormat.h"

#include "nckernel/nctext/NcMessageList.h"

#include "common/QxFile.h"

#include <cstdio>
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
AppendLog g_partTrace;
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

void WritePartTrace(const std::wstring& line) {
    g_partTrace.Write(line);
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

void SetPartTraceFileName(const std::wstring& path) {
    g_partTrace.SetPath(path);
}

void CloseMessageLogs() {
    g_messageLog.Close();
    g_commLog.Close();
    g_partTrace.Close();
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
