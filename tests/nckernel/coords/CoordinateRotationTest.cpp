// Coordinate rotation: the frames built from rotation records, and the commands that write them,
// with every record replayed as the kernel does when it is put.

#include "nckernel/coords/CoordinateRotation.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/RotationFrame.h"
#include "nckernel/coords/ToolFeature.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/motion/MotionReplay.h"

#include "nckernel/support/CoordKernelTest.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

void ExpectPointNear(const double* got, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(got[0], x, tol);
    EXPECT_NEAR(got[1], y, tol);
    EXPECT_NEAR(got[2], z, tol);
}

void ExpectSameMatrix(const double* a, const double* b, double tol = 1e-12) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "entry " << i;
}

// Builds the frame of one record as the replay does.
void BuildFrom(std::initializer_list<double> values) {
    RotationParameters& r = GetRotationParameters();
    int i = 0;
    for (double v : values)
        r.P[i++] = v;
    BuildRotationFrame();
}

class RotationFrameTest : public CoordKernelTest {
protected:
    ChannelState& K() { return CurrentChannelState(); }
    void Map(const double* m, double x, double y, double z, double* out) {
        const double p[3] = {x, y, z};
        TransformPoint4(m, p, out);
    }
};

TEST_F(RotationFrameTest, PlaneRecordTurnsAboutItsCentreAndTheIjkRecordMovesTheOrigin) {
    double out[3];
    BuildFrom({-90, 10, 0, 0, 0, 0, 0, 10, 1, 4314, 0, 0, 0, 0});
    EXPECT_EQ(K().rotationActive, 1);
    EXPECT_EQ(K().rotationSpatial, 0);
    Map(K().rotationMatrix, 11, 0, 0, out);
    ExpectPointNear(out, 10, 1, 0, 1e-12);
    // The program transform follows at once.
    Map(K().programTransform, 11, 0, 0, out);
    ExpectPointNear(out, 10, 1, 0, 1e-12);

    BuildFrom({-90, 10, 0, 0, 0, 0, 0, 10, 1, 4410});
    Map(K().rotationMatrix, 1, 0, 0, out);
    ExpectPointNear(out, 10, 1, 0, 1e-12);

    // With the one-shot extra factor pending the 4410 frame goes there instead.
    BuildFrom({0, 0, 0, 0, 0, 0, 0, 10, 0, 4314});
    GetCoordinateState().extraTransformPending = 1;
    BuildFrom({-90, 10, 0, 0, 0, 0, 0, 10, 1, 4410});
    Map(K().extraTransform, 1, 0, 0, out);
    ExpectPointNear(out, 10, 1, 0, 1e-12);
    double id[16];
    ExpectSameMatrix(K().rotationMatrix, IdentityMatrix4(id));
}

