// The modal-information variables #4102-#4120 of the Fanuc-style and macro-dialect evaluators on the
// sample mill with a rotary B: they read the kernel's state in force, not the last word of a letter.

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/support/CoarseSampleMill.h"

#include <cwchar>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Expected = std::vector<std::pair<long, double>>;

// #4102 is the B program position (incremental B words add up), #4107 and #4111 the D and H offset
// numbers in force, #4109 the feed per minute (per revolution: the F word times the speed), #4119
// the spindle speed, #4120 the T code selected, #4113 and #4108 the last M and E codes, #4114 the
// sequence number; the arguments of a macro call change none of them. The sequence number and the
// M code start from nothing at each run, not from the last words of the program run before.
std::string FanucProgram(bool tWritable) {
    return "#119=#4114\n#120=#4113\nG90 G94 G0 X0 Y0 Z50. B10.\n#101=#4102\nG91 G0 B5.\n"
           "#102=#4102\nG0 B-20.\n#103=#4102\nG90 G1 X10. F200. S1000\n#104=#4109\n#105=#4119\nG95 F0.1\n"
           "#106=#4109\nS2000\n#107=#4109\n#108=#4119\nG43 Z50. H2\nD3\nT5\nM8 E0.5\n"
           "G65 P9 B7. F30. S500 D5 H6 T7 M5 E2.\nN30 G94 F150.\n#111=#4109\n#122=#4114\n" +
           std::string(tWritable ? "#4120=8\n#116=#4120\nG54.1 P5\n#123=#4130\nG54\n#124=#4130\nT5 M06\n"
                                   "#125=#4400\n#4400=14\n"
                                 : "") +
           "M30\nO9\n#109=#4109\n#110=#4119\n#112=#4102\n#113=#4107\n#114=#4111\n#115=#4120\n#117=#4113\n"
           "#118=#4108\nM99\n";
}
Expected FanucValues(bool tWritable) {
    Expected cases = {{101, 10},   {102, 15},  {103, -5},   {104, 200}, {105, 1000}, {106, 100}, {107, 200},
                      {108, 2000}, {109, 200}, {110, 2000}, {111, 150}, {112, -5},   {113, 3},   {114, 2},
                      {115, 5},    {117, 8},   {118, 0.5},  {119, 0},   {120, 0},    {122, 30}};
    // #4130 is the P number of the G54.1 system in force, #4400 the loaded tool.
    if (tWritable) cases.insert(cases.end(), {{116, 8}, {123, 5}, {124, 0}, {125, 5}});
    return cases;
}

// Tosnuc's V1100 D, V1102 H, V1110 F and V1111 S codes, V958 T code and V900 sequence number.
const char* const kTosnucProgram =
    ",V119=V900\nG90 G94 G0 X0 Y0 Z50.\nG1 X10. F200. S1000\n,V101=V1110,V102=V1111\nG43 Z50. H2\nD3\nT5\n"
    "G65 O9 F30. S500 D5 H6 T7\nN30 G94 F150.\n,V103=V1110,V104=V900\nM30\n"
    "O9\n,V105=V1110,V106=V1111,V107=V1100,V108=V1102,V109=V958\nM99\n";
const Expected kTosnucValues = {{101, 200},  {102, 1000}, {103, 150}, {104, 30}, {105, 200},
                                {106, 1000}, {107, 3},    {108, 2},   {109, 5},  {119, 0}};

struct ModalInformationCase {
    const char* row;
    std::string program;
    Expected values;        // common variable, value after the run
    int32_t loadedTool = 0; // the loaded tool after the run
    friend void PrintTo(const ModalInformationCase& c, std::ostream* os) { *os << c.row; }
};

class ModalInformationTest : public NcKernelTest, public ::testing::WithParamInterface<ModalInformationCase> {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        SetTempEnvFlag(1, 1);
        std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        text = std::regex_replace(text, std::regex("MACRO +FANUC_CNC"),
                                  std::string("MACRO     ") + GetParam().row);
        const size_t address = text.find("%/");
        ASSERT_NE(address, std::string::npos);
        text.insert(address, "B5.3E5.4");
        ASSERT_EQ(
            samplemill::SetUpCoarse(
                0x20, WriteFile("modal_b_mill.mch", text + "\nB_AXIS    B 4 +GB\nSELECT_WORK5X   G54.1\n")),
            0);
        ASSERT_EQ(GetActiveCnc(), nullptr); // the evaluator answers, not a controller object
    }
    void TearDown() override {
        samplemill::TearDownWithoutWorks();
        SetTempEnvFlag(1, 0);
        NcKernelTest::TearDown();
    }
    void Run(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        ClearMessageList(0);
        contexec();
    }
    static vardats Read(long number) {
        vardats v;
        // Tosnuc takes the number when the name is its bare prefix.
        if (std::string(GetParam().row).rfind("TOSNUC", 0) == 0) std::wcscpy(v.name, L"V");
        CncReadVariable(&v, number);
        return v;
    }
};

TEST_P(ModalInformationTest, ModalValuesReadTheKernelState) {
    // The second run starts where the reset leaves the first one.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run(GetParam().program);
        for (const auto& [number, expected] : GetParam().values) {
            const vardats value = Read(number);
            EXPECT_NE(value.state, 0) << number;
            EXPECT_NEAR(value.value, expected, 1e-9) << number;
        }
        EXPECT_EQ(GetToolSelectionState().LoadedToolNumber, GetParam().loadedTool);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ModalInformationTest,
    ::testing::Values(ModalInformationCase{"FANUC_CNC", FanucProgram(true), FanucValues(true), 14},
                      ModalInformationCase{"FANUC_16M", FanucProgram(false), FanucValues(false)},
                      ModalInformationCase{"NEDAC", FanucProgram(false), FanucValues(false)},
                      ModalInformationCase{"YASNAC", FanucProgram(false), FanucValues(false)},
                      ModalInformationCase{"TOSNUC600", kTosnucProgram, kTosnucValues}),
    [](const auto& info) { return std::string(info.param.row); });

} // namespace
