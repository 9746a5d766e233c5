#include "nckernel/guiapi/StockCut.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

namespace {

StockMoveInfo g_move;
StockCutLatches g_latches;

constexpr long kCutOrigin = 49;

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-10;
}

bool IsOne(double v) {
    return std::fabs(std::fabs(v) - 1.0) <= 1e-10;
}

// Raises a latch only while it is clear; true when this call raised it.
bool Raise(int16_t& latch) {
    if (latch != 0) return false;
    latch = 1;
    return true;
}

// Row-vector matrices of the current channel: the tool posture and the world-to-tool frame.
void ChannelToolMatrices(tagSLm4x4s& posture, tagSLm4x4s& frame, double frameRows[12]) {
    const ChannelState& k = CurrentChannelState();
    posture = RowMatrixOf(k.headOrientation);
    frame = RowMatrixOf(k.headOrientationInverse);
    for (int i = 0; i < 12; ++i)
        frameRows[i] = k.headOrientationInverse[i];
}

// The arc's program values where the stocks lie.
qxpos ArcPointInMachine(qxpos p) {
    ProgramToMachinePoint(&p);
    return p;
}

void PostCutterFailure(long result, long checkOutput) {
    PostNcMessage((result == -6 || checkOutput == -6) ? -9001 : -7905, 0, kCutOrigin, 0);
}

} // namespace

StockMoveInfo& GetStockMoveInfo() {
    return g_move;
}

StockCutLatches& GetStockCutLatches() {
    return g_latches;
}

void ResetBlockStockLatches() {
    const int16_t stop = g_latches.optimisationStop;
    const int32_t mark = g_latches.pathMark;
    const uint32_t bits = g_latches.recordBits;
    g_latches = StockCutLatches{};
    g_latches.optimisationStop = stop;
    g_latches.pathMark = mark;
    g_latches.recordBits = bits;
}

long ArcCutFlags(const StockCutContext& ctx, bool turning) {
    double dir[3] = {0, 1, 0};
    if (turning) {
        if (std::fabs(g_move.toolDirection[1] + g_move.toolDirection[2]) > 1e-10) return 0;
    } else {
        for (int i = 0; i < 3; ++i)
            dir[i] = g_move.toolDirection[i];
    }
    const int parity =
        ((g_move.mirrorBits & 1) + ((g_move.mirrorBits >> 1) & 1) + ((g_move.mirrorBits >> 2) & 1)) & 1;
    int axis = -1;
    long plane = 0;
    long sense = 0;
    switch (g_move.arcKind) {
    case 5:
        axis = 2, plane = 0x20, sense = 0x4;
        break;
    case 9:
        axis = 2, plane = 0x20, sense = 0x8;
        break;
    case 6:
        axis = 1, plane = 0x40, sense = 0x4;
        break;
    case 10:
        axis = 1, plane = 0x40, sense = 0x8;
        break;
    case 7:
        axis = 0, plane = 0x80, sense = 0x4;
        break;
    case 11:
        axis = 0, plane = 0x80, sense = 0x8;
        break;
    default:
        return 0;
    }
    const double normalStart = axis == 0 ? ctx.start.x : axis == 1 ? ctx.start.y : ctx.start.z;
    const qxpos arcEnd = ArcPointInMachine(g_move.arcEnd);
    const double normalEnd = axis == 0 ? arcEnd.x : axis == 1 ? arcEnd.y : arcEnd.z;
    if (!Near(normalStart, normalEnd)) return 0;
    const double c = dir[axis];
    if (!Near(c, 1.0) && !Near(c, -1.0)) return 0;
    // A mirrored arc goes to the cutters as straight segments whatever its row.
    if (parity) return 0;
    long flags = 0x1 | plane | sense;
    if (c < 0) flags |= 0x100;
    if (turning) return flags;
    const tagToolList* tool = ctx.tool;
    if (tool == nullptr || (tool->type != kToolFlat && tool->type != kToolBall)) return 0;
    const double* R = g_move.rotation;
    bool parallel;
    if (IsOne(R[2]))
        parallel = IsOne(R[3]) || IsOne(R[6]);
    else if (!IsOne(R[5]))
        parallel = IsOne(R[8]);
    else
        parallel = IsOne(R[6]) || IsOne(R[0]);
    return parallel ? flags : 0;
}

