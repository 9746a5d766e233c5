// Tool outlines from a layer of a DXF drawing through the kernel's import exports, and the tool-kind
// helpers the lists share.

#include "nckernel/GuiToolDxf.h"
#include "nckernel/views/ToolDxfPositions.h"

#include "cutsolid/slwireframe.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "../support/NcKernelTestSupport.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// DXF group pairs written one per line, "|" between them.
std::string Lines(const std::string& groups) {
    std::string out;
    std::istringstream in(groups);
    for (std::string item; std::getline(in, item, '|');)
        out += item + "\r\n";
    return out;
}

std::string Line(const char* layer, double x1, double y1, double x2, double y2) {
    std::ostringstream s;
    s << "0|LINE|8|" << layer << "|10|" << x1 << "|20|" << y1 << "|30|0|11|" << x2 << "|21|" << y2 << "|31|0|";
    return s.str();
}

std::string Arc(const char* layer, double cx, double cy, double r, double from, double to) {
    std::ostringstream s;
    s << "0|ARC|8|" << layer << "|10|" << cx << "|20|" << cy << "|30|0|40|" << r << "|50|" << from << "|51|" << to
      << "|";
    return s.str();
}

// A drawing with the layers "0", "TOOL" and "MARK" (slots 0, 1 and 2) and the given entities.
std::string Drawing(const std::string& entities) {
    const std::string tables = "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|0|62|7|0|LAYER|2|TOOL|62|1|0|LAYER|2|"
                               "MARK|62|2|0|ENDTAB|0|ENDSEC|";
    return Lines(tables + "0|SECTION|2|ENTITIES|" + entities + "0|ENDSEC|0|EOF|");
}

// A flat tool drawn whole, 10 wide and 50 high, with a stray line on layer 0.
std::string FlatTool(const char* layer = "TOOL") {
    return Drawing(Line(layer, -5, 0, 5, 0) + Line(layer, 5, 0, 5, 50) + Line(layer, 5, 50, -5, 50) +
                   Line(layer, -5, 50, -5, 0) + Line("0", 100, 100, 120, 100));
}

// A ball-nosed tool of radius 5 drawn whole, from y 5 to 50.
std::string BallTool() {
    return Drawing(Line("TOOL", 5, 10, 5, 50) + Line("TOOL", 5, 50, -5, 50) + Line("TOOL", -5, 50, -5, 10) +
                   Arc("TOOL", 0, 10, 5, 180, 360));
}

struct Triple {
    double x, y, r;
};

std::vector<Triple> Triples(const std::vector<double>& v, size_t count) {
    std::vector<Triple> out;
    for (size_t i = 0; i + 3 <= count; i += 3)
        out.push_back({v[i], v[i + 1], v[i + 2]});
    return out;
}

class ToolDxfTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        guiEndGetPosDXF();
        slSetDefaultLayerMap();
    }
    void TearDown() override {
        guiEndGetPosDXF();
        slSetDefaultLayerMap();
        NcKernelTest::TearDown();
    }

    void Read(const std::string& drawing, long maxElements = 50) {
        ASSERT_EQ(guiBeginGetPosDXF(maxElements), 0);
        const std::wstring path = WriteFile("tool.dxf", drawing);
        ASSERT_EQ(guiReadDxfFile(path.c_str()), 0);
    }

    // Every triple the outline hands out, with a capacity that holds them.
    static std::vector<Triple> Points(long kind, long* index = nullptr) {
        std::vector<double> v(300, 1234.5);
        EXPECT_EQ(guiGetDxfPos(v.data(), static_cast<long>(v.size()), index, kind), 0);
        size_t n = 0;
        while (n < v.size() && v[n] != 1234.5)
            ++n;
        return Triples(v, n);
    }

    static void ExpectLastMessage(long code, long origin) {
        const NcMessageNode* last = GetLastPostedMessage();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->msg.code, code);
        EXPECT_EQ(last->msg.origin, origin);
    }
};

