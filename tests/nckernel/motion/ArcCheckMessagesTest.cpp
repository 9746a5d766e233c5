// The radius, spiral and helix checks of arc interpolation: which message each mismatch posts and
// the detail text it carries as the message's word.

#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"

#include "../support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace {

struct PostedArcMessage {
    long code;
    long origin;
    std::wstring word;
};

class ArcCheckMessagesTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetMoveState() = MoveState{};
        GetMotionReplayState() = MotionReplayState{};
        SetCuttingDispatch(nullptr);
        GetNcRunState().RunMode = 1201;
    }
    static std::vector<PostedArcMessage> Posted() {
        std::vector<PostedArcMessage> out;
        for (long serial = 1; serial <= GetMessageTotalCount(); ++serial)
            if (const NcMessageNode* n = FindMessageBySerial(serial))
                out.push_back({n->msg.code, n->msg.origin, n->msg.word});
        return out;
    }
};

TEST_F(ArcCheckMessagesTest, MismatchesPostTheirCodeWithTheMeasuredValuesAsWord) {
    // Every arc starts at (10, 0, 0) about the origin of the XY plane and ends a quarter turn on
    // (clockwise: three quarters, 0.75 turns).
    struct Turns {
        int multiTurn;
        double radiusPerTurn, leadPerTurn;
    };
    struct Case {
        const char* name;
        int runMode;
        bool clockwise;
        double end[3];
        Turns turns;
        std::vector<PostedArcMessage> expected;
    };
    const std::wstring grown = L"r1=10.000000, r2=11.000000 in ";
    const Case cases[] = {
        {"radius grows by 1", 1201, false, {0, 11, 0}, {}, {{-2009, 123, grown}}},
        {"clockwise, its own site", 1202, true, {0, 11, 0}, {}, {{-2009, 128, grown}}},
        {"within the tolerance", 1201, false, {0, 10.05, 0}, {}, {}},
        {"no run", 0, false, {0, 11, 0}, {}, {}},
        {"a multi-turn arc is not radius-checked", 1201, false, {0, 10, 0}, {1, 0, 0}, {}},
        {"spiral: 1 against 0.25 turns of 2",
         1201,
         false,
         {0, 11, 0},
         {1, 2, 0},
         {{-2008, 123 | 1 << 24, L"r1=1.000000, r2=0.500000 in "}}},
        {"spiral that matches", 1201, false, {0, 10.5, 0}, {1, 2, 0}, {}},
        {"helix: 3 against 0.75 turns of 2",
         1201,
         true,
         {0, 10, 3},
         {1, 0, 2},
         {{-2008, 128 | 2 << 24, L"h1=3.000000, h2=1.500000 in "}}},
        {"spiral and helix both off",
         1201,
         true,
         {0, 11, 3},
         {1, 2, 2},
         {{-2008, 128 | 1 << 24, L"r1=1.000000, r2=1.500000 in "},
          {-2008, 128 | 2 << 24, L"h1=3.000000, h2=1.500000 in "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMessageList(0);
        GetNcRunState().RunMode = c.runMode;
        MotionReplayState& replay = GetMotionReplayState();
        replay.current[0] = 10, replay.current[1] = 0, replay.current[2] = 0;
        InterpolateArc(c.clockwise, 10, c.end[0], c.end[1], 0, 0, c.end[2], 1, c.turns.multiTurn,
                       c.turns.radiusPerTurn, c.turns.leadPerTurn, 1, 0);
        const std::vector<PostedArcMessage> posted = Posted();
        ASSERT_EQ(posted.size(), c.expected.size());
        for (size_t i = 0; i < posted.size(); ++i) {
            EXPECT_EQ(posted[i].code, c.expected[i].code) << i;
            EXPECT_EQ(posted[i].origin, c.expected[i].origin) << i;
            EXPECT_EQ(posted[i].word, c.expected[i].word) << i;
        }
    }
}

} // namespace
