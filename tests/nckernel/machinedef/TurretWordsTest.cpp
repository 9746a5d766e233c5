// The turret T words of a lathe run through the interpreter: the word's packed numbers mount the
// tool, pick its lathe offset (in force on the next move) and turn the tool where the word says.
#include "../cycles/LatheTestKernel.h"

#include "machmodel/machmodel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/TurretTools.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/workactions/MachineModel.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Two outer turning tools and their offsets: P entries give the tip, then X, Z, nose radius, Y
// geometry and the four wear values. X geometry is a diameter on this machine.
constexpr const char* kTools =
    "T1  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4 #rough\r\n"
    "T2  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.8 #finish\r\n"
    "P1  3 2.0 3.0 0.4 0.0 0.0 0.0 0.05 0.0\r\n"
    "P2  3 -4.0 1.5 0.8 0.0 0.0 0.0 0.0 0.0\r\n"
    "P3  3 0.0 0.0 1.2 0.0 0.0 0.0 0.0 0.0\r\n";

// Records 1621 of a turned tool (its slot 7 holds 90); the tool change's own state record holds 0.
std::vector<std::vector<double>> g_stateRecords;

class TurretWordsTest : public LatheKernelTest {
protected:
    void SetUp() override {
        LatheKernelTest::SetUp();
        g_stateRecords.clear();
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        UnloadMachineModel();
        LatheKernelTest::TearDown();
    }
    const wchar_t* MachineFile() const override { return SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"; }

    // The sample lathe with its T word bound to `keyword` (with options) and a tool-change time;
    // the T address takes eight digits and three decimals.
    void UseTurret(const std::string& keyword, const std::string& options = "", const std::string& extra = "") {
        std::string machine = ReadBytes(MachineFile());
        const std::pair<std::string, std::string> lines[] = {
            {"TURRET_Ttthh    T", keyword + " T " + options + "\nTOOLCHANGE_TIME 2.0\n" + extra},
            {"T4.0", "T8.3B5.3"},
        };
        for (const auto& [from, to] : lines) {
            const size_t at = machine.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            machine.replace(at, from.size(), to);
        }
        samplemill::TearDown();
        ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("turret.mch", machine)), 0);
        UseRecords();
    }
    void UseRecords() {
        SetMotionRecordConsumer([](int kind, int motionKind, int pathClass) {
            const MotionBuffer& b = GetMotionBuffer();
            const int count = static_cast<int>(b.write - b.read) - 1;
            if (kind == 16 && count == 21 && b.values[b.read + 6] == 90.0) g_stateRecords.emplace_back(b.values.data() + b.read, b.values.data() + b.read + 21);
            lathetest::KeepLatheRecords(kind, motionKind, pathClass);
        });
    }
    void LoadTools() { ASSERT_EQ(LoadToolFile(0, WriteFile("lathe.tol", kTools).c_str(), false), 0); }
    void RunProgram(const std::string& program) {
        g_stateRecords.clear();
        Run(program);
    }
    static std::vector<lathetest::Record> Moves() {
        std::vector<lathetest::Record> out;
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind != 61) out.push_back(r);
        return out;
    }
    static std::wstring ToolText() { return GetMotionStatusTexts().tool; }
    static std::wstring OffsetText() { return GetMotionStatusTexts().offsetNumber; }
    static long MessagesAt(int32_t code, int32_t origin) {
        const NcMessageNode* last = GetLastPostedMessage();
        long n = 0;
        for (int32_t serial = 1; last != nullptr && serial <= last->serial; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial);
                m != nullptr && m->msg.code == code && m->msg.origin == origin)
                ++n;
        return n;
    }
};

// The sample lathe as shipped: T0101 mounts tool 1 with offset 1, whose X (a diameter, so half of
// it) and Z shift the machine position of the next move; T0202 changes to tool 2 with offset 2;
// T0200 keeps tool 2 (no second change) and cancels the offset.
TEST_F(TurretWordsTest, SampleLatheChangesToolAndOffset) {
    LoadTools();
    const struct {
        const char* program;
        int32_t tool, offset;
        long changes;
        double programmedX; // the last move's X as a radius
        double x, z;        // the machine position after it
    } cases[] = {
        {"G00 X50. Z5.\n", 0, 0, 0, 25, 25, 5},
        {"T0101\nG00 X50. Z5.\n", 1, 1, 1, 25, 25 + 1.0, 5 + 3.0},
        {"T0101\nG00 X50. Z5.\nT0202\nG00 X40. Z2.\n", 2, 2, 2, 20, 20 - 2.0, 2 + 1.5},
        {"T0202\nG00 X50. Z5.\nT0200\nG00 X40. Z2.\n", 2, 0, 1, 20, 20, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const long before = GetToolSelectionState().ToolChangeCount;
        RunProgram(c.program);
        EXPECT_EQ(GetToolSelectionState().ToolChangeCount - before, c.changes);
        EXPECT_EQ(GetToolOffsetState().HNumber, c.offset);
        if (c.tool > 0) {
            EXPECT_EQ(GetToolSelectionState().ToolNumber, c.tool);
            EXPECT_EQ(GetNcInterpreterState().mountedTool, c.tool);
            EXPECT_EQ(ToolText(), FourDigitWord(L"T", c.tool));
            EXPECT_EQ(OffsetText(), FourDigitWord(L"P", c.offset));
        }
        EXPECT_NEAR(MachinePosition()[0], c.x, 1e-9);
        EXPECT_NEAR(MachinePosition()[2], c.z, 1e-9);
        // The moves' records carry the programmed point.
        const std::vector<lathetest::Record> moves = Moves();
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves.back().at[0], c.programmedX, 1e-9);
    }
}

