// The hole report's exports after drilling programs run on the drilling mill: selections, hole and
// process data, the column switches, the report rows, and stepping through a process's cycle.

#include "DrillTestKernel.h"
#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/GuiHoles.h"
#include "nckernel/GuiReports.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/views/HoleCycle.h"
#include "nckernel/views/HoleReport.h"
#include "toolform/qxlholelist.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

const mlxConstLanguageTag kTexts[] = {
    {720, L"No."},   {721, L"Tool"},  {722, L"Kind"},   {9201, L"Work"},  {9202, L"X"},     {9203, L"Y"},
    {9204, L"Z"},    {9205, L"I"},    {9206, L"J"},     {9207, L"K"},     {9208, L"Step"},  {9211, L"Cycle"},
    {9212, L"F"},    {9213, L"S"},    {9218, L"Depth"}, {9219, L"Tip"},   {9220, L"Notes"},
};

class HoleReportExportsTest : public DrillKernelTest {
protected:
    void SetUp() override {
        DrillKernelTest::SetUp();
        SetMessLanguageTable(kTexts, static_cast<long>(std::size(kTexts)));
        for (HoleColumn* c = GetHoleColumns(); c != GetHoleColumns() + kHoleColumnCount; ++c)
            c->enabled = 1;
        m_pack = std::make_unique<tagGUIPackParams>();
    }
    void TearDown() override {
        guiTermHoleReport();
        FreeKernelHoleList();
        for (HoleColumn* c = GetHoleColumns(); c != GetHoleColumns() + kHoleColumnCount; ++c)
            c->enabled = 1;
        SetMessLanguageTable(nullptr, 0);
        DrillKernelTest::TearDown();
    }
    tagGUIPackParams& Pack() {
        std::memset(m_pack.get(), 0, sizeof(tagGUIPackParams));
        return *m_pack;
    }
    // The index of the hole at x in the report's order (display mode 1), or -1.
    long HoleAt(double x) {
        long found = -1;
        tagGUIPackParams p{};
        for (long n = 0; n < 8 && found < 0; ++n) {
            p.dValue[0] = 1e9;
            if (guiGetHoleData(n, 0, &p) != 0) break;
            if (std::fabs(p.dValue[0] - x) < 1e-9) found = n;
        }
        return found;
    }
    std::unique_ptr<tagGUIPackParams> m_pack;
};

// Three holes, the first drilled by two blocks (G81 then G82 over it), the others once.
const char* kThreeHoles = "G90 G00 X0 Y0 Z50.\n"
                          "T1 M06\n"
                          "G99 G81 X10. Y10. Z-5. R2. F100\n"
                          "X30.\n"
                          "X50.\n"
                          "G80\n"
                          "G99 G82 X10. Y10. Z-8. R2. P100 F80\n"
                          "G80\n"
                          "M30\n";

