// Line form of an attachment definition, shared by the attachment file and the attachment library.
#pragma once

#include <string>

#include "cutsolid/slutil.h"

struct tagAttachDef;

namespace toollib {

// Reads the definition from a line ("IDX<n>" or "/A", the kind word, its values, files and name).
// Part files are joined with the folder (may be null). 0, or -1001 for an empty line or unknown kind.
long ReadAttachDefLine(const std::wstring& line, tagAttachDef* def, const wchar_t* folder);
// Applies an extended line ("<", a word of qxl_appendattdeflang, its arguments) to the definition.
long ReadAttachExtLine(tagSLitem* items, int count, tagAttachDef* def, const wchar_t* folder);
// Appends the definition line and its extended lines; part files relative to the folder (may be null).
// -1001 (nothing appended) for a kind that is not in the table.
long WriteAttachDef(std::wstring& out, const tagAttachDef& def, const wchar_t* folder);

// The folder of a data file with its final separator; `status` gets slGetFileName's result.
std::wstring FolderOf(const wchar_t* path, long& status);

// An angle brought between 0 and 360 (360 itself stays).
double BringInto360(double angle);

} // namespace toollib
