// Axis moves placing components, the machine frame and the stroke check of a move.
#include "machmodel/model/ModelFiles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

using namespace machmodel_test;

namespace {

constexpr const char* kHead = "MSFVER 2.0\n";

qxpos Pos(long slot, long id) {
    qxpos p{};
    EXPECT_EQ(vmlGetVmCompGravPos(slot, id, &p, nullptr), 0);
    return p;
}

void ExpectNear(qxpos a, qxpos b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

std::string Axis(int n, const char* move, int comp, const char* extra = "") {
    return "AXIS_START " + std::to_string(n) + "\nAXIS_MOVE " + move + "\nAXIS_COMP " + std::to_string(comp) +
           extra + "\nAXIS_END\n";
}

TEST(AxisPlacement, SampleAxesMoveTheTableAndTheHeadWithItsSpindle) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    const double target[15] = {100, 50, -20};
    EXPECT_EQ(vmlTranslate(slot, target, nullptr, 0), 0);
    ExpectNear(Pos(slot, 2), {100, 50, -25}, "table");
    ExpectNear(Pos(slot, 4), {0, 150, 330}, "head");
    ExpectNear(Pos(slot, 5), {0, 0, 110}, "spindle follows its parent");
    ExpectNear(Pos(slot, 1), {0, 0, -300}, "base stays");
    tagSLm4x4s m{};
    ASSERT_EQ(vmlGetVmCompWmc(slot, 2, &m), 0);
    EXPECT_DOUBLE_EQ(m.m[3][0], 100);
    EXPECT_DOUBLE_EQ(m.m[3][1], 50);
    double values[15] = {};
    ASSERT_EQ(vmlGetAllAxisValue(slot, values), 0);
    EXPECT_EQ(values[0], 100);
    EXPECT_EQ(values[2], -20);
}

TEST(AxisPlacement, SmallChangesDoNotMoveAndIncrementsAdd) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(vmlTranslate(slot, nullptr, nullptr, 0), -200);
    const double tiny[15] = {0.0001};
    EXPECT_EQ(vmlTranslate(slot, tiny, nullptr, 0), 0);
    ExpectNear(Pos(slot, 2), {0, 0, -25}, "a change of 1e-4 is no move");
    const double step[15] = {10};
    vmlTranslate(slot, step, nullptr, 0x01);
    vmlTranslate(slot, step, nullptr, 0x01);
    double x = 0;
    ASSERT_EQ(vmlGetAxisValue(slot, 0, &x), 0);
    EXPECT_NEAR(x, 20.0001, 1e-12);
    EXPECT_NEAR(Pos(slot, 2).x, 20.0001, 1e-9);
    EXPECT_EQ(vmlGetAxisValue(slot, 3, &x), -22001) << "axis 4 is not defined";
}

// A value that is no finite number moves nothing: placed, it would stay in the components for good.
TEST(AxisPlacement, ValuesThatAreNoFiniteNumberAreRefusedAndMoveNothing) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    const double start[15] = {10, 20, -30};
    ASSERT_EQ(vmlTranslate(slot, start, nullptr, 0), 0);
    const struct {
        const char* what;
        int axis;
        double value;
        long flags;
    } cases[] = {
        {"X no number", 0, std::nan(""), 0},
        {"Z infinite", 2, HUGE_VAL, 0},
        {"Y minus infinite", 1, -HUGE_VAL, 0},
        {"an infinite increment", 0, HUGE_VAL, 0x01},
        {"an increment of no number", 1, std::nan(""), 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double values[15] = {};
        if (c.flags == 0) std::copy(std::begin(start), std::end(start), values);
        values[c.axis] = c.value;
        EXPECT_EQ(vmlTranslate(slot, values, nullptr, c.flags), -200);
        double now[15] = {};
        ASSERT_EQ(vmlGetAllAxisValue(slot, now), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(now[k], start[k]) << k;
        ExpectNear(Pos(slot, 2), {10, 20, -25}, "table stays");
    }
    const double back[15] = {100, 50, -20};
    EXPECT_EQ(vmlTranslate(slot, back, nullptr, 0), 0);
    ExpectNear(Pos(slot, 2), {100, 50, -25}, "table after the refused moves");
    // An axis the model does not define takes no value, so none of its values is looked at.
    double undefined[15] = {100, 50, -20};
    undefined[3] = std::nan("");
    EXPECT_EQ(vmlTranslate(slot, undefined, nullptr, 0), 0);
}

TEST(AxisPlacement, LinearAxesEachRewriteOnlyTheirOwnCoordinate) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string comp = Comp(1, "ROOT", "COMP_OFFSET 5 6 7\n");
    const std::string xy = kHead + comp + Axis(1, "+X_AXIS", 1) + Axis(2, "-Y_AXIS", 1);
    const std::string yx = kHead + comp + Axis(1, "-Y_AXIS", 1) + Axis(2, "+X_AXIS", 1);
    const long a = Load(folder.Write("xy.msfx", xy));
    const long b = Load(folder.Write("yx.msfx", yx));
    const double va[15] = {10, 20};
    const double vb[15] = {20, 10};
    vmlTranslate(a, va, nullptr, 0);
    vmlTranslate(b, vb, nullptr, 0);
    ExpectNear(Pos(a, 1), {15, -14, 7}, "X then -Y");
    ExpectNear(Pos(b, 1), {15, -14, 7}, "-Y then X");
}

