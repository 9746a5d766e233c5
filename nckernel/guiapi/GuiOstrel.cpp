// The view background settings and the start and stop of the kernel for the machine-model manager
// (Ostrel), which runs the kernel without an NC machine.

#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"

#include "cutsolid/slutil.h"
#include "machmodel/machmodel.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "platform/FileSystem.h"

#include <clocale>
#include <filesystem>
#include <string>

namespace {

bool g_gradientBackground = false;
bool g_strokeCompatReport = false;

// The machine-definition load number of a kernel that serves the model manager.
constexpr int32_t kOstrelLoadNumber = 10;

} // namespace

bool& GradientBackgroundSwitch() {
    return g_gradientBackground;
}

bool& StrokeCompatReportSwitch() {
    return g_strokeCompatReport;
}

long guiSetViewBackColor(long kind, const wchar_t* text) {
    if (text == nullptr) return -1;
    // Words 0 mode, 1-3 the single colour, 4-6 the first and 7-9 the second gradient colour.
    int16_t* words = GetGuiSimSettings().backWords;
    if (kind == 0) {
        const std::wstring first = ColonFields(text).front();
        if (!first.empty()) words[0] = static_cast<int16_t>(std::wcstol(first.c_str(), nullptr, 10));
        return 0;
    }
    if (kind < 1 || kind > 3) return 0;
    long rgb[3] = {0, 0, 0};
    if (!ColonColour(text, rgb)) rgb[0] = rgb[1] = rgb[2] = 0;
    for (int i = 0; i < 3; ++i)
        words[1 + 3 * (kind - 1) + i] = static_cast<int16_t>(rgb[i]);
    return 0;
}

void guiStartOstrel() {
    std::setlocale(LC_ALL, "");
    vmlSetLocale();
    qxlSetLocale();
    slSetLocale();
    GetParamFields().flags[kFieldKiv] = 1;
    InitEnvironmentInfo();
    guiInitDll(2);
    CNcDataManager::GetInstance();
    AllocNcTextBuffer();

    wchar_t stamp[32] = {};
    slGetDateTodaySecEx(stamp, 32);
    std::wstring folder = GetNcKernelSettings().appDataFolder;
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    const std::wstring log = folder + stamp + L".log";
    // A file that cannot be removed raises the file-system error.
    std::filesystem::remove(platform::NativePath(log));
    SetLogFileName(log);

    GetNcMachineFileReader().generation = kOstrelLoadNumber;
    GradientBackgroundSwitch() = true;
    guiSetViewBackColor(0, L"2");
    guiSetViewBackColor(1, L"0:0:0");
    guiSetViewBackColor(2, L"0:0:255");
    guiSetViewBackColor(3, L"0:0:0");
    StrokeCompatReportSwitch() = true;
}

void guiEndOstrel() {
    OstrelMode() = 0;
    guiTermDll();
}
