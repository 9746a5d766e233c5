// Section view of the stock: the cutting plane is stored in the grid frame, with its axis and side
// re-expressed in the stock's own axes when the posture maps the world axis onto one of them.
#include "cutsolid/slbassanalysis.h"

#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {
constexpr long kAxisX = 601, kAxisY = 602, kAxisZ = 603;
constexpr double kAxisTolerance = 1e-10;
} // namespace

bool slConvertAxisBassViewSec(const SLbass* bass, long axis, long side, long& outAxis, long& outSide) {
    if (!bass) return false;
    qxpos d{0, 0, 1};
    if (axis == kAxisX)
        d = qxpos{1, 0, 0};
    else if (axis == kAxisY)
        d = qxpos{0, 1, 0};
    if (side != 0) d = qxpos{-d.x, -d.y, -d.z};
    const qxpos e = slMultiM4x4(d, &bass->mPostureInv);
    const bool x0 = std::fabs(e.x) <= kAxisTolerance, y0 = std::fabs(e.y) <= kAxisTolerance,
               z0 = std::fabs(e.z) <= kAxisTolerance;
    if (y0 && z0) {
        outAxis = kAxisX;
        outSide = e.x <= 0 ? 1 : 0;
    } else if (x0 && z0) {
        outAxis = kAxisY;
        outSide = e.y <= 0 ? 1 : 0;
    } else if (x0 && y0) {
        outAxis = kAxisZ;
        outSide = e.z <= 0 ? 1 : 0;
    } else {
        return false;
    }
    return true;
}

void slSetBassViewSec(SLbass* bass, int mode, int axis, const qxpos& point, long side, int flag) {
    if (!bass || !bass->pExt || !bass->pExt->pViewSec) return;
    qxpos p{0, 0, point.z};
    if (axis == kAxisX)
        p = qxpos{point.x, 0, 0};
    else if (axis == kAxisY)
        p = qxpos{0, point.y, 0};
    qxpos q = slMultiM4x4(p, &bass->mMcInv);
    q.x -= bass->BassOriginInWorld.x;
    q.y -= bass->BassOriginInWorld.y;
    q.z -= bass->BassOriginInWorld.z;
    long outAxis = axis, outSide = side;
    if (!slConvertAxisBassViewSec(bass, axis, side, outAxis, outSide)) {
        outAxis = axis;
        outSide = side;
    }
    BassViewSec& v = *bass->pExt->pViewSec;
    v.mode = mode;
    v.axis = static_cast<int32_t>(outAxis);
    v.point = q;
    v.side = static_cast<int32_t>(outSide);
    v.flag = flag;
}
