// The windowless road end to end: the sample mill, T1 FLAT D10, a box stock loaded through the batch
// export, the program run continuously, the work saved as a work file; reset, backup and restore.
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiSafeMonitor.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkEdit.h"
#include "nckernel/GuiWorkRecorder.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/SafeMonitor.h"
#include "nckernel/workactions/SavePreparation.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/ProcessScratch.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "nckernel/workactions/WorkSave.h"
#include "nckernel/workactions/ToolPathSegments.h"
#include "common/QxXML.h"
#include "platform/FileSystem.h"
#include "platform/NotificationSink.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "support/FileSizeCap.h"
#include "WorkTestSupport.h"

#include "nckernel/support/BoxStlFile.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cwchar>
#include <vector>
#include <filesystem>
#include <set>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Where the batch keeps the works' backups: this process's own folder inside the work folder.
std::filesystem::path BackupFolder() {
    return platform::NativePath(ProcessScratchFolder(GetNcKernelSettings().workFolder));
}

std::string Program(int y) {
    return "O0001\n"
           "G90 G54 G17 G40 G80\n"
           "T1 M06\n"
           "S3000 M03\n"
           "G00 X-10. Y" +
           std::to_string(y) +
           ". Z5.\n"
           "G01 Z-5. F500\n"
           "X110.\n"
           "G00 Z50.\n"
           "M30\n";
}

class WorkEndToEndTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn"); // the writer name of the stock files
        ClearKernelPathTable();
        // The set-up's default work, on the coarse grid, is left by the machine load to the first
        // rebuild that needs it: most tests load a box over it first, and a build of it at every
        // set-up was a quarter of these tests' time.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        {
            const WorkStockBuildsDeferred deferred;
            ASSERT_EQ(samplemill::SetUp(0x20), 0);
        }
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    }
    void TearDown() override {
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        samplemill::TearDown();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }

    static void LoadBox(long id, double x) {
        CoarseWork(id);
        guiBatchSetLoadBoxMaterial(id, 100, 100, 50, 1, qxpos{x, 0, -50}, 0, qxpos{0, 0, 0});
    }
    static double Volume(long id) {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(id)->bass);
    }
    static double Pitch(long id) { return GetStockSlot(id)->bass->dTileSize; }

    void Run(int y) {
        LoadText(Program(y));
        RunLoadedProgramFromOrigin();
    }
    void Configure(int workers, bool async) {
        slBassThreadPoolInit(workers);
        SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
    }
    // The program run through the box stock of work 0 with the batch's load calculation on.
    void RunWithCutVolume() {
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        ResetSimulationState();
        ASSERT_EQ(guiBatchSetCutVolume(1), 0);
        Run(50);
    }
    // The recorder switched on with its store in the folder "rec" of the work folder, for the
    // program part.nc; the folder.
    static std::filesystem::path StartRecorder() {
        const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "rec";
        std::filesystem::create_directories(folder);
        ResetWorkRecorder();
        OpenWorkRecordStore(folder.wstring());
        GetWorkRecorderSettings().on = 1;
        SetWorkRecordName(L"/programs/part.nc");
        return folder;
    }
    // One work (box 0) recorded once, on a tool change, with the recorder left disarmed; empty when
    // the record could not be stored.
    std::filesystem::path RecordOneToolChange() {
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        const std::filesystem::path folder = StartRecorder();
        ArmWorkRecorder(1);
        TriggerWorkRecordToolChange(5);
        const long stored = StoreWorkRecord(12);
        ArmWorkRecorder(0);
        EXPECT_EQ(stored, 0);
        return stored == 0 ? folder : std::filesystem::path();
    }
    // Tolerance of a box volume to its pitch, and of the slot's cut (floor 10 x 100, two walls 5 x 100).
    static double BoxTolerance(double pitch) { return 100 * 100 * 2 * pitch; }
    static double SlotTolerance(double pitch) { return (10 * 100 + 2 * 5 * 100) * pitch; }
};

TEST_F(WorkEndToEndTest, BoxStockIsCutAndSavedAlikeForEveryPoolSize) {
    std::string first;
    for (const int workers : {1, 8})
        for (const bool async : {false, true}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, async " << async);
            Configure(workers, async);
            CreateWorkJigList(0);
            LoadBox(0, 0);
            ASSERT_NE(GetStockSlot(0), nullptr);
            const double pitch = Pitch(0);
            EXPECT_NEAR(Volume(0), 500000, BoxTolerance(pitch));
            EXPECT_EQ(guiIsModifiedStock(0), 0);
            const double before = Volume(0);
            Run(50);
            EXPECT_NEAR(Volume(0), 495000, BoxTolerance(pitch));
            EXPECT_NEAR(before - Volume(0), 5000, SlotTolerance(pitch));
            EXPECT_EQ(guiIsModifiedStock(0), 1);
            const std::wstring path = WriteFile("cut.wrk", "");
            ASSERT_EQ(guiFileSaveWrk(0, -1, path.c_str()), 0);
            EXPECT_EQ(guiIsModifiedStock(0), 0);
            const std::string bytes = ReadBytes(path);
            ASSERT_GT(bytes.size(), 128u);
            if (first.empty())
                first = bytes;
            else
                EXPECT_TRUE(bytes == first);
            FreeWorkJigList(0);
            FreeStockSlots();
        }
}

TEST_F(WorkEndToEndTest, ResetRestoresTheUncutStockAndARerunSavesTheSameFile) {
    Configure(2, true);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    const std::wstring a = WriteFile("a.wrk", ""), b = WriteFile("b.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, a.c_str()), 0);
    ResetSimulationState();
    EXPECT_NEAR(Volume(0), 500000, BoxTolerance(Pitch(0)));
    Run(50);
    ASSERT_EQ(guiFileSaveWrk(0, -1, b.c_str()), 0);
    EXPECT_TRUE(ReadBytes(a) == ReadBytes(b));
}

// No cutting task queued before the reset still runs once it has returned, run after run; the pool
// keeps its workers and takes new tasks.
TEST_F(WorkEndToEndTest, ResetIdlesTheCuttingPool) {
    Configure(4, true);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run(50);
        std::atomic<int> ran{0};
        for (int i = 0; i < 32; ++i)
            slBassThreadPoolPush([&ran](long) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ran.fetch_add(1);
            });
        ResetSimulationState();
        const int atReturn = ran.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(ran.load(), atReturn) << "a task ran after the reset returned";
        EXPECT_EQ(slBassThreadPoolGetSize(), 4u);
        slBassThreadPoolPush([&ran](long) { ran.fetch_add(1000); });
        slBassThreadPoolWait();
        EXPECT_EQ(ran.load(), atReturn + 1000);
    }
    EXPECT_NEAR(Volume(0), 500000, BoxTolerance(Pitch(0)));
}

// The drawn kinds of the path groups (rapid, feed and the arcs); the rest mark positions.
bool CollectDrawnEndToEndGroup(const uint8_t* header, const double* points, int32_t count, void* context) {
    const uint8_t kind = header[kSegmentKindByte];
    if (kind >= 1 && kind <= 4)
        for (int32_t i = 0; i < count; ++i)
            static_cast<std::vector<qxpos>*>(context)->push_back(qxpos{points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    return true;
}

// The kinds of the drawn tool-path groups that have the colour, in drawing order.
std::vector<int> KindsOfDrawnGroupsInColour(uint8_t colour) {
    struct Found {
        uint8_t colour;
        std::vector<int> kinds;
    } found{colour, {}};
    WalkPathPointList(
        [](const uint8_t* header, const double*, int32_t points, void* context) {
            auto* f = static_cast<Found*>(context);
            if (points > 0 && header[kSegmentColourByte] == f->colour)
                f->kinds.push_back(header[kSegmentKindByte]);
            return true;
        },
        &found);
    return found.kinds;
}

std::vector<qxpos> DrawnEndToEndPoints() {
    std::vector<qxpos> points;
    WalkPathPointList(CollectDrawnEndToEndGroup, &points);
    return points;
}

TEST_F(WorkEndToEndTest, ResetLeavesThePathWhereTheToolStandsWithNoMoveLengthOrCut) {
    ASSERT_EQ(AllocPointStacks(PointStackCapacityFor(1)), 0);
    RestartChannelPathLists();
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    ASSERT_FALSE(DrawnEndToEndPoints().empty()) << "the run draws its moves";
    const MoveTotals before = GetMoveTotals();
    double tool[3];
    std::copy_n(ProgramPosition(), 3, tool);
    ASSERT_GT(std::fabs(tool[0]) + std::fabs(tool[1]) + std::fabs(tool[2]), 1.0) << "the tool stands off the origin";
    ResetSimulationState();
    // The reset draws no move and adds no length: the last run's path is gone and the path starts
    // at the start position the reset's records give, a single point.
    for (const qxpos& p : DrawnEndToEndPoints()) {
        EXPECT_DOUBLE_EQ(p.x, ProgramPosition()[0]);
        EXPECT_DOUBLE_EQ(p.y, ProgramPosition()[1]);
        EXPECT_DOUBLE_EQ(p.z, ProgramPosition()[2]);
    }
    EXPECT_EQ(GetMoveTotals().rapidLength, before.rapidLength);
    EXPECT_EQ(GetMoveTotals().cuttingLength, before.cuttingLength);
    EXPECT_EQ(GetCuttingLoadTotals().run, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(GetMotionReplayState().current[i], ProgramPosition()[i]) << i;
    EXPECT_NEAR(Volume(0), 500000, BoxTolerance(Pitch(0)));
    FreePointStacks();
}

TEST_F(WorkEndToEndTest, ResetPutsTheToolAtTheToolChangePositionTheMachineGives) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    NcMachineSettings& machine = GetNcMachineSettings();
    const int slot = CurrentToolChannel();
    ASSERT_GE(slot, 0);
    for (int i = 0; i < 3; ++i)
        ProgramPosition()[i] = 0;
    SetProgramPosition(20, 30, 100);
    ResetSimulationState();
    double start[3];
    std::copy_n(ProgramPosition(), 3, start); // where the reset starts a run without one
    const struct {
        bool given;
        Xyz position;
        bool moved;
    } cases[] = {
        {true, {-40, 10, 150}, true},
        {true, {0, 0, 0}, false},   // the origin is no tool change position
        {false, {-40, 10, 150}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given << " " << c.position.x);
        SetProgramPosition(start[0], start[1], start[2]);
        ResetReplayPosition();
        machine.toolChangePosition[slot] = c.position;
        machine.toolChangePositionGiven[slot] = c.given;
        ResetSimulationState();
        const double expected[3] = {c.moved ? c.position.x : start[0], c.moved ? c.position.y : start[1],
                                    c.moved ? c.position.z : start[2]};
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(ProgramPosition()[i], expected[i]) << i;
            EXPECT_DOUBLE_EQ(GetMotionReplayState().current[i], expected[i]) << i;
        }
    }
    // A run from the tool change position cuts the same slot.
    machine.toolChangePosition[slot] = {-40, 10, 150};
    machine.toolChangePositionGiven[slot] = true;
    ResetSimulationState();
    const double before = Volume(0);
    LoadText(Program(50));
    contexec();
    slBassThreadPoolWait();
    EXPECT_NEAR(before - Volume(0), 5000, SlotTolerance(Pitch(0)));
    machine.toolChangePositionGiven[slot] = false;
}

TEST_F(WorkEndToEndTest, CuttingMovesWarnOfAMissingSequenceFeedOrSpeedWithTheStartOption) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::string numbered = "O0001\nN1 G90 G54 G17 G40 G80\nN2 T1 M06\nN3 S3000 M03\nN4 G00 X-10. Y50. Z5.\n"
                                 "N5 G01 Z-5. F500\nN6 X110.\nN7 G00 Z50.\nN8 M30\n";
    const std::string noSpeed = "O0001\nN1 G90 G54 G17 G40 G80\nN2 T1 M06\nN4 G00 X-10. Y50. Z5.\n"
                                "N5 G01 Z-5. F500\nN6 X110.\nN7 G00 Z50.\nN8 M30\n";
    const std::string noFeed = "O0001\nN1 G90 G54 G17 G40 G80\nN2 T1 M06\nN3 S3000 M03\nN4 G00 X-10. Y50. Z5.\n"
                               "N5 G01 Z-5.\nN6 X110.\nN7 G00 Z50.\nN8 M30\n";
    const struct {
        bool option;
        std::string program;
        long sequence, feed, speed; // warnings per cutting move: none, or one for each of the two
    } cases[] = {
        {false, Program(50), 0, 0, 0},
        {true, Program(50), 1, 0, 0}, // no N words
        {true, numbered, 0, 0, 0},
        {true, noSpeed, 0, 0, 1},
        {true, noFeed, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " " << c.program.substr(0, 12));
        GetNcKernelSettings().cuttingConditionWarnings = c.option;
        const long sequence = CountMessages(-1204), feed = CountMessages(-1200), speed = CountMessages(-1201);
        LoadText(c.program);
        ResetInterpreterRun();
        ResetSimulationState();
        GetFeedRateState().currentFeed = 0; // no feed but the program's
        contexec();
        slBassThreadPoolWait();
        // The plunge and the cut along X are the cutting moves.
        EXPECT_EQ(CountMessages(-1204) - sequence, 2 * c.sequence);
        EXPECT_EQ(CountMessages(-1200) - feed, 2 * c.feed);
        EXPECT_EQ(CountMessages(-1201) - speed, 2 * c.speed);
    }
    GetNcKernelSettings().cuttingConditionWarnings = false;
}

TEST_F(WorkEndToEndTest, AOneBlockWorkSelectionGivesWayToTheModalOneBeforeTheNextBlock) {
    for (int entry = 1; entry <= 6; ++entry)
        WorkCoordinateTable()[entry].offset[0] = 100 * entry;
    LoadText("O0001\nG90 G54 G17 G40 G80\nG00 X10. Y20. Z30.\n");
    ResetInterpreterRun();
    ResetSimulationState();
    contexec();
    const double modal = WorkIndex();
    const double offset = GetCoordinateState().WorkOffset[0];
    ASSERT_GT(offset, 0) << "the modal system moves X";
    CoordinateState& s = GetCoordinateState();
    // A machine-coordinate block (and a one-block selection) keeps the modal selection to come back to.
    const struct {
        int16_t machine, oneShot;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machine << c.oneShot);
        SavedWorkIndex() = modal;
        WorkIndex() = modal + 1;
        SelectWorkCoordinate(nullptr, nullptr, 1, -1);
        ASSERT_NE(s.WorkOffset[0], offset);
        s.MachineCoordinateFlag = c.machine;
        s.OneShotWorkFlag = c.oneShot;
        EXPECT_EQ(ResetBlockMachineModelStatus(), 1);
        EXPECT_EQ(s.MachineCoordinateFlag, 0);
        EXPECT_EQ(s.OneShotWorkFlag, 0);
        EXPECT_EQ(WorkIndex(), modal);
        EXPECT_DOUBLE_EQ(s.WorkOffset[0], offset);
    }
    // Nothing pending: the selection stays.
    WorkIndex() = modal + 1;
    SelectWorkCoordinate(nullptr, nullptr, 1, -1);
    ResetBlockMachineModelStatus();
    EXPECT_EQ(WorkIndex(), modal + 1);
    ResetWorkCoordinateTable();
}

TEST_F(WorkEndToEndTest, OpeningASavedWorkFileGivesTheCutStockBack) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    const double cut = Volume(0);
    const std::wstring path = WriteFile("cut.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, path.c_str()), 0);
    ASSERT_EQ(guiFileNewWrk(), 0);
    LoadBox(0, 0);
    EXPECT_NEAR(Volume(0), 500000, BoxTolerance(Pitch(0)));
    ASSERT_EQ(guiFileOpenWrk(0, path.c_str()), 0);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
    EXPECT_EQ(GetKernelPath(4, 0), path);
}