TEST_F(RotationFrameTest, EachPlaneTurnsItsFirstAxisTowardItsSecond) {
    const struct {
        int plane;
        double from[3], to[3];
    } cases[] = {
        {10, {1, 0, 0}, {0, 1, 0}},
        {11, {0, 0, 1}, {1, 0, 0}},
        {13, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        BuildFrom({-90, 0, 0, 0, 0, 0, 0, static_cast<double>(c.plane), 1, 4314});
        double out[3];
        TransformPoint4(K().rotationMatrix, c.from, out);
        ExpectPointNear(out, c.to[0], c.to[1], c.to[2], 1e-12);
    }
}

TEST_F(RotationFrameTest, OrderedAxesFollowTheDigitsOfTheOrderCode) {
    // 90 degrees about X and 90 about Z (negated in the record), the point on the X axis.
    const struct {
        double order;
        double to[3];
    } cases[] = {
        {312, {0, 0, 1}}, // Z first: X goes to Y, then X turns Y to Z
        {123, {0, 1, 0}}, // X first leaves the point, then Z turns it to Y
        {132, {0, 1, 0}},
        {321, {0, 0, 1}},
        {124, {0, 0, 1}}, // an unknown order turns as 321
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        BuildFrom({112, 0, 0, 0, -90, 0, -90, 15, 19, 4314, 0, 0, 0, c.order});
        double out[3];
        Map(K().tiltMatrix, 1, 0, 0, out);
        ExpectPointNear(out, c.to[0], c.to[1], c.to[2], 1e-12);
        double back[3];
        TransformPoint4(K().tiltInverse, out, back);
        ExpectPointNear(back, 1, 0, 0, 1e-12);
    }
}

TEST_F(RotationFrameTest, EulerFrameShiftsToItsCentreAndGivesTheToolDirection) {
    BuildFrom({112, 0, 0, 50, 0, 0, 0, 15, 14, 4314, 0, 0, 0, 0});
    double t[16];
    IdentityMatrix4(t);
    t[11] = 50;
    ExpectSameMatrix(K().tiltMatrix, t);
    ExpectPointNear(K().tiltToolDirection, 0, 0, 1, 1e-15);
    EXPECT_EQ(K().rotationSpatial, 1);
    BuildFrom({110, 0, 0, 50, 0, 0, 0, 15, 14, 4314, 0, 0, 0, 0});
    ExpectPointNear(K().tiltToolDirection, 1, 0, 0, 1e-15);
    BuildFrom({111, 0, 0, 50, 0, 0, 0, 15, 14, 4314, 0, 0, 0, 0});
    ExpectPointNear(K().tiltToolDirection, 0, 1, 0, 1e-15);

    // Euler Z-X-Z: 90 about Z then 90 about the new X; the tool axis lies along the work's X.
    BuildFrom({112, 0, 0, 0, -90, -90, 0, 15, 14, 4314, 0, 0, 0, 0});
    ExpectPointNear(K().tiltToolDirection, 1, 0, 0, 1e-12);
}

TEST_F(RotationFrameTest, SpatialAndEulerRecordsReplaceTheFrame) {
    // Spatial: 90 about X (A); the tilted Z axis is the work's -Y.
    BuildFrom({112, 1, 2, 3, -90, 0, 0, 15, 17, 4314, 0, 0, 0, 0});
    double out[3];
    Map(K().tiltMatrix, 0, 0, 1, out);
    ExpectPointNear(out, 1, 1, 3, 1e-12);
    ExpectPointNear(K().tiltToolDirection, 0, -1, 0, 1e-12);
    ExpectSameMatrix(K().tiltStepInverse, K().tiltInverse);
    // A then B then Z order: 90 about X, then 90 about Y acting after it.
    BuildFrom({112, 0, 0, 0, -90, -90, 0, 15, 17, 4314, 0, 0, 0, 0});
    Map(K().tiltMatrix, 0, 1, 0, out);
    ExpectPointNear(out, 1, 0, 0, 1e-12); // Y -> Z by X, then Z -> X by Y
    // Euler (mode 18) equals Z-X-Z of mode 14.
    BuildFrom({112, 0, 0, 0, -30, -40, -50, 15, 18, 4314, 0, 0, 0, 0});
    double euler[16];
    CopyMatrix4(euler, K().tiltMatrix);
    BuildFrom({112, 0, 0, 0, -30, -40, -50, 15, 14, 4314, 0, 0, 0, 0});
    ExpectSameMatrix(euler, K().tiltMatrix);
}

TEST_F(RotationFrameTest, AxisRotationsComposeOntoTheFrameInForce) {
    BuildFrom({-90, 0, 0, 0, 0, 0, 1, 15, 11, 4314});
    double out[3];
    Map(K().tiltMatrix, 1, 0, 0, out);
    ExpectPointNear(out, 0, 1, 0, 1e-12);
    BuildFrom({-90, 0, 0, 0, 1, 0, 0, 15, 11, 4314});
    // The second turn is about the turned X axis (the work's Y): the point on the frame's Z goes
    // to the frame's -Y, which the first turn carries to the work's +X.
    Map(K().tiltMatrix, 0, 0, 1, out);
    ExpectPointNear(out, 1, 0, 0, 1e-12);
    // The step inverse undoes only the last step.
    Map(K().tiltStepInverse, 0, 0, 1, out);
    ExpectPointNear(out, 0, 1, 0, 1e-12);
}

TEST_F(RotationFrameTest, NestedOspRotationsUnwindOneLevelPerCancel) {
    for (int i = 1; i <= 3; ++i) {
        BuildFrom({-30.0 * i, static_cast<double>(i), 0, 0, 0, 0, 1, 15, 13, 4314});
        EXPECT_EQ(K().tiltNesting, i);
    }
    double three[16];
    CopyMatrix4(three, K().tiltMatrix);
    // A fourth replaces the third level.
    BuildFrom({-10, 0, 0, 0, 0, 0, 1, 15, 13, 4314});
    EXPECT_EQ(K().tiltNesting, 3);
    double expected[16], r[16];
    RotationZMatrix4(r, -10 * kDeg);
    double m[16];
    MultiplyMatrix4(m, K().tiltLevel2, K().tiltLevel1);
    MultiplyMatrix4(expected, r, m);
    ExpectSameMatrix(K().tiltMatrix, expected);
    for (int i = 3; i >= 1; --i) {
        BuildFrom({0, 0, 0, 0, 0, 0, 0, 0, 0, 4314});
        EXPECT_EQ(K().tiltNesting, i - 1);
    }
    double id[16];
    IdentityMatrix4(id);
    ExpectSameMatrix(K().tiltMatrix, id);
    EXPECT_EQ(K().rotationActive, 0);
    EXPECT_EQ(K().rotationSpatial, 0);
}

TEST_F(RotationFrameTest, CancelAtTheFirstLevelKeepsTheInverse) {
    BuildFrom({-90, 0, 0, 0, 0, 0, 1, 15, 13, 4314});
    double inverse[16];
    CopyMatrix4(inverse, K().tiltInverse);
    BuildFrom({0, 0, 0, 0, 0, 0, 0, 0, 0, 4314});
    ExpectSameMatrix(K().tiltInverse, inverse);
    EXPECT_EQ(K().rotationActive, 0);
    EXPECT_EQ(K().tiltNesting, 0);
    // A cancel with nothing nested clears the inverse too.
    BuildFrom({0, 0, 0, 0, 0, 0, 0, 0, 0, 4314});
    double id[16];
    ExpectSameMatrix(K().tiltInverse, IdentityMatrix4(id));
}

TEST_F(RotationFrameTest, ToolFeatureKeepsTheTiltAndAsksTheKinematics) {
    FakeKinematics::Requests().clear();
    SetKinematicRoutine(CurrentRoutineIndex(), FakeKinematics::Routine<0>);
    BuildFrom({112, 0, 0, 50, 0, 0, 0, 15, 14, 4314, 0, 0, 0, 0});
    BuildFrom({0, 0, 0, 0, 1, 2, 3, 15, 16, 4314});
    double t[16];
    IdentityMatrix4(t);
    t[11] = 50;
    ExpectSameMatrix(K().savedTilt, t);
    const std::vector<std::pair<int, int>> expected = {{0, 48}, {0, 32}, {0, 44}, {0, 32}};
    EXPECT_EQ(FakeKinematics::Requests(), expected);
    SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
}

TEST_F(RotationFrameTest, ElementaryAndTiltAngleMatrices) {
    double a[16], b[16], c[16], m[16], expected[16];
    ElementaryAxisRotation(-58, 30, a);
    RotationZMatrix4(b, -30 * kDeg);
    ExpectSameMatrix(a, b);
    double id[16];
    ExpectSameMatrix(ElementaryAxisRotation(59, 30, a), IdentityMatrix4(id));
    TiltAnglesMatrix(m, 10, 20, 30);
    RotationXMatrix4(a, 20 * kDeg);
    RotationYMatrix4(b, 10 * kDeg);
    RotationZMatrix4(c, 30 * kDeg);
    double ab[16];
    MultiplyMatrix4(ab, b, a);         // Rx * Ry
    MultiplyMatrix4(expected, c, ab);  // * Rz
    ExpectSameMatrix(m, expected);
}

// The commands, each record replayed at once as the kernel's record consumer does.
class CoordinateRotationTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        SetMotionRecordInterceptor(nullptr);
        SetMotionRecordConsumer(CaptureAndReplay);
        ResetToolPathBuffer();
        GetNcInterpreterState().plane = 10;
        GetNcRunState().RunMode = 1201;
        SetProgramPosition(0, 0, 0);
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        GetNcRunState().RunMode = 0;
        CoordKernelTest::TearDown();
    }
    static void CaptureAndReplay(int kind, int motionKind, int pathClass) {
        const MotionBuffer& b = GetMotionBuffer();
        const int count = static_cast<int>(b.write - b.read - 1);
        CapturedRecord r;
        r.code = kind * 100 + count;
        r.values.assign(b.values.data() + b.read, b.values.data() + b.read + count);
        Records().push_back(r);
        ApplyMotionRecord(kind, motionKind, pathClass);
    }
    static int On(std::initializer_list<std::pair<wchar_t, double>> words,
                  std::initializer_list<const wchar_t*> options = {}) {
        Block(words);
        NcCommandDef d = Def(68, options);
        return OnCmd_ROTATE_ON(nullptr, &d);
    }
    static int Off(std::initializer_list<const wchar_t*> options = {}) {
        Block({});
        NcCommandDef d = Def(69, options);
        return OnCmd_ROTATE_CANCEL(nullptr, &d);
    }
    static void MoveTo(double x, double y, double z) { EmitMove(kMoveLinear, x, y, z, 0, 0, 0); }
    // Incremental move along the program axes, as the move handlers form it.
    static void MoveBy(double dx, double dy, double dz) {
        const double* p = ProgramPosition();
        MoveTo(p[0] + dx, p[1] + dy, p[2] + dz);
    }
    static long LastCode() {
        const NcMessageNode* n = GetLastPostedMessage();
        return n ? n->msg.code : 0;
    }
    static std::vector<long> PostedCodes() {
        std::vector<long> codes;
        const NcMessageNode* last = nullptr;
        for (long n = 0; n <= GetMessageTotalCount(); ++n)
            if (const NcMessageNode* m = FindMessageByNumber(n); m && m != last) {
                codes.push_back(m->msg.code);
                last = m;
            }
        return codes;
    }
    static std::vector<double> LastOf(int code) {
        const std::vector<CapturedRecord> r = RecordsOf(code);
        return r.empty() ? std::vector<double>{} : r.back().values;
    }
};

