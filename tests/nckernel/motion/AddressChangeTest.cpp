// CHANGEADDRESS_ON/OFF: the machine file's source letter is read as its target letter between the
// two commands only; "INTE_CROSS" also allows axis words without a value; the reset ends both.

#include "nckernel/interp/BlockStep.h"
#include "nckernel/motion/AxisWords.h"

#include "MotionTestMachine.h"

#include <cwchar>

using namespace motiontest;

namespace {

// Runs short NC programs and, in the second test, calls the command handlers directly, then checks
// the recorded points and the shared block step state. The source and target letters have to be in
// the machine settings, and both commands bound to M codes, before a program runs.
class AddressChangeTest : public MotionProgramTest {};

TEST_F(AddressChangeTest, SourceLetterIsTheTargetBetweenOnAndOff) {
    GetNcMachineSettings().addressChangeSource = L'Q';
    GetNcMachineSettings().addressChangeTarget = L'Y';
    ASSERT_NE(Define(L"CHANGEADDRESS_ON", L"M50"), nullptr);
    ASSERT_NE(Define(L"CHANGEADDRESS_OFF", L"M51"), nullptr);
    // Y is modal, so the X2. block, where Q is not read as Y, keeps Y5 and its Q7. leaves no
    // trace: the four Y values are 0, 5, 5, 9.
    Run("G01 X0 Y0 F100.\nM50\nG01 X1. Q5.\nM51\nG01 X2. Q7.\nM50\nG01 X3. Q9.\nM30\n");
    const auto points = Points(403, 3);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1][1], 5.0);
    EXPECT_EQ(points[2][1], 5.0) << "Q is Q again after CHANGEADDRESS_OFF";
    EXPECT_EQ(points[3][1], 9.0);
    EXPECT_TRUE(GetBlockStepState().aliasActive) << "on until the next reset";
    Run("G01 X4. Q2.\nM30\n");
    EXPECT_FALSE(GetBlockStepState().aliasActive);
    EXPECT_EQ(Points(403, 3).back()[0], 4.0);
    EXPECT_EQ(Points(403, 3).back()[1], 0.0) << "the reset ended the address change";
}

TEST_F(AddressChangeTest, InteCrossAllowsAxisWordsWithoutValue) {
    NcCommandDef def;
    std::wcscpy(def.options[2], L"INTE_CROSS");
    OnCmd_CHANGEADDRESS_ON(nullptr, &def);
    EXPECT_TRUE(GetBlockStepState().allowAxisWithoutValue);
    OnCmd_CHANGEADDRESS_OFF(nullptr, nullptr);
    EXPECT_FALSE(GetBlockStepState().allowAxisWithoutValue);
    EXPECT_FALSE(GetBlockStepState().aliasActive);
    // With another word in the same option slot the letter change still switches on, but the
    // allowance for valueless axis words stays off.
    std::wcscpy(def.options[2], L"OTHER");
    OnCmd_CHANGEADDRESS_ON(nullptr, &def);
    EXPECT_FALSE(GetBlockStepState().allowAxisWithoutValue);
    EXPECT_TRUE(GetBlockStepState().aliasActive);
    OnCmd_CHANGEADDRESS_OFF(nullptr, nullptr);
}

} // namespace
