// FCT facet files and the debug dumps.
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <string>

#include "cutsolid/facets/meshcheck.h"
#include "cutsolid/facets/tempfiles.h"

namespace {

// One well-formed triangle that the error cases reuse and damage. Each normal line holds three
// components in byte scale, where 127 stands for 1, and then the colour.
const std::string kBlock =
    "loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nnormal 0 0 127 5\nnormal 0 0 -127 5\n"
    "normal 0 0 129 5\nendloop\n";

// The text with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A non-fatal check, because the fatal ones cannot be used in a function that returns a value.
    // If the pattern is missing, the test is marked as failed and the text comes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

long Read(const tempfiles::Folder& dir, SLfacet* mesh, const std::string& text, qxpos origin = {0, 0, 0}) {
    // The path is a non-const local because the reader is handed its buffer through data(), not a
    // constant string.
    std::wstring path = dir.Write("in.fct", text);
    return slBuildFacetFCT(mesh, path.data(), origin);
}

TEST(FctReader, OneBlockGivesOneTriangleAtTheOrigin) {
    tempfiles::Folder dir;
    SLfacet* mesh = slCreateFacet();
    // A comment longer than a line is cut harmlessly.
    ASSERT_EQ(Read(dir, mesh, "# a comment" + std::string(300, '.') + "\n\n" + kBlock, {10, 0, 0}), 0);
    ASSERT_EQ(slCountFacet(mesh), 1);
    const tagfacetlist* t = mesh->head;
    // The origin is added to each vertex as it is read: 0 + 10 and 1 + 10.
    EXPECT_EQ(t->vtx[0].x, 10.0);
    EXPECT_EQ(t->vtx[1].x, 11.0);
    EXPECT_EQ(t->vtx[2].y, 1.0);
    EXPECT_EQ(t->pack[0].nz, 127);
    EXPECT_EQ(t->pack[1].nz, -127);
    EXPECT_EQ(t->pack[2].nz, -127); // 129 is the byte -127
    EXPECT_EQ(t->pack[0].color, 5);
    // Reading also sets the mesh's box, padded by 0.01: 10 - 0.01 = 9.99.
    EXPECT_NEAR(mesh->min.x, 9.99, 1e-12);
    slDestroyFacet(mesh);
}

struct BadCase {
    const char* name;
    std::string text;
    int kept; // triangles left from before the error
};

class FctReaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(FctReaderErrors, FormatErrorsEndTheReadWithMinusOne) {
    tempfiles::Folder dir;
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(Read(dir, mesh, GetParam().text), -1);
    // An error does not roll the mesh back. Triangles finished before the bad line stay in it,
    // while the block in progress adds none.
    EXPECT_EQ(slCountFacet(mesh), GetParam().kept);
    slDestroyFacet(mesh);
}

// A count of 1 belongs to the texts that put a whole good block before the fault. In
// endsBeforeEndloop the second block loses its last 8 characters, which are "endloop" and its line
// break, so it never closes and is not counted.
INSTANTIATE_TEST_SUITE_P(
    Files, FctReaderErrors,
    ::testing::Values(
        BadCase{"fourthVertex", "loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 1 1 0\n", 0},
        BadCase{"mixedCaseKeyword", "Loop\n", 0}, BadCase{"setDumpCountLine", "facetcnt 1\n" + kBlock, 0},
        BadCase{"shortBlockAfterAGoodOne", kBlock + "loop\nvertex 5 5 5\nnormal 0 0 127 1\nendloop\n", 1},
        BadCase{"blockWithoutNormals", "loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n", 0},
        BadCase{"vertexTooShort", "loop\nvertex 0 0\n", 0},
        // Numbers too large for a double scan as infinite, a zero with such an exponent as NaN.
        BadCase{"infiniteVertex", kBlock + "loop\nvertex 1e999 0 0\n", 1},
        BadCase{"notANumberVertex", "loop\nvertex 0 0e999 0\n", 0},
        // A value with a tail was read as far as it went (1,5 as 1), one that is no number as 0.
        BadCase{"decimalCommaVertex", kBlock + Replaced(kBlock, "vertex 1 0 0", "vertex 1,5 0 0"), 1},
        BadCase{"wordForVertexValue", Replaced(kBlock, "vertex 0 1 0", "vertex 0 one 0"), 0},
        BadCase{"normalWithTail", Replaced(kBlock, "normal 0 0 -127 5", "normal 0 0 -127x 5"), 0},
        BadCase{"colourWithTail", Replaced(kBlock, "normal 0 0 -127 5", "normal 0 0 -127 5.5"), 0},
        // "%lf" of 1e250 runs past the 256 characters of a line: cut, it would read as 1e229.
        BadCase{"numberCutByTheLineLength", "loop\nvertex 0 0 1" + std::string(250, '0') + ".000000\n", 0},
        // A file that ends inside a block was cut short: its last triangle is missing, not done.
        BadCase{"endsBeforeEndloop", kBlock + kBlock.substr(0, kBlock.size() - 8), 1},
        BadCase{"endsAfterLoop", kBlock + "loop\n", 1},
        BadCase{"valuesWithoutLoop", "vertex 0 0 0\nnormal 0 0 127 5\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FctReader, MissingArgumentsAndFiles) {
    tempfiles::Folder dir;
    SLfacet* mesh = slCreateFacet();
    // A null path and a file that does not exist give the same code, -5.
    EXPECT_EQ(slBuildFacetFCT(mesh, nullptr, {0, 0, 0}), -5);
    std::wstring missing = dir.Path("missing.fct");
    EXPECT_EQ(slBuildFacetFCT(mesh, missing.data(), {0, 0, 0}), -5);
    // The file is missing here too, but the null mesh decides the code.
    EXPECT_EQ(slBuildFacetFCT(nullptr, missing.data(), {0, 0, 0}), -626);
    // An empty file is no error: the read succeeds and the mesh stays without triangles.
    EXPECT_EQ(Read(dir, mesh, ""), 0);
    EXPECT_EQ(mesh->head, nullptr);
    slDestroyFacet(mesh);
}

TEST(FctDump, MeshDumpReadsBackReversedWithinOneNormalStep) {
    tempfiles::Folder dir;
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0.125, -2, 3}, {1.5, 2.25, 4}, false, 200);
    slChangeColorFacetList(mesh->head, 17);
    const std::wstring path = dir.Path("mesh.fct");
    // The second argument switches the dump on. With 0 the call gives -1 and does not even create
    // the file.
    EXPECT_EQ(slOutputDbgSLfacet(path.c_str(), 0, mesh), -1);
    EXPECT_FALSE(dir.Exists("mesh.fct"));
    ASSERT_EQ(slOutputDbgSLfacet(path.c_str(), 1, mesh), 0);
    // The first 36 characters reach into the third coordinate of the head triangle's first vertex,
    // which fixes the keywords, the six decimals and the dump's start at the list head.
    EXPECT_EQ(dir.Read("mesh.fct").substr(0, 36), "loop\nvertex 1.500000 -2.000000 3.000");
    SLfacet* back = slCreateFacet();
    // A writable copy, since data() on the const path would give a pointer to const.
    std::wstring p = path;
    ASSERT_EQ(slBuildFacetFCT(back, p.data(), {0, 0, 0}), 0);
    const auto a = meshcheck::Triangles(mesh);
    const auto b = meshcheck::Triangles(back);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const auto& x = a[i];
        // The dump goes from head to tail and the reader adds each triangle at the front, so the
        // order turns round: a[0] is compared with b[11], a[11] with b[0].
        const auto& y = b[b.size() - 1 - i];
        EXPECT_EQ(x.colour, y.colour);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(x.v[k].x, y.v[k].x, 1e-6);
            EXPECT_NEAR(x.v[k].z, y.v[k].z, 1e-6);
            // Normals pass through whole bytes, so they may be off by one step of 1/127, about
            // 0.008. The coordinates have few enough decimals to survive the text form.
            EXPECT_NEAR(x.n[k].z, y.n[k].z, 1.0 / 127 + 1e-9);
        }
    }
    EXPECT_TRUE(meshcheck::IsClosed(b));
    slDestroyFacet(back);

    qxpos v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    qxpos n{0, 0, 1};
    slAddFacet(mesh, v, &n, 4, 0, 0);
    // The four-cornered facet makes the dump fail with -628: this format holds triangles, so
    // polygons have to go through slTessFacet first.
    EXPECT_EQ(slOutputDbgSLfacet(path.c_str(), 1, mesh), -628);
    EXPECT_EQ(slOutputDbgSLfacet(nullptr, 1, mesh), -626);
    // The folder does not exist either, but a null mesh is reported as -626 rather than as a file
    // that cannot be opened.
    EXPECT_EQ(slOutputDbgSLfacet(dir.Path("no/dir/x").c_str(), 1, nullptr), -626);
    slDestroyFacet(mesh);
}

