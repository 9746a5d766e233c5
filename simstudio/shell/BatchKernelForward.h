// The kernel API calls of batch commands, passed on to the object that reaches the kernel; the
// frame's own part of IBatchHost and the stock output calls are left to the class that derives.
#pragma once

#include "simstudio/batch/BatchHost.h"

#include "cutsolid/sltypes.h"

// Each override passes its arguments unchanged to the method of the same name on m_kernel and
// hands back whatever that returns. Nothing is checked, converted, cached or queued on the way, so
// preconditions, error codes and call order are settled between the caller and the kernel object.
// A derived class can override single calls again while the rest keep reaching the kernel. When a
// signature in IBatchHost changes, it has to change here too, or override stops the build.
class BatchKernelForward : public IBatchHost {
public:
    // Only binds the reference and makes no call through it. The object must outlive this one, and
    // it must not be this object itself: a forwarded call would then dispatch back to the same
    // override and recurse without end.
    explicit BatchKernelForward(IBatchHost& kernel) : m_kernel(kernel) {}

    // The arguments named zero and zero2 are passed on as received, not forced to 0. Five of the
    // six arguments are long, so the compiler cannot notice two of them swapped; keep the order
    // the same in both lists.
    void guiSetMessage(long number, long zero, long kind, long zero2, long flags,
                       const wchar_t* text) override {
        m_kernel.guiSetMessage(number, zero, kind, zero2, flags, text);
    }
    // buffer and size travel as a pair: size has to describe the caller's buffer, since nothing
    // here limits or terminates what is written into it.
    void guiGetMessageByErrorNo(long number, wchar_t* buffer, long size) override {
        m_kernel.guiGetMessageByErrorNo(number, buffer, size);
    }
    void guiBatchSetDetailString(const wchar_t* text) override { m_kernel.guiBatchSetDetailString(text); }
    void guiSetBatchPathName(const wchar_t* path) override { m_kernel.guiSetBatchPathName(path); }
    // Asked of the kernel on each call and not remembered here, so a loop that polls it gets the
    // kernel's present answer. The same goes for the program stop flag below.
    int guiGetGuiStopFlag() override { return m_kernel.guiGetGuiStopFlag(); }
    int guiGetProgramStopFlag() override { return m_kernel.guiGetProgramStopFlag(); }
    long guiGetMessageCount(long kindMask) override { return m_kernel.guiGetMessageCount(kindMask); }
    void guiBatchSetFromPoint(qxpos start, qxpos direction) override {
        m_kernel.guiBatchSetFromPoint(start, direction);
    }
    void guiBatchSetReturnPoint(qxpos point, long number) override {
        m_kernel.guiBatchSetReturnPoint(point, number);
    }
    long guiBatchAxisCenter(long axis, qxpos centre) override {
        return m_kernel.guiBatchAxisCenter(axis, centre);
    }
    // posFlag and angFlag are not looked at here; pos and angles go along whatever the flags say.
    long guiBatchSetLoadBarMaterial(long work, double diameter, double length, int posFlag, qxpos pos,
                                    int angFlag, qxpos angles) override {
        return m_kernel.guiBatchSetLoadBarMaterial(work, diameter, length, posFlag, pos, angFlag, angles);
    }
    long guiBatchSetLoadBoxMaterial(long work, double s1, double s2, double s3, int posFlag, qxpos pos,
                                    int angFlag, qxpos angles) override {
        return m_kernel.guiBatchSetLoadBoxMaterial(work, s1, s2, s3, posFlag, pos, angFlag, angles);
    }
    // This form carries a kind and the one below does not. The two are forwarded separately, with
    // no default kind filled in, so a derived class that wants to act on both has to override
    // both.
    long guiBatchSetLoadWorkEx(long work, long kind, const wchar_t* path, int posFlag, qxpos pos, int angFlag,
                               qxpos angles) override {
        return m_kernel.guiBatchSetLoadWorkEx(work, kind, path, posFlag, pos, angFlag, angles);
    }
    long guiBatchSetLoadWork(long work, const wchar_t* path, int posFlag, qxpos pos, int angFlag,
                             qxpos angles) override {
        return m_kernel.guiBatchSetLoadWork(work, path, posFlag, pos, angFlag, angles);
    }
    long guiBatchGetFinenessSlider(long step) override { return m_kernel.guiBatchGetFinenessSlider(step); }
    void guiBatchSetFinenessSlider(long slider) override { m_kernel.guiBatchSetFinenessSlider(slider); }
    void guiBatchSetPrecision(double precision) override { m_kernel.guiBatchSetPrecision(precision); }
    void guiBatchSetToolColor(int flag, long colour) override { m_kernel.guiBatchSetToolColor(flag, colour); }
    void guiBatchSetTool(int flag) override { m_kernel.guiBatchSetTool(flag); }
    long guiBatchWrkBackup() override { return m_kernel.guiBatchWrkBackup(); }
    // Path and extension stay two arguments up to the kernel; they are not joined here, nor is a
    // point put between them. guiBatchWrkAfterCut below has the same signature, so forwarding to
    // the wrong one of the two would still compile.
    long guiBatchWrkRestore(int flag, const wchar_t* pathWithoutExtension,
                            const wchar_t* extension) override {
        return m_kernel.guiBatchWrkRestore(flag, pathWithoutExtension, extension);
    }
    long guiBatchWrkAfterCut(int flag, const wchar_t* pathWithoutExtension,
                             const wchar_t* extension) override {
        return m_kernel.guiBatchWrkAfterCut(flag, pathWithoutExtension, extension);
    }
    long guiBatchReportCutVolume(const wchar_t* ncPath) override {
        return m_kernel.guiBatchReportCutVolume(ncPath);
    }
    void guiBatchCutVarnelDEBCom(int flag) override { m_kernel.guiBatchCutVarnelDEBCom(flag); }
    long guiBatchHoleCheckReport(const wchar_t* path) override {
        return m_kernel.guiBatchHoleCheckReport(path);
    }
    long guiGetHoleCount(long kind, long* count) override { return m_kernel.guiGetHoleCount(kind, count); }
    int guiSetHoleCheck(int flag) override { return m_kernel.guiSetHoleCheck(flag); }
    void guiSetOpStop(int flag) override { m_kernel.guiSetOpStop(flag); }
    void guiSetOpSkip(long level, int flag) override { m_kernel.guiSetOpSkip(level, flag); }
    void guiSetCutterCheck(int flag) override { m_kernel.guiSetCutterCheck(flag); }
    // The jig loaders repeat the argument order of the work loaders, with jig in the place of
    // work. Both are plain longs, so the compiler accepts a jig number given to a work loader.
    long guiBatchSetLoadBarJig(long jig, double diameter, double length, int posFlag, qxpos pos, int angFlag,
                               qxpos angles) override {
        return m_kernel.guiBatchSetLoadBarJig(jig, diameter, length, posFlag, pos, angFlag, angles);
    }
    long guiBatchSetLoadBoxJig(long jig, double s1, double s2, double s3, int posFlag, qxpos pos, int angFlag,
                               qxpos angles) override {
        return m_kernel.guiBatchSetLoadBoxJig(jig, s1, s2, s3, posFlag, pos, angFlag, angles);
    }
    long guiBatchSetLoadFileJig(long jig, long kind, const wchar_t* path, int posFlag, qxpos pos, int angFlag,
                                qxpos angles) override {
        return m_kernel.guiBatchSetLoadFileJig(jig, kind, path, posFlag, pos, angFlag, angles);
    }
    void guiBatchUnLoadWrkJigAll(long list) override { m_kernel.guiBatchUnLoadWrkJigAll(list); }
    void guiBatchPrompt(long value) override { m_kernel.guiBatchPrompt(value); }
    // on is an int and is not reduced to 0 or 1: a 2 arrives at the kernel as 2. The int result
    // goes back unread, here and in the other guiSetOpt calls.
    int guiSetOptF(int on) override { return m_kernel.guiSetOptF(on); }
    int guiSetOptZ(int on) override { return m_kernel.guiSetOptZ(on); }
    int guiSetOptH(int on) override { return m_kernel.guiSetOptH(on); }
    int guiSetOptT(int on) override { return m_kernel.guiSetOptT(on); }
    int guiSetOptFMT(int on) override { return m_kernel.guiSetOptFMT(on); }
    int guiBatchSetOptimizeFMT(long list) override { return m_kernel.guiBatchSetOptimizeFMT(list); }
    void guiBatchSetOptimize(int on) override { m_kernel.guiBatchSetOptimize(on); }
    // Tapeout and Periodout take an int, while Edge, Tool and Zretract take a double. A fraction
    // given to the int ones is cut by the language before the call gets here: 2.7 arrives as 2.
    int guiSetOptmsTapeout(int value) override { return m_kernel.guiSetOptmsTapeout(value); }
    int guiSetOptmsPeriodout(int value) override { return m_kernel.guiSetOptmsPeriodout(value); }
    int guiSetOptmsEdge(double value) override { return m_kernel.guiSetOptmsEdge(value); }
    int guiSetOptmsTool(double value) override { return m_kernel.guiSetOptmsTool(value); }
    int guiSetOptmsZretract(double value) override { return m_kernel.guiSetOptmsZretract(value); }
    int guiSetOptfsFs(int mode) override { return m_kernel.guiSetOptfsFs(mode); }
    int guiSetOptfsMax(double value) override { return m_kernel.guiSetOptfsMax(value); }
    int guiSetOptfsMin(double value) override { return m_kernel.guiSetOptfsMin(value); }
    int guiSetOptfsPitch(double value) override { return m_kernel.guiSetOptfsPitch(value); }
    int guiSetOptfsDist(double value) override { return m_kernel.guiSetOptfsDist(value); }
    int guiSetOptzsOptimA(int on) override { return m_kernel.guiSetOptzsOptimA(on); }
    // range is not tested against a bound here, and force does not change the route: a forced and
    // an unforced value take the same path to the kernel.
    int guiSetOptzsDF(long range, double value, int force) override {
        return m_kernel.guiSetOptzsDF(range, value, force);
    }
    int guiSetOptzsD(long range, double value, int force) override {
        return m_kernel.guiSetOptzsD(range, value, force);
    }
    int guiSetOptcsOptimC(int on) override { return m_kernel.guiSetOptcsOptimC(on); }
    int guiSetOptcsAngle(double value) override { return m_kernel.guiSetOptcsAngle(value); }
    int guiSetOptcsRange(long index, double value) override {
        return m_kernel.guiSetOptcsRange(index, value);
    }
    int guiSetOptcsCorner(double value) override { return m_kernel.guiSetOptcsCorner(value); }
    int guiSetOptcsBefore(double value) override { return m_kernel.guiSetOptcsBefore(value); }
    int guiSetOptcsAfter(double value) override { return m_kernel.guiSetOptcsAfter(value); }
    int guiSetOptcsRate(int mode) override { return m_kernel.guiSetOptcsRate(mode); }
    int guiSetOptcsCornerF(long index, double value, int force) override {
        return m_kernel.guiSetOptcsCornerF(index, value, force);
    }
    int guiSetOptcsCornerO(long index, double value, int force) override {
        return m_kernel.guiSetOptcsCornerO(index, value, force);
    }
    int guiSetOptasAircut(int on) override { return m_kernel.guiSetOptasAircut(on); }
    int guiSetOptasSpeed(double value) override { return m_kernel.guiSetOptasSpeed(value); }
    int guiSetOptasDist(double value) override { return m_kernel.guiSetOptasDist(value); }
    int guiSetOptasNearSpeed(double value) override { return m_kernel.guiSetOptasNearSpeed(value); }
    int guiSetOptapsApproach(int on) override { return m_kernel.guiSetOptapsApproach(on); }
    int guiSetOptapsDist(double value) override { return m_kernel.guiSetOptapsDist(value); }
    int guiSetOptapsRate1(double value, int force) override {
        return m_kernel.guiSetOptapsRate1(value, force);
    }
    int guiSetOptapsRate2(double value, int force) override {
        return m_kernel.guiSetOptapsRate2(value, force);
    }
    int guiSetOptmtsOverrideS(double value) override { return m_kernel.guiSetOptmtsOverrideS(value); }
    int guiSetOptmtsOverrideM(double value) override { return m_kernel.guiSetOptmtsOverrideM(value); }
    void guiBatchSetSaveOptTolFile(const wchar_t* path) override { m_kernel.guiBatchSetSaveOptTolFile(path); }
    double guiBatchGetEnthick() override { return m_kernel.guiBatchGetEnthick(); }
    // The pack is handed over by pointer and never opened here, so this class needs only the
    // declaration of tagGUIPackParams and does not depend on its layout.
    void guiGetModelComp(tagGUIPackParams* pack) override { m_kernel.guiGetModelComp(pack); }
    void guiGetMinTolModelComp(double* value) override { m_kernel.guiGetMinTolModelComp(value); }
    void guiSetTargetIDModelComp(long target) override { m_kernel.guiSetTargetIDModelComp(target); }
    long guiSetDesignModelComp(tagGUIPackParams* pack) override {
        return m_kernel.guiSetDesignModelComp(pack);
    }
    void guiSetTolModelComp(tagGUIPackParams* pack) override { m_kernel.guiSetTolModelComp(pack); }
    void guiSetAreaModelComp(unsigned char set, long target, qxpos* minimum, qxpos* maximum) override {
        m_kernel.guiSetAreaModelComp(set, target, minimum, maximum);
    }
    long guiBatchSetCutVolume(int on) override { return m_kernel.guiBatchSetCutVolume(on); }
    long guiBatchSetHolderSize(double size, double second) override {
        return m_kernel.guiBatchSetHolderSize(size, second);
    }
    void guiBatchSetVarnelDEBCom(const wchar_t* text1, const wchar_t* text2, const wchar_t* text3) override {
        m_kernel.guiBatchSetVarnelDEBCom(text1, text2, text3);
    }
    void guiOutputWorkProperty(int bits) override { m_kernel.guiOutputWorkProperty(bits); }
    // The report calls from here to guiTermReport each go straight through. No report state is
    // held in this class, so whatever sequence the kernel expects of them has to come from the
    // caller.
    void guiClearReport() override { m_kernel.guiClearReport(); }
    long guiToolReport() override { return m_kernel.guiToolReport(); }
    void guiSetOutputItem(const wchar_t* name) override { m_kernel.guiSetOutputItem(name); }
    long guiOutputCSVReport(const wchar_t* path) override { return m_kernel.guiOutputCSVReport(path); }
    void guiTermReport(long n) override { m_kernel.guiTermReport(n); }
    void guiBatchGetDate(wchar_t* buffer, long size) override { m_kernel.guiBatchGetDate(buffer, size); }
    double guiBatchGetPrecision() override { return m_kernel.guiBatchGetPrecision(); }
    void guiBatchGetCurrPos(qxpos* position) override { m_kernel.guiBatchGetCurrPos(position); }
    void guiBatchSetWorkVM(int flag, const wchar_t* path) override { m_kernel.guiBatchSetWorkVM(flag, path); }
    // The name comes as a std::wstring, where the other calls take a pointer to characters, and is
    // passed by reference, so this step makes no copy.
    int SetStartPrgName(int channel, const std::wstring& name) override {
        return m_kernel.SetStartPrgName(channel, name);
    }

protected:
    // Not owned. Protected so that a derived class can call the kernel object directly, which also
    // bypasses its own overrides: m_kernel.guiSetOpStop(1) reaches the kernel even where
    // guiSetOpStop is overridden. Being a reference, it cannot be pointed elsewhere later.
    IBatchHost& m_kernel;
};
