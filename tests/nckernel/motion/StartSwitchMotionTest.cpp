// Start switches of the interactive program as the running kernel reads them: the switch that keeps
// tool length compensation off, the one that has a continuous run report its time and the one that
// traces the block look-ahead.

#include "nckernel/GuiKernel.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/LatheOffsetCommands.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/OffsetWords.h"

#include "MotionTestMachine.h"

#include <cwchar>
#include <string>
#include <vector>

using namespace motiontest;

namespace {

class StartSwitchMotionTest : public MotionProgramTest {
protected:
    void TearDown() override {
        Hand({});
        GetNcMachineSettings().controlPoint = 0;
        MotionProgramTest::TearDown();
    }
    // Hands the kernel the fields of a Vorn start with the given switches on.
    static void Hand(std::initializer_list<int> fields) {
        tagGUIPackParams pack{};
        pack.bFlag[kFieldVorn] = 1;
        for (int f : fields)
            pack.bFlag[f] = 1;
        ASSERT_EQ(guiInitParamFields(pack), 0);
    }
    // The texts of the messages that begin with the prefix, in the order posted.
    static std::vector<std::wstring> TextsStartingWith(const wchar_t* prefix) {
        std::vector<std::wstring> out;
        const long total = GetMessageTotalCount();
        const size_t n = std::wcslen(prefix);
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial); m && std::wcsncmp(m->msg.text, prefix, n) == 0)
                out.push_back(m->msg.text);
        return out;
    }
    static std::vector<std::wstring> TimeTexts() { return TextsStartingWith(L"simulation time(sec) = "); }
};

TEST_F(StartSwitchMotionTest, NoLengthCompSwitchKeepsG43AndTheLatheOffsetsOff) {
    struct Case {
        const char* name;
        bool switchOn;
        double activeZ, machineZ;
        int lengthMode;
    };
    const Case cases[] = {
        {"without the switch G43 stands the tool 120 higher", false, 120.0, 170.0, 1510},
        {"with the switch the program runs without length offset", true, 0.0, 50.0, 1520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.switchOn)
            Hand({kFieldNoLengthComp});
        else
            Hand({});
        ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
        Run("G0 X0 Y0 Z0\nG43 H1 Z50.\nM30\n");
        EXPECT_EQ(GetToolOffsetState().ActiveLengthOffset[2], c.activeZ);
        EXPECT_EQ(GetNcPositionState().machine[2], c.machineZ);
        EXPECT_EQ(LengthCompMode(), c.lengthMode);

        // The lathe offset of a P row and the LATHE_OFFSET command obey the same switch.
        for (int k = 0; k <= 8; ++k)
            POffsetTables()[k][3] = 0.0;
        POffsetTables()[1][3] = 4.0; // row 3: X geometry
        POffsetTables()[2][3] = 6.0; // row 3: Z geometry
        GetLatheOffsetState().LatheToolOffsetVector[2] = -1.0;
        GetLatheToolOffset(3, -1, nullptr, 1.0, false);
        EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[2], c.switchOn ? -1.0 : 6.0);

        LengthCompMode() = 1520;
        GetNcMachineSettings().controlPoint = 1;
        NcCommandDef def;
        def.value = kNcNotGiven;
        EXPECT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), c.switchOn ? -1 : 0);
        EXPECT_EQ(LengthCompMode(), c.switchOn ? 1520 : 1514);
        GetNcMachineSettings().controlPoint = 0;
        for (int k = 0; k <= 8; ++k)
            POffsetTables()[k][3] = 0.0;
    }
}

TEST_F(StartSwitchMotionTest, RunTimeSwitchReportsTheTimeOfEachContinuousRun) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        if (on)
            Hand({kFieldRunTime});
        else
            Hand({});
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        Run("G0 X0 Y0 Z0\nG1 X10. F100.\nM30\n");
        const std::vector<std::wstring> texts = TimeTexts();
        ASSERT_EQ(texts.size(), on ? 1u : 0u);
        if (on) {
            double seconds = -1.0;
            ASSERT_EQ(std::swscanf(texts[0].c_str(), L"simulation time(sec) = %lf", &seconds), 1);
            EXPECT_GE(seconds, 0.0);
            EXPECT_LT(seconds, 600.0);
        }
    }
}

TEST_F(StartSwitchMotionTest, TraceSwitchWritesTheLookAheadLines) {
    ASSERT_TRUE(SetDiameterOffset(1, false, 5.0));
    // G41 reads on to the next plane move: the look-ahead stacks and reads "Y40.".
    const std::string program = "G0 X-10. Y-10.\nG1 G41 D1 X0 Y0 F500\nY40.\nX30.\nG40 X40.\nM30\n";
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        if (on)
            Hand({kFieldTrace});
        else
            Hand({});
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        Run(program);
        const std::vector<std::wstring> read = TextsStartingWith(L"-getvectore-->");
        const std::vector<std::wstring> stacked = TextsStartingWith(L"-stacked-->");
        if (!on) {
            EXPECT_TRUE(read.empty());
            EXPECT_TRUE(stacked.empty());
            continue;
        }
        ASSERT_FALSE(read.empty());
        ASSERT_FALSE(stacked.empty());
        EXPECT_EQ(read.front().rfind(L"-getvectore-->Y40.\n", 0), 0u) << read.front();
        // "Y40." and its line end: five characters kept.
        EXPECT_EQ(stacked.front().rfind(L"-stacked-->5>", 0), 0u) << stacked.front();
    }
}

// The program end turns the spindle on (clockwise) unless the Sorbane switch is on.
TEST_F(StartSwitchMotionTest, SorbaneSwitchKeepsTheSpindleAtTheProgramEnd) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        if (on)
            Hand({kFieldSorbane});
        else
            Hand({});
        Run("G0 X0 Y0 Z0\nM30\n");
        EXPECT_EQ(GetRunControlState().spindleState, on ? 0 : 1);
    }
}

} // namespace
