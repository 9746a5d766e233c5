// The OSP corner statements CHFC and CHFR: the L word of their block is the size of a chamfer or a
// corner rounding at the end of the block's move. The programs run on an OSP mill through the
// kernel's move handlers; the cut path is read from the motion records.

#include "nckernel/support/HeidenhainKernel.h"

#include <string>
#include <vector>

namespace {

const char* const kOspMill =
    "MACHINE   osp_corner_mill\nMACRO     OSP_M\n"
    "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4A5.4I5.4J5.4K5.4R5.4C5.4F5.3S5.0N5.0L5.4D3.0%/\n"
    "MODAL_GROUP 1  G00 G01 G02 G03\nMODAL_GROUP 2  G17 G18 G19\nMODAL_GROUP 3  G90 G91\n"
    "MODAL_GROUP_INTERPOLATION 1\n"
    "X_AXIS    X 1 +GX\nY_AXIS    Y 2 +GY\nZ_AXIS    Z 3 +GZ\nDIMENSION 0.001 1.0\n"
    "RAPIDRATE 30000 30000\nRAPID_MOVE      G00\nCUTTING_MOVE    G01 omill\n"
    "CLW_MOVE        G02\nCCW_MOVE        G03\nSELECT_XYPLANE  G17\nSELECT_ZXPLANE  G18\n"
    "SELECT_YZPLANE  G19\nSELECT_ABS      G90\nSELECT_INCR     G91\nREWIND_STOP     M30\n"
    "FEEDRATE        F\n";

class OspCornerStatementTest : public HeidenhainKernel {
protected:
    const char* MachineText() const override { return kOspMill; }
};

struct Cut {
    int code;
    double x, y, cu = 0.0, cv = 0.0;
};

constexpr int kLine = 403;
constexpr int kXyCcw = 912;

// The cutting lines and XY arcs in order.
std::vector<Cut> XyPath(const std::vector<heidenhainkernel::Record>& records) {
    std::vector<Cut> out;
    for (const auto& r : records) {
        if (r.code == kLine && r.motionKind == 3) out.push_back({kLine, r.values[0], r.values[1]});
        if (r.code % 100 == 12 && r.motionKind == 3 && r.values.size() >= 4)
            out.push_back({r.code, r.values[0], r.values[1], r.values[2], r.values[3]});
    }
    return out;
}

TEST_F(OspCornerStatementTest, ChamferAndRoundingOfTheBlocksMove) {
    const struct {
        const char* program;
        std::vector<Cut> path;
    } cases[] = {
        {"G17 G90 G01 X10. L2. CHFC F100\nY10.\nM30\n", {{kLine, 8, 0}, {kLine, 10, 2}, {kLine, 10, 10}}},
        {"G17 G90 G01 X10. L2. CHFR F100\nY10.\nM30\n",
         {{kLine, 8, 0}, {kXyCcw, 10, 2, 8, 2}, {kLine, 10, 10}}},
        // Without the statement the L word asks for no corner.
        {"G17 G90 G01 X10. L2. F100\nY10.\nM30\n", {{kLine, 10, 0}, {kLine, 10, 10}}},
        // The request holds for its own block only.
        {"G17 G90 G01 X5. CHFC F100\nX10. L2.\nY10.\nM30\n", {{kLine, 5, 0}, {kLine, 10, 0}, {kLine, 10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        const std::vector<Cut> got = XyPath(Records());
        ASSERT_EQ(got.size(), c.path.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].code, c.path[i].code);
            EXPECT_NEAR(got[i].x, c.path[i].x, 1e-6);
            EXPECT_NEAR(got[i].y, c.path[i].y, 1e-6);
            if (c.path[i].code != kLine) {
                EXPECT_NEAR(got[i].cu, c.path[i].cu, 1e-6);
                EXPECT_NEAR(got[i].cv, c.path[i].cv, 1e-6);
            }
        }
    }
}

} // namespace
