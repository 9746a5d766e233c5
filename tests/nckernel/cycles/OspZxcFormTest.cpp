// The X-C coordinate conversion and the ZX-C contour-form moves of the OSP lathe, on a machine
// whose X is a radius (tests/data/nckernel/cycles/osp_xc.mch).

#include "OspLatheKernel.h"

#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/ZxcConversion.h"
#include "nckernel/interp/NcWordTable.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Full position records (the pieces of polar and cylindrical interpolation among them).
int g_zxcFullRecords = 0;

// A full position record's radius X, Z and C travel.
struct FullRecord {
    double radius, z, cTravel;
};
std::vector<FullRecord> g_zxcFull;

void CountFullRecords(int kind, int motionKind, int pathClass) {
    if (kind == 16) {
        ++g_zxcFullRecords;
        const MotionBuffer& b = GetMotionBuffer();
        if (b.write - b.read - 1 == 21)
            g_zxcFull.push_back({b.values[b.read], b.values[b.read + 2], b.values[b.read + 5]});
    }
    lathetest::KeepLatheRecords(kind, motionKind, pathClass);
}

class OspZxcFormTest : public OspLatheKernelTest {
protected:
    void SetUp() override {
        OspLatheKernelTest::SetUp();
        SetMotionRecordConsumer(CountFullRecords);
    }
    int FullRecordsOf(const std::string& program) {
        g_zxcFullRecords = 0;
        g_zxcFull.clear();
        Run(program);
        return g_zxcFullRecords;
    }

    const wchar_t* MachineFile() const override { return SIM_TEST_DATA_DIR L"/nckernel/cycles/osp_xc.mch"; }

    static int32_t LastSerial() {
        const NcMessageNode* last = GetLastPostedMessage();
        return last != nullptr ? last->serial : 0;
    }
    static std::vector<long> CodesPostedAfter(int32_t serial) {
        std::vector<long> codes;
        for (int32_t s = serial + 1; s <= LastSerial(); ++s)
            if (const NcMessageNode* m = FindMessageBySerial(s)) codes.push_back(m->msg.code);
        return codes;
    }

    static NcWordSlot& Word(wchar_t letter) { return GetNcWordTable().slots[NcWordSlotIndex(letter)]; }
    // The block's words for a direct call: only the given letters are present.
    static void Words(std::initializer_list<std::pair<wchar_t, double>> words) {
        for (const wchar_t letter : {L'X', L'Y', L'Z', L'C'})
            Word(letter).setMark = 0;
        for (const auto& [letter, value] : words) {
            Word(letter).setMark = 1;
            Word(letter).decimalPoint = 1;
            Word(letter).flags = 0;
            Word(letter).value = value;
        }
    }
    static void ConversionOn(double offset) {
        ResetZxcConversionState();
        GetZxcConversionState().ZxcConversionOn = 1;
        GetZxcConversionState().ZxcAngleOffset = offset;
    }
};

// Cartesian X, Y to radius X and angle C (degrees in [0, 360) plus the offset), Y made absent.
TEST_F(OspZxcFormTest, CartesianToRadiusAndAngle) {
    const struct {
        double x, y, offset, radius, angle;
    } cases[] = {{10, 10, 0, std::sqrt(200.0), 45},
                 {0, -5, 0, 5, 270},
                 {-3, 0, 0, 3, 180},
                 {10, 0, 30, 10, 30},
                 {0, -5, 30, 5, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " offset " << c.offset);
        ConversionOn(c.offset);
        Words({{L'X', c.x}, {L'Y', c.y}});
        ASSERT_TRUE(ZxcFormCoordinate(nullptr, nullptr));
        EXPECT_NEAR(Word(L'X').value, c.radius, 1e-9);
        EXPECT_NEAR(Word(L'C').value, c.angle, 1e-9);
        EXPECT_NE(Word(L'C').setMark, 0);
        EXPECT_EQ(Word(L'Y').setMark, 0);
    }
    // Off: nothing converted.
    ResetZxcConversionState();
    Words({{L'X', 10}, {L'Y', 10}});
    EXPECT_FALSE(ZxcFormCoordinate(nullptr, nullptr));
    EXPECT_NEAR(Word(L'X').value, 10.0, 1e-12);
}

