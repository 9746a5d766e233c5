// B-rep files: the dump file against a byte image laid out by hand, its round trip and hostile files;
// STL and VRML output.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "support/FileSizeCap.h"
#include "tests/cutsolid/collision/alloc_failure.h"

namespace {

using breptest::Solid;
using breptest::TempFolder;
using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, so a missing file shows up as a failed
// comparison and not as an exception.
Bytes ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates whatever the file held. The stream is a temporary that closes at the end of
// the statement, so the bytes are on file before the next line reads them.
void WriteBytes(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Copies v in the machine's byte order to an offset that need not be aligned. T is named at the
// call to fix the width written; the caller must keep offset + sizeof v inside b, as nothing
// checks it.
template <class T> void At(Bytes& b, size_t offset, T v) {
    std::memcpy(b.data() + offset, &v, sizeof v);
}

// A small solid whose every field has a value of its own: two facets, one edge, three vertices, with
// capacities beyond the counts.
void MakeFieldSolid(tagBreps* b) {
    // Values go mainly into the last record of each table, so a wrong record size would shift them
    // in the dump. A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_GE(brADDfacet(b, 2), 0);
    ASSERT_GE(brADDwel(b, 1), 0);
    ASSERT_GE(brADDvrtx(b, 3), 0);
    b->color = 9;
    b->minmax = {-1, -2, -3, 4, 5, 6};
    b->sav_fcnt = 0;
    tagBrepFacets& f = b->ftbl[1];
    f.vnrm[0] = {1, -2, 3, 7};
    f.vnrm[2] = {-127, 0, 127, 0};
    f.vrtx[0] = 2;
    f.vrtx[1] = 1;
    f.vrtx[2] = 0;
    f.wel[1] = 0;
    // Eight different bytes reveal a swapped order or a narrowed field; the negative stat and the
    // mark with its top bit set do the same for the 16-bit fields.
    f.fattr = 0x0102030405060708;
    f.stat = -3;
    f.mark = 0x8001;
    f.minmax = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
    f.nrm = {0.25, -0.5, 0.75};
    tagBrepWels& w = b->wtbl[0];
    w.vrtx[0] = 1;
    w.vrtx[1] = 2;
    w.wel[0] = 0;
    w.facet[1] = 1;
    w.attr = 77;
    w.stat = 5;
    w.mark = 1;
    w.minmax = {-9, -8, -7, 7, 8, 9};
    tagBrepVrtxs& v = b->vtbl[2];
    v.pos = {1.25, -2.5, 1e10};
    v.attr = -4;
    v.stat = 6;
    v.mark = 3;
}

TEST(BrepFile, DumpMatchesTheByteImage) {
    Solid b;
    MakeFieldSolid(b);
    TempFolder dir;
    ASSERT_EQ(slOutputBrep(dir.Path("a.brp").c_str(), b, L"Stock 12345678901234"), 0);
    const Bytes got = ReadBytes(dir.File("a.brp"));
    // The tables are written at full capacity, not at their counts of 2, 1 and 3, so the file
    // takes 256 + 128000 + 80000 + 32000 = 240256 bytes.
    const size_t fsize = 1000, wsize = 1000, vsize = 1000;
    Bytes want(256 + fsize * 128 + wsize * 80 + vsize * 32, 0);
    // The title given has 20 characters and the file keeps 16 of them, in two-byte units. Copying
    // 32 bytes leaves out the terminator of this literal.
    const char16_t title[] = u"Stock 1234567890";
    std::memcpy(want.data(), title, 32);
    // Four sizes follow the title: those of the head, a facet, an edge and a vertex record. The
    // head starts at 48, and 48 + 208 = 256 is where the facet table begins.
    At<int32_t>(want, 32, 208);
    At<int32_t>(want, 36, 128);
    At<int32_t>(want, 40, 80);
    At<int32_t>(want, 44, 32);
    const size_t h = 48;
    At<int32_t>(want, h + 0, 9);
    // Facets, edges and vertices in that order, first the three counts, then the three capacities.
    const int32_t counts[6] = {2, 1, 3, 1000, 1000, 1000};
    for (int i = 0; i < 6; ++i)
        At<int32_t>(want, h + 32 + 4 * static_cast<size_t>(i), counts[i]);
    const double box[6] = {-1, -2, -3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        At<double>(want, h + 56 + 8 * static_cast<size_t>(i), box[i]);
    // Facet 1 starts one record into the table, at byte 384. Facet 0 was never filled in and is
    // expected to be zero.
    const size_t f1 = 256 + 128;
    // Three corners of four signed bytes each. The middle corner was not set and stays zero.
    const signed char nrm[12] = {1, -2, 3, 7, 0, 0, 0, 0, -127, 0, 127, 0};
    std::memcpy(want.data() + f1, nrm, 12);
    At<int32_t>(want, f1 + 12, 2);
    At<int32_t>(want, f1 + 16, 1);
    At<int32_t>(want, f1 + 28, 0);
    At<int64_t>(want, f1 + 40, 0x0102030405060708);
    At<int16_t>(want, f1 + 48, -3);
    At<uint16_t>(want, f1 + 50, 0x8001);
    // The six box values and the normal are nine doubles, which fill the record exactly: 56 + 72 =
    // 128.
    const double fbox[9] = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 0.25, -0.5, 0.75};
    for (int i = 0; i < 9; ++i)
        At<double>(want, f1 + 56 + 8 * static_cast<size_t>(i), fbox[i]);
    const size_t w0 = 256 + fsize * 128;
    At<int32_t>(want, w0 + 0, 1);
    At<int32_t>(want, w0 + 4, 2);
    At<int32_t>(want, w0 + 20, 1);
    At<int32_t>(want, w0 + 24, 77);
    At<int16_t>(want, w0 + 28, 5);
    At<uint16_t>(want, w0 + 30, 1);
    const double wbox[6] = {-9, -8, -7, 7, 8, 9};
    for (int i = 0; i < 6; ++i)
        At<double>(want, w0 + 32 + 8 * static_cast<size_t>(i), wbox[i]);
    // Vertex 2 lies behind both full tables: 128256 + 80000 + 64 = 208320.
    const size_t v2 = w0 + wsize * 80 + 2 * 32;
    At<double>(want, v2, 1.25);
    At<double>(want, v2 + 8, -2.5);
    At<double>(want, v2 + 16, 1e10);
    At<int32_t>(want, v2 + 24, -4);
    At<int16_t>(want, v2 + 28, 6);
    At<uint16_t>(want, v2 + 30, 3);
    // The sizes must match before the byte loop, which reads both vectors with one index.
    ASSERT_EQ(got.size(), want.size());
    // Unused words and the table addresses may hold anything.
    auto ignored = [&](size_t i) {
        if (i >= h + 4 && i < h + 32) return true;
        if (i >= h + 108 && i < h + 136) return true;
        if (i >= 256 && i < w0) {
            // The offset inside the record is what counts, so the two four-byte gaps are skipped
            // in each facet record, used or spare.
            const size_t r = (i - 256) % 128;
            return (r >= 36 && r < 40) || (r >= 52 && r < 56);
        }
        // Edge and vertex records have no gaps, so from w0 on each byte is compared.
        return false;
    };
    for (size_t i = 0; i < want.size(); ++i)
        if (!ignored(i)) {
            ASSERT_EQ(got[i], want[i]) << "byte " << i;
        }
}

TEST(BrepFile, DumpReadsBackTheTablesWithoutColourOrSaveArea) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 3, 4, 5, {1, 1, 1}), 0);
    // The solid gets a save area first; otherwise finding none after reading would prove nothing.
    ASSERT_EQ(slSaveBrep(b), 0);
    TempFolder dir;
    const std::wstring path = dir.Path("box.brp");
    ASSERT_EQ(slOutputBrep(path.c_str(), b, nullptr), 0);
    Solid back;
    wchar_t title[16] = {};
    ASSERT_EQ(slInputBrep(path.c_str(), back, title), 0);
    // The title buffer has no room for a terminator, so the length is given. A null title is
    // stored as 16 blanks.
    EXPECT_EQ(std::wstring(title, 16), std::wstring(16, L' '));
    EXPECT_EQ(back->fcnt, b->fcnt);
    EXPECT_EQ(back->wsize, b->wsize);
    EXPECT_EQ(back->vsize, b->vsize);
    EXPECT_EQ(std::memcmp(&back->minmax, &b->minmax, sizeof b->minmax), 0);
    // The comparison runs over the capacity, so the spare records behind the counts must come back
    // too.
    EXPECT_EQ(std::memcmp(back->ftbl, b->ftbl, sizeof(tagBrepFacets) * static_cast<size_t>(b->fsize)), 0);
    EXPECT_EQ(std::memcmp(back->wtbl, b->wtbl, sizeof(tagBrepWels) * static_cast<size_t>(b->wsize)), 0);
    EXPECT_EQ(std::memcmp(back->vtbl, b->vtbl, sizeof(tagBrepVrtxs) * static_cast<size_t>(b->vsize)), 0);
    // The dump does hold the colour in the first word of the head, but reading leaves it at 0.
    EXPECT_EQ(back->color, 0);
    EXPECT_EQ(back->sav_ftbl, nullptr);
    EXPECT_EQ(back->sav_fcnt, 0);
    EXPECT_EQ(brCHECKtopology(back), nullptr);
    // An empty solid still writes its whole facet capacity.
    Solid empty;
    // Adding no facets still sets up a table of 1000. The other two tables have no capacity and
    // add nothing to the file.
    ASSERT_GE(brADDfacet(empty, 0), 0);
    ASSERT_EQ(slOutputBrep(path.c_str(), empty, L"short"), 0);
    EXPECT_EQ(std::filesystem::file_size(dir.File("box.brp")), 256u + 1000u * 128u + 0u);
    // back still holds the box with its capacity of 1016; the 1000 found afterwards shows that
    // reading replaced it.
    ASSERT_EQ(slInputBrep(path.c_str(), back, title), 0);
    // A short title is filled up with zeros, not with the blanks of a null title.
    EXPECT_EQ(std::wstring(title, 5), L"short");
    EXPECT_EQ(title[5], L'\0');
    EXPECT_EQ(back->fsize, 1000);
}