// The offset of T0101 gives the nose radius (with its wear) to the compensation; T0100 keeps the
// tool and cancels the offset.
TEST_F(TurretWordsTest, OffsetNumberGivesTheNoseRadius) {
    LoadTools();
    RunProgram("T0101\nG00 X50. Z5.\n");
    EXPECT_NEAR(GetLatheOffsetState().NoseRadius[0], 0.45, 1e-6);
    EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[0], 1.0, 1e-12);
    EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[2], 3.0, 1e-12);
    EXPECT_EQ(OffsetText(), L"P0001");
    RunProgram("T0101\nT0100\nG00 X50. Z5.\n");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[0], 0.0);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[2], 0.0);
    EXPECT_EQ(GetLatheOffsetState().NoseRadius[0], 0.0);
    const std::vector<lathetest::Record> moves = Moves();
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().at[0], 25.0, 1e-9);
    EXPECT_NEAR(moves.back().at[2], 5.0, 1e-9);
}

// Every tool change adds the machine's tool-change time; T0 changes nothing but the T code.
TEST_F(TurretWordsTest, ToolChangesAddTheirTime) {
    UseTurret("TURRET_Ttthh");
    LoadTools();
    const double before = GetMoveTotals().toolChangeTime;
    RunProgram("T0101\nG00 X50. Z5.\nT0202\nG00 X40. Z2.\n");
    EXPECT_NEAR(GetMoveTotals().toolChangeTime - before, 2 * 2.0, 1e-9);
    const double afterTwo = GetMoveTotals().toolChangeTime;
    RunProgram("T0202\nT0\n");
    EXPECT_NEAR(GetMoveTotals().toolChangeTime - afterTwo, 2.0, 1e-9);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 2);
    EXPECT_EQ(GetToolSelectionState().TCodeValue, 0);
    EXPECT_EQ(GetToolOffsetState().HNumber, 0);
}

// A word naming the tool already at the cutting position (T0100 to cancel its offset, T0101 to take
// it again) does not index the turret: no tool-change time, no change counted. A return to a tool
// after another one does index. The reset takes the tool off, so a second run of the same program
// gives the same totals as the first.
TEST_F(TurretWordsTest, WordForTheMountedToolDoesNotIndex) {
    UseTurret("TURRET_Ttthh");
    LoadTools();
    const struct {
        const char* program;
        long changes;
        int32_t tool, offset; // at the end
    } cases[] = {
        {"T0101\nG00 X50. Z5.\nT0100\nG00 X60.\nT0101\nG00 X50.\n", 1, 1, 1},
        {"T0101\nG00 X50. Z5.\nG00 X200. Z200. T0100\nT0202\nG00 X40. Z2.\nG00 X200. Z200. T0200\n", 2, 2, 0},
        {"T0101\nG00 X50.\nT0202\nG00 X40.\nT0101\nG00 X30.\n", 3, 1, 1},
        {"T0101\nT0101\nT0\nT0101\n", 1, 1, 1},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::string(c.program) + (run == 0 ? " first run" : " second run"));
            const double time = GetMoveTotals().toolChangeTime;
            const long count = GetToolSelectionState().ToolChangeCount;
            RunProgram(c.program);
            EXPECT_NEAR(GetMoveTotals().toolChangeTime - time, c.changes * 2.0, 1e-9);
            EXPECT_EQ(GetToolSelectionState().ToolChangeCount - count, c.changes);
            EXPECT_EQ(GetNcInterpreterState().mountedTool, c.tool);
            EXPECT_EQ(GetToolOffsetState().HNumber, c.offset);
            EXPECT_EQ(ToolText(), FourDigitWord(L"T", c.tool));
            EXPECT_EQ(OffsetText(), FourDigitWord(L"P", c.offset));
        }
    }
}

