// The outline of the turning tools without a standard shape (kinds 80011 and 80111): the 45 points of
// the turning dialog's grid, one of them marked, with the grid's cells and its context menu's commands.
// The kernel places the kind's holder values after the marked point.
#pragma once

#include "simstudio/tooldlg/ToolTurnModel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr long kOutlineKind = 80011, kDxfOutlineKind = 80111;

class ToolTurnOutline {
public:
    using Rows = std::array<QXTOOLUDEFDATA, kTurnOutlinePoints>;

    // Works on the dialog's rows; kind 80111's first point is fixed.
    ToolTurnOutline(Rows& rows, long kind) : m_rows(rows), m_kind(kind) {}

    // Column 0 the row number from 1, columns 1 to 3 z, x and r in the number format.
    std::wstring CellText(int row, int column, int decimals) const;
    bool Marked(int row) const { return Valid(row) && m_rows[static_cast<std::size_t>(row)].mark != 0; }
    // -1 when no row carries the mark.
    int MarkedRow() const;
    // False for the fixed first point of a drawing's outline.
    bool RowEnabled(int row) const { return Valid(row) && !(m_kind == kDxfOutlineKind && row == 0); }
    // A typed value, rounded to the shown decimals: column 1 z, 2 x, 3 r.
    bool EditCell(int row, int column, const std::wstring& text, int decimals);
    // A click on a row's check box: the mark moves there. True when the rows changed; previous gets
    // the row that lost the mark (-1 for none).
    bool ClickCheck(int row, int column, bool onBox, int& previous);

    bool Enabled(int command, const std::vector<int>& selected, bool clipboardHasText) const;
    // One line per selected row: mark, tab, x, tab, z, tab, r, "\r\n".
    std::wstring RowsToText(const std::vector<int>& selected, int decimals) const;
    // The commands, each over the selected rows (ascending); true when the rows changed.
    bool Cut(const std::vector<int>& selected, int decimals, std::wstring& text);
    bool Paste(const std::vector<int>& selected, const std::wstring& text);
    bool Clear(const std::vector<int>& selected);
    bool Insert(const std::vector<int>& selected);
    bool Delete(const std::vector<int>& selected);
    // The kernel's 45 (x, z, r) triples of a drawing with the index of its marked point.
    void TakeDxfPoints(const double* values, long marked);

private:
    bool Valid(int row) const { return row >= 0 && row < kTurnOutlinePoints; }
    QXTOOLUDEFDATA& At(int row) { return m_rows[static_cast<std::size_t>(row)]; }
    const QXTOOLUDEFDATA& At(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    void ClearMarks();

    Rows& m_rows;
    long m_kind;
};
