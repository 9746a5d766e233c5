// The high-speed machining command's P word check on the sample mill (G05.1 bound with P_CHECK).

#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/support/CoarseSampleMill.h"

#include <string>
#include <vector>

namespace {

class HispeedMachiningTest : public NcKernelTest {
protected:
    void TearDown() override {
        samplemill::TearDownWithoutWorks();
        NcKernelTest::TearDown();
    }
    void Machine(const std::string& binding) {
        const std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch") + "\n" + binding;
        ASSERT_EQ(samplemill::SetUpCoarse(0x20, WriteFile("hsm_mill.mch", text)), 0);
        SetDiameterOffset(1, false, 5.0);
    }
    void Run(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        ClearMessageList(0);
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
    // The P word alarms posted, with their block texts.
    static std::vector<std::pair<long, std::wstring>> Alarms() {
        std::vector<std::pair<long, std::wstring>> out;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code == -2529 || n->msg.code == -2530) out.emplace_back(n->msg.code, n->msg.word);
        return out;
    }
};

TEST_F(HispeedMachiningTest, PCheckWantsAWholeNumberP) {
    Machine("HISPEED_MACHINING G05.1 P_CHECK\n");
    Run("G05.1 L1\nG05.1 P1.\nG05.1 P1\nM30\n");
    EXPECT_EQ(Alarms(), (std::vector<std::pair<long, std::wstring>>{{-2530, L"G05.1 L1"}, {-2529, L"G05.1 P1."}}));
    // A block read ahead by the compensation is checked once, when it runs.
    Run("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nG05.1\nY40.\nG40 X10. Y50.\nM30\n");
    EXPECT_EQ(Alarms(), (std::vector<std::pair<long, std::wstring>>{{-2530, L"G05.1"}}));
}

TEST_F(HispeedMachiningTest, WithoutPCheckNothingIsChecked) {
    Machine("HISPEED_MACHINING G05.1\n");
    Run("G05.1 L1\nG05.1 P1.\nM30\n");
    EXPECT_TRUE(Alarms().empty());
}

} // namespace
