// What the batch pane's virtual list shows, without the list: the pane keeps no copy of the
// commands and asks the runner for every cell it paints, so a state change shows at the next paint.
#pragma once

#include <cstddef>
#include <string>

class CQxBatch;

struct BatchPaneCell {
    std::wstring text;
    std::wstring tip;
    int image = -1; // the display state image; -1 none
};

// Rows of the list: the runner's commands, none without a runner.
std::size_t BatchPaneRowCount(const CQxBatch* runner);

// Column 0: state image and the command's message as tip; 1: the line number; 2: the line text,
// tabs shown as spaces, also as tip. Other columns stay empty. A row outside the runner's list
// throws std::invalid_argument.
BatchPaneCell BatchPaneCellInfo(const CQxBatch* runner, std::size_t row, int column);
