// ASAHI8450_CNC: FANUC_CNC plus a custom macro 8450.1 that certain subprogram ends call by
// themselves, as an injected M98 P8450.1, before the interrupted program goes on.

#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"

namespace {

struct AsahiState {
    int16_t callActive = 0;
    int64_t savedCursor = -1;
    int64_t savedReturn = -1;
};
AsahiState g_asahi;

bool Between(double v, double low, double high) {
    return v > low && v < high;
}

} // namespace

int64_t Asahi8450Evaluator(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                           NcCommandDef* def, void* enumerator) {
    const int64_t result = FanucCncEvaluator(event, text, data, index, group, def, enumerator);
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(event));
    if (code == -1) {
        g_asahi = AsahiState{};
        return result;
    }
    if (code != 6060) return result;
    const int level = GetCallDepth();
    if (level < 0 || level + 1 >= kCallLevels) return result;
    CallStackState& stack = GetCallStackState();
    const double ended = stack.levels[level + 1].programNumber;
    NcTextBuffer& buffer = GetNcTextBuffer();
    if (Between(ended, 8450.099, 8450.101)) {
        if (g_asahi.callActive == 0) return result;
        buffer.callReturnMark = g_asahi.savedReturn;
        g_asahi.callActive = 0;
        SetTextCursor(g_asahi.savedCursor);
    }
    MacroVariableStorage& vars = GetMacroVariableStorage();
    vardats& first = vars.dialect300[0]; // #9000
    if (Between(ended, 9889.9, 9890.1) || Between(ended, 9399.9, 9400.1)) {
        first = vardats{};
        return result;
    }
    vardats value;
    FanucCncEvaluator(3, nullptr, &value, 9000, group, def, enumerator);
    const double caller = stack.levels[level].programWord.value;
    const double current = GetNcProgramNaming().programNumber;
    const bool customCaller = Between(caller, 999.99, 7999.99) || Between(caller, 8799.99, 8999.99);
    if (!customCaller || current < 100 || current >= 1000 || value.state == 0 || value.value <= 0)
        return result;
    const int64_t cursor = buffer.cursor;
    const int64_t returnMark = buffer.callReturnMark;
    CallCode m98;
    m98.letter = L'M';
    m98.value = 98;
    CallWord program;
    program.present = 1;
    program.value = 8450.1;
    // Only a call that happened may later restore the cursor.
    if (CallSubprogram(0, 1, m98, program, CallWord{}) != 0) return result;
    g_asahi.savedCursor = cursor;
    g_asahi.savedReturn = returnMark;
    g_asahi.callActive = 1;
    return result;
}
