// Readers that turn the lines of a code page 932 text file into records of text fields: delimited
// text (CSV, TAB or space separated) and columns aligned with spaces.
#pragma once

#include "common/QxFile.h"

#include <string>
#include <vector>

class IQxTextDataReader {
public:
    virtual ~IQxTextDataReader() = default;
    // Opens the file and skips to the 1-based first data line; true again on an opened reader.
    virtual bool Open(const std::wstring& path, unsigned firstLine) = 0;
    // Replaces `fields` with the next line's fields; false before Open or at the end of the file.
    virtual bool ReadRecord(std::vector<std::wstring>& fields) = 0;
};

class CQxCsvReader : public IQxTextDataReader {
public:
    CQxCsvReader() = default;
    ~CQxCsvReader() override = default;

    void SetSeparator(wchar_t separator) { m_separator = separator; }
    // 0 for no quoting.
    void SetQuote(wchar_t quote) { m_quote = quote; }
    // Consecutive separators count as one.
    void SetMergeSeparators(bool merge) { m_mergeSeparators = merge; }

    bool Open(const std::wstring& path, unsigned firstLine) override;
    bool ReadRecord(std::vector<std::wstring>& fields) override;

    // Appends the field that starts at `start`; the start of the next field, or -1 at the line end.
    int SplitField(const std::wstring& line, int start, std::vector<std::wstring>& fields) const;

private:
    wchar_t m_separator = L'\t';
    wchar_t m_quote = 0;
    bool m_mergeSeparators = false;
    CQxFile m_file{932};
    bool m_opened = false;
};

class CQxFixedWidthTextDataReader : public IQxTextDataReader {
public:
    CQxFixedWidthTextDataReader() = default;
    ~CQxFixedWidthTextDataReader() override = default;

    // The 1-based line whose spacing defines the columns; 0 or less measures every data line.
    void SetLayoutLine(int line) { m_layoutLine = line; }
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }

    bool Open(const std::wstring& path, unsigned firstLine) override;
    bool ReadRecord(std::vector<std::wstring>& fields) override;

    // Takes the line's columns (each a run of spaces and a run of other characters, in either order)
    // when it has more of them than are known.
    void MeasureColumns(const std::wstring& line);

private:
    int m_layoutLine = 0;
    CQxFile m_file{932};
    bool m_opened = false;
    std::vector<int> m_columnWidths;
};
