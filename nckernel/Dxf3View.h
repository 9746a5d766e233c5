#pragma once

// The DXF display's three-view drawing: one layer on each of up to five planes around the work (the
// top and the four sides), each plane placed by its base circle and moved by the user's offset.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

struct NCKERNEL_API qxDxfPlaneDraw {
    qxDxfPlaneDraw();
    virtual ~qxDxfPlaneDraw();

    tagSLm4x4s placement; // from the base circle and the work's box
    tagSLm4x4s offset;    // from the translation
    double rotation[3] = {0, 0, 0};
    qxpos translation{0, 0, 0};
    uint8_t show = 0;
    int32_t layer = -1;
};

struct NCKERNEL_API qxDxf3ViewDraw {
    // 0 the top at the work's maximum Z; 1 minimum Y, 2 maximum X, 3 maximum Y, 4 minimum X.
    enum DxfPlane : int32_t { kTop = 0, kFront = 1, kRight = 2, kBack = 3, kLeft = 4, kPlaneCount = 5 };

    qxDxf3ViewDraw();
    virtual ~qxDxf3ViewDraw();

    // The first plane showing the layer; -1 for a negative layer or none.
    int32_t GetPlane(int32_t layer) const;
    // Places plane k around work 0 with its base circle's centre c (layer coordinates) at the plane's
    // origin; the top plane ignores c. 0.
    long SetPlaneMc(DxfPlane k, const qxpos& c);

    qxDxfPlaneDraw planes[kPlaneCount];
    double baseCircleDiameter = 0.5;
    int32_t baseCircleColour = 1;
};
