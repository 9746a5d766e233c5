// The Heidenhain block splitter, keyword lookup and number syntax, and the parameter-formula engine
// they hand expressions to.

#include "nckernel/dialects/HeidenhainDialect.h"
#include "nckernel/interp/ParameterFormula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const wchar_t* text;
    std::vector<std::wstring> words; // the counted words
    int continued;
};

std::vector<std::wstring> SplitWords(const wchar_t* text, int* result = nullptr) {
    HeidenhainWordBuffer& b = GetHeidenhainWords();
    const int r = SplitHeidenhainBlock(b, text);
    if (result) *result = r;
    std::vector<std::wstring> out;
    for (int i = 0; i < b.count; ++i)
        out.emplace_back(b.words[i]);
    return out;
}

TEST(HeidenhainSplit, BlocksSplitIntoTheirWords) {
    const SplitCase cases[] = {
        {L"15 L X+10 Y+5 R0 FMAX", {L"15", L"L", L"X+10", L"Y+5", L"R0", L"FMAX"}, 0},
        {L"   L\tX+1\tY+2\r\nL X+9", {L"L", L"X+1", L"Y+2"}, 0},
        {L"TOOL CALL \"MILL D10\" Z S5000", {L"TOOL", L"CALL", L"MILL D10", L"Z", L"S5000"}, 0},
        {L"CYCL DEF 200 DRILLING ~", {L"CYCL", L"DEF", L"200", L"DRILLING"}, 1},
        {L"Q200=2 ;SAFETY ~", {L"Q200=2"}, 1},
        {L"Q201=-10 ;DEPTH", {L"Q201=-10"}, 0},
        {L"L X+1~ Y+2", {L"L", L"X+1"}, 1},
        {L"LBL \"A;B C\" ; note", {L"LBL", L"A;B C"}, 0},
        {L"L X+1   ", {L"L", L"X+1"}, 0},
    };
    for (const SplitCase& c : cases) {
        int result = 0;
        EXPECT_EQ(SplitWords(c.text, &result), c.words) << c.text;
        EXPECT_EQ(result, 1) << c.text;
        EXPECT_EQ(GetHeidenhainWords().continued, c.continued) << c.text;
    }
}

TEST(HeidenhainSplit, CommentOnlyAndEmptyBlocksHaveNoWord) {
    for (const wchar_t* text : {L"; text", L"", L"    ", L"\t;", L"~"}) {
        int result = 1;
        EXPECT_TRUE(SplitWords(text, &result).empty()) << text;
        EXPECT_EQ(result, 0) << text;
    }
    // The comment is kept behind the counted words.
    SplitWords(L"L X+1 ;go there");
    EXPECT_EQ(std::wstring(GetHeidenhainWords().words[2]), L";go there");
}

TEST(HeidenhainSplit, OverlongWordsAndBlocksAreCutToTheBuffer) {
    const std::wstring longWord(1000, L'X');
    std::vector<std::wstring> words = SplitWords((L"L " + longWord + L" Y+1").c_str());
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], std::wstring(kHeidenhainWordLength - 1, L'X'));
    std::wstring many;
    for (int i = 0; i < 400; ++i)
        many += L"M" + std::to_wstring(i) + L" ";
    words = SplitWords(many.c_str());
    ASSERT_EQ(words.size(), static_cast<size_t>(kHeidenhainWords));
    EXPECT_EQ(words.back(), L"M127");
    // An unterminated quote takes the rest of the line.
    EXPECT_EQ(SplitWords(L"TOOL CALL \"MILL"), (std::vector<std::wstring>{L"TOOL", L"CALL", L"MILL"}));
}

TEST(HeidenhainSplit, KeywordsMatchWholeWordsInTableOrder) {
    const struct {
        const wchar_t* text;
        const wchar_t* keyword; // null: no row
    } cases[] = {{L"L X+1", L"L"},   {L"LN X+1", L"LN"},   {L"CTP X+1", L"CTP"}, {L"CT X+1", L"CT"},
                 {L"C X+1", L"C"},   {L"CC X+1", L"CC"},   {L"TCPM ON", L"TCPM"}, {L"l X+1", nullptr},
                 {L"LX+1", nullptr}, {L"CYCLE", nullptr}, {L"FN 0: Q1=1", L"FN"}};
    for (const auto& c : cases) {
        SplitWords(c.text);
        const int row = FindHeidenhainKeyword(0);
        if (c.keyword == nullptr) {
            EXPECT_EQ(row, -1) << c.text;
        } else {
            ASSERT_GE(row, 0) << c.text;
            EXPECT_STREQ(HeidenhainKeywordTable[row].keyword, c.keyword) << c.text;
        }
    }
}

