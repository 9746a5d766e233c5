#pragma once

// The automatically created tool file: while the totals pre-run reads the program, each "ATCDEF"
// comment copies a tool's line of the tool database into it under the comment's tool number; at
// the end the database's header lines follow and the file becomes the channel's tool file.

#include <cstdint>
#include <string>
#include <vector>

// The tool numbers already written into the file; each at most once.
std::vector<int32_t>& DefinedToolNumbers();

// The pre-run's start: the program's name with ".tol" opened for writing (message -4 when it
// cannot be); true when the file is open. Nothing unless the machine file asks for the file.
bool OpenAutoToolFile();
// The pre-run's end: the database header appended, the file closed and loaded as the tool file.
void CloseAutoToolFile();
bool AutoToolFileIsOpen();
// The path of the file being written (empty when none).
const std::wstring& AutoToolFileName();

// Works on the items of the current tool-definition comment: 1 when a database line was found
// (also when writing it failed), 0 otherwise.
int DefineToolFromDatabase();
// The database line with its first item replaced by "T<n>", then "#<name> "; true when written.
// A line naming a file outside the database's folder is not written.
bool WriteToolDefinitionLine(const wchar_t* line, int32_t n, const wchar_t* name);
// Appends the database lines that begin with '/', 'D' or 'H'.
void CopyToolDatabaseHeader();
