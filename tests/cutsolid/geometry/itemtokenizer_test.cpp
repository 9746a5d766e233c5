/*
 * Checks how the slutil.h tokenizers cut a line into a fixed array of fixed-length items, and how
 * they treat quotes, comments, separators and words that do not fit. Most tests go through
 * SplitWith, which fills the array with junk, runs one tokenizer and returns the count, the
 * counted items and whether the rest of the array was cleared. Tokenizers that take a writable
 * line are given a copy, so the expected data stays intact. The last test covers the skip and copy
 * primitives on their own.
 */
#include "cutsolid/slutil.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// Result of one tokenizer run in a form that compares easily. An empty quoted item is part of
// items when the tokenizer counts it, so the split between items and rest follows count and not
// the text.
struct Split {
    int count;
    std::vector<std::wstring> items; // the non-empty prefix of the array
    bool restEmpty;                  // every item after it is empty
};

template <typename Fn> Split SplitWith(Fn&& fn) {
    // The array is static and shared by all calls of one instantiation, so it is refilled each
    // time. With every item set to a full-length run of question marks, an item the tokenizer
    // fails to clear cannot pass as empty.
    static tagSLitem items[SL_ITEM_COUNT];
    for (auto& item : items)
        std::wmemset(item, L'?', SL_ITEM_LENGTH - 1), item[SL_ITEM_LENGTH - 1] = 0;
    Split s;
    s.count = fn(items);
    int n = 0;
    // A count of zero or below yields no items, and the check for empty items then covers the
    // whole array. At a count of SL_ITEM_COUNT nothing is left to check and restEmpty stays true.
    const int shown = s.count > 0 ? s.count : 0;
    for (; n < shown; ++n)
        s.items.emplace_back(items[n]);
    s.restEmpty = true;
    for (int k = n; k < SL_ITEM_COUNT; ++k)
        s.restEmpty = s.restEmpty && items[k][0] == 0;
    return s;
}

// Takes the line by value because slGetItem wants a writable buffer; the caller's string is not
// touched. A comment character of 0 turns comment handling off.
Split GetItem(std::wstring line, wchar_t comment) {
    return SplitWith([&](tagSLitem* items) { return slGetItem(line.data(), items, comment); });
}

struct ItemCase {
    const char* what;
    std::wstring line;
    wchar_t comment;
    std::vector<std::wstring> expected;
};

