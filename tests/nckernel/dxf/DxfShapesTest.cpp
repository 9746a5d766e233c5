// DXF shapes made from a read drawing: block references placed by scale, rotation, insertion point
// and extrusion normal, arcs in their entity coordinate systems, polyline sequences, finders and
// layer boxes, and the drawing written back as DXF groups.
#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfReader.h"

#include "cutsolid/slgeometry.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>

#include "nckernel/support/NcKernelTestSupport.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kExact = 1e-12;

void ExpectPoint(const qxpos& p, double x, double y, double z, double tolerance = kExact) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

tagSLm4x4s IdentityMatrix() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// Group-code lines from code/value pairs.
std::string Groups(std::initializer_list<std::pair<int, const char*>> pairs) {
    std::ostringstream s;
    for (const auto& p : pairs)
        s << p.first << "\n" << p.second << "\n";
    return s.str();
}

std::string LayerTable(std::initializer_list<const char*> names) {
    std::string s = Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}});
    for (const char* n : names)
        s += Groups({{0, "LAYER"}, {2, n}, {62, "7"}});
    return s + Groups({{0, "ENDTAB"}, {0, "ENDSEC"}});
}

std::string Entities(const std::string& body) {
    return Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + body + Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

class DxfShapesTest : public NcKernelTest {
protected:
    // Reads and loads the text; the control's result.
    int32_t Load(const std::string& text, int32_t keep = 0) {
        CDxfReader reader;
        EXPECT_EQ(reader.Read(WriteFile("drawing.dxf", text).c_str()), 0);
        m_ctrl = std::make_unique<CDxfCtrl>();
        return m_ctrl->Load(reader, keep);
    }
    CDxfLayer& Layer(const wchar_t* name) {
        CDxfLayer* l = m_ctrl->FindLayer(name);
        EXPECT_NE(l, nullptr);
        return *l;
    }
    std::vector<DxfShapeInfo> FindAll(CDxfLayer& layer, int32_t kind) {
        CDxfSpecificShapeFinder finder(kind);
        for (const auto& s : layer.shapes)
            s->Find(finder);
        return finder.results;
    }
    std::unique_ptr<CDxfCtrl> m_ctrl;
};

// Block PAIR inserts BOLT, which is defined after it; BOLT holds a circle and a line.
const std::string kBlocks =
    Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "PAIR"}, {10, "0"}, {20, "0"}, {30, "0"},
            {0, "INSERT"}, {8, "0"}, {2, "BOLT"}, {10, "0"}, {20, "5"}, {30, "0"}, {0, "ENDBLK"},
            {0, "BLOCK"}, {2, "BOLT"}, {0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "0"}, {30, "0"}, {40, "0.5"},
            {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
            {0, "ENDBLK"}, {0, "BLOCK"}, {2, "LOOP"}, {0, "INSERT"}, {8, "0"}, {2, "LOOP"}, {10, "1"},
            {0, "LINE"}, {8, "0"}, {11, "1"}, {0, "ENDBLK"}, {0, "ENDSEC"}});

TEST_F(DxfShapesTest, InsertsAndExtrudedArcsGiveWorldCoordinates) {
    const std::string body =
        // BOLT at (10, 0, 0), twice as large in x and y, turned by 90 degrees.
        Groups({{0, "INSERT"}, {8, "PARTS"}, {2, "BOLT"}, {10, "10"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "2"},
                {43, "1"}, {50, "90"}}) +
        // An arc about (1, 2, 3) seen from below: its plane is z = -3, its centre (-1, 2, -3).
        Groups({{0, "ARC"}, {8, "PARTS"}, {10, "1"}, {20, "2"}, {30, "3"}, {40, "2"}, {50, "0"}, {51, "90"},
                {210, "0"}, {220, "0"}, {230, "-1"}}) +
        // PAIR at (100, 0, 0): BOLT inside it sits 5 higher; a block mirrored by its normal.
        Groups({{0, "INSERT"}, {8, "PARTS"}, {2, "PAIR"}, {10, "100"}}) +
        Groups({{0, "INSERT"}, {8, "PARTS"}, {2, "BOLT"}, {10, "10"}, {230, "-1"}}) +
        Groups({{0, "LINE"}, {8, "DIM"}, {11, "1"}});
    ASSERT_EQ(Load(LayerTable({"0", "PARTS"}) + kBlocks + Entities(body)), 0);
    ASSERT_EQ(m_ctrl->layers.size(), 1u);
    CDxfLayer& parts = Layer(L"PARTS");
    EXPECT_EQ(parts.shapes.size(), 4u);
    EXPECT_EQ(parts.counters.counts[7], 3);
    EXPECT_EQ(parts.counters.counts[1], 1);

    const auto circles = FindAll(parts, 2);
    ASSERT_EQ(circles.size(), 3u);
    // Block point (1, 0, 0): scaled (2, 0, 0), turned (0, 2, 0), moved (10, 2, 0).
    ExpectPoint(circles[0].centre, 10, 2, 0);
    ExpectPoint(circles[0].points.front(), 10, 3, 0);
    ExpectPoint(circles[1].centre, 101, 5, 0);
    // Normal (0, 0, -1) turns x round: the insertion point (10, 0, 0) lands at (-10, 0, 0).
    ExpectPoint(circles[2].centre, -11, 0, 0);
    const auto lines = FindAll(parts, 0);
    ASSERT_EQ(lines.size(), 3u);
    ExpectPoint(lines[0].points[0], 10, 0, 0);
    ExpectPoint(lines[0].points[1], 10, 2, 0);
    ExpectPoint(lines[2].points[0], -10, 0, 0);

    const auto arcs = FindAll(parts, 1);
    ASSERT_EQ(arcs.size(), 1u);
    ExpectPoint(arcs[0].centre, -1, 2, -3);
    EXPECT_EQ(arcs[0].radius, 2);
    EXPECT_EQ(arcs[0].startAngle, 0);
    EXPECT_EQ(arcs[0].endAngle, 90);
    // Entity points (3, 2, 3) and (1, 4, 3).
    ExpectPoint(arcs[0].points.front(), -3, 2, -3);
    ExpectPoint(arcs[0].points.back(), -1, 4, -3);

    // The first insert's box: the block's circle and line, scaled, turned and moved.
    qxpos min{}, max{};
    ASSERT_EQ(parts.shapes[0]->GetMinMax(IdentityMatrix(), min, max), 1);
    ExpectPoint(min, 9, 0, 0, 1e-9);
    ExpectPoint(max, 11, 3, 0, 1e-9);
}

