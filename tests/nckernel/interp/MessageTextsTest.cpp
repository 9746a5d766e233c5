/*
 * Checks three separate groups of helpers: message texts looked up by number in an installed
 * table, stdio files opened from numeric flags, and small text and date helpers. The file test is
 * one sequence on a single temporary file, in which later steps rely on the size and content left
 * by earlier ones.
 */
#include "nckernel/interp/MessageTexts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

TEST(MessageTexts, TableAnswersInAnyOrder) {
    EXPECT_EQ(FindMessageTextByNumber(-2), nullptr);
    static const mlxConstLanguageTag table[] = {{-1, L"one"}, {-2, L"two"}, {-5, L"five"}, {-9, L"nine"}};
    Language_error(table, 4);
    EXPECT_STREQ(FindMessageTextByNumber(-5), L"five");
    EXPECT_STREQ(FindMessageTextByNumber(-2), L"two");
    EXPECT_STREQ(FindMessageTextByNumber(-9), L"nine");
    EXPECT_STREQ(FindMessageTextByNumber(-1), L"one");
    EXPECT_EQ(FindMessageTextByNumber(-3), nullptr);
    // The repeated miss must give null again, and the hit on -9 after it shows that a miss spoils
    // no later lookup.
    EXPECT_EQ(FindMessageTextByNumber(-3), nullptr);
    EXPECT_STREQ(FindMessageTextByNumber(-9), L"nine");
    // Takes the table away again, since this test begins by expecting a lookup without one to
    // fail.
    Language_error(nullptr, 0);
    EXPECT_EQ(FindMessageTextByNumber(-9), nullptr);
}

TEST(MessageTexts, StdioModesAndFailure) {
    EXPECT_STREQ(StdioModeText(0x8001), "wb");
    EXPECT_STREQ(StdioModeText(0x4001), "wt");
    // With both 0x8000 and 0x4000 set, text mode wins over binary.
    EXPECT_STREQ(StdioModeText(0xC001), "wt");
    EXPECT_STREQ(StdioModeText(0x8002), "r+b");
    EXPECT_STREQ(StdioModeText(8), "a");
    EXPECT_STREQ(StdioModeText(0), "r");
    std::FILE* f = nullptr;
    EXPECT_EQ(OpenStdioFile(&f, L"/nonexistent-folder/x.stl", 0x8001), -5);
    EXPECT_EQ(f, nullptr);
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("nckernel-stdio-test-" + std::to_string(::getpid()) + ".stl");
    ASSERT_EQ(OpenStdioFile(&f, p.wstring().c_str(), 0x8001), 0);
    ASSERT_EQ(std::fputs("solid", f), 1);
    // stdio buffers the five characters; without the flush the size checks below could read 0
    // instead of 5.
    ASSERT_EQ(std::fflush(f), 0);
    // Writers open exclusively; the refused one leaves the first writer's text alone.
    for (int flags : {0x8001, 0x4001, 0x8002, 8}) {
        std::FILE* second = nullptr;
        EXPECT_EQ(OpenStdioFile(&second, p.wstring().c_str(), flags), -5) << flags;
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(std::filesystem::file_size(p), 5u) << flags;
    }
    std::fclose(f);
    // Free again: writing truncates, appending and reading keep the text.
    ASSERT_EQ(OpenStdioFile(&f, p.wstring().c_str(), 8), 0);
    ASSERT_EQ(std::fputs("!", f), 1);
    std::fclose(f);
    EXPECT_EQ(std::filesystem::file_size(p), 6u);
    ASSERT_EQ(OpenStdioFile(&f, p.wstring().c_str(), 0x8002), 0);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 6u);
    EXPECT_STREQ(text, "solid!");
    std::fclose(f);
    ASSERT_EQ(OpenStdioFile(&f, p.wstring().c_str(), 0x8001), 0);
    std::fclose(f);
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
    std::filesystem::remove(p);
}

TEST(MessageTexts, DialectTextHelpers) {
    // Room for the eight characters ReadShortName keeps at most, plus the terminator.
    wchar_t out[9];
    EXPECT_EQ(ReadShortName(L"ABCDEFGHIJ", out), 8);
    EXPECT_STREQ(out, L"ABCDEFGH");
    EXPECT_EQ(ReadShortName(L"AB=1", out), 2);
    EXPECT_STREQ(out, L"AB");
    static const WordListEntry words[] = {{L"VZOF", 4, 7}, {L"VS", 2, 9}, {nullptr, 0, 0}};
    EXPECT_EQ(FindWordInList(words, L""), 0);
    EXPECT_EQ(FindWordInList(words, L"VSX"), 9);
    // An unfinished word also matches, but gives 1 instead of the entry's 7; VSX above runs past
    // VS and still gives 9.
    EXPECT_EQ(FindWordInList(words, L"VZO"), 1);
    DateTimeValue date;
    GetDateTimeValue(date);
    EXPECT_EQ(date.defined, 1);
    EXPECT_GT(date.value, 20000101.0);
    DateTimeValue other;
    other.kind = 5;
    GetDateTimeValue(other);
    EXPECT_EQ(other.defined, 0);
}
