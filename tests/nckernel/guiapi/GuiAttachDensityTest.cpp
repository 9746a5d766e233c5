// The tool channels' attachment lists with their cursor, and the stock density slider.
#include "StockSlotFixture.h"

#include "nckernel/GuiAxes.h"
#include "toolform/qxltoollib.h"

#include <string>

using namespace stockslots;

namespace {

// Tests the attachment lists of the tool channels and the levels of the stock density slider. The
// attachment fixture first gives channel 0 a tool magazine, because the reading call answers -1 on
// a channel without one, and it empties all lists before the stock fixture is torn down. The tests
// work through the gui calls and then look into the channel record behind them, so both the
// answers and the stored pointers are checked. The density tests use no attachments; they build a
// stock or describe a box in the parameter pack.
class GuiAttachTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
    }
    void TearDown() override {
        ClearAllChannelAttachments();
        StockSlotTest::TearDown();
    }
    static std::u16string Text(const char16_t* s) {
        return std::u16string(s);
    }
};

TEST_F(GuiAttachTest, ParametersRoundTripAndAnAddReplacesTheAttachment) {
    ASSERT_EQ(guiAddAttachlist(0, 5), 0);
    EXPECT_EQ(guiExistAttachlist(0, 5), -1) << "-1 means it exists";
    EXPECT_EQ(guiExistAttachlist(0, 6), 0);
    tagAttachList* e = qxlGetAttachList(&GetToolChannel(0)->attachments, 5);
    ASSERT_NE(e, nullptr);
    // The spare array begins at parameter 16, so index 42 is parameter 58. The non-zero value
    // planted here shows that the set call clears what the pack does not carry.
    e->attachment->definition->spare[42] = 3.0; // parameter 58
    tagGUIPackParams in{};
    in.lValue[9] = 7;
    const std::u16string name = u"ANGLE HEAD";
    name.copy(in.szText[0], name.size());
    for (int k = 0; k < 15; ++k)
        in.dValue[k] = k + 1.0;
    const std::u16string part = u"/parts/body.stp";
    part.copy(in.szPath[2], part.size());
    ASSERT_EQ(guiSetAttachParams(0, 5, &in), 0);
    EXPECT_EQ(e->attachment->definition->spare[42], 0.0) << "parameters 16-58 are cleared";
    EXPECT_EQ(e->attachment->definition->angularDeflection[1], 15.0) << "parameter 15";
    tagGUIPackParams out{};
    ASSERT_EQ(guiGetAttachParams(0, 5, &out), 0);
    EXPECT_EQ(out.lValue[8], 5);
    EXPECT_EQ(out.lValue[9], 7);
    EXPECT_EQ(Text(out.szText[0]), name);
    EXPECT_EQ(Text(out.szPath[2]), part);
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(out.dValue[k], k + 1.0);

    tagGUIPackParams none{};
    EXPECT_EQ(guiGetAttachParams(0, 99, &none), 0);
    EXPECT_EQ(none.lValue[8], 0) << "no such entry: nothing written";
    EXPECT_EQ(guiGetAttachParams(0, 5, nullptr), -1);
    EXPECT_EQ(guiGetAttachParams(12, 5, &none), -1);
    EXPECT_EQ(guiGetAttachParams(1, 5, &none), -1) << "channel 1 has no tool magazine";

    // Adding an id that is already in the list succeeds and puts an empty attachment in place of
    // the old one, so the 7 stored above reads back as 0.
    ASSERT_EQ(guiAddAttachlist(0, 5), 0);
    ASSERT_EQ(guiGetAttachParams(0, 5, &out), 0);
    EXPECT_EQ(out.lValue[9], 0) << "a new empty attachment";
    EXPECT_EQ(guiAddAttachlist(12, 1), -1);
}

TEST_F(GuiAttachTest, CursorWalksTheListAndNeverOutlivesItsEntry) {
    for (long id : {3, 1, 8})
        ASSERT_EQ(guiAddAttachlist(0, id), 0);
    tagGUIPackParams in{};
    in.lValue[9] = 42;
    ASSERT_EQ(guiSetAttachParams(0, 1, &in), 0);
    std::vector<int32_t> walked;
    tagGUIPackParams p{};
    // Mode 1 puts the cursor on the first entry and mode 2 moves it one on. The step past the last
    // entry answers non-zero and ends the loop, so three entries give three rounds.
    for (long r = guiSetNextAttachlistItem(0, 1, 0); r == 0; r = guiSetNextAttachlistItem(0, 2, 0)) {
        ASSERT_EQ(guiGetCurAttachlistData(1, &p), 0);
        walked.push_back(p.lValue[8]);
    }
    EXPECT_EQ(walked.size(), 3u);
    EXPECT_EQ(guiGetCurAttachlistData(1, &p), -1) << "the walk ran off the end: no cursor";

    ASSERT_EQ(guiSetNextAttachlistItem(0, 3, 1), 0);
    // The pack still holds the values of the walk. It is cleared so that they cannot pass for
    // answers of the next call.
    p = tagGUIPackParams{};
    ASSERT_EQ(guiGetCurAttachlistData(1 | 2 | 4 | 8, &p), 0);
    EXPECT_EQ(p.lValue[0], 2);
    EXPECT_EQ(p.lValue[3], 1);
    EXPECT_EQ(p.lValue[8], 1);
    EXPECT_EQ(p.lValue[9], 42);
    EXPECT_EQ(guiSetNextAttachlistItem(0, 7, 0), 0) << "another mode leaves the cursor";
    EXPECT_EQ(guiGetCurAttachlistData(1, nullptr), -1);

    // The cursor's entry goes: the cursor must not reach freed memory.
    ASSERT_EQ(guiDeleteAttachlist(0, 1), 0);
    EXPECT_EQ(guiExistAttachlist(0, 1), 0);
    EXPECT_EQ(guiGetCurAttachlistData(1, &p), -1);
    EXPECT_EQ(guiSetNextAttachlistItem(0, 2, 0), -1);
    EXPECT_EQ(guiSetNextAttachlistItem(0, 3, 77), -1);

    // The cursor is set on a live entry again, so that emptying the whole list has a cursor to
    // drop.
    ASSERT_EQ(guiSetNextAttachlistItem(0, 3, 8), 0);
    EXPECT_EQ(guiDeleteAllAttachlist(0), 0);
    EXPECT_EQ(guiExistAttachlist(0, 3), 0);
    EXPECT_EQ(guiGetCurAttachlistData(1, &p), -1);
}

