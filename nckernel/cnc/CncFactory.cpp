#include "nckernel/cnc/CNC.h"

#include <memory>

namespace {

std::unique_ptr<CNC> g_active;
CncFactory g_factory = &NewCncForId;

} // namespace

void CNC::ClearMacroContext() {
    MacroVariables.clear();
    CallFrames.assign(1, L"main");
}

// No controller class is live yet: every controller runs on its dialect evaluator.
CNC* NewCncForId(int) {
    return nullptr;
}

void SetCncFactory(CncFactory factory) {
    g_factory = factory != nullptr ? factory : &NewCncForId;
}

CNC* GetActiveCnc() {
    return g_active.get();
}

void DestroyActiveCnc() {
    g_active.reset();
}

void CreateCnc(int32_t& resultCell, int controllerId, const std::vector<std::wstring>& options) {
    g_active.reset();
    std::unique_ptr<CNC> object(g_factory(controllerId));
    if (object && object->Valid == 0) object.reset();
    g_active = std::move(object);
    if (!g_active) {
        resultCell = 0;
        return;
    }
    resultCell = 1;
    g_active->Options = options;
    g_active->ApplyOptions();
}