TEST(BrepFile, HostileDumpsAreRefusedWithTheirCodes) {
    Solid box;
    ASSERT_EQ(slBuildBrepBox(box, 1, 1, 1, 1, {0, 0, 0}), 0);
    TempFolder dir;
    ASSERT_EQ(slOutputBrep(dir.Path("good.brp").c_str(), box, L"good good good g"), 0);
    const Bytes good = ReadBytes(dir.File("good.brp"));
    // The cuts fall in different blocks: 20 in the title (0 to 31), 42 in the sizes (32 to 47),
    // 200 in the head (48 to 255) and f0 + 500 in the facet table. The box has 16 facets and 10
    // vertices, so indices 16 and 10 are the first ones out of range.
    const size_t h = 48, f0 = 256;
    struct Case {
        const char* name;
        size_t cut; // file length kept, 0 for all
        size_t at;  // patched 32-bit word, 0 for none
        int32_t value;
        long code;
    } cases[] = {
        {"title only", 20, 0, 0, -9},
        {"sizes cut", 42, 0, 0, -9},
        {"second size wrong", 0, 36, 127, -10},
        {"head cut", 200, 0, 0, -9},
        {"facet table cut", f0 + 500, 0, 0, -9},
        {"vertex table cut", 0, 0, 0, -9},
        {"capacity beyond the file", 0, h + 44, 0x7fffffff, -9},
        {"count beyond capacity", 0, h + 36, 5000, -201},
        {"negative count", 0, h + 40, -1, -201},
        {"vertex index beyond the count", 0, f0 + 12, 10, -202},
        {"edge index negative", 0, f0 + 24, -1, -202},
        {"edge facet beyond the count", 0, f0 + 1016 * 128 + 16, 16, -202},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        if (c.cut) b.resize(c.cut);
        // This cut depends on the length of the file, which the table cannot state, so it is made
        // here: a single missing byte is enough for -9.
        if (std::string(c.name) == "vertex table cut") b.resize(b.size() - 1);
        // Rows that shorten the file have no patch, so the write stays inside the bytes that are
        // left.
        if (c.at) At<int32_t>(b, c.at, c.value);
        WriteBytes(dir.File("bad.brp"), b);
        Solid s;
        EXPECT_EQ(slInputBrep(dir.Path("bad.brp").c_str(), s, nullptr), c.code) << c.name;
        if (c.code != -10 && c.cut == 0) {
            EXPECT_EQ(s->fcnt, 0) << c.name;
        }
    }
    Solid s;
    EXPECT_EQ(slInputBrep(dir.Path("missing.brp").c_str(), s, nullptr), -5);
    EXPECT_EQ(slInputBrep(dir.Path("").c_str(), s, nullptr), -5);
    // A target that cannot be opened for writing gives -7, where one that cannot be opened for
    // reading gives -5.
    EXPECT_EQ(slOutputBrep(dir.Path("no/such/folder.brp").c_str(), box, nullptr), -7);
}

