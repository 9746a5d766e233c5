// Milling cut of a straight move: the swept volume of the tool (or of each cutting piece) removed
// from the dexel model, built on the worker pool and removed in move order, or at once.
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "toolform/cutting/ExtendedVolumes.h"
#include "toolform/cutting/LineSweep.h"
#include "toolform/cutting/MillChecks.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace cutting {

namespace {

// The ring block of a shape up to its last used ring: what a swept volume reads of it.
bool SameRings(const tagToolShape& a, const tagToolShape& b) {
    if (a.ringcount != b.ringcount || a.edgeend != b.edgeend || a.toolend != b.toolend ||
        a.profileend != b.profileend)
        return false;
    const size_t n = static_cast<size_t>(std::max(0, std::min(a.ringcount, kToolRingMax)));
    return std::memcmp(a.ringxy, b.ringxy, n * sizeof a.ringxy[0]) == 0 &&
           std::memcmp(a.upnrmxy, b.upnrmxy, n * sizeof a.upnrmxy[0]) == 0 &&
           std::memcmp(a.downnrmxy, b.downnrmxy, n * sizeof a.downnrmxy[0]) == 0 &&
           std::memcmp(a.ringz, b.ringz, n * sizeof(double)) == 0 &&
           std::memcmp(a.upnrmz, b.upnrmz, n * sizeof(double)) == 0 &&
           std::memcmp(a.downnrmz, b.downnrmz, n * sizeof(double)) == 0;
}

// Queued volumes share one immutable copy of the shape while it stays the same, instead of a full
// copy per move; a changed or rebuilt shape gets a new copy, and the old one lives on in the tasks
// that still hold it.
std::shared_ptr<const tagToolShape> SharedCopy(const tagToolShape& shape) {
    static std::mutex mutex;
    static std::shared_ptr<const tagToolShape> last[4];
    static int next = 0;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& c : last)
        if (c && SameRings(*c, shape)) return c;
    auto copy = std::make_shared<const tagToolShape>(shape);
    last[next] = copy;
    next = (next + 1) % 4;
    return copy;
}

struct MoveArgs {
    double limit;
    long flags;
    qxpos s, e;
    tagSLm4x4s posture, inverse;
    long axial;
    long attribute;
};

void PushVolume(SLbass* bass, const tagToolShape& shape, const MoveArgs& a, BassSubtractResult* slot) {
    std::shared_ptr<const tagToolShape> copy = SharedCopy(shape);
    const std::uint64_t ticket = slBassThreadPoolPushSerialTarget();
    slBassSubtractPush(bass, [bass, copy, a, ticket, slot](long) {
        tagSLm4x4s place;
        tagfacets* f = MakeLineMvFacets(copy.get(), a.limit, a.s, a.e, &a.posture, &a.inverse, 1, a.attribute,
                                        1, &a.axial, &place, bass);
        // Without a volume the ticket is still retired in turn, so later moves are not held up.
        slBassSubtractPush(bass, ticket, f, &place, slot);
    });
}

// Sum of synchronous results: positive ones add up, the first negative one ends it.
long SubtractNow(SLbass* bass, const tagToolShape& shape, const MoveArgs& a, bool feature) {
    tagSLm4x4s place;
    tagfacets* f = qxlMakeLineMvFacets(&shape, a.limit, a.flags, a.s, a.e, &a.posture, &a.inverse, 1,
                                       a.attribute, 1, &a.axial, &place);
    if (f == nullptr) return -1;
    const long r =
        feature ? slFeatureBass(bass, f, a.s, a.e, &a.posture, &place) : slSubtBass(bass, f, &place);
    slDestroyFacets(f);
    return r;
}

// Removes an extended tool's volumes (already in the stock's frame): queued, the pipeline takes a copy;
// at once, results are summed as the caller's sum (a negative one replaces it, zero changes nothing).
void RemoveVolumes(SLbass* bass, const std::vector<tagfacets*>& volumes, const MoveArgs& a, bool async,
                   bool feature, BassSubtractResult* slot, long& sum) {
    for (tagfacets* f : volumes) {
        if (async) {
            slBassSubtractPush(bass, f, nullptr, slot);
            continue;
        }
        const long r =
            feature ? slFeatureBass(bass, f, a.s, a.e, &a.posture, nullptr) : slSubtBass(bass, f, nullptr);
        if (r < 0)
            sum = r;
        else if (r > 0 && sum >= 0)
            sum += r;
    }
}

} // namespace

} // namespace cutting

