// Tool, bite and holder checks, the formulas and the path helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "toolfiles.h"

using namespace toolfiles;

namespace {

// Gives a tool whose shank is as wide as its cutter, so the shank rule stays quiet and a case can
// break one value at a time. With D = 0 the shank is 0 as well and has to be set by the caller.
tagToolList Mill(int type, double D, double L, double E) {
    tagToolList t;
    t.kind = L'T';
    t.type = type;
    t.diameter = D, t.length = L, t.edgelength = E, t.shankdia = D;
    return t;
}

// Holder values go into the cells from 0, tip values into those from 48, and the two counts tell
// how many were given. The checks depend on these counts: a value left out is not the same as one
// given as zero. More than 48 holder values would run into the tip cells.
tagToolList Bite(int type, int hand, std::initializer_list<double> p, wchar_t letter,
                 std::initializer_list<double> tv) {
    tagToolList t;
    t.kind = L'T';
    t.type = t.bitetype = type;
    t.hand = hand;
    for (double v : p)
        t.cells[t.count1++].value = v;
    t.letter2 = letter;
    for (double v : tv)
        t.cells[48 + t.count2++].value = v;
    return t;
}

} // namespace

TEST(ToolChecks, MillCases) {
    struct Case {
        const char* name;
        std::function<tagToolList()> make;
        long code;
    };
    // The edge may equal the tool length within a small tolerance: 50 + 1e-11 passes, 50.001 does
    // not. The same holds for the corners of a bullnose: 2 * 5 = 10 fits the diameter 10, 2 *
    // 5.005 = 10.01 is too wide.
    const Case cases[] = {
        {"E = L", [] { return Mill(kToolFlat, 10, 50, 50 + 1e-11); }, 0},
        {"E = L + 0.001", [] { return Mill(kToolFlat, 10, 50, 50.001); }, -300},
        {"no shank",
         [] {
             auto t = Mill(kToolFlat, 10, 50, 20);
             t.shankdia = 0;
             return t;
         },
         -318},
        {"L 0", [] { return Mill(kToolFlat, 10, 0, 20); }, -319},
        {"E 0", [] { return Mill(kToolFlat, 10, 50, 0); }, -320},
        {"BULLNOSE 2R = D",
         [] {
             auto t = Mill(kToolBullnose, 10, 50, 20);
             t.subvalue1 = 5;
             return t;
         },
         0},
        {"BULLNOSE 2R = D + 0.01",
         [] {
             auto t = Mill(kToolBullnose, 10, 50, 20);
             t.subvalue1 = 5.005;
             return t;
         },
         -301},
        {"TAPERED A 90",
         [] {
             auto t = Mill(kToolTapered, 10, 50, 20);
             t.angle = 90;
             return t;
         },
         -302},
        {"TAPERED T > L",
         [] {
             auto t = Mill(kToolTapered, 10, 50, 20);
             t.sublength = 60;
             return t;
         },
         -304},
        {"STEPTAPER R 90",
         [] {
             auto t = Mill(kToolStepTaper, 10, 50, 20);
             t.subvalue1 = 90;
             return t;
         },
         -311},
        {"TSLOT neck wider",
         [] {
             auto t = Mill(kToolTslot, 10, 50, 20);
             t.subvalue1 = 12;
             return t;
         },
         -314},
        {"TSLOT2 neck > Q",
         [] {
             auto t = Mill(kToolTslot2, 10, 50, 20);
             t.subvalue1 = 8;
             t.subvalue2 = 6;
             return t;
         },
         -317},
        {"CHAMFER A 0",
         [] {
             // Mill leaves the angle at its default, and that alone must be refused.
             auto t = Mill(kToolChamfer, 10, 50, 20);
             return t;
         },
         -302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList t = c.make();
        EXPECT_EQ(qxlChkMillParams(&t), c.code);
    }
}

// The taper, step-taper, T-slot and chamfer rules, each on either side of its limit. Worked by hand:
// a 10-degree taper over a 3 ball touches at cos 10 * tan 40 * 3 = 2.48; an inverted 10-degree taper
// narrows by tan 10 * T, 5.29 over 30 and 4.41 over 25 against the radius 5.
TEST(ToolChecks, TaperSlotAndChamferRules) {
    struct Case {
        const char* name;
        int type;
        // These go into subvalue1, subvalue2, angle and sublength, whose meaning depends on the
        // type. For a taper a positive R is a ball and a negative one a corner radius; for a step
        // taper A and T are the first angle and length, R and Q the second.
        double D, L, E, R, Q, A, T;
        long code;
    };
    // Further limits by hand: a corner radius of 4 at 10 degrees takes cos 10 * 4 = 3.94 of the
    // taper, too much for 3 but not for 4. An inverted taper must end beyond the edge of 20, so 20
    // itself is refused. A T-slot neck of 4 under a diameter of 10 leaves (10 - 4) / 2 = 3 for a
    // corner, so 3.5 fails. A 45-degree chamfer from 10 down to 2 is 4 high, more than the length
    // of 3.
    const Case cases[] = {
        {"taper", kToolTapered, 10, 50, 20, 3, 0, 10, 3, 0},
        {"taper length negative", kToolTapered, 10, 50, 20, 3, 0, 10, -1, -303},
        {"ball taller than the taper", kToolTapered, 10, 50, 20, 3, 0, 10, 2, -307},
        {"corner radius taller than the taper", kToolTapered, 10, 50, 20, -4, 0, 10, 3, -307},
        {"corner radius within the taper", kToolTapered, 10, 50, 20, -4, 0, 10, 4, 0},
        {"inverted taper", kToolTapered, 10, 50, 20, 0, 0, -10, 25, 0},
        {"inverted taper ending within the edge", kToolTapered, 10, 50, 20, 0, 0, -10, 15, -305},
        {"inverted taper ending at the edge", kToolTapered, 10, 50, 20, 0, 0, -10, 20, -305},
        {"inverted taper past the axis", kToolTapered, 10, 50, 20, 0, 0, -10, 30, -306},
        {"step taper", kToolStepTaper, 10, 50, 20, 5, 20, 5, 10, 0},
        {"step taper first angle negative", kToolStepTaper, 10, 50, 20, 5, 20, -1, 10, -308},
        {"step taper first angle 90", kToolStepTaper, 10, 50, 20, 5, 20, 90, 10, -308},
        {"step taper first length negative", kToolStepTaper, 10, 50, 20, 5, 20, 5, -1, -309},
        {"step taper first length beyond the tool", kToolStepTaper, 10, 50, 20, 5, 20, 5, 60, -310},
        {"step taper second angle negative", kToolStepTaper, 10, 50, 20, -1, 20, 5, 10, -311},
        {"step taper second length negative", kToolStepTaper, 10, 50, 20, 5, -1, 5, 10, -312},
        {"step taper second length beyond the tool", kToolStepTaper, 10, 50, 20, 5, 60, 5, 10, -313},
        {"T-slot", kToolTslot, 10, 50, 20, 4, 3, 0, 0, 0},
        {"T-slot corner negative", kToolTslot, 10, 50, 20, 4, -1, 0, 0, -321},
        {"T-slot corners wider than the edge", kToolTslot, 10, 50, 20, 4, 11, 0, 0, -315},
        {"T-slot corner beyond the neck", kToolBackBore, 10, 50, 20, 4, 3.5, 0, 0, -316},
        {"chamfer", kToolChamfer, 10, 50, 20, 0, 2, 45, 0, 0},
        {"chamfer tip negative", kToolChamfer, 10, 50, 20, 0, -1, 45, 0, -318},
        {"chamfer tip as wide as the tool", kToolChamfer, 10, 50, 20, 0, 10, 45, 0, -318},
        {"chamfer angle 90", kToolChamfer, 10, 50, 20, 0, 2, 90, 0, -302},
        {"chamfer taller than the tool", kToolChamfer, 10, 3, 2, 0, 2, 45, 0, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList t = Mill(c.type, c.D, c.L, c.E);
        t.subvalue1 = c.R, t.subvalue2 = c.Q, t.angle = c.A, t.sublength = c.T;
        // Only the first broken rule is reported, so the order of the rules matters: the T-slot
        // corner of 11 breaks both the edge and the neck limit and must answer -315, not -316.
        EXPECT_EQ(qxlChkMillParams(&t), c.code);
    }
}

// The check writes into the tool: a taper of diameter 0 with a ball leaves it with the diameter at
// which the ball touches the flank. Callers must therefore pass a tool that may change. The shank
// is set to 1 because Mill would copy the 0.
TEST(ToolChecks, TaperedWithoutDiameterTakesTheBallDiameter) {
    tagToolList t = Mill(kToolTapered, 0, 50, 20);
    t.subvalue1 = 3, t.angle = 10, t.sublength = 30, t.shankdia = 1;
    ASSERT_EQ(qxlChkMillParams(&t), 0);
    EXPECT_NEAR(t.diameter, qxlGetTaperBallDia(10, 3), 1e-12);
    // The closed form is 2 * R * tan(45 - A / 2), here 6 * tan 40 = 5.03, so that the helper in
    // the line above is not merely compared with itself.
    EXPECT_NEAR(t.diameter, 6 * std::tan(40 * M_PI / 180), 1e-12);
}

// A taper may leave its tip diameter 0 when a ball or a rising flank gives it a body; with neither
// it is a tool of no width, whose solid has no volume and cuts nothing.
TEST(ToolChecks, TaperWithoutTipDiameterNeedsABallOrARisingFlank) {
    // The pointed tool gets its width from the flank: tan 10 * 20 = 3.53 of radius at the upper
    // end. A tip of 0.0001 is already enough for a straight one. An inward flank makes things
    // worse, since it starts with no radius to lose.
    const struct {
        const char* name;
        double D, R, A, T;
        long code;
    } cases[] = {
        {"straight, sharp", 0, 0, 0, 10, -318},
        {"straight, hollow corner", 0, -2, 0, 5, -318},
        {"inverted, hollow corner", 0, -5, -10, 10, -302}, // no outline at all (see below)
        {"inverted, sharp", 0, 0, -10, 30, -306},
        {"straight, ball", 0, 2, 0, 5, 0},
        {"pointed", 0, 0, 10, 20, 0},
        {"pointed, hollow corner", 0, -2, 10, 20, 0},
        {"straight, thin", 0.0001, 0, 0, 20, 0},
        {"inverted, hollow corner, with a tip", 2, -2, -10, 20, -302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList t = Mill(kToolTapered, c.D, 50, 5);
        // The shank of 1 keeps the rule for a missing shank from answering -318 in place of the
        // rule under test.
        t.subvalue1 = c.R, t.angle = c.A, t.sublength = c.T, t.shankdia = 1;
        EXPECT_EQ(qxlChkMillParams(&t), c.code);
    }
}

// A hollow corner turns from the vertical out into the taper: its arc rises |R| sin A, and an inward
// taper has no such corner. What the check passes, the solid builder builds (the check's own rule,
// cos A |R| within the taper, refuses some more).
TEST(ToolChecks, TaperHollowCornerMustFitItsTaper) {
    // The arc rule by hand at 60 degrees: 5 * sin 60 = 4.33 does not fit in 3 but fits in 5. The
    // cosine rule alone would let the first pass, as 5 * cos 60 = 2.5. At 10 degrees it is the
    // other way round: the arc is just 4 * sin 10 = 0.69 high, but 4 * cos 10 = 3.94 exceeds 3.
    const struct {
        const char* name;
        double R, A, T;
        long code;
        bool builds;
    } cases[] = {
        {"inward taper", -2, -10, 20, -302, false},
        {"inward taper, small corner", -0.5, -30, 20, -302, false},
        {"steep taper, arc above its end", -5, 60, 3, -307, false},
        {"steep taper, arc within it", -5, 60, 5, 0, true},
        {"shallow taper, corner within it", -4, 10, 4, 0, true},
        {"shallow taper, corner taller than it", -4, 10, 3, -307, true},
        {"no angle", -2, 0, 5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList t = Mill(kToolTapered, 10, 50, 5);
        t.subvalue1 = c.R, t.angle = c.A, t.sublength = c.T;
        EXPECT_EQ(qxlChkMillParams(&t), c.code);
        // The builder is run on refused tools too. The row that is refused and still builds is
        // expected; a row that passes and does not build would break the agreement between the
        // two.
        EXPECT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36) == 0, c.builds);
    }
}

TEST(ToolChecks, UserProfileMustReachTheEdgeLength) {
    tagToolList t = Mill(kToolUserDef, 10, 40, 30);
    // The values are read in pairs, and the last one must reach the edge length of 30. It falls
    // short by about 5e-6, which the tolerance still accepts.
    const udefps good[] = {{0, 5}, {0, 0}, {0, 5}, {0, 29.999995f}};
    qxlPackUdefPrm(&t, good, 4);
    // Edge length and shank are set after the packing, so the check works with these figures
    // whatever the packing left in the tool.
    t.edgelength = 30, t.shankdia = 10;
    EXPECT_EQ(qxlChkMillParams(&t), 0);
    // The profile reaches 30, but the fifth value has no partner; an odd count is refused with
    // -332 of its own.
    const udefps lone[] = {{0, 5}, {0, 0}, {0, 5}, {0, 30}, {0, 4}};
    qxlPackUdefPrm(&t, lone, 5);
    t.edgelength = 30, t.shankdia = 10;
    EXPECT_EQ(qxlChkMillParams(&t), -332);
}

TEST(ToolChecks, BiteCases) {
    struct Case {
        const char* name;
        tagToolList tool;
        long code;
    };
    // A negative value answers -330, one that is zero, absent or does not fit -331. The groove
    // insert must stay below 10 + 0.2 = 10.2: that width itself is refused, 2e-10 less passes. The
    // last centre cut differs from the fitting one in the next test only by a seventh value of 0,
    // which its type does not need but which must not be zero once given.
    Case cases[] = {
        {"U insert passes the shape rules", Bite(80000, 0, {95, 20, 10, 25, 20, 30}, L'U', {1}), 0},
        {"negative tip value", Bite(80000, 0, {95, 20, 10, 25, 20, 30}, L'U', {-1}), -330},
        {"zero required value", Bite(80000, 0, {95, 20, 0, 25, 20, 30}, L'U', {1}), -331},
        {"groove fits", Bite(80002, 0, {10, 5, 20, 30}, L'L', {4, 3, 0.2}), 0},
        {"groove insert too wide", Bite(80002, 0, {10, 5, 20, 30}, L'L', {10.2, 3, 0.2}), -331},
        {"groove insert just fits", Bite(80002, 0, {10, 5, 20, 30}, L'L', {10.2 - 2e-10, 3, 0.2}), 0},
        {"drill", Bite(80008, 3, {10, 5, 20, 118}, 0, {}), 0},
        {"drill neck wider", Bite(80008, 3, {10, 12, 20, 118}, 0, {}), -331},
        // A value the bite must have positive is not positive when the line does not give it.
        {"cut without its last required value", Bite(80000, 0, {95, 20, 10, 25, 20}, L'U', {1}), -331},
        {"cut without width and height", Bite(80000, 0, {110, 30, 25, 100}, L'T', {6, 0.4}), -331},
        {"inner drill without its diameter", Bite(80009, 3, {120, 60}, 0, {}), -331},
        {"inner drill", Bite(80009, 3, {120, 60, 10}, 0, {}), 0},
        {"centre drill needs no value", Bite(80010, 0, {10}, 0, {}), 0},
        // A centre bite needs every value of its type that it may not have at zero, and every value
        // it gives beyond them.
        {"centre cut without width and height", Bite(80000, 2, {80, 30, 25, 100}, L'S', {12.7, 0.8}), -331},
        {"centre profile without its height", Bite(80001, 2, {30, 25, 100, 12}, L'R', {10}), -331},
        {"centre cut with a zero value past its own", Bite(80000, 2, {80, 30, 25, 100, 12, 30, 0}, L'S', {12.7, 0.8}),
         -331},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qxlChkBiteParams(&c.tool), c.code);
    }
}

// The insert against the holder end, one case per path and rule: each bite of the sample tool file
// fits; one value changed, its insert no longer sits in the holder.
TEST(ToolChecks, InsertFitPaths) {
    struct Case {
        const char* what;
        tagToolList tool;
        long code;
    };
    // Most refused rows differ from the fitting row of their path in one number: the inner cut
    // doubles its insert from 6.35 to 12.7, the inner thread goes from 4 to 12, the inner groove
    // lowers its first value from 10 to 2. In the inner profile K is 6.35 / sin 35 = 11.07, the
    // distance from the insert's centre line to its tip that the 11.02 comes from. When a fitting
    // row is edited, its refused partner has to be worked out again.
    Case cases[] = {
        {"outer cut, triangle", Bite(80000, 0, {150, 30, 25, 100, 12, 30}, L'T', {6, 0.4}), 0},
        {"outer cut, square", Bite(80000, 1, {80, 30, 25, 100, 12, 30}, L'S', {12.7, 0.8}), 0},
        // Set at 72 - 90 = -18 degrees the holder edge ends at tan(-18) * 100 = -32.5, below the
        // holder's lower corner at -30.
        {"outer cut, square set below the holder corner",
         Bite(80000, 1, {72, 30, 25, 100, 24, 30}, L'S', {6.35, 0.8}), -331},
        // The front corner (88 - 11.86, -12.5 + 1.28) = (76.14, -11.22) rises above the line from
        // the cutting corner through the shifted edge end (88.14, -16.36), which is at -14.13 there.
        {"outer cut, square, holder front above the edge line",
         Bite(80000, 1, {80, 30, 12.5, 100, 12, 30}, L'S', {12.7, 0.8}), -331},
        {"inner cut, triangle", Bite(80004, 0, {93, 10, 6, 10, 1, 20, 150, 16, 16}, L'T', {6.35, 0.4}), 0},
        {"inner cut, insert under the corner chamfer",
         Bite(80004, 0, {93, 10, 6, 10, 1, 20, 150, 16, 16}, L'T', {12.7, 0.4}), -331},
        {"inner thread", Bite(80007, 0, {10, 6, 10, 1, 20, 150, 16, 16}, L'T', {4, 0.2}), 0},
        {"inner thread, holder inside the insert triangle",
         Bite(80007, 0, {10, 6, 10, 1, 20, 150, 16, 16}, L'T', {12, 0.2}), -331},
        {"inner groove", Bite(80006, 0, {10, 6, 10, 1, 20, 150, 16, 16}, L'L', {4, 3, 0.2}), 0},
        // The holder's near corner at -2 - 0.2 stands above the insert's lower end at -3.
        {"inner groove, holder corner above the insert end",
         Bite(80006, 0, {2, 6, 10, 1, 20, 150, 16, 16}, L'L', {4, 3, 0.2}), -331},
        {"inner profile", Bite(80005, 0, {93, 10, 9, 6, 10, 1, 20, 150, 16, 16}, L'Q', {35, 6.35, 0.4}), 0},
        // At 139.5 degrees the edge end K sin(49.5 + 35) = 11.02 rises above the holder top 10.22.
        {"inner profile, insert above the holder top",
         Bite(80005, 0, {139.5, 10, 9, 6, 10, 1, 20, 150, 16, 16}, L'Q', {35, 6.35, 0.4}), -331},
        {"inner profile, chamfer past the insert",
         Bite(80005, 0, {93, 10, 9, 6, 10, 3, 20, 150, 16, 16}, L'Q', {35, 6.35, 0.4}), -331},
        {"outer thread", Bite(80003, 1, {40, 15, 20, 25}, L'T', {9.525, 0.4}), 0},
        {"outer thread, insert wider and longer than the holder end",
         Bite(80003, 1, {40, 15, 20, 25}, L'T', {11.906, 0.4}), -331},
        {"centre cut", Bite(80000, 2, {80, 30, 25, 100, 12, 30}, L'S', {12.7, 0.8}), 0},
        // Corner to corner the insert measures 2 * 12.7 / sin 45 = 35.92, past the holder's
        // m + p1 = 0.8 / sin 45 + 30 = 31.13.
        {"centre cut, insert longer than the holder",
         Bite(80000, 2, {80, 30, 25, 75, 36, 30}, L'S', {25.4, 0.8}), -331},
        {"centre profile", Bite(80001, 2, {30, 25, 100, 12, 30}, L'R', {10}), 0},
        {"centre profile, holder end not beyond its neck", Bite(80001, 2, {15, 25, 100, 12, 30}, L'R', {10}),
         -331},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qxlChkBiteParams(&c.tool), c.code);
    }
}

