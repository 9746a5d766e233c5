// The MULTUS rows: the OSP-style user-macro dialect of the MACTURN rows (named programs and labels,
// named locals, CALL/RTS/MODIN/MODOUT, IF/GOTO, COPY/COPYE, the hole patterns, the TL/BA/BT/SB
// blocks) with commons VC1-VC2000 (MULTUS_L: V1-V2000), work offsets G15 H0-H200 and the message
// place 37.

#include "nckernel/dialects/MacturnDialect.h"

#include "nckernel/interp/DialectEvaluator.h"

namespace {

int64_t Evaluate(OspDialect dialect, uint64_t event, wchar_t* text, void* data, uint64_t index,
                 NcAddressGroup* group, NcCommandDef* def) {
    UseOspDialect(dialect);
    return MacturnEventHandler(event, text, data, index, group, def);
}

} // namespace

int64_t EvaluateMultus(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                       NcCommandDef* def, void*) {
    return Evaluate(OspDialect::Multus, event, text, data, index, group, def);
}

int64_t EvaluateMultusL(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                        NcCommandDef* def, void*) {
    return Evaluate(OspDialect::MultusL, event, text, data, index, group, def);
}
