/*
 * Checks how works, jigs, chucks and set-ups are saved to a project file and rebuilt in a kernel.
 * The round-trip tests save from one fake kernel, look at the text and load it into a second one;
 * others feed hand-written lines through LoadText. An item line opens a group, and the .wrkjig
 * lines after it belong to that item. Items lie in one of four set-ups, 0 to 3, and a set-up must
 * exist before the kernel takes an item into it, so the two kinds of record depend on each other.
 */
#include "ProjectFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <cwchar>

namespace {

using prjtest::Body;
using prjtest::kHeader21;
using testfiles::ScratchDir;
using testfiles::WriteBytes;

// Builds a work from the fake kernel's default record of kind 1; the tests use kind 2 for jigs and
// 3 for chucks. The name is cleared first and then takes at most 15 characters, which leaves a
// zero in the sixteenth place as terminator.
tagWrkJigInterface Work(int32_t id, const wchar_t* name, int32_t shape) {
    tagWrkJigInterface r = FakeKernel::DefaultRecord(1, id);
    std::wmemset(r.name, L'\0', 16);
    std::wcsncpy(r.name, name, 15);
    r.form = shape;
    return r;
}

class PrjSrWrkJigTest : public ::testing::Test {
protected:
    // Default records lie in set-up 0, so it has to exist. This covers just the fixture's own
    // kernel; tests that create another one set the flag themselves.
    void SetUp() override { kernel.setups[0].exists = true; }

    int32_t LoadText(FakeKernel& k, const std::string& bytes) {
        const auto path = dir.Path("w.prjx");
        WriteBytes(path, bytes);
        CQxPrjSerializeManager manager(&k.api);
        return manager.Load(path.wstring(), false);
    }