// An array reference repeats BOLT in 3 columns 10 apart and 2 rows 20 apart; the grid turns with the
// reference (90 degrees) and is not scaled by it (factor 2). Copy (c, r) of the block point (1, 0, 0)
// lies at (100, 0, 0) + (0, 2, 0) + c (0, 10, 0) + r (-20, 0, 0).
TEST_F(DxfShapesTest, AnArrayReferenceRepeatsItsBlockOverATurnedGrid) {
    const std::string body =
        Groups({{0, "INSERT"}, {8, "P"}, {2, "BOLT"}, {10, "100"}, {41, "2"}, {42, "2"}, {50, "90"}, {70, "3"},
                {71, "2"}, {44, "10"}, {45, "20"}}) +
        // Counts below one give one copy; from below the grid's x axis points along the world's -x.
        Groups({{0, "INSERT"}, {8, "Q"}, {2, "BOLT"}, {70, "0"}, {71, "-4"}, {44, "10"}}) +
        Groups({{0, "INSERT"}, {8, "R"}, {2, "BOLT"}, {70, "2"}, {44, "10"}, {230, "-1"}});
    ASSERT_EQ(Load(LayerTable({"P", "Q", "R"}) + kBlocks + Entities(body)), 0);
    CDxfLayer& p = Layer(L"P");
    const auto circles = FindAll(p, 2);
    const double expected[][2] = {{100, 2}, {100, 12}, {100, 22}, {80, 2}, {80, 12}, {80, 22}};
    ASSERT_EQ(circles.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(circles[i].centre, expected[i][0], expected[i][1], 0, 1e-9);
    }
    EXPECT_EQ(FindAll(p, 0).size(), 6u);
    // The box spans every copy: the circle of radius 1 about each centre and the line from the
    // insertion point up to (100, 2).
    qxpos min{}, max{};
    ASSERT_EQ(p.shapes[0]->GetMinMax(IdentityMatrix(), min, max), 1);
    ExpectPoint(min, 79, 0, 0, 0.01);
    ExpectPoint(max, 101, 23, 0, 0.01);
    // The picking names count every copy's shapes, as the finders do.
    CDxfSelectionShapeFinder pick(12);
    EXPECT_EQ(p.shapes[0]->Find(pick), 1);
    ASSERT_EQ(pick.results.size(), 1u);
    ExpectPoint(pick.results[0].points[1], 80, 22, 0, 1e-9);

    const auto single = FindAll(Layer(L"Q"), 2);
    ASSERT_EQ(single.size(), 1u);
    ExpectPoint(single[0].centre, 1, 0, 0);
    const auto mirrored = FindAll(Layer(L"R"), 2);
    ASSERT_EQ(mirrored.size(), 2u);
    ExpectPoint(mirrored[0].centre, -1, 0, 0);
    ExpectPoint(mirrored[1].centre, -11, 0, 0);
}

// An array of a billion copies named in a few bytes is refused like any other drawing beyond the
// budget, without walking its copies.
TEST_F(DxfShapesTest, AHugeArrayReferenceIsRefused) {
    const std::string body =
        Groups({{0, "INSERT"}, {8, "P"}, {2, "BOLT"}, {70, "32767"}, {71, "32767"}, {44, "1"}, {45, "1"}});
    EXPECT_EQ(Load(LayerTable({"P"}) + kBlocks + Entities(body)), CDxfReader::kMalformed);
    EXPECT_TRUE(m_ctrl->layers.empty());
}

TEST_F(DxfShapesTest, ABlockInsertingItselfStops) {
    ASSERT_EQ(Load(LayerTable({"P"}) + kBlocks + Entities(Groups({{0, "INSERT"}, {8, "P"}, {2, "LOOP"}}))), 0);
    CDxfLayer& p = Layer(L"P");
    const auto lines = FindAll(p, 0);
    EXPECT_EQ(lines.size(), static_cast<size_t>(CDxfInsert::kMaxNesting));
    qxpos min{}, max{};
    EXPECT_EQ(p.shapes[0]->GetMinMax(IdentityMatrix(), min, max), 1);
    DxfShapeInfo info;
    EXPECT_EQ(p.shapes[0]->GetShapeInfo(info), 1);
}

TEST_F(DxfShapesTest, PolylineSequencesAndLightweightPolylines) {
    const std::string vertex33 = Groups({{0, "VERTEX"}, {8, "P"}, {70, "33"}, {10, "9"}, {20, "9"}, {30, "9"}});
    const std::string body =
        Groups({{0, "POLYLINE"}, {8, "P"}, {70, "8"}, {62, "3"}}) +
        Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "0"}, {20, "0"}, {30, "0"}}) + vertex33 +
        Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "1"}, {20, "0"}, {30, "1"}}) +
        Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "1"}, {20, "1"}, {30, "2"}}) + Groups({{0, "SEQEND"}, {8, "P"}}) +
        // 2-D polylines are not kept; their vertices and end change nothing.
        Groups({{0, "POLYLINE"}, {8, "P"}, {70, "0"}}) +
        Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "5"}}) + Groups({{0, "SEQEND"}, {8, "P"}}) +
        Groups({{0, "LWPOLYLINE"}, {8, "P"}, {90, "3"}, {70, "1"}, {38, "12.5"}, {10, "0"}, {20, "0"}, {10, "4"},
                {20, "0"}, {10, "4"}, {20, "3"}}) +
        Groups({{0, "LWPOLYLINE"}, {8, "P"}, {90, "3"}, {70, "128"}, {10, "0"}, {20, "0"}, {10, "4"}, {20, "0"},
                {10, "4"}, {20, "3"}}) +
        Groups({{0, "SPLINE"}, {8, "P"}}) + Groups({{0, "TEXT"}, {8, "P"}});
    ASSERT_EQ(Load(LayerTable({"P"}) + Entities(body)), 0);
    CDxfLayer& p = Layer(L"P");
    ASSERT_EQ(p.shapes.size(), 3u);
    const auto& polyline = dynamic_cast<const CDxfPolyline&>(*p.shapes[0]);
    EXPECT_EQ(typeid(polyline), typeid(CDxfPolyline));
    ASSERT_EQ(polyline.vertices.size(), 3u);
    EXPECT_EQ(polyline.segments.size(), 2u);
    EXPECT_EQ(polyline.colour, 3);
    const auto& closed = dynamic_cast<const CDxfLwPolyline&>(*p.shapes[1]);
    EXPECT_EQ(closed.segments.size(), 3u);
    EXPECT_EQ(closed.outlineMode, 2);
    const auto& open = dynamic_cast<const CDxfLwPolyline&>(*p.shapes[2]);
    EXPECT_EQ(open.segments.size(), 2u);
    EXPECT_EQ(open.outlineMode, 3);
    EXPECT_EQ(p.counters.counts[5], 1);
    EXPECT_EQ(p.counters.counts[4], 2);
    EXPECT_EQ(p.counters.counts[3], 0);

    // The closing segment of the closed polyline runs back to its first vertex, at the elevation.
    DxfShapeInfo last;
    ASSERT_EQ(closed.segments[2]->GetShapeInfo(last), 1);
    ExpectPoint(last.points[0], 4, 3, 12.5);
    ExpectPoint(last.points[1], 0, 0, 12.5);

    // Pick numbers count polyline segments one by one, in shape order.
    const struct {
        int32_t number;
        double x0, y0, x1, y1;
    } picks[] = {{1, 0, 0, 1, 0}, {2, 1, 0, 1, 1}, {5, 4, 3, 0, 0}, {7, 4, 0, 4, 3}};
    for (const auto& c : picks) {
        SCOPED_TRACE(c.number);
        DxfShapeInfo info;
        ASSERT_TRUE(FindSelectedDxfShape(p, c.number, info));
        EXPECT_EQ(info.kind, 0);
        EXPECT_NEAR(info.points[0].x, c.x0, kExact);
        EXPECT_NEAR(info.points[0].y, c.y0, kExact);
        EXPECT_NEAR(info.points[1].x, c.x1, kExact);
        EXPECT_NEAR(info.points[1].y, c.y1, kExact);
    }
    DxfShapeInfo none;
    EXPECT_FALSE(FindSelectedDxfShape(p, 8, none));
}