TEST(ItemTokenizer, SplitsLinesIntoItems) {
    const std::wstring ideo(1, wchar_t(0x3000));
    // Quotes group words only when they open an item: "a b"c gives the two items a b and c, but
    // a"b c" stays one item with its quotes. A quote that is never closed is kept as text and
    // takes the remainder of the line with it.
    const std::vector<ItemCase> cases = {
        {"comment after a blank", L"G01 X10 #rapid", L'#', {L"G01", L"X10"}},
        {"comment glued to a word", L"G01 X10# rapid", L'#', {L"G01", L"X10"}},
        {"comment only", L"#only comment", L'#', {}},
        {"no comment character", L"G01 X10 #rapid", 0, {L"G01", L"X10", L"#rapid"}},
        {"empty line", L"", L'#', {}},
        {"blanks only", L"   \t ", 0, {}},
        {"quoted group then word", L"\"a b\" c", 0, {L"a b", L"c"}},
        {"quoted group glued to word", L"\"a b\"c", 0, {L"a b", L"c"}},
        {"empty quoted item counts", L"\"\" x", 0, {L"", L"x"}},
        {"unclosed quote keeps its quote", L"\"abc def", 0, {L"\"abc def"}},
        {"quote inside a word", L"a\"b c\"", 0, {L"a\"b c\""}},
        {"comment char inside quotes", L"\"a#b\" c", L'#', {L"a#b", L"c"}},
        {"tabs separate", L"A\tB\t\tC", 0, {L"A", L"B", L"C"}},
        {"line feed ends the line", L"A\nB", 0, {L"A"}},
        {"carriage return stays", L"A B\r", 0, {L"A", L"B\r"}},
        {"ideographic space separates", L"A" + ideo + L"B" + ideo + ideo + L"C", 0, {L"A", L"B", L"C"}},
        {"ideographic space leading", ideo + L"A", 0, {L"A"}},
        {"ideographic space inside quotes", L"\"A" + ideo + L"B\"", 0, {L"A" + ideo + L"B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Split s = GetItem(c.line, c.comment);
        EXPECT_EQ(s.count, int(c.expected.size()));
        EXPECT_EQ(s.items, c.expected);
        // Words behind the comment character must be gone from the array, not merely left out of
        // the count.
        EXPECT_TRUE(s.restEmpty);
    }
}

TEST(ItemTokenizer, NcVariantSplitsTheSameWay) {
    std::wstring line = L"  N10 G01 X1.5 ; \"A B\" ;rest";
    tagSLNcitem nc[SL_ITEM_COUNT];
    // The variant gets its own copy, so that slGetItem below starts from the unchanged line. Both
    // stop at the first semicolon, so the quoted group behind it is not an item and three remain.
    std::wstring copy = line;
    const long n = slNcGetItem(copy.data(), nc, L';');
    const Split s = GetItem(line, L';');
    // Has to stop the test on a mismatch, since the loop uses n as the bound for s.items.
    ASSERT_EQ(n, s.count);
    EXPECT_EQ(n, 3);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(std::wstring(nc[i]), s.items[i]);
}

TEST(ItemTokenizer, KeepsAtMost128Items) {
    std::wstring line;
    // Writes the words 0 to 129, two more than fit. The surplus is dropped without an error code,
    // and the last item kept is 127.
    for (int i = 0; i < 130; ++i)
        line += std::to_wstring(i) + L" ";
    const Split s = GetItem(line, 0);
    EXPECT_EQ(s.count, SL_ITEM_COUNT);
    EXPECT_EQ(s.items.back(), L"127");
}

TEST(ItemTokenizer, RejectsAWordLongerThanAnItem) {
    // An item holds its terminator too, so SL_ITEM_LENGTH - 1 characters is the longest word that
    // fits, and tooLong exceeds it by exactly one.
    const std::wstring fits(SL_ITEM_LENGTH - 1, L'x');
    const std::wstring tooLong(SL_ITEM_LENGTH, L'x');

    Split s = GetItem(L"A " + fits + L" B", 0);
    ASSERT_EQ(s.count, 3);
    EXPECT_EQ(s.items[1], fits);

    struct Variant {
        const char* what;
        std::function<int(std::wstring&, tagSLitem*)> split;
    };
    const std::vector<Variant> variants = {
        {"slGetItem", [](std::wstring& l, tagSLitem* it) { return slGetItem(l.data(), it, L'#'); }},
        {"slGetItem2",
         [](std::wstring& l, tagSLitem* it) {
             wchar_t comment[SL_COMMENT_LENGTH];
             return slGetItem2(l.data(), it, L'#', comment);
         }},
        {"slGetItem3", [](std::wstring& l, tagSLitem* it) { return slGetItem3(l.data(), it, L":"); }},
        {"slGetItemExt", [](std::wstring& l, tagSLitem* it) { return slGetItemExt(l.data(), it, L'#'); }},
    };
    // The same overlong word in four settings: plain, in double quotes, in single quotes and
    // between colons. Each begins with a short item that is read before the long one is met.
    const std::vector<std::wstring> lines = {L"A " + tooLong, L"A \"" + tooLong + L"\"",
                                             L"A '" + tooLong + L"'", L"A:" + tooLong + L":B"};
    for (const auto& v : variants) {
        for (const auto& l : lines) {
            // Single quotes group only in slGetItemExt and the colon separates only in slGetItem3,
            // so these two lines run for those variants alone. The other two lines run for all
            // four.
            if (l.find(L'\'') != std::wstring::npos && std::string(v.what) != "slGetItemExt") continue;
            if (l.find(L':') != std::wstring::npos && std::string(v.what) != "slGetItem3") continue;
            SCOPED_TRACE(v.what);
            std::wstring line = l;
            s = SplitWith([&](tagSLitem* it) { return v.split(line, it); });
            EXPECT_EQ(s.count, SL_ITEM_TOO_LONG);
            EXPECT_TRUE(s.restEmpty) << "items are cleared after a rejected line";
        }
    }
}

TEST(ItemTokenizer, CommentVariantCollectsTheComment) {
    struct Case {
        std::wstring line;
        int count;
        std::wstring comment;
    };
    // Blanks after the comment character are skipped and a run of blanks inside the comment
    // shrinks to one, so "#c     d" gives "c d". A comment character inside quotes does not start
    // a comment.
    const std::vector<Case> cases = {
        {L"A B #c d", 2, L"c d"},   {L"A B#", 2, L""}, {L"A # x", 1, L"x"},
        {L"A #c     d", 1, L"c d"}, {L"A B", 2, L""},  {L"\"#q\" B #z", 2, L"z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        std::wstring line = c.line;
        tagSLitem items[SL_ITEM_COUNT];
        // Starts with old text to show that a line without a comment still resets the buffer to an
        // empty string.
        wchar_t comment[SL_COMMENT_LENGTH] = L"stale";
        EXPECT_EQ(slGetItem2(line.data(), items, L'#', comment), c.count);
        EXPECT_EQ(std::wstring(comment), c.comment);
    }

    // Unlike slGetItem, the words after the comment stay in their items.
    {
        std::wstring line = L"A B #c d";
        tagSLitem items[SL_ITEM_COUNT];
        wchar_t comment[SL_COMMENT_LENGTH];
        // Only the returned count says which items are valid here: it is 2, yet items[3] still
        // holds the d of the comment.
        ASSERT_EQ(slGetItem2(line.data(), items, L'#', comment), 2);
        EXPECT_STREQ(items[2], L"");
        EXPECT_STREQ(items[3], L"d");
    }

    // The comment text is cut at 255 characters.
    std::wstring line = L"A #";
    // The words word0 to word39 joined by single blanks make 269 characters, enough to run past
    // the buffer.
    for (int i = 0; i < 40; ++i)
        line += L" word" + std::to_wstring(i);
    tagSLitem items[SL_ITEM_COUNT];
    wchar_t comment[SL_COMMENT_LENGTH];
    EXPECT_EQ(slGetItem2(line.data(), items, L'#', comment), 1);
    EXPECT_EQ(std::wcslen(comment), size_t(SL_COMMENT_LENGTH - 1));
    EXPECT_EQ(std::wstring(comment).substr(0, 12), L"word0 word1 ");
}

TEST(ItemTokenizer, SeparatorSetVariant) {
    struct Case {
        std::wstring line;
        std::wstring set;
        std::vector<std::wstring> expected;
    };
    // A run of separators counts as one and a trailing one adds nothing, but a leading one yields
    // an empty first item. Leading blanks are skipped even when the set has no blank. Quotes stay
    // in the text; they hold p q together when the set is a blank, but do not stop a colon from
    // splitting "a:b".
    const std::vector<Case> cases = {
        {L"AB:CD::EF:", L":", {L"AB", L"CD", L"EF"}}, {L":AB", L":", {L"", L"AB"}},
        {L"\"a:b\"", L":", {L"\"a", L"b\""}},         {L"  255:128:0", L":", {L"255", L"128", L"0"}},
        {L"a\tb:c", L":", {L"a\tb", L"c"}},           {L"x \"p q\" y", L" ", {L"x", L"\"p q\"", L"y"}},
        {L"1,2 3", L", ", {L"1", L"2", L"3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        const Split s =
            SplitWith([&](tagSLitem* it) { return slGetItem3(c.line.c_str(), it, c.set.c_str()); });
        EXPECT_EQ(s.items, c.expected);
        EXPECT_EQ(s.count, int(c.expected.size()));
    }
}

TEST(ItemTokenizer, EndCharacterVariant) {
    struct Case {
        std::wstring line;
        std::vector<std::wstring> expected;
    };
    // Here single quotes group and are removed, even when the closing one is missing: 'abc gives
    // abc. Double quotes hold words together but stay in the item, and they do not shield the end
    // character, so "a#b" is cut to "a.
    const std::vector<Case> cases = {
        {L"'a b' c #x", {L"a b", L"c"}},
        {L"\"a#b\"", {L"\"a"}},
        {L"'abc", {L"abc"}},
        {L"'a \"q\" b'x y", {L"a \"q\" b", L"x", L"y"}},
        {L"\"p q\" r", {L"\"p q\"", L"r"}},
        {L"#all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        std::wstring line = c.line;
        const Split s = SplitWith([&](tagSLitem* it) { return slGetItemExt(line.data(), it, L'#'); });
        EXPECT_EQ(s.items, c.expected);
        EXPECT_EQ(s.count, int(c.expected.size()));
    }
}

TEST(ItemTokenizer, ScanPrimitives) {
    const std::wstring ideo(1, wchar_t(0x3000));
    const std::wstring text = L"  " + ideo + L"ab";
    // The skip returns the first character outside the set, and an ideographic space is skipped
    // along with the blank: two blanks and one wide space put the result at offset 3. It returns
    // null when nothing is left.
    EXPECT_EQ(slChrnscn(text.c_str(), L" "), text.c_str() + 3);
    EXPECT_EQ(slChrnscn(text.c_str(), L""), text.c_str());
    EXPECT_EQ(slChrnscn(L"   ", L" "), nullptr);
    EXPECT_EQ(slChrnscn(L"", L" "), nullptr);
    EXPECT_EQ(slChrnscn(nullptr, L" "), nullptr);
    EXPECT_EQ(slNcChrnscn(ideo.c_str(), L" "), nullptr);

    wchar_t dest[SL_ITEM_LENGTH];
    const wchar_t* src = L"abc def";
    // The copy returns the separator it stopped at, or null when the text ended first. A null
    // result can therefore come with a complete word in dest, as for xyz below.
    EXPECT_EQ(slChrscncpy(src, L" ", dest), src + 3);
    EXPECT_STREQ(dest, L"abc");
    EXPECT_EQ(slNcChrscncpy(L"xyz", L" ", dest), nullptr);
    EXPECT_STREQ(dest, L"xyz");
    const wchar_t* quoted = L"\"a b\"c";
    // The closing quote ends the copy without any separator: offset 5 is the c that follows it.
    EXPECT_EQ(slChrscncpy(quoted, L" ", dest), quoted + 5);
    EXPECT_STREQ(dest, L"\"a b\"");
    EXPECT_EQ(slChrscncpy(nullptr, L" ", dest), nullptr);

    const std::wstring tooLong(SL_ITEM_LENGTH, L'z');
    // An overlong word returns null as well; the empty dest is what sets it apart from a word that
    // ran to the end of the text.
    EXPECT_EQ(slChrscncpy(tooLong.c_str(), L" ", dest), nullptr);
    EXPECT_STREQ(dest, L"");
}

} // namespace