TEST(AxisPlacement, RotaryAxesTurnAboutTheCentrePointAndCarryChildren) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string body = Comp(1, "ROOT", "") + Comp(2, "1", "COMP_OFFSET 0 10 0\n");
    struct Case {
        const char* move;
        double value;
        qxpos parent, child;
    } cases[] = {
        {"+A_AXIS", 180, {0, 100, 0}, {0, 90, 0}},
        {"+A_AXIS", 90, {0, 50, -50}, {0, 50, -40}},
        {"-A_AXIS", 90, {0, 50, 50}, {0, 50, 40}},
        {"+C_AXIS", 90, {50, 50, 0}, {40, 50, 0}},
    };
    for (const Case& c : cases) {
        const std::string text = kHead + body + Axis(1, c.move, 1, " 0 50 0");
        const long slot = Load(folder.Write("rot.msfx", text));
        ASSERT_EQ(slot, 0);
        const double v[15] = {c.value};
        vmlTranslate(slot, v, nullptr, 0);
        ExpectNear(Pos(slot, 1), c.parent, c.move);
        ExpectNear(Pos(slot, 2), c.child, c.move);
        vmlUnloadVM(slot);
    }
}

TEST(AxisPlacement, MachineAnglesTurnTheAxisDirections) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("m.msfx", std::string(kHead) + "MCHAXIS_ANGLE 0 0 90\n" +
                                                      Comp(1, "ROOT", "") + Axis(1, "+X_AXIS", 1)));
    ASSERT_EQ(slot, 0);
    const qxpos angles{0, 0, 90};
    tagSLm4x4s m{};
    ASSERT_EQ(vmlCalcMchAxisMc(&angles, &m), 0);
    EXPECT_NEAR(m.m[0][1], -1, 1e-12);
    EXPECT_NEAR(m.m[1][0], 1, 1e-12);
    const double v[15] = {10};
    vmlTranslate(slot, v, nullptr, 0);
    // X runs along the machine's own X, which the machine frame turned onto -Y of the world.
    ExpectNear(Pos(slot, 1), {0, -10, 0}, "turned X");
}

// Machine angles set on a loaded model turn every axis as the same angles read from the file do, the
// axes of SPAXIS blocks too: the model saved and opened again moves the same way.
TEST(AxisPlacement, MachineAnglesSetLaterTurnMachineAndSpecAxesAlike) {
    struct Case {
        const char* block;
        bool spec;
    } cases[] = {{"AXIS", false}, {"SPAXIS", true}};
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string axis = std::string(c.block) + "_START " + (c.spec ? "100" : "1") +
                                 "\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1\n" + c.block + "_END\n";
        const long read = Load(folder.Write("read.msfx", std::string(kHead) + "MCHAXIS_ANGLE 0 0 90\n" +
                                                             Comp(1, "ROOT", "") + axis));
        const long set = Load(folder.Write("set.msfx", std::string(kHead) + Comp(1, "ROOT", "") + axis));
        ASSERT_EQ(read, 0) << c.block;
        ASSERT_EQ(set, 1) << c.block;
        const qxpos angles{0, 0, 90};
        ASSERT_EQ(vmlSetMchAxisAngle(set, &angles), 0);
        double v[16] = {10};
        for (long slot : {read, set})
            ASSERT_EQ(vmlTranslate(slot, c.spec ? nullptr : v, c.spec ? v : nullptr, 0), 0) << c.block;
        ExpectNear(Pos(read, 1), {0, -10, 0}, c.block);
        ExpectNear(Pos(set, 1), {0, -10, 0}, c.block);
    }
}

