/*
 * Prepares texts for the report files: control characters become blanks, CSV fields are quoted
 * where needed, formats and resource labels receive their values, and finished lines go to an open
 * file.
 */
#include "nckernel/reports/ReportText.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"
#include "nckernel/nctext/NcMessageList.h"

#include <vector>

std::wstring CleanReportText(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out)
        if (c < 0x20 || c == 0x7F) c = L' ';
    return out;
}

// Cleaning first turns line breaks into blanks, so a field cannot split its row. Quotes are added
// only for a comma or a quote: 5"A,B becomes "5""A,B".
std::wstring CsvField(const std::wstring& text) {
    std::wstring clean = CleanReportText(text);
    if (clean.find_first_of(L",\"") == std::wstring::npos) return clean;
    std::wstring quoted = L"\"";
    for (wchar_t c : clean) {
        if (c == L'"') quoted += L'"';
        quoted += c;
    }
    return quoted + L"\"";
}

std::wstring FormatReportText(const std::wstring& format, std::initializer_list<NcMessageArg> values) {
    const std::vector<NcMessageArg> args(values);
    return FormatNcMessage(format.c_str(), args.data(), args.size());
}

std::wstring FormatReportLabel(long id, std::initializer_list<NcMessageArg> values) {
    return FormatReportText(LoadResString(id), values);
}

std::wstring ReportFileName(const std::wstring& path) {
    CQxFilePath p;
    p.SetPath(path.c_str());
    return p.GetFileName();
}

bool WriteFileLine(CQxFile& file, const std::wstring& line) {
    if (!file.IsOpen()) return false;
    file.WriteString(line.c_str());
    file.WriteString(L"\n");
    return true;
}