// The offset of the mounted tool still changes when the turret does not index: T0100 cancels it
// for the next move and T0101 brings it back.
TEST_F(TurretWordsTest, OffsetChangesWithoutIndexing) {
    UseTurret("TURRET_Ttthh");
    LoadTools();
    const struct {
        const char* program;
        double x, z; // the machine position after the last move
    } cases[] = {
        {"T0101\nG00 X50. Z5.\nT0100\nG00 X60. Z10.\n", 30, 10},
        {"T0101\nG00 X50. Z5.\nT0100\nG00 X60. Z10.\nT0101\nG00 X50. Z5.\n", 25 + 1.0, 5 + 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunProgram(c.program);
        EXPECT_NEAR(MachinePosition()[0], c.x, 1e-9);
        EXPECT_NEAR(MachinePosition()[2], c.z, 1e-9);
    }
}

// Each format's split, through the interpreter: tool, offset, second offset (shown in the offset
// text as /R) and the angle the tool is turned to.
TEST_F(TurretWordsTest, EachFormatSplitsItsWord) {
    struct Case {
        const char* keyword;
        const char* word;
        int32_t tool, offset;
        const wchar_t* offsetText;
        double angle; // < 0: the word turns no tool
    };
    const Case cases[] = {
        {"TURRET_Ttthh", "T0102", 1, 2, L"P0002", -1},
        {"TURRET_Ttthh", "T1213", 12, 13, L"P0013", -1},
        {"TURRET_Tth", "T12", 1, 2, L"P0002", -1},
        {"TURRET_Tth", "T93", 9, 3, L"P0003", -1},
        {"TURRET_Tnntthh", "T030102", 1, 2, L"P002/R003", -1},
        {"TURRET_Ttthhnn", "T010203", 1, 2, L"P002/R003", -1},
        {"TURRET_Tttthhh", "T2007", 2, 7, L"P0007", -1},
        {"TURRET_Tttthhh", "T1012003", 12, 3, L"P0003", -1},
        {"TURRET_Tnntt00", "T0300", 3, 3, L"P003/R003", -1},
        {"TURRET_Ttthhh_M6", "T2003", 2003, 3, L"P0003", -1},
        {"TURRET_Tttthhh.B", "T2003.15", 2, 3, L"P0003", 180},
        {"TURRET_Tttthhh.B", "T2003.5", 2, 3, L"P0003", 90},
        {"TURRET_Ttthh.B", "T0101.15", 1, 1, L"P0001", 180},
        {"TURRET_Ttthh.B", "T0101.50", 1, 1, L"P0001", 90},
        {"TURRET_Ttthh.B", "T0101.01", 1, 1, L"P0001", 90},
        {"TURRET_Ttthh.B", "T0101.20", 1, 1, L"P0001", 0},
        {"TURRET_Ttthh.B", "T0101", 1, 1, L"P0001", 0},
        {"TURRET_TnntthhB", "T030102 B90.", 1, 2, L"P002/R003", 90},
        {"TURRET_TnntthhB", "T030102", 1, 2, L"P002/R003", 0},
    };
    std::string bound;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.word);
        if (bound != c.keyword) {
            UseTurret(c.keyword);
            LoadTools();
            bound = c.keyword;
        }
        GetCoordinateState().RotaryProgramPosition[1] = -1.0;
        RunProgram(std::string("G00 X50. Z5.\n") + c.word + "\n");
        EXPECT_EQ(GetToolSelectionState().ToolNumber, c.tool);
        EXPECT_EQ(GetToolOffsetState().HNumber, c.offset);
        EXPECT_EQ(ToolText(), FourDigitWord(L"T", c.tool));
        EXPECT_EQ(OffsetText(), c.offsetText);
        if (c.angle < 0) {
            EXPECT_TRUE(g_stateRecords.empty());
            continue;
        }
        EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[1], c.angle);
        ASSERT_EQ(g_stateRecords.size(), 1u);
        // The turn is recorded at the program point: the machine stays at X25 (the radius of the
        // diameter 50) Z5, seen through the new offset (P1 X1 Z3, P2 X-2 Z1.5, P3 none).
        const double ox = c.offset == 1 ? 1.0 : c.offset == 2 ? -2.0 : 0.0;
        const double oz = c.offset == 1 ? 3.0 : c.offset == 2 ? 1.5 : 0.0;
        EXPECT_NEAR(g_stateRecords[0][0], 25.0 - ox, 1e-9);
        EXPECT_NEAR(g_stateRecords[0][2], 5.0 - oz, 1e-9);
        EXPECT_EQ(g_stateRecords[0][6], 90.0);
    }
}