TEST_F(HoleReportExportsTest, SelectionsAndDataFollowTheRecordedHoles) {
    long count = -5;
    EXPECT_EQ(guiGetHoleCount(0, &count), -1) << "no hole list yet";
    RunHoles(kThreeHoles);
    guiInitHoleReport();
    ASSERT_EQ(guiGetHoleCount(0, &count), 0);
    EXPECT_EQ(count, 3);
    // Without a current hole the kinds that compare with it are empty.
    for (long kind : {1L, 2L, 7L}) {
        count = -5;
        ASSERT_EQ(guiGetHoleCount(kind, &count), 0);
        EXPECT_EQ(count, 0) << kind;
    }
    long processes = -5;
    EXPECT_EQ(guiGetHoleProcessCount(&processes), 0);
    EXPECT_EQ(processes, -5) << "no current hole";
    EXPECT_EQ(guiGetHoleProcessData(0, &Pack()), -1);

    guiSetCoord(1);
    ASSERT_EQ(guiSetCurHole(1, 0), 0);
    std::vector<long> states;
    for (long i = 0; i < 3; ++i) {
        tagHole* h = nullptr;
        GetHoleListEntry(i, 0, nullptr, &h);
        ASSERT_NE(h, nullptr);
        states.push_back(h->state);
    }
    EXPECT_EQ(states, (std::vector<long>{1, 3, 1}));
    tagGUIPackParams& pack = Pack();
    ASSERT_EQ(guiGetHoleData(1, 0, &pack), 0);
    // The current hole is the one the data export gives for the same index.
    ASSERT_NE(GetHoleReportState().reportHole, nullptr);
    EXPECT_DOUBLE_EQ(pack.dValue[0], GetHoleReportState().reportHole->programmed.x);
    EXPECT_DOUBLE_EQ(pack.dValue[1], 10);
    EXPECT_EQ(GetHoleReportState().shownHole, GetHoleReportState().reportHole);
    EXPECT_NEAR(std::fabs(pack.dValue[5]), 1, 1e-9);
    pack.dValue[0] = 123;
    EXPECT_EQ(guiGetHoleData(3, 0, &pack), 0);
    EXPECT_EQ(pack.dValue[0], 123) << "past the end: nothing written";
    // All three holes share the direction of the current one; the first has other processes.
    ASSERT_EQ(guiGetHoleCount(1, &count), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(guiGetHoleCount(2, &count), 0);
    EXPECT_EQ(count, 2);

    // The hole at X10: G81 then G82.
    const long at10 = HoleAt(10);
    ASSERT_GE(at10, 0);
    ASSERT_EQ(guiSetCurHole(at10, 0), 0);
    ASSERT_EQ(guiGetHoleProcessCount(&processes), 0);
    EXPECT_EQ(processes, 2);
    std::vector<std::wstring> texts;
    std::vector<float> depths;
    for (long n = 0; n < 2; ++n) {
        tagGUIPackParams& p = Pack();
        ASSERT_EQ(guiGetHoleProcessData(n, &p), 0);
        // Each step is named by the command of the cycle that made it.
        texts.push_back(PackTextAt(p, 1));
        float z = 0;
        std::memcpy(&z, &p.lValue[40], sizeof z);
        depths.push_back(z);
    }
    EXPECT_NE(depths[0], depths[1]);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"G81", L"G82"}));
    tagGUIPackParams& none = Pack();
    none.lValue[8] = 77;
    EXPECT_EQ(guiGetHoleProcessData(2, &none), 0);
    EXPECT_EQ(none.lValue[8], 77);

    // The process's block text.
    long id = 5;
    EXPECT_EQ(guiGetHoleObj(&id), nullptr);
    EXPECT_EQ(id, -1);
    ASSERT_EQ(guiSetCurProcess(0, 0), 0);
    const wchar_t* block = guiGetHoleObj(&id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block).rfind(L"G99 G81", 0), 0u) << std::wstring(block).substr(0, 20);
    ASSERT_EQ(guiSetCurProcess(-1, 0), 0);
    EXPECT_EQ(guiGetHoleObj(&id), nullptr);

    ASSERT_EQ(guiSetHoleState(0, 0, 0), 0);
    guiInitHoleState(0);
    ASSERT_EQ(guiSetHoleState(2, 0, 1), 0);
    long marked = 0;
    ForEachHole(GetKernelHoleList(), [&](tagHole* h) { marked += h->state; });
    EXPECT_EQ(marked, 1);
    guiSetCoord(0);
}

