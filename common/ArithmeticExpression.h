// Infix arithmetic with + - * /, brackets, decimal numbers and named variables, parsed into a
// binary tree and then computed. Used by the calculator and numeric input fields, where one letter
// stands for the field's current value.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct ExpressionNode {
    std::wstring text; // operator character, number, variable name, or empty (worth 0)
    std::unique_ptr<ExpressionNode> left;
    std::unique_ptr<ExpressionNode> right;
    int variableIndex = -1;
};

class CArithmeticExpression {
public:
    CArithmeticExpression() = default;
    virtual ~CArithmeticExpression();
    CArithmeticExpression(const CArithmeticExpression&) = delete;
    CArithmeticExpression& operator=(const CArithmeticExpression&) = delete;

    // Nonzero when the expression is valid. Spaces are ignored.
    int Parse(const std::wstring& text);
    // Makes `name` the only variable (index 0), then Parse.
    int ParseWithVariable(const std::wstring& text, const std::wstring& name);
    // 1 and the value, or 0 (not parsed, a variable without value, division by almost zero).
    int Evaluate(double& result);
    int EvaluateWithValue(double& result, double value);

    // Variable names by index.
    std::vector<std::wstring>& Names() { return m_names; }
    static void DeleteNode(std::unique_ptr<ExpressionNode>& node);

private:
    int ParseNode(ExpressionNode& node, int level);
    int EvaluateNode(const ExpressionNode& node, double& value) const;

    std::vector<std::wstring> m_names;
    std::unique_ptr<ExpressionNode> m_root;
    std::vector<double> m_values;
    int m_parsed = 0;
};
