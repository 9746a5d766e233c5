// The application object's small services: number format, field split, writer tags, editions,
// the data folder, the exit report's bytes and the run-number lock.
#include "simstudio/shell/SimstudioAppLock.h"
#include "simstudio/shell/SimstudioAppReport.h"
#include "simstudio/shell/SimstudioAppServices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

TEST(AppServices, FormatNumberNeverShowsMinusZeroAndTrimsToOneDecimal) {
    // The sign depends on the rounded value: -0.00004 rounds to zero at four decimals and loses
    // its minus, while -0.00005 becomes -0.0001 and keeps it. Trimming removes trailing zeros but
    // leaves one decimal, so 1.25 stays whole and 2 is shown as 2.0.
    struct Case {
        double value;
        bool trim;
        const wchar_t* text;
    } cases[] = {
        {-0.00004, false, L"0.0000"}, {-0.00005, false, L"-0.0001"}, {-0.0001, false, L"-0.0001"},
        {0.0, false, L"0.0000"},      {2.0, true, L"2.0"},           {1.25, true, L"1.25"},
        {-3.5, true, L"-3.5"},        {10.0, true, L"10.0"},         {123.45678, false, L"123.4568"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.trim), c.text) << c.value;
}

TEST(AppServices, ExtractDelimitedFieldCountsEmptyFields) {
    // The old text shows that the output is overwritten even when the field is empty.
    std::wstring out = L"old";
    // Fields count from 0, and two commas in a row enclose an empty field: field 2 is found, with
    // return value 1 and empty text.
    EXPECT_EQ(ExtractDelimitedField(out, L"a,b,,c", 2, L','), 1);
    EXPECT_EQ(out, L"");
    EXPECT_EQ(ExtractDelimitedField(out, L"a,b,,c", 3, L','), 1);
    EXPECT_EQ(out, L"c");
    EXPECT_EQ(ExtractDelimitedField(out, L"a,b,,c", 0, L','), 1);
    EXPECT_EQ(out, L"a");
    out = L"old";
    // The last field is 3, so 4 is not found. The output is cleared all the same, which means that
    // only the return value tells a missing field from an empty one.
    EXPECT_EQ(ExtractDelimitedField(out, L"a,b,,c", 4, L','), 0);
    EXPECT_EQ(out, L"");
    EXPECT_EQ(ExtractDelimitedField(out, nullptr, 0, L','), 0);
    // An empty string still has one empty field, whereas a null string has none.
    EXPECT_EQ(ExtractDelimitedField(out, L"", 0, L','), 1);
}

TEST(AppServices, DensityQuestionOnlyBeyondOneLevel) {
    // Levels 4 to 6 lie within one step of 5 and need no question. Below that the id is 40022,
    // above it 40023, and a negative level counts as below.
    const long standard = 5;
    struct Case {
        long level;
        std::uint32_t question;
    } cases[] = {{3, 40022}, {4, 0}, {5, 0}, {6, 0}, {7, 40023}, {-1, 40022}};
    for (const Case& c : cases) EXPECT_EQ(DensityQuestionId(standard, c.level), c.question) << c.level;
}

TEST(AppServices, WriterTagsAndEditions) {
    EXPECT_EQ(ProjectVersionTag(ProductMode::kVorn), L"M7.0.3");
    EXPECT_EQ(ProjectVersionTag(ProductMode::kKiv), L"B14.0.3");
    EXPECT_EQ(ProjectVersionTag(ProductMode::kTool), L"t27.0.3");
    EXPECT_EQ(ProjectVersionTag(ProductMode::kTurn), L"u27.0.3");
    // A mode without an edition still gets a tag, with the letter X.
    EXPECT_EQ(ProjectVersionTag(0), L"X27.0.3");
    // The first edition in table order wins.
    EXPECT_STREQ(EditionOf(ProductMode::kTool | ProductMode::kKiv).word, "TOOL");
    EXPECT_STREQ(EditionOf(ProductMode::kSolid | ProductMode::kVorn).word, "SOLID");
    EXPECT_EQ(EditionOf(ProductMode::kVorn).version, 7);
    // An unknown mode gives an entry whose mode is 0, so callers can test that field.
    EXPECT_EQ(EditionOf(0).mode, 0u);
}

TEST(AppServices, DataFolderTakesOnlyAbsoluteFolders) {
    // The slash already at the end of the folder is not doubled.
    EXPECT_EQ(DataFolderFromEnvironment("/x/data/", "/home/u"), "/x/data/Orvane Technology/MILVOX/");
    EXPECT_EQ(DataFolderFromEnvironment("rel", "/home/u"), "/home/u/.local/share/Orvane Technology/MILVOX/");
    EXPECT_EQ(DataFolderFromEnvironment(nullptr, "/home/u"),
              "/home/u/.local/share/Orvane Technology/MILVOX/");
    // If neither folder is absolute the result is empty, and no path relative to the working
    // folder is made up.
    EXPECT_EQ(DataFolderFromEnvironment("", "relative"), "");
    EXPECT_EQ(DataFolderFromEnvironment(nullptr, nullptr), "");
}

