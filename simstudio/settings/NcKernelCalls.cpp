#include "simstudio/settings/NcKernelCalls.h"

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiViews.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/GuiWorkRecorder.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/VmMotionHistory.h"

#include <algorithm>
#include <memory>
#include <vector>

long NcKernelCalls::guiGetMajorVersion() {
    return ::guiGetMajorVersion();
}

long NcKernelCalls::guiSetEnvValueCommon(long flags) {
    ::guiSetEnvValueCommon(flags);
    return 0;
}

long NcKernelCalls::guiSetSimSetting(long group, tagGUIPackParams* pack, long rebuild) {
    return ::guiSetSimSetting(group, pack, static_cast<uint8_t>(rebuild != 0));
}

long NcKernelCalls::guiGetSimSetting(long group, tagGUIPackParams* pack) {
    return ::guiGetSimSetting(group, pack);
}

void NcKernelCalls::guiGetColor(tagGUIPackParams* pack) {
    ::guiGetColor(pack);
}

long NcKernelCalls::guiGetCutColor(tagGUIPackParams* pack) {
    return ::guiGetCutColor(pack);
}

long NcKernelCalls::guiGetCutColor_F(tagGUIPackParams* pack) {
    return ::guiGetCutColor_F(pack);
}

long NcKernelCalls::guiSetCutColor_F(tagGUIPackParams* pack) {
    return ::guiSetCutColor_F(pack);
}

long NcKernelCalls::guiGetWorkName(tagGUIPackParams* pack) {
    return ::guiGetWorkName(pack);
}

void NcKernelCalls::ApplyVmSetting(int allColCheck, int replayCount, int mask) {
    CVmSettingParam param;
    param.SetAllColCheck(static_cast<int16_t>(allColCheck != 0));
    if (mask & 4) param.SetReplayCount(replayCount);
    param.Apply(static_cast<unsigned long>(mask));
}

bool NcKernelCalls::GetVmSetting(int& allColCheck, int& replayCount) {
    const CVmSettingParam param;
    allColCheck = param.GetAllColCheck();
    replayCount = static_cast<int>(param.GetReplayCount());
    return true;
}

bool NcKernelCalls::GetVmReplay(int& replay, long& maxReplayCount) {
    const CVmSettingParam param;
    replay = param.GetReplay();
    maxReplayCount = param.GetMaxReplayCount();
    return true;
}

void NcKernelCalls::ApplyVmSettings(int allColCheck, int replay, long replayCount) {
    CVmSettingParam param;
    param.SetAllColCheck(static_cast<int16_t>(allColCheck != 0));
    param.SetReplay(static_cast<int16_t>(replay != 0));
    param.SetReplayCount(replayCount);
    param.Apply(~0ul);
}

long NcKernelCalls::guiSetVmShowSetting(tagGUIPackParams* pack) {
    return ::guiSetVmShowSetting(pack);
}

long NcKernelCalls::guiGetVmShowSetting(tagGUIPackParams* pack) {
    return ::guiGetVmShowSetting(pack);
}

long NcKernelCalls::guiSetVmActAxis(long value) {
    ::guiSetVmActAxis(value);
    return 0;
}

long NcKernelCalls::guiSetViewShowSize(tagGUIPackParams* pack, long redraw) {
    return ::guiSetViewShowSize(pack, static_cast<int16_t>(redraw != 0));
}

long NcKernelCalls::guiSetLsStackSize(long units) {
    ::guiSetLsStackSize(units);
    return 0;
}

long NcKernelCalls::guiSetTimeSetting(TimeDisp* param) {
    if (!param) return -1;
    qxTimeDispSettingParam p;
    p.mode = param->mode;
    ::guiSetTimeSetting(p);
    return 0;
}

long NcKernelCalls::guiGetTimeSetting(TimeDisp* param) {
    if (!param) return -1;
    qxTimeDispSettingParam p;
    ::guiGetTimeSetting(p);
    param->mode = p.mode;
    return 0;
}

