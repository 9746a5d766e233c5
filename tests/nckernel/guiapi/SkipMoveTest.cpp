// The touch-probe skip move: it stops where the tool first touches a work item's stock, writes its
// two point records and the skip positions, and reports a missing axis word or a missed contact.
#include "StockSlotFixture.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <vector>

using namespace stockslots;

namespace {

struct SkipPointRecord {
    int code, kind;
    double x, y, z;
};
std::vector<SkipPointRecord> g_skipRecords;

} // namespace

// A 100 x 100 x 50 box (top at Z0) in stock slot 0, the work item naming it, a flat end mill of
// radius 5: moving along Y50 at Z-5 from X-20, its side touches the box's face X0 at X-5.
class SkipMoveTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        MountTool("T1 FLAT 10 50 20\r\n", 1);
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
        pitch = GetStockSlot(0)->bass->dTileSize;
        GetToolSelectionState().ToolNumber = 1;
        ASSERT_EQ(CreateWorkJigList(1), 0);
        auto* item = new tagWrkJigItem;
        item->id = 0;
        GetWorkJigList(1)->works = item;
        group.letter = L'G';
        def.value = 31;
        GetNcRunState().RunMode = 1201;
        g_skipRecords.clear();
        SetMotionRecordInterceptor([](int code, const double* v, int kind, int) {
            g_skipRecords.push_back({code, kind, v[0], v[1], v[2]});
        });
    }
    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        FreeWorkJigList(1);
        GetCoordinateState().IncrementalMode = 0;
        GetNcRunState().RunMode = 0;
        StockSlotTest::TearDown();
    }
    // One block: the position, then the words given (NaN: not in the block), then the handler.
    void Skip(const double from[3], double x, double y, double z) {
        SetProgramPosition(from[0], from[1], from[2]);
        const double words[3] = {x, y, z};
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i) {
            NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letters[i])];
            w.setMark = std::isnan(words[i]) ? 0 : 1;
            w.value = std::isnan(words[i]) ? 0 : words[i];
        }
        EXPECT_EQ(OnCmd_SKIP_MOVE(&group, &def), 0);
    }
    NcAddressGroup group;
    NcCommandDef def;
    double pitch = 0;
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
};

TEST_F(SkipMoveTest, StopsAtTheContactAndKeepsTheSkipPositions) {
    const double from[3] = {-20, 50, -5};
    Skip(from, 80, kNone, kNone);
    const double* p = ProgramPosition();
    EXPECT_NEAR(p[0], -5, pitch + 1e-9);
    EXPECT_DOUBLE_EQ(p[1], 50);
    EXPECT_DOUBLE_EQ(p[2], -5);
    EXPECT_EQ(GetMoveState().CurrentMotionCode, 5040);
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'X')].setMark, 0) << "the word is used up";
    EXPECT_EQ(ModalMotionSuppressed(), 1);
    ASSERT_EQ(g_skipRecords.size(), 2u);
    EXPECT_EQ(g_skipRecords[0].code, 403);
    EXPECT_EQ(g_skipRecords[0].kind, 5);
    EXPECT_EQ(g_skipRecords[1].kind, 51);
    EXPECT_DOUBLE_EQ(g_skipRecords[1].x, p[0]);
    EXPECT_DOUBLE_EQ(GetSkipPositions().machine[0], GetNcPositionState().machine[0]);
    EXPECT_NEAR(GetSkipPositions().machine[0], -5, pitch + 1e-9);
    EXPECT_EQ(CountMessages(-7906), 0);

    // Incremental: the same move written relative to the start.
    const double stop = p[0];
    GetCoordinateState().IncrementalMode = 1;
    Skip(from, 100, kNone, kNone);
    EXPECT_DOUBLE_EQ(ProgramPosition()[0], stop);
}

TEST_F(SkipMoveTest, MissedContactNoWordsAndLookAhead) {
    // Above the stock: the end is reached; only a definition with "dotouch" warns.
    const double above[3] = {-20, 50, 20};
    Skip(above, 80, kNone, kNone);
    EXPECT_DOUBLE_EQ(ProgramPosition()[0], 80);
    EXPECT_DOUBLE_EQ(GetSkipPositions().machine[0], 80);
    EXPECT_EQ(CountMessages(-7906), 0);
    std::wcscpy(def.options[0], L"dotouch");
    Skip(above, 80, kNone, kNone);
    EXPECT_EQ(CountMessages(-7906), 1);

    // No X, Y or Z word: -2028, nothing moves.
    g_skipRecords.clear();
    const double from[3] = {1, 2, 3};
    Skip(from, kNone, kNone, kNone);
    EXPECT_EQ(CountMessages(-2028), 1);
    EXPECT_TRUE(g_skipRecords.empty());
    EXPECT_DOUBLE_EQ(ProgramPosition()[0], 1);

    // Reading ahead: nothing but the word conversion.
    GetMoveState().CurrentMotionCode = 5000;
    GetNcRunState().RunMode = 1204;
    Skip(from, 50, kNone, kNone);
    EXPECT_EQ(GetMoveState().CurrentMotionCode, 5000);
    EXPECT_TRUE(g_skipRecords.empty());
    // The reset's pass: no search, the programmed end.
    GetNcRunState().RunMode = 1205;
    const double inside[3] = {-20, 50, -5};
    Skip(inside, 80, kNone, kNone);
    EXPECT_DOUBLE_EQ(ProgramPosition()[0], 80);
    EXPECT_EQ(g_skipRecords.size(), 2u);
}
