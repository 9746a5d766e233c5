// Tool-path search: the first line entry whose motion record matches is shown in the highlight
// colour, and the next search gives it its colour back.

#include "nckernel/views/ToolPathSearch.h"
#include "nckernel/views/ViewOverlay.h"

#include "nckernel/GuiMessages.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/OffscreenKernelView.h"
#include "MotionRecording.h"

#include <cstring>
#include <vector>

namespace {

// A display that draws every straight move as a line entry (kind 3, colour 5) and every other
// record as a mark (kind 7).
void DrawingConsumer(int kind, int, int) {
    const MotionBuffer& b = GetMotionBuffer();
    AddPendingPathPoint(b.values[0], b.values[1], b.values[2]);
    uint8_t* header = PendingPathGroupHeader();
    header[kSegmentKindByte] = kind == 4 ? 3 : 7;
    header[kSegmentColourByte] = 5;
}

struct Entry {
    int64_t offset;
    uint8_t colour;
};

bool Collect(const uint8_t* header, const double*, int32_t, void* context) {
    Entry e;
    std::memcpy(&e.offset, header + 32, 8);
    e.colour = header[kSegmentColourByte];
    static_cast<std::vector<Entry>*>(context)->push_back(e);
    return true;
}

std::vector<uint8_t> Colours() {
    std::vector<Entry> entries;
    WalkPathPointList(Collect, &entries);
    std::vector<uint8_t> colours;
    for (const Entry& e : entries)
        colours.push_back(e.colour);
    return colours;
}

class ToolPathSearchTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        StartMotionRecording((m_dir / "search.mof").wstring());
        ASSERT_NE(StartPathPointList(), nullptr);
        SetMotionRecordConsumer(DrawingConsumer);
        // Blocks at text positions 0, 10 and 20; the second block moves twice.
        MotionBuffer& b = GetMotionBuffer();
        NcInterpState& s = GetNcInterpState();
        const struct {
            int64_t block;
            int32_t counter;
            double z;
        } moves[] = {{1, 1, 10}, {11, 2, 5}, {11, 2, 0}, {21, 3, -1}};
        for (const auto& m : moves) {
            b.blockText = m.block;
            s.blockCounter = m.counter;
            EmitMove(kMoveLinear, 1, 2, m.z, 0, 0, 0);
        }
        const double stop = 30;
        b.blockText = 21;
        PutMotionRecord(6301, &stop, 5, GetPathClassSettings().rapid);
    }
    void TearDown() override {
        SearchToolPathRecords([](const mof_records&) { return false; });
        SetMotionRecordConsumer(nullptr);
        CloseMotionFile();
        FreePathPointList();
        GetNcRunState().RunMode = 0;
        NcKernelTest::TearDown();
    }
};

TEST_F(ToolPathSearchTest, HighlightsTheFirstEntryOfTheBlockAndRestoresItOnTheNextSearch) {
    EXPECT_EQ(SearchToolPath(10), 1);
    EXPECT_EQ(Colours(), (std::vector<uint8_t>{5, 16, 5, 5, 5}));
    const ToolPathHighlight& h = GetToolPathHighlight();
    EXPECT_TRUE(h.active);
    EXPECT_EQ(h.position[2], 5);
    EXPECT_EQ(HighlightToolPathByIBN(3), 1);
    EXPECT_EQ(Colours(), (std::vector<uint8_t>{5, 5, 5, 16, 5}));
    // The stop record at position 20 is a mark, never a line: the move of that block is found.
    EXPECT_EQ(GetToolPathHighlight().position[2], -1);
    // No match: no highlight is left.
    EXPECT_EQ(SearchToolPath(99), 0);
    EXPECT_EQ(Colours(), (std::vector<uint8_t>{5, 5, 5, 5, 5}));
    EXPECT_FALSE(GetToolPathHighlight().active);
}

TEST_F(ToolPathSearchTest, TheKernelsSearchHookReachesIt) {
    InstallToolPathSearch();
    EXPECT_EQ(SearchToolPathRecords(int64_t{0}), 1);
    EXPECT_EQ(Colours().front(), 16);
    SetToolPathSearch(nullptr);
}

