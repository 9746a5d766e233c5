#pragma once

// The kernel's record of one work, jig or chuck item, as the GUI API hands it out and takes it back.
// Users clear it completely before the kernel fills it.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct tagWrkJigInterface {
    int32_t itemId;   // -1 marks a free record in the callers' arrays
    wchar_t name[16]; // terminator included
    qxpos pos;
    qxpos rot;    // degrees about X, Y, Z
    uint32_t col; // RGB, red in the low byte
    wchar_t comment[64];
    int32_t setupNo;   // set-up entry 0-3 holding the item
    int32_t shapeKind; // 8451 box, 8706 bar, 11266 bar X, 11522 bar Y, 11904 STL; bit 0x80: from a file
    double params[13];
    wchar_t path[260];
    int16_t noCollisionCheck;
    wchar_t stockFile[260];
    int16_t fromFile;
    int32_t innerChucking; // 0 outer, 1 inner
    double precision;
    double bufferSize;
    int32_t fineness;
    int16_t noCut;
    int16_t useVmStl;
    wchar_t vmStlPath[260];
    qxpos vmOffset;
    int16_t clamp;
    double clampValue;
    int32_t jawShapeKind;
    double jawParams[13];
    wchar_t jawPath[260];
};