TEST(AxisPlacement, StrokeOverTravelIsReportedAndSticky) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    // Whole units make the distances exact: over the limit by exactly the least increment counts.
    ASSERT_EQ(vmlSetDecimalVM(slot, 0), 0);
    struct Case {
        double x;
        long result;
        long axis;
    } cases[] = {{300.5, 0, -1}, {299, 0, -1}, {301, 1, 0}};
    for (const Case& c : cases) {
        const double v[15] = {c.x};
        EXPECT_EQ(vmlTranslate(slot, v, nullptr, 0), c.result) << c.x;
        long axis = 7;
        ASSERT_EQ(vmlGetStrokeResult(slot, -1, &axis), 0);
        EXPECT_EQ(axis, c.axis) << c.x;
    }
    // Any axis number is a place to search after: before the first axis, the search takes them all;
    // at or past the last one, it finds none.
    struct After {
        long after, axis;
    } afters[] = {{LONG_MIN, 0}, {-5, 0}, {14, -1}, {15, -1}, {LONG_MAX, -1}};
    for (const After& a : afters) {
        long axis = 7;
        EXPECT_EQ(vmlGetStrokeResult(slot, a.after, &axis), 0) << a.after;
        EXPECT_EQ(axis, a.axis) << a.after;
    }
    // Sticky: an in-range move of Y still reports the over-travel until the error state is reset.
    const double inside[15] = {0, 10};
    EXPECT_EQ(vmlTranslate(slot, inside, nullptr, 0), 1);
    long axis = 0;
    vmlGetStrokeResult(slot, 0, &axis);
    EXPECT_EQ(axis, -1) << "the search starts after axis 0";
    ASSERT_EQ(vmlInitErrorStatus(slot), 0);
    const double back[15] = {0, 20};
    EXPECT_EQ(vmlTranslate(slot, back, nullptr, 0), 0);
    vmlGetStrokeResult(slot, -1, &axis);
    EXPECT_EQ(axis, -1);
}

// Written one least increment past a limit is past it, although the binary difference falls just short
// of the increment; less than an increment past is not.
TEST(AxisPlacement, OneLeastIncrementPastALimitIsOverTravel) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    struct Case {
        long decimals;
        double x;
        long result;
    } cases[] = {{3, 300.001, 1}, {3, -300.001, 1}, {4, 300.0001, 1}, {3, 300.0009, 0}, {3, 300, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(vmlInitErrorStatus(slot), 0);
        ASSERT_EQ(vmlSetDecimalVM(slot, c.decimals), 0);
        const double home[15] = {};
        vmlTranslate(slot, home, nullptr, 0);
        const double v[15] = {c.x};
        EXPECT_EQ(vmlTranslate(slot, v, nullptr, 0), c.result) << c.x;
        long axis = 7;
        ASSERT_EQ(vmlGetStrokeResult(slot, -1, &axis), 0);
        EXPECT_EQ(axis, c.result == 1 ? 0 : -1) << c.x;
    }
}

// A spec axis runs over its limit, the error state is reset, and it runs over again: the second
// over-travel is reported like the first.
TEST(AxisPlacement, SpecAxisOverTravelIsReportedAgainAfterTheErrorStateIsReset) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_PRIMTYPE BOX 10 10 10\n") +
                             "SPAXIS_START 100\nAXIS_MOVE +Z_AXIS\nAXIS_COMP 1\nAXIS_LIMIT ON -50 50\n"
                             "SPAXIS_END\n";
    const long slot = Load(folder.Write("spec.msfx", text));
    ASSERT_EQ(slot, 0);
    const double over[16] = {60}, inside[16] = {0}, again[16] = {70};
    EXPECT_EQ(vmlTranslate(slot, nullptr, over, 0), 1);
    ASSERT_EQ(vmlInitErrorStatus(slot), 0);
    EXPECT_EQ(vmlTranslate(slot, nullptr, inside, 0), 0);
    EXPECT_EQ(vmlTranslate(slot, nullptr, again, 0), 1);
}

