// The NC code list of the loaded machine: a table of codes with their function, group and note that
// the machine's author puts in an XML file (root NcCodeList) beside the machine definition file.
// The program only reads it. The first section is the header (headings, shown flags, positions,
// widths, font size); every further section is one code.
#pragma once

#include "common/QxXML.h"

#include <array>
#include <string>
#include <vector>

class CNcCodeListFile {
public:
    // Fields of a code, in the file's order.
    enum Field : int { kCode = 0, kFunction = 1, kGroup = 2, kNote = 3, kFieldCount = 4 };

    struct NCCODELISTDATA {
        std::array<std::wstring, kFieldCount> texts;
    };

    // The path is the machine file's with its extension replaced by ".xml"; without a machine path
    // it stays empty and nothing is read.
    explicit CNcCodeListFile(const std::wstring& machinePath);

    // 1 when the file exists and was parsed (also when it holds no sections), else 0.
    int Read();

    static std::wstring PathForMachine(const std::wstring& machinePath);

    const std::wstring& Path() const { return m_path; }
    int IsLoaded() const { return m_loaded; }
    unsigned SectionCount() const { return m_sectionCount; }
    long FontSize() const { return m_fontSize; }
    const std::wstring& Heading(int field) const { return m_headings[static_cast<size_t>(field)]; }
    int IsShown(int field) const { return m_shown[static_cast<size_t>(field)]; }
    long Position(int field) const { return m_positions[static_cast<size_t>(field)]; }
    long Width(int field) const { return m_widths[static_cast<size_t>(field)]; }
    const std::vector<NCCODELISTDATA>& Codes() const { return m_codes; }

private:
    CQxXML m_document;
    std::wstring m_path;
    int m_loaded = 0;
    unsigned m_sectionCount = 0;
    std::array<std::wstring, kFieldCount> m_headings;
    std::array<int, kFieldCount> m_shown{1, 1, 1, 1};
    std::array<long, kFieldCount> m_positions{0, 1, 2, 3};
    std::array<long, kFieldCount> m_widths{80, 120, 80, 120};
    long m_fontSize = -1;
    std::vector<NCCODELISTDATA> m_codes;
};

// The window's four columns, in the order code, group, function, note, each with the field it shows,
// its position and whether it is shown; the file's header replaces positions and flags.
class NcCodeListColumns {
public:
    struct Column {
        int field;
        long position;
        int shown;
    };

    NcCodeListColumns();
    // Takes positions and shown flags from a loaded file.
    void TakeFrom(const CNcCodeListFile& file);
    const std::array<Column, 4>& Columns() const { return m_columns; }
    // The text of row `row` in the list column `subItem`: the field of the column record at that
    // position (a shown one before a hidden one), empty when no record sits there, the file is not
    // loaded or the row is past the codes.
    static std::wstring CellText(const CNcCodeListFile& file, const NcCodeListColumns& columns, long row,
                                 long subItem);

private:
    std::array<Column, 4> m_columns;
};
