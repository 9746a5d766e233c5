// A headless host drives the kernel through its exports: start, the sample Fanuc machine, a program
// with an unknown M code and a macro alarm on line 5, a continuous run, the alarm's block, the frame's
// notifications and the word registry.

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiWordRegistry.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "platform/FileSystem.h"
#include "platform/NotificationSink.h"

#include "nckernel/guiapi/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::wstring SampleMill() {
    return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
}

// A program buffer, and the stock the machine load and the reset build on the coarsest grid.
void PrepareRun() {
    SetNcTextBufferLines(20000);
    ASSERT_EQ(AllocNcTextBuffer(), 0);
    guiBatchSetFinenessSlider(1);
}

// Without its works the unload's reset has no stock to build again.
void UnloadMachine() {
    for (int slot = 0; slot < kWudCount; ++slot)
        FreeWorkJigList(slot);
    LoadMachineFile(nullptr);
}

TEST(FrameEndToEnd, AlarmOnLineFiveSelectsItsBlockAndTheDumpListsTheUnknownCode) {
    TempFolder folder;
    FrameKernel kernel(kFieldVorn);
    ASSERT_EQ(kernel.paramResult, 0);
    ASSERT_EQ(kernel.initResult, 0);
    SetNcTextBufferLines(20000);
    ASSERT_EQ(AllocNcTextBuffer(), 0);
    platform::QueueNotificationSink frame;
    guiSetFrameHwnd(&frame);
    guiSetRunNo(3);
    EXPECT_EQ(GetKernelRunNumber(), 3);

    // The stock the machine load and the reset build goes on the coarsest grid: nothing here looks
    // at the model.
    guiBatchSetFinenessSlider(1);
    ASSERT_EQ(guiFileOpenMch(SampleMill().c_str()), 0);
    const std::filesystem::path program = folder.path / "alarm.nc";
    std::ofstream(program, std::ios::binary)
        << "%\nO0001\nG90 G00 X0 Y0\nM77\n#3000=1\nG01 X10 F100\nM30\n%\n";
    ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);

    tagGUIPackParams debug{};
    debug.bFlag[1] = 1;
    guiSetDebugSetting(debug);
    treset_sw(0);
    contexec();

    // The alarm of #3000 is an error; find it among the shown messages.
    long alarm = -1;
    for (long i = 0; tagMessage* m = guiGetMessage(i); ++i) {
        if (m->code == -2099) alarm = i;
    }
    ASSERT_GE(alarm, 0);
    ASSERT_EQ(guiSetMessageObj(0, alarm), 0);
    long programIndex = -1;
    const wchar_t* block = guiGetMessageObj(&programIndex);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(programIndex, 0);
    const wchar_t* start = GetNcTextBuffer().Data() + 1;
    long line = 1;
    for (const wchar_t* p = start; p < block; ++p)
        line += *p == L'\n' ? 1 : 0;
    EXPECT_EQ(line, 5);
    EXPECT_EQ(std::wstring(block, 7), L"#3000=1");

    std::set<unsigned> got;
    platform::Notification n;
    while (frame.TryTake(n))
        got.insert(n.message);
    EXPECT_TRUE(got.count(1524));
    EXPECT_TRUE(got.count(1525));

    // New line colours redraw the path from the run's motion file; the file is read, not extended.
    static std::vector<int> replayed;
    replayed.clear();
    const MotionRecordConsumer consumer = GetMotionRecordConsumer();
    SetMotionRecordConsumer([](int kind, int, int) { replayed.push_back(kind); });
    guiSetLineColorMode(8);
    guiUpdateLineColor();
    const std::vector<int> first = replayed;
    replayed.clear();
    guiUpdateLineColor();
    SetMotionRecordConsumer(consumer);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(replayed, first);
    guiSetLineColorMode(1);

    // A change of the radius display draws the path again; setting the same display does not.
    const auto radiusDisplay = [](int32_t word) {
        tagGUIPackParams pack{};
        pack.lValue[8] = word;
        pack.lValue[9] = 0xC00;
        return guiSetSimSetting(5, &pack, 0);
    };
    SetMotionRecordConsumer([](int kind, int, int) { replayed.push_back(kind); });
    const struct {
        int32_t word;
        bool replays;
    } displays[] = {{0xC00, true}, {0xC00, false}, {0x400, true}, {0, true}};
    for (const auto& d : displays) {
        SCOPED_TRACE(d.word);
        replayed.clear();
        EXPECT_EQ(radiusDisplay(d.word), 0);
        EXPECT_EQ(replayed, d.replays ? first : std::vector<int>{});
    }
    SetMotionRecordConsumer(consumer);

    // The registry goes into the folder of the project last loaded.
    const std::filesystem::path project = folder.path / "job.prj";
    std::ofstream(project) << "";
    guiInitLoadPrj();
    guiTermLoadPrj(project.wstring().c_str());
    guiDumpNcWordRegistry();
    const std::string undefined = ReadAll(folder.path / "nc_undefined_words.txt");
    EXPECT_NE(undefined.find("M77\r\n"), std::string::npos) << undefined;
    const std::string defined = ReadAll(folder.path / "nc_defined_words.txt");
    EXPECT_NE(defined.find("G0\r\n"), std::string::npos) << defined;
    EXPECT_EQ(defined.find("M77"), std::string::npos);

    guiSetFrameHwnd(nullptr);
    guiSetDebugSetting(*std::make_unique<tagGUIPackParams>());
    GetNcWordRegistry().folder.clear();
    guiSetLogFileName(L"");
    UnloadMachine();
}

