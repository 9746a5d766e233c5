// NC text found by fuzzing the word parsers and the program loader; each once broke a promise.
#include "nckernel/NcData.h"
#include "nckernel/NcDataWordParser.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/support/NcKernelTestSupport.h"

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

// The loader's input: first byte 1 makes the first line the DNC pairs (find and replacement texts
// between TABs), 2 joins continued blocks, 4 converts '[' to '('; the rest is the program file. Pairs
// whose replacements hold the next pair's text grew a line by 71 times per pair, so the load built
// hundreds of millions of characters; the line now ends the read once it outgrows the room.
class NcLoadRegressTest : public NcKernelTest {};

TEST_F(NcLoadRegressTest, DncPairsFeedingEachOtherEndTheReadForLackOfRoom) {
    const std::string bytes = RegressBytes("load_dnc_pairs_feeding_each_other.bin");
    ASSERT_GT(bytes.size(), 1u);
    ASSERT_EQ(bytes[0] & 7, 7);
    const size_t end = bytes.find('\n', 1);
    ASSERT_NE(end, std::string::npos);
    std::vector<std::wstring> texts(1);
    for (size_t i = 1; i < end; ++i) {
        if (bytes[i] == '\t')
            texts.emplace_back();
        else
            texts.back() += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    }
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        AddDncWord(texts[i], texts[i + 1], false);
    SetContinuedBlock(L'&');
    GetCharConversionTable().from[0] = L'[';
    GetCharConversionTable().to[0] = L'(';
    CNcData program;
    EXPECT_EQ(program.Load(WriteFile("program.nc", bytes.substr(end + 1)).c_str(), 0), -1050);
    EXPECT_LT(GetNcTextBuffer().mainEnd, 600000);
    EXPECT_EQ(GetNcTextBuffer().Data()[GetNcTextBuffer().mainEnd - 1], L'\n');
}

} // namespace
