#include "nckernel/cycles/LapShapeHelpers.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/LapCycleRecord.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/qxltoollib.h"

#include <cmath>

using namespace lapcycle;

namespace {

// 0 none yet, 1 increasing, 2 decreasing, 3 both.
void NoteDirection(int32_t& state, double from, double to) {
    if (from < to) {
        if (state == 0) state = 1;
        if (state == 2) state = 3;
    } else if (from > to) {
        if (state == 0) state = 2;
        if (state == 1) state = 3;
    }
}

int SwapArc(int flags) {
    if (flags & kMoveClockwise) return (flags & ~kMoveClockwise) | kMoveCounterClockwise;
    if (flags & kMoveCounterClockwise) return (flags & ~kMoveCounterClockwise) | kMoveClockwise;
    return flags;
}

bool IsArc(int flags) {
    return (flags & (kMoveClockwise | kMoveCounterClockwise)) != 0;
}

// The feeds of the finish shape being recorded, and of which cycle.
struct ShapeFeeds {
    const tagLatheCycle* cycle = nullptr;
    std::vector<std::pair<size_t, double>> notes;
};
ShapeFeeds g_shapeFeeds;

size_t PrimitiveCount(const tagArea* area) {
    size_t n = 0;
    for (const tagPrimList* p = area->head; p != nullptr; p = p->next)
        ++n;
    return n;
}

} // namespace

const std::vector<std::pair<size_t, double>>& LapShapeFeeds(const tagLatheCycle* cycle) {
    static const std::vector<std::pair<size_t, double>> none;
    return cycle != nullptr && g_shapeFeeds.cycle == cycle ? g_shapeFeeds.notes : none;
}

void ForgetLapShapeFeeds() {
    g_shapeFeeds = ShapeFeeds{};
}

void RecordShapeMove(int code, const double* v, int, int attribute) {
    void** slot = CncGetCycleData();
    tagLatheCycle* c = slot != nullptr ? static_cast<tagLatheCycle*>(*slot) : nullptr;
    if (c == nullptr || v == nullptr) return;
    // An F word of the finish shape is the finishing feed from the element its block records on.
    if (code / 100 == 61) {
        tagArea* finishShape = c->areas[kFinishShape];
        if (c->flags[kTarget] != 1 || finishShape == nullptr || !std::isfinite(v[0])) return;
        if (g_shapeFeeds.cycle != c) g_shapeFeeds = ShapeFeeds{c, {}};
        g_shapeFeeds.notes.emplace_back(PrimitiveCount(finishShape), v[0]);
        return;
    }
    // Under radius compensation only the records of the compensated path belong to the shape.
    if (RadiusCompMode() != 1441 && GetCompensationState().CompPointEmission == 0) return;
    const bool finish = c->flags[kTarget] == 1;
    tagArea* area = c->areas[finish ? kFinishShape : kBlankShape];
    if (area == nullptr) return;
    const tagfposuv from{c->lastPoint[0], c->lastPoint[1]};
    tagfposuv end{}, centre{0.0, 0.0};
    long kind = 0;
    const PathClassSettings& classes = GetPathClassSettings();
    if (code >= 400 && code <= 499) {
        if (attribute == classes.rapid)
            kind = 105;
        else if (attribute == classes.feed)
            kind = 101;
        else
            return;
        end = {v[2], v[0]};
    } else if ((code >= 600 && code <= 699) || (code >= 1000 && code <= 1099)) {
        kind = code < 1000 ? 102 : 103;
        end = {v[0], v[1]};
        centre = {v[2], v[3]};
    } else {
        return;
    }
    // A point that is no number would poison every crossing of the outline.
    if (!std::isfinite(end.u) || !std::isfinite(end.v) || !std::isfinite(centre.u) || !std::isfinite(centre.v))
        return;
    if (slPutAreaPrim(area, kind, from, end, centre, 0) != 0) return;
    if (finish) {
        if ((kind == 101 || kind == 105) && c->paramSet[kFirstCuts] == 0) {
            c->params[kFirstCuts] = kind == 101 ? 1.0 : 0.0;
            c->paramSet[kFirstCuts] = 1;
        }
        NoteDirection(c->flags[kZState], from.u, end.u);
        NoteDirection(c->flags[kXState], from.v, end.v);
    }
    c->lastPoint[0] = end.u;
    c->lastPoint[1] = end.v;
}

void ShapeMover::EmitShapeMove(int flags, double x, double y, double z, double i, double j, double k) const {
    if ((flags & kMoveFeed) != 0 || mode == 0) {
        EmitMove(flags, x, y, z, i, j, k);
        return;
    }
    if ((mode & 2) != 0) {
        x = 2.0 * lineA - x;
        if (IsArc(flags)) {
            i = 2.0 * lineA - i;
            flags = SwapArc(flags);
        }
    } else if ((mode & 4) != 0) {
        const double w = lineA - lineB;
        const double x0 = x, z0 = z;
        x = z0 + w;
        z = x0 - w;
        if (IsArc(flags)) {
            const double i0 = i, k0 = k;
            i = k0 + w;
            k = i0 - w;
            flags = SwapArc(flags);
        }
    }
    EmitMove(flags, x, y, z, i, j, k);
}

void ReplayShapeArea(double out[3], const ShapeMover& mover, const tagPrimList* list, int firstCut,
                     double offsetZ, double offsetX, const std::vector<std::pair<size_t, double>>* feeds) {
    out[0] = out[1] = out[2] = 0.0;
    size_t index = 0, note = 0;
    for (const tagPrimList* p = list; p != nullptr; p = p->next, ++index) {
        for (; feeds != nullptr && note < feeds->size() && (*feeds)[note].first <= index; ++note) {
            double feed = (*feeds)[note].second;
            PutMotionRecord(6101, &feed, 0, 0);
        }
        if ((p->flags & kShapeSkipFlag) != 0) continue;
        const double z = offsetZ + p->end.u, x = offsetX + p->end.v;
        const double i = offsetX + p->center.v, k = offsetZ + p->center.u;
        switch (p->kind) {
        case 101:
            mover.EmitShapeMove(p == list && firstCut == 0 ? 0 : kMoveLinear, x, 0.0, z, 0.0, 0.0, 0.0);
            break;
        case 105:
            mover.EmitShapeMove(0, x, 0.0, z, 0.0, 0.0, 0.0);
            break;
        case 102:
            mover.EmitShapeMove(kMoveClockwise, x, 0.0, z, i, 0.0, k);
            break;
        case 103:
            mover.EmitShapeMove(kMoveCounterClockwise, x, 0.0, z, i, 0.0, k);
            break;
        default:
            continue;
        }
        out[0] = x;
        out[1] = 0.0;
        out[2] = z;
    }
}