TEST(AppServices, ExitReportIsUtf16ZeroPaddedTo512Bytes) {
    const std::string bytes = ExitReportBytes(12, 3, 4);
    ASSERT_EQ(bytes.size(), 512u);
    // Each character takes two bytes, low byte first, so "12,3,4" fills 12 bytes. The length is
    // given because the text contains zeros, and the literal is split because "\0" directly
    // followed by a digit would be read as a longer octal escape.
    const std::string expected("1\0"
                               "2\0"
                               ",\0"
                               "3\0"
                               ",\0"
                               "4\0",
                               12);
    EXPECT_EQ(bytes.substr(0, 12), expected);
    EXPECT_EQ(bytes.find_first_not_of('\0', 12), std::string::npos);
}

TEST(AppServices, ExitReportReachesAPipeAndGivesUpOnAFullOne) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_TRUE(WriteExitReport(fds[1], 0, 0, 3));
    char buffer[600];
    // The buffer is larger than a report, so reading exactly 512 bytes shows that nothing was
    // written after it.
    EXPECT_EQ(::read(fds[0], buffer, sizeof buffer), 512);
    EXPECT_EQ(std::string(buffer, 6), std::string("0\0,\0"
                                                  "0\0",
                                                  6));

    // Nobody reads: the pipe fills and the write ends within the limit instead of blocking.
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    std::string fill(4096, 'x');
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    // In non-blocking mode the write fails once the pipe is full, which ends the loop; in blocking
    // mode the test itself would hang here. The flag is then taken off, so the report meets an
    // ordinary blocking descriptor.
    while (::write(fds[1], fill.data(), fill.size()) > 0) {
    }
    ::fcntl(fds[1], F_SETFL, 0);
    EXPECT_FALSE(WriteExitReport(fds[1], 0, 0, 3, 200));
    // The descriptor's own mode is given back.
    EXPECT_EQ(::fcntl(fds[1], F_GETFL) & O_NONBLOCK, 0);

    // The reader went away: no SIGPIPE ends the program.
    ::close(fds[0]);
    // Writing to a pipe without a reader raises SIGPIPE, whose default action ends the process.
    // Coming back with false shows that the signal was kept away.
    EXPECT_FALSE(WriteExitReport(fds[1], 0, 0, 3, 200));
    ::close(fds[1]);
}

TEST(AppRunNumber, LockNamesAndSecondRun) {
    // The run number is the first digit and the version follows with seven digits: run 1 of
    // version 27 gives 10000027.
    EXPECT_EQ(CRunNumberLock::LockName("Vorn", 0, 7), "Vorn00000007");
    EXPECT_EQ(CRunNumberLock::LockName("TOOL", 1, 27), "TOOL10000027");
    EXPECT_EQ(RunLockFolder("/run/user/5", "/d/"), "/run/user/5/simstudio/");
    // An empty or null first folder falls back to the second one, with no subfolder added.
    EXPECT_EQ(RunLockFolder("", "/d/"), "/d/");
    EXPECT_EQ(RunLockFolder(nullptr, "/d/"), "/d/");

    // The process id keeps test runs at the same time apart. The empty last part adds the closing
    // slash, which is needed because the file name is simply appended to the folder below.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("app-lock-" + std::to_string(::getpid())) / "").string();
    CRunNumberLock first, second, third, other;
    // Take returns the run number it got. With 0 held, a caller that does not allow a second run
    // gets -1 and one that allows it gets 1; the third finds both taken.
    EXPECT_EQ(first.Take(folder, "Vorn", 7, true), 0);
    EXPECT_EQ(second.Take(folder, "Vorn", 7, false), -1);
    EXPECT_EQ(second.Take(folder, "Vorn", 7, true), 1);
    EXPECT_EQ(third.Take(folder, "Vorn", 7, true), -1);
    EXPECT_EQ(other.Take(folder, "Kiv", 14, false), 0); // another edition does not see Vorn's
    first.Release();
    // Number 0 is free again although the second run still holds 1, so the third gets it even
    // without allowing a second run.
    EXPECT_EQ(third.Take(folder, "Vorn", 7, false), 0);
    // The files stay: a crashed holder leaves only an unlocked file.
    EXPECT_TRUE(std::filesystem::exists(folder + "Vorn00000007"));
    // This one was released above already, so the call also covers an object that holds no lock.
    first.Release();
    second.Release();
    third.Release();
    other.Release();
    std::filesystem::remove_all(folder);
}

} // namespace
