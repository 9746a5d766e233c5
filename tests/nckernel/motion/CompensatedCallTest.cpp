// Subprogram and macro calls between radius-compensated moves, on a Fanuc mill: the compensation
// reads ahead into the called program and back out of it, so the contour is cut as if its moves
// were written in one program.

#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/cnc/OffsetTables.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const char* kCallMill = "MACHINE   compensated_call_mill\nMACRO     FANUC_CNC\n"
                        "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4A5.4I5.4J5.4K5.4R5.4F5.3N5.0O4.0P5.3L4.0D3.0%/\n"
                        "MODAL_GROUP 1  G00 G01 G02 G03\nMODAL_GROUP 3  G90 G91\nMODAL_GROUP 7  G40 G41 G42\n"
                        "MODAL_GROUP_INTERPOLATION 1\n"
                        "X_AXIS    X 1 +GX\nY_AXIS    Y 2 +GY\nZ_AXIS    Z 3 +GZ\nA_AXIS    A 4 +GA\n"
                        "DIMENSION 0.001 1.0\nRAPIDRATE 30000 30000\n"
                        "RAPID_MOVE      G00\nCUTTING_MOVE    G01\nSELECT_ABS      G90\nSELECT_INCR     G91\n"
                        "RADIUS_COMP_CANCEL  G40\nRADIUS_COMP_LEFT    G41\nREWIND_STOP     M30\n"
                        "FEEDRATE        F\nSET_CUTTER_DIAMETER_OFFSET  D\nCALL_SUBPRO_M98 M98\n"
                        "END_SUBPRO M99\nPROGRAM_NUMBER O\nCALL_SUBPRO_G65 G65\n"
                        "CALLP9010 G100\nCALLBYGM G120 O9120\nCALLP9020 M120\nCALLP9001 M121\n"
                        "MODALCALL2BYGM G130 O9130\n";

using CompensatedCallTest = HeidenhainKernel;

// The rectangle 0..30 x 0..40 with the side at Y40 in a program called there, offset by 5 on the
// left: (-5, 0), (-5, 45), (35, 45), (35, 0), then the cancel to (-10, -10). The called program is
// the last of the text, so its M99 is the text's last block; a G65's A word is the macro's #1 and
// turns no axis.
TEST_F(CompensatedCallTest, ContourThroughACalledProgram) {
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated_call.mch", kCallMill).c_str()), 0);
    DiameterOffsetTable().geometry[0] = 5;
    const std::vector<std::pair<double, double>> want = {{-5, 0}, {-5, 45}, {35, 45}, {35, 0}, {-10, -10}};
    const struct {
        const char* call;
        const char* side;
        const char* program;
    } cases[] = {{"M98 P100", "X30.", "O100"},
                 {"G65 P100 A30.", "X#1", "O100"},
                 // The calls by code take their arguments as G65 does.
                 {"G100 A30.", "X#1", "O9010"},
                 {"G120 A30.", "X#1", "O9120"},
                 {"M120 A30.", "X#1", "O9020"},
                 {"M121", "X30.", "O9001"},
                 // A modal call by code does nothing on this controller: the block's words are its move.
                 {"G130 X30.\nM98 P100", "", "O100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\nY40.\n") + c.call +
            "\nY0\nG40 G1 X-10. Y-10.\nM30\n" + c.program + "\n" + c.side + "\nM99\n");
        EXPECT_EQ(Codes(), std::vector<long>{});
        std::vector<std::pair<double, double>> cut;
        int turns = 0;
        for (const auto& r : Records()) {
            if (r.code == 403 && r.motionKind == 3) cut.emplace_back(r.values[0], r.values[1]);
            if (r.code / 100 == 16) ++turns;
        }
        ASSERT_EQ(cut.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(cut[i].first, want[i].first, 1e-9) << "point " << i;
            EXPECT_NEAR(cut[i].second, want[i].second, 1e-9) << "point " << i;
        }
        EXPECT_EQ(turns, 0);
    }
}

} // namespace
