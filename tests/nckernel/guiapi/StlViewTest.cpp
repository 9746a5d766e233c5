// The STL view: ASCII and binary reading (format probe, extents, errors), the placed output in both
// formats with the scale flag, and the division of the output by a plane.
#include "StockSlotFixture.h"

#include "nckernel/GuiStlView.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/StlViewPreview.h"

#include <cstring>
#include <vector>

using namespace stockslots;

namespace {

struct Tri {
    float n[3], a[3], b[3], c[3];
};

void PutFloat(std::string& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(bits >> (8 * i)));
}

float GetFloat(const std::string& in, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

uint32_t GetCount(const std::string& in) {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= uint32_t{static_cast<unsigned char>(in[80 + i])} << (8 * i);
    return n;
}

// A binary STL written from the format: 80-byte header, count, 50-byte records.
std::string Binary(const std::vector<Tri>& tris, const std::string& header = "") {
    std::string out(80, '\0');
    std::copy(header.begin(), header.end(), out.begin());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(tris.size() >> (8 * i)));
    for (const Tri& t : tris) {
        for (const float* v : {t.n, t.a, t.b, t.c})
            for (int i = 0; i < 3; ++i)
                PutFloat(out, v[i]);
        out.append(2, '\0');
    }
    return out;
}

constexpr const char* kAscii = "solid part\n"
                               "  facet normal 0 0 2\n"
                               "    outer loop\n"
                               "      vertex 0 0 0\n"
                               "      vertex 1.5e2 0 0\n"
                               "      vertex 0 10 0\n"
                               "      vertex 0 0 -40\n"
                               "    endloop\n"
                               "  endfacet\n"
                               "  facet normal 0 0 0\n"
                               "    outer loop\n"
                               "      vertex 0 0 5\n"
                               "      vertex 1 0 5\n"
                               "      vertex 0 1 5\n"
                               "    end loop\n"
                               "  end facet\n"
                               "endsolid part\n";

} // namespace

class StlViewTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        GetNcKernelSettings().appDataFolder = m_dir.wstring();
        guiSetDivOutParamSTLView(0, -1);
        gui_reset_showSTL();
    }
    void TearDown() override {
        const double zero = 0;
        guiSetTransParamSTLView(&zero, &zero, &zero, &zero, &zero, &zero);
        guiSetFormatSTLView(0);
        // The model loaded here has no preview to free it with: it would be the model of the next
        // STL preview, whatever test opens one.
        EndSTLViewPreview();
        StockSlotTest::TearDown();
    }
    long Info(long& count, qxpos& min, qxpos& max) { return guiGetInfoSTLView(&count, &max, &min); }
};

