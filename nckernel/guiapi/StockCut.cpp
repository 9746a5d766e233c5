#include "nckernel/guiapi/StockCut.h"

#include "nckernel/guiapi/GuiCutColours.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/CutFeatureRecord.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

namespace {

StockMoveInfo g_move;
StockCutLatches g_latches;
TurnSlotState g_turn[kStockSlotCount];

constexpr long kCutOrigin = 49;
constexpr long kStopOnHit = -7907;

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-10;
}

bool IsOne(double v) {
    return std::fabs(std::fabs(v) - 1.0) <= 1e-10;
}

// The tools whose plunge into material the check warns about: the end mills, flat, ball, corner
// radius and tapered. Taps, bores, drills and back bores are made to cut along their axis; a T-slot
// cutter is no end mill; a user-defined profile says nothing of its kind; the face mill and the
// chamfer tool have their own checks of axial moves.
bool IsEndMill(int32_t type) {
    switch (type) {
    case kToolFlat:
    case kToolBall:
    case kToolBullnose:
    case kToolTapered:
    case kToolStepTaper:
    case kToolMill:
    case kToolBallTaper:
    case kToolFlatTaper:
        return true;
    default:
        return false;
    }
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

// A turning tool's placed outline is seen from its insert's face (+y); on the turret the tool faces
// the spindle from the other side, half a turn about X. Only so does a right-hand tool lie toward +Z
// of its nose and do its nose directions read as the machine's (X up from the spindle axis, Z along it).
void TurretFacingTheSpindle(tagSLm4x4s& posture) {
    for (int row = 1; row < 3; ++row)
        for (int c = 0; c < 4; ++c)
            posture.m[row][c] = -posture.m[row][c];
}

// The arc's program values where the stocks lie: through the program frame, as its segments are.
qxpos ArcPointInMachine(qxpos p) {
    ProgramToStockPoint(&p);
    return p;
}

// The axis normal to the plane of an arc kind (0 X, 1 Y, 2 Z), -1 for no arc.
int ArcNormalAxis(int32_t kind) {
    switch (kind) {
    case 5:
    case 9:
        return 2;
    case 6:
    case 10:
        return 1;
    case 7:
    case 11:
        return 0;
    default:
        return -1;
    }
}

double Coordinate(const qxpos& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Whether the move is a plain arc: an arc kind whose plane holds the move's start.
bool ArcInItsPlane(const StockCutContext& ctx) {
    const int axis = ArcNormalAxis(g_move.arcKind);
    return axis >= 0 && Near(Coordinate(ctx.start, axis), Coordinate(ArcPointInMachine(g_move.arcEnd), axis));
}

// The tool's axial-move mark: cleared for every move, set for a cutting move that leaves the tool's
// axis when the tool asks for that check.
void MarkAxialMove(tagToolList& tool, const StockCutContext& ctx, bool cutting) {
    tool.axialmark = 0;
    if (tool.axialcheck == 0 || !cutting) return;
    const double d[3] = {ctx.end.x - ctx.start.x, ctx.end.y - ctx.start.y, ctx.end.z - ctx.start.z};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 1e-10)) return;
    // The tool axis: the posture's image of +Z.
    const double* h = CurrentChannelState().headOrientation;
    const double along = d[0] * h[2] + d[1] * h[6] + d[2] * h[10];
    if (std::fabs(along) / length > 0.001) tool.axialmark = 1;
}

// The length the tool needs with its measured protrusion: its length offset (the magazine's H entry of
// its number, else its own length) less what the protrusion saves, never negative.
void KeepRequiredLength(tagToolList& tool) {
    const tagToolList* entry = qxlExistToolList(ToolChannelMagazine(CurrentToolChannel()), tool.number, L'H');
    const double offset = entry != nullptr ? entry->hoffset : tool.length;
    tool.requiredLength = std::max(0.0, offset - (tool.length - tool.worklength));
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
    // The turning collision is a per-block state too: left set, it re-raised its latch every block.
    for (TurnSlotState& t : g_turn)
        t.collision = 0;
}

