// DXF input and output of wireframes and layer maps.
#include "cutsolid/slwireframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "wfcheck.h"

using namespace wftest;
namespace fs = std::filesystem;

namespace {

std::wstring Fixture(const char* name) {
    const std::string p = std::string(SIM_TEST_DATA_DIR) + "/cutsolid/wireframe/" + name;
    return std::wstring(p.begin(), p.end());
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A private temporary folder, also made the process's TMPDIR, so that no temporary file can hide.
class DxfFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        m_dir = fs::temp_directory_path() / ("wfdxf_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "tmp");
        setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
        slSetDefaultLayerMap();
    }
    void TearDown() override {
        if (m_oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        slSetDefaultLayerMap();
        fs::remove_all(m_dir);
    }
    std::wstring Path(const char* name) const {
        const std::string p = (m_dir / name).string();
        return std::wstring(p.begin(), p.end());
    }
    bool TempFolderEmpty() const { return fs::is_empty(m_dir / "tmp"); }

    fs::path m_dir;
    std::string m_oldTmp;
};

void ExpectEntitiesFixture(tagWireframe* list, bool withMap) {
    const auto v = Elements(list);
    ASSERT_EQ(v.size(), 3u);
    // Entities LINE, CIRCLE, ARC come out in reverse file order.
    EXPECT_EQ(v[0]->kind, WF_ARC);
    EXPECT_EQ(v[1]->kind, WF_CIRCLE);
    EXPECT_EQ(v[2]->kind, WF_LINE);
    for (tagWireframe* e : v)
        EXPECT_EQ(e->direction, WF_CCW);
    // The arc about (1, 2) from 30 to 120 degrees is seen from below: in the world it runs from 60 to
    // 150 degrees about (-1, 2).
    const tagWireframe& arc = *v[0];
    EXPECT_EQ(arc.v[0], -1.0);
    EXPECT_EQ(arc.v[1], 2.0);
    EXPECT_EQ(arc.v[2], 0.0);
    EXPECT_EQ(arc.v[3], 3.0);
    EXPECT_EQ(arc.v[4], 60.0);
    EXPECT_EQ(arc.v[5], 150.0);
    EXPECT_EQ(arc.normal.z, 1.0);
    EXPECT_EQ(arc.layer, withMap ? 2 : 0);
    EXPECT_EQ(arc.color, 2); // no group 62: the colour of layer "HIDDEN" (DXF 5)
    EXPECT_EQ(arc.dxfColor, 0);
    const tagWireframe& circle = *v[1];
    EXPECT_EQ(circle.v[1], -1.5);
    EXPECT_EQ(circle.v[2], 0.0); // 1e-11 reads as 0
    EXPECT_EQ(circle.v[3], 4.0);
    EXPECT_EQ(circle.color, 0);
    const tagWireframe& line = *v[2];
    EXPECT_EQ(line.v[3], 10.0);
    EXPECT_EQ(line.v[4], 5.0);
    EXPECT_EQ(line.layer, withMap ? 1 : 0);
    EXPECT_EQ(line.dxfColor, 1);
    EXPECT_EQ(line.color, 6);
}

TEST_F(DxfFiles, EntitiesAndLayersReadInReverseFileOrder) {
    std::wstring path = Fixture("entities.dxf");
    tagLayerMap* map = slCreateLayerMap();
    List target(Line(9, 9, 9, 9));
    target.head->next = Line(8, 8, 8, 8);
    ASSERT_EQ(slBuildWireFrameDXF(target.get(), map, path.data()), 0);
    ExpectEntitiesFixture(target.get(), true);
    ASSERT_EQ(slGetCurentLayerMap(), map);
    EXPECT_EQ(slGetCurentLayerCnt(), 3);
    EXPECT_STREQ(map[1].name, L"CUT");
    EXPECT_EQ(map[1].color, 3);
    EXPECT_STREQ(map[0].lineType, L"SOLIDLINE");
    EXPECT_STREQ(map[2].name, L"HIDDEN"); // a name keeps its first word
    EXPECT_STREQ(map[2].lineType, L"DASHLINE");
    EXPECT_EQ(map[2].show, 0);
    EXPECT_EQ(map[2].color, 2);
    EXPECT_EQ(map[3].number, -1);
    EXPECT_EQ(slGetShowflgFromLayer(1), 1);
    EXPECT_EQ(slGetColorFromLayer(1), 3);
    wchar_t cut[] = L"CUT", none[] = L"NONE";
    EXPECT_EQ(slGetLayerNumFromName(map, cut), 1);
    EXPECT_EQ(slGetLayerNumFromName(map, none), -1);
    wchar_t renamed[] = L"RENAMED", dash[] = L"DASHLINE";
    slChangeLayer(1, renamed, 5, dash, 0);
    EXPECT_STREQ(map[1].name, L"RENAMED");
    EXPECT_EQ(slGetColorFromLayer(1), 5);
    slDestroyLayerMap(map);
    EXPECT_NE(slGetCurentLayerMap(), map); // never left pointing at a freed map
    EXPECT_EQ(slGetCurentLayerCnt(), 1);

    // Without a caller's map every element lies on layer 0 and the current map is restored.
    List plain(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(plain.get(), nullptr, path.data()), 0);
    ExpectEntitiesFixture(plain.get(), false);
    EXPECT_EQ(slGetCurentLayerCnt(), 1);
}

TEST_F(DxfFiles, CarriageReturnOnlyFileReadsLikeCrLfAndLeavesNoTemporary) {
    std::string bytes = ReadBytes(fs::path(SIM_TEST_DATA_DIR) / "cutsolid/wireframe/entities.dxf");
    std::string cr;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\n') cr += bytes[i];
    ASSERT_EQ(cr.find('\n'), std::string::npos);
    WriteBytes(m_dir / "cr.dxf", cr);
    std::wstring path = Path("cr.dxf");
    const fs::path cwd = fs::current_path();
    fs::current_path(m_dir);
    List target(slCreateWireFrame());
    tagLayerMap* map = slCreateLayerMap();
    const long rc = slBuildWireFrameDXF(target.get(), map, path.data());
    fs::current_path(cwd);
    ASSERT_EQ(rc, 0);
    ExpectEntitiesFixture(target.get(), true);
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_FALSE(fs::exists(m_dir / "def_dxf.dxf"));

    // A CR LF file whose first line is longer than the line-end probe reads as it stands.
    std::string padded = std::string(300, ' ') + bytes.substr(bytes.find_first_not_of(' '));
    ASSERT_NE(padded.find("\r\n"), std::string::npos);
    WriteBytes(m_dir / "padded.dxf", padded);
    std::wstring paddedPath = Path("padded.dxf");
    List again(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(again.get(), map, paddedPath.data()), 0);
    ExpectEntitiesFixture(again.get(), true);
    EXPECT_TRUE(TempFolderEmpty());

    // A failing read of a carriage-return file removes its copy too.
    std::string broken = cr.substr(0, cr.find("ENDSEC\r  0\rEOF"));
    broken = broken.substr(0, broken.rfind(" 10\r"));
    WriteBytes(m_dir / "crbad.dxf", broken);
    std::wstring badPath = Path("crbad.dxf");
    EXPECT_EQ(slBuildWireFrameDXF(target.get(), map, badPath.data()), -2000);
    EXPECT_TRUE(TempFolderEmpty());
    slDestroyLayerMap(map);
}

struct BadDxf {
    const char* name;
    const char* text;
    long expected;
};

std::string Lines(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        out += *p == '|' ? std::string("\r\n") : std::string(1, *p);
    return out;
}

TEST_F(DxfFiles, StructuralErrorsAreReported) {
    const char* table = "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|A|62|1|0|ENDTAB|0|ENDSEC|";
    const BadDxf cases[] = {
        {"layer not in the table", "0|LINE|8|B|10|0|20|0|11|1|21|1|0|ENDSEC|", -2000},
        {"two groups 10", "0|LINE|8|A|10|0|10|0|20|0|11|1|21|1|0|ENDSEC|", -2000},
        {"arc without end angle", "0|ARC|8|A|10|0|20|0|40|1|50|0|0|ENDSEC|", -2000},
        {"two groups 62", "0|CIRCLE|8|A|62|1|62|2|10|0|20|0|40|1|0|ENDSEC|", -2000},
        {"end of file inside the section", "0|CIRCLE|8|A|10|0|20|0|40|1|", -2000},
        {"spline with eight points before its count",
         "0|SPLINE|8|A|70|0|11|0|21|0|31|0|11|1|21|0|31|0|11|2|21|0|31|0|"
         "11|3|21|0|31|0|11|4|21|0|31|0|11|5|21|0|31|0|11|6|21|0|31|0|"
         "11|7|21|0|31|0|11|8|21|0|31|0|0|ENDSEC|",
         -2000},
        {"unknown entities only", "0|TEXT|8|NOWHERE|1|hello|0|ENDSEC|", -1},
        // A coordinate that is not a finite number makes no element.
        {"circle with a NaN radius", "0|CIRCLE|8|A|10|0|20|0|40|nan|0|ENDSEC|", -2000},
        {"line ending at infinity", "0|LINE|8|A|10|0|20|0|11|-inf|21|1|0|ENDSEC|", -2000},
        {"arc with a NaN normal", "0|ARC|8|A|10|0|20|0|40|1|50|0|51|90|230|NAN|0|ENDSEC|", -2000},
        {"spline with an infinite fit point",
         "0|SPLINE|8|A|70|0|74|2|11|0|21|0|31|0|11|1|21|INFINITY|31|0|0|ENDSEC|", -2000},
        {"polyline on a layer not in the table", "0|LWPOLYLINE|8|B|10|0|20|0|10|1|20|0|0|ENDSEC|", -2000},
        {"polyline without a layer", "0|LWPOLYLINE|10|0|20|0|10|1|20|0|0|ENDSEC|", -2000},
        {"polyline vertex without y", "0|LWPOLYLINE|8|A|10|0|20|0|10|1|0|ENDSEC|", -2000},
        {"polyline vertex with two y", "0|LWPOLYLINE|8|A|10|0|20|0|20|1|10|1|20|0|0|ENDSEC|", -2000},
        {"bulge before the first vertex", "0|LWPOLYLINE|8|A|42|1|10|0|20|0|10|1|20|0|0|ENDSEC|", -2000},
        {"polyline with fewer vertices than its count", "0|LWPOLYLINE|8|A|90|3|10|0|20|0|10|1|20|0|0|ENDSEC|",
         -2000},
        {"polyline with a NaN bulge", "0|LWPOLYLINE|8|A|10|0|20|0|42|nan|10|1|20|0|0|ENDSEC|", -2000},
        {"POLYLINE on a layer not in the table",
         "0|POLYLINE|8|B|70|0|0|VERTEX|10|0|20|0|0|VERTEX|10|1|20|0|0|SEQEND|0|ENDSEC|", -2000},
        {"VERTEX without y", "0|POLYLINE|8|A|70|1|0|VERTEX|8|A|10|0|0|SEQEND|0|ENDSEC|", -2000},
        {"end of file inside a POLYLINE", "0|POLYLINE|8|A|70|1|0|VERTEX|8|A|10|0|20|0|", -2000},
    };
    for (const BadDxf& c : cases) {
        WriteBytes(m_dir / "bad.dxf",
                   Lines(table) + Lines("0|SECTION|2|ENTITIES|") + Lines(c.text) + Lines("0|EOF|"));
        std::wstring path = Path("bad.dxf");
        List target(Line(1, 2, 3, 4));
        target.head->next = Line(5, 6, 7, 8);
        EXPECT_EQ(slBuildWireFrameDXF(target.get(), nullptr, path.data()), c.expected) << c.name;
        EXPECT_EQ(target.head->next, nullptr) << c.name;
    }
    WriteBytes(m_dir / "noentities.dxf", Lines(table) + Lines("0|EOF|"));
    std::wstring noEntities = Path("noentities.dxf");
    List target(slCreateWireFrame());
    EXPECT_EQ(slBuildWireFrameDXF(target.get(), nullptr, noEntities.data()), -2000);
    std::wstring fixture = Fixture("line_without_layer.dxf");
    EXPECT_EQ(slBuildWireFrameDXF(target.get(), nullptr, fixture.data()), -2000);
    std::wstring missing = Path("missing.dxf");
    EXPECT_EQ(slBuildWireFrameDXF(target.get(), nullptr, missing.data()), -5);
    wchar_t empty[] = L"";
    EXPECT_EQ(slBuildWireFrameDXF(target.get(), nullptr, empty), -12);
    EXPECT_EQ(slBuildWireFrameDXF(target.get(), nullptr, nullptr), -5);
    EXPECT_EQ(slBuildWireFrameDXF(nullptr, nullptr, fixture.data()), -1);
    EXPECT_TRUE(TempFolderEmpty());
}

// Arcs and circles seen from below (extrusion -Z, common in mirrored drawings) are drawn in their own
// system, whose x axis is the world's -x and whose arcs turn clockwise seen from above: they are read
// into the world's XY plane, where the outlines and profiles built from the elements take them.
TEST_F(DxfFiles, ArcsAndCirclesSeenFromBelowAreReadWhereTheyAreDrawn) {
    const double c75 = 3 * std::cos(75 * M_PI / 180), s75 = 3 * std::sin(75 * M_PI / 180);
    const double c10 = 2 * std::cos(10 * M_PI / 180), s10 = 2 * std::sin(10 * M_PI / 180);
    const double h = 1.5 * std::sqrt(3.0);
    const struct {
        const char* name;
        const char* entity;
        double cx, cy, cz, r;
        double sx, sy, ex, ey, mx, my; // world start, end and middle of the arc, counter-clockwise
        double nz;
    } cases[] = {
        {"circle from below", "0|CIRCLE|8|0|10|2.5|20|-1.5|30|4|40|1|210|0|220|0|230|-1|", -2.5, -1.5, -4, 1, 0, 0, 0,
         0, 0, 0, 1},
        // Entity points at 30 degrees (3.598, 3.5), 75 and 120 degrees (-0.5, 4.598) about (1, 2).
        {"arc from below", "0|ARC|8|0|10|1|20|2|40|3|50|30|51|120|230|-1|", -1, 2, 0, 3, 0.5, 2 + h, -1 - h, 3.5,
         -1 - c75, 2 + s75, 1},
        // Through 0 in its own system: from 350 to 10 degrees; in the world from 170 to 190.
        {"arc through 0 from below", "0|ARC|8|0|10|0|20|0|40|2|50|350|51|10|230|-1|", 0, 0, 0, 2, -c10, s10, -c10, -s10,
         -2, 0, 1},
        // A whole turn stays one: its middle lies opposite its ends.
        {"whole arc from below", "0|ARC|8|0|10|0|20|0|40|2|50|0|51|360|230|-1|", 0, 0, 0, 2, -2, 0, -2, 0, 2, 0, 1},
        {"arc from above", "0|ARC|8|0|10|1|20|2|40|3|50|30|51|120|230|1|", 1, 2, 0, 3, 1 + h, 3.5, -0.5, 2 + h,
         1 + c75, 2 + s75, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_dir / "below.dxf", Lines("0|SECTION|2|ENTITIES|") + Lines(c.entity) + Lines("0|ENDSEC|0|EOF|"));
        std::wstring path = Path("below.dxf");
        List target(slCreateWireFrame());
        ASSERT_EQ(slBuildWireFrameDXF(target.get(), nullptr, path.data()), 0);
        tagWireframe* e = target.get();
        ASSERT_EQ(e->next, nullptr);
        EXPECT_NEAR(e->v[0], c.cx, 1e-12);
        EXPECT_NEAR(e->v[1], c.cy, 1e-12);
        EXPECT_NEAR(e->v[2], c.cz, 1e-12);
        EXPECT_EQ(e->v[3], c.r);
        EXPECT_EQ(e->direction, WF_CCW);
        EXPECT_EQ(e->normal.z, c.nz);
        if (e->kind != WF_ARC) continue;
        const qxpos s = Start(e), t = End(e);
        EXPECT_NEAR(s.x, c.sx, 1e-6);
        EXPECT_NEAR(s.y, c.sy, 1e-6);
        EXPECT_NEAR(t.x, c.ex, 1e-6);
        EXPECT_NEAR(t.y, c.ey, 1e-6);
        qxpos m{};
        ASSERT_EQ(slGetWireframeMidlePoint(e, &m), 0);
        EXPECT_NEAR(m.x, c.mx, 1e-6);
        EXPECT_NEAR(m.y, c.my, 1e-6);
    }
}

// One element expected from a polyline, in file order: a line from s to e, or an arc about c of radius
// r stored counter-clockwise from s to e through m; z is the height of its points (arcs: of the centre).
struct Piece {
    uint16_t kind;
    double sx, sy, ex, ey, z;
    double cx = 0, cy = 0, r = 0, mx = 0, my = 0;
};

Piece LinePiece(double sx, double sy, double ex, double ey, double z = 0) {
    return {WF_LINE, sx, sy, ex, ey, z};
}

Piece ArcPiece(double sx, double sy, double ex, double ey, double cx, double cy, double r, double mx, double my,
               double z = 0) {
    return {WF_ARC, sx, sy, ex, ey, z, cx, cy, r, mx, my};
}

void ExpectPieces(tagWireframe* list, const std::vector<Piece>& pieces) {
    auto v = Elements(list);
    ASSERT_EQ(v.size(), pieces.size());
    std::reverse(v.begin(), v.end()); // the list stands in reverse file order
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        const Piece& p = pieces[i];
        tagWireframe* e = v[i];
        ASSERT_EQ(e->kind, p.kind);
        EXPECT_EQ(e->direction, WF_CCW);
        const qxpos s = Start(e), t = End(e);
        EXPECT_NEAR(s.x, p.sx, 1e-9);
        EXPECT_NEAR(s.y, p.sy, 1e-9);
        EXPECT_NEAR(t.x, p.ex, 1e-9);
        EXPECT_NEAR(t.y, p.ey, 1e-9);
        EXPECT_NEAR(e->v[2], p.z, 1e-12);
        if (p.kind == WF_LINE) {
            EXPECT_NEAR(e->v[5], p.z, 1e-12);
            continue;
        }
        EXPECT_NEAR(e->v[0], p.cx, 1e-9);
        EXPECT_NEAR(e->v[1], p.cy, 1e-9);
        EXPECT_NEAR(e->v[3], p.r, 1e-9);
        qxpos m{};
        ASSERT_EQ(slGetWireframeMidlePoint(e, &m), 0);
        EXPECT_NEAR(m.x, p.mx, 1e-9);
        EXPECT_NEAR(m.y, p.my, 1e-9);
    }
}

// Polylines become their lines and arcs. A bulge is the tangent of a quarter of the segment's arc angle,
// positive for an arc turning counter-clockwise from the vertex to the next one: 1 is a half circle,
// tan 22.5° a quarter. Every expected point is worked out by hand from the vertices.
TEST_F(DxfFiles, PolylinesBecomeLinesAndArcs) {
    const double q = std::sqrt(2.0); // the quarter arc's middle lies 2 (1 - 1/√2) inside its chord's ends
    const struct {
        const char* name;
        const char* entities;
        std::vector<Piece> pieces;
    } cases[] = {
        // A tool's bottom corner rounded with radius 2.
        {"corner with a quarter arc",
         "0|LWPOLYLINE|8|0|90|4|70|0|10|0|20|0|10|8|20|0|42|0.4142135623730950|10|10|20|2|10|10|20|20|",
         {LinePiece(0, 0, 8, 0), ArcPiece(8, 0, 10, 2, 8, 2, 2, 8 + q, 2 - q), LinePiece(10, 2, 10, 20)}},
        // Clockwise from (0, 0) to (4, 0) over the top: stored counter-clockwise from (4, 0).
        {"clockwise half circle", "0|LWPOLYLINE|8|0|10|0|20|0|42|-1|10|4|20|0|",
         {ArcPiece(4, 0, 0, 0, 2, 0, 2, 2, 2)}},
        // Clockwise a quarter from (0, 0) to (2, 2): about (2, 0), right of the chord.
        {"clockwise quarter arc", "0|LWPOLYLINE|8|0|10|0|20|0|42|-0.4142135623730950|10|2|20|2|",
         {ArcPiece(2, 2, 0, 0, 2, 0, 2, 2 - q, q)}},
        // A bulge above 1 turns more than half a circle: three quarters from (0, 0) to (2, 2), about (2, 0)
        // right of the chord, through (2 + √2, -√2).
        {"three quarter arc", "0|LWPOLYLINE|8|0|10|0|20|0|42|2.414213562373095|10|2|20|2|",
         {ArcPiece(0, 0, 2, 2, 2, 0, 2, 2 + q, -q)}},
        // Closed (flag bit 1): the last vertex's bulge rounds the closing segment.
        {"closed slot", "0|LWPOLYLINE|8|0|90|4|70|1|10|0|20|0|10|10|20|0|42|1|10|10|20|4|10|0|20|4|42|1|",
         {LinePiece(0, 0, 10, 0), ArcPiece(10, 0, 10, 4, 10, 2, 2, 12, 2), LinePiece(10, 4, 0, 4),
          ArcPiece(0, 4, 0, 0, 0, 2, 2, -2, 2)}},
        {"closed with the linetype bit beside", "0|LWPOLYLINE|8|0|70|129|10|0|20|0|10|5|20|0|10|0|20|5|",
         {LinePiece(0, 0, 5, 0), LinePiece(5, 0, 0, 5), LinePiece(0, 5, 0, 0)}},
        {"linetype bit alone is open", "0|LWPOLYLINE|8|0|70|128|10|0|20|0|10|5|20|0|10|0|20|5|",
         {LinePiece(0, 0, 5, 0), LinePiece(5, 0, 0, 5)}},
        // The closing vertex repeated: the closing segment has no length and is left out.
        {"closed with its first vertex repeated", "0|LWPOLYLINE|8|0|70|1|10|0|20|0|10|5|20|0|10|0|20|5|10|0|20|0|",
         {LinePiece(0, 0, 5, 0), LinePiece(5, 0, 0, 5), LinePiece(0, 5, 0, 0)}},
        // Seen from below at elevation 5: its own (x, y, z) lies at (-x, y, -z) in the world, and the arc
        // from (1, 0) to (3, 0) below its chord runs clockwise there, from (-1, 0) to (-3, 0).
        {"seen from below", "0|LWPOLYLINE|8|0|38|5|10|1|20|0|42|1|10|3|20|0|10|3|20|2|210|0|220|0|230|-1|",
         {ArcPiece(-3, 0, -1, 0, -2, 0, 1, -2, -1, -5), LinePiece(-3, 0, -3, 2, -5)}},
        // The slot again as a 2-D POLYLINE at elevation 2, its vertices on a layer of their own.
        {"2-D POLYLINE",
         "0|POLYLINE|8|0|66|1|70|1|10|0|20|0|30|2|0|VERTEX|8|0|10|0|20|0|0|VERTEX|8|0|10|10|20|0|42|1|"
         "0|VERTEX|8|X|10|10|20|4|30|9|0|VERTEX|8|0|10|0|20|4|42|1|0|SEQEND|8|0|",
         {LinePiece(0, 0, 10, 0, 2), ArcPiece(10, 0, 10, 4, 10, 2, 2, 12, 2, 2), LinePiece(10, 4, 0, 4, 2),
          ArcPiece(0, 4, 0, 0, 0, 2, 2, -2, 2, 2)}},
        // A spline-fit polyline: the frame's control point (vertex flag 16) is not on the curve.
        {"spline-fit POLYLINE",
         "0|POLYLINE|8|0|70|4|0|VERTEX|8|0|10|5|20|5|70|16|0|VERTEX|8|0|10|0|20|0|70|8|"
         "0|VERTEX|8|0|10|1|20|0|70|8|0|SEQEND|",
         {LinePiece(0, 0, 1, 0)}},
        // Without its SEQEND the polyline ends at the next entity.
        {"POLYLINE without SEQEND",
         "0|POLYLINE|8|0|70|0|0|VERTEX|10|0|20|0|0|VERTEX|10|1|20|0|0|LINE|8|0|10|5|20|5|11|6|21|6|",
         {LinePiece(0, 0, 1, 0), LinePiece(5, 5, 6, 6)}},
        // 3-D polylines and meshes stay unread, their vertices too.
        {"3-D POLYLINE",
         "0|POLYLINE|8|0|70|8|0|VERTEX|8|0|10|0|20|0|30|1|70|32|0|VERTEX|8|0|10|1|20|0|30|0|70|32|0|SEQEND|"
         "0|LINE|8|0|10|5|20|5|11|6|21|6|",
         {LinePiece(5, 5, 6, 6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_dir / "poly.dxf",
                   Lines("0|SECTION|2|ENTITIES|") + Lines(c.entities) + Lines("0|ENDSEC|0|EOF|"));
        std::wstring path = Path("poly.dxf");
        List target(slCreateWireFrame());
        ASSERT_EQ(slBuildWireFrameDXF(target.get(), nullptr, path.data()), 0);
        ExpectPieces(target.get(), c.pieces);
        for (tagWireframe* e : Elements(target.get()))
            EXPECT_EQ(e->normal.z, std::strstr(c.entities, "230") ? 1.0 : 0.0);
    }
}

// Polyline elements carry the polyline's layer and colour as other entities do; a vertex's own layer
// and colour do not count, even a layer missing from the table.
TEST_F(DxfFiles, PolylineElementsTakeThePolylinesLayerAndColour) {
    const std::string text =
        "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|0|62|7|0|LAYER|2|A|62|1|0|ENDTAB|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|0|LWPOLYLINE|8|A|10|0|20|0|10|1|20|0|"
        "0|LWPOLYLINE|8|A|62|3|10|0|20|1|10|1|20|1|"
        "0|POLYLINE|8|A|62|5|70|0|0|VERTEX|8|0|62|1|10|0|20|2|0|VERTEX|8|X|10|1|20|2|0|SEQEND|8|0|"
        "0|ENDSEC|0|EOF|";
    WriteBytes(m_dir / "layers.dxf", Lines(text.c_str()));
    std::wstring path = Path("layers.dxf");
    tagLayerMap* map = slCreateLayerMap();
    List target(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(target.get(), map, path.data()), 0);
    const auto v = Elements(target.get());
    ASSERT_EQ(v.size(), 3u);
    const struct {
        double y;
        int color, dxfColor;
    } expected[] = {{2, 2, 5}, {1, 1, 3}, {0, 6, 0}}; // reverse file order; DXF 1, 3, 5 are palette 6, 1, 2
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i]->layer, 1) << i;
        EXPECT_EQ(v[i]->v[1], expected[i].y) << i;
        EXPECT_EQ(v[i]->color, expected[i].color) << i;
        EXPECT_EQ(v[i]->dxfColor, expected[i].dxfColor) << i;
    }
    slDestroyLayerMap(map);
}

