// The coordinate commands on the sample mill (with G52 and G92 added as SELECT_WORK52 and
// SET_ORIGIN), a program run continuously from machine zero: what the motion records and the
// positions show after each coordinate change.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"

#include "nckernel/support/CoordKernelTest.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <cmath>
#include <cwchar>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

struct Snapshot {
    int code;
    std::vector<double> values;
};
std::vector<Snapshot> g_records;

void Capture(int code, const double* values, int, int) {
    g_records.push_back({code, std::vector<double>(values, values + code % 100)});
}

// Moves of the test: straight to the programmed point (absolute or incremental by the kernel's mode).
int Move(int flags) {
    if (GetNcRunState().RunMode == 1204) return 0;
    // As the kernel's move handlers do: the block's words first go through the conversion in force.
    const bool converting = GetCoordinateState().conversionMode != 0;
    if (converting) ApplyPlaneConversionToWords(0);
    const double* now = ProgramPosition();
    double p[3] = {now[0], now[1], now[2]};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L"XYZ"[i])];
        if (!w.setMark) continue;
        p[i] = GetCoordinateState().IncrementalMode ? now[i] + w.value : w.value;
        any = true;
    }
    if (any && converting) {
        PutMotionRecordTransformed(403, p, 3, 3);
        SetProgramPosition(p[0], p[1], p[2]);
    } else if (any) {
        EmitMove(flags, p[0], p[1], p[2], 0, 0, 0);
    }
    return 0;
}
int Rapid(NcAddressGroup*, NcCommandDef*) {
    return Move(0);
}
int Cut(NcAddressGroup*, NcCommandDef*) {
    return Move(kMoveLinear);
}
int Feed(NcAddressGroup* g, NcCommandDef*) {
    if (GetNcRunState().RunMode != 1204) EmitMove(kMoveFeed, g->lastValue, 0, 0, 0, 0, 0);
    return 0;
}

// Stand-ins that engage what a plane change warns about.
int EngageRadiusComp(NcAddressGroup*, NcCommandDef*) {
    RadiusCompMode() = 1421;
    return 0;
}
int EngageRotation(NcAddressGroup*, NcCommandDef*) {
    CurrentChannelState().rotationActive = 1;
    CurrentChannelState().rotationSpatial = 0;
    return 0;
}

// The handler of the letter's definition built from a command line (any value when value < 0).
void Bind(wchar_t letter, double value, NcCommandHandler handler) {
    for (NcCommandDef* d = FindAddressGroup(letter)->definitions; d; d = d->next)
        if (d->row >= 0 && (value < 0 || (d->kind == 1 && d->value == value))) d->handler = handler;
}

class MillProgramTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        GetNcProgramNaming().pnumAddress = L"O";
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf() << "SELECT_WORK52 G52\nSET_ORIGIN G92\nSET_COORDINATE G92.1\n"
             << "POLARCOORD_ON G12.1 XC\nPOLARCOORD_CANCEL G13.1\nCYLINDERCOORD G7.1\n"
             // Forms with option words the handlers refuse.
             << "POLARCOORD_ON G12.2\nCYLINDERCOORD G7.2 sideways\n"
             // G68/G69, G51/G50 and G51.1/G50.1 are the sample's own; more mirror forms.
             << "MIRROR_ON G51.2 X0\nMIRROR_CANCEL G50.2 XYZCANCEL\nMIRROR_ONOFF G51.3\nMIRROR_ONOFF G51.4 ORIGIN\n"
             // The tilted working plane by three angles.
             << "ROTATE_ON G68.2 feature\n"
             // The plane rotation by I, J, K.
             << "ROTIJK_ON G68.5\nROTIJK_CANCEL G69.5\n";
        // C words for the polar and cylindrical blocks, E for the scaling factor.
        std::string machine = text.str();
        const size_t k = machine.find("K5.4");
        ASSERT_NE(k, std::string::npos);
        machine.insert(k + 4, "C5.4E5.4");
        ResetCoordinateState();
        ASSERT_EQ(LoadMachineFile(WriteFile("mill.mch", machine).c_str()), 0);
        // The move and feed handlers are the test's; the rest are the kernel's.
        Bind(L'G', 0, Rapid);
        Bind(L'G', 1, Cut);
        Bind(L'F', -1, Feed);
        Bind(L'M', 30, OnCmd_REWIND_STOP);
        GetRunControlState().machineReady = 1; // the run's own mark of a loaded machine
        ResetWorkCoordinateTable();
        SetEntry(1, 1, 2, 3);
        SetEntry(2, 100, 50, -200);
        SetEntry(3, -100, 0, -150);
        g_records.clear();
        SetMotionRecordInterceptor(Capture);
    }
    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        LoadMachineFile(nullptr);
        NcKernelTest::TearDown();
    }
    static void SetEntry(int index, double x, double y, double z) {
        double* o = WorkCoordinateTable()[index].offset;
        o[0] = x, o[1] = y, o[2] = z;
    }
    // The program from machine zero to its end.
    void RunFromMachineZero(const char* text) {
        LoadText(text);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
    static std::vector<Snapshot> Of(int code) {
        std::vector<Snapshot> out;
        for (const Snapshot& s : g_records)
            if (s.code == code) out.push_back(s);
        return out;
    }
};

