/*
 * Checks how rotary axes, head posture, attachments and program transforms are multiplied into the
 * matrices of a channel. The kernel functions take most factors from the channel state and global
 * settings and write their results back there, so a test sets the factors, calls the function and
 * compares the result with a product it builds itself. The order of the factors is the main
 * subject: angles and scales are picked so that a wrong order gives a different matrix. The
 * fixture resets the globals before and after each test.
 */
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 asks for equal entries; the tests use it where a matrix must have been left
// untouched.
void ExpectMatrixNear(const double* a, const double* b, double tol = 1e-12) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "entry " << i;
}

// Rotation of the kinematics about Y with rows (c, 0, s), (0, 1, 0), (-s, 0, c).
void AxisAboutY(double* m, double angle) {
    // RotationYMatrix4 turns in the opposite sense, so the angle is negated: 30 degrees must put
    // +0.5 into entry 2.
    RotationYMatrix4(m, -angle);
}

class HeadChainTest : public ::testing::Test {
protected:
    // Plane 10 keeps the posture matrix out of the chains and setting 16 at 0 selects the plain
    // factor order; tests that need the other branch change them.
    void SetUp() override {
        ResetCoordinateState();
        GetNcMachineSettings().workTablePlane = 10;
        machineIntegers[16] = 0;
        GetHeadOrientationSource() = HeadOrientationSource{};
        GetStationAttachment(0) = StationAttachment{};
        GetFixedHeadPosture(0) = StationTransform{};
        GetFixedHeadPosture(1) = StationTransform{};
        IdentityMatrix4(id);
    }
    // The orientation source, the station attachment and the postures set here would turn every
    // later head chain of this program.
    void TearDown() override {
        GetNcMachineSettings().workTablePlane = 10;
        machineIntegers[16] = 0;
        GetHeadOrientationSource() = HeadOrientationSource{};
        for (int station = 0; station < kStationCount; ++station)
            GetStationAttachment(station) = StationAttachment{};
        GetFixedHeadPosture(0) = StationTransform{};
        GetFixedHeadPosture(1) = StationTransform{};
    }
    double id[16];
};

TEST_F(HeadChainTest, NothingGivenIsTheIdentity) {
    double m[16];
    ChannelState& k = CurrentChannelState();
    // A wrong value planted beforehand, to show that the call writes the tilt even when no axis is
    // given.
    k.tiltAboutY[0] = 9;
    HeadMatrixFromAxes(m, nullptr, nullptr, nullptr);
    ExpectMatrixNear(m, id);
    ExpectMatrixNear(k.tiltAboutY, id);
    ExpectMatrixNear(k.stationChainTranspose, id);
}

TEST_F(HeadChainTest, ThirtyDegreesAboutYTiltsByMinusPiOverSix) {
    double axis[16], m[16], expected[16];
    AxisAboutY(axis, M_PI / 6);
    EXPECT_NEAR(axis[2], 0.5, 1e-15);
    HeadMatrixFromAxes(m, axis, nullptr, nullptr);
    // Must come before the transpose below, which reuses axis as its output.
    ExpectMatrixNear(m, axis);
    RotationYMatrix4(expected, -M_PI / 6);
    ExpectMatrixNear(CurrentChannelState().tiltAboutY, expected);
    ExpectMatrixNear(CurrentChannelState().stationChainTranspose, TransposeMatrix4(expected, axis));
}

// The tilt is derived from the tool direction in entries 2, 6 and 10. A zero direction has no
// angle, and 1e300 overflows when squared, so neither has a usable length and the tilt of 0.4 has
// to stay bit for bit.
TEST_F(HeadChainTest, DegenerateToolAxisKeepsThePreviousTilt) {
    double axis[16], m[16], previous[16];
    AxisAboutY(axis, 0.4);
    HeadMatrixFromAxes(m, axis, nullptr, nullptr);
    CopyMatrix4(previous, CurrentChannelState().tiltAboutY);
    for (double scale : {0.0, 1e300}) {
        double flat[16];
        IdentityMatrix4(flat);
        flat[2] = flat[6] = 0;
        flat[10] = scale;
        HeadMatrixFromAxes(m, flat, nullptr, nullptr);
        ExpectMatrixNear(CurrentChannelState().tiltAboutY, previous, 0);
    }
}

