// A cutter compensation cancel on a block without plane motion, on mills whose machine files name
// the OSP and Fanuc controllers, with and without the machine's cancel-point switch: where the
// compensated path ends and where the next incremental move counts from. Radius 5, left side.

#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/toolform.h"

#include <string>
#include <vector>

namespace {

// The groups, axes, rates and move words the test machines share.
const char* const kCancelMachineMoves =
    "MODAL_GROUP 1  G00 G01 G02 G03\nMODAL_GROUP 2  G17 G18 G19\nMODAL_GROUP 3  G90 G91\n"
    "MODAL_GROUP 7  G40 G41 G42\nMODAL_GROUP_INTERPOLATION 1\n"
    "X_AXIS    X 1 +GX\nY_AXIS    Y 2 +GY\nZ_AXIS    Z 3 +GZ\nDIMENSION 0.001 1.0\n"
    "RAPIDRATE 30000 30000\nRAPID_MOVE      G00\nCUTTING_MOVE    G01\nCLW_MOVE        G02\n"
    "CCW_MOVE        G03\nSELECT_XYPLANE  G17\nSELECT_ZXPLANE  G18\nSELECT_YZPLANE  G19\n"
    "SELECT_ABS      G90\nSELECT_INCR     G91\nREWIND_STOP     M30\nFEEDRATE        F\n";

std::string CancelMill(const char* controller, bool cancelPointSwitch) {
    return std::string("MACHINE   cancel_mill\nMACRO     ") + controller +
           "\nADDRESS   G3.1M3.0X5.4Y5.4Z5.4A5.4I5.4J5.4K5.4R5.4F5.3S5.0N5.0L5.4D3.0%/\n" +
           kCancelMachineMoves +
           "RADIUS_COMP_CANCEL G40\nRADIUS_COMP_LEFT G41\nRADIUS_COMP_RIGHT G42\n"
           "SET_CUTTER_DIAMETER_OFFSET D\n" +
           (cancelPointSwitch ? "NC_PARAM SUV 1\n" : "");
}

struct Point {
    double x, y, z;
};

class CompCancelPointTest : public HeidenhainKernel {
protected:
    void Use(const char* controller, bool cancelPointSwitch) {
        ASSERT_EQ(LoadMachineFile(WriteFile("cancel_mill.mch", CancelMill(controller, cancelPointSwitch)).c_str()),
                  0);
        GetRunControlState().machineReady = 1;
        ASSERT_TRUE(SetDiameterOffset(1, false, 5.0));
    }
    // The cutting line records in order.
    static std::vector<Point> Cuts() {
        std::vector<Point> out;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 3) out.push_back({r.values[0], r.values[1], r.values[2]});
        return out;
    }
    // The cutting line records end where wanted (Y left out on a lathe, whose cuts lie in ZX).
    static void ExpectCuts(const std::vector<Point>& want, bool withY = true) {
        const std::vector<Point> got = Cuts();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].x, want[i].x, 1e-6);
            if (withY) {
                EXPECT_NEAR(got[i].y, want[i].y, 1e-6);
            }
            EXPECT_NEAR(got[i].z, want[i].z, 1e-6);
        }
    }
};

