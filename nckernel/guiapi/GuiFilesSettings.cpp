// Settings the host keeps with its files: the run-NC sets, the STEP parameters, the time display
// and the safe-monitor folder.

#include "nckernel/GuiFiles.h"

#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/reports/ReportTime.h"

#include "cadbridge/cadbridge.h"

namespace {

std::set<long> g_runTools;
std::set<long> g_runWorkOffsets;

struct StepParams {
    double a = 0.0, b = 0.0;
    std::wstring text;
};
StepParams g_step;
std::wstring g_safeMonitorFolder;

std::set<long>* RunSet(long type) {
    return type == 1 ? &g_runTools : type == 2 ? &g_runWorkOffsets : nullptr;
}

} // namespace

void guiClearRunNCData() {
    g_runTools.clear();
    g_runWorkOffsets.clear();
}

void guiGetRunNCData(long type, std::set<long>& out) {
    if (const std::set<long>* s = RunSet(type)) out = *s;
}

void guiSetRunNCData(long type, long value) {
    if (std::set<long>* s = RunSet(type)) s->insert(value);
}

void guiSetOCCSTEPParam(double a, double b, std::wstring text) {
    g_step = StepParams{a, b, std::move(text)};
}

void guiGetOCCSTEPParam(double& a, double& b, std::wstring& text) {
    a = g_step.a;
    b = g_step.b;
    text = g_step.text;
}

void guiGetTimeSetting(qxTimeDispSettingParam& param) {
    param.mode = GetKernelTimeConvert().unit;
}

void guiSetTimeSetting(qxTimeDispSettingParam& param) {
    GetKernelTimeConvert().unit = param.mode;
}

void guiGetSafeMonPath(std::wstring& path) {
    path = g_safeMonitorFolder;
}

void guiSetSafeMonPath(const std::wstring& path) {
    // A folder cut to its slot would be another folder.
    if (FitsPathSlot(path)) g_safeMonitorFolder = path;
}

void guiGetOCCDeflection(const wchar_t* path, double& out) {
    OCCFileConvertFactory factory;
    OCCFileConvert* converter = factory.CreateInstance(1);
    if (!converter) return;
    converter->GetDefaultDeflection(path ? std::wstring(path) : std::wstring(), out);
    factory.DestroyInstance(converter);
}