TEST_F(HeadChainTest, InverseChainUndoesTheForwardChain) {
    ChannelState& k = CurrentChannelState();
    GetNcMachineSettings().workTablePlane = -10; // not 10: the posture matrix joins both chains
    // The angles act only through the two matrices computed from them, so both have to be rebuilt
    // after this or the forward and inverse chains would not match.
    k.postureAngles[0] = 180;
    RotaryAnglesToMatrix(k);
    RotaryAnglesToInverseMatrix(k);
    StationTransform& st = GetFixedHeadPosture(CurrentRoutineIndex());
    st.flag = 1;
    AxisAngleRotationMatrix(st.matrix, 0.4, 1, 2, 3);
    st.matrix[12] = 5; // translation in the row-vector form
    double a1[16], a2[16], i1[16], i2[16], forward[16], inverse[16], product[16];
    AxisAboutY(a1, 0.3);
    RotationZMatrix4(a2, 1.1);
    InvertMatrix4(i1, a1);
    InvertMatrix4(i2, a2);
    HeadMatrixFromAxes(forward, a1, a2, nullptr);
    // The inverse chain expects axes that are already inverted and in reverse order, since the
    // inverse of a1 * a2 is i2 * i1.
    HeadInverseMatrixFromAxes(inverse, i2, i1, nullptr);
    ExpectMatrixNear(MultiplyMatrix4(product, forward, inverse), id, 1e-12);

    // An attachment replaces the orientation object in the forward chain only; the inverse still
    // applies the orientation's inverse on both sides.
    GetHeadOrientationSource().present = true;
    RotationZMatrix4(GetHeadOrientationSource().matrix, 0.25);
    double withOrientation[16];
    HeadMatrixFromAxes(withOrientation, a1, a2, nullptr);
    double o[16], expected[16];
    RotationZMatrix4(o, 0.25);
    // The orientation multiplies the chain already computed from the left, so the earlier forward
    // matrix can serve as the second factor.
    ExpectMatrixNear(withOrientation, MultiplyMatrix4(expected, o, forward));

    StationAttachment& at = GetStationAttachment(CurrentStationIndex());
    at.mounted = true;
    AxisAngleRotationMatrix(at.placement, 0.7, 0, 1, 0);
    double withAttachment[16], attachmentT[16];
    HeadMatrixFromAxes(withAttachment, a1, a2, nullptr);
    // The placement enters transposed, and the orientation, though still present, no longer takes
    // part in the forward chain.
    ExpectMatrixNear(withAttachment,
                     MultiplyMatrix4(expected, TransposeMatrix4(attachmentT, at.placement), forward));

    HeadInverseMatrixFromAxes(inverse, i2, i1, nullptr);
    double oInv[16], aInv[16], manual[16];
    InvertMatrix4(oInv, o);
    InvertMatrix4(aInv, attachmentT);
    double stT[16], stInv[16];
    InvertMatrix4(stInv, TransposeMatrix4(stT, st.matrix));
    // O^-1 (A^T)^-1 (S^T)^-1 [angle^-1 via axes] O^-1
    double chain[16];
    MultiplyMatrix4(chain, k.angleInverseMatrix, i2);
    // Result and operand are the same array here, so MultiplyMatrix4 must cope with that overlap.
    MultiplyMatrix4(chain, chain, i1);
    MultiplyMatrix4(chain, oInv, chain);
    MultiplyMatrix4(chain, chain, stInv);
    MultiplyMatrix4(chain, chain, aInv);
    MultiplyMatrix4(manual, chain, oInv);
    ExpectMatrixNear(inverse, manual);
}

