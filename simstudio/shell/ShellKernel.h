// What the main frame asks of the kernel beyond a batch's calls, and where a headless frame writes
// what a window would show. The kernel side is one object; tests answer it by recording.
#pragma once

#include "simstudio/analysis/UdefPointFile.h"
#include "simstudio/shell/WorkRecorderKernel.h"
#include "simstudio/uikit/QxMessageDlg.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct tagMessage;
class ProcessingOptimizeCalls;

// A stock item of the work set-up: its id and name.
struct ShellStockItem {
    long id = 0;
    std::wstring name;
};

// The settings calls in their pack form (the user-defined points of group 9) come with
// IUdefPointKernel, the error queue and the work recorder's records with IWorkRecorderKernel.
class IShellKernel : public IWorkRecorderKernel, public IUdefPointKernel {
public:
    using IUdefPointKernel::guiGetSimSetting;
    using IUdefPointKernel::guiSetSimSetting;

    // Messages (the error queue comes with IKernelErrorQueue).
    virtual long guiGetMessageTotalCount() = 0;
    virtual tagMessage* guiGetMessage(long shownIndex) = 0;
    // Empties the message list but the kinds in the mask.
    virtual long guiResetMessage(long keepMask) = 0;
    // The kinds of message the list shows (bits 0x1 to 0x10).
    virtual long guiSetShowMessMode(long kindMask) = 0;
    // The folder the kernel writes a test run's log into.
    virtual void guiInitTestLog(const std::wstring& /*folder*/) {}
    // The kernel gives up its own open copy of a file of a path kind (before an outside editor opens it).
    virtual void guiFileCloseForReadOnly(long /*kind*/, long /*index*/) {}

