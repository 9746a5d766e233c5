// Line output of the text reports: each line goes to the report text file, appended in code page
// 932 with CR LF, or to the message list as an information line.

#include "nckernel/reports/ReportRun.h"

#include "common/QxCharConverter.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <memory>

namespace {

// The report text file, kept open for appending between lines. Appending in place (no temporary
// copy, no commit) keeps a report run's cost near a plain run's; a crash loses at most the lines
// not yet flushed, never the report text written before.
struct ReportTextFile {
    std::FILE* file = nullptr;
    std::wstring path;
    bool failed = false;
    std::unique_ptr<CQxCharConverter> converter;

    bool Open(const std::wstring& p, const char* mode = "ab") {
        Close();
        path = p;
        if (p.empty() || platform::IsDirectory(p)) return false;
        file = std::fopen(platform::NativePath(p).c_str(), mode);
        if (!file) return false;
        if (!converter) converter = std::make_unique<CQxCharConverter>(932);
        failed = false;
        return true;
    }
    void Write(const std::wstring& line) {
        std::string bytes = converter->FromWide(line);
        bytes += "\r\n";
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) failed = true;
    }
    // False when a line could not be written or the file not be closed cleanly.
    bool Close() {
        bool ok = !failed;
        if (file && std::fclose(file) != 0) ok = false;
        file = nullptr;
        path.clear();
        failed = false;
        return ok;
    }
};

bool g_linesToMessages = false;
std::wstring g_line;
ReportTextFile g_reportFile;

} // namespace

void SetReportLinesToMessages(bool on) {
    g_linesToMessages = on;
}

bool GetReportLinesToMessages() {
    return g_linesToMessages;
}

std::wstring& GetReportLine() {
    return g_line;
}

int WriteReportLine() {
    if (g_linesToMessages) {
        PostNcMessage(0, 0, 0, 0, g_line);
        g_line.clear();
        return 0;
    }
    const std::wstring path = GetKernelPath(18, 0);
    if (!g_reportFile.file || path != g_reportFile.path) {
        if (!g_reportFile.Open(path)) {
            g_reportFile.Close();
            SetMessageWordText(path);
            PostNcMessage(-5, 0, 0, 0);
            g_line.clear();
            return -5;
        }
    }
    g_reportFile.Write(g_line);
    g_line.clear();
    return 0;
}

void CloseReportTextFile() {
    g_reportFile.Close();
}

int RestartReportFile() {
    const std::wstring path = GetKernelPath(18, 0);
    const bool closed = g_reportFile.Close();
    if (path.empty()) return closed ? 0 : -5;
    if (!g_reportFile.Open(path, "wb")) {
        g_reportFile.Close();
        SetMessageWordText(path);
        PostNcMessage(-5, 0, 0, 0);
        return -5;
    }
    return closed ? 0 : -5;
}

int ReopenReportFile() {
    if (g_linesToMessages) {
        // The message log holds the lines: closing it commits them; the next line reopens it.
        CloseMessageLog();
        return 0;
    }
    const std::wstring path = GetKernelPath(18, 0);
    if (!g_reportFile.Close()) {
        SetMessageWordText(path);
        PostNcMessage(-5, 0, 0, 0);
        return -5;
    }
    return 0; // the next line opens the file again for appending
}