// Work 1 set through its record only, as the set-up pages leave it: no stock and no work file yet.
TEST_F(WorkEndToEndTest, SavePreparationBuildsPendingWorksAndKeepsTheCutOnes) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    const double cut = Volume(0);
    CoarseWork(1);
    ASSERT_EQ(GetStockSlot(1), nullptr);
    ASSERT_TRUE(GetKernelPath(4, 1).empty());

    // The project records the fineness the stock has, not what the record last said.
    FindWorkJigItem(kKindWork, 0)->shape.fineness = 99;
    double level = 0;
    slGetBassItems(GetStockSlot(0)->bass, 2, &level);
    ASSERT_NE(level, 99);

    EXPECT_EQ(SavePreparation(), 0);
    EXPECT_EQ(FindWorkJigItem(kKindWork, 0)->shape.fineness, static_cast<int32_t>(level));
    EXPECT_NEAR(Volume(0), cut, 1e-9 * cut);
    ASSERT_NE(GetStockSlot(1), nullptr);
    const double pitch = Pitch(1);
    EXPECT_NEAR(Volume(1), 1000000, 6 * 100 * 100 * pitch); // the default 100 mm cube
    EXPECT_EQ(FindWorkJigItem(kKindWork, 1)->flags, 0u);
    EXPECT_EQ(GetKernelPath(4, 1), StdStockFileName(1));
    // Nothing pending any more: a second call changes nothing.
    const SLbass* const built = GetStockSlot(1)->bass;
    EXPECT_EQ(SavePreparation(), 0);
    EXPECT_EQ(GetStockSlot(1)->bass, built);
}

// A standard-stock file is only the work's shape made a stock: when it is gone (the temporary folder
// was cleared) the reload builds the shape again, and the work keeps its sizes rather than becoming
// the default box.
TEST_F(WorkEndToEndTest, AMissingStandardStockIsBuiltFromTheWorksShape) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring standard = GetKernelPath(4, 0);
    ASSERT_TRUE(IsStdStockName(standard.c_str()));
    const double box = Volume(0);
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    const double height = work->shape.param[4];
    ASSERT_EQ(height, 50);
    ASSERT_TRUE(std::filesystem::remove(platform::NativePath(standard)));
    ResetSimulationState();
    EXPECT_EQ(work->shape.param[4], height);
    EXPECT_NEAR(Volume(0), box, 1e-6 * box);
    EXPECT_EQ(GetKernelPath(4, 0), standard);
}

// A work whose stock is not built yet has nothing to save, also when an earlier stock of its id was
// built and measured: unloading the set-up and defining the work again leaves no stock behind.
TEST_F(WorkEndToEndTest, AWorkWithoutAStockIsNotModified) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(1, 300);
    ASSERT_NE(GetStockSlot(1), nullptr);
    ASSERT_EQ(UnloadWorkJigItems(-1), 0);
    tagWrkJigInterface record;
    record.id = 1;
    ASSERT_EQ(SetDefaultWorkInterface(&record), 0);
    ASSERT_EQ(SetWorkItem(0, &record), 0);
    ASSERT_EQ(GetStockSlot(1), nullptr);
    EXPECT_EQ(guiIsModifiedStock(1), 0);
}

// The cut stock stays through the save preparation however it was cut: the collection of an
// asynchronous run's results marks the works it cut as changed, and rebuilding them from their
// files would throw the machining away when the project is saved.
TEST_F(WorkEndToEndTest, SavePreparationKeepsTheCutOfEveryCuttingMode) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        Configure(1, async);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        const double uncut = Volume(0);
        Run(50);
        const double cut = Volume(0);
        ASSERT_LT(cut, uncut - 1000);
        EXPECT_EQ(SavePreparation(), 0);
        EXPECT_NEAR(Volume(0), cut, 1e-9 * cut);
    }
}

// A work naming a file that cannot be loaded is built from its shape; the project then records the
// standard stock rather than the missing file.
TEST_F(WorkEndToEndTest, SavePreparationRecordsNoWorkFileThatCannotBeLoaded) {
    Configure(1, false);
    CreateWorkJigList(0);
    CoarseWork(1);
    tagWrkJigInterface record;
    record.id = 1; // the copy leaves the id to the caller
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 1), &record), 0);
    const std::wstring missing = GetNcKernelSettings().workFolder + L"/missing.wrk";
    std::wcscpy(record.wrkfile, missing.c_str());
    record.hasWrkfile = 1;
    ASSERT_EQ(SetWorkItem(0, &record), 0);
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 1), &record), 0);
    ASSERT_EQ(record.hasWrkfile, 1);

    EXPECT_EQ(SavePreparation(), 0);
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 1), &record), 0);
    EXPECT_EQ(record.hasWrkfile, 0);
    EXPECT_STREQ(record.wrkfile, L"");
    ASSERT_NE(GetStockSlot(1), nullptr);
    EXPECT_GT(Volume(1), 0);
}

// Without stocks there is nothing to bring up to date: the pending work stays as it was set.
TEST_F(WorkEndToEndTest, SavePreparationBuildsNothingWithoutStocks) {
    CreateWorkJigList(0);
    CoarseWork(1);
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = 0x04;
    EXPECT_EQ(SavePreparation(), 0);
    GetNcKernelSettings().productMode = edition;
    EXPECT_EQ(GetStockSlot(1), nullptr);
    EXPECT_NE(FindWorkJigItem(kKindWork, 1)->flags & kItemChanged, 0u);
    EXPECT_TRUE(GetKernelPath(4, 1).empty());
}

TEST_F(WorkEndToEndTest, BatchBackupAndRestoreKeepEachWorkUnderItsId) {
    SetKernelRunNumber(3);
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300); // beside the path of both programs
    const double pitch = Pitch(0);
    const double untouched = Volume(3);
    Run(50);
    guiBatchWrkBackup();
    const std::filesystem::path folder = BackupFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "QXwrk3_0"));
    EXPECT_TRUE(std::filesystem::exists(folder / "QXwrk3_3"));
    ResetSimulationState();
    EXPECT_NEAR(Volume(0), 500000, BoxTolerance(pitch));
    guiBatchWrkRestore(0, nullptr, nullptr);
    EXPECT_NEAR(Volume(0), 495000, BoxTolerance(pitch));
    // The restored stock stays on its backup for the run's reset.
    EXPECT_TRUE(std::filesystem::exists(folder / "QXwrk3_0"));
    EXPECT_EQ(GetKernelPath(4, 0), (folder / "QXwrk3_0").wstring());
    Run(20);
    EXPECT_NEAR(Volume(0), 490000, BoxTolerance(pitch) + 2 * SlotTolerance(pitch));
    EXPECT_EQ(Volume(3), untouched);
}

// One CUT line as the runner drives it: backup, the program's opening reset, restore, the run's own
// reset, the run, backup again. Each cut continues on the stock the one before left, whether the work
// is a shape or was loaded from a work file, and no rebuild fails on the way.
TEST_F(WorkEndToEndTest, SuccessiveBatchCutsAccumulateOnOneStock) {
    // In a batch run the backup becomes the work's file.
    const bool batch = GetNcKernelSettings().batchMode;
    GetNcKernelSettings().batchMode = true;
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "work file" : "box");
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        if (fromFile) {
            const std::wstring wrk = WriteFile("start.wrk", "");
            ASSERT_EQ(guiFileSaveWrk(0, -1, wrk.c_str()), 0);
            guiBatchSetLoadWork(0, wrk.c_str(), 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        }
        const double pitch = Pitch(0);
        const long failures = CountMessages(-3909) + CountMessages(-1990);
        const std::wstring first = GetKernelPath(4, 0);
        double left = Volume(0);
        for (const int y : {50, 20, 80}) {
            SCOPED_TRACE(y);
            guiBatchWrkBackup();
            ResetSimulationState();
            EXPECT_EQ(guiBatchWrkRestore(0, nullptr, nullptr), 0);
            EXPECT_TRUE(std::filesystem::is_regular_file(platform::NativePath(GetKernelPath(4, 0))));
            ResetSimulationState();
            EXPECT_NEAR(Volume(0), left, 1e-6 * left);
            Run(y);
            EXPECT_NEAR(left - Volume(0), 5000, SlotTolerance(pitch));
            left = Volume(0);
            guiBatchWrkAfterCut(0, nullptr, nullptr);
            guiBatchWrkBackup();
        }
        EXPECT_EQ(CountMessages(-3909) + CountMessages(-1990), failures);
        // A backup that is lost gives the work back the file it had before the first backup.
        std::filesystem::remove(platform::NativePath(GetKernelPath(4, 0)));
        EXPECT_LT(guiBatchWrkRestore(0, nullptr, nullptr), 0);
        EXPECT_EQ(GetKernelPath(4, 0), first);
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
    }
    GetNcKernelSettings().batchMode = batch;
}

TEST_F(WorkEndToEndTest, BatchWorkLoadsFromAWorkFileAndFromAnStl) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    const double cut = Volume(0);
    const std::wstring wrk = WriteFile("cut.wrk", ""), stl = WriteFile("cut.stl", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, wrk.c_str()), 0);
    ASSERT_EQ(guiFileSaveWrkToStl(0, stl.c_str()), 0);
    ASSERT_EQ(guiFileNewWrk(), 0);
    // The work file brings the cut stock back at its place.
    guiBatchSetLoadWork(0, wrk.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0});
    ASSERT_NE(GetStockSlot(0), nullptr);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
    EXPECT_EQ(GetKernelPath(4, 0), wrk);
    // The surface of the cut stock as a second work.
    CoarseWork(1);
    guiBatchSetLoadWorkEx(1, kShapeStl, stl.c_str(), 1, qxpos{300, 0, 0}, 0, qxpos{0, 0, 0});
    ASSERT_NE(GetStockSlot(1), nullptr);
    EXPECT_NEAR(Volume(1), cut, 0.01 * cut);
    // A CAD work goes through the converter, which hands an STL model on as it is.
    CoarseWork(3);
    guiBatchSetLoadWorkEx(3, kShapeStep, stl.c_str(), 1, qxpos{600, 0, 0}, 0, qxpos{0, 0, 0});
    ASSERT_NE(GetStockSlot(3), nullptr);
    EXPECT_NEAR(Volume(3), cut, 0.01 * cut);
    tagWrkJigShape unreadable;
    unreadable.form = kShapeStep;
    std::wcscpy(unreadable.path, (stl + L".missing").c_str());
    EXPECT_EQ(LoadWorkModelFacets(&unreadable, 0, 0), -1);
    EXPECT_EQ(unreadable.facets, nullptr);
    // A work file that does not exist: reported, and the work is built from its shape instead.
    const long before = CountMessages(-3909);
    const std::wstring missing = WriteFile("none", "") + L".wrk";
    CoarseWork(2);
    guiBatchSetLoadWork(2, missing.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0});
    EXPECT_EQ(CountMessages(-3909) - before, 1);
    // The message names the file.
    const NcMessageNode* reported = nullptr;
    for (long serial = 1; const NcMessageNode* m = FindMessageBySerial(serial); ++serial)
        if (m->msg.code == -3909) reported = m;
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(std::wstring(reported->msg.word), missing);
    EXPECT_NE(GetStockSlot(2), nullptr);
}

TEST(BatchWorkSettingsTest, FinenessStepsFromTheNeutralLevelWithinTheModelsLevels) {
    const struct {
        long step, level;
    } cases[] = {{0, 5}, {20, 14}, {9, 14}, {8, 13}, {-4, 1}, {-10, 1}, {3, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(guiBatchGetFinenessSlider(c.step), c.level) << c.step;
    guiBatchSetPrecision(0.05);
    EXPECT_EQ(guiBatchGetPrecision(), 0.0);
}

TEST_F(WorkEndToEndTest, BatchWorkMachineModelFileGoesToWorkZeroOnly) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300);
    guiBatchSetWorkVM(1, L"/models/vise.stl");
    EXPECT_EQ(FindWorkJigItem(kKindWork, 0)->vmstl, 1);
    EXPECT_EQ(std::wstring(FindWorkJigItem(kKindWork, 0)->vmstlpath), L"/models/vise.stl");
    EXPECT_EQ(FindWorkJigItem(kKindWork, 3)->vmstl, 0);
    guiBatchSetWorkVM(0, L"/models/other.stl");
    EXPECT_EQ(FindWorkJigItem(kKindWork, 0)->vmstl, 0);
    EXPECT_EQ(std::wstring(FindWorkJigItem(kKindWork, 0)->vmstlpath), L"/models/vise.stl");
}

TEST_F(WorkEndToEndTest, LoadsOfIdsTheListsRefuseAreReported) {
    Configure(1, false);
    CreateWorkJigList(0);
    const long before = GetMessageTotalCount();
    LoadBox(8, 0);
    EXPECT_EQ(FindWorkJigItem(kKindWork, 8), nullptr);
    EXPECT_GT(GetMessageTotalCount(), before);
}

// Signed volume (divergence theorem) and the sum of area vectors of the triangles read back: a closed
// surface has a zero area sum.
double g_stlVolume = 0;
qxpos g_stlArea{0, 0, 0};
long AddStlTriangle(qxpos, qxpos a, qxpos b, qxpos c) {
    const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    g_stlArea.x += n.x / 2, g_stlArea.y += n.y / 2, g_stlArea.z += n.z / 2;
    g_stlVolume +=
        (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
    return 0;
}

TEST_F(WorkEndToEndTest, StlOfTheCutStockIsClosedAndEnclosesItsVolume) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    const double volume = Volume(0);
    const std::wstring path = WriteFile("cut.stl", "");
    ASSERT_EQ(guiFileSaveWrkToStl(0, path.c_str()), 0);
    g_stlVolume = 0;
    g_stlArea = qxpos{0, 0, 0};
    ASSERT_EQ(slReadSTL(path.c_str(), AddStlTriangle), 0);
    EXPECT_NEAR(g_stlVolume, volume, 0.01 * volume);
    for (double a : {g_stlArea.x, g_stlArea.y, g_stlArea.z})
        EXPECT_NEAR(a, 0, 1e-6 * 1e4);
    // No stock: no file, a failure.
    EXPECT_EQ(guiFileSaveWrkToStl(5, WriteFile("none.stl", "").c_str()), -1);
}

// A tile whose surface has lost its top or its bottom face: a vertical line through it finds the
// material's near side but not its far one, or nothing at all, as lines do where the surface has a hole.
// The columns there are still material: the STL and the outline keep them, and add none below the stock.
TEST_F(WorkEndToEndTest, StlKeepsTheMaterialOfColumnsWhoseMeasureFindsNothing) {
    auto volumeOf = [](const std::wstring& stl) {
        g_stlVolume = 0;
        g_stlArea = qxpos{0, 0, 0};
        EXPECT_EQ(slReadSTL(stl.c_str(), AddStlTriangle), 0);
        for (double a : {g_stlArea.x, g_stlArea.y, g_stlArea.z})
            EXPECT_NEAR(a, 0, 1e-6 * 400);
        return g_stlVolume;
    };
    Configure(1, false);
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "no top face" : "no bottom face");
        CreateWorkJigList(0);
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 20, 20, 10, 1, qxpos{0, 0, -10}, 0, qxpos{0, 0, 0});
        ASSERT_NE(GetStockSlot(0), nullptr);
        SLbass* bass = GetStockSlot(0)->bass;
        SLbassExt& ext = *bass->pExt;
        // The tile under the export's column at (10.25, 10.25), half a step in from a grid line.
        const double x = 10.25, y = 10.25;
        const qxpos origin = slGetBassOriginInWorld(bass);
        const int c = static_cast<int>((x - origin.x) / bass->dTileSize);
        const int r = static_cast<int>((y - origin.y) / bass->dTileSize);
        ASSERT_LT(c + 1, ext.nTileCntX);
        ASSERT_LT(r + 1, ext.nTileCntY);
        const qxpos from{x, y, top ? 5.0 : -15.0}, dir{0, 0, top ? -1.0 : 1.0};
        qxpos hit{};
        ASSERT_EQ(slCalcThicknessBass(bass, from, dir, &hit, 1), 0);
        ASSERT_NEAR(hit.z, top ? 0 : -10, 1e-6);
        const std::wstring whole = WriteFile("whole.stl", ""), wholeDxf = WriteFile("whole.dxf", "");
        ASSERT_EQ(guiFileSaveWrkToStl(0, whole.c_str()), 0);
        ASSERT_EQ(guiFileSaveWrkToDxf(0, wholeDxf.c_str()), 0);
        const double intact = volumeOf(whole);
        // A cap is built only from boards whose normal at it is upright: tilt it on all four boards.
        for (BassBarList* board : {&ext.pBoards->xBoards[BassTileNo(ext, c, r)],
                                   &ext.pBoards->yBoards[BassTileNo(ext, c, r)],
                                   &ext.pBoards->xBoards[BassTileNo(ext, c, r + 1)],
                                   &ext.pBoards->yBoards[BassTileNo(ext, c + 1, r)]}) {
            ASSERT_FALSE(board->empty());
            int8_t* normal = top ? board->back().nrmU : board->front().nrmL;
            normal[0] = 90, normal[2] = top ? 90 : -90;
        }
        ASSERT_NE(slCalcThicknessBass(bass, from, dir, &hit, 1), 0);
        const std::wstring holed = WriteFile("holed.stl", ""), holedDxf = WriteFile("holed.dxf", "");
        ASSERT_EQ(guiFileSaveWrkToStl(0, holed.c_str()), 0);
        EXPECT_NEAR(volumeOf(holed), intact, 1e-6 * intact);
        // Nor does the outline gain a pit there.
        ASSERT_EQ(guiFileSaveWrkToDxf(0, holedDxf.c_str()), 0);
        EXPECT_TRUE(ReadBytes(holedDxf) == ReadBytes(wholeDxf));
        FreeWorkJigList(0);
    }
}

