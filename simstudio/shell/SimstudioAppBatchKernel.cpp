// The kernel calls of batch commands on the kernel library's exports. Calls the library does not
// export yet answer failure (or nothing), so a batch step that needs one reports it as failed. The
// frame's own part of the host interface belongs to the main frame and is never reached here.
#include "simstudio/shell/SimstudioAppBatchKernel.h"

#include "simstudio/batch/BatchHost.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/guiapi/StockCutBatch.h"

#include <type_traits>

namespace {
constexpr long kNotAvailable = -1;

// The optimiser switches: the kernel answers some with nothing, which counts as done.
template <class F, class... A> int CallOpt(F f, A... a) {
    if constexpr (std::is_void_v<std::invoke_result_t<F, A...>>) {
        f(a...);
        return 0;
    } else {
        return static_cast<int>(f(a...));
    }
}

class KernelBatchHost final : public IBatchHost {
public:
    void Post(unsigned, std::uintptr_t, std::intptr_t) override {}
    void Send(unsigned, std::uintptr_t, std::intptr_t) override {}
    CQxBatch* EnsureBatchRunner() override { return nullptr; }
    bool StartBatchProjectLoad(const std::wstring&, unsigned) override { return false; }
    void EnterUnattendedRun() override {}
    bool StartResetJob(unsigned) override { return false; }
    bool StartRunJob(unsigned) override { return false; }
    void SetCountdown(long, unsigned) override {}
    bool StartThickCheck(double, const std::wstring&, unsigned) override { return false; }
    bool StartModelComp(unsigned) override { return false; }
    void RefreshBatchPane() override {}
    void EnsureVisible(long) override {}
    long OpenMachineFile(const std::wstring&) override { return kNotAvailable; }
    long LoadToolFileAndRefresh(int, const std::wstring&, const std::wstring&, int) override {
        return kNotAvailable;
    }
    long LoadNcFiles(int, const std::vector<std::wstring>&, int) override { return kNotAvailable; }
    long LoadMachineModel(const std::wstring&) override { return kNotAvailable; }
    int UnloadMachineModel() override { return kNotAvailable; }
    bool MachineModelLoaded() override { return false; }
    bool ShowMachineModelInActiveView(int) override { return false; }
    std::uint32_t SimSettingWord(int) override { return 0; }
    void SetSimSettingGroup1(std::uint32_t, std::uint32_t) override {}
    void SetSimSettingGroup5(std::uint32_t, std::uint32_t) override {}
    void SetOptionalSkipSwitch(int) override {}
    void SetOptionalStopSwitch(int) override {}
    void SetSafeMonitorRecording(long, long) override {}
    void RedrawViews() override {}
    void SetToolPathDisplay(int, int) override {}
    void SetBatchPromptMode(long) override {}
    std::wstring LengthFormat() override { return {}; }
    std::wstring DataFolder() override { return {}; }
    long RunNumber() override { return kNotAvailable; }
    std::wstring GetPnumChr(int) override { return {}; }
    int SetStartPrgName(int channel, const std::wstring& name) override {
        return CNcDataManager::GetInstance().SetStartPrgName(channel, name);
    }
    void guiSetMessage(long number, long zero, long kind, long zero2, long flags,
                       const wchar_t* text) override {
        ::guiSetMessage(number, zero, kind, zero2, flags, text);
    }
    void guiGetMessageByErrorNo(long number, wchar_t* buffer, long size) override {
        ::guiGetMessageByErrorNo(number, buffer, size);
    }
    void guiBatchSetDetailString(const wchar_t* text) override { ::guiBatchSetDetailString(text); }
    void guiSetBatchPathName(const wchar_t* path) override { ::guiSetBatchPathName(path); }
    int guiGetGuiStopFlag() override { return ::guiGetGuiStopFlag(); }
    int guiGetProgramStopFlag() override { return ::guiGetProgramStopFlag(); }
    long guiGetMessageCount(long kindMask) override { return ::guiGetMessageCount(kindMask); }
    void guiBatchSetFromPoint(qxpos start, qxpos direction) override {
        ::guiBatchSetFromPoint(&start, &direction);
    }
    void guiBatchSetReturnPoint(qxpos point, long number) override {
        ::guiBatchSetReturnPoint(&point, number);
    }
    long guiBatchAxisCenter(long axis, qxpos centre) override {
        ::guiBatchAxisCenter(axis, &centre);
        return 0;
    }
    long guiBatchSetLoadBarMaterial(long id, double diameter, double length, int posFlag, qxpos pos,
                                    int rotFlag, qxpos rot) override {
        ::guiBatchSetLoadBarMaterial(id, diameter, length, posFlag, pos, rotFlag, rot);
        return 0;
    }
    long guiBatchSetLoadBoxMaterial(long id, double x, double y, double z, int posFlag, qxpos pos,
                                    int rotFlag, qxpos rot) override {
        ::guiBatchSetLoadBoxMaterial(id, x, y, z, posFlag, pos, rotFlag, rot);
        return 0;
    }
    long guiBatchSetLoadWorkEx(long id, long kind, const wchar_t* path, int posFlag, qxpos pos, int rotFlag,
                               qxpos rot) override {
        return ::guiBatchSetLoadWorkEx(id, kind, path, posFlag, pos, rotFlag, rot);
    }
    long guiBatchSetLoadWork(long id, const wchar_t* path, int posFlag, qxpos pos, int rotFlag,
                             qxpos rot) override {
        return ::guiBatchSetLoadWork(id, path, posFlag, pos, rotFlag, rot);
    }
    long guiBatchGetFinenessSlider(long step) override { return ::guiBatchGetFinenessSlider(step); }
    void guiBatchSetFinenessSlider(long level) override { ::guiBatchSetFinenessSlider(level); }
    void guiBatchSetPrecision(double precision) override { ::guiBatchSetPrecision(precision); }
    void guiBatchSetToolColor(int flag, long colour) override { ::guiBatchSetToolColor(flag, colour); }
    void guiBatchSetTool(int flag) override { ::guiBatchSetTool(flag); }
    long guiBatchWrkBackup() override {
        ::guiBatchWrkBackup();
        return 0;
    }
    long guiBatchWrkRestore(int copy, const wchar_t* stem, const wchar_t* extension) override {
        return ::guiBatchWrkRestore(copy, stem, extension);
    }
    long guiBatchWrkAfterCut(int save, const wchar_t* stem, const wchar_t* extension) override {
        return ::guiBatchWrkAfterCut(save, stem, extension);
    }
    long guiBatchReportCutVolume(const wchar_t* path) override { return ::guiBatchReportCutVolume(path); }
    void guiBatchCutVarnelDEBCom(int flag) override { ::guiBatchCutVarnelDEBCom(flag); }
    long guiBatchHoleCheckReport(const wchar_t* path) override { return ::guiBatchHoleCheckReport(path); }
    long guiGetHoleCount(long kind, long* count) override { return ::guiGetHoleCount(kind, count); }
    int guiSetHoleCheck(int flag) override { return ::guiSetHoleCheck(flag); }
    void guiSetOpStop(int flag) override { ::guiSetOpStop(flag); }
    void guiSetOpSkip(long level, int flag) override { ::guiSetOpSkip(level, flag); }
    void guiSetCutterCheck(int flag) override { ::guiSetCutterCheck(flag); }
    long guiBatchSetLoadBarJig(long id, double diameter, double length, int posFlag, qxpos pos, int rotFlag,
                               qxpos rot) override {
        return ::guiBatchSetLoadBarJig(id, diameter, length, posFlag, pos, rotFlag, rot);
    }
    long guiBatchSetLoadBoxJig(long id, double x, double y, double z, int posFlag, qxpos pos, int rotFlag,
                               qxpos rot) override {
        return ::guiBatchSetLoadBoxJig(id, x, y, z, posFlag, pos, rotFlag, rot);
    }
    long guiBatchSetLoadFileJig(long id, long kind, const wchar_t* path, int posFlag, qxpos pos, int rotFlag,
                                qxpos rot) override {
        return ::guiBatchSetLoadFileJig(id, kind, path, posFlag, pos, rotFlag, rot);
    }
    void guiBatchUnLoadWrkJigAll(long list) override { ::guiBatchUnLoadWrkJigAll(list); }
    void guiBatchPrompt(long mode) override { ::guiBatchPrompt(mode); }
    int guiSetOptF(int on) override { return CallOpt(::guiSetOptF, on); }
    int guiSetOptZ(int on) override { return CallOpt(::guiSetOptZ, on); }
    int guiSetOptH(int on) override { return CallOpt(::guiSetOptH, on); }
    int guiSetOptT(int on) override { return CallOpt(::guiSetOptT, on); }
    int guiSetOptFMT(int on) override { return CallOpt(::guiSetOptFMT, on); }
    int guiBatchSetOptimizeFMT(long list) override {
        return static_cast<int>(::guiBatchSetOptimizeFMT(list));
    }
    void guiBatchSetOptimize(int on) override { ::guiBatchSetOptimize(on); }
    int guiSetOptmsTapeout(int value) override { return CallOpt(::guiSetOptmsTapeout, value); }
    int guiSetOptmsPeriodout(int value) override { return CallOpt(::guiSetOptmsPeriodout, value); }
    int guiSetOptmsEdge(double value) override { return CallOpt(::guiSetOptmsEdge, value); }
    int guiSetOptmsTool(double value) override { return CallOpt(::guiSetOptmsTool, value); }
    int guiSetOptmsZretract(double value) override { return CallOpt(::guiSetOptmsZretract, value); }
    int guiSetOptfsFs(int mode) override { return CallOpt(::guiSetOptfsFs, mode); }
    int guiSetOptfsMax(double value) override { return CallOpt(::guiSetOptfsMax, value); }
    int guiSetOptfsMin(double value) override { return CallOpt(::guiSetOptfsMin, value); }
    int guiSetOptfsPitch(double value) override { return CallOpt(::guiSetOptfsPitch, value); }
    int guiSetOptfsDist(double value) override { return CallOpt(::guiSetOptfsDist, value); }
    int guiSetOptzsOptimA(int on) override { return CallOpt(::guiSetOptzsOptimA, on); }
    int guiSetOptzsDF(long range, double value, int force) override {
        return CallOpt(::guiSetOptzsDF, range, value, force);
    }
    int guiSetOptzsD(long range, double value, int force) override {
        return CallOpt(::guiSetOptzsD, range, value, force);
    }
    int guiSetOptcsOptimC(int on) override { return CallOpt(::guiSetOptcsOptimC, on); }
    int guiSetOptcsAngle(double value) override { return CallOpt(::guiSetOptcsAngle, value); }
    int guiSetOptcsRange(long index, double value) override {
        return CallOpt(::guiSetOptcsRange, index, value);
    }
    int guiSetOptcsCorner(double value) override { return CallOpt(::guiSetOptcsCorner, value); }
    int guiSetOptcsBefore(double value) override { return CallOpt(::guiSetOptcsBefore, value); }
    int guiSetOptcsAfter(double value) override { return CallOpt(::guiSetOptcsAfter, value); }
    int guiSetOptcsRate(int mode) override { return CallOpt(::guiSetOptcsRate, mode); }
    int guiSetOptcsCornerF(long index, double value, int force) override {
        return CallOpt(::guiSetOptcsCornerF, index, value, force);
    }
    int guiSetOptcsCornerO(long index, double value, int force) override {
        return CallOpt(::guiSetOptcsCornerO, index, value, force);
    }
    int guiSetOptasAircut(int on) override { return CallOpt(::guiSetOptasAircut, on); }
    int guiSetOptasSpeed(double value) override { return CallOpt(::guiSetOptasSpeed, value); }
    int guiSetOptasDist(double value) override { return CallOpt(::guiSetOptasDist, value); }
    int guiSetOptasNearSpeed(double value) override { return CallOpt(::guiSetOptasNearSpeed, value); }
    int guiSetOptapsApproach(int on) override { return CallOpt(::guiSetOptapsApproach, on); }
    int guiSetOptapsDist(double value) override { return CallOpt(::guiSetOptapsDist, value); }
    int guiSetOptapsRate1(double value, int force) override {
        return CallOpt(::guiSetOptapsRate1, value, force);
    }
    int guiSetOptapsRate2(double value, int force) override {
        return CallOpt(::guiSetOptapsRate2, value, force);
    }
    int guiSetOptmtsOverrideS(double value) override { return CallOpt(::guiSetOptmtsOverrideS, value); }
    int guiSetOptmtsOverrideM(double value) override { return CallOpt(::guiSetOptmtsOverrideM, value); }
    void guiBatchSetSaveOptTolFile(const wchar_t* path) override { ::guiBatchSetSaveOptTolFile(path); }
    double guiBatchGetEnthick() override { return ::guiBatchGetEnthick(); }
    void guiGetModelComp(tagGUIPackParams* pack) override { ::guiGetModelComp(pack); }
    void guiGetMinTolModelComp(double* value) override { ::guiGetMinTolModelComp(value); }
    void guiSetTargetIDModelComp(long target) override { ::guiSetTargetIDModelComp(target); }
    long guiSetDesignModelComp(tagGUIPackParams* pack) override { return ::guiSetDesignModelComp(pack); }
    void guiSetTolModelComp(tagGUIPackParams* pack) override { ::guiSetTolModelComp(pack); }
    void guiSetAreaModelComp(unsigned char on, long divisions, qxpos* min, qxpos* max) override {
        ::guiSetAreaModelComp(on, divisions, min, max);
    }
    long guiBatchSetCutVolume(int on) override { return ::guiBatchSetCutVolume(on); }
    long guiBatchSetHolderSize(double size, double second) override {
        ::guiBatchSetHolderSize(size, second);
        return 0;
    }
    void guiBatchSetVarnelDEBCom(const wchar_t* text1, const wchar_t* text2, const wchar_t* text3) override {
        ::guiBatchSetVarnelDEBCom(text1, text2, text3);
    }
    void guiOutputWorkProperty(int flags) override { ::guiOutputWorkProperty(static_cast<int16_t>(flags)); }
    void guiClearReport() override { ::guiClearReport(); }
    long guiToolReport() override { return ::guiToolReport(); }
    void guiSetOutputItem(const wchar_t* name) override { ::guiSetOutputItem(name); }
    long guiOutputCSVReport(const wchar_t* path) override { return ::guiOutputCSVReport(path); }
    void guiTermReport(long n) override { ::guiTermReport(n); }
    void guiBatchGetDate(wchar_t* text, long size) override { ::guiBatchGetDate(text, size); }
    double guiBatchGetPrecision() override { return ::guiBatchGetPrecision(); }
    void guiBatchGetCurrPos(qxpos* out) override { ::guiBatchGetCurrPos(out); }
    void guiBatchSetWorkVM(int flag, const wchar_t* path) override { ::guiBatchSetWorkVM(flag, path); }
    long guiFileSaveWrk(long id, long mode, const wchar_t* path) override {
        return ::guiFileSaveWrk(id, mode, path);
    }
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) override {
        return ::guiFileSaveWrkForBatch(id, mode, path);
    }
    long guiFileSaveWrkToStl(long id, const wchar_t* path) override {
        return ::guiFileSaveWrkToStl(id, path);
    }
    long guiFileSaveWrkToDxf(long id, const wchar_t* path) override {
        return ::guiFileSaveWrkToDxf(id, path);
    }
    bool IsBatchMode() override { return false; }
    void ShowMessageDialog() override {}
};
} // namespace

std::unique_ptr<IBatchHost> MakeKernelBatchHost() {
    return std::make_unique<KernelBatchHost>();
}
