/*
 * Holds the working state behind the import format settings: a page with one tab per data kind,
 * and an editor for a single format. The tabs are filled from the manager by `Load` and edited as
 * copies; the manager changes only in `Apply`, which replaces its lists with the tabs' rows.
 * `Load` therefore has to come before `Apply`, or the manager's formats are replaced by empty
 * lists. The editor works on its own copy of a format, exchanging the plain controls through
 * `Fields` and `Store` and changing the columns directly. Labels and widths come from the
 * manager's item table, so `BuildTables` must have run for them to appear.
 */
#include "simstudio/tooldlg/TextInputSetting.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <utility>

using namespace text_import;

namespace text_input_setting {
namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Indexed by the delimiter code, in the same order as the characters the import uses.
constexpr std::uint32_t kLayoutText[3] = {20648, 20647, 20649}; // tab, comma, space
constexpr std::uint32_t kFixedWidthText = 20643;
constexpr std::uint32_t kStartLineText = 2511;

} // namespace

// Tells whether a column carries a number and of which sort. Items 1 and 4 are integers, 2, 3 and
// 5 to 13 are reals; the dummy item and codes outside the table have no value and so take no
// expression.
int ItemValueType(int item) {
    if (item == kDummy) return kNoValue;
    if (item == kOffsetNumber || item == kCoordNumber) return kInteger;
    return item > 0 && item < kItemCount ? kReal : kNoValue;
}

// Item codes map to consecutive menu commands, and `ItemOfCommand` is the inverse. The range is
// checked only in that direction.
std::uint32_t ItemCommand(int item) {
    return kFirstItemCommand + static_cast<std::uint32_t>(item);
}

int ItemOfCommand(std::uint32_t command) {
    // Commands outside the item block give -1, which lets callers tell item commands from the
    // other entries of the column menu.
    if (command < kFirstItemCommand || command >= kFirstItemCommand + kItemCount) return -1;
    return static_cast<int>(command - kFirstItemCommand);
}

// Offsets give items 1 to 3 and coordinates 4 to 13, relying on the enum keeping each kind's items
// together. The dummy item is in neither list, and an unknown kind gives an empty one.
std::vector<int> ItemsOfDataKind(int dataKind) {
    std::vector<int> items;
    if (dataKind == kOffsetData)
        for (int i = kOffsetNumber; i <= kOffsetDia; ++i) items.push_back(i);
    else if (dataKind == kCoordData)
        for (int i = kCoordNumber; i < kItemCount; ++i) items.push_back(i);
    return items;
}

std::wstring LayoutText(const TextInputFormat& format) {
    if (format.fixedWidth != 0) return Text(kFixedWidthText);
    // The delimiter counts only when the layout is not fixed width. An unknown code gives an empty
    // text rather than reading past the table.
    if (format.delimiter >= 0 && format.delimiter < 3) return Text(kLayoutText[format.delimiter]);
    return {};
}

std::wstring FormatDescription(const CTextInputManager& manager, const TextInputFormat& format) {
    std::wstring text;
    const auto& items = manager.Items();
    for (std::size_t k = 0; k < format.items.size(); ++k) {
        if (k > 0) text += L' ';
        const int kind = format.items[k].kind;
        // An unknown item code adds no label, though its separating space stays.
        if (kind >= 0 && kind < static_cast<int>(items.size())) text += items[static_cast<std::size_t>(kind)].label;
    }
    text += L" (" + LayoutText(format) + L")";
    text += L" / ";
    text += Text(kStartLineText) + L" : " + std::to_wstring(static_cast<long>(format.startLine));
    return text;
}

} // namespace text_input_setting

using namespace text_input_setting;

// ---------------------------------------------------------------- tabs

CTextInputSettingTabModel::CTextInputSettingTabModel(const CTextInputManager& manager, int dataKind)
    : m_manager(manager), m_kind(dataKind) {}

void CTextInputSettingTabModel::Load() {
    // Rows are rebuilt from the manager, so edits that were not applied are lost.
    m_blocks.clear();
    for (const TextInputFormat& format : m_manager.Formats(m_kind))
        m_blocks.push_back({format, FormatDescription(m_manager, format)});
}

int CTextInputSettingTabModel::Append(const TextInputFormat& format) {
    m_blocks.push_back({format, FormatDescription(m_manager, format)});
    return Count() - 1;
}