TEST_F(HoleReportExportsTest, ReportRowsPairEachHoleWithItsProcesses) {
    RunHoles(kThreeHoles);
    guiInitHoleReport();
    tagGUIPackParams& count = Pack();
    count.lValue[8] = 2;
    count.lValue[9] = 0;
    EXPECT_EQ(guiGetReportListCnt(&count), 4);

    // Only the hole number, x and the process number shown.
    tagGUIPackParams& items = Pack();
    for (int k = 1; k < kHoleColumnCount; ++k)
        items.lValue[8 + k] = (k == 2 || k == 8) ? 0 : -1;
    ASSERT_EQ(guiSetHoleReportItem(&items), 0);
    tagGUIPackParams& got = Pack();
    ASSERT_EQ(guiGetHoleReportItem(&got), 0);
    EXPECT_EQ(got.lValue[0], 17);
    EXPECT_EQ(got.lValue[3], 17);
    EXPECT_EQ(got.lValue[5], 17);
    EXPECT_EQ(PackTextAt(got, 2), L"X");
    std::vector<long> places(got.lValue + 8, got.lValue + 8 + 17);
    EXPECT_EQ(places, (std::vector<long>{0, -1, 1, -1, -1, -1, -1, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1}));

    tagGUIPackParams& header = Pack();
    header.lValue[8] = 2;
    ASSERT_EQ(guiGetReportHeader(&header), 0);
    ASSERT_EQ(header.lValue[3], 3);
    EXPECT_EQ(PackTextAt(header, 0), L"No.");
    EXPECT_EQ(PackTextAt(header, 2), L"Step");
    EXPECT_EQ(header.lValue[8], 30);
    EXPECT_EQ(header.lValue[9], 70);
    EXPECT_EQ(header.lValue[10], 40);

    guiSetCoord(1);
    std::vector<std::vector<std::wstring>> rows;
    for (long start = 0;; start = -1) {
        tagGUIPackParams& row = Pack();
        row.lValue[8] = 2;
        row.lValue[10] = start;
        if (guiGetReport(&row) != 1) break;
        ASSERT_EQ(row.lValue[3], 3);
        rows.push_back({PackTextAt(row, 0), PackTextAt(row, 1), PackTextAt(row, 2)});
        ASSERT_LT(rows.size(), 10u);
    }
    // Hole by hole in the report's order, the hole at X10 with its two processes.
    std::vector<std::vector<std::wstring>> want;
    for (long n = 0; n < 3; ++n) {
        tagGUIPackParams p{};
        ASSERT_EQ(guiGetHoleData(n, 0, &p), 0);
        wchar_t number[8], x[16];
        std::swprintf(number, 8, L"%4ld", n + 1);
        std::swprintf(x, 16, L"%10.3f", p.dValue[0]);
        want.push_back({number, x, L" 1"});
        if (std::fabs(p.dValue[0] - 10) < 1e-9) want.push_back({number, x, L" 2"});
    }
    guiSetCoord(0);
    EXPECT_EQ(rows, want);
    // Starting again gives the first row again.
    tagGUIPackParams& again = Pack();
    again.lValue[8] = 2;
    again.lValue[10] = 0;
    ASSERT_EQ(guiGetReport(&again), 1);
    EXPECT_EQ(PackTextAt(again, 2), L" 1");
}

TEST_F(HoleReportExportsTest, ReportWithoutHoleListIsEmpty) {
    tagGUIPackParams& count = Pack();
    count.lValue[8] = 2;
    EXPECT_EQ(guiGetReportListCnt(&count), 0);
    tagGUIPackParams& row = Pack();
    row.lValue[8] = 2;
    EXPECT_EQ(guiGetReport(&row), 0);
    EXPECT_EQ(guiCheckHoleReport(), 0);
}

TEST_F(HoleReportExportsTest, CheckReportNeedsTheCheckAndRecordedHoles) {
    RunHoles(kThreeHoles);
    int16_t& check = GetGuiSimSettings().holeCheck;
    const int16_t kept = check;
    check = 0;
    EXPECT_EQ(guiCheckHoleReport(), 0);
    check = 1;
    EXPECT_EQ(guiCheckHoleReport(), 1);
    ResetKernelHoleList();
    EXPECT_EQ(guiCheckHoleReport(), 0) << "emptied by the reset";
    check = kept;
}