TEST_F(WorkEndToEndTest, SavingToAPathTooLongIsRefusedAndTheFileItWouldBeCutToStays) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring longest = WriteFileWithPathLength(259, "KEEP");
    const std::wstring longer = longest + L".out";
    const struct {
        const char* save;
        std::function<long()> run;
        long result;
    } cases[] = {
        {"work file", [&] { return guiFileSaveWrk(0, -1, longer.c_str()); }, -5},
        {"STL", [&] { return guiFileSaveWrkToStl(0, longer.c_str()); }, -1},
        {"DXF", [&] { return guiFileSaveWrkToDxf(0, longer.c_str()); }, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), c.result) << c.save;
        EXPECT_TRUE(ReadBytes(longest) == "KEEP") << c.save; // not the stock written over it
        const NcMessageNode* last = GetLastPostedMessage();
        ASSERT_NE(last, nullptr) << c.save;
        EXPECT_EQ(last->msg.code, -1991) << c.save;
        EXPECT_EQ(std::wstring(last->msg.word), longer) << c.save;
    }
}

TEST_F(WorkEndToEndTest, OpeningAPathTooLongIsRefusedNotCutToAnotherWorkFile) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring kept = WriteFile("kept.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, kept.c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, kept.c_str()), 0);
    // The cut stock in a work file whose path is as long as an open takes; that path with more behind
    // it names another file, which does not exist.
    Run(50);
    const double cut = Volume(0);
    const std::wstring longest = WriteFileWithPathLength(259, "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, longest.c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, kept.c_str()), 0);
    const double whole = Volume(0);
    ASSERT_GT(whole, cut + 1);
    const std::wstring longer = longest + L".wrk";
    EXPECT_EQ(guiFileOpenWrk(0, longer.c_str()), -5);
    const NcMessageNode* last = GetLastPostedMessage();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->msg.code, -3909);
    EXPECT_EQ(std::wstring(last->msg.word), longer);
    // Nothing loaded: the work keeps its stock and its file.
    EXPECT_NEAR(Volume(0), whole, 1e-6 * whole);
    EXPECT_EQ(GetKernelPath(4, 0), kept);
    ASSERT_NE(FindWorkJigItem(kKindWork, 0), nullptr);
    tagWrkJigInterface record;
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 0), &record), 0);
    EXPECT_EQ(std::wstring(record.wrkfile), kept);
    // A new work is not made either.
    EXPECT_EQ(guiFileOpenWrk(5, longer.c_str()), -5);
    EXPECT_EQ(FindWorkJigItem(kKindWork, 5), nullptr);
    // The longest path still opens.
    EXPECT_EQ(guiFileOpenWrk(0, longest.c_str()), 0);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
    EXPECT_EQ(GetKernelPath(4, 0), longest);
}

TEST_F(WorkEndToEndTest, BatchCutVolumeRecordsEveryCutAndReportsTheHistoryOnce) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        Configure(async ? 4 : 1, async);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        ResetSimulationState();
        ASSERT_EQ(guiBatchSetCutVolume(1), 0);
        const double before = Volume(0);
        Run(50);
        const double cut = before - Volume(0);
        EXPECT_NEAR(cut, 5000, SlotTolerance(Pitch(0)));
        const auto& records = GetCuttingLoadRecords();
        ASSERT_FALSE(records.empty());
        double sum = 0;
        for (const CuttingLoadRecord& r : records) {
            sum += r.volume;
            EXPECT_EQ(r.tool, 1);
            ASSERT_GT(r.feed, 0);
            EXPECT_NEAR(r.seconds, r.length / r.feed * 60, 1e-4 * r.seconds);
        }
        EXPECT_NEAR(sum, cut, 1e-3 * cut);
        EXPECT_NEAR(GetCuttingLoadTotals().run, cut, 1e-3 * cut);
        // A segment without feed takes no time: no record, nothing divided by zero.
        {
            const size_t kept = records.size();
            const double feed = GetMotionReplayState().feed;
            GetMotionReplayState().feed = 0;
            UpdateCuttingLoadForMove(qxpos{0, 0, 0}, qxpos{10, 0, 0}, nullptr);
            slBassThreadPoolWait();
            GetMotionReplayState().feed = feed;
            EXPECT_EQ(records.size(), kept);
            EXPECT_TRUE(std::isfinite(GetCuttingLoadTotals().run));
            EXPECT_TRUE(std::isfinite(GetCuttingLoadTotals().tool));
        }
        // The report goes beside the program, once per switching on.
        const std::filesystem::path folder(GetNcKernelSettings().workFolder);
        const std::filesystem::path csv = folder / "run.csv";
        std::filesystem::remove(csv);
        guiBatchReportCutVolume((folder / "run.nc").wstring().c_str());
        const std::vector<std::string> lines = ReadLines(csv.wstring());
        ASSERT_EQ(lines.size(), records.size() + 1);
        // volume, time, length, the block's line, the tool.
        EXPECT_NE(lines[1].find(",G01 Z-5. F500,1"), std::string::npos) << lines[1];
        EXPECT_NE(lines.back().find(",X110.,1"), std::string::npos) << lines.back();
        std::filesystem::remove(csv);
        guiBatchReportCutVolume((folder / "run.nc").wstring().c_str());
        EXPECT_FALSE(std::filesystem::exists(csv));
        ResetSimulationState();
        EXPECT_TRUE(GetCuttingLoadRecords().empty());
        EXPECT_EQ(GetCuttingLoadTotals().run, 0);
        FreeWorkJigList(0);
        FreeStockSlots();
    }
}

TEST_F(WorkEndToEndTest, WithoutBatchCutVolumeNoLoadIsRecorded) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    ResetSimulationState();
    Run(50);
    EXPECT_TRUE(GetCuttingLoadRecords().empty());
}

// Without tools, switching on fails and leaves the switch as it stood (it outlives a test: only a
// report of the cut volume turns it off).
TEST_F(WorkEndToEndTest, BatchCutVolumeNeedsToolsToSwitchOn) {
    DestroyToolMagazines(0);
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        GetCuttingLoadTotals().calculation = before;
        EXPECT_EQ(guiBatchSetCutVolume(0), 0);
        EXPECT_EQ(guiBatchSetCutVolume(1), -1);
        EXPECT_EQ(GetCuttingLoadTotals().calculation, before);
    }
    GetCuttingLoadTotals().calculation = false;
}

TEST_F(WorkEndToEndTest, ARunWithTheLoadCalculationFillsTheLoadGraph) {
    RunWithCutVolume();
    if (IsDexelEdition()) slBassThreadPoolWait();
    const auto& records = GetCuttingLoadRecords();
    ASSERT_FALSE(records.empty());
    ComputeGraphScale(nullptr);
    const std::vector<GraphVertex> line = BuildGraphPolyline();
    ASSERT_EQ(line.size(), records.size());
    double seconds = 0, largest = 0;
    for (const CuttingLoadRecord& r : records) {
        seconds += r.seconds;
        largest = std::max(largest, static_cast<double>(r.volume));
    }
    EXPECT_GT(largest, 0); // the cut removed material
    EXPECT_NEAR(line.back().x, seconds * GetLoadGraphState().xScale, 1e-6 * line.back().x);
    EXPECT_EQ(GetLoadGraphState().maxY, largest);
    GetCuttingLoadTotals().calculation = false;
    ClearGraphRecords();
    EXPECT_TRUE(BuildGraphPolyline().empty());
}

TEST_F(WorkEndToEndTest, CutVolumeReportNameKeepsADotBeforeASeparator) {
    RunWithCutVolume();
    const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "out.d";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(guiBatchReportCutVolume((folder.wstring() + L"/run").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "run.csv"));
    // A folder that does not exist: -1962 posted, the switch off all the same.
    ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    const long before = GetMessageTotalCount();
    EXPECT_LT(guiBatchReportCutVolume((folder.wstring() + L"/missing/run.nc").c_str()), 0);
    ASSERT_GT(GetMessageTotalCount(), before);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -1962);
    EXPECT_FALSE(GetCuttingLoadTotals().calculation);
    // A path past 259 characters is refused, not cut into the name of another file and reported done.
    const std::filesystem::path deep = folder / std::string(120, 'd');
    std::filesystem::create_directories(deep);
    const std::wstring longPath = (deep / (std::string(150, 'r') + ".nc")).wstring();
    ASSERT_GT(longPath.size(), 259u);
    ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    EXPECT_LT(guiBatchReportCutVolume(longPath.c_str()), 0);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -1962);
    EXPECT_TRUE(std::filesystem::is_empty(deep));
    EXPECT_FALSE(GetCuttingLoadTotals().calculation);
}

TEST_F(WorkEndToEndTest, LongHistoriesAreSplitIntoFilesOf65000Records) {
    Configure(1, false);
    // The history is made by hand: the run only mounts T1 and moves nothing.
    LoadText("O0001\nT1 M06\nM30\n");
    RunLoadedProgramFromOrigin();
    GetMotionReplayState().feed = 100;
    for (const size_t n : {64999u, 65000u, 65001u}) {
        SCOPED_TRACE(n);
        ClearGraphRecords();
        for (size_t i = 0; i < n; ++i)
            ASSERT_TRUE(AppendCuttingLoadRecord(1, 1, 1));
        const std::filesystem::path folder(GetNcKernelSettings().workFolder);
        const std::wstring path = (folder / "load.csv").wstring();
        ASSERT_EQ(WriteGraphCsv(path.c_str()), 0);
        if (n < 65000) {
            EXPECT_EQ(ReadLines(path).size(), n + 1);
            EXPECT_FALSE(std::filesystem::exists(folder / "load-0.csv"));
        } else {
            // 65,000 records make one file, numbered all the same.
            EXPECT_EQ(ReadLines((folder / "load-0.csv").wstring()).size(), 65001u);
            EXPECT_EQ(std::filesystem::exists(folder / "load-1.csv"), n > 65000);
            if (n > 65000) {
                EXPECT_EQ(ReadLines((folder / "load-1.csv").wstring()).size(), 2u);
            }
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        std::filesystem::remove(path);
    }
    ClearGraphRecords();
}

TEST(CuttingLoadCsvTest, NumbersGetMoreDecimalsBelowTheFourth) {
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {{0.00005, L"0.00005"}, {0.5, L"0.5000"},         {0, L"0.0000"},     {2, L"2.0000"},
                 {0.0001, L"0.00010"},  {0.000001, L"0.0000010"}, {1e-11, L"0.0000"}, {1234.5, L"1234.5000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatAdaptive(c.value), c.text) << c.value;
}

TEST_F(WorkEndToEndTest, WorkPropertiesOfTheCutStock) {
    static const mlxConstLanguageTag texts[] = {
        {504, L"G %.1f %.1f %.1f"}, {9109, L"V %.0f"}, {9110, L"S %.1f %.1f %.1f"}};
    SetMessLanguageTable(texts, 3);
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const auto last = [] { return std::wstring(GetLastPostedMessage()->msg.text); };
    guiOutputWorkProperty(1);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, 9109);
    const double volume = std::wcstod(last().c_str() + 2, nullptr);
    EXPECT_NEAR(volume, 500000, BoxTolerance(Pitch(0)));
    guiOutputWorkProperty(2);
    EXPECT_EQ(last(), L"S 100.0 100.0 50.0");
    guiOutputWorkProperty(4);
    const NcMessageNode* g = GetLastPostedMessage();
    EXPECT_EQ(g->msg.code, 504);
    double centre[3];
    ASSERT_EQ(std::swscanf(last().c_str(), L"G %lf %lf %lf", &centre[0], &centre[1], &centre[2]), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(centre[i], i < 2 ? 50 : -25, Pitch(0)) << i;
    EXPECT_EQ(g->msg.hasPosition, 1);
    EXPECT_EQ(g->msg.positionValue, -33);
    EXPECT_NEAR(g->msg.position[2], -25, 0.5);
    // Flags together post each message; the cut shows in the volume.
    Run(50);
    const long before = GetMessageTotalCount();
    guiOutputWorkProperty(3);
    EXPECT_EQ(GetMessageTotalCount() - before, 2);
    SetMessLanguageTable(nullptr, 0);
}

TEST_F(WorkEndToEndTest, ToolsThatCanPassBetweenTheDexelsAreReported) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    std::wcscpy(FindWorkJigItem(kKindWork, 0)->name, L"A");
    const double g = Pitch(0) * 1.4142135623730951 * 1.2;
    const struct {
        int32_t type;
        double diameter, edge;
        long narrow, shortEdge;
        double smallest; // a user profile's narrowest diameter
    } cases[] = {
        {kToolFlat, 0.95 * g, 20, 1, 0, 0},      {kToolFlat, 1.05 * g, 20, 0, 0, 0},
        {kToolFlat, 10, 0.5 * g, 0, 1, 0},       {kToolDrill, 10, 0.5 * g, 0, 0, 0}, // a drill's edge never counts
        {kToolDrill, 0.5 * g, 0.5 * g, 1, 0, 0}, {kToolFlatTaper, 0, 20, 1, 0, 0},   // no diameter: its shank
        // A user profile wide at the top but with a narrow tip passes between the dexels.
        {kToolUserDef, 10, 20, 1, 0, 0.5 * g}, {kToolUserDef, 10, 20, 0, 0, 1.05 * g},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.diameter << " " << c.edge);
        tagToolList tool;
        tool.kind = L'T';
        tool.number = 7;
        tool.type = c.type;
        tool.diameter = c.diameter;
        tool.shankdia = 0.5 * g;
        tool.edgelength = c.edge;
        tool.subvalue2 = c.smallest;
        const long narrow = CountMessages(-7015), shortEdge = CountMessages(-7020);
        EXPECT_EQ(CheckToolSizeAgainstStockGrid(&tool, 0), 0);
        EXPECT_EQ(CountMessages(-7015) - narrow, c.narrow);
        EXPECT_EQ(CountMessages(-7020) - shortEdge, c.shortEdge);
    }
    // The summary of the used tools posts the other codes; the run's D10 passes.
    tagToolList tiny;
    tiny.kind = L'T';
    tiny.type = kToolFlat;
    tiny.diameter = 0.5 * g;
    const long summary = CountMessages(-3006);
    CheckToolSizeAgainstStockGrid(&tiny, 1);
    EXPECT_EQ(CountMessages(-3006) - summary, 1);
    const long before = CountMessages(-7015) + CountMessages(-7020);
    Run(50);
    EXPECT_EQ(CountMessages(-7015) + CountMessages(-7020), before);
}

TEST_F(WorkEndToEndTest, ToolsTheResetScanMountsAreCheckedOnceAgainstTheGrid) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    // T2 is far narrower than the grid: the reset's scan mounts it, the summary names it once.
    ASSERT_EQ(LoadToolFile(0, WriteFile("two.tol", "T1 FLAT 10 50 20\r\nT2 FLAT 0.01 50 20\r\n").c_str(), false), 0);
    LoadText("O0001\nG90 G54\nT2 M06\nG00 X-10. Y50. Z5.\nM30\n");
    const long before = CountMessages(-3006);
    treset_sw(0);
    EXPECT_EQ(CountMessages(-3006) - before, 1);
    treset_sw(0); // the same program: no new scan, nothing to check
    EXPECT_EQ(CountMessages(-3006) - before, 1);
    guiSetMinToolDia(); // the listed tools are checked again at the next reset
    treset_sw(0);
    EXPECT_EQ(CountMessages(-3006) - before, 2);
}

