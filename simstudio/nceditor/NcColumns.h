// The editor's display columns: tab stops every 4 columns, East Asian wide and ambiguous characters
// two columns, everything else one. Columns count from 0 at the start of a line.
#pragma once

#include <string_view>

// Columns of one character (not a tab): 2 for East Asian Ambiguous, Fullwidth and Wide, else 1.
int CharColumns(wchar_t c);
// Column after `c` when it starts at `column`.
int AdvanceColumn(int column, wchar_t c);
// Index of the character boundary nearest to `column` (a tie goes left); the text's length beyond it.
int ColumnToCharIndex(std::wstring_view text, int column);
// Column after the first `index` characters; 0 for an index outside 1 .. length.
int CharIndexToColumn(std::wstring_view text, int index);
