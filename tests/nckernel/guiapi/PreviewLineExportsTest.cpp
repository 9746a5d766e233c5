// The outline preview edited edge by edge, its selection and direction, the point conversion, and
// the checks of the turning-tool, combined-holder and face-mill dialogs with their messages.
#include "StockSlotFixture.h"

#include "nckernel/GuiHolderCombine.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiPreviewLine.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/views/PreviewHelpers.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"
#include "toolform/qxoutlines.h"
#include "toolform/toolform.h"

#include <memory>
#include <string>
#include <vector>

using namespace stockslots;

namespace {

// Equality is exact on all three doubles, so it suits values that come back as they were put in;
// computed radii are compared with EXPECT_NEAR instead.
struct Edge {
    double x, z, r;
    bool operator==(const Edge&) const = default;
};

// Reads the outline back through the count and item exports, so comparing the result checks the
// order as well as the values.
std::vector<Edge> Outline() {
    std::vector<Edge> edges;
    for (long i = 0; i < guiGetPreviewLineItemCount(); ++i) {
        // The -1 fill shows up in the result if the getter leaves an output unwritten.
        Edge e{-1, -1, -1};
        guiGetPreviewLineItemData(i, &e.x, &e.z, &e.r);
        edges.push_back(e);
    }
    return edges;
}

// Tells three outcomes apart: 0 when no message has the code, -1 when one has it but carries no
// cause, otherwise the related value of its cause. The loop does not stop at a match, so the
// latest message in the list decides.
long CauseOf(long code) {
    long related = 0;
    for (long i = 0; tagMessage* m = guiGetMessage(i); ++i)
        if (m->code == code) related = m->cause != nullptr ? m->cause->related : -1;
    return related;
}

// The exports edit one outline shared by the whole process, so it is emptied both before and after
// each test.
class PreviewLineTest : public ::testing::Test {
protected:
    void SetUp() override { guiTermPreviewLine(); }
    void TearDown() override { guiTermPreviewLine(); }
};

TEST_F(PreviewLineTest, EdgesAreAddedInsertedMovedAndDeleted) {
    guiAddPreviewLineItem(0, 0, 0);
    guiAddPreviewLineItem(10, 0, 0);
    guiAddPreviewLineItem(10, 30, 0);
    guiInsertPreviewLineItem(2, 12, 15, 0); // before the third edge
    EXPECT_EQ(Outline(), (std::vector<Edge>{{0, 0, 0}, {10, 0, 0}, {12, 15, 0}, {10, 30, 0}}));
    // Index 3 is the old third edge (10, 30), pushed back one place by the insertion.
    guiSetPreviewLineItem(3, 8, 40, 25);
    EXPECT_EQ(Outline().back(), (Edge{8, 40, 25}));
    // With four edges the valid indexes are 0 to 3, so 4 is the first one past the end.
    guiSetPreviewLineItem(4, 1, 1, 0); // outside: nothing moves
    guiSetPreviewLineItem(-1, 1, 1, 0);
    EXPECT_EQ(Outline().back(), (Edge{8, 40, 25}));
    guiDeletePreviewLineItem(1);
    EXPECT_EQ(Outline(), (std::vector<Edge>{{0, 0, 0}, {12, 15, 0}, {8, 40, 25}}));
    // The outline counts indexes round; a delete outside it must not take another edge.
    guiDeletePreviewLineItem(3);
    guiDeletePreviewLineItem(-1);
    EXPECT_EQ(guiGetPreviewLineItemCount(), 3);
}

TEST_F(PreviewLineTest, ReadingOutsideTheOutlineLeavesTheOutputsAlone) {
    guiAddPreviewLineItem(5, 6, 0);
    double x = 7, z = 8, r = 9;
    guiGetPreviewLineItemData(1, &x, &z, &r);
    EXPECT_EQ((Edge{x, z, r}), (Edge{7, 8, 9}));
    // A null output is skipped without stopping the others from being filled.
    guiGetPreviewLineItemData(0, nullptr, &z, nullptr);
    EXPECT_EQ(z, 6);
}

TEST_F(PreviewLineTest, SelectionIsSetReadAndClearedByDeletesAndReplacements) {
    // Builds (0, 0), (10, 0), (10, 30). The two edges at x 10 are told apart by the count: it is 1
    // when the second is added, giving z 0, and 2 for the third, giving z 30.
    for (double x : {0.0, 10.0, 10.0})
        guiAddPreviewLineItem(x, x == 10.0 && guiGetPreviewLineItemCount() == 2 ? 30 : 0, 0);
    EXPECT_EQ(guiGetSelectedLineIndex(), -1);
    guiSetSelectedLineItem(2);
    EXPECT_EQ(guiGetSelectedLineIndex(), 2);
    // The deleted edge is not the selected one, yet the selection is dropped rather than moved
    // down to index 1.
    guiDeletePreviewLineItem(0);
    EXPECT_EQ(guiGetSelectedLineIndex(), -1);
    guiSetSelectedLineItem(1);
    // Index 1 would still exist in the new two-edge outline; the selection goes all the same.
    guiSetPreviewLine({0, 0, 0, 5, 5, 0});
    EXPECT_EQ(guiGetSelectedLineIndex(), -1);
    guiSetSelectedLineItem(0);
    guiTermPreviewLine();
    EXPECT_EQ(guiGetSelectedLineIndex(), -1);
}

TEST_F(PreviewLineTest, AFilletNeedsTwoLinesAtAVertexInsideTheOutline) {
    guiSetPreviewLine({0, 0, 0, 10, 0, 0, 10, 30, 0, 0, 30, 0});
    EXPECT_FALSE(guiSetFilletLineItem(4, 2));
    EXPECT_FALSE(guiSetFilletLineItem(-1, 2));
    EXPECT_EQ(guiGetPreviewLineItemCount(), 4);
    // Vertex 1 is the corner at (10, 0). Rounding puts two tangent points in place of that one
    // vertex, so four edges become five.
    EXPECT_TRUE(guiSetFilletLineItem(1, 2));
    EXPECT_EQ(guiGetPreviewLineItemCount(), 5) << "the rounded corner is an edge of its own";
    guiTermPreviewLine();
    guiSetPreviewLine({0, 0, 0, 10, 0, 0});
    // Index 1 is the last point here, with a line on one side only, so there is nothing to round
    // against.
    EXPECT_FALSE(guiSetFilletLineItem(1, 2));
}

TEST_F(PreviewLineTest, TheDirectionIsCheckedAndReversedWithEachRadiusOnItsEdge) {
    // Counter-clockwise in the x-z plane, an arc ending at the third point.
    const std::vector<double> ccw{0, 0, 0, 10, 0, 0, 10, 30, 20, 0, 30, 0};
    guiSetPreviewLine(ccw);
    // The test does not fix which direction gives 0 and which -1, only that the two differ.
    const long forward = guiCheckPreviewLineOrder();
    guiReverseOrderPreviewLine();
    const long backward = guiCheckPreviewLineOrder();
    EXPECT_NE(forward, backward) << "exactly one direction is the wrong one";
    EXPECT_TRUE(forward == 0 || forward == -1);
    EXPECT_TRUE(backward == 0 || backward == -1);
    const std::vector<Edge> reversed = Outline();
    // A radius belongs to the edge that ends at its point, so reversing is more than turning the
    // array round. The points become (0, 30), (10, 30), (10, 0), (0, 0), and the arc now ends at
    // (10, 0), index 2. Merely reversing the items would leave the radius on index 1.
    ASSERT_EQ(reversed.size(), 4u);
    // The arc ran from (10, 0) to (10, 30); reversed it runs from (10, 30) to (10, 0).
    EXPECT_EQ(reversed[0].x, 0);
    EXPECT_EQ(reversed[0].z, 30);
    EXPECT_EQ((Edge{reversed[2].x, reversed[2].z, 0}), (Edge{10, 0, 0}));
    // Only the size of the radius is checked here; its sign is left open.
    EXPECT_NEAR(std::abs(reversed[2].r), 20, 1e-9);
    EXPECT_EQ(reversed[1].r, 0);
    EXPECT_EQ(reversed[3].r, 0);
    guiReverseOrderPreviewLine();
    EXPECT_EQ(guiCheckPreviewLineOrder(), forward);
}

// A hollow (clockwise) arc has a negative radius: whichever way the dialog hands the outline in,
// the kernel keeps the sign, and it comes back out with it, edge by edge and as a value array.
TEST_F(PreviewLineTest, AHollowArcKeepsItsSignIntoAndOutOfTheOutline) {
    const std::vector<double> hollow{0, 0, 0, 10, 0, 0, 10, 30, -20, 0, 30, 0};
    const std::vector<Edge> expected{{0, 0, 0}, {10, 0, 0}, {10, 30, -20}, {0, 30, 0}};
    // The builders are plain function pointers, so their lambdas cannot capture the local arrays
    // and each spells out its own values.
    struct Case {
        const char* name;
        void (*build)();
    };
    const Case cases[] = {
        {"whole line", [] { guiSetPreviewLine({0, 0, 0, 10, 0, 0, 10, 30, -20, 0, 30, 0}); }},
        {"added",
         [] {
             guiAddPreviewLineItem(0, 0, 0);
             guiAddPreviewLineItem(10, 0, 0);
             guiAddPreviewLineItem(10, 30, -20);
             guiAddPreviewLineItem(0, 30, 0);
         }},
        {"inserted",
         [] {
             // Starts without the arc's end point; inserting at 2 puts it before (0, 30), which
             // moves to index 3.
             guiSetPreviewLine({0, 0, 0, 10, 0, 0, 0, 30, 0});
             guiInsertPreviewLineItem(2, 10, 30, -20);
         }},
        {"line made an arc",
         [] {
             guiSetPreviewLine({0, 0, 0, 10, 0, 0, 10, 30, 0, 0, 30, 0});
             guiSetPreviewLineItem(2, 10, 30, -20);
         }},
        {"convex arc made hollow",
         [] {
             guiSetPreviewLine({0, 0, 0, 10, 0, 0, 10, 30, 20, 0, 30, 0});
             guiSetPreviewLineItem(2, 10, 30, -20);
         }},
        {"reversed twice",
         [] {
             // Two reversals must cancel out, bringing back the sign of the radius as well as the
             // edge it sits on.
             guiSetPreviewLine({0, 0, 0, 10, 0, 0, 10, 30, -20, 0, 30, 0});
             guiReverseOrderPreviewLine();
             guiReverseOrderPreviewLine();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "added" case appends to whatever is there, so each case has to start from an empty
        // outline.
        guiTermPreviewLine();
        c.build();
        EXPECT_EQ(Outline(), expected);
        // The second way out: the points are taken from the outline object itself and flattened to
        // x, z, radius triples, which must equal the array form handed in.
        std::vector<udefparam> points;
        PreviewOutline().GetUdefParamLine(points);
        EXPECT_EQ(guiConvertUdefParamArrayToDouble(points), hollow);
    }
    // A hollow corner rounded by the editor is a clockwise arc, and the dialog reads it as one.
    guiTermPreviewLine();
    // An L-shaped outline of six points whose inner corner is index 3. Radius 2 replaces it with
    // (12, 10) and (10, 12), making seven items, and the arc's radius sits on its end point, index
    // 4. The path comes in towards -x and leaves towards +z, a clockwise turn, hence -2.
    guiSetPreviewLine({0, 0, 0, 20, 0, 0, 20, 10, 0, 10, 10, 0, 10, 30, 0, 0, 30, 0});
    ASSERT_TRUE(guiSetFilletLineItem(3, 2)); // the notch's inner corner at (10, 10)
    const std::vector<Edge> rounded = Outline();
    ASSERT_EQ(rounded.size(), 7u);
    EXPECT_NEAR(rounded[4].r, -2, 1e-9);
}

TEST(PreviewPointConversion, RadiusGoesOutOnlyForArcs) {
    // The middle point has radius 6 but is not an arc, so 0 goes out in its place. The other two
    // keep their radius, sign included.
    const std::vector<udefparam> points{{1, 2, 3, true}, {4, 5, 6, false}, {7, 8, -2, true}};
    EXPECT_EQ(guiConvertUdefParamArrayToDouble(points), (std::vector<double>{1, 2, 3, 4, 5, 0, 7, 8, -2}));
    EXPECT_TRUE(guiConvertUdefParamArrayToDouble({}).empty());
    // Round trip through the reverse conversion.
    const std::vector<udefparam> back = guiConvertDoubleToUdefParamArray(guiConvertUdefParamArrayToDouble(points));
    ASSERT_EQ(back.size(), 3u);
    // The flat array has no arc flag, so the way back goes by the radius: 0 gives a line, -2 an
    // arc.
    EXPECT_FALSE(back[1].arc);
    EXPECT_TRUE(back[2].arc);
    EXPECT_EQ(back[2].radius, -2);
}

class ToolCheckExportsTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        // The tool file is loaded into magazine 0, so the magazine has to be created first.
        ASSERT_EQ(CreateToolMagazine(0), 0);
        const std::wstring tools = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
        ASSERT_EQ(guiLoadTolFile(0, tools.c_str(), 0, false), 0);
        // Drops messages posted while loading, so that CauseOf sees just those of the test.
        guiResetMessage(0);
        guiInitPreviewToolData();
    }
    // The preview record, the holder combination and the overflow flag outlive a test; left set,
    // they would change the checks of the next one.
    void TearDown() override {
        guiInitPreviewToolData();
        CHolderCombine::GetInstance().Term();
        ToolProfileOverflow() = 0;
        StockSlotTest::TearDown();
    }
    // Kind, hand, shape letter and edge values, then the ten value slots, as the turning dialog
    // sends them.
    static void SendBite(long kind, long hand, long letter, std::vector<double> edges, std::vector<double> slots,
                         double* points = nullptr) {
        // The tool goes over in two calls, first the shape and then the value slots. Each gets a
        // new pack, so no slot of the first leaks into the second.
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 2) = static_cast<int32_t>(kind);
        PackIntSlot(*pack, 13) = static_cast<int32_t>(letter);
        PackIntSlot(*pack, 14) = static_cast<int32_t>(hand);
        PackIntSlot(*pack, 15) = static_cast<int32_t>(letter);
        // Edge values start at slot 26, so {0.4, 0, 6} fills 26 to 28, while slot 25 is 180 for
        // each tool.
        for (size_t i = 0; i < edges.size(); ++i)
            pack->dValue[26 + i] = edges[i];
        pack->dValue[25] = 180;
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_EQ(guiSetPreviewToolParam(0x0003E002, pack.get(), nullptr, nullptr, nullptr), 0);
        pack = std::make_unique<tagGUIPackParams>();
        // Kind 80111 is sent unchanged in the first pack but as 80011 in this one.
        PackIntSlot(*pack, 4) = static_cast<int32_t>(kind == 80111 ? 80011 : kind);
        for (size_t i = 0; i < slots.size(); ++i)
            pack->dValue[i] = slots[i];
        ASSERT_EQ(guiSetPreviewToolParam(0x10, pack.get(), points, nullptr, nullptr), 0);
    }
};