// The entry marked 'L' is what makes the profile usable. The second array has the same number of
// entries but a plain one in that place, so the answer depends on the mark and not on the count.
TEST(ToolChecks, UserBiteNeedsALengthEntry) {
    tagToolList t = Bite(80011, 3, {}, 0, {});
    const udefps withL[] = {{0, 1}, {0, 2}, {'L', 5}, {0, 3}, {0, 4}};
    qxlPackUdefPrm(&t, withL, 5);
    EXPECT_EQ(qxlChkBiteParams(&t), 0);
    EXPECT_EQ(qxlIsUserDefBite(&t), 1);
    const udefps none[] = {{0, 1}, {0, 2}, {0, 3}, {0, 3}, {0, 4}};
    // Packing again replaces the earlier profile; if the old 'L' entry lived on, the check would
    // still pass.
    qxlPackUdefPrm(&t, none, 5);
    EXPECT_EQ(qxlChkBiteParams(&t), -330);
    EXPECT_EQ(qxlIsUserDefBite(&t), 0);
}

TEST(ToolChecks, HolderAndFaceMillValues) {
    tagHolderList h{};
    // Both parameters counted by paramCount are looked at, so the second one at 0 is enough to
    // refuse the holder.
    h.type = kHolderStd, h.paramCount = 2, h.params[0] = 40, h.params[1] = 0;
    EXPECT_EQ(qxlChkHolderParams(&h), -1001);
    h.params[1] = 10;
    EXPECT_EQ(qxlChkHolderParams(&h), 0);
    // No holder at all is accepted, in contrast to most calls tested here, where null answers
    // -1001.
    EXPECT_EQ(qxlChkHolderParams(nullptr), 0);
    // The flag chooses between two sets of type numbers: with true, 1 is accepted and 11 is not.
    // With false, a zero among the values or an empty list is refused.
    EXPECT_EQ(qxlCheckFacemillParams(true, 1, {5}), 0);
    EXPECT_EQ(qxlCheckFacemillParams(true, 11, {5}), -1);
    EXPECT_EQ(qxlCheckFacemillParams(false, 6, {1, 2, 3, 0}), -1);
    EXPECT_EQ(qxlCheckFacemillParams(false, 7, {}), -1);
}