TEST(AxisPlacement, ClampingSettingHoldsTheValueAtTheLimit) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    vmlSetGeneralSetting(0x02);
    const double v[15] = {0, 0, -500};
    EXPECT_EQ(vmlTranslate(slot, v, nullptr, 0), 1);
    double z = 0;
    vmlGetAxisValue(slot, 2, &z);
    EXPECT_EQ(z, -400);
    // The head and its spindle stand at the limit as well.
    qxpos spindle{};
    vmlGetVmCompGravPos(slot, 5, &spindle, nullptr);
    EXPECT_NEAR(spindle.z, 130 - 400, 1e-9);
    // Once over-travel is reported, later moves still stop at the limit (the collision check sweeps
    // only that far); a move back inside goes where it is asked, the report staying until reset.
    struct Move {
        double z, held;
    } moves[] = {{-450, -400}, {-200, -200}, {-700, -400}};
    for (const Move& m : moves) {
        const double to[15] = {0, 0, m.z};
        EXPECT_EQ(vmlTranslate(slot, to, nullptr, 0), 1) << m.z;
        vmlGetAxisValue(slot, 2, &z);
        EXPECT_EQ(z, m.held) << m.z;
        vmlGetVmCompGravPos(slot, 5, &spindle, nullptr);
        EXPECT_NEAR(spindle.z, 130 + m.held, 1e-9) << m.z;
    }
    vmlSetStrokeCheck(slot, 0);
    vmlInitErrorStatus(slot);
    const double w[15] = {0, 0, -600};
    EXPECT_EQ(vmlTranslate(slot, w, nullptr, 0), 0) << "stroke check off";
}

TEST(AxisPlacement, DirectionWordsAndAxisProperties) {
    SlotsGuard guard;
    long code = -1;
    wchar_t word[256] = {};
    int16_t rotary = -1;
    EXPECT_EQ(vmlGetMoveDirDefLang(13, &code, word, &rotary), 0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(vmlGetMoveDirDefLang(12, &code, word, &rotary), 1);
    EXPECT_EQ(code, 12);
    EXPECT_STREQ(word, L"-C_AXIS");
    EXPECT_EQ(rotary, 1);
    const long slot = Load(MillPath());
    EXPECT_EQ(vmlSetAxisProperty(slot, 0, L"5", 299), -200);
    EXPECT_EQ(vmlCheckModified(slot), 0);
    EXPECT_EQ(vmlSetAxisProperty(slot, 0, L"13", 300), 0);
    long type = -1;
    vmlGetAxisMoveType(slot, 0, &type);
    EXPECT_EQ(type, 0) << "13 is no direction: unchanged";
    EXPECT_EQ(vmlCheckModified(slot), 1);
    EXPECT_EQ(vmlSetAxisProperty(slot, 0, L"9", 300), 0);
    vmlGetAxisMoveType(slot, 0, &type);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(vmlSetAxisProperty(slot, 0, L"0", 301), 0);
    tagVmAxisElms e{};
    vmlGetAxisProperty(slot, 0, &e);
    EXPECT_EQ(e.limitCheck, 0);
    EXPECT_EQ(vmlGetAxisProperty(slot, 15, &e), -200);
}

// Limits and angles given as text are read as the C run-time reads a number: one sign at most. A second
// sign makes the text no number (0); taken as a number, "--5" read as 5 and "+-5" as -5.
TEST(AxisPlacement, AxisLimitTextsTakeOneSignAtMost) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {{L"--5", 0},    {L"+-5", 0},     {L"-+5", 0},   {L"++5", 0},   {L"-5", -5},
                 {L"+5", 5},     {L" \t7.5", 7.5}, {L"-2.5e1", -25}, {L"12mm", 12}, {L"x", 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(vmlSetAxisProperty(slot, 0, L"1", 302), 0);
        ASSERT_EQ(vmlSetAxisProperty(slot, 0, c.text, 302), 0);
        tagVmAxisElms e{};
        ASSERT_EQ(vmlGetAxisProperty(slot, 0, &e), 0);
        EXPECT_EQ(e.upper, c.value) << c.text;
    }
}

} // namespace
