#include "common/ArithmeticExpression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kMaxLevels = 2000;

bool IsOperator(wchar_t c) {
    return c == L'+' || c == L'-' || c == L'*' || c == L'/';
}

// Removes one pair of brackets that encloses the whole text; true when it did.
bool StripOuterBrackets(std::wstring& text) {
    if (text.size() < 2 || text.front() != L'(' || text.back() != L')') return false;
    int depth = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'(')
            ++depth;
        else if (text[i] == L')')
            --depth;
        if (depth == 0) return false; // the first bracket closes before the end
    }
    text = text.substr(1, text.size() - 2);
    return true;
}

// The number of bracket pairs that each enclose the whole text, as repeated StripOuterBrackets
// would remove them, found in one pass: stripping them one by one rescanned and copied the text
// per pair, so a pasted text of some ten thousand nested brackets took minutes.
size_t EnclosingPairs(const std::wstring& text) {
    const size_t n = text.size();
    size_t leading = 0;
    while (leading < n / 2 && text[leading] == L'(' && text[n - 1 - leading] == L')')
        ++leading;
    if (leading == 0) return 0;
    // A candidate pair j encloses the whole text when the bracket at j closes only at n - 1 - j: the
    // depth never falls back to j between them. The lowest depth met after the leading brackets
    // and before the trailing ones limits how many pairs do.
    int depth = static_cast<int>(leading);
    int lowest = depth;
    for (size_t i = leading; i + leading < n; ++i) {
        if (text[i] == L'(')
            ++depth;
        else if (text[i] == L')')
            lowest = std::min(lowest, --depth);
    }
    // The trailing brackets close the pairs from the innermost out; only balanced pairs count.
    if (lowest <= 0) return 0;
    return std::min(leading, static_cast<size_t>(lowest));
}

bool IsNumberText(const std::wstring& text) {
    for (wchar_t c : text) {
        if (!(c >= L'0' && c <= L'9') && c != L'.') return false;
    }
    return true;
}

// A number leaf (digits and points only), read like the C library's decimal reader: up to where it
// stops being a number, 0 when nothing is read. False when the number is too large for a double
// (the forgiving reader gives 0 for it); one too small to hold reads as 0.
bool ReadNumber(const std::wstring& text, double& value) {
    value = 0.0;
    const std::string narrow(text.begin(), text.end());
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    static_cast<void>(end);
    if (error == std::errc::result_out_of_range) {
        value = 0.0;
        const std::string whole = narrow.substr(0, narrow.find('.'));
        return whole.find_first_not_of('0') == std::string::npos;
    }
    if (error != std::errc()) value = 0.0;
    return true;
}

} // namespace

CArithmeticExpression::~CArithmeticExpression() {
    DeleteNode(m_root);
}

void CArithmeticExpression::DeleteNode(std::unique_ptr<ExpressionNode>& node) {
    if (!node) return;
    DeleteNode(node->left);
    DeleteNode(node->right);
    node.reset();
}

int CArithmeticExpression::ParseWithVariable(const std::wstring& text, const std::wstring& name) {
    m_names.assign(1, name);
    return Parse(text);
}

int CArithmeticExpression::Parse(const std::wstring& text) {
    m_parsed = 0;
    DeleteNode(m_root);
    m_root = std::make_unique<ExpressionNode>();

    std::wstring compact;
    compact.reserve(text.size());
    for (wchar_t c : text) {
        if (c != L' ') compact += c;
    }
    StripOuterBrackets(compact);

    int depth = 0;
    for (wchar_t c : compact) {
        if (c == L'(')
            ++depth;
        else if (c == L')' && --depth < 0)
            return 0;
    }
    if (depth != 0) return 0;

    m_root->text = compact;
    m_parsed = ParseNode(*m_root, 0);
    return m_parsed;
}

int CArithmeticExpression::ParseNode(ExpressionNode& node, int level) {
    // Every operation is a level of the tree, and parsing, computing and freeing it recurse once per
    // level: far more operations than anyone types would run out of stack, so they make the text
    // invalid instead.
    if (level > kMaxLevels) return 0;
    // Redundant brackets, as in ((1+2))*3, enclose the whole operand: drop them all.
    if (const size_t pairs = EnclosingPairs(node.text))
        node.text = node.text.substr(pairs, node.text.size() - 2 * pairs);
    const std::wstring& text = node.text;
    // The split point is the last operator of the lowest priority outside brackets, which gives the
    // usual precedence with left-to-right grouping. A + or - right after another operator is the
    // sign of what follows, not a split point (so 2*-3 is -6 and 1--1 is 2).
    int depth = 0;
    size_t split = std::wstring::npos;
    int chosenPriority = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'(') {
            ++depth;
            continue;
        }
        if (c == L')') {
            --depth;
            continue;
        }
        if (depth != 0 || !IsOperator(c)) continue;
        const int priority = (c == L'+' || c == L'-') ? 1 : 2;
        if (priority == 1 && i > 0 && IsOperator(text[i - 1])) continue;
        if (split == std::wstring::npos || chosenPriority >= priority) {
            split = i;
            chosenPriority = priority;
        }
    }

    if (split != std::wstring::npos) {
        node.left = std::make_unique<ExpressionNode>();
        node.right = std::make_unique<ExpressionNode>();
        node.left->text = text.substr(0, split);
        node.right->text = text.substr(split + 1);
        StripOuterBrackets(node.left->text);
        StripOuterBrackets(node.right->text);
        if (!ParseNode(*node.left, level + 1) || !ParseNode(*node.right, level + 1)) return 0;
        node.text = std::wstring(1, text[split]);
        return 1;
    }

    if (text.empty() || IsNumberText(text)) return 1;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == text) {
            node.variableIndex = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

int CArithmeticExpression::Evaluate(double& result) {
    if (!m_parsed || !m_root) return 0;
    m_values.clear();
    return EvaluateNode(*m_root, result);
}

int CArithmeticExpression::EvaluateWithValue(double& result, double value) {
    if (!m_parsed || !m_root) return 0;
    m_values.assign(1, value);
    return EvaluateNode(*m_root, result);
}

int CArithmeticExpression::EvaluateNode(const ExpressionNode& node, double& value) const {
    if (node.left && node.right) {
        double a = 0.0, b = 0.0;
        if (!EvaluateNode(*node.left, a) || !EvaluateNode(*node.right, b) || node.text.size() != 1) return 0;
        switch (node.text[0]) {
        case L'+':
            value = a + b;
            break;
        case L'-':
            value = a - b;
            break;
        case L'*':
            value = a * b;
            break;
        case L'/':
            if (std::fabs(b) < 1e-10) return 0;
            value = a / b;
            break;
        default:
            return 0;
        }
        // An overflow is no value a field can take.
        return std::isfinite(value) ? 1 : 0;
    }
    if (node.variableIndex >= 0) {
        if (static_cast<size_t>(node.variableIndex) >= m_values.size()) return 0;
        value = m_values[static_cast<size_t>(node.variableIndex)];
        return std::isfinite(value) ? 1 : 0;
    }
    if (node.text.empty()) {
        value = 0.0;
        return 1;
    }
    return ReadNumber(node.text, value) ? 1 : 0;
}