TEST_F(CoordinateRotationTest, SquareAfterPlaneRotationComesOutTurnedAboutTheCentre) {
    MoveTo(10, 10, 0);
    EXPECT_EQ(On({{L'X', 10}, {L'Y', 10}, {L'R', 30}}), 1);
    EXPECT_EQ(LastOf(4314), (std::vector<double>{-30, 10, 10, 0, 0, 0, 0, 10, 1, 4314, 0, 0, 0, 0}));
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0xA0);
    EXPECT_EQ(ModalMotionSuppressed(), 1);
    EXPECT_FALSE(HasWord(L'X') || HasWord(L'Y') || HasWord(L'R')); // taken as the command's own
    // The centre is a fixed point: the position is unchanged there.
    ExpectPointNear(LastOf(4703).data(), 10, 10, 0);

    const double c = std::cos(30 * kDeg) * 10, s = std::sin(30 * kDeg) * 10;
    const struct {
        double x, y;
        double mx, my;
    } corners[] = {
        {20, 10, 10 + c, 10 + s},
        {20, 20, 10 + c - s, 10 + s + c},
        {10, 20, 10 - s, 10 + c},
        {10, 10, 10, 10},
    };
    for (const auto& k : corners) {
        MoveTo(k.x, k.y, 0);
        SCOPED_TRACE(k.x * 100 + k.y);
        // The record keeps the programmed point; the machine goes to the turned corner.
        ExpectPointNear(LastOf(403).data(), k.x, k.y, 0);
        ExpectPointNear(MachinePosition(), k.mx, k.my, 0);
    }

    // G69 at (20, 10): the machine stays, the position is in the unturned frame again.
    MoveTo(20, 10, 0);
    EXPECT_EQ(Off(), 1);
    EXPECT_EQ(LastOf(4314), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 4314, 0, 0, 0, 0}));
    ExpectPointNear(ProgramPosition(), 10 + c, 10 + s, 0);
    ExpectPointNear(LastOf(4703).data(), 10 + c, 10 + s, 0);
    ExpectPointNear(MachinePosition(), 10 + c, 10 + s, 0);
    MoveTo(20, 10, 0);
    ExpectPointNear(MachinePosition(), 20, 10, 0);
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    // The cancel ended the rotation: a second one writes nothing.
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0);
    const size_t records = Records().size();
    Off();
    EXPECT_EQ(Records().size(), records);
}

TEST_F(CoordinateRotationTest, CancelOfNestedOspRotationsRemovesOneLevelAtATime) {
    MoveTo(10, 0, 0);
    On({{L'P', 90}}, {L"osp"});
    On({{L'P', 90}}, {L"osp"});
    EXPECT_EQ(CurrentChannelState().tiltNesting, 2);
    double m[3];
    const double* p = ProgramPosition();
    ProgramToMachinePosition(p[0], p[1], p[2], m, nullptr, nullptr);
    ExpectPointNear(m, 10, 0, 0);
    ExpectPointNear(ProgramPosition(), -10, 0, 0); // turned twice by 90 about Z
    Off();
    EXPECT_EQ(CurrentChannelState().tiltNesting, 1);
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0xA0);
    ExpectPointNear(ProgramPosition(), 0, -10, 0);
    Off();
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    ExpectPointNear(ProgramPosition(), 10, 0, 0);
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0);
}

TEST_F(CoordinateRotationTest, RotationKeepsTheMachineWhereItIs) {
    MoveTo(30, 5, -2);
    On({{L'X', 10}, {L'Y', 0}, {L'R', 90}});
    ExpectPointNear(MachinePosition(), 30, 5, -2);
    // Program position in the turned frame: (30, 5) about (10, 0) by -90 is (15, -20).
    ExpectPointNear(ProgramPosition(), 15, -20, -2);
    // A second rotation replaces the first without moving the machine either.
    On({{L'R', 45}});
    ExpectPointNear(MachinePosition(), 30, 5, -2);
    double m[3];
    const double* p = ProgramPosition();
    ProgramToMachinePosition(p[0], p[1], p[2], m, nullptr, nullptr);
    ExpectPointNear(m, 30, 5, -2);
}

TEST_F(CoordinateRotationTest, IncrementalMovesRunAlongTheTurnedAxes) {
    On({{L'R', 90}});
    MoveBy(10, 0, 0);
    ExpectPointNear(MachinePosition(), 0, 10, 0);
    MoveBy(0, 5, 0);
    ExpectPointNear(MachinePosition(), -5, 10, 0);
}