// An entity naming its layer in another case than the table is on that layer; where the table holds
// both spellings each keeps its own entities.
TEST_F(DxfShapesTest, LayerNamesIgnoreCase) {
    const std::string text = LayerTable({"Holes", "Slot", "SLOT"}) +
                             Entities(Groups({{0, "CIRCLE"}, {8, "HOLES"}, {10, "1"}, {40, "1"}}) +
                                      Groups({{0, "CIRCLE"}, {8, "holes"}, {10, "2"}, {40, "1"}}) +
                                      Groups({{0, "CIRCLE"}, {8, "SLOT"}, {10, "3"}, {40, "1"}}) +
                                      Groups({{0, "CIRCLE"}, {8, "Slot"}, {10, "4"}, {40, "1"}}) +
                                      Groups({{0, "CIRCLE"}, {8, "HOLE"}, {10, "5"}, {40, "1"}}));
    ASSERT_EQ(Load(text), 0);
    ASSERT_EQ(m_ctrl->layers.size(), 3u);
    const struct {
        const wchar_t* layer;
        std::vector<double> xs;
    } cases[] = {{L"Holes", {1, 2}}, {L"Slot", {4}}, {L"SLOT", {3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.layer, c.layer + std::wcslen(c.layer)));
        const auto circles = FindAll(Layer(c.layer), 2);
        ASSERT_EQ(circles.size(), c.xs.size());
        for (size_t i = 0; i < circles.size(); ++i)
            EXPECT_EQ(circles[i].centre.x, c.xs[i]);
    }
}

TEST_F(DxfShapesTest, LayersOfTheTableAreKeptOrDropped) {
    const std::string text = LayerTable({"0", "HOLES"}) +
                             Entities(Groups({{0, "CIRCLE"}, {8, "HOLES"}, {40, "1"}}) +
                                      Groups({{0, "CIRCLE"}, {8, "DIM"}, {40, "1"}}));
    ASSERT_EQ(Load(text, 0), 0);
    ASSERT_EQ(m_ctrl->layers.size(), 1u);
    EXPECT_EQ(m_ctrl->layers[0]->name, L"HOLES");
    ASSERT_EQ(Load(text, 1), 0);
    ASSERT_EQ(m_ctrl->layers.size(), 2u);
    EXPECT_EQ(m_ctrl->layers[0]->shapes.size(), 0u);
    EXPECT_EQ(m_ctrl->layers[0]->colour, 7);
    EXPECT_EQ(Load(Entities(Groups({{0, "CIRCLE"}, {8, "0"}, {40, "1"}}))), CDxfCtrl::kNoLayer);
}

// Entities flagged as paper space (67 = 1: a layout's title block, frames, notes) lie in the sheet's
// own coordinates, not the part's: they are not drawn over the model nor offered as holes.
TEST_F(DxfShapesTest, PaperSpaceEntitiesAreLeftOut) {
    const std::string body =
        Groups({{0, "CIRCLE"}, {8, "HOLES"}, {10, "1"}, {40, "1"}}) +
        Groups({{0, "CIRCLE"}, {8, "HOLES"}, {67, "0"}, {10, "2"}, {40, "1"}}) +
        Groups({{0, "CIRCLE"}, {8, "HOLES"}, {67, "1"}, {10, "3"}, {40, "1"}}) +
        Groups({{0, "LINE"}, {8, "HOLES"}, {67, "1"}, {11, "100"}}) +
        Groups({{0, "LWPOLYLINE"}, {8, "HOLES"}, {67, "1"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "9"}, {20, "9"}}) +
        Groups({{0, "POLYLINE"}, {8, "HOLES"}, {67, "1"}, {70, "8"}}) +
        Groups({{0, "VERTEX"}, {8, "HOLES"}, {67, "1"}, {70, "32"}, {10, "5"}}) +
        Groups({{0, "VERTEX"}, {8, "HOLES"}, {67, "1"}, {70, "32"}, {10, "6"}}) +
        Groups({{0, "SEQEND"}, {8, "HOLES"}, {67, "1"}}) +
        Groups({{0, "CIRCLE"}, {8, "FRAME"}, {67, "1"}, {10, "4"}, {40, "1"}});
    ASSERT_EQ(Load(LayerTable({"HOLES", "FRAME"}) + Entities(body)), 0);
    ASSERT_EQ(m_ctrl->layers.size(), 1u);
    CDxfLayer& holes = Layer(L"HOLES");
    ASSERT_EQ(holes.shapes.size(), 2u);
    const auto circles = FindAll(holes, 2);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].centre.x, 1);
    EXPECT_EQ(circles[1].centre.x, 2);
}

