// The shape helpers of the OSP lathe cycles: the recording hook, the mirror and transposition of the
// shape mover, the replay of an outline, the slant transform, and the address-format grammar.

#include "LapTestKernel.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/SlantMachining.h"
#include "nckernel/cycles/LapCycleRecord.h"
#include "nckernel/cycles/LapShapeHelpers.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "toolform/qxltoollib.h"

#include <string>

namespace {

struct LapFormatCase {
    const wchar_t* text;
    int slots;               // -1: refused
    std::wstring letters;    // from slot 2 on
    std::vector<int> digits; // integer, decimal pairs from slot 2 on
};

// The address-format grammar of the machine definition's ADDRESS line, as the lathe cycles' machine
// files write it.
TEST(AddressFormat, SplitsLettersWithTheirDigitCounts) {
    const LapFormatCase cases[] = {
        {L"X4.3Y4.3", 4, L"XY", {4, 3, 4, 3}},
        // A letter without a point keeps 7 decimals until the text ends (3 for the last letter).
        {L"X4Y", 4, L"XY", {4, 7, 7, 3}},
        {L"X+4.3Z-5.4", 4, L"XZ", {4, 3, 5, 4}},
        // The slash entry comes last with 2 and 0.
        {L"X5.4/", 4, L"X/", {5, 4, 2, 0}},
        {L"4X", -1, L"", {}},
        {L"X4..3", -1, L"", {}},
        {L".3X", -1, L"", {}},
        {L"+X4", -1, L"", {}},
        {L"X4/5", -1, L"", {}},
    };
    for (const LapFormatCase& c : cases) {
        wchar_t letters[kNcAddressLettersMax];
        int32_t whole[kNcAddressLettersMax], part[kNcAddressLettersMax];
        const int n = ParseAddressLetters(c.text, letters, whole, part);
        ASSERT_EQ(n, c.slots) << std::string(c.text, c.text + std::wcslen(c.text));
        if (n < 0) continue;
        EXPECT_EQ(letters[0], L'G');
        EXPECT_EQ(letters[1], L'M');
        EXPECT_EQ(std::wstring(letters + 2, letters + n), c.letters);
        for (int i = 2; i < n; ++i) {
            EXPECT_EQ(whole[i], c.digits[2 * (i - 2)]) << "slot " << i;
            EXPECT_EQ(part[i], c.digits[2 * (i - 2) + 1]) << "slot " << i;
        }
    }
}

class LapShapeHelpersTest : public LapKernelTest {
protected:
    void SetUp() override {
        LapKernelTest::SetUp();
        Run("G18\nM30\n");
        laptest::Moves().clear();
    }
};

// A record in the dialect's pending slot, recording into the finish shape (target 1) or the blank.
struct LapPendingRecord {
    tagLatheCycle* c = nullptr;
    explicit LapPendingRecord(int target) {
        void** slot = CncGetCycleData();
        EXPECT_NE(slot, nullptr);
        *slot = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(*slot));
        c = qxlCreateLatheCycle();
        c->areas[lapcycle::kFinishShape] = slCreateArea();
        c->areas[lapcycle::kBlankShape] = slCreateArea();
        c->flags[lapcycle::kTarget] = target;
        c->lastPoint[0] = 2.0; // Z
        c->lastPoint[1] = 25.0; // X
        *slot = c;
    }
    ~LapPendingRecord() {
        void** slot = CncGetCycleData();
        *slot = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(*slot));
    }
};

std::vector<std::array<double, 5>> LapPrims(const tagArea* a) {
    std::vector<std::array<double, 5>> out;
    for (const tagPrimList* p = a->head; p != nullptr; p = p->next)
        out.push_back({static_cast<double>(p->kind), p->start.u, p->start.v, p->end.u, p->end.v});
    return out;
}