// The first block after the ON block needs both X and Y; the check runs once.
TEST_F(OspZxcFormTest, FirstBlockCheck) {
    ConversionOn(0);
    GetZxcConversionState().firstBlockCheckArmed = true;
    const long before = CountMessages(-2073);
    Words({{L'X', 10}});
    EXPECT_FALSE(ZxcFormCoordinate(nullptr, nullptr));
    EXPECT_EQ(CountMessages(-2073) - before, 1);
    EXPECT_NEAR(Word(L'X').value, 10.0, 1e-12);
    // The next block converts without the check; the missing Y is the last one (0).
    Words({{L'X', 10}});
    EXPECT_TRUE(ZxcFormCoordinate(nullptr, nullptr));
    EXPECT_NEAR(Word(L'C').value, 0.0, 1e-12);
}

// Under incremental mode the words add to the last converted point; the first block's check and
// the ON block refuse incremental mode.
TEST_F(OspZxcFormTest, IncrementalWords) {
    ConversionOn(0);
    GetZxcConversionState().ZxcLastXY[0] = 10;
    GetCoordinateState().IncrementalMode = 1;
    Words({{L'Y', 10}});
    EXPECT_TRUE(ZxcFormCoordinate(nullptr, nullptr));
    EXPECT_NEAR(Word(L'X').value, std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(Word(L'C').value, 45.0, 1e-9);
    EXPECT_NEAR(Word(L'Y').value, 10.0, 1e-12);
    Words({{L'X', -10}});
    EXPECT_TRUE(ZxcFormCoordinate(nullptr, nullptr));
    EXPECT_NEAR(Word(L'C').value, 90.0, 1e-9);

    GetZxcConversionState().firstBlockCheckArmed = true;
    long before = CountMessages(-2072);
    Words({{L'X', 1}, {L'Y', 1}});
    EXPECT_FALSE(ZxcFormCoordinate(nullptr, nullptr));
    EXPECT_EQ(CountMessages(-2072) - before, 1);
    ResetZxcConversionState();
    before = CountMessages(-2072);
    Words({{L'C', 0}});
    OnCmd_CONV_COODINATE_ON_OSP(nullptr, nullptr);
    EXPECT_EQ(CountMessages(-2072) - before, 1);
    EXPECT_EQ(GetZxcConversionState().ZxcConversionOn, 0);
    GetCoordinateState().IncrementalMode = 0;
}

// G137 turns the rapid move into the form's rapid move: X10. Y10. is the radius 14.142 at 45
// degrees, cut through polar interpolation; after the block the form is off again and the program
// position holds the radius and the angle. G136 gives the plain rapid move back.
TEST_F(OspZxcFormTest, ConvertedRapidMove) {
    EXPECT_GT(FullRecordsOf("G00 X20. Z0 C0\nG137 C0\nG00 X10. Y10.\nM30\n"), 2);
    EXPECT_NEAR(ProgramPosition()[0], std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 45.0, 1e-9);
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    EXPECT_EQ(GetZxcConversionState().ZxcFormActive, 0);
    EXPECT_EQ(GetZxcConversionState().ZxcConversionOn, 1);
    Run("G00 X20. Z0 C0\nG137 C0\nG00 X10. Y10.\nG136\nG00 X30.\nM30\n");
    EXPECT_NEAR(ProgramPosition()[0], 30.0, 1e-9);
    EXPECT_EQ(GetZxcConversionState().ZxcConversionOn, 0);
}

// A block of axis words only under a modal cutting move is converted too: X10. Y10. is cut through
// polar interpolation to the radius 14.142 at 45 degrees, Y staying at 0; after G136 the same block
// is a plain cut in X and Y again.
TEST_F(OspZxcFormTest, ConvertedModalCuttingMove) {
    const int plain = FullRecordsOf("G00 X20. Y0 Z0 C0\nG01 Z-1. F100.\nX10. Y10.\nM30\n");
    EXPECT_NEAR(ProgramPosition()[1], 10.0, 1e-9);
    EXPECT_GT(FullRecordsOf("G00 X20. Y0 Z0 C0\nG01 Z-1. F100.\nG137 C0\nX10. Y10.\nM30\n"), plain + 2);
    EXPECT_EQ(CountMessages(-2073), 0);
    EXPECT_NEAR(ProgramPosition()[0], std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], 0.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[2], -1.0, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 45.0, 1e-9);
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    EXPECT_EQ(GetZxcConversionState().ZxcFormActive, 0);

    Run("G00 X20. Y0 Z0 C0\nG01 Z-1. F100.\nG137 C0\nX10. Y10.\nG136\nX5. Y5.\nM30\n");
    EXPECT_NEAR(ProgramPosition()[0], 5.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], 5.0, 1e-9);
}

