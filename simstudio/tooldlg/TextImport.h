// The text import of tool offsets and work coordinates: the one manager of the user's import formats
// with the keyword tables that name their codes, the import command, and the row parsers that turn
// a file's lines into D and H offsets or work-coordinate rows.
#pragma once

#include "simstudio/settings/TextInputFormats.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ToolOffsetCalls;

namespace text_import {
inline constexpr int kOffsetData = 0;
inline constexpr int kCoordData = 1;
enum Item {
    kDummy = 0,
    kOffsetNumber,
    kOffsetLength,
    kOffsetDia,
    kCoordNumber,
    kFirstAxis, // X; then Y Z A B C U V W
};
inline constexpr int kItemCount = 14;
// The file kind of the open dialog, and the texts of the import.
inline constexpr int kFileKind = 18;
inline constexpr std::uint32_t kFormatLabel = 2509;
inline constexpr std::uint32_t kDoneMessage = 40083;
inline constexpr std::uint32_t kFailedMessage = 40084;
} // namespace text_import

// One row parser: the import hands it the columns of each line.
class CTextInput {
public:
    virtual ~CTextInput() = default;
    virtual void TakeColumn(const TextInputItem& /*item*/, const std::wstring& /*text*/) {}
    // Whether the row was taken.
    virtual bool EndRow() { return false; }
    virtual void Finish() {}

    // The rows taken; -1 when the layout is neither 0 nor 1 or the file cannot be opened.
    long ReadFile(const std::wstring& path, const TextInputFormat& format);

    // A field's number ("%ld" or "%lf" at its start, after white space), put through the item's
    // expression with X the number; false leaves the column unread.
    bool ParseInteger(const TextInputItem& item, const std::wstring& text, long& value) const;
    bool ParseReal(const TextInputItem& item, const std::wstring& text, double& value) const;

protected:
    // The variable of item expressions.
    std::wstring m_strVariable = L"X";

private:
    bool ApplyExpression(const TextInputItem& item, double& value) const;
};

// D and H offsets into a channel's tool list, filed after the whole file was read.
class CTextInputOffset : public CTextInput {
public:
    struct OffsetData {
        int flags = 0; // bit 0 number, bit 1 length, bit 2 diameter
        long number = 0;
        double length = 0;
        double diameter = 0;
    };
    CTextInputOffset(ToolOffsetCalls& kernel, long channel) : m_kernel(kernel), m_nChannel(channel) {}

    void TakeColumn(const TextInputItem& item, const std::wstring& text) override;
    bool EndRow() override;
    void Finish() override;
    const std::vector<OffsetData>& Rows() const { return m_rows; }

private:
    // One offset into the kernel: false when it refused the entry.
    bool Store(long kind, long number, unsigned long flag, int slot, double value);

    ToolOffsetCalls& m_kernel;
    long m_nChannel;
    OffsetData m_row;
    std::vector<OffsetData> m_rows;
};

// The list that receives imported work-coordinate rows (the process settings' list of a channel).
class TextImportCoordTarget {
public:
    virtual ~TextImportCoordTarget() = default;
    // The values by axis letter go into row `row`; a row beyond the list changes nothing.
    virtual void SetRowValues(long row, const std::map<wchar_t, double>& values) = 0;
};

class CTextInputCoord : public CTextInput {
public:
    explicit CTextInputCoord(TextImportCoordTarget* target) : m_pTarget(target) {}
    void TakeColumn(const TextInputItem& item, const std::wstring& text) override;
    bool EndRow() override;

private:
    TextImportCoordTarget* m_pTarget;
    long m_nRow = -1;
    std::map<wchar_t, double> m_values;
};

// What the import command asks of the program's windows.
class TextImportHost {
public:
    virtual ~TextImportHost() = default;
    // The open-file dialog of the file kind with a choice list under the label holding the names,
    // the first preselected: false when cancelled, else the first chosen file and the chosen entry.
    virtual bool ChooseFile(int fileKind, std::uint32_t label, const std::vector<std::wstring>& names,
                            std::wstring& path, int& chosen) = 0;
    // A message box of the string: error icon, else information.
    virtual void Message(std::uint32_t stringId, bool error) = 0;
};

class CTextInputManager : public TextInputFormatStore {
public:
    struct InfoElm {
        std::wstring label;
        std::wstring key;
    };
    struct ItemInfoElm {
        std::wstring label;
        std::wstring key;
        int width = 0;
    };

    void BuildTables();
    void AddFormat(int kind, const TextInputFormat& format) override;
    void ClearFormats(int kind) override;
    const std::vector<TextInputFormat>& Formats(int kind) const override;

    // The import command: the rows taken, 0 when the user cancelled, -1 on failure.
    long Import(int kind, CTextInput& parser, TextImportHost& host) const;

    const std::vector<InfoElm>& DataKinds() const { return m_kinds; }
    const std::vector<InfoElm>& Delimiters() const { return m_delimiters; }
    const std::vector<ItemInfoElm>& Items() const { return m_items; }

private:
    std::vector<TextInputFormat> m_formats[2];
    std::vector<InfoElm> m_kinds;
    std::vector<InfoElm> m_delimiters;
    std::vector<ItemInfoElm> m_items;
};

// The application's one manager, from start-up to exit; null before and after.
extern CTextInputManager* g_pTextInputManager;
