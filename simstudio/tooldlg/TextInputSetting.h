// The settings page of the text-import formats without its windows: one working list of formats per
// data kind, the format editor's copy of one format with its columns, and the page's OK, which alone
// replaces the manager's formats. Everything is edited on copies until then.
#pragma once

#include "simstudio/tooldlg/TextImport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace text_input_setting {
// What a column's value is: nothing (skipped), a whole number or a real number.
inline constexpr int kNoValue = 1, kInteger = 2, kReal = 3;
inline constexpr std::uint32_t kFirstItemCommand = 33269; // "DUMMY"; the items follow in order
inline constexpr std::uint32_t kColumnMenu = 770;
inline constexpr std::uint32_t kNewFormatName = 20645;

int ItemValueType(int item);
std::uint32_t ItemCommand(int item);
// The item of a menu command, -1 for any other command.
int ItemOfCommand(std::uint32_t command);
// The items a column of the data kind may take beside those of the menu's own entries.
std::vector<int> ItemsOfDataKind(int dataKind);

// The layout text of a format: the delimiter's for delimited text, the fixed-width one otherwise.
std::wstring LayoutText(const TextInputFormat& format);
// The labels of the items in column order, the layout and the start line.
std::wstring FormatDescription(const CTextInputManager& manager, const TextInputFormat& format);
} // namespace text_input_setting

// One tab of the page: the working copies of one data kind's formats.
class CTextInputSettingTabModel {
public:
    struct FormatBlock {
        TextInputFormat format;
        std::wstring description;
    };

    CTextInputSettingTabModel(const CTextInputManager& manager, int dataKind);

    int DataKind() const { return m_kind; }
    // Copies of the manager's formats of this kind.
    void Load();
    const std::vector<FormatBlock>& Blocks() const { return m_blocks; }
    int Count() const { return static_cast<int>(m_blocks.size()); }
    // The row of the appended format.
    int Append(const TextInputFormat& format);
    void Replace(int row, const TextInputFormat& format);
    void Remove(int row);
    // Swaps the row with the one above (-1) or below (+1): the row the format is in afterwards,
    // the row itself at either end.
    int Move(int row, int step);

private:
    const CTextInputManager& m_manager;
    int m_kind;
    std::vector<FormatBlock> m_blocks;
};

// The page: both tabs, the hand-over of a format between them, and the OK.
class CTextInputSettingModel {
public:
    // Where a format ended up: the data kind of its tab and its row.
    struct Place {
        int dataKind = text_import::kOffsetData;
        int row = -1;
    };

    explicit CTextInputSettingModel(CTextInputManager& manager);

    CTextInputSettingTabModel& Tab(int dataKind) { return m_tabs[dataKind == text_import::kCoordData ? 1 : 0]; }
    const CTextInputSettingTabModel& Tab(int dataKind) const {
        return m_tabs[dataKind == text_import::kCoordData ? 1 : 0];
    }
    void Load();

    // A new format for the add button, named and with the defaults.
    static TextInputFormat NewFormat();
    // The editor's OK on a new format from the tab of `tabKind`.
    Place AddEdited(int tabKind, int editedKind, const TextInputFormat& edited);
    // The editor's OK on the row's format: it moves to the other tab when its kind changed.
    Place EditRow(int tabKind, int row, int editedKind, const TextInputFormat& edited);
    Place AddFormatToTab(int dataKind, const TextInputFormat& format);

    // The manager's formats become the tabs' in list order; then `save` stores them in the settings
    // file. Returns what `save` returned (true without one).
    bool Apply(const std::function<bool()>& save);

private:
    CTextInputManager& m_manager;
    std::array<CTextInputSettingTabModel, 2> m_tabs;
};

// The format editor's controls by id.
namespace text_input_dlg {
inline constexpr int kTemplateId = 769;
inline constexpr int kName = 2515, kDataKind = 2422, kDelimited = 2516, kFixedWidth = 2517, kStartLine = 2518,
                     kHeaderLine = 2524, kHeaderCheck = 2522, kStartSpin = 2525, kHeaderSpin = 2526,
                     kTab = 2520, kComma = 2519, kSpace = 2118, kContDelimiter = 2521, kQuotation = 2527,
                     kColumns = 2506, kAddColumn = 1530, kDeleteColumn = 1549, kMoveLeft = 1060,
                     kMoveRight = 1059;
inline constexpr int kStaticFormat = 2512, kStaticQuotation = 2513, kStaticHeader = 2523;
} // namespace text_input_dlg

// What the editor's fields hold, as the user sees them.
struct TextInputDlgFields {
    std::wstring name;
    int dataKindEntry = 0;
    bool delimited = true;
    std::wstring startLine = L"1";
    bool headerOn = false;
    std::wstring headerLine = L"1";
    int delimiterButton = text_input_dlg::kTab;
    bool contDelimiter = false;
    int quotationEntry = 0; // -1: none selected
};

// One column of the editor's list.
struct TextInputColumn {
    std::wstring label;
    int width = 0;
    std::wstring cell;
};

// One entry of the column menu.
struct TextInputMenuEntry {
    std::uint32_t command = 0; // 0: a separator
    std::wstring label;
};

class CTextInputSettingDlgModel {
public:
    CTextInputSettingDlgModel(const CTextInputManager& manager, int dataKind, const TextInputFormat& format);

    int DataKind() const { return m_kind; }
    const TextInputFormat& Format() const { return m_format; }

    // The fields as the dialog shows them first.
    TextInputDlgFields Fields() const;
    // Whether a control is enabled for the layout and header switches.
    static bool ControlEnabled(int id, bool delimited, bool headerOn);

    // The columns in their shown order.
    std::vector<TextInputColumn> Columns() const;
    int ColumnCount() const { return static_cast<int>(m_format.items.size()); }
    int CurrentColumn() const { return m_current; }
    void SetCurrentColumn(int column);
    // The menu's own entries, then those of the data kind.
    std::vector<TextInputMenuEntry> MenuEntries() const;
    // The command ticked when the menu opens on a column (0 for none).
    std::uint32_t TickedCommand(int column) const;
    // The column menu chose `command`: a new column of that item, current.
    bool AddColumn(std::uint32_t command);
    // The context menu of `column` chose `command`: the column takes that item; an item without a
    // value loses its expression.
    bool RetypeColumn(int column, std::uint32_t command);
    void DeleteCurrentColumn();
    // Swaps the current column with its left (-1) or right (+1) neighbour, which becomes current.
    void MoveCurrentColumn(int step);
    // Whether the column's item takes an expression.
    bool ColumnTakesExpression(int column) const;
    const std::wstring& Expression(int column) const;
    void SetExpression(int column, const std::wstring& text);
    // The combo box chose another data kind: the columns go with the kind.
    void ChangeDataKind(int dataKind);

    // The OK: the format from the fields and the columns.
    void Store(const TextInputDlgFields& fields);

private:
    const CTextInputManager& m_manager;
    int m_kind;
    TextInputFormat m_format;
    int m_current = -1;
};