// The tool-path pane lists what a run used: the tools changed to and the work coordinates selected
// while the program ran; the reset's pre-run adds nothing, and clearing empties both sets.
TEST(FrameEndToEnd, RunSetsHoldTheToolsAndWorkCoordinatesOfTheRun) {
    TempFolder folder;
    FrameKernel kernel(kFieldVorn);
    ASSERT_EQ(kernel.initResult, 0);
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_EQ(guiFileOpenMch(SampleMill().c_str()), 0);
    const std::wstring tol = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
    ASSERT_EQ(guiLoadTolFile(0, tol.c_str(), 0, false), 0);
    const std::filesystem::path program = folder.path / "sets.nc";
    std::ofstream(program, std::ios::binary)
        << "%\nO0002\nG90 G54 G00 X0 Y0 Z50.\nT2 M06\nG00 X10.\nG56\nT9 M06\nG00 X20.\nM30\n%\n";
    ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);

    guiClearRunNCData();
    treset_sw(0);
    std::set<long> tools{-7}, works{-7};
    guiGetRunNCData(1, tools);
    guiGetRunNCData(2, works);
    EXPECT_TRUE(tools.empty());
    EXPECT_TRUE(works.empty());

    contexec();
    const long lastWork = guiGetInitialWorkCoord();
    guiGetRunNCData(1, tools);
    guiGetRunNCData(2, works);
    EXPECT_EQ(tools, (std::set<long>{2, 9}));
    EXPECT_EQ(works.size(), 2u);
    EXPECT_EQ(works.count(lastWork), 1u);
    EXPECT_EQ(guiGetWorkCoordIndex(L"G56"), lastWork) << "the entry G56 selects";

    guiClearRunNCData();
    guiGetRunNCData(1, tools);
    guiGetRunNCData(2, works);
    EXPECT_TRUE(tools.empty());
    EXPECT_TRUE(works.empty());

    UnloadMachine();
}

// The simulation reset switches the message marker off: the message it showed belongs to the run
// before.
TEST(FrameEndToEnd, TheResetSwitchesTheMessageMarkerOff) {
    TempFolder folder;
    FrameKernel kernel(kFieldVorn);
    ASSERT_EQ(kernel.initResult, 0);
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_EQ(guiFileOpenMch(SampleMill().c_str()), 0);
    const std::filesystem::path program = folder.path / "marker.nc";
    std::ofstream(program, std::ios::binary) << "%\nO0003\nG90 G00 X0 Y0 Z50.\nM30\n%\n";
    ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);
    treset_sw(0);
    guiResetMessage(0);
    const long serial = guiSetMessageStr(L"minimum");
    const double at[3] = {1, 2, 3};
    ASSERT_EQ(SetMessagePosition(serial, at, -33), 0);
    ASSERT_EQ(guiSetShowMessPos(0), 0);
    ASSERT_TRUE(GetMessageMarker().on);
    treset_sw(0);
    EXPECT_FALSE(GetMessageMarker().on);
    EXPECT_EQ(GetMessageMarker().value, 0);

    UnloadMachine();
}

// The hide-single request of the single-block step: a call into a hidden macro library made while
// stepping block by block answers 1 once; a call made in a continuous run, or no request, answers 0.
TEST(FrameEndToEnd, MacroHideSingleTellsOfAHiddenCallMadeInSingleBlock) {
    TempFolder folder;
    FrameKernel kernel(kFieldVorn);
    ASSERT_EQ(kernel.initResult, 0);
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    std::ofstream(folder.path / "lib9000.nc", std::ios::binary) << "O9000\nG00 X5.\nM99\n";
    const std::filesystem::path mch = folder.path / "hidden.mch";
    std::ofstream(mch, std::ios::binary)
        << ReadAll(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch") << "\nMACLIB lib9000.nc HIDE\n";
    ASSERT_EQ(guiFileOpenMch(mch.wstring().c_str()), 0);
    const std::filesystem::path program = folder.path / "calls.nc";
    std::ofstream(program, std::ios::binary) << "%\nO0004\nG90 G00 X0 Y0 Z50.\nG65 P9000\nG00 X1.\nM30\n%\n";
    ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);

    // Step by step: the request is armed before each step and read after it.
    treset_sw(0);
    long answers = 0;
    for (int step = 0; step < 12 && !GetRunControlState().programEnd; ++step) {
        guiSetMacroHideSingle();
        blockexec();
        answers += guiGetMacroHideSingle();
    }
    EXPECT_EQ(answers, 1);

    // Not asked: the call leaves the word alone.
    treset_sw(0);
    for (int step = 0; step < 12 && !GetRunControlState().programEnd; ++step)
        blockexec();
    EXPECT_EQ(guiGetMacroHideSingle(), 0);

    // A continuous run is no single-block step.
    treset_sw(0);
    guiSetMacroHideSingle();
    contexec();
    EXPECT_EQ(guiGetMacroHideSingle(), 0);

    UnloadMachine();
}

TEST(FrameEndToEnd, ReportsSeeTheToolsOfTheLoadedToolFile) {
    {
        FrameKernel kernel(kFieldVorn);
        ASSERT_EQ(kernel.initResult, 0);
        const std::wstring tol = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
        ASSERT_EQ(guiLoadTolFile(0, tol.c_str(), 0, false), 0);
        ASSERT_NE(ToolChannelMagazine(0), nullptr);
        EXPECT_EQ(GetReportMagazine(0), ToolChannelMagazine(0));
        EXPECT_NE(qxlExistToolList(GetReportMagazine(0), 1, L'T'), nullptr);
    }
    // The kernel's end frees the magazines; the reports must not keep reading them.
    EXPECT_EQ(GetReportMagazine(0), nullptr);
}

} // namespace
