#pragma once

// Texts of the report files: label strings by id used as checked formats, values made safe for a
// line of their own, CSV fields, and writing whole lines in code page 932.

#include "nckernel/nctext/NcMessageFormat.h"

#include <initializer_list>
#include <string>

class CQxFile;

// Control characters (CR, LF, tab, ...) become a blank so that a value never breaks its line.
std::wstring CleanReportText(const std::wstring& text);
// A CSV field: cleaned, and enclosed in '"' (inner '"' doubled) when it holds ',' or '"'.
std::wstring CsvField(const std::wstring& text);

// The host's string id as a format, filled with the values; a conversion that does not fit its
// value is written as text.
std::wstring FormatReportLabel(long id, std::initializer_list<NcMessageArg> values);
std::wstring FormatReportText(const std::wstring& format, std::initializer_list<NcMessageArg> values);

// The file name of a path (after its last '/' or '\\').
std::wstring ReportFileName(const std::wstring& path);

// Writes line and a line end; false when the file is not open.
bool WriteFileLine(CQxFile& file, const std::wstring& line);