// A suffixed word names the tool by its code: T1.15 is tool 115, T12.3 tool 1203.
TEST_F(TurretWordsTest, SuffixWordNamesToolByCode) {
    UseTurret("TURRET_Ttthh", "suffix");
    ASSERT_EQ(LoadToolFile(0,
                           WriteFile("suffix.tol", "T115  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S "
                                                   "12.7 0.4 #3/ ROUGH\r\n"
                                                   "P3  3 2.0 3.0 0.4 0.0 0.0 0.0 0.0 0.0\r\n")
                               .c_str(),
                           false),
              0);
    const struct {
        const char* word;
        int32_t tool, offset;
    } cases[] = {{"T1.15", 115, 3}, {"T12.3", 1203, 0}, {"T12.03", 1203, 0}, {"T12.34", 1234, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        RunProgram(std::string(c.word) + "\n");
        EXPECT_EQ(GetToolSelectionState().ToolNumber, c.tool);
        EXPECT_EQ(GetToolOffsetState().HNumber, c.offset);
    }
}

// With a tool-setting device the offset comes from the tool's comment, not the table: "$", then
// X, Y and Z fields of digits and points (at most seven characters); a sign or any other character
// spoils the field in progress and ends the values. Blanks are skipped.
TEST_F(TurretWordsTest, ToolSettingDeviceReadsTheComment) {
    UseTurret("TURRET_Ttthh", "", "TOOLEYE_FUNC ON\n");
    const struct {
        const char* comment;
        double x, y, z;
    } cases[] = {
        {"$X1.5Z-2$", 1.5, 0, 0},        {"ROUGH $x1.5 z2.25$", 1.5, 0, 2.25}, {"X9$Z1$X3", 0, 0, 1},
        {"$X1234567Z5$", 1234567, 0, 0}, {"$Y2.5", 0, 2.5, 0},                 {"no values X4", 0, 0, 0},
        {"$X1.5!Z2", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        const std::string tools = std::string("T1  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4 #") +
                                  c.comment + "\r\nP1  3 2.0 3.0 0.4 0.0 0.0 0.0 0.0 0.0\r\n";
        ASSERT_EQ(guiLoadTolFile(0, WriteFile("eye.tol", tools).c_str(), 0, false), 0);
        RunProgram("T0101\n");
        const double* v = GetLatheOffsetState().LatheToolOffsetVector;
        EXPECT_NEAR(v[0], c.x, 1e-9);
        EXPECT_NEAR(v[1], c.y, 1e-9);
        EXPECT_NEAR(v[2], c.z, 1e-9);
    }
}

// Offsets outside the table give no offset and no nose radius; a tool the list does not hold is
// still mounted (the change names it as an undefined tool).
TEST_F(TurretWordsTest, OffsetOutsideTheTableAndUnknownTool) {
    UseTurret("TURRET_Tttthhh");
    LoadTools();
    RunProgram("T1001\nT1600\nG00 X50. Z5.\n");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(GetToolOffsetState().HNumber, 600);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[0], 0.0);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[2], 0.0);
    EXPECT_EQ(GetLatheOffsetState().NoseRadius[0], 0.0);
    const std::vector<lathetest::Record> moves = Moves();
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().at[0], 25.0, 1e-9);
    EXPECT_NEAR(moves.back().at[2], 5.0, 1e-9);
    RunProgram("T9001\n");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 9);
    EXPECT_EQ(ToolText(), L"T0009");
}

// A change with the coolant on warns (-6010); with the spindle turning in turn-mill mode it warns
// again (-6011). The origin names the format's place.
TEST_F(TurretWordsTest, ToolChangeWarnings) {
    UseTurret("TURRET_Ttthh");
    LoadTools();
    RunProgram("M08\nT0101\nM09\nT0202\n");
    EXPECT_EQ(MessagesAt(-6010, 298 | (1 << 24)), 1);
    EXPECT_EQ(MessagesAt(-6011, 298 | (2 << 24)), 0);

    struct Case {
        int (*handler)(NcAddressGroup*, NcCommandDef*);
        double word;
        int32_t place, coolantIndex;
    };
    const Case cases[] = {
        {OnCmd_TURRET_Ttthh, 101, 298, 1},       {OnCmd_TURRET_Tth, 11, 299, 1},
        {OnCmd_TURRET_Tnntthh, 101, 300, 1},     {OnCmd_TURRET_Ttthhnn, 10101, 300, 3},
        {OnCmd_TURRET_Tttthhh, 1001, 301, 1},    {OnCmd_TURRET_Tnntt00, 100, 302, 1},
        {OnCmd_TURRET_Tttthhh_B, 1001, 303, 1},  {OnCmd_TURRET_Ttthh_B, 101, 303, 3},
        {OnCmd_TURRET_TnntthhB, 101, 303, 5},    {OnCmd_TURRET_Ttthhh_M6, 1001, 304, 1},
    };
    NcAddressGroup group;
    group.letter = L'T';
    NcCommandDef def;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place * 10 + c.coolantIndex);
        const int32_t coolant = c.place | (c.coolantIndex << 24), spindle = c.place | ((c.coolantIndex + 1) << 24);
        GetNcRunState().RunMode = 1201;
        GetMoveState().CoolantState = 1;
        GetMoveState().SpindleState = 2;
        GetNcInterpreterState().turnMill = true;
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'T')];
        w.setMark = 1, w.value = c.word;
        long coolantBefore = MessagesAt(-6010, coolant), spindleBefore = MessagesAt(-6011, spindle);
        ASSERT_EQ(c.handler(&group, &def), 0);
        EXPECT_EQ(MessagesAt(-6010, coolant) - coolantBefore, 1);
        EXPECT_EQ(MessagesAt(-6011, spindle) - spindleBefore, 1);
        // Coolant off, the spindle turning outside turn-mill mode: no warning.
        GetMoveState().CoolantState = 0;
        GetNcInterpreterState().turnMill = false;
        coolantBefore = MessagesAt(-6010, coolant), spindleBefore = MessagesAt(-6011, spindle);
        ASSERT_EQ(c.handler(&group, &def), 0);
        EXPECT_EQ(MessagesAt(-6010, coolant), coolantBefore);
        EXPECT_EQ(MessagesAt(-6011, spindle), spindleBefore);
        // Turn-mill with the spindle stopped: none either.
        GetNcInterpreterState().turnMill = true;
        GetMoveState().SpindleState = 0;
        ASSERT_EQ(c.handler(&group, &def), 0);
        EXPECT_EQ(MessagesAt(-6011, spindle), spindleBefore);
    }
    GetNcInterpreterState().turnMill = false;
}

