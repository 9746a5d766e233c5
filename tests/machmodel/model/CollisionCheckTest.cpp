// Collision checks of a move: components swept to the target and tested pairwise; the model is put back.
#include "machmodel/model/ModelFiles.h"

#include <cmath>
#include <cwchar>
#include <limits>

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"

using namespace machmodel_test;

namespace {

constexpr long kKernelMask = 0x0E000000;

// Two boxes of 20 in their own groups: a fixed one at X 100 and one that the X axis moves.
std::string TwoBoxes() {
    const std::string box = "COMP_PRIMTYPE BOX 20 20 20\nCOLLISION_CHECK YES\n";
    return "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_NAME Fixed\nCOMP_OFFSET 100 0 0\n" + box) +
           Comp(2, "ROOT", "COMP_NAME Moving\n" + box) +
           "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 2\nAXIS_END\n";
}

TEST(CollisionCheck, BoxesCollideOnlyWhenTheMoveReachesTheOther) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("boxes.msfx", TwoBoxes()));
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
    struct Case {
        double x;
        long result;
    } cases[] = {{50, 0}, {79, 0}, {85, 1}, {200, 1}, {-300, 0}};
    for (const Case& c : cases) {
        vmlInitErrorStatus(slot);
        const double v[15] = {c.x};
        EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), c.result) << c.x;
        // The model is put back where it was.
        double x = -1;
        vmlGetAxisValue(slot, 0, &x);
        EXPECT_EQ(x, 0) << c.x;
        qxpos p{};
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.x, 0, 1e-9) << c.x;
        tagVmColInterfaces pair{};
        EXPECT_EQ(vmlGetCollisionResult(slot, &pair), c.result) << c.x;
        if (c.result == 1) {
            EXPECT_EQ(pair.id1, 1);
            EXPECT_STREQ(pair.name1, L"Fixed");
            EXPECT_EQ(pair.id2, 2);
            EXPECT_STREQ(pair.name2, L"Moving");
        }
    }
}

// The moving box of TwoBoxes also turns about C.
std::string TwoBoxesTurning() {
    return TwoBoxes() + "AXIS_START 6\nAXIS_MOVE +C_AXIS\nAXIS_COMP 2\nAXIS_END\n";
}

// Moves the check cannot step through (travel beyond any real move, non-finite values) are refused
// with -200, never reported free, and leave the axes where they were. A minimum margin of 0 or below
// would leave no step length: it is refused itself, and the move is checked with the margin kept.
TEST(CollisionCheck, MovesThatCannotBeSteppedAreRefusedAndLeaveTheModelInPlace) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double x, c;
        const wchar_t* minMargin;
        long result;
    } cases[] = {
        {"turn of 3e9 degrees", 0, 3e9, nullptr, -200},
        {"turn of 1e9 degrees", 0, 1e9, nullptr, -200},
        {"infinite turn", 0, inf, nullptr, -200},
        {"infinite travel", inf, 0, nullptr, -200},
        {"travel of 1e300", 1e300, 0, nullptr, -200},
        {"travel to NaN", nan, 0, nullptr, -200},
        {"turn to NaN", 85, nan, nullptr, -200},
        {"minimum margin 0", 85, 0, L"0", 1},
        {"negative minimum margin", 85, 0, L"-1", 1},
        {"two turns into the other box", 85, 720, nullptr, 1},
        {"two turns clear of it", 50, 720, nullptr, 0},
    };
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const long slot = Load(folder.Write("turning.msfx", TwoBoxesTurning()));
        ASSERT_EQ(slot, 0);
        ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
        if (c.minMargin) {
            ASSERT_EQ(vmlSetVmOption(slot, c.minMargin, 102), -200);
        }
        const double before[15] = {3, 0, 0, 0, 0, 10};
        ASSERT_EQ(vmlTranslate(slot, before, nullptr, 0), 0);
        double v[15] = {};
        v[0] = c.x;
        v[5] = c.c;
        EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), c.result) << c.what;
        double after[15] = {};
        vmlGetAllAxisValue(slot, after);
        EXPECT_EQ(after[0], 3) << c.what;
        EXPECT_EQ(after[5], 10) << c.what;
        qxpos p{};
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.x, 3, 1e-9) << c.what;
        if (c.result == 1 && c.c == 720) {
            // One test step per 0.05 degree of the 710 degrees turned.
            EXPECT_EQ(vmlGetColCheckDivideCount(slot), 1 + 14200) << c.what;
        }
    }
}

