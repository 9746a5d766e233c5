// Mirror image of an additional axis: G51.1 with the word of a quill W (beside Z) reflects the W
// words that follow about the given position, in the axis's own position and in the stroke
// checker's split of its rapids, until G50.1 with the word cancels it or the run ends.

#include "../cycles/DrillTestKernel.h"

#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"


namespace {

// W's program value as each straight move reaches the consumer: one per rapid leg or cut, in order.
std::vector<double>& QuillPositions() {
    static std::vector<double> positions;
    return positions;
}
int g_quill = -1;

void KeepQuillPositions(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (kind == 4 && count == 3 && (motionKind == 5 || motionKind == 3))
        QuillPositions().push_back(GetAxisValueState().axes[g_quill].programValue);
    ApplyMotionRecord(kind, motionKind, pathClass);
}

class AddedAxisMirrorTest : public DrillKernelTest {
protected:
    void SetUp() override {
        // W is axis 4: its stroke -15 to 100, held there (the actual type).
        SetUpBoringMill("mirror_boring.mch", KeepQuillPositions, [](std::string& machine) {
            machine += "MIRROR_ON G51.1\nMIRROR_CANCEL G50.1\nSELECT_WORK53 G53\nAXIS_LIMIT_TYPE 3\n"
                       "AXIS_LIMIT_MINMAX 4 -15 100\n";
        });
        if (HasFatalFailure()) return;
        g_quill = MachineAxisOf(L'W');
        ASSERT_GE(g_quill, 0);
    }
    void TearDown() override {
        GetNcMachineSettings().axisLimitType = 0;
        CreateAxisLimitCheckers();
        DrillKernelTest::TearDown();
    }
    void RunQuill(const std::string& program) {
        QuillPositions().clear();
        Run(program);
    }
    static double WProgram() { return GetAxisValueState().axes[g_quill].programValue; }
};

TEST_F(AddedAxisMirrorTest, MirroredQuillFollowsTheReflectionAndItsStroke) {
    const struct {
        const char* what;
        const char* program;
        std::vector<double> positions; // W after each move that follows the first block
        double end;                    // W's program value at the end
    } cases[] = {
        // About W 10: W15 is W5, not 10 - 15.
        {"inside the stroke", "G51.1 W10.\nG00 W15.\n", {5}, 5},
        // W40 is W-20, beyond the minimum: the rapid is held at -15, where unmirrored it would
        // have gone to 40 in one leg.
        {"held at the stroke", "G51.1 W10.\nG00 W40.\n", {-15}, -15},
        {"cancelled", "G51.1 W10.\nG00 W15.\nG50.1 W0\nG00 W40.\n", {5, 40}, 40},
        // X mirrors by the frame; W's word in the same block mirrors W as well.
        {"with X in the block", "G51.1 X0 W10.\nG00 X5. W15.\n", {5}, 5},
        {"a cut", "G51.1 W10.\nG01 W12. F100\n", {8}, 8},
        // A distance goes the other way: +5 from W1 is -5.
        {"a distance", "G51.1 W10.\nG91 G00 W5.\n", {-4}, -4},
        {"a distance beyond the stroke", "G51.1 W10.\nG91 G00 W20.\n", {-15}, -15},
        // An incremental mirror word counts from where W stands, as X, Y and Z do: about W 6.
        {"mirrored by a distance", "G91 G51.1 W5.\nG90 G00 W15.\n", {-3}, -3},
        // A machine position is where the machine goes, mirror or not, as X, Y and Z under G53.
        {"in machine coordinates", "G51.1 W10.\nG53 W15.\n", {15}, 15},
        // Mirrored, W40 would be held at the stroke; as a machine position it lies inside it.
        {"in machine coordinates, by the stroke", "G51.1 W10.\nG53 W40.\n", {40}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunQuill(std::string("G90 G00 X0 Y0 Z0 W1.\n") + c.program + "M30\n");
        ASSERT_FALSE(QuillPositions().empty());
        const std::vector<double> got(QuillPositions().begin() + 1, QuillPositions().end());
        ASSERT_EQ(got.size(), c.positions.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.positions[i], 1e-9) << "move " << i;
        EXPECT_NEAR(WProgram(), c.end, 1e-9);
    }
}

// The mirror of W does not outlast its run.
TEST_F(AddedAxisMirrorTest, NextRunStartsWithTheQuillUnmirrored) {
    RunQuill("G90 G00 X0 Y0 Z0 W1.\nG51.1 W10.\nM30\n");
    RunQuill("G90 G00 X0 Y0 Z0 W1.\nG00 W15.\nM30\n");
    ASSERT_EQ(QuillPositions().size(), 2u);
    EXPECT_NEAR(QuillPositions()[1], 15.0, 1e-9);
}

} // namespace