void CTextInputSettingTabModel::Replace(int row, const TextInputFormat& format) {
    if (row < 0 || row >= Count()) return;
    // The description is stored beside the format and has to be built again with it, or the row
    // would show the old text.
    m_blocks[static_cast<std::size_t>(row)] = {format, FormatDescription(m_manager, format)};
}

void CTextInputSettingTabModel::Remove(int row) {
    if (row < 0 || row >= Count()) return;
    m_blocks.erase(m_blocks.begin() + row);
}

// Returns the row where the format now is, so the caller can keep it selected: row 0 with step -1
// stays 0, row 1 with step -1 gives 0. The two rows are exchanged, so with a step larger than one
// the rows between them keep their places.
int CTextInputSettingTabModel::Move(int row, int step) {
    if (row < 0 || row >= Count()) return row;
    const int to = row + step;
    if (to < 0 || to >= Count()) return row;
    std::swap(m_blocks[static_cast<std::size_t>(row)], m_blocks[static_cast<std::size_t>(to)]);
    return to;
}

// ---------------------------------------------------------------- page

CTextInputSettingModel::CTextInputSettingModel(CTextInputManager& manager)
    : m_manager(manager), m_tabs{CTextInputSettingTabModel(manager, kOffsetData),
                                 CTextInputSettingTabModel(manager, kCoordData)} {}

void CTextInputSettingModel::Load() {
    for (CTextInputSettingTabModel& tab : m_tabs)
        tab.Load();
}

TextInputFormat CTextInputSettingModel::NewFormat() {
    // Only the name is set here; the rest are the defaults of `TextInputFormat`.
    TextInputFormat format;
    format.name = platform::WideFromUtf8(simstudiores::LoadString(kNewFormatName));
    return format;
}

CTextInputSettingModel::Place CTextInputSettingModel::AddFormatToTab(int dataKind, const TextInputFormat& format) {
    // Anything other than `kCoordData` goes to the offset tab, so the index is always one of the
    // two tabs.
    const int kind = dataKind == kCoordData ? kCoordData : kOffsetData;
    return {kind, Tab(kind).Append(format)};
}

CTextInputSettingModel::Place CTextInputSettingModel::AddEdited(int tabKind, int editedKind,
                                                                const TextInputFormat& edited) {
    // The data kind chosen in the editor decides the tab, not the tab the command was started
    // from.
    return AddFormatToTab(editedKind == tabKind ? tabKind : editedKind, edited);
}

CTextInputSettingModel::Place CTextInputSettingModel::EditRow(int tabKind, int row, int editedKind,
                                                              const TextInputFormat& edited) {
    CTextInputSettingTabModel& tab = Tab(tabKind);
    // Row -1 in the result tells the caller that nothing was changed.
    if (row < 0 || row >= tab.Count()) return {tabKind, -1};
    // A changed data kind moves the format to the end of the other tab. An offset row turned into
    // coordinates, with two coordinate rows present, ends up as row 2 there.
    if (editedKind != tab.DataKind()) {
        // `edited` must not refer to a block of this tab: the removal shifts or destroys that
        // block before the format is copied.
        tab.Remove(row);
        return AddFormatToTab(editedKind, edited);
    }
    tab.Replace(row, edited);
    return {tab.DataKind(), row};
}

// The row order of a tab becomes the manager's order, which is also the order of the names offered
// by the import.
bool CTextInputSettingModel::Apply(const std::function<bool()>& save) {
    for (const CTextInputSettingTabModel& tab : m_tabs) {
        // Cleared first, because `AddFormat` only appends and the existing formats would otherwise
        // appear twice.
        m_manager.ClearFormats(tab.DataKind());
        for (const auto& block : tab.Blocks())
            m_manager.AddFormat(tab.DataKind(), block.format);
    }
    // Runs after both tabs are in the manager, so the callback can save from there. If it returns
    // false, the manager still keeps the new formats. Without a callback the result is true.
    return save ? save() : true;
}

// ---------------------------------------------------------------- editor

CTextInputSettingDlgModel::CTextInputSettingDlgModel(const CTextInputManager& manager, int dataKind,
                                                     const TextInputFormat& format)
    : m_manager(manager), m_kind(dataKind), m_format(format) {}