// Two turrets, tool set-spec 0 at X -500 and 1 at X +500, each with a guard (components 2 and 4) 50
// beside its set point. A tool on turret n is checked against the parts of its own turret that the
// same-group record of tool number n names: the record follows the turret, not the first one.
TEST(CollisionCheck, ToolIsCheckedAgainstItsOwnTurretByThatTurretsRecord) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        int turret;
        const char* record;
        long result;
    } cases[] = {{1, "COLCHK_SPECID 4 TOOL 1\n", 1},
                 {0, "COLCHK_SPECID 2 TOOL 0\n", 1},
                 {1, "COLCHK_SPECID 4 TOOL 0\n", 0},
                 {1, "", 0}};
    for (const Case& c : cases) {
        const std::string guardBox = "COMP_PRIMTYPE BOX 20 20 20\nCOMP_OFFSET 50 0 0\nCOLLISION_CHECK YES\n";
        const std::string text =
            "MSFVER 2.0\n" + std::string(c.record) +
            Comp(1, "ROOT", "COMP_PRIMTYPE BOX 5 5 5\nCOMP_OFFSET -500 0 0\nCOMP_SETPOINT TOOL 0 0 0 0\n") +
            Comp(2, "1", guardBox) +
            Comp(3, "ROOT", "COMP_PRIMTYPE BOX 5 5 5\nCOMP_OFFSET 500 0 0\nCOMP_SETPOINT TOOL 1 0 0 0\n") +
            Comp(4, "3", guardBox);
        const long slot = Load(folder.Write("turrets.msfx", text));
        ASSERT_EQ(slot, 0) << c.record;
        ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
        tagfacets* box = slBoxFacets(10, 10, 10);
        tagSpecCompInterfaces tool{};
        tool.facets = box;
        tool.shapeKind = 1;
        tool.setSpecKind = VM_SETSPEC_TOOL;
        tool.setSpecNumber = c.turret;
        tool.specId = (static_cast<uint32_t>(c.turret) | 0x8000u) << 12; // the kernel's tool of point 0
        tool.collisionCheck = 1;
        tool.show = 1;
        tool.specAxis = 104; // spec axis 4 slides the tool along +X
        tool.specAxisDirection = 1;
        std::wcscpy(tool.name, L"tool");
        ASSERT_EQ(vmlAttachSpecComponet(slot, &tool), 0);
        slDestroyFacets(box);
        double spec[16] = {};
        spec[4] = 50; // the tool's box 0..10 into the guard's 40..60
        EXPECT_EQ(vmlCollisionCheck(slot, nullptr, spec, 0, kKernelMask, false), c.result)
            << c.turret << " " << c.record;
        vmlUnloadVM(slot);
    }
}

TEST(CollisionCheck, SwitchOffChecksNothing) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("boxes.msfx", TwoBoxes()));
    const double v[15] = {200};
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 0);
    tagVmColInterfaces pair{};
    EXPECT_EQ(vmlGetCollisionResult(slot, &pair), 0);
    EXPECT_EQ(vmlCollisionCheck(9, v, nullptr, 0, kKernelMask, false), -200);
}

TEST(CollisionCheck, KnownPairIsReportedOnceUntilTheErrorStateIsReset) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("boxes.msfx", TwoBoxes()));
    vmlSetColCheck(slot, 1);
    const double v[15] = {200};
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 1);
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 0);
    vmlInitErrorStatus(slot);
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 1);
}

// Also when a component has several exclusion lines: each adds its IDs.
TEST(CollisionCheck, ExcludedPartnersAreNeverTested) {
    SlotsGuard guard;
    ModelFolder folder;
    for (const char* lines : {"COMP_NOT_COLLISION_ID 1\n", "COMP_NOT_COLLISION_ID 7 1\n",
                              "COMP_NOT_COLLISION_ID 1\nCOMP_NOT_COLLISION_ID 7\n"}) {
        std::string text = TwoBoxes();
        text.insert(text.find("COMP_NAME Moving"), lines);
        const long slot = Load(folder.Write("boxes.msfx", text));
        vmlSetColCheck(slot, 1);
        const double v[15] = {200};
        EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 0) << lines;
        vmlUnloadVM(slot);
    }
}

// A deleted component leaves the exclusions that named it: a component added later takes the freed ID
// and is tested like any other.
TEST(CollisionCheck, DeletedPartnerLeavesTheExclusionsThatNamedIt) {
    SlotsGuard guard;
    ModelFolder folder;
    std::string text = TwoBoxes();
    text.insert(text.find("COMP_NAME Moving"), "COMP_NOT_COLLISION_ID 1\n");
    const long slot = Load(folder.Write("boxes.msfx", text));
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlDeleteComponent(slot, 1), 0);
    ASSERT_EQ(vmlAddComponet(slot, 0), 1) << "the freed ID";
    const long box = 0x2103; // BOX
    double sizes[13] = {20, 20, 0, 0, 20};
    ASSERT_EQ(vmlSetCompShapeProperty(slot, 1, &box, sizes, nullptr), 0);
    ASSERT_EQ(vmlSetCompProperty(slot, 1, L"100", 6), 0);
    ASSERT_EQ(vmlSetCompProperty(slot, 1, L"1", 22), 0);
    vmlSetColCheck(slot, 1);
    const double v[15] = {200};
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 1);
}

