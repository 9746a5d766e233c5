// Programs on five-axis machines read from their machine file: the rotary words of each block go
// through the channel's kinematic routine into the rotary move records.

#include "KinematicsTestSupport.h"

#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/support/SampleMillKernel.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/SimulationReset.h"

#include <vector>

namespace {

struct RotaryRecord {
    std::vector<double> values;
};

std::vector<RotaryRecord>& RotaryRecords() {
    static std::vector<RotaryRecord> records;
    return records;
}

void KeepRotaryRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (kind == 16 && count == 21)
        RotaryRecords().push_back({std::vector<double>(b.values.begin() + b.read, b.values.begin() + b.read + count)});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

class KinematicProgramTest : public KinematicsTest {
protected:
    void TearDown() override {
        samplemill::TearDown();
        KinematicsTest::TearDown();
    }
    // The program run on the five-axis mill with the lines given; the rotary move records it wrote.
    std::vector<RotaryRecord> Run(const std::string& lines, const std::string& program) {
        const std::wstring machine = WriteFile("five.mch", FiveAxisMill(lines));
        EXPECT_EQ(samplemill::SetUp(0, machine), 0);
        SetMotionRecordConsumer(KeepRotaryRecords);
        RotaryRecords().clear();
        LoadText(program);
        ResetInterpreterRun();
        contexec();
        return RotaryRecords();
    }
};

struct ProgramCase {
    const char* machine;
    const char* program;
    std::vector<Vec3> travel; // A, B, C of each rotary record
};

TEST_F(KinematicProgramTest, RotaryWordsBecomeTheTravelOfTheTypesAxes) {
    const ProgramCase cases[] = {
        // A B head turned the other way by its MULTIAXIS line: every travel is negated.
        {"MULTIAXIS SPN_B 0 0 0 1 -1 1\n",
         "G90 G0 X0 Y0 Z0\nG0 B30.\nG0 B-30.\nG91 G0 B10.\nG90 G0 X10. B-20.\nM30\n",
         {{0, -30, 0}, {0, 60, 0}, {0, -10, 0}, {0, 0, 0}}},
        // A C table: the words of other rotary axes are not its motion. C 450 is where C 90 stands,
        // so it does not turn; C 0 then goes back the short way.
        {"MULTIAXIS TABLE_C\n", "G90 G0 X0 Y0 Z0\nG0 C90.\nG0 C450. A20.\nG0 C0\nM30\n",
         {{0, 0, 90}, {0, 0, 0}, {0, 0, -90}}},
        // The same C table with the C axis in the linear mode (units digit 3 of the seventh value).
        {"MULTIAXIS TABLE_C 0 0 0 1 1 1 3\n", "G90 G0 X0 Y0 Z0\nG0 C90.\nG0 C450. A20.\nG0 C0\nM30\n",
         {{0, 0, 90}, {0, 0, 360}, {0, 0, -450}}},
        // C in the directed mode: the negative way until ROTCCW_C turns it the positive way.
        {"MULTIAXIS TABLE_C 0 0 0 1 1 1 2\nROTCLW_C M201\nROTCCW_C M202\n",
         "G90 G0 X0 Y0 Z0\nG0 C270.\nM202\nG0 C90.\nG0 C100.\nM201\nG0 C90.\nM30\n",
         {{0, 0, -90}, {0, 0, 180}, {0, 0, 10}, {0, 0, -10}}},
        // An incremental C turns by its increment, beyond half a turn too.
        {"MULTIAXIS TABLE_C\n", "G90 G0 X0 Y0 Z0\nG0 C90.\nG91 G0 C270.\nG90 G0 C350.\nM30\n",
         {{0, 0, 90}, {0, 0, 270}, {0, 0, -10}}},
        // Five-axis heads and tables: each type moves its own two axes.
        {"MULTIAXIS SPN_BonC\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nG91 G0 B-40. C10.\nM30\n",
         {{0, 30, -90}, {0, -40, 10}}},
        {"MULTIAXIS TABLE_AonB\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{15, 30, 0}}},
        {"MULTIAXIS SPN_A_TBL_C 0 0 0 -1 1 1\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{-15, 0, -90}}},
        // A fixed head over two tables: the tables are the axes.
        {"MULTIAXIS SPN_A90_TBL_AonC\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{15, 0, -90}}},
        {"MULTIAXIS TGR_200\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nG91 G0 B-40.\nM30\n", {{0, 30, -90}, {0, -40, 0}}},
        // The B head over C table variants move B and C.
        {"MULTIAXIS SPN_B_M0L90_TBL_C\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{0, 30, -90}}},
        {"MULTIAXIS SPN_B90_TBL_C 0 0 0 1 -1 1\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{0, -30, -90}}},
        {"MULTIAXIS EX_SPN_B_TBL_C\n", "G90 G0 X0 Y0 Z0\nG0 B30. C-90.\nG0 C0\nM30\n", {{0, 30, -90}, {0, 0, 90}}},
        {"MULTIAXIS INGERSOLL\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{0, 30, -90}}},
        {"MULTIAXIS TABLE_C_InvZ\n", "G90 G0 X0 Y0 Z0\nG0 B10. C90.\nG0 C45.\nM30\n", {{0, 0, 90}, {0, 0, -45}}},
        {"MULTIAXIS TURRET_TBL_C\n", "G90 G0 X0 Y0 Z0\nG0 B30. C-90.\nM30\n", {{0, 0, -90}}},
        {"MULTIAXIS SPN_INDEX_TBL_YonC\n", "G90 G0 X0 Y0 Z0\nG0 B30. C-90.\nM30\n", {{0, 0, -90}}},
        {"MULTIAXIS TABLE_ConB43\n", "G90 G0 X0 Y0 Z0\nG0 A15. B30. C-90.\nM30\n", {{0, 30, -90}}},
        // The default kinematics turns all three.
        {"", "G90 G0 X0 Y0 Z0\nG0 A10. B20. C30.\nG0 A0 C-30.\nM30\n", {{10, 20, 30}, {-10, 0, -60}}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.machine);
        const std::vector<RotaryRecord> records = Run(c.machine, c.program);
        ASSERT_EQ(records.size(), c.travel.size());
        for (size_t i = 0; i < records.size(); ++i)
            ExpectVec({records[i].values[3], records[i].values[4], records[i].values[5]}, c.travel[i], 1e-9);
        samplemill::TearDown();
    }
}

TEST_F(KinematicProgramTest, MachineWithoutRotaryAxesRefusesTheWord) {
    const std::vector<RotaryRecord> records =
        Run("MULTIAXIS IGNORE_ABC\n", "G90 G0 X0 Y0 Z0\nG0 X5. B30.\nM30\n");
    EXPECT_EQ(CountMessage(-2534), 1);
    ASSERT_EQ(records.size(), 1u);
    ExpectVec({records[0].values[3], records[0].values[4], records[0].values[5]}, {0, 0, 0});
    EXPECT_EQ(records[0].values[0], 5) << "the linear part still moves";
}

} // namespace

// G68.2 tilts the working plane by Euler angles (Z, X, Z) and G53.1 turns the tool onto the plane's
// normal: the rotary positioning record carries the travel of the type's two axes.
struct TiltCase {
    const char* machine;
    const char* tilt;
    const char* feature;
    Vec3 normal; // the tilted plane's Z axis
    Vec3 travel; // A, B, C of the positioning record, worked by hand below
};

TEST_F(KinematicProgramTest, ToolFeatureTurnsTheRotaryAxesOntoTheTiltedPlanesNormal) {
    const double kCos30 = std::sqrt(3.0) / 2;
    const std::string bindings = "ROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n"
                                 "ROTTOOL_FEATURE G53.2 dir_plus\nROTTOOL_FEATURE G53.3 dir_minus\n";
    const TiltCase cases[] = {
        // Tilted 30 degrees about X: the normal is (0, -sin 30, cos 30). On this head B +30 leans the
        // tool to +X and C turns it clockwise seen from above, so -Y is B +30 with C +90 or B -30
        // with C -90 (B 330, C 270 in 0 to 360). Both travel as far from zero: the nearer rule keeps
        // the second; without strokes, "dir_plus" takes the larger angles and "dir_minus" the smaller.
        {"MULTIAXIS SPN_BonC\n", "G68.2 X0 Y0 Z0 I0 J30. K0\n", "G53.1\n", {0, -0.5, kCos30}, {0, -30, -90}},
        {"MULTIAXIS SPN_BonC\n", "G68.2 X0 Y0 Z0 I0 J30. K0\n", "G53.2\n", {0, -0.5, kCos30}, {0, -30, -90}},
        {"MULTIAXIS SPN_BonC\n", "G68.2 X0 Y0 Z0 I0 J30. K0\n", "G53.3\n", {0, -0.5, kCos30}, {0, 30, 90}},
        // First turned 90 about Z, then tilted 30 about the turned X (now Y): the normal is
        // (sin 30, 0, cos 30), which the B head reaches alone.
        {"MULTIAXIS SPN_BonC\n", "G68.2 X0 Y0 Z0 I90. J30. K0\n", "G53.1\n", {0.5, 0, kCos30}, {0, 30, 0}},
        // The inclined B head (here not inclined) over a C table answers the same by its own formula.
        {"MULTIAXIS EX_SPN_B_TBL_C\n", "G68.2 X0 Y0 Z0 I90. J30. K0\n", "G53.1\n", {0.5, 0, kCos30}, {0, 30, 0}},
        {"MULTIAXIS EX_SPN_B_TBL_C\n", "G68.2 X0 Y0 Z0 I90. J30. K0\n", "G53.2\n", {0.5, 0, kCos30}, {0, 30, 0}},
        // A C table on an A table holds the work under a fixed tool: the A table tilts the normal
        // (0, -sin 30, cos 30) back onto Z by 30 degrees about X.
        {"MULTIAXIS TABLE_ConA\n", "G68.2 X0 Y0 Z0 I0 J30. K0\n", "G53.1\n", {0, -0.5, kCos30}, {-30, 0, 0}},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(std::string(c.tilt) + c.feature);
        const std::vector<RotaryRecord> records =
            Run(c.machine + bindings, std::string("G90 G0 X0 Y0 Z0\n") + c.tilt + c.feature + "M30\n");
        EXPECT_EQ(CountMessage(-2088), 0) << "the direction was reachable";
        const double* frame = CurrentChannelState().tiltToolDirection;
        ExpectVec({frame[0], frame[1], frame[2]}, c.normal, 1e-12);
        ASSERT_EQ(records.size(), 1u);
        const Vec3 travel = {records[0].values[3], records[0].values[4], records[0].values[5]};
        ExpectVec(travel, c.travel, 1e-9);
        // Set to those angles, the machine points the tool along the plane's normal: a head turns the
        // tool onto the normal, a table carries the normal onto the fixed tool's Z.
        AskAbc(KREQ_SET_AXES, travel[0], travel[1], travel[2]);
        if (std::string(c.machine).find("TABLE") != std::string::npos) {
            double n[3] = {c.normal[0], c.normal[1], c.normal[2]};
            ExpectVec(Ask(KREQ_TABLE_VECTOR, &travel[0], &travel[1], &travel[2], n), {0, 0, 1}, 1e-9);
        } else {
            ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), c.normal, 1e-9);
        }
        samplemill::TearDown();
    }
}

// A second tilt is solved from where the first left the head. After B -30 C -90 (B 330, C 270) the
// normal (0, sin 30, cos 30) is B +30 with C -90 or B -30 with C +90: the first keeps C (travel B +60,
// C 0), the second would swing C half a turn; the nearer rule weighs C's travel first.
TEST_F(KinematicProgramTest, SecondToolFeatureTravelsFromTheFirstsAngles) {
    const std::vector<RotaryRecord> records =
        Run("MULTIAXIS SPN_BonC\nROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n",
            "G90 G0 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J30. K0\nG53.1\nG69\nG68.2 X0 Y0 Z0 I0 J-30. K0\nG53.1\nM30\n");
    EXPECT_EQ(CountMessage(-2088), 0);
    ASSERT_EQ(records.size(), 2u);
    ExpectVec({records[0].values[3], records[0].values[4], records[0].values[5]}, {0, -30, -90}, 1e-9);
    ExpectVec({records[1].values[3], records[1].values[4], records[1].values[5]}, {0, 60, 0}, 1e-9);
    // The programmed angles are where the turns took the head; a rotary word goes on from there.
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[1], 30, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], -90, 1e-9);
}

// A single head standing at 350 turns onto a normal that needs 10 the short way: +20, not -340.
TEST_F(KinematicProgramTest, ToolFeatureOfASingleHeadTravelsFromWhereItStands) {
    const struct {
        const char* machine;
        const char* start;
        const char* tilt;
        Vec3 travel;
    } cases[] = {
        {"MULTIAXIS SPN_A\n", "G0 A350.\n", "G68.2 X0 Y0 Z0 I0 J10. K0\n", {20, 0, 0}},
        {"MULTIAXIS SPN_B\n", "G0 B350.\n", "G68.2 X0 Y0 Z0 I90. J10. K0\n", {0, 20, 0}},
        {"MULTIAXIS SPN_B\n", "G0 B200.\n", "G68.2 X0 Y0 Z0 I90. J10. K0\n", {0, 170, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + c.start);
        const std::vector<RotaryRecord> records =
            Run(std::string(c.machine) + "ROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n",
                std::string("G90 G0 X0 Y0 Z0\n") + c.start + c.tilt + "G53.1\nM30\n");
        EXPECT_EQ(CountMessage(-2088), 0);
        ASSERT_EQ(records.size(), 2u);
        ExpectVec({records[1].values[3], records[1].values[4], records[1].values[5]}, c.travel, 1e-9);
        samplemill::TearDown();
    }
}

// The inclined B table turned onto a tilted plane's normal by G53.1 (and its plus and minus forms):
// whatever the direction signs of the MULTIAXIS line, the travels of the record, set on the tables,
// carry the tool axis onto the normal.
TEST_F(KinematicProgramTest, ToolFeatureOnTheInclinedTableHonoursTheDirectionSigns) {
    const std::string bindings = "ROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n"
                                 "ROTTOOL_FEATURE G53.2 dir_plus\nROTTOOL_FEATURE G53.3 dir_minus\n";
    for (const char* signs : {"", " 0 0 0 1 -1 1", " 0 0 0 1 1 -1", " 0 0 0 1 -1 -1"}) {
        for (const char* feature : {"G53.1\n", "G53.2\n", "G53.3\n"}) {
            SCOPED_TRACE(std::string(signs) + " " + feature);
            const std::vector<RotaryRecord> records =
                Run(std::string("MULTIAXIS TABLE_ConB43") + signs + "\n" + bindings,
                    std::string("G90 G0 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I20. J30. K0\n") + feature + "M30\n");
            EXPECT_EQ(CountMessage(-2095), 0);
            ASSERT_EQ(records.size(), 1u);
            const Vec3 travel = {records[0].values[3], records[0].values[4], records[0].values[5]};
            EXPECT_GT(std::fabs(travel[1]), 1.0) << "the table leans";
            const double* normal = CurrentChannelState().tiltToolDirection;
            AskAbc(KREQ_SET_AXES, travel[0], travel[1], travel[2]);
            ExpectVec(ApplyRotation(CurrentKinematicState().transform, {0, 0, 1}), {normal[0], normal[1], normal[2]},
                      1e-9);
            samplemill::TearDown();
        }
    }
}

namespace {

int g_limitedSlot = -1;

// The A axis may turn from -120 to 10 degrees; the other axes turn freely.
bool ATableStroke(int slot, RotaryStroke& stroke) {
    stroke = RotaryStroke{};
    stroke.limited = slot == g_limitedSlot;
    stroke.lower = -120.0, stroke.upper = 10.0;
    return true;
}

} // namespace

// G68.2 J-30. tilts the normal to (0, sin 30, cos 30): the A table brings it onto Z with A +30 and C
// standing, or with A -30 and C half a turn. The first is nearer, but A +30 lies beyond the table's
// stroke (going round the other way, -330, too): G53.1 takes the second, and the tool points along
// the normal all the same.
TEST_F(KinematicProgramTest, ToolFeatureKeepsTheTableWithinItsStroke) {
    const std::string lines = "MULTIAXIS TABLE_ConA\nROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n";
    const std::string program = "G90 G0 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J-30. K0\nG53.1\nM30\n";
    const std::vector<RotaryRecord> free = Run(lines, program);
    ASSERT_EQ(free.size(), 1u);
    ExpectVec({free[0].values[3], free[0].values[4], free[0].values[5]}, {30, 0, 0}, 1e-9);
    samplemill::TearDown();

    const std::wstring machine = WriteFile("five.mch", FiveAxisMill(lines));
    ASSERT_EQ(samplemill::SetUp(0, machine), 0);
    g_limitedSlot = FindChannelRotaryAxis(kRotaryAxisCodes[0]);
    ASSERT_GE(g_limitedSlot, 0);
    samplemill::TearDown();
    SetRotaryStrokeSource(ATableStroke);
    const std::vector<RotaryRecord> limited = Run(lines, program);
    SetRotaryStrokeSource(nullptr);
    ASSERT_EQ(limited.size(), 1u);
    const Vec3 travel = {limited[0].values[3], limited[0].values[4], limited[0].values[5]};
    EXPECT_NEAR(travel[0], -30, 1e-9);
    EXPECT_NEAR(std::fabs(travel[2]), 180, 1e-9);
    AskAbc(KREQ_SET_AXES, travel[0], travel[1], travel[2]);
    double n[3] = {0, 0.5, std::sqrt(3.0) / 2};
    ExpectVec(Ask(KREQ_TABLE_VECTOR, &travel[0], &travel[1], &travel[2], n), {0, 0, 1}, 1e-9);
}

// The same table with its stroke given by the machine model: the kernel takes the A axis's stroke and
// machine angle from the loaded model, with no stroke source of the caller's, and G53.1 keeps A
// within -120 to 10.
TEST_F(KinematicProgramTest, ToolFeatureKeepsTheTableWithinTheModelsStroke) {
    const std::string lines = "MULTIAXIS TABLE_ConA\nROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n";
    const std::wstring machine = WriteFile("five.mch", FiveAxisMill(lines));
    ASSERT_EQ(samplemill::SetUp(0, machine), 0);
    const int a = FindChannelRotaryAxis(kRotaryAxisCodes[0]);
    ASSERT_GE(a, 0);
    const std::string model = "MSFVER 2.0\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 10 10 10\n"
                              "COMP_END\nAXIS_START " + std::to_string(MachineModelAxisOf(a) + 1) +
                              "\nAXIS_MOVE +A_AXIS\nAXIS_COMP 1\nAXIS_LIMIT ON -120 10\nAXIS_END\n";
    ASSERT_GE(LoadMachineModel(WriteFile("five.msfx", model).c_str()), 0);
    ResetSimulationState();
    SetMotionRecordConsumer(KeepRotaryRecords);
    RotaryRecords().clear();
    LoadText("G90 G0 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J-30. K0\nG53.1\nM30\n");
    ResetInterpreterRun();
    contexec();
    UnloadMachineModel();
    const std::vector<RotaryRecord>& limited = RotaryRecords();
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_NEAR(limited[0].values[3], -30, 1e-9);
    EXPECT_NEAR(std::fabs(limited[0].values[5]), 180, 1e-9);
}
