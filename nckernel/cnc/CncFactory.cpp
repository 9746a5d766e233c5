#include "nckernel/cnc/CNC.h"

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/cnc/CNCOspBase.h"
#include "nckernel/interp/ControllerSelection.h"

#include <memory>

namespace {

std::unique_ptr<CNC> g_active;
CncFactory g_factory = &NewCncForId;

// The OSP classes other than the lathe ones are made live here.
template <class Controller> CNC* Live() {
    auto* object = new Controller;
    object->Valid = 1;
    return object;
}

} // namespace

void CNC::ClearMacroContext() {
    MacroVariables.clear();
    CallFrames.assign(1, L"main");
}

// The controllers with a live class; every other id runs on its dialect evaluator.
CNC* NewCncForId(int controllerId) {
    switch (controllerId) {
    case 1:
        return new CNCFanuccnc;
    case 6:
        return new CNCFanuccncEx;
    case 14:
    case 15:
    case 16:
    case 17:
        return Live<CNCOsp7000>();
    case 18:
    case 21:
        return Live<CNCOspMultusL>();
    case 20:
        return Live<CNCOspMultus>();
    case 26:
        return new CNCAsahi8450cnc;
    case 27:
        return new CNCFanuc30i;
    case 29:
        return Live<CNCOspM>();
    case 30:
        return Live<CNCOspL>();
    case 31:
        return new CNCFanuc15;
    default:
        return nullptr;
    }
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
    // The macro-recording setting (flag 7 of the temporary environment settings) switches the
    // recorder on; without it the recorder dialog would never see a record.
    g_active->Recorder.RecordingEnabled = GetTempEnvFlag(7) != 0;
    g_active->Options = options;
    g_active->ApplyOptions();
}
