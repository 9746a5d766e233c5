// Work-holding definitions: new IDs, the stock chain's groups on put and erase, copies, and the
// work-jig file against a byte image, its read errors and its bounds.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cutsolid/slfacets.h"
#include "toolform/qxlworkjig.h"
#include "support/WholeFile.h"

namespace {

struct WorkJigFixture : ::testing::Test {
    tagWorkJig* w = qxlCreateWorkJig();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("workjig_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override {
        qxlDestroyWorkJig(w);
        std::filesystem::remove_all(dir);
    }
    std::wstring Write(const std::string& bytes) {
        const std::filesystem::path p = dir / "in.cwj";
        std::ofstream(p, std::ios::binary) << bytes;
        return p.wstring();
    }
    std::string Read(const std::wstring& path) {
        return testsupport::ReadWholeFile(path);
    }
    static tagCwjDef Def(const wchar_t* id, uint32_t code) {
        tagCwjDef d{};
        std::wcscpy(d.id, id);
        std::wcscpy(d.name, id);
        d.code = code;
        return d;
    }
    static std::wstring Ids(const tagCwjDef* d) {
        std::wstring ids;
        for (; d != nullptr; d = d->next)
            ids += std::wstring(d->id) + L",";
        return ids;
    }
};

TEST_F(WorkJigFixture, NewIdIsTheSmallestNumberNoIdReadsAs) {
    const struct {
        std::vector<const wchar_t*> ids;
        long size;
        const wchar_t* expected;
    } cases[] = {
        {{}, 16, L"0001"},
        {{L"0001", L"0003"}, 16, L"0002"},
        {{L"1", L"0002"}, 16, L"0003"},
        {{L"0002", L"0001", L"A7"}, 16, L"0003"},
        {{}, 3, L"00"}, // cut to the buffer
    };
    for (const auto& c : cases) {
        tagWorkJig* jig = qxlCreateWorkJig();
        for (const wchar_t* id : c.ids) {
            const tagCwjDef d = Def(id, 0x4102);
            qxlPutChuck(jig, &d);
        }
        wchar_t buffer[16] = L"\n";
        EXPECT_EQ(qxlGetChuck(jig, buffer, c.size), nullptr);
        EXPECT_STREQ(buffer, c.expected);
        qxlDestroyWorkJig(jig);
    }
    const tagCwjDef d = Def(L"0007", 0x6180);
    qxlPutJig(w, &d);
    wchar_t id[] = L"0007";
    ASSERT_NE(qxlGetJig(w, id, 5), nullptr);
    EXPECT_EQ(qxlGetJig(w, id, 5)->code, 0x6180u);
}

TEST_F(WorkJigFixture, GroupsJoinTheRunAtTheHeadAndEraseWithTheirFollowers) {
    const uint32_t g1 = 0x10000 | 0x2202;
    for (const wchar_t* id : {L"a", L"b", L"c"}) {
        const tagCwjDef d = Def(id, g1);
        qxlPutStock(w, &d);
    }
    EXPECT_EQ(Ids(w->stocks), L"a,b,c,");
    const tagCwjDef loose = Def(L"x", 0x2103);
    qxlPutStock(w, &loose);
    const tagCwjDef d = Def(L"d", g1);
    qxlPutStock(w, &d); // the head is no member: a new run starts
    EXPECT_EQ(Ids(w->stocks), L"d,x,a,b,c,");
    wchar_t b[] = L"b";
    ASSERT_EQ(qxlEraseStock(w, qxlGetStock(w, b, 2)), 0);
    EXPECT_EQ(Ids(w->stocks), L"d,x,a,");
    wchar_t a[] = L"a";
    ASSERT_EQ(qxlEraseStock(w, qxlGetStock(w, a, 2)), 0);
    EXPECT_EQ(Ids(w->stocks), L"d,x,");
    tagCwjDef stray = Def(L"s", 0x2103);
    EXPECT_EQ(qxlEraseStock(w, &stray), -1);
    EXPECT_EQ(Ids(w->stocks), L"d,x,");
}

TEST_F(WorkJigFixture, PuttingAMemberOfTheHeadRunFromItsOwnChainEnds) {
    const uint32_t g2 = 0x20000 | 0x2403;
    for (const wchar_t* id : {L"a", L"b"}) {
        const tagCwjDef d = Def(id, g2);
        qxlPutStock(w, &d);
    }
    // "a" brings its follower "b"; both copies join the run after "b".
    ASSERT_NE(qxlPutStock(w, w->stocks), nullptr);
    EXPECT_EQ(Ids(w->stocks), L"a,b,a,b,");
}

TEST_F(WorkJigFixture, CopiesStartWithoutShapesAndDestroyFreesThem) {
    tagCwjDef d = Def(L"j", 0x6180);
    d.shape = slCreateFacet(); // owned by the source only
    tagCwjDef* put = qxlPutJig(w, &d);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->shape, nullptr);
    put->shape = d.shape; // now owned by the work-jig, freed when it goes (leak checker)
    const uint32_t g = 0x30000 | 0x2103;
    tagCwjDef m1 = Def(L"m1", g), m2 = Def(L"m2", g), tail = Def(L"t", 0x2103);
    m1.next = &m2;
    m2.next = &tail;
    tagCwjDef target{};
    ASSERT_EQ(qxlCopyCwjCells(&target, &m1), 0);
    ASSERT_NE(target.next, &m2);
    EXPECT_STREQ(target.next->id, L"m2");
    EXPECT_EQ(target.next->next, &tail); // the last copy keeps its source's link
    delete target.next;
}