TEST_F(HoleReportExportsTest, PeckCycleStepsThroughItsPositions) {
    double& amount = GetNcMachineSettings().cycle73Return;
    const double keptAmount = amount;
    amount = 1;
    RunHoles("G90 G00 X0 Y0 Z50.\n"
             "T1 M06\n"
             "G99 G73 X10. Y20. Z-10. R0. Q4. F100\n"
             "G80\n"
             "M30\n");
    amount = keptAmount;
    // Nothing happens before the report starts.
    guiHoleCycleNext();
    EXPECT_EQ(guiHoleIsIntermittent(), 0);
    qxpos a{9, 9, 9};
    guiGetHoleDetailPos(0, &a, nullptr, nullptr);
    EXPECT_EQ(a.x, 9);

    guiInitHoleReport();
    ASSERT_EQ(guiSetCurHole(0, 0), 0);
    ASSERT_EQ(guiSetCurProcess(0, 1), 0);
    CHoleCycleMove* cycle = KernelHoleCycle();
    ASSERT_NE(cycle, nullptr);
    ASSERT_EQ(cycle->steps.size(), 8u);
    std::vector<double> depths;
    for (const HoleCycleStep& s : cycle->steps)
        depths.push_back(s.diagram.z);
    EXPECT_EQ(depths, (std::vector<double>{50, 0, -4, -3, -8, -7, -10, 0}));
    EXPECT_EQ(guiHoleIsIntermittent(), 1);

    qxpos initial{}, r{}, bottom{};
    guiGetHoleDetailPos(0, &initial, &r, &bottom);
    EXPECT_DOUBLE_EQ(r.x, 10);
    EXPECT_DOUBLE_EQ(r.y, 20);
    EXPECT_DOUBLE_EQ(r.z, 0);
    EXPECT_DOUBLE_EQ(bottom.z, -10);
    qxpos peck{}, retract{}, second{};
    guiGetHoleDetailOption(1, &peck, &retract, &second);
    EXPECT_DOUBLE_EQ(peck.z, -4);
    EXPECT_DOUBLE_EQ(retract.z, -3);
    EXPECT_DOUBLE_EQ(second.z, -8);

    const double* tool = CurrentChannelState().toolPosition;
    guiHoleCyclePre();
    EXPECT_EQ(cycle->current, 0) << "nothing before the first step";
    guiHoleCycleNext();
    guiHoleCycleNext();
    EXPECT_EQ(cycle->current, 2);
    EXPECT_DOUBLE_EQ(tool[2], -4);
    guiHoleCycleEnd();
    EXPECT_EQ(cycle->current, 7);
    EXPECT_DOUBLE_EQ(tool[2], 0);
    guiHoleCycleNext();
    EXPECT_EQ(cycle->current, 7) << "nothing after the last step";
    guiHoleCyclePre();
    EXPECT_EQ(cycle->current, 6);
    EXPECT_DOUBLE_EQ(tool[2], -10);
    guiHoleCycleInit();
    EXPECT_EQ(cycle->current, 0);

    // With three steps or fewer the outputs are only cleared.
    cycle->steps.resize(3);
    qxpos cleared{5, 5, 5};
    guiGetHoleDetailPos(0, &cleared, nullptr, nullptr);
    EXPECT_EQ(cleared.x, 0);
    EXPECT_EQ(cleared.z, 0);

    EXPECT_EQ(guiTermHoleReport(), 0);
    EXPECT_EQ(KernelHoleCycle(), nullptr);
    EXPECT_EQ(guiHoleIsIntermittent(), 0);
}

