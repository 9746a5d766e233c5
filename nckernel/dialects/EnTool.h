#pragma once

// The tool definition statement ENTOOL of the Fanuc-style dialects: the tool-file line of a defined
// tool (tool 99), by the kind name's format.

#include <string>

std::wstring FormatBullnoseToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3,
                                    double p4, double p8);
std::wstring FormatTaperedToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3, double p6,
                                   double p4, double p5, double p8);
std::wstring FormatStepTaperToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3,
                                     double p4, double p5, double p6, double p7, double p8);
std::wstring FormatBasicToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3, double p8);

// The line of a tool: the kind name picks the format, parameters indexed 1 to 15.
std::wstring FormatToolLine(long tool, const std::wstring& kind, const double parameters[16]);

// The kind code of a tool word (FLAT 90001 ... BACKBORE 90017); 90001 for an unknown word.
int LookupToolDefLangWord(const wchar_t* word);

// Where ENTOOL writes its one-line tool file (per process, in the kernel's work folder).
std::wstring EntoolToolFilePath();
