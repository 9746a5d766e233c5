#pragma once

// The parameter-formula engine of the conversational dialects: numbered Q parameters and the
// expressions and assignments written with them ('Q1 = +Q2 * 3', 'PA+(Q5/2)', 'SQRT 25',
// '10 ANG 20', 'Q1 GT +0'). Statement keywords (labels, calls, jumps) belong to the dialect that
// installs the engine; the engine only tells them apart from expressions.

#include <cstddef>
#include <cstdint>

// The value of Q parameter n; a missing parameter is created with value 0.
double GetParameterValue(long n);
// True when Q parameter n exists.
bool FindParameter(long n);
void SetParameterValue(long n, double value);
// Discards every Q parameter.
void FreeParameters();
size_t ParameterCount();

// Frees the parameters and the program's label list and clears the statement state.
void ResetFormulaEngine();
// Clears the statement state only (a reset keeps the parameters).
void FormulaReset();

// Evaluates an expression over the whole text: numbers, Q parameters, + - * / % \ ^ DIV LEN ANG, the
// comparisons EQU NE GT LT == != < > <= >= (equality within 1e-10), && ||, parentheses and the
// functions ABS SQRT SIN COS TAN ASIN ACOS ATAN EXP LN LOG INT FRAC NEG SGN SQ and PI (3.14159; angles
// in degrees). A text that does not form an expression, or whose value is not finite, gives 0 with ok
// false.
double EvaluateFormula(const wchar_t* text, bool* ok = nullptr);

// An assignment 'Qn = expression': with assign 1 the value is stored. 0 when the text is a valid
// assignment, -1 otherwise. An expression written wrong (one that does not form an expression, or
// nests brackets deeper than is read) stores nothing, one that gives no value (a divisor within 1e-10
// of 0, a root of a negative number) stores 0; both are reported as -2003 with the current block.
long ExecuteFormulaStatement(const wchar_t* text, int assign);