TEST_F(HoleReportExportsTest, SelectingAProcessMountsItsTool) {
    RunHoles("G90 G00 X0 Y0 Z50.\n"
             "T1 M06\n"
             "G99 G81 X10. Y10. Z-5. R2. F100\n"
             "G80\n"
             "T2 M06\n"
             "G99 G81 X40. Y10. Z-5. R2. F100\n"
             "G80\n"
             "M30\n");
    ASSERT_EQ(GetActiveToolState().ActiveToolNumber, 2);
    guiInitHoleReport();
    tagGUIPackParams& p = Pack();
    long hole = -1;
    for (long n = 0; n < 2 && hole < 0; ++n) {
        ASSERT_EQ(guiGetHoleData(n, 0, &p), 0);
        if (std::fabs(p.dValue[0] - 10) < 1e-9) hole = n;
    }
    ASSERT_GE(hole, 0);
    ASSERT_EQ(guiSetCurHole(hole, 0), 0);
    // Without the flag only the selection changes.
    ASSERT_EQ(guiSetCurProcess(0, 0), 0);
    EXPECT_EQ(GetActiveToolState().ActiveToolNumber, 2);
    ASSERT_EQ(guiSetCurProcess(0, 1), 0);
    EXPECT_EQ(GetActiveToolState().ActiveToolNumber, 1);
    EXPECT_EQ(guiTermHoleReport(), 0);
}

TEST_F(HoleReportExportsTest, HoleDetailIsTheControllersChoice) {
    const long enabled = guiEnableHoleDetail();
    EXPECT_EQ(enabled, 1) << "the drilling mill's Fanuc dialect offers hole details";
}

} // namespace

namespace {

// Every hole of the list with its processes' R and Z levels, in walk order.
struct RecordedStep {
    long tool;
    float r, z;
};
std::vector<std::vector<RecordedStep>> RecordedSteps() {
    std::vector<std::vector<RecordedStep>> out;
    ForEachHole(GetKernelHoleList(), [&](tagHole* h) {
        std::vector<RecordedStep> steps;
        for (const tagHoleProcess* p = h->process; p; p = p->next)
            steps.push_back({p->toolNumber, p->depthA, p->depthB});
        out.push_back(steps);
    });
    return out;
}

} // namespace

// The steps keep the cycle's own R and Z levels along its drilling axis, whatever the plane: a
// hole drilled along X at one height must not take that height for both levels.
TEST_F(HoleReportExportsTest, StepsKeepTheCyclesLevelsAlongItsAxis) {
    const struct {
        const char* plane;
        const char* program;
        float r, z;
    } cases[] = {
        {"G17", "G90 G17 G00 X10. Y10. Z50.\nT1 M06\nG99 G81 X10. Y10. Z-5. R2. F100\nG80\nM30\n", 2, -5},
        {"G19", "G90 G19 G00 X50. Y10. Z10.\nT1 M06\nG99 G81 X-6. Y10. Z10. R3. F100\nG80\nM30\n", 3, -6},
        {"G18", "G90 G18 G00 X10. Y50. Z10.\nT1 M06\nG99 G81 X10. Y-4. Z10. R1. F100\nG80\nM30\n", 1, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        RunHoles(c.program);
        const auto holes = RecordedSteps();
        ASSERT_EQ(holes.size(), 1u);
        ASSERT_EQ(holes[0].size(), 1u);
        EXPECT_FLOAT_EQ(holes[0][0].r, c.r);
        EXPECT_FLOAT_EQ(holes[0][0].z, c.z);
    }
    // Each hole keeps the levels of its own block, not those of the block read after it.
    RunHoles("G90 G19 G00 X50. Y10. Z10.\nT1 M06\nG99 G81 X-6. Y10. Z10. R3. F100\nY30. X-9. R4.\nG80\nM30\n");
    std::vector<std::pair<float, float>> levels;
    ForEachHole(GetKernelHoleList(), [&](tagHole* h) {
        ASSERT_NE(h->process, nullptr);
        levels.emplace_back(h->process->depthA, h->process->depthB);
    });
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<std::pair<float, float>>{{3, -6}, {4, -9}}));
}

