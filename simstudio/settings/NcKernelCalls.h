// The settings' kernel calls wired to nckernel's exports: what the program hands to the settings
// file, its savers and the key-and-mouse bindings. Calls without a kernel export keep the
// absent-kernel bodies of KernelCalls.
#pragma once

#include "simstudio/settings/KernelCalls.h"

class NcKernelCalls : public KernelCalls {
public:
    long guiGetMajorVersion() override;
    long guiSetEnvValueCommon(long flags) override;
    long guiSetSimSetting(long group, tagGUIPackParams* pack, long rebuild) override;
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override;
    void guiGetColor(tagGUIPackParams* pack) override;
    long guiGetCutColor(tagGUIPackParams* pack) override;
    long guiGetCutColor_F(tagGUIPackParams* pack) override;
    long guiSetCutColor_F(tagGUIPackParams* pack) override;
    long guiGetWorkName(tagGUIPackParams* pack) override;
    void ApplyVmSetting(int allColCheck, int replayCount, int mask) override;
    bool GetVmSetting(int& allColCheck, int& replayCount) override;
    bool GetVmReplay(int& replay, long& maxReplayCount) override;
    void ApplyVmSettings(int allColCheck, int replay, long replayCount) override;
    long guiSetVmShowSetting(tagGUIPackParams* pack) override;
    long guiGetVmShowSetting(tagGUIPackParams* pack) override;
    long guiSetVmActAxis(long value) override;
    long guiSetViewShowSize(tagGUIPackParams* pack, long redraw) override;
    long guiSetLsStackSize(long units) override;
    long guiSetTimeSetting(TimeDisp* param) override;
    long guiGetTimeSetting(TimeDisp* param) override;
    void guiUpdateNcStat() override;
    long guiSetCoord(long value) override;
    long guiGetCoord() override;
    long guiSetMcLatheOnOff(long on) override;
    void SetHoleCompareTolerance(double tolerance) override;
    long guisetPrsheetCustom(long value) override;
    long guiSetReportEnv(tagGUIPackParams* pack) override;
    long guiGetReportEnv(tagGUIPackParams* pack) override;
    long guiSetCutColor_FEnv(tagGUIPackParams* pack) override;
    long guiGetCutColor_FEnv(tagGUIPackParams* pack) override;
    long guiSetDefault_CutColor_F(tagGUIPackParams* pack) override;
    long guiSetViewBackColor(long kind, const wchar_t* text) override;
    long guiDisableHolderDdabuf3(long value) override;
    long guiEnableShowHolderDdabuf3(long value) override;
    long guiSetOptionHolderDdabuf3(long option, long value) override;
    long guiSetMeshHolderDdabuf3(double mesh) override;
    long guiSetHolderCol3Classic(long value) override;
    long guiSetDxfStdSetting(DxfStd* param) override;
    long guiGetDxfStdSetting(DxfStd* param) override;
    long guiSetDxfGravityCoord(long on) override;
    long guiGetDxfGravityCoord() override;
    long guiSetTempEnvSetting(tagGUIPackParams* pack) override;
    long guiGetDefaultCutColor(tagGUIPackParams* pack) override;
    long guiSetCutColor(tagGUIPackParams* pack) override;
    long guiGetVariableMessAttrCount() override;
    long guiSetDefaultMessSetting() override;
    long guiGetVariableMessAttr(MessAttr* records, long capacity) override;
    long guiSetMessCurSetting(long number, long level) override;
    long guiSetShowMessCategory(long category) override;
    long guiGetMessageAttrStr(long listedIndex, const wchar_t** text) override;
    long guiGetMessageAttrInfoStr(long listedIndex, const wchar_t** text) override;
    long guiSetPstInfo(long index, const wchar_t* name, const wchar_t* data) override;
    long guiGetPstInfo(PstInfos* infos) override;

    long guiRotateKeyQxView(long view, long a, long b) override;
    long guiScrollKeyQxView(long view, long dx, long dy) override;
    long guiZoomKeyQxView(long view, long key) override;
    long guiSwitchQxView(long view, long direction) override;
    long guiRotateQxView(long view, long phase, long dx, long dy) override;
    long guiScrollQxView(long view, long phase, long dx, long dy) override;
    long guiZoomQxView(long view, long phase, long dy) override;
    long guiAreaZoomQxView(long view, long x, long y) override;
    long guiBeginRubberBandQxView(long view, long x, long y) override;
    long guiDrawRubberBandQxView(long view, long x, long y) override;
    long guiEndRubberBandQxView(long view) override;
    long guiPickQxView(long view, long flags, long x, long y) override;
    long guiSetSolidTypeView(long view, long type) override;
    long guiDrawQxView(long view) override;
    long guiSetMinMaxPreview(long view, long mode, long kind, long fit) override;
    long guiInitPreview(platform::GlSurface* window, platform::GlSurface* dc, long kind, int32_t width,
                        int32_t height) override;
    long guiGetPathName(tagGUIPackParams* pack) override;
    void guiSetPathName(const tagGUIPackParams& pack) override;
    long guiGetDirName(tagGUIPackParams* pack) override;
    void guiSetDirName(const tagGUIPackParams& pack) override;
    wchar_t guiCheckStdWrk(const wchar_t* path) override;
    void guiGetOCCSTEPParam(double& linear, double& angular, std::wstring& path) override;
    void guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) override;
    long guiGetChCount() override;
    long guiGetTUDCnt() override;
    void guiGetStatSetting(long channel, tagStatSettingItems* items) override;
    void guiSetStatSetting(long channel, const tagStatSettingItems* items) override;
    long guiGetAllItemCntWJ(long* works, long* jigs, long* chucks) override;
    void guiGetWorkRecorderSetting(QxWorkRecorderSettings& out) override;
    void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& names) override;
    std::wstring guiGetWorkRecorderDataPath() override;
    void guiSetWorkRecorderTrigger(int32_t set, int32_t clear) override;
    void guiSetWorkRecorderSubProgram(int32_t mode, const std::vector<std::wstring>* names) override;
    void guiSetWorkRecorderDataPath(const std::wstring& path) override;
};
