// The dialect forms of the thread move on the test mill: SEICOS takes the lead from E (the lead itself
// or threads per unit by the definition's option word, F overriding it), MELDAS takes U, V, W as
// moves from the current position (U a diameter in diameter programming).

#include "MotionTestMachine.h"

#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"

namespace {

using namespace motiontest;

constexpr const wchar_t* kThreadAddresses =
    L"G2.0M2.0X4.3Y4.3Z4.3U4.3V4.3W4.3E4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/";

class ThreadWordsTest : public MotionProgramTest {
protected:
    // The feed records (6101) in order.
    static std::vector<double> FeedRecords() {
        std::vector<double> out;
        for (const Record& r : Records())
            if (r.code == 6101) out.push_back(r.values[0]);
        return out;
    }
};

TEST_F(ThreadWordsTest, SeicosLeadFromE) {
    const struct {
        const wchar_t* option;
        const char* words;
        double lead;
    } cases[] = {
        {L"0", "E2.", 2.0},        // E is the lead
        {L"1", "E2.", 0.5},        // threads per unit length
        {L"1", "E2. F3.", 3.0},    // F overrides E
        {L"0", "E0.25", 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words);
        DeclareMachine(kThreadAddresses);
        Define(L"SCREW_CUTING_MOVE_SEICOS", L"G33", c.option);
        Run(std::string("G0 X10. Y0 Z5.\nS100 M03\nG33 Z-10. ") + c.words + "\nM30\n");
        EXPECT_NEAR(GetNcInterpreterState().threadLead, c.lead, 1e-12);
        const std::vector<double> feeds = FeedRecords();
        bool threadFeed = false;
        for (double f : feeds)
            threadFeed = threadFeed || std::fabs(f - 100.0 * c.lead) < 1e-9;
        EXPECT_TRUE(threadFeed);
        const auto cut = Points(403, 3);
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut[0], (std::vector<double>{10, 0, -10}));
    }
}

// E0 gives no lead (1 / 0) and is refused like a missing one.
TEST_F(ThreadWordsTest, SeicosZeroThreadsPerUnitIsRefused) {
    DeclareMachine(kThreadAddresses);
    Define(L"SCREW_CUTING_MOVE_SEICOS", L"G33", L"1");
    Run("G0 X10. Y0 Z5.\nS100 M03\nG33 Z-10. E0\nM30\n");
    EXPECT_EQ(CountMessages(-1202), 1);
    EXPECT_TRUE(Points(403, 3).empty());
    EXPECT_EQ(GetNcInterpreterState().threadLead, 0.0);
}

TEST_F(ThreadWordsTest, MeldasIncrementalLetters) {
    const struct {
        int lathe;
        const char* words;
        double x, z;
    } cases[] = {
        {1, "U10. F1.", 15.0, 5.0}, // a diameter: X moves by 5
        {0, "U10. F1.", 20.0, 5.0},
        {1, "W-12. F1.", 10.0, -7.0},
        {1, "X30. U10. F1.", 30.0, 5.0}, // the absolute word wins
        {0, "U2500 W-3000 F1.", 12.5, 2.0}, // without a point: least increments, as X and Z count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lathe << " " << c.words);
        DeclareMachine(kThreadAddresses);
        Define(L"SCREW_CUTING_MOVE_MELDAS", L"G32");
        GetNcMachineSettings().lathe = c.lathe;
        Run(std::string("G0 X10. Y0 Z5.\nS100 M03\nG32 ") + c.words + "\nM30\n");
        GetNcMachineSettings().lathe = 0;
        const auto cut = Points(403, 3);
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_NEAR(cut[0][0], c.x, 1e-9);
        EXPECT_NEAR(cut[0][2], c.z, 1e-9);
    }
}

} // namespace