// The measures and writers read every record below the counts, so a record out of use (in-use bit
// clear) that names a record beyond the tables must be refused as well.
TEST(BrepFile, RecordsOutOfUseWithIndicesBeyondTheTablesAreRefused) {
    Solid box;
    ASSERT_EQ(slBuildBrepBox(box, 1, 1, 1, 1, {0, 0, 0}), 0);
    TempFolder dir;
    ASSERT_EQ(slOutputBrep(dir.Path("good.brp").c_str(), box, nullptr), 0);
    const Bytes good = ReadBytes(dir.File("good.brp"));
    // The box's facet capacity is 1016, so the edges start at 256 + 1016 * 128 = 130304. Facet 3
    // is at 640 and edge 5 at 130704; their mark words lie 50 and 30 bytes into the record.
    const size_t f0 = 256, w0 = f0 + 1016 * 128, f3 = f0 + 3 * 128, w5 = w0 + 5 * 80;
    struct Case {
        const char* name;
        size_t mark;  // the record's mark word, cleared
        size_t index; // the patched index
        int32_t value;
    } cases[] = {
        {"facet vertex", f3 + 50, f3 + 12 + 4, 10},
        {"facet vertex huge", f3 + 50, f3 + 12, 0x40000000},
        {"facet edge", f3 + 50, f3 + 24 + 8, 24},
        {"edge vertex", w5 + 30, w5 + 4, -7},
        {"edge successor", w5 + 30, w5 + 8, 1000},
        {"edge facet", w5 + 30, w5 + 16 + 4, 16},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        At<uint16_t>(b, c.mark, 0);
        At<int32_t>(b, c.index, c.value);
        WriteBytes(dir.File("bad.brp"), b);
        Solid s;
        EXPECT_EQ(slInputBrep(dir.Path("bad.brp").c_str(), s, nullptr), -202) << c.name;
        EXPECT_EQ(s->fcnt, 0) << c.name;
        // The refused solid is empty and can still be measured, giving a volume of 0.
        EXPECT_EQ(slVolumeBrep(s), 0) << c.name;
    }
    // A record out of use whose indices stay inside the tables is read as written.
    Bytes b = good;
    At<uint16_t>(b, f3 + 50, 0);
    WriteBytes(dir.File("unused.brp"), b);
    Solid s;
    ASSERT_EQ(slInputBrep(dir.Path("unused.brp").c_str(), s, nullptr), 0);
    EXPECT_EQ(s->ftbl[3].mark, 0);
    // Facet 3 is out of use but still counts towards the volume, which stays 1 for the unit box.
    EXPECT_NEAR(slVolumeBrep(s), 1, 1e-12);
}

