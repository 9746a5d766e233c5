// The work-coordinate list of one channel without the toolkit: one row per work coordinate the
// kernel keeps under a name, one column per axis of the channel. The process settings sheet edits
// it and writes it back; the work-coordinate selection shows it read-only; set-up dialogs exchange
// its rows as axis-letter maps.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <map>
#include <string>
#include <vector>

class ProcessCalls;

// The kernel's axis kind codes.
bool IsXAxisKind(long kind);
bool IsYAxisKind(long kind);
bool IsZAxisKind(long kind);
bool IsRotaryAxisKind(long kind);

// "%.<decimals>lf" of the value.
std::wstring FormatProcessNumber(double value, int decimals);
// The leading number of the text; 0 when there is none.
double ReadProcessNumber(const std::wstring& text);
// A typed cell value: the arithmetic expression's value, else the text's leading number (0 for none).
double ParseProcessCellValue(const std::wstring& text);

// One map from axis letter to value per row, kept outside the list's window.
class WorkCoordAxisMaps {
public:
    using Map = std::map<wchar_t, double>;

    int RowCount() const { return m_rowCount; }
    void SetRowCount(int rows) { m_rowCount = rows; }
    bool HasArray() const { return m_allocated; }
    // Null without an array or for a row outside it.
    const Map* Row(int row) const;
    // Allocates the array at the first value; rows outside the row count are ignored.
    void SetValue(int row, wchar_t letter, double value);
    // Frees the array, keeps the row count.
    void Clear();

private:
    int m_rowCount = 0;
    bool m_allocated = false;
    std::vector<Map> m_maps;
};

class ProcessCoordModel {
public:
    static constexpr int kMaxAxes = 9;

    struct Axis {
        long kind = 0;
        wchar_t letter = 0;
        long type = 0;
        wchar_t additional = 0;
        std::wstring header;
    };
    struct Row {
        long number = 0;
        std::wstring numberText;
        std::wstring name;
        std::vector<std::wstring> values; // one per axis column
    };

    ProcessCoordModel(ProcessCalls& kernel, long channel, bool readOnly, int decimals);

    // The rows from the kernel's numbers, the axes, then LoadRows.
    void Load();
    // Axis descriptors and every row's name and values from the kernel; empties the copy buffer.
    void LoadRows();

    long Channel() const { return m_channel; }
    bool ReadOnly() const { return m_readOnly; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int AxisCount() const { return static_cast<int>(m_axes.size()); }
    const std::vector<Axis>& Axes() const { return m_axes; }
    const Row& RowAt(int row) const { return m_rows[row]; }

    // Column 0 the name, column k the value of axis k - 1; empty outside.
    std::wstring CellText(int row, int column) const;
    bool CellEditable(int column) const { return !m_readOnly && column >= 1 && column <= AxisCount(); }
    // The typed text stored in the number format; false when nothing changed (read-only, outside).
    bool EditCell(int row, int column, const std::wstring& text);

    // Context commands on the selected rows (display order); each gives true when values changed.
    bool ClearRows(const std::vector<int>& selected);
    void CopyRow(const std::vector<int>& selected);
    bool CanPaste() const { return !m_copyBuffer.empty(); }
    bool PasteRows(const std::vector<int>& selected);
    // The chosen work position into the X, Y and Z columns of the selected rows.
    bool SetWorkPosition(const std::vector<int>& selected, double x, double y, double z);
    // The names of the selected rows, each followed by a blank.
    std::wstring SelectionLabel(const std::vector<int>& selected) const;

    void SaveToKernel();
    // Channel, number, name and values by axis kind of the selected row (-1: none) into the pack.
    void GetSelection(tagGUIPackParams* pack, int selectedRow) const;
    // The values of the pack's position block into the row whose number is int slot 0.
    void SetRowFromPack(const tagGUIPackParams* pack);
    void SetRowFromAxisMap(int row, const WorkCoordAxisMaps::Map& map);
    void LoadFromAxisMaps(const WorkCoordAxisMaps& maps);
    void StoreToAxisMaps(WorkCoordAxisMaps& maps) const;

    // Column widths at the first sizing: column 0, then each axis column.
    static std::vector<int> ColumnWidths(int listWidth, int scrollBarWidth, int axisCount);

private:
    void FillAxisPack(tagGUIPackParams& pack) const;
    bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }

    ProcessCalls& m_kernel;
    long m_channel;
    bool m_readOnly;
    int m_decimals;
    std::vector<long> m_numbers;
    std::vector<Axis> m_axes;
    std::vector<Row> m_rows;
    std::vector<std::wstring> m_copyBuffer;
};