// Mirroring X and turning about Z do not commute, nor do the uneven scale 2, 2, 1 and a turn about
// X, so each change of order shows in the result.
TEST_F(HeadChainTest, ProgramTransformOrderAndSingularFactor) {
    CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    RotationZMatrix4(k.rotationMatrix, 0.5);
    IdentityMatrix4(k.mirrorMatrix);
    k.mirrorMatrix[0] = -1;
    IdentityMatrix4(k.scaleMatrix);
    k.scaleMatrix[0] = k.scaleMatrix[5] = 2;
    RotationXMatrix4(k.extraTransform, 0.2);
    double expected[16], t[16];

    RecomputeProgramTransform(); // rotation * mirror * scale
    // The products are built from the last factor of the order noted above to the first: scale
    // times mirror, then times rotation.
    MultiplyMatrix4(t, k.scaleMatrix, k.mirrorMatrix);
    MultiplyMatrix4(expected, t, k.rotationMatrix);
    ExpectMatrixNear(k.programTransform, expected);
    ExpectMatrixNear(MultiplyMatrix4(t, k.programTransformInverse, k.programTransform), id);

    machineIntegers[16] = 1; // mirror * rotation * scale
    RecomputeProgramTransform();
    MultiplyMatrix4(t, k.scaleMatrix, k.rotationMatrix);
    MultiplyMatrix4(expected, t, k.mirrorMatrix);
    ExpectMatrixNear(k.programTransform, expected);

    // The extra transform is taken in by one recomputation only, which clears the flag itself.
    s.extraTransformPending = 1; // once: mirror * rotation * scale * extra
    RecomputeProgramTransform();
    EXPECT_EQ(s.extraTransformPending, 0);
    MultiplyMatrix4(t, k.extraTransform, k.scaleMatrix);
    MultiplyMatrix4(t, t, k.rotationMatrix);
    MultiplyMatrix4(expected, t, k.mirrorMatrix);
    ExpectMatrixNear(k.programTransform, expected);

    // A zero scale has no inverse: the transform in force stays.
    double before[16], beforeInverse[16];
    CopyMatrix4(before, k.programTransform);
    CopyMatrix4(beforeInverse, k.programTransformInverse);
    // One zero on the diagonal makes the whole product singular. The transform and its inverse
    // must then both stay, because replacing only one would leave a pair that no longer belongs
    // together.
    k.scaleMatrix[10] = 0;
    RecomputeProgramTransform();
    ExpectMatrixNear(k.programTransform, before, 0);
    ExpectMatrixNear(k.programTransformInverse, beforeInverse, 0);
}

TEST_F(HeadChainTest, TableChainPlacesTheToolOffsetByMode) {
    ChannelState& k = CurrentChannelState();
    RotationXMatrix4(k.tiltMatrix, 0.3);
    RotationYMatrix4(k.kinematicMatrix, 0.7);
    RotationZMatrix4(k.programTransform, 0.2);
    k.toolLengthVector[2] = 100;
    k.totalWorkShift[0] = 10;
    const double p[3] = {1, 2, 3};
    double expected[3], got[3];
    // Works out the expected point without any matrix product, so an error in the multiplication
    // order cannot hide on both sides. An inner tool offset is added between the kinematic and the
    // tilt matrix and is therefore tilted; an outer one is added after all rotations and stays
    // along Z.
    auto chain = [&](bool mirrorInWork, bool outer) {
        // Applied to the point one factor at a time, the first-acting factor first.
        double q[3] = {p[0], p[1], p[2]};
        auto tool = [&] { q[2] += 100; };
        if (mirrorInWork) {
            TransformPoint4(k.kinematicMatrix, q, q);
            if (!outer) tool();
            TransformPoint4(k.tiltMatrix, q, q);
            TransformPoint4(k.programTransform, q, q);
        } else {
            TransformPoint4(k.programTransform, q, q);
            TransformPoint4(k.kinematicMatrix, q, q);
            if (!outer) tool();
            TransformPoint4(k.tiltMatrix, q, q);
        }
        if (outer) tool();
        // The work shift comes after everything else and is not turned, so it appears as plain 10
        // in X.
        expected[0] = q[0] + 10, expected[1] = q[1], expected[2] = q[2];
    };
    struct Case {
        int mirrorInWork, mode;
        bool outer;
    } cases[] = {{0, 1510, false}, {0, 1511, true}, {1, 1522, true}, {1, 1520, false}, {0, 1519, true}};
    for (const Case& c : cases) {
        // Setting 16 also decides where the program transform acts: before the two table matrices
        // at 0, after them at 1.
        machineIntegers[16] = c.mirrorInWork;
        k.channelLengthCompMode = c.mode;
        ComputeTableTransform();
        chain(c.mirrorInWork == 1, c.outer);
        TransformPoint4(k.tableChain, p, got);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-9) << c.mode;
    }
    // The outer modes are not one continuous range, so the neighbours are checked as well.
    for (int mode : {1511, 1514, 1517, 1518, 1519, 1522})
        EXPECT_TRUE(IsOuterToolOffsetMode(mode)) << mode;
    for (int mode : {1510, 1512, 1513, 1515, 1516, 1520, 1521, 1523, 1500})
        EXPECT_FALSE(IsOuterToolOffsetMode(mode)) << mode;
}

} // namespace
