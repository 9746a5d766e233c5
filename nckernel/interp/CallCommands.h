#pragma once

// Handlers of the call and return commands. They do not call or return themselves: they hand the
// command to the controller dialect, which reads the call's words and uses the call stack.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_CALL_SUBPRO_G65(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALL_SUBPRO_M98(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALL_MODAL_G66(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALL_MODAL_G661(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALL_CANCEL_G67(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MODALCALL2BYGM(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALLBYT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_END_SUBPRO_M99(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CALLBYGM(NcAddressGroup* group, NcCommandDef* def);

// The call-code table of CALLBYG_BAND lines (at most 1024 entries).
struct CallCodeEntry {
    wchar_t letter = 0;
    double value = 0.0;
    wchar_t program[64] = {};
};
// Adds a band of codes first..last calling programs number, number + 1, ...; false when full.
bool AddCallCodeBand(wchar_t letter, int32_t first, int32_t last, wchar_t programLetter, int32_t number);
void ClearCallCodes();
// Index of the entry with the letter and exactly the value; -1 when none.
int FindCodeValue(wchar_t letter, double value);
const CallCodeEntry* GetCallCode(int index);
