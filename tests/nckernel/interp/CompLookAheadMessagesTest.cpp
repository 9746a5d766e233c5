// The compensation's look-ahead reports the blocks it cannot use when the machine file asks for it:
// a zero-length move on a mill, two blocks in a row without a move or a zero move on a lathe.

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/support/CoarseSampleMill.h"

#include <string>
#include <vector>

namespace {

struct PostedMessage {
    long code;
    std::wstring word;
};

std::vector<PostedMessage> Posted(long code) {
    std::vector<PostedMessage> out;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.code == code) out.push_back({n->msg.code, n->msg.word});
    return out;
}

class CompLookAheadMessagesTest : public NcKernelTest {
protected:
    void TearDown() override {
        samplemill::TearDownWithoutWorks();
        // An unloaded machine keeps its lathe setting, which later resets read as feed per revolution.
        GetNcMachineSettings().lathe = 0;
        NcKernelTest::TearDown();
    }
    // The sample mill with the given lines added to its machine file.
    void Machine(const std::string& extra) {
        const std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch") + "\n" + extra;
        ASSERT_EQ(samplemill::SetUpCoarse(0x20, WriteFile("comp_mill.mch", text)), 0);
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
};

constexpr const char* kMillProgram = "G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nY40.\nF300\nF400\n"
                                     "X30.\nG40 X40. Y50.\nM30\n";

TEST_F(CompLookAheadMessagesTest, MillReportsAZeroMoveOnlyWhenAsked) {
    const struct {
        const char* lines;
        size_t zeroMoves;
    } cases[] = {
        {"SMSG_COM_ZEROMOVE yes\nSMSG_COM_NOMOVE yes\n", 1},
        {"SMSG_COM_ZEROMOVE no\nSMSG_COM_NOMOVE yes\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Machine(c.lines);
        Run(kMillProgram);
        const std::vector<PostedMessage> zero = Posted(-2038);
        ASSERT_EQ(zero.size(), c.zeroMoves);
        if (!zero.empty()) {
            EXPECT_NE(zero[0].word.find(L"Y40."), std::wstring::npos);
        }
        // The lathe's messages are not the mill's.
        EXPECT_TRUE(Posted(-2035).empty());
        EXPECT_TRUE(Posted(-2036).empty());
        samplemill::TearDownWithoutWorks();
    }
}

TEST_F(CompLookAheadMessagesTest, LatheReportsBlocksWithoutAndWithZeroMove) {
    Machine("LATHE RADIUS\nSMSG_COM_ZEROMOVE yes\nSMSG_COM_NOMOVE yes\n");
    Run("G18 G0 X50. Z5.\nG1 Z0 F200\nG42 D1 X40. Z0\nF300\nF400\nZ-20.\nZ-20.\nX50.\nG40 X60. Z-25.\nM30\n");
    const std::vector<PostedMessage> none = Posted(-2035);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].word.find(L"F400"), std::wstring::npos);
    const std::vector<PostedMessage> zero = Posted(-2036);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_NE(zero[0].word.find(L"Z-20."), std::wstring::npos);
    EXPECT_TRUE(Posted(-2038).empty());
    // One block without a move between two moves is no fault.
    Run("G18 G0 X50. Z5.\nG1 Z0 F200\nG42 D1 X40. Z0\nF300\nZ-20.\nX50.\nG40 X60. Z-25.\nM30\n");
    EXPECT_TRUE(Posted(-2035).empty());
    EXPECT_TRUE(Posted(-2036).empty());
}

} // namespace
