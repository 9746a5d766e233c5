#include "nckernel/guiapi/GuiGlobals.h"

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"

#include "cutsolid/slutil.h"

#include <algorithm>
#include <cwchar>
#include <unistd.h>

namespace {

CQxDebugSettings g_debug;
CQxdrawdxfsettings g_drawDxf;
KernelParamFields g_fields;
EnvironmentInfo g_env;
int16_t g_ostrel = 0;
int64_t g_modelMemory = 0;

long PhysicalMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<long>(
        (static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)) >> 20);
}

void SetName(const wchar_t* name) {
    std::wcsncpy(g_env.modeName, name, 15);
    g_env.modeName[15] = 0;
}

} // namespace

void CQxDebugSettings::Reset() {
    debug[0] = false;
    for (int i : {0, 3, 5})
        SetTempEnvFlag(i, 0);
    values[0] = 0.0;
}

void CQxdrawdxfsettings::Reset() {
    std::fill(std::begin(path), std::end(path), L'\0');
    lineWidth = 1.0;
    mode = 0;
    count = 1;
    std::fill(std::begin(placement), std::end(placement), 0.0);
    baseCircle = 1;
    baseCircleSize = 0.5;
}

CQxDebugSettings& GetDebugSettings() {
    return g_debug;
}

CQxdrawdxfsettings& GetDrawDxfSettings() {
    return g_drawDxf;
}

KernelParamFields& GetParamFields() {
    return g_fields;
}

const std::wstring* ParamText(int k) {
    if (k < 1 || k > 4 || !g_fields.hasText[k - 1]) return nullptr;
    return &g_fields.texts[k - 1];
}

const std::wstring* ParamPath(int k) {
    if (k < 0 || k > 13 || !g_fields.hasText[4 + k]) return nullptr;
    return &g_fields.texts[4 + k];
}

EnvironmentInfo& GetEnvironmentInfo() {
    return g_env;
}

uint32_t GetEditionBits() {
    return GetNcKernelSettings().productMode & (kEditionKiv | kEditionTool | kEditionVorn);
}

bool IsDexelEdition() {
    return (GetEditionBits() & (kEditionKiv | kEditionVorn)) != 0;
}

long InitEnvironmentInfo(int displayBitsPerPixel) {
    if (displayBitsPerPixel <= 8) return -9993;
    std::fill(std::begin(g_env.date), std::end(g_env.date), L'\0');
    slGetDateToday(g_env.date, 32);
    NcKernelSettings& settings = GetNcKernelSettings();
    g_env.modeCode = L'X';
    settings.productMode &= ~(kEditionKiv | kEditionTool | kEditionVorn);
    // The first edition switch wins, in the order Kiv, TOOL, Vorn.
    if (g_fields.flags[kFieldKiv]) {
        SetName(L"Kiv");
        g_env.modeCode = L'K';
        settings.productMode |= kEditionKiv;
    } else if (g_fields.flags[kFieldTool]) {
        SetName(L"TOOLvorl");
        g_env.modeCode = L'T';
        settings.productMode |= kEditionTool;
    } else if (g_fields.flags[kFieldVorn]) {
        SetName(L"Vorn");
        g_env.modeCode = L'V';
        settings.productMode |= kEditionVorn;
    } else {
        settings.editionLetter = g_env.modeCode;
        return -9994;
    }
    settings.editionLetter = g_env.modeCode;
    g_env.memoryMB = PhysicalMemoryMB();
    return 0;
}

int64_t& KernelModelMemory() {
    return g_modelMemory;
}

int16_t& OstrelMode() {
    return g_ostrel;
}

bool& MachineModelInUse() {
    static bool inUse = false;
    return inUse;
}
