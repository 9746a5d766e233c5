// Nose-radius compensation of turning in the ZX plane: the start vector that a nose-radius command
// gives with its I and K words, and the nose-centre offset of the tip that the Seicos diameter
// compensation mode carries the compensated path over by.

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/RadiusComp.h"
#include "toolform/toolform.h"

#include "MotionTestMachine.h"

#include <cmath>
#include <string>
#include <vector>

using namespace motiontest;

namespace {

struct ZX {
    double z, x;
};

class NoseRadiusCompTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        Define(L"SELECT_ZXPLANE", L"G18");
        Define(L"I_AXIS", L"I");
        Define(L"K_AXIS", L"K");
    }
    void TearDown() override {
        GetToolChannel(CurrentToolChannel())->current.tool = nullptr;
        for (LatheColumn c : {LatheColumn::NoseRadius, LatheColumn::Tip})
            *LatheOffsetCell(1, c) = 0.0;
        GetNcMachineSettings().lathe = 0;
        GetNcMachineSettings().controlPoint = 0;
        MotionProgramTest::TearDown();
    }
    // Run() with `tool` as the channel's current tool from the reset on (a reset replays the tool
    // record of the run before it, which may empty the station).
    void RunWithTool(const std::string& program, tagToolList* tool) {
        ASSERT_EQ(LoadNcProgram(WriteFile("prog.nc", program)), 0);
        SetSampleKernelPaths();
        treset_sw(0);
        ResetTextCursor();
        Records().clear();
        GetToolChannel(CurrentToolChannel())->current.tool = tool;
        contexec();
    }
    // End points (Z, X) of the cutting records: lines, and arcs of the ZX plane with their centres
    // in `centres`.
    static std::vector<ZX> Cuts(std::vector<ZX>* centres = nullptr) {
        std::vector<ZX> out;
        for (const Record& r : ToolPath()) {
            if (r.kind != 3) continue;
            if (r.code == 403) {
                out.push_back({r.values[2], r.values[0]});
                continue;
            }
            out.push_back({r.values[0], r.values[1]});
            if (centres) centres->push_back({r.values[2], r.values[3]});
        }
        return out;
    }
    static void Expect(const std::vector<ZX>& got, const std::vector<ZX>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
        }
    }
};

