// The work-position choice without its window: one row per stock with its zero point and the centres
// of its top and bottom faces, the point kind the list shows, and the chosen row's point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using WorkPosPoint = std::array<double, 3>;

struct WorkPosRow {
    WorkPosPoint zero{};
    WorkPosPoint top{};
    WorkPosPoint bottom{};
    std::wstring name;
    long id = 0;
};

// The kernel's exports the choice reads; the default bodies behave like a kernel without stocks.
class WorkPosCalls {
public:
    virtual ~WorkPosCalls() = default;
    virtual long WorkCount() { return 0; }
    // The zero point, name and id of every stock, at most eight.
    virtual std::vector<WorkPosRow> WorkRecords(long /*count*/) { return {}; }
    // The face centre's offset from the stock's zero point (top 1, bottom 0).
    virtual WorkPosPoint CentreDiff(long /*id*/, long /*top*/) { return {0, 0, 0}; }
    // The stock's height at X, Y: the Z the kernel leaves in the point.
    virtual double ZHeight(double /*x*/, double /*y*/) { return 0; }
};

class WorkPosModel {
public:
    // Point kinds: 0 zero point, 1 top centre, 2 bottom centre.
    static constexpr int kZero = 0, kTop = 1, kBottom = 2;

    explicit WorkPosModel(int decimals) : m_decimals(decimals) {}

    // The rows from the kernel, unless the caller gave its own (rows-given flag).
    void OnInitDialog(WorkPosCalls& kernel);
    // Column 0 the name, 1 to 3 X, Y, Z of the row's point of the current kind.
    std::wstring CellText(long row, int column) const;
    // True when the kind changed (the list is fetched again).
    bool OnKindChange(int kind);
    // OK: the selected row's point of the current kind; without a selection the result is kept.
    void OnOK(long selectedRow);
    // The widths of the name column and of each coordinate column for a list of that width.
    static std::array<int, 2> ColumnWidths(int listWidth, int scrollBarWidth, bool rowsFit);

    std::wstring m_strLabel;
    WorkPosPoint m_result{};
    std::vector<WorkPosRow> m_rows;
    std::uint32_t m_bRowsGiven = 0;
    int m_nKind = kTop;
    long RowCount() const { return static_cast<long>(m_rows.size()); }

private:
    const WorkPosPoint& PointOf(const WorkPosRow& row) const;
    int m_decimals;
};
