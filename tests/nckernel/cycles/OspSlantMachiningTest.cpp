// The slant commands of the OSP lathe: G137/G136 keep the slant shift, G138/G139 the slant matrix
// and mode; their "shift" forms G237/G236 set the coordinates, the "multus" forms G238/G239 write the
// frame (4314) and position (4703) records.

#include "LapTestKernel.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/SlantMachining.h"
#include "nckernel/interp/NcTextBuffer.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kSlantDegree = 3.14159265358979323846 / 180.0;

struct SlantRecord {
    int kind = 0;
    std::vector<double> values;
};

std::vector<SlantRecord>& SlantRecords() {
    static std::vector<SlantRecord> records;
    return records;
}

void KeepSlantRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    const double* v = b.values.data() + b.read;
    if ((kind == 43 && count == 14) || (kind == 47 && count == 3))
        SlantRecords().push_back(SlantRecord{kind, std::vector<double>(v, v + count)});
    laptest::KeepLapRecords(kind, motionKind, pathClass);
}

class OspSlantMachiningTest : public LapKernelTest {
protected:
    void SetUp() override {
        LapKernelTest::SetUp();
        SetMotionRecordConsumer(KeepSlantRecords);
    }
    void RunSlant(const std::string& program) {
        SlantRecords().clear();
        Run(program);
    }
    static qxpos Shifted(qxpos p) { return slMultiM4x4(p, &GetSlantMachiningState().slantShiftMatrix); }
};

// The shift alone: X10. sets (10, 0, 0) and the block moves nothing; the cancel restores the
// identity. The shift stays across mode changes.
TEST_F(OspSlantMachiningTest, ShiftKeepsTheTranslation) {
    RunSlant("G00 X51. Z2.\nG137 X10.\nG138 B30.\nG139\nM30\n");
    const qxpos s = Shifted({0, 0, 0});
    EXPECT_NEAR(s.x, 10.0, 1e-12);
    EXPECT_NEAR(s.y, 0.0, 1e-12);
    EXPECT_NEAR(s.z, 0.0, 1e-12);
    const qxpos back = slMultiM4x4(s, &GetSlantMachiningState().slantShiftInverseMatrix);
    EXPECT_NEAR(back.x, 0.0, 1e-12);
    EXPECT_EQ(laptest::Moves().size(), 1u) << "only the positioning moved";
    RunSlant("G00 X51. Z2.\nG137 X10. Z-4.\nG136\nM30\n");
    const qxpos none = Shifted({1, 2, 3});
    EXPECT_NEAR(none.x, 1.0, 1e-12);
    EXPECT_NEAR(none.z, 3.0, 1e-12);
}

