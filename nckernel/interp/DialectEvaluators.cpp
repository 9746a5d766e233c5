#include "nckernel/interp/DialectEvaluator.h"

#include "nckernel/motion/ToolChange.h"

// The dialects that have not landed: every evaluator handles no event and answers null. Each body moves
// to its dialect when that arrives (the Fanuc family lives in dialects/).

int64_t MacturnEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
// Of the HEIDENHAIN dialect only the end of a block (event 6002) is built: a TOOL CALL of the block
// changes the tool there.
int64_t HeidenhainEvaluator(uint64_t event, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    if (static_cast<int32_t>(event) == 6002) RunPendingToolCall();
    return 0;
}
int64_t EvaluateSeicosT(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateTosnucM(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateTosnuc520(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateTosnuc600(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateMultus(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateMultusL(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateSiemens(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