TEST_F(MillProgramTest, WorkSelectionLocalOffsetAndOriginSettingFromMachineZero) {
    RunFromMachineZero(
        "G90 G54 G00 X0 Y0 Z50.\nG55\nG52 X5. Y-5.\nG01 X0 Y0 F200\nG92 X10. Y10.\nG00 X0 Y0\nM30\n");

    // Work selection: 4601 with the entry and 4703 with the re-expressed program position.
    const std::vector<Snapshot> selections = Of(4601);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].values[0], 2);
    EXPECT_EQ(selections[1].values[0], 3);
    const std::vector<Snapshot> positions = Of(4703);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[0].values, (std::vector<double>{-101, -52, 197})); // G54 at machine zero
    EXPECT_EQ(positions[1].values, (std::vector<double>{200, 50, 0}));     // G55
    EXPECT_EQ(positions[2].values, (std::vector<double>{195, 55, 0}));     // G52 X5 Y-5
    EXPECT_EQ(positions[3].values, (std::vector<double>{10, 10, 0}));      // G92 X10 Y10

    // Every straight move in program coordinates; the machine did not move for the coordinate blocks.
    std::vector<std::vector<double>> moves;
    for (const Snapshot& s : Of(403))
        moves.push_back(s.values);
    EXPECT_EQ(moves, (std::vector<std::vector<double>>{{0, 0, 50}, {0, 0, 0}, {0, 0, 0}}));
    ASSERT_EQ(Of(6101).size(), 1u);
    EXPECT_EQ(Of(6101)[0].values[0], 200);
    const double* origin = GetCoordinateState().OriginShift;
    EXPECT_EQ(origin[0], -5);
    EXPECT_EQ(origin[1], -15);
    EXPECT_EQ(origin[2], 0);
    const double* m = MachinePosition();
    EXPECT_NEAR(m[0], -104, 1e-9);
    EXPECT_NEAR(m[1], -13, 1e-9);
    EXPECT_NEAR(m[2], -147, 1e-9);
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 0);
}

// Polar interpolation from the machine file's keywords: the C word is carried as Y, the move is cut
// into radius/angle records, and the cancel leaves X at the last radius.
TEST_F(MillProgramTest, PolarBlocksRunThroughTheConversion) {
    RunFromMachineZero("G90 G00 X20. Y0 Z0\nG12.1\nG01 X10. C10 F100\nG13.1\nM30\n");
    const std::vector<Snapshot> points = Of(1621);
    ASSERT_EQ(points.size(), 4u); // 45 degrees: trunc(45 / 15) + 1
    EXPECT_NEAR(points.back().values[0], std::sqrt(200.0), 1e-9);
    // The records carry the C travel of each piece: the turns of (20, 0) to (10, 10) in four pieces.
    const double pi = std::acos(-1.0);
    const double angles[5] = {0, std::atan2(2.5, 17.5), std::atan2(5.0, 15.0), std::atan2(7.5, 12.5), pi / 4};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(points[i].values[5], (angles[i + 1] - angles[i]) * 180 / pi, 1e-9) << i;
    EXPECT_NEAR(points[0].values[0], std::hypot(17.5, 2.5), 1e-9);
    const CoordinateState& s = GetCoordinateState();
    EXPECT_EQ(s.conversionMode, 0);
    EXPECT_NEAR(ProgramPosition()[0], std::sqrt(200.0), 1e-9);
    EXPECT_EQ(ProgramPosition()[1], 0);
    EXPECT_NEAR(s.RotaryProgramPosition[2], 45, 1e-9);
}

// The same polar program through the kernel's own move handlers.
TEST_F(MillProgramTest, PolarBlocksRunThroughTheKernelsMoveHandlers) {
    Bind(L'G', 0, OnCmd_RAPID_MOVE);
    Bind(L'G', 1, OnCmd_CUTTING_MOVE);
    RunFromMachineZero("G90 G00 X20. Y0 Z0\nG12.1\nG01 X10. C10 F100\nG13.1\nM30\n");
    const std::vector<Snapshot> points = Of(1621);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.back().values[0], std::sqrt(200.0), 1e-9);
    double turned = 0;
    for (const Snapshot& r : points)
        turned += r.values[5];
    EXPECT_NEAR(turned, 45, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 45, 1e-9);
}

// The polar plane starts at the virtual Y 0 wherever the Y axis stands: an incremental C word of
// the first move counts from there, as an absolute one does. From X20 with the Y axis at 5 or -8,
// C10. under G91 ends at (20, 10), X-10. C10. at (10, 10); program Y is the axis's own again after
// the cancel.
TEST_F(MillProgramTest, PolarFirstIncrementalMoveStartsAtTheVirtualYZero) {
    Bind(L'G', 0, OnCmd_RAPID_MOVE);
    Bind(L'G', 1, OnCmd_CUTTING_MOVE);
    const struct {
        const char* program;
        double turned, radius, y;
    } cases[] = {
        {"G90 G00 X20. Y5. Z0\nG12.1\nG91 G01 C10. F100\nG90\nG13.1\nM30\n", std::atan2(10.0, 20.0), std::hypot(20.0, 10.0), 5},
        {"G90 G00 X20. Y-8. Z0\nG12.1\nG91 G01 X-10. C10. F100\nG90\nG13.1\nM30\n", std::atan2(10.0, 10.0), std::hypot(10.0, 10.0), -8},
        {"G90 G00 X20. Y5. Z0\nG12.1\nG01 X10. C10. F100\nG13.1\nM30\n", std::atan2(10.0, 10.0), std::hypot(10.0, 10.0), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ResetCoordinateState();
        g_records.clear();
        RunFromMachineZero(c.program);
        const std::vector<Snapshot> points = Of(1621);
        ASSERT_FALSE(points.empty());
        double turned = 0;
        for (const Snapshot& r : points)
            turned += r.values[5];
        EXPECT_NEAR(turned, c.turned * 180 / std::acos(-1.0), 1e-9);
        EXPECT_NEAR(points.back().values[0], c.radius, 1e-9);
        EXPECT_NEAR(ProgramPosition()[0], c.radius, 1e-9);
        EXPECT_NEAR(ProgramPosition()[1], c.y, 1e-9);
    }
}

// G13.1 straight after G12.1 leaves the tool where it stood: with no move in between there is no
// last radius (none yet, or the one of an earlier polar run), and X stays as it was.
TEST_F(MillProgramTest, PolarCancelWithoutAMoveKeepsX) {
    const struct {
        const char* program;
        double x;
    } cases[] = {
        {"G90 G00 X20. Y0 Z0\nG12.1\nG13.1\nM30\n", 20},
        {"G90 G00 X20. Y0 Z0\nG12.1\nG01 X10. C10. F100\nG13.1\nG00 X30. Y0 Z0\nG12.1\nG13.1\nM30\n", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ResetCoordinateState();
        RunFromMachineZero(c.program);
        EXPECT_NEAR(ProgramPosition()[0], c.x, 1e-9);
        EXPECT_NEAR(MachinePosition()[0], c.x + 101, 1e-9); // G54's X offset
        EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    }
}

// Cylindrical interpolation in the ZX plane: C words are degrees on a radius-10 surface.
TEST_F(MillProgramTest, CylindricalBlocksRunThroughTheConversion) {
    RunFromMachineZero("G90 G00 X10. Y0 Z5.\nG18\nG7.1 C10\nG01 Z20. C90 F100\nG7.1 C0\nM30\n");
    const std::vector<Snapshot> points = Of(1621);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].values[5], 90, 1e-9); // the C turn
    EXPECT_EQ(points[0].values[0], 10);         // X kept while the surface unrolls
    const CoordinateState& s = GetCoordinateState();
    EXPECT_EQ(s.conversionMode, 0);
    EXPECT_EQ(ActivePlane(), 11);
    EXPECT_NEAR(s.RotaryProgramPosition[2], 90, 1e-9);
    EXPECT_EQ(ProgramPosition()[0], 10);
}