TEST(HeidenhainNumbers, NumberSyntax) {
    FreeParameters();
    SetParameterValue(7, 2.5);
    const struct {
        const wchar_t* text;
        bool good;
        double value;
        int point;
    } cases[] = {
        {L"+10", true, 10, 0},          {L"-10", true, -10, 0},         {L"+1.5E2", true, 150, 1},
        {L"1.5e-1", true, 0.15, 1},      {L"+0.1234567891", true, 0.123456789, 1},
        {L"", true, 0, 0},               {L"-Q7", true, -2.5, 1},        {L"Q7", true, 2.5, 1},
        {L".5", true, 0.5, 1},           {L"+1-2", false, 0, 0},         {L"1..2", false, 0, 0},
        {L"1E+-2", false, 0, 0},         {L"1E2.5", false, 0, 0},        {L"abc", false, 0, 0},
        {L"++1", false, 0, 0},           {L"1E999", false, 0, 0},        {L"Q", false, 0, 0},
        {L"Q7A", false, 0, 0},           {L"1Q7", false, 0, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        int16_t point = -1;
        EXPECT_EQ(ReadHeidenhainNumber(c.text, v, point), c.good) << c.text;
        if (!c.good) continue;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_EQ(point, c.point) << c.text;
    }
    // A missing parameter reads as a new one of value 0.
    FreeParameters();
    double v = -1;
    int16_t point = 0;
    EXPECT_TRUE(ReadHeidenhainNumber(L"+Q12", v, point));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(FindParameter(12));
}

TEST(HeidenhainFormula, ExpressionsEvaluate) {
    FreeParameters();
    SetParameterValue(1, 5);
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"2+3*4", 14},       {L"(2+3)*4", 20},    {L"+Q1 * +3", 15},   {L"-Q1", -5},       {L"SQRT 25", 5},
        {L"SIN 30", 0.5},     {L"COS+60", 0.5},    {L"10 ANG 10", 45},  {L"-10 ANG 0", 180}, {L"0 ANG -10", -90},
        {L"3 LEN 4", 5},      {L"12 DIV 4", 3},    {L"2^3", 8},         {L"5 GT 3", 1},     {L"5 LT 3", 0},
        {L"+Q1 EQU +5", 1},   {L"5 NE 5", 0},      {L"2 <= 2", 1},      {L"INT 2.7", 2},
        {L"FRAC 2.5", 0.5},   {L"SGN -3", -1},     {L"ABS -3", 3},      {L"SQ 3", 9},       {L"NEG 4", -4},
        // INT is the whole number not above its argument; FRAC keeps the sign.
        {L"INT -2.5", -3},    {L"FRAC -2.5", -0.5},
        {L"[1+1]*2", 4},      {L"LOG 100", 2},     {L"ATAN 1", 45},     {L" 7 ", 7},        {L"1.5E2", 150},
        // The angle of the point (first, second) lies in -180 to +180 degrees, below the first axis
        // negative.
        {L"10 ANG -10", -45}, {L"-10 ANG -10", -135}, {L"-10 ANG 10", 135}, {L"0 ANG 10", 90},
        // PI is the control's five-decimal constant, not the full one.
        {L"PI", 3.14159},     {L"2 * PI", 6.28318},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_NEAR(EvaluateFormula(c.text, &ok), c.value, 1e-12) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST(HeidenhainFormula, RemainderQuotientAndLogicalOperators) {
    FreeParameters();
    SetParameterValue(1, 0.1);
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        // The remainder keeps the sign of the dividend; the backslash quotient is cut toward zero.
        {L"7 % 3", 1},     {L"-10 % 3", -1},  {L"10 % -3", 1},     {L"7.5 % 2", 1.5},  {L"10 \\ 3", 3},
        {L"-10 \\ 3", -3}, {L"2+7%3*2", 4},   {L"1 && 0", 0},      {L"1 && 2", 1},     {L"0 || 0", 0},
        {L"0 || 3", 1},    {L"1 || 0 && 0", 1}, {L"2 GT 1 && 3 LT 4", 1},
        // Comparisons tolerate the rounding of decimal steps.
        {L"Q1 + 0.2 == 0.3", 1}, {L"Q1 + 0.2 EQU 0.3", 1}, {L"Q1 + 0.2 NE 0.3", 0}, {L"Q1 + 0.2 <= 0.3", 1},
        {L"0.3 >= Q1 + 0.2", 1}, {L"Q1 + 0.2 != 0.3", 0},
        // The order comparisons bind tighter than equality; comparisons chain from the left.
        {L"2 == 2 < 3", 0}, {L"2 GT 1 == 1", 1}, {L"1 < 2 < 3", 1}, {L"3 > 2 > 1", 0}, {L"1 EQU 1 NE 0", 1},
        {L"0 == 0 == 0", 0},
        // Logical not of a whole number.
        {L"!0", 1},        {L"!2", 0},        {L"!0.4", 1},        {L"!(1 && 0)", 1},
        // Whole numbers are rounded as printed: a half goes to the even neighbour.
        {L"!0.5", 1},      {L"!-0.5", 1},     {L"!1.5", 0},        {L"0.5 || 0", 0},   {L"0.5 && 1", 0},
        {L"2.5 && 1", 1},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_NEAR(EvaluateFormula(c.text, &ok), c.value, 1e-12) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    for (const wchar_t* text : {L"1 % 0", L"1 \\ 0", L"1 / 1E-11", L"1 % -1E-11", L"1 &&", L"|| 1"}) {
        bool ok = true;
        EXPECT_EQ(EvaluateFormula(text, &ok), 0) << text;
        EXPECT_FALSE(ok) << text;
    }
    EXPECT_EQ(ExecuteFormulaStatement(L"Q9 = 7 % 3", 1), 0);
    EXPECT_EQ(GetParameterValue(9), 1);
}

// Each operator against its neighbours: || below &&, && below the equalities, those below the order
// comparisons, those below + -, and % * / \ ^ ANG DIV LEN sharing the tightest level. Every operator
// chains from the left, ^ as well.
TEST(HeidenhainFormula, OperatorsBindByTheirLevelAndChainFromTheLeft) {
    FreeParameters();
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"2 ^ 3 ^ 2", 64},     {L"2 * 3 ^ 2", 36},    {L"2 ^ 3 * 2", 16},   {L"8 / 2 ^ 2", 16},
        {L"8 \\ 3 ^ 2", 4},     {L"2 ^ 3 % 3", 2},     {L"2 ^ 2 DIV 4", 1},  {L"2 ^ 2 LEN 3", 5},
        {L"1 ^ 2 ANG 1", 45},   {L"2 + 3 ^ 2", 11},    {L"2 ^ 2 - 1", 3},    {L"-2 ^ 2", 4},
        {L"8 / 2 * 4", 16},     {L"2 - 3 - 4", -5},    {L"12 DIV 2 DIV 3", 2}, {L"2 % 3 * 4", 8},
        {L"1 < 0 + 2", 1},      {L"3 GT 1 + 1", 1},    {L"0 && 0 == 0", 0},  {L"0 == 0 || 1", 1},
        {L"1 || 1 && 0", 1},    {L"2 ^ 1 == 1", 0},    {L"3 ^ 1 LT 2", 0},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_NEAR(EvaluateFormula(c.text, &ok), c.value, 1e-12) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

// Function and operator results within 1e-10 of 0 are exactly 0, so their sign and comparisons
// with 0 come out as written.
TEST(HeidenhainFormula, ResultsNextToZeroAreZero) {
    FreeParameters();
    SetParameterValue(1, 0.1);
    for (const wchar_t* text : {L"SIN 180", L"COS 90", L"Q1 + 0.2 - 0.3", L"SIN 180 GT 0",
                                L"3 * (Q1 + 0.2 - 0.3) * 1E6", L"TAN 180 LT 0"}) {
        bool ok = false;
        EXPECT_EQ(EvaluateFormula(text, &ok), 0.0) << text;
        EXPECT_TRUE(ok) << text;
    }
    EXPECT_EQ(ExecuteFormulaStatement(L"Q2 = SIN 360", 1), 0);
    EXPECT_EQ(GetParameterValue(2), 0.0);
}

// SGN counts 0, and anything within 1e-10 of it, as positive: only a value below that is -1.
TEST(HeidenhainFormula, SignOfZeroIsPositive) {
    FreeParameters();
    SetParameterValue(1, 0.1);
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"SGN 0", 1},    {L"SGN 5", 1},     {L"SGN -3", -1},   {L"SGN -0", 1},
        {L"SGN 1E-11", 1}, {L"SGN -1E-11", 1}, {L"SGN -1E-9", -1}, {L"SGN (Q1 + 0.2 - 0.3)", 1},
        {L"SGN (Q1 - 0.2)", -1},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(EvaluateFormula(c.text, &ok), c.value) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    EXPECT_EQ(ExecuteFormulaStatement(L"Q2 = SGN 0", 1), 0);
    EXPECT_EQ(GetParameterValue(2), 1);
}

