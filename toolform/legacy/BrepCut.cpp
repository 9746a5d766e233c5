// Straight-move milling cuts of a B-rep stock: the move is classified and its volume built (a column
// along the tool axis, the stretched tool across it), subtracted from the stock with the drift retry,
// and the holder checked against the stock along the move.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/legacy/BrepToolMove.h"
#include "toolform/qxlbrepcut.h"
#include "toolform/qxltmf.h"
#include "toolform/toolform.h"

namespace {

constexpr long kHolderFirst = 0x800;
constexpr long kHolderSecond = 0x1000;

// Types that a move up along the axis can cut with: those wider somewhere above the tip.
bool CutsRetracting(int32_t type) {
    return type == kToolTslot || type == kToolBullnose || type == kToolTapered || type == kToolTslot2 ||
           type == kToolBackBore;
}

// The volume and the facts of its move that the holder check reads.
long BuildVolume(tagBreps* volume, tagToolList* tool, long mode, qxpos start, qxpos end, int64_t attribute,
                 const tagSLm4x4s* toolMatrix, const tagSLm4x4s* toToolMatrix, int* moveClass = nullptr) {
    if (tool == nullptr || tool->shape == nullptr) return -1001;
    // A volume placed at a point that is not a number has no vertex that could be cut with.
    for (double v : {start.x, start.y, start.z, end.x, end.y, end.z})
        if (!std::isfinite(v)) return -1001;
    tagSLm4x4s I;
    slM4x4pReset(&I);
    const bool both = toolMatrix != nullptr && toToolMatrix != nullptr;
    legacybrep::BrepToolMove plan;
    const long rc = legacybrep::PlanBrepToolMove(*tool, {end.x - start.x, end.y - start.y, end.z - start.z},
                                                 both ? *toolMatrix : I, both ? *toToolMatrix : I, plan);
    if (rc < 0) return rc;
    if (moveClass != nullptr) *moveClass = plan.moveClass;
    if ((mode & 1) == 0) return 0;
    if (volume == nullptr) return -201;
    if (plan.moveClass == -1 && !CutsRetracting(tool->type)) return 0;
    slResetBrep(volume);
    long built = 0;
    if (plan.moveClass == 0) {
        built = legacybrep::BuildStretchedVolume(*tool->shape, plan, start, end, volume);
    } else {
        // Along the axis: a column from the lower end of the move, as long as the move plus the tool.
        const qxpos d{end.x - start.x, end.y - start.y, end.z - start.z};
        const qxpos back = slMultiM3x3({-d.x, -d.y, -d.z}, both ? toToolMatrix : &I);
        const qxpos base = back.z > 0 ? end : start;
        const tagToolShape& s = *tool->shape;
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const double height = length + s.ringz[std::min(s.edgeend, kToolRingMax - 1)] + 0.001;
        built = legacybrep::BuildToolColumn(s, height, base, both ? *toolMatrix : I, volume);
    }
    if (built != 0) {
        slResetBrep(volume);
        return built;
    }
    brSetMinMax(volume);
    brSetFacetPlaneUnitNrm(volume);
    slSetBrepFattrs(volume, attribute);
    return 1;
}

// Whether the holder meets the stock during the move: the selected holder set placed by posture·T(start)
// and swept by the move. A sideways move touching it is a holder collision; along the axis the contact
// points (tool frame) tell: above the whole tool always, below the cutting part only when plunging.
long HolderCheck(const tagBreps* stock, const tagToolShape& s, long mode, qxpos start, qxpos end,
                 const tagSLm4x4s& posture, int moveClass) {
    const tagfacets* set = (mode & kHolderFirst) != 0 ? s.holderfacet : s.shankholderfacet;
    if (set == nullptr || set->triCount <= 0) return 0;
    SLfacet* mesh = slConvFacetsToFacet(set);
    if (mesh == nullptr) return -6;
    tagSLm4x4s place{};
    slM4x4pTransn(&place, start.x, start.y, start.z);
    place = slM4x4Concate(posture, place);
    const qxpos d{end.x - start.x, end.y - start.y, end.z - start.z};
    qxpos point{};
    long rc = slCollisionMoveBXMoveF(stock, mesh, nullptr, &place, nullptr, &d, &point);
    if (rc == 1 && moveClass == 0) {
        rc = -1020;
    } else if (rc == 1) {
        const int32_t count = slCollCountMoveBXMoveF(stock, mesh, nullptr, &place, nullptr, &d);
        std::vector<tagfacetlist*> polygons;
        std::vector<qxpos> points;
        rc = count < 0 ? count : 0;
        if (count > 0) {
            try {
                polygons.resize(static_cast<size_t>(count));
                points.resize(static_cast<size_t>(count));
            } catch (const std::bad_alloc&) {
                rc = -6;
            }
        }
        if (rc == 0 && count > 0)
            rc = slCollListMoveBXMoveF(stock, mesh, nullptr, &place, nullptr, &d, count, polygons.data(),
                                       points.data());
        if (rc == 0) {
            const double low = s.ringz[std::min(s.edgeend, kToolRingMax - 1)] - 1e-10;
            const double high = s.ringz[std::clamp(s.toolend, 0, kToolRingMax - 1)] + 1e-10;
            bool lowContact = false, highContact = false;
            for (const qxpos& p : points) {
                lowContact = lowContact || p.z < low;
                highContact = highContact || p.z > high;
            }
            if (highContact || (lowContact && moveClass == 1)) rc = -1020;
        }
    }
    slDestroyFacet(mesh);
    return rc < 0 ? rc : 0;
}

} // namespace