TEST_F(CoordinateRotationTest, IncrementalAngleAddsUnlessAbsoluteIsAsked) {
    const struct {
        const wchar_t* option;
        int16_t incrementalSetting;
        double angle;
    } cases[] = {
        {nullptr, 1, -45},
        {L"R_ABS", 1, -15},
        {nullptr, 0, -15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        CoordinateState& s = GetCoordinateState();
        s.RotationRIncremental = c.incrementalSetting;
        s.IncrementalMode = 1;
        if (c.option) {
            On({{L'R', 30}}, {c.option});
            On({{L'R', 15}}, {c.option});
        } else {
            On({{L'R', 30}});
            On({{L'R', 15}});
        }
        EXPECT_EQ(LastOf(4314)[0], c.angle);
        EXPECT_EQ(s.PlaneRotationAngle, c.angle);
    }
}

TEST_F(CoordinateRotationTest, CentreWordsFollowThePlaneAndAnAbsentRStillRotatesByNothing) {
    MoveTo(1, 2, 3);
    GetNcInterpreterState().plane = 11;
    On({{L'Z', 7}, {L'X', 8}, {L'Y', 99}});
    EXPECT_EQ(LastOf(4314), (std::vector<double>{0, 8, 2, 7, 0, 0, 0, 11, 1, 4314, 0, 0, 0, 0}));
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0xA0);
    EXPECT_TRUE(HasWord(L'Y')); // not a centre word of the ZX plane
}