// A rapid approach, then cuts whose X only grows: 105 then 101s, the first-move kind 0 (a
// positioning move came first), Z only falling (2), X rising after the approach fell (3).
TEST_F(LapShapeHelpersTest, RecordingHookBuildsTheFinishShape) {
    LapPendingRecord r(1);
    const PathClassSettings& classes = GetPathClassSettings();
    const double rapid[3] = {10.0, 0.0, 2.0}, cut1[3] = {10.0, 0.0, -10.0}, cut2[3] = {20.0, 0.0, -10.0};
    const double other[3] = {99.0, 0.0, 99.0};
    RecordShapeMove(403, rapid, 5, classes.rapid);
    RecordShapeMove(403, cut1, 3, classes.feed);
    RecordShapeMove(403, other, 3, classes.cycle); // a straight record of another class: ignored
    RecordShapeMove(4703, other, 0, 0);           // not a move: ignored
    RecordShapeMove(403, cut2, 3, classes.feed);
    const double arc[4] = {-15.0, 25.0, -15.0, 20.0}; // end (Z, X), centre (Z, X)
    RecordShapeMove(1012, arc, 3, classes.feed);
    using P = std::vector<std::array<double, 5>>;
    EXPECT_EQ(LapPrims(r.c->areas[lapcycle::kFinishShape]),
              (P{{105, 2, 25, 2, 10}, {101, 2, 10, -10, 10}, {101, -10, 10, -10, 20}, {103, -10, 20, -15, 25}}));
    EXPECT_EQ(r.c->areas[lapcycle::kFinishShape]->tail->center.v, 20.0);
    EXPECT_EQ(r.c->paramSet[lapcycle::kFirstCuts], 1);
    EXPECT_EQ(r.c->params[lapcycle::kFirstCuts], 0.0);
    EXPECT_EQ(r.c->flags[lapcycle::kZState], 2);
    EXPECT_EQ(r.c->flags[lapcycle::kXState], 3);
    EXPECT_EQ(r.c->lastPoint[0], -15.0);
    EXPECT_EQ(r.c->lastPoint[1], 25.0);
    EXPECT_EQ(r.c->areas[lapcycle::kBlankShape]->head, nullptr);
}

// The X state follows the X values alone: only falling gives 2, only rising 1; a cut first sets the
// first-move kind 1; the blank shape keeps no states; a point that is no number is not recorded.
TEST_F(LapShapeHelpersTest, RecordingHookDirectionStatesAndBlank) {
    const PathClassSettings& classes = GetPathClassSettings();
    {
        LapPendingRecord r(1);
        const double a[3] = {20.0, 0.0, 0.0}, b[3] = {10.0, 0.0, -5.0};
        RecordShapeMove(403, a, 3, classes.feed);
        RecordShapeMove(403, b, 3, classes.feed);
        EXPECT_EQ(r.c->flags[lapcycle::kXState], 2);
        EXPECT_EQ(r.c->flags[lapcycle::kZState], 2);
        EXPECT_EQ(r.c->params[lapcycle::kFirstCuts], 1.0);
    }
    {
        LapPendingRecord r(1);
        const double a[3] = {30.0, 0.0, 2.0}, bad[3] = {std::nan(""), 0.0, 1.0};
        RecordShapeMove(403, a, 3, classes.feed);
        RecordShapeMove(403, bad, 3, classes.feed);
        EXPECT_EQ(r.c->flags[lapcycle::kXState], 1);
        EXPECT_EQ(r.c->flags[lapcycle::kZState], 0);
        EXPECT_EQ(LapPrims(r.c->areas[lapcycle::kFinishShape]).size(), 1u);
    }
    {
        LapPendingRecord r(2);
        const double a[3] = {30.0, 0.0, -4.0};
        RecordShapeMove(403, a, 3, classes.feed);
        EXPECT_EQ(LapPrims(r.c->areas[lapcycle::kBlankShape]).size(), 1u);
        EXPECT_EQ(r.c->areas[lapcycle::kFinishShape]->head, nullptr);
        EXPECT_EQ(r.c->flags[lapcycle::kXState], 0);
        EXPECT_EQ(r.c->paramSet[lapcycle::kFirstCuts], 0);
    }
}