// Translates the format into control states; `Store` is the way back. Columns are not part of it,
// since the editor changes them in the format itself.
TextInputDlgFields CTextInputSettingDlgModel::Fields() const {
    TextInputDlgFields f;
    f.name = m_format.name;
    f.dataKindEntry = m_kind == kCoordData ? 1 : 0;
    f.delimited = m_format.fixedWidth == 0;
    f.startLine = std::to_wstring(m_format.startLine);
    f.headerOn = m_format.headerLine > 0;
    // A header line of 0 or less means none is set; the field then proposes 1 while the check box
    // stays off.
    f.headerLine = f.headerOn ? std::to_wstring(m_format.headerLine) : std::wstring(L"1");
    switch (m_format.delimiter) {
    case 0: f.delimiterButton = text_input_dlg::kTab; break;
    case 1: f.delimiterButton = text_input_dlg::kComma; break;
    // Code 2 and any unknown code both show as space.
    default: f.delimiterButton = text_input_dlg::kSpace; break;
    }
    f.contDelimiter = m_format.continuousDelimiters != 0;
    switch (m_format.quotation) {
    case L'"': f.quotationEntry = 0; break;
    case L'\'': f.quotationEntry = 1; break;
    case 0: f.quotationEntry = 2; break;
    // Another quotation character has no entry in the list, so -1 stands for no selection.
    default: f.quotationEntry = -1; break;
    }
    return f;
}

// Delimiter and quotation controls belong to the delimited layout, header controls to the
// fixed-width one. The header line number also needs its check box on. Other controls stay
// enabled.
bool CTextInputSettingDlgModel::ControlEnabled(int id, bool delimited, bool headerOn) {
    using namespace text_input_dlg;
    switch (id) {
    case kStaticFormat:
    case kTab:
    case kComma:
    case kSpace:
    case kContDelimiter:
    case kStaticQuotation:
    case kQuotation: return delimited;
    case kStaticHeader:
    case kHeaderCheck: return !delimited;
    case kHeaderLine: return !delimited && headerOn;
    default: return true;
    }
}

// One column per item in the same order, so a column index is also an item index. An item with an
// unknown code therefore still gets a column, with an empty label.
std::vector<TextInputColumn> CTextInputSettingDlgModel::Columns() const {
    std::vector<TextInputColumn> columns;
    const auto& items = m_manager.Items();
    for (const TextInputItem& item : m_format.items) {
        TextInputColumn c;
        if (item.kind >= 0 && item.kind < static_cast<int>(items.size())) {
            c.label = items[static_cast<std::size_t>(item.kind)].label;
            c.width = items[static_cast<std::size_t>(item.kind)].width;
        }
        if (ItemValueType(item.kind) != kNoValue) c.cell = item.expression;
        columns.push_back(std::move(c));
    }
    return columns;
}

void CTextInputSettingDlgModel::SetCurrentColumn(int column) {
    // An index outside the columns clears the selection, which is kept as -1.
    m_current = column >= 0 && column < ColumnCount() ? column : -1;
}

std::vector<TextInputMenuEntry> CTextInputSettingDlgModel::MenuEntries() const {
    std::vector<TextInputMenuEntry> entries;
    // The first submenu of the resource, then the items of the data kind.
    bool inFirst = false;
    for (const simstudiores::MenuEntry& e : simstudiores::LoadMenu(kColumnMenu)) {
        // An entry at depth 0 starts the first submenu and the next one ends it. Top-level entries
        // before the first submenu are passed over.
        if (e.depth == 0) {
            if (inFirst) break;
            inFirst = e.IsPopup();
            continue;
        }
        // Only direct entries of that submenu are used; nested submenus and their contents are
        // left out.
        if (!inFirst || e.depth != 1 || e.IsPopup()) continue;
        if (e.IsSeparator()) {
            // Command 0 with an empty text stands for a separator.
            entries.push_back({0, {}});
            continue;
        }
        // The text comes from the command's tip, not from the menu entry itself.
        entries.push_back({e.command, platform::WideFromUtf8(simstudiores::CommandTip(e.command))});
    }
    const auto& items = m_manager.Items();
    // These commands come from `ItemCommand`, so `AddColumn` and `RetypeColumn` can turn them back
    // into items.
    for (int item : ItemsOfDataKind(m_kind))
        entries.push_back({ItemCommand(item), item < static_cast<int>(items.size())
                                                  ? items[static_cast<std::size_t>(item)].label
                                                  : std::wstring()});
    return entries;
}

std::uint32_t CTextInputSettingDlgModel::TickedCommand(int column) const {
    // 0 means no entry is ticked, as there is no such column.
    if (column < 0 || column >= ColumnCount()) return 0;
    return ItemCommand(m_format.items[static_cast<std::size_t>(column)].kind);
}