// A tall jig on the stock beside the slot, out of the tool's and shank's reach but in the holder's: the
// holder check reports it; with the tool-protrusion optimisation the holder is stood off instead,
// silently, and the tool's working length grows to what just clears the jig: a run from that length
// keeps it, a run from a little less brings it back.
TEST_F(WorkEndToEndTest, HolderProtrusionSearchLengthensTheToolInsteadOfReporting) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    guiBatchSetLoadBoxJig(0, 20, 12, 60, 1, qxpos{20, 58, 0}, 0, qxpos{0, 0, 0});
    RebuildWorkAndJigModels();
    tagToolList* t1 = qxlExistToolList(ToolChannelMagazine(0), 1, L'T');
    ASSERT_NE(t1, nullptr);
    GetGuiSimSettings().jigCollision = 1;
    GetGuiOptimSettings().toolMargin = 1;
    const long tool = CountMessages(-5006);
    auto run = [&](bool search, double length) {
        ResetSimulationState();
        t1->worklength = length;
        GetGuiOptimSettings().t = search ? 1 : 0;
        SetTempEnvFlag(0, search ? 1 : 0);
        const long holder = CountMessages(-5007);
        Run(50);
        return CountMessages(-5007) - holder;
    };
    EXPECT_EQ(run(false, 0), 1);
    EXPECT_EQ(t1->worklength, 0);
    EXPECT_EQ(run(true, 0), 0);
    const double found = t1->worklength;
    EXPECT_GT(found, 0);
    EXPECT_EQ(run(true, found), 0);
    EXPECT_EQ(t1->worklength, found);
    EXPECT_EQ(run(true, found - 1), 0);
    EXPECT_NEAR(t1->worklength, found, 2 * GetInterferenceStepLength() + 0.1);
    EXPECT_EQ(CountMessages(-5006), tool);
    GetGuiSimSettings().jigCollision = 0;
    GetGuiOptimSettings().t = 0;
    GetGuiOptimSettings().toolMargin = 0;
    SetTempEnvFlag(0, 0);
}

TEST_F(WorkEndToEndTest, InterferenceStepsAreAThirdOfTheFinestStockGrid) {
    Configure(1, false);
    FreeStockSlots();
    EXPECT_DOUBLE_EQ(GetInterferenceStepLength(), 0.1);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300);
    const double finest = std::min(Pitch(0), Pitch(3));
    EXPECT_DOUBLE_EQ(GetInterferenceStepLength(), finest / 3);
    // The user's step replaces it while its switch is on; below 0.01 (or no number) it is 0.01.
    GuiSimSettings& settings = GetGuiSimSettings();
    const struct {
        int16_t on;
        double margin, step;
    } cases[] = {{0, 0.5, finest / 3}, {1, 0.5, 0.5},   {1, 0.004, 0.01},
                 {1, -1, 0.01},        {1, std::nan(""), 0.01}, {0, std::nan(""), finest / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.margin);
        settings.specJigMargin = c.on;
        settings.jigMargin = c.margin;
        EXPECT_DOUBLE_EQ(JigCheckStepLength(), c.step);
    }
    settings.specJigMargin = 0;
    settings.jigMargin = 0;
}

// The tool is checked against jigs in the posture of the head: a tool turned over (pointing up) meets
// a jig above its tip and misses one it would pass through upright.
TEST_F(WorkEndToEndTest, JigCheckTurnsTheToolWithTheHead) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    // A 10 mm box jig far from the program's path, spanning Z-12 to Z-2.
    guiBatchSetLoadBoxJig(0, 10, 10, 10, 1, qxpos{295, 45, -12}, 0, qxpos{0, 0, 0});
    RebuildWorkAndJigModels();
    Run(50);
    ASSERT_NE(ActiveToolCurrentChannel(), nullptr);
    GetGuiSimSettings().jigCollision = 1;
    ChannelState& channel = CurrentChannelState();
    double kept[16];
    std::copy_n(channel.headOrientation, 16, kept);
    const double upright[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Half a turn about X: the tool axis points down.
    const double over[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    const struct {
        const double* orientation;
        double tipZ;
        long contacts;
    } cases[] = {{upright, -20, 1}, {over, -20, 0}, {upright, 5, 0}, {over, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orientation == over ? "over " : "upright ") << c.tipZ);
        std::copy_n(c.orientation, 16, channel.headOrientation);
        ResetBlockMachineModelStatus();
        const long before = CountMessages(-5006);
        CheckToolJigInterferenceAlongMove(qxpos{300, 50, c.tipZ}, qxpos{300, 50.5, c.tipZ});
        EXPECT_EQ(CountMessages(-5006) - before, c.contacts);
    }
    std::copy_n(kept, 16, channel.headOrientation);
    GetGuiSimSettings().jigCollision = 0;
    FreeWorkJigList(0);
}

TEST_F(WorkEndToEndTest, JigUnderThePlungeIsReportedOncePerBlockUnlessExcluded) {
    for (const uint16_t excluded : {0, 1}) {
        SCOPED_TRACE(excluded);
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        // A 10 mm box jig under the plunge at X-10 Y50, beside the stock, reaching up to Z-2; a bar
        // jig far from the path touches nothing.
        guiBatchSetLoadBoxJig(0, 10, 10, 10, 1, qxpos{-15, 45, -12}, 0, qxpos{0, 0, 0});
        guiBatchSetLoadBarJig(1, 10, 10, 1, qxpos{-15, 200, -12}, 0, qxpos{0, 0, 0});
        ASSERT_NE(FindWorkJigItem(kKindJig, 1), nullptr);
        EXPECT_EQ(FindWorkJigItem(kKindJig, 1)->shape.form, kShapeCylinder);
        FindWorkJigItem(kKindJig, 0)->donot_collisioncheck = excluded;
        RebuildWorkAndJigModels();
        GetGuiSimSettings().jigCollision = 1;
        JigCollisionStatus() = 0;
        CuttingErrorFlag() = 0;
        GetStockCutLatches().pathMark = 0; // a contact the direct checks of other tests left
        ASSERT_EQ(AllocPointStacks(PointStackCapacityFor(1)), 0);
        RestartChannelPathLists();
        const long before = CountMessages(-5006);
        const mlxConstLanguageTag errors[] = {{-5006, L"The tool touches a jig%s."}};
        SetErrorMessLanguageTables(errors, 1, nullptr, 0);
        const mlxConstLanguageTag labels[] = {{9039, L"T%ld"}};
        Language_wingui(labels, 1);
        SetMessageAdditionalText(L"T99");
        Run(50);
        SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
        Language_wingui(nullptr, 0);
        // The plunge G01 Z-5. touches the jig; the cut X110. leaves it at its start. Both cuts, and
        // nothing else, are drawn in the alarm colour.
        const uint8_t alarm = SelectToolPathColour(GetPathClassSettings().alarm, 3);
        const std::vector<int> alarmed = KindsOfDrawnGroupsInColour(alarm);
        FreePointStacks();
        if (excluded != 0) {
            EXPECT_EQ(JigCollisionStatus(), 0u);
            EXPECT_EQ(CountMessages(-5006), before);
            EXPECT_TRUE(alarmed.empty());
        } else {
            EXPECT_EQ(JigCollisionStatus() & 0x10, 0x10u);
            EXPECT_EQ(CountMessages(-5006) - before, 2);
            EXPECT_EQ(alarmed, (std::vector<int>{3, 3}));
            // The contact names the tool that made it and the jig it met, in the list and in the
            // batch alarm log, whatever an earlier message left there.
            const NcMessageNode* contact = nullptr;
            for (int32_t serial = 1; serial <= GetLastPostedMessage()->serial; ++serial)
                if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == -5006)
                    contact = m;
            ASSERT_NE(contact, nullptr);
            const std::wstring text = contact->msg.text;
            const std::wstring tool = L"T1";
            EXPECT_NE(text.find(tool + L" / " + FindWorkJigItem(kKindJig, 0)->name), std::wstring::npos)
                << std::string(text.begin(), text.end());
            EXPECT_EQ(GetMessageAdditionalText(), tool);
        }
        // A move of no length that can be stepped (not a number, or beyond a million steps) is
        // passed over with -9998 instead of being stepped along.
        if (excluded == 0) {
            const double nan = std::nan("");
            const struct {
                qxpos end;
                long skipped;
            } moves[] = {{{nan, 50, -5}, 1}, {{1e300, 50, -5}, 1}, {{-10, 50, -4}, 0}};
            for (const auto& m : moves) {
                const long skipped = CountMessages(-9998);
                CheckToolJigInterferenceAlongMove(qxpos{-10, 50, 5}, m.end);
                EXPECT_EQ(CountMessages(-9998) - skipped, m.skipped) << m.end.x;
            }
        }
        // The batch keeps the work file of a cut only when it met an interference.
        const std::wstring stem = WriteFile("after", "");
        guiBatchWrkAfterCut(1, stem.c_str(), L".wrk");
        EXPECT_EQ(std::filesystem::exists(platform::NativePath(stem + L".wrk")), excluded == 0);
        GetGuiSimSettings().jigCollision = 0;
        FreeWorkJigList(0);
        FreeStockSlots();
    }
}

// A cut that meets a collision with the stock marks the run: the batch keeps its work file, as for
// a jig interference; a clean cut leaves none. The collision check setting switches the check on;
// a work excluded from collision checking is not checked.
TEST_F(WorkEndToEndTest, StockCollisionOfACutMarksTheRunForTheBatch) {
    struct Case {
        int depth;
        int16_t collisionCheck;
        uint16_t excluded;
        bool collides;
    } cases[] = {{5, 1, 0, false}, {45, 1, 0, true}, {45, 0, 0, false}, {45, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " check " << c.collisionCheck << " excluded " << c.excluded);
        GetGuiSimSettings().collision = c.collisionCheck;
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        FindWorkJigItem(kKindWork, 0)->donot_collisioncheck = c.excluded;
        const long before = CountMessages(-5000) + CountMessages(-5002);
        // 45 deep the tool's 20 mm edge is buried: its shank and holder meet the stock.
        LoadText("G90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X-10. Y50. Z5.\nG01 Z-" +
                 std::to_string(c.depth) + ". F500\nX110.\nG00 Z50.\nM30\n");
        RunLoadedProgramFromOrigin();
        const long collisions = CountMessages(-5000) + CountMessages(-5002) - before;
        EXPECT_EQ(collisions > 0, c.collides);
        EXPECT_EQ(CuttingErrorFlag(), c.collides ? 1 : 0);
        const std::wstring stem = WriteFile("after", "");
        guiBatchWrkAfterCut(1, stem.c_str(), L".wrk");
        EXPECT_EQ(std::filesystem::exists(platform::NativePath(stem + L".wrk")), c.collides);
        FreeWorkJigList(0);
        FreeStockSlots();
        CuttingErrorFlag() = 0;
    }
    GetGuiSimSettings().collision = 0;
}

TEST_F(WorkEndToEndTest, RecorderSnapshotsEveryWorkAndReloadsItSkippingPathsOutsideItsFolder) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300);
    std::wcscpy(FindWorkJigItem(kKindWork, 0)->name, L"A");
    std::wcscpy(FindWorkJigItem(kKindWork, 3)->name, L"B");
    const std::filesystem::path folder = StartRecorder();
    // Triggers count only while a block is being executed.
    TriggerWorkRecordToolChange(5);
    ArmWorkRecorder(1);
    ASSERT_EQ(StoreWorkRecord(12), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "workrecorder.xml"));
    TriggerWorkRecordToolChange(5);
    ASSERT_EQ(StoreWorkRecord(12), 0);
    ArmWorkRecorder(0);
    for (const char* name : {"01_part_T5_A.wrk", "01_part_T5_B.wrk", "workrecorder.xml"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    const double uncut = Volume(0);
    GetWorkRecorderSettings().on = 0;
    Run(50);
    ASSERT_LT(Volume(0), uncut - 1000);
    // The index is read back from the folder.
    CloseWorkRecordStore();
    OpenWorkRecordStore(folder.wstring());
    std::vector<QxWorkRecord> records;
    GetWorkRecords(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].workFiles, L"01_part_T5_A.wrk,01_part_T5_B.wrk");
    EXPECT_EQ(records[0].programPos, 12);
    EXPECT_EQ(LoadWorkRecord(0, false), 2);
    EXPECT_NEAR(Volume(0), uncut, 1e-6 * uncut);
    // An entry naming a file outside the folder is skipped; the next still goes to the second work.
    CloseWorkRecordStore();
    {
        CQxXML xml;
        xml.SetRootName(L"WorkRecorder");
        ASSERT_TRUE(xml.Load((folder / "workrecorder.xml").wstring().c_str()));
        xml.SetString(L"WORK01", L"WorkFile", L"..\\x.wrk,01_part_T5_B.wrk");
        xml.SetString(L"WORK01", L"MainProgramName", L"part");
        xml.SetString(L"WORK01", L"ProgramPos", L"12");
        ASSERT_TRUE(xml.Save((folder / "workrecorder.xml").wstring().c_str()));
    }
    OpenWorkRecordStore(folder.wstring());
    EXPECT_EQ(LoadWorkRecord(0, false), 1);
    ResetWorkRecorder();
}

// Each work of a record has a file of its own whatever the works are called: a name with a comma
// would split into other names when the record is read back, and two works of one name would share
// one file, the second overwriting the first. Work 0 is cut, work 3 is not: loading the record must
// give each its own stock back.
TEST_F(WorkEndToEndTest, RecorderKeepsAFileForEachWorkWhateverItsName) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300);
    const double uncut = Volume(3);
    Run(50);
    const double cut = Volume(0);
    ASSERT_LT(cut, uncut - 1000);
    const struct {
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {{L"A", L"B"}, {L"A,1", L"B"}, {L"A", L"A"}};
    const std::filesystem::path folder = StartRecorder();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first, c.first + std::wcslen(c.first)) + " / " +
                     std::string(c.second, c.second + std::wcslen(c.second)));
        std::wcscpy(FindWorkJigItem(kKindWork, 0)->name, c.first);
        std::wcscpy(FindWorkJigItem(kKindWork, 3)->name, c.second);
        ArmWorkRecorder(1);
        TriggerWorkRecordToolChange(5);
        ASSERT_EQ(StoreWorkRecord(12), 0);
        ArmWorkRecorder(0);
        std::vector<QxWorkRecord> records;
        GetWorkRecords(records);
        ASSERT_FALSE(records.empty());
        const std::wstring files = records.back().workFiles;
        const size_t comma = files.find(L',');
        ASSERT_NE(comma, std::wstring::npos);
        EXPECT_EQ(files.find(L',', comma + 1), std::wstring::npos) << "two files, one comma";
        EXPECT_NE(files.substr(0, comma), files.substr(comma + 1));
        EXPECT_EQ(LoadWorkRecord(static_cast<int32_t>(records.size() - 1), false), 2);
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        EXPECT_NEAR(Volume(3), uncut, 1e-6 * uncut);
    }
    ResetWorkRecorder();
    std::filesystem::remove_all(folder);
}

