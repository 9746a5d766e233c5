// The simulation settings of the GUI that the move and offset handlers act on: compensation on or
// off, and the checks that the length and diameter offset numbers equal the tool number.

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiSimSettings.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

class SettingLinksTest : public MotionProgramTest {
protected:
    void TearDown() override {
        ResetGuiSettings();
        GetToolOffsetState() = ToolOffsetState{};
        MotionProgramTest::TearDown();
    }
    static void Set(uint32_t word, uint32_t mask) {
        tagGUIPackParams pack{};
        pack.lValue[8] = static_cast<int32_t>(word);
        pack.lValue[9] = static_cast<int32_t>(mask);
        ASSERT_EQ(guiSetSimSetting(1, &pack, 0), 0);
    }
};

TEST_F(SettingLinksTest, SwitchesReachTheOffsetState) {
    struct Case {
        uint32_t bit;
        int16_t ToolOffsetState::*field;
    };
    const Case cases[] = {{0x10, &ToolOffsetState::ToolCompEnabled},
                          {0x400, &ToolOffsetState::CheckHNumberIsTool},
                          {0x800, &ToolOffsetState::CheckDNumberIsTool}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        Set(0, c.bit);
        EXPECT_EQ(GetToolOffsetState().*c.field, 0);
        Set(c.bit, c.bit);
        EXPECT_EQ(GetToolOffsetState().*c.field, 1);
        // A set that does not name the bit leaves the switch alone.
        Set(0, 0xFFFFFFFF & ~c.bit);
        EXPECT_EQ(GetToolOffsetState().*c.field, 1);
    }
}

TEST_F(SettingLinksTest, CompensationSwitchedOffCutsTheProgrammedPath) {
    SetDiameterOffset(1, false, 5.0);
    const std::string program = "G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nN1 G41 D1 X0 Y0 F500\nN2 Y40.\nN3 X30.\n"
                                "N4 G40 X40. Y50.\nM30\n";
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        Set(on ? 0x10 : 0, 0x10);
        Run(program);
        std::vector<std::vector<double>> cuts;
        for (const Record& r : ToolPath())
            if (r.kind == 3) cuts.push_back({r.values[0], r.values[1]});
        ASSERT_GE(cuts.size(), 3u);
        EXPECT_NEAR(cuts[1][0], on ? -5.0 : 0.0, 1e-9);
        EXPECT_NEAR(cuts[1][1], 0.0, 1e-9);
        EXPECT_NEAR(cuts[2][0], on ? -5.0 : 0.0, 1e-9);
        EXPECT_NEAR(cuts[2][1], on ? 45.0 : 40.0, 1e-9);
    }
}

} // namespace
