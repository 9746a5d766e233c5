/*
 * Runs the wide-character path helpers, the date stamps and the locale and progress setup against
 * known results. The path tests hand over a caller-owned buffer and check the return value, 0 or
 * -1, together with the text left in it. The date tests first give FormatDateStamp a fixed std::tm
 * so that the text is exact, then call the clock-based functions and compare lengths and the year.
 * The last test sets the locale and the stored progress pointers, and clears those pointers before
 * it ends.
 */
#include "cutsolid/slutil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cutsolid/geometry/datestamp.h"
#include "cutsolid/geometry/processstate.h"

namespace {

// Casts each wide character to a char, which is enough for the ASCII paths used here in failure
// messages.
std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

TEST(FileNames, ChangesTheExtension) {
    struct Case {
        std::wstring path, extension, expected;
    };
    // The dot that counts is the last one in the file name: a dot in a folder or at the start of
    // the name does not begin an extension. Surrounding quotes are dropped, a dot already in the
    // new extension is not doubled, and an empty extension removes the old dot too.
    const std::vector<Case> cases = {
        {L"C:\\w\\part.stl", L"crp", L"C:\\w\\part.crp"},
        {L"C:\\w\\part", L"crp", L"C:\\w\\part.crp"},
        {L"\"C:\\w\\my part.stl\"", L"crp", L"C:\\w\\my part.crp"},
        {L"C:\\w\\part.stl", L".msf", L"C:\\w\\part.msf"},
        {L"C:\\w\\part.stl", L"", L"C:\\w\\part"},
        {L"C:\\w.d\\part", L"nc", L"C:\\w.d\\part.nc"},
        {L"/home/u/a.tar.gz", L"crp", L"/home/u/a.tar.crp"},
        {L"C:\\w\\.profile", L"crp", L"C:\\w\\.profile.crp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        wchar_t out[SL_PATH_LENGTH] = L"";
        EXPECT_EQ(slChangeFileExtent(c.path.c_str(), out, c.extension.c_str()), 0);
        EXPECT_EQ(std::wstring(out), c.expected);
    }

    // Source and destination may be the same buffer.
    wchar_t inPlace[SL_PATH_LENGTH] = L"D:\\m\\axis.stl";
    EXPECT_EQ(slChangeFileExtent(inPlace, inPlace, L"crp"), 0);
    EXPECT_STREQ(inPlace, L"D:\\m\\axis.crp");

    wchar_t out[SL_PATH_LENGTH] = L"kept";
    EXPECT_EQ(slChangeFileExtent(L"", out, L"crp"), -1);
    EXPECT_EQ(slChangeFileExtent(L"\"\"", out, L"crp"), -1);
    EXPECT_EQ(slChangeFileExtent(nullptr, out, L"crp"), -1);
    EXPECT_EQ(slChangeFileExtent(L"a.b", nullptr, L"crp"), -1);

    // A result longer than a path buffer is cut, never overrun.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L".stl";
    // One element more than the function may use, so the '#' behind the limit shows a write past
    // the end. The full result would have 3 + 300 + 4 = 307 characters; cutting it still returns
    // 0.
    wchar_t guarded[SL_PATH_LENGTH + 1];
    guarded[SL_PATH_LENGTH] = L'#';
    EXPECT_EQ(slChangeFileExtent(longPath.c_str(), guarded, L"crp"), 0);
    EXPECT_EQ(std::wcslen(guarded), size_t(SL_PATH_LENGTH - 1));
    EXPECT_EQ(guarded[SL_PATH_LENGTH], L'#');
}

TEST(FileNames, ReplacesAndSplitsFileNames) {
    struct Case {
        std::wstring path, folder, name, changed; // changed: the name replaced by "b.dat"
    };
    // The folder comes back with a closing backslash even where the path used a slash, and a bare
    // name gets the folder "\". A path that ends in a separator has an empty name.
    const std::vector<Case> cases = {
        {L"C:\\w\\a.txt", L"C:\\w\\", L"a.txt", L"C:\\w\\b.dat"},
        {L"a.txt", L"\\", L"a.txt", L"\\b.dat"},
        {L"C:\\a.txt", L"C:\\", L"a.txt", L"C:\\b.dat"},
        {L"/srv/x/y.nc", L"/srv/x\\", L"y.nc", L"/srv/x\\b.dat"},
        {L"\\\\server\\share\\f.mch", L"\\\\server\\share\\", L"f.mch", L"\\\\server\\share\\b.dat"},
        {L"C:\\w\\sub\\", L"C:\\w\\sub\\", L"", L"C:\\w\\sub\\b.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        wchar_t folder[SL_PATH_LENGTH], name[SL_PATH_LENGTH], changed[SL_PATH_LENGTH];
        EXPECT_EQ(slGetFileName(c.path.c_str(), folder, SL_PATH_LENGTH, name, SL_PATH_LENGTH), 0);
        EXPECT_EQ(std::wstring(folder), c.folder);
        EXPECT_EQ(std::wstring(name), c.name);
        EXPECT_EQ(slChangeFileName(c.path.c_str(), changed, SL_PATH_LENGTH, L"b.dat"), 0);
        EXPECT_EQ(std::wstring(changed), c.changed);
    }

    // Five characters and the terminator fit, which is just the folder "C:\w\"; the new name is
    // cut off entirely and the call still returns 0.
    wchar_t small[6];
    EXPECT_EQ(slChangeFileName(L"C:\\w\\a.txt", small, 6, L"b.dat"), 0);
    EXPECT_STREQ(small, L"C:\\w\\");
    EXPECT_EQ(slChangeFileName(L"", small, 6, L"b"), -1);
    wchar_t name[8];
    EXPECT_EQ(slGetFileName(L"C:\\w\\a.txt", nullptr, 8, name, 8), -1);
}

TEST(FileNames, TakesTheExtensionAndQuotesPaths) {
    struct Case {
        std::wstring path, extension;
    };
    const std::vector<Case> cases = {
        {L"a.tar.gz", L"gz"},      {L"abc", L""}, {L"C:\\a\\b.NC", L"NC"},         {L"C:\\a.d\\b", L""},
        {L"C:\\a\\.profile", L""}, {L"x.", L""},  {L"\"C:\\q r\\s.stl\"", L"stl"},
    };
    for (const auto& c : cases) {
        wchar_t out[SL_PATH_LENGTH] = L"junk";
        EXPECT_EQ(slGetExtentName(c.path.c_str(), out, SL_PATH_LENGTH), 0) << Narrow(c.path);
        EXPECT_EQ(std::wstring(out), c.extension) << Narrow(c.path);
    }
    // An empty path succeeds without touching the buffer, whereas a path without an extension,
    // such as "abc" above, overwrites it with an empty string.
    wchar_t out[SL_PATH_LENGTH] = L"as it was";
    EXPECT_EQ(slGetExtentName(L"", out, SL_PATH_LENGTH), 0);
    EXPECT_STREQ(out, L"as it was");
    EXPECT_EQ(slGetExtentName(nullptr, out, SL_PATH_LENGTH), -1);

    wchar_t quoted[64];
    EXPECT_EQ(slMakePathForWrite(quoted, 64, L"C:\\w\\a b.nc"), 0);
    EXPECT_STREQ(quoted, L"\"C:\\w\\a b.nc\"");
    const std::wstring longPath = L"C:\\" + std::wstring(100, L'p');
    EXPECT_EQ(slMakePathForWrite(quoted, 64, longPath.c_str()), 0);
    EXPECT_EQ(std::wcslen(quoted), 63u);
    EXPECT_EQ(quoted[0], L'"');
    EXPECT_EQ(slMakePathForWrite(quoted, 64, L""), -1);
}

TEST(DateStamps, FormatsTheFiveStamps) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 4 is May. The weekday is set by hand because
    // "(fri)" is taken from tm_wday.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 17;
    t.tm_hour = 13;
    t.tm_min = 45;
    t.tm_sec = 9;
    t.tm_wday = 5;
    struct Case {
        cutsolid::DateStamp kind;
        std::wstring expected;
    };
    using cutsolid::DateStamp;
    // In the Iges form, 13 is the number of characters after the H: six digits, a dot and six
    // digits.
    const std::vector<Case> cases = {
        {DateStamp::Date, L"2024-05-17(fri) 13:45:09"}, {DateStamp::Iges, L"13H240517.134509"},
        {DateStamp::Today, L"2024-05-17(fri) 13:45"},   {DateStamp::TodaySec, L"2024-05-17 13:45:09"},
        {DateStamp::TodaySecEx, L"20240517134509"},
    };
    for (const auto& c : cases) {
        wchar_t out[64] = L"";
        EXPECT_EQ(cutsolid::FormatDateStamp(c.kind, &t, out, 64), 0);
        EXPECT_EQ(std::wstring(out), c.expected);

        // Without a time the call fails but still replaces the old text: Today gets a zero
        // placeholder, the other kinds an empty string.
        wchar_t failed[64] = L"junk";
        EXPECT_EQ(cutsolid::FormatDateStamp(c.kind, nullptr, failed, 64), -1);
        EXPECT_EQ(std::wstring(failed), c.kind == DateStamp::Today ? L"0000-00-00(XXX) 00:00" : L"");
    }
    t.tm_year = 2009 - 1900;
    t.tm_wday = 0;
    wchar_t out[64];
    cutsolid::FormatDateStamp(DateStamp::Iges, &t, out, 64);
    EXPECT_STREQ(out, L"13H090517.134509");
    // The limit is the size passed in, not the real size of the array: 8 leaves room for seven
    // characters.
    cutsolid::FormatDateStamp(DateStamp::Date, &t, out, 8);
    EXPECT_STREQ(out, L"2009-05");
}

TEST(DateStamps, StampsTheCurrentLocalTime) {
    wchar_t ex[32], sec[32];
    ASSERT_EQ(slGetDateTodaySecEx(ex, 32), 0);
    ASSERT_EQ(slGetDateTodaySec(sec, 32), 0);
    ASSERT_EQ(std::wcslen(ex), 14u);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The clock is read separately by each call, so comparing seconds could fail when they tick
    // over in between.
    EXPECT_EQ(std::wstring(ex).substr(0, 4), std::to_wstring(local.tm_year + 1900));
    EXPECT_EQ(std::wstring(sec).substr(0, 4), std::wstring(ex).substr(0, 4));

    wchar_t date[40], iges[40], today[40];
    EXPECT_EQ(slGetDate(date, 40), 0);
    EXPECT_EQ(slGetDateIges(iges, 40), 0);
    EXPECT_EQ(slGetDateToday(today, 40), 0);
    // For example "2024-05-17(fri) 13:45:09" has 10 + 5 + 1 + 8 = 24 characters.
    EXPECT_EQ(std::wcslen(date), 24u);
    EXPECT_EQ(std::wcslen(iges), 16u);
    EXPECT_EQ(std::wcslen(today), 21u);
    EXPECT_EQ(slGetDate(nullptr, 40), -1);
}

TEST(LocaleAndProgress, KeepsNumbersLocaleFreeAndStoresTheProgressState) {
    slSetLocale();
    // With a decimal comma in force, C library parsing would stop at the dot and read "2.5" as 2.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(slAtod(L"2.5"), 2.5);

    int abort = 0;
    // Static, so the lambda can count without a capture and still convert to a plain function
    // pointer.
    static int calls = 0;
    slInitProcess(&abort, [](int, int) { ++calls; });
    EXPECT_EQ(cutsolid::ProcessAbortFlag(), &abort);
    ASSERT_NE(cutsolid::ProcessProgressFunction(), nullptr);
    cutsolid::ProcessProgressFunction()(100, 100);
    EXPECT_EQ(calls, 1);
    // The stored address points at a local variable, so it has to be dropped before the test
    // returns.
    slInitProcess(nullptr, nullptr);
    EXPECT_EQ(cutsolid::ProcessAbortFlag(), nullptr);
    EXPECT_EQ(cutsolid::ProcessProgressFunction(), nullptr);
}

} // namespace