long qxlBuildBrepToolMvVol(tagBreps* volume, tagToolList* tool, long mode, qxpos start, qxpos end,
                           int64_t attribute, double, double, const tagSLm4x4s* toolMatrix,
                           const tagSLm4x4s* toToolMatrix) {
    return BuildVolume(volume, tool, mode, start, end, attribute, toolMatrix, toToolMatrix);
}

long qxlMillCutBrep(tagBreps* stock, tagToolList* tool, long mode, qxpos start, qxpos end, int64_t attribute,
                    double, double, const tagSLm4x4s* toolMatrix, const tagSLm4x4s* toToolMatrix) {
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(start.z) ||
        !std::isfinite(end.x) || !std::isfinite(end.y) || !std::isfinite(end.z))
        return -1001;
    if (std::fabs(end.x - start.x) < 1e-4 && std::fabs(end.y - start.y) < 1e-4 &&
        std::fabs(end.z - start.z) < 1e-4)
        return 0;
    if (stock == nullptr) return -1001;
    // The volume is built into a B-rep of its own and only then subtracted, so a volume that cannot be
    // built leaves the stock untouched.
    tagBreps* volume = slCreateBrep();
    if (volume == nullptr) return -6;
    int moveClass = 0;
    long rc = BuildVolume(volume, tool, mode, start, end, attribute, toolMatrix, toToolMatrix, &moveClass);
    if (rc > 0) {
        qxpos origin{0, 0, 0};
        rc = slBooleanBrepDrift(stock, volume, 2, &origin, 63, 0.08);
    }
    slDestroyBrep(volume);
    if (rc < 0 || (mode & (kHolderFirst | kHolderSecond)) == 0) return rc;
    tagSLm4x4s I;
    slM4x4pReset(&I);
    const bool both = toolMatrix != nullptr && toToolMatrix != nullptr;
    const long holder = HolderCheck(stock, *tool->shape, mode, start, end, both ? *toolMatrix : I, moveClass);
    return holder < 0 ? holder : rc;
}

long qxlTurnCutBrep(tagBreps* stock, tagToolList* tool, long mode, qxpos start, qxpos end, int64_t attribute,
                    double value1, double value2, const tagSLm4x4s* toolMatrix,
                    const tagSLm4x4s* toToolMatrix) {
    return qxlMillCutBrep(stock, tool, mode, start, end, attribute, value1, value2, toolMatrix, toToolMatrix);
}

long qxlMillCutBrepByTmf(tagBreps* stock, tagToolList* tool, long mode, tagTmfcb* block, tagTmf* frame,
                         double value1, double value2) {
    if (frame == nullptr || block == nullptr) return 0;
    return qxlMillCutBrep(stock, tool, mode, frame->stock_start_pos, frame->stock_end_pos, 0, value1, value2,
                          &frame->tool_matrix, &frame->reverse_tool_matrix);
}

long qxlTurnCutBrepByTmf(tagBreps* stock, tagToolList* tool, long mode, tagTmfcb* block, tagTmf* frame,
                         double value1, double value2) {
    return qxlMillCutBrepByTmf(stock, tool, mode, block, frame, value1, value2);
}