TEST_F(DxfFiles, ColourNumberByLayerTakesTheLayersColour) {
    // 256 is the DXF colour number "by layer": the entity is drawn in its layer's colour.
    const std::string text =
        "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|A|62|2|0|ENDTAB|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|0|LINE|8|A|62|256|10|0|20|0|11|1|21|0|"
        "0|CIRCLE|8|A|62|256|10|0|20|0|40|1|"
        "0|LWPOLYLINE|8|A|62|256|10|0|20|1|10|1|20|1|"
        "0|ARC|8|A|62|4|10|0|20|0|40|1|50|0|51|90|"
        "0|ENDSEC|0|EOF|";
    WriteBytes(m_dir / "bylayer.dxf", Lines(text.c_str()));
    std::wstring path = Path("bylayer.dxf");
    tagLayerMap* map = slCreateLayerMap();
    List target(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(target.get(), map, path.data()), 0);
    const auto v = Elements(target.get());
    ASSERT_EQ(v.size(), 4u);
    const struct {
        uint16_t kind;
        int color, dxfColor;
    } expected[] = {{WF_ARC, 7, 4}, {WF_LINE, 3, 256}, {WF_CIRCLE, 3, 256}, {WF_LINE, 3, 256}};
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i]->kind, expected[i].kind) << i;
        EXPECT_EQ(v[i]->color, expected[i].color) << i;
        EXPECT_EQ(v[i]->dxfColor, expected[i].dxfColor) << i;
    }
    slDestroyLayerMap(map);
}