// The right half of the tool stands on its tip: the bottom edge lies at y = 0 and the outline stops
// where it comes back to the axis at the top.
TEST_F(ToolDxfTest, MillToolOutlineStandsOnItsTip) {
    Read(FlatTool());
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), 0);
    double bottom = 1e9;
    for (tagWireframe* e = GetToolDxfImport().wireframe; e; e = e->next) {
        qxpos s{}, t{};
        slGetWireframePoint(e, &s, &t);
        bottom = std::min({bottom, s.y, t.y});
        EXPECT_LE(std::max(s.x, t.x), 5 + 1e-9) << "the stray line of layer 0 is not taken";
        EXPECT_GE(std::min(s.x, t.x), -1e-9) << "the half left of the axis is clipped";
    }
    EXPECT_NEAR(bottom, 0.0, 1e-9);
    // Corner at the bottom, corner at the top; the top edge's end on the axis is not handed out.
    const std::vector<Triple> p = Points(kDxfUserMillTool);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].x, 5, 1e-9);
    EXPECT_NEAR(p[0].y, 0, 1e-9);
    EXPECT_EQ(p[0].r, 0.0);
    EXPECT_NEAR(p[1].x, 5, 1e-9);
    EXPECT_NEAR(p[1].y, 50, 1e-9);
    EXPECT_EQ(p[1].r, 0.0);
}

// The second insert form hands out minus the drawing's heights as its x: its outline still hangs
// from its highest point, so that they come out positive (the start points of all but the last element).
TEST_F(ToolDxfTest, SecondInsertFormHangsFromItsTop) {
    Read(FlatTool());
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserBiteAlt, 1), 0);
    const std::vector<Triple> p = Points(kDxfUserBiteAlt);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].x, 50, 1e-9);
    EXPECT_NEAR(p[0].y, 0, 1e-9);
    EXPECT_NEAR(p[1].x, 50, 1e-9);
    EXPECT_NEAR(p[1].y, 5, 1e-9);
}

// The imported outline is one the tool library accepts as a user-defined tool's profile: heights rise
// from the tip and reach the cutting-edge length (an outline hung below y = 0 is refused with -332).
TEST_F(ToolDxfTest, ImportedOutlinePassesTheToolCheck) {
    Read(FlatTool());
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), 0);
    std::vector<udefps> profile;
    for (const Triple& t : Points(kDxfUserMillTool)) {
        profile.push_back({0, static_cast<float>(t.x)});
        profile.push_back({0, static_cast<float>(t.y)});
        if (t.r != 0) profile.push_back({82, static_cast<float>(t.r)});
    }
    tagToolList tool;
    tool.kind = L'T';
    tool.type = kToolUserDef;
    tool.diameter = tool.shankdia = 10;
    tool.length = 50;
    qxlPackUdefPrm(&tool, profile.data(), static_cast<long>(profile.size()));
    tool.edgelength = 30;
    EXPECT_EQ(qxlChkMillParams(&tool), 0);
}

// An arc of the outline hands out its radius signed by its turning sense.
TEST_F(ToolDxfTest, ArcsCarryTheirSignedRadius) {
    Read(BallTool());
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserHolder, 1), 0);
    long arcs = 0;
    for (tagWireframe* e = GetToolDxfImport().wireframe; e; e = e->next)
        if (e->kind == WF_ARC) ++arcs;
    ASSERT_EQ(arcs, 1);
    // The quarter arc from the tip up to the side turns counter-clockwise: plus its radius.
    const std::vector<Triple> p = Points(kDxfUserHolder);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].x, 5, 1e-9);
    EXPECT_NEAR(p[0].y, 5, 1e-9);
    EXPECT_EQ(p[0].r, 5.0);
    EXPECT_NEAR(p[1].x, 5, 1e-9);
    EXPECT_NEAR(p[1].y, 45, 1e-9);
    EXPECT_EQ(p[1].r, 0.0);
    // The same arc turned the other way hands out minus its radius.
    for (tagWireframe* e = GetToolDxfImport().wireframe; e; e = e->next)
        if (e->kind == WF_ARC) e->direction = WF_CW;
    const std::vector<Triple> q = Points(kDxfUserHolder);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].r, -5.0);
}