// An axial move of the unrolled surface without a C word keeps C where it is, under G91 as under
// G90; an incremental C word turns by itself. On the radius-10 cylinder after Z20. C90 (X20. C90 in
// the XY plane) the next move ends at the axial position given and the C angle shown.
TEST_F(MillProgramTest, CylindricalAxialMoveWithoutCKeepsTheAngle) {
    Bind(L'G', 0, OnCmd_RAPID_MOVE);
    Bind(L'G', 1, OnCmd_CUTTING_MOVE);
    const struct {
        const char* blocks;
        double axial, angle;
    } cases[] = {
        {"G18\nG7.1 C10\nG01 Z20. C90 F100\nG91 Z5.", 25, 90},
        {"G18\nG7.1 C10\nG01 Z20. C90 F100\nZ25.", 25, 90},
        {"G18\nG7.1 C10\nG01 Z20. C90 F100\nG91 C10.", 20, 100},
        {"G7.1 C10\nG01 X20. C90 F100\nG91 X5.", 25, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        RunFromMachineZero((std::string("G90 G00 X10. Y0 Z5.\n") + c.blocks + "\nG90\nG7.1 C0\nM30\n").c_str());
        const std::vector<Snapshot> points = Of(1621);
        ASSERT_FALSE(points.empty());
        double turned = 0;
        for (const Snapshot& r : points)
            turned += r.values[5];
        EXPECT_NEAR(points.back().values[2], c.axial, 1e-9);
        EXPECT_NEAR(turned, c.angle, 1e-9);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], c.angle, 1e-9);
    }
}

// An alarm of the polar, cylindrical and plane handlers quotes the block that raised it, in the
// message and in the log, never the block the reader has already moved on to.
TEST_F(MillProgramTest, CoordinateAlarmsQuoteTheirOwnBlock) {
    Bind(L'M', 7, EngageRadiusComp);
    Bind(L'M', 8, EngageRotation);
    Bind(L'F', -1, OnCmd_FEEDRATE); // the feed the polar check weighs
    const struct {
        long code;
        std::string program;
        const wchar_t* block;
    } cases[] = {
        {-2070, "G90 G00 X20. Y0 Z0\nG12.2\nG01 X10. F100\nM30\n", L"G12.2"},
        // Through the centre at a feed the C axis cannot follow there.
        {-2082, "G90 G00 X20. Y0 Z0\nG12.1\nG01 X-20. C0.001 F5000\nG13.1\nM30\n", L"G01 X-20. C0.001 F5000"},
        {-2081, "G90 G00 X10. Y0 Z5.\nG18\nG7.1\nG01 Z20. F100\nM30\n", L"G7.1"},
        {-2080, "G90 G00 X10. Y0 Z5.\nG18\nG7.2 C10\nG01 Z20. C90 F100\nG7.1 C0\nM30\n", L"G7.2 C10"},
        {-2023, "G90 G00 X10. Y0 Z5.\nM07\nG18 X5.\nG01 X1. F100\nM30\n", L"G18 X5."},
        {-2086, "G90 G00 X10. Y0 Z5.\nM08\nG19 Y5.\nG01 X1. F100\nM30\n", L"G19 Y5."},
    };
    const std::wstring log = WriteFile("messages.log", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ResetCoordinateState();
        ClearMessageList(0);
        SetLogFileName(log);
        RestartMessageLog();
        RunFromMachineZero(c.program.c_str());
        CloseMessageLogs();
        const NcMessageNode* alarm = nullptr;
        for (long n = 1; const NcMessageNode* m = FindMessageBySerial(n); ++n)
            if (m->msg.code == c.code) alarm = m;
        ASSERT_NE(alarm, nullptr);
        const std::wstring word = alarm->msg.word;
        EXPECT_EQ(word.rfind(c.block, 0), 0u) << word.c_str();
        // The line under the alarm's own line shows the same block.
        const std::string text = ReadBytes(log);
        const std::wstring wide(text.begin(), text.end());
        const size_t at = wide.find(L"E:" + std::to_wstring(c.code));
        ASSERT_NE(at, std::wstring::npos) << text;
        const size_t next = wide.find(L'\n', at);
        EXPECT_EQ(wide.compare(next + 1, 8 + std::wcslen(c.block), L"    ==> " + std::wstring(c.block)), 0)
            << text;
    }
    SetLogFileName(L"");
}

// Records carried out as the kernel does (so that rotation records build their frame), with the
// tool tip point (before the work offsets) at which each straight move ends.
std::vector<std::vector<double>> g_rotatedMoveEnds;
std::vector<std::vector<double>> g_machineMoveEnds; // the same ends with the work offsets
void ReplayRotatedMillRecord(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const double* v = b.values.data() + b.read;
    const int count = static_cast<int>(b.write - b.read - 1);
    g_records.push_back({kind * 100 + count, std::vector<double>(v, v + count)});
    ApplyMotionRecord(kind, motionKind, pathClass);
    if (kind != 4) return;
    double tip[3], machine[3];
    ProgramToMachinePosition(v[0], v[1], v[2], machine, tip, nullptr);
    g_rotatedMoveEnds.push_back({tip[0], tip[1], tip[2]});
    g_machineMoveEnds.push_back({machine[0], machine[1], machine[2]});
}

