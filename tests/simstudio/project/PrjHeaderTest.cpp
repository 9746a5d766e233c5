/*
 * Checks project header lines in both directions: formatting them from a version, stamp and time,
 * and classifying them when read from a file. The formatting tests use one fixed time, so the
 * expected text never depends on the clock. The reading tests write real bytes to a scratch
 * directory and go through CQxFile, which also covers line endings and the position left after the
 * header. Failure cases are kept apart from unrecognized headers, because the two give different
 * results.
 */
#include "simstudio/project/PrjHeader.h"

#include "common/QxFile.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testfiles::ScratchDir;
using testfiles::WriteBytes;

// Years count from 1900 and months from 0, so 125 and 0 give January 2025, and weekday 1 is
// Monday. The single-digit month, day and minute and the zero hour show up any missing padding, as
// in 01-06 and 00:05.
std::tm MondayFivePastMidnight() {
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 0;
    t.tm_mday = 6;
    t.tm_wday = 1;
    t.tm_hour = 0;
    t.tm_min = 5;
    return t;
}

// The version picks the lead-in: 2.1 gets the full marked line, 1.0 the "New" form without a
// number, and 7.3 a bare PROJECT_VERSION. A null stamp drops out together with its space.
TEST(PrjHeader, FormatsEachLeadInWithStampDateDayAndTime) {
    const std::tm t = MondayFivePastMidnight();
    const std::wstring stamp = L"27.0";
    std::wstring header;
    ASSERT_TRUE(FormatProjectHeaderAt(header, 2, 1, &stamp, &t));
    EXPECT_EQ(header,
              L"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 27.0 2025-01-06(mon) 00:05\n");
    ASSERT_TRUE(FormatProjectHeaderAt(header, 1, 0, nullptr, &t));
    EXPECT_EQ(header, L"# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/ 2025-01-06(mon) 00:05\n");
    ASSERT_TRUE(FormatProjectHeaderAt(header, 7, 3, &stamp, &t));
    EXPECT_EQ(header, L"PROJECT_VERSION 7.3 _/_/_/_/ 27.0 2025-01-06(mon) 00:05\n");
}

// The formatted text ends in a plain \n, and the \r appears only once CQxFile has written it. The
// file is closed before its bytes are read back, so that the comparison sees the complete output.
TEST(PrjHeader, WrittenHeaderEndsInCrLfOnDisk) {
    ScratchDir dir;
    const auto path = dir.Path("h.prjx");
    const std::tm t = MondayFivePastMidnight();
    const std::wstring stamp = L"27.0";
    std::wstring header;
    FormatProjectHeaderAt(header, 2, 1, &stamp, &t);
    CQxFile file(932);
    ASSERT_TRUE(file.OpenForWrite(path.wstring().c_str()));
    file.WriteString(header.c_str());
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(testfiles::ReadBytes(path),
              "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 27.0 2025-01-06(mon) 00:05\r\n");
}

TEST(PrjHeader, ClassifiesEveryAcceptedForm) {
    // One header line with the values expected from it; -1 for both numbers means the line was not
    // recognized.
    struct Case {
        std::string line;
        int32_t major;
        int32_t minor;
        bool old;
    };
    // A version counts only when a space follows it, so "2.1" at the end of the line falls back to
    // 2.0. Too large a number is clamped: 99999999999 becomes 2147483647. In the last case, 270
    // characters precede the version, which puts it past the 255 limit.
    const Case cases[] = {
        {"# /_/_/_/ P r o j e c t - f i l e _/_/_/_/", 1, 0, true},
        {"# /_/_/_/_/_/_/_/ P r o j e c t - f i l e x", 1, 0, true},
        {"# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/", 1, 0, false},
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/", 2, 1, false},
        {"PROJECT_VERSION 2.1 _/_/_/_/", 2, 1, false},
        {"# /_/_/_/ MILVOX_PROJECT_FILE something", 2, 0, false},
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1", 2, 0, false}, // no space after the version
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 3.0 _/", 3, 0, false},
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 99.1 _/", 99, 1, false},
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION .2. _/", 2, 0, false},
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 99999999999.1 _/", 2147483647, 1, false},
        {"PROJECT_VERSION", -1, -1, false},
        {"", -1, -1, false},
        {".ncdfile1 \"a.nc\"", -1, -1, false},
        // Only the first 255 characters count: the version lies beyond them.
        {"# /_/_/_/ MILVOX_PROJECT_FILE " + std::string(240, 'x') + " PROJECT_VERSION 2.1 _/", 2, 0, false},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const auto path = dir.Path("h.prjx");
        // The second line lets the test check where reading stopped. It also means the empty case
        // still has a first line, so it reads successfully as -1, unlike a file of zero bytes.
        WriteBytes(path, c.line + "\r\n.x 1\r\n");
        CQxFile file(932);
        ASSERT_TRUE(file.OpenForRead(path.wstring().c_str()));
        // Starting values differ from every expected number, -1 included, so an output left
        // unwritten is noticed.
        int32_t major = -5;
        int32_t minor = -5;
        bool old = true;
        ASSERT_TRUE(ReadProjectHeader(file, &major, &minor, &old)) << c.line;
        EXPECT_EQ(major, c.major) << c.line;
        EXPECT_EQ(minor, c.minor) << c.line;
        EXPECT_EQ(old, c.old) << c.line;
        std::wstring next;
        ASSERT_TRUE(file.ReadLine(next));
        EXPECT_EQ(next, L".x 1") << "positioned at line 2";
        int32_t versionOnly = -5;
        // Takes a path instead of an open file, and must agree with the major number found above.
        EXPECT_TRUE(ReadProjectVersion(path.wstring().c_str(), &versionOnly));
        EXPECT_EQ(versionOnly, c.major);
    }
}

TEST(PrjHeader, EmptyOrMissingFileHasNoHeader) {
    ScratchDir dir;
    const auto path = dir.Path("empty.prjx");
    WriteBytes(path, "");
    CQxFile file(932);
    ASSERT_TRUE(file.OpenForRead(path.wstring().c_str()));
    int32_t major = -5;
    // The last two outputs are passed as null, since only the major number is checked here.
    EXPECT_FALSE(ReadProjectHeader(file, &major, nullptr, nullptr));
    EXPECT_EQ(major, -5) << "outputs stay unset";
    // Never opened, so the read must report failure.
    CQxFile closed(932);
    EXPECT_FALSE(ReadProjectHeader(closed, &major, nullptr, nullptr));
    EXPECT_FALSE(ReadProjectVersion(dir.WPath("missing.prjx").c_str(), &major));
    EXPECT_FALSE(ReadProjectVersion(nullptr, &major));
}

} // namespace
