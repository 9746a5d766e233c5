// Working buffer of one triangle of the board rasteriser (a stack local, ~29 KB).
#pragma once

#include <cstdint>

#include "cutsolid/stock/bassshader.h"

enum class ShadeFacing { Up, Down, Wall };
enum class ShadeSide { Ps, Ms, None };

struct ShadeIVertex {
    int32_t x, y, z;
};

struct ShadeBuffer {
    int32_t count;
    int32_t column[BassShader::kBatch];
    int32_t row[BassShader::kBatch];
    int32_t z[BassShader::kBatch];
    int32_t w[BassShader::kBatch];
    tagNrm8x2s rec[BassShader::kBatch];

    // Triangle as set up by ShadeTriangle (plan sub-steps and Z levels) with its vertex normals.
    ShadeIVertex iv[3];
    qxpos nv[3];
    uint8_t colour;
    uint8_t curved;
    ShadeFacing facing;
    ShadeSide side;
    uint8_t board; // 0x80 on the X-board pass, 0 on the Y-board pass
};