TEST(FctDump, SetDumpStartsWithItsCountAndIsRefusedByTheReader) {
    tempfiles::Folder dir;
    tagfacets* set = slCreateFacets(1);
    qxpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    qxpos n{0, 0, 1};
    // Colour 200 does not fit a signed byte and is written as 200 - 256 = -56.
    slInputFposAryFacets(set, 0, v, &n, 200, 0);
    const std::wstring path = dir.Path("set.fct");
    ASSERT_EQ(slOutputDbgSLfacets(path.c_str(), 1, set), 0);
    // The whole text is compared, since a set's dump differs from a mesh's: it opens with the
    // number of facets and writes the normals as fractions, 1.000000 where the block format has
    // 127.
    EXPECT_EQ(dir.Read("set.fct"),
              "facetcnt 1\nloop\nvertex 0.000000 0.000000 0.000000\nvertex 1.000000 0.000000 0.000000\n"
              "vertex 0.000000 1.000000 0.000000\nnormal 0.000000 0.000000 1.000000 -56\n"
              "normal 0.000000 0.000000 1.000000 -56\nnormal 0.000000 0.000000 1.000000 -56\nendloop\n");
    SLfacet* mesh = slCreateFacet();
    std::wstring p = path;
    // The reader stops at the count line, which is no keyword it knows, so a set's normals are
    // never taken for byte values.
    EXPECT_EQ(slBuildFacetFCT(mesh, p.data(), {0, 0, 0}), -1);
    EXPECT_EQ(slOutputDbgSLfacets(path.c_str(), 0, set), -1);
    // With a valid set, a path that cannot be opened has its own code, -7, distinct from the -1 of
    // a dump that is switched off.
    EXPECT_EQ(slOutputDbgSLfacets(dir.Path("no/dir/x").c_str(), 1, set), -7);
    slDestroyFacet(mesh);
    slDestroyFacets(set);
}

} // namespace
