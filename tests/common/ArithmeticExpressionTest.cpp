#include "common/ArithmeticExpression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

// The value of the expression, or nothing when parsing or evaluation fails.
std::optional<double> Compute(const std::wstring& text, const wchar_t* variable = nullptr, double value = 0) {
    CArithmeticExpression expression;
    const int parsed = variable ? expression.ParseWithVariable(text, variable) : expression.Parse(text);
    if (!parsed) return std::nullopt;
    double result = 0;
    const int ok = variable ? expression.EvaluateWithValue(result, value) : expression.Evaluate(result);
    return ok ? std::optional<double>(result) : std::nullopt;
}

TEST(ArithmeticExpression, ComputesPlainExpressions) {
    struct Case {
        const wchar_t* text;
        double value;
    };
    const Case cases[] = {
        {L"2*(3+4)", 14},     {L"10/4", 2.5},    {L"1-2-3", -4}, {L"((1+2)*3)", 9},  {L"-3", -3},
        {L"4+-1", 3},         {L"((1+2))*3", 9}, {L"1 + 2", 3},  {L"2*3+4", 10},     {L"8/2/2", 2},
        {L"(1+2)*(3+4)", 21}, {L"1.2.3", 1.2},   {L"", 0},       {L"2*-3", -6},      {L"4*-1+2", -2},
        {L"1--1", 2},         {L"1-+1", 0},      {L"6/-2", -3},  {L"-(2+3)*2", -10}, {L"0.5*.5", 0.25},
        {L"(((7)))", 7},      {L"((1)+(2))*2", 6}, {L"((((2))*((3))))", 6}, {L"(((1)-(2)))-(3)", -4},
        {L"()+1", 1},         {L"((1)-2)*(3)", -3},
    };
    for (const auto& c : cases) {
        const auto result = Compute(c.text);
        ASSERT_TRUE(result.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*result, c.value) << c.text;
    }
}

TEST(ArithmeticExpression, RejectsMalformedInputWithoutCrashing) {
    const wchar_t* bad[] = {
        L"5/0", L"5/(1-1)", L")1+2(", L"(1+2", L"1+2)", L"abc", L"1+x", L"2**3x", L"1e5", L"\t1", L"(",
    };
    for (const wchar_t* text : bad)
        EXPECT_FALSE(Compute(text).has_value()) << text;
}

// A value beyond the range of a double is no result: a number too long to hold, or a product or
// quotient that overflows, fails instead of giving 0 or an infinity to the field.
TEST(ArithmeticExpression, OverflowFailsInsteadOfGivingAWrongValue) {
    const std::wstring huge = L"1" + std::wstring(400, L'0');
    const std::wstring big = L"1" + std::wstring(200, L'0');
    const std::wstring tiny = L"0." + std::wstring(400, L'0') + L"1";
    struct Case {
        std::wstring text;
        const wchar_t* variable;
        double value;
        bool ok;
        double result;
    };
    const Case cases[] = {
        {huge, nullptr, 0, false, 0},
        {huge + L"-" + huge, nullptr, 0, false, 0},
        {big + L"*" + big, nullptr, 0, false, 0},
        {L"-" + big + L"*" + big, nullptr, 0, false, 0},
        {L"x/0.0000000001", L"x", 1e300, false, 0},
        {L"x*x", L"x", 1e200, false, 0},
        {L"x+1", L"x", std::numeric_limits<double>::infinity(), false, 0},
        {big + L"*" + big + L"/" + big, nullptr, 0, false, 0},
        {big + L"/" + big, nullptr, 0, true, 1},
        {L"x*x", L"x", 1e150, true, 1e300},
        {tiny + L"+1", nullptr, 0, true, 1}, // far below the smallest double: 0
    };
    for (const auto& c : cases) {
        const auto result = Compute(c.text, c.variable, c.value);
        const std::string shown(c.text.begin(), c.text.begin() + std::min<size_t>(c.text.size(), 40));
        ASSERT_EQ(result.has_value(), c.ok) << shown;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(*result, c.result);
        }
    }
}

TEST(ArithmeticExpression, VariableStandsForTheFieldValue) {
    EXPECT_EQ(Compute(L"x*2+1", L"x", 3), 7.0);
    EXPECT_EQ(Compute(L"(x+x)/x", L"x", 5), 2.0);
    EXPECT_FALSE(Compute(L"X*2", L"x", 3).has_value()); // names are case-sensitive

    CArithmeticExpression expression;
    ASSERT_TRUE(expression.ParseWithVariable(L"x*2+1", L"x"));
    double result = -1;
    EXPECT_FALSE(expression.Evaluate(result)); // no value for x
    EXPECT_TRUE(expression.EvaluateWithValue(result, 0.5));
    EXPECT_DOUBLE_EQ(result, 2.0);

    CArithmeticExpression unparsed;
    EXPECT_FALSE(unparsed.Evaluate(result));
    EXPECT_FALSE(unparsed.Parse(L"(1"));
    EXPECT_FALSE(unparsed.Evaluate(result));
}

TEST(ArithmeticExpression, DeepBracketsAndLongSums) {
    std::wstring nested = std::wstring(200, L'(') + L"1+1" + std::wstring(200, L')');
    EXPECT_EQ(Compute(nested), 2.0);
    std::wstring sum = L"0";
    for (int i = 0; i < 500; ++i)
        sum += L"+1";
    EXPECT_EQ(Compute(sum), 500.0);

    // Far more operations than anyone types are refused: each takes a level of recursion, and a
    // pasted text of some ten thousand of them ran out of stack.
    std::wstring huge = L"0";
    for (int i = 0; i < 3000; ++i)
        huge += L"+1";
    CArithmeticExpression expression;
    EXPECT_EQ(expression.Parse(huge), 0);
    double result = 0;
    EXPECT_EQ(expression.Evaluate(result), 0);
}

} // namespace
