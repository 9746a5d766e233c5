// Frames of the Siemens-style frame statements: the vector frame's record and the frame cancel
// that ends mirror image, scaling and rotation together.

#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/ScaleMirror.h"

#include "nckernel/support/CoordKernelTest.h"

#include <vector>

namespace {

class FrameRotationTest : public CoordKernelTest {
protected:
    // The run mode is global, so the 1201 and 1204 set by the tests must not reach the next one.
    void TearDown() override {
        GetNcRunState().RunMode = 0;
        CoordKernelTest::TearDown();
    }
    // The sums are 101.5, 202.25 and 303.125. The fractions are powers of two and therefore exact
    // in a double, which lets the tests compare whole records with ==.
    static void SetProgramZero() {
        CoordinateState& s = GetCoordinateState();
        const double work[3] = {100, 200, 300}, shift[3] = {1, 2, 3}, local[3] = {0.5, 0.25, 0.125};
        for (int i = 0; i < 3; ++i) {
            s.WorkOffset[i] = work[i];
            s.OriginShift[i] = shift[i];
            s.LocalOffset[i] = local[i];
        }
    }
    // Keeps the order of output, which RecordsOf with its single code cannot show.
    static std::vector<int> Codes() {
        std::vector<int> codes;
        for (const CapturedRecord& r : Records())
            codes.push_back(r.code);
        return codes;
    }
};

TEST_F(FrameRotationTest, VectorFrameRecordCarriesVectorCodeAndProgramZero) {
    SetProgramZero();
    const double vector[3] = {10, -20, 5.5};
    EXPECT_EQ(EmitFrameRotationByVector(1, vector), 1);
    const auto frames = RecordsOf(6408);
    ASSERT_EQ(frames.size(), 1u);
    // The vector comes first, then the code 1 passed in, and in the last three places work offset,
    // origin shift and local offset added up per axis.
    EXPECT_EQ(frames[0].values, (std::vector<double>{10, -20, 5.5, 1, 112, 101.5, 202.25, 303.125}));
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xA0, 0xA0);
    EXPECT_EQ(ModalMotionSuppressed(), 1);
}

TEST_F(FrameRotationTest, AngleFrameRecordLayout) {
    SetProgramZero();
    EXPECT_EQ(EmitFrameRotationByAngles(0, 30, 0, 0, 0, 58, 0, 0), 1);
    const auto frames = RecordsOf(6512);
    ASSERT_EQ(frames.size(), 1u);
    // Here the program zero sits in the middle, at places 5 to 7, and the 58 passed in follows at
    // place 9.
    EXPECT_EQ(frames[0].values, (std::vector<double>{30, 0, 0, 0, 112, 101.5, 202.25, 303.125, 0, 58, 0, 0}));
}

TEST_F(FrameRotationTest, FrameCancelEndsMirrorScalingAndRotation) {
    GetNcRunState().RunMode = 1201;
    Block({{L'X', 0}});
    NcCommandDef mirror = Def(51.1);
    ASSERT_EQ(OnCmd_MIRROR_ON(nullptr, &mirror), 0);
    Block({{L'P', 2}});
    GetNcWordTable().slots[NcWordSlotIndex(L'P')].decimalPoint = 1;
    NcCommandDef scale = Def(51);
    ASSERT_EQ(OnCmd_SCALE_ON(nullptr, &scale), 0);
    Block({});
    EmitFrameRotationByAngles(0, 30, 0, 0, 0, 58, 0, 0);
    // All three must be on, or the cancel would prove nothing: scaling gives 0x40, the frame
    // rotation 0xA0, and the mirror the remaining 0x01.
    ASSERT_EQ(GetCoordinateState().TransformModeBits & 0xE1, 0xE1);
    Records().clear();

    CancelFrameMirrorRotation();
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0xE7, 0);
    const auto scales = RecordsOf(4206);
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0].values, (std::vector<double>{-1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(RecordsOf(4503).empty());
    EXPECT_EQ(RecordsOf(4314).size(), 1u);
    // The scaling cancel comes between the mirror cancel and the rotation cancel.
    const std::vector<int> codes = Codes();
    // The mirror cancel may put out several 4503 records, so the last one is kept and compared:
    // all of them have to come before the scaling cancel.
    size_t scaleAt = 0, rotateAt = 0, lastMirror = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 4206) scaleAt = i;
        if (codes[i] == 4314) rotateAt = i;
        if (codes[i] == 4503) lastMirror = i;
    }
    EXPECT_LT(lastMirror, scaleAt);
    EXPECT_LT(scaleAt, rotateAt);
}

TEST_F(FrameRotationTest, FrameCancelWhileReadingAheadLeavesScalingAlone) {
    GetNcRunState().RunMode = 1201;
    Block({{L'P', 2}});
    GetNcWordTable().slots[NcWordSlotIndex(L'P')].decimalPoint = 1;
    NcCommandDef scale = Def(51);
    ASSERT_EQ(OnCmd_SCALE_ON(nullptr, &scale), 0);
    Records().clear();
    // Switched only after the scaling is on. In mode 1204 the cancel must neither put out a 4206
    // record nor clear the scaling bit.
    GetNcRunState().RunMode = 1204;
    CancelFrameMirrorRotation();
    EXPECT_TRUE(RecordsOf(4206).empty());
    EXPECT_EQ(GetCoordinateState().TransformModeBits & 0x40, 0x40);
}

} // namespace
