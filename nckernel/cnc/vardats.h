#pragma once

// The interpreter's macro value: one variable's state, value, name and attribute word.

#include <cstdint>

struct vardats {
    int16_t state = 0; // 0 vacant, otherwise the kind of the value (1 a number)
    double value = 0.0;
    wchar_t name[16] = {}; // OSP named variables
    int16_t attribute = 0; // carries the integer flag
};