bool CTextInputSettingDlgModel::AddColumn(std::uint32_t command) {
    const int item = ItemOfCommand(command);
    // A command that is not an item command is refused with false and changes nothing, so the
    // caller can handle it elsewhere.
    if (item < 0) return false;
    m_format.items.push_back({item, {}});
    m_current = ColumnCount() - 1;
    return true;
}

bool CTextInputSettingDlgModel::RetypeColumn(int column, std::uint32_t command) {
    const int item = ItemOfCommand(command);
    if (item < 0 || column < 0 || column >= ColumnCount()) return false;
    TextInputItem& target = m_format.items[static_cast<std::size_t>(column)];
    target.kind = item;
    // An expression survives a change between items with a value, but is dropped for one without,
    // whose column offers no way to see or edit it.
    if (ItemValueType(item) == kNoValue) target.expression.clear();
    m_current = column;
    return true;
}

void CTextInputSettingDlgModel::DeleteCurrentColumn() {
    if (m_current < 0 || m_current >= ColumnCount()) return;
    m_format.items.erase(m_format.items.begin() + m_current);
    // The column that moves up becomes current. Deleting index 2 of three columns selects index 1,
    // and deleting the only column gives -1, meaning none.
    if (m_current >= ColumnCount()) m_current = ColumnCount() - 1;
}

void CTextInputSettingDlgModel::MoveCurrentColumn(int step) {
    if (m_current < 0 || m_current >= ColumnCount()) return;
    const int to = m_current + step;
    if (to < 0 || to >= ColumnCount()) return;
    std::swap(m_format.items[static_cast<std::size_t>(m_current)], m_format.items[static_cast<std::size_t>(to)]);
    // The selection follows the moved column, so repeated steps keep moving the same one.
    m_current = to;
}

bool CTextInputSettingDlgModel::ColumnTakesExpression(int column) const {
    return column >= 0 && column < ColumnCount() &&
           ItemValueType(m_format.items[static_cast<std::size_t>(column)].kind) != kNoValue;
}

// The reference points into the format and holds only until the columns are changed.
const std::wstring& CTextInputSettingDlgModel::Expression(int column) const {
    static const std::wstring none;
    return column >= 0 && column < ColumnCount() ? m_format.items[static_cast<std::size_t>(column)].expression : none;
}

void CTextInputSettingDlgModel::SetExpression(int column, const std::wstring& text) {
    if (ColumnTakesExpression(column)) m_format.items[static_cast<std::size_t>(column)].expression = text;
}

void CTextInputSettingDlgModel::ChangeDataKind(int dataKind) {
    // Choosing the same kind again must not reach the clearing below, or the columns would be
    // lost.
    if (dataKind == m_kind || (dataKind != kOffsetData && dataKind != kCoordData)) return;
    m_kind = dataKind;
    // The items of one data kind mean nothing to the other's parser, so the columns start afresh.
    // Name, layout and line numbers are kept.
    m_format.items.clear();
    m_current = -1;
}

namespace {
// The line numbers are 32-bit: a number beyond stops at the range's end rather than wrapping round.
int ReadLine(const std::wstring& text) {
    const long value = std::wcstol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

// Takes over the controls when the editor is accepted. The columns are already in the format and
// stay as they are.
void CTextInputSettingDlgModel::Store(const TextInputDlgFields& fields) {
    m_format.name = fields.name;
    // Sets the kind without clearing the columns, so `ChangeDataKind` has to be called when the
    // user switches the kind.
    m_kind = fields.dataKindEntry == 1 ? kCoordData : kOffsetData;
    m_format.fixedWidth = fields.delimited ? 0 : 1;
    m_format.startLine = ReadLine(fields.startLine);
    switch (fields.delimiterButton) {
    case text_input_dlg::kTab: m_format.delimiter = 0; break;
    case text_input_dlg::kComma: m_format.delimiter = 1; break;
    default: m_format.delimiter = 2; break;
    }
    m_format.continuousDelimiters = fields.contDelimiter ? 1 : 0;
    switch (fields.quotationEntry) {
    case 0: m_format.quotation = L'"'; break;
    case 1: m_format.quotation = L'\''; break;
    // Entry 2 and no selection (-1) both store 0, no quotation character.
    default: m_format.quotation = 0; break;
    }
    // 0 records that the check box is off, which `Fields` reads back the same way.
    m_format.headerLine = fields.headerOn ? ReadLine(fields.headerLine) : 0;
}
