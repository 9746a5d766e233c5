// The axis rotation of the OFFSET_E650 form turns the mounted turning tool with the frame: its
// offset is the tool's nose point turned by R, and the cancel turns it back to 0 degrees.

#include "../guiapi/StockSlotFixture.h"

#include "nckernel/coords/CoordinateRotation.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"

#include <cwchar>

using namespace stockslots;

namespace {

NcCommandDef RotationDef(std::initializer_list<const wchar_t*> options) {
    NcCommandDef d;
    int i = 0;
    for (const wchar_t* o : options)
        std::wcscpy(d.options[i++], o);
    return d;
}

void SetWords(std::initializer_list<std::pair<wchar_t, double>> words) {
    LayOutWordChains(GetNcWordTable());
    for (const auto& [letter, value] : words) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    }
}

class RotationToolTurnTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        // The records are replayed, not written to a motion file.
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        RemoveKinematics();
        ResetLatheOffsetState();
        GetNcRunState().RunMode = 1201;
        MountTool("T22 0 4 RIGHTBITE OUTERCUT 4 80 30 25 100 12 30 S 12.7 0.8\r\n/1 STD_HOLDER 40 100\r\n", 22);
        GetNcMachineSettings().controlPoint = 1;
        tool = ActiveToolCurrentChannel();
        double radius = 0;
        int32_t tip = 0;
        ASSERT_EQ(ComputeToolNosePosition(tool, 0, g, &radius, &tip), 0);
        ASSERT_NE(g[0], 0);
        ASSERT_NE(g[2], 0);
    }
    void TearDown() override {
        GetNcMachineSettings().controlPoint = 0;
        GetNcRunState().RunMode = 0;
        GetNcWordTable() = NcWordTable{};
        ResetLatheOffsetState();
        StockSlotTest::TearDown();
    }
    static void ExpectOffset(double x, double z) {
        EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[0], x, 1e-9);
        EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[2], z, 1e-9);
    }
    tagToolList* tool = nullptr;
    double g[3] = {};
};

TEST_F(RotationToolTurnTest, AxisRotationTurnsTheMountedToolAndTheCancelTurnsItBack) {
    NcCommandDef on = RotationDef({L"OFFSET_E650"});
    SetWords({{L'I', 0}, {L'J', 0}, {L'K', 1}, {L'R', 90}});
    OnCmd_ROTATE_ON(nullptr, &on);
    ExpectOffset(-g[0], -g[2]);

    NcCommandDef off = RotationDef({L"OFFSET_E650"});
    SetWords({});
    OnCmd_ROTATE_CANCEL(nullptr, &off);
    ExpectOffset(g[2], -g[0]);
}

// Without the option, and for a plane rotation (no full I, J, K), the tool's offset is left alone.
TEST_F(RotationToolTurnTest, OnlyTheOptionsAxisRotationTurnsTheTool) {
    const struct {
        const wchar_t* option;
        bool axisWords;
    } cases[] = {{L"", true}, {L"OFFSET_E650", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisWords);
        ResetLatheOffsetState();
        NcCommandDef on = RotationDef({c.option});
        if (c.axisWords)
            SetWords({{L'I', 0}, {L'J', 0}, {L'K', 1}, {L'R', 90}});
        else
            SetWords({{L'X', 0}, {L'Y', 0}, {L'R', 90}});
        OnCmd_ROTATE_ON(nullptr, &on);
        ExpectOffset(0, 0);
        NcCommandDef off = RotationDef({L""});
        SetWords({});
        OnCmd_ROTATE_CANCEL(nullptr, &off);
        ExpectOffset(0, 0);
    }
}

} // namespace