TEST(HeidenhainFormula, BadExpressionsGiveZero) {
    std::wstring deep(5000, L'(');
    deep += L"1";
    for (const wchar_t* text : {L"1/0", L"SQRT -1", L"2 +", L"((((", L"(1", L"1)", L"LN 0", L"Q", L"ABC",
                                L"1 2", L"", L"*3", deep.c_str()}) {
        bool ok = true;
        EXPECT_EQ(EvaluateFormula(text, &ok), 0) << text;
        EXPECT_FALSE(ok) << text;
    }
}

TEST(HeidenhainFormula, AssignmentsSetParameters) {
    FreeParameters();
    EXPECT_EQ(ExecuteFormulaStatement(L"Q1 = 5", 1), 0);
    EXPECT_EQ(ExecuteFormulaStatement(L"Q2=Q1*2+1", 1), 0);
    EXPECT_EQ(GetParameterValue(2), 11);
    // A formula without value is no valid assignment, but stores 0 in place of the old value.
    SetParameterValue(3, 7);
    EXPECT_EQ(ExecuteFormulaStatement(L"Q3 = 1/0", 1), -1);
    EXPECT_EQ(GetParameterValue(3), 0);
    EXPECT_EQ(ExecuteFormulaStatement(L"Q4 == 1", 1), -1);
    EXPECT_EQ(ExecuteFormulaStatement(L"X = 1", 1), -1);
    // Checked without assignment: nothing stored.
    EXPECT_EQ(ExecuteFormulaStatement(L"Q5 = 1", 0), 0);
    EXPECT_FALSE(FindParameter(5));
}

} // namespace
