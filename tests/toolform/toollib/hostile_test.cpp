// Hostile tool files and unwritable targets: refused lines are never cut, a failed open changes
// nothing, a failed write leaves the target as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cwchar>
#include <filesystem>
#include <functional>
#include <string>

#include "toolfiles.h"

using namespace toolfiles;

namespace {

// Counts the lines handed to CountLine during one build. The callback's arguments carry nothing
// back to the test, so the count lives outside the function and has to be zeroed before each case.
int g_userLines = 0;
long CountLine(long, wchar_t (*)[260], const wchar_t*) {
    ++g_userLines;
    return 0;
}

// One tool file and what a build must make of it. The content is a std::string and not a C string,
// so a case can carry a NUL byte; that case also passes an explicit length, because construction
// from a bare literal would stop at the NUL.
struct HostileCase {
    const char* name;
    std::string bytes;
    int tools;         // tools read
    bool refusedEntry; // an entry (-1, -1001) for a refused line
    int userLines;
};

// The text before the comment, "T9 FLAT 10 50 20 #", is 18 characters, so LongLine(2560 - 18)
// gives a line of exactly 2,560 characters before its CR LF.
std::string LongLine(size_t chars) {
    std::string comment;
    // Every tenth character is a space, so no item comes near the 260 characters that another case
    // has refused. The line is then excessive in its total length alone.
    while (comment.size() < chars)
        comment += comment.size() % 10 == 9 ? ' ' : 'x';
    return "T9 FLAT 10 50 20 #" + comment + "\r\n";
}

// Builds a line for tool 8 whose profile items alternate 5 and 30. With 96 items it is 19 + 48 * 2
// + 48 * 3 = 259 characters, far below the line limit, so it is the number of items that is
// tested.
std::string UserProfile(int items) {
    std::string line = "T8 USERDEFTOOL 30 0";
    for (int i = 0; i < items; ++i)
        line += i % 2 ? " 30" : " 5";
    return line + "\r\n";
}

} // namespace

TEST(ToolFileHostile, LinesThatCannotBeReadWholeAreRefused) {
    // Two outcomes are kept apart. A line that cannot be read whole leaves the entry (-1, -1001)
    // and never reaches the callback; a line that reads well but gives no tool, such as the
    // 96-item profile, goes to the callback and leaves no such entry. The pair of 2,560 and 2,559
    // characters fixes the limit from both sides.
    const HostileCase cases[] = {
        {"cut mid-line", "T1 FLAT 10 50 20\r\nT2 FLAT 10 5", 2, false, 0},
        {"3 MB line", "T1 FLAT 10 50 20\r\n" + LongLine(3u << 20) + "T2 FLAT 10\r\n", 2, true, 0},
        {"2,560 characters", LongLine(2560 - 18), 0, true, 0},
        {"2,559 characters", LongLine(2559 - 18), 1, false, 0},
        {"item of 260", "T1 FLAT 10 " + std::string(260, '5') + "\r\n", 0, true, 0},
        {"NUL inside", std::string("T1 FLAT 10 50 20\r\nT2 FL\0AT 10\r\nT3 FLAT 10\r\n", 42), 2, true, 0},
        {"bad CP932", "T1 FLAT 10 50 20 #\x81\x20\xff\r\nT2 FLAT 10\r\n", 1, true, 0},
        {"bad CP932 on a last line without its end", "T1 FLAT 10 50 20\r\nT2 FLAT 10 #\xff", 1, true, 0},
        {"holder ID beyond 32 bits", "/4294967296 STD_HOLDER 40 100\r\n", 0, false, 1},
        {"1e999", "T1 FLAT 1e999 50 20\r\n", 0, true, 0},
        {"nan", "T1 FLAT nan 50 20\r\n", 0, true, 0},
        {"96 profile items", UserProfile(96), 0, false, 1},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        Magazine mag = NewMagazine();
        g_userLines = 0;
        // Set before the build, since the callback is called while the file is being read.
        qxlSetUserProcToolMagazine(mag.get(), CountLine, nullptr);
        WriteBytes(dir.Narrow("h.tol"), c.bytes);
        // The build returns 0 even when it refuses lines, so refusals have to be looked up in
        // errorTools.
        EXPECT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("h.tol").c_str(), 40, 100, false), 0);
        EXPECT_EQ(CountTools(mag.get()), c.tools);
        bool refused = false;
        // The whole list is searched, and both fields are compared, because -1001 also appears
        // with a real tool number, as OversizedProfileIsListed shows.
        for (const ID_List* e = mag->errorTools; e; e = e->next)
            refused = refused || (e->number == -1 && e->code == -1001);
        EXPECT_EQ(refused, c.refusedEntry);
        EXPECT_EQ(g_userLines, c.userLines);
    }
}

