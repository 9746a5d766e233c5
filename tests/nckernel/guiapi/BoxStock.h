#pragma once

// A box stock built into a stock slot through the kernel's stock hook.

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/KernelStockHooks.h"

namespace stockslots {

// A box of x by y by z with its lowest corner at the given point, built into the slot through hook 3.
inline long BuildBoxAt(long slot, qxpos corner, double x, double y, double z, int level) {
    slSetPrimitiveAttr(corner.x, corner.y, corner.z, 0);
    tagfacets* box = slBoxFacets(x, y, z);
    slSetPrimitiveAttr(0, 0, 0, 0);
    WorkShapeRecord shape;
    shape.shapeCode = 1;
    shape.precisionLevel = level;
    shape.facets = box;
    const long r = GetKernelStockHooks().buildFromWork(slot, &shape);
    slDestroyFacets(box);
    return r;
}

} // namespace stockslots
