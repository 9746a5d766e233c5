#pragma once

// The program header and footer check: the first and last lines of every program section are
// matched against the FORMULA_HEADER and FORMULA_FOOTER patterns of the machine definition.

#include <string>
#include <vector>

// 0 matched, 1 not matched, 9 the pattern is not valid. captures: the ten capture variables.
int MatchFormatPattern(const std::vector<std::wstring>& words, const std::wstring& line,
                       std::wstring captures[10]);

// Walks the program text from its start and reports the first violation (-3901, -3900) or the end
// of the text (9400).
void CheckProgramFormat();
