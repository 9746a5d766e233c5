// The expression calculator's token rules and result display, over a recording view.
#include "simstudio/analysis/CalcExpressionModel.h"
#include "simstudio/analysis/CalcNumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace calc_expression_test {

// Keeps the last value the model pushed for each part of the dialog. The texts start as "?" so
// that a field the model never wrote differs from one it set to empty.
struct RecordingView : CalcExpressionView {
    void SetExpressionField(const std::wstring& text) override { field = text; }
    void SetResultText(const std::wstring& text) override { result = text; }
    void EnableOk(bool enable) override { ok = enable; }
    void FocusExpressionEnd() override { ++focus; }
    std::wstring field = L"?";
    std::wstring result = L"?";
    bool ok = false;
    int focus = 0;
};

// Types the characters one by one as the keyboard would (unaccepted ones are dropped).
void Type(CCalculatorModel& model, const std::wstring& keys) {
    for (wchar_t c : keys) {
        // Zero means the character belongs to no token type. A character that passes here can
        // still be dropped or replaced by AppendToken, which applies the rules that depend on the
        // token before it.
        const int type = model.ClassifyChar(c);
        if (type != 0) model.AppendToken(c, type);
    }
}

struct TokenCase {
    const char* what;
    std::wstring keys;
    std::wstring expression;
};

class CalcTokens : public ::testing::TestWithParam<TokenCase> {};

// The view is attached before Open so that every change has somewhere to go. Checking both the
// model's expression and the view's field catches an edit that was stored but not shown, or shown
// but not stored.
TEST_P(CalcTokens, BuildTheExpression) {
    CCalculatorModel model(L"Calc", L"");
    RecordingView view;
    model.AttachView(&view);
    model.Open();
    Type(model, GetParam().keys);
    EXPECT_EQ(model.Expression(), GetParam().expression) << GetParam().what;
    EXPECT_EQ(view.field, GetParam().expression) << GetParam().what;
}

// In "(*+-2)" the times and plus signs are refused after the bracket and the minus is taken,
// giving "(-2)". In "x1xX" both small letters fail classification, so the model sees 1 then X and
// inserts the times sign itself.
INSTANTIATE_TEST_SUITE_P(
    Rules, CalcTokens,
    ::testing::Values(TokenCase{"digit then bracket gets a times sign", L"2(", L"2*("},
                      TokenCase{"closing bracket then variable", L"(1)X", L"(1)*X"},
                      TokenCase{"variable then digit", L"X2", L"X*2"},
                      TokenCase{"digit then variable", L"3X", L"3*X"},
                      TokenCase{"bracket after bracket", L"(1)(", L"(1)*("},
                      TokenCase{"second operator replaces the first", L"5+*", L"5*"},
                      TokenCase{"only minus opens the expression", L"*/+-4", L"-4"},
                      TokenCase{"only minus after an opening bracket", L"(*+-2)", L"(-2)"},
                      TokenCase{"closing bracket at the start is ignored", L")7", L"7"},
                      TokenCase{"closing bracket after an operator is ignored", L"7+)", L"7+"},
                      TokenCase{"lower-case letter is not the variable", L"x1xX", L"1*X"},
                      TokenCase{"other characters are not accepted", L"a1 =2", L"12"},
                      TokenCase{"number characters run on", L"12.5", L"12.5"}));

// A nonzero integer field switches the model to whole-number results. When ok is false the
// expected text is empty, since an expression without a value shows nothing.
struct ResultCase {
    const char* what;
    std::wstring expression;
    int integer;
    std::wstring shown;
    bool ok;
};

class CalcResults : public ::testing::TestWithParam<ResultCase> {};

// The expression goes in through the constructor, so Open alone must evaluate it and set both the
// result and the OK state.
TEST_P(CalcResults, ShowTheValueForTheTrialValue) {
    CCalculatorModel model(L"Calc", GetParam().expression);
    model.SetIntegerResult(GetParam().integer);
    RecordingView view;
    model.AttachView(&view);
    model.Open();
    EXPECT_EQ(view.result, GetParam().shown) << GetParam().what;
    EXPECT_EQ(view.ok, GetParam().ok) << GetParam().what;
}

// The variable starts at 100, so X/8 shows 12.5. Results are cut to four decimals with trailing
// zeros removed, but one decimal stays: 16 shows as "16.0". 0-0.00001 rounds to zero at four
// decimals and must lose its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Values, CalcResults,
    ::testing::Values(ResultCase{"divide by zero", L"8/0", 0, L"", false},
                      ResultCase{"divide by a half", L"8/0.5", 0, L"16.0", true},
                      ResultCase{"empty shows the trial value", L"", 0, L"100.0", true},
                      ResultCase{"variable takes the trial value", L"X/8", 0, L"12.5", true},
                      ResultCase{"operator at the end", L"8+", 0, L"", false},
                      ResultCase{"open bracket", L"(8", 0, L"", false},
                      ResultCase{"integer result truncates", L"12.9", 1, L"12", true},
                      ResultCase{"integer result truncates toward zero", L"-12.9", 1, L"-12", true},
                      ResultCase{"tiny negative shows no minus", L"0-0.00001", 0, L"0.0", true},
                      ResultCase{"decimals are kept up to four", L"1/3", 0, L"0.3333", true}));

