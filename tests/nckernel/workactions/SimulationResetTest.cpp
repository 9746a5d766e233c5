// The simulation reset's own steps: the report text of a rerun, the turning-centre stock, the move
// division, the runs a shown detail held back and animation steps left from the last move.
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltcstock.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cmath>

namespace {

class SimulationResetTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        GetNcKernelSettings().productMode = 0;
    }
    void TearDown() override {
        CloseReportTextFile();
        GetGuiSimSettings() = GuiSimSettings{};
        GetGuiOptimSettings() = GuiOptimSettings{};
        GetMoveDivisionSettings() = MoveDivisionSettings{};
        ToolChangeStock() = qxlDestroyTCStock(ToolChangeStock());
        FreeWorkJigList(0);
        ClearKernelPathTable();
        NcKernelTest::TearDown();
    }
};

TEST_F(SimulationResetTest, WithTheReportResetARerunsReportReplacesTheLastOne) {
    const std::wstring path = WriteFile("report.txt", "");
    SetKernelPath(18, 0, path, kPathStore | kPathSlot);
    const struct {
        int16_t reset, toMessages;
        const char* after;
    } cases[] = {
        {1, 0, ""},             // emptied
        {0, 0, "last\r\n"},     // the reset keeps it
        {1, 1, "last\r\n"},     // the reports go to the message list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reset << " " << c.toMessages);
        WriteFile("report.txt", "");
        GetReportLine() = L"last";
        ASSERT_EQ(WriteReportLine(), 0);
        GetGuiSimSettings().resetReport = c.reset;
        GetGuiSimSettings().bindReport = c.toMessages;
        ResetSimulationState();
        CloseReportTextFile();
        EXPECT_EQ(ReadBytes(path), c.after);
    }
    // After the reset the next line starts the new report.
    GetGuiSimSettings().resetReport = 1;
    GetGuiSimSettings().bindReport = 0;
    ResetSimulationState();
    GetReportLine() = L"next";
    ASSERT_EQ(WriteReportLine(), 0);
    CloseReportTextFile();
    EXPECT_EQ(ReadBytes(path), "next\r\n");
}

TEST_F(SimulationResetTest, WithTheLogResetARerunsLogReplacesTheLastOne) {
    const std::wstring path = WriteFile("run.log", "");
    SetLogFileName(path);
    for (const int16_t reset : {0, 1}) {
        SCOPED_TRACE(reset);
        WriteFile("run.log", "");
        WriteLogLine(L"last\n");
        GetGuiSimSettings().resetLog = reset;
        ResetSimulationState();
        WriteLogLine(L"next\n");
        CloseMessageLog();
        const std::string text = ReadBytes(path);
        EXPECT_EQ(text.find("last") != std::string::npos, reset == 0) << text;
        EXPECT_NE(text.find("next"), std::string::npos) << text;
    }
    SetLogFileName(L"");
}

TEST_F(SimulationResetTest, TheTurningCentreStockIsMadeEmptyOnlyWithoutAWorkFile) {
    ASSERT_EQ(ToolChangeStock(), nullptr);
    SetKernelPath(4, 0, WriteFile("work0.wrk", "x"), kPathStore | kPathSlot);
    ResetSimulationState();
    EXPECT_EQ(ToolChangeStock(), nullptr) << "work 0 comes from its file";
    SetKernelPath(4, 0, L"", kPathStore | kPathSlot);
    ResetSimulationState();
    ASSERT_NE(ToolChangeStock(), nullptr);
    // A stock cut by the last run starts again empty; the same stock is kept.
    QXLtcstock* stock = ToolChangeStock();
    ASSERT_EQ(qxlBuildTCStockCylinder(stock, 50, 50, 100, 0, 0, qxpos{0, 0, 0}), 0);
    ASSERT_EQ(qxlGetTCStockStatus(stock) & 1, 1);
    ResetSimulationState();
    EXPECT_EQ(ToolChangeStock(), stock);
    EXPECT_EQ(qxlGetTCStockStatus(stock), 0);
}