// Straight segments count one point each; arcs their division steps, at least five.
TEST(ToolChecks, HolderDivisionCountsTheOutlinePoints) {
    struct Case {
        const char* what;
        double radius; // of the segment from (10, 20) to (0, 30)
        long mode;
        long expected;
    };
    // A radius of 10 makes the last segment a quarter arc: in steps of 10 degrees that is 90 / 10
    // = 9. The chord is sqrt(200) = 14.14 long, so a radius of 5 cannot span it, and the fewest
    // steps, 5, are counted. The sign of the radius changes the side of the arc, not the count.
    const Case cases[] = {{"straight", 0, 0, 3},
                          {"quarter arc, fewest steps", 10, 0, 2 + 5},
                          {"quarter arc the other way", -10, 0, 2 + 5},
                          {"quarter arc by 10 degrees", 10, 1, 2 + 9},
                          {"reversed arc by 10 degrees", -10, 1, 2 + 9},
                          {"chord longer than the diameter", 5, 1, 2 + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagHolderList h{};
        h.type = kHolderUser;
        const double points[] = {10, 0, 10, 20, 0, 30};
        for (double v : points)
            h.params[h.paramCount++] = v;
        // A radius is stored with the point its segment ends at, so index 2 bends the piece
        // between the second and third points.
        h.radii[2] = c.radius;
        qxlSetDivideToolHolderArc(c.mode);
        // A start value no count can have shows that the call really wrote its result.
        long count = -7;
        EXPECT_EQ(qxlCheckHolderDivide(&h, &count), 0);
        EXPECT_EQ(count, c.expected);
    }
    // The division mode outlives the call that sets it, so it is put back to 0 for whatever test
    // runs next in this process.
    qxlSetDivideToolHolderArc(0);
    long count = 0;
    tagHolderList h{};
    EXPECT_EQ(qxlCheckHolderDivide(nullptr, &count), -1001);
    EXPECT_EQ(qxlCheckHolderDivide(&h, nullptr), -1001);
}

TEST(ToolFormulas, ClosedForms) {
    // The length of the point is the radius over the tangent of half the angle, held to 99 percent
    // of the tool length. At 2 degrees it would be 5 / tan 1 = 286, so 49.5 is returned; at 0
    // degrees, where the division has no result, the same limit applies. A flat 180-degree point
    // has no length.
    EXPECT_DOUBLE_EQ(qxlGetDrillEdgeLen(180, 10, 50), 0);
    EXPECT_DOUBLE_EQ(qxlGetDrillEdgeLen(0, 10, 50), 0.99 * 50);
    EXPECT_DOUBLE_EQ(qxlGetDrillEdgeLen(2, 10, 50), 0.99 * 50);
    EXPECT_NEAR(qxlGetDrillEdgeLen(90, 10, 50), 5, 1e-12);
    EXPECT_NEAR(qxlGetTaperBallDia(0, 5), 10, 1e-12);
    // The inverse of the edge length: 2 * atan(5 / 5) = 90. The pair at 118 degrees below checks
    // the same round trip with an uneven figure.
    EXPECT_NEAR(qxlGetDrillAngle(5, 10), 90, 1e-12);
    // Which arguments count depends on the type: a face mill has no shank and gives 0, a T-slot
    // cutter returns the neck passed last, and the ball taper further down returns its diameter
    // whatever the angles are.
    EXPECT_DOUBLE_EQ(qxlGetShankDia(kToolFaceMill, 10, 1, 1, 1, 1, 7), 0);
    EXPECT_DOUBLE_EQ(qxlGetShankDia(kToolTslot, 10, 1, 1, 1, 1, 7), 7);
    // Worked by hand: 10 + 2 * 20 * tan 45 = 50; 10 + 2 * (20 * tan 45 + 10 * tan 30) = 61.5470...;
    // a 118-degree point of diameter 10 is 5 / tan 59 = 3.0043... long; a ball of radius 5 under a
    // 30-degree taper touches at 2 * 5 * tan 30 = 5.7735....
    EXPECT_NEAR(qxlGetTaperShankDia(10, 20, 45), 50, 1e-12);
    EXPECT_NEAR(qxlGetShankDia(kToolTapered, 10, 20, 45, 0, 0, 0), 50, 1e-12);
    EXPECT_NEAR(qxlGetShankDia(kToolFlatTaper, 10, 20, 45, 0, 0, 0), 50, 1e-12);
    EXPECT_NEAR(qxlGetStepTaperShankDia(10, 20, 45, 10, 30), 61.547005383792516, 1e-12);
    EXPECT_NEAR(qxlGetShankDia(kToolStepTaper, 10, 20, 45, 10, 30, 0), 61.547005383792516, 1e-12);
    EXPECT_DOUBLE_EQ(qxlGetShankDia(kToolBallTaper, 10, 20, 45, 10, 30, 7), 10);
    EXPECT_NEAR(qxlGetDrillEdgeLen(118, 10, 50), 3.0043030951378014, 1e-12);
    EXPECT_NEAR(qxlGetDrillAngle(3.0043030951378014, 10), 118, 1e-12);
    EXPECT_NEAR(qxlGetTaperBallDia(30, 5), 5.773502691896257, 1e-12);
    tagToolList t = Mill(kToolTapered, 10, 50, 20);
    // A radius this small counts as none, so the taper is taken as flat. At 5, half the diameter
    // of 10, it is a full ball, and 2 lies between the two.
    t.subvalue1 = 0.00005;
    EXPECT_EQ(qxlGetTaperMillType(&t), kToolFlatTaper);
    t.subvalue1 = 5;
    EXPECT_EQ(qxlGetTaperMillType(&t), kToolBallTaper);
    t.subvalue1 = 2;
    EXPECT_EQ(qxlGetTaperMillType(&t), kToolTapered);
}

TEST(ToolFormulas, MillAndTurningKinds) {
    struct Case {
        int32_t type;
        bool mill, turn;
    };
    // The rows sit on the borders: turning tools run from 80000 to 89999, mills start at 90000,
    // and 79999 is neither. A type that is not a mill must therefore not be taken for a turning
    // tool.
    for (const Case& c : {Case{80000, false, true}, Case{80111, false, true}, Case{89999, false, true},
                          Case{79999, false, false}, Case{90000, true, false}, Case{90001, true, false}}) {
        tagToolList t;
        t.type = c.type;
        EXPECT_EQ(qxlIsMillTool(&t), c.mill) << c.type;
        EXPECT_EQ(qxlIsTurnTool(&t), c.turn) << c.type;
    }
    EXPECT_FALSE(qxlIsMillTool(nullptr));
    EXPECT_FALSE(qxlIsTurnTool(nullptr));
}

TEST(PathHelpers, RelativeAndCombinedPaths) {
    struct Case {
        const wchar_t* base;
        const wchar_t* path;
        const wchar_t* relative;
    };
    // The base may be a file, whose last part is dropped, or a folder ending in a separator.
    // Letter case, slash direction and ".." steps do not hinder the match. A path outside the base
    // comes back whole instead of with "..", and a base or path that is not absolute, which
    // includes "C:lib", gives an empty text.
    const Case cases[] = {
        {L"C:\\lib\\list.txt", L"C:\\lib\\parts\\a.stl", L"parts\\a.stl"},
        {L"C:\\lib\\", L"C:\\lib\\parts\\a.stl", L"parts\\a.stl"},
        {L"C:\\lib\\", L"D:\\other\\a.stl", L"D:\\other\\a.stl"},
        {L"C:\\lib\\", L"C:\\b.stl", L"C:\\b.stl"},
        {L"c:/lib/", L"C:\\lib\\x\\..\\a.stl", L"a.stl"},
        {L"lib\\", L"C:\\lib\\a.stl", L""},
        {L"C:\\lib\\", L"parts\\a.stl", L""},
        {L"C:lib\\", L"C:lib\\a.stl", L""},
        {L"/data/lib/list.txt", L"/data/lib/parts/a.stl", L"parts/a.stl"},
    };
    for (const Case& c : cases) {
        // The question mark makes sure that an empty result was written by the call and not just
        // left over.
        wchar_t out[64] = L"?";
        // The answer is 0 for the empty results as well, so callers must test the text to learn
        // that no relative path exists.
        EXPECT_EQ(qxlGetRelativePath(out, 64, c.base, c.path), 0);
        EXPECT_STREQ(out, c.relative) << c.base << L" " << c.path;
    }
    wchar_t out[64];
    EXPECT_EQ(qxlGetCombinePath(out, 64, L"C:\\lib", L"parts\\a.stl"), 0);
    EXPECT_STREQ(out, L"C:\\lib\\parts\\a.stl");
    // A second path that is absolute wins over the base; otherwise the two are joined with a
    // separator, which the base here lacks.
    EXPECT_EQ(qxlGetCombinePath(out, 64, L"C:\\lib", L"E:\\x.stl"), 0);
    EXPECT_STREQ(out, L"E:\\x.stl");
    // Six places hold five characters and the closing zero, so the result is cut to "C:\li". The
    // call still answers 0: the length must be sized by the caller, since a cut path looks like
    // any other.
    wchar_t small[6];
    EXPECT_EQ(qxlGetCombinePath(small, 6, L"C:\\lib", L"parts\\a.stl"), 0);
    EXPECT_STREQ(small, L"C:\\li");
    EXPECT_EQ(qxlGetRelativePath(out, 64, nullptr, L"x"), -1001);
    EXPECT_EQ(qxlGetCombinePath(nullptr, 64, L"x", L"y"), -1001);
}

TEST(PathHelpers, CopyFileMakesTheFolderAndNeverOverwrites) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("src.stl"), "solid");
    // Two levels are missing here, so the copy has to create both and not only the last.
    const std::wstring folder = dir.Wide("new/deeper");
    EXPECT_EQ(qxlCopyFile(dir.Wide("src.stl").c_str(), folder.c_str(), L"a.stl"), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("new/deeper/a.stl")), "solid");
    // The same call a second time fails because the target now exists. It shares -1005 with a
    // missing source and a folder that can't be made, so the code alone does not tell these apart.
    EXPECT_EQ(qxlCopyFile(dir.Wide("src.stl").c_str(), folder.c_str(), L"a.stl"), -1005);
    EXPECT_EQ(qxlCopyFile(dir.Wide("missing.stl").c_str(), folder.c_str(), L"b.stl"), -1005);
    // A plain file stands where the folder should go, so "plain/sub" can't be created.
    WriteBytes(dir.Narrow("plain"), "x");
    EXPECT_EQ(qxlCopyFile(dir.Wide("src.stl").c_str(), dir.Wide("plain/sub").c_str(), L"c.stl"), -1005);
    EXPECT_EQ(qxlCopyFile(nullptr, folder.c_str(), L"a.stl"), -1001);
}

TEST(PathHelpers, LatheCycleRecordStartsZeroed) {
    tagLatheCycle* cycle = qxlCreateLatheCycle();
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->code, 0);
    EXPECT_EQ(cycle->areas[0], nullptr);
    // Destroying hands back null, so a caller can assign the result to its pointer and not keep a
    // stale one; a null record is accepted too.
    EXPECT_EQ(qxlDestroyLatheCycle(cycle), nullptr);
    EXPECT_EQ(qxlDestroyLatheCycle(nullptr), nullptr);
}
