// Everything the batch reaches outside itself: messages to the main window, the main frame's
// operations, the worker jobs of the reset, the run and the waits, and the kernel GUI API. The main
// frame implements it on the event loop, the headless program on a queue, tests by recording.
#pragma once

#include "simstudio/analysis/StockOutputWriters.h"

#include <cstdint>
#include <string>
#include <vector>

struct qxpos;
struct tagGUIPackParams;
class CQxBatch;

class IBatchHost : public IStockOutputHost {
public:
    // ---- the main window ----
    // Queues a message for the main window; it is handled after the current one.
    virtual void Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
    // Sends a message or command to the main window and returns when it has been handled.
    virtual void Send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;

    // ---- the main frame and its jobs ----
    // The frame's runner, made and initialised on first use; null when it cannot be made.
    virtual CQxBatch* EnsureBatchRunner() = 0;
    // Starts the batch-start project load of the project named by folder and stem; posts doneMessage
    // when the load has ended. False when the job cannot start.
    virtual bool StartBatchProjectLoad(const std::wstring& folderAndStem, unsigned doneMessage) = 0;
    // The kernel and the frame switch to unattended running.
    virtual void EnterUnattendedRun() = 0;
    // Simulation reset and continuous run as worker jobs; each posts doneMessage when it has ended.
    virtual bool StartResetJob(unsigned doneMessage) = 0;
    virtual bool StartRunJob(unsigned doneMessage) = 0;
    // A countdown of the given seconds; posts doneMessage when they have passed.
    virtual void SetCountdown(long seconds, unsigned doneMessage) = 0;
    // The thickness check and the model comparison as jobs that post doneMessage when they have
    // ended. False when the job cannot start; nothing is posted then.
    virtual bool StartThickCheck(double thickness, const std::wstring& name, unsigned doneMessage) = 0;
    virtual bool StartModelComp(unsigned doneMessage) = 0;
    virtual void RefreshBatchPane() = 0;
    virtual void EnsureVisible(long index) = 0;

    // Loads; each returns 0 when the file was loaded, a negative status (the kernel's message list
    // says why) otherwise.
    virtual long OpenMachineFile(const std::wstring& path) = 0;
    virtual long LoadToolFileAndRefresh(int channel, const std::wstring& path, const std::wstring& extension,
                                        int show) = 0;
    virtual long LoadNcFiles(int channel, const std::vector<std::wstring>& paths, int showErrors) = 0;
    virtual long LoadMachineModel(const std::wstring& path) = 0;
    virtual int UnloadMachineModel() = 0;
    virtual bool MachineModelLoaded() = 0;
    // SHOW_VM's part of the active view: shaded display, then the model shown or hidden. False when
    // there is no active view.
    virtual bool ShowMachineModelInActiveView(int show) = 0;

    virtual std::uint32_t SimSettingWord(int group) = 0;
    // Stores the frame's word of group 1 or 5 and sends the given switches of it to the kernel.
    virtual void SetSimSettingGroup1(std::uint32_t word, std::uint32_t switches) = 0;
    virtual void SetSimSettingGroup5(std::uint32_t word, std::uint32_t switches) = 0;
    virtual void SetOptionalSkipSwitch(int on) = 0;
    virtual void SetOptionalStopSwitch(int on) = 0;
    virtual void SetSafeMonitorRecording(long mode, long count) = 0;
    virtual void RedrawViews() = 0;
    virtual void SetToolPathDisplay(int first, int second) = 0;
    virtual void SetBatchPromptMode(long value) = 0;
    virtual std::wstring LengthFormat() = 0;
    virtual std::wstring DataFolder() = 0;
    virtual long RunNumber() = 0;
    // The program-number prefix characters of the channel's machine, and the run's start program:
    // 1 when the loaded program text holds a program of that name, 0 when it does not.
    virtual std::wstring GetPnumChr(int channel) = 0;
    virtual int SetStartPrgName(int channel, const std::wstring& name) = 0;

