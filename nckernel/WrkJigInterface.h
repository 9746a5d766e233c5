#pragma once

// The kernel's exchange record of one work, jig or chuck item: the GUI API, batch commands and the
// project file read and write items only through it.

#include <cstdint>

inline constexpr int kWorkNameLen = 16;
inline constexpr int kWorkPathLen = 260;

// The exchange record; a caller clears it before filling it.
struct tagWrkJigInterface {
    int32_t id = 0;
    wchar_t name[kWorkNameLen] = {};
    double pos[3] = {};
    double rot[3] = {};
    uint32_t col = 0;
    uint8_t block[128] = {};
    int32_t wud = 0;
    int32_t form = 0;
    double param[13] = {};
    wchar_t path[kWorkPathLen] = {};
    uint16_t donot_collisioncheck = 0;
    wchar_t wrkfile[kWorkPathLen] = {};
    uint16_t hasWrkfile = 0;
    int32_t chucktype = 0;
    double prec = 0;
    int32_t fineness = 0;
    uint16_t donotcut = 0;
    uint16_t vmstl = 0;
    wchar_t vmstlpath[kWorkPathLen] = {};
    double vmdiff[3] = {};
    uint16_t clamp = 0;
    double clampval = 0;
    int32_t jawform = 0;
    double jawparam[13] = {};
    wchar_t jawpath[kWorkPathLen] = {};

    // Jig default name and colour; the shape is left as it is.
    long SetDefaultName();
};
