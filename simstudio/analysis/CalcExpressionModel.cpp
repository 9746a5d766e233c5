/*
 * Builds an arithmetic expression in one variable from key presses and keeps its result for a
 * trial value up to date. OnKey turns a key id into a character, AppendToken joins it to the text
 * according to the last token's type, and SetExpression parses, evaluates and stores the text.
 * Typing, deleting, clearing and a new trial value all end in SetExpression, which also decides
 * whether OK is enabled. State is kept in the members first and then passed to the view, so the
 * model also works with no view attached.
 */
#include "simstudio/analysis/CalcExpressionModel.h"

#include "simstudio/analysis/CalcNumberText.h"

#include <cmath>
#include <new>

CCalculatorModel::CCalculatorModel(std::wstring caption, std::wstring initialExpression)
    : m_caption(std::move(caption)), m_expression(std::move(initialExpression)) {
    // The first key after an initial text depends on this type: with "12" taken, the X key gives
    // "12*X" and not "12X".
    m_lastType = TypeOfLast(m_expression);
}

int CCalculatorModel::ClassifyChar(wchar_t c) const {
    if ((c >= L'0' && c <= L'9') || c == L'.') return kCalcNumber;
    if (c == L'+' || c == L'-' || c == L'*' || c == L'/') return kCalcOperator;
    if (c == L'(') return kCalcOpen;
    if (c == L')') return kCalcClose;
    if (c == m_variable) return kCalcVariable;
    return kCalcNone;
}

int CCalculatorModel::TypeOfLast(const std::wstring& text) const {
    return text.empty() ? kCalcNone : ClassifyChar(text.back());
}

void CCalculatorModel::AppendToken(wchar_t c, int type) {
    const int last = m_lastType;
    const bool afterValue = last == kCalcClose || last == kCalcVariable;
    std::wstring text = m_expression;
    switch (type) {
    case kCalcNumber:
        // Multiplication is written out for the parser: ")" followed by 5 becomes ")*5". A digit
        // after a digit just extends the number.
        if (afterValue) text += L'*';
        text += c;
        break;
    case kCalcOperator:
        if (last == kCalcOperator) {
            // A second operator replaces the first, so "8+" followed by * becomes "8*".
            text.back() = c;
        } else if (last == kCalcNone || last == kCalcOpen) {
            // Only a sign may open an expression or a bracket.
            if (c == L'-') text += c;
        } else {
            text += c;
        }
        break;
    case kCalcOpen:
    case kCalcVariable:
        if (last == kCalcNumber || afterValue) text += L'*';
        text += c;
        break;
    case kCalcClose:
        // A bracket closes only after a value; after "(" or "3+" the key is dropped.
        if (last == kCalcNumber || afterValue) text += c;
        break;
    default:
        break;
    }
    // A dropped key leaves the text equal, and m_lastType must then keep describing the old last
    // character. It moves on only once SetExpression has taken the new text.
    if (text != m_expression && SetExpression(text)) m_lastType = type;
    Focus();
}

bool CCalculatorModel::OnKey(int id) {
    using namespace calc_ids;
    wchar_t c = 0;
    // The ten digit ids are consecutive: 2537 - 2530 = 7 gives '7'.
    if (id >= kDigit0 && id <= kDigit0 + 9) c = static_cast<wchar_t>(L'0' + (id - kDigit0));
    else if (id == kPoint) c = L'.';
    else if (id == kPlus) c = L'+';
    else if (id == kMinus) c = L'-';
    else if (id == kTimes) c = L'*';
    else if (id == kDivide) c = L'/';
    else if (id == kOpen) c = L'(';
    else if (id == kClose) c = L')';
    else if (id == kVariableKey) c = m_variable;
    else if (id == kRemoveLast) {
        RemoveLast();
        return true;
    } else if (id == kClear) {
        Clear();
        return true;
    } else {
        return false;
    }
    AppendToken(c, ClassifyChar(c));
    return true;
}

void CCalculatorModel::RemoveLast() {
    std::wstring text;
    if (m_expression.size() > 1) {
        text = m_expression.substr(0, m_expression.size() - 1);
        // One character goes, not a whole key press: "2*X" becomes "2*", whose last type is an
        // operator, so OK is disabled until a value follows.
        m_lastType = TypeOfLast(text);
    } else {
        m_lastType = kCalcNone;
    }
    SetExpression(text);
    Focus();
}

void CCalculatorModel::Clear() {
    m_lastType = kCalcNone;
    SetExpression(std::wstring());
    Focus();
}

void CCalculatorModel::OnValueChanged(const std::wstring& fieldText) {
    m_value = CalcReadNumber(fieldText);
    // The text is unchanged but its value depends on m_value, so it is evaluated again. The
    // argument is the member itself, which SetExpression has to tolerate.
    SetExpression(m_expression);
}

bool CCalculatorModel::SetExpression(const std::wstring& text) {
    m_parsed.reset();
    // An empty expression stands for the variable itself: the result is the trial value and OK is
    // enabled.
    if (text.empty()) {
        m_expression.clear();
        if (m_view) m_view->SetExpressionField(m_expression);
        ShowResult(m_value);
        SetOk(true);
        return true;
    }
    std::unique_ptr<CArithmeticExpression> parsed(new (std::nothrow) CArithmeticExpression);
    if (!parsed) return false;
    m_parsed = std::move(parsed);
    double value = 0.0;
    // The evaluator reads a missing operand as 0, so "8+" would have a value; an expression that
    // ends in an operator or a bracket still being opened is incomplete here.
    const int last = TypeOfLast(text);
    const bool complete = last == kCalcNumber || last == kCalcClose || last == kCalcVariable;
    // The order matters, since evaluation needs the parsed form; a failed parse skips it.
    if (complete && m_parsed->ParseWithVariable(text, std::wstring(1, m_variable)) &&
        m_parsed->EvaluateWithValue(value, m_value)) {
        ShowResult(value);
        SetOk(true);
    } else {
        SetResult(std::wstring());
        SetOk(false);
    }
    // Text that is incomplete or does not evaluate is stored as well, so the user can go on typing
    // from "8+".
    m_expression = text;
    if (m_view) m_view->SetExpressionField(m_expression);
    return true;
}

std::wstring CCalculatorModel::ResultText(double value) const {
    if (m_integerResult) {
        // Truncation goes toward zero: 7.9 gives 7 and -7.9 gives -7.
        const double whole = std::trunc(value);
        // Out of the 32-bit range the text would be meaningless; show the bound instead of wrapping.
        if (whole >= 2147483647.0) return L"2147483647";
        if (whole <= -2147483648.0) return L"-2147483648";
        return std::to_wstring(static_cast<long>(whole));
    }
    return CalcFormatNumber(value, m_decimals, true);
}

void CCalculatorModel::ShowResult(double value) {
    SetResult(ResultText(value));
}

std::wstring CCalculatorModel::TrialValueText() const {
    return CalcFormatNumber(m_value, m_decimals, true);
}

void CCalculatorModel::Open() {
    SetExpression(m_expression);
}

std::wstring CCalculatorModel::VariableKeyText() const {
    std::wstring text(1, m_variable);
    if (!m_description.empty()) text += L" : " + m_description;
    return text;
}

void CCalculatorModel::SetResult(const std::wstring& text) {
    m_result = text;
    if (m_view) m_view->SetResultText(text);
}

void CCalculatorModel::SetOk(bool enable) {
    m_okEnabled = enable;
    if (m_view) m_view->EnableOk(enable);
}

void CCalculatorModel::Focus() {
    if (m_view) m_view->FocusExpressionEnd();
}
