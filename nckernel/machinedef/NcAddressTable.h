#pragma once

// The address table of the loaded machine definition: one group per declared address letter with the
// command definitions bound to its words, and the modal groups of G and M words.

#include "nckernel/machinedef/NcCommandTable.h"

#include <cstdint>
#include <string>
#include <vector>

// A real setting or word value that is not given.
inline constexpr double kNcNotGiven = -999999.999999;

inline constexpr int kNcOptionCount = 6;
inline constexpr int kNcOptionLength = 16;
inline constexpr int kNcGModalGroups = 31;
inline constexpr int kNcMModalGroups = 34;
inline constexpr int kNcModalWordsMax = 64;
inline constexpr int kNcModalWordLength = 31;
inline constexpr int kNcAddressLettersMax = 128;
inline constexpr int kNcInitialModalTextMax = 127;
inline constexpr int kNcCommandWordLength = 16; // the letter and 15 characters

struct NcModalGroup;

// One NC word of the machine bound to a command-table row.
struct NcCommandDef {
    NcCommandDef* next = nullptr;
    double value = 0.0; // kNcNotGiven when the definition has no number of its own
    int16_t kind = 0;   // 1 exactly value; 2 any value (or a CALLBYG_BAND band up to option 2)
    NcModalGroup* modalGroup = nullptr;
    NcCommandHandler handler = nullptr;
    int16_t blockMark = 0; // the block step's mark for the current block
    uint16_t argumentFlag = 0;
    uint16_t priorityFlag = 0;
    uint16_t controlFlags = 0;
    wchar_t options[kNcOptionCount][kNcOptionLength + 1] = {};
    int16_t row = -1; // the command-table row it was built from; -1 for a catch-all or placeholder
    wchar_t word[kNcCommandWordLength + 1] = {}; // the word as the file writes it ("G081"), cut

    // 1 to 6 for the first option word equal to word ignoring case, 0 when none.
    int FindOption(const wchar_t* word) const;
    // The first option word whose first count characters equal prefix ignoring case, or null.
    const wchar_t* FindOptionPrefix(const wchar_t* prefix, int count) const;
};

struct NcAddressGroup {
    NcAddressGroup* next = nullptr;
    wchar_t letter = 0;                  // "/" for the optional-skip letter
    NcCommandDef* definitions = nullptr; // newest first; the last is the catch-all
    int32_t integerDigits = 0;
    int32_t decimalDigits = 0;
    double lastValue = 0.0;
};

struct NcModalGroup {
    // The command the group last executed (the block step's modal bookkeeping).
    NcCommandHandler lastHandler = nullptr;
    NcAddressGroup* lastGroup = nullptr;
    NcCommandDef* lastDef = nullptr;
    int32_t number = 0;
    int32_t wordCount = 0;
    wchar_t words[kNcModalWordsMax][kNcModalWordLength + 1] = {};
};

// Standard definitions that handlers use when they act as that command.
enum NcStandardDef { kStdAbs, kStdIncr, kStdRapid, kStdCutting, kStdClw, kStdCcw, kStdDefCount };

struct NcAddressTable {
    NcAddressGroup* groups = nullptr; // newest first: the last declared letter leads, G ends the list
    bool addressesDeclared = false;
    NcModalGroup gGroups[kNcGModalGroups];
    NcModalGroup mGroups[kNcMModalGroups];
    int32_t interpolationGroup = 0; // MODAL_GROUP_INTERPOLATION
    int32_t cycleGroup = 0;         // MODAL_GROUP_CYCLEMOVE
    std::wstring initialModalText;  // default word of every G group, at most 127 characters
    NcCommandDef placeholders[kStdDefCount];
    NcCommandDef* standard[kStdDefCount] = {};
    // Letters of macro-call words (letter code minus 32) with their values, newest first.
    struct MacroCallWord {
        int32_t letter = 0;
        std::vector<double> values;
    };
    std::vector<MacroCallWord> macroCallWords;
};

NcAddressTable& GetNcAddressTable();

// Letters text of the ADDRESS line: the number of letters (G and M first), or -1 when malformed.
// The out arrays hold kNcAddressLettersMax entries; more letters than that is malformed.
int ParseAddressLetters(const wchar_t* text, wchar_t* letters, int32_t* integerDigits,
                        int32_t* decimalDigits);

// The ADDRESS line: 0, -200 item count, -1000 malformed letters, -100 out of memory.
long ApplyAddressLine(int itemCount, const wchar_t* const* items);
// MODAL_GROUP (mLetter false) and MODAL_GROUP_M lines: 0, -2002 before ADDRESS, -1005 bad number.
long ApplyModalGroupLine(bool mLetter, int itemCount, const wchar_t* const* items);
// Builds the definitions of one command line for the letter; 0 or -100.
long AddCommandDefinition(int row, wchar_t letter, const wchar_t* item1, const wchar_t* item2,
                          const wchar_t* const options[kNcOptionCount]);

// The address group of a letter, or null.
NcAddressGroup* FindAddressGroup(wchar_t letter);

// Frees every address group with its definitions and the modal groups' words; the standard
// definitions point to their placeholders again.
void FreeCommandDefinitions();
