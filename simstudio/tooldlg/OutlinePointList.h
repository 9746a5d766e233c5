// The rows of a user-drawn outline as the holder and user-defined tool pages edit them: a fixed
// number of points (x, z, corner radius), their cells, the context menu's commands and the point
// buffer through which the kernel receives and returns outlines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One row of a user-drawn outline: a mark, then x, z and an arc radius.
struct QXTOOLUDEFDATA {
    std::int16_t mark = 0;
    double x = 0, z = 0, r = 0;
};

// Commands of the list's context menu.
namespace outline_cmd {
inline constexpr int kInsert = 33189, kClear = 33190, kCut = 33191, kCopy = 33192, kPaste = 33193,
                     kDelete = 33194;
} // namespace outline_cmd

// Whether the context menu offers the command for the selected rows (ascending) of a list of `rows`
// rows: cut and copy need consecutive rows, paste clipboard text, insert a selection without the last
// row; clear and delete are always offered, anything else never.
bool OutlineCommandEnabled(int command, const std::vector<int>& selected, bool clipboardHasText, int rows);

// The kernel's import of an outline from one layer of a DXF drawing. Defaults: no kernel.
class OutlineDxfCalls {
public:
    virtual ~OutlineDxfCalls() = default;
    virtual long guiBeginGetPosDXF(long /*maxElements*/) { return 0; }
    virtual long guiReadDxfFile(const wchar_t* /*path*/) { return -1; }
    virtual long guiGetMaxLayerCnt() { return 0; }
    virtual long guiGetLayerName(long /*index*/, wchar_t* /*name*/) { return -1; }
    virtual long guiLoadDxfPosForTool(long /*kind*/, long /*layer*/) { return -1; }
    virtual long guiGetDxfPos(double* /*values*/, long /*count*/, long* /*index*/, long /*kind*/) { return -1; }
    virtual long guiEndGetPosDXF() { return 0; }
};

class OutlinePointList;

// Replaces the rows by the outline of a layer of the drawing at path, read for the tool kind with at
// most maxElements drawing elements: every mark 0, the rows after the drawing's points empty. The
// layer is 0 unless chooseLayer is given and picks one. When the kernel refuses the drawing, its
// messages are shown and the rows stay as they were; false then.
bool ImportOutlineDxf(OutlineDxfCalls& kernel, OutlinePointList& rows, long kind, long maxElements,
                      const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer,
                      const std::function<void()>& showMessages);

class OutlinePointList {
public:
    explicit OutlinePointList(int rows);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<QXTOOLUDEFDATA>& Rows() const { return m_rows; }

    // Row k takes x, z, r from doubles 3k to 3k+2 of a buffer of 3 * rows doubles; marks stay.
    void UnpackPoints(const double* buffer);
    // The buffer cleared, then filled up to the first row on the axis (x 0, z not); empty rows stay 0.
    // The number of doubles covered.
    int PackPoints(double* buffer) const;

    // Column 0 the row number from 1, columns 1 to 3 x, z and r in the number format.
    std::wstring CellText(int row, int column, int decimals) const;
    // A typed value, rounded to the shown decimals; false outside the editable cells.
    bool EditCell(int row, int column, const std::wstring& text, int decimals);

    // Which commands the menu offers for the selected rows (ascending).
    bool Enabled(int command, const std::vector<int>& selected, bool clipboardHasText) const;
    // One line per selected row: x, tab, z, tab, r, "\r\n".
    std::wstring RowsToText(const std::vector<int>& selected, int decimals) const;
    // The commands; true when the rows changed. Cut hands back the text it took.
    bool Cut(const std::vector<int>& selected, int decimals, std::wstring& text);
    bool Paste(const std::vector<int>& selected, const std::wstring& text);
    bool Clear(const std::vector<int>& selected);
    bool Insert(const std::vector<int>& selected);
    bool Delete(const std::vector<int>& selected);

private:
    bool Valid(int row) const { return row >= 0 && row < RowCount(); }
    std::vector<QXTOOLUDEFDATA> m_rows;
};
