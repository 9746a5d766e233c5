// NC text found by fuzzing the word parsers; each once broke a parser's promise.
#include "nckernel/NcDataWordParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string RegressBytes(const char* name) {
    std::ifstream in(std::string(SIM_TEST_DATA_DIR) + "/nckernel/regress/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// First byte: parse type, comment handling and marks; then the line. An unmatched comment end made a
// backward walk start a word in the middle of the forward scan's first word.
TEST(NcWordParserRegress, WordIndexAgreesWithForwardWordsAfterUnmatchedCommentEnd) {
    const std::string bytes = RegressBytes("words_unmatched_comment_end.txt");
    ASSERT_GT(bytes.size(), 1u);
    const auto options = static_cast<unsigned char>(bytes[0]);
    std::wstring text;
    for (size_t i = 1; i < bytes.size(); ++i)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    CNcDataWordParser parser(options & 3);
    parser.IgnoreComment((options >> 2) & 1);
    if (options & 8) parser.SetCommentChar(L'[', L']');
    parser.SetTarget(text.data(), static_cast<long>(text.size()));
    const long count = parser.GetCount();
    ASSERT_GT(count, 1);
    // Visit the last word first so that every later query walks backwards.
    long start = 0, length = 0;
    ASSERT_TRUE(parser.GetWord(count - 1, start, length, nullptr));
    long expected = 0;
    for (long n = 0; n < count; ++n) {
        ASSERT_TRUE(parser.GetWord(n, start, length, nullptr));
        EXPECT_EQ(start, expected) << n;
        expected = start + length;
    }
    for (long n = count - 1; n >= 0; --n) {
        ASSERT_TRUE(parser.GetWord(n, start, length, nullptr));
        for (long p = start; p < start + length; ++p)
            EXPECT_EQ(parser.GetWordIndex(p), n) << p;
    }
}

} // namespace