// Under the conversion a straight move goes through the form whether the block repeats the modal
// move or writes its own G word: G01 X10. Y10. ends where X10. Y10. under G01 does (radius 14.142
// at 45 degrees, Y at 0), as G00 X10. Y10. does for the rapid move.
TEST_F(OspZxcFormTest, ConvertedStraightMoveWithItsOwnWord) {
    const char* const blocks[] = {"X10. Y10.", "G01 X10. Y10.", "G00 X10. Y10.", "G01 X10. Y10. F50."};
    int modal = 0;
    for (const char* block : blocks) {
        SCOPED_TRACE(block);
        const std::string program =
            std::string("G00 X20. Y0 Z0 C0\nG01 Z-1. F100.\nG137 C0\n") + block + "\nM30\n";
        const long before = CountMessages(-2073);
        const int pieces = FullRecordsOf(program);
        EXPECT_GT(pieces, 2);
        // The move is cut once, in as many polar pieces as the modal block's.
        if (modal == 0) modal = pieces;
        EXPECT_EQ(pieces, modal);
        EXPECT_EQ(CountMessages(-2073) - before, 0);
        EXPECT_NEAR(ProgramPosition()[0], std::sqrt(200.0), 1e-9);
        EXPECT_NEAR(ProgramPosition()[1], 0.0, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], -1.0, 1e-9);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 45.0, 1e-9);
        EXPECT_EQ(GetZxcConversionState().ZxcFormActive, 0);
    }
    // After G136 the block with its own word is a plain cut in X and Y again.
    Run("G00 X20. Y0 Z0 C0\nG01 Z-1. F100.\nG137 C0\nX10. Y10.\nG136\nG01 X5. Y5.\nM30\n");
    EXPECT_NEAR(ProgramPosition()[0], 5.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], 5.0, 1e-9);
}