// G68 about (10, 10) by 30 degrees: the square's corners come out turned about the centre, an
// incremental move runs along the turned X axis, and after G69 the moves are plain again.
TEST_F(MillProgramTest, PlaneRotationTurnsTheSquareAboutItsCentre) {
    Bind(L'G', 0, OnCmd_RAPID_MOVE);
    Bind(L'G', 1, OnCmd_CUTTING_MOVE);
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayRotatedMillRecord);
    g_rotatedMoveEnds.clear();
    RunFromMachineZero("G90 G00 X10. Y10. Z0\nG68 X10. Y10. R30.\nG01 X20. Y10. F100\nY20.\nX10.\nY10.\n"
                       "G91 X10.\nG90\nG69\nG00 X20. Y10.\nM30\n");
    SetMotionRecordConsumer(nullptr);
    const double c = 10 * std::cos(30 * std::acos(-1.0) / 180), s = 10 * std::sin(30 * std::acos(-1.0) / 180);
    const std::vector<std::vector<double>> expected = {
        {10, 10, 0}, {10 + c, 10 + s, 0}, {10 + c - s, 10 + s + c, 0}, {10 - s, 10 + c, 0},
        {10, 10, 0}, {10 + c, 10 + s, 0}, {20, 10, 0},
    };
    ASSERT_EQ(g_rotatedMoveEnds.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(g_rotatedMoveEnds[i][k], expected[i][k], 1e-9) << i << " " << k;
    const std::vector<Snapshot> rotations = Of(4314);
    ASSERT_EQ(rotations.size(), 2u);
    EXPECT_EQ(rotations[0].values, (std::vector<double>{-30, 10, 10, 0, 0, 0, 0, 10, 1, 4314, 0, 0, 0, 0}));
    EXPECT_EQ(rotations[1].values[8], 0);
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
}

// The tool tip points of the straight moves of a program run with the kernel's move handlers and
// record replay.
std::vector<std::vector<double>> RunWithReplay(MillProgramTest* /*unused*/, const std::function<void()>& run) {
    Bind(L'G', 0, OnCmd_RAPID_MOVE);
    Bind(L'G', 1, OnCmd_CUTTING_MOVE);
    SetMotionRecordInterceptor(nullptr);
    SetMotionRecordConsumer(ReplayRotatedMillRecord);
    g_rotatedMoveEnds.clear();
    g_machineMoveEnds.clear();
    run();
    SetMotionRecordConsumer(nullptr);
    return g_rotatedMoveEnds;
}

void ExpectMoveEnds(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[i][k], expected[i][k], 1e-9) << i << " " << k;
}

