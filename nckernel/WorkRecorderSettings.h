#pragma once

// The work recorder's settings as the GUI API copies them out.

#include <cstdint>
#include <set>
#include <string>

struct QxWorkRecorderSettings {
    int32_t onFlag = 0;
    int32_t triggerBits = 0;      // 0x1 tool change, 0x2 subprogram end, 0x4 program end
    int32_t subprogramKind = 0;   // 0 called from the main program, 1 every subprogram, 2 the listed ones
    std::set<std::wstring> names; // the listed subprograms, ascending
};