TEST_F(StlViewTest, AsciiModelWithItsExtentsAndFourthVertex) {
    ASSERT_EQ(guiLoadSTLView(WriteFile("part.stl", kAscii).c_str()), 0);
    long count = 0;
    qxpos min{}, max{};
    ASSERT_EQ(Info(count, min, max), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(guiGetFormatSTLView() & 1, 0);
    // The fourth vertex of the first loop widens the extents but is never stored.
    EXPECT_DOUBLE_EQ(min.z, -40);
    EXPECT_DOUBLE_EQ(max.x, 150);
    EXPECT_DOUBLE_EQ(max.y, 10);
    EXPECT_DOUBLE_EQ(max.z, 5);

    // Written back as ASCII: the first facet's unit normal, "1.5e2" read as 150, the null normal kept.
    const std::wstring out = (m_dir / "out.stl").wstring();
    ASSERT_EQ(guiSaveSTLView(0, out.c_str(), nullptr), 0);
    const std::string text = ReadBytes(out);
    EXPECT_EQ(text.rfind("SOLID\r\n  FACET NORMAL 0.000000 0.000000 1.000000 \r\n    OUTER LOOP \r\n", 0), 0u) << text;
    EXPECT_NE(text.find("      VERTEX   150.000000 0.000000 0.000000 \r\n"), std::string::npos);
    EXPECT_NE(text.find("  FACET NORMAL 0.000000 0.000000 0.000000 \r\n"), std::string::npos);
    EXPECT_EQ(text.find("-40"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 11), "ENDSOLID \r\n");
}

TEST_F(StlViewTest, BinaryProbeShortFilesAndPartialRecords) {
    const std::vector<Tri> two = {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                  {{0, 0, 1}, {0, 0, 2}, {3, 0, 2}, {0, 4, 2}}};
    // A header beginning with "solid" without "facet" on its second line is still binary.
    ASSERT_EQ(guiLoadSTLView(WriteFile("bin.stl", Binary(two, "solid binary")).c_str()), 0);
    long count = 0;
    qxpos min{}, max{};
    ASSERT_EQ(Info(count, min, max), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(guiGetFormatSTLView() & 1, 1);
    EXPECT_DOUBLE_EQ(max.y, 4);
    EXPECT_DOUBLE_EQ(max.z, 2);

    // 84 bytes: an empty model; a cut last record is dropped, one without its attribute counts.
    ASSERT_EQ(guiLoadSTLView(WriteFile("empty.stl", Binary({})).c_str()), 0);
    ASSERT_EQ(Info(count, min, max), 0);
    EXPECT_EQ(count, 0);
    std::string cut = Binary(two);
    ASSERT_EQ(guiLoadSTLView(WriteFile("cut.stl", cut.substr(0, cut.size() - 10)).c_str()), 0);
    Info(count, min, max);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(guiLoadSTLView(WriteFile("noattr.stl", cut.substr(0, cut.size() - 2)).c_str()), 0);
    Info(count, min, max);
    EXPECT_EQ(count, 2);
}

TEST_F(StlViewTest, AsciiErrorsStopTheRead) {
    struct Case {
        const char* what;
        std::string text;
        long code;
    };
    const std::string pad(100, ' ');
    const Case cases[] = {
        {"mixed case", std::string("solid a\nfacet normal 0 0 1\nouter loop\nVertex 0 0 0\n") + pad, -1807},
        {"fifth vertex",
         std::string("solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 0 0 0\nvertex 0 0 0\n"
                     "vertex 0 0 0\nvertex 0 0 0\n") +
             pad,
         -1803},
        {"facet without normal", std::string("solid a\nfacet 0 0 1 2\n") + pad, -1800},
        {"end of nothing", std::string("solid a\nfacet normal 0 0 1\nend part\n") + pad, -1807},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = CountMessages(c.code);
        EXPECT_EQ(guiLoadSTLView(WriteFile("bad.stl", c.text).c_str()), -1);
        EXPECT_EQ(CountMessages(c.code), before + 1);
    }
    EXPECT_EQ(guiSaveSTLView(0, nullptr, nullptr), -1);
    EXPECT_EQ(guiSetDivOutParamSTLView(1, 3), -1);
}

// Translation (1, 0, 0) and the scale flag: (1, 2, 3) is written as (20, 20, 30); the binary header
// names the writer and counts the records that follow; after the save the model reports the placed
// extents, and a reset reads it unplaced again.
TEST_F(StlViewTest, PlacedScaledBinaryOutput) {
    const std::vector<Tri> one = {{{0, 0, 1}, {1, 2, 3}, {2, 2, 3}, {1, 3, 3}}};
    ASSERT_EQ(guiLoadSTLView(WriteFile("one.stl", Binary(one)).c_str()), 0);
    const double tx = 1;
    guiSetTransParamSTLView(&tx, nullptr, nullptr, nullptr, nullptr, nullptr);
    guiSetFormatSTLView(1);
    EXPECT_EQ(guiGetFormatSTLView(), 0x11);
    const std::wstring out = (m_dir / "scaled.stl").wstring();
    ASSERT_EQ(guiSaveSTLView(1, out.c_str(), nullptr), 0);
    const std::string bytes = ReadBytes(out);
    ASSERT_EQ(bytes.size(), 84u + 50u);
    EXPECT_EQ(bytes.substr(0, 44), "Binary STL file written by MILVOX/MILVOX Kiv");
    EXPECT_EQ(GetCount(bytes), 1u);
    EXPECT_FLOAT_EQ(GetFloat(bytes, 84 + 12), 20);
    EXPECT_FLOAT_EQ(GetFloat(bytes, 84 + 16), 20);
    EXPECT_FLOAT_EQ(GetFloat(bytes, 84 + 20), 30);
    long count = 0;
    qxpos min{}, max{};
    Info(count, min, max);
    EXPECT_DOUBLE_EQ(min.x, 20);
    EXPECT_DOUBLE_EQ(max.z, 30);
    gui_reset_showSTL();
    Info(count, min, max);
    EXPECT_DOUBLE_EQ(min.x, 1);
    EXPECT_EQ(guiGetFormatSTLView() & 0x10, 0);
}

// Division on Z at 5: a facet below goes whole to file 1, one above to file 2, one from z 0 to 10 gives
// one triangle to one file and two to the other, all with the facet's normal.
TEST_F(StlViewTest, DivisionSplitsAcrossThePlane) {
    const std::vector<Tri> tris = {{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                   {{1, 0, 0}, {0, 0, 7}, {0, 1, 7}, {0, 0, 8}},
                                   {{1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 0, 10}}};
    ASSERT_EQ(guiLoadSTLView(WriteFile("three.stl", Binary(tris)).c_str()), 0);
    guiSetFormatSTLView(1);
    ASSERT_EQ(guiSetDivOutParamSTLView(5, 2), 0);
    const std::wstring low = (m_dir / "low.stl").wstring(), high = (m_dir / "high.stl").wstring();
    ASSERT_EQ(guiSaveSTLView(0, low.c_str(), high.c_str()), 0);
    const std::string a = ReadBytes(low), b = ReadBytes(high);
    ASSERT_GE(a.size(), 84u);
    ASSERT_GE(b.size(), 84u);
    // Facet 3's lone vertex C (z 10) is above: its triangle goes to file 2, the other two to file 1.
    EXPECT_EQ(GetCount(a), 3u);
    EXPECT_EQ(GetCount(b), 2u);
    EXPECT_EQ(a.size(), 84u + 50u * GetCount(a));
    EXPECT_EQ(b.size(), 84u + 50u * GetCount(b));
    for (const std::string* file : {&a, &b})
        for (uint32_t i = 0; i < GetCount(*file); ++i)
            EXPECT_FLOAT_EQ(GetFloat(*file, 84 + 50 * i), 1) << "normal kept";
    // Everything in file 1 lies at or below the plane, everything in file 2 at or above it.
    for (uint32_t i = 0; i < GetCount(a); ++i)
        for (int v = 0; v < 3; ++v)
            EXPECT_LE(GetFloat(a, 84 + 50 * i + 12 + 12 * v + 8), 5.0f + 1e-5f);
    for (uint32_t i = 0; i < GetCount(b); ++i)
        for (int v = 0; v < 3; ++v)
            EXPECT_GE(GetFloat(b, 84 + 50 * i + 12 + 12 * v + 8), 5.0f - 1e-5f);
    guiSetDivOutParamSTLView(0, -1);
}

// A save whose read stops on an error leaves an earlier file of the output's name as it was, and no
// partial file beside it; a save that ends well replaces it.
TEST_F(StlViewTest, FailedSaveKeepsTheOldOutput) {
    const std::string broken = std::string(kAscii).substr(0, std::string(kAscii).find("  facet normal 0 0 0")) +
                               "  bogus line\nendsolid part\n";
    EXPECT_EQ(guiLoadSTLView(WriteFile("broken.stl", broken).c_str()), -1);
    const std::wstring out = WriteFile("kept.stl", "old contents\n");
    EXPECT_EQ(guiSaveSTLView(0, out.c_str(), nullptr), 0);
    EXPECT_EQ(ReadBytes(out), "old contents\n");
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().rfind("kept.stl", 0) == 0, entry.path().filename() == "kept.stl")
            << entry.path();

    ASSERT_EQ(guiLoadSTLView(WriteFile("good.stl", kAscii).c_str()), 0);
    EXPECT_EQ(guiSaveSTLView(0, out.c_str(), nullptr), 0);
    const std::string text = ReadBytes(out);
    EXPECT_EQ(text.rfind("SOLID\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 11), "ENDSOLID \r\n");
}

// An output path longer than its slot is not written to its first 259 characters, which name another
// file: that file keeps its contents, nothing else is written, and the path waits as the cause of the
// next message. Either of the two outputs of a divided save.
TEST_F(StlViewTest, AnOutputPathTooLongForItsSlotWritesNoOtherFile) {
    ASSERT_EQ(guiLoadSTLView(WriteFile("part.stl", kAscii).c_str()), 0);
    const std::wstring cut = WriteFileWithPathLength(259, "other file\n");
    const std::wstring longer = cut + L"-more.stl";
    const std::wstring fine = (m_dir / "fine.stl").wstring();
    const struct {
        const char* name;
        long axis;
        std::wstring first, second;
    } cases[] = {{"whole", -1, longer, L""}, {"low half", 2, longer, fine}, {"high half", 2, fine, longer}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(guiSetDivOutParamSTLView(1, c.axis), 0);
        EXPECT_EQ(guiSaveSTLView(0, c.first.c_str(), c.axis < 0 ? nullptr : c.second.c_str()), 0);
        EXPECT_EQ(ReadBytes(cut), "other file\n");
        EXPECT_FALSE(std::filesystem::exists(platform::NativePath(longer)));
        EXPECT_FALSE(std::filesystem::exists(platform::NativePath(fine)));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
            EXPECT_EQ(entry.path().string().find(".~part"), std::string::npos) << entry.path();
        PostNcMessage(-3, -5, 0, 1);
        const NcMessageCause* cause = LastMessage(-3)->msg.cause;
        ASSERT_NE(cause, nullptr);
        EXPECT_EQ(std::wstring(cause->savedText), longer);
    }
}

// A cancel requested while the model is read (here before the read: the counting pass does not look
// at it) ends the filling pass at its first progress post with -1 and is used up.
TEST_F(StlViewTest, CancelEndsTheFillingPass) {
    guiProgressCancelWJ(1);
    EXPECT_EQ(guiLoadSTLView(WriteFile("part.stl", kAscii).c_str()), -1);
    EXPECT_EQ(WorkBuildCancelRequested(), 0);
    long count = 0;
    qxpos min{}, max{};
    ASSERT_EQ(Info(count, min, max), 0);
    EXPECT_EQ(count, 2) << "the counted facets are kept";
    EXPECT_EQ(guiLoadSTLView(WriteFile("again.stl", kAscii).c_str()), 0);
}

// A raised work-build failure ends the read of either format at once: the load fails and leaves an
// empty model; once the flag is down the same file loads.
TEST_F(StlViewTest, AFailedWorkBuildStopsTheRead) {
    const std::vector<Tri> one = {{{0, 0, 1}, {1, 2, 3}, {2, 2, 3}, {1, 3, 3}}};
    const std::pair<const char*, std::string> files[] = {{"ascii.stl", kAscii}, {"binary.stl", Binary(one)}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::wstring path = WriteFile(name, bytes);
        BuildFailureFlag() = 1;
        EXPECT_EQ(guiLoadSTLView(path.c_str()), -1);
        long count = -1;
        qxpos min{}, max{};
        ASSERT_EQ(Info(count, min, max), 0);
        EXPECT_EQ(count, 0);
        EXPECT_DOUBLE_EQ(max.z, 0);
        BuildFailureFlag() = 0;
        EXPECT_EQ(guiLoadSTLView(path.c_str()), 0);
        Info(count, min, max);
        EXPECT_GT(count, 0);
        EXPECT_DOUBLE_EQ(max.z, bytes == kAscii ? 5 : 3);
    }
}
