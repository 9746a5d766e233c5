#include "simstudio/nceditor/NcCodeListFile.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"

namespace {

const wchar_t* const kHeadingKeys[] = {L"NameNcCode", L"NameFunction", L"NameGroup", L"NameNote"};
const wchar_t* const kShowKeys[] = {L"ShowNcCode", L"ShowFunction", L"ShowGroup", L"ShowNote"};
const wchar_t* const kPosKeys[] = {L"PosNcCode", L"PosFunction", L"PosGroup", L"PosNote"};
const wchar_t* const kWidthKeys[] = {L"WidthNcCode", L"WidthFunction", L"WidthGroup", L"WidthNote"};
const wchar_t* const kCodeKeys[] = {L"NcCode", L"Function", L"Group", L"Note"};

} // namespace

std::wstring CNcCodeListFile::PathForMachine(const std::wstring& machinePath) {
    if (machinePath.empty()) return std::wstring();
    CQxFilePath path;
    if (!path.SetPath(machinePath.c_str())) return std::wstring();
    return path.GetPathWithoutExtension() + L".xml";
}

CNcCodeListFile::CNcCodeListFile(const std::wstring& machinePath) : m_path(PathForMachine(machinePath)) {}

int CNcCodeListFile::Read() {
    m_loaded = 0;
    if (m_path.empty() || !CQxFile::Exists(m_path.c_str())) return 0;
    m_document.SetRootName(L"NcCodeList");
    m_document.Load(m_path.c_str());
    // Another root still loads, as a document without sections.
    if (!m_document.IsLoaded()) return 0;
    m_loaded = 1;
    std::wstring* names = nullptr;
    m_sectionCount = m_document.GetSectionNames(names);
    std::vector<std::wstring> sections(names, names + m_sectionCount);
    delete[] names;
    if (sections.empty()) return 1;

    const wchar_t* header = sections.front().c_str();
    m_fontSize = m_document.GetInt(header, L"FontSize", -1);
    for (int f = 0; f < kFieldCount; ++f) {
        const auto i = static_cast<size_t>(f);
        m_headings[i] = m_document.GetString(header, kHeadingKeys[i], L"");
        m_shown[i] = m_document.GetInt(header, kShowKeys[i], 1) != 0 ? 1 : 0;
        m_positions[i] = m_document.GetInt(header, kPosKeys[i], f);
        m_widths[i] = m_document.GetInt(header, kWidthKeys[i], m_widths[i]);
    }
    m_codes.clear();
    for (size_t s = 1; s < sections.size(); ++s) {
        NCCODELISTDATA code;
        for (size_t f = 0; f < kFieldCount; ++f)
            code.texts[f] = m_document.GetString(sections[s].c_str(), kCodeKeys[f], L"");
        m_codes.push_back(std::move(code));
    }
    return 1;
}

NcCodeListColumns::NcCodeListColumns()
    : m_columns{{{CNcCodeListFile::kCode, 0, 1},
                 {CNcCodeListFile::kGroup, 1, 1},
                 {CNcCodeListFile::kFunction, 2, 1},
                 {CNcCodeListFile::kNote, 3, 1}}} {}

void NcCodeListColumns::TakeFrom(const CNcCodeListFile& file) {
    for (Column& column : m_columns) {
        column.position = file.Position(column.field);
        column.shown = file.IsShown(column.field);
    }
}

std::wstring NcCodeListColumns::CellText(const CNcCodeListFile& file, const NcCodeListColumns& columns, long row,
                                         long subItem) {
    if (!file.IsLoaded() || row < 0 || static_cast<size_t>(row) >= file.Codes().size()) return std::wstring();
    // A hidden column may keep the position that a shown one has taken: the shown one's field is
    // what the list has a column for.
    const Column* found = nullptr;
    for (const Column& column : columns.Columns())
        if (column.position == subItem && (!found || (column.shown && !found->shown))) found = &column;
    if (!found) return std::wstring();
    return file.Codes()[static_cast<size_t>(row)].texts[static_cast<size_t>(found->field)];
}