// Mode on with B30. (the channel turns B the positive way): a rotation about Y by -30 degrees, which
// a turn by +30 undoes; without B the identity, the mode still on; mode off: the mode off and the
// matrix zero.
TEST_F(OspSlantMachiningTest, ModeOnRotatesAboutYByMinusB) {
    RunSlant("G00 X51. Z2.\nG138 B30.\nM30\n");
    SlantMachiningState& slant = GetSlantMachiningState();
    EXPECT_EQ(slant.slantModeOn, 1);
    tagSLm4x4s plus{};
    slM4x4pRotY(&plus, 30.0 * kSlantDegree);
    const qxpos p{3.0, 1.0, -2.0};
    const qxpos turned = slMultiM4x4(p, &slant.slantMatrix);
    const qxpos back = slMultiM4x4(turned, &plus);
    EXPECT_NEAR(back.x, 3.0, 1e-12);
    EXPECT_NEAR(back.y, 1.0, 1e-12);
    EXPECT_NEAR(back.z, -2.0, 1e-12);
    EXPECT_GT(std::fabs(turned.x - 3.0), 0.1) << "the point was turned";
    EXPECT_EQ(laptest::Moves().size(), 1u) << "the B word moves nothing";
    RunSlant("G00 X51. Z2.\nG138\nM30\n");
    EXPECT_EQ(slant.slantModeOn, 1);
    const qxpos same = slMultiM4x4(p, &slant.slantMatrix);
    EXPECT_NEAR(same.x, 3.0, 1e-12);
    EXPECT_NEAR(same.z, -2.0, 1e-12);
    RunSlant("G00 X51. Z2.\nG138 B30.\nG139\nM30\n");
    EXPECT_EQ(slant.slantModeOn, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(slant.slantMatrix.m[r][c], 0.0);
}

// The "shift" form is a coordinate setting to the position minus the slant-rotated shift; its
// cancel removes every coordinate setting.
TEST_F(OspSlantMachiningTest, ShiftOptionSetsTheCoordinates) {
    // No slant in force: before any, and after a slant mode that is off again (its matrix zero,
    // which turned the shift into nothing).
    for (const char* before : {"", "G138 B30.\nG139\n", "G238 B30.\nG239\n"}) {
        SCOPED_TRACE(before);
        RunSlant(std::string("G00 X51. Z2.\n") + before + "G237 Z5.\nM30\n");
        EXPECT_NEAR(ProgramPosition()[2], -3.0, 1e-9);
    }
    RunSlant("G00 X51. Z2.\nG237 Z5.\nG236\nM30\n");
    EXPECT_NEAR(ProgramPosition()[2], 2.0, 1e-9);
    EXPECT_NEAR(GetCoordinateState().OriginShift[2], 0.0, 1e-9);
}

// The "multus" mode on writes the frame record (112, the shift, -B, 15, 15) and the position; a
// second mode on is refused with -2085 and changes nothing; the mode off maps back and writes the
// empty frame; a mode off with no slant writes nothing.
TEST_F(OspSlantMachiningTest, MultusModeWritesFrameAndPosition) {
    const long refusedBefore = laptest::CountCode(-2085);
    RunSlant("G00 X51. Z2.\nG137 X4. Y0 Z-1.\nG238 B30.\nG238 B45.\nM30\n");
    EXPECT_EQ(laptest::CountCode(-2085) - refusedBefore, 1);
    std::vector<SlantRecord> frames, positions;
    for (const SlantRecord& r : SlantRecords())
        (r.kind == 43 ? frames : positions).push_back(r);
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<double> want = {112, 4, 0, -1, 0, -30, 0, 15, 15, 4314, 0, 0, 0, 0};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(frames[0].values[i], want[i], 1e-12) << "value " << i;
    ASSERT_EQ(positions.size(), 1u);
    const double* p = ProgramPosition();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(positions[0].values[i], p[i], 1e-12);
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0xA0);

    RunSlant("G00 X51. Z2.\nG239\nM30\n");
    EXPECT_TRUE(SlantRecords().empty()) << "no slant to end";
    RunSlant("G00 X51. Z2.\nG238 B30.\nG239\nG239\nM30\n");
    ASSERT_EQ(SlantRecords().size(), 4u) << "on: frame and position; off once: frame and position";
    const SlantRecord& off = SlantRecords()[2];
    ASSERT_EQ(off.kind, 43);
    for (size_t i = 0; i < off.values.size(); ++i)
        EXPECT_EQ(off.values[i], i == 9 ? 4314.0 : 0.0) << "value " << i;
    EXPECT_EQ(SlantRecords()[3].kind, 47);
}

// The straight moves of a run (rapid and feed), without the feed records.
std::vector<laptest::Move> StraightMoves() {
    std::vector<laptest::Move> out;
    for (const laptest::Move& m : laptest::Moves())
        if (m.kind != 61 && m.kind != 6 && m.kind != 10) out.push_back(m);
    return out;
}

// While the slant mode is on, the end point of a straight move, rapid or feed, is turned by the
// slant matrix and then shifted; after the mode off the moves are as programmed again.
TEST_F(OspSlantMachiningTest, StraightMovesRunInTheSlantPlane) {
    for (const std::string move : {"G00 X51. Z2.", "G01 X51. Z2. F0.2"}) {
        SCOPED_TRACE(move);
        RunSlant("G00 X60. Z5.\n" + move + "\nM30\n");
        ASSERT_EQ(StraightMoves().size(), 2u);
        const laptest::Move plain = StraightMoves()[1];
        const double plainX = ProgramPosition()[0], plainZ = ProgramPosition()[2];
        // The program position stays in the plane after a slanted move.
        RunSlant("G00 X60. Z5.\nG137 X4. Z-1.\nG138 B30.\n" + move + "\nM30\n");
        EXPECT_NEAR(ProgramPosition()[0], plainX, 1e-9);
        EXPECT_NEAR(ProgramPosition()[2], plainZ, 1e-9);
        RunSlant("G00 X60. Z5.\nG137 X4. Z-1.\nG138 B30.\n" + move + "\nG139\n" + move + "\nM30\n");
        const std::vector<laptest::Move> moves = StraightMoves();
        ASSERT_EQ(moves.size(), 3u);
        tagSLm4x4s turn{}, shift{};
        slM4x4pRotY(&turn, -30.0 * kSlantDegree);
        slM4x4pTransn(&shift, 4.0, 0.0, -1.0);
        const qxpos turned = slMultiM4x4(qxpos{plain.at[0], plain.at[1], plain.at[2]}, &turn);
        const qxpos want = slMultiM4x4(turned, &shift);
        EXPECT_EQ(moves[1].kind, plain.kind);
        EXPECT_NEAR(moves[1].at[0], want.x, 1e-9);
        EXPECT_NEAR(moves[1].at[1], want.y, 1e-9);
        EXPECT_NEAR(moves[1].at[2], want.z, 1e-9);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(moves[2].at[i], plain.at[i], 1e-9);
    }
}

} // namespace