TEST_F(ToolCheckExportsTest, TurningToolsAreCheckedWithTheChecksDetail) {
    SendBite(80000, 1, 'T', {0.4, 0, 6}, {90, 40, 20, 0, 80, 0, 0, 0, 30, 42});
    EXPECT_EQ(guiCheckBiteParams(), 0);
    // 0 means that no message with this code was posted at all.
    EXPECT_EQ(CauseOf(-1121), 0);

    // The code is what the check returns; the detail appears only as the cause of the posted -1121
    // message.
    struct Case {
        const char* what;
        long kind;
        std::vector<double> edges, slots;
        long code, detail;
    };
    const Case cases[] = {
        {"negative nose radius", 80000, {-0.4, 0, 6}, {90, 40, 20, 0, 80, 0, 0, 0, 30, 42}, -330, -1140},
        {"outline kind without an outline", 80011, {}, {}, -332, -1150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guiResetMessage(0);
        guiInitPreviewToolData();
        // No points are passed, so kind 80011 arrives without the outline it needs.
        SendBite(c.kind, c.kind == 80011 ? 3 : 1, c.kind == 80011 ? 0 : 'T', c.edges, c.slots);
        EXPECT_EQ(qxlChkBiteParams(&PreviewToolRecord()), c.code);
        EXPECT_EQ(guiCheckBiteParams(), c.code);
        EXPECT_EQ(CauseOf(-1121), c.detail);
    }
}

TEST_F(ToolCheckExportsTest, AnOutlineThatDidNotFitFailsASoundUserTurningTool) {
    double points[135] = {0, 0, 0, 10, 0, 0, 10, 5, 0, 4, 30, 0};
    SendBite(80011, 3, 0, {}, {10, 0, 0, 0, 0, 0, 0, 20, 30}, points);
    // The same record is checked before and after the flag is set, so the later -1 can come from
    // the flag alone.
    const long plain = guiCheckBiteParams();
    ASSERT_EQ(plain, 0) << "the outline fixture must pass the turning check";
    ToolProfileOverflow() = 1;
    EXPECT_EQ(guiCheckBiteParams(), -1);
    EXPECT_EQ(CauseOf(-1121), -1148);
}

TEST_F(ToolCheckExportsTest, AMillToolWithoutLengthGetsItsOwnDetail) {
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = 90001;
    ASSERT_EQ(guiSetPreviewToolParam(0x2, pack.get(), nullptr, nullptr, nullptr), 0);
    pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 4) = 90001;
    pack->dValue[0] = 10; // diameter; length and edge length 0
    ASSERT_EQ(guiSetPreviewToolParam(0x10, pack.get(), nullptr, nullptr, nullptr), 0);
    const long code = guiCheckMillParams();
    // Either refusal is accepted, but code and detail must pair up: -319 with -1152, -320 with
    // -1160.
    ASSERT_TRUE(code == -319 || code == -320) << code;
    EXPECT_EQ(CauseOf(-1121), code == -319 ? -1152 : -1160);
}

