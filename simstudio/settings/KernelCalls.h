// The kernel's GUI exports that the settings file and the key-and-mouse bindings call, as one
// interface: the program wires it to nckernel, tests record the calls. The default bodies behave like
// a kernel that is not there: setters are ignored, getters fail.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "nckernel/WorkRecorderSettings.h"
#include "platform/Utf16.h"

struct tagStatSettingItems;

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
struct GlSurface;
}

class KernelCalls {
public:
    // The kernel's records as this interface passes them; the wiring to nckernel copies field by
    // field, so these do not clash with the kernel's own declarations.
    struct MessAttr { // one message whose handling the user may change
        int32_t number = 0;
        int32_t curSetting = 0;
        int32_t defSetting = 0;
        int32_t category = 0;
    };
    struct PstInfos { // the stored views: 100 entries of flags and name, then 100 data texts
        struct Entry {
            uint32_t flags = 0; // one of the four highest bits set: the view is defined
            wchar_t name[128] = {};
        };
        Entry entry[100];
        wchar_t data[100][256] = {};
    };
    struct DxfStd { // qxDxfStdSettingParam
        uint8_t color[3] = {};
        int32_t lineWidth = 0;
    };
    struct TimeDisp { // qxTimeDispSettingParam
        int32_t mode = 0;
    };

    virtual ~KernelCalls() = default;

