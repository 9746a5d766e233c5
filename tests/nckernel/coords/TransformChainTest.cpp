#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/RotarySolutions.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"

#include "nckernel/support/CoordKernelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct ChainP3 {
    double x, y, z;
};

void ExpectNear(const double* v, ChainP3 e, double tol = 1e-6) {
    EXPECT_NEAR(v[0], e.x, tol);
    EXPECT_NEAR(v[1], e.y, tol);
    EXPECT_NEAR(v[2], e.z, tol);
}

void Set(double* v, ChainP3 p) {
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
}

// Common offset (1, 2, 3) plus G54 (100, 50, -200), a tool length vector of 100 along Z.
class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNcInterpState();
        GetNcInterpreterState() = NcInterpreterState{};
        ResetCoordinateState();
        Set(GetCoordinateState().WorkOffset, {101, 52, -197});
        Set(CurrentChannelState().toolLengthVector, {0, 0, 100});
    }
    static void SetTilt(const double* m) {
        ChannelState& k = CurrentChannelState();
        k.rotationActive = 1;
        k.rotationSpatial = 1;
        CopyMatrix4(k.tiltMatrix, m);
        InvertMatrix4(k.tiltInverse, m);
    }
};

TEST_F(ChainTest, PlainChainAddsOffsetsAndToolLength) {
    double machine[3], tip[3], program[3], back[3];
    ProgramToMachinePosition(10, 0, 5, machine, tip, nullptr);
    ExpectNear(machine, {111, 52, -92});
    ExpectNear(tip, {10, 0, 105});
    MachineToProgramPosition(machine[0], machine[1], machine[2], program, back, nullptr);
    ExpectNear(program, {10, 0, 5});
    ExpectNear(back, {10, 0, 105});
}

TEST_F(ChainTest, PlaneRotationRecordActsBeforeTheOffsets) {
    ChannelState& k = CurrentChannelState();
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const double rotation[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CopyMatrix4(k.rotationMatrix, rotation);
    RecomputeProgramTransform();
    k.rotationActive = 1;
    double machine[3], program[3], tip[3], offsetProgram[3];
    ProgramToMachinePosition(10, 0, 5, machine, nullptr, offsetProgram);
    ExpectNear(machine, {109.660254, 57, -92});
    ExpectNear(offsetProgram, {10, 0, 105});
    MachineToProgramPosition(machine[0], machine[1], machine[2], program, tip, nullptr);
    ExpectNear(program, {10, 0, 5});
    ExpectNear(tip, {10, 0, 105});
}

TEST_F(ChainTest, TiltedPlaneWithAndWithoutToolCentrePoint) {
    const double tilt[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    SetTilt(tilt);
    double machine[3], tip[3], program[3];
    ProgramToMachinePosition(10, 20, 0, machine, tip, nullptr);
    ExpectNear(machine, {111, -48, -177});
    MachineToProgramPosition(machine[0], machine[1], machine[2], program, nullptr, nullptr);
    ExpectNear(program, {10, 20, 0});

    LengthCompMode() = 1511;
    double offsetProgram[3] = {-1, -2, -3};
    ProgramToMachinePosition(10, 20, 0, machine, tip, offsetProgram);
    ExpectNear(machine, {111, 52, -77});
    ExpectNear(tip, {10, 100, 120});
    ExpectNear(offsetProgram, {-1, -2, -3}, 0); // not written in this variant
    MachineToProgramPosition(machine[0], machine[1], machine[2], program, nullptr, nullptr);
    ExpectNear(program, {10, 20, 0});
}

TEST_F(ChainTest, MachineCoordinatesKeepTheWorkOffsetOnTheWayBack) {
    GetCoordinateState().MachineCoordinateFlag = 1;
    double program[3];
    MachineToProgramPosition(111, 52, -92, program, nullptr, nullptr);
    ExpectNear(program, {111, 52, -192});
}

// Random invertible transforms and offsets: every case of the chain is its own inverse for the
// program and machine positions.
TEST_F(ChainTest, RandomTransformsRoundTrip) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI), coord(-300, 300), scale(0.3, 2.5);
    CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    auto randomTransform = [&](double* m, bool withScale) {
        double r[16], sc[16];
        AxisAngleRotationMatrix(r, angle(rng), coord(rng), coord(rng), coord(rng));
        IdentityMatrix4(sc);
        if (withScale) sc[0] = scale(rng), sc[5] = scale(rng), sc[10] = scale(rng);
        MultiplyMatrix4(m, sc, r);
        m[3] = coord(rng), m[7] = coord(rng), m[11] = coord(rng);
    };
    for (int n = 0; n < 400; ++n) {
        const int chainCase = n % 4;
        ResetCoordinateState();
        for (double* v :
             {s.WorkOffset, s.OriginShift, s.LocalOffset, s.CompensationVector, k.toolLengthVector})
            Set(v, {coord(rng), coord(rng), coord(rng)});
        randomTransform(k.programTransform, true);
        InvertMatrix4(k.programTransformInverse, k.programTransform);
        randomTransform(k.kinematicMatrix, false);
        randomTransform(k.tiltMatrix, false);
        InvertMatrix4(k.tiltInverse, k.tiltMatrix);
        k.rotationActive = chainCase == 0 ? 0 : 1;
        k.rotationSpatial = chainCase == 1 || chainCase == 2 ? 1 : 0;
        LengthCompMode() = chainCase == 2 ? 1514 : 1520;
        const ChainP3 p{coord(rng), coord(rng), coord(rng)};
        double machine[3], program[3], again[3];
        ProgramToMachinePosition(p.x, p.y, p.z, machine, nullptr, nullptr);
        MachineToProgramPosition(machine[0], machine[1], machine[2], program, nullptr, nullptr);
        ExpectNear(program, p, 1e-9);
        ProgramToMachinePosition(program[0], program[1], program[2], again, nullptr, nullptr);
        ExpectNear(again, {machine[0], machine[1], machine[2]}, 1e-9);
    }
}