TEST_F(DxfFiles, ColourNumbersBeyondTheIntegerRangeAreTakenByMagnitude) {
    // A colour number is signed (negative: layer off); numbers past the integer range keep their
    // sign and read as the largest magnitude.
    struct Case {
        const char* number;
        int show;
    };
    const Case cases[] = {{"-2147483648", 0}, {"-9223372036854775808", 0}, {"4294967295", 1},
                          {"99999999999999999999", 1}, {"3", 1}, {"-3", 0}};
    for (const Case& c : cases) {
        const std::string text = std::string("0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|A|62|") + c.number +
                                 "|0|ENDTAB|0|ENDSEC|0|SECTION|2|ENTITIES|0|LINE|8|A|62|" + c.number +
                                 "|10|0|20|0|11|1|21|1|0|ENDSEC|0|EOF|";
        WriteBytes(m_dir / "colour.dxf", Lines(text.c_str()));
        std::wstring path = Path("colour.dxf");
        tagLayerMap* map = slCreateLayerMap();
        List target(slCreateWireFrame());
        ASSERT_EQ(slBuildWireFrameDXF(target.get(), map, path.data()), 0) << c.number;
        EXPECT_EQ(map[0].show, c.show) << c.number;
        EXPECT_GE(target.head->dxfColor, 0) << c.number;
        slSetDefaultLayerMap();
        slDestroyLayerMap(map);
    }
}

