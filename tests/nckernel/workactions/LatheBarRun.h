#pragma once

// Turning runs on a bar: the outer right-hand insert most lathe tests mount, and the bar of diameter
// 40 and length 100 they turn.

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

#include <gtest/gtest.h>

#include <string>

// The turning-tool dialog's default outer tool, setting angle 180: a square insert of side 12.7 and
// nose 0.8, nose direction 4, right hand (it turns toward the chuck).
inline constexpr const char* kRightHandOuterTool = "T1 180 4 RIGHTBITE OUTERCUT 4 90 30 25 100 12 30 S 12.7 0.8\r\n";

// Loads the tool file `path` and mounts its T1, bite shape built, on channel 0; null when it is missing.
inline tagToolList* MountTurningTool(const std::wstring& path) {
    EXPECT_EQ(LoadToolFile(0, path.c_str(), false), 0);
    tagToolList* t = qxlGetToolList(ToolChannelMagazine(0), 1, L'T');
    EXPECT_NE(t, nullptr);
    if (t == nullptr) return nullptr;
    t->biteshape = qxlCreateBiteShape();
    EXPECT_EQ(qxlBuildBiteShape(t->biteshape, 0, 0, t), 0);
    GetToolChannel(0)->current.tool = t;
    return t;
}

// Work 0's stock becomes the bar from Z end-100 to Z end on the fineness `level`; its volume.
inline double BuildLatheBar(int32_t level, double end = 0) {
    slSetPrimitiveAttr(0, 0, end - 100, 0);
    tagfacets* bar = slCylinderFacets(40, 100);
    slSetPrimitiveAttr(0, 0, 0, 0);
    WorkShapeRecord shape;
    shape.shapeCode = 1;
    shape.precisionLevel = level;
    shape.facets = bar;
    EXPECT_EQ(GetKernelStockHooks().buildFromWork(0, &shape), 0);
    slDestroyFacets(bar);
    QXLstock* stock = GetStockSlot(0);
    return stock != nullptr ? slVolumeBass(stock->bass) : 0;
}
