/*
 * Keeps two copies of the argument-letter table: Configure builds the defaults for a controller
 * and copies them to the working assignment, and RestoreLetterValue copies a single letter back.
 * Until Configure has run, both tables map no letter.
 */
#include "nckernel/interp/MacroArguments.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/sltypes.h"

namespace {

// Letters A-Z: local variable and scale.
constexpr MacroArgumentEntry kDefault[26] = {
    {1, 0.001},  {2, 0.001},  {3, 0.001},  {7, 1.0},    {8, 1.0},   {9, 1.0},  {0, 0.0},
    {11, 1.0},   {4, 0.001},  {5, 0.001},  {6, 0.001},  {0, 0.0},   {13, 1.0}, {0, 0.0},
    {0, 0.0},    {0, 0.0},    {17, 0.001}, {18, 0.001}, {19, 1.0},  {20, 1.0}, {21, 0.001},
    {22, 0.001}, {23, 0.001}, {24, 0.001}, {25, 0.001}, {26, 0.001}};

// MELDAS M2A numbers D-F and H-K differently.
constexpr int kMeldasM2aScheme = 9;
constexpr struct {
    wchar_t letter;
    int32_t variable;
} kMeldasM2a[] = {{L'D', 4}, {L'E', 5}, {L'F', 6}, {L'H', 8}, {L'I', 9}, {L'J', 10}, {L'K', 11}};

} // namespace

void CMacroArguments::Configure(int32_t newScheme) {
    scheme = newScheme;
    for (int i = 0; i < 26; ++i)
        defaults[i] = kDefault[i];
    if (scheme == kMeldasM2aScheme)
        for (const auto& m : kMeldasM2a)
            defaults[m.letter - L'A'].variable = m.variable;
    for (int i = 0; i < 26; ++i)
        assignment[i] = defaults[i];
}

void CMacroArguments::RestoreLetterValue(int letter) {
    if (letter < 0 || letter > 25) return;
    assignment[letter] = defaults[letter];
}

CMacroArguments& GetMacroArguments() {
    static CMacroArguments table;
    return table;
}

void ChainTransforms(tagSLm4x4s* result, const tagSLm4x4s* a, const tagSLm4x4s* b, const tagSLm4x4s* c) {
    const tagSLm4x4s ba = slM4x4Concate(*b, *a);
    *result = slM4x4Concate(ba, *c);
}
