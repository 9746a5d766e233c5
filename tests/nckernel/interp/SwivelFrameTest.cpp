// The swivel activation: its retract modes, the frame records it writes and the machine retract.
#include "nckernel/interp/SwivelFrame.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionReplay.h"

#include "../support/NcKernelTestSupport.h"

#include <vector>

namespace {

struct SwivelRecordSeen {
    int code;
    std::vector<double> values;
};
std::vector<SwivelRecordSeen> g_swivelRecords;

class SwivelFrameTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetChannelTransforms();
        g_swivelRecords.clear();
        SetMotionRecordInterceptor([](int code, const double* values, int, int) {
            g_swivelRecords.push_back({code, std::vector<double>(values, values + (code == 6512 ? 12 : 3))});
        });
        GetNcMachineSettings().retractVector = {100, 200, 300};
        for (int i = 0; i < 3; ++i)
            ProgramPosition()[i] = MachinePosition()[i] = i + 1;
    }
    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        GetNcMachineSettings() = NcMachineSettings{};
        NcKernelTest::TearDown();
    }
    static std::vector<std::vector<double>> Points(int code) {
        std::vector<std::vector<double>> out;
        for (const SwivelRecordSeen& r : g_swivelRecords)
            if (r.code == code) out.push_back(r.values);
        return out;
    }
};

TEST_F(SwivelFrameTest, RetractModes) {
    const struct {
        int mode;
        std::vector<std::vector<double>> rapids;
    } cases[] = {
        {0, {}},
        {3, {}},
        {1, {{1, 2, 300}}},
        {2, {{1, 2, 300}, {100, 200, 300}}},
        {5, {{1, 2, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        g_swivelRecords.clear();
        for (int i = 0; i < 3; ++i)
            ProgramPosition()[i] = MachinePosition()[i] = i + 1;
        SwivelFrameRecord r;
        r.retractMode = c.mode;
        r.retractDistance = 7;
        r.swivelOn = 1;
        r.axisOrder = 1 | 2 << 2 | 3 << 4 | 2 << 6;
        r.angles[0] = 10, r.angles[1] = 20, r.angles[2] = 30;
        ActivateSwivelFrame(r);
        EXPECT_EQ(Points(403), c.rapids);
        // The frame is written whatever the retract.
        const auto frames = Points(6512);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][0], 10);
        EXPECT_EQ(frames[0][2], 30);
        EXPECT_EQ(std::vector<double>(frames[0].begin() + 9, frames[0].end()), (std::vector<double>{56, 57, 58}));
        EXPECT_EQ(Points(6408).size(), 2u);
        EXPECT_GE(Points(4703).size(), 2u);
        ResetChannelTransforms();
    }
}

// The machine retract point less the active offsets, in program coordinates.
TEST_F(SwivelFrameTest, RetractToMachinePositionTakesOffsetsOff) {
    GetCoordinateState().WorkOffset[0] = 10;
    GetCoordinateState().WorkOffset[2] = -50;
    RetractToMachinePosition(1 | 4);
    ASSERT_EQ(Points(403).size(), 1u);
    EXPECT_EQ(Points(403)[0], (std::vector<double>{90, 2, 350}));
    EXPECT_EQ(ProgramPosition()[0], 90);
    EXPECT_EQ(ProgramPosition()[2], 350);
    // The tool length the machine position carries comes off too.
    CurrentChannelState().toolLengthVector[2] = 100;
    const double machineX = MachinePosition()[0];
    RetractToMachinePosition(4);
    EXPECT_EQ(Points(403).back(), (std::vector<double>{machineX - 10, 2, 250}));
    CurrentChannelState().toolLengthVector[2] = 0;
    GetCoordinateState().WorkOffset[0] = GetCoordinateState().WorkOffset[2] = 0;
}


// Worked by hand: the swivelled frame's turn, as the channel takes it from the frame record,
// about the ordered axes X, Y, Z, the first outermost. B 90 turns the tool axis (program Z) onto
// machine +X and program X onto machine -Z; A 90 then B 90 puts program X on machine +Y and keeps
// the tool axis on +X.
TEST_F(SwivelFrameTest, TurnOfTheFrameWorkedByHand) {
    const struct {
        double a, b, c;
        double x[3], z[3]; // machine images of program X 10 and Z 10
    } cases[] = {
        {0, 90, 0, {0, 0, -10}, {10, 0, 0}},
        {90, 90, 0, {0, 10, 0}, {10, 0, 0}},
        {0, 0, 90, {0, 10, 0}, {0, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        g_swivelRecords.clear();
        ResetChannelTransforms();
        SwivelFrameRecord r;
        r.swivelOn = 1;
        r.axisOrder = 1 | 2 << 2 | 3 << 4;
        r.angles[0] = c.a, r.angles[1] = c.b, r.angles[2] = c.c;
        ActivateSwivelFrame(r);
        // The records are captured, not carried out: the channel takes the frame itself.
        ASSERT_EQ(Points(6512).size(), 1u);
        const double* m = CurrentChannelState().programTransform;
        const double x[3] = {10, 0, 0}, z[3] = {0, 0, 10};
        double mx[3], mz[3];
        TransformPoint4(m, x, mx);
        TransformPoint4(m, z, mz);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mx[i], c.x[i], 1e-9) << i;
            EXPECT_NEAR(mz[i], c.z[i], 1e-9) << i;
        }
    }
    ResetChannelTransforms();
}

// With the records captured rather than carried out, the channel still takes the swivelled frame:
// the machine stays, the program position is the same point in the turned frame, and the position
// records after the frame record say so. Switching off (all zero) brings the work frame back.
TEST_F(SwivelFrameTest, ChannelTakesTheFrameAndTheToolStays) {
    ResetCoordinateState(); // the positions go through the channel's chain
    SetProgramPosition(0, 0, 50);
    g_swivelRecords.clear();
    SwivelFrameRecord on;
    on.swivelOn = 1;
    on.axisOrder = 1 | 2 << 2 | 3 << 4;
    on.angles[1] = 90;
    ActivateSwivelFrame(on);
    EXPECT_EQ(CurrentChannelState().rotationActive, 1);
    const double* m = MachinePosition();
    const double* p = ProgramPosition();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m[i], i == 2 ? 50 : 0, 1e-9) << i;
        EXPECT_NEAR(p[i], i == 0 ? -50 : 0, 1e-9) << i;
    }
    const auto positions = Points(4703);
    ASSERT_GE(positions.size(), 2u);
    EXPECT_NEAR(positions.front()[2], 50, 1e-9); // written before the frame, in the old frame
    EXPECT_NEAR(positions.back()[0], -50, 1e-9);
    EXPECT_NEAR(positions.back()[2], 0, 1e-9);
    // A move to program Z10 in the turned frame ends at machine X10.
    SetProgramPosition(0, 0, 10);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(m[i], i == 0 ? 10 : 0, 1e-9) << i;
    SwivelFrameRecord off;
    off.axisOrder = on.axisOrder;
    ActivateSwivelFrame(off);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m[i], i == 0 ? 10 : 0, 1e-9) << i;
        EXPECT_NEAR(p[i], i == 0 ? 10 : 0, 1e-9) << i;
    }
    EXPECT_NEAR(Points(4703).back()[0], 10, 1e-9);
    // The rotation ended: a program move is a machine move again.
    SetProgramPosition(0, 0, 20);
    EXPECT_NEAR(m[2], 20, 1e-9);
}

} // namespace