// A record loaded onto the works' own files leaves stocks that differ from those files: the works
// must count as changed, or saving the project would skip them.
TEST_F(WorkEndToEndTest, RecorderLoadWithoutKeepingMarksTheWorksChanged) {
    const std::filesystem::path folder = RecordOneToolChange();
    ASSERT_FALSE(folder.empty());
    tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    const std::wstring own = GetKernelPath(4, 0);
    work->flags = kItemSaved;
    ASSERT_EQ(LoadWorkRecord(0, false), 1);
    EXPECT_EQ(GetKernelPath(4, 0), own);
    EXPECT_NE(work->flags & kItemChanged, 0u);
    EXPECT_EQ(work->flags & kItemSaved, 0u);
    ResetWorkRecorder();
}

// A recorded file that no longer loads fails the load, in either mode, and the work stays as it was,
// on its own work file: the fallback build must not leave it on its standard stock, or the next
// project save would drop the user's file.
TEST_F(WorkEndToEndTest, RecorderLoadThatFailsKeepsTheWorksOwnFile) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "without keep");
        const std::filesystem::path folder = RecordOneToolChange();
        ASSERT_FALSE(folder.empty());
        // The work's own file holds the cut stock; the record, the uncut one.
        GetWorkRecorderSettings().on = 0;
        Run(50);
        const double cut = Volume(0);
        const std::wstring own = WriteFile("own.wrk", "");
        ASSERT_EQ(guiFileSaveWrk(0, -1, own.c_str()), 0);
        ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
        ASSERT_EQ(GetKernelPath(4, 0), own);
        std::ofstream(folder / "01_part_T5.wrk", std::ios::binary | std::ios::trunc) << "no stock in here";
        EXPECT_LT(LoadWorkRecord(0, keep), 0);
        EXPECT_EQ(GetKernelPath(4, 0), own);
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        ResetWorkRecorder();
        std::filesystem::remove_all(folder);
    }
}

// A recorded file that no longer loads leaves a work that was cut since with its cut, also when the
// work has no file of its own: the fallbacks rebuild it from its own or its standard-stock file, which
// hold the stock from before the cut.
TEST_F(WorkEndToEndTest, RecorderLoadThatFailsKeepsTheCut) {
    for (const bool ownFile : {false, true})
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(testing::Message() << (ownFile ? "own file" : "standard stock")
                                            << (keep ? ", keep" : ""));
            const std::filesystem::path folder = RecordOneToolChange();
            ASSERT_FALSE(folder.empty());
            GetWorkRecorderSettings().on = 0;
            if (ownFile) {
                const std::wstring own = WriteFile("own.wrk", "");
                ASSERT_EQ(guiFileSaveWrk(0, -1, own.c_str()), 0);
                ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
            }
            const std::wstring former = GetKernelPath(4, 0);
            ASSERT_EQ(guiCheckStdWrk(former.c_str()), ownFile ? 0 : 1);
            const double uncut = Volume(0);
            Run(50);
            const double cut = Volume(0);
            ASSERT_LT(cut, uncut - 1000);
            std::ofstream(folder / "01_part_T5.wrk", std::ios::binary | std::ios::trunc)
                << "no stock in here";
            EXPECT_LT(LoadWorkRecord(0, keep), 0);
            EXPECT_EQ(GetKernelPath(4, 0), former);
            EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
            EXPECT_EQ(guiIsModifiedStock(0), 1);
            ResetWorkRecorder();
            std::filesystem::remove_all(folder);
        }
}

// A record of two works whose second file no longer loads fails before any work is touched: the
// first work keeps its cut and its file instead of standing on the record while the load reports
// a failure.
TEST_F(WorkEndToEndTest, RecorderLoadWithALaterBadFileLeavesEveryWorkAsItWas) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "without keep");
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        LoadBox(3, 300);
        std::wcscpy(FindWorkJigItem(kKindWork, 0)->name, L"A");
        std::wcscpy(FindWorkJigItem(kKindWork, 3)->name, L"B");
        const std::filesystem::path folder = StartRecorder();
        ArmWorkRecorder(1);
        TriggerWorkRecordToolChange(5);
        ASSERT_EQ(StoreWorkRecord(12), 0);
        ArmWorkRecorder(0);
        GetWorkRecorderSettings().on = 0;
        const double uncut = Volume(0);
        Run(50);
        const double cut = Volume(0);
        ASSERT_LT(cut, uncut - 1000);
        const std::wstring first = GetKernelPath(4, 0), second = GetKernelPath(4, 3);
        std::ofstream(folder / "01_part_T5_B.wrk", std::ios::binary | std::ios::trunc) << "no stock in here";
        EXPECT_LT(LoadWorkRecord(0, keep), 0);
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        EXPECT_EQ(GetKernelPath(4, 0), first);
        EXPECT_EQ(GetKernelPath(4, 3), second);
        EXPECT_EQ(LoadedWorkRecord(), -1);
        ResetWorkRecorder();
        std::filesystem::remove_all(folder);
        FreeWorkJigList(0);
        FreeStockSlots();
    }
}

// The loaded record is one of its store's: another data folder's records do not include it, and
// its number would point at whatever record of theirs has it.
TEST_F(WorkEndToEndTest, AnotherRecorderFolderHasNoLoadedRecord) {
    const std::filesystem::path folder = RecordOneToolChange();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(LoadWorkRecord(0, false), 1);
    ASSERT_EQ(LoadedWorkRecord(), 0);
    const std::filesystem::path other = folder.parent_path() / "other";
    std::filesystem::create_directories(other);
    OpenWorkRecordStore(other.wstring());
    EXPECT_EQ(LoadedWorkRecord(), -1);
    ResetWorkRecorder();
}

// The index is read element by element in document order, whatever the elements are called.
TEST_F(WorkEndToEndTest, RecorderIndexElementsAreReadWhateverTheirNames) {
    Configure(1, false);
    const std::filesystem::path folder = StartRecorder();
    CloseWorkRecordStore();
    {
        CQxXML xml;
        xml.SetRootName(L"WorkRecorder");
        xml.Load((folder / "workrecorder.xml").wstring().c_str());
        ASSERT_TRUE(xml.IsLoaded());
        xml.Clear();
        xml.SetString(L"WORK03", L"WorkFile", L"c.wrk");
        xml.SetString(L"WORK03", L"ProgramPos", L"30");
        xml.SetString(L"Snapshot", L"WorkFile", L"a.wrk");
        xml.SetString(L"Snapshot", L"MainProgramName", L"part");
        ASSERT_TRUE(xml.Save((folder / "workrecorder.xml").wstring().c_str()));
    }
    OpenWorkRecordStore(folder.wstring());
    std::vector<QxWorkRecord> records;
    GetWorkRecords(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].workFiles, L"c.wrk");
    EXPECT_EQ(records[0].mainProgramName, L"");
    EXPECT_EQ(records[0].programPos, 30);
    EXPECT_EQ(records[1].workFiles, L"a.wrk");
    EXPECT_EQ(records[1].mainProgramName, L"part");
    EXPECT_EQ(records[1].programPos, -1);
    ResetWorkRecorder();
}

// A store left without records keeps no index: deleting the last record removes it, and closing an
// empty store writes none.
TEST_F(WorkEndToEndTest, RecorderWithoutRecordsLeavesNoIndex) {
    const std::filesystem::path folder = RecordOneToolChange();
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path index = folder / "workrecorder.xml";
    ASSERT_TRUE(std::filesystem::exists(index));
    ASSERT_TRUE(DeleteWorkRecord(0));
    EXPECT_FALSE(std::filesystem::exists(index));
    CloseWorkRecordStore();
    EXPECT_FALSE(std::filesystem::exists(index));
    OpenWorkRecordStore(folder.wstring());
    ResetWorkRecorder();
    EXPECT_FALSE(std::filesystem::exists(index));
}

// While this lives no file of the program grows beyond `bytes`: writes past it fail (the signal that
// would end the program is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_kept);
        const rlimit limit{bytes, m_kept.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_kept);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_kept{};
    void (*m_signal)(int) = SIG_DFL;
};

// The recorder's index is replaced only by a complete new one: a write that fails keeps the former.
TEST_F(WorkEndToEndTest, RecorderIndexThatCannotBeWrittenKeepsTheFormerOne) {
    const std::filesystem::path folder = RecordOneToolChange();
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path index = folder / "workrecorder.xml";
    ASSERT_TRUE(std::filesystem::exists(index));
    const auto written = std::filesystem::file_size(index);
    ASSERT_GT(written, 64u);
    {
        FileSizeLimit limit(64);
        CloseWorkRecordStore(); // writes the index
    }
    ASSERT_TRUE(std::filesystem::exists(index));
    EXPECT_EQ(std::filesystem::file_size(index), written);
    OpenWorkRecordStore(folder.wstring());
    std::vector<QxWorkRecord> records;
    GetWorkRecords(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].workFiles, L"01_part_T5.wrk");
    ResetWorkRecorder();
}

TEST_F(WorkEndToEndTest, RecorderNamesStayInItsFolderAndAFailedSnapshotLeavesNothing) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300);
    std::wcscpy(FindWorkJigItem(kKindWork, 0)->name, L"../up");
    std::wcscpy(FindWorkJigItem(kKindWork, 3)->name, L"a\\b:c");
    const std::filesystem::path root(GetNcKernelSettings().workFolder);
    const std::filesystem::path folder = StartRecorder();
    ArmWorkRecorder(1);
    TriggerWorkRecordToolChange(5);
    ASSERT_EQ(StoreWorkRecord(12), 0);
    for (const char* name : {"01_part_T5____up.wrk", "01_part_T5_a_b_c.wrk"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(root / "up.wrk"));
    std::vector<QxWorkRecord> records;
    GetWorkRecords(records);
    ASSERT_EQ(records.size(), 1u);
    // The second work's stock is gone: its save fails, the first work's file goes again and the
    // snapshot is not counted.
    DestroyStockSlot(3);
    TriggerWorkRecordToolChange(6);
    EXPECT_LT(StoreWorkRecord(20), 0);
    GetWorkRecords(records);
    EXPECT_EQ(records.size(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("02_"), std::string::npos) << entry.path();
    // The failed snapshot's triggers are spent: a later block without a trigger stores nothing.
    EXPECT_EQ(StoreWorkRecord(30), 0);
    ArmWorkRecorder(0);
    ResetWorkRecorder();
}

// The recorder's exports: nothing without a data folder; triggers, subprograms and the settings copy;
// the loaded record points into the program at its block; a record whose files the works use stays.
TEST_F(WorkEndToEndTest, RecorderExportsNeedAFolderAndKeepTheLoadedRecord) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    ResetWorkRecorder();
    guiEnableWorkRecorder();
    EXPECT_EQ(GetWorkRecorderSettings().on, 0);
    EXPECT_EQ(guiWorkRecorderLoadWork(0, false), -1);
    EXPECT_EQ(guiGetWorkRecorderCountMax(), -1);
    guiSetWorkRecorderDataPath(L"");
    EXPECT_EQ(guiGetWorkRecorderDataPath(), L"");
    const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "exports";
    std::filesystem::create_directories(folder);
    guiSetWorkRecorderDataPath(folder.wstring());
    EXPECT_EQ(guiGetWorkRecorderDataPath(), folder.wstring());
    guiSetWorkRecorderTrigger(kRecordProgramEnd | kRecordSubprogramEnd, kRecordToolChange);
    const std::vector<std::wstring> names{L"O2", L"O1", L"O2"};
    guiSetWorkRecorderSubProgram(2, &names);
    QxWorkRecorderSettings copy;
    copy.subprograms = {L"stale"};
    guiGetWorkRecorderSetting(copy);
    EXPECT_EQ(copy.triggers, kRecordProgramEnd | kRecordSubprogramEnd);
    EXPECT_EQ(copy.subprogramMode, 2);
    EXPECT_EQ(copy.subprograms, (std::set<std::wstring>{L"O1", L"O2"}));
    guiSetWorkRecorderSubProgram(0, nullptr); // the list stays
    guiGetWorkRecorderSetting(copy);
    EXPECT_EQ(copy.subprogramMode, 0);
    EXPECT_EQ(copy.subprograms.size(), 2u);
    guiEnableWorkRecorder();
    EXPECT_EQ(GetWorkRecorderSettings().on, 1);

    LoadText(Program(50));
    const NcTextBuffer& buffer = GetNcTextBuffer();
    const std::wstring text(buffer.Data(), static_cast<size_t>(buffer.textEnd));
    const int64_t toolChange = static_cast<int64_t>(text.find(L"T1 M06"));
    ASSERT_GT(toolChange, 0);
    ArmWorkRecorder(1);
    for (int i = 0; i < 2; ++i) {
        TriggerWorkRecordProgramEnd();
        ASSERT_EQ(StoreWorkRecord(toolChange - 1), 0);
    }
    ArmWorkRecorder(0);
    std::vector<QxWorkRecord> records;
    guiGetWorkRecorderRecords(records);
    ASSERT_EQ(records.size(), 2u);
    long offset = -1;
    EXPECT_EQ(guiGetWorkRecorderLoadedObj(&offset), nullptr);
    ASSERT_EQ(guiWorkRecorderLoadWork(1, false), 1);
    const wchar_t* at = guiGetWorkRecorderLoadedObj(&offset);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(std::wstring(at, 6), L"T1 M06");
    // Loaded back onto the work's own file, the record's files are not in use: deleting it forgets
    // the loaded record.
    guiWorkRecorderDeleteRecord(1);
    guiGetWorkRecorderRecords(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].workFiles, L"01_NewFile.wrk");
    EXPECT_EQ(guiGetWorkRecorderLoadedObj(&offset), nullptr);
    // Loaded keeping its files, the work's stock file is the record's: deleting all keeps it.
    ASSERT_EQ(guiWorkRecorderLoadWork(0, true), 1);
    guiWorkRecorderDeleteRecord(-1);
    guiWorkRecorderDeleteRecord(0);
    guiGetWorkRecorderRecords(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].workFiles, L"01_NewFile.wrk");
    EXPECT_TRUE(std::filesystem::exists(folder / "01_NewFile.wrk"));
    EXPECT_NE(guiGetWorkRecorderLoadedObj(&offset), nullptr);
    guiDisableWorkRecorder();
    EXPECT_EQ(GetWorkRecorderSettings().on, 0);
    ResetWorkRecorder();
}

TEST_F(WorkEndToEndTest, LiveRunRecordsAtToolChangeAndProgramEndUntilTheStoreIsFull) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "live";
    platform::QueueNotificationSink sink;
    SetKernelNotificationSink(&sink);
    for (const bool workFile : {false, true}) {
        SCOPED_TRACE(workFile);
        ResetWorkRecorder();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Without a work file to measure, the store holds one record only.
        ClearKernelPathTable();
        if (workFile) SetKernelPath(4, 0, WriteFile("w0.wrk", "x"), kPathStore | kPathSlot);
        OpenWorkRecordStore(folder.wstring());
        GetWorkRecorderSettings().on = 1;
        GetWorkRecorderSettings().triggers = kRecordToolChange | kRecordProgramEnd;
        SetWorkRecordName(L"part.nc");
        sink.RemoveAll(1533);
        const long before = CountMessages(-3050);
        Run(50);
        std::vector<QxWorkRecord> records;
        GetWorkRecords(records);
        ASSERT_EQ(records.size(), workFile ? 2u : 1u);
        EXPECT_EQ(records[0].workFiles, L"01_part_T1.wrk");
        EXPECT_TRUE(std::filesystem::exists(folder / "01_part_T1.wrk"));
        // The record points at the block that changed the tool.
        const int64_t at = records[0].programPos + 1;
        EXPECT_EQ(std::wstring(&GetNcTextBuffer().text[static_cast<size_t>(at)], 6), L"T1 M06");
        platform::Notification n;
        if (workFile) {
            EXPECT_EQ(records[1].workFiles, L"02_part.wrk");
            EXPECT_EQ(CountMessages(-3050), before);
            EXPECT_EQ(sink.RemoveAll(1533, &n), 2u);
            EXPECT_EQ(n.lparam, 0);
            // A new run numbers from 1 again, beside the files already there.
            ResetSimulationState();
            Run(50);
            GetWorkRecords(records);
            ASSERT_EQ(records.size(), 4u);
            EXPECT_EQ(records[2].workFiles, L"01_part_T1(1).wrk");
        } else {
            EXPECT_EQ(CountMessages(-3050) - before, 1);
            EXPECT_EQ(GetWorkRecorderSettings().on, 0);
            EXPECT_EQ(sink.RemoveAll(1533, &n), 1u);
            EXPECT_EQ(n.lparam, 1);
        }
    }
    SetKernelNotificationSink(nullptr);
    ResetWorkRecorder();
}