TEST_F(DxfFiles, LayerTableCodes) {
    tagLayerMap map[WF_LAYERMAP_ENTRIES];
    std::wstring splines = Fixture("splines.dxf");
    EXPECT_EQ(slInputLayerDXF(splines.data(), map), -4000);
    WriteBytes(m_dir / "ltype.dxf", Lines("0|SECTION|2|TABLES|0|TABLE|2|LTYPE|0|ENDTAB|0|ENDSEC|0|EOF|"));
    std::wstring ltype = Path("ltype.dxf");
    EXPECT_EQ(slInputLayerDXF(ltype.data(), map), -2000);
    WriteBytes(m_dir / "twice.dxf", Lines("0|TABLE|2|LAYER|0|LAYER|2|A|2|B|0|ENDTAB|"));
    std::wstring twice = Path("twice.dxf");
    EXPECT_EQ(slInputLayerDXF(twice.data(), map), -2000);
    EXPECT_EQ(slInputLayerDXF(ltype.data(), nullptr), -1);
    WriteBytes(m_dir / "empty.dxf", "");
    std::wstring empty = Path("empty.dxf");
    EXPECT_EQ(slInputLayerDXF(empty.data(), map), -4000);
}

TEST_F(DxfFiles, LayerTableThatFailsLeavesTheCallersMapAsItWas) {
    // Two layers are stored before the third record repeats its name: the map must not end up with
    // them and without its end entry.
    const BadDxf cases[] = {
        {"repeated name", "0|LAYER|2|A|62|1|0|LAYER|2|B|0|LAYER|2|C|2|D|0|ENDTAB|", -2000},
        {"end of file inside the table", "0|LAYER|2|A|62|1|0|LAYER|2|B|0|LAYER|2|C", -2000},
    };
    for (const BadDxf& c : cases) {
        const std::string text = std::string("0|SECTION|2|TABLES|0|TABLE|2|LAYER|") + c.text;
        WriteBytes(m_dir / "badlayers.dxf", Lines(text.c_str()));
        std::wstring path = Path("badlayers.dxf");
        tagLayerMap* map = slCreateLayerMap();
        EXPECT_EQ(slInputLayerDXF(path.data(), map), c.expected) << c.name;
        EXPECT_STREQ(map[0].name, L"0") << c.name;
        EXPECT_EQ(map[0].number, 0) << c.name;
        EXPECT_EQ(map[1].number, -1) << c.name;
        EXPECT_EQ(slGetCurentLayerCnt(), 1) << c.name;
        slDestroyLayerMap(map);
    }
}