TEST_F(CoordinateRotationTest, WordsChooseTheMode) {
    const struct {
        std::initializer_list<std::pair<wchar_t, double>> words;
        std::initializer_list<const wchar_t*> options;
        double mode;
    } cases[] = {
        {{{L'I', 1}, {L'J', 1}, {L'R', 10}}, {}, 1},
        {{{L'I', 0}, {L'J', 0}, {L'K', 1}, {L'R', 10}}, {}, 11},
        {{{L'I', 0}, {L'J', 0}, {L'K', 1}, {L'R', 10}}, {L"", L"tosnuc"}, 12},
        {{{L'I', 10}, {L'J', 20}, {L'K', 30}, {L'R', 10}}, {L"FEATURE"}, 14},
        {{{L'I', 10}, {L'J', 20}, {L'K', 30}, {L'P', 1}}, {L"feature"}, 19},
        {{{L'R', 10}}, {L"osp"}, 13},
        {{{L'A', 10}}, {L"spatial"}, 17},
        {{{L'A', 10}}, {L"Euler"}, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        On(c.words, c.options);
        ASSERT_FALSE(LastOf(4314).empty());
        EXPECT_EQ(LastOf(4314)[8], c.mode);
        EXPECT_EQ(LastOf(4314)[7], c.mode == 1 ? 10 : 15);
    }
}

TEST_F(CoordinateRotationTest, AxisRotationTurnsAboutTheVectorAndStaysRigidForAZeroVector) {
    On({{L'I', 0}, {L'J', 0}, {L'K', 2}, {L'R', 90}});
    EXPECT_EQ(LastOf(4314), (std::vector<double>{-90, 0, 0, 0, 0, 0, 2, 15, 11, 4314, 0, 0, 0, 0}));
    MoveTo(10, 0, 0);
    ExpectPointNear(MachinePosition(), 0, 10, 0);
    EXPECT_EQ(LastCode(), 0);

    SetUp();
    On({{L'I', 0}, {L'J', 0}, {L'K', 0}, {L'R', 90}});
    EXPECT_EQ(LastCode(), -2083);
    EXPECT_EQ(LastOf(4314)[0], 0);
    MoveTo(10, 4, 1);
    ExpectPointNear(MachinePosition(), 10, 4, 1); // no rotation, and no shrinking of the frame
}

TEST_F(CoordinateRotationTest, EulerAnglesAlarms) {
    // All-zero angles without IJK0.
    On({{L'I', 0}, {L'J', 0}, {L'K', 0}}, {L"feature"});
    EXPECT_EQ(LastCode(), -2083);
    EXPECT_EQ(GetCoordinateState().SpatialRotationActive, 1);
    // A second without a cancel is refused and leaves the tilted frame in force.
    SetUp();
    On({{L'I', 10}, {L'J', 20}, {L'K', 30}, {L'Z', 5}}, {L"feature"});
    double tilt[16];
    CopyMatrix4(tilt, CurrentChannelState().tiltMatrix);
    const double kept[3] = {ProgramPosition()[0], ProgramPosition()[1], ProgramPosition()[2]};
    const size_t records = Records().size();
    ClearMessageList(0);
    On({{L'I', 40}, {L'J', 50}, {L'K', 60}}, {L"feature"});
    EXPECT_EQ(PostedCodes(), (std::vector<long>{-2085}));
    EXPECT_EQ(Records().size(), records);
    ExpectSameMatrix(CurrentChannelState().tiltMatrix, tilt);
    ExpectPointNear(ProgramPosition(), kept[0], kept[1], kept[2]);
    On({{L'A', 10}}, {L"spatial"});
    EXPECT_EQ(Records().size(), records);
    // A plane rotation is not three-dimensional and is not refused.
    On({{L'R', 10}});
    EXPECT_EQ(Records().size(), records + 2);
    // IJK0 allows zero angles.
    SetUp();
    On({{L'I', 0}, {L'J', 0}, {L'K', 0}}, {L"feature", L"IJK0"});
    EXPECT_EQ(LastCode(), 0);
    // A cancel lets the next in.
    Off();
    On({{L'I', 10}, {L'J', 20}, {L'K', 30}, {L'X', 1}}, {L"feature", L"x"});
    EXPECT_EQ(LastCode(), 0);
    EXPECT_EQ(LastOf(4314), (std::vector<double>{110, 1, 0, 0, -10, -20, -30, 15, 14, 4314, 0, 0, 0, 0}));
    // Mode 19 order codes.
    SetUp();
    On({{L'I', 10}, {L'J', 20}, {L'K', 30}, {L'P', 1}, {L'Q', 124}}, {L"feature"});
    EXPECT_EQ(LastCode(), -2089);
    EXPECT_EQ(LastOf(4314)[13], 124);
    SetUp();
    On({{L'I', 10}, {L'J', 20}, {L'K', 30}, {L'P', 1}, {L'Q', 312}}, {L"feature"});
    EXPECT_EQ(LastCode(), 0);
    EXPECT_EQ(LastOf(4314)[13], 312);
}

TEST_F(CoordinateRotationTest, SpatialRotationCarriesTheRotaryOffsetsAndKeepsTheMachine) {
    GetCoordinateState().RotaryWorkOffset[1] = 5;
    GetCoordinateState().RotaryLocalOffset[1] = 1;
    MoveTo(10, 0, 20);
    On({{L'B', 90}}, {L"spatial"});
    EXPECT_EQ(LastOf(4314), (std::vector<double>{112, 0, 0, 0, -0.0, -90, -0.0, 15, 17, 4314, 0, 6, 0, 0}));
    const ChannelState& k = CurrentChannelState();
    EXPECT_EQ(k.rotationSpatial, 1);
    ExpectPointNear(k.tiltToolDirection, 1, 0, 0, 1e-12); // B 90: the tilted Z is the work's X
    double m[3];
    const double* p = ProgramPosition();
    ProgramToMachinePosition(p[0], p[1], p[2], m, nullptr, nullptr);
    ExpectPointNear(m, 10, 0, 20);
    // Cancel brings the position back out of the tilt.
    Off();
    ExpectPointNear(ProgramPosition(), 10, 0, 20);
    EXPECT_EQ(GetCoordinateState().SpatialRotationActive, 0);
}

// A tilted plane set or extended while a tool length, scaling or a plane rotation is in force leaves
// the machine where it is: a move leaving out every axis stays there, an incremental X runs along the
// tilted X from the tool, and after the cancel the position is the machine's again. B90 (or OSP Q90)
// turns the plane's X onto the machine's -Z; the axis rotation about K by 90 then turns it onto +Y.
TEST_F(CoordinateRotationTest, TiltedPlaneKeepsTheToolWhereItStands) {
    struct Step {
        std::vector<std::pair<wchar_t, double>> words;
        const wchar_t* option;
    };
    const struct {
        const char* name;
        double toolLength, scale;
        std::vector<Step> steps;
        double start[3], machine[3];
        bool tiltedMove;
        double tiltedEnd[3], endAfterCancel[3];
    } cases[] = {
        {"spatial with tool length", 100, 1, {{{{L'B', 90}}, L"spatial"}},
         {10, 0, 20}, {10, 0, 120}, true, {10, 0, 115}, {11, 0, 115}},
        {"OSP with tool length", 100, 1, {{{{L'Q', 90}}, L"osp"}},
         {10, 0, 20}, {10, 0, 120}, true, {10, 0, 115}, {11, 0, 115}},
        {"spatial under scaling", 0, 2, {{{{L'B', 90}}, L"spatial"}},
         {5, 0, 10}, {10, 0, 20}, false, {10, 0, 20}, {12, 0, 20}},
        {"spatial over a plane rotation", 50, 1, {{{{L'R', 90}}, nullptr}, {{{L'B', 90}}, L"spatial"}},
         {10, 0, 20}, {10, 0, 70}, true, {10, 0, 65}, {11, 0, 65}},
        {"axis rotation onto a tilt", 100, 1,
         {{{{L'B', 90}}, L"spatial"}, {{{L'I', 0}, {L'J', 0}, {L'K', 1}, {L'R', 90}}, nullptr}},
         {10, 0, 20}, {10, 0, 120}, true, {10, 5, 120}, {11, 5, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ChannelState& k = CurrentChannelState();
        k.toolLengthVector[2] = c.toolLength;
        IdentityMatrix4(k.scaleMatrix);
        k.scaleMatrix[0] = k.scaleMatrix[5] = k.scaleMatrix[10] = c.scale;
        RecomputeProgramTransform();
        MoveTo(c.start[0], c.start[1], c.start[2]);
        ExpectPointNear(MachinePosition(), c.machine[0], c.machine[1], c.machine[2]);
        for (const Step& step : c.steps) {
            Block({});
            for (const auto& [letter, value] : step.words)
                AddWord(letter, value);
            NcCommandDef d = step.option ? Def(68, {step.option}) : Def(68);
            OnCmd_ROTATE_ON(nullptr, &d);
            ExpectPointNear(MachinePosition(), c.machine[0], c.machine[1], c.machine[2]);
            ExpectPointNear(LastOf(4703).data(), ProgramPosition()[0], ProgramPosition()[1], ProgramPosition()[2]);
            MoveBy(0, 0, 0);
            ExpectPointNear(MachinePosition(), c.machine[0], c.machine[1], c.machine[2]);
        }
        EXPECT_EQ(k.rotationSpatial, 1);
        if (c.tiltedMove) MoveBy(5, 0, 0);
        ExpectPointNear(MachinePosition(), c.tiltedEnd[0], c.tiltedEnd[1], c.tiltedEnd[2]);
        Off();
        EXPECT_EQ(k.rotationActive, 0);
        ExpectPointNear(MachinePosition(), c.tiltedEnd[0], c.tiltedEnd[1], c.tiltedEnd[2]);
        MoveBy(1, 0, 0);
        ExpectPointNear(MachinePosition(), c.endAfterCancel[0], c.endAfterCancel[1], c.endAfterCancel[2]);
    }
}

// An OSP rotation set while a tilted plane is in force turns within it: after B90 and P90 the
// plane's X runs along the machine's +Y. The first cancel takes off the OSP rotation only (X along
// -Z again), the second the tilt.
TEST_F(CoordinateRotationTest, OspRotationNestsInATiltInForce) {
    MoveTo(10, 0, 20);
    On({{L'B', 90}}, {L"spatial"});
    On({{L'P', 90}}, {L"osp"});
    ExpectPointNear(MachinePosition(), 10, 0, 20);
    EXPECT_EQ(CurrentChannelState().tiltNesting, 2);
    MoveBy(5, 0, 0);
    ExpectPointNear(MachinePosition(), 10, 5, 20);
    Off();
    EXPECT_EQ(CurrentChannelState().rotationActive, 1);
    MoveBy(5, 0, 0);
    ExpectPointNear(MachinePosition(), 10, 5, 15);
    Off();
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0);
    MoveBy(1, 0, 0);
    ExpectPointNear(MachinePosition(), 11, 5, 15);
}

TEST_F(CoordinateRotationTest, BadWordsAndReadAheadChangeNothing) {
    On({{L'R', std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_EQ(LastCode(), -2015);
    EXPECT_TRUE(RecordsOf(4314).empty());
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    On({{L'I', 0}, {L'J', std::numeric_limits<double>::infinity()}, {L'K', 1}, {L'R', 5}});
    EXPECT_TRUE(RecordsOf(4314).empty());

    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(On({{L'R', 30}}), 1);
    EXPECT_TRUE(RecordsOf(4314).empty());
    EXPECT_EQ(GetCoordinateState().TransformModeBits, 0);
    GetNcRunState().RunMode = 1201;
    // A cancel with no rotation in force writes nothing.
    EXPECT_EQ(Off(), 1);
    EXPECT_TRUE(Records().empty());
}

TEST_F(CoordinateRotationTest, RadiusXKeepsTheXWordFromDiameterConversion) {
    NcWordTable& t = GetNcWordTable();
    Block({{L'I', 0}, {L'J', 0}, {L'K', 1}, {L'R', 10}});
    t.slots[NcWordSlotIndex(L'X')].flags = 1;
    NcCommandDef d = Def(68, {L"", L"radius_x"});
    OnCmd_ROTATE_ON(nullptr, &d);
    EXPECT_EQ(t.slots[NcWordSlotIndex(L'X')].flags, 2);
    EXPECT_EQ(t.slots[NcWordSlotIndex(L'U')].flags, 2);
    EXPECT_EQ(GetCoordinateState().SavedXWordState, 1);
    NcCommandDef off = Def(69, {L"", L"radius_x"});
    OnCmd_ROTATE_CANCEL(nullptr, &off);
    EXPECT_EQ(t.slots[NcWordSlotIndex(L'X')].flags, 1);
}

TEST_F(CoordinateRotationTest, IjkRotationKeepsItsCentreAndAngleBetweenBlocks) {
    NcCommandDef d = Def(68);
    Block({{L'I', 10}, {L'J', 0}, {L'K', 90}});
    EXPECT_EQ(OnCmd_ROTIJK_ON(nullptr, &d), 0);
    EXPECT_EQ(LastOf(4410), (std::vector<double>{-90, 10, 0, 0, 0, 0, 0, 10, 1, 4410}));
    // The centre is the new origin: program (1, 0) lies at (10, 1).
    MoveTo(1, 0, 0);
    ExpectPointNear(MachinePosition(), 10, 1, 0);
    // Only K: the centre stays.
    Block({{L'K', 180}});
    OnCmd_ROTIJK_ON(nullptr, &d);
    EXPECT_EQ(LastOf(4410), (std::vector<double>{-180, 10, 0, 0, 0, 0, 0, 10, 1, 4410}));
    // Incremental words add.
    GetCoordinateState().IncrementalMode = 1;
    Block({{L'J', 5}, {L'K', 10}});
    OnCmd_ROTIJK_ON(nullptr, &d);
    EXPECT_EQ(LastOf(4410), (std::vector<double>{-190, 10, 5, 0, 0, 0, 0, 10, 1, 4410}));
    EXPECT_EQ(ModalMotionSuppressed(), 1);

    Block({});
    EXPECT_EQ(OnCmd_ROTIJK_CANCEL(nullptr, &d), 0);
    EXPECT_EQ(LastOf(4410), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 4410}));
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    EXPECT_EQ(GetCoordinateState().RotationAngleIJK, 0);

    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_ROTIJK_ON(nullptr, &d), -1);
    EXPECT_EQ(OnCmd_ROTIJK_CANCEL(nullptr, &d), -1);
}

// Setting the centre-as-origin rotation leaves the tool where it is: from the machine point (10, 0)
// the frame about (5, 0) by 90 degrees puts the tool at program (0, -5); a second block turning the
// same frame to 180 degrees puts it at (-5, 0). A program Y move of 5 then runs along the turned Y
// axis: to (5, 0) under 90 degrees, to (10, -5) under 180.
TEST_F(CoordinateRotationTest, IjkRotationKeepsTheToolWhereItStands) {
    using Words = std::vector<std::pair<wchar_t, double>>;
    const struct {
        bool osp;
        std::vector<Words> blocks;
        double program[3];
        double end[3];
    } cases[] = {
        {false, {{{L'I', 5}, {L'J', 0}, {L'K', 90}}}, {0, -5, 0}, {5, 0, 0}},
        {true, {{{L'X', 5}, {L'P', 90}}, {{L'P', 180}}}, {-5, 0, 0}, {10, -5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.osp);
        SetUp();
        MoveTo(10, 0, 0);
        NcCommandDef d = c.osp ? Def(68, {L"osp"}) : Def(68);
        for (const Words& words : c.blocks) {
            Block({});
            for (const auto& [letter, value] : words)
                AddWord(letter, value);
            GetNcWordTable().slots[NcWordSlotIndex(L'P')].decimalPoint = 1;
            OnCmd_ROTIJK_ON(nullptr, &d);
            ExpectPointNear(MachinePosition(), 10, 0, 0);
        }
        ExpectPointNear(ProgramPosition(), c.program[0], c.program[1], c.program[2]);
        MoveBy(0, 5, 0);
        ExpectPointNear(MachinePosition(), c.end[0], c.end[1], c.end[2]);
    }
}

TEST_F(CoordinateRotationTest, OspIjkAngleFactorAndItsCancelRule) {
    const struct {
        double p;
        bool point;
        std::initializer_list<const wchar_t*> options;
        double angle;
    } cases[] = {
        {30, true, {L"osp"}, -30},
        {30, true, {L"osp", L"0.5", L"NOPERIOD"}, -15},
        {30000, false, {L"osp"}, -30},      // the least increment
        {300, false, {L"osp", L"0.1"}, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        SetUp();
        NcCommandDef d = Def(68, c.options);
        Block({{L'X', 1}, {L'P', c.p}});
        GetNcWordTable().slots[NcWordSlotIndex(L'P')].decimalPoint = c.point;
        OnCmd_ROTIJK_ON(nullptr, &d);
        EXPECT_NEAR(LastOf(4410)[0], c.angle, 1e-9);
        EXPECT_EQ(LastOf(4410)[1], 1);
    }
    // An OSP cancel is refused while a ROTATE_ON rotation is in force.
    SetUp();
    On({{L'R', 10}});
    NcCommandDef osp = Def(69, {L"osp"});
    const size_t before = Records().size();
    OnCmd_ROTIJK_CANCEL(nullptr, &osp);
    EXPECT_EQ(Records().size(), before);
}

TEST_F(CoordinateRotationTest, RecordReadBackFromTheMotionFileBuildsTheSameFrame) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rotation_frame_replay";
    std::filesystem::create_directories(dir);
    const std::wstring mof = (dir / "turned_V1.mof").wstring();
    GetNcKernelSettings().motionFilePath = mof;
    MoveTo(5, 5, 0);
    On({{L'X', 10}, {L'Y', 10}, {L'R', 30}});
    MoveTo(20, 10, 0);
    double plane[16];
    CopyMatrix4(plane, CurrentChannelState().programTransform);
    Off();
    On({{L'A', 20}, {L'B', -35}, {L'C', 10}, {L'X', 1}}, {L"spatial"});
    double tilt[16];
    CopyMatrix4(tilt, CurrentChannelState().tiltMatrix);
    mofin_init(); // the write-behind bytes go to the file

    // A fresh channel, then the file's records: the frames come back from the records alone, and at
    // the point where the plane rotation was in force the program transform is the same.
    ResetChannelTransforms();
    SetMotionRecordConsumer(nullptr);
    ASSERT_GT(ReplayMotionFile(mof), 0);
    ExpectSameMatrix(CurrentChannelState().tiltMatrix, tilt);
    EXPECT_EQ(CurrentChannelState().rotationSpatial, 1);

    ResetChannelTransforms();
    mofin_init();
    mof_infos header;
    ASSERT_GE(mofin_begin(mof.c_str(), &header), 0);
    mof_records head;
    double values[kMofMaxValues + 1] = {};
    int rotations = 0;
    while (mofin_get(&head, values) == 1) {
        ApplyMotionRecordValues(head.kind, values, head.ValueCount(), head.motionKind, 3);
        if (head.kind == 43 && ++rotations == 1) ExpectSameMatrix(CurrentChannelState().programTransform, plane);
    }
    mofin_init();
    EXPECT_EQ(rotations, 3);
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath.clear();
    std::filesystem::remove_all(dir);
}

// Request 30 of the test heads, as a routine answers it: the machine moves from the programmed
// angles to the targets given.
void AnglesAsMachineMoves(double* result, const double* a, const double* b, const double* c) {
    const double* at = GetCoordinateState().RotaryProgramPosition;
    result[0] = a ? *a - at[0] : 0.0;
    result[1] = b ? *b - at[1] : 0.0;
    result[2] = c ? *c - at[2] : 0.0;
}

// A head whose routine turns B by 90 degrees onto the tilted tool axis.
double* TurnBByNinety(double* result, int request, double* a, double* b, double* c, double*) {
    result[0] = result[1] = result[2] = 0.0;
    if (request == 43) result[1] = 90.0;
    if (request == 30) AnglesAsMachineMoves(result, a, b, c);
    return result;
}

TEST_F(CoordinateRotationTest, ToolFeatureNeedsATiltedPlane) {
    Block({});
    NcCommandDef d = Def(53.1);
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), -1);
    EXPECT_EQ(LastCode(), -2084);
    On({{L'B', 90}}, {L"spatial"});
    Off();
    ClearMessageList(0);
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), -1);
    EXPECT_EQ(LastCode(), -2084);
    EXPECT_TRUE(RecordsOf(1621).empty());
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), -1);
}