// The end of a subprogram stores a record named after it, pointing at where the call returns; which
// subprogram ends count follows the recorder's subprogram mode (O2000 is called from O1000).
TEST_F(WorkEndToEndTest, RecorderStoresAtTheEndOfAChosenSubprogram) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "sub";
    const struct {
        int32_t mode;
        const wchar_t* chosen;
        std::vector<std::wstring> files;
        std::vector<std::wstring> returnsTo;
    } cases[] = {
        {0, nullptr, {L"01_part_O1000.wrk"}, {L"G00 Z50."}},
        {1, nullptr, {L"01_part_O2000.wrk", L"02_part_O1000.wrk"}, {L"M99", L"G00 Z50."}},
        {2, L"O2000", {L"01_part_O2000.wrk"}, {L"M99"}},
        {2, L"O3000", {}, {}},
    };
    GetNcProgramNaming().pnumAddress = L"O"; // the program-number letter names the subprogram
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode);
        ResetWorkRecorder();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        OpenWorkRecordStore(folder.wstring());
        GetWorkRecorderSettings().on = 1;
        GetWorkRecorderSettings().triggers = kRecordSubprogramEnd;
        GetWorkRecorderSettings().subprogramMode = c.mode;
        if (c.chosen != nullptr) GetWorkRecorderSettings().subprograms = {c.chosen};
        SetWorkRecordName(L"part.nc");
        LoadText("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X-10. Y50. Z5.\nM98 P1000\n"
                 "G00 Z50.\nM30\nO1000\nG01 Z-5. F500\nM98 P2000\nM99\nO2000\nX110.\nM99\n");
        RunLoadedProgramFromOrigin();
        std::vector<QxWorkRecord> records;
        GetWorkRecords(records);
        ASSERT_EQ(records.size(), c.files.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].workFiles, c.files[i]);
            EXPECT_TRUE(std::filesystem::exists(folder / c.files[i]));
            const int64_t at = records[i].programPos + 1;
            ASSERT_GE(at, 0);
            EXPECT_EQ(std::wstring(&GetNcTextBuffer().text[static_cast<size_t>(at)], c.returnsTo[i].size()),
                      c.returnsTo[i]);
        }
    }
    ResetWorkRecorder();
}

TEST_F(WorkEndToEndTest, CancelledEditBringsTheStockPathAndFlagsBack) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring path = GetKernelPath(4, 0);
    const double uncut = Volume(0);
    FindWorkJigItem(kKindWork, 0)->flags = kItemSaved;
    ASSERT_EQ(SaveTmpWorkEditFile(0, 1), 0);
    EXPECT_EQ(SaveTmpWorkEditFile(0, 1), -1);
    const std::wstring copy = GetTmpWorkEditFileName();
    EXPECT_TRUE(std::filesystem::exists(platform::NativePath(copy)));
    // The copy keeps the folder of the kernel's start while the user moves the data folder.
    const std::wstring dataFolder = GetNcKernelSettings().appDataFolder;
    guiSetAppDataPath((GetNcKernelSettings().workFolder + L"elsewhere").c_str());
    EXPECT_EQ(GetTmpWorkEditFileName(), copy);
    Run(50); // the edit
    ASSERT_LT(Volume(0), uncut - 1000);
    EXPECT_EQ(RestoreWorkFromTmpEdit(), 0);
    EXPECT_NEAR(Volume(0), uncut, 1e-6 * uncut);
    EXPECT_EQ(GetKernelPath(4, 0), path);
    EXPECT_EQ(FindWorkJigItem(kKindWork, 0)->flags, kItemSaved);
    EXPECT_FALSE(std::filesystem::exists(platform::NativePath(copy)));
    EXPECT_EQ(RestoreWorkFromTmpEdit(), 0);
    guiSetAppDataPath(dataFolder.c_str());
}

// A cancel whose copy was damaged fails, and the work is left as its own file holds it, not as the
// shape the failed reload fell back to under the file's name.
TEST_F(WorkEndToEndTest, CancelWithADamagedCopyLeavesTheWorkAsItsFileHoldsIt) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    Run(50);
    const double cut = Volume(0);
    const std::wstring own = WriteFile("own.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, own.c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
    ASSERT_EQ(SaveTmpWorkEditFile(0, 1), 0);
    std::ofstream(platform::NativePath(GetTmpWorkEditFileName()), std::ios::trunc) << "not a stock\n";
    EXPECT_LT(RestoreWorkFromTmpEdit(), 0);
    EXPECT_EQ(GetKernelPath(4, 0), own);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
}

// A cancel whose copy no longer loads fails and leaves the work as it stands, with what the edit
// cut: the reload's fallback rebuilt it from its own or its standard-stock file, which hold neither
// the edit's cut nor, for a file read before a cut, the state the edit started from.
TEST_F(WorkEndToEndTest, CancelWithADamagedCopyKeepsTheWorkAsItStands) {
    for (const bool ownFile : {false, true}) {
        SCOPED_TRACE(ownFile ? "own file" : "standard stock");
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        if (ownFile) {
            const std::wstring own = WriteFile("own.wrk", "");
            ASSERT_EQ(guiFileSaveWrk(0, -1, own.c_str()), 0);
            ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
        }
        const std::wstring former = GetKernelPath(4, 0);
        ASSERT_EQ(guiCheckStdWrk(former.c_str()), ownFile ? 0 : 1);
        const double uncut = Volume(0);
        ASSERT_EQ(SaveTmpWorkEditFile(0, 1), 0);
        Run(50); // the edit
        const double cut = Volume(0);
        ASSERT_LT(cut, uncut - 1000);
        const std::wstring copy = GetTmpWorkEditFileName();
        std::ofstream(platform::NativePath(copy), std::ios::trunc) << "not a stock\n";
        const long messages = CountMessages(-3909);
        EXPECT_LT(RestoreWorkFromTmpEdit(), 0);
        EXPECT_EQ(CountMessages(-3909), messages + 1);
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        EXPECT_EQ(GetKernelPath(4, 0), former);
        EXPECT_FALSE(std::filesystem::exists(platform::NativePath(copy)));
        // The edit is over: another one starts.
        EXPECT_EQ(SaveTmpWorkEditFile(0, 1), 0);
        DeleteTmpWorkEditFile();
        FreeWorkJigList(0);
        FreeStockSlots();
    }
}

// An edit of a work that does not exist does not start: its cancel would make a work from the copy
// that was never written, and the edit would hold off every later one.
TEST_F(WorkEndToEndTest, EditOfAnUnknownWorkDoesNotStart) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    for (const int32_t id : {5, 7, 8, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SaveTmpWorkEditFile(id, 1), 0);
        EXPECT_EQ(RestoreWorkFromTmpEdit(), 0);
        EXPECT_EQ(FindWorkJigItem(kKindWork, id), nullptr);
        EXPECT_EQ(CountWorkItems(-1), 1);
        ASSERT_EQ(SaveTmpWorkEditFile(0, 1), 0);
        DeleteTmpWorkEditFile();
    }
}

// A work unloaded while its edit ran is not brought back by the cancel: the copy is dropped and the
// kernel is idle again.
TEST_F(WorkEndToEndTest, CancelOfAnEditWhoseWorkIsGoneMakesNoWork) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(1, 300);
    ASSERT_EQ(SaveTmpWorkEditFile(1, 1), 0);
    const std::wstring copy = GetTmpWorkEditFileName();
    ASSERT_TRUE(std::filesystem::exists(platform::NativePath(copy)));
    ASSERT_EQ(UnloadWorkJigItems(-1), 0);
    EXPECT_EQ(RestoreWorkFromTmpEdit(), 0);
    EXPECT_EQ(CountWorkItems(-1), 0);
    EXPECT_FALSE(std::filesystem::exists(platform::NativePath(copy)));
    LoadBox(0, 0);
    EXPECT_EQ(SaveTmpWorkEditFile(0, 1), 0);
    DeleteTmpWorkEditFile();
}

// The end of a work edit forgets the turned form the edit remembered: a later restore has none to
// put back over the stock's own.
TEST_F(WorkEndToEndTest, EndedEditLeavesNoRememberedTurnedForm) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    QXLstock* stock = GetStockSlot(0);
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->rvl, nullptr);
    stock->rvl = slCreateRvl();
    ASSERT_EQ(slCylinderRvl(stock->rvl, 20, 30), 0);
    WorkEditStepKind() = kEditSave;
    ASSERT_EQ(ApplyWorkEditStep(0, nullptr, nullptr), 0);
    EXPECT_EQ(guiTermWorkEdit(), 0);
    // The stock's form changes after the edit; a restore must not bring the edit's form back.
    ASSERT_EQ(slCylinderRvl(stock->rvl, 40, 30), 0);
    WorkEditStepKind() = kEditRestore;
    EXPECT_EQ(ApplyWorkEditStep(0, nullptr, nullptr), 0);
    WorkEditStepKind() = 0;
    double zMin = 0, zMax = 0, xMin = 0, xMax = 0;
    slGetRvlMinMax(stock->rvl, &zMin, &zMax, &xMin, &xMax);
    EXPECT_NEAR(xMax, 20, 1e-9) << "the form of diameter 40 stays";
}

TEST_F(WorkEndToEndTest, SavingAnUnknownWorkOrIntoAMissingFolderMakesNoFile) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path dir(GetNcKernelSettings().workFolder);
    EXPECT_EQ(SaveWorkItemToFile(6, 0, (dir / "unknown.wrk").wstring().c_str(), 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "unknown.wrk"));
    EXPECT_EQ(SaveWorkItemToFile(0, 0, (dir / "missing" / "w.wrk").wstring().c_str(), 0), -4);
    EXPECT_EQ(guiFileSaveWrk(0, 0, (dir / "missing" / "w.wrk").wstring().c_str()), -4);
    // Asked by name, an unknown work is a failed save, reported with the file it did not write.
    const std::wstring unknown = (dir / "unknown.wrk").wstring();
    for (const auto& save : {guiFileSaveWrk, guiFileSaveWrkForBatch}) {
        const long before = CountMessages(-1991);
        EXPECT_LT(save(6, 1, unknown.c_str()), 0);
        EXPECT_EQ(CountMessages(-1991) - before, 1);
        EXPECT_FALSE(std::filesystem::exists(dir / "unknown.wrk"));
    }
}

// The kernel builds a work from its shape in the place of a file that does not load: a reload from
// such a file fails, also for the cancel of an edit whose copy was damaged meanwhile.
TEST_F(WorkEndToEndTest, ReloadFromAFileThatDoesNotLoadFails) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring good = WriteFile("good.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, good.c_str()), 0);
    EXPECT_EQ(ReloadWorkJigItemFromFile(0, good.c_str()), 0);
    EXPECT_EQ(GetKernelPath(4, 0), good);
    const struct {
        const char* name;
        const char* bytes;
    } damaged[] = {{"empty.wrk", ""}, {"text.wrk", "not a stock\n"}, {"cut.wrk", "QXWRK\x01\x02"}};
    for (const auto& d : damaged)
        EXPECT_LT(ReloadWorkJigItemFromFile(0, WriteFile(d.name, d.bytes).c_str()), 0) << d.name;
    const std::wstring gone = (std::filesystem::path(good).parent_path() / "gone.wrk").wstring();
    EXPECT_LT(ReloadWorkJigItemFromFile(0, gone.c_str()), 0);
    EXPECT_EQ(ReloadWorkJigItemFromFile(0, good.c_str()), 0) << "a good file loads again after them";
    ASSERT_EQ(SaveTmpWorkEditFile(0, 1), 0);
    std::ofstream(platform::NativePath(GetTmpWorkEditFileName()), std::ios::trunc) << "not a stock\n";
    EXPECT_LT(RestoreWorkFromTmpEdit(), 0);
}

// Root passes over file modes; while this lives, the calling thread has no such override and is
// refused like any other user (a thread's capabilities are its own).
class FileModesBindThisThread {
public:
    FileModesBindThisThread() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &m_header, m_kept) != 0) return;
        __user_cap_data_struct bound[2] = {m_kept[0], m_kept[1]};
        bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, bound) == 0;
    }
    ~FileModesBindThisThread() {
        if (m_dropped) ::syscall(SYS_capset, &m_header, m_kept);
    }
    FileModesBindThisThread(const FileModesBindThisThread&) = delete;
    FileModesBindThisThread& operator=(const FileModesBindThisThread&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_kept[2] = {};
    bool m_dropped = false;
};

long FailingStockSave(long, const wchar_t*) {
    return -1;
}

// The save proves it can write its file before it starts; a file that may be written but not read
// keeps its bytes when the save then fails, and takes the stock when it does not.
TEST_F(WorkEndToEndTest, SaveIntoAWriteOnlyFileNeverEmptiesItFirst) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path file = std::filesystem::path(GetNcKernelSettings().workFolder) / "mine.wrk";
    const std::string data = "the user's own stock";
    std::ofstream(file) << data;
    std::filesystem::permissions(file, std::filesystem::perms::owner_write);
    const std::wstring path = file.wstring();
    bool bites = false;
    long failed = 0;
    {
        FileModesBindThisThread modes;
        const int probe = ::open(file.c_str(), O_RDONLY);
        bites = probe < 0;
        if (probe >= 0) ::close(probe);
        if (bites) {
            const SaveStockHookFn kept = GetKernelStockHooks().saveToFile;
            GetKernelStockHooks().saveToFile = FailingStockSave;
            failed = SaveWorkItemToFile(0, 0, path.c_str(), 0);
            GetKernelStockHooks().saveToFile = kept;
        }
    }
    if (!bites) {
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "the file's mode does not keep this user from reading it";
    }
    EXPECT_EQ(failed, -1);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
    in.close();
    long saved = 0;
    {
        FileModesBindThisThread modes;
        saved = SaveWorkItemToFile(0, 0, path.c_str(), 0);
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    EXPECT_EQ(saved, 0);
    EXPECT_GT(std::filesystem::file_size(file), data.size()) << "the stock was written";
}

// A backup whose save failed is not the work's stock, even when a file of its name is there (left in
// the shared temporary folder by another user, or by an earlier run, and not to be removed): the
// restore reports the work instead of reloading that file.
TEST_F(WorkEndToEndTest, BatchRestoreNeverReloadsABackupItCouldNotWrite) {
    SetKernelRunNumber(4);
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const double uncut = Volume(0);
    const std::filesystem::path folder = BackupFolder();
    guiBatchWrkBackup(); // the uncut box under the backup's name
    const std::filesystem::path stale = folder / "QXwrk4_0";
    ASSERT_TRUE(std::filesystem::is_regular_file(stale));
    Run(50);
    ASSERT_LT(Volume(0), uncut - 1000);
    const long reported = CountMessages(-1990);
    long restored = 0;
    bool bites = false;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        FileModesBindThisThread modes;
        const int probe = ::open((folder / "probe").c_str(), O_WRONLY | O_CREAT, 0600);
        bites = probe < 0;
        if (probe >= 0) ::close(probe);
        if (bites) {
            const SaveStockHookFn kept = GetKernelStockHooks().saveToFile;
            GetKernelStockHooks().saveToFile = FailingStockSave;
            guiBatchWrkBackup();
            GetKernelStockHooks().saveToFile = kept;
            restored = guiBatchWrkRestore(0, nullptr, nullptr);
        }
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    if (!bites) GTEST_SKIP() << "the folder's mode does not keep this user from writing in it";
    EXPECT_LT(restored, 0);
    EXPECT_EQ(CountMessages(-1990) - reported, 1);
    EXPECT_LT(Volume(0), uncut - 1000) << "the uncut box of the file left there came back";
}