// The contour's last line ends on its offset at (30, 45); the cancel block G40 has no plane motion.
// With the switch on an OSP mill the cancel ends there and the program stands on that point, so the
// next distance counts from it; otherwise the next move leaves the path and its distance counts from
// the programmed point (30, 40). A cancel block with its own plane motion is not changed.
TEST_F(CompCancelPointTest, CancelWithoutPlaneMotion) {
    const std::string contour = "G17 G90 G00 X-10. Y-10.\nG01 G41 D1 X0 Y0 F500\nY40.\nX30.\n";
    const struct {
        const char* controller;
        bool cancelPointSwitch;
        std::string program;
        std::vector<Point> tail; // the cuts after the contour's third line
        Point position;
    } cases[] = {
        {"OSP_M", true, contour + "G40\nG91 Y-20.\nM30", {{30, 45, 0}, {30, 25, 0}}, {30, 25, 0}},
        {"OSP_M", true, contour + "G40 Z-2.\nG91 Y-20.\nM30", {{30, 40, -2}, {30, 20, -2}}, {30, 20, -2}},
        {"OSP_M", true, contour + "G40 X40.\nG91 Y-20.\nM30", {{40, 40, 0}, {40, 20, 0}}, {40, 20, 0}},
        {"OSP_M", false, contour + "G40\nG91 Y-20.\nM30", {{30, 20, 0}}, {30, 20, 0}},
        {"FANUC_CNC", true, contour + "G40\nG91 Y-20.\nM30", {{30, 20, 0}}, {30, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controller << (c.cancelPointSwitch ? " SUV" : "") << ": "
                                        << c.program);
        Use(c.controller, c.cancelPointSwitch);
        Run(c.program, 0, 0, 0);
        EXPECT_TRUE(Codes().empty());
        std::vector<Point> want = {{-5, 0, 0}, {-5, 45, 0}, {30, 45, 0}};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        ExpectCuts(want);
        const double* p = ProgramPosition();
        EXPECT_NEAR(p[0], c.position.x, 1e-6);
        EXPECT_NEAR(p[1], c.position.y, 1e-6);
        EXPECT_NEAR(p[2], c.position.z, 1e-6);
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
}


// The same cancel where the tool's offset point lies on X = 0 (the line X5 with radius 5 on the
// left): the tool stays at (0, 40), it is not moved over to the programmed X.
TEST_F(CompCancelPointTest, CancelPointOnAZeroCoordinate) {
    Use("OSP_M", true);
    Run("G17 G90 G00 X-10. Y-10.\nG01 G41 D1 X5. Y0 F500\nY40.\nG40\nG91 Y10.\nM30", 0, 0, 0);
    EXPECT_TRUE(Codes().empty());
    const std::vector<Point> want = {{0, 0, 0}, {0, 40, 0}, {0, 40, 0}, {0, 50, 0}};
    ExpectCuts(want);
    EXPECT_NEAR(ProgramPosition()[0], 0.0, 1e-6);
    EXPECT_NEAR(ProgramPosition()[1], 50.0, 1e-6);
}

// An OSP lathe with the cancel-point switch, tip 3 and nose radius 2 in lathe offset row 1: the face
// up from X20 to X30 on the left (nose centre at Z-2), then a cancel without plane motion and an
// incremental X5. The plain nose-radius compensation leaves the nose centre at (Z-2, X30). The
// diameter compensation mode drives the tool's setting point, Z-2, X-2 off the nose centre: the
// cancel must end where that path left the tool, (Z-4, X28), not jump back onto the nose centre.
std::string CancelLathe() {
    return std::string("MACHINE   cancel_lathe\nMACRO     OSP_M\n"
                       "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4I5.4K5.4R5.4F5.3S5.0N5.0L5.4D3.0H3.0%/\n") +
           kCancelMachineMoves +
           "SPINDLE_SPEED   S\n"
           "RADIUS_COMP_CANCEL G40\nNOSE_R_COMP_LEFT G41\nDIA_COMP_MODE G36\nRADIUS_COMP_LEFT_SEICOS G37\n"
           "LATHE_OFFSET G44\nCTRL_POINT MACHINE_ZEROPT\nNC_PARAM SUV 1\nLATHE RADIUS\n";
}

TEST_F(CompCancelPointTest, CancelPointOfTheSettingPointOnALathe) {
    ASSERT_EQ(LoadMachineFile(WriteFile("cancel_lathe.mch", CancelLathe()).c_str()), 0);
    GetRunControlState().machineReady = 1;
    tagToolList tool{};
    tool.number = 1;
    tool.kind = L'T';
    tool.type = 80000; // OUTERCUT
    tool.bitedigit = 3;
    GetToolChannel(CurrentToolChannel())->current.tool = &tool;
    *LatheOffsetCell(1, LatheColumn::NoseRadius) = 2.0;
    *LatheOffsetCell(1, LatheColumn::Tip) = 3.0;
    const struct {
        const char* name;
        const char* mode;
        const char* left;
        double shift;
    } cases[] = {
        {"plain", "", "G41", 0.0},
        {"diameter mode", " G36", "G37", -2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(std::string("G18 G90") + c.mode + " G00 X20. Z10. S500\nG44 H1\nG01 " + c.left +
                " Z0 F0.2\nX30.\nG40\nG91 X5.\nM30",
            0, 0, 0);
        EXPECT_TRUE(Codes().empty());
        const double s = c.shift;
        // X, Z of the cuts: start-up, the face, the cancel where the tool stands, the X5.
        const std::vector<Point> want = {
            {20 + s, 0, -2 + s}, {30 + s, 0, -2 + s}, {30 + s, 0, -2 + s}, {35 + s, 0, -2 + s}};
        ExpectCuts(want, false);
        EXPECT_NEAR(ProgramPosition()[0], 35 + s, 1e-6);
        EXPECT_NEAR(ProgramPosition()[2], -2 + s, 1e-6);
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
    GetToolChannel(CurrentToolChannel())->current.tool = nullptr;
    *LatheOffsetCell(1, LatheColumn::NoseRadius) = 0.0;
    *LatheOffsetCell(1, LatheColumn::Tip) = 0.0;
}

} // namespace