TEST_F(CoordinateRotationTest, ToolFeatureTurnsTheHeadInOnePositioningRecord) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnBByNinety);
    MoveTo(10, 0, 20);
    On({{L'B', 90}}, {L"spatial"});
    GetCoordinateState().RotaryMachinePosition[1] = 15;
    const double before[3] = {ProgramPosition()[0], ProgramPosition()[1], ProgramPosition()[2]};
    Block({});
    NcCommandDef d = Def(53.1);
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), 0);
    const std::vector<double> feature = RecordsOf(4314).back().values;
    EXPECT_EQ(feature, (std::vector<double>{0, 0, 0, 0, 0, 15, 0, 15, 16, 4314, 0, 0, 0, 0}));
    const std::vector<double> move = LastOf(1621);
    ASSERT_EQ(move.size(), 21u);
    ExpectPointNear(move.data(), before[0], before[1], before[2]); // the program position, unchanged
    ExpectPointNear(move.data() + 3, 0, 90, 0);
    EXPECT_EQ(move[6], 12);
    EXPECT_EQ(move[19], 0);
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[1], 90);
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 0);
    EXPECT_EQ(GetCoordinateState().ToolFeatureActive, 1);
    ExpectSameMatrix(CurrentChannelState().savedTilt, CurrentChannelState().tiltMatrix);

    // The table form adds the C word to the table's turn and compensates it in the record.
    Block({{L'C', 30}});
    NcCommandDef table = Def(53.1, {L"plane_move", L"plane_table"});
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &table), 0);
    ExpectPointNear(LastOf(1621).data() + 3, 0, 90, 30);
    EXPECT_EQ(LastOf(1621)[19], -30);
    // plane_move: the record's point is the work-coordinate position before the change.
    ExpectPointNear(LastOf(1621).data(), 10, 0, 20);
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[2], 30);
    // From a turned C the table still turns by the C word, and the programmed C follows.
    GetCoordinateState().RotaryProgramPosition[2] = 50;
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &table), 0);
    ExpectPointNear(LastOf(1621).data() + 3, 0, 90, 30);
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[2], 80);
    SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
}