// "OSP_IK" on the nose-radius command: I and K of its block turn the offset of the start-up (and
// of the element it starts up to) by the angle between the move and (K, I). With I1 K1 before the
// rise along +X the angle is pi/2 + (pi/2 - pi/4) / 2 = 5 pi / 8, the vector r (sin, cos) of it,
// r = 2. Without the option, or on the next start-up (which G41 asks for without a vector), the
// tool starts on the rise's left normal, Z - 2.
TEST_F(NoseRadiusCompTest, StartVectorOfTheNoseRadiusCommand) {
    SetDiameterOffset(1, false, 2.0);
    const double a = 5.0 * std::acos(-1.0) / 8.0;
    const ZX given = {2.0 * std::sin(a), 2.0 * std::cos(a)};
    const std::string program = "G18 D1\nG0 X20. Z10.\nG46 I1. K1. G1 Z0 F100\nG1 X30.\nG45 G0 X50.\n"
                                "G41 G1 Z-10.\nG1 X60.\nG40 G0 X80.\nM30\n";
    const std::vector<ZX> second = {{-12, 50}, {-12, 60}};
    struct Case {
        const wchar_t* option;
        std::vector<ZX> cuts;
    };
    const Case cases[] = {
        {L"OSP_IK", {{given.z, 20 + given.x}, {given.z, 30 + given.x}, second[0], second[1]}},
        {nullptr, {{-2, 20}, {-2, 30}, second[0], second[1]}},
        {L"osp_ik", {{-2, 20}, {-2, 30}, second[0], second[1]}}, // the word is compared exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? "with the option" : "without the option");
        FreeCommandDefinitions();
        DeclareMachine();
        Define(L"SELECT_ZXPLANE", L"G18");
        Define(L"I_AXIS", L"I");
        Define(L"K_AXIS", L"K");
        ASSERT_NE(Define(L"NOSE_R_COMP_LEFT", L"G46", c.option), nullptr);
        ASSERT_NE(Define(L"NOSE_R_COMP_CANCEL", L"G45"), nullptr);
        Run(program);
        EXPECT_EQ(CountMessages(-2021) + CountMessages(-2020) + CountMessages(-2022), 0);
        Expect(Cuts(), c.cuts);
        EXPECT_EQ(GetCompensationState().NoseStartVectorGiven, 0) << "the start-up uses the vector up";
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
}

// A turning tool of tip 3 with nose radius 2 (lathe offset row 1): the nose centre lies Z + 2, X + 2
// from the tool's setting point. The plain nose-radius compensation cuts the nose centre's path; the
// diameter compensation mode drives the setting point, so every compensated point, the end and the
// centre of an arc and the links of a corner included, lies Z - 2, X - 2 off it. The rapid cancel
// goes to the programmed point.
TEST_F(NoseRadiusCompTest, DiameterModeOnALatheDrivesTheSettingPoint) {
    ASSERT_NE(Define(L"LATHE_OFFSET", L"G44"), nullptr);
    ASSERT_NE(Define(L"NOSE_R_COMP_LEFT", L"G46"), nullptr);
    ASSERT_NE(Define(L"NOSE_R_COMP_CANCEL", L"G45"), nullptr);
    ASSERT_NE(Define(L"DIA_COMP_MODE", L"G36"), nullptr);
    ASSERT_NE(Define(L"RADIUS_COMP_LEFT_SEICOS", L"G37"), nullptr);
    ASSERT_NE(Define(L"RADIUS_COMP_CANCEL_SEICOS", L"G35"), nullptr);
    tagToolList tool{};
    tool.number = 1;
    tool.kind = L'T';
    tool.type = 80000; // OUTERCUT
    tool.bitedigit = 3;
    GetNcMachineSettings().lathe = 1;
    GetNcMachineSettings().controlPoint = 1; // MACHINE_ZEROPT
    *LatheOffsetCell(1, LatheColumn::NoseRadius) = 2.0;
    *LatheOffsetCell(1, LatheColumn::Tip) = 3.0;
    const double h = std::sqrt(2.0);
    struct Contour {
        const char* name;
        const char* blocks;            // after the start-up down to Z0
        std::vector<ZX> cuts, centres; // of the nose centre
        ZX end;                        // where the rapid cancel goes
    };
    const Contour contours[] = {
        // Up the face to X30, a counter-clockwise quarter about (Z-10, X30) to (Z-10, X40): the face
        // on its left at Z-2, the arc 2 inside.
        {"face and arc",
         "G1 X30.\nG3 X40. Z-10. K-10.\n",
         {{-2, 20}, {-2, 30}, {-10, 38}},
         {{-10, 30}},
         {-10, 50}},
        // Up the face to X30, then back down at 45 degrees to (Z10, X20): an outside corner of 45
        // degrees, passed by the square pair 2 beyond the face's end and 2 before the slope's start.
        {"acute corner",
         "G1 X30.\nG1 X20. Z10.\n",
         {{-2, 20}, {-2, 32}, {0, 30 + 2 * h}, {10 + h, 20 + h}},
         {},
         {10, 50}},
    };
    struct Mode {
        const char* name;
        const char* mode;
        const char* on;
        const char* off;
        ZX shift;
    };
    const Mode modes[] = {
        {"plain", "", "G46", "G45", {0, 0}},
        {"diameter mode", " G36", "G37", "G35", {-2, -2}},
    };
    for (const Contour& k : contours) {
        for (const Mode& m : modes) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << m.name);
            RunWithTool(std::string("G18") + m.mode + "\nG44 H1\nG0 X20. Z10.\n" + m.on + " G1 Z0 F100\n" +
                            k.blocks + m.off + " G0 X50.\nM30\n",
                        &tool);
            EXPECT_EQ(CountMessages(-2021) + CountMessages(-2020) + CountMessages(-2022), 0);
            std::vector<ZX> centres;
            const std::vector<ZX> cuts = Cuts(&centres);
            const auto shifted = [&](std::vector<ZX> points) {
                for (ZX& p : points)
                    p = {p.z + m.shift.z, p.x + m.shift.x};
                return points;
            };
            Expect(cuts, shifted(k.cuts));
            Expect(centres, shifted(k.centres));
            const std::vector<Record> path = ToolPath();
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.back().kind, 5);
            EXPECT_NEAR(path.back().values[0], k.end.x, 1e-9);
            EXPECT_NEAR(path.back().values[2], k.end.z, 1e-9);
            EXPECT_EQ(RadiusCompMode(), 1441);
        }
    }
}

} // namespace