TEST(BrepFile, StlHoldsEveryFacetWithItsUnitNormal) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
    TempFolder dir;
    ASSERT_EQ(slOutputStlBrep(dir.Path("box.stl").c_str(), 0, b), 0);
    const Bytes bin = ReadBytes(dir.File("box.stl"));
    // A binary STL file has an 80-byte header, a 4-byte count and 50 bytes per facet: 84 + 16 * 50
    // = 884.
    ASSERT_EQ(bin.size(), 84u + 16u * 50u);
    uint32_t count;
    std::memcpy(&count, bin.data() + 80, 4);
    EXPECT_EQ(count, 16u);
    // Facet 0 lies on the +X face: normal (1, 0, 0), then its corners 0, 2, 1.
    float t[12];
    // The twelve floats are the normal in t[0] to t[2], then x, y and z of each corner. So t[3] =
    // 1 puts the first corner on the face at x = 2 / 2, and t[7] and t[8] are y and z of the
    // second.
    std::memcpy(t, bin.data() + 84, sizeof t);
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[1], 0.0f);
    EXPECT_EQ(t[3], 1.0f);
    EXPECT_EQ(t[4], 0.0f);
    EXPECT_EQ(t[7], 1.0f);
    EXPECT_EQ(t[8], -1.0f);
    EXPECT_EQ(t[10], 1.0f);
    ASSERT_EQ(slOutputStlBrep(dir.Path("box.txt").c_str(), 1, b), 0);
    Solid back;
    // The text form is checked by reading it back: the volume of 2 * 2 * 2 = 8 comes out right
    // only if the corners and their order survive.
    ASSERT_EQ(slBuildBrepStl(back, dir.Path("box.txt").c_str(), 1, {0, 0, 0}), 0);
    EXPECT_NEAR(slVolumeBrep(back), 8, 1e-9);
    EXPECT_EQ(slOutputStlBrep(nullptr, 0, b), -1);
    EXPECT_EQ(slOutputStlBrep(dir.Path("box.stl").c_str(), 0, nullptr), -1);
    EXPECT_EQ(slOutputStlBrep(dir.Path("no/such.stl").c_str(), 0, b), -7);
}