// G51 about (10, 10) by P2000 (no point: 2000 input increments of 0.001): the square from (10, 10) to
// (20, 20) comes out doubled about the centre; G50 cancels and the next move is plain.
TEST_F(MillProgramTest, ScalingDoublesTheSquareAboutItsCentre) {
    const auto ends = RunWithReplay(this, [this] {
        RunFromMachineZero("G90 G00 X0 Y0 Z0\nG51 X10. Y10. P2000\nG01 X20. Y10. F100\nY20.\nX10.\nY10.\n"
                           "G50\nG00 X20. Y10.\nM30\n");
    });
    ExpectMoveEnds(ends, {{0, 0, 0}, {30, 10, 0}, {30, 30, 0}, {10, 30, 0}, {10, 10, 0}, {20, 10, 0}});
    const std::vector<Snapshot> scales = Of(4206);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].values, (std::vector<double>{2, 2, 2, 10, 10, 0}));
    EXPECT_EQ(scales[1].values, (std::vector<double>{-1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x40, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CurrentChannelState().scaleMatrix[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

// The factor's forms: with a point as written, E when P is absent, 1 with neither (the mode is on
// all the same); under G91 the centre is taken from the position.
TEST_F(MillProgramTest, ScalingFactorAndCentreForms) {
    const struct {
        const char* block;
        std::vector<double> record;
    } cases[] = {
        {"G51 X10. Y0 P2.", {2, 2, 2, 10, 0, 0}},
        {"G51 X10. Y0 P1500", {1.5, 1.5, 1.5, 10, 0, 0}},
        {"G51 E2.", {2, 2, 2, 20, 0, 0}},
        {"G51 Y3.", {1, 1, 1, 20, 3, 0}},
        {"G91 G51 X5.", {1, 1, 1, 25, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ResetCoordinateState();
        g_records.clear();
        RunWithReplay(this, [&] { RunFromMachineZero((std::string("G90 G00 X20. Y0 Z0\n") + c.block + "\nM30\n").c_str()); });
        const std::vector<Snapshot> scales = Of(4206);
        ASSERT_EQ(scales.size(), 1u);
        EXPECT_EQ(scales[0].values, c.record);
        EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x40, 0x40);
    }
    // (15, 5) under P2. about (10, 0) lands on (20, 10).
    ResetCoordinateState();
    const auto ends = RunWithReplay(this, [this] { RunFromMachineZero("G90 G00 X0 Y0 Z0\nG51 X10. Y0 P2.\nG01 X15. Y5. F100\nM30\n"); });
    ExpectMoveEnds(ends, {{0, 0, 0}, {20, 10, 0}});
}

// A negative factor scales through the centre, mirroring the contour: P-1. about the origin sends
// (20, 10) to (-20, -10), P-2. about (10, 0) sends it to (-10, -20); G50 then leaves it plain.
TEST_F(MillProgramTest, NegativeScaleFactorMirrorsThroughTheCentre) {
    const struct {
        const char* block;
        std::vector<double> scaled;
    } cases[] = {
        {"G51 X0 Y0 P-1.", {-20, -10, 0}},
        {"G51 X10. Y0 P-2.", {-10, -20, 0}},
        {"G51 X10. Y0 P-2000", {-10, -20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\n") + c.block + "\nG01 X20. Y10. F100\nG50\nG00 X20. Y10.\nM30\n").c_str());
        });
        ExpectMoveEnds(ends, {{0, 0, 0}, c.scaled, {20, 10, 0}});
        EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x40, 0);
    }
}

// A zero factor would leave the transform without an inverse: refused with the bad-word alarm, no
// record, the scaling off.
TEST_F(MillProgramTest, ZeroScaleFactorIsRefused) {
    for (const char* block : {"G51 X10. Y10. P0", "G51 X10. Y10. P0."}) {
        SCOPED_TRACE(block);
        ResetCoordinateState();
        ClearMessageList(0);
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\n") + block + "\nG01 X20. Y10. F100\nM30\n").c_str());
        });
        ExpectMoveEnds(ends, {{0, 0, 0}, {20, 10, 0}});
        EXPECT_TRUE(Of(4206).empty());
        EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x40, 0);
        bool alarm = false;
        for (long n = 1; const NcMessageNode* m = FindMessageBySerial(n); ++n)
            alarm = alarm || m->msg.code == -2015;
        EXPECT_TRUE(alarm);
    }
}

// G51.1 X10. mirrors X about x = 10; G50.1 X0 cancels it and the position is re-expressed where the
// mirror put the tool, so the next move starts from there.
TEST_F(MillProgramTest, MirrorReflectsXAboutItsPlaneUntilCancelled) {
    const auto ends = RunWithReplay(this, [this] {
        RunFromMachineZero("G90 G00 X0 Y0 Z0\nG51.1 X10.\nG01 X15. Y5. F100\nX30.\nG50.1 X0\nG00 X0 Y0\nM30\n");
    });
    ExpectMoveEnds(ends, {{0, 0, 0}, {5, 5, 0}, {-10, 5, 0}, {0, 0, 0}});
    const std::vector<Snapshot> mirrors = Of(4503);
    ASSERT_EQ(mirrors.size(), 2u);
    EXPECT_EQ(mirrors[0].values, (std::vector<double>{56, 10, 10}));
    EXPECT_EQ(mirrors[1].values, (std::vector<double>{-56, 0, 0}));
    const std::vector<Snapshot> positions = Of(4703);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back().values, (std::vector<double>{-10, 5, 0}));
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x07, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CurrentChannelState().mirrorMatrix[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

// The mirror commands' forms, from X20 Y0 under G17, by the records they write: the X0 toggle, the
// plane from an absolute or incremental word, the on/off form about the position or the origin (only
// the block's own words are looked at, and a zero word cancels), the cancel of all three axes.
TEST_F(MillProgramTest, MirrorCommandForms) {
    using Records = std::vector<std::vector<double>>;
    const struct {
        const char* blocks;
        Records records;
        int bits;
    } cases[] = {
        {"G51.2\nG51.2", {{56, 0, 10}, {-56, 0, 10}}, 0},
        {"G51.1 X30.", {{56, 30, 10}}, 1},
        {"G91 G51.1 X5.", {{56, 25, 10}}, 1},
        {"G51.3 X1.", {{56, 20, 10}}, 1},
        {"G51.4 X1.", {{56, 0, 10}}, 1},
        {"G51.3 Y1.\nG51.3 X1.", {{57, 0, 10}, {56, 20, 10}}, 3},
        {"G51.1 X30. Y30.\nG51.3 X0 Y1.", {{56, 30, 10}, {57, 30, 10}, {-56, 0, 0}, {-57, 0, 0}}, 0},
        {"G50.2", {{-56, 0, 0}, {-57, 0, 0}, {-58, 0, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        RunWithReplay(this, [&] { RunFromMachineZero((std::string("G90 G00 X20. Y0 Z0\n") + c.blocks + "\nM30\n").c_str()); });
        Records got;
        for (const Snapshot& r : Of(4503))
            got.push_back(r.values);
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x07, c.bits);
    }
    // About x = 30 the point x = 10 lands on x = 50.
    ResetCoordinateState();
    const auto ends = RunWithReplay(this, [this] { RunFromMachineZero("G90 G00 X20. Y0 Z0\nG51.1 X30.\nG01 X10. F100\nM30\n"); });
    ExpectMoveEnds(ends, {{20, 0, 0}, {50, 0, 0}});
}

// A run that ended with the X mirror toggled on starts the next run unmirrored: the toggle then
// switches the mirror on again (a mode bit left over the reset identity would cancel instead).
TEST_F(MillProgramTest, MirrorAndScalingDoNotOutlastTheRun) {
    ResetCoordinateState();
    RunWithReplay(this, [this] { RunFromMachineZero("G90 G00 X20. Y0 Z0\nG51.2\nG51 P2.\nM30\n"); });
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x47, 0x41);
    g_records.clear();
    const auto ends = RunWithReplay(this, [this] { RunFromMachineZero("G90 G00 X0 Y0 Z0\nG51.2\nG01 X10. F100\nM30\n"); });
    std::vector<std::vector<double>> got;
    for (const Snapshot& r : Of(4503))
        got.push_back(r.values);
    EXPECT_EQ(got, (std::vector<std::vector<double>>{{56, 0, 10}}));
    ExpectMoveEnds(ends, {{0, 0, 0}, {-10, 0, 0}});
    EXPECT_EQ(GetCoordinateState().ScaleFactor, 1.0);
}

std::vector<std::vector<double>> g_mirroredArcPoints;
void CaptureMirroredArcPoint(const double point[3], int, int, int) {
    double tip[3];
    ProgramToMachinePosition(point[0], point[1], point[2], nullptr, tip, nullptr);
    g_mirroredArcPoints.push_back({tip[0], tip[1], tip[2]});
}

// Under the mirror of X about x = 10 a G02 half circle from program (20, 0) to (30, 0) over
// (25, 5) runs from (0, 0) to (-10, 0) over (-5, 5): turning counter-clockwise at the table.
TEST_F(MillProgramTest, MirroredArcTurnsTheOtherWay) {
    g_mirroredArcPoints.clear();
    SetCuttingDispatch(CaptureMirroredArcPoint);
    RunWithReplay(this, [this] { RunFromMachineZero("G90 G00 X0 Y0 Z0\nG51.1 X10.\nG01 X20. Y0 F100\nG02 X30. Y0 R5.\nM30\n"); });
    SetCuttingDispatch(nullptr);
    ASSERT_GE(g_mirroredArcPoints.size(), 3u);
    double highest = -1e9;
    for (const auto& q : g_mirroredArcPoints) {
        EXPECT_NEAR(std::hypot(q[0] + 5, q[1]), 5, 1e-6) << q[0] << " " << q[1];
        EXPECT_GE(q[1], -1e-9);
        highest = std::max(highest, q[1]);
    }
    EXPECT_NEAR(highest, 5, 0.5);
    EXPECT_NEAR(g_mirroredArcPoints.back()[0], -10, 1e-9);
    EXPECT_NEAR(g_mirroredArcPoints.back()[1], 0, 1e-9);
    // Counter-clockwise at the table: the cross product of the first step about the centre is positive.
    const auto& a = g_mirroredArcPoints.front();
    const auto& b = g_mirroredArcPoints[1];
    EXPECT_GT((a[0] + 5) * (b[1]) - (a[1]) * (b[0] + 5), 0.0);
}

// G68 under scaling or mirror image leaves the tool where it is: a one-axis move after it keeps the
// other axis where the tool stands in the turned, scaled or mirrored frame. From the table point
// (10, 0): under P2 about (10, 0) the centre X0 Y0 stands at the table point (-10, 0), and turned 90
// degrees about it the tool stands at program (0, -10), so Y-5. runs to the program point (0, -5),
// scaled (-10, -10), turned to the table point (0, 0); under the mirror about x = 5 the centre is the
// table point (10, 0) where the tool stands, program (0, 0), so Y-5. runs to mirrored (10, -5),
// turned to the table point (15, 0).
TEST_F(MillProgramTest, RotationUnderScalingOrMirrorKeepsTheToolWhereItStands) {
    const struct {
        const char* block;
        std::vector<double> program;
        std::vector<double> end;
    } cases[] = {
        {"G51 X10. Y0 P2.", {0, -10, 0}, {0, 0, 0}},
        {"G51.1 X5.", {0, 0, 0}, {15, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X10. Y0 Z0\n") + c.block + "\nG68 X0 Y0 R90.\nG01 Y-5. F100\nM30\n").c_str());
        });
        const std::vector<Snapshot> positions = Of(4703);
        ASSERT_FALSE(positions.empty());
        const std::vector<double>& after = positions.back().values;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(after[k], c.program[k], 1e-9) << k;
        ExpectMoveEnds(ends, {{10, 0, 0}, c.end});
    }
}

// Scaling and mirror switched on or off where the tool stands: the replayed cut runs from there, so
// the cut length is the machine's travel. From X20: about (10, 0) by 2 the move to (15, 5) runs to
// (20, 10); G50 then leaves the tool there and the move to (0, 0) runs back; the mirror about x = 30,
// or about x = 0 by G51.4 X1., sends X10. to 50 or -10 from 20. Likewise a rotation by I, J, K and
// a plain origin setting.
TEST_F(MillProgramTest, ReplayedCutStartsWhereTheToolStandsAfterAFrameChange) {
    const struct {
        const char* blocks;
        double length;
    } cases[] = {
        {"G51 X10. Y0 P2.\nG01 X15. Y5. F100", std::hypot(0.0, 10.0)},
        {"G51 X10. Y0 P2.\nG01 X15. Y5. F100\nG50\nG01 X0 Y0", std::hypot(0.0, 10.0) + std::hypot(20.0, 10.0)},
        {"G51.1 X30.\nG01 X10. F100", 30.0},
        {"G51.4 X1.\nG01 X10. F100", 30.0},
        // A quarter turn by I, J, K: the tool at (20, 0) stands on the turned Y axis, and X10.
        // runs 10 across it.
        {"G68.5 I0 J0 K90.\nG01 X10. F100", 10.0},
        // The plain origin setting: X20 becomes X0, and X5. runs 5 on.
        {"G92.1 X0\nG01 X5. F100", 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        GetMoveTotals() = MoveTotals{};
        RunWithReplay(this, [&] { RunFromMachineZero((std::string("G90 G00 X20. Y0 Z0\n") + c.blocks + "\nM30\n").c_str()); });
        EXPECT_NEAR(GetMoveTotals().cuttingLength, c.length, 1e-9);
    }
}

// G68.2 under G51 or G68 leaves the tool where it is: J90. turns the plane about X, so the tool at
// table (10, 0, 20) stands at tilted (10, 20, 0) and Z0 does not move it; after G69 the incremental
// X1. runs from there (doubled under the scaling).
TEST_F(MillProgramTest, TiltedPlaneUnderScalingOrRotationKeepsTheToolWhereItStands) {
    const struct {
        const char* blocks;
        std::vector<std::vector<double>> ends;
    } cases[] = {
        {"G51 X0 Y0 Z0 P2.\nG00 X5. Y0 Z10.", {{0, 0, 0}, {10, 0, 20}, {10, 0, 20}, {12, 0, 20}}},
        {"G00 X10. Y0 Z20.\nG68 X0 Y0 R90.", {{0, 0, 0}, {10, 0, 20}, {10, 0, 20}, {11, 0, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\n") + c.blocks +
                                "\nG68.2 X0 Y0 Z0 I0 J90. K0\nG01 Z0 F100\nG69\nG91 G01 X1.\nG90\nM30\n")
                                   .c_str());
        });
        ExpectMoveEnds(ends, c.ends);
        const std::vector<Snapshot> rotations = Of(4314);
        ASSERT_FALSE(rotations.empty());
        EXPECT_EQ(rotations.back().values[8], 0);
    }
}

// Scaling and mirror image commanded before G68.2 stay in force on the tilted plane: the tilted
// frame is laid in the scaled or mirrored program coordinates. J90. turns the plane about X, so the
// tilted point (10, 5, 0) is (10, 0, 5) in the work, plus the tilted origin; P2 about (10, 0, 0)
// doubles its distance from the centre, the mirror about x = 0 negates X.
TEST_F(MillProgramTest, ScalingAndMirrorStayInForceOnTheTiltedPlane) {
    const struct {
        const char* blocks;
        std::vector<double> end;
    } cases[] = {
        {"G51 X0 Y0 Z0 P2.\nG68.2 X0 Y0 Z0 I0 J90. K0", {20, 0, 10}},
        // The tilted origin X5 is a program point: (5, 0, 0) + (10, 0, 5) = (15, 0, 5), doubled about x = 10.
        {"G51 X10. Y0 Z0 P2.\nG68.2 X5. Y0 Z0 I0 J90. K0", {20, 0, 10}},
        {"G51.1 X0\nG68.2 X0 Y0 Z0 I0 J90. K0", {-10, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\n") + c.blocks + "\nG01 X10. Y5. Z0 F100\nM30\n").c_str());
        });
        ExpectMoveEnds(ends, {{0, 0, 0}, c.end});
    }
}

// G68 while a tilted plane is in force takes its centre words as written, one or both.
TEST_F(MillProgramTest, PlaneRotationUnderATiltedPlaneTakesItsCentreWords) {
    const struct {
        const char* block;
        std::vector<double> centre;
    } cases[] = {
        {"G68 X0 Y0 R90.", {0, 0}},
        {"G68 X3. Y-4. R90.", {3, -4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ResetCoordinateState();
        g_records.clear();
        RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J90. K0\nG01 X10. Y5. F100\n") +
                                c.block + "\nM30\n").c_str());
        });
        const std::vector<Snapshot> rotations = Of(4314);
        ASSERT_EQ(rotations.size(), 2u);
        EXPECT_EQ(rotations[1].values[8], 1);
        EXPECT_NEAR(rotations[1].values[1], c.centre[0], 1e-12);
        EXPECT_NEAR(rotations[1].values[2], c.centre[1], 1e-12);
    }
}

// G68 inside a tilted plane turns the contour on that plane: J90. turns the plane about X (tilted
// (x, y, z) is (x, -z, y) in the work). The tool at tilted (10, 5, 0), the work point (10, 0, 5), is
// the centre, so the move to it keeps the tool there; X20. turned 90 degrees about it is tilted
// (10, 15, 0), the work point (10, 0, 15). After G69 the program point is the work point.
TEST_F(MillProgramTest, PlaneRotationTurnsTheContourOnTheTiltedPlane) {
    const auto ends = RunWithReplay(this, [this] {
        RunFromMachineZero("G90 G00 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J90. K0\nG01 X10. Y5. Z0 F100\nG68 X10. Y5. R90.\n"
                           "G01 X10. Y5. Z0\nX20.\nG69\nX0 Y0 Z0\nM30\n");
    });
    ExpectMoveEnds(ends, {{0, 0, 0}, {10, 0, 5}, {10, 0, 5}, {10, 0, 15}, {0, 0, 0}});
}

// A second G68.2 while one is in force is refused with 2085 and the first frame stays; its origin
// words name no move, so under modal G01 the tool stays where it is. J90. turns the plane about X:
// the tilted point (10, 5, 0) is (10, 0, 5) in the work, (20, 5, 0) is (20, 0, 5).
TEST_F(MillProgramTest, RefusedSecondTiltedPlaneLeavesTheToolAndTheFrame) {
    ClearMessageList(0);
    const auto ends = RunWithReplay(this, [this] {
        RunFromMachineZero("G90 G00 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J90. K0\nG01 X10. Y5. Z0 F100\n"
                           "G68.2 X50. Y0 Z0 I0 J-90. K0\nX20.\nM30\n");
    });
    ExpectMoveEnds(ends, {{0, 0, 0}, {10, 0, 5}, {20, 0, 5}});
    int refused = 0;
    for (long n = 1; const NcMessageNode* m = FindMessageBySerial(n); ++n)
        refused += m->msg.code == -2085;
    EXPECT_EQ(refused, 1);
}

// G50.1 leaves the tool where the mirror put it, also when another axis stays mirrored or scaling
// acts before the mirror: a one-axis move after it keeps the other axis still at the table.
TEST_F(MillProgramTest, MirrorCancelKeepsTheToolWhereItStands) {
    const struct {
        const char* blocks;
        std::vector<double> program;
        std::vector<std::vector<double>> ends;
    } cases[] = {
        // X and Y about 10: (15, 5) lands on (5, 15); Y stays mirrored, so the tool is at program (5, 5).
        {"G51.1 X10. Y10.\nG01 X15. Y5. F100\nG50.1 X0\nG01 X20.", {5, 5, 0}, {{0, 0, 0}, {5, 15, 0}, {20, 15, 0}}},
        // P2 about the origin, then X about 10: (15, 5) lands on (-10, 10), which is program (-5, 5) unmirrored.
        {"G51 X0 Y0 P2.\nG51.1 X10.\nG01 X15. Y5. F100\nG50.1 X0\nG01 Y10.", {-5, 5, 0}, {{0, 0, 0}, {-10, 10, 0}, {-10, 20, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\n") + c.blocks + "\nM30\n").c_str());
        });
        const std::vector<Snapshot> positions = Of(4703);
        ASSERT_FALSE(positions.empty());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(positions.back().values[k], c.program[k], 1e-9) << k;
        ExpectMoveEnds(ends, c.ends);
    }
}

// G50 leaves the tool where the scaling put it: (10, 5) under P2 about the origin is the table point
// (20, 10), and a Y move after the cancel, absolute or incremental, keeps X at 20.
TEST_F(MillProgramTest, ScaleCancelKeepsTheToolWhereItStands) {
    const struct {
        const char* block;
        std::vector<double> end;
    } cases[] = {
        {"G01 Y20.", {20, 20, 0}},
        {"G91 G01 Y5.", {20, 15, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\nG51 X0 Y0 P2.\nG01 X10. Y5. F100\nG50\n") + c.block +
                                "\nM30\n").c_str());
        });
        ExpectMoveEnds(ends, {{0, 0, 0}, {20, 10, 0}, c.end});
    }
}