// In look-ahead the words change nothing; without a tool part the M6 form keeps the mounted tool
// (T005 with tool 12 mounted is tool 12005), and CALCULATE_TOOL 180 moves the B form's tool and
// offset into the turned turret's range (from 101).
TEST_F(TurretWordsTest, DirectFormsAndLookAhead) {
    UseTurret("TURRET_Ttthh");
    LoadTools();
    NcAddressGroup group;
    group.letter = L'T';
    NcCommandDef def;
    NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'T')];
    const auto word = [&](double v) { w.setMark = 1, w.value = v; };
    ToolSelectionState& t = GetToolSelectionState();

    t.ToolNumber = 4;
    GetToolOffsetState().HNumber = 7;
    GetNcRunState().RunMode = 1204;
    const long changes = t.ToolChangeCount;
    for (auto* handler : {OnCmd_TURRET_Ttthh, OnCmd_TURRET_Ttthhh_M6, OnCmd_TURRET_Ttthh_B}) {
        word(202);
        ASSERT_EQ(handler(&group, &def), 0);
        EXPECT_EQ(t.ToolNumber, 4);
        EXPECT_EQ(GetToolOffsetState().HNumber, 7);
        EXPECT_EQ(t.ToolChangeCount, changes);
    }

    GetNcRunState().RunMode = 1201;
    t.ToolNumber = 12;
    word(5);
    ASSERT_EQ(OnCmd_TURRET_Ttthhh_M6(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 12005);
    EXPECT_EQ(GetToolOffsetState().HNumber, 5);

    GetRunControlState().toolAngleSelection = 2;
    word(30102);
    ASSERT_EQ(OnCmd_TURRET_TnntthhB(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 101);
    EXPECT_EQ(GetToolOffsetState().HNumber, 102);
    GetRunControlState().toolAngleSelection = 0;
    ASSERT_EQ(OnCmd_TURRET_TnntthhB(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 1);
    EXPECT_EQ(GetToolOffsetState().HNumber, 2);
}

// A word that turns the tool takes the block's A and B words: their slots are emptied and their
// commands do not run in this block. A word that turns nothing leaves them.
TEST_F(TurretWordsTest, TurningWordTakesTheBlocksBWord) {
    UseTurret("TURRET_Ttthh");
    LoadTools();
    NcAddressGroup* b = FindAddressGroup(L'B');
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->definitions, nullptr);
    NcAddressGroup group;
    group.letter = L'T';
    NcCommandDef def;
    GetNcRunState().RunMode = 1201;
    NcWordTable& words = GetNcWordTable();
    const struct {
        int (*handler)(NcAddressGroup*, NcCommandDef*);
        double word;
        bool takesB;
    } cases[] = {{OnCmd_TURRET_Ttthh, 101, false},
                 {OnCmd_TURRET_Ttthh_B, 101.15, true},
                 {OnCmd_TURRET_Tttthhh_B, 1001.5, true},
                 {OnCmd_TURRET_TnntthhB, 101, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        words.slots[NcWordSlotIndex(L'T')].setMark = 1, words.slots[NcWordSlotIndex(L'T')].value = c.word;
        words.slots[NcWordSlotIndex(L'B')].setMark = 1, words.slots[NcWordSlotIndex(L'B')].value = 45.0;
        b->definitions->blockMark = 1;
        ASSERT_EQ(c.handler(&group, &def), 0);
        EXPECT_EQ(words.slots[NcWordSlotIndex(L'B')].setMark, c.takesB ? 0 : 1);
        EXPECT_EQ(b->definitions->blockMark, c.takesB ? 0 : 1);
    }
    // The B form turns by its B word: 45 degrees.
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[1], 45.0);
    b->definitions->blockMark = 0;
}

} // namespace

