#pragma once

// The T word of a machining centre or a plain lathe (its variants by option word, the tool code
// with a suffix, the gang post), the standby and store tool changes, and access to the tool
// database file.

#include <cstdint>
#include <string>

struct NcAddressGroup;
struct NcCommandDef;
struct tagToolList;

// Gang-post state of the gang-tool word.
struct NomuraGangState {
    double lastAxisValue = 0.0; // the gang-axis value of the last selection
    int16_t yGang = 0;          // the last selected tool sits on the Y-axis gang
    int16_t gangToolChange = 0; // cleared by the next rapid move
};
NomuraGangState& GetNomuraGangState();

// (OnCmd_TOOL_NUMBER is declared with the tool change.)
int OnCmd_TOOL_NUMBER_T32T32(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TOOL_NUMBER_NOMURA(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHANGE_STANDBY_TOOL(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHANGE_STORE_TOOL(NcAddressGroup* group, NcCommandDef* def);

// Mounts gang tool g (group 0-3) with offset o and moves rapidly to point; 0.
int ApplyNomuraToolChange(NcAddressGroup* group, int32_t g, int32_t o, const double point[3]);

// The tool code of a suffixed word: T12.3 and T12.03 give 1203, T12.34 1234, T7.05 705.
int32_t SuffixToolCode(double x, bool rounded);

// The offset number written at the start of the comment of tool `code` of the current tool list
// ("12/ BORE" gives 12), 0 when it names none, -1 when it names an angle ("B45/": *angle 45).
int LookUpSuffixToolOffset(int32_t code, tagToolList** entry, double* angle);
// Offset entry 99 for the tool turned by angle degrees (the entry itself is put back); 0.
int RotateToolOrientation(tagToolList* tool, double angle, int keep);

// Opens the TOOLDB file with the kernel's tool-database file object: 1, or 0 (message -3).
int CheckFileOpenable();
// The next line of the open tool database whose first item equals keyword; false at its end.
bool FindKeywordLine(const wchar_t* keyword, std::wstring& line);
// The next line of the open tool database, cut to length - 1 characters; false at its end.
bool ReadToolDatabaseLine(wchar_t* buffer, unsigned length);
// Closes the kernel's tool-database file.
void CloseToolDatabase();