// A write that fails part-way (a disk that fills up) keeps the file the target held before.
TEST(BrepFile, FailedWritesKeepTheFormerFile) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
    TempFolder dir;
    const Bytes former = {'o', 'l', 'd', '\n'};
    struct Case {
        const char* name;
        // Lambdas without captures convert to this pointer type, which gives writers with
        // different parameters one signature.
        long (*write)(const wchar_t*, const tagBreps*);
    } cases[] = {
        {"dump", [](const wchar_t* p, const tagBreps* s) { return slOutputBrep(p, s, nullptr); }},
        {"binary STL", [](const wchar_t* p, const tagBreps* s) { return slOutputStlBrep(p, 0, s); }},
        {"ASCII STL", [](const wchar_t* p, const tagBreps* s) { return slOutputStlBrep(p, 1, s); }},
        {"VRML", [](const wchar_t* p, const tagBreps* s) { return slOutputVRMLBrep(p, 0, s); }},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File("target"), former);
        {
            // The cap lives only in this inner block. The second write, after the block, runs
            // without it and must succeed.
            const testsupport::FileSizeCap cap(200);
            ASSERT_TRUE(cap.Capped());
            EXPECT_EQ(c.write(dir.Path("target").c_str(), b), -8) << c.name;
        }
        EXPECT_EQ(ReadBytes(dir.File("target")), former) << c.name;
        EXPECT_EQ(c.write(dir.Path("target").c_str(), b), 0) << c.name;
        // Each full output is larger than the cap of 200 bytes, so the failure above did strike in
        // the middle of the data.
        EXPECT_GT(ReadBytes(dir.File("target")).size(), 200u) << c.name;
    }
}

// Each allocation of each writer fails in turn: nothing is thrown out of it, a failure leaves the former
// file, and a success writes the whole file.
TEST(BrepFile, WritersOutOfMemoryKeepTheFormerFile) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
    TempFolder dir;
    const Bytes former = {'o', 'l', 'd', '\n'};
    struct Case {
        const char* name;
        long (*write)(const wchar_t*, const tagBreps*);
    } cases[] = {
        {"dump", [](const wchar_t* p, const tagBreps* s) { return slOutputBrep(p, s, nullptr); }},
        {"binary STL", [](const wchar_t* p, const tagBreps* s) { return slOutputStlBrep(p, 0, s); }},
        {"VRML", [](const wchar_t* p, const tagBreps* s) { return slOutputVRMLBrep(p, 0, s); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.write(dir.Path("whole").c_str(), b), 0) << c.name;
        const Bytes whole = ReadBytes(dir.File("whole"));
        int failed = 0;
        // The path is built before failures are armed, so that its own allocation is not the one
        // that fails.
        const std::wstring target = dir.Path("target");
        // skip is the number of allocations let through before one fails. It grows by one per
        // round until the writer finishes with no failure; 1000 only bounds the loop.
        for (long skip = 0; skip < 1000; ++skip) {
            WriteBytes(dir.File("target"), former);
            long rc = 1;
            bool thrown = false;
            allocfail::FailAnyOnThisThreadAfter(skip);
            try {
                rc = c.write(target.c_str(), b);
            } catch (...) {
                thrown = true;
            }
            // Failures are switched off before the checks, since the test macros and ReadBytes
            // allocate as well. The result tells whether the armed failure was never reached.
            const bool unfailed = allocfail::CancelOnThisThread();
            EXPECT_FALSE(thrown) << c.name << " allocation " << skip;
            if (unfailed) break; // no allocation was left to fail
            ++failed;
            // A writer may get over a failed allocation and still report success, but then its
            // file must equal the reference written at the start.
            if (rc == 0)
                EXPECT_EQ(ReadBytes(dir.File("target")), whole) << c.name << " allocation " << skip;
            else
                EXPECT_EQ(ReadBytes(dir.File("target")), former) << c.name << " allocation " << skip << " rc " << rc;
        }
        // Without at least one failure the loop would have tested nothing.
        EXPECT_GT(failed, 0) << c.name;
    }
}