// G52 and G92 under G68 or G51 do not move the machine: the incremental X1 after them runs from the
// machine point (111, 52, -197) of the table point (10, 0) along the turned or scaled X axis.
TEST_F(MillProgramTest, LocalOffsetAndOriginSettingUnderRotationOrScalingKeepTheMachineStill) {
    const struct {
        const char* blocks;
        std::vector<double> end;
    } cases[] = {
        {"G68 X0 Y0 R90.\nG52 X5.", {111, 53, -197}},
        {"G68 X0 Y0 R90.\nG92 X0 Y0", {111, 53, -197}},
        {"G51 X0 Y0 P2.\nG52 X5. Y3.", {113, 52, -197}},
        {"G51 X0 Y0 P2.\nG92 X0 Y0", {113, 52, -197}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X10. Y0 Z0\n") + c.blocks + "\nG91 G01 X1. F100\nM30\n").c_str());
        });
        ExpectMoveEnds(g_machineMoveEnds, {{111, 52, -197}, c.end});
    }
}

// The on/off mirror about the origin leaves the tool where it is: from the table point (10, 0) the
// mirrored tool stands at program X -10, and a Y move after it keeps X at 10 on the table; an X move
// then lands mirrored.
TEST_F(MillProgramTest, MirrorAboutTheOriginKeepsTheToolWhereItStands) {
    const auto ends = RunWithReplay(this, [this] {
        RunFromMachineZero("G90 G00 X10. Y0 Z0\nG51.4 X1.\nG01 Y5. F100\nX20.\nM30\n");
    });
    ExpectMoveEnds(ends, {{10, 0, 0}, {10, 5, 0}, {-20, 5, 0}});
}