namespace {

// The sample lathe as shipped compensates the nose radius of the row its T word names: T0303 (nose
// radius 1.2, tip 3) then G42 on a pass towards the chuck at diameter 40 runs the nose centre 1.2
// above the radius 20, and G40 takes it off again.
TEST_F(TurretWordsTest, SampleLatheCompensatesTheNoseRadiusOfTheTurretRow) {
    LoadTools();
    UseRecords();
    RunProgram("G18 T0303\nG00 X50. Z5.\nG42 G01 X40. Z0 F0.1\nZ-20.\nG40 G00 X60. Z10.\nM30\n");
    std::vector<lathetest::Record> cuts;
    for (const lathetest::Record& r : Moves())
        if (r.kind == 3) cuts.push_back(r);
    // The start-up ends on the offset point of the pass's start (X as a radius), the pass runs
    // 1.2 above radius 20, the cancel leaves it to the programmed point.
    // The tool file keeps the radius in single precision.
    ASSERT_EQ(cuts.size(), 2u);
    const double want[2][3] = {{21.2, 0, 0}, {21.2, 0, -20}};
    for (size_t i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(cuts[i].at[k], want[i][k], 1e-6) << "cut " << i << " axis " << k;
    const std::vector<lathetest::Record> moves = Moves();
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().at[0], 30, 1e-9);
    EXPECT_NEAR(moves.back().at[2], 10, 1e-9);
}

} // namespace

// The tool-offset change word shows its tool and offset on the status panel like the turret words.
TEST_F(TurretWordsTest, ToolOffsetChangeShowsToolAndOffset) {
    UseTurret("CHANGE_TOOL_OFFSET", "tthhnn");
    LoadTools();
    RunProgram("G00 X50. Z5.\nT010203\n");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(GetToolOffsetState().HNumber, 2);
    EXPECT_EQ(ToolText(), L"T0001");
    // The tool tip is programmed: no lookup runs, so the text has no second number.
    EXPECT_EQ(OffsetText(), L"P0002");
    RunProgram("G00 X50. Z5.\nT020100\n");
    EXPECT_EQ(ToolText(), L"T0002");
    EXPECT_EQ(OffsetText(), L"P0001");
}

// After the mount the program position is set again: the new tool records the Z it stands at
// although no move follows before the next change.
TEST_F(TurretWordsTest, ToolOffsetChangeKeepsTheNewToolsLowestZ) {
    UseTurret("CHANGE_TOOL_OFFSET", "tthhnn");
    LoadTools();
    RunProgram("G00 X50. Z-5.\nT010203\nT020100\nM30\n");
    tagToolMagazine* magazine = ToolChannelMagazine(0);
    ASSERT_NE(magazine, nullptr);
    const tagToolList* first = qxlGetToolList(magazine, 1, L'T');
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->lowestZ, MachinePosition()[2], 1e-9);
    EXPECT_LT(first->lowestZ, 0.0);
}

namespace {

// A turret of four stations 90 degrees apart about its own axis (+B); station 1 is the base point.
const std::wstring kTurretModel =
    platform::WideFromNative(std::string(SIM_TEST_DATA_DIR) + "/nckernel/guiapi/turret_lathe.msfx");

qxpos ToolCompPosition(long slot, long point) {
    qxpos at{};
    tagSLm4x4s orientation;
    EXPECT_EQ(vmlGetVmCompMchPos(slot, vmlGetSpecCompID(slot, ToolSpecCompId(0, point, kSpecTool, 0, false)),
                                 &at, &orientation),
              0);
    return at;
}

bool ToolCompActive(long slot, long point) {
    tagVmComponents c{};
    EXPECT_EQ(vmlGetVmComp(slot, vmlGetSpecCompID(slot, ToolSpecCompId(0, point, kSpecTool, 0, false)), &c),
              0);
    return c.specFlag != 0;
}

} // namespace

