// The position variables of the Fanuc-like controller object on the sample mill with a rotary A as
// axis 4, read after a run: a VMACT_AXIS line numbers them by axis, otherwise they are X, Y, Z alone.
// With a rotary B, the modal B, feed and speed variables read the kernel's state, not the last words.

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/support/CoarseSampleMill.h"

#include <optional>
#include <string>
#include <utility>

namespace {

class ModelAxisPositionTest : public NcKernelTest {
protected:
    void TearDown() override {
        samplemill::TearDownWithoutWorks();
        NcKernelTest::TearDown();
    }
    void Machine(const std::string& lines, const char* addedLetters = "A5.3W5.4") {
        std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        const size_t address = text.find("%/");
        ASSERT_NE(address, std::string::npos);
        text.insert(address, addedLetters);
        ASSERT_EQ(samplemill::SetUpCoarse(0x20, WriteFile("model_axis_mill.mch", text + "\n" + lines)), 0);
        ASSERT_NE(GetActiveCnc(), nullptr);
    }
    void Run(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        ClearMessageList(0);
        contexec();
    }
    static std::optional<double> Read(long number) {
        vardats v;
        if (!GetActiveCnc()->GetVariable(&v, number)) return std::nullopt;
        return v.value;
    }
};

TEST_F(ModelAxisPositionTest, ModelAxesNumberThePositionsByAxis) {
    Machine("A_AXIS    A 4 +GA\nVMACT_AXIS W 5\n");
    Run("G90 G0 X10. Y20. Z30. A45.\nM30\n");
    const std::pair<long, std::optional<double>> cases[] = {
        {5001, 10}, {5003, 30}, {5004, 45}, {100001, 10}, {100004, 45}, {5024, 45},
        {5005, std::nullopt}, {5006, std::nullopt}, {5044, std::nullopt}, {151001, std::nullopt}};
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(Read(number), expected) << number;
}

TEST_F(ModelAxisPositionTest, WithoutModelAxesOnlyXyz) {
    Machine("A_AXIS    A 4 +GA\n");
    Run("G90 G0 X10. Y20. Z30. A45.\nM30\n");
    EXPECT_EQ(Read(5003), std::optional<double>(30));
    for (long number : {5004L, 100001L, 5024L})
        EXPECT_EQ(Read(number), std::nullopt) << number;
}

// #4102 is the B program position (incremental B words add up), #4107 and #4111 the D and H offset
// numbers in force, #4109 the feed per minute (per revolution: the F word times the speed), #4119
// the spindle speed, #4120 the T code selected (writable), #4113 and #4108 the last M and E codes,
// #4114 the sequence number; words the run did not take as axis, offset, feed, speed, tool or code
// (the arguments of a macro call) change none of them. The sequence number and the M code start
// from nothing at each run, not from the last words of the program run before.
TEST_F(ModelAxisPositionTest, ModalBFeedAndSpeedReadTheKernelState) {
    Machine("B_AXIS    B 4 +GB\n", "B5.3E5.4");
    const std::string program =
        "#119=#4114\n#120=#4113\nG90 G94 G0 X0 Y0 Z50. B10.\n#101=#4102\nG91 G0 B5.\n"
        "#102=#4102\nG0 B-20.\n#103=#4102\nG90 G1 X10. F200. S1000\n#104=#4109\n#105=#4119\nG95 F0.1\n"
        "#106=#4109\nS2000\n#107=#4109\n#108=#4119\nG43 Z50. H2\nD3\nT5\nM8 E0.5\n"
        "G65 P9 B7. F30. S500 D5 H6 T7 M5 E2.\nN30 G94 F150.\n#111=#4109\n#122=#4114\n#4120=8\n#116=#4120\n"
        "M30\nO9\n#109=#4109\n#110=#4119\n#112=#4102\n#113=#4107\n#114=#4111\n#115=#4120\n#117=#4113\n"
        "#118=#4108\nM99\n";
    const std::pair<long, double> cases[] = {{101, 10},  {102, 15},  {103, -5},  {104, 200}, {105, 1000},
                                             {106, 100}, {107, 200}, {108, 2000}, {109, 200}, {110, 2000},
                                             {111, 150}, {112, -5},  {113, 3},   {114, 2},   {115, 5},
                                             {116, 8},   {117, 8},   {118, 0.5}, {119, 0},   {120, 0},
                                             {122, 30}};
    // The second run starts where the reset leaves the first one.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run(program);
        for (const auto& [number, expected] : cases) {
            const std::optional<double> value = Read(number);
            ASSERT_TRUE(value.has_value()) << "#" << number;
            EXPECT_NEAR(*value, expected, 1e-9) << "#" << number;
        }
    }
}

// #4001-#4030 read the G code in force in each group: at the start of every run the power-on codes
// of the machine's initial modal block (G00, G17, G90, G80 on the sample mill), not 0 or the codes
// the run before left.
TEST_F(ModelAxisPositionTest, ModalGroupsStartFromThePowerOnCodes) {
    Machine("");
    const std::pair<long, double> cases[] = {{101, 0},  {102, 17}, {103, 90}, {104, 80},
                                             {105, 1},  {106, 18}, {107, 91}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run("#101=#4001\n#102=#4002\n#103=#4003\n#104=#4009\nG91 G01 X1. F100.\nG18\n#105=#4001\n"
            "#106=#4002\n#107=#4003\nG90\nM30\n");
        for (const auto& [number, expected] : cases)
            EXPECT_EQ(Read(number), std::optional<double>(expected)) << "#" << number;
    }
}

} // namespace