// Scaling, mirror image and rotation together, in the chain's order (scaling first, then the mirror,
// then the rotation): P2 about (10, 0), Y mirrored about y = 5, 90 degrees about the program origin,
// which is scaled and mirrored to the table point (-10, 10). The program G02 quarter from (20, 0) to
// (10, -10) about (10, 0) comes out at the table from (-10, 50) to (-30, 30) about (-10, 30), radius
// 20, and counter-clockwise: the mirror turns it round.
TEST_F(MillProgramTest, ArcUnderScalingMirrorAndRotationTogether) {
    g_mirroredArcPoints.clear();
    SetCuttingDispatch(CaptureMirroredArcPoint);
    const auto ends = RunWithReplay(this, [this] {
        RunFromMachineZero("G90 G00 X0 Y0 Z0\nG51 X10. Y0 P2.\nG51.1 Y5.\nG68 X0 Y0 R90.\nG01 X20. Y0 F100\n"
                           "G02 X10. Y-10. I-10. J0\nM30\n");
    });
    SetCuttingDispatch(nullptr);
    ASSERT_FALSE(ends.empty());
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ends.back()[k], (std::vector<double>{-10, 50, 0})[k], 1e-9) << k;
    ASSERT_GE(g_mirroredArcPoints.size(), 3u);
    double px = 0, py = 20; // the start about the centre
    for (const auto& q : g_mirroredArcPoints) {
        const double qx = q[0] + 10, qy = q[1] - 30;
        EXPECT_NEAR(std::hypot(qx, qy), 20, 1e-6) << q[0] << " " << q[1];
        EXPECT_GT(px * qy - py * qx, 0.0) << "counter-clockwise at " << q[0] << " " << q[1];
        px = qx, py = qy;
    }
    EXPECT_NEAR(g_mirroredArcPoints.back()[0], -30, 1e-9);
    EXPECT_NEAR(g_mirroredArcPoints.back()[1], 30, 1e-9);
}

