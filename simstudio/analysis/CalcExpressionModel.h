// The expression calculator without its windows: an arithmetic expression in one variable, built
// token by token so that the text always stays readable by the evaluator once complete, and its
// value for a trial value of the variable.
#pragma once

#include "common/ArithmeticExpression.h"

#include <memory>
#include <string>

// What the calculator's window shows of the model.
class CalcExpressionView {
public:
    virtual ~CalcExpressionView() = default;
    virtual void SetExpressionField(const std::wstring& text) = 0;
    virtual void SetResultText(const std::wstring& text) = 0;
    virtual void EnableOk(bool enable) = 0;
    // Focus to the expression field, caret at its end and scrolled into view.
    virtual void FocusExpressionEnd() = 0;
};

// Token types: what the last character of the expression is.
enum CalcToken : int { kCalcNone = 0, kCalcNumber = 1, kCalcOperator = 2, kCalcOpen = 3, kCalcClose = 4, kCalcVariable = 5 };

class CCalculatorModel {
public:
    CCalculatorModel(std::wstring caption, std::wstring initialExpression);

    // The opener's settings, before the dialog runs.
    void SetDescription(std::wstring text) { m_description = std::move(text); }
    void SetVariable(wchar_t letter) { m_variable = letter; }
    void SetIntegerResult(int on) { m_integerResult = on; }
    void SetVariableValue(double value) { m_value = value; }
    void SetDecimals(int decimals) { m_decimals = decimals; }
    void AttachView(CalcExpressionView* view) { m_view = view; }

    // The opening: the trial value's text for its field, then the initial expression taken.
    std::wstring TrialValueText() const;
    void Open();

    int ClassifyChar(wchar_t c) const;
    void AppendToken(wchar_t c, int type);
    // A key of the pad (2530-2549) or the variable key; false for any other id.
    bool OnKey(int id);
    void RemoveLast();
    void Clear();
    // The trial value was committed in its field.
    void OnValueChanged(const std::wstring& fieldText);
    // False only when no evaluator could be made; nothing changes then.
    bool SetExpression(const std::wstring& text);
    void ShowResult(double value);
    std::wstring ResultText(double value) const;

    const std::wstring& Caption() const { return m_caption; }
    const std::wstring& Description() const { return m_description; }
    const std::wstring& Expression() const { return m_expression; }
    wchar_t Variable() const { return m_variable; }
    double VariableValue() const { return m_value; }
    int LastToken() const { return m_lastType; }
    bool OkEnabled() const { return m_okEnabled; }
    const std::wstring& Result() const { return m_result; }
    // The variable key's text: the letter, and " : " with the description when there is one.
    std::wstring VariableKeyText() const;

private:
    int TypeOfLast(const std::wstring& text) const;
    void SetResult(const std::wstring& text);
    void SetOk(bool enable);
    void Focus();

    std::wstring m_caption;
    std::wstring m_description;
    std::wstring m_expression;
    wchar_t m_variable = L'X';
    double m_value = 100.0;
    int m_integerResult = 0;
    int m_lastType = kCalcNone;
    int m_decimals = 4;
    std::unique_ptr<CArithmeticExpression> m_parsed;
    std::wstring m_result;
    bool m_okEnabled = true;
    CalcExpressionView* m_view = nullptr;
};

// The pad's control ids.
namespace calc_ids {
inline constexpr int kTemplate = 771;
inline constexpr int kExpression = 2529;
inline constexpr int kTrialValue = 1842;
inline constexpr int kVariableLabel = 1094;
inline constexpr int kResult = 2550;
inline constexpr int kVariableKey = 2544;
inline constexpr int kDigit0 = 2530;
inline constexpr int kPoint = 2549;
inline constexpr int kPlus = 2540, kMinus = 2541, kTimes = 2542, kDivide = 2543;
inline constexpr int kOpen = 2545, kClose = 2546;
inline constexpr int kRemoveLast = 2547;
inline constexpr int kClear = 2548;
} // namespace calc_ids
