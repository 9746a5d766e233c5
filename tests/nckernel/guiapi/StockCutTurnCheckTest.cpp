// Turning moves that remove nothing (rapids and skip moves) under the holder check: they leave the dexel
// model and the profile as they were, and a tool or holder running into either is reported.
#include "StockSlotFixture.h"

#include "nckernel/guiapi/StockCut.h"
#include "../../toolform/toolshape/bitecheck.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"

#include <cmath>

using namespace stockslots;

namespace turncheck {

// Left-hand grooving insert 3 wide reaching 10 toward +X from the tip and 3 down along -Z; its holder
// reaches 40 toward +X and 20 down from the tip, beside the turning plane. The outer turning insert
// instead: a right-hand square insert of nose radius 0.8 about the programmed point, reaching outward
// from the axis and up along +Z.
struct Insert {
    explicit Insert(bool outer = false) {
        if (outer)
            bitecheck::OuterCut(tool);
        else
            bitecheck::MakeBite(tool, 80002, 'L', 0, {40, 15, 20, 25}, {10, 3, 0});
        tool.setangle = 180;
        tool.biteshape = qxlCreateBiteShape();
        built = qxlBuildBiteShape(tool.biteshape, 0, 0, &tool);
        if (CreateToolMagazine(0) == 0) GetToolChannel(0)->current.tool = &tool;
    }
    ~Insert() {
        if (ToolChannelRecord* r = GetToolChannel(0)) r->current.tool = nullptr;
    }
    tagToolList tool;
    long built = -1;
};

// The stocks of the checks, all coarse and centred on the spindle axis: a 100 x 100 box with its top
// face at Z 0 (a dexel model only); the same box with a bar of radius 20 from Z 0 up to Z 100 as its
// profile, which the dexel model does not hold; and that bar as both the dexel model and the profile
// (a mill-turn stock as the set-up builds it).
enum class Stock { Box, BoxUnderBar, Bar };

long BuildDexel(tagfacets* shapeFacets) {
    WorkShapeRecord shape;
    shape.shapeCode = 1;
    shape.precisionLevel = 1;
    shape.facets = shapeFacets;
    const long r = GetKernelStockHooks().buildFromWork(0, &shape);
    slDestroyFacets(shapeFacets);
    return r;
}

bool BuildStock(Stock kind) {
    slSetPrimitiveAttr(kind == Stock::Bar ? 0 : -50, kind == Stock::Bar ? 0 : -50, kind == Stock::Bar ? 0 : -50,
                       0);
    tagfacets* facets = kind == Stock::Bar ? slCylinderFacets(40, 100) : slBoxFacets(100, 100, 50);
    slSetPrimitiveAttr(0, 0, 0, 0);
    if (BuildDexel(facets) != 0) return false;
    QXLstock* stock = GetStockSlot(0);
    if (kind == Stock::Bar) {
        // The bar stands on the machine's origin, up along Z.
        qxpos lo, hi;
        if (slMinMaxBassInWorld(&lo, &hi, stock->bass) != 0) return false;
        if (std::fabs(lo.x + 20) > 1 || std::fabs(hi.x - 20) > 1 || std::fabs(lo.z) > 1e-3 ||
            std::fabs(hi.z - 100) > 1e-3)
            return false;
    }
    if (kind == Stock::Box) return true;
    stock->rvl = slCreateRvl();
    return slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1) == 0;
}

// The profile's chain, point by point: what a move that removes nothing must leave as it was.
std::vector<double> ProfilePoints(const QXLstock* stock) {
    std::vector<double> v;
    if (stock->rvl == nullptr) return v;
    for (const tagRvlForms* f = stock->rvl->forms; f != nullptr; f = f->next)
        for (double c : {f->start.x, f->start.z, f->end.x, f->end.z})
            v.push_back(c);
    return v;
}

} // namespace turncheck

class StockCutTurnCheckTest : public StockSlotTest {
protected:
    // A fresh stock of the given kind in slot 0, latches cleared, with the holder check as asked.
    static bool FreshStock(turncheck::Stock kind, bool holderCheck) {
        GetStockCutOptions().holderCheck = holderCheck;
        FreeStockSlots();
        ResetBlockStockLatches();
        return turncheck::BuildStock(kind);
    }

