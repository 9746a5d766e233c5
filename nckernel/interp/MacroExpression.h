#pragma once

// The macro expression engine: tokenises the expression of a macro statement into a node list,
// resolves brackets innermost first and reduces each level with a table-driven shift-reduce parser.
// Everything dialect-specific (character classes, operator, function and keyword words, the mode)
// is data the dialect installs. No NaN or infinity ever leaves the engine: such a value is an error.

#include "nckernel/cnc/vardats.h"

#include <cstdint>

// One word of a dialect's word or keyword table; a table ends with a null name.
struct MacroWordEntry {
    const wchar_t* name;
    int32_t length; // characters compared
    int32_t code;   // kind * 256 + subcode (keywords: the keyword code)
    int32_t flag;
};

struct MacroExprResult {
    int16_t kind = 0; // 1 number
    double value = 0.0;
    int32_t endPosition = 0; // characters of the text the expression took
    int32_t variableNumber = -1;
    int32_t lastVariableNumber = -1;
    int32_t operationCount = 0;
    int32_t error = 0;
    wchar_t name[16] = {};
    int16_t integerFlag = 0;
    int16_t valueState = 0;
    int16_t complete = 0;
};

// Dialect data of the engine.
struct MacroExpressionDialect {
    int16_t classes[256] = {}; // 0 separator, 1 number, 2 name, > 255 operator, -1 invalid
    const MacroWordEntry* functions = nullptr;
    const MacroWordEntry* multiplicative = nullptr;
    const MacroWordEntry* additive = nullptr;
    const MacroWordEntry* relational = nullptr;
    const MacroWordEntry* keywords = nullptr;
    int16_t mode = 0;            // 0 numbered variables, 1 named variables
    int16_t variableChar = L'#'; // read as '#' in mode 0
    int16_t subtype = 0;         // 'h': stricter token rules in mode 1
    int16_t prefix = 0;
    bool strictDecimalPoint = false;
};

MacroExpressionDialect& GetMacroExpressionDialect();
// Installs the character classes and word tables of the numbered-variable dialects (#1, #[#2+1]).
void InstallNumberedVariableExpressionData();

// Evaluates text[0..count). The result carries the value, the end position, the operation count
// and the last variable read; a nonzero error marks a failed statement.
void EvaluateExpressionText(MacroExprResult& result, const wchar_t* text, int count, double roundingUnit,
                            int context);

// The keyword entry the text starts with (mode 0) or equals (mode 1); null when none.
const MacroWordEntry* FindMacroKeyword(const wchar_t* text);