// In a batch a saved file becomes the work's file; one whose save failed does not, and the work keeps
// the file it came from.
TEST_F(WorkEndToEndTest, BatchSaveThatFailsLeavesTheWorkItsFile) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring kept = GetKernelPath(4, 0);
    ASSERT_FALSE(kept.empty());
    const std::filesystem::path dir(GetNcKernelSettings().workFolder);
    GetNcKernelSettings().batchMode = true;
    const SaveStockHookFn hook = GetKernelStockHooks().saveToFile;
    GetKernelStockHooks().saveToFile = FailingStockSave;
    const long failed = SaveWorkItemToFile(0, 1, (dir / "failed.wrk").wstring().c_str(), 0);
    GetKernelStockHooks().saveToFile = hook;
    const std::wstring afterFailure = GetKernelPath(4, 0);
    const std::wstring saved = (dir / "saved.wrk").wstring();
    const long written = SaveWorkItemToFile(0, 1, saved.c_str(), 0);
    const std::wstring afterSave = GetKernelPath(4, 0);
    GetNcKernelSettings().batchMode = false;
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(afterFailure, kept);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(afterSave, saved);
}

// A save that fails leaves no file it created: an empty file under the name would be taken for the
// saved stock and fail to open later. A file that was there already is left as it was.
TEST_F(WorkEndToEndTest, AFailedSaveLeavesNoFileOfItsOwn) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path file = std::filesystem::path(GetNcKernelSettings().workFolder) / "failed.wrk";
    const SaveStockHookFn hook = GetKernelStockHooks().saveToFile;
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "file there before" : "new file");
        std::filesystem::remove(file);
        if (existed) std::ofstream(file) << "the user's own stock";
        GetKernelStockHooks().saveToFile = FailingStockSave;
        const long failed = SaveWorkItemToFile(0, 0, file.wstring().c_str(), 1);
        GetKernelStockHooks().saveToFile = hook;
        EXPECT_EQ(failed, -1);
        ASSERT_EQ(std::filesystem::exists(file), existed);
        if (existed) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own stock");
        }
    }
    // Without a stock the save fails before the writer opens anything.
    std::filesystem::remove(file);
    ASSERT_EQ(DestroyStockSlot(0), 0);
    EXPECT_LT(SaveWorkItemToFile(0, 0, file.wstring().c_str(), 1), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A safe-monitor replay from a snapshot taken before block S up to the entry's block E: blocks before
// S run without cutting, S to E cut, nothing after E runs. The program's slot is cut by blocks 6
// (plunge beside the stock) and 7 (X110.).
TEST_F(WorkEndToEndTest, SafeMonitorReplayCutsOnlyFromTheSnapshotBlockToTheEntryBlock) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "safemon";
    std::filesystem::create_directories(folder / "part");
    guiSetSafeMonPath(folder.wstring());
    ASSERT_EQ(SaveWorkItemToFile(0, 0, (folder / "part" / "B0000000005.wrk").wstring().c_str(), 0), 0);
    LoadText(Program(50));
    struct Case {
        int32_t snapshotBlock, entryBlock;
        double removed;
        int32_t lastBlock;
    };
    const Case cases[] = {
        {6, 8, 5000, 7}, // the plunge and the slot cut
        {7, 7, 0, 6},    // start and end alike: up to the block, without cutting
        {8, 9, 0, 8},    // the slot is run before the snapshot block: no cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blocks " << c.snapshotBlock << " to " << c.entryBlock);
        FreeSafeMonInfo(0, nullptr);
        auto* snapshot = new safemoninfo;
        std::wcscpy(snapshot->programName, L"part");
        snapshot->number = 5;
        snapshot->block = c.snapshotBlock;
        auto* entry = new safemoninfo;
        std::wcscpy(entry->programName, L"part");
        entry->block = c.entryBlock;
        snapshot->next = entry;
        SafeMonInfoHead() = snapshot;
        ASSERT_EQ(LoadSafeMonFiles(entry), 0);
        const double snapshotVolume = Volume(0);
        EXPECT_EQ(ReplaySafeMon(), 0);
        EXPECT_NEAR(snapshotVolume - Volume(0), c.removed, SlotTolerance(Pitch(0)));
        EXPECT_EQ(GetRunControlState().currentBlockNumber, c.lastBlock);
        EXPECT_EQ(GetRunControlState().cutting, 0);
    }
    FreeSafeMonInfo(0, nullptr);
    guiSetSafeMonPath(L"");
}

// The safe monitor records runs of a program loaded into channel 0 of the program store, in an edition
// that offers recording (feature bit 1), on the dexel stock of work 0.
class SafeMonitorRecordTest : public WorkEndToEndTest {
protected:
    void SetUp() override {
        WorkEndToEndTest::SetUp();
        Configure(1, false);
        CreateWorkJigList(0);
        LoadBox(0, 0);
        m_records = std::filesystem::path(GetNcKernelSettings().workFolder) / "safemon";
        guiSetSafeMonPath(m_records.wstring());
        CNcDataManager& store = CNcDataManager::GetInstance();
        store.Initialize();
        ASSERT_EQ(store.InsertData(0, -1), 0);
        ASSERT_EQ(store.Load(0, 0, WriteFile("part.nc", Program(50)).c_str(), 0), 0);
        m_uncut = Volume(0);
    }
    void TearDown() override {
        guiSafeMon_UnLink();
        FreeSafeMonInfo(0, nullptr);
        GetSafeMonRestoreState() = SafeMonRestoreState{};
        guiSafeMon_SetBlocks(0);
        guiSetSafeMonPath(L"");
        CNcDataManager::GetInstance().Initialize();
        WorkEndToEndTest::TearDown();
    }
    // Links in the recording edition; the dexel edition then runs the program.
    long StartRecording(long mode, long count) {
        NcKernelSettings& settings = GetNcKernelSettings();
        const uint32_t product = settings.productMode;
        settings.productMode = 0x1;
        const long started = guiSafeMon_Record(mode, count);
        settings.productMode = product;
        return started;
    }
    void RunProgram() {
        RunLoadedProgramFromOrigin();
    }
    struct Listed {
        int32_t number, block;
        bool operator==(const Listed&) const = default;
    };
    static std::vector<Listed> ListedEntries() {
        std::vector<Listed> listed;
        for (const safemoninfo* e = guiSafeMon_GetInfo(); e != nullptr; e = e->next)
            if (e->mark < 0) listed.push_back({e->number, e->block});
        return listed;
    }
    static safemoninfo* EntryAt(int32_t block) {
        for (safemoninfo* e = guiSafeMon_GetInfo(); e != nullptr; e = e->next)
            if (e->mark < 0 && e->block == block) return e;
        return nullptr;
    }
    std::filesystem::path Snapshot(const char* side, int number) const {
        char name[32];
        std::snprintf(name, sizeof name, "%s%010d.wrk", side, number);
        return m_records / "part" / name;
    }
    std::filesystem::path m_records;
    double m_uncut = 0;
};

// A run recorded at block 5 (the rapid above the stock, before the plunge of block 6): the stock the
// block starts from and the one it leaves, the program, one snapshot entry, the entry of the plunge,
// which posts a check message, and the entry of the program's end. That entry, loaded, puts the snapshot's uncut stock back, replays the slot, and
// a restore afterwards brings back the record's stock and program.
TEST_F(SafeMonitorRecordTest, ARecordedRunIsListedLoadedReplayedAndRestored) {
    ASSERT_EQ(StartRecording(3, 5), 0);
    EXPECT_EQ(SafeMonRecordMode(), 3);
    EXPECT_EQ(guiSafeMon_IsRecording(), 1);
    RunProgram();
    const double cut = Volume(0);
    ASSERT_LT(cut, m_uncut - 2500);

    EXPECT_EQ(ListedEntries(), (std::vector<Listed>{{1, 5}, {0, 6}, {0, 10}}));
    EXPECT_EQ(*guiSafeMon_GetListCount(), 3);
    ASSERT_NE(EntryAt(6), nullptr);
    ASSERT_NE(GetLastPostedMessage(), nullptr);
    EXPECT_STREQ(EntryAt(6)->firstText, GetLastPostedMessage()->msg.text);
    EXPECT_EQ(EntryAt(10)->firstText[0], 0);
    safemoninfo* end = EntryAt(10);
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(end->programName, L"part");
    EXPECT_EQ(end->ncFiles, (std::vector<std::wstring>{L"part.nc"}));
    EXPECT_NE(std::wcsstr(end->secondText, L"N10"), nullptr);
    const std::string program = ReadBytes((m_records / "part" / "part.nc").wstring());
    EXPECT_NE(program.find("G01 Z-5. F500"), std::string::npos);
    EXPECT_NE(program.find("M30"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(Snapshot("B", 1)));
    ASSERT_TRUE(std::filesystem::exists(Snapshot("A", 1)));
    EXPECT_FALSE(std::filesystem::exists(Snapshot("B", 2)));

    ASSERT_EQ(guiSafeMon_LoadFiles(end), 0);
    EXPECT_NEAR(Volume(0), m_uncut, 1e-6 * m_uncut);
    std::vector<std::wstring> replay;
    guiSafeMon_GetNCforReplay(replay);
    ASSERT_EQ(replay.size(), 1u);
    EXPECT_EQ(std::filesystem::path(replay[0]).filename(), "part@110.nc");
    ASSERT_EQ(CNcDataManager::GetInstance().Load(0, 0, replay[0].c_str(), 0), 0);
    guiSafeMon_Replay();
    EXPECT_NEAR(Volume(0), cut, SlotTolerance(Pitch(0)));
    EXPECT_EQ(ListedEntries().size(), 3u) << "a replay is not recorded";
    guiSafeMon_UnLink();
    EXPECT_EQ(SafeMonRecordMode(), 0);
    EXPECT_EQ(guiSafeMon_IsRecording(), 0);

    std::vector<std::wstring> restored;
    guiSafeMon_RestoreNc(0, restored);
    EXPECT_EQ(restored, (std::vector<std::wstring>{(m_records / "part" / "part.nc").wstring()}));
    guiSafeMon_RestoreWrk();
    EXPECT_NEAR(Volume(0), m_uncut, 1e-6 * m_uncut);
}

// Which blocks each mode keeps a snapshot before (the program has nine blocks); every run with a
// snapshot adds the entry of the program's end. Entries of blocks that post messages are left out.
TEST_F(SafeMonitorRecordTest, TheModeChoosesTheSnapshotBlocks) {
    struct Case {
        long mode, count;
        std::vector<Listed> listed;
    };
    const Case cases[] = {
        {2, 4, {{1, 1}, {2, 5}, {3, 9}, {0, 10}}},
        {2, 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {0, 10}}},
        {3, 9, {{1, 9}, {0, 10}}},
        {3, 12, {}}, // no snapshot: nothing can be replayed, nothing is listed
        {4, 2, {{1, 1}, {2, 2}, {0, 10}}},
        {5, 1, {{1, 1}, {0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count);
        // Each run starts on an uncut box: the first on the one the set-up loaded.
        if (&c != cases) LoadBox(0, 0);
        ASSERT_EQ(StartRecording(c.mode, c.count), 0);
        RunProgram();
        guiSafeMon_UnLink();
        std::vector<Listed> snapshots;
        for (const Listed& l : ListedEntries())
            if (l.number != 0 || l.block == 10) snapshots.push_back(l);
        EXPECT_EQ(snapshots, c.listed);
    }
}

// At most the block count of entries stay listed: older ones rotate out with their snapshot files. A
// new record of the program replaces the old one, files and entries, also the snapshot files that no
// entry names any more.
TEST_F(SafeMonitorRecordTest, OldEntriesRotateOutAndANewRecordReplacesTheOld) {
    guiSafeMon_SetBlocks(3);
    ASSERT_EQ(StartRecording(1, 0), 0);
    RunProgram();
    guiSafeMon_UnLink();
    EXPECT_EQ(ListedEntries(), (std::vector<Listed>{{8, 8}, {9, 9}, {0, 10}}));
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(std::filesystem::exists(Snapshot("B", n)), n >= 8);
        EXPECT_EQ(std::filesystem::exists(Snapshot("A", n)), n >= 8);
    }
    // The end entry replays from the last snapshot, before the M30 block: the stock is the cut one.
    const double cut = Volume(0);
    ASSERT_EQ(guiSafeMon_LoadFiles(EntryAt(10)), 0);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);

    LoadBox(0, 0);
    guiSafeMon_SetBlocks(0);
    // Files of a record whose entries went with an earlier session, and a file of the user's.
    for (const char* stale : {"B0000000050.wrk", "A0000000050.wrk"})
        std::ofstream(m_records / "part" / stale) << "x";
    std::ofstream(m_records / "part" / "B50.wrk") << "x";
    ASSERT_EQ(StartRecording(5, 1), 0);
    EXPECT_TRUE(ListedEntries().empty()) << "the old record is gone when the new one starts";
    EXPECT_FALSE(std::filesystem::exists(Snapshot("B", 9)));
    EXPECT_FALSE(std::filesystem::exists(Snapshot("B", 50)));
    EXPECT_FALSE(std::filesystem::exists(Snapshot("A", 50)));
    EXPECT_TRUE(std::filesystem::exists(m_records / "part" / "B50.wrk"));
    RunProgram();
    guiSafeMon_UnLink();
    ASSERT_FALSE(ListedEntries().empty());
    EXPECT_EQ(ListedEntries().front(), (Listed{1, 1}));
    EXPECT_EQ(ListedEntries().back(), (Listed{0, 10}));
    EXPECT_TRUE(std::filesystem::exists(m_records / "part" / "part.nc"));
    ASSERT_EQ(guiSafeMon_LoadFiles(EntryAt(1)), 0);
    EXPECT_NEAR(Volume(0), m_uncut, 1e-6 * m_uncut);
}