    // What a move that removes nothing must leave as it was, taken before the move: the dexel volume, the
    // profile, and the count of collision messages so far.
    struct Untouched {
        int reported = CountMessages(-5001);
        double volume = Volume(0);
        std::vector<double> profile = turncheck::ProfilePoints(GetStockSlot(0));

        // After the move: nothing removed from either model, and once the move's messages are posted,
        // one collision message per collision and no other fault.
        void Expect(int collision) const {
            EXPECT_DOUBLE_EQ(Volume(0), volume);
            EXPECT_EQ(turncheck::ProfilePoints(GetStockSlot(0)), profile);
            PostPendingCutMessages(0, L"WORK1");
            EXPECT_EQ(CountMessages(-5001) - reported, collision);
            EXPECT_EQ(CountMessages(-7905), 0);
        }
    };
};

// A rapid of the turning tool never removes material. With the holder check it is checked against the
// dexel model as well as the profile: a rapid into the box below the bar, which the profile does not
// see, is a collision reported once, on a dexel-only stock as on a mill-turn one.
TEST_F(StockCutTurnCheckTest, TurningRapidIsCheckedAgainstTheDexelModelAndRemovesNothing) {
    turncheck::Insert insert;
    ASSERT_EQ(insert.built, 0);
    struct Case {
        const char* what;
        turncheck::Stock stock;
        bool holderCheck;
        double r, z0, z1; // the tip's path down
        int collision;
    };
    using turncheck::Stock;
    const Case cases[] = {
        {"box, into it", Stock::Box, true, 30, 20, -10, 1},
        {"box, into it without the holder check", Stock::Box, false, 30, 20, -10, 0},
        {"box, in the air", Stock::Box, true, 30, 200, 150, 0},
        {"box under the bar, beside the bar into the box", Stock::BoxUnderBar, true, 45, 20, -10, 1},
        {"box under the bar, in the air", Stock::BoxUnderBar, true, 45, 200, 150, 0},
        {"box under the bar, into the bar", Stock::BoxUnderBar, true, 15, 105, 65, 1},
        {"bar, into it", Stock::Bar, true, 15, 105, 65, 1},
        {"bar, down beside it", Stock::Bar, true, 45, 90, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FreshStock(c.stock, c.holderCheck));
        GetStockMoveInfo() = StockMoveInfo{};
        const Untouched untouched;
        EXPECT_EQ(Cut(c.r, 0, c.z0, c.r, 0, c.z1, kStockMoveRapid), c.collision);
        EXPECT_EQ(GetTurnSlotState(0).collision, c.collision);
        untouched.Expect(c.collision);
    }
}