TEST_F(DxfShapesTest, ExtentsAndLineTypesComeFromTheHeaderAndTables) {
    const std::string text =
        Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "-1"}, {20, "-2"}, {9, "$EXTMAX"}, {10, "5"},
                {20, "6"}, {30, "7"}, {0, "ENDSEC"}}) +
        Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "DASH2"}, {3, "two"},
                {40, "3"}, {73, "2"}, {49, "2"}, {49, "-1"}, {70, "4"}, {0, "LTYPE"}, {2, "SHORT"}, {73, "2"},
                {49, "1"}, {0, "ENDTAB"}, {0, "ENDSEC"}}) +
        LayerTable({"A"}) + Entities(Groups({{0, "POINT"}, {8, "A"}, {10, "abc"}, {20, "2"}}));
    ASSERT_EQ(Load(text), 0);
    ExpectPoint(m_ctrl->extentsMin, -1, -2, 0);
    ExpectPoint(m_ctrl->extentsMax, 5, 6, 7);
    ASSERT_EQ(m_ctrl->lineTypes.size(), 1u);
    const CDxfLineType& t = *m_ctrl->lineTypes[0];
    EXPECT_EQ(t.name, L"DASH2");
    EXPECT_EQ(t.elements, (std::vector<double>{2, -1}));
    EXPECT_EQ(t.flags, 4);
    // A value that is not a number reads as 0.
    const auto points = FindAll(Layer(L"A"), 3);
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0].points[0], 0, 2, 0);
}

// A block that inserts itself twice doubles at every level: its expansion is counted against the
// drawing's budget and stops there, long before the nesting limit would.
TEST_F(DxfShapesTest, ABlockInsertingItselfTwiceStaysBounded) {
    const std::string blocks =
        Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "TWIN"}, {0, "INSERT"}, {8, "0"}, {2, "TWIN"},
                {10, "1"}, {0, "INSERT"}, {8, "0"}, {2, "TWIN"}, {20, "1"}, {0, "LINE"}, {8, "0"}, {11, "1"},
                {0, "ENDBLK"}, {0, "ENDSEC"}});
    // Each level doubles the references down to the nesting limit: even around a single line that
    // is billions of them, so the drawing is refused while it is loaded, not drawn in part.
    EXPECT_EQ(Load(LayerTable({"P"}) + blocks + Entities(Groups({{0, "INSERT"}, {8, "P"}, {2, "TWIN"}}))),
              CDxfReader::kMalformed);
    EXPECT_TRUE(m_ctrl->layers.empty());
    EXPECT_TRUE(m_ctrl->blockShapes.blocks.empty());
}

// Drawings that would expand to far more points than any real drawing holds are refused as a whole
// before any of it is drawn or searched; a few kilobytes can name billions of points.
TEST_F(DxfShapesTest, ADrawingExpandingBeyondItsBudgetIsRefused) {
    // A radius that large gives the circle its longest outline.
    const char* huge = "1e7";
    const std::string twin =
        Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "TWIN"}, {0, "INSERT"}, {8, "0"}, {2, "TWIN"},
                {10, "1"}, {0, "INSERT"}, {8, "0"}, {2, "TWIN"}, {20, "1"}, {0, "CIRCLE"}, {8, "0"}, {40, huge},
                {0, "ENDBLK"}, {0, "BLOCK"}, {2, "BIG"}, {0, "CIRCLE"}, {8, "0"}, {40, huge}, {0, "ENDBLK"},
                {0, "ENDSEC"}});
    std::string manyInserts, manyCircles;
    for (int i = 0; i < 300; ++i) {
        manyInserts += Groups({{0, "INSERT"}, {8, "P"}, {2, "BIG"}});
        manyCircles += Groups({{0, "CIRCLE"}, {8, "P"}, {40, huge}});
    }
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"a block inserting itself twice around a circle", Groups({{0, "INSERT"}, {8, "P"}, {2, "TWIN"}})},
        {"one block with a circle inserted again and again", manyInserts},
        {"the same circle drawn again and again", manyCircles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(LayerTable({"P"}).size() + twin.size() + c.body.size(), 32u * 1024u);
        EXPECT_EQ(Load(LayerTable({"P"}) + twin + Entities(c.body)), CDxfReader::kMalformed);
        // Nothing of the drawing is left to draw or search.
        EXPECT_TRUE(m_ctrl->layers.empty());
        EXPECT_TRUE(m_ctrl->blockShapes.blocks.empty());
    }
}

// Many references to a small block are an ordinary drawing: every one of them is kept.
TEST_F(DxfShapesTest, ManyReferencesToASmallBlockAreKept) {
    std::string body;
    for (int i = 0; i < 2000; ++i)
        body += Groups({{0, "INSERT"}, {8, "P"}, {2, "BOLT"}, {10, std::to_string(i).c_str()}});
    ASSERT_EQ(Load(LayerTable({"P"}) + kBlocks + Entities(body)), 0);
    const auto circles = FindAll(Layer(L"P"), 2);
    ASSERT_EQ(circles.size(), 2000u);
    // BOLT's circle lies 1 to the right of each insertion point.
    ExpectPoint(circles[1999].centre, 2000, 0, 0);
}

// A plate of 300 rows of 300 holes, each row one block of references to the hole's block: a drawing
// well inside the budget keeps every hole, however many references lie below its one outer insert.
TEST_F(DxfShapesTest, EveryHoleOfALargeNestedPatternIsKept) {
    std::string blocks = Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "HOLE"}}) +
                         Groups({{0, "CIRCLE"}, {8, "0"}, {40, "0.005"}, {0, "ENDBLK"}, {0, "BLOCK"}, {2, "ROW"}});
    for (int i = 0; i < 300; ++i)
        blocks += Groups({{0, "INSERT"}, {8, "0"}, {2, "HOLE"}, {10, std::to_string(i).c_str()}});
    blocks += Groups({{0, "ENDBLK"}, {0, "BLOCK"}, {2, "PLATE"}});
    for (int j = 0; j < 300; ++j)
        blocks += Groups({{0, "INSERT"}, {8, "0"}, {2, "ROW"}, {20, std::to_string(j).c_str()}});
    blocks += Groups({{0, "ENDBLK"}, {0, "ENDSEC"}});
    const std::string plate = Groups({{0, "INSERT"}, {8, "P"}, {2, "PLATE"}});
    ASSERT_EQ(Load(LayerTable({"P"}) + blocks + Entities(plate)), 0);
    const auto circles = FindAll(Layer(L"P"), 2);
    ASSERT_EQ(circles.size(), 90000u);
    ExpectPoint(circles.back().centre, 299, 299, 0);
}

// A light-weight polyline seen from below (normal -Z) is drawn mirrored in x; its box is that of the
// drawn segments, not of the vertices as the entity's own system gives them.
TEST_F(DxfShapesTest, AnExtrudedLightweightPolylineBoxesWhereItIsDrawn) {
    const std::string body = Groups({{0, "LWPOLYLINE"}, {8, "P"}, {90, "2"}, {38, "3"}, {10, "10"}, {20, "0"},
                                     {10, "20"}, {20, "5"}, {210, "0"}, {220, "0"}, {230, "-1"}});
    ASSERT_EQ(Load(LayerTable({"P"}) + Entities(body)), 0);
    CDxfLayer& p = Layer(L"P");
    const auto segments = FindAll(p, 0);
    ASSERT_EQ(segments.size(), 1u);
    ExpectPoint(segments[0].points[0], -10, 0, -3);
    ExpectPoint(segments[0].points[1], -20, 5, -3);
    qxpos min{}, max{};
    ASSERT_EQ(p.shapes[0]->GetMinMax(IdentityMatrix(), min, max), 1);
    ExpectPoint(min, -20, 0, -3);
    ExpectPoint(max, -10, 5, -3);
}