TEST_F(SimulationResetTest, MovesAreDividedByTheFinestWorkItemOutsideTheDexelEditions) {
    ASSERT_EQ(CreateWorkJigList(0), 0);
    tagWrkJigItem* work = GetWorkJigList(0)->works;
    ASSERT_NE(work, nullptr);
    work->shape.prec = 0.05;
    ResetSimulationState();
    EXPECT_DOUBLE_EQ(GetMoveDivisionSettings().arcTolerance, 0.05);
    // The dexel editions take the finest stock grid (half its pitch); without stocks 0.2.
    FreeWorkJigList(0);
    GetNcKernelSettings().productMode = 0x20;
    ResetSimulationState();
    EXPECT_DOUBLE_EQ(GetMoveDivisionSettings().arcTolerance, 0.2);
}

TEST_F(SimulationResetTest, AShownDetailAndAnimationStepsDoNotOutliveTheReset) {
    GetRunControlState().detailOnDisplay = 1;
    MachineAnimationState& animation = GetMachineAnimationState();
    animation.stepCount = 12;
    animation.subdivided = 1;
    animation.accumulatedTime = 0.5;
    ResetSimulationState();
    EXPECT_EQ(GetRunControlState().detailOnDisplay, 0);
    EXPECT_EQ(animation.stepCount, 0);
    EXPECT_EQ(animation.subdivided, 0);
    EXPECT_EQ(animation.accumulatedTime, 0);
}

TEST_F(SimulationResetTest, TurningDivisionsFollowTheArcDivisionFactorOfTheDexelEditions) {
    const struct {
        uint32_t productMode;
        double factor;
        int32_t revolution, angular;
    } cases[] = {
        {0x20, 5, 108, 1080}, // the factor stops at 3
        {0x20, 0.5, 18, 180}, {0x10, 2, 72, 720}, {0x20, 0, 36, 360}, {0x20, -1, 36, 360},
        {0x04, 2, 36, 360}, // without solid cutting the factor does not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.productMode << " " << c.factor);
        GetNcKernelSettings().productMode = c.productMode;
        MoveDivisionSettings& division = GetMoveDivisionSettings();
        division.qualityFactor = c.factor;
        division.machineCounts[0] = division.machineCounts[1] = division.machineCounts[2] = 7;
        ResetSimulationState();
        EXPECT_EQ(division.machineCounts[0], c.revolution);
        EXPECT_EQ(division.machineCounts[1], c.angular);
        EXPECT_EQ(division.machineCounts[2], c.angular);
    }
}

TEST_F(SimulationResetTest, InvalidOptimisationSettingsTakeTheirDefaultsForTheRun) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.toolMargin = -1;
    o.edgeMargin = -0.5;
    o.retractZ = -3;
    o.maxFeed = -1;
    o.feedPitch = -2;
    o.minFeed = -4;
    o.minDistance = -5;
    o.defaultFeed = -6; // not one of the repaired settings
    for (int i = 0; i < 6; ++i)
        o.zOverride[i] = i * 30 - 20; // -20, 10, 40, 70, 100, 130
    o.cornerOverride = std::nan("");
    o.cornerRangeOverride[0] = 100.5;
    o.cornerRangeOverride[4] = 0;
    o.approachOverride = -0.1;
    o.materialOverride = 150;
    ResetSimulationState();
    EXPECT_EQ(o.toolMargin, 0);
    EXPECT_EQ(o.edgeMargin, 0);
    EXPECT_EQ(o.retractZ, 0);
    EXPECT_EQ(o.maxFeed, 1000);
    EXPECT_EQ(o.feedPitch, 1);
    EXPECT_EQ(o.minFeed, 10);
    EXPECT_EQ(o.minDistance, 100);
    EXPECT_EQ(o.defaultFeed, -6);
    const double overrides[6] = {100, 10, 40, 70, 100, 100};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(o.zOverride[i], overrides[i]) << i;
    EXPECT_EQ(o.cornerOverride, 100);
    EXPECT_EQ(o.cornerRangeOverride[0], 100);
    EXPECT_EQ(o.cornerRangeOverride[4], 0);
    EXPECT_EQ(o.approachOverride, 100);
    EXPECT_EQ(o.materialOverride, 150);
    // Valid settings are kept.
    o.maxFeed = 2500;
    o.minFeed = 0;
    ResetSimulationState();
    EXPECT_EQ(o.maxFeed, 2500);
    EXPECT_EQ(o.minFeed, 0);
}

} // namespace
