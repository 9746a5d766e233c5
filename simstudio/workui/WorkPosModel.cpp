/*
 * Builds one row for each stock and picks from it the point of the current kind, which both the
 * cell texts and the final result use. OnInitDialog must run before the list is filled, since it
 * fetches the rows and sets the kind to the zero point.
 */
#include "simstudio/workui/WorkPosModel.h"

#include "simstudio/workui/SetWrkJigPage.h"

#include <algorithm>

void WorkPosModel::OnInitDialog(WorkPosCalls& kernel) {
    if (!m_bRowsGiven) {
        const long count = std::clamp(kernel.WorkCount(), 0L, 8L);
        m_rows = kernel.WorkRecords(count);
        if (m_rows.size() > static_cast<std::size_t>(count)) m_rows.resize(static_cast<std::size_t>(count));
        for (WorkPosRow& row : m_rows) {
            const WorkPosPoint top = kernel.CentreDiff(row.id, 1);
            const WorkPosPoint bottom = kernel.CentreDiff(row.id, 0);
            for (std::size_t k = 0; k < 3; ++k) {
                // The kernel gives offsets: a zero point Z of 10 and a top offset of 25 make 35.
                row.top[k] = row.zero[k] + top[k];
                row.bottom[k] = row.zero[k] + bottom[k];
            }
        }
    }
    m_nKind = kZero;
}

const WorkPosPoint& WorkPosModel::PointOf(const WorkPosRow& row) const {
    return m_nKind == kTop ? row.top : m_nKind == kBottom ? row.bottom : row.zero;
}

std::wstring WorkPosModel::CellText(long row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    const WorkPosRow& r = m_rows[static_cast<std::size_t>(row)];
    if (column == 0) return r.name;
    if (column >= 1 && column <= 3) return WjLengthText(PointOf(r)[static_cast<std::size_t>(column - 1)], m_decimals);
    return {};
}

bool WorkPosModel::OnKindChange(int kind) {
    if (kind == m_nKind) return false;
    m_nKind = kind;
    return true;
}

void WorkPosModel::OnOK(long selectedRow) {
    if (selectedRow >= 0 && selectedRow < RowCount()) m_result = PointOf(m_rows[static_cast<std::size_t>(selectedRow)]);
}

std::array<int, 2> WorkPosModel::ColumnWidths(int listWidth, int scrollBarWidth, bool rowsFit) {
    int w = listWidth - 4;
    if (!rowsFit) w -= scrollBarWidth;
    // The name column takes the division's remainder so that the widths add up: 300 wide with a 17
    // bar leaves 279, giving 81 and three times 66.
    int name = (w - 80) % 3 + 80;
    if (name >= w) name = 80;
    return {name, (w - 80) / 3};
}
