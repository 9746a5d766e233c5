// Model slots and the library-wide settings.
#include "machmodel/model/ModelFiles.h"

using namespace machmodel_test;

namespace {

TEST(ModelSlots, CreateTakesFreeSlotsAndRefusesBadOnes) {
    SlotsGuard guard;
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(vmlCreateVM(-1), i);
    // Slots run from 0 to 3, so a fifth request for any free slot gets -21001, while a number
    // outside that range gets -200.
    EXPECT_EQ(vmlCreateVM(-1), -21001);
    EXPECT_EQ(vmlCreateVM(4), -200);
    EXPECT_EQ(vmlCreateVM(-2), -200);
    // The name is the trace of the old model: after slot 2 is created again it must read back
    // empty, with the modified state at 0.
    EXPECT_EQ(vmlSetMchName(2, L"old"), 0);
    EXPECT_EQ(vmlCreateVM(2), 2) << "an occupied slot is replaced";
    // Starts non-empty so that the empty name below can only come from the call writing it.
    wchar_t name[256] = {L'x'};
    ASSERT_EQ(vmlGetMchName(2, name), 0);
    EXPECT_STREQ(name, L"");
    EXPECT_EQ(vmlCheckModified(2), 0);
}

TEST(ModelSlots, NewModelHoldsOnlyTheRoot) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    wchar_t name[64] = {};
    ASSERT_EQ(vmlGetCompName(slot, 0, name), 0);
    EXPECT_STREQ(name, L"RootComponent");
    // An ID that no component holds gives -22003, so the root at ID 0 is alone.
    EXPECT_EQ(vmlGetCompName(slot, 1, name), -22003);
    EXPECT_EQ(vmlGetAxisCount(slot), 0);
    double least = 0;
    ASSERT_EQ(vmlGetDecimalVM(slot, &least), 0);
    EXPECT_DOUBLE_EQ(least, 0.0001);
    // Nothing but the root: nothing to write.
    ModelFolder folder;
    const auto out = folder.Path() / "empty.msfx";
    EXPECT_EQ(vmlSaveVM(slot, out.wstring().c_str(), VM_FORMAT_MSFX, 0), -200);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(ModelSlots, UnloadHandlesEverySlotNumber) {
    SlotsGuard guard;
    vmlCreateVM(0);
    vmlCreateVM(3);
    EXPECT_EQ(vmlUnloadVM(7), 0);
    // An occupied slot answers 0 here and an empty one -21003, which makes this call the test for
    // whether a model is still loaded.
    EXPECT_EQ(vmlCheckModified(3), 0) << "slot 7 touched nothing";
    EXPECT_EQ(vmlUnloadVM(-1), 0);
    EXPECT_EQ(vmlCheckModified(0), -21003);
    EXPECT_EQ(vmlCheckModified(3), -21003);
    EXPECT_EQ(vmlUnloadVM(1), 0) << "an empty slot";
}

TEST(ModelSlots, DecimalsSetTheLeastIncrementAndTheNumberFormat) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot =
        Load(folder.Write("m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_OFFSET 1.23456 0 0\n")));
    ASSERT_EQ(slot, 0);
    // A count of n decimals gives a least increment of 10 to the power -n: 3 gives 0.001. A
    // negative count is refused.
    EXPECT_EQ(vmlSetDecimalVM(slot, -1), -200);
    ASSERT_EQ(vmlSetDecimalVM(slot, 3), 0);
    double least = 0;
    vmlGetDecimalVM(slot, &least);
    EXPECT_DOUBLE_EQ(least, 0.001);
    const auto out = folder.Path() / "out.msfx";
    ASSERT_EQ(vmlSaveVM(slot, out.wstring().c_str(), VM_FORMAT_MSFX, 0), 0);
    // 1.23456 is written rounded to three decimals, as 1.235.
    EXPECT_NE(ReadBytes(out).find("COMP_OFFSET\t\t\t1.235 0.000 0.000"), std::string::npos);
    EXPECT_EQ(vmlSetDecimalVM(1, 3), 0) << "an empty slot changes nothing";
}

TEST(ModelSlots, StatusColoursFollowTheFlags) {
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    // The colours belong to no slot and SlotsGuard does not reset them, so both are cleared first.
    const float none[4] = {0, 0, 0, 0};
    vmlSetCompStatusColor(0x02, none);
    vmlSetCompStatusColor(0x04, none);
    // 6 is 0x02 and 0x04 together; only the colour of 0x02 turns red, and that of 0x04 keeps its
    // zeros.
    EXPECT_EQ(vmlSetCompStatusColor(6, red), 0);
    EXPECT_EQ(vmlSetCompStatusColor(1, blue), 0) << "no flag: nothing set";
    float out2[4], out4[4];
    vmlGetCompStatusColor(0x02, out2);
    vmlGetCompStatusColor(0x04, out4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out2[i], red[i]);
        EXPECT_EQ(out4[i], none[i]);
    }
    EXPECT_EQ(vmlSetCompStatusColor(2, nullptr), -200);
}

TEST(ModelSlots, ArrowRefusesBadSlotsAndIds) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const qxpos a{0, 0, 0}, b{3, 4, 0};
    EXPECT_EQ(vmlSetArrowPosition(slot, 100, &a, &b), -200);
    EXPECT_EQ(vmlSetArrowPosition(slot, -1, &a, &b), -200);
    EXPECT_EQ(vmlSetArrowPosition(5, 1, &a, &b), -200);
    // The guard emptied the slots, so the model sits in slot 0 and slot 1 is valid but empty:
    // -21003, not the -200 of slot 5.
    EXPECT_EQ(vmlSetArrowPosition(slot + 1, 1, &a, &b), -21003);
    EXPECT_EQ(vmlSetArrowPosition(slot, 1, &a, &b), 0);
}

} // namespace