    // Switches and settings.
    virtual long guiGetOptAutoMode() = 0;
    virtual long guiGetMacroHideSingle() = 0;
    // Before a single block: the kernel marks where a hidden macro would stop it.
    virtual void guiSetMacroHideSingle() = 0;
    // The kernel's stop cell; the frame sets it to stop a running job.
    virtual std::atomic<std::int16_t>* guiGetGuiStop() = 0;
    // The mark of a run stopped at the user's request (the batch reads it after a run).
    virtual void guiSetGuiStopFlag(std::int16_t value) = 0;
    virtual long guiGetParamFieldU(long slot) = 0;
    virtual std::uint32_t guiGetSimSetting(int group) = 0;
    // The kernel's result; `resetNeeded` (may be null) tells whether the changed switches need a
    // simulation reset before the next run.
    virtual long guiSetSimSetting(int group, std::uint32_t word, std::uint32_t mask, bool* resetNeeded) = 0;
    // The load settings' word (0x1000: load calculation on).
    virtual std::uint32_t guiGetLoadSetting() = 0;
    virtual long guiGetLineColorMode() = 0;
    virtual void guiSetLineColorMode(long mode) = 0;
    // The animation step 0 to 4: 0 when stored, -1 for any other value.
    virtual long guiSetAnimSlider(long /*step*/) { return -1; }
    // The tool path recoloured by the current line-colour mode.
    virtual void guiUpdateLineColor() = 0;
    // The work items' properties written to the message list (flags: which items).
    virtual void guiOutputWorkProperty(std::int16_t flags) = 0;
    virtual void guiSetVmOptionRender(long bits) = 0;
    // The stored tool path marked deleted and the display rebuilt.
    virtual long guiDeleteToolPath() = 0;
    // The standard break point as the kernel's bits (0x1 ... 0x10), and setting it.
    virtual long guiGetStdBreakPoint() = 0;
    virtual void guiSetStdBreakPoint(int bits) = 0;
    // Optional stop (M01) and optional block skip 0..8 as the kernel holds them (a project sets them).
    virtual std::int16_t guiGetOpStop() = 0;
    virtual std::int16_t guiGetOpSkip(long index) = 0;
    // The file of a kind the project names, resolved against the project: 0 with the path set, 1 when
    // the kind's default applies, another value when there is none.
    virtual long guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& project) = 0;
    // The DXF drawings the loaded project names, loaded and placed as it stored them (0, or -1 when
    // one did not load).
    virtual long guiApplyPrjInterface() = 0;

    // The machine model's moved-by-hand mark (-1 without a model) and the posture from before the move.
    virtual long guiVmIsManualMoved() = 0;
    virtual long guiLoadVmAxisVal() = 0;
    virtual void guiVmSetManualMoved(long flag) = 0;

    // The work recorder: its on/off value and trigger word, data folder, records held, and the
    // preparation of a run it records.
    virtual void guiGetWorkRecorderSetting(long& on, long& triggers) = 0;
    virtual std::wstring guiGetWorkRecorderDataPath() = 0;
    virtual long WorkRecorderRecordCount() = 0;
    virtual void guiWorkRecorderExecInit() = 0;

    // Loads and the bodies of the frame's jobs (the run and reset bodies run on a worker thread).
    virtual long guiFileOpenMch(const wchar_t* path) = 0;
    // The line at which the last machine file load failed, and its text; 0 when none is known.
    virtual long MachineErrorLine(std::wstring& text) {
        text.clear();
        return 0;
    }
    // The file and line at which the last machine file load failed, handed out once: the line, 0
    // when none is known.
    virtual long MachineErrorFile(std::wstring& path) {
        path.clear();
        return 0;
    }
    // The loaded machine's number of NC channels.
    virtual long guiGetChCount() = 0;
    virtual long guiFileOpenTool(int channel, const wchar_t* path) = 0;
    // The channel's NC program pane opens the files (the first replaces its program).
    virtual long OpenNcFiles(int channel, const std::vector<std::wstring>& paths) = 0;
    // Empties the channel's program.
    virtual long ClearNcProgram(int channel) = 0;
    // Stock output (the writers of the analysis library pick one).
    virtual long guiFileSaveWrk(long stockId, long flag, const wchar_t* path) = 0;
    virtual long guiFileSaveWrkForBatch(long stockId, long flag, const wchar_t* path) = 0;
    virtual long guiFileSaveWrkToStl(long stockId, const wchar_t* path) = 0;
    virtual long guiFileSaveWrkToDxf(long stockId, const wchar_t* path) = 0;
    virtual long ContinuousRun() = 0;
    virtual long SingleBlock() = 0;
    // A nonzero `viewReset` also resets the views.
    virtual long SimulationReset(int viewReset) = 0;
    virtual long ThicknessCheck(double thickness, const std::wstring& name) = 0;
    // 0 equal, 1 different, anything else failed.
    virtual long ModelComparison() = 0;
    // A comparison stock from a CAD file, and a DXF drawing into the kernel's DXF display: 0 or a
    // negative code.
    virtual long BuildComparisonStock(const std::wstring& /*cadPath*/, const std::wstring& /*stockPath*/) {
        return -1;
    }
    virtual long LoadDxfDisplay(const std::wstring& /*path*/, int /*allLayers*/) { return -1; }

    // The kinematic machine model, as the kernel's exports answer.
    virtual long guiCheckMsfFileVer(const wchar_t* path) = 0;
    virtual long guiVmLoad(const wchar_t* path) = 0;
    virtual long guiVmUnload() = 0;
    virtual long guiVmErrCheck() = 0;
    // The tool stations of every channel and the items of every set-up onto the loaded model.
    virtual void AttachSetUpsToMachineModel() = 0;
    // Around the load of an older-format model: the machine definition handed to the model library,
    // and taken back (start position: the first work's) once the model is in.
    virtual long guiInitCompatiVmLoad() { return 0; }
    virtual void guiTermCompatiVmLoad() {}
    // Writes the model as an MSFX file (flags 0x1 shape files beside it, 0x2 relative paths): 0 or
    // the writer's failure.
    virtual long guiVmSave(const wchar_t* /*path*/, long /*flags*/) { return -200; }
    // The model check's messages (kind 0: all of them), and both error lists emptied.
    virtual long guiGetVmErrListCount(long /*kind*/) { return 0; }
    virtual long guiClearVmErrList() { return 0; }
    // 1 when the model was edited since its load or save; 0 without a model.
    virtual long guiCheckVmModified() { return 0; }
    // A text added to the kernel's message list.
    virtual long guiSetMessageStr(const wchar_t* /*text*/) { return 0; }

    // Work-holding set-up: rebuilds every work, jig and chuck model.
    virtual long guiReBuildWJ() = 0;
    // 1 when the revolved stocks can be shown (a lathe, every stock with its revolved form).
    virtual long guiGetEnableShowRvl() = 0;
    // The safe monitor: recording (0 when it started), its end, the NC programs of the record the
    // last load prepared, and the replay of that record.
    virtual long guiSafeMon_Record(long mode, long count) = 0;
    virtual void guiSafeMon_UnLink() = 0;
    // 1 while the kernel records, 0 once it ended the record (also by itself); -1 when not known.
    virtual long guiSafeMon_IsRecording() { return -1; }
    // The block count a new recording keeps.
    virtual std::uint32_t guiSafeMon_GetBlocks() { return 0; }
    virtual std::vector<std::wstring> SafeMonitorPrograms() = 0;
    virtual void guiSafeMon_Replay() = 0;
    // What the replay kept to restore: the NC programs (handed out once) and the stock.
    virtual std::vector<std::wstring> guiSafeMon_RestoreNc() = 0;
    virtual void guiSafeMon_RestoreWrk() = 0;
    // The kernel's view redrawing, off around a replay.
    virtual void guiSetRedraw(int on) = 0;

    // The machine model's current component (0: none chosen), its highlight, and every model slot
    // unloaded.
    virtual long guiSetCurVmCompID(long id) = 0;
    virtual long guiSetHiLightVmComp() = 0;
    virtual long guiVmAllUnload() = 0;
    // A tool mounted by hand (the first value is passed on unused); `setModal` also makes it the
    // modal T value.
    virtual long guiSetManualTool(long passed, long tool, std::int16_t setModal) = 0;
    // The index head mounted by hand.
    virtual long guiManuSetIdxhead(long number) = 0;
    // The kernel's pick state: the targets of the views' picks (with the pick attribute), and its end.
    virtual long guiInitPickQxView(long targets) = 0;
    virtual long guiTermPickQxView() = 0;
    // The pick attribute word and the number of picked elements (either output may be null), and the
    // attribute's option bits.
    virtual long guiGetPickInfo(long* attributes, long* count) = 0;
    virtual long guiSetPickAttr(long attributes) = 0;
    // The model component the last view pick hit, handed out once (0 none, -1 without a model).
    virtual long guiGetVmPickedCompID() = 0;
    // The collision detail's tool forgotten.
    virtual void guiClearColDetailTool() = 0;
    // The machine definition's index-head library (0 with the name set, 1 when it names none), and
    // loading an index-head file.
    virtual long guiGetIdxheadLibName(std::wstring& name) = 0;
    virtual long guiLoadIdxFile(const wchar_t* path) = 0;
    // The program store: the files a channel holds, and its macro library indexed again (0, or the
    // indexing's failure, posted unless quiet).
    virtual long NcFileCount(int channel) = 0;
    virtual long LoadMaclib(bool quiet) = 0;
    // The model comparison's state ended once the frame has shown its result.
    virtual void guiTermModelComp() = 0;
    // Marks a program end leaves for the frame: run it again as a demonstration (reset, then run),
    // and rewind.
    virtual std::int16_t GetAutoDemoFlag() = 0;
    virtual void SetAutoDemoFlag(std::int16_t value) = 0;
    virtual std::int16_t GetRewindFlag() = 0;
    virtual void SetRewindFlag(std::int16_t value) = 0;
    // The chosen controller's id; the macro-debugger lists are kept per id.
    virtual long guiGetMacroID() = 0;
    // The loaded machine's program-number prefix letters (a program name starts with one of them).
    virtual std::wstring PnumChr() = 0;
    // The macro debugger's step requests (1 when set; step out 0 with nothing to leave), its trace
    // level and the part-trace file at the path table's kind 18, index 1 (open: 0, or -1).
    virtual long guiMdbgSetStepOver() { return 0; }
    virtual long guiMdbgSetStepOut() { return 0; }
    virtual void guiMdbgSetTrace(long /*level*/) {}
    virtual long guiMdbgOpenPartTrace() { return -1; }
    virtual void guiMdbgClosePartTrace() {}
    virtual void guiMdbgResetPartTrace() {}
    // The kernel's path of a file kind (2 machine definition, 7 machine model); empty when none.
    virtual std::wstring KernelPath(long kind, long index) = 0;
    // The kernel's path and folder of a file kind (index 0) set; an empty path clears it.
    virtual void SetKernelPath(long /*kind*/, const std::wstring& /*path*/) {}
    virtual void SetKernelFolder(long /*kind*/, const std::wstring& /*path*/) {}
    // Every path of the kernel's table forgotten (the work files' excepted).
    virtual void guiInitPathName() = 0;
    // The kernel's temporary files removed, at close.
    virtual void guiFilesDelete() = 0;
    // The project's master machine-model file.
    virtual void guiSetPrjMasterMsf(const wchar_t* path) = 0;

    // What the save questions read and write: whether the channel's NC program was edited since its
    // load or save (1), the stock items (at most eight) and whether an item's stock changed since its
    // load or save, the tool data count, and the tool data and index heads written to a file (0
    // when written).
    virtual long guiIsFileModifyNc(long /*channel*/) { return 0; }
    // Whether one file of a channel's program store was edited since its load or save (1).
    virtual long NcFileModified(int /*channel*/, long /*file*/) { return 0; }
    virtual std::vector<ShellStockItem> StockItems() { return {}; }
    virtual long guiIsModifiedStock(long /*id*/) { return 0; }
    virtual long guiGetTUDCnt() { return 1; }
    virtual long guiSaveTolFile(long /*channel*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiSaveIdxFile(const wchar_t* /*path*/) { return -1; }
    // A tool file into a channel's tool data (view: build its view; keep: add to the data held);
    // the tool stations of a channel set up on the machine model again.
    virtual long guiLoadTolFile(long channel, const wchar_t* path, std::int16_t /*view*/, bool keep) {
        return keep ? -1 : guiFileOpenTool(static_cast<int>(channel), path);
    }
    virtual long guiInitStationVm(long /*channel*/, std::int16_t /*clear*/) { return 0; }
    // The processing optimisation's calls; null when the kernel offers none.
    virtual ProcessingOptimizeCalls* ProcessingOptimizeKernel() { return nullptr; }

    // The channel's macro view renamed after the machine's controller.
    virtual void guiStatNC_RenameMacroView(long /*channel*/) {}
    // Every station of a channel linked again to the tool of its number.
    virtual void guiTool_CheckStation(long /*channel*/) {}
    // Opening a stock file: the file's model information read first (0 when readable), then the
    // stock loaded into the work, whether it holds a revolved stock, and the tools checked against
    // the stocks' grid at the next reset. guiCheckStdWrk: non-zero for a standard stock's path.
    virtual long guiLoadModelInfo(const wchar_t* /*path*/) { return -1; }
    virtual long guiFileOpenWrk(long /*stockId*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiCheckRvlStock(const wchar_t* /*path*/) { return -1; }
    virtual void guiSetMinToolDia() {}
    virtual long guiCheckStdWrk(const wchar_t* /*path*/) { return 0; }
};

// Where a headless frame writes: job texts and progress to the output, boxes and messages to the
// error stream.
class IShellOutput {
public:
    virtual ~IShellOutput() = default;
    virtual void Out(const std::wstring& line) = 0;
    virtual void Err(const std::wstring& line) = 0;
};

// Lines as UTF-8 on stdout and stderr.
class StdStreamsOutput final : public IShellOutput {
public:
    void Out(const std::wstring& line) override;
    void Err(const std::wstring& line) override;
};