// Mode 2 mirrors X about lineA and swaps the arc direction; mode 4 transposes at the 45-degree line
// through (Z lineB, X lineA), arcs swapped too; a feed change passes unchanged.
TEST_F(LapShapeHelpersTest, ShapeMoverMirrorsAndTransposes) {
    using laptest::Want;
    const struct {
        int16_t mode;
        double lineA, lineB;
        Want want;
    } cases[] = {
        {0, 0.0, 0.0, {{3, 5, 0, -4, 0}, {6, -6, 7, -2, 1}, {61, 0.25, 0, 0, 0}}},
        {2, 0.0, 0.0, {{3, -5, 0, -4, 0}, {10, -6, -7, -2, -1}, {61, 0.25, 0, 0, 0}}},
        {2, 10.0, 0.0, {{3, 15, 0, -4, 0}, {10, -6, 13, -2, 19}, {61, 0.25, 0, 0, 0}}},
        // w = 10 - 2 = 8: (x 5, z -4) -> (x 4, z -3); arc end (x 7, z -6) -> (x 2, z -1), centre
        // (i 1, k -2) -> (i 6, k -7).
        {4, 10.0, 2.0, {{3, 4, 0, -3, 0}, {10, -1, 2, -7, 6}, {61, 0.25, 0, 0, 0}}},
        // Both bits: the mirror wins.
        {6, 0.0, 2.0, {{3, -5, 0, -4, 0}, {10, -6, -7, -2, -1}, {61, 0.25, 0, 0, 0}}},
    };
    GetNcInterpreterState().feedPerRevolution = false; // the feed record carries the value as given
    for (const auto& c : cases) {
        laptest::Moves().clear();
        ShapeMover m;
        m.mode = c.mode, m.lineA = c.lineA, m.lineB = c.lineB;
        m.EmitShapeMove(kMoveLinear, 5.0, 0.0, -4.0, 0.0, 0.0, 0.0);
        m.EmitShapeMove(kMoveClockwise, 7.0, 0.0, -6.0, 1.0, 0.0, -2.0);
        m.EmitShapeMove(kMoveFeed, 0.25, 0.0, 0.0, 0.0, 0.0, 0.0);
        SCOPED_TRACE(c.mode);
        laptest::ExpectMoves(laptest::Moves(), c.want);
    }
}

// Replay shifts every emitted primitive, passes over those flagged 0x10, turns a leading cutting
// line into a positioning move when the first-cut flag is 0, and returns the last end point.
TEST_F(LapShapeHelpersTest, ReplayEmitsTheOutlineShifted) {
    tagArea* a = slCreateArea();
    slPutAreaPrim(a, 101, {2, 25}, {2, 10}, {0, 0}, 0);
    slPutAreaPrim(a, 101, {2, 10}, {-10, 10}, {0, 0}, 0);
    slPutAreaPrim(a, 102, {-10, 10}, {-15, 15}, {-15, 10}, 0);
    slPutAreaPrim(a, 101, {-15, 15}, {-15, 30}, {0, 0}, kShapeSkipFlag);
    slPutAreaPrim(a, 105, {-15, 15}, {-20, 30}, {0, 0}, 0);
    slPutAreaPrim(a, 103, {-20, 30}, {-25, 35}, {-25, 30}, 0);
    for (int firstCut : {0, 1}) {
        laptest::Moves().clear();
        double out[3] = {-1, -1, -1};
        ReplayShapeArea(out, ShapeMover{}, a->head, firstCut, 1.0, 0.5);
        laptest::ExpectMoves(laptest::Moves(), {{firstCut ? 3.0 : 5.0, 10.5, 0, 3, 0},
                                                {3, 10.5, 0, -9, 0},
                                                {6, -14, 15.5, -14, 10.5},
                                                {5, 30.5, 0, -19, 0},
                                                {10, -24, 35.5, -24, 30.5}});
        EXPECT_EQ(out[0], 35.5);
        EXPECT_EQ(out[1], 0.0);
        EXPECT_EQ(out[2], -24.0);
    }
    slDestroyArea(a);
    // An empty list emits nothing and leaves the point at 0.
    laptest::Moves().clear();
    double out[3] = {-1, -1, -1};
    ReplayShapeArea(out, ShapeMover{}, nullptr, 1, 1.0, 1.0);
    EXPECT_TRUE(laptest::Moves().empty());
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[2], 0.0);
}

// The slant rotation applies before the shift: a quarter turn about Y takes (1, 0, 0) onto the Z
// axis, and the shift along Z then moves it by 5 (the other order would leave X at 5).
TEST(SlantTransform, RotatesThenShifts) {
    ResetSlantMachining();
    SlantMachiningState& s = GetSlantMachiningState();
    qxpos p{1.0, 2.0, 3.0};
    ApplySlantTransform(p);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 2.0, 1e-12);
    EXPECT_NEAR(p.z, 3.0, 1e-12);
    slM4x4pRotY(&s.slantMatrix, 3.14159265358979323846 / 2.0);
    slM4x4pTransn(&s.slantShiftMatrix, 0.0, 0.0, 5.0);
    p = {1.0, 0.0, 0.0};
    ApplySlantTransform(p);
    EXPECT_NEAR(p.x, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(p.z - 5.0), 1.0, 1e-12);
    ResetSlantMachining();
}

} // namespace
