// The main frame's hold on the one processing-optimisation dialog; a dialog still open when the
// frame goes is destroyed with it.
#pragma once

class CProcessingOptimize;

struct ProcessingOptimizeSlot {
    ProcessingOptimizeSlot() = default;
    ProcessingOptimizeSlot(const ProcessingOptimizeSlot&) = delete;
    ProcessingOptimizeSlot& operator=(const ProcessingOptimizeSlot&) = delete;
    ~ProcessingOptimizeSlot();
    CProcessingOptimize* dialog = nullptr;
};