// On a machine model whose turret carries every station, the T word turns the turret: its station
// axis takes the station's angle back, so the new tool stands where station 1's did, and that
// station's tools are the active ones. A tool the list lacks leaves the turret where it is, with no
// station active.
TEST_F(TurretWordsTest, TurretOnTheMachineModelIndexesToTheStation) {
    // Two tools of one shape, so that either stands at the same place at the cutting position.
    constexpr const char* kStationTools =
        "T1  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4\r\n"
        "T2  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4\r\n";
    ASSERT_EQ(LoadToolFile(0, WriteFile("stations.tol", kStationTools).c_str(), false), 0);
    const long slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    ASSERT_EQ(MountTurretStations(0), 0);
    const qxpos cutting = ToolCompPosition(slot, 0);
    const struct {
        const char* program;
        double turned; // the turret's station axis
        long active;   // the set point whose tools are active, -1 none
    } cases[] = {
        {"T0202\n", -90.0, 1},
        {"T0202\nT0101\n", 0.0, 0},
        {"T0202\nT0505\n", -90.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunProgram(c.program);
        double spec[kVmSpecAxes] = {};
        ASSERT_EQ(vmlGetAllSpecAxisValue(slot, spec), 0);
        EXPECT_NEAR(spec[2], c.turned, 1e-9);
        EXPECT_NEAR(GetKernelMachineModel().targetSpec[2], c.turned, 1e-9);
        EXPECT_EQ(ToolCompActive(slot, 0), c.active == 0);
        EXPECT_EQ(ToolCompActive(slot, 1), c.active == 1);
        // The station at the cutting position carries its tool where station 1's stood.
        const long atCutting = c.turned == 0.0 ? 0 : 1;
        const qxpos at = ToolCompPosition(slot, atCutting);
        EXPECT_NEAR(at.x, cutting.x, 1e-6);
        EXPECT_NEAR(at.y, cutting.y, 1e-6);
        EXPECT_NEAR(at.z, cutting.z, 1e-6);
        const qxpos other = ToolCompPosition(slot, 1 - atCutting);
        EXPECT_GT(std::hypot(other.x - cutting.x, other.z - cutting.z), 100.0);
    }
}

// A model loaded after the turret indexed (no model was open at the T word) shows the turret at the
// channel's station, and that station's tools are the active ones also once the stations are mounted
// again (as after a change of the tool list); a channel still at no station stands at the first.
TEST_F(TurretWordsTest, ModelLoadedAfterTheIndexStandsAtTheChannelsStation) {
    constexpr const char* kStationTools =
        "T1  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4\r\n"
        "T2  0 4 LEFTBITE OUTERCUT 3 150.0 30.0 25.0 100.0 12.0 30.0 S 12.7 0.4\r\n";
    ASSERT_EQ(LoadToolFile(0, WriteFile("stations.tol", kStationTools).c_str(), false), 0);
    long slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    ASSERT_EQ(MountTurretStations(0), 0);
    const qxpos cutting = ToolCompPosition(slot, 0);
    UnloadMachineModel();
    const struct {
        const char* program; // run with no model open
        double turned;       // the turret's station axis once the model is loaded
        long active;         // the set point whose tools are active
    } cases[] = {
        {"T0202\n", -90.0, 1},
        {"T0202\nT0101\n", 0.0, 0},
        {"G00 X50. Z5.\n", 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunProgram(c.program);
        slot = LoadMachineModel(kTurretModel.c_str());
        ASSERT_GE(slot, 0);
        double spec[kVmSpecAxes] = {};
        ASSERT_EQ(vmlGetAllSpecAxisValue(slot, spec), 0);
        EXPECT_NEAR(spec[2], c.turned, 1e-9);
        EXPECT_NEAR(GetKernelMachineModel().targetSpec[2], c.turned, 1e-9);
        ASSERT_EQ(MountTurretStations(0), 0);
        EXPECT_EQ(ToolCompActive(slot, 0), c.active == 0);
        EXPECT_EQ(ToolCompActive(slot, 1), c.active == 1);
        // The station at the cutting position carries its tool where station 1's stood at home.
        const qxpos at = ToolCompPosition(slot, c.active);
        EXPECT_NEAR(at.x, cutting.x, 1e-6);
        EXPECT_NEAR(at.y, cutting.y, 1e-6);
        EXPECT_NEAR(at.z, cutting.z, 1e-6);
        UnloadMachineModel();
    }
}

// A guard stands where the turret's empty fourth station is: indexing to station 2 swings station
// 1's tool into it, and the collision is posted from the turret word with both names.
TEST_F(TurretWordsTest, TurretIndexIntoAGuardIsReportedAsACollision) {
    const mlxConstLanguageTag texts[] = {{9147, L"%s - %s"}};
    Language_wingui(texts, 1);
    LoadTools();
    long slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    qxpos empty{};
    tagSLm4x4s ignored;
    ASSERT_EQ(vmlGetSetSpecPointMchPos(slot, VM_SETSPEC_TOOL, 0, 3, &empty, &ignored), 0);
    UnloadMachineModel();
    char guard[256];
    std::snprintf(guard, sizeof guard,
                  "COMP_START\nCOMP_ID 3\nPARENT_ID ROOT\nCOMP_NAME Guard\nCOMP_PRIMTYPE BOX 40 40 40\n"
                  "COMP_OFFSET %.4f %.4f %.4f\nCOLLISION_CHECK YES\nCOMP_END\n",
                  empty.x, empty.y, empty.z - 20);
    slot = LoadMachineModel(WriteFile("guarded.msfx", ReadBytes(kTurretModel) + guard).c_str());
    ASSERT_GE(slot, 0);
    ASSERT_EQ(MountTurretStations(0), 0);
    vmlSetColCheck(slot, 1);
    GetGuiSimSettings().vmColCheck = 1;
    constexpr int32_t kTurretWord = 298 | (3 << 24);
    RunProgram("T0101\n");
    EXPECT_EQ(MessagesAt(-5020, kTurretWord), 0);
    RunProgram("T0101\nT0202\n");
    EXPECT_EQ(MessagesAt(-5020, kTurretWord), 1);
    const NcMessageNode* last = GetLastPostedMessage();
    ASSERT_NE(last, nullptr);
    EXPECT_NE(std::wstring(last->msg.word).find(L"Guard"), std::wstring::npos) << last->msg.word;
    GetGuiSimSettings().vmColCheck = 0;
    Language_wingui(nullptr, 0);
}

// The head's C slot is spec axis 0 of the machine model (the axis of an index head's attachment):
// the model turns the component on it at its next move.
TEST_F(TurretWordsTest, HeadAxisSlotsAreTheModelsSpecAxes) {
    const char* kHeadModel = "MSFVER 2.0\n"
                             "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_NAME Head\nCOMP_PRIMTYPE BOX 20 10 10\n"
                             "COMP_END\n"
                             "SPAXIS_START 100\nAXIS_MOVE +C_AXIS\nAXIS_COMP 1\nSPAXIS_END\n";
    const long slot = LoadMachineModel(WriteFile("head.msfx", kHeadModel).c_str());
    ASSERT_GE(slot, 0);
    SetHeadAxisSlot(0, 30.0);
    EXPECT_EQ(GetIndexHeadState().slots[0].current, 30.0);
    MoveMachineModelAxes();
    double spec[kVmSpecAxes] = {};
    ASSERT_EQ(vmlGetAllSpecAxisValue(slot, spec), 0);
    EXPECT_NEAR(spec[0], 30.0, 1e-9);
    qxpos at{};
    tagSLm4x4s turned;
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 1, &at, &turned), 0);
    EXPECT_NEAR(std::fabs(turned.m[0][1]), 0.5, 1e-9); // sin 30
}

