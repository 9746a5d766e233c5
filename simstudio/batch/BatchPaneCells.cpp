/*
 * Answers the list's row and cell queries straight from the runner's commands, with the row count
 * also serving as the bounds check for a cell.
 */
#include "simstudio/batch/BatchPaneCells.h"

#include "simstudio/batch/BatchCommand.h"
#include "simstudio/batch/QxBatch.h"

#include <algorithm>
#include <stdexcept>

std::size_t BatchPaneRowCount(const CQxBatch* runner) {
    return runner ? runner->CommandCount() : 0;
}

BatchPaneCell BatchPaneCellInfo(const CQxBatch* runner, std::size_t row, int column) {
    // A null runner has zero rows, so every row is refused here before the runner is dereferenced.
    if (row >= BatchPaneRowCount(runner))
        throw std::invalid_argument("batch pane row outside the command list");
    const QXBATCH::CBCommand& command = runner->Command(row);
    BatchPaneCell cell;
    switch (column) {
    case 0:
        cell.image = command.DisplayState();
        cell.tip = command.MessageText();
        break;
    case 1:
        // Position in the list, row 0 giving "1"; the command's own LineNumber() is not consulted.
        cell.text = std::to_wstring(row + 1);
        break;
    case 2:
        cell.text = command.LineText();
        // Works on the cell's copy, so the command's line keeps its tabs.
        std::replace(cell.text.begin(), cell.text.end(), L'\t', L' ');
        cell.tip = cell.text;
        break;
    default:
        break;
    }
    return cell;
}