void NcKernelCalls::guiUpdateNcStat() {
    ::guiUpdateNcStat();
}

long NcKernelCalls::guiSetCoord(long value) {
    ::guiSetCoord(value);
    return 0;
}

long NcKernelCalls::guiGetCoord() {
    return ::guiGetCoord();
}

long NcKernelCalls::guiSetMcLatheOnOff(long on) {
    ::guiSetMcLatheOnOff(static_cast<char>(on != 0));
    return 0;
}

void NcKernelCalls::SetHoleCompareTolerance(double tolerance) {
    ::guiGetHoleCompareInstance()->SetTolerance(tolerance);
}

long NcKernelCalls::guisetPrsheetCustom(long value) {
    // The value goes as written: only 1 is the custom sheet, which is also what the host shows.
    ::guisetPrsheetCustom(value);
    return 0;
}

long NcKernelCalls::guiSetReportEnv(tagGUIPackParams* pack) {
    if (!pack) return -1;
    ::guiSetReportEnv(pack);
    return 0;
}

long NcKernelCalls::guiGetReportEnv(tagGUIPackParams* pack) {
    if (!pack) return -1;
    ::guiGetReportEnv(pack);
    return 0;
}

long NcKernelCalls::guiSetCutColor_FEnv(tagGUIPackParams* pack) {
    return ::guiSetCutColor_FEnv(pack);
}

long NcKernelCalls::guiGetCutColor_FEnv(tagGUIPackParams* pack) {
    return ::guiGetCutColor_FEnv(pack);
}

long NcKernelCalls::guiSetDefault_CutColor_F(tagGUIPackParams* pack) {
    return ::guiSetDefault_CutColor_F(pack);
}

long NcKernelCalls::guiSetPstInfo(long index, const wchar_t* name, const wchar_t* data) {
    return ::guiSetPstInfo(index, name, data);
}

long NcKernelCalls::guiGetPstInfo(PstInfos* infos) {
    if (infos == nullptr) return -1;
    auto kernel = std::make_unique<tagGUIPstInfos>();
    const long result = ::guiGetPstInfo(kernel.get());
    if (result != 0) return result;
    for (int i = 0; i < 100; ++i) {
        infos->entry[i].flags = static_cast<uint32_t>(kernel->entry[i].number);
        std::copy(std::begin(kernel->entry[i].name), std::end(kernel->entry[i].name), infos->entry[i].name);
        std::copy(std::begin(kernel->info[i]), std::end(kernel->info[i]), infos->data[i]);
    }
    return 0;
}

long NcKernelCalls::guiSetViewBackColor(long kind, const wchar_t* text) {
    return ::guiSetViewBackColor(kind, text);
}

long NcKernelCalls::guiDisableHolderDdabuf3(long value) {
    ::guiDisableHolderDdabuf3(value);
    return 0;
}

long NcKernelCalls::guiEnableShowHolderDdabuf3(long value) {
    ::guiEnableShowHolderDdabuf3(value);
    return 0;
}

long NcKernelCalls::guiSetOptionHolderDdabuf3(long option, long value) {
    ::guiSetOptionHolderDdabuf3(option, value);
    return 0;
}

long NcKernelCalls::guiSetMeshHolderDdabuf3(double mesh) {
    // The kernel takes a whole size and ignores it; a value out of long's range is not passed.
    if (!(mesh > -2147483648.0 && mesh < 2147483648.0)) return -1;
    ::guiSetMeshHolderDdabuf3(static_cast<long>(mesh));
    return 0;
}

long NcKernelCalls::guiSetHolderCol3Classic(long value) {
    ::guiSetHolderCol3Classic(value);
    return 0;
}

long NcKernelCalls::guiSetDxfStdSetting(DxfStd* param) {
    if (!param) return -1;
    qxDxfStdSettingParam p;
    p.r = param->color[0];
    p.g = param->color[1];
    p.b = param->color[2];
    p.lineWidth = param->lineWidth;
    ::guiSetDxfStdSetting(&p);
    return 0;
}