// The ball-nosed tool drawn as one closed polyline, its tip a half circle of bulge 1: the tip hands
// out its radius as the ARC does (a bulge drawn straight would hand out a flat tip, radius 0).
TEST_F(ToolDxfTest, PolylineBulgesHandOutTheirRadius) {
    const std::string lw = "0|LWPOLYLINE|8|TOOL|90|4|70|1|10|5|20|50|10|-5|20|50|10|-5|20|10|42|1|10|5|20|10|";
    const std::string old = "0|POLYLINE|8|TOOL|66|1|70|1|0|VERTEX|8|TOOL|10|5|20|50|0|VERTEX|8|TOOL|10|-5|20|50|"
                            "0|VERTEX|8|TOOL|10|-5|20|10|42|1|0|VERTEX|8|TOOL|10|5|20|10|0|SEQEND|8|TOOL|";
    // Drawn the other way round, the tip's bulge is -1: the outline still turns counter-clockwise.
    const std::string clockwise = "0|LWPOLYLINE|8|TOOL|70|1|10|5|20|10|42|-1|10|-5|20|10|10|-5|20|50|10|5|20|50|";
    for (const std::string& entities : {lw, old, clockwise}) {
        SCOPED_TRACE(entities);
        guiEndGetPosDXF();
        Read(Drawing(entities));
        ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserHolder, 1), 0);
        const std::vector<Triple> p = Points(kDxfUserHolder);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_NEAR(p[0].x, 5, 1e-9);
        EXPECT_NEAR(p[0].y, 5, 1e-9);
        EXPECT_NEAR(p[0].r, 5.0, 1e-12);
        EXPECT_NEAR(p[1].x, 5, 1e-9);
        EXPECT_NEAR(p[1].y, 45, 1e-9);
        EXPECT_EQ(p[1].r, 0.0);
    }
}

// The element limit: a chain of exactly the limit is taken, one more fails and frees the drawing.
TEST_F(ToolDxfTest, ElementLimitIsInclusive) {
    Read(FlatTool());
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), 0);
    long n = 0;
    for (tagWireframe* e = GetToolDxfImport().wireframe; e; e = e->next)
        ++n;
    ASSERT_GT(n, 1);

    Read(FlatTool(), n);
    EXPECT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), 0);
    Read(FlatTool(), n - 1);
    EXPECT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), -1);
    ExpectLastMessage(-1413, 0x0500018C);
    EXPECT_EQ(GetToolDxfImport().wireframe, nullptr);
    EXPECT_EQ(GetToolDxfImport().layers, nullptr);
    // The dialog has to read the file again.
    EXPECT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), -1);
    ExpectLastMessage(-3914, 0x0B00018C);
}