// Shapes without points (a reference to a missing block, a circle too small for an outline) give no
// box: the box is that of the shapes that have points, wherever they come in the list, and a list
// of none of those has no box at all. The caller's values must not become a corner.
TEST_F(DxfShapesTest, ShapesWithoutPointsTakeNoPartInABox) {
    const std::string missing = Groups({{0, "INSERT"}, {8, "P"}, {2, "NOWHERE"}, {10, "5"}, {20, "5"}});
    const std::string tiny = Groups({{0, "CIRCLE"}, {8, "P"}, {10, "7"}, {20, "7"}, {40, "0.001"}});
    const std::string line =
        Groups({{0, "LINE"}, {8, "P"}, {10, "200"}, {20, "250"}, {11, "300"}, {21, "260"}});
    // Block B: a tiny circle first, then a line; referenced at (100, 0).
    const std::string blocks =
        Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "CIRCLE"}, {8, "0"}, {40, "0.001"},
                {0, "LINE"}, {8, "0"}, {10, "1"}, {11, "2"}, {0, "ENDBLK"}, {0, "ENDSEC"}});
    const std::string block = Groups({{0, "INSERT"}, {8, "P"}, {2, "B"}, {10, "100"}});
    struct Case {
        const char* what;
        std::string body;
        bool box;
        qxpos min, max;
    };
    const Case cases[] = {
        {"missing block first", missing + line, true, {200, 250, 0}, {300, 260, 0}},
        {"tiny circle first", tiny + line, true, {200, 250, 0}, {300, 260, 0}},
        {"line first", line + missing, true, {200, 250, 0}, {300, 260, 0}},
        {"only shapes without points", missing + tiny, false, {-1, -1, -1}, {-1, -1, -1}},
        {"block whose first shape has none", block, true, {101, 0, 0}, {102, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(LayerTable({"P"}) + blocks + Entities(c.body)), 0);
        qxpos min{-1, -1, -1}, max{-1, -1, -1};
        EXPECT_EQ(GetDxfShapesMinMax(Layer(L"P"), IdentityMatrix(), min, max), c.box);
        ExpectPoint(min, c.min.x, c.min.y, c.min.z);
        ExpectPoint(max, c.max.x, c.max.y, c.max.z);
    }
}

// Polyline flags are bits: 1 closes the outline whatever else is set (128 continues the line-type
// pattern through the vertices), 8 makes a 3-D polyline, a mesh (16, 64) is not drawn.
TEST_F(DxfShapesTest, PolylineFlagsAreReadBitByBit) {
    const struct {
        const char* flags;
        size_t segments; // 0: no shape
    } lightweight[] = {{"1", 3}, {"129", 3}, {"128", 2}, {"0", 2}, {"4294967297", 2}},
      sequence[] = {{"8", 2}, {"9", 3}, {"137", 3}, {"136", 2}, {"25", 0}, {"73", 0}, {"1", 0}};
    for (const auto& c : lightweight) {
        SCOPED_TRACE(std::string("LWPOLYLINE ") + c.flags);
        ASSERT_EQ(Load(LayerTable({"P"}) + Entities(Groups({{0, "LWPOLYLINE"}, {8, "P"}, {90, "3"}, {70, c.flags},
                                                             {10, "0"}, {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"},
                                                             {20, "3"}}))),
                  0);
        const auto segments = FindAll(Layer(L"P"), 0);
        ASSERT_EQ(segments.size(), c.segments);
        ExpectPoint(segments.back().points[1], c.segments == 3 ? 0 : 4, c.segments == 3 ? 0 : 3, 0);
    }
    for (const auto& c : sequence) {
        SCOPED_TRACE(std::string("POLYLINE ") + c.flags);
        const std::string body = Groups({{0, "POLYLINE"}, {8, "P"}, {70, c.flags}}) +
                                 Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "0"}, {20, "0"}, {30, "1"}}) +
                                 Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "4"}, {20, "0"}, {30, "2"}}) +
                                 Groups({{0, "VERTEX"}, {8, "P"}, {70, "32"}, {10, "4"}, {20, "3"}, {30, "3"}}) +
                                 Groups({{0, "SEQEND"}, {8, "P"}});
        ASSERT_EQ(Load(LayerTable({"P"}) + Entities(body)), 0);
        CDxfLayer* p = m_ctrl->FindLayer(L"P");
        if (c.segments == 0) {
            // A layer left without shapes is not kept.
            EXPECT_TRUE(p == nullptr || p->shapes.empty());
            continue;
        }
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->shapes.size(), 1u);
        const auto segments = FindAll(*p, 0);
        ASSERT_EQ(segments.size(), c.segments);
        if (c.segments != 3) continue;
        // The closing segment runs from the last vertex back to the first.
        ExpectPoint(segments[2].points[0], 4, 3, 3);
        ExpectPoint(segments[2].points[1], 0, 0, 1);
    }
}

// A spline-fitted 3-D polyline (70 = 12) keeps its frame control points (vertex flags 48) and the
// vertices fitted through them (40); it is drawn through the fitted ones, not lost for want of plain
// 3-D vertices (32).
TEST_F(DxfShapesTest, ASplineFittedPolylineIsDrawnThroughItsFittedVertices) {
    const auto vertex = [](const char* flags, const char* x, const char* y) {
        return Groups({{0, "VERTEX"}, {8, "P"}, {70, flags}, {10, x}, {20, y}, {30, "1"}});
    };
    const std::string body = Groups({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "12"}}) + vertex("48", "0", "0") +
                             vertex("48", "10", "10") + vertex("48", "20", "0") + vertex("40", "0", "0") +
                             vertex("40", "10", "5") + vertex("40", "20", "0") + vertex("96", "7", "7") +
                             vertex("128", "8", "8") + vertex("0", "9", "9") + Groups({{0, "SEQEND"}, {8, "P"}});
    ASSERT_EQ(Load(LayerTable({"P"}) + Entities(body)), 0);
    const CDxfLayer* p = m_ctrl->FindLayer(L"P");
    ASSERT_NE(p, nullptr) << "the polyline was lost with its layer";
    ASSERT_EQ(p->shapes.size(), 1u);
    const auto& polyline = dynamic_cast<const CDxfPolyline&>(*p->shapes[0]);
    ASSERT_EQ(polyline.vertices.size(), 3u);
    ExpectPoint(polyline.vertices[0], 0, 0, 1);
    ExpectPoint(polyline.vertices[1], 10, 5, 1);
    ExpectPoint(polyline.vertices[2], 20, 0, 1);
    EXPECT_EQ(polyline.segments.size(), 2u);
}

