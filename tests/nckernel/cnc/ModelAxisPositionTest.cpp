// The position variables of the Fanuc-like controller object on the sample mill with a rotary A as
// axis 4, read after a run: a VMACT_AXIS line numbers them by axis, otherwise they are X, Y, Z alone.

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
    void Machine(const std::string& lines) {
        std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        const size_t address = text.find("%/");
        ASSERT_NE(address, std::string::npos);
        text.insert(address, "A5.3W5.4");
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

} // namespace