// Heads whose routine turns the C table by 40 degrees onto the tilted tool axis. Request 30 is
// answered from the programmed angles, or by the interpreter's rotary solution, which follows the
// C axis from one request to the next.
double* TurnCByForty(double* result, int request, double* a, double* b, double* c, double*) {
    result[0] = result[1] = result[2] = 0.0;
    if (request == 43) result[2] = 40.0;
    if (request == 30) AnglesAsMachineMoves(result, a, b, c);
    return result;
}
double* TurnCByFortyFollowingTheAxis(double* result, int request, double* a, double* b, double* c, double*) {
    result[0] = result[1] = result[2] = 0.0;
    if (request == 43) result[2] = 40.0;
    if (request == 30) {
        double* words[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            if (words[i]) result[i] = SelectRotarySolution(33 + i, words[i]);
    }
    return result;
}

// The table form's C word turns the table on from where the head's own C turn leaves it: C goes
// 40 + 30 degrees in all, not the 40 a second time.
TEST_F(CoordinateRotationTest, ToolFeatureTableTurnFollowsTheHeadsCTurn) {
    const struct {
        const char* what;
        KinematicRoutine routine;
    } heads[] = {{"moves from the programmed angles", TurnCByForty},
                 {"the interpreter's rotary solution", TurnCByFortyFollowingTheAxis}};
    for (const auto& h : heads) {
        SCOPED_TRACE(h.what);
        SetKinematicRoutine(CurrentRoutineIndex(), h.routine);
        On({{L'B', 90}}, {L"spatial"});
        CoordinateState& s = GetCoordinateState();
        s.RotaryProgramPosition[2] = s.RotaryAxisAngle[2] = 10;
        Block({{L'C', 30}});
        NcCommandDef table = Def(53.1, {L"plane_table"});
        EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &table), 0);
        EXPECT_NEAR(LastOf(1621)[5], 70, 1e-9);
        EXPECT_EQ(LastOf(1621)[19], -30);
        EXPECT_NEAR(s.RotaryProgramPosition[2], 80, 1e-9);
        if (h.routine == TurnCByFortyFollowingTheAxis) {
            EXPECT_NEAR(s.RotaryAxisAngle[2], 80, 1e-9);
        }
        Off();
        SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
    }
}

