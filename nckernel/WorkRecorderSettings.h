#pragma once

// The work recorder's settings, the head of the recorder that the GUI API copies out, and one stored
// record as the GUI API copies it out.

#include <cstdint>
#include <set>
#include <string>

struct QxWorkRecorderSettings {
    int32_t on = 0;
    int32_t triggers = 1;       // 0x1 tool change, 0x2 subprogram end, 0x4 program end
    int32_t subprogramMode = 0; // 0 called from the main program, 1 every subprogram, 2 the listed ones
    std::set<std::wstring> subprograms; // the listed subprograms, ascending
};

struct QxWorkRecord {
    std::wstring workFiles; // file names without folder, joined with ","
    std::wstring mainProgramName;
    int64_t programPos = -1;
};
