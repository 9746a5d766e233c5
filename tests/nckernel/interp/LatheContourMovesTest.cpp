// Lathe-cycle contour moves: the mirror and exchange transformation, outlines walked into moves, the
// monotone-profile test and the turn-point search, on small hand-made contours (u is Z, v is X).

#include "nckernel/interp/LatheContourMoves.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "toolform/qxltoollib.h"

#include "../support/NcKernelTestSupport.h"

#include <vector>

namespace {

// A record as the ZX plane lays it out: arcs carry Z, X, centre Z, centre X.
struct Move {
    int code;
    double z, x, cz, cx;
    bool operator==(const Move&) const = default;
};
std::vector<Move> g_moves;

void LatheConsumer(int kind, int motionKind, int) {
    const double* v = GetMotionBuffer().values.data();
    if (kind == 4) g_moves.push_back({motionKind == 5 ? 400 : 403, v[2], v[0], 0, 0});
    if (kind == 6 || kind == 10) g_moves.push_back({kind * 100 + 12, v[0], v[1], v[2], v[3]});
    if (kind == 61) g_moves.push_back({6101, 0, v[0], 0, 0});
}

std::ostream& operator<<(std::ostream& os, const Move& m) {
    return os << m.code << " Z" << m.z << " X" << m.x << " CZ" << m.cz << " CX" << m.cx;
}

tagPrimList P(int kind, tagfposuv start, tagfposuv end, tagfposuv centre = {0, 0}) {
    tagPrimList p{};
    p.kind = kind;
    p.start = start;
    p.end = end;
    p.center = centre;
    return p;
}

// Elements chained in the order given.
struct Contour {
    std::vector<tagPrimList> e;
    tagArea area{};
    void Add(int kind, tagfposuv s, tagfposuv end, tagfposuv c = {0, 0}) { e.push_back(P(kind, s, end, c)); }
    tagArea* Link(int firstMark = -1, int lastMark = -1) {
        for (size_t i = 0; i + 1 < e.size(); ++i)
            e[i].next = &e[i + 1];
        area.head = e.empty() ? nullptr : &e[0];
        area.first = firstMark >= 0 ? &e[static_cast<size_t>(firstMark)] : nullptr;
        area.last = lastMark >= 0 ? &e[static_cast<size_t>(lastMark)] : nullptr;
        return &area;
    }
};

class LatheContourMovesTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        ResetNcInterpState();
        GetNcInterpreterState().plane = 11;
        GetNcInterpreterState().feedPerRevolution = false;
        GetNcRunState().RunMode = 1201;
        ResetToolPathBuffer();
        SetMotionRecordConsumer(LatheConsumer);
        g_moves.clear();
        m_cycle.work[kLatheCycleMirrorZ] = 10;
        m_cycle.work[kLatheCycleMirrorX] = 4;
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        SetContourAlternativeDirection(false);
        GetNcRunState().RunMode = 0;
        NcKernelTest::TearDown();
    }
    tagLatheCycle m_cycle{};
};

TEST_F(LatheContourMovesTest, TransformationMirrorsExchangesAndTurnsArcs) {
    // Mirror centres Z 10 and X 4; the exchange offset is X centre - Z centre = -6.
    const struct {
        int word, flags;
        Move expected;
    } cases[] = {
        {0, kMoveLinear, {403, 2, 1, 0, 0}},
        {1, kMoveLinear, {403, 18, 1, 0, 0}},
        {2, kMoveLinear, {403, 2, 7, 0, 0}},
        {4, kMoveLinear, {403, 7, -4, 0, 0}},
        {1, 0, {400, 18, 1, 0, 0}},
        {1, kMoveClockwise, {1012, 18, 1, 15, 3}},  // one mirror turns the arc round
        {3, kMoveClockwise, {612, 18, 7, 15, 5}},   // two mirrors keep its direction
        {7, kMoveClockwise, {1012, 13, 12, 11, 9}}, // and the exchange turns it once more
        {7, kMoveCounterClockwise, {612, 13, 12, 11, 9}},
        {7, kMoveFeed, {6101, 0, 1, 0, 0}}, // a feed change passes unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " flags " << c.flags);
        g_moves.clear();
        m_cycle.flags[kLatheCycleTransformFlag] = c.word;
        AxisMaskMove(&m_cycle, c.flags, 1, 0, 2, 3, 0, 5);
        ASSERT_EQ(g_moves.size(), 1u);
        EXPECT_EQ(g_moves[0], c.expected);
    }
}