TEST(CalcExpression, InitialExpressionGivesTheLastTokenType) {
    CCalculatorModel closing(L"c", L"(X+1)");
    // The type is known before Open, so the constructor already works it out from the last
    // character.
    EXPECT_EQ(closing.LastToken(), kCalcClose);
    // A digit after a closing bracket gets a times sign, as it would have when typed.
    RecordingView view;
    closing.AttachView(&view);
    closing.Open();
    Type(closing, L"2");
    EXPECT_EQ(closing.Expression(), L"(X+1)*2");
    // With the starting value of 100, (100+1)*2 is 202.
    EXPECT_EQ(view.result, L"202.0");
}

TEST(CalcExpression, RemoveLastAndClear) {
    CCalculatorModel model(L"c", L"X*");
    RecordingView view;
    model.AttachView(&view);
    model.Open();
    // "X*" ends in an operator, so it has no value and OK stays off until the operator is removed.
    EXPECT_FALSE(view.ok);
    model.OnKey(calc_ids::kRemoveLast);
    EXPECT_EQ(model.Expression(), L"X");
    EXPECT_EQ(model.LastToken(), kCalcVariable);
    EXPECT_TRUE(view.ok);
    // After the removal the type follows the new last character: a digit now needs a times sign.
    model.OnKey(calc_ids::kDigit0 + 3);
    EXPECT_EQ(model.Expression(), L"X*3");
    EXPECT_EQ(view.result, L"300.0");
    // Three removals empty "X*3": the times sign the model inserted is a character of its own and
    // does not leave together with the digit.
    model.OnKey(calc_ids::kRemoveLast);
    model.OnKey(calc_ids::kRemoveLast);
    model.OnKey(calc_ids::kRemoveLast);
    EXPECT_EQ(model.Expression(), L"");
    EXPECT_EQ(model.LastToken(), kCalcNone);
    // With nothing typed an operator other than minus stays out.
    model.OnKey(calc_ids::kPlus);
    EXPECT_EQ(model.Expression(), L"");
    model.OnKey(calc_ids::kDigit0 + 7);
    model.OnKey(calc_ids::kClear);
    EXPECT_EQ(view.field, L"");
    // An empty expression counts as the bare variable, so clearing shows the trial value and
    // leaves OK enabled.
    EXPECT_EQ(view.result, L"100.0");
    EXPECT_TRUE(view.ok);
    EXPECT_GT(view.focus, 0);
}

TEST(CalcExpression, TrialValueChangeRecomputes) {
    CCalculatorModel model(L"c", L"X*2");
    RecordingView view;
    model.AttachView(&view);
    model.Open();
    EXPECT_EQ(view.result, L"200.0");
    // The number is read from the front of the text and the unit ignored, so 2.5*2 gives 5.0. Text
    // without a leading number reads as 0, which is still a valid value.
    model.OnValueChanged(L"2.5mm");
    EXPECT_EQ(model.VariableValue(), 2.5);
    EXPECT_EQ(view.result, L"5.0");
    model.OnValueChanged(L"abc");
    EXPECT_EQ(view.result, L"0.0");
}

TEST(CalcExpression, OtherVariableLetterAndKeyText) {
    CCalculatorModel model(L"c", L"");
    model.SetVariable(L'D');
    model.SetDescription(L"Diameter");
    EXPECT_EQ(model.VariableKeyText(), L"D : Diameter");
    // The variable letter is replaced, not added to: once it is D, an X is no token at all.
    EXPECT_EQ(model.ClassifyChar(L'X'), kCalcNone);
    RecordingView view;
    model.AttachView(&view);
    model.SetVariableValue(4);
    model.Open();
    model.OnKey(calc_ids::kVariableKey);
    model.OnKey(calc_ids::kTimes);
    model.OnKey(calc_ids::kDigit0 + 2);
    EXPECT_EQ(model.Expression(), L"D*2");
    EXPECT_EQ(view.result, L"8.0");
    // An id that belongs to no key is reported as unhandled, so the caller can tell it from a key
    // press.
    EXPECT_FALSE(model.OnKey(1));
}

TEST(CalcNumberText, FormatAndRead) {
    EXPECT_EQ(CalcFormatNumber(100.0), L"100.0000");
    // Rounding comes before the sign is decided: -0.00004 becomes zero and loses its minus, while
    // -0.00007 rounds to -0.0001 and keeps it.
    EXPECT_EQ(CalcFormatNumber(-0.00004), L"0.0000");
    EXPECT_EQ(CalcFormatNumber(-0.00007), L"-0.0001");
    EXPECT_EQ(CalcFormatNumber(12.5, 3, true), L"12.5");
    // Trimming stops at the decimal point; with no decimals asked for, the zero of 30 must
    // survive.
    EXPECT_EQ(CalcFormatNumber(30.0, 0, true), L"30");
    // Leading blanks are skipped and reading ends at the first character that cannot continue the
    // number; a text that starts with anything else gives 0.
    EXPECT_EQ(CalcReadNumber(L"  -7.25abc"), -7.25);
    EXPECT_EQ(CalcReadNumber(L"x1"), 0.0);
    EXPECT_EQ(CalcReadNumber(L""), 0.0);
}

} // namespace calc_expression_test