long NcKernelCalls::guiGetDxfStdSetting(DxfStd* param) {
    if (!param) return -1;
    qxDxfStdSettingParam p;
    ::guiGetDxfStdSetting(&p);
    param->color[0] = p.r;
    param->color[1] = p.g;
    param->color[2] = p.b;
    param->lineWidth = p.lineWidth;
    return 0;
}

long NcKernelCalls::guiSetDxfGravityCoord(long on) {
    ::guiSetDxfGravityCoord(on != 0);
    return 0;
}

long NcKernelCalls::guiGetDxfGravityCoord() {
    return ::guiGetDxfGravityCoord() ? 1 : 0;
}

long NcKernelCalls::guiSetTempEnvSetting(tagGUIPackParams* pack) {
    if (!pack) return -1;
    ::guiSetTempEnvSetting(*pack);
    return 0;
}

long NcKernelCalls::guiGetDefaultCutColor(tagGUIPackParams* pack) {
    return ::guiGetDefaultCutColor(pack);
}

long NcKernelCalls::guiSetCutColor(tagGUIPackParams* pack) {
    return ::guiSetCutColor(pack);
}

long NcKernelCalls::guiGetVariableMessAttrCount() {
    return ::guiGetVariableMessAttrCount();
}

long NcKernelCalls::guiSetDefaultMessSetting() {
    ::guiSetDefaultMessSetting();
    return 0;
}

long NcKernelCalls::guiGetVariableMessAttr(MessAttr* records, long capacity) {
    if (!records || capacity <= 0) return -1;
    std::vector<tagGUIMessAttr> kernel(static_cast<size_t>(capacity));
    const long result = ::guiGetVariableMessAttr(kernel.data(), capacity);
    if (result != 0) return result;
    // The kernel fills its own count of records; the caller's others stay as they were.
    const size_t filled = std::min(kernel.size(), static_cast<size_t>(std::max(0L, ::guiGetVariableMessAttrCount())));
    for (size_t i = 0; i < filled; ++i)
        records[i] = {kernel[i].number, kernel[i].level, kernel[i].defaultLevel, kernel[i].category};
    return 0;
}

long NcKernelCalls::guiSetMessCurSetting(long number, long level) {
    return ::guiSetMessCurSetting(number, level);
}

long NcKernelCalls::guiSetShowMessCategory(long category) {
    return ::guiSetShowMessCategory(category);
}

long NcKernelCalls::guiGetMessageAttrStr(long listedIndex, const wchar_t** text) {
    return ::guiGetMessageAttrStr(listedIndex, text);
}

long NcKernelCalls::guiGetMessageAttrInfoStr(long listedIndex, const wchar_t** text) {
    return ::guiGetMessageAttrInfoStr(listedIndex, text);
}

long NcKernelCalls::guiRotateKeyQxView(long view, long a, long b) {
    return ::guiRotateKeyQxView(view, static_cast<double>(a), static_cast<double>(b));
}

long NcKernelCalls::guiScrollKeyQxView(long view, long dx, long dy) {
    return ::guiScrollKeyQxView(view, dx, dy);
}

long NcKernelCalls::guiZoomKeyQxView(long view, long key) {
    return ::guiZoomKeyQxView(view, key);
}

long NcKernelCalls::guiSwitchQxView(long view, long direction) {
    return ::guiSwitchQxView(view, static_cast<int16_t>(direction != 0));
}

long NcKernelCalls::guiRotateQxView(long view, long phase, long dx, long dy) {
    return ::guiRotateQxView(view, phase, dx, dy);
}

long NcKernelCalls::guiScrollQxView(long view, long phase, long dx, long dy) {
    return ::guiScrollQxView(view, phase, dx, dy);
}

long NcKernelCalls::guiZoomQxView(long view, long phase, long dy) {
    return ::guiZoomQxView(view, phase, dy);
}

long NcKernelCalls::guiAreaZoomQxView(long view, long x, long y) {
    return ::guiAreaZoomQxView(view, x, y);
}