long ComputeCutFlags(const StockCutContext& ctx, bool turning) {
    const StockCutOptions& o = GetStockCutOptions();
    const bool rapid = ctx.moveCode == kStockMoveRapid;
    long flags = 0;
    bool arc = false;
    if (turning || StartOption(kFieldArcCuts)) {
        flags = ArcCutFlags(ctx, turning);
        if (flags != 0) {
            arc = true;
            if (!turning && g_move.arcSegment != 0) flags = 0;
            if (o.holderCheck) flags |= kCutHolderCheck;
        }
    }
    if (!arc) {
        flags = rapid ? 2 : 3;
        if (o.toolOptimisation)
            flags |= rapid ? 0x5800 : 0x5000;
        else if (o.holderCheck)
            flags |= rapid ? 0x1800 : 0x1000;
    }
    if (o.cutFeatureSearch) flags |= kCutFeatureSearch;
    const bool skip = g_move.commandCode == 5040;
    if (skip || g_move.inCannedCycle) flags &= ~kCutRapidCheck;
    if (skip) return flags & ~kCutRemove;
    if (g_move.commandCode == 5030 && o.holeCheck) flags |= kCutHoleCheck;
    return flags;
}

long ToolAxisMoveKind(const qxpos& start, const qxpos& end, const double F[12], int16_t* axial) {
    const double dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    // A displacement turns with the frame's rotation only: its translation belongs to points.
    double v = F[8] * dx + F[9] * dy + F[10] * dz;
    if (std::fabs(v) < 1e-10) v = 0;
    const double e = F[0] * dx + F[1] * dy + F[2] * dz;
    const double m = F[4] * dx + F[5] * dy + F[6] * dz;
    const double h = std::sqrt(e * e + m * m);
    const double angle = h < 1e-7 ? 90.0 : std::atan2(std::fabs(v), h) * 180.0 / M_PI;
    int16_t out = 1;
    long result = 0;
    if (g_move.recordOnly) {
        result = 0;
    } else if (v == 0) {
        out = 0;
    } else if (angle > 89.9) {
        out = 0;
        result = v < 0 ? 1 : -1;
    }
    if (axial != nullptr) *axial = out;
    return result;
}