TEST_F(DxfFiles, EntitiesFindLayersWhoseNamesAreLongerThanTheMapKeeps) {
    // Layer names run to 255 characters in DXF; the map keeps 63 of them, and an entity naming such a
    // layer must still find it (and the right one of two that differ early).
    const std::string a = std::string(70, 'A'), b = std::string(10, 'A') + "B" + std::string(60, 'A');
    const std::string text = "0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|" + a + "|62|1|0|LAYER|2|" + b +
                             "|62|2|0|ENDTAB|0|ENDSEC|0|SECTION|2|ENTITIES|0|LINE|8|" + b +
                             "|10|0|20|0|11|1|21|1|0|LINE|8|" + a + "|10|0|20|0|11|2|21|2|0|ENDSEC|0|EOF|";
    WriteBytes(m_dir / "long.dxf", Lines(text.c_str()));
    std::wstring path = Path("long.dxf");
    tagLayerMap* map = slCreateLayerMap();
    List target(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(target.get(), map, path.data()), 0);
    const auto v = Elements(target.get());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->v[3], 2.0);
    EXPECT_EQ(v[0]->layer, 0);
    EXPECT_EQ(v[0]->color, 6);
    EXPECT_EQ(v[1]->layer, 1);
    EXPECT_EQ(v[1]->color, 3);
    EXPECT_EQ(std::wcslen(map[0].name), 63u);
    slDestroyLayerMap(map);
}