TEST_F(GuiAttachTest, DeletingTheMountedAttachmentClearsTheStation) {
    ASSERT_EQ(guiAddAttachlist(0, 4), 0);
    ToolChannelRecord* rec = GetToolChannel(0);
    // Mounting is done by storing the entry's pointer in the current station. The list and the
    // station then refer to the same entry, and a delete has to clear both.
    rec->current.attachment = qxlGetAttachList(&rec->attachments, 4);
    ASSERT_EQ(guiDeleteAttachlist(0, 4), 0);
    EXPECT_EQ(rec->current.attachment, nullptr);
    ASSERT_EQ(guiAddAttachlist(0, 4), 0);
    rec->current.attachment = qxlGetAttachList(&rec->attachments, 4);
    ASSERT_EQ(guiAddAttachlist(0, 4), 0) << "replacing the mounted entry's attachment";
    EXPECT_EQ(rec->current.attachment, nullptr);
}

class GuiDensityTest : public StockSlotTest {};

TEST_F(GuiDensityTest, LevelsAndTheMemoryLimitLevel) {
    ASSERT_EQ(BuildBox(0, 40, 30, 20, 1), 0);
    SLbass* bass = GetStockSlot(0)->bass;
    // 1.2345 lies between the factors of level 5 (1.0) and level 6 (1.414). If the slider wrote
    // back a level's factor after measuring, the exact comparison below would show it.
    ASSERT_EQ(slSetBassItems(bass, 1, 1.2345), 0);
    tagGUIPackParams pack{};
    pack.lValue[8] = 0;
    pack.dValue[0] = 5.0;
    guiInitDensitySlider(&pack);
    EXPECT_EQ(pack.dValue[0], 0.0) << "the pack is cleared";
    EXPECT_EQ(pack.lValue[0], 5);
    EXPECT_EQ(pack.lValue[8], 1);
    EXPECT_EQ(pack.lValue[9], 14);
    EXPECT_EQ(pack.lValue[10], 5);
    // The estimate is the square of the level's factor times 33; the budget a fifth of the memory,
    // at most 3,072 MB. The first level reaching it, within standard + 1 and highest - 1.
    const double factors[] = {0.447, 0.632, 0.774, 0.894, 1.0, 1.414, 1.732, 2.0, 2.236, 2.449, 3.0, 4.0, 5.0, 6.0};
    long memory = GetEnvironmentInfo().memoryMB;
    // Pages divided by pages per megabyte: with pages of 4,096 bytes, 256 of them make one
    // megabyte.
    if (memory <= 0) memory = static_cast<long>(sysconf(_SC_PHYS_PAGES) / (1048576 / sysconf(_SC_PAGE_SIZE)));
    // With 3,072 MB or more the budget is 614.4. Level 12 is estimated at 16 * 33 = 528 and level
    // 13 at 25 * 33 = 825, so the limit is level 13.
    const double budget = 0.2 * std::min(static_cast<double>(memory), 3072.0);
    int limit = 15;
    for (int level = 1; level <= 14; ++level)
        if (factors[level - 1] * factors[level - 1] * 33.0 >= budget) {
            limit = level;
            break;
        }
    EXPECT_EQ(pack.lValue[11], std::max(6, std::min(limit, 13)));
    double factor = 0.0;
    ASSERT_EQ(slGetBassItems(bass, 1, &factor), 0);
    EXPECT_EQ(factor, 1.2345) << "the stock keeps its exact factor after the measuring";

    tagGUIPackParams missing{};
    missing.lValue[8] = 5;
    guiInitDensitySlider(&missing);
    EXPECT_EQ(missing.lValue[12], 0) << "no stock: current level 0";
    EXPECT_EQ(missing.lValue[11], 13);
    guiInitDensitySlider(nullptr);
}

TEST_F(GuiDensityTest, TileSizeOfABoxAtALevel) {
    tagGUIPackParams pack{};
    pack.dValueEx[3] = pack.dValueEx[4] = 100.0;
    pack.dValueEx[5] = 10.0;
    pack.lValue[9] = 5;
    ASSERT_EQ(guiGetDensitySlider(&pack), 0);
    EXPECT_NEAR(pack.dValue[0], 0.2309517, 1e-6);
    // The second value is the diagonal of a square tile with a fifth added: 0.2309517 * 1.4142 *
    // 1.2 is about 0.3919.
    EXPECT_NEAR(pack.dValue[1], pack.dValue[0] * 1.4142135623730951 * 1.2, 1e-12);
    // The pack still holds the tile size just computed, so the 0 expected next must have been
    // written by the call.
    SetEdition(0x01, L"Solid");
    ASSERT_EQ(guiGetDensitySlider(&pack), 0);
    EXPECT_EQ(pack.dValue[0], 0.0) << "not a dexel edition";
    EXPECT_EQ(guiGetDensitySlider(nullptr), -1);
}

} // namespace
