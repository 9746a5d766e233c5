#pragma once

// The kernel's table of macro-call argument letters: the local variable each letter A-Z is assigned
// to and the scale of a value written without a decimal point, configured per controller.

#include <cstdint>
#include <map>

struct MacroArgumentEntry {
    int32_t variable = 0; // 0: the letter is not an argument
    double scale = 0.0;
};

class CMacroArguments {
public:
    virtual ~CMacroArguments() = default;

    // Builds the default assignment of the controller id into the assignment and the defaults.
    void Configure(int32_t scheme);
    // Puts one letter (0-25) back to its default; any other index changes nothing.
    void RestoreLetterValue(int letter);

    MacroArgumentEntry assignment[26];
    MacroArgumentEntry defaults[26];
    std::map<int, double> letterScales; // MACARG factors by letter index
    int32_t scheme = 0;
};

CMacroArguments& GetMacroArguments();

struct tagSLm4x4s;

// result = B x A x C in the row-vector convention: a point goes through B first, then A, then C.
void ChainTransforms(tagSLm4x4s* result, const tagSLm4x4s* a, const tagSLm4x4s* b, const tagSLm4x4s* c);
