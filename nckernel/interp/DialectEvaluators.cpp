#include "nckernel/interp/DialectEvaluator.h"

// The dialects that have not landed: every evaluator handles no event and answers null. Each body moves
// to its dialect when that arrives (the Fanuc family lives in dialects/).

int64_t EvaluateTosnucM(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateTosnuc520(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
int64_t EvaluateTosnuc600(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    return 0;
}