TEST_F(ToolCheckExportsTest, ACombinationRefusesAnEmptyListAndAHolderTwice) {
    CHolderCombine& combine = CHolderCombine::GetInstance();
    combine.Init(0);
    EXPECT_EQ(guiCheckCombineHolderParams(1), -1155);
    EXPECT_EQ(CauseOf(-1142), -1155);
    combine.AddParam(1);
    // Clears the -1142 message of the empty-list refusal, which CauseOf would otherwise still find
    // after the accepted call.
    guiResetMessage(0);
    EXPECT_EQ(guiCheckCombineHolderParams(2), 0);
    EXPECT_EQ(CauseOf(-1142), 0);
    // Holder 1 is already in the list; holder 2 was not, and checking it did not need it to be
    // added.
    EXPECT_EQ(guiCheckCombineHolderParams(1), -1156);
    EXPECT_EQ(CauseOf(-1142), -1156);
}

TEST(FaceMillCheckExport, NeededValuesMustBePositive) {
    struct Case {
        bool tip;
        long type;
        std::vector<double> values;
        long expected;
    };
    // How many values count depends on the tip flag and the type. A list that is too short is
    // refused like a zero: tip type 11 passes with {2, 3} but fails with {2, 0} and {2}. Type 0
    // without a tip accepts a zero.
    const Case cases[] = {
        {true, 1, {2}, 0},      {true, 1, {0}, -1},         {true, 11, {2, 3}, 0}, {true, 11, {2, 0}, -1},
        {true, 11, {2}, -1},    {false, 5, {4, 1}, 0},      {false, 5, {4, -1}, -1},
        {false, 6, {1, 2, 3, 4}, 0}, {false, 6, {1, 2, 3, 0}, -1}, {false, 0, {0}, 0}, {true, 1, {}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guiCheckFacemillParam(c.tip, c.type, c.values), c.expected) << c.tip << " " << c.type;
}

} // namespace
