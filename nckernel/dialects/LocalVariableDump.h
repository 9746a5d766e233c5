#pragma once

// The trace dump of the local macro variables #1 to #33 of the current call level: five message
// lines of seven 16-character columns, indented by the call depth.

// Numbers after "#"; the last line ends with an empty line.
void DumpLocalMacroVariables();
// The same with another end of the last line (the older members end it with one line feed).
void DumpLocalMacroVariables(const wchar_t* lastLineEnd);
// Numbers after the dialect's variable prefix letter; the last line ends with one line feed.
void DumpLocalMacroVariablesPrefixed();