// An arc written on the end face under the conversion (G02 or G03 in the block or modal, its centre
// by I and J or by R, a full circle by its centre alone) is cut through the form like the straight
// move: every piece lies on the programmed circle and turns the programmed way, the block ends at
// its end point and the C offset of the ON block turns the whole circle. The arcs start off the
// face's X axis, where the form's plane is turned against the face. On a machine whose X is a
// diameter the end-face X is still a coordinate, the centre words too.
TEST_F(OspZxcFormTest, ConvertedArcs) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    const struct {
        const char* lead; // blocks before the arc, from X0 Y10.
        const char* blocks;
        double offset, fromX, fromY, endX, endY, centreX, centreY, sweep;
    } cases[] = {
        {"", "G03 X5. Y15. I0 J5.", 0, 0, 10, 5, 15, 0, 15, 90},
        {"", "G03 X5. Y15. R5.", 0, 0, 10, 5, 15, 0, 15, 90},
        {"", "G02 X-5. Y15. I0 J5.", 0, 0, 10, -5, 15, 0, 15, -90},
        {"", "G02 X-5. Y15. R5.", 0, 0, 10, -5, 15, 0, 15, -90},
        {"", "G03 X-5. Y15. I-5.", 30, 0, 10, -5, 15, -5, 10, 90},
        {"", "G03 X-5. Y15. R5.", 30, 0, 10, -5, 15, -5, 10, 90},
        {"", "G02 X5. Y15. I5. J0", 30, 0, 10, 5, 15, 5, 10, -90},
        {"", "G02 X-5. Y15. J5.", 350, 0, 10, -5, 15, 0, 15, -90},
        {"", "G03 X-5. Y15. R-5.", 30, 0, 10, -5, 15, 0, 15, 270},
        {"", "G03\nX5. Y15. J5.", 0, 0, 10, 5, 15, 0, 15, 90},
        {"G02 X-5. Y15. R5.\n", "G03 X-10. Y10. J-5.", 30, -5, 15, -10, 10, -5, 10, 90},
        {"", "G02 I-5.", 30, 0, 10, 0, 10, -5, 10, -360},
    };
    for (const bool diameter : {false, true}) {
        if (diameter) {
            std::string machine = ReadBytes(MachineFile());
            machine.replace(machine.find("X_AXIS          X"), 17, "DIA_X_AXIS      X");
            machine.replace(machine.find("MULTIAXIS"), 9, "LATHE     DIA\nMULTIAXIS");
            samplemill::TearDown();
            ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("osp_xc_dia.mch", machine)), 0);
            SetMotionRecordConsumer(CountFullRecords);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (diameter ? "diameter: " : "") << c.lead << c.blocks << " offset " << c.offset);
            char on[32];
            std::snprintf(on, sizeof on, "G137 C%g.\n", c.offset);
            // Radius 20 at C0.
            const std::string start = std::string(diameter ? "G00 X40." : "G00 X20.") +
                                      " Y0 Z0 C0\nG01 Z-1. F100.\n" + on + "G01 X0 Y10.\n" + c.lead;
            int32_t serial = LastSerial();
            FullRecordsOf(start + "M30\n");
            const size_t before = g_zxcFull.size();
            const std::vector<long> messages = CodesPostedAfter(serial);
            serial = LastSerial();
            FullRecordsOf(start + c.blocks + "\nM30\n");
            // The arc posts nothing of its own.
            EXPECT_EQ(CodesPostedAfter(serial), messages);
            EXPECT_GE(g_zxcFull.size(), before + 3);
            if (g_zxcFull.size() < before + 3) continue;

            // The pieces back on the end face: C less the offset is the angle of the face point; the
            // pieces carry the C travel from the arc's start.
            const double radius = std::hypot(c.centreX - c.endX, c.centreY - c.endY);
            double angle = std::atan2(c.fromY, c.fromX) / kDeg + c.offset, swept = 0.0;
            double previous = std::atan2(c.fromY - c.centreY, c.fromX - c.centreX);
            double x = c.fromX, y = c.fromY;
            for (size_t i = before; i < g_zxcFull.size(); ++i) {
                angle += g_zxcFull[i].cTravel;
                x = g_zxcFull[i].radius * std::cos((angle - c.offset) * kDeg);
                y = g_zxcFull[i].radius * std::sin((angle - c.offset) * kDeg);
                EXPECT_NEAR(std::hypot(x - c.centreX, y - c.centreY), radius, 1e-6) << "piece " << i - before;
                const double about = std::atan2(y - c.centreY, x - c.centreX);
                const double turn = std::remainder(about - previous, 360.0 * kDeg);
                // A piece turns the arc's way, and no further than the form's largest step.
                EXPECT_GE(turn * c.sweep, 0.0) << "piece " << i - before;
                EXPECT_LE(std::fabs(turn), 15 * kDeg + 1e-9) << "piece " << i - before;
                swept += turn;
                previous = about;
            }
            EXPECT_NEAR(swept / kDeg, c.sweep, 1e-6);
            EXPECT_NEAR(x, c.endX, 1e-6);
            EXPECT_NEAR(y, c.endY, 1e-6);
            EXPECT_NEAR(ProgramPosition()[0], std::hypot(c.endX, c.endY), 1e-9);
            EXPECT_NEAR(ProgramPosition()[1], 0.0, 1e-9);
            EXPECT_NEAR(ProgramPosition()[2], -1.0, 1e-9);
            const double endAngle = std::atan2(c.endY, c.endX) / kDeg + c.offset;
            EXPECT_NEAR(std::remainder(GetCoordinateState().RotaryProgramPosition[2] - endAngle, 360.0), 0.0,
                        1e-9);
            EXPECT_EQ(GetCoordinateState().conversionMode, 0);
            EXPECT_EQ(GetZxcConversionState().ZxcFormActive, 0);
        }
    }
}

