// The frame's kernel calls on the kernel library's exports.
#pragma once

#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellKernel.h"

#include <map>

namespace platform {
class INotificationSink;
}

class NcKernelShell final : public IShellKernel, public IStockJobKernel {
public:
    // Makes `frame` the receiver of the kernel's notifications (null: none).
    static void ConnectFrame(platform::INotificationSink* frame);

    long guiGetErrorCount() override;
    tagMessage* guiGetError() override;
    long guiSetSimErrorDetected(std::int16_t flag) override;
    long guiGetMessageTotalCount() override;
    long guiSetCurVmCompID(long id) override;
    long guiSetHiLightVmComp() override;
    long guiVmAllUnload() override;
    long guiSetManualTool(long passed, long tool, std::int16_t setModal) override;
    long guiManuSetIdxhead(long number) override;
    long guiInitPickQxView(long targets) override;
    long guiTermPickQxView() override;
    long guiGetMacroID() override;
    std::wstring PnumChr() override;
    long guiMdbgSetStepOver() override;
    long guiMdbgSetStepOut() override;
    void guiMdbgSetTrace(long level) override;
    long guiMdbgOpenPartTrace() override;
    void guiMdbgClosePartTrace() override;
    void guiMdbgResetPartTrace() override;
    std::wstring KernelPath(long kind, long index) override;
    void SetKernelPath(long kind, const std::wstring& path) override;
    void SetKernelFolder(long kind, const std::wstring& path) override;
    void guiInitPathName() override;
    long guiGetPickInfo(long* attributes, long* count) override;
    long guiSetPickAttr(long attributes) override;
    long guiGetVmPickedCompID() override;
    void guiClearColDetailTool() override;
    void guiTermModelComp() override;
    void guiSetGuiStopFlag(std::int16_t value) override;
    long guiSetShowMessMode(long kindMask) override;
    long guiGetIdxheadLibName(std::wstring& name) override;
    long guiLoadIdxFile(const wchar_t* path) override;
    long NcFileCount(int channel) override;
    long LoadMaclib(bool quiet) override;
    std::int16_t GetAutoDemoFlag() override;
    void SetAutoDemoFlag(std::int16_t value) override;
    std::int16_t GetRewindFlag() override;
    void SetRewindFlag(std::int16_t value) override;
    void guiFilesDelete() override;
    void guiSetPrjMasterMsf(const wchar_t* path) override;
    long guiResetMessage(long keepMask) override;
    void guiInitTestLog(const std::wstring& folder) override;
    void guiFileCloseForReadOnly(long kind, long index) override;
    std::uint32_t guiSafeMon_GetBlocks() override;
    tagMessage* guiGetMessage(long shownIndex) override;
    long guiGetOptAutoMode() override;
    long guiGetMacroHideSingle() override;
    void guiSetMacroHideSingle() override;
    std::atomic<std::int16_t>* guiGetGuiStop() override;
    long guiGetParamFieldU(long slot) override;
    // The word-and-switches groups (1, 5), the whole-word groups (22, 24) and the first word of groups
    // 6 and 10 are the kernel's; other groups' words are kept here.
    std::uint32_t guiGetSimSetting(int group) override;
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override;
    long guiSetSimSetting(long group, tagGUIPackParams* pack, std::uint8_t force) override;
    long guiSetSimSetting(int group, std::uint32_t word, std::uint32_t mask, bool* resetNeeded) override;
    std::uint32_t guiGetLoadSetting() override;
    long guiGetLineColorMode() override;
    void guiSetLineColorMode(long mode) override;
    long guiSetAnimSlider(long step) override;
    void guiUpdateLineColor() override;
    void guiOutputWorkProperty(std::int16_t flags) override;
    void guiSetVmOptionRender(long bits) override;
    long guiDeleteToolPath() override;
    long guiGetStdBreakPoint() override;
    std::int16_t guiGetOpStop() override;
    std::int16_t guiGetOpSkip(long index) override;
    void guiSetStdBreakPoint(int bits) override;
    long guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& project) override;
    long guiApplyPrjInterface() override;
    long guiVmIsManualMoved() override;
    long guiLoadVmAxisVal() override;
    void guiVmSetManualMoved(long flag) override;
    void guiGetWorkRecorderSetting(long& on, long& triggers) override;
    std::wstring guiGetWorkRecorderDataPath() override;
    long WorkRecorderRecordCount() override;
    void guiWorkRecorderExecInit() override;
    void guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& records) override;
    std::int32_t guiGetWorkRecorderCountMax() override;
    long guiWorkRecorderLoadWork(std::int32_t index, bool keepPaths) override;
    void guiWorkRecorderDeleteRecord(std::int32_t index) override;
    void guiEnableWorkRecorder() override;
    void guiDisableWorkRecorder() override;
    void guiSetWorkRecorderDataPath(const std::wstring& path) override;
    std::vector<std::wstring> guiSafeMon_RestoreNc() override;
    void guiSafeMon_RestoreWrk() override;
    long guiFileOpenMch(const wchar_t* path) override;
    long MachineErrorLine(std::wstring& text) override;
    long MachineErrorFile(std::wstring& path) override;
    long guiGetChCount() override;
    long guiFileOpenTool(int channel, const wchar_t* path) override;
    long guiCheckMsfFileVer(const wchar_t* path) override;
    long guiVmLoad(const wchar_t* path) override;
    long guiVmUnload() override;
    long guiVmErrCheck() override;
    void AttachSetUpsToMachineModel() override;
    long guiInitCompatiVmLoad() override;
    void guiTermCompatiVmLoad() override;
    long guiVmSave(const wchar_t* path, long flags) override;
    long guiGetVmErrListCount(long kind) override;
    long guiClearVmErrList() override;
    long guiCheckVmModified() override;
    long guiSetMessageStr(const wchar_t* text) override;
    long OpenNcFiles(int channel, const std::vector<std::wstring>& paths) override;
    long ClearNcProgram(int channel) override;
    long guiFileSaveWrk(long stockId, long flag, const wchar_t* path) override;
    long guiFileSaveWrkForBatch(long stockId, long flag, const wchar_t* path) override;
    long guiFileSaveWrkToStl(long stockId, const wchar_t* path) override;
    long guiFileSaveWrkToDxf(long stockId, const wchar_t* path) override;
    long ContinuousRun() override;
    long SingleBlock() override;
    long SimulationReset(int viewReset) override;
    long ThicknessCheck(double thickness, const std::wstring& name) override;
    long ModelComparison() override;
    long LoadDxfDisplay(const std::wstring& path, int allLayers) override;
    long guiReBuildWJ() override;
    long guiGetEnableShowRvl() override;
    long guiSafeMon_Record(long mode, long count) override;
    void guiSafeMon_UnLink() override;
    long guiSafeMon_IsRecording() override;
    std::vector<std::wstring> SafeMonitorPrograms() override;
    void guiSafeMon_Replay() override;
    void guiSetRedraw(int on) override;
    // Stock creation: a new stock, or one converted from a CAD file by the pack.
    long guiFileNewWrk() override;
    long guiConvertToWrk(const JobParamPack& pack) override;
    void ReportMessage(const std::wstring& text) override;
    long guiIsFileModifyNc(long channel) override;
    long NcFileModified(int channel, long file) override;
    std::vector<ShellStockItem> StockItems() override;
    long guiIsModifiedStock(long id) override;
    long guiGetTUDCnt() override;
    long guiSaveTolFile(long channel, const wchar_t* path) override;
    long guiSaveIdxFile(const wchar_t* path) override;
    long guiLoadTolFile(long channel, const wchar_t* path, std::int16_t view, bool keep) override;
    long guiInitStationVm(long channel, std::int16_t clear) override;
    ProcessingOptimizeCalls* ProcessingOptimizeKernel() override;
    void guiStatNC_RenameMacroView(long channel) override;
    void guiTool_CheckStation(long channel) override;
    long guiLoadModelInfo(const wchar_t* path) override;
    long guiFileOpenWrk(long stockId, const wchar_t* path) override;
    long guiCheckRvlStock(const wchar_t* path) override;
    void guiSetMinToolDia() override;
    long guiCheckStdWrk(const wchar_t* path) override;

private:
    std::map<int, std::uint32_t> m_words;
    std::wstring m_strMachineFile; // the machine definition file last handed to the kernel
};