long MillCutMove(StockCutContext& ctx) {
    const StockCutOptions& o = GetStockCutOptions();
    tagSLm4x4s posture, frame;
    double frameRows[12];
    ChannelToolMatrices(posture, frame, frameRows);
    const bool cutting = ctx.moveCode != kStockMoveRapid;
    const long flags = ComputeCutFlags(ctx, false);
    long cut = 0;

    if (flags & kCutArcAny) {
        const long r = qxlArcMillStock(ctx.stock, ctx.tool, flags, ArcPointInMachine(g_move.arcStart),
                                       ArcPointInMachine(g_move.arcEnd), ArcPointInMachine(g_move.arcCentre),
                                       g_move.line, g_move.feed, g_move.spindleSpeed, &posture);
        if (r != 0) {
            g_latches.cutHappened = 1;
            if (r == -6) {
                PostCutterFailure(r, 0);
                return 0;
            }
            if (r < 0) PostCutterFailure(r, 0);
            cut = 1;
        }
        return cut;
    }
    const bool full = (flags & 0x3) == 0x3;
    if ((flags & 0x5800) == 0 && !full) return 0;

    int16_t axial = 0;
    const long kind = ToolAxisMoveKind(ctx.start, ctx.end, frameRows, &axial);
    if (cutting && ctx.tool != nullptr)
        CheckCuttingMoveFeedAndSpeed(*ctx.tool, kind, g_move.feed, g_move.spindleSpeed, g_move.line);
    const double tolerance = StartOption(kFieldHalfPitchTolerance) ? 0.5 * ctx.stock->bass->dSubSize : 0.01;
    const long colour = ctx.tool != nullptr ? ctx.tool->cutcolor : 0;
    if (full && cutting && ctx.tool != nullptr) {
        const int32_t type = ctx.tool->type;
        if (type >= kToolTap && type <= kToolDrill && kind == 1) Raise(g_latches.plunge);
        if (type == kToolChamfer && axial) Raise(g_latches.axialMove);
        if (type == kToolFaceMill) {
            const qxpos move{ctx.end.x - ctx.start.x, ctx.end.y - ctx.start.y, ctx.end.z - ctx.start.z};
            if (ctx.tool->CheckRampingAngle1(move, posture) != 0) {
                Raise(g_latches.ramp);
                cut = 1;
            }
        }
    }
    long check = 0;
    long collision = 0;
    // Asking whether the move cut makes an asynchronous cut wait for its own subtraction: only a
    // reader of the cut-happened switch pays for that.
    const bool needCheck = !ctx.async || o.cutterCheck || g_latches.plunge == 1 || g_latches.axialMove == 1 ||
                           g_latches.ramp == 1;
    const long r =
        qxlLinMillStock(ctx.stock, ctx.tool, flags, ctx.start, ctx.end, &posture, &frame, &kind, colour,
                        tolerance, ctx.async ? 1 : 0, needCheck ? &check : nullptr, &collision);
    if (r < 0) {
        PostCutterFailure(r, check);
        cut = 1;
    }
    if (check > 0) {
        g_latches.cutHappened = 1;
        cut = 1;
    }
    if (o.holderCheck || o.toolOptimisation) {
        const long slot = ctx.slot;
        if (collision & 0x4) {
            Raise(g_latches.holder[slot]);
            ctx.report |= 2;
            cut = 1;
        } else if (collision & 0x20) {
            Raise(g_latches.kind20[slot]);
        }
        const bool skip = g_move.commandCode == 5040;
        const bool toolHit = cutting ? (collision & 0x2) != 0 : !skip && (collision & 0x3) != 0;
        if (toolHit) {
            Raise(cutting ? g_latches.toolCut[slot] : g_latches.toolRapid[slot]);
            ctx.report |= 1;
            cut = 1;
            if (o.toolOptimisation) Raise(g_latches.optimisationStop);
        } else if (collision & 0x10) {
            Raise(g_latches.kind10[slot]);
        }
    }
    return cut;
}

long CutStockByMove(long slot, const qxpos* start, const qxpos* end, int16_t moveCode) {
    if (slot < 0 || slot >= kStockSlotCount || start == nullptr || end == nullptr) return -1;
    StockCutContext ctx;
    ctx.slot = slot;
    ctx.moveCode = moveCode;
    ctx.start = *start;
    ctx.end = *end;
    ctx.stock = GetStockSlot(slot);
    ctx.tool = ActiveToolCurrentChannel();
    ctx.async = AsyncSubtraction();
    if (ctx.stock == nullptr || ctx.stock->bass == nullptr) return 0;
    // A point that is not a number cannot be cut: the cutter failure is reported once for the move.
    for (const qxpos* p : {start, end})
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
            PostNcMessage(-7905, 0, kCutOrigin, 0);
            return 0;
        }
    if (GetStockCutOptions().cutFeatureSearch && ctx.tool != nullptr &&
        !slNeedSearchFeatureBass(ctx.stock->bass, ctx.tool->number))
        return 0;
    long cut = 0;
    if (ctx.tool != nullptr) cut = qxlIsTurnTool(ctx.tool) ? TurnCutMove(ctx) : MillCutMove(ctx);
    if (GetStockCutOptions().holderCheck && CheckAttachmentParts(ctx) < 0) return cut;
    if (ctx.report != 0) MarkToolSpecCompErrors(CurrentToolChannel(), ctx.report);
    return cut;
}