// The file of the example: a box, a grouped shaft and an STL jig whose path holds a blank.
const char kImage[] = "STOCK 0001 Block BOX\r\n"
                      "<  100.000 60.000 25.000\r\n"
                      "STOCK 0002 Shaft 1@CYLINDER\r\n"
                      "<  40.000 80.000\r\n"
                      "JIG 0001 Vice STL\r\n"
                      "< C:\\jigs\\my\bvice.stl\r\n";

TEST_F(WorkJigFixture, FileIsWrittenAsItsByteImageAndReadBack) {
    tagCwjDef shaft = Def(L"0002", 0x70000 | 0x2202); // renumbered from 1 in the file
    std::wcscpy(shaft.name, L"Shaft");
    shaft.params[0] = 40, shaft.params[1] = 80;
    tagCwjDef block = Def(L"0001", 0x2103);
    std::wcscpy(block.name, L"Block");
    block.params[0] = 100, block.params[1] = 60, block.params[2] = 25;
    tagCwjDef vice = Def(L"0001", 0x6180);
    std::wcscpy(vice.name, L"Vice");
    std::wcscpy(vice.path, L"C:\\jigs\\my vice.stl");
    tagCwjDef bar = Def(L"0009", 0x3300); // a step bar has no values: not written
    qxlPutStock(w, &shaft);
    qxlPutStock(w, &bar);
    qxlPutStock(w, &block);
    qxlPutJig(w, &vice);
    const std::wstring out = (dir / "out.cwj").wstring();
    ASSERT_EQ(qxlRestoreWorkJig(w, out.c_str()), 0);
    EXPECT_EQ(Read(out), kImage);

    tagWorkJig* back = qxlCreateWorkJig();
    EXPECT_EQ(qxlLoadWorkJig(back, out.c_str()), 65536 + 65536);
    wchar_t id1[] = L"0001", id2[] = L"0002";
    const tagCwjDef* s = qxlGetStock(back, id2, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->code, 0x10000u | 0x2202);
    EXPECT_EQ(s->params[1], 80);
    const tagCwjDef* j = qxlGetJig(back, id1, 5);
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(j->path, L"C:\\jigs\\my vice.stl");
    EXPECT_STREQ(j->name, L"Vice");
    qxlDestroyWorkJig(back);
}