    ScratchDir dir;
    FakeKernel kernel;
};

TEST_F(PrjSrWrkJigTest, WorksAreWrittenByListPositionSoGapsInIdsSurvive) {
    // The ids 0 and 2 leave a gap. Counting ids up to the number of works, two, would end at id 1
    // and lose the second work.
    kernel.works = {Work(0, L"A B", 8451), Work(2, L"say\"x\"", 8706)};
    kernel.works[1].pos[0] = 1.0;
    kernel.works[1].pos[1] = 2.0;
    kernel.works[1].pos[2] = 3.0;
    kernel.works[1].param[1] = 40.0;
    kernel.jigs = {FakeKernel::DefaultRecord(2, 5)};
    const auto path = dir.Path("w.prjx");
    CQxPrjSerializeManager saver(&kernel.api);
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = Body(path);
    EXPECT_NE(body.find(".WUD0.work 0 8451 \"A B\" 0\r\n.wrkjig.param 100.0000 100.0000 0.0000"),
              std::string::npos)
        << body;
    // Double quotes delimit values in the file, so those inside a name become apostrophes, and the
    // name comes back changed: say"x" loads as say'x'.
    EXPECT_NE(body.find(".WUD0.work 2 8706 say'x' 0\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".wrkjig.pos 1.000000 2.000000 3.000000\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".WUD0.jig 5 "), std::string::npos) << body;

    FakeKernel fresh;
    fresh.setups[0].exists = true;
    CQxPrjSerializeManager loader(&fresh.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    ASSERT_EQ(fresh.works.size(), 2u);
    EXPECT_STREQ(fresh.works[0].name, L"A B");
    EXPECT_EQ(fresh.works[1].id, 2);
    EXPECT_EQ(fresh.works[1].form, 8706);
    EXPECT_EQ(fresh.works[1].param[1], 40.0);
    EXPECT_EQ(fresh.works[1].pos[2], 3.0);
    EXPECT_STREQ(fresh.works[1].name, L"say'x'");
    ASSERT_EQ(fresh.jigs.size(), 1u);
    EXPECT_EQ(fresh.jigs[0].id, 5);
}

TEST_F(PrjSrWrkJigTest, FileWithoutWorkLinesKeepsTheKernelsWork) {
    kernel.works = {Work(0, L"Bar", 11266)};
    kernel.works[0].param[1] = 30.0;
    kernel.works[0].param[5] = 80.0;
    // Under this header the absence of .WUD0.work lines does not mean an empty list of works: the
    // one in the kernel keeps its form and dimensions.
    ASSERT_EQ(LoadText(kernel, kHeader21 + ".operation.master_mdl OFF\r\n"), 0);
    ASSERT_EQ(kernel.works.size(), 1u);
    EXPECT_EQ(kernel.works[0].form, 11266) << "a class-3 file does not rebuild work 0 as a box";
    EXPECT_EQ(kernel.works[0].param[1], 30.0);
}

// An old file has no item line for the work. BARMATERIAL_Y becomes form 11522 in place of 8451,
// the diameter 50 goes to param[1] and the length 120 to param[5].
TEST_F(PrjSrWrkJigTest, OldFileDescribesWorkZeroByFormAndDimensions) {
    kernel.works = {Work(0, L"W", 8451)};
    ASSERT_EQ(LoadText(kernel,
                       "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n.setting.workform BARMATERIAL_Y\r\n"
                       ".setting.work_dia 50\r\n.setting.work_length 120\r\n"),
              0);
    ASSERT_EQ(kernel.works.size(), 1u);
    EXPECT_EQ(kernel.works[0].form, 11522);
    EXPECT_EQ(kernel.works[0].param[1], 50.0);
    EXPECT_EQ(kernel.works[0].param[5], 120.0);
}

// Each coordinate has a line of its own, so a missing one is no error: y is not given here and
// stays 0 while x and z are taken.
TEST_F(PrjSrWrkJigTest, OldFileSetsPrecisionAndPositionOfWorkZero) {
    kernel.works = {Work(0, L"W", 8451)};
    ASSERT_EQ(LoadText(kernel, "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n.setting.precision 0.05\r\n"
                               ".setting.part0p.x 12.5\r\n.setting.part0p.z -4\r\n"),
              0);
    ASSERT_EQ(kernel.works.size(), 1u);
    EXPECT_EQ(kernel.works[0].prec, 0.05);
    EXPECT_EQ(kernel.works[0].pos[0], 12.5);
    EXPECT_EQ(kernel.works[0].pos[1], 0.0);
    EXPECT_EQ(kernel.works[0].pos[2], -4.0);
}

// The section holds eight works and 32 jigs, so the ninth and the 33rd fail. A set-up index
// outside 0 to 3 is passed over with result 0, while a point with too few coordinates gives -1.
TEST_F(PrjSrWrkJigTest, LinesTheSectionCannotPlaceFailTheLoad) {
    std::string nineWorks = kHeader21;
    for (int i = 0; i < 9; ++i)
        nineWorks += ".WUD0.work " + std::to_string(i) + " 8451 W 0\r\n";
    std::string jigs33 = kHeader21;
    for (int i = 0; i < 33; ++i)
        jigs33 += ".WUD0.jig " + std::to_string(i) + " 8451 J 0\r\n";
    const struct {
        const char* what;
        std::string bytes;
        int32_t result;
        bool kernelTouched;
    } cases[] = {
        {"sub-line before any group line", kHeader21 + ".wrkjig.pos 1 2 3\r\n.WUD0.work 0 8451 W 0\r\n", -1,
         false},
        {"ninth work", nineWorks, -1, true},
        {"33rd jig", jigs33, -1, true},
        {"position with two values", kHeader21 + ".WUD0.work 0 8451 W 0\r\n.wrkjig.pos 1 2\r\n", -1, true},
        {"specified point without z", kHeader21 + ".WUD.stdpostype 1 SPECIFIED_POINT 1 2\r\n", -1, true},
        {"set-up index outside 0-3", kHeader21 + ".WUD.stdpostype 7 SPECIFIED_POINT 1 2 3\r\n", 0, true},
        {"negative set-up index", kHeader21 + ".WUD.stdpostype -1 WORKSETCOMP_POINT\r\n", 0, true},
        {"eight works", kHeader21 + ".WUD0.work 7 8451 W 0\r\n", 0, true},
    };
    for (const auto& c : cases) {
        FakeKernel k;
        k.setups[0].exists = true;
        EXPECT_EQ(LoadText(k, c.bytes), c.result) << c.what;
        // A failed load may already have reached the kernel: the misplaced sub-line stops it
        // before any kernel call, but in the other failing cases calls were made. A result of -1
        // therefore does not mean that nothing happened.
        EXPECT_EQ(!k.calls.empty(), c.kernelTouched) << c.what;
    }
}

TEST_F(PrjSrWrkJigTest, SetupEntriesRoundTrip) {
    // Kind 1 is a given point and writes its three coordinates; kind 2 writes its keyword alone.
    // Set-up 0 has kind 0, machine zero, and gets no line.
    kernel.setups[1] = {true, 1, {5.0, 6.0, 7.5}};
    kernel.setups[2] = {true, 2, {0.0, 0.0, 0.0}};
    const auto path = dir.Path("s.prjx");
    CQxPrjSerializeManager saver(&kernel.api);
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = Body(path);
    EXPECT_NE(body.find(".WUD.stdpostype 1 SPECIFIED_POINT 5.000000 6.000000 7.500000\r\n"
                        ".WUD.stdpostype 2 WORKSETCOMP_POINT\r\n"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find(".WUD.stdpostype 0"), std::string::npos) << "machine zero is the default";
    FakeKernel fresh;
    fresh.setups[0].exists = true;
    CQxPrjSerializeManager loader(&fresh.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    EXPECT_TRUE(fresh.setups[2].exists);
    EXPECT_EQ(fresh.setups[1].kind, 1);
    EXPECT_EQ(fresh.setups[1].position.z, 7.5);
    EXPECT_EQ(fresh.setups[2].kind, 2);
}

// Every set-up a project needs comes back: one past the number of set-ups (the kernel's entries need
// not be consecutive) and one at machine zero that holds a work or jig, which the kernel only takes
// into a set-up that exists.
TEST_F(PrjSrWrkJigTest, SetupsPastTheirNumberOrHoldingItemsComeBack) {
    // workSetup and jigSetup say where the items go, with -1 for no jig; needed is the set-up that
    // must exist after the load.
    struct Case {
        const char* what;
        FakeKernel::SetupEntry setups[4];
        int32_t workSetup;
        int32_t jigSetup;
        int32_t needed;
    };
    // In the first case there are two set-ups, but at indices 0 and 3: a loop over indices 0 and 1
    // would miss the second. In the other two the needed set-up is at machine zero, so its
    // position gives no reason to keep it, but the item in it does.
    const Case cases[] = {
        {"entries 0 and 3, 3 at a point",
         {{true, 0, {0, 0, 0}}, {}, {}, {true, 1, {1.0, 2.0, 3.0}}},
         0,
         -1,
         3},
        {"a work in set-up 2 at machine zero",
         {{true, 0, {0, 0, 0}}, {true, 0, {0, 0, 0}}, {true, 0, {0, 0, 0}}, {}},
         2,
         -1,
         2},
        {"a jig in set-up 3 at machine zero, entries 0 and 3",
         {{true, 0, {0, 0, 0}}, {}, {}, {true, 0, {0, 0, 0}}},
         0,
         3,
         3},
    };
    for (const Case& c : cases) {
        FakeKernel source;
        std::copy(std::begin(c.setups), std::end(c.setups), std::begin(source.setups));
        source.works = {Work(0, L"W", 8451)};
        source.works[0].wud = c.workSetup;
        if (c.jigSetup >= 0) {
            source.jigs = {FakeKernel::DefaultRecord(2, 1)};
            source.jigs[0].wud = c.jigSetup;
        }
        const auto path = dir.Path("s.prjx");
        CQxPrjSerializeManager saver(&source.api);
        ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0) << c.what;
        FakeKernel fresh;
        fresh.setups[0].exists = true;
        CQxPrjSerializeManager loader(&fresh.api);
        ASSERT_EQ(loader.Load(path.wstring(), false), 0) << c.what;
        const FakeKernel::SetupEntry& wanted = c.setups[c.needed];
        const FakeKernel::SetupEntry& got = fresh.setups[c.needed];
        EXPECT_TRUE(got.exists) << c.what << "\n" << Body(path);
        EXPECT_EQ(got.kind, wanted.kind) << c.what;
        EXPECT_EQ(got.position.z, wanted.position.z) << c.what;
        // The check starts at 1 because set-up 0 exists in the fresh kernel from the outset. No
        // set-up may appear that the source did not have.
        for (int32_t i = 1; i < 4; ++i)
            if (!c.setups[i].exists) EXPECT_FALSE(fresh.setups[i].exists) << c.what << " made set-up " << i;
    }
}

// With a machine model loaded the kernel answers 0 for a set-up it does not have when the model has a
// work set point for it, and writes nothing into the pack: such an entry is no set-up to write.
TEST_F(PrjSrWrkJigTest, AnEntryTheKernelAnswersWithoutValuesIsNoSetup) {
    kernel.setups[1] = {true, 1, {5.0, 6.0, 7.5}};
    // The function is copied before the member is replaced. Calling through kernel.api inside the
    // lambda would lead back into the lambda without end for entries 0 and 1.
    const auto answer = kernel.api.guiGetWUDParamsWJ;
    kernel.api.guiGetWUDParamsWJ = [answer](int32_t entry, tagGUIPackParams* pack) {
        // For entries 2 and 3 the answer is 0 with the pack untouched, so the return value alone
        // cannot tell an existing set-up from a missing one.
        return entry >= 2 ? 0 : answer(entry, pack);
    };
    const auto path = dir.Path("m.prjx");
    CQxPrjSerializeManager saver(&kernel.api);
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = Body(path);
    EXPECT_NE(body.find(".WUD.stdpostype 1 SPECIFIED_POINT 5.000000 6.000000 7.500000\r\n"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find(".WUD.stdpostype 2"), std::string::npos) << body;
    EXPECT_EQ(body.find(".WUD.stdpostype 3"), std::string::npos) << body;
}

// A file that gives no line for a set-up at machine zero (as files of the earlier rule do) still
// places items in it: the load creates that set-up, since the kernel takes no item into one that does
// not exist.
TEST_F(PrjSrWrkJigTest, ItemsOfASetupWithoutItsLineGetTheirSetup) {
    // The last value of an item line is its set-up: 2 for the jig and 3 for the chuck, where the
    // jaw shape 1 comes before it. The digit in .WUD0 does not give the set-up.
    const std::string body = ".WUD0.jig 1 8451 J 2\r\n.wrkjig.param 1 2 3 4 5 6 7 8 9 10 11 12 13\r\n"
                             ".WUD0.chuck 0 8451 C 1 3\r\n";
    ASSERT_EQ(LoadText(kernel, kHeader21 + body), 0);
    EXPECT_TRUE(kernel.setups[2].exists);
    EXPECT_TRUE(kernel.setups[3].exists);
    EXPECT_FALSE(kernel.setups[1].exists) << "no item lies in set-up 1";
    EXPECT_EQ(kernel.setups[2].kind, 0);
}

// A jig or chuck without a name: its name is written as an empty quoted value, so that the values
// after it (the jaw shape, the set-up) stay at their places when the line is read.
TEST_F(PrjSrWrkJigTest, RecordsWithoutANameKeepTheirLaterValues) {
    tagWrkJigInterface jig = FakeKernel::DefaultRecord(2, 3);
    std::wmemset(jig.name, L'\0', 16);
    jig.wud = 1;
    tagWrkJigInterface chuck = FakeKernel::DefaultRecord(3, 0);
    std::wmemset(chuck.name, L'\0', 16);
    chuck.jawform = 0x80 | 1;
    chuck.wud = 1;
    kernel.setups[1].exists = true;
    kernel.jigs = {jig};
    kernel.chucks = {chuck};
    const auto path = dir.Path("w.prjx");
    CQxPrjSerializeManager saver(&kernel.api);
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = Body(path);
    EXPECT_NE(body.find(".WUD0.jig 3 0 \"\" 1\r\n"), std::string::npos) << body;
    // 0x80 | 1 is written as 129. Were the name left out, the values would be 0 0 129 1: 129 would
    // be taken as the name, 1 as the jaw shape, and none would remain for the set-up.
    EXPECT_NE(body.find(".WUD0.chuck 0 0 \"\" 129 1\r\n"), std::string::npos) << body;

    FakeKernel fresh;
    fresh.setups[0].exists = true;
    fresh.setups[1].exists = true;
    CQxPrjSerializeManager loader(&fresh.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    ASSERT_EQ(fresh.jigs.size(), 1u);
    ASSERT_EQ(fresh.chucks.size(), 1u);
    EXPECT_STREQ(fresh.jigs[0].name, L"");
    EXPECT_EQ(fresh.jigs[0].wud, 1);
    EXPECT_STREQ(fresh.chucks[0].name, L"");
    EXPECT_EQ(fresh.chucks[0].jawform, 0x80 | 1);
    EXPECT_EQ(fresh.chucks[0].wud, 1);
}

// A quoted empty value holds its place only where a value follows it.
TEST_F(PrjSrWrkJigTest, QuotedEmptyValueHoldsItsPlaceBeforeLaterValues) {
    // Runs of blanks and tabs separate values, and text from # on is no value, so the second line
    // reads like the first. A quoted empty value at the end of a line leaves the set-up at 0.
    const struct {
        const char* line;
        const wchar_t* name;
        int32_t jawform;
        int32_t wud;
    } cases[] = {
        {".WUD0.chuck 0 0 \"\" 129 1", L"", 129, 1},
        {".WUD0.chuck 0 0 \"\" 129 1 # set-up 1", L"", 129, 1},
        {".WUD0.chuck 0 0 Jaw 129 \"\"", L"Jaw", 129, 0},
        {".WUD0.chuck 0 0 Jaw\t129   1", L"Jaw", 129, 1},
    };
    for (const auto& c : cases) {
        FakeKernel k;
        k.setups[0].exists = true;
        k.setups[1].exists = true;
        ASSERT_EQ(LoadText(k, kHeader21 + c.line + "\r\n"), 0) << c.line;
        ASSERT_EQ(k.chucks.size(), 1u) << c.line;
        EXPECT_STREQ(k.chucks[0].name, c.name) << c.line;
        EXPECT_EQ(k.chucks[0].jawform, c.jawform) << c.line;
        EXPECT_EQ(k.chucks[0].wud, c.wud) << c.line;
    }
}

} // namespace