TEST_F(DxfFiles, SplinesBecomePiecesAndFilesWithoutTablesKeepTheCallersMap) {
    std::wstring path = Fixture("splines.dxf");
    tagLayerMap* map = slCreateLayerMap();
    map[0].color = 11;
    List target(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(target.get(), map, path.data()), 0);
    EXPECT_EQ(map[0].color, 11);
    EXPECT_EQ(map[1].number, -1);
    const auto v = Elements(target.get());
    ASSERT_EQ(v.size(), 6u); // open spline of 3 fit points: 2 pieces; closed one of 4: 4 pieces
    for (tagWireframe* e : v) {
        EXPECT_EQ(e->kind, WF_SPLINE);
        EXPECT_EQ(e->layer, 0);
    }
    EXPECT_EQ(v[0]->v[0], 6.0); // the open spline's last piece comes first
    EXPECT_EQ(v[0]->v[3], 7.0);
    EXPECT_EQ(v[0]->color, 0);
    EXPECT_EQ(v[2]->v[0], 0.0); // the closing piece of the closed spline
    EXPECT_EQ(v[2]->v[1], 1.0);
    EXPECT_EQ(v[2]->v[3], 0.0);
    EXPECT_EQ(v[2]->v[4], 0.0);
    EXPECT_EQ(v[2]->color, 2);
    EXPECT_EQ(v[2]->dxfColor, 5);
    slDestroyLayerMap(map);
}