TEST_F(ToolDxfTest, FailuresPostTheirStep) {
    struct Case {
        const char* what;
        long kind;
        bool read;
        std::string drawing;
        long layer;
        long result;
        long code;
        long origin;
    };
    const std::string open = Drawing(Line("TOOL", 0, 0, 5, 0) + Line("TOOL", 5, 0, 5, 50));
    const std::string oneLayer = Drawing(Line("TOOL", 0, 0, 5, 0) + Line("TOOL", 5, 0, 5, 50) +
                                         Line("TOOL", 5, 50, 0, 0));
    const Case cases[] = {
        {"no drawing, tool", kDxfUserMillTool, false, "", 1, -1, -3914, 0x0B00018C},
        {"no drawing, holder", kDxfUserHolder, false, "", 1, -1, -3914, 0x0B00018C},
        {"no drawing, insert", kDxfUserBite, false, "", 1, -1, -3914, 0x0C00018C},
        {"open outline, tool", kDxfUserMillTool, true, open, 1, -1, -1411, 0x0200018C},
        {"open outline, insert", kDxfUserBite, true, open, 1, -1, -1411, 0x0300018C},
        {"insert without a mark", kDxfUserBite, true, oneLayer, 1, -1, -1414, 0x0700018C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guiEndGetPosDXF();
        ASSERT_EQ(guiBeginGetPosDXF(50), 0);
        if (c.read) {
            const std::wstring path = WriteFile("case.dxf", c.drawing);
            ASSERT_EQ(guiReadDxfFile(path.c_str()), 0);
        }
        EXPECT_EQ(guiLoadDxfPosForTool(c.kind, c.layer), c.result);
        ExpectLastMessage(c.code, c.origin);
        EXPECT_EQ(GetToolDxfImport().wireframe, nullptr);
    }
}

TEST_F(ToolDxfTest, NegativeLayerDoesNothing) {
    Read(FlatTool());
    const long before = GetMessageTotalCount();
    tagWireframe* drawing = GetToolDxfImport().wireframe;
    EXPECT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, -1), 0);
    EXPECT_EQ(GetMessageTotalCount(), before);
    EXPECT_EQ(GetToolDxfImport().wireframe, drawing);
    guiEndGetPosDXF();
    EXPECT_EQ(guiLoadDxfPosForTool(kDxfUserBite, -3), 0);
    EXPECT_EQ(GetMessageTotalCount(), before);
}

// A short array: two values of the first line fit, the third does not.
TEST_F(ToolDxfTest, ShortArrayFailsAfterWhatFits) {
    Read(FlatTool());
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), 0);
    const std::vector<Triple> all = Points(kDxfUserMillTool);
    ASSERT_FALSE(all.empty());
    double v[3] = {7, 7, 7};
    EXPECT_EQ(guiGetDxfPos(v, 2, nullptr, kDxfUserMillTool), -1);
    EXPECT_EQ(v[0], all[0].x);
    EXPECT_EQ(v[1], all[0].y);
    EXPECT_EQ(v[2], 7.0);
    // Room for exactly the outline's triples is enough.
    std::vector<double> exact(all.size() * 3);
    EXPECT_EQ(guiGetDxfPos(exact.data(), static_cast<long>(exact.size()), nullptr, kDxfUserMillTool), 0);
}

// A turning insert outlined on TOOL with its mark on MARK: the mark's place gives the index, the
// outline's points come swapped, and the second form leaves the chain's last element out.
TEST_F(ToolDxfTest, InsertOutlineStartsBehindItsMark) {
    const std::string insert = Drawing(Line("TOOL", 0, 0, 10, 0) + Line("TOOL", 10, 0, 10, 4) +
                                       Line("MARK", 10, 4, 10, 6) + Line("TOOL", 10, 6, 10, 10) +
                                       Line("TOOL", 10, 10, 0, 10) + Line("TOOL", 0, 10, 0, 0));
    Read(insert);
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserBite, 1), 0);
    std::vector<tagWireframe*> chain;
    for (tagWireframe* e = GetToolDxfImport().wireframe; e; e = e->next)
        chain.push_back(e);
    ASSERT_EQ(chain.size(), 6u);
    // The chain starts at the first outline element behind the mark.
    EXPECT_EQ(chain[0]->layer, 1);
    EXPECT_EQ(chain.back()->layer, 2) << "the mark closes the chain";
    long index = -7;
    const std::vector<Triple> p = Points(kDxfUserBite, &index);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(index, 4) << "five outline elements before the mark";
    for (size_t i = 0; i < chain.size(); ++i) {
        qxpos s{}, t{};
        slGetWireframePoint(chain[i], &s, &t);
        EXPECT_EQ(p[i].x, t.y);
        EXPECT_EQ(p[i].y, t.x);
    }
    const std::vector<Triple> q = Points(kDxfUserBiteAlt);
    ASSERT_EQ(q.size(), 5u);
    for (size_t i = 0; i < q.size(); ++i) {
        qxpos s{}, t{};
        slGetWireframePoint(chain[i], &s, &t);
        EXPECT_EQ(q[i].x, -s.y);
        EXPECT_EQ(q[i].y, s.x);
    }
}