// An entry whose snapshot no longer loads fails to load, and work 0 stays on its own work file as
// that file holds it, not on the shape the failed reload fell back to.
TEST_F(SafeMonitorRecordTest, AnEntryWhoseSnapshotDoesNotLoadLeavesWorkZeroOnItsOwnFile) {
    ASSERT_EQ(StartRecording(5, 1), 0);
    RunProgram();
    guiSafeMon_UnLink();
    const double cut = Volume(0);
    ASSERT_LT(cut, m_uncut - 1000);
    const std::wstring own = WriteFile("own.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, own.c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
    safemoninfo* entry = EntryAt(1);
    ASSERT_NE(entry, nullptr);
    std::ofstream(Snapshot("B", 1), std::ios::binary | std::ios::trunc) << "no stock in here";
    EXPECT_EQ(guiSafeMon_LoadFiles(entry), 1);
    EXPECT_EQ(GetKernelPath(4, 0), own);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
}

// An entry whose snapshot no longer loads leaves work 0 with the cut the run made, also when the
// work has no file of its own (its standard-stock file holds the uncut shape).
TEST_F(SafeMonitorRecordTest, AnEntryWhoseSnapshotDoesNotLoadKeepsTheCut) {
    ASSERT_EQ(StartRecording(5, 1), 0);
    RunProgram();
    guiSafeMon_UnLink();
    const double cut = Volume(0);
    ASSERT_LT(cut, m_uncut - 1000);
    const std::wstring former = GetKernelPath(4, 0);
    ASSERT_EQ(guiCheckStdWrk(former.c_str()), 1);
    safemoninfo* entry = EntryAt(1);
    ASSERT_NE(entry, nullptr);
    std::ofstream(Snapshot("B", 1), std::ios::binary | std::ios::trunc) << "no stock in here";
    EXPECT_EQ(guiSafeMon_LoadFiles(entry), 1);
    EXPECT_EQ(GetKernelPath(4, 0), former);
    EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
    EXPECT_EQ(guiIsModifiedStock(0), 1);
}

// While recording runs a second start is refused; without a program or folder nothing starts.
TEST_F(SafeMonitorRecordTest, RecordingStartsOnceAndOnlyWithAProgramAndAFolder) {
    ASSERT_EQ(StartRecording(2, 4), 0);
    EXPECT_EQ(StartRecording(2, 4), 1);
    EXPECT_EQ(SafeMonRecordMode(), 2) << "the running record stays";
    guiSafeMon_UnLink();
    CNcDataManager::GetInstance().Initialize();
    EXPECT_EQ(StartRecording(2, 4), 1);
    EXPECT_EQ(SafeMonRecordMode(), 0);
}

// Bar and box jigs build their models in their load, so a batch sees sizes that give no model.
TEST_F(WorkEndToEndTest, BatchShapeJigsBuildTheirModelsAndFailOnSizesThatGiveNone) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool bar;
        double a, b, c;
        const wchar_t* word; // empty when the jig builds
    } cases[] = {
        {false, 20, 12, 60, L""},
        {true, 10, 40, 0, L""},
        {false, 0, 12, 60, L"0 12 60"},
        {false, 20, -12, 60, L"20 -12 60"},
        {false, 20, 12, nan, L"20 12 nan"},
        {true, 0, 40, 0, L"0 40"},
        {true, 10, -40, 0, L"10 -40"},
        {true, nan, 40, 0, L"nan 40"},
        {true, 1e300, 40, 0, L"1e+300 40"},
        {false, 1e300, 1e300, 1e300, L"1e+300 1e+300 1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bar ? "bar " : "box ") << c.a << " " << c.b << " " << c.c);
        const long before = CountMessages(-1990);
        const long status =
            c.bar ? guiBatchSetLoadBarJig(2, c.a, c.b, 1, qxpos{0, 200, 0}, 0, qxpos{0, 0, 0})
                  : guiBatchSetLoadBoxJig(2, c.a, c.b, c.c, 1, qxpos{0, 200, 0}, 0, qxpos{0, 0, 0});
        const tagWrkJigItem* jig = FindWorkJigItem(kKindJig, 2);
        ASSERT_NE(jig, nullptr);
        EXPECT_EQ(jig->shape.form, c.bar ? kShapeCylinder : kShapeBox);
        if (std::wstring(c.word).empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_NE(jig->shape.facets, nullptr);
            EXPECT_EQ(CountMessages(-1990), before);
            continue;
        }
        EXPECT_LT(status, 0);
        EXPECT_EQ(jig->shape.facets, nullptr);
        EXPECT_EQ(CountMessages(-1990) - before, 1);
        const NcMessageNode* last = GetLastPostedMessage();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->msg.code, -1990);
        EXPECT_EQ(std::wstring(last->msg.word), c.word);
    }
}

// The batch's stock calls tell their caller when a file could not be loaded or written; each still
// posts its message.

TEST_F(WorkEndToEndTest, BatchStockCallsReturnFailureOfTheirFiles) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring wrk = WriteFile("good.wrk", ""), stl = WriteFile("good.stl", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, wrk.c_str()), 0);
    ASSERT_EQ(WriteBoxStl(stl), 0);
    EXPECT_EQ(guiBatchSetLoadWork(0, wrk.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0);
    EXPECT_EQ(guiBatchSetLoadWorkEx(0, kShapeStl, stl.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0);
    // A file jig's model is built by its load.
    EXPECT_EQ(guiBatchSetLoadFileJig(1, kShapeJigStl, stl.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0);
    ASSERT_NE(FindWorkJigItem(kKindJig, 1), nullptr);
    EXPECT_NE(FindWorkJigItem(kKindJig, 1)->shape.facets, nullptr);
    // The kernel builds the work from its shape in the place of a file that does not load; the load
    // says so and posts -1990.
    const struct {
        const char* name;
        const char* bytes;
    } damaged[] = {{"empty", ""}, {"text", "not a stock\n"}, {"cut", "QXWRK\x01\x02"}};
    for (const auto& d : damaged) {
        const std::wstring file = WriteFile(d.name, d.bytes);
        const long before = CountMessages(-1990);
        EXPECT_LT(guiBatchSetLoadWork(0, file.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0) << d.name;
        EXPECT_LT(guiBatchSetLoadWorkEx(0, kShapeStl, file.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0)
            << d.name;
        EXPECT_LT(guiBatchSetLoadFileJig(1, kShapeJigStl, file.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0)
            << d.name;
        EXPECT_EQ(FindWorkJigItem(kKindJig, 1)->shape.facets, nullptr) << d.name;
        EXPECT_EQ(CountMessages(-1990) - before, 3) << d.name;
        // A model file that did not load leaves the next one to load as it is.
        EXPECT_EQ(guiBatchSetLoadWorkEx(0, kShapeStl, stl.c_str(), 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0}), 0)
            << d.name;
    }
    LoadBox(0, 0);
    // A restore whose copy cannot be written (a folder with a file in it stands in the way).
    const std::filesystem::path folder(GetNcKernelSettings().workFolder);
    std::filesystem::create_directories(folder / "taken.wrk");
    std::ofstream(folder / "taken.wrk" / "keep") << "x";
    const std::wstring good = (folder / "before").wstring(), taken = (folder / "taken").wstring();
    guiBatchWrkBackup();
    EXPECT_EQ(guiBatchWrkRestore(1, good.c_str(), L".wrk"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "before.wrk"));
    guiBatchWrkBackup();
    long before = CountMessages(-1991);
    EXPECT_LT(guiBatchWrkRestore(1, taken.c_str(), L".wrk"), 0);
    EXPECT_EQ(CountMessages(-1991) - before, 1);
    // A copy that fails part way (a full disk) leaves the former before-cut file whole.
    {
        std::ofstream(folder / "before.wrk", std::ios::binary | std::ios::trunc) << "former";
        guiBatchWrkBackup();
        const testsupport::FileSizeCap cap(16);
        ASSERT_TRUE(cap.Capped());
        EXPECT_LT(guiBatchWrkRestore(1, good.c_str(), L".wrk"), 0);
    }
    {
        std::ifstream in(folder / "before.wrk", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "former");
    }
    // A backup that is gone cannot be reloaded.
    for (const auto& entry : std::filesystem::directory_iterator(BackupFolder()))
        if (entry.path().filename().string().starts_with("QXwrk")) std::filesystem::remove(entry.path());
    before = CountMessages(-1990);
    EXPECT_LT(guiBatchWrkRestore(0, nullptr, nullptr), 0);
    EXPECT_EQ(CountMessages(-1990) - before, 1);
    // An after-cut save that cannot be written.
    CuttingErrorFlag() = 1;
    EXPECT_EQ(guiBatchWrkAfterCut(1, (folder / "after").wstring().c_str(), L".wrk"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "after.wrk"));
    before = CountMessages(-1991);
    EXPECT_LT(guiBatchWrkAfterCut(1, taken.c_str(), L".wrk"), 0);
    EXPECT_EQ(CountMessages(-1991) - before, 1);
    CuttingErrorFlag() = 0;
}

} // namespace

namespace {

// A work file holds its stock as it stands at its own origin (the save takes the stock back there):
// the load's position is where that origin goes. At (0, 0, -50) the box is where it was saved and the
// slot 5 mm deep takes 10 x 100 x 5; at (0, 0, 0) the box stands on Z0 to Z50, the cutter at Z-5
// passes under it and its 20 mm of flute take the lowest 15 mm: 10 x 100 x 15, three times as much.
TEST_F(WorkEndToEndTest, LoadedWorkFileStandsWhereTheLoadPutsItsOrigin) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring wrk = WriteFile("box.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, wrk.c_str()), 0);
    const double box = Volume(0);
    const struct {
        int posFlag;
        double z, removed, height;
    } cases[] = {{1, -50, 5000, 5}, {1, 0, 15000, 15}, {0, -50, 15000, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.posFlag << " z " << c.z);
        ASSERT_EQ(guiFileNewWrk(), 0);
        CoarseWork(0);
        ASSERT_EQ(guiBatchSetLoadWork(0, wrk.c_str(), c.posFlag, qxpos{0, 0, c.z}, 0, qxpos{0, 0, 0}), 0);
        ResetSimulationState();
        const double pitch = Pitch(0);
        EXPECT_NEAR(Volume(0), box, 1e-6 * box);
        Run(50);
        EXPECT_NEAR(box - Volume(0), c.removed, (10 * 100 + 2 * c.height * 100) * pitch);
    }
}

// A CUT that names no work file hands the after-cut step and the restore an empty path: with several
// works that is no licence to delete or write "1", "4", ... in the current folder.
TEST_F(WorkEndToEndTest, BatchCutWithoutAWorkFileLeavesTheCurrentFoldersFilesAlone) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    LoadBox(3, 300);
    const std::filesystem::path folder = std::filesystem::path(GetNcKernelSettings().workFolder) / "cwd";
    std::filesystem::create_directories(folder);
    for (const char* name : {"1", "4", ".wrk", "1.wrk"})
        std::ofstream(folder / name) << "user's";
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (const short error : {0, 1}) {
        CuttingErrorFlag() = error;
        guiBatchWrkBackup();
        EXPECT_EQ(guiBatchWrkRestore(1, L"", L""), 0);
        guiBatchWrkAfterCut(0, L"", L"");
        guiBatchWrkAfterCut(1, L"", L"");
        guiBatchWrkAfterCut(0, nullptr, nullptr);
    }
    CuttingErrorFlag() = 0;
    std::filesystem::current_path(was);
    for (const char* name : {"1", "4", ".wrk", "1.wrk"}) {
        std::ifstream in(folder / name, std::ios::binary);
        char text[16] = {};
        in.read(text, sizeof text - 1);
        EXPECT_STREQ(text, "user's") << name;
    }
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 4);
}

// In a batch each CUT leaves the works standing on their temporary backups; the project saved at the
// batch's close must not list those as the works' files (the next batch of the run number writes
// over them). A work file of the user's stays listed.
TEST_F(WorkEndToEndTest, BatchBackupsStayOutOfTheProjectsWorkList) {
    NcKernelSettings& settings = GetNcKernelSettings();
    const bool batch = settings.batchMode;
    const uint32_t flags = settings.simFlags17;
    settings.batchMode = true;
    settings.simFlags17 |= 0x2; // the project keeps the works' files
    SetKernelRunNumber(2);
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::wstring user = WriteFile("user.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, user.c_str()), 0);
    ASSERT_EQ(guiBatchSetLoadWork(0, user.c_str(), 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0}), 0);
    const auto listed = [] {
        wchar_t useMaster = 0, useWorks = 0;
        std::vector<std::wstring> masters, works;
        guiGetMasterModel(useMaster, masters, useWorks, works);
        return works.empty() ? std::wstring(L"(none)") : works[0];
    };
    EXPECT_EQ(listed(), user);
    // CUT: backup, the program's reset, restore, the run, the after-cut step and the closing backup.
    guiBatchWrkBackup();
    ResetSimulationState();
    ASSERT_EQ(guiBatchWrkRestore(0, nullptr, nullptr), 0);
    Run(50);
    guiBatchWrkAfterCut(0, nullptr, nullptr);
    guiBatchWrkBackup();
    const std::wstring standing = GetKernelPath(4, 0);
    EXPECT_NE(standing, user);
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::NativePath(standing)));
    EXPECT_EQ(listed(), L"");
    // A file that only looks like a backup is the user's.
    const std::wstring lookalike = WriteFile("QXwrk2_0.wrk", "");
    ASSERT_EQ(guiFileSaveWrk(0, -1, lookalike.c_str()), 0);
    ASSERT_EQ(guiBatchSetLoadWork(0, lookalike.c_str(), 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0}), 0);
    EXPECT_EQ(listed(), lookalike);
    settings.batchMode = batch;
    settings.simFlags17 = flags;
}

// The before- and after-cut files of a batch CUT are kept only after a run that met an interference:
// the before-cut copy the restore made stays, or the after-cut save writes the cut stock; after a run
// that only removed material neither file is left.
TEST_F(WorkEndToEndTest, BatchCutFilesAreKeptOnlyAfterAnInterference) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path folder(GetNcKernelSettings().workFolder);
    const std::wstring stem = (folder / "job_a").wstring();
    const std::filesystem::path file = folder / "job_a.wrk";
    const struct {
        long save;
        short error;
        bool kept, cutStock;
    } cases[] = {{0, 0, false, false}, {0, 1, true, false}, {1, 0, false, false}, {1, 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "save " << c.save << " error " << c.error);
        ASSERT_EQ(guiFileNewWrk(), 0);
        LoadBox(0, 0);
        const double uncut = Volume(0);
        guiBatchWrkBackup();
        ResetSimulationState();
        ASSERT_EQ(guiBatchWrkRestore(1, stem.c_str(), L".wrk"), 0);
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        Run(50);
        CuttingErrorFlag() = c.error;
        EXPECT_EQ(guiBatchWrkAfterCut(c.save, stem.c_str(), L".wrk"), 0);
        CuttingErrorFlag() = 0;
        ASSERT_EQ(std::filesystem::exists(file), c.kept);
        if (!c.kept) continue;
        // The kept file holds the stock before the cut, or the cut stock.
        const double cut = Volume(0);
        ASSERT_EQ(guiFileNewWrk(), 0);
        CoarseWork(0);
        ASSERT_EQ(guiBatchSetLoadWork(0, file.wstring().c_str(), 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0}), 0);
        EXPECT_NEAR(Volume(0), c.cutStock ? cut : uncut, 1e-6 * uncut);
        std::filesystem::remove(file);
    }
}

// A CUT's work file that names a folder: the after-cut step deletes work files, never the folder
// (an empty one would otherwise go with the file's deletion).
TEST_F(WorkEndToEndTest, BatchCutFileThatNamesAFolderLeavesTheFolder) {
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const std::filesystem::path folder =
        std::filesystem::path(GetNcKernelSettings().workFolder) / "taken.wrk";
    for (const long save : {0L, 1L}) {
        std::filesystem::create_directories(folder);
        guiBatchWrkBackup();
        guiBatchWrkRestore(0, nullptr, nullptr);
        Run(50);
        CuttingErrorFlag() = 0;
        guiBatchWrkAfterCut(save, (folder.parent_path() / "taken").wstring().c_str(), L".wrk");
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << save;
    }
}

// In a batch the temporary copy of a model comparison or a stock edit becomes the work's file for a
// while; when the copy is thrown away (or brought back) the work names its own file again, so that
// the next reset rebuilds the cut stock and not the work's shape from a file that is gone.
TEST_F(WorkEndToEndTest, BatchWorkKeepsItsFileAcrossATemporaryEditCopy) {
    NcKernelSettings& settings = GetNcKernelSettings();
    const bool batch = settings.batchMode;
    settings.batchMode = true;
    Configure(1, false);
    CreateWorkJigList(0);
    LoadBox(0, 0);
    const double pitch = Pitch(0);
    Run(50);
    guiBatchWrkBackup(); // a CUT's end: the work stands on its backup
    const std::wstring own = GetKernelPath(4, 0);
    const double cut = Volume(0);
    ASSERT_NEAR(cut, 495000, BoxTolerance(pitch));
    for (const bool thrownAway : {true, false}) {
        SCOPED_TRACE(thrownAway ? "copy thrown away" : "copy brought back");
        const long failures = CountMessages(-3909);
        ASSERT_EQ(SaveTmpWorkEditFile(0, 1), 0);
        if (thrownAway)
            DeleteTmpWorkEditFile();
        else
            EXPECT_EQ(RestoreWorkFromTmpEdit(), 0);
        EXPECT_EQ(GetKernelPath(4, 0), own);
        ResetSimulationState();
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        EXPECT_EQ(CountMessages(-3909), failures);
    }
    settings.batchMode = batch;
}

} // namespace