// The same profile line without a callback: the tool is now listed under its own number 8, not
// under -1, because the line itself could be read.
TEST(ToolFileHostile, OversizedProfileIsListed) {
    ScratchFolder dir;
    Magazine mag = NewMagazine();
    WriteBytes(dir.Narrow("h.tol"), UserProfile(96));
    ASSERT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("h.tol").c_str(), 40, 100, false), 0);
    ASSERT_NE(mag->errorTools, nullptr);
    EXPECT_EQ(mag->errorTools->number, 8);
    EXPECT_EQ(mag->errorTools->code, -1001);
}

TEST(ToolFileHostile, FailedOpenLeavesTheMagazineAlone) {
    ScratchFolder dir;
    Magazine mag = NewMagazine();
    // The repeated T1 does not add a second tool, so the count expected after the failed opens is
    // 1.
    WriteBytes(dir.Narrow("a.tol"), "T1 FLAT 10 50 20\r\nT1 FLAT 10\r\n");
    ASSERT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("a.tol").c_str(), 40, 100, false), 0);
    // Station 77 is not in the file, so a build that emptied the magazine before opening its file
    // would lose it.
    ASSERT_NE(qxlAddToolStation(mag.get(), 77), nullptr);
    // A path that cannot be opened gives -1005, a null path -1001. All three calls run before the
    // checks, so none of them may have cleared anything.
    EXPECT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("missing.tol").c_str(), 40, 100, false), -1005);
    EXPECT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("").c_str(), 40, 100, false), -1005);
    EXPECT_EQ(qxlBuildToolMagazine(mag.get(), nullptr, 40, 100, false), -1001);
    EXPECT_EQ(CountTools(mag.get()), 1);
    EXPECT_NE(mag->errorTools, nullptr);
    EXPECT_NE(qxlGetToolStation(mag.get(), 77), nullptr);
    EXPECT_NE(qxlGetHolderList(mag.get(), 0), nullptr);
}

TEST(ToolFileHostile, UnwritableTargetsKeepTheirBytes) {
    ScratchFolder dir;
    Magazine mag = NewMagazine();
    WriteBytes(dir.Narrow("a.tol"), "T1 FLAT 10 50 20\r\n");
    ASSERT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("a.tol").c_str(), 40, 100, false), 0);

    // The target starts with known bytes, so truncation by a failed save would show.
    WriteBytes(dir.Narrow("ro.tol"), "old text");
    ::chmod(dir.Narrow("ro.tol").c_str(), 0444);
    EXPECT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("ro.tol").c_str(), 0, 0), -1004);
    EXPECT_EQ(ReadBytes(dir.Narrow("ro.tol")), "old text");

    std::filesystem::create_directory(dir.Narrow("folder"));
    // Targets that cannot be written give -1004; an empty path or a null magazine is refused as an
    // argument with -1001.
    EXPECT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("folder").c_str(), 0, 0), -1004);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Narrow("folder")));
    EXPECT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("no/such/x.tol").c_str(), 0, 0), -1004);
    EXPECT_EQ(qxlRestoreToolMagazine(mag.get(), L"", 0, 0), -1001);
    EXPECT_EQ(qxlRestoreToolMagazine(nullptr, dir.Wide("x.tol").c_str(), 0, 0), -1001);
}