    // ---- the kernel GUI API ----
    virtual void guiSetMessage(long number, long zero, long kind, long zero2, long flags,
                               const wchar_t* text) = 0;
    virtual void guiGetMessageByErrorNo(long number, wchar_t* buffer, long size) = 0;
    virtual void guiBatchSetDetailString(const wchar_t* text) = 0;
    virtual void guiSetBatchPathName(const wchar_t* path) = 0;
    virtual int guiGetGuiStopFlag() = 0;
    // 1 when the last run ended at a program stop (M00, or M01 with the optional stop on) before
    // the program's end.
    virtual int guiGetProgramStopFlag() = 0;
    // How many messages of the kinds in the mask (bit 1 << kind; 4 errors) the message list holds.
    virtual long guiGetMessageCount(long kindMask) = 0;
    virtual void guiBatchSetFromPoint(qxpos start, qxpos direction) = 0;
    virtual void guiBatchSetReturnPoint(qxpos point, long number) = 0;
    // These three answer 0 when done and a negative value when the kernel could not do it.
    virtual long guiBatchAxisCenter(long axis, qxpos centre) = 0;
    virtual long guiBatchSetLoadBarMaterial(long work, double diameter, double length, int posFlag, qxpos pos,
                                            int angFlag, qxpos angles) = 0;
    virtual long guiBatchSetLoadBoxMaterial(long work, double s1, double s2, double s3, int posFlag,
                                            qxpos pos, int angFlag, qxpos angles) = 0;
    virtual long guiBatchSetLoadWorkEx(long work, long kind, const wchar_t* path, int posFlag, qxpos pos,
                                       int angFlag, qxpos angles) = 0;
    virtual long guiBatchSetLoadWork(long work, const wchar_t* path, int posFlag, qxpos pos, int angFlag,
                                     qxpos angles) = 0;
    virtual long guiBatchGetFinenessSlider(long step) = 0;
    virtual void guiBatchSetFinenessSlider(long slider) = 0;
    virtual void guiBatchSetPrecision(double precision) = 0;
    virtual void guiBatchSetToolColor(int flag, long colour) = 0;
    virtual void guiBatchSetTool(int flag) = 0;
    virtual long guiBatchWrkBackup() = 0;
    virtual long guiBatchWrkRestore(int flag, const wchar_t* pathWithoutExtension,
                                    const wchar_t* extension) = 0;
    virtual long guiBatchWrkAfterCut(int flag, const wchar_t* pathWithoutExtension,
                                     const wchar_t* extension) = 0;
    virtual long guiBatchReportCutVolume(const wchar_t* ncPath) = 0;
    virtual void guiBatchCutVarnelDEBCom(int flag) = 0;
    virtual long guiBatchHoleCheckReport(const wchar_t* path) = 0;
    // -1 without a hole list; else 0 and the number of holes of the kind.
    virtual long guiGetHoleCount(long kind, long* count) = 0;
    virtual int guiSetHoleCheck(int flag) = 0;
    virtual void guiSetOpStop(int flag) = 0;
    virtual void guiSetOpSkip(long level, int flag) = 0;
    virtual void guiSetCutterCheck(int flag) = 0;
    virtual long guiBatchSetLoadBarJig(long jig, double diameter, double length, int posFlag, qxpos pos,
                                       int angFlag, qxpos angles) = 0;
    virtual long guiBatchSetLoadBoxJig(long jig, double s1, double s2, double s3, int posFlag, qxpos pos,
                                       int angFlag, qxpos angles) = 0;
    virtual long guiBatchSetLoadFileJig(long jig, long kind, const wchar_t* path, int posFlag, qxpos pos,
                                        int angFlag, qxpos angles) = 0;
    virtual void guiBatchUnLoadWrkJigAll(long list) = 0;
    virtual void guiBatchPrompt(long value) = 0;
    virtual int guiSetOptF(int on) = 0;
    virtual int guiSetOptZ(int on) = 0;
    virtual int guiSetOptH(int on) = 0;
    virtual int guiSetOptT(int on) = 0;
    virtual int guiSetOptFMT(int on) = 0;
    virtual int guiBatchSetOptimizeFMT(long list) = 0;
    virtual void guiBatchSetOptimize(int on) = 0;
    virtual int guiSetOptmsTapeout(int value) = 0;
    virtual int guiSetOptmsPeriodout(int value) = 0;
    virtual int guiSetOptmsEdge(double value) = 0;
    virtual int guiSetOptmsTool(double value) = 0;
    virtual int guiSetOptmsZretract(double value) = 0;
    virtual int guiSetOptfsFs(int mode) = 0;
    virtual int guiSetOptfsMax(double value) = 0;
    virtual int guiSetOptfsMin(double value) = 0;
    virtual int guiSetOptfsPitch(double value) = 0;
    virtual int guiSetOptfsDist(double value) = 0;
    virtual int guiSetOptzsOptimA(int on) = 0;
    virtual int guiSetOptzsDF(long range, double value, int force) = 0;
    virtual int guiSetOptzsD(long range, double value, int force) = 0;
    virtual int guiSetOptcsOptimC(int on) = 0;
    virtual int guiSetOptcsAngle(double value) = 0;
    virtual int guiSetOptcsRange(long index, double value) = 0;
    virtual int guiSetOptcsCorner(double value) = 0;
    virtual int guiSetOptcsBefore(double value) = 0;
    virtual int guiSetOptcsAfter(double value) = 0;
    virtual int guiSetOptcsRate(int mode) = 0;
    virtual int guiSetOptcsCornerF(long index, double value, int force) = 0;
    virtual int guiSetOptcsCornerO(long index, double value, int force) = 0;
    virtual int guiSetOptasAircut(int on) = 0;
    virtual int guiSetOptasSpeed(double value) = 0;
    virtual int guiSetOptasDist(double value) = 0;
    virtual int guiSetOptasNearSpeed(double value) = 0;
    virtual int guiSetOptapsApproach(int on) = 0;
    virtual int guiSetOptapsDist(double value) = 0;
    virtual int guiSetOptapsRate1(double value, int force) = 0;
    virtual int guiSetOptapsRate2(double value, int force) = 0;
    virtual int guiSetOptmtsOverrideS(double value) = 0;
    virtual int guiSetOptmtsOverrideM(double value) = 0;
    virtual void guiBatchSetSaveOptTolFile(const wchar_t* path) = 0;
    virtual double guiBatchGetEnthick() = 0;
    virtual void guiGetModelComp(tagGUIPackParams* pack) = 0;
    virtual void guiGetMinTolModelComp(double* value) = 0;
    virtual void guiSetTargetIDModelComp(long target) = 0;
    virtual long guiSetDesignModelComp(tagGUIPackParams* pack) = 0;
    virtual void guiSetTolModelComp(tagGUIPackParams* pack) = 0;
    virtual void guiSetAreaModelComp(unsigned char set, long target, qxpos* minimum, qxpos* maximum) = 0;
    virtual long guiBatchSetCutVolume(int on) = 0;
    virtual long guiBatchSetHolderSize(double size, double second) = 0;
    virtual void guiBatchSetVarnelDEBCom(const wchar_t* text1, const wchar_t* text2,
                                         const wchar_t* text3) = 0;
    virtual void guiOutputWorkProperty(int bits) = 0;
    virtual void guiClearReport() = 0;
    virtual long guiToolReport() = 0;
    virtual void guiSetOutputItem(const wchar_t* name) = 0;
    virtual long guiOutputCSVReport(const wchar_t* path) = 0;
    virtual void guiTermReport(long n) = 0;
    virtual void guiBatchGetDate(wchar_t* buffer, long size) = 0;
    virtual double guiBatchGetPrecision() = 0;
    virtual void guiBatchGetCurrPos(qxpos* position) = 0;
    virtual void guiBatchSetWorkVM(int flag, const wchar_t* path) = 0;
};
