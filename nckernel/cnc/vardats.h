#pragma once

// The interpreter's macro value: one variable's state, value, name and attribute word.

#include <cstdint>

struct vardats {
    int16_t state = 0; // 0 null (vacant), 1 holds a value
    double value = 0.0;
    wchar_t name[16] = {}; // OSP named variables
    uint16_t attribute = 0;
};