const TurnSlotState& GetTurnSlotState(long slot) {
    return g_turn[slot >= 0 && slot < kStockSlotCount ? slot : 0];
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
    // Kinds 5/6/7 and 9/10/11: the XY, ZX and YZ planes, one sense and the other.
    const int axis = ArcNormalAxis(g_move.arcKind);
    if (axis < 0) return 0;
    const long plane = axis == 2 ? 0x20 : axis == 1 ? 0x40 : 0x80;
    const long sense = g_move.arcKind <= 7 ? 0x4 : 0x8;
    if (!ArcInItsPlane(ctx)) return 0;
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

namespace {

// The feed's band colour when feed colouring is on, else the tool's own.
long MoveCutColour(const tagToolList* tool) {
    int32_t band = 0;
    if (GetCutColor_F(g_move.feed, &band) != 0) return band;
    return tool != nullptr ? tool->cutcolor : 0;
}

// A move that counted as a cut stops a tool that asks for it, once.
long StopOnHit(StockCutContext& ctx, long cut) {
    if (cut != 0 && ctx.tool != nullptr && ctx.tool->stoponhit != 0) {
        // The alarm log takes the tool's text; the move's word is the message's detail.
        const std::wstring tool = ToolNumberText(ctx.tool->number);
        SetMessageAdditionalText(tool);
        SetMessageWord(g_move.line);
        PostNcMessage(kStopOnHit, 0, kCutOrigin, 0, tool.c_str());
        ctx.tool->stoponhit = 0;
    }
    return cut;
}

} // namespace

long MillCutMove(StockCutContext& ctx) {
    const StockCutOptions& o = GetStockCutOptions();
    tagSLm4x4s posture, frame;
    double frameRows[12];
    ChannelToolMatrices(posture, frame, frameRows);
    const bool cutting = ctx.moveCode != kStockMoveRapid;
    if (ctx.tool != nullptr) MarkAxialMove(*ctx.tool, ctx, cutting);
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
        // The arc's further segments are checked one by one; its first one is checked here, by
        // the straight cutter, which removes nothing for the arc flags (no 0x2).
    }
    const bool full = (flags & 0x3) == 0x3;
    if ((flags & 0x5800) == 0 && !full) return StopOnHit(ctx, cut);

    int16_t axial = 0;
    const long kind = ToolAxisMoveKind(ctx.start, ctx.end, frameRows, &axial);
    if (cutting && ctx.tool != nullptr)
        CheckCuttingMoveFeedAndSpeed(*ctx.tool, kind, g_move.feed, g_move.spindleSpeed, g_move.line);
    const double tolerance = StartOption(kFieldHalfPitchTolerance) ? 0.5 * ctx.stock->bass->dSubSize : 0.01;
    const long colour = MoveCutColour(ctx.tool);
    if (full && cutting && ctx.tool != nullptr) {
        const int32_t type = ctx.tool->type;
        if (IsEndMill(type) && kind == 1) Raise(g_latches.plunge);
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
    const bool needCheck = !ctx.async || CutterCheckOn() || g_latches.plunge == 1 || g_latches.axialMove == 1 ||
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
    if (o.toolOptimisation && (flags & kCutOptimisation) && ctx.tool != nullptr) KeepRequiredLength(*ctx.tool);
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
    return StopOnHit(ctx, cut);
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
    if (GetStockCutOptions().cutFeatureSearch) {
        CutFeatureSearchMove& search = GetCutFeatureSearchMove();
        search.start = ctx.start;
        search.end = ctx.end;
        search.gridResolution = ctx.stock->bass->dTileSize;
        SearchCutFeature(ctx.stock);
    }
    return cut;
}

namespace {

bool HolderZone(long r) {
    return r >= -1024 && r <= -1020;
}

// One turning cutter answer: -109 refuses the slot until the next block, a holder-zone answer sets
// the slot's turning collision with the holder check on, -1031 (a move off the turning plane) asks for
// the tool-facet check, other errors are cutter failures. Returns -1 to stop the move, else whether
// the answer counts as a cut.
long TakeTurnResult(StockCutContext& ctx, long r, bool& facetCheck) {
    if (r == -109) {
        Raise(g_latches.turnRefusal[ctx.slot]);
        return -1;
    }
    if (HolderZone(r)) {
        if (GetStockCutOptions().holderCheck) g_turn[ctx.slot].collision = 1;
        return 0;
    }
    if (r == -1031) {
        facetCheck = true;
        return 0;
    }
    if (r < 0) {
        PostCutterFailure(r, 0);
        return r == -6 ? -1 : 1;
    }
    if (r > 0) g_latches.cutHappened = 1;
    return r != 0 ? 1 : 0;
}

// The profile cutter answers contact only after cutting: a move that removes nothing (a rapid, a skip
// move) asks it on a scratch copy and leaves the profile as it was. -6 when no copy can be made.
template <class Call>
long OnScratchProfile(QXLstock* stock, Call&& call) {
    tagRvls* scratch = slCreateRvl();
    if (scratch == nullptr || slCopyRvl(scratch, stock->rvl) != 0) {
        slDestroyRvl(scratch);
        return -6;
    }
    tagRvls* kept = stock->rvl;
    const uint8_t keptCurrent = stock->rvlFacetsCurrent;
    stock->rvl = scratch;
    const long r = call();
    slDestroyRvl(stock->rvl);
    stock->rvl = kept;
    stock->rvlFacetsCurrent = keptCurrent;
    return r;
}

// Facets of the turning tool swept from `from` to `to` against the dexel model: a hit sets the slot's
// turning collision. 1 when the check failed, else 0.
long SweepTurnFacets(StockCutContext& ctx, tagfacets* facets, const qxpos& from, const qxpos& to,
                     const tagSLm4x4s& posture) {
    if (facets == nullptr) return 0;
    if (facets->tree == nullptr && slBuildAABBTreeModelFacets(facets) < 0) return 1;
    const double tolerance = 0.5 * ctx.stock->bass->dTileSize;
    const long r = qxlLinColStockXFacets(ctx.stock, facets, from, to, &posture, 1, tolerance);
    if (r < 0) return 1;
    if (r > 0) g_turn[ctx.slot].collision = 1;
    return 0;
}

// A move that removes nothing is checked against the dexel model instead of being cut out of it: a rapid
// with the whole tool, any other move (a skip move is meant to touch) with its holder alone.
long CheckTurnDexel(StockCutContext& ctx, long flags, const qxpos& from, const tagSLm4x4s& posture) {
    if (g_turn[ctx.slot].collision != 0) return 0; // already found in this block
    const tagBiteShape* shape = ctx.tool->biteshape;
    if (shape == nullptr) return 0;
    tagfacets* facets = (flags & kCutRapidCheck) != 0 ? shape->allFacets : shape->holderFacets;
    return SweepTurnFacets(ctx, facets, from, ctx.end, posture);
}

// The straight cut from the slot's pending start to the move's end: the profile (pass 1) and, when
// that went through or only met the holder zone unchecked, the dexel model (pass 2). A move that removes
// nothing asks the profile on a scratch copy and has the dexel model checked, never cut.
long TurnStraightCut(StockCutContext& ctx, long flags, bool firstPass, bool secondPass,
                     const tagSLm4x4s& posture, bool& facetCheck) {
    QXLstock* stock = ctx.stock;
    const qxpos from = g_turn[ctx.slot].pending;
    const auto pass = [&](long selector) {
        return qxlLinTurnStock(stock, ctx.tool, flags, from, ctx.end, {}, g_move.line, g_move.feed, 0.0,
                               nullptr, &posture, selector, ctx.async ? 1 : 0, RVL_LINE);
    };
    const bool removes = (flags & kCutRemove) != 0;
    long cut = 0;
    long r1 = 0;
    if (firstPass && stock->rvl != nullptr) {
        r1 = removes ? pass(kTurnCutProfile) : OnScratchProfile(stock, [&] { return pass(kTurnCutProfile); });
        const long taken = TakeTurnResult(ctx, r1, facetCheck);
        if (taken < 0) return -1;
        cut |= taken;
    }
    if (!removes) {
        // A move off the turning plane is left to the tool-facet check; a failed check counts as a hit.
        if (!facetCheck && CheckTurnDexel(ctx, flags, from, posture) != 0) return 1;
        return cut;
    }
    if (secondPass && (r1 >= 0 || (HolderZone(r1) && !GetStockCutOptions().holderCheck))) {
        const long taken = TakeTurnResult(ctx, pass(kTurnCutDexel), facetCheck);
        if (taken < 0) return -1;
        cut |= taken;
    }
    return cut;
}

// The tool's facets swept along a move the turning cutters refuse as off their plane.
long TurnFacetCheck(StockCutContext& ctx, const tagSLm4x4s& posture) {
    tagBiteShape* shape = ctx.tool->biteshape;
    return SweepTurnFacets(ctx, shape != nullptr ? shape->allFacets : nullptr, ctx.start, ctx.end, posture);
}

} // namespace

int32_t TurnSubStepDivisor(const StockCutContext& ctx) {
    if (g_move.stepFlag != 1 || !ArcInItsPlane(ctx) || ctx.stock == nullptr || ctx.stock->bass == nullptr)
        return 1;
    const double pitch = ctx.stock->bass->dTileSize;
    const double n = std::fabs(g_move.arcEndAngle - g_move.arcStartAngle) * g_move.arcRadius / (3 * pitch);
    // A zero pitch or a huge arc gives no usable count: every sub-step is cut.
    if (!(n >= 1.0) || !(n < 2e9)) return 1;
    return std::max<int32_t>(1, g_move.stepCount / static_cast<int32_t>(n));
}

long TurnCutMove(StockCutContext& ctx) {
    TurnSlotState& turn = g_turn[ctx.slot];
    const int32_t step = g_move.subStep;
    if (step <= 0) {
        turn.divisor = TurnSubStepDivisor(ctx);
        turn.pending = ctx.start;
    }
    // A refused slot is not turned again in this block.
    if (g_latches.turnRefusal[ctx.slot] != 0) return 0;
    tagSLm4x4s posture, frame;
    double frameRows[12];
    ChannelToolMatrices(posture, frame, frameRows);
    TurretFacingTheSpindle(posture);
    const long flags = ComputeCutFlags(ctx, true);
    // Feed and speed are held against the tool's once per move, at its first sub-step.
    if (step <= 0 && ctx.moveCode != kStockMoveRapid && ctx.tool != nullptr)
        CheckCuttingMoveFeedAndSpeed(*ctx.tool, ToolAxisMoveKind(ctx.start, ctx.end, frameRows, nullptr),
                                     g_move.feed, g_move.spindleSpeed, g_move.line);
    const StockCutOptions& o = GetStockCutOptions();
    const bool skip = g_move.commandCode == 5040;
    const bool cutStep = (step + 1) % std::max<int32_t>(turn.divisor, 1) == 0 || step + 1 >= g_move.stepCount;
    bool facetCheck = false;
    long cut = 0;
    const bool removes = (flags & kCutRemove) != 0;
    // The arc goes to the cutter whole at its first sub-step; one that removes nothing (a skip move) asks
    // it on a scratch copy of the profile.
    if ((flags & kCutArcAny) != 0 && step <= 0) {
        const auto arcCut = [&] {
            return qxlArcTurnStock(ctx.stock, ctx.tool, flags, ArcPointInMachine(g_move.arcStart),
                                   ArcPointInMachine(g_move.arcEnd), ArcPointInMachine(g_move.arcCentre),
                                   g_move.line, g_move.feed, 0.0, nullptr, &posture, kTurnCutProfile);
        };
        const long r = removes || ctx.stock->rvl == nullptr ? arcCut() : OnScratchProfile(ctx.stock, arcCut);
        const long taken = TakeTurnResult(ctx, r, facetCheck);
        if (taken < 0) return 0;
        cut |= taken;
    }
    // Straight sub-steps, an arc's included, reach the straight cutter as straight cuts: with the arc
    // bits it would cut an arc about a centre it is not given.
    const bool arc = (flags & kCutArcAny) != 0;
    const long straight = arc ? (flags & ~kCutArcBits) | kCutCheck : flags;
    const bool checkOnly = o.holderCheck && !o.toolOptimisation && (flags & 0x3) == 0x2;
    const bool asked = ((flags & 0x3) == 0x3 || (flags & 0x5800) != 0) && !skip;
    // The arc cutter takes the profile only: a cutting arc's sub-steps still owe the dexel model its cut.
    const bool arcDexel = arc && removes && !skip;
    // An arc that removes nothing under the holder check has the dexel model checked along its chords.
    const bool arcCheck = arc && !removes && o.holderCheck;
    if ((asked || checkOnly || arcDexel || arcCheck) && cutStep) {
        // An arc's profile was cut along the true arc: its chords would cut their sagitta into a convex
        // contour, so they never reach the profile. A check-only move takes the profile pass and the
        // dexel check.
        const bool firstPass = !arc && (asked || checkOnly);
        const long taken = TurnStraightCut(ctx, straight, firstPass, asked || arcDexel, posture, facetCheck);
        // The holder check follows a cutting move, an arc along its chords, with the holder swept against
        // the dexel model: the turning cut removes only what the insert's cutting edges reach.
        const bool holderSwept = removes && asked && o.holderCheck && taken >= 0 && turn.collision == 0;
        const qxpos from = turn.pending;
        turn.pending = ctx.end;
        if (taken < 0) return 0;
        cut |= taken;
        if (holderSwept && ctx.tool->biteshape != nullptr &&
            SweepTurnFacets(ctx, ctx.tool->biteshape->holderFacets, from, ctx.end, posture) != 0)
            return 1;
    }
    if (facetCheck && TurnFacetCheck(ctx, posture) != 0) return 1;
    if (turn.collision != 0 && Raise(g_latches.toolRapid[ctx.slot])) {
        ctx.report |= 1;
        return 1;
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