// The message window's highlight reaches the drawn path once the search is installed: a message
// carrying block number 2 highlights that block's first move; a message without one highlights
// nothing and leaves no highlight.
TEST_F(ToolPathSearchTest, AMessagesBlockIsHighlightedThroughTheInstalledHook) {
    InstallToolPathSearch();
    guiSetMessageStr(L"a");
    guiSetMessageStr(L"b");
    ASSERT_EQ(guiSetShowMessMode(31), 0);
    guiGetMessage(0)->toolPathRecord = 2;
    guiGetMessage(1)->toolPathRecord = -1;
    EXPECT_EQ(guiHighlightMessageToolPath(0), 1);
    EXPECT_EQ(Colours(), (std::vector<uint8_t>{5, 16, 5, 5, 5}));
    EXPECT_EQ(guiHighlightMessageToolPath(1), 0);
    EXPECT_EQ(guiHighlightMessageToolPath(-1), 0);
    guiGetMessage(0)->toolPathRecord = 9;
    EXPECT_EQ(guiHighlightMessageToolPath(0), 0) << "no move of that block";
    EXPECT_EQ(Colours(), (std::vector<uint8_t>{5, 5, 5, 5, 5}));
    SetToolPathSearch(nullptr);
    SetToolPathBlockHighlight(nullptr);
}

class ToolPathSearchMark : public ToolPathSearchTest, protected OffscreenKernelView {
protected:
    void TearDown() override {
        CloseView();
        ToolPathSearchTest::TearDown();
    }
    // The orange of the marks at or next to pixel (x, y).
    static bool OrangeNear(int x, int y) {
        const std::vector<uint8_t> rgb = WindowPixels();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::vector<int> c = PixelAt(rgb, x + dx, y + dy);
                if (c[0] > 200 && c[1] > 100 && c[1] < 160 && c[2] < 40) return true;
            }
        return false;
    }
};

TEST_F(ToolPathSearchMark, TheHighlightedEntryIsMarkedWhereItStarts) {
    OpenView();
    if (!surface || HasFatalFailure()) return;
    UseCentredBox();
    ASSERT_EQ(SearchToolPath(10), 1);
    // The block's first move starts at (1, 2): pixel (51, 52).
    DrawPointMarks(view);
    EXPECT_TRUE(OrangeNear(51, 52));
    // Not in a view of the machine model.
    glClear(GL_COLOR_BUFFER_BIT);
    view->displayMode = kViewMachineModel | kViewWire;
    DrawPointMarks(view);
    EXPECT_FALSE(OrangeNear(51, 52));
    // Nor once no entry is highlighted.
    view->displayMode = kViewWire;
    ASSERT_EQ(SearchToolPath(99), 0);
    DrawPointMarks(view);
    EXPECT_FALSE(OrangeNear(51, 52));
}

// Once the kernel frees the drawn path (a reset, a new run, a rebuilt display) the highlight and
// its mark go with it instead of staying at the old block's position.
TEST_F(ToolPathSearchTest, FreeingThePathDropsTheHighlight) {
    const struct {
        const char* name;
        void (*free)();
    } cases[] = {
        {"free the channel's list", [] { FreePathPointList(); }},
        {"start the list again", [] { StartPathPointList(); }},
        {"restart every channel's list", [] { RestartChannelPathLists(); }},
        {"free every channel's list", [] { FreeEveryPathPointList(); }},
        // Last: it closes the motion file the search reads.
        {"reset the lists with the motion file", [] { ResetChannelPathLists(); }},
    };
    std::vector<Entry> entries;
    WalkPathPointList(Collect, &entries);
    ASSERT_FALSE(entries.empty());
    const int64_t first = entries.front().offset;
    InstallToolPathSearch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreePathPointList();
        ASSERT_NE(StartPathPointList(), nullptr);
        AddPendingPathPoint(1, 2, 3);
        PendingPathGroupHeader()[kSegmentKindByte] = 3;
        ASSERT_EQ(FlushPathPointGroup(first), 0);
        ASSERT_EQ(SearchToolPath(0), 1);
        ASSERT_TRUE(GetToolPathHighlight().active);
        c.free();
        EXPECT_FALSE(GetToolPathHighlight().active);
        EXPECT_EQ(GetToolPathHighlight().recordOffset, -1);
    }
    SetToolPathSearch(nullptr);
    SetToolPathBlockHighlight(nullptr);
    SetPathListFreeHook(nullptr);
}

TEST_F(ToolPathSearchTest, NothingWithoutAPath) {
    FreePathPointList();
    EXPECT_EQ(SearchToolPath(0), 0);
}

} // namespace