    // Settings the start-up load hands to the kernel.
    virtual long guiGetMajorVersion() { return 27; }
    virtual long guiSetEnvValueCommon(long /*flags*/) { return 0; }
    virtual long guiSetSimSetting(long /*group*/, tagGUIPackParams* /*pack*/, long /*rebuild*/) { return 0; }
    virtual long guiGetSimSetting(long /*group*/, tagGUIPackParams* /*pack*/) { return -1; }
    // CVmSettingParam on the stack: the switches, then Apply with the mask.
    virtual void ApplyVmSetting(int /*allColCheck*/, int /*replayCount*/, int /*mask*/) {}
    virtual bool GetVmSetting(int& /*allColCheck*/, int& /*replayCount*/) { return false; }
    // The replay switch and the largest replay count of CVmSettingParam.
    virtual bool GetVmReplay(int& /*replay*/, long& /*maxReplayCount*/) { return false; }
    // CVmSettingParam with all three settings, applied with every bit of the mask.
    virtual void ApplyVmSettings(int /*allColCheck*/, int /*replay*/, long /*replayCount*/) {}
    virtual long guiSetVmShowSetting(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetVmShowSetting(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetVmActAxis(long /*value*/) { return 0; }
    virtual long guiSetViewShowSize(tagGUIPackParams* /*pack*/, long /*redraw*/) { return 0; }
    virtual long guiSetLsStackSize(long /*units*/) { return 0; }
    virtual long guiSetTimeSetting(TimeDisp* /*param*/) { return 0; }
    virtual long guiGetTimeSetting(TimeDisp* /*param*/) { return -1; }
    // Recomputes the NC statistics shown with the time display.
    virtual void guiUpdateNcStat() {}
    virtual long guiSetCoord(long /*value*/) { return 0; }
    virtual long guiGetCoord() { return 0; }
    virtual long guiSetMcLatheOnOff(long /*on*/) { return 0; }
    // CQxHoleCompare::SetTolerance on guiGetHoleCompareInstance.
    virtual void SetHoleCompareTolerance(double /*tolerance*/) {}
    virtual long guisetPrsheetCustom(long /*value*/) { return 0; }
    virtual long guiSetReportEnv(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetReportEnv(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetCutColor_FEnv(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetCutColor_FEnv(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiSetDefault_CutColor_F(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiSetViewBackColor(long /*kind*/, const wchar_t* /*text*/) { return 0; }
    virtual long guiDisableHolderDdabuf3(long /*value*/) { return 0; }
    virtual long guiEnableShowHolderDdabuf3(long /*value*/) { return 0; }
    virtual long guiSetOptionHolderDdabuf3(long /*option*/, long /*value*/) { return 0; }
    virtual long guiSetMeshHolderDdabuf3(double /*mesh*/) { return 0; }
    virtual long guiSetHolderCol3Classic(long /*value*/) { return 0; }
    virtual long guiSetDxfStdSetting(DxfStd* /*param*/) { return 0; }
    virtual long guiGetDxfStdSetting(DxfStd* /*param*/) { return -1; }
    virtual long guiSetDxfGravityCoord(long /*on*/) { return 0; }
    virtual long guiGetDxfGravityCoord() { return 0; }
    virtual long guiSetTempEnvSetting(tagGUIPackParams* /*pack*/) { return 0; }
    // crColor[i] = palette colour i for the first PackColorCount entries (at most 128).
    virtual void guiGetColor(tagGUIPackParams* /*pack*/) {}
    // 1 and text slot 0 the name of work int slot 0, or 0 when the kernel has no such work.
    virtual long guiGetWorkName(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetDefaultCutColor(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetCutColor(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetCutColor(tagGUIPackParams* /*pack*/) { return -1; }
    // The 20-row cut colour by feed: int slots 0-19 colour numbers, double slots 0-19 limits, flag
    // slots 0-19 enabled, int slot 20 the colour above every limit, flag slot 20 the switch.
    virtual long guiGetCutColor_F(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetCutColor_F(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetVariableMessAttrCount() { return 0; }
    virtual long guiSetDefaultMessSetting() { return 0; }
    virtual long guiGetVariableMessAttr(MessAttr* /*records*/, long /*capacity*/) { return -1; }
    virtual long guiSetMessCurSetting(long /*number*/, long /*level*/) { return 0; }
    // The configurable messages listed by category (0 all); the number listed, negative on failure.
    virtual long guiSetShowMessCategory(long /*category*/) { return -1; }
    // Text and description of listed message n; the kernel keeps the text. Non-zero: none.
    virtual long guiGetMessageAttrStr(long /*listedIndex*/, const wchar_t** /*text*/) { return -1; }
    virtual long guiGetMessageAttrInfoStr(long /*listedIndex*/, const wchar_t** /*text*/) { return -1; }
    virtual long guiSetPstInfo(long /*index*/, const wchar_t* /*name*/, const wchar_t* /*data*/) { return 0; }
    virtual long guiGetPstInfo(PstInfos* /*infos*/) { return -1; }

    // View operations of the bindings (view index 0-8).
    virtual long guiRotateKeyQxView(long /*view*/, long /*a*/, long /*b*/) { return 0; }
    virtual long guiScrollKeyQxView(long /*view*/, long /*dx*/, long /*dy*/) { return 0; }
    virtual long guiZoomKeyQxView(long /*view*/, long /*key*/) { return 0; }
    virtual long guiSwitchQxView(long /*view*/, long /*direction*/) { return 0; }
    virtual long guiRotateQxView(long /*view*/, long /*phase*/, long /*dx*/, long /*dy*/) { return 0; }
    virtual long guiScrollQxView(long /*view*/, long /*phase*/, long /*dx*/, long /*dy*/) { return 0; }
    virtual long guiZoomQxView(long /*view*/, long /*phase*/, long /*dy*/) { return 0; }
    virtual long guiPickQxView(long /*view*/, long /*flags*/, long /*x*/, long /*y*/) { return 0; }
    virtual long guiSetSolidTypeView(long /*view*/, long /*type*/) { return 0; }
    virtual long guiDrawQxView(long /*view*/) { return 0; }
    virtual long guiAreaZoomQxView(long /*view*/, long /*x*/, long /*y*/) { return 0; }
    virtual long guiBeginRubberBandQxView(long /*view*/, long /*x*/, long /*y*/) { return 0; }
    virtual long guiDrawRubberBandQxView(long /*view*/, long /*x*/, long /*y*/) { return 0; }
    virtual long guiEndRubberBandQxView(long /*view*/) { return 0; }
    virtual long guiSetMinMaxPreview(long /*view*/, long /*mode*/, long /*kind*/, long /*fit*/) { return 0; }
    // A preview view of `kind` on a window surface: its index, negative when none could be made.
    virtual long guiInitPreview(platform::GlSurface* /*window*/, platform::GlSurface* /*dc*/, long /*kind*/,
                                int32_t /*width*/, int32_t /*height*/) {
        return -1;
    }
    // The path table of the file dialogs: kind lValue[8], slot lValue[9], path szPath[0].
    virtual long guiGetPathName(tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiSetPathName(const tagGUIPackParams& /*pack*/) {}
    virtual long guiGetDirName(tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiSetDirName(const tagGUIPackParams& /*pack*/) {}
    // The STEP import's tessellation values and the file they were chosen for.
    virtual void guiGetOCCSTEPParam(double& linear, double& angular, std::wstring& path) {
        linear = angular = 0;
        path.clear();
    }
    virtual void guiSetOCCSTEPParam(double /*linear*/, double /*angular*/, const std::wstring& /*path*/) {}
    // Non-zero when the path names the kernel's standard stock.
    virtual wchar_t guiCheckStdWrk(const wchar_t* /*path*/) { return 0; }
    virtual long guiGetChCount() { return 0; }
    // The number of tool data sets (tool files) the kernel holds.
    virtual long guiGetTUDCnt() { return 0; }
    // The status panel's item set of a channel, as the status items page edits it.
    virtual void guiGetStatSetting(long /*channel*/, tagStatSettingItems* /*items*/) {}
    virtual void guiSetStatSetting(long /*channel*/, const tagStatSettingItems* /*items*/) {}
    virtual long guiGetAllItemCntWJ(long* works, long* jigs, long* chucks) {
        if (works) *works = 0;
        if (jigs) *jigs = 0;
        if (chucks) *chucks = 0;
        return 0;
    }
    // The work recorder's settings as its settings page reads and writes them.
    virtual void guiGetWorkRecorderSetting(QxWorkRecorderSettings& /*out*/) {}
    // Appends the names of the loaded programs.
    virtual void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& /*names*/) {}
    virtual std::wstring guiGetWorkRecorderDataPath() { return {}; }
    virtual void guiSetWorkRecorderTrigger(int32_t /*set*/, int32_t /*clear*/) {}
    virtual void guiSetWorkRecorderSubProgram(int32_t /*mode*/, const std::vector<std::wstring>* /*names*/) {}
    virtual void guiSetWorkRecorderDataPath(const std::wstring& /*path*/) {}
};

// Pack slots by the names the settings use.
inline int16_t& PackFlagSlot(tagGUIPackParams& pack, int n) {
    return pack.bFlag[n];
}
inline int32_t& PackIntCount(tagGUIPackParams& pack) {
    return pack.lValue[0];
}
inline int32_t& PackTextCount(tagGUIPackParams& pack) {
    return pack.lValue[3];
}
inline int32_t& PackColorCount(tagGUIPackParams& pack) {
    return pack.lValue[7];
}
inline int32_t PackTextCount(const tagGUIPackParams& pack) {
    return pack.lValue[3];
}
inline int32_t PackColorCount(const tagGUIPackParams& pack) {
    return pack.lValue[7];
}

// The text of a pack's text or path slot, up to its terminator or capacity.
inline std::wstring PackSlotText(const char16_t* slot, std::size_t capacity) {
    return platform::GetUtf16(slot, capacity);
}
// Writes text into a slot as UTF-16, cut to capacity - 1 units (never inside a pair) and terminated.
inline void SetPackSlotText(char16_t* slot, std::size_t capacity, const std::wstring& text) {
    platform::PutUtf16(slot, capacity, text);
}