long NcKernelCalls::guiBeginRubberBandQxView(long view, long x, long y) {
    return ::guiBeginRubberBandQxView(view, x, y);
}

long NcKernelCalls::guiDrawRubberBandQxView(long view, long x, long y) {
    return ::guiDrawRubberBandQxView(view, x, y);
}

long NcKernelCalls::guiEndRubberBandQxView(long view) {
    return ::guiEndRubberBandQxView(view);
}

long NcKernelCalls::guiSetSolidTypeView(long view, long type) {
    return ::guiSetSolidTypeView(view, type);
}

long NcKernelCalls::guiDrawQxView(long view) {
    return ::guiDrawQxView(view);
}

long NcKernelCalls::guiSetMinMaxPreview(long view, long mode, long kind, long fit) {
    return ::guiSetMinMaxPreview(view, mode, kind, static_cast<int16_t>(fit));
}

long NcKernelCalls::guiInitPreview(platform::GlSurface* window, platform::GlSurface* dc, long kind, int32_t width,
                                   int32_t height) {
    return ::guiInitPreview(window, dc, kind, width, height, nullptr);
}

long NcKernelCalls::guiGetPathName(tagGUIPackParams* pack) {
    return ::guiGetPathName(pack);
}

void NcKernelCalls::guiSetPathName(const tagGUIPackParams& pack) {
    ::guiSetPathName(pack);
}

long NcKernelCalls::guiGetDirName(tagGUIPackParams* pack) {
    return ::guiGetDirName(pack);
}

void NcKernelCalls::guiSetDirName(const tagGUIPackParams& pack) {
    ::guiSetDirName(pack);
}

void NcKernelCalls::guiGetOCCSTEPParam(double& linear, double& angular, std::wstring& path) {
    ::guiGetOCCSTEPParam(linear, angular, path);
}

void NcKernelCalls::guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) {
    ::guiSetOCCSTEPParam(linear, angular, path);
}

wchar_t NcKernelCalls::guiCheckStdWrk(const wchar_t* path) {
    return ::guiCheckStdWrk(path);
}

long NcKernelCalls::guiGetChCount() {
    return ::guiGetChCount();
}

long NcKernelCalls::guiGetTUDCnt() {
    return ::guiGetTUDCnt();
}

void NcKernelCalls::guiGetStatSetting(long channel, tagStatSettingItems* items) {
    ::guiGetStatSetting(channel, items);
}

void NcKernelCalls::guiSetStatSetting(long channel, const tagStatSettingItems* items) {
    ::guiSetStatSetting(channel, items);
}

long NcKernelCalls::guiGetAllItemCntWJ(long* works, long* jigs, long* chucks) {
    long w = 0, j = 0, c = 0;
    const long answer = ::guiGetAllItemCntWJ(&w, &j, &c);
    if (works) *works = w;
    if (jigs) *jigs = j;
    if (chucks) *chucks = c;
    return answer;
}

long NcKernelCalls::guiPickQxView(long view, long flags, long x, long y) {
    return ::guiPickQxView(view, flags, x, y);
}

void NcKernelCalls::guiGetWorkRecorderSetting(QxWorkRecorderSettings& out) {
    ::guiGetWorkRecorderSetting(out);
}

void NcKernelCalls::guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& names) {
    ::guiWorkRecorderGetExistPrograms(names);
}

std::wstring NcKernelCalls::guiGetWorkRecorderDataPath() {
    return ::guiGetWorkRecorderDataPath();
}

void NcKernelCalls::guiSetWorkRecorderTrigger(int32_t set, int32_t clear) {
    ::guiSetWorkRecorderTrigger(set, clear);
}

void NcKernelCalls::guiSetWorkRecorderSubProgram(int32_t mode, const std::vector<std::wstring>* names) {
    ::guiSetWorkRecorderSubProgram(mode, names);
}

void NcKernelCalls::guiSetWorkRecorderDataPath(const std::wstring& path) {
    ::guiSetWorkRecorderDataPath(path);
}