TEST_F(LatheContourMovesTest, OutlineBecomesMovesUpToItsEndMark) {
    Contour c;
    c.Add(101, {0, 10}, {0, 8});
    c.Add(101, {0, 8}, {-5, 8});
    c.Add(102, {-5, 8}, {-7, 10}, {-7, 8});
    c.Add(999, {-7, 10}, {-8, 10}); // no move of its own
    c.Add(105, {-8, 10}, {-8, 12});
    c.Add(101, {-8, 12}, {-20, 12}); // behind the end mark
    tagArea* area = c.Link(-1, 4);
    double result[3] = {9, 9, 9};
    EmitAreaContour(result, nullptr, area, 0, 100, 1);
    const std::vector<Move> expected = {
        {400, 100, 9, 0, 0},  // the head as a rapid move
        {403, 95, 9, 0, 0},   // later straight elements cut
        {612, 93, 11, 93, 9}, // the arc with its centre, offsets applied
        {400, 92, 13, 0, 0},
    };
    EXPECT_EQ(g_moves, expected);
    EXPECT_EQ(result[0], 13);
    EXPECT_EQ(result[1], 0);
    EXPECT_EQ(result[2], 92);

    // Cutting the first element, and no area at all.
    g_moves.clear();
    EmitAreaContour(result, nullptr, area, 1, 0, 0);
    ASSERT_FALSE(g_moves.empty());
    EXPECT_EQ(g_moves[0].code, 403);
    g_moves.clear();
    EmitAreaContour(result, nullptr, nullptr, 1, 0, 0);
    EXPECT_TRUE(g_moves.empty());
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(result[2], 0);
}