// Under incremental mode every word of a converted block is a distance: X and Y from the last
// end-face point, Z from the current Z, though the form runs its move in absolute mode. The mode
// is incremental again after the block.
TEST_F(OspZxcFormTest, IncrementalBlockThroughTheForm) {
    const struct {
        const char* blocks;
        double radius, angle, z;
    } cases[] = {
        {"Y10. Z-1.", std::sqrt(200.0), 45, -2},
        {"G01 X-10. Y10. Z-1.", 10, 90, -2},
        {"G00 X-5. Y5. Z1.", std::sqrt(50.0), 45, 0},
        {"G03 X-10. Y10. J10. Z-1.", 10, 90, -2},
        {"Y10. Z-1.\nZ-1.", std::sqrt(200.0), 45, -3},
        {"G02 I-5. Z-1.", 10, 0, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        const long before = CountMessages(-2072) + CountMessages(-2073);
        FullRecordsOf(std::string("G00 X20. Y0 Z0 C0\nG01 Z-1. F100.\nG137 C0\nG01 X10. Y0\nG91\n") +
                      c.blocks + "\nM30\n");
        EXPECT_EQ(CountMessages(-2072) + CountMessages(-2073), before);
        EXPECT_NEAR(ProgramPosition()[0], c.radius, 1e-9);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], c.angle, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], c.z, 1e-9);
        EXPECT_EQ(GetCoordinateState().IncrementalMode, 1);
        EXPECT_EQ(GetZxcConversionState().ZxcFormActive, 0);
    }
    GetCoordinateState().IncrementalMode = 0;
}

// The ON block refused under incremental mode: its C word is the conversion's angle offset, not a
// move, so the C axis stays where it is (it turned by the offset before).
TEST_F(OspZxcFormTest, RefusedOnBlockTurnsNoC) {
    const long before = CountMessages(-2072);
    const int plain = FullRecordsOf("G00 X20. Y0 Z0 C0\nG91\nG90\nM30\n");
    EXPECT_EQ(FullRecordsOf("G00 X20. Y0 Z0 C0\nG91\nG137 C30.\nG90\nM30\n"), plain);
    EXPECT_EQ(CountMessages(-2072) - before, 1);
    EXPECT_EQ(GetZxcConversionState().ZxcConversionOn, 0);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 0.0, 1e-12);
    EXPECT_NEAR(ProgramPosition()[0], 20.0, 1e-12);
}