// A flag beyond 32 bits is not the 3-D polyline flag 8 it would wrap onto.
TEST_F(DxfShapesTest, AFlagBeyondThirtyTwoBitsStartsNoPolyline) {
    const std::string body = Groups({{0, "POLYLINE"}, {8, "A"}, {70, "4294967304"}}) +
                             Groups({{0, "VERTEX"}, {8, "A"}, {70, "32"}, {10, "1"}}) +
                             Groups({{0, "VERTEX"}, {8, "A"}, {70, "32"}, {10, "2"}}) + Groups({{0, "SEQEND"}, {8, "A"}}) +
                             Groups({{0, "LINE"}, {8, "A"}, {11, "1"}});
    ASSERT_EQ(Load(LayerTable({"A"}) + Entities(body)), 0);
    CDxfLayer& a = Layer(L"A");
    ASSERT_EQ(a.shapes.size(), 1u);
    EXPECT_EQ(a.counters.counts[5], 0);
    EXPECT_EQ(a.counters.counts[0], 1);
}

TEST_F(DxfShapesTest, HostileCountsAndSizesStayBounded) {
    const std::string body =
        Groups({{0, "LWPOLYLINE"}, {8, "A"}, {90, "2000000000"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "2"}}) +
        Groups({{0, "CIRCLE"}, {8, "A"}, {40, "1e12"}}) + Groups({{0, "ARC"}, {8, "A"}, {40, "5"}, {50, "-1e300"}}) +
        Groups({{0, "CIRCLE"}, {8, "A"}, {40, "nan"}}) + Groups({{0, "CIRCLE"}, {8, "A"}, {40, "1e300"}}) + Groups({{0, "POLYLINE"}, {8, "A"}, {70, "8"}}) +
        Groups({{0, "VERTEX"}, {8, "A"}, {70, "32"}, {10, "x"}});
    const std::string types = Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"},
                                      {2, "HUGE"}, {73, "2000000000"}, {49, "1"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
    ASSERT_EQ(Load(types + LayerTable({"A"}) + Entities(body)), 0);
    EXPECT_TRUE(m_ctrl->lineTypes.empty());
    CDxfLayer& a = Layer(L"A");
    ASSERT_EQ(a.shapes.size(), 5u);
    const auto& lw = dynamic_cast<const CDxfLwPolyline&>(*a.shapes[0]);
    EXPECT_LE(lw.vertices.size(), 7u);
    const auto& huge = dynamic_cast<const CDxfCircle&>(*a.shapes[1]);
    EXPECT_LE(huge.outline.size(), 65537u);
    EXPECT_GT(huge.outline.size(), 1000u);
    EXPECT_FALSE(dynamic_cast<const CDxfCircle&>(*a.shapes[2]).outline.empty());
    EXPECT_TRUE(dynamic_cast<const CDxfCircle&>(*a.shapes[3]).outline.empty());
    // So large that the outline step is 0: no outline rather than an endless one.
    EXPECT_TRUE(dynamic_cast<const CDxfCircle&>(*a.shapes[4]).outline.empty());
}

TEST(DxfCircleTest, OutlineFollowsTheRadius) {
    const struct {
        double radius;
        size_t points;
    } cases[] = {{10, 142}, {0.005, 4}, {0.004, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        CDxfCircle circle;
        circle.radius = c.radius;
        circle.BuildOutline();
        EXPECT_EQ(circle.outline.size(), c.points);
        qxpos min{7, 7, 7}, max{7, 7, 7};
        EXPECT_EQ(circle.GetMinMax(IdentityMatrix(), min, max), c.points ? 1 : 0);
        if (c.points) {
            ExpectPoint(circle.outline.front(), c.radius, 0, 0);
            ExpectPoint(circle.outline.back(), c.radius, 0, 0, 1e-9);
        } else {
            ExpectPoint(min, 7, 7, 7);
        }
    }
    // An arc from 350 to 10 degrees sweeps 20 degrees through 0.
    CDxfArc arc;
    arc.radius = 1;
    arc.startAngle = 350;
    arc.endAngle = 10;
    arc.BuildOutline();
    ASSERT_FALSE(arc.outline.empty());
    ExpectPoint(arc.outline.front(), std::cos(-10 * M_PI / 180), std::sin(-10 * M_PI / 180), 0, 1e-12);
    ExpectPoint(arc.outline.back(), std::cos(10 * M_PI / 180), std::sin(10 * M_PI / 180), 0, 1e-12);
}

TEST(DxfCoordSysTest, ArbitraryAxesFollowTheThreshold) {
    const CDxfCoordSysConvert nearZ(qxpos{0.01, 0, 0.99995});
    ExpectPoint(nearZ.ax, 1, 0, -0.01 / 0.99995 * 1, 1e-4); // (Nz, 0, -Nx) normalised
    EXPECT_NEAR(nearZ.ax.y, 0, kExact);
    const CDxfCoordSysConvert tilted(qxpos{0.02, 0, 0.9998});
    ExpectPoint(tilted.ax, 0, 1, 0); // (-Ny, Nx, 0) normalised
    EXPECT_TRUE(CDxfCoordSysConvert(qxpos{0, 0, 1}).isIdentity);
    const CDxfCoordSysConvert down(qxpos{0, 0, -1});
    ExpectPoint(down.ToWorld(qxpos{1, 2, 3}), -1, 2, -3);
    ExpectPoint(down.ToEntity(qxpos{-1, 2, -3}), 1, 2, 3);
}

TEST(DxfArcTest, ArcsFromPoints) {
    CDxfArc quarter;
    ASSERT_EQ(quarter.SetFromPoints(qxpos{1, 0, 0}, qxpos{0, 1, 0}, qxpos{0, 0, 0}, qxpos{0, 0, 2}), 1);
    EXPECT_EQ(quarter.radius, 1);
    EXPECT_NEAR(quarter.startAngle, 0, kExact);
    EXPECT_NEAR(quarter.endAngle, 90, kExact);
    ExpectPoint(quarter.normal, 0, 0, 1);
    CDxfArc full;
    full.SetFromPoints(qxpos{3, 0, 0}, qxpos{3, 0, 0}, qxpos{0, 0, 0}, qxpos{0, 0, 1});
    EXPECT_EQ(full.startAngle, 0);
    EXPECT_EQ(full.endAngle, 360);
    // About -Z the entity x axis points to -X: a quarter turn seen from +Z is three quarters about -Z,
    // from 180 to 450 degrees. The centre is kept in entity coordinates.
    CDxfArc below;
    below.SetFromPoints(qxpos{1, 0, 5}, qxpos{0, 1, 5}, qxpos{0, 0, 5}, qxpos{0, 0, -1});
    ExpectPoint(below.centre, 0, 0, -5);
    ExpectPoint(below.WorldCentre(), 0, 0, 5);
    EXPECT_NEAR(below.startAngle, 180, kExact);
    EXPECT_NEAR(below.endAngle, 450, kExact);
}

TEST(DxfFinderTest, UniqueCircleFinderStopsAtTheSecond) {
    std::vector<std::unique_ptr<CDxfCircle>> circles;
    for (int i = 0; i < 3; ++i) {
        circles.push_back(std::make_unique<CDxfCircle>(5.0, qxpos{double(i), 0, 0}, qxpos{0, 0, 1}));
        circles.back()->colour = 1;
    }
    CDxfUniqueCircleFinder finder(5, 1);
    for (const auto& c : circles) {
        c->Find(finder);
        if (finder.stop) break;
    }
    EXPECT_EQ(finder.stop, 1);
    EXPECT_EQ(finder.results.size(), 2u);
    CDxfUniqueCircleFinder one(5, 1);
    circles[0]->Find(one);
    EXPECT_EQ(one.stop, 0);
    EXPECT_EQ(one.results.size(), 1u);
    CDxfUniqueCircleFinder otherColour(5, 2);
    EXPECT_EQ(circles[0]->Find(otherColour), 0);
    // An arc is not a circle to the finders.
    CDxfArc arc;
    arc.radius = 5;
    arc.colour = 1;
    EXPECT_EQ(CDxfUniqueCircleFinder(5, 1).Accept(&arc), 0);
    EXPECT_EQ(CDxfSpecificShapeFinder(2).Accept(&arc), 0);
    EXPECT_EQ(CDxfSpecificShapeFinder(1).Accept(&arc), 1);
}

TEST(DxfCtrlTest, LayersAndStandardLineTypes) {
    CDxfCtrl ctrl;
    CDxfLayer* a = ctrl.GetLayer(L"A");
    EXPECT_EQ(ctrl.GetLayer(L"A"), a);
    EXPECT_EQ(a->colour, 255);
    EXPECT_TRUE(a->lineType.empty());
    EXPECT_EQ(ctrl.FindLayer(L"a"), nullptr);
    EXPECT_EQ(ctrl.AddLineType(6), nullptr);
    EXPECT_EQ(ctrl.AddLineType(static_cast<uint32_t>(-1)), nullptr);
    const CDxfLineType* dot = ctrl.AddLineType(3);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->name, L"DOT");
    EXPECT_EQ(dot->elements, (std::vector<double>{0, -6.35}));
    EXPECT_EQ(dot->patternLength, 6.35);
    EXPECT_EQ(ctrl.lineTypes.size(), 1u);
    a->AddShape(nullptr);
    EXPECT_TRUE(a->shapes.empty());
}

class DxfWriteTest : public NcKernelTest {};

TEST_F(DxfWriteTest, AWrittenDrawingMatchesItsGroupsLineByLine) {
    CDxfCtrl ctrl;
    ctrl.AddLineType(0);
    CDxfLayer* l = ctrl.GetLayer(L"L");
    l->lineType = L"Continuous";
    l->AddShape(std::make_unique<CDxfLine>(qxpos{1, 2, 3}, qxpos{4, 5, 6}));
    auto circle = std::make_unique<CDxfCircle>(2.5, qxpos{1, 1, 0}, qxpos{0, 0, 1});
    circle->colour = 1;
    circle->lineType = L"DASHED";
    l->AddShape(std::move(circle));
    auto arc = std::make_unique<CDxfArc>();
    arc->SetFromPoints(qxpos{1, 0, 0}, qxpos{0, 1, 0}, qxpos{0, 0, 0}, qxpos{0, 0, 2});
    l->AddShape(std::move(arc));
    auto polyline = std::make_unique<CDxfPolyline>();
    polyline->flags = 8;
    l->AddShape(std::move(polyline));
    l->AddShape(std::make_unique<CDxfVertex>(qxpos{1, 2, 3}, 32));
    l->AddShape(std::make_unique<CDxfVertex>(qxpos{-4, 5.25, 6}, 32));
    l->AddShape(std::make_unique<CDxfSeqEnd>());
    l->AddShape(std::make_unique<CDxfPoint>());
    auto side = std::make_unique<CDxfArc>();
    side->SetFromPoints(qxpos{0, 1, 0}, qxpos{0, 0, 1}, qxpos{0, 0, 0}, qxpos{1, 0, 0});
    auto sideArc = side.get();
    l->AddShape(std::move(side));

    const std::wstring path = (m_dir / "out.dxf").wstring();
    ASSERT_EQ(ctrl.Write(path.c_str(), 0), 0);
    const std::string head =
        "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nTABLES\r\n"
        "0\r\nTABLE\r\n2\r\nLTYPE\r\n0\r\nLTYPE\r\n2\r\nContinuous\r\n70\r\n0\r\n3\r\nSolid line\r\n72\r\n65\r\n"
        "40\r\n0.000000\r\n73\r\n0\r\n0\r\nENDTAB\r\n"
        "0\r\nTABLE\r\n2\r\nLAYER\r\n0\r\nLAYER\r\n2\r\nL\r\n70\r\n0\r\n62\r\n255\r\n6\r\nContinuous\r\n0\r\nENDTAB\r\n"
        "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    const std::string shapes =
        "0\r\nLINE\r\n10\r\n1.000000\r\n20\r\n2.000000\r\n30\r\n3.000000\r\n"
        "11\r\n4.000000\r\n21\r\n5.000000\r\n31\r\n6.000000\r\n62\r\n256\r\n8\r\nL\r\n"
        "0\r\nCIRCLE\r\n40\r\n2.500000\r\n10\r\n1.000000\r\n20\r\n1.000000\r\n30\r\n0.000000\r\n"
        "210\r\n0.000000\r\n220\r\n0.000000\r\n230\r\n1.000000\r\n6\r\nDASHED\r\n62\r\n1\r\n8\r\nL\r\n"
        "0\r\nARC\r\n40\r\n1.000000\r\n10\r\n0.000000\r\n20\r\n0.000000\r\n30\r\n0.000000\r\n"
        "210\r\n0.000000\r\n220\r\n0.000000\r\n230\r\n1.000000\r\n50\r\n0.000000\r\n51\r\n90.000000\r\n"
        "62\r\n256\r\n8\r\nL\r\n"
        "0\r\nPOLYLINE\r\n70\r\n8\r\n66\r\n1\r\n62\r\n256\r\n8\r\nL\r\n"
        "0\r\nVERTEX\r\n10\r\n1.000000\r\n20\r\n2.000000\r\n30\r\n3.000000\r\n70\r\n32\r\n8\r\nL\r\n"
        "0\r\nVERTEX\r\n10\r\n-4.000000\r\n20\r\n5.250000\r\n30\r\n6.000000\r\n70\r\n32\r\n8\r\nL\r\n"
        "0\r\nSEQEND\r\n8\r\nL\r\n";
    // The arc in the YZ plane: normal +X, entity axes Ax = (0, 1, 0), Ay = (0, 0, 1).
    const std::string sideText =
        "0\r\nARC\r\n40\r\n1.000000\r\n10\r\n0.000000\r\n20\r\n0.000000\r\n30\r\n0.000000\r\n"
        "210\r\n1.000000\r\n220\r\n0.000000\r\n230\r\n0.000000\r\n50\r\n0.000000\r\n51\r\n90.000000\r\n"
        "62\r\n256\r\n8\r\nL\r\n";
    const std::string tail = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    EXPECT_NEAR(sideArc->endAngle, 90, kExact);
    EXPECT_EQ(ReadBytes(path), head + shapes + sideText + tail);

    // Flat: every z is 0 and the arc off the drawing plane is left out.
    ASSERT_EQ(ctrl.Write(path.c_str(), 1), 0);
    std::string flat = shapes;
    for (const char* z : {"30\r\n3.000000", "31\r\n6.000000", "30\r\n6.000000"}) {
        size_t at = flat.find(z);
        ASSERT_NE(at, std::string::npos) << z;
        for (; at != std::string::npos; at = flat.find(z))
            flat.replace(at, std::strlen(z), std::string(z, 4) + "0.000000");
    }
    EXPECT_EQ(ReadBytes(path), head + flat + tail);
}

TEST_F(DxfWriteTest, AnEmptyDrawingAndFailures) {
    CDxfCtrl ctrl;
    const std::wstring path = (m_dir / "empty.dxf").wstring();
    ASSERT_EQ(ctrl.Write(path.c_str(), 0), 0);
    EXPECT_EQ(ReadBytes(path), "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nENDSEC\r\n"
                               "0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n"
                               "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    EXPECT_EQ(ctrl.Write(L"", 0), -1);
    EXPECT_EQ(ctrl.Write(nullptr, 0), -1);
    EXPECT_EQ(ctrl.Write((m_dir / "no" / "such" / "x.dxf").wstring().c_str(), 0), -1);
    // A written file reads back as the same drawing.
    ctrl.GetLayer(L"R")->AddShape(std::make_unique<CDxfCircle>(4.0, qxpos{1, 2, -7}, qxpos{0, 0, -1}));
    ASSERT_EQ(ctrl.Write(path.c_str(), 0), 0);
    CDxfReader reader;
    ASSERT_EQ(reader.Read(path.c_str()), 0);
    CDxfCtrl back;
    ASSERT_EQ(back.Load(reader, 0), 0);
    CDxfSpecificShapeFinder circles(2);
    ASSERT_EQ(back.layers.size(), 1u);
    back.layers[0]->shapes[0]->Find(circles);
    ASSERT_EQ(circles.results.size(), 1u);
    ExpectPoint(circles.results[0].centre, 1, 2, -7, 1e-6);
    EXPECT_EQ(circles.results[0].radius, 4);
}

// Picking names: a layer's shapes take 1, 2, 3, ... in drawing order, polyline segments one each,
// a block's shapes through their insert; the names match the selection numbers of the finders.
TEST_F(DxfShapesTest, PickNamesFollowTheDrawingOrder) {
    const std::string blocks = Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "TWO"}, {0, "LINE"}, {8, "0"},
                                       {10, "0"}, {11, "1"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {21, "1"},
                                       {0, "ENDBLK"}, {0, "ENDSEC"}});
    const std::string body = Groups({{0, "LINE"}, {8, "P"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"}}) +
                             Groups({{0, "LWPOLYLINE"}, {8, "P"}, {90, "3"}, {10, "0"}, {20, "0"}, {10, "4"},
                                     {20, "0"}, {10, "4"}, {20, "3"}}) +
                             Groups({{0, "CIRCLE"}, {8, "P"}, {10, "5"}, {20, "5"}, {40, "1"}}) +
                             // Two copies of the block, 4 apart.
                             Groups({{0, "INSERT"}, {8, "P"}, {2, "TWO"}, {10, "-3"}, {20, "-3"}, {70, "2"},
                                     {44, "4"}});
    ASSERT_EQ(Load(LayerTable({"P"}) + blocks + Entities(body)), 0);
    CDxfLayer& p = Layer(L"P");

    platform::GlSurface* surface = platform::GlCreateOffscreenSurface(64, 64);
    if (!surface) GTEST_SKIP() << "no offscreen GL available";
    platform::GlContext* context = platform::GlCreateContext(surface);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(platform::GlMakeCurrent(context));
    GLuint buffer[256] = {};
    glSelectBuffer(256, buffer);
    glRenderMode(GL_SELECT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glInitNames();
    glPushName(0);
    DxfPickCounter() = 0;
    for (const auto& s : p.shapes)
        s->DrawPick();
    const GLint hits = glRenderMode(GL_RENDER);
    std::vector<GLuint> names;
    for (GLint h = 0, at = 0; h < hits; ++h) {
        const GLuint count = buffer[at];
        names.push_back(buffer[at + 3 + count - 1]);
        at += 3 + static_cast<GLint>(count);
    }
    platform::GlReleaseCurrent();
    platform::GlDeleteContext(context);
    platform::GlDestroySurface(surface);
    EXPECT_EQ(names, (std::vector<GLuint>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(DxfPickCounter(), 8);

    // The same numbers select the same shapes: 6 is the block's second line, moved by the insert,
    // and 8 that line of the second copy.
    DxfShapeInfo info;
    ASSERT_TRUE(FindSelectedDxfShape(p, 6, info));
    ExpectPoint(info.points[0], -3, -3, 0);
    ExpectPoint(info.points[1], -3, -2, 0);
    ASSERT_TRUE(FindSelectedDxfShape(p, 8, info));
    ExpectPoint(info.points[0], 1, -3, 0);
    ExpectPoint(info.points[1], 1, -2, 0);
    ASSERT_TRUE(FindSelectedDxfShape(p, 4, info));
    EXPECT_EQ(info.kind, 2);
}

} // namespace
