#include "nckernel/motion/ToolAxisShift.h"

ToolAxisShiftState& GetToolAxisShiftState() {
    static ToolAxisShiftState state;
    return state;
}
