/*
 * Splits a text file into records, one per line, either at a separator or at column widths
 * measured from the spacing. Open must succeed before ReadRecord delivers anything, and a quoted
 * field cannot span lines. The fixed-width reader opens the file twice, first to measure and then
 * to read the data.
 */
#include "common/QxTextReaders.h"

namespace {

void SkipLines(CQxFile& file, unsigned count) {
    std::wstring line;
    for (unsigned i = 0; i < count && file.ReadLine(line); ++i) {
    }
}

} // namespace

bool CQxCsvReader::Open(const std::wstring& path, unsigned firstLine) {
    if (m_opened) return true;
    if (!m_file.Open(path.c_str(), CQxFile::ModeRead)) return false;
    SkipLines(m_file, firstLine > 0 ? firstLine - 1 : 0);
    m_opened = true;
    return true;
}

bool CQxCsvReader::ReadRecord(std::vector<std::wstring>& fields) {
    std::wstring line;
    if (!m_opened || !m_file.ReadLine(line)) return false;
    fields.clear();
    int start = 0;
    while (start < static_cast<int>(line.size())) {
        const int next = SplitField(line, start, fields);
        // SplitField's -1 at the line end stops the loop here. An empty line does not enter it and
        // still counts as a record, with no fields.
        if (next <= start) break;
        start = next;
    }
    return true;
}

// With a comma as separator and double quotes set, the line "a,b",c hides its first comma: the
// scan stops at index 5, the field becomes a,b and the result is 6.
int CQxCsvReader::SplitField(const std::wstring& line, int start, std::vector<std::wstring>& fields) const {
    const size_t begin = static_cast<size_t>(start);
    const bool quoted = m_quote != 0 && begin < line.size() && line[begin] == m_quote;
    bool quoting = quoted;
    size_t end = begin + (quoted ? 1 : 0);
    for (; end < line.size(); ++end) {
        const wchar_t c = line[end];
        if (quoting && c == m_quote)
            quoting = false;
        else if (!quoting && c == m_separator)
            break;
    }
    std::wstring field = line.substr(begin, end - begin);
    if (quoted) {
        const size_t closing = field.find(m_quote, 1);
        // The closing quote goes first, since removing the opening one would shift its index.
        if (closing != std::wstring::npos) field.erase(closing, 1);
        field.erase(0, 1);
    }
    fields.push_back(std::move(field));
    if (end >= line.size()) return -1;
    if (m_mergeSeparators) {
        while (end + 1 < line.size() && line[end + 1] == m_separator)
            ++end;
    }
    return static_cast<int>(end + 1);
}

// The line "  12  345" gives the widths 4 and 5: a column closes as soon as both a run of spaces
// and a run of text have been seen.
void CQxFixedWidthTextDataReader::MeasureColumns(const std::wstring& line) {
    std::vector<int> widths;
    size_t columnStart = 0;
    bool sawSpaces = false, sawText = false;
    for (size_t i = 0; i < line.size();) {
        const bool spaces = line[i] == L' ';
        size_t end = i;
        while (end < line.size() && (line[end] == L' ') == spaces)
            ++end;
        (spaces ? sawSpaces : sawText) = true;
        if (sawSpaces && sawText) {
            widths.push_back(static_cast<int>(end - columnStart));
            columnStart = end;
            sawSpaces = sawText = false;
        }
        i = end;
    }
    // On a tie the earlier layout stays; widths of different lines are not combined.
    if (widths.size() > m_columnWidths.size()) m_columnWidths = std::move(widths);
}

bool CQxFixedWidthTextDataReader::Open(const std::wstring& path, unsigned firstLine) {
    if (m_opened) return true;
    if (!m_file.Open(path.c_str(), CQxFile::ModeRead)) return false;
    const unsigned skip = firstLine > 0 ? firstLine - 1 : 0;
    std::wstring line;
    if (m_layoutLine <= 0) {
        SkipLines(m_file, skip);
        while (m_file.ReadLine(line))
            MeasureColumns(line);
    } else {
        // Counted from the first line of the file, not from firstLine, so a heading above the data
        // can set the columns.
        for (int n = 1; m_file.ReadLine(line); ++n) {
            if (n == m_layoutLine) {
                MeasureColumns(line);
                break;
            }
        }
    }
    // Back to the start for the data.
    m_file.Close();
    if (!m_file.Open(path.c_str(), CQxFile::ModeRead)) return false;
    SkipLines(m_file, skip);
    m_opened = true;
    return true;
}

bool CQxFixedWidthTextDataReader::ReadRecord(std::vector<std::wstring>& fields) {
    std::wstring line;
    if (!m_opened || !m_file.ReadLine(line)) return false;
    fields.clear();
    size_t position = 0;
    for (int width : m_columnWidths) {
        const size_t n = width > 0 ? static_cast<size_t>(width) : 0;
        // A line shorter than the columns yields empty fields, so a record has one field per
        // column.
        fields.push_back(position < line.size() ? line.substr(position, n) : std::wstring());
        position += n;
    }
    return true;
}