TEST_F(LatheContourMovesTest, MovesAlongPointsSkipWhatEndsAtTheStartAndEndAtTheTarget) {
    Contour c;
    c.Add(101, {0, 10}, {0, 8});
    c.Add(101, {0, 8}, {-5, 8});
    c.Add(102, {-5, 8}, {-7, 10}, {-7, 8});
    c.Link();
    // The first element ends where we stand: only the second and the cut-short arc are emitted.
    AxisMaskMoveAlongPoints(nullptr, &c.e[0], {0, 8}, &c.e[2], {-6, 9});
    const std::vector<Move> expected = {{403, -5, 8, 0, 0}, {612, -6, 9, -7, 8}};
    EXPECT_EQ(g_moves, expected);

    const struct {
        const char* what;
        tagfposuv from, to;
        const tagPrimList* last;
        size_t moves;
    } cases[] = {
        {"from and to within the tolerance", {1, 1}, {1.0005, 1.0005}, &c.e[2], 0},
        {"the last element starts at the target", {9, 9}, {-5, 8}, &c.e[2], 2},
        {"the list ends before the last element", {9, 9}, {-6, 9}, nullptr, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        g_moves.clear();
        AxisMaskMoveAlongPoints(nullptr, &c.e[0], k.from, k.last, k.to);
        EXPECT_EQ(g_moves.size(), k.moves);
    }
}

TEST_F(LatheContourMovesTest, MonotoneProfiles) {
    using E = std::vector<tagPrimList>;
    const struct {
        const char* what;
        E elements;
        int mode, expected;
    } cases[] = {
        {"falls in Z throughout", E{P(101, {0, 10}, {-5, 10}), P(101, {-5, 10}, {-9, 12})}, 0, 0},
        {"rises by 0.0015", E{P(101, {0, 10}, {-5, 10}), P(101, {-5, 10}, {-4.9985, 12})}, 0, 0},
        {"rises by 0.0025", E{P(101, {0, 10}, {-5, 10}), P(101, {-5, 10}, {-4.9975, 12})}, 0, -1},
        {"first element rises", E{P(105, {0, 10}, {0.003, 10})}, 0, -1},
        {"first element an arc", E{P(102, {0, 10}, {-2, 12}, {-2, 10})}, 0, -1},
        // A clockwise quarter whose centre lies below its end bulges back in Z.
        {"arc bulging back", E{P(101, {0, 8}, {-5, 8}), P(102, {-5, 8}, {-7, 10}, {-7, 8})}, 0, -1},
        {"arc above its centre", E{P(101, {0, 8}, {-5, 8}), P(103, {-5, 8}, {-9, 8}, {-7, 6})}, 0, 0},
        {"X falls: only mode 1 minds", E{P(101, {0, 10}, {-5, 10}), P(101, {-5, 10}, {-9, 7})}, 0, 0},
        {"X falls in mode 1", E{P(101, {0, 10}, {-5, 10}), P(101, {-5, 10}, {-9, 7})}, 1, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Contour c;
        c.e = k.elements;
        EXPECT_EQ(CheckContourMonotone(c.Link(), k.mode), k.expected);
    }
}

TEST_F(LatheContourMovesTest, MonotoneCheckStopsAtTheEndMark) {
    Contour c;
    c.Add(101, {0, 10}, {-5, 10});
    c.Add(101, {-5, 10}, {-9, 10});
    c.Add(101, {-9, 10}, {3, 10}); // climbs, but lies behind the end mark
    EXPECT_EQ(CheckContourMonotone(c.Link(-1, 1), 0), 0);
    EXPECT_EQ(CheckContourMonotone(c.Link(-1, 2), 0), -1);
    // The start mark names the first element checked.
    c.e[0].end = {5, 10};
    EXPECT_EQ(CheckContourMonotone(c.Link(1, 1), 0), 0);
}

TEST_F(LatheContourMovesTest, TurnPointSearch) {
    // A profile going down in Z: a straight rising in X, a counter-clockwise arc over a hump, a
    // straight falling in X.
    Contour c;
    c.Add(101, {0, 5}, {-4, 6});
    c.Add(103, {-4, 6}, {-8, 6}, {-6, 6});
    c.Add(101, {-8, 6}, {-10, 4});
    c.Add(101, {-10, 4}, {-12, 4});
    c.Link();
    const tagPrimList* found = nullptr;
    tagfposuv at{};
    // The arc's centre lies beyond its end in Z: its top is the turn point.
    ASSERT_EQ(FindContourTurnPoint({0, 5}, &c.e[0], &c.e[3], &found, &at), 1);
    EXPECT_EQ(found, &c.e[1]);
    EXPECT_EQ(at.u, -6);
    EXPECT_EQ(at.v, 8);

    // From the falling straight on: it turns at once.
    ASSERT_EQ(FindContourTurnPoint({0, 5}, &c.e[2], &c.e[3], &found, &at), 1);
    EXPECT_EQ(found, &c.e[2]);
    EXPECT_EQ(at.u, -8);
    EXPECT_EQ(at.v, 6);

    // With the alternative direction a rising straight does not turn, a falling one does.
    SetContourAlternativeDirection(true);
    ASSERT_EQ(FindContourTurnPoint({0, 5}, &c.e[0], &c.e[3], &found, &at), 1);
    EXPECT_EQ(found, &c.e[1]);
    SetContourAlternativeDirection(false);

    // The stop element alone: a clockwise arc as the start gives nothing; a straight that rises
    // gives nothing without the alternative direction's turn.
    Contour d;
    d.Add(102, {0, 5}, {-2, 7}, {-2, 5});
    d.Link();
    EXPECT_EQ(FindContourTurnPoint({0, 5}, &d.e[0], &d.e[0], &found, &at), 0);
    Contour s;
    s.Add(101, {0, 5}, {-2, 7});
    s.Link();
    EXPECT_EQ(FindContourTurnPoint({0, 5}, &s.e[0], &s.e[0], &found, &at), 0);
    s.e[0].end = {-2, 3};
    EXPECT_EQ(FindContourTurnPoint({0, 5}, &s.e[0], &s.e[0], &found, &at), 1);
    // Running out of elements before the stop element finds nothing.
    Contour r;
    r.Add(101, {0, 5}, {-2, 7});
    r.Link();
    EXPECT_EQ(FindContourTurnPoint({0, 5}, &r.e[0], nullptr, &found, &at), 0);
}

} // namespace