// A skip move is meant to touch, so only the holder running into the stock is a collision; along a line
// or along an arc (whose sub-steps reach the cutters as chords), on a dexel-only stock or through a
// bar's profile, it removes nothing.
TEST_F(StockCutTurnCheckTest, TurningSkipMoveChecksTheHolderAndRemovesNothing) {
    turncheck::Insert insert;
    ASSERT_EQ(insert.built, 0);
    struct Case {
        const char* what;
        turncheck::Stock stock;
        bool arc;
        double r, top, bottom; // the tip's path down, in four sub-steps
        int collision;
    };
    using turncheck::Stock;
    const Case cases[] = {
        {"box, line, holder into it", Stock::Box, false, 30, 30, 10, 1},
        {"box, line in the air", Stock::Box, false, 30, 70, 50, 0},
        {"box, arc, holder into it", Stock::Box, true, 30, 30, 10, 1},
        {"box, arc in the air", Stock::Box, true, 30, 70, 50, 0},
        {"bar, arc through it", Stock::Bar, true, 10, 60, 40, 1},
        {"bar, line down beside it", Stock::Bar, false, 45, 90, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FreshStock(c.stock, true));
        StockMoveInfo& info = GetStockMoveInfo();
        info = StockMoveInfo{};
        info.commandCode = 5040;
        info.stepCount = 4;
        const double step = (c.top - c.bottom) / 4;
        std::vector<qxpos> path;
        if (c.arc) {
            // A half circle of radius 10 about (c.r + 10, 0, mid) from its top to its bottom, toward the
            // axis: the chords follow it.
            const double mid = (c.top + c.bottom) / 2, half = (c.top - c.bottom) / 2;
            info.arcKind = 6;
            info.arcStart = qxpos{c.r + half, 0, c.top};
            info.arcEnd = qxpos{c.r + half, 0, c.bottom};
            info.arcCentre = qxpos{c.r + half, 0, mid};
            info.toolDirection[0] = 1, info.toolDirection[2] = 0;
            for (int k = 0; k <= 4; ++k) {
                const double a = 3.141592653589793 * (0.5 + 0.25 * k);
                path.push_back({c.r + half + half * std::cos(a), 0, mid + half * std::sin(a)});
            }
            StockCutContext ctx;
            ctx.moveCode = kStockMoveCut;
            ctx.start = path.front();
            ASSERT_NE(ComputeCutFlags(ctx, true) & kCutArcAny, 0);
            ASSERT_EQ(ComputeCutFlags(ctx, true) & kCutRemove, 0);
        } else {
            for (int k = 0; k <= 4; ++k)
                path.push_back({c.r, 0, c.top - step * k});
        }
        const Untouched untouched;
        for (int32_t k = 0; k < 4; ++k) {
            info.subStep = k;
            Cut(path[k].x, 0, path[k].z, path[k + 1].x, 0, path[k + 1].z, kStockMoveCut);
        }
        EXPECT_EQ(GetTurnSlotState(0).collision, c.collision);
        untouched.Expect(c.collision);
    }
}

namespace turncheck {

// Volume of revolution of the profile's chain (arcs taken as chords).
double ProfileVolume(const QXLstock* stock) {
    double v = 0;
    for (const tagRvlForms* f = stock->rvl->forms; f != nullptr; f = f->next)
        v += (f->end.z - f->start.z) * (f->start.x * f->start.x + f->start.x * f->end.x + f->end.x * f->end.x);
    return std::fabs(v) * 3.141592653589793 / 3;
}

// The profile's largest radius at height z, its elements taken as chords.
double ProfileRadiusAt(const QXLstock* stock, double z) {
    double r = 0;
    for (const tagRvlForms* f = stock->rvl->forms; f != nullptr; f = f->next) {
        const double lo = std::min(f->start.z, f->end.z), hi = std::max(f->start.z, f->end.z);
        if (z < lo || z > hi) continue;
        if (hi - lo < 1e-12)
            r = std::max({r, f->start.x, f->end.x});
        else
            r = std::max(r, f->start.x + (z - f->start.z) / (f->end.z - f->start.z) * (f->end.x - f->start.x));
    }
    return r;
}

// The profile's largest radius over the heights z0..z1.
double ProfileRadiusOver(const QXLstock* stock, double z0, double z1) {
    double r = std::max(ProfileRadiusAt(stock, z0), ProfileRadiusAt(stock, z1));
    for (const tagRvlForms* f = stock->rvl->forms; f != nullptr; f = f->next)
        for (const qxpos& p : {f->start, f->end})
            if (p.z > z0 && p.z < z1) r = std::max(r, p.x);
    return r;
}

} // namespace turncheck