// The complete output for one line of palette colour 6 without the layer option.
const char* const kLineListing =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n 2\r\nLTYPE\r\n70\r\n 3\r\n"
    "  0\r\nLTYPE\r\n 2\r\nCONTINUOUS\r\n 70\r\n 0\r\n 3\r\nsolid line\r\n72\r\n 65\r\n73\r\n "
    "0\r\n40\r\n0.0\r\n"
    " 0\r\nENDTAB\r\n"
    "  0\r\nTABLE\r\n 2\r\nLAYER\r\n70\r\n 0\r\n"
    "  0\r\nLAYER\r\n 2\r\n0\r\n 70\r\n  0\r\n62\r\n  8\r\n 6\r\nCONTINUOUS\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    " 0\r\nLINE\r\n 10\r\n0.000000\r\n 20\r\n0.000000\r\n 30\r\n0.000000\r\n"
    " 11\r\n10.000000\r\n 21\r\n5.000000\r\n 31\r\n0.000000\r\n"
    " 8\r\n0\r\n 62\r\n1\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TEST_F(DxfFiles, OutputMatchesTheGroupCodeListing) {
    List line(slBuildWireFrameLine1(0, 0, 0, 10, 5, 0));
    line.head->color = 6;
    std::wstring path = Path("line.dxf");
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), line.get(), 0), 0);
    EXPECT_EQ(ReadBytes(m_dir / "line.dxf"), kLineListing);
    // With the layer option but no current map the output is the same.
    slSetLayerMap(nullptr);
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), line.get(), WF_DXF_LAYERS), 0);
    EXPECT_EQ(ReadBytes(m_dir / "line.dxf"), kLineListing);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(DxfFiles, OutputWritesClockwiseArcsCounterClockwiseAndLayersByOption) {
    tagLayerMap* map = slCreateLayerMap();
    wchar_t a[] = L"ARC層", b[] = L"B", solid[] = L"SOLIDLINE", dash[] = L"DASHLINE";
    slChangeLayer(0, a, 1, solid, 1);
    map[1] = map[0];
    map[1].number = 1;
    map[2].number = -1;
    slChangeLayer(1, b, 3, dash, 1);
    List arc(Chain({Arc(0, 0, 1, 90, 0, WF_CW)}));
    arc.head->layer = 1;
    std::wstring path = Path("arc.dxf");
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), arc.get(), WF_DXF_LAYERS), 0);
    const std::string text = ReadBytes(m_dir / "arc.dxf");
    EXPECT_NE(text.find(" 50\r\n0.000000\r\n 51\r\n90.000000\r\n 8\r\nB\r\n  0\r\nENDSEC"),
              std::string::npos);
    EXPECT_NE(text.find("70\r\n 2\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 2\r\nB\r\n 70\r\n  0\r\n62\r\n  2\r\n 6\r\nDASHLINE\r\n"), std::string::npos);
    // Layer names are code page 932: the Japanese letter is the two bytes 0x91 0x77.
    EXPECT_NE(text.find(" 2\r\nARC\x91\x77\r\n 70"), std::string::npos);
    EXPECT_EQ(text.find(" 62\r\n"), std::string::npos); // entities carry only their layer
    slDestroyLayerMap(map);
}

TEST_F(DxfFiles, LayersRoundTripWithTheirShowFlags) {
    // A hidden layer is written with a negative colour number, as DXF marks a layer that is off.
    tagLayerMap* map = slCreateLayerMap();
    wchar_t shown[] = L"SHOWN", hidden[] = L"HIDDEN", solid[] = L"SOLIDLINE", dash[] = L"DASHLINE";
    map[1] = map[0];
    map[1].number = 1;
    map[2].number = -1;
    slChangeLayer(0, shown, 3, solid, 1);
    slChangeLayer(1, hidden, 2, dash, 0);
    List line(Line(0, 0, 1, 1));
    line.head->layer = 1;
    std::wstring path = Path("layers.dxf");
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), line.get(), WF_DXF_LAYERS), 0);
    tagLayerMap* back = slCreateLayerMap();
    ASSERT_EQ(slInputLayerDXF(path.data(), back), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(back[i].name, map[i].name) << i;
        EXPECT_EQ(back[i].color, map[i].color) << i;
        EXPECT_EQ(back[i].show, map[i].show) << i;
        EXPECT_STREQ(back[i].lineType, map[i].lineType) << i;
    }
    EXPECT_EQ(back[2].number, -1);
    slDestroyLayerMap(back);
    slDestroyLayerMap(map);
}

TEST_F(DxfFiles, WireframeRoundTripsThroughDxf) {
    qxpos c{2.5, -1.25, 0};
    List src(Chain({slBuildWireFrameLine1(0, 0, 0, 10, 5, 0.5), slBuildWireFrameCircle(&c, 4),
                    Arc(1, 2, 3, 30, 120, WF_CCW), slBuildWireFrameLine1(-1.5, 2.25, 0, 3, 3, 0)}));
    const int colours[] = {6, 0, 2, 3};
    int i = 0;
    for (tagWireframe* e : Elements(src.get()))
        e->color = colours[i++];
    std::wstring path = Path("round.dxf");
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), src.get(), 0), 0);
    List back(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(back.get(), nullptr, path.data()), 0);
    const auto a = Elements(src.get()), b = Elements(back.get());
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        const tagWireframe* x = a[k];
        const tagWireframe* y = b[b.size() - 1 - k];
        EXPECT_EQ(x->kind, y->kind) << k;
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(x->v[j], y->v[j]) << k << " value " << j;
        EXPECT_EQ(x->color, y->color) << k;
        EXPECT_EQ(y->layer, 0);
    }
}