TEST_F(WorkJigFixture, ReadErrorsKeepWhatWasReadBefore) {
    const struct {
        const char* text;
        int result;
        const wchar_t* stocks; // IDs of the stock chain after the read
    } cases[] = {
        {"", 65536, L""},
        {"STOCK 0001 Block\r\nSTOCK 0002 B BOX\r\n<  1 2 3\r\n", 65536, L""},
        {"STOCK 1 a 1@BOX\r\n< 1 2 3\r\nSTOCK 2 b 3@BOX\r\n< 1 2 3\r\n", 65536 + 3 * 65536, L"2,1,"},
        {"STOCK 1 a BOX\r\n< 1 2 3\r\nSTOCK 2 b 2CYLINDER\r\n< 1 2\r\n", -1600, L"1,"},
        {"STOCK 1 a BOX\r\n1 2 3\r\n", -1, L""},
        {"STOCK 1 a PRISM\r\n< 1 2\r\n< 3 4\r\n", 65536, L"1,"},
        {"STOCK 1 a BOX\r\n< 1 2\r\n", -1, L""},
        {"BOARD 1 a BOX\r\n< 1 2 3\r\n", -1600, L""},
        {"JIG 1 a STL\r\n", -1, L""},
        // A value line where a definition line belongs counts its "<" as a token: with three values
        // it names no section, alone it is a line of one token and ends the reading.
        {"STOCK 1 a BOX\r\n< 1 2 3\r\n<  4 5 6\r\nSTOCK 2 b BOX\r\n< 1 2 3\r\n", -1600, L"1,"},
        {"STOCK 1 a BOX\r\n< 1 2 3\r\n<\r\nSTOCK 2 b BOX\r\n< 1 2 3\r\n", 65536, L"1,"},
        // Group numbers whose value would not fit the result.
        {"STOCK 1 a 32766@BOX\r\n< 1 2 3\r\n", 65536 + 32766 * 65536, L"1,"},
        {"STOCK 1 a 32767@BOX\r\n< 1 2 3\r\n", -1600, L""},
        {"STOCK 1 a 99999999999999999999@BOX\r\n< 1 2 3\r\n", -1600, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tagWorkJig* jig = qxlCreateWorkJig();
        EXPECT_EQ(qxlLoadWorkJig(jig, Write(c.text).c_str()), c.result);
        EXPECT_EQ(Ids(jig->stocks), c.stocks);
        qxlDestroyWorkJig(jig);
    }
    EXPECT_EQ(qxlLoadWorkJig(w, (dir / "missing.cwj").wstring().c_str()), -1005);
}

TEST_F(WorkJigFixture, LongPathsAreCutAndLaterDefinitionsReplaceEarlierOnes) {
    const std::string longPath(300, 'p');
    const std::string text = "CHUCK 1 a BAR\r\n< 1 2\r\nCHUCK 1 b BAR\r\n< 3 4\r\nJIG 7 v STL\r\n< " +
                             std::string(250, 'q') + "\r\nSTOCK 123456789012345678 n STL\r\n< " + longPath + "\r\n";
    // The stock's path line is longer than a line of the file: its token is cut with the line.
    EXPECT_EQ(qxlLoadWorkJig(w, Write(text).c_str()), 65536);
    ASSERT_NE(w->chucks, nullptr);
    EXPECT_EQ(w->chucks->next, nullptr);
    EXPECT_STREQ(w->chucks->name, L"b");
    EXPECT_EQ(w->chucks->params[0], 3);
    ASSERT_NE(w->jigs, nullptr);
    EXPECT_EQ(std::wcslen(w->jigs->path), 250u);
    ASSERT_NE(w->stocks, nullptr);
    EXPECT_STREQ(w->stocks->id, L"12345678901234"); // 14 characters kept
    EXPECT_LE(std::wcslen(w->stocks->path), 259u);

    // A definition whose path is longer than the file carries is written cut to 259 characters.
    tagWorkJig* jig = qxlCreateWorkJig();
    tagCwjDef d = Def(L"1", 0x6180);
    std::fill(d.path, d.path + 259, L'r');
    qxlPutJig(jig, &d);
    const std::wstring out = (dir / "long.cwj").wstring();
    ASSERT_EQ(qxlRestoreWorkJig(jig, out.c_str()), 0);
    EXPECT_EQ(Read(out), "JIG 1 1 STL\r\n< " + std::string(259, 'r') + "\r\n");
    qxlDestroyWorkJig(jig);
    EXPECT_EQ(qxlRestoreWorkJig(w, (dir / "no" / "x.cwj").wstring().c_str()), -1004);
}

TEST_F(WorkJigFixture, ShapesUsingAValueBeyondTheirCountKeepItThroughTheFile) {
    // A holed cylinder's hole angle and a jaw's step width stand behind the counted values.
    const struct {
        uint32_t code;
        int used;
        void (*put)(tagWorkJig*, tagCwjDef*);
    } cases[] = {
        {0x2304, 5, [](tagWorkJig* j, tagCwjDef* d) { qxlPutStock(j, d); }},
        {0x5107, 8, [](tagWorkJig* j, tagCwjDef* d) { qxlPutJaw(j, d); }},
        {0x5207, 8, [](tagWorkJig* j, tagCwjDef* d) { qxlPutJaw(j, d); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tagWorkJig* jig = qxlCreateWorkJig();
        tagCwjDef d = Def(L"1", c.code);
        for (int k = 0; k < c.used; ++k)
            d.params[k] = 10.5 + k;
        c.put(jig, &d);
        const std::wstring out = (dir / "used.cwj").wstring();
        ASSERT_EQ(qxlRestoreWorkJig(jig, out.c_str()), 0);
        tagWorkJig* back = qxlCreateWorkJig();
        EXPECT_EQ(qxlLoadWorkJig(back, out.c_str()), 65536);
        const tagCwjDef* r = c.code == 0x2304 ? back->stocks : back->jaws;
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->code, c.code);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(r->params[k], k < c.used ? 10.5 + k : 0.0) << "value " << k;
        qxlDestroyWorkJig(back);
        qxlDestroyWorkJig(jig);
    }
    // Written by a writer that carried the counted values only, the one behind them stays 0; a line
    // of more values than the shape uses fills no more.
    const struct {
        const char* text;
        double p4, p5;
    } lines[] = {
        {"STOCK 1 a CYLINDER_EX\r\n< 1 2 3 4\r\n", 0, 0},
        {"STOCK 1 a CYLINDER_EX\r\n< 1 2\r\n< 3 4\r\n", 0, 0},
        {"STOCK 1 a CYLINDER_EX\r\n< 1 2\r\n< 3 4 5 6\r\n", 5, 0},
        {"STOCK 1 a CYLINDER_EX\r\n< 1 2 3 4\r\n< 5\r\n", 0, 0},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text);
        tagWorkJig* jig = qxlCreateWorkJig();
        // A fifth-value line of its own is no definition line: it ends the reading.
        EXPECT_EQ(qxlLoadWorkJig(jig, Write(l.text).c_str()), 65536);
        ASSERT_NE(jig->stocks, nullptr);
        EXPECT_EQ(jig->stocks->params[3], 4);
        EXPECT_EQ(jig->stocks->params[4], l.p4);
        EXPECT_EQ(jig->stocks->params[5], l.p5);
        qxlDestroyWorkJig(jig);
    }
}

// A text the code page has no code for would be written as its substitute and read back as another
// (a jig would name another file): the save fails and the former file stays.
TEST_F(WorkJigFixture, TextsWithoutACodeInTheCodePageKeepTheFormerFile) {
    const std::wstring out = (dir / "kept.cwj").wstring();
    tagCwjDef d = Def(L"1", 0x6180);
    std::wcscpy(d.path, L"/jigs/\u30d0\u30a4\u30b9.stl"); // Japanese text is the code page's own
    qxlPutJig(w, &d);
    ASSERT_EQ(qxlRestoreWorkJig(w, out.c_str()), 0);
    const std::string good = Read(out);
    EXPECT_EQ(good, "JIG 1 1 STL\r\n< /jigs/\x83\x6f\x83\x43\x83\x58.stl\r\n");

    const struct {
        const char* what;
        const wchar_t* field;
        wchar_t* target;
    } cases[] = {
        {"path", L"/jigs/m\u00fcller.stl", w->jigs->path},
        {"name", L"\U0001F600", w->jigs->name},
        {"id", L"\u00e9", w->jigs->id},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring kept = c.target;
        std::wcscpy(c.target, c.field);
        EXPECT_LT(qxlRestoreWorkJig(w, out.c_str()), 0);
        EXPECT_EQ(Read(out), good);
        std::wcscpy(c.target, kept.c_str());
    }
}

TEST_F(WorkJigFixture, ReadOnlyFileIsRefusedAndKeptWithNoOtherFileLeft) {
    const std::wstring out = (dir / "kept.cwj").wstring();
    tagCwjDef d = Def(L"1", 0x6180);
    std::wcscpy(d.path, L"/jigs/vice.stl");
    qxlPutJig(w, &d);
    ASSERT_EQ(qxlRestoreWorkJig(w, out.c_str()), 0);
    const std::string good = Read(out);
    std::filesystem::permissions(out, std::filesystem::perms::owner_read);
    std::wcscpy(w->jigs->name, L"other");
    EXPECT_EQ(qxlRestoreWorkJig(w, out.c_str()), -1004);
    std::filesystem::permissions(out, std::filesystem::perms::owner_all);
    EXPECT_EQ(Read(out), good);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1u); // no scratch copy left beside it
}