// Turning passes of the grooving insert (3 wide along Z, reaching 10 outward from the tip) down the bar
// of radius 20 that is both the dexel model and the profile: each leaves the contour worked by hand
// from the insert's outline swept along the move, and takes that ring from both models.
TEST_F(StockCutTurnCheckTest, TurningPassesLeaveTheContourWorkedByHand) {
    turncheck::Insert insert;
    ASSERT_EQ(insert.built, 0);
    constexpr double kPi = 3.141592653589793;
    struct Case {
        const char* what;
        qxpos from, to;
        double r, z0, z1; // the bar is left at radius r over z0..z1
        double removed;
    };
    const Case cases[] = {
        {"along the bar toward the chuck", {15, 0, 105}, {15, 0, 50}, 15, 47, 100, kPi * (400 - 225) * 53},
        {"back along the bar", {15, 0, 40}, {15, 0, 90}, 15, 37, 90, kPi * (400 - 225) * 53},
        {"grooving", {25, 0, 60}, {10, 0, 60}, 10, 57, 60, kPi * (400 - 100) * 3},
        {"grooving from the axis outward", {10, 0, 60}, {25, 0, 60}, 10, 57, 60, kPi * (400 - 100) * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FreshStock(turncheck::Stock::Bar, false));
        QXLstock* stock = GetStockSlot(0);
        GetStockMoveInfo() = StockMoveInfo{};
        const double dexel = Volume(0), profile = turncheck::ProfileVolume(stock);
        EXPECT_EQ(Cut(c.from.x, 0, c.from.z, c.to.x, 0, c.to.z, kStockMoveCut), 1);
        const double pitch = stock->bass->dTileSize;
        EXPECT_NEAR(profile - turncheck::ProfileVolume(stock), c.removed, 1e-3 * c.removed);
        EXPECT_NEAR(dexel - Volume(0), c.removed, 0.1 * c.removed) << "pitch " << pitch;
        EXPECT_NEAR(turncheck::ProfileRadiusOver(stock, c.z0 + 0.01, c.z1 - 0.01), c.r, 1e-6);
        EXPECT_NEAR(turncheck::ProfileRadiusOver(stock, c.z0 - 3, c.z0 - 0.01), 20, 1e-6);
        EXPECT_EQ(CountMessages(-7905), 0);
    }
}

// The outer turning insert's nose (radius 0.8 about the programmed point) leaves the contour 0.8 from the
// nose centre's path, measured square to the path: on a straight pass the radius under the path, on a
// taper of slope 1 in 10 the path less 0.8 times the secant of the taper.
TEST_F(StockCutTurnCheckTest, TurningNoseRadiusLeavesTheContourOffsetFromItsPath) {
    turncheck::Insert insert(true);
    ASSERT_EQ(insert.built, 0);
    struct Case {
        const char* what;
        qxpos from, to;
    };
    const Case cases[] = {
        {"straight", {15.8, 0, 105}, {15.8, 0, 50}},
        {"taper", {15.8, 0, 105}, {15.8 + 5.5, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FreshStock(turncheck::Stock::Bar, false));
        QXLstock* stock = GetStockSlot(0);
        GetStockMoveInfo() = StockMoveInfo{};
        EXPECT_EQ(Cut(c.from.x, 0, c.from.z, c.to.x, 0, c.to.z, kStockMoveCut), 1);
        const double slope = (c.to.x - c.from.x) / (c.from.z - c.to.z);
        for (double z : {95.0, 85.0, 75.0, 65.0}) {
            const double centre = c.from.x + slope * (c.from.z - z);
            const double expected = centre - 0.8 * std::sqrt(1 + slope * slope);
            EXPECT_NEAR(turncheck::ProfileRadiusAt(stock, z), expected, 0.01) << "Z " << z;
        }
        EXPECT_EQ(CountMessages(-7905), 0);
    }
}

// A cutting move under the holder check has its holder swept against the dexel model along a line as
// along an arc: the holder running down into the box while the insert stays above it is a collision
// reported once, with nothing removed; clear of the box nothing is reported.
TEST_F(StockCutTurnCheckTest, TurningCutChecksTheHolderAgainstTheDexelModel) {
    turncheck::Insert insert;
    ASSERT_EQ(insert.built, 0);
    struct Case {
        const char* what;
        bool holderCheck;
        double top, bottom; // the tip's path down at r 30
        int collision;
    };
    const Case cases[] = {
        {"holder into the box", true, 30, 10, 1},
        {"holder into the box without the holder check", false, 30, 10, 0},
        {"in the air", true, 70, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FreshStock(turncheck::Stock::Box, c.holderCheck));
        GetStockMoveInfo() = StockMoveInfo{};
        const Untouched untouched;
        EXPECT_EQ(Cut(30, 0, c.top, 30, 0, c.bottom, kStockMoveCut), c.collision);
        EXPECT_EQ(GetTurnSlotState(0).collision, c.collision);
        untouched.Expect(c.collision);
    }
}