// G68's centre words under G51 are program coordinates like any other: the centre is scaled with
// the contour. Under P2 about the origin the centre X10. Y0 stands at the table point (20, 0): a move
// to it keeps the tool there, and the program point (10, 5) turned 90 degrees about it is (5, 0),
// the table point (10, 0). A single centre word takes the other coordinate from the tool's program
// position (Y0), with the same result; a centre of scaling off the origin moves all of it.
TEST_F(MillProgramTest, RotationCentreWordsAreScaledWithTheProgram) {
    const struct {
        const char* blocks;
        std::vector<std::vector<double>> ends;
    } cases[] = {
        {"G51 X0 Y0 P2.\nG68 X10. Y0 R90.", {{0, 0, 0}, {20, 0, 0}, {10, 0, 0}}},
        {"G51 X0 Y0 P2.\nG00 X3. Y0\nG68 X10. R90.", {{0, 0, 0}, {6, 0, 0}, {20, 0, 0}, {10, 0, 0}}},
        {"G51 X4. Y0 P2.\nG68 X10. Y0 R90.", {{0, 0, 0}, {16, 0, 0}, {6, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X0 Y0 Z0\n") + c.blocks + "\nG01 X10. Y0 F100\nX10. Y5.\nM30\n").c_str());
        });
        ExpectMoveEnds(ends, c.ends);
    }
}

// G68 without centre words turns about the point where the tool stands, also under scaling or
// mirror image: the programmed point of the tool maps onto itself. From the table point (10, 0):
// under P2 about the origin the tool is at program (5, 0), under the mirror of X about x = 5 at
// program (0, 0); a move to that point keeps the tool still, and a move 5 up in program Y ends turned
// about the tool.
TEST_F(MillProgramTest, RotationWithoutCentreTurnsAboutTheToolUnderScalingOrMirror) {
    const struct {
        const char* blocks;
        std::vector<std::vector<double>> ends;
    } cases[] = {
        {"G51 X0 Y0 P2.\nG68 R90.\nG01 X5. Y0 F100\nX5. Y5.", {{10, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
        {"G51.1 X5.\nG68 R90.\nG01 X0 Y0 F100\nX0 Y5.", {{10, 0, 0}, {10, 0, 0}, {5, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        ResetCoordinateState();
        g_records.clear();
        const auto ends = RunWithReplay(this, [&] {
            RunFromMachineZero((std::string("G90 G00 X10. Y0 Z0\n") + c.blocks + "\nM30\n").c_str());
        });
        ExpectMoveEnds(ends, c.ends);
    }
}

} // namespace