TEST_F(DxfFiles, LargeCoordinatesAreWrittenInFullAndNeverReadBackCut) {
    // "%lf" of 1e200 has 201 digits before the point: six of them exceed a small fixed buffer, yet each
    // fits the reader's 255-character value.
    List src(slBuildWireFrameLine1(-1e200, 1e200, -1e199, 1e200, -1e200, 1e199));
    std::wstring path = Path("large.dxf");
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), src.get(), 0), 0);
    List back(slCreateWireFrame());
    ASSERT_EQ(slBuildWireFrameDXF(back.get(), nullptr, path.data()), 0);
    ASSERT_EQ(back.head->next, nullptr);
    EXPECT_EQ(back.head->kind, WF_LINE);
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(back.head->v[j], src.head->v[j]) << j;
    // 1e300 is written whole but its 308 characters do not fit a value: the file is refused rather than
    // read as 1e253.
    List huge(slBuildWireFrameLine1(0, 0, 0, 1e300, 0, 0));
    ASSERT_EQ(slWriteWireFrameToDXF(path.data(), huge.get(), 0), 0);
    EXPECT_NE(
        ReadBytes(m_dir / "large.dxf").find(" 11\r\n1000000000000000052504760255204420248704468581108159"),
        std::string::npos);
    EXPECT_EQ(slBuildWireFrameDXF(back.get(), nullptr, path.data()), -2000);
}

TEST_F(DxfFiles, OutputFailuresAreReported) {
    List line(Line(0, 0, 1, 1));
    std::wstring inMissingFolder = Path("no/such/folder/out.dxf");
    EXPECT_LT(slOutputDXF(inMissingFolder.data(), nullptr, 0), 0);
    EXPECT_EQ(slWriteWireFrameToDXF(inMissingFolder.data(), line.get(), 0), -1);
    EXPECT_FALSE(fs::exists(m_dir / "no"));
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_EQ(slOutputDXF(nullptr, nullptr, 0), -3000);
    EXPECT_EQ(slWriteWireFrameToDXF(nullptr, line.get(), 0), -5);
    std::wstring path = Path("x.dxf");
    EXPECT_EQ(slWriteWireFrameToDXF(path.data(), nullptr, 0), -1);
}

TEST(DxfLayerMaps, EntriesBeyondTheMapAreNeitherReadNorWritten) {
    tagLayerMap* map = slCreateLayerMap();
    map[1] = map[0];
    map[1].number = 1;
    map[1].color = 4;
    map[2].number = -1;
    const tagLayerMap before = map[1];
    wchar_t name[] = L"FAR", line[] = L"SOLIDLINE";
    for (const int n : {-1, WF_LAYERMAP_ENTRIES, 100000}) {
        EXPECT_EQ(slGetColorFromLayer(n), 0) << n;
        EXPECT_EQ(slGetShowflgFromLayer(n), 0) << n;
        slChangeLayer(n, name, 7, line, 1);
    }
    EXPECT_EQ(slGetColorFromLayer(1), 4);
    EXPECT_STREQ(map[1].name, before.name);
    slChangeLayer(WF_LAYERMAP_ENTRIES - 1, name, 7, line, 1);
    EXPECT_EQ(slGetColorFromLayer(WF_LAYERMAP_ENTRIES - 1), 7);
    EXPECT_EQ(slGetCurentLayerCnt(), 2);
    slDestroyLayerMap(map);
}

TEST(DxfLayerMaps, TheBuiltInMapHasNoEntriesBeyondItsEnd) {
    // The built-in map holds layer "0" and its end entry only; a made map has room for every entry.
    slSetDefaultLayerMap();
    wchar_t name[] = L"FAR", line[] = L"SOLIDLINE";
    for (const int n : {2, 3, 40, WF_LAYERMAP_ENTRIES - 1}) {
        slChangeLayer(n, name, 7, line, 1);
        EXPECT_EQ(slGetColorFromLayer(n), 0) << n;
        EXPECT_EQ(slGetShowflgFromLayer(n), 0) << n;
    }
    EXPECT_EQ(slGetCurentLayerCnt(), 1);
    EXPECT_STREQ(slGetCurentLayerMap()[0].name, L"0");
    EXPECT_EQ(slGetShowflgFromLayer(0), 1);
}

TEST(DxfLayerMaps, ChangingALayerFromItsOwnNameAndLineTypeKeepsThem) {
    // A caller changing only colour or show flag hands back the entry's own texts.
    tagLayerMap* map = slCreateLayerMap();
    wchar_t name[] = L"CONTOUR", dash[] = L"DASHLINE";
    slChangeLayer(0, name, 3, dash, 1);
    slChangeLayer(0, map[0].name, 5, map[0].lineType, 0);
    EXPECT_STREQ(map[0].name, L"CONTOUR");
    EXPECT_STREQ(map[0].lineType, L"DASHLINE");
    EXPECT_EQ(map[0].color, 5);
    EXPECT_EQ(map[0].show, 0);
    EXPECT_EQ(map[0].number, 0);
    slDestroyLayerMap(map);
}

TEST(DxfLayerMaps, CurrentMapIsPerThread) {
    tagLayerMap* map = slCreateLayerMap();
    map[1] = map[0];
    map[1].number = 1;
    map[2].number = -1;
    EXPECT_EQ(slGetCurentLayerCnt(), 2);
    int other = 0;
    std::thread t([&] { other = slGetCurentLayerCnt(); });
    t.join();
    EXPECT_EQ(other, 1);
    slSetDefaultLayerMap();
    EXPECT_EQ(slGetCurentLayerCnt(), 1);
    slSetLayerMap(nullptr);
    EXPECT_EQ(slGetCurentLayerCnt(), -1);
    slSetDefaultLayerMap();
    slDestroyLayerMap(map);
}

} // namespace
