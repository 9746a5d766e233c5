// The machine model's save, its editable properties and display settings, the active-axis flag and
// the header of the model's error check.
#include "nckernel/GuiMachineModel.h"

#include "machmodel/machmodel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiVmJogSteps.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "platform/Utf16.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

constexpr long kModelSaveError = -1993;
constexpr long kSaveOrigin = 0x1000166;
// Status colours the display settings carry: 2 and 4 of the model's component colours.
constexpr long kStatusColourA = 2;
constexpr long kStatusColourB = 4;
constexpr float kStatusAlpha = 0.4f;

struct VmSettings {
    double linearJogStep = 100.0;
    double rotaryJogStep = 10.0;
    uint8_t activeAxis = 0;
    int32_t displayBits = 0;
};

VmSettings g_vm;

long CurrentSlot() {
    return GetKernelMachineModel().slot;
}

void SetPackText(tagGUIPackParams& pack, int k, const wchar_t* text) {
    platform::PutUtf16(pack.szText[k], text);
}

// The colour's red, green and blue as 0-255 values (truncated) into three flag slots.
long GetStatusColour(long which, tagGUIPackParams& pack, int first) {
    float rgba[4] = {};
    const long r = vmlGetCompStatusColor(which, rgba);
    if (r != 0) return r;
    for (int i = 0; i < 3; ++i)
        pack.bFlag[first + i] = static_cast<int16_t>(rgba[i] * 255.0f);
    return 0;
}

long SetStatusColour(long which, const tagGUIPackParams& pack, int first) {
    float rgba[4] = {};
    for (int i = 0; i < 3; ++i)
        rgba[i] = static_cast<float>(pack.bFlag[first + i]) / 255.0f;
    rgba[3] = kStatusAlpha;
    return vmlSetCompStatusColor(which, rgba);
}

} // namespace

double VmJogStep(bool rotary) {
    return rotary ? g_vm.rotaryJogStep : g_vm.linearJogStep;
}

bool VmShowStatusResetEveryBlock() {
    return (g_vm.displayBits & 1) != 0;
}

long guiVmSave(const wchar_t* path, long flags) {
    const long result = vmlSaveVM(CurrentSlot(), path, VM_FORMAT_MSFX, flags);
    if (result < 0) {
        SetMessageWordText(path != nullptr ? path : L"");
        PostNcMessage(kModelSaveError, result, kSaveOrigin, 1);
    }
    return result;
}

long guiGetVmProperty(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const long slot = CurrentSlot();
    tagVmOptions options{};
    if (const long r = vmlGetVmOption(slot, &options); r < 0) return r;
    wchar_t name[256] = {};
    if (const long r = vmlGetMchName(slot, name); r < 0) return r;
    SetPackText(*pack, 0, name);
    pack->bFlag[0] = options.colCheck;
    pack->bFlag[1] = options.showMode;
    pack->dValue[0] = options.minMargin;
    PackIntSlot(*pack, 0) = options.transparency;
    pack->dValue[1] = g_vm.linearJogStep;
    pack->dValue[2] = g_vm.rotaryJogStep;
    return 0;
}

long guiSetVmProperty(const wchar_t* text, long kind) {
    if (text == nullptr) return -1;
    switch (kind) {
    case 101:
        return vmlSetMchName(CurrentSlot(), text);
    case 104:
        g_vm.linearJogStep = std::wcstod(text, nullptr);
        return 0;
    case 105:
        g_vm.rotaryJogStep = std::wcstod(text, nullptr);
        return 0;
    case 102:
    case 103:
    case 106:
        return vmlSetVmOption(CurrentSlot(), text, kind);
    default:
        return 0;
    }
}

long guiGetVmMachineName(wchar_t* buffer) {
    if (buffer == nullptr) return -1;
    return vmlGetMchName(CurrentSlot(), buffer);
}

long guiGetVmShowSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(vmlGetOptionRenderMode());
    PackIntSlot(*pack, 1) = g_vm.displayBits & 1;
    if (const long r = GetStatusColour(kStatusColourA, *pack, 0); r != 0) return r;
    return GetStatusColour(kStatusColourB, *pack, 3);
}

long guiSetVmShowSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    vmlSetOptionRenderMode(PackIntSlot(*pack, 0));
    g_vm.displayBits = (g_vm.displayBits & ~1) | (PackIntSlot(*pack, 1) & 1);
    if (const long r = SetStatusColour(kStatusColourA, *pack, 0); r != 0) return r;
    return SetStatusColour(kStatusColourB, *pack, 3);
}

void guiSetVmOptionRender(long mode) {
    vmlSetOptionRenderMode(mode);
}

void guiSetVmActAxis(long value) {
    g_vm.activeAxis = value != 0 ? 1 : 0;
}

long guiIsVmActAxis() {
    return g_vm.activeAxis;
}

long guiInitVmErrCheck(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const long slot = CurrentSlot();
    wchar_t name[256] = {};
    if (const long r = vmlGetMchName(slot, name); r < 0) return r;
    SetPackText(*pack, 0, name);
    const long axes = vmlGetAxisCount(slot);
    if (axes < 0) return axes;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(axes);
    const long mode1 = vmlGetComponentCount(slot, 1);
    if (mode1 < 0) return mode1;
    PackIntSlot(*pack, 1) = static_cast<int32_t>(mode1);
    const long mode3 = vmlGetComponentCount(slot, 3);
    if (mode3 < 0) return mode3;
    PackIntSlot(*pack, 2) = static_cast<int32_t>(mode3);
    return 0;
}
