// Collision checks of a move: components swept to the target and tested pairwise; the model is put back.
#include "machmodel/model/ModelFiles.h"

#include <cmath>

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

TEST(CollisionCheck, ExcludedPartnersAreNeverTested) {
    SlotsGuard guard;
    ModelFolder folder;
    std::string text = TwoBoxes();
    text.insert(text.find("COMP_NAME Moving"), "COMP_NOT_COLLISION_ID 1\n");
    const long slot = Load(folder.Write("boxes.msfx", text));
    vmlSetColCheck(slot, 1);
    const double v[15] = {200};
    EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, kKernelMask, false), 0);
}

TEST(CollisionCheck, SpindleRunsIntoTheTableOfTheSampleMachine) {
    SlotsGuard guard;
    const long slot = Load(SamplePath("vertical_mill_3axis.msfx"));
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

} // namespace