namespace {

bool HolderZone(long r) {
    return r >= -1024 && r <= -1020;
}

// One turning cutter answer: -109 refuses the slot until the next block, a holder-zone answer is a
// collision with the holder check on, other errors are cutter failures. Returns -1 to stop the move,
// else whether the answer counts as a cut.
long TakeTurnResult(StockCutContext& ctx, long r) {
    if (r == -109) {
        Raise(g_latches.turnRefusal[ctx.slot]);
        return -1;
    }
    if (HolderZone(r)) {
        if (!GetStockCutOptions().holderCheck) return 0;
        Raise(g_latches.toolRapid[ctx.slot]);
        ctx.report |= 1;
        return 1;
    }
    if (r < 0 && r != -1031) {
        PostCutterFailure(r, 0);
        return r == -6 ? -1 : 1;
    }
    if (r > 0) g_latches.cutHappened = 1;
    return r != 0 ? 1 : 0;
}

} // namespace

long TurnCutMove(StockCutContext& ctx) {
    // A refused slot is not turned again in this block.
    if (g_latches.turnRefusal[ctx.slot] != 0) return 0;
    tagSLm4x4s posture, frame;
    double frameRows[12];
    ChannelToolMatrices(posture, frame, frameRows);
    const long flags = ComputeCutFlags(ctx, true);
    QXLstock* stock = ctx.stock;
    if (flags & kCutArcAny) {
        const long r = qxlArcTurnStock(stock, ctx.tool, flags, ArcPointInMachine(g_move.arcStart),
                                       ArcPointInMachine(g_move.arcEnd), ArcPointInMachine(g_move.arcCentre),
                                       g_move.line, g_move.feed, 0.0, nullptr, &posture, kTurnCutProfile);
        const long taken = TakeTurnResult(ctx, r);
        return taken < 0 ? 0 : taken;
    }
    const bool full = (flags & 0x3) == 0x3;
    if (((flags & 0x5800) == 0 && !full) || g_move.commandCode == 5040) return 0;
    if (ctx.moveCode != kStockMoveRapid)
        CheckCuttingMoveFeedAndSpeed(*ctx.tool, ToolAxisMoveKind(ctx.start, ctx.end, frameRows, nullptr),
                                     g_move.feed, g_move.spindleSpeed, g_move.line);
    long cut = 0;
    // The profile first; the dexel model follows when the profile cut went through.
    long r1 = 0;
    if (stock->rvl != nullptr) {
        r1 = qxlLinTurnStock(stock, ctx.tool, flags, ctx.start, ctx.end, {}, g_move.line, g_move.feed, 0.0,
                             nullptr, &posture, kTurnCutProfile, ctx.async ? 1 : 0, RVL_LINE);
        const long taken = TakeTurnResult(ctx, r1);
        if (taken < 0) return 0;
        cut |= taken;
    }
    if (r1 >= 0 || (HolderZone(r1) && !GetStockCutOptions().holderCheck)) {
        const long r2 =
            qxlLinTurnStock(stock, ctx.tool, flags, ctx.start, ctx.end, {}, g_move.line, g_move.feed, 0.0,
                            nullptr, &posture, kTurnCutDexel, ctx.async ? 1 : 0, RVL_LINE);
        const long taken = TakeTurnResult(ctx, r2);
        if (taken < 0) return 0;
        cut |= taken;
    }
    return cut;
}

long CheckAttachmentParts(StockCutContext& ctx) {
    const int channel = CurrentToolChannel();
    tagAttachment* a = CurrentAttachment(channel);
    if (a == nullptr) return 0;
    double tip[3];
    GetToolTipVector(tip, channel);
    const double tolerance = std::max(GetStockCutOptions().collisionTolerance, 0.01);
    const int record = ChannelStateIndexOf(CurrentChannel());
    for (long part = 0; part < 3; ++part) {
        tagSLm4x4s place;
        if (GetAttachmentPartMatrix(&place, channel, record, part, tip) != 0) continue;
        const long r =
            qxlLinColStockXFacets(ctx.stock, a->parts[part], ctx.start, ctx.end, &place, 1, tolerance);
        if (r < 0) return r;
        if (r > 0 && Raise(g_latches.attachmentPart[ctx.slot])) ctx.report |= 4;
    }
    return 0;
}