// A character that code page 932 has no code for would be written as the code page's substitute and
// read back as another one (two named tools would become one, a part file would name another file):
// every save refuses such a text and keeps the former file. Japanese text is written in the code page
// and reads back as it was.
TEST(ToolFileHostile, TextWithoutACodeInTheCodePageKeepsTheFormerFile) {
    ScratchFolder dir;
    Magazine mag = NewMagazine();
    WriteBytes(dir.Narrow("a.tol"), "T1 FLAT 10 50 20\r\nT$A FLAT 10 50 20\r\n");
    ASSERT_EQ(qxlBuildToolMagazine(mag.get(), dir.Wide("a.tol").c_str(), 40, 100, false), 0);
    tagToolList* t1 = qxlExistToolList(mag.get(), 1, L'T');
    // The tool named T$A has no number in its line and is found under -2.
    tagToolList* named = qxlExistToolList(mag.get(), -2, L'T');
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(named, nullptr);

    tagAttachList* heads = nullptr;
    tagAttachList* head = qxlAddAttachList(&heads, 1);
    head->attachment = qxlCreateAttachment();
    tagAttachDef* def = head->attachment->definition;
    def->kind = kAttachStl;
    std::wcscpy(def->name, L"head");
    const std::wstring part = dir.Wide("head.stl");
    std::wcscpy(def->partFiles[0], part.c_str());

    tagLibrary* holders = qxlCreateLibrary(2);
    tagHolderData* holder = qxlAddLibraryList(holders, 1)->holder;
    holder->type = kHolderStd;
    const double values[5] = {40, 100};
    ASSERT_EQ(qxlSetHolderParam(holder, kHolderStd, values, 5), 0);
    std::wcscpy(holder->name, L"collet");

    // The field points into the live tool, attachment or holder that the save function writes, so
    // changing the text through it changes what the next save sees.
    struct Case {
        const char* what;
        wchar_t* field;
        std::wstring text;
        std::function<long(const std::wstring&)> save;
    };
    const auto saveTools = [&](const std::wstring& path) {
        return qxlRestoreToolMagazine(mag.get(), path.c_str(), 0, 0);
    };
    const auto saveHeads = [&](const std::wstring& path) { return qxlSaveAttachList(&heads, path.c_str()); };
    const auto saveHolders = [&](const std::wstring& path) { return qxlSaveLibrary(holders, path.c_str()); };
    // Neither the emoji nor the accented e has a code in code page 932. The cases cover all three
    // writers: magazine, attachment list and library.
    const Case cases[] = {
        {"tool comment", t1->comment, L"a\U0001F600b", saveTools},
        {"tool name", named->name, L"T$\u00e9", saveTools},
        {"attachment part file", def->partFiles[0], dir.Wide("") + L"caf\u00e9.stl", saveHeads},
        {"holder name", holder->name, L"\u00e9", saveHolders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = dir.Narrow("out.txt");
        // A save with valid text comes first. It proves that the later refusal is due to the text
        // alone, and it supplies the former file to compare with.
        ASSERT_EQ(c.save(dir.Wide("out.txt")), 0);
        const std::string good = ReadBytes(target);
        const std::wstring kept = c.field;
        std::wcscpy(c.field, c.text.c_str());
        EXPECT_EQ(c.save(dir.Wide("out.txt")), -1005);
        EXPECT_EQ(ReadBytes(target), good);
        // With the target gone, the refused save must not leave a new or partial file behind
        // either.
        std::filesystem::remove(target);
        EXPECT_EQ(c.save(dir.Wide("out.txt")), -1005);
        EXPECT_FALSE(std::filesystem::exists(target));
        // The two tool cases share one magazine, so a text left in place would make the next
        // case's first save fail.
        std::wcscpy(c.field, kept.c_str());
    }

    // Text of the code page: the comment in its two-byte codes, back as it was.
    std::wcscpy(t1->comment, L"\u5de5\u5177");
    std::wcscpy(named->name, L"T$\u30c9\u30ea\u30eb");
    ASSERT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("jp.tol").c_str(), 0, 0), 0);
    const std::string text = ReadBytes(dir.Narrow("jp.tol"));
    // Each character takes two bytes, and the second may look like ASCII: \x48 is also the letter
    // H.
    EXPECT_NE(text.find("T1  FLAT  10.0000 50.0000 20.0000 0 #\x8d\x48\x8b\xef\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("T$\x83\x68\x83\x8a\x83\x8b  FLAT  "), std::string::npos) << text;
    // A fresh magazine, so the texts compared below can only come from the saved file.
    Magazine back = NewMagazine();
    ASSERT_EQ(qxlBuildToolMagazine(back.get(), dir.Wide("jp.tol").c_str(), 40, 100, false), 0);
    ASSERT_NE(qxlExistToolList(back.get(), 1, L'T'), nullptr);
    EXPECT_STREQ(qxlExistToolList(back.get(), 1, L'T')->comment, L"\u5de5\u5177");
    ASSERT_NE(qxlExistToolList(back.get(), -2, L'T'), nullptr);
    EXPECT_STREQ(qxlExistToolList(back.get(), -2, L'T')->name, L"T$\u30c9\u30ea\u30eb");

    // Freed by hand and last, since the save lambdas refer to both.
    qxlAllDeleteAttachList(&heads);
    qxlDestroyLibrary(holders);
}