// An ID outside 0 to 99 is renumbered on load; the partner that names it follows.
TEST(CollisionCheck, ExcludedPartnerFollowsItsRenumberedId) {
    SlotsGuard guard;
    ModelFolder folder;
    std::string text = TwoBoxes();
    text.replace(text.find("COMP_ID 1\n"), 10, "COMP_ID 150\n");
    text.insert(text.find("COMP_NAME Moving"), "COMP_NOT_COLLISION_ID 150\n");
    const long slot = Load(folder.Write("boxes.msfx", text));
    ASSERT_EQ(slot, 0);
    wchar_t name[64] = {};
    ASSERT_EQ(vmlGetCompName(slot, 1, name), 0);
    ASSERT_STREQ(name, L"Fixed") << "150 takes the lowest free ID";
    vmlSetColCheck(slot, 1);
    const double v[15] = {200};
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 0);
}

TEST(CollisionCheck, SpindleRunsIntoTheTableOfTheSampleMachine) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    vmlSetColCheck(slot, 1);
    const double before[15] = {10, 20, -30};
    vmlTranslate(slot, before, nullptr, 0);
    const double clear[15] = {10, 20, -100};
    EXPECT_EQ(vmlCollisionCheck(slot, clear, nullptr, 0, kKernelMask, false), 0);
    const double into[15] = {10, 20, -140};
    EXPECT_EQ(vmlCollisionCheck(slot, into, nullptr, 0, kKernelMask, false), 1);
    tagVmColInterfaces pair{};
    ASSERT_EQ(vmlGetCollisionResult(slot, &pair), 1);
    EXPECT_STREQ(pair.name1, L"Table");
    EXPECT_STREQ(pair.name2, L"Spindle");
    EXPECT_EQ(vmlGetCollisionResult(slot, &pair), 0);
    // The fine pass divides the 110 of travel by a third of the minimum margin.
    EXPECT_EQ(vmlGetColCheckDivideCount(slot), static_cast<long>(std::trunc(110 / (0.5 / 3))) + 1);
    double after[15] = {};
    vmlGetAllAxisValue(slot, after);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i]);
}

// A long arm (6000 across, 0.1 thick) turning about C through a thin fixed plate that lies radially 2900
// to 3000 from the turning axis. Turning 180 degrees in steps of 0.05 degree would move the arm's end
// 2.6 per step, and the plate at 90 degrees falls halfway between two steps: 1.3 from either, beyond
// the minimum margin. The steps must be bounded by how far the moving geometry travels.
TEST(CollisionCheck, ThinPlatesCrossingFarFromATurningAxisAreSeen) {
    struct Case {
        const char* what;
        double plateY; // centre of the plate's radial extent of 100
        long result;
    } cases[] = {
        {"plate across the arm's end", 2950, 1},
        {"plate 1 beyond the arm's end", 3051, 0},
    };
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string text =
            "MSFVER 2.0\n" +
            Comp(1, "ROOT",
                 "COMP_NAME Plate\nCOMP_PRIMTYPE BOX 0.1 100 10\nCOLLISION_CHECK YES\nCOMP_OFFSET 0 " +
                     std::to_string(c.plateY) + " 0\n") +
            Comp(2, "ROOT", "COMP_NAME Arm\nCOMP_PRIMTYPE BOX 6000 0.1 10\nCOLLISION_CHECK YES\n") +
            "AXIS_START 6\nAXIS_MOVE +C_AXIS\nAXIS_COMP 2\nAXIS_END\n";
        const long slot = Load(folder.Write("arm.msfx", text));
        ASSERT_EQ(slot, 0) << c.what;
        ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
        double v[15] = {};
        v[5] = 180;
        EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), c.result) << c.what;
        double after[15] = {};
        vmlGetAllAxisValue(slot, after);
        EXPECT_EQ(after[5], 0) << c.what;
    }
}

// The coarse pass only chooses the pairs for the fine pass: a pair within the minimum margin is a
// collision also when the collision margin is the smaller of the two (a minimum margin of 5 lowered
// to 4 leaves the collision margin at 3).
TEST(CollisionCheck, CoarsePassIsNeverStricterThanTheFinePass) {
    struct Case {
        double gap; // between the boxes' sides as the moving box passes the fixed one
        long result;
    } cases[] = {{3.5, 1}, {4.5, 0}, {2.5, 1}};
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string box = "COMP_PRIMTYPE BOX 20 20 20\nCOLLISION_CHECK YES\n";
        const std::string text =
            "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_NAME Fixed\nCOMP_OFFSET 100 0 0\n" + box) +
            Comp(2, "ROOT", "COMP_NAME Moving\nCOMP_OFFSET 0 " + std::to_string(20 + c.gap) + " 0\n" + box) +
            "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 2\nAXIS_END\n";
        const long slot = Load(folder.Write("beside.msfx", text));
        ASSERT_EQ(slot, 0);
        ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
        ASSERT_EQ(vmlSetVmOption(slot, L"5", 102), 0);
        ASSERT_EQ(vmlSetVmOption(slot, L"4", 102), 0);
        tagVmOptions o{};
        ASSERT_EQ(vmlGetVmOption(slot, &o), 0);
        ASSERT_LT(o.margin, o.minMargin);
        const double v[15] = {200};
        EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), c.result) << c.gap;
    }
}

} // namespace