// A tap checked against its drill along X: right depth, too deep (a broken tap) and too shallow.
// The drill's point is 1 long; the tap needs 1 beyond it.
TEST_F(HoleReportExportsTest, TapDepthIsCheckedAgainstTheDrillAlongItsAxis) {
    const struct {
        const char* tapDepth;
        unsigned long want;
    } cases[] = {{"-10.", 0}, {"-11.5", 0x20}, {"-9.", 0x40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapDepth);
        ASSERT_EQ(LoadToolFile(0,
                               WriteFile("tap.tol", "T1 DRILL 6 50 20\r\nT2 TAP 6 50 20\r\n<    HOLE_CONDITION 1 0 1 0 0\r\n")
                                   .c_str(),
                               false),
                  0);
        tagToolList* drill = qxlExistToolList(ToolChannelMagazine(0), 1, L'T');
        ASSERT_NE(drill, nullptr);
        ASSERT_EQ(drill->type, kToolDrill);
        drill->edgelength = 1;
        const std::string program = std::string("G90 G19 G00 X50. Y10. Z10.\nT1 M06\n"
                                                "G99 G81 X-12. Y10. Z10. R3. F100\nG80\n"
                                                "T2 M06\nS500 M03\nG99 G84 X") +
                                    c.tapDepth + " Y10. Z10. R3. F100\nG80\nM30\n";
        LoadText(program);
        ResetInterpreterRun();
        ResetKernelHoleList();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
        std::vector<tagHole*> holes;
        ForEachHole(GetKernelHoleList(), [&](tagHole* h) { holes.push_back(h); });
        ASSERT_EQ(holes.size(), 1u);
        const auto steps = RecordedSteps();
        ASSERT_EQ(steps[0].size(), 2u);
        EXPECT_EQ(steps[0][1].tool, 2);
        EXPECT_EQ(holes[0]->flags & 0x60, c.want);
    }
}

namespace {

// The same mill programmed in the conversational dialect.
class HeidenhainHoleTest : public HoleReportExportsTest {
protected:
    void SetUp() override {
        HoleReportExportsTest::SetUp();
        samplemill::TearDown();
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("heidenhain.mch", heidenhainkernel::kMachine)), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }
};

// Drilling cycle 200 called at two points: each point is one hole with one step, its levels the
// cycle's set-up clearance above the surface and its depth below it.
TEST_F(HeidenhainHoleTest, CalledDrillingCycleRecordsEachHole) {
    RunHoles("TOOL CALL 1 Z S1000\n"
             "L X+0 Y+0 Z+50 R0 FMAX\n"
             "CYCL DEF 200 DRILLING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=150 ~\nQ202=5 ~\nQ203=+1 ~\nQ204=50\n"
             "L X+10 Y+20 R0 FMAX M99\n"
             "L X+30 Y+20 R0 FMAX\nCYCL CALL\n"
             "M30\n");
    // The cycle ran at both points: a feed to the depth at each.
    std::vector<double> bottoms;
    for (const drilltest::Move& m : drilltest::Moves())
        if (m.kind == 3 && std::fabs(m.at[2] + 9) < 1e-9) bottoms.push_back(m.at[0]);
    ASSERT_EQ(bottoms, (std::vector<double>{10, 30}));
    std::vector<double> xs;
    for (long i = 0; i < 4; ++i) {
        tagHole* h = nullptr;
        GetHoleListEntry(i, 0, nullptr, &h);
        if (h == nullptr) break;
        xs.push_back(h->programmed.x);
        // The two pecks make one step: from the clearance (surface 1 + 2) to the depth (1 - 10).
        ASSERT_NE(h->process, nullptr);
        EXPECT_EQ(h->process->next, nullptr) << "x " << xs.back();
        EXPECT_NEAR(h->process->start.z, 3, 1e-9);
        EXPECT_NEAR(h->process->end.z, -9, 1e-9);
        EXPECT_NEAR(h->process->depthA, 3, 1e-6) << "R level";
        EXPECT_NEAR(h->process->depthB, -9, 1e-6) << "Z level";
        // Drilled by the kernel's drilling engine: the step carries the engine's cycle label.
        EXPECT_EQ(std::wstring(h->process->text), L"200");
        EXPECT_EQ(h->messageCount, 0);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{10, 30}));
}

} // namespace
