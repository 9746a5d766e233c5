// Lathe cycles whose contour search leads back onto the cycle's own block, run as the interpreter
// run fuzz target runs a program (first byte: controller and machine; the rest the program), each
// run watched so that one that does not end is stopped and fails instead of hanging the test.

#include "fuzz/nckernel/NcRunSetup.h"
#include "nckernel/coords/LatheContourRecorder.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/nctext/NcMessageList.h"

#include "../../cutsolid/facets/leakcheck.h"
#include "../support/NcKernelTestSupport.h"
#include "RunWatch.h"

#include <string>
#include <vector>

namespace {

// FANUC_T and FANUC30i on the sample lathe, the second with the fast reader; FANUC_T through its
// dialect evaluator.
constexpr uint8_t kFanucT = 0x27, kFanuc30iFast = 0x65, kFanucTEvaluator = 0x37;

// A run stopped once it has read more blocks than this has run away.
constexpr int32_t kBlockBound = 500;

struct RunEnd {
    bool endedByItself = false;
    int32_t blocks = 0;
    std::vector<long> alarms;
};

class LatheCycleRunEndTest : public NcKernelTest {
protected:
    void TearDown() override {
        DiscardLatheCycles();
        ncrun::Finish();
        LoadMachineFile(nullptr);
        SetTempEnvFlag(1, 0);
        NcKernelTest::TearDown();
    }

    RunEnd Run(uint8_t options, const std::string& program) {
        RunEnd end;
        EXPECT_EQ(ncrun::Prepare(options, WriteFile("run.mch", ncrun::MachineText(options))), 0);
        EXPECT_EQ(LoadNcProgram(WriteFile("run.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
        ClearMessageList(0);
        end.endedByItself = runwatch::EndsWithin(kBlockBound, [] { contexec(); });
        end.blocks = GetRunControlState().blockCounter;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.kind == 2) end.alarms.push_back(n->msg.code);
        return end;
    }
};

// A finishing cycle on the program's last block resumed at that block's own start, as if the block
// were still to run: the cycle ran again, and again, without end. The cycle block that names itself
// as its contour's first block meets the cycle it left open and reports it; a contour that ends
// before the cycle leaves the cycle open when the cycle block comes round again. Each run ends after
// the blocks named, with or without an M30.
TEST_F(LatheCycleRunEndTest, FinishingCycleOnTheLastBlockEnds) {
    const struct {
        const char* program;
        int32_t blocks;
        std::vector<long> alarms;
    } cases[] = {
        // The cycle block, then the cycle block again as its own contour's start.
        {"N10 G00 X203G70 P10Q20", 2, {-2055}},
        {"N10 G00 X203G70 P10Q20\n", 2, {-2055}},
        {"N1G70P1Q2", 2, {-2055}},
        {"G00 X51. Z2.\nN10 G70 P10 Q20\nM30\n", 4, {-2055}},
        // Q's block lies before P's: the contour's blocks run out at the cycle block.
        {"N20 G01 X10.\nN10 G70 P10 Q20", 3, {-2055}},
        {"N20 G01 X10.\nN10 G00 X30.\nG70 P10 Q20", 5, {-2055}},
    };
    for (const uint8_t options : {kFanucT, kFanuc30iFast}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "options " << int(options) << ": " << c.program);
            const RunEnd end = Run(options, c.program);
            EXPECT_TRUE(end.endedByItself);
            EXPECT_EQ(end.blocks, c.blocks);
            EXPECT_EQ(end.alarms, c.alarms);
            EXPECT_EQ(*CncGetCycleData(), nullptr);
        }
    }
}

// The kernel's end frees every cycle record a run left: the cycle still open when the program ended
// (its record in the dialect's pending slot) and the last finished one the interpreter keeps. The
// kept record outlived the kernel: the next start found the old kernel's cycle.
TEST_F(LatheCycleRunEndTest, TheKernelsEndFreesTheCycleRecords) {
    const std::string contour = "N10 G01 X20. Z0\nN20 Z-10.\nN30 X40. Z-20.\nM30\n";
    const char* const programs[] = {
        // Finished: the record is kept as the last cycle.
        "G00 X51. Z2.\nG73 U4. W2. R3.\nG73 P10 Q30 U0. W0.\n",
        "G00 X51. Z2.\nG71 U2. R0.5\nG71 P10 Q30 U0.4 W0.2\n",
        // Open: the contour's last block never comes, or only the first block ran.
        "G00 X51. Z2.\nG73 U4. W2. R3.\nG73 P10 Q40 U0. W0.\n",
        "G00 X51. Z2.\nG72 W2. R0.5\nG72 P10 Q40 U0.4 W0.2\n",
        "G00 X51. Z2.\nG73 U4. W2. R3.\n",
        "G00 X51. Z2.\nG73 U4. W2. R3.\nG73 P10 Q30 U0. W0.\nN10 G01 X20. Z0\nM30\n",
    };
    for (const uint8_t options : {kFanucT, kFanucTEvaluator}) {
        for (const char* program : programs) {
            SCOPED_TRACE(testing::Message() << "options " << int(options) << ": " << program);
            const RunEnd end = Run(options, std::string(program) + contour);
            EXPECT_TRUE(end.endedByItself);
            EXPECT_TRUE(LastLatheCycle() != nullptr || (CncGetCycleData() && *CncGetCycleData() != nullptr));
            ShutdownKernelFiles();
            ReleaseKernelObjects();
            EXPECT_EQ(LastLatheCycle(), nullptr);
            if (void** slot = CncGetCycleData()) EXPECT_EQ(*slot, nullptr);
            ASSERT_EQ(InitMessageList(), 0);
        }
    }
}

// A controller object that goes while a lathe cycle is still open (the machine file is unloaded, or
// its file is missing, and the default controller takes over) takes its pending record with it: the
// record must be freed, not lost. Each unload here follows a run that left a cycle open.
TEST_F(LatheCycleRunEndTest, AnOpenCycleGoesWithTheControllerObject) {
    const std::string open = "G00 X51. Z2.\nG73 U4. W2. R3.\nG73 P10 Q40 U0. W0.\n"
                             "N10 G01 X20. Z0\nN20 Z-10.\nN30 X40. Z-20.\nM30\n";
    const std::wstring missing = WriteFile("gone.mch", "") + L".missing";
    for (const bool unload : {true, false}) {
        SCOPED_TRACE(unload ? "unloaded" : "missing machine file");
        EXPECT_TRUE(Run(kFanuc30iFast, open).endedByItself);
        ASSERT_NE(CncGetCycleData(), nullptr);
        ASSERT_NE(*CncGetCycleData(), nullptr);
        if (unload)
            EXPECT_EQ(LoadMachineFile(nullptr), 0);
        else
            EXPECT_NE(LoadMachineFile(missing.c_str()), 0);
        EXPECT_FALSE(leakcheck::Leaked());
    }
}

} // namespace