TEST(BrepFile, VrmlTextImage) {
    Solid b;
    ASSERT_GE(brADDvrtx(b, 3), 0);
    ASSERT_GE(brADDfacet(b, 2), 0);
    b->vtbl[0].pos = {0, 0, 0};
    b->vtbl[1].pos = {1.5, -2, 0.1};
    b->vtbl[2].pos = {0, 1, 1234.5};
    b->ftbl[0].vrtx[0] = 0;
    b->ftbl[0].vrtx[1] = 1;
    b->ftbl[0].vrtx[2] = 2;
    // Normal bytes are divided by 127 in the text: 127 becomes 1, -127 becomes -1 and 64 becomes
    // 0.503937. The fourth byte does not appear.
    b->ftbl[0].vnrm[0] = {127, 0, 0, 5};
    b->ftbl[1].vrtx[0] = 2;
    b->ftbl[1].vrtx[1] = 1;
    b->ftbl[1].vrtx[2] = 0;
    // Normals are listed per facet corner, 2 * 3 = 6 in all, so this one is entry 5. Corners left
    // unset are written as zero vectors to keep the numbering.
    b->ftbl[1].vnrm[2] = {0, -127, 64, 0};
    TempFolder dir;
    ASSERT_EQ(slOutputVRMLBrep(dir.Path("s.wrl").c_str(), 0, b), 0);
    std::ifstream in(dir.File("s.wrl"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string want = "#VRML V1.0 ascii\n"
                             "Separator {\n"
                             "    Material { diffuseColor 0.997055 0.725272 0.928663 }\n"
                             "    NormalBinding { value PER_VERTEX_INDEXED }\n"
                             "    Coordinate3 {\n"
                             "        point [\n"
                             "               0.000000 0.000000 0.000000 \n"
                             "               1.500000 -2.000000 0.100000 \n"
                             "               0.000000 1.000000 1234.500000 \n"
                             "              ]\n"
                             "    }\n"
                             "    Normal {\n"
                             "        vector [\n"
                             "               1.000000 0.000000 0.000000 \n"
                             "               0.000000 0.000000 0.000000 \n"
                             "               0.000000 0.000000 0.000000 \n"
                             "               0.000000 0.000000 0.000000 \n"
                             "               0.000000 0.000000 0.000000 \n"
                             "               0.000000 -1.000000 0.503937 \n"
                             "               ]\n"
                             "    }\n"
                             "    IndexedFaceSet {\n"
                             "        coordIndex [\n"
                             "                   0, 1, 2, -1,\n"
                             "                   2, 1, 0, -1,\n"
                             "                   ]\n"
                             "        normalIndex [\n"
                             "                    0, 1, 2, -1,\n"
                             "                    3, 4, 5, -1,\n"
                             "                    ]\n"
                             "    }\n"
                             "}\n";
    EXPECT_EQ(text, want);
    EXPECT_EQ(slOutputVRMLBrep(nullptr, 0, b), -1);
    // The folder does not exist either, yet the null solid gives -1: arguments are checked before
    // the file is opened.
    EXPECT_EQ(slOutputVRMLBrep(dir.Path("x/s.wrl").c_str(), 0, nullptr), -1);
    EXPECT_EQ(slOutputVRMLBrep(dir.Path("x/s.wrl").c_str(), 0, b), -7);
}

} // namespace