// Under cutter radius compensation the form stays on from block to block; written as distances
// the same path is cut as written as points (the blocks read ahead for the compensation are
// converted once more, and the form's absolute mode is its move's alone), and the program is still
// in incremental mode once the form has ended (with the block after the cancel).
TEST_F(OspZxcFormTest, IncrementalBlocksUnderCompensation) {
    std::string machine = ReadBytes(MachineFile());
    machine.replace(machine.find("N5.0"), 4, "D3.0N5.0");
    machine += "\nMODAL_GROUP 7  G40 G41 G42\nRADIUS_COMP_CANCEL G40\nRADIUS_COMP_LEFT G41\n"
               "RADIUS_COMP_RIGHT G42\nSET_CUTTER_DIAMETER_OFFSET D\n";
    samplemill::TearDown();
    ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("osp_xc_comp.mch", machine)), 0);
    SetMotionRecordConsumer(CountFullRecords);
    ASSERT_TRUE(SetDiameterOffset(1, false, 2.0));

    const std::string start = "G00 X20. Y0 Z0 C0\nG137 C0\nG41 G01 X10. Y0 D1 F100.\n";
    FullRecordsOf(start + "X10. Y10. Z-1.\nG03 X5. Y15. R5. Z-2.\nX0 Y15.\nG40 X0 Y20.\nG00 Z5.\nM30\n");
    const std::vector<FullRecord> points = g_zxcFull;
    ASSERT_GT(points.size(), 10u);
    const std::string incremental = start + "G91 Y10. Z-1.\nG03 X-5. Y5. R5. Z-1.\nX-5.\nG40 Y5.\nG00 Z7.\n";
    FullRecordsOf(incremental + "M30\n");
    ASSERT_EQ(g_zxcFull.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(g_zxcFull[i].radius, points[i].radius, 1e-9) << "record " << i;
        EXPECT_NEAR(g_zxcFull[i].z, points[i].z, 1e-9) << "record " << i;
        EXPECT_NEAR(g_zxcFull[i].cTravel, points[i].cTravel, 1e-9) << "record " << i;
    }
    EXPECT_NEAR(ProgramPosition()[0], 20.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[2], 5.0, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 90.0, 1e-9);
    EXPECT_EQ(GetZxcConversionState().ZxcFormActive, 0);
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 1);
    // The next distance counts from there.
    Run(incremental + "X5.\nM30\n");
    EXPECT_NEAR(ProgramPosition()[0], std::hypot(5.0, 20.0), 1e-9);
    GetCoordinateState().IncrementalMode = 0;
}

// The straight form element without X and C is a plain cutting move; with X and C it runs the form
// and ends at the radius and angle; an arc element without X and C moves nothing.
TEST_F(OspZxcFormTest, FormElements) {
    Run("G00 X20. Z0 C0\nG01 Z-5. F100.\nM30\n");
    const std::vector<lathetest::Record> plain = lathetest::Records();
    Run("G00 X20. Z0 C0\nG101 Z-5. F100.\nM30\n");
    const std::vector<lathetest::Record> form = lathetest::Records();
    ASSERT_EQ(form.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(form[i].kind, plain[i].kind) << i;
        EXPECT_EQ(form[i].at, plain[i].at) << i;
    }
    // The plain move turns C in one record; the form cuts the face in short polar pieces.
    const int straight = FullRecordsOf("G00 X20. Z0 C0\nG01 X10. C90. F100.\nM30\n");
    const int polar = FullRecordsOf("G00 X20. Z0 C0\nG101 X10. C90. F100.\nM30\n");
    EXPECT_GT(polar, straight + 2);
    EXPECT_NEAR(ProgramPosition()[0], 10.0, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 90.0, 1e-9);
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);

    const NcMessageNode* last = GetLastPostedMessage();
    const int32_t serial = last != nullptr ? last->serial : 0;
    Run("G00 X20. Z0 C0\nG102 Z-1. L5.\nM30\n");
    last = GetLastPostedMessage();
    EXPECT_EQ(last != nullptr ? last->serial : 0, serial);
    EXPECT_NEAR(ProgramPosition()[2], 0.0, 1e-9);
}

// A cylinder arc leaves cylindrical interpolation off; an option word other than inner or outer is
// the cylinder handler's message, and the arc is still cut.
TEST_F(OspZxcFormTest, CylinderArcs) {
    Run("G00 X20. Z0 C0\nG18\nG132 Z-10. C90. L20. F100.\nM30\n");
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    const long before = CountMessages(-2080);
    Run("G00 X20. Z0 C0\nG18\nG133 Z-10. C90. L20. F100.\nM30\n");
    EXPECT_GE(CountMessages(-2080) - before, 1);
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    EXPECT_NEAR(ProgramPosition()[2], -10.0, 1e-6);
}

} // namespace
