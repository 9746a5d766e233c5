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

// The macro program calls by code (CALLP9000-CALLP9029, CALLP9040-CALLP9049) and the face calls: each
// hands its own command code to the dialect.
#define SIM_CALL_HANDLER(name) int OnCmd_##name(NcAddressGroup* group, NcCommandDef* def);
#define SIM_CALL_HANDLERS(X)                                                                                 \
    X(CALLP9000)                                                                                             \
    X(CALLP9001) X(CALLP9002) X(CALLP9003) X(CALLP9004) X(CALLP9005) X(CALLP9006) X(CALLP9007) X(CALLP9008)  \
        X(CALLP9009) X(CALLP9010) X(CALLP9011) X(CALLP9012) X(CALLP9013) X(CALLP9014) X(CALLP9015)           \
            X(CALLP9016) X(CALLP9017) X(CALLP9018) X(CALLP9019) X(CALLP9020) X(CALLP9021) X(CALLP9022)       \
                X(CALLP9023) X(CALLP9024) X(CALLP9025) X(CALLP9026) X(CALLP9027) X(CALLP9028) X(CALLP9029)   \
                    X(CALLP9040) X(CALLP9041) X(CALLP9042) X(CALLP9043) X(CALLP9044) X(CALLP9045)            \
                        X(CALLP9046) X(CALLP9047) X(CALLP9048) X(CALLP9049) X(CALL_FACE_XP) X(CALL_FACE_XM)  \
                            X(CALL_FACE_YP) X(CALL_FACE_YM) X(CALL_FACE_ZP) X(CALL_FACE_ZM)
SIM_CALL_HANDLERS(SIM_CALL_HANDLER)
#undef SIM_CALL_HANDLER

// Whether the block just read holds a call, modal call or return command: 0 none, 1 one, 2 one that
// takes the block's words as its arguments.
int BlockCallCommand();

// A row of the call-code table: the machine file's CALLBYGM and CALLBYG_BAND lines, held in the
// machine settings (at most 1024 rows).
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