// A tilted working plane under scaling, mirror image and a plane rotation on it, with and without
// the tool centre point: machine and program positions map back to each other, and a point the
// interface turns from program to machine coordinates reads back as written, on an XY and a ZX table.
TEST_F(ChainTest, TiltedPlaneRoundTripsUnderScaleMirrorAndRotation) {
    CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    NcMachineSettings& settings = GetNcMachineSettings();
    const int keptPlane = settings.workTablePlane;
    Set(s.OriginShift, {3, -4, 5});
    Set(s.LocalOffset, {-1, 2, 0.5});
    Set(s.CompensationVector, {0.25, -0.5, 0});
    Set(s.MachineOriginShift, {7, 0, -9});
    const struct {
        double angle, ax, ay, az; // the tilt: a turn about an axis, then a shift
        ChainP3 shift;
    } tilts[] = {{M_PI / 2, 1, 0, 0, {0, 0, 0}},
                 {-M_PI / 4, 0, 1, 0, {10, -20, 30}},
                 {2.0, 1, 1, 1, {-5, 5, 12}},
                 {M_PI / 6, 0, 0, 1, {0, 40, 0}}};
    const double c = std::cos(0.4), sn = std::sin(0.4);
    const double scale[16] = {2, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 1};
    const double mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double turn[16] = {c, -sn, 0, 0, sn, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const ChainP3 points[] = {{10, 20, -5}, {-33.5, 0.125, 70}};
    for (const auto& t : tilts) {
        double tilt[16];
        AxisAngleRotationMatrix(tilt, t.angle, t.ax, t.ay, t.az);
        tilt[3] = t.shift.x, tilt[7] = t.shift.y, tilt[11] = t.shift.z;
        SetTilt(tilt);
        for (int framed = 0; framed < 2; ++framed) {
            CopyMatrix4(k.scaleMatrix, scale);
            CopyMatrix4(k.mirrorMatrix, mirror);
            CopyMatrix4(k.rotationMatrix, turn);
            if (framed == 0) {
                IdentityMatrix4(k.scaleMatrix);
                IdentityMatrix4(k.mirrorMatrix);
            }
            RecomputeProgramTransform();
            for (int mode : {1520, 1511}) {
                for (int plane : {10, 11}) {
                    SCOPED_TRACE(testing::Message() << "tilt " << t.angle << " framed " << framed << " mode "
                                                    << mode << " plane " << plane);
                    LengthCompMode() = mode;
                    settings.workTablePlane = plane;
                    for (const ChainP3& p : points) {
                        double machine[3], program[3], again[3];
                        ProgramToMachinePosition(p.x, p.y, p.z, machine, nullptr, nullptr);
                        MachineToProgramPosition(machine[0], machine[1], machine[2], program, nullptr,
                                                 nullptr);
                        ExpectNear(program, p, 1e-9);
                        ProgramToMachinePosition(program[0], program[1], program[2], again, nullptr, nullptr);
                        ExpectNear(again, {machine[0], machine[1], machine[2]}, 1e-9);
                        qxpos point{p.x, p.y, p.z};
                        ProgramToMachinePoint(&point);
                        MachineToWorkPoint(&point);
                        EXPECT_NEAR(point.x, p.x, 1e-9);
                        EXPECT_NEAR(point.y, p.y, 1e-9);
                        EXPECT_NEAR(point.z, p.z, 1e-9);
                    }
                }
            }
        }
    }
    settings.workTablePlane = keptPlane;
}

TEST_F(ChainTest, PositionUpdatesFollowTheMachinePosition) {
    CoordinateState& s = GetCoordinateState();
    Set(CurrentChannelState().toolReferenceOffset, {0, 0, 7});
    Set(MachinePosition(), {111, 52, -92});
    UpdateWorkPosition();
    ExpectNear(ProgramPosition(), {10, 0, 5});
    ExpectNear(ToolTipPosition(), {10, 0, 105});
    ExpectNear(s.ToolReferencePosition, {10, 0, 112});

    // Without cutter compensation the machine-side update changes nothing.
    UpdateMachinePosition(0, 0, 0);
    ExpectNear(ToolTipPosition(), {10, 0, 105});
    RadiusCompMode() = 1421;
    UpdateMachinePosition(1, 2, 3);
    ExpectNear(ToolTipPosition(), {1, 2, 103});
    ExpectNear(OffsetProgramPosition(), {1, 2, 103});
    ExpectNear(ProgramPosition(), {10, 0, 5});
    ExpectNear(MachinePosition(), {111, 52, -92});
}

TEST(ChannelReset, PostureAnglesFollowTheMachinePlane) {
    ResetCoordinateState();
    GetNcChannelTable().count = 1;
    GetNcChannelTable().records[1].originIndex = 1;
    SetCurrentChannel(1);
    struct Case {
        int plane;
        ChainP3 angles;
    } cases[] = {{10, {0, 0, 0}},   {-10, {180, 0, 0}}, {11, {-90, 0, 0}},
                 {-11, {90, 0, 0}}, {13, {0, -90, 0}},  {-13, {0, 90, 0}}};
    for (const Case& c : cases) {
        GetNcMachineSettings().workTablePlane = c.plane;
        GetChannelState(0).postureAngles[2] = 33;
        GetChannelState(0).rotationActive = 1;
        GetChannelState(0).programTransform[3] = 5;
        ResetChannelTransforms();
        ExpectNear(GetChannelState(0).postureAngles, c.angles, 0);
        ExpectNear(GetChannelState(1).postureAngles, c.angles, 0);
        EXPECT_EQ(GetChannelState(0).rotationActive, 0);
        EXPECT_EQ(GetChannelState(0).programTransform[3], 0);
        EXPECT_EQ(CurrentChannel(), 1);
    }
    // Another code leaves the angles alone.
    GetNcMachineSettings().workTablePlane = 12;
    Set(GetChannelState(0).postureAngles, {1, 2, 3});
    ResetChannelTransforms();
    ExpectNear(GetChannelState(0).postureAngles, {1, 2, 3}, 0);
    GetNcMachineSettings().workTablePlane = 10;
}

TEST(ChannelReset, EachChannelsKinematicsIsAskedToReset) {
    ResetCoordinateState();
    NcChannelTable& channels = GetNcChannelTable();
    channels.count = 2;
    for (int i = 0; i < 3; ++i)
        channels.records[i].originIndex = i;
    SetKinematicRoutine(0, FakeKinematics::Routine<0>);
    SetKinematicRoutine(2, FakeKinematics::Routine<2>);
    FakeKinematics::Requests().clear();
    ResetChannelTransforms();
    EXPECT_EQ(FakeKinematics::Requests(), (std::vector<std::pair<int, int>>{{0, -1}, {2, -1}}));
    SetKinematicRoutine(0, nullptr);
    SetKinematicRoutine(2, nullptr);
    channels = NcChannelTable{};
}

// Kinematic resets of two channel types: an A head over C on axes 4 and 6, a B head on axis 5.
double* AHeadReset(double* result, int, double*, double*, double*, double*) {
    int32_t* index = GetRotateAxisTable().rotaryAxisIndex;
    index[0] = 3, index[1] = -1, index[2] = 5;
    return result;
}
double* BHeadReset(double* result, int, double*, double*, double*, double*) {
    int32_t* index = GetRotateAxisTable().rotaryAxisIndex;
    index[0] = -1, index[1] = 4, index[2] = -1;
    return result;
}

TEST(ChannelReset, TheCurrentChannelEndsWithItsOwnRotaryAxes) {
    ResetCoordinateState();
    NcChannelTable& channels = GetNcChannelTable();
    channels.count = 1;
    for (int i = 0; i < 2; ++i)
        channels.records[i].originIndex = i;
    SetKinematicRoutine(0, AHeadReset);
    SetKinematicRoutine(1, BHeadReset);
    const struct {
        int channel;
        int32_t axes[3];
    } cases[] = {{0, {3, -1, 5}}, {1, {-1, 4, -1}}};
    for (const auto& c : cases) {
        SetCurrentChannel(c.channel);
        ResetChannelTransforms();
        EXPECT_EQ(CurrentChannel(), c.channel);
        const int32_t* index = GetRotateAxisTable().rotaryAxisIndex;
        EXPECT_EQ(std::vector<int32_t>(index, index + 3), std::vector<int32_t>(c.axes, c.axes + 3))
            << c.channel;
    }
    SetKinematicRoutine(0, nullptr);
    SetKinematicRoutine(1, nullptr);
    channels = NcChannelTable{};
    std::fill_n(GetRotateAxisTable().rotaryAxisIndex, 3, -1);
    ResetCoordinateState();
}

// A C-on-B head given (100, 30) has the other solution (280, 330). Every rule but "nearest" picks
// one of the two whatever the axes stand at; after a reset the one nearer the axes wins again.
TEST(ChannelReset, ResetsChooseTheNearerRotarySolutionAgain) {
    const struct {
        const char* what;
        void (*reset)();
    } resets[] = {{"run reset", ResetCoordinateStateForRun}, {"kernel start", ResetCoordinateState}};
    const struct {
        double present[2], chosen[2];
    } stands[] = {{{100, 30}, {100, 30}}, {{280, 330}, {280, 330}}};
    for (const auto& r : resets)
        for (int16_t rule = 1; rule <= 4; ++rule)
            for (const auto& p : stands) {
                SCOPED_TRACE(testing::Message() << r.what << ", rule " << rule << ", C at " << p.present[0]);
                ResetCoordinateState();
                RotarySelectionMode() = rule;
                r.reset();
                GetCoordinateState().RotaryAxisAngle[2] = p.present[0];
                GetCoordinateState().RotaryAxisAngle[1] = p.present[1];
                double c = 100, b = 30;
                SolveRotaryAngles(c, b, 35, 34, 0, 0, 0, 0, 0);
                EXPECT_NEAR(c, p.chosen[0], 1e-9);
                EXPECT_NEAR(b, p.chosen[1], 1e-9);
            }
    ResetCoordinateState();
}

TEST(ChannelReset, AngleMatricesInvertEachOtherOnlyWithoutC) {
    ChannelState k;
    Set(k.postureAngles, {30, -45, 0});
    RotaryAnglesToMatrix(k);
    RotaryAnglesToInverseMatrix(k);
    double product[16], id[16];
    IdentityMatrix4(id);
    MultiplyMatrix4(product, k.angleInverseMatrix, k.angleMatrix);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], id[i], 1e-12);
    k.postureAngles[2] = 20;
    RotaryAnglesToMatrix(k);
    RotaryAnglesToInverseMatrix(k);
    MultiplyMatrix4(product, k.angleInverseMatrix, k.angleMatrix);
    double deviation = 0;
    for (int i = 0; i < 16; ++i)
        deviation += std::fabs(product[i] - id[i]);
    EXPECT_GT(deviation, 1e-3);
}

} // namespace