// A model loaded while the index head is turned (the head commands ran with no model open) shows the
// head's C and B where they stand: spec axes 0 and 1 start at the head's angles, not at 0.
TEST_F(TurretWordsTest, ModelLoadedWithTheHeadTurnedShowsItTurned) {
    const char* kHeadModel =
        "MSFVER 2.0\n"
        "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_NAME Head\nCOMP_PRIMTYPE BOX 20 10 10\n"
        "COMP_END\n"
        "COMP_START\nCOMP_ID 2\nPARENT_ID ROOT\nCOMP_NAME Arm\nCOMP_PRIMTYPE BOX 10 10 20\n"
        "COMP_END\n"
        "SPAXIS_START 100\nAXIS_MOVE +C_AXIS\nAXIS_COMP 1\nSPAXIS_END\n"
        "SPAXIS_START 101\nAXIS_MOVE +B_AXIS\nAXIS_COMP 2\nSPAXIS_END\n";
    SetHeadAxisSlot(0, 30.0);
    SetHeadAxisSlot(1, -60.0);
    const long slot = LoadMachineModel(WriteFile("head.msfx", kHeadModel).c_str());
    ASSERT_GE(slot, 0);
    double spec[kVmSpecAxes] = {};
    ASSERT_EQ(vmlGetAllSpecAxisValue(slot, spec), 0);
    EXPECT_NEAR(spec[0], 30.0, 1e-9);
    EXPECT_NEAR(spec[1], -60.0, 1e-9);
    EXPECT_NEAR(GetKernelMachineModel().targetSpec[0], 30.0, 1e-9);
    EXPECT_NEAR(GetKernelMachineModel().targetSpec[1], -60.0, 1e-9);
    qxpos at{};
    tagSLm4x4s turned;
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 1, &at, &turned), 0);
    EXPECT_NEAR(std::fabs(turned.m[0][1]), 0.5, 1e-9); // sin 30 about Z
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 2, &at, &turned), 0);
    EXPECT_NEAR(std::fabs(turned.m[0][2]), std::sqrt(3.0) / 2, 1e-9); // sin 60 about Y
    SetHeadAxisSlot(0, 0.0);
    SetHeadAxisSlot(1, 0.0);
}