// The hand-out rules on a small chain of three lines: (1,2)-(3,4), (3,4)-(0,6), (0,6)-(1,2).
TEST_F(ToolDxfTest, HandOutByKind) {
    const struct {
        const char* what;
        long kind;
        bool fromSecond; // the chain starts at its second line
        long capacity;
        long result;
        std::vector<double> written;
    } cases[] = {
        {"end points", 90011, false, 9, 0, {3, 4, 0, 0, 6, 0, 1, 2, 0}},
        {"back to the axis ends a tool", 90012, false, 9, 0, {3, 4, 0}},
        {"back to the axis ends a holder", 100005, false, 9, 0, {3, 4, 0}},
        {"the first point may lie on the axis", 90012, true, 9, 0, {0, 6, 0, 1, 2, 0}},
        {"insert: x and y swapped", 80011, false, 9, 0, {4, 3, 0, 6, 0, 0, 2, 1, 0}},
        {"second insert form: start points turned, last left out", 80111, false, 9, 0, {-2, 1, 0, -4, 3, 0}},
        {"one triple of room", 90011, false, 3, -1, {3, 4, 0}},
        {"no room", 90011, false, 0, -1, {}},
        {"no room, tool off the axis", 90012, false, 0, -1, {}},
        {"no room, tool point on the axis", 90012, true, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        guiEndGetPosDXF();
        tagWireframe* a = slBuildWireFrameLine1(1, 2, 0, 3, 4, 0);
        tagWireframe* b = slBuildWireFrameLine1(3, 4, 0, 0, 6, 0);
        tagWireframe* d = slBuildWireFrameLine1(0, 6, 0, 1, 2, 0);
        a->next = b;
        b->next = d;
        if (c.fromSecond) {
            a->next = nullptr;
            slDestroyWireFrame(a);
            a = b;
        }
        GetToolDxfImport().wireframe = a;
        std::vector<double> v(12, 99.0);
        EXPECT_EQ(guiGetDxfPos(v.data(), c.capacity, nullptr, c.kind), c.result);
        std::vector<double> expected = c.written;
        expected.resize(12, 99.0);
        EXPECT_EQ(v, expected);
    }
}

TEST_F(ToolDxfTest, LayerNames) {
    wchar_t name[256] = L"x";
    EXPECT_EQ(guiGetLayerName(0, name), -1);
    ExpectLastMessage(-1415, 0);
    EXPECT_EQ(guiGetMaxLayerCnt(), 0);
    Read(FlatTool());
    EXPECT_EQ(guiGetMaxLayerCnt(), 3);
    const struct {
        long slot;
        long result;
        const wchar_t* name;
    } cases[] = {{0, 1, L"0"}, {1, 1, L"TOOL"}, {2, 1, L"MARK"}, {3, 0, L""}, {256, 0, L""}};
    for (const auto& c : cases) {
        name[0] = 0;
        EXPECT_EQ(guiGetLayerName(c.slot, name), c.result) << c.slot;
        EXPECT_STREQ(name, c.name) << c.slot;
    }
    EXPECT_EQ(guiGetLayerName(257, name), -1);
    EXPECT_EQ(guiGetLayerName(-1, name), -1);
}

// Reading again and beginning again replace the drawing: the earlier one is freed (the leak check
// of the sanitised build sees one that is not).
TEST_F(ToolDxfTest, ReadingAgainReplacesTheDrawing) {
    Read(FlatTool());
    const std::wstring second = WriteFile("ball.dxf", BallTool());
    ASSERT_EQ(guiReadDxfFile(second.c_str()), 0);
    ASSERT_EQ(guiLoadDxfPosForTool(kDxfUserMillTool, 1), 0);
    long arcs = 0;
    for (tagWireframe* e = GetToolDxfImport().wireframe; e; e = e->next)
        if (e->kind == WF_ARC) ++arcs;
    EXPECT_EQ(arcs, 1) << "the second drawing is the one prepared";
    ASSERT_EQ(guiBeginGetPosDXF(10), 0);
    EXPECT_EQ(GetToolDxfImport().wireframe, nullptr);
    EXPECT_EQ(GetToolDxfImport().maxElements, 10);
    // A file that cannot be read leaves no drawing.
    Read(FlatTool());
    EXPECT_EQ(guiReadDxfFile((m_dir / "missing.dxf").wstring().c_str()), -1);
    ExpectLastMessage(-3914, 0);
    EXPECT_EQ(GetToolDxfImport().wireframe, nullptr);
    EXPECT_EQ(guiReadDxfFile(L""), -1);
    ExpectLastMessage(-2, 0);
}

const mlxConstLanguageTag kKindTexts[] = {
    {101, L"t101"}, {102, L"t102"}, {103, L"t103"}, {104, L"t104"}, {105, L"t105"}, {106, L"t106"},
    {107, L"t107"}, {108, L"t108"}, {109, L"t109"}, {110, L"t110"}, {111, L"t111"}, {112, L"t112"},
    {113, L"t113"}, {114, L"t114"}, {115, L"t115"}, {116, L"t116"}, {117, L"t117"}, {118, L"t118"},
    {119, L"t119"}, {120, L"t120"}, {121, L"t121"}, {122, L"t122"}, {123, L"t123"}, {124, L"t124"},
    {125, L"t125"}, {126, L"t126"}, {127, L"t127"}, {128, L"t128"},
};

TEST_F(ToolDxfTest, KindTexts) {
    SetMessLanguageTable(kKindTexts, static_cast<long>(std::size(kKindTexts)));
    const struct {
        long kind;
        const wchar_t* text;
    } cases[] = {
        {90001, L"t101"}, {90004, L"t104"}, {90013, L"t112"}, {90014, L"t113"}, {90006, L"t106"},
        {90010, L"t110"}, {90012, L"t114"}, {80000, L"t115"}, {80009, L"t124"}, {80011, L"t125"},
        {80111, L"t126"}, {90015, L"t127"}, {90016, L"t128"},
        // In the table, but the language table has no text for it.
        {90017, L"unknown"},
    };
    for (const auto& c : cases) {
        const std::optional<std::wstring> text = ToolKindText(c.kind);
        ASSERT_TRUE(text.has_value()) << c.kind;
        EXPECT_EQ(*text, c.text) << c.kind;
    }
    for (long kind : {0L, 80010L, 90000L, 90018L, 100005L})
        EXPECT_FALSE(ToolKindText(kind).has_value()) << kind;
    SetMessLanguageTable(nullptr, 0);
}

TEST_F(ToolDxfTest, TaperedToolsShowTheirForm) {
    const double ball = qxlGetTaperBallDia(10, 2);
    const struct {
        const char* what;
        int32_t type;
        double diameter, corner;
        long shown;
    } cases[] = {
        {"no corner radius, any diameter", kToolTapered, 1000, 0, kToolFlatTaper},
        {"no corner radius, small", kToolTapered, 0.1, 0, kToolFlatTaper},
        {"the ball's own diameter", kToolTapered, ball, 2, kToolBallTaper},
        {"just inside the allowance", kToolTapered, ball + 0.0099, 2, kToolBallTaper},
        {"past the allowance", kToolTapered, ball + 0.011, 2, kToolTapered},
        {"other kinds as they are", kToolDrill, 5, 0, kToolDrill},
        {"a ball taper stays", kToolBallTaper, 5, 0, kToolBallTaper},
    };
    for (const auto& c : cases) {
        tagToolList tool;
        tool.type = c.type;
        tool.diameter = c.diameter;
        tool.subvalue1 = c.corner;
        tool.angle = 10;
        EXPECT_EQ(EffectiveToolKind(tool), c.shown) << c.what;
    }
}

} // namespace
