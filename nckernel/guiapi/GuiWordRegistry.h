#pragma once

// The NC word registry: while the second debug switch is on, the block step notes every address
// word it executes as defined (a command of its letter handles that value), undefined (a G or M word
// without one) or other. A dump writes the three sets into the folder of the last project.

#include <set>
#include <string>

struct NcWordRegistry {
    std::set<std::wstring> defined;
    std::set<std::wstring> undefined;
    std::set<std::wstring> other;
    std::wstring folder; // ends in a separator; empty until a project was loaded
};

NcWordRegistry& GetNcWordRegistry();

// The word's text: the letter and the value, as an integer when it is one (to 1e-10 after rounding
// to five decimals), else with six decimals.
std::wstring NcWordText(wchar_t letter, double value);
// Notes one executed word (only while the second debug switch is on).
void RecordNcWord(wchar_t letter, double value, bool hasCommand);
// Empties the three sets; the folder stays. Part of every interpreter reset.
void ClearNcWordRegistry();
void DumpNcWordRegistry();