// A head whose target adjustment drops the C move when B is not tilted; B's move is 0 and C's 40.
int g_adjustCalls = 0;
double g_adjustTargets[3];
double* UntiltedWithCTurn(double* result, int request, double* a, double* b, double* c, double* extra) {
    result[0] = result[1] = result[2] = 0.0;
    if (request == 43) result[2] = 40.0;
    if (request == 30) AnglesAsMachineMoves(result, a, b, c);
    if (request == 53) {
        ++g_adjustCalls;
        g_adjustTargets[0] = *a, g_adjustTargets[1] = *b, g_adjustTargets[2] = *c;
        if (std::fabs(*b) < 1e-10) extra[2] = 0.0;
    }
    return result;
}

TEST_F(CoordinateRotationTest, ToolFeatureAdjustmentCanDropTheTurn) {
    SetKinematicRoutine(CurrentRoutineIndex(), UntiltedWithCTurn);
    On({{L'A', 30}}, {L"spatial"});
    GetCoordinateState().RotaryMachinePosition[2] = 5;
    Block({});
    NcCommandDef d = Def(53.1);
    // Without the setting the routine's C move goes out.
    g_adjustCalls = 0;
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), 0);
    EXPECT_EQ(g_adjustCalls, 0);
    ASSERT_EQ(RecordsOf(1621).size(), 1u);
    EXPECT_EQ(LastOf(1621)[5], 40);
    // With it the targets (moves plus the present angles) go to the routine, which drops the move:
    // nothing turns, the frame is only re-based.
    ToolFeatureSolutionAdjust() = 1;
    const size_t features = RecordsOf(4314).size();
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), 0);
    ToolFeatureSolutionAdjust() = 0;
    EXPECT_EQ(g_adjustCalls, 1);
    EXPECT_EQ(g_adjustTargets[2], 45);
    EXPECT_EQ(RecordsOf(1621).size(), 1u);
    EXPECT_EQ(RecordsOf(4314).size(), features + 1);
    SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
}

TEST_F(CoordinateRotationTest, ToolFeatureTakesTheRotaryAxesSenses) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnBByNinety);
    double* senses = GetChannelKinematics(CurrentChannel()).parameters + 3;
    senses[0] = 1, senses[1] = -1, senses[2] = -1;
    MoveTo(10, 0, 20);
    On({{L'B', 90}}, {L"spatial"});
    GetCoordinateState().RotaryMachinePosition[1] = 15;
    Block({{L'C', 30}});
    NcCommandDef table = Def(53.1, {L"plane_table"});
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &table), 0);
    senses[0] = senses[1] = senses[2] = 0;
    SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
    // The frame is re-based on the axes' turn as the machine makes it, and the table compensation
    // undoes the C turn in the C axis's own sense.
    EXPECT_EQ(RecordsOf(4314).back().values[5], -15);
    EXPECT_EQ(LastOf(1621)[19], 30);
}

TEST_F(CoordinateRotationTest, ToolFeatureWithNothingToTurnOnlyRebasesTheFrame) {
    On({{L'A', 30}}, {L"spatial"});
    const size_t before = RecordsOf(4314).size();
    Block({});
    NcCommandDef d = Def(53.1);
    EXPECT_EQ(OnCmd_ROTTOOL_FEATURE(nullptr, &d), 0);
    EXPECT_EQ(RecordsOf(4314).size(), before + 1);
    EXPECT_EQ(RecordsOf(4314).back().values[8], 16);
    EXPECT_TRUE(RecordsOf(1621).empty());
    // ROTATE_CANCEL clears the feature with the rotation.
    Off();
    EXPECT_EQ(GetCoordinateState().ToolFeatureActive, 0);
}

TEST_F(CoordinateRotationTest, OspRotationTakesItsAxisFromTheLetterAndScalesTheAngle) {
    const struct {
        wchar_t letter;
        const wchar_t* factor;
        double angle, axis[3];
    } cases[] = {
        {L'P', nullptr, -30, {0, 0, 1}},
        {L'Q', nullptr, -30, {0, 1, 0}},
        {L'R', nullptr, -30, {1, 0, 0}},
        {L'P', L"0.5", -15, {0, 0, 1}},
        {L'P', L"-2", -30, {0, 0, 1}}, // not a positive factor: 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Block({{c.letter, 30}, {L'Z', 4}});
        NcCommandDef d = c.factor ? Def(68, {L"OSP", c.factor}) : Def(68, {L"OSP"});
        OnCmd_ROTATE_ON(nullptr, &d);
        const std::vector<double> r = LastOf(4314);
        EXPECT_EQ(r[0], c.angle);
        EXPECT_EQ(r[3], 4);
        EXPECT_EQ((std::vector<double>{r[4], r[5], r[6]}), (std::vector<double>{c.axis[0], c.axis[1], c.axis[2]}));
        EXPECT_EQ(r[8], 13);
    }
}

TEST_F(CoordinateRotationTest, TableFormShiftsTheOriginAsTheTableTurnsAboutItsCentre) {
    // c = (10, 0, 0) turned by 90 about Z is (0, 10, 0): the centre is c less that. A C axis of
    // negative sense turns the table the other way, to (0, -10, 0).
    const struct {
        double sign;
        double centre[3];
    } cases[] = {{1, {10, -10, 0}}, {-1, {10, 10, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        SetUp();
        ResetChannelKinematics();
        GetChannelKinematics(CurrentChannel()).parameters[5] = c.sign;
        ChannelState& k = CurrentChannelState();
        k.tableRotationCentre[2][0] = 12;
        k.totalWorkShift[0] = 2;
        On({{L'C', 90}}, {L"spatial", L"plane_table"});
        const std::vector<double> r = LastOf(4314);
        EXPECT_NEAR(r[1], c.centre[0], 1e-12);
        EXPECT_NEAR(r[2], c.centre[1], 1e-12);
        EXPECT_NEAR(r[3], c.centre[2], 1e-12);
        EXPECT_EQ(r[6], -90);
    }
    ResetChannelKinematics();
    // Without the option the centre stays at the origin.
    SetUp();
    On({{L'C', 90}}, {L"spatial"});
    EXPECT_EQ((std::vector<double>{LastOf(4314)[1], LastOf(4314)[2], LastOf(4314)[3]}), (std::vector<double>{0, 0, 0}));
}

} // namespace