TEST_F(WorkJigFixture, PathsAsLongAsTheWriterWritesReadBackWhole) {
    // The path line is "< " and the path: up to 261 characters, more than a definition line needs.
    for (const size_t length : {200u, 254u, 255u, 258u, 259u}) {
        SCOPED_TRACE(length);
        tagWorkJig* jig = qxlCreateWorkJig();
        tagCwjDef d = Def(L"1", 0x6180);
        for (size_t k = 0; k < length; ++k)
            d.path[k] = k % 7 == 3 ? L' ' : static_cast<wchar_t>(L'a' + k % 26);
        d.path[length - 1] = L'z';
        qxlPutJig(jig, &d);
        tagCwjDef box = Def(L"2", 0x2103); // a definition after it is read as one
        box.params[0] = 1, box.params[1] = 2, box.params[2] = 3;
        qxlPutStock(jig, &box);
        const std::wstring out = (dir / "path.cwj").wstring();
        ASSERT_EQ(qxlRestoreWorkJig(jig, out.c_str()), 0);
        tagWorkJig* back = qxlCreateWorkJig();
        EXPECT_EQ(qxlLoadWorkJig(back, out.c_str()), 65536);
        ASSERT_NE(back->jigs, nullptr);
        EXPECT_EQ(std::wstring(back->jigs->path), std::wstring(d.path));
        ASSERT_NE(back->stocks, nullptr);
        EXPECT_EQ(back->stocks->params[2], 3);
        qxlDestroyWorkJig(back);
        qxlDestroyWorkJig(jig);
    }
}

} // namespace