long qxlLinMillStock(QXLstock* stock, tagToolList* tool, long cutFlags, qxpos start, qxpos end,
                     const tagSLm4x4s* posture, const tagSLm4x4s* worldToTool, const long* axial,
                     long attribute, double tolerance, long mode, long* cutResult, long* collision) {
    using namespace cutting;
    if (stock == nullptr || tool == nullptr || posture == nullptr || worldToTool == nullptr ||
        axial == nullptr)
        return -1;
    const bool cutting = (cutFlags & kMillCutRemoves) == kMillCutRemoves;
    const bool extended = tool->IsUserDefToolEx();
    if (tool->shape == nullptr && !extended) return -1;
    if (stock->bass == nullptr) return -1;

    MoveArgs a;
    a.limit = tool->edgelength;
    a.flags = cutFlags;
    a.s = {start.x - stock->settingPos.x, start.y - stock->settingPos.y, start.z - stock->settingPos.z};
    a.e = {end.x - stock->settingPos.x, end.y - stock->settingPos.y, end.z - stock->settingPos.z};
    a.posture = *posture;
    a.inverse = *worldToTool;
    a.axial = *axial;
    a.attribute = attribute;
    SLbass* bass = stock->bass;

    const bool async = (mode & 1) != 0 && (cutFlags & kMillFeatureSearch) == 0;
    const bool feature = (cutFlags & kMillFeatureSearch) != 0;
    // A model without its subtraction pipeline would drop the queued volumes, and the tickets drawn
    // for them would stall every later queued task: it gets one here.
    if (async) EnsureSubtractPipeline(bass);
    std::unique_ptr<BassSubtractResult, void (*)(BassSubtractResult*)> slot(
        async && cutting && cutResult != nullptr ? slBassSubtractCreateResult() : nullptr,
        slBassSubtractDestroyResult);
    // Synchronous work reads and changes the model here: the queued moves come first.
    if (!async || (mode & 1) == 0 || (cutFlags & kMillMeasureHolder)) WaitStock(stock);

    MillMoveChecks checks(bass, mode, tolerance);
    if (cutFlags & (kMillCheckEdge | kMillCheckShank | kMillMeasureHolder))
        checks.Plan(*tool, a.s, a.e, *worldToTool, cutFlags, *axial);
    const int plan = checks.plan();
    if (plan & MillMoveChecks::kEdge) {
        const long r = checks.CheckEdge(tool, *posture, *worldToTool, *axial);
        if (r < 0) return r;
    }

    long sum = 0;
    if (extended) {
        ExtendedVolumes volumes;
        if (cutting && !volumes.Build(*tool, a.s, a.e, a.posture, a.attribute, true)) return -1001;
        auto remove = [&](const std::vector<tagfacets*>& v) {
            if (cutting) RemoveVolumes(bass, v, a, async, feature, slot.get(), sum);
        };
        auto shank = [&](bool first, bool rest) {
            if (plan & MillMoveChecks::kShank)
                checks.CheckShank(tool, *posture, *worldToTool, *axial, first, rest);
        };
        switch ((plan & MillMoveChecks::kShank) ? checks.moveClass() : 4) {
        case 1:
        case 3:
            shank(false, true);
            remove(volumes.edge);
            remove(volumes.shank);
            break;
        case 2:
            shank(true, false);
            remove(volumes.edge);
            remove(volumes.shank);
            shank(false, true);
            break;
        case 0:
            remove(volumes.edge);
            shank(true, false);
            remove(volumes.shank);
            shank(false, true);
            break;
        default:
            remove(volumes.edge);
            remove(volumes.shank);
            shank(false, true);
            break;
        }
    } else {
        auto cut = [&] {
            if (!cutting) return;
            const tagToolShape& shape = *tool->shape;
            if (async) {
                const qxpos mv = slMultiM3x3({a.e.x - a.s.x, a.e.y - a.s.y, a.e.z - a.s.z}, worldToTool);
                if (shape.edgepieces != nullptr && std::fabs(mv.z) >= 1e-10) {
                    for (const tagToolShape* p = shape.edgepieces; p != nullptr; p = p->nextpiece)
                        PushVolume(bass, *p, a, slot.get());
                } else {
                    PushVolume(bass, shape, a, slot.get());
                }
                return;
            }
            if (shape.edgepieces != nullptr) {
                for (const tagToolShape* p = shape.edgepieces; p != nullptr && sum >= 0; p = p->nextpiece) {
                    const long r = SubtractNow(bass, *p, a, feature);
                    sum = r < 0 ? r : sum + r;
                }
            } else {
                sum = SubtractNow(bass, shape, a, feature);
            }
        };
        if (plan & MillMoveChecks::kShank) {
            const int cls = checks.moveClass();
            if (cls == 1 || cls == 3) {
                checks.CheckShank(tool, *posture, *worldToTool, *axial);
                cut();
            } else {
                cut();
                checks.CheckShank(tool, *posture, *worldToTool, *axial);
            }
        } else {
            cut();
        }
    }
    if ((plan & MillMoveChecks::kHolder) && sum >= 0) {
        qxpos dir = slMultiM3x3({0, 0, -1}, posture);
        const long r = checks.CheckHolder(tool, *posture, *worldToTool,
                                          (cutFlags & kMillMeasureHolder) ? &dir : nullptr, *axial);
        if (r < 0) return r;
    }

    if (async) {
        const long err = slBassSubtractGetLastError(bass);
        if (err < 0) return err;
    } else if (sum < 0) {
        return sum;
    }
    if (cutResult != nullptr) *cutResult = async ? (slot ? slBassSubtractGetResult(*slot) : 0) : sum;
    if (collision != nullptr) {
        const long f = checks.Gather();
        if (f < 0) {
            *collision = 0;
            return f;
        }
        *collision = f;
    }
    return 0;
}
