// The main frame as a toolkit-free controller: the job slot, the running-job and batch words, the
// kernel's notifications and the batch cycle, driven by a message queue and timers. The interactive
// program feeds the same Dispatch from its event loop; headless runs use RunHeadless.
#pragma once

#include "simstudio/batch/BatchCycle.h"
#include "simstudio/shell/BatchKernelForward.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/FramePopup.h"
#include "simstudio/shell/ProcessingOptimizeSlot.h"
#include "simstudio/shell/ThreadJob.h"

#include "platform/NotificationSink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBatchProgressLog;
class CQxAddInManager;
class CQxTestList;
class ISupportArchiveSource;
class CQxBatch;
class CQxSplashWnd;
class IProjectLoadHost;
class IStockJobKernel;
struct JobParamPack;
struct AnalysisJobContext;
class IShellKernel;
struct ShellStockItem;
class IShellOutput;
class IMdbgListPane;
class ProcessingOptimizeCalls;
class ProcessingOptimizeView;
class IQxMessageDlgView;

// What a file dialog chose: the path, the filter type selected, the slot picked in its slot selector,
// and whether Shift was held when it was confirmed. Set before the dialog, `noSlotSelector` leaves the
// slot selector out.
struct SaveFileChoice {
    std::wstring path;
    int type = -1;
    long slot = 0;
    bool shift = false;
    bool noSlotSelector = false;
};

// The interactive program's window around the frame: its event loop runs the frame's timers and it
// knows whether a window holds the mouse. Headless there is none.
class IFrameWindow {
public:
    virtual ~IFrameWindow() = default;
    virtual void StartTimer(unsigned id, unsigned intervalMs) = 0;
    virtual void StopTimer(unsigned id) = 0;
    virtual bool MouseCaptured() const = 0;
    // The window that shows the simulation message dialog; headless the rows go to the output.
    virtual IQxMessageDlgView* MessageDialogView() { return nullptr; }
    // The window's panes follow the frame's refreshes; headless there are none.
    virtual void RefreshMessagePane() {}
    virtual void RepaintNcPanes() {}
    // The NC panes from `first` (-1: all) paint nothing until they read their documents again: the
    // store is about to change under them.
    virtual void SuspendNcPanes(int /*first*/) {}
    virtual void RefreshDataPanes() {}
    virtual void RefreshMacroPanes() {}
    // After a view's pick: the pick information pane shows it.
    virtual void RefreshPickPane() {}
    // The DXF point pick mode (0x1000000) was left; a pick in it ended with exactly one element.
    virtual void DxfPointPickEnded() {}
    virtual void DxfPointPicked() {}
    // A pick while the ruler's pick mode is on.
    virtual void RulerPicked() {}
    // The hole report takes a pick of hole-picking mode (0x400000): false when it is not open. When
    // the mode is left the open report closes.
    virtual bool HoleReportPicked() { return false; }
    virtual void HoleReportPickEnded() {}
    // After a project load: the views take the layout and planes the kernel kept of the project's
    // views (with `noLayoutChange` only the planes). Headless there are no views.
    virtual void RestoreViewLayout(int /*noLayoutChange*/) {}
    // Opens the settings sheet on a page (the NC pane's statistics settings ask for the status page).
    virtual void OpenSettingsSheet(int /*startPageId*/) {}
    // The delayed screenshot capture, once the cursor has left the picture.
    virtual void TakeScreenShot() {}
    // Opens NC files into the channel's pane (the program replaced by them); false when the window
    // has no panes and the kernel is to load them itself.
    virtual bool OpenNcFiles(int /*channel*/, const std::vector<std::wstring>& /*paths*/, long& /*status*/) {
        return false;
    }
    // A question (buttons ShellBox::kYesNo or kYesNoCancel) put to the user: the answer, or 0 when the
    // window cannot ask and the frame answers as it does headless.
    virtual int AskQuestion(std::uint32_t /*stringId*/, int /*buttons*/) { return 0; }
    // The batch pane shows the runner's lines (none: no rows), is scrolled to a row, is shown.
    virtual void RefreshBatchPane(const CQxBatch* /*runner*/) {}
    virtual void EnsureBatchRowVisible(long /*row*/) {}
    virtual void ShowBatchPane() {}
    // The work-recorder pane: re-reads the records and gives their count (-1: there is no pane),
    // its first selected row (-1: none), loads a record (flags bit 0: the files become the works'
    // files; the number of records afterwards, -1 without a pane), is shown and focused.
    virtual long RefreshWorkRecorderPane() { return -1; }
    virtual long WorkRecorderSelectedRow() const { return -1; }
    virtual long LoadWorkRecord(long /*index*/, int /*flags*/) { return -1; }
    virtual void ShowWorkRecorderPane() {}
    // New tool data: the tool-path pane clears the last run's record and the views' tool-path
    // filters and lists the data again.
    virtual void RefreshToolPathPane() {}
    // The machine-model pane: a model was loaded (true) or unloaded; the model changed and its tree
    // is read again; a component (0: the machine) picked in a view or chosen by a reset becomes the
    // pane's selection.
    virtual void MachineModelLoaded(bool /*loaded*/) {}
    virtual void RebuildMachineModelPane() {}
    virtual void SelectMachineModelComponent(long /*id*/) {}
    // The machine-model error dialog over the kernel's list of the model check (the frame empties
    // the list afterwards).
    virtual void RunMachineModelErrorDialog() {}
    // A model came in: the pane is shown (and focused when visible), and the active view shows the
    // model and is fitted to it. Gone: no view shows it any more.
    virtual void ShowMachineModelInActiveView() {}
    virtual void HideMachineModelInViews() {}
    // The loaded-files pane's entry of the machine-model file is read again.
    virtual void RefreshMachineModelFileEntry() {}
    // The save dialog of machine-model files with `proposed` in its name field: false when cancelled
    // or there is none.
    virtual bool ChooseMachineModelSaveFile(const std::wstring& /*proposed*/, std::wstring& /*chosen*/) {
        return false;
    }
    // A question with its text given (buttons ShellBox::kYesNo or kYesNoCancel): the answer, or 0
    // when the window cannot ask.
    virtual int AskQuestionText(const std::wstring& /*text*/, int /*buttons*/) { return 0; }
    // The shell's folder dialog, starting in `start`: false when cancelled or there is none.
    virtual bool BrowseForFolder(std::uint32_t /*titleId*/, const std::wstring& /*start*/, std::wstring& /*chosen*/) {
        return false;
    }
    // The shell opens a folder for the user.
    virtual void OpenFolderInShell(const std::wstring& /*folder*/) {}
    // The save dialog of a file kind and channel, starting in the kernel's folder for the kind; on OK
    // the kernel takes the chosen path for them. False when cancelled or there is none.
    virtual bool ChooseKernelSaveFile(long /*kind*/, long /*channel*/) { return false; }
    // An open cutting graph reads everything again (reload) or only its totals.
    virtual void RefreshCutGraph(bool /*reload*/) {}
    // The save dialog of a file kind for a slot, with a preselected filter type (-1: none), starting
    // in the kernel's folder of the kind when asked, or at `chosen.path` when that is not empty;
    // `chosen.type` is the filter left selected: false when cancelled or there is none.
    virtual bool ChooseSaveFile(int /*kind*/, long /*slot*/, int /*type*/, bool /*kernelFolder*/,
                                SaveFileChoice& /*chosen*/) {
        return false;
    }
    // The channel's NC pane saves a file (-1: its current one) under a name the user chooses: false
    // when the window has no NC panes; `status` the save's result (0 also when cancelled).
    virtual bool SaveNcFileAs(int /*channel*/, long /*file*/, long& /*status*/) { return false; }
    // The open dialog of a file kind for a slot (as the save dialog above), its name field starting
    // with the path `chosen` holds: false when cancelled.
    virtual bool ChooseOpenFile(int /*kind*/, long /*slot*/, int /*type*/, bool /*kernelFolder*/,
                                SaveFileChoice& /*chosen*/) {
        return false;
    }
    // The open dialog of NC programs for a channel, several files allowed: false when cancelled;
    // `slot` the channel picked in it. The channel's NC pane adds files to its program (false
    // without NC panes), and the channel of the active NC pane.
    virtual bool ChooseNcFiles(int /*channel*/, std::vector<std::wstring>& /*paths*/, long& /*slot*/) { return false; }
    virtual bool AddNcFiles(int /*channel*/, const std::vector<std::wstring>& /*paths*/, long& /*status*/) {
        return false;
    }
    virtual int ActiveNcChannel() const { return 0; }
    // The loaded-files pane reads an entry again (entry kind 2 a tool file, 3 the index-head file; the
    // file kind and index it shows); the tool-list pane is filled again for a channel.
    virtual void RefreshFileEntry(long /*entryKind*/, long /*fileKind*/, long /*index*/) {}
    virtual void RefreshToolListPane(long /*channel*/) {}
    virtual bool ShiftKeyDown() const { return false; }
    // The pick pane is shown, created on first use: false when it cannot be.
    virtual bool ShowPickPane() { return false; }
    // The pick pane reads the kernel's pick again and the NC pane shows the line behind the picked
    // object.
    virtual void ShowPickedNcLine() {}
    // The standard break-point combo box of the tool bars selects the command's item: false when no
    // bar holds one.
    virtual bool SelectStdBreakPointCombo(unsigned /*id*/) { return false; }
    // The program's main window is the active window.
    virtual bool FrameIsActive() const { return false; }
    // Raises the main window above the others (after a hidden start-up splash).
    virtual void BringToForeground() {}
    // The tool setting dialog, modal; returns once it is closed.
    virtual void ShowToolSettingDialog() {}
    // Shows a popup menu at the cursor, bottom-aligned, and carries out the command picked from it.
    virtual void TrackPopupMenu(const FramePopupMenu& /*menu*/) {}
    // The processing optimisation's dialog window over its model; null when it cannot be made.
    virtual ProcessingOptimizeView* CreateProcessingOptimizeWindow(CProcessingOptimize& /*dialog*/) {
        return nullptr;
    }
    // After a stock file load: the tool bars' work selectors list the works again, and every view is
    // fitted to what it shows.
    virtual void RefreshWorkSelectors() {}
    virtual void FitViewsToContents() {}
};

class CMainFrame : public BatchKernelForward, public IJobFrame, public IJobWindow {
public:
    // `batchKernel` answers the kernel calls of batch commands, `kernel` the frame's own.
    CMainFrame(IShellKernel& kernel, IBatchHost& batchKernel, IShellOutput& out);
    ~CMainFrame() override;

    // ---- the loop ----
    // Handles one message as the window procedure would.
    long Dispatch(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
    void OnTimer(unsigned id);
    // Runs until the frame closes; returns the application's exit code. SIGINT and SIGTERM stop the
    // running job and close.
    int RunHeadless();
    // Gives up the kernel's redraw permission when the frame holds it (no view to draw into).
    void ReleaseKernelRedraw();
    // Handles what is queued and due without waiting; false once the frame has closed or went idle.
    bool PumpOnce(unsigned waitMs);
    platform::QueueNotificationSink& Queue() { return m_queue; }
    platform::TimerTable& Timers() { return m_timers; }
    bool IsClosed() const { return m_bClosed; }
    IShellKernel& Kernel() { return m_kernel; }
    const std::wstring& ProjectPath() const { return m_strProjectPath; }
    // The window whose event loop delivers the frame's messages (posted through `sink`, from any
    // thread) and runs its timers; null for both goes back to the headless queue.
    void AttachWindow(IFrameWindow* window, platform::INotificationSink* sink);
    // The sink every message to the frame goes through: the window's, or the headless queue.
    platform::INotificationSink* FrameSink() { return m_pSink ? m_pSink : &m_queue; }
    void SetTimer(unsigned id, unsigned intervalMs);
    void KillTimer(unsigned id);
    int ExitCode() const { return m_nExitCode; }

    // ---- jobs ----
    // Starts a frame job: dropped (false) while one runs; the action is discarded when it cannot start.
    bool StartJob(std::unique_ptr<CQxThreadAction> job);
    CQxBaseThreadAction* Job() const { return m_pJob.get(); }
    long OnThreadStartStop(std::uintptr_t marquee, std::intptr_t start);
    long OnThreadProgress(std::uintptr_t percent);
    long OnThreadDone();

    // ---- the kernel's notifications ----
    long OnKernelExecDone();
    long OnKernelStatus();
    long OnKernelProgress(std::uintptr_t percent);
    long OnMacroDebugRefresh();
    long OnDataChanged();
    // lParam 1: the recorder reached its limit of stored states.
    long OnWorkRecorderStored(std::intptr_t limitReached);
    void RepaintNcPanes();
    // -1: every NC pane, otherwise the channel's pane.
    void SuspendNcPanes(int first);
    void RefreshDataPanes();
    // The message pane re-reads the kernel's messages: headless the new ones are printed.
    void RefreshMessagePane();
    // The per-user data folder with its separator.
    std::wstring UserDataFolder() const;

    // ---- simulation ----
    // The running-job word := (word & ~clear) | set; 0 when that changed nothing.
    int ChangeRunFlags(std::uint32_t clear, std::uint32_t set);
    // A single-block (1) or continuous (0x20000) run; false when it did not start (a reset is owed,
    // the question on hand-moved axes was cancelled, a job holds the slot, or the start failed).
    bool StartSimulation(std::uint32_t runBits);
    bool StartReset();
    void StopJob();
    // The frame's copies of the simulation-setting groups 1 and 5, the animation step (group 6) and
    // the line colour mode, read from the kernel.
    void ReadSimSettings();
    // The load word: the optimisation switches of group 10 and the load-calculation bit.
    void ReadLoadSettings();
    // The selected standard break point (commands 32840-32844) to the kernel; any other id does nothing.
    void ApplyStdBreakPoint();
    void SetStdBreakPointCommand(unsigned id) { m_nStdBreakPoint = id; }
    unsigned StdBreakPointCommand() const { return m_nStdBreakPoint; }
    // Views not redrawn during a run (non-zero) or redrawn: the frame holds at most one of the
    // kernel's redraw permissions.
    void SetRedrawDuringRun(int noRedraw);
    void SetNoRedrawDuringRun(int noRedraw) { m_bNoRedrawDuringRun = noRedraw != 0; }
    bool NoRedrawDuringRun() const { return m_bNoRedrawDuringRun; }
    // The settings sheet stored groups 1 and 5 in the kernel itself: the frame keeps their words;
    // a group-1 change that needs a rebuild marks the settings changed and the load word is re-read.
    void TakeSheetGroup1(std::uint32_t word, bool rebuild);
    void TakeSheetGroup5(std::uint32_t word) { m_nGroup5Word = word; }
    // The frame holds the kernel's redraw permission (the kernel counts the calls that pair).
    bool KernelRedrawHeld() const { return m_bKernelRedraw != 0; }
    // The switch itself, which the view frames pair with the kernel's counted permission.
    std::int16_t& KernelRedrawFlag() { return m_bKernelRedraw; }
    // Tool-drawing style 0x20 (one of three exclusive group-5 styles).
    void SelectToolStyle20();
    // Group-5 bit 0x80 switched over.
    void ToggleToolMarks();
    // The single-block command: refused in optimisation auto mode and in batch runs.
    void OnSingleBlock();
    // The processing optimisation: the dialog of a running procedure (null: none), and the ends of
    // its passes as the job end reports them.
    CProcessingOptimize* ProcessingOptimize() const { return m_optimize.dialog; }
    void OnOptimiseJobEnd(bool stoppedOnMessage);
    void OnOptimisePassEnd(std::int32_t status);
    void EndOptimisation();
    // At the close: a procedure still open ends quietly, with the project's tools loaded again.
    void EndOptimisationForClose();
    // The kernel's verify status (1 optimisation pass, 2 verification pass, 3 finished; 0 unknown).
    std::int32_t OptimiseVerifyStatus();
    void SetEditionWord(const std::wstring& word) { m_strEditionWord = word; }
    void SetAnimationSlider(long position);
    std::uint32_t Group1Word() const { return m_nGroup1Word; }
    std::uint32_t Group5Word() const { return m_nGroup5Word; }
    std::uint32_t LoadWord() const { return m_nLoadWord; }
    long AnimationSlider() const { return m_nAnimationSlider; }
    long LineColorMode() const { return m_nLineColorMode; }
    // The distribution commands keep the mode they switched the kernel to.
    long& LineColorModeRef() { return m_nLineColorMode; }
    // Set when a settings change needs a reset before the next run; every reset clears it.
    bool SettingsChanged() const { return m_bSettingsChanged; }
    // A settings command stored kernel settings that reported a change.
    void MarkSettingsChanged() { m_bSettingsChanged = true; }
    void SetProductMode(std::uint32_t mode) { m_nProductMode = mode; }
    std::uint32_t ProductMode() const { return m_nProductMode; }
    // The pick word (kind bits 0x10000 to 0x2000000) and attribute (0, 1 or 2) of the views. Headless
    // there are no views, pick tools or pick pane: only the kernel's pick state follows the word.
    void SetPickMode(std::uint32_t pickWord, bool refreshPoint);
    std::uint32_t PickMode() const { return m_nPickMode; }
    void SetPickAttr(std::uint32_t attr) { m_nPickAttr = attr; }
    std::uint32_t PickAttr() const { return m_nPickAttr; }
    // The number of picked elements the kernel reported at the last pick or pick-mode change.
    long LastPickKind() const { return m_nLastPickKind; }
    // A view's pick result (0 nothing, negative an error) dispatched by the pick word, and the
    // binding's toggle of the pick option.
    long OnViewPick(std::uintptr_t flags, std::intptr_t result);
    long OnViewPickToggle();
    std::uint32_t PickedObjectFlags() const { return m_nPickedObjectFlags; }
    void SetPickedObjectFlags(std::uint32_t flags) { m_nPickedObjectFlags = flags; }
    // The setting "ToolSysValueManual": a tool mounted by hand also becomes the modal T value.
    void SetToolSysValueManual(std::int16_t on) { m_nToolSysValueManual = on; }
    // Boxes: headless the text goes to the error stream and the box answers OK, a question No. A test
    // may answer instead (by string id).
    int MessageBox(std::uint32_t stringId, int buttons);
    void SetBoxAnswer(std::function<int(std::uint32_t)> answer) { m_boxAnswer = std::move(answer); }

    // ---- display commands ----
    // The line colourings without a distribution (32861, 32862), the work-property output (32866),
    // the no-redraw option (32996), deleting the stored tool path (32924), the display switches of
    // group 5 and the machine model's render options: true when `id` is one of them.
    bool OnDisplayCommand(unsigned id);
    // Their update-UI, and that of the run options and pick commands: false when `id` is none of
    // them; `checked` -1 for a command without a mark.
    bool DisplayCommandState(unsigned id, bool& enabled, int& checked) const;
    // The words the shared enable rules read.
    FrameRuleWords RuleWords() const;
    // While the hole report shows, group-5 bits 0x2 and 0x4 are on and 0x8 off; when it closes the
    // three bits go back to what they were.
    void SetHoleReportOverride(bool on);
    bool HoleReportOverride() const { return m_bHoleReportOverride; }
    // The program's one machine-model render-option word: kept in the settings' values (the settings
    // page and the settings file read and write it there) once the application hands them over;
    // the frame's own word until then.
    std::uint32_t RenderOptions() const {
        return m_pRenderWord ? static_cast<std::uint32_t>(*m_pRenderWord) : m_nRenderOptions;
    }
    void SetRenderOptions(std::uint32_t word) {
        if (m_pRenderWord)
            *m_pRenderWord = static_cast<std::int32_t>(word);
        else
            m_nRenderOptions = word;
    }
    void SetRenderOptionStore(std::int32_t* word) { m_pRenderWord = word; }

    // ---- files ----
    // Unload, load and report (outside batch runs the message dialog), views redrawn, the model
    // check's errors shown.
    void ReloadMachineModel(const std::wstring& path);
    // The model saved as an MSFX file chosen by the user: 0 when saved or cancelled, else the save's
    // failure (the kernel's path left as it was).
    long SaveMachineModelAs();
    // The same; `cancelled` tells whether the user left the save dialog.
    long SaveMachineModelAs(bool& cancelled);
    // The model check's error dialog, only with a model loaded and errors listed; the list emptied.
    void ShowMachineModelErrors();
    // Before a machine-model change: a modified model may be saved. The answer (ShellBox), or Yes
    // when there was no question.
    int QuerySaveMachineModel();
    // Before the loaded files are replaced or the program closes: the stock, NC, tool, index-head and
    // machine-model questions in turn. Cancel (ShellBox) when one was cancelled, else the answer of
    // the machine-model question.
    int QuerySaveAll();
    // Each modified stock is asked about (none in the TOOL and base products): the last answer, Yes
    // when none was asked.
    int QuerySaveStocks();
    // The stock in slot `stockId`, which an open replaces: the answer, Yes when not asked.
    int QuerySaveStock(long stockId);
    // The channel's modified NC program: the answer, Yes when not asked.
    int QuerySaveNcFile(int channel);
    // The modified tool data and index heads: Cancel, or No for every other case.
    int QuerySaveToolFile(int channel);
    int QuerySaveIndexHeadFile(int channel);
    // The channel's NC pane saves a file under a chosen name; the watch on the NC program follows.
    long SaveNcFileAs(int channel, long file);
    // Loads a tool file into a channel (`keep`: added to the data held): the modified mark is
    // cleared, channel 0's file watched.
    long LoadToolFile(int channel, const std::wstring& path, int showMessages, bool keep = false);
    // The file menu's project, machine file, NC program, new stock, tool file and index-head file
    // commands: true when `id` is one of them.
    bool OnFileCommand(unsigned id);
    // Open stock (32813), save stock (32814) and its STL (32820) and DXF (32823) exports.
    bool OnStockFileCommand(unsigned id);
    // The stock file chosen for a stock slot loaded, and the panes that show it refreshed.
    void OpenStockFile(long stockId, const std::wstring& path);
    // After the tool setting dialog: each tool data's loaded-files entry and tool list shown again,
    // its stations set up on the machine model again and linked to the edited tools.
    void AfterToolSetting();
    // The tool data and index heads changed in their editors since the last load or save.
    bool ToolListModified() const { return m_bToolListModified; }
    void SetToolListModified(bool modified) { m_bToolListModified = modified; }
    bool IndexHeadModified() const { return m_bIndexHeadModified; }
    void SetIndexHeadModified(bool modified) { m_bIndexHeadModified = modified; }
    // Started in the tool-setting mode (by a program that gave a tool file in brackets): the frame
    // stays hidden, the start-up ends in the tool setting dialog and its close ends the program,
    // and the tool and index-head questions are not asked at close.
    void SetToolSettingStart(bool on) { m_bToolSettingStart = on; }
    bool ToolSettingStart() const { return m_bToolSettingStart; }

    // ---- watched files ----
    // Kinds: 0 project, 1 machine definition file, 2 tool file of channel 0, 3 NC program.
    struct WatchedFile {
        std::wstring path;
        std::int64_t time = 0;
    };
    // The settings' "FileWatcher": off removes the entries, so nothing is watched.
    void SetFileWatcher(bool on);
    const std::map<long, WatchedFile>& WatchedFiles() const { return m_mapWatchedFiles; }
    // The entry of a kind takes the currently loaded file and its modification time.
    void UpdateWatchedFile(long kind);
    void ForgetNcWatch();
    // Files changed on disk since they were watched are offered for reloading, each change once.
    void CheckWatchedFiles();
    bool AskReloadWatchedFile(long kind);
    // The save questions of what reloading the kind replaces; false when one was cancelled.
    bool QuerySaveBeforeReload(long kind);
    // Message 0x2B42: a machine definition file that failed at a line may be opened in the editor.
    long OnMachineFileErrorLine();

    // ---- run options and pick commands ----
    // The coupled group-1 switches, optional stop and block skips, the standard break points and
    // the pick commands: true when `id` is one of them. Their update-UI: false for any other id;
    // `checked` -1 for a command without a mark.
    bool OnRunOptionCommand(unsigned id);
    bool RunOptionCommandState(unsigned id, bool& enabled, int& checked) const;
    bool OptionalStop() const { return m_bOptionalStop != 0; }
    // Skip 0..8 (commands 32846..32854).
    bool OptionalSkip(int n) const { return n >= 0 && n < kOptionalSkips && m_bOptionalSkip[n] != 0; }
    static constexpr int kOptionalSkips = 9;
    // The Common settings' VM save word: 0x1 "VmCopySTL", 0x2 "VmSaveRelPath".
    void SetVmSaveWord(std::uint32_t word) { m_nVmSaveWord = word; }
    std::uint32_t VmSaveWord() const { return m_nVmSaveWord; }
    // 1 when the frame may close now; 0 when a job runs (the close follows its end).
    int CloseAllFiles();
    std::wstring GetKeepFilePath() const;
    // The project path kept by the last close; empty when there is none.
    std::wstring ReadKeepFile() const;
    long SaveKeepFile(const std::wstring& projectPath);
    long SaveStock(int outputType, long stockId, const std::wstring& path, int flag, int showMessages);

    // ---- work-holding and safe monitor ----
    // After the set-up changed: the works, jigs and chucks are rebuilt as a job; 0 when it started.
    long StartWrkJigBuild();
    // Replays the safe-monitor record the kernel loaded last, as a job; 0 when it started, -1 when a
    // job or a single-block run is in the way or the job cannot start.
    long StartSafeMonitorReplay();
    // A new stock (first short 0) or one converted from a CAD file (1) as a job; 0 when it started,
    // -1 when a job runs, no stock kernel is set or the job cannot start. An owner (the set-up dialog
    // of a stock import) gets the job's notices and, at the end, 0x428A with the worker's result.
    long StartWorkJob(const JobParamPack& pack, IJobWindow* owner = nullptr);
    void SetStockKernel(IStockJobKernel* stock) { m_pStockKernel = stock; }
    // 0 saves the display switches of group 5 and sets the replay's; 1 puts the saved ones back.
    void SaveOrRestoreSimDisplay(int restore);
    // The tool path, and with a machine model its collision check, that a recording or replay needs.
    void PrepareRecordingDisplay();
    bool SafeMonitorRecording() const { return m_bSafeMonRecording; }
    // The revolved-stock display switch the last work-holding rebuild left.
    long EnableShowRvl() const { return m_bEnableShowRvl; }

    // ---- analysis jobs ----
    // Each starts unless a job runs (0 when it started, -1 otherwise); the owner (null: the frame)
    // gets the progress and, when it is not the frame, 0x428A at the end.
    long StartModelCompJob(IJobWindow* owner);
    long StartThickJob(IJobWindow* owner, double distance, const std::wstring& stockName);
    long StartWorkCompJob(IJobWindow* owner, const std::wstring& cadPath, const std::wstring& stockPath);
    long StartLoadDxfJob(IJobWindow* owner, const std::wstring& path, int allLayers);
    bool ReplayStarted() const { return m_bReplayStarted; }

    // ---- batch ----
    void OnStartBatch();
    // A project load as a frame job holding `flags`; its body is the project library's load. 1 when
    // it started.
    long StartLoadProject(std::uint32_t flags, const std::wstring& path, int loadMachine);
    // Start-up: timer 17 and the default project; when it is in, ShowAtStartup loads the project
    // named at start or kept by the last close. The start-up is finished when the loads have ended
    // (at once when one cannot start).
    long RestoreLastProject();
    void ShowAtStartup();
    // The start-up is done; a batch run posts its first step.
    void FinishStartup();
    bool StartupDone() const { return m_bStartupDone; }
    BatchCycle& Cycle() { return m_cycle; }

    // ---- state the application hands over ----
    void SetBatchWord(std::uint32_t word) { m_nBatchWord = word; }
    void SetBatchPath(const std::wstring& path) { m_strBatchPath = path; }
    // The kernel's data folder (with the edition's subfolder for per-edition files: the keep file,
    // the batch start projects) and the program's own per-user data folder (the macro-debugger lists,
    // the user-defined points); without the latter the former serves for both.
    void SetDataFolder(const std::wstring& folder) { m_strDataFolder = folder; }
    void SetUserDataFolder(const std::wstring& folder) { m_strUserDataFolder = folder; }
    void SetRunNumber(long run) { m_nRunNumber = run; }
    // The current project, written to the keep file at close.
    void SetProjectPath(const std::wstring& path) { m_strProjectPath = path; }
    // The application's word of the Common settings: 0x1 "PrjNoUpdate" (no automatic project save,
    // and a keep file only for a project file that exists), 0x8 "PrjLoadDefault" (the start-up does
    // not reopen the keep file's project), 0x80 "DisableAnimation" (the views start not drawn during
    // runs).
    void SetCommonFlags(std::uint32_t flags) {
        m_nCommonFlags = flags;
        m_bNoRedrawDuringRun = (flags & 0x80u) != 0;
    }
    // The settings sheet's OK: the project switches the close and the start-up read take the page's
    // values; "DisableAnimation" stays a start-up setting.
    void TakeSheetCommonFlags(std::uint32_t flags) {
        constexpr std::uint32_t kSheetBits = 0x1u | 0x8u | 0x20u;
        m_nCommonFlags = (m_nCommonFlags & ~kSheetBits) | (flags & kSheetBits);
    }
    std::uint32_t CommonFlags() const { return m_nCommonFlags; }
    // The project the keep file named at start-up.
    const std::wstring& StartupKeepPath() const { return m_strStartupKeepPath; }
    // The writer of a project file (the project library's): path and project type (2 the current
    // type, 1 the older one); without one the batch project is skipped. A writer without the type
    // writes every type alike.
    void SetProjectWriter(std::function<bool(const std::wstring&, int)> writer) {
        m_projectWriter = std::move(writer);
    }
    void SetProjectWriter(std::function<bool(const std::wstring&)> writer) {
        m_projectWriter = [w = std::move(writer)](const std::wstring& path, int) { return w(path); };
    }
    // The extension, with its point, of project type 2 (the current type) or 1 (the older type).
    static std::wstring ProjectExtension(int type);
    // The project library's load of a project file (path, load machine); runs as the job's body.
    void SetProjectLoader(std::function<long(const std::wstring&, int)> loader) {
        m_projectLoader = std::move(loader);
    }
    // The application's side of the project-load job; without one the job only reads the project.
    void SetProjectLoadHost(IProjectLoadHost* host) { m_pProjectHost = host; }
    // The start-up's continuation after a project load: 0 none, 1 without a path, 2 with one.
    void SetLayoutRestore(int state) { m_nLayoutRestore = state; }
    // The window's views take the kernel's last view layout (nothing headless).
    void RestoreViewLayout(int noLayoutChange) {
        if (m_pWindow) m_pWindow->RestoreViewLayout(noLayoutChange);
    }
    // After a machine definition file load (also the project load's machine phase): the frame takes
    // the kernel's channel count; loops over channels run below it.
    void AfterMachineLoad();
    // The project load's files and settings once its machine is in: setting copies, tool files, NC
    // programs and machine model the project names (only with `loadFiles`, never in a batch run),
    // the standard break point, the work-recorder settings.
    void AfterProjectLoad(bool loadFiles);
    // Each channel's NC program the project names.
    void LoadProjectNcFiles();
    // ---- macro debugger ----
    // The panes' enabled word (set while a machine definition is loaded).
    void EnableMacroPanes(long enabled);
    long MacroPanesEnabled() const { return m_nMacroEnabled; }
    // The controller id the lists are kept under (0: none).
    long MacroID() const { return m_nMacroID; }
    // The pane of a list kind (0 local, 1 common, 2 system variables, 3 and 4 the watch lists);
    // null when it has none.
    void SetMacroPane(int kind, IMdbgListPane* pane);
    void ResetMacroPanes();
    // Saves (0) or restores (1) the panes' column pairs and watch expressions in the data folder's
    // "mdbg.xml" under the controller id; nothing while the panes are disabled or the id is 0.
    void SaveLoadMacroWatch(int load);
    // The step and trace commands (MacroStepCmd, 33089 aside, which is the window's combo box): true
    // when `id` is one of them. Their update-UI (33089 too): false when `id` is none of them;
    // `checked` -1 for a command without a mark.
    bool OnMacroStepCommand(unsigned id);
    bool MacroStepCommandState(unsigned id, bool& enabled, int& checked) const;
    // The chosen level's command (33154..33157) and the trace state (MacroStepCmd::kTraceOn,
    // kPartialTraceOpen).
    unsigned TraceLevelCommand() const { return m_nTraceLevelCommand; }
    std::uint32_t TraceState() const { return m_nTraceState; }
    // After a safe-monitor replay: its NC programs into every channel and its stock back.
    void RestoreSafeMonitorFiles();
    // The recorder's on/off value, trigger word and data folder (with `read`), and its record count.
    void ReadWorkRecorderSettings(int read);
    // Setting group 24 hides message groups from the message pane (bit 0x1 the alarms' group A, bit
    // 0x2 group C) and takes away their filter buttons.
    void ApplyMessageFilter();
    std::uint32_t MessageShowMode() const { return m_nMessageShowMode; }
    std::uint32_t MessageFilterButtons() const { return m_nMessageFilterButtons; }
    // The recorder's commands (ShellMessage::kCmdRecorder...): true when `id` is one of them. Their
    // update-UI: enabled, and checked (the on/off command while the recorder is on).
    bool OnWorkRecorderCommand(unsigned id);
    bool WorkRecorderCommandEnabled(unsigned id) const;
    bool WorkRecorderCommandChecked(unsigned id) const;
    long WorkRecorderOn() const { return m_nWorkRecorderOn; }
    const std::wstring& WorkRecorderPath() const { return m_strWorkRecorderPath; }
    long WorkRecorderRecords() const { return m_nWorkRecorderRecords; }
    long ChannelCount() const { return m_nChannelCount; }
    // Keeps a copy of a project file the batch start is about to replace.
    void SetProjectBackup(std::function<void(const std::wstring&)> backup) {
        m_projectBackup = std::move(backup);
    }
    // The batch's progress and log; null before the first batch start.
    CBatchProgressLog* BatchProgress() const { return m_pProgress.get(); }

    std::uint32_t RunFlags() const { return m_nRunFlags; }
    // The words themselves, for panes that read them as they change.
    const std::uint32_t* RunFlagsWord() const { return &m_nRunFlags; }
    const std::uint32_t* ModeFlagsWord() const { return &m_nModeFlags; }
    std::uint32_t BatchWord() const { return m_nBatchWord; }
    const std::wstring& JobText() const { return m_strJobText; }
    bool JobProgressShown() const { return m_bJobProgress != 0; }
    int ProgressPercent() const { return m_nProgressPercent; }
    int ProgressTimer() const { return m_nProgressTimer; }
    // The marquee's position (timer 12) or the countdown's elapsed seconds (timer 13).
    int ProgressTick() const { return m_nCountdownTick; }
    bool CloseAfterJob() const { return m_bCloseAfterJob != 0; }
    // Refreshes done so far (one per burst of notifications).
    int NcPaneRefreshes() const { return m_nNcRefreshes; }
    int MessagePaneRefreshes() const { return m_nMessageRefreshes; }
    int MacroPaneRefreshes() const { return m_nMacroRefreshes; }
    int DataPaneRefreshes() const { return m_nDataRefreshes; }
    int ViewRedraws() const { return m_nViewRedraws; }

    // ---- add-ins ----
    // The application's add-in manager; null when the program runs without add-ins.
    void SetAddInManager(CQxAddInManager* manager) { m_pAddInManager = manager; }
    CQxAddInManager* AddInManager() const { return m_pAddInManager; }
    // Before a file command's dialog: the request holds `bit` when an add-in is chosen for it, and 0
    // when none is or Shift is held.
    void ArmAddInRequest(std::uint32_t bit, bool shiftDown);
    // Reads the request and clears it.
    std::uint32_t TakeAddInRequest();
    // A menu item standing for add-in file types: renamed "label(name)" after the first active
    // record of those types (0), or deleted when no chosen add-in serves them (1).
    int LabelAddInMenuItem(FramePopupMenu& menu, std::size_t position, std::uint32_t typeBits) const;
    // The menu a click on status pane `paneId` opens (103 add-ins, 104 load options); false when the
    // click opens none.
    bool StatusPaneMenu(unsigned paneId, FramePopupMenu& menu) const;
    long OnStatusPaneClick(unsigned paneId);
    // The type bits that have a chosen add-in (0 without a manager).
    std::uint32_t AddInTypeMask() const;
    // A taken request holding `bit`: the chosen add-in converts `path`; true with its files in
    // `produced` (never empty then).
    bool ConvertByAddIn(std::uint32_t request, std::uint32_t bit, const std::wstring& path,
                        std::vector<std::wstring>& produced);
    // A file a project names, of add-in type `bit`: the first file the chosen add-in made of it (not
    // with Shift held), else the path itself.
    std::wstring ProjectFileByAddIn(std::uint32_t bit, const std::wstring& path);
    // A taken request holding 0x200: the chosen add-in writes the work; true with its path.
    bool SaveWorkByAddIn(std::uint32_t request, const std::wstring& path, long workId, std::wstring& written);
    // A window's own save dialog for a work file (set-up, work edit, model comparison) has closed:
    // the request it leaves (0x200 when an add-in is chosen for work files and Shift was up), taken.
    std::uint32_t TakeWorkFileRequest(bool shiftDown);
    // Such a window's save of work `workId` at `path` by the add-in chosen for work files: the path
    // the add-in wrote, none when no add-in took the save.
    std::optional<std::wstring> SaveWorkFileByAddIn(const std::wstring& path, long workId);

    // ---- automatic test runs ----
    // A test run: the list file, the root of the test logs, and the controlling window that hears
    // which item runs (null: none). Set before the start-up finishes.
    void SetTestRun(const std::wstring& listPath, const std::wstring& logRoot, std::function<void(long)> controller);
    // Loads a settings file into the application (empty: the user's own).
    void SetTestSettingsLoader(std::function<void(const std::wstring&)> loader) {
        m_testSettingsLoader = std::move(loader);
    }
    // Message 0x3B78: the list is created and loaded; the first step follows, or the close.
    long OnTestListStart();
    // Message 0x3B79: the current item's settings, log folder, report and project load.
    long OnTestRunStep();
    void ApplyTestSettings();
    // The product's tag in test-log folder names; empty for no single known edition.
    static std::wstring TestProductTag(std::uint32_t productMode);
    // "TestLogs_%05d_%02d_%s" under the root (a separator added unless it ends with one).
    static std::wstring TestLogFolder(const std::wstring& root, std::int32_t id, std::int32_t subId,
                                      std::uint32_t productMode);
    const CQxTestList* TestList() const { return m_pTestList.get(); }
    const std::wstring& TestSettingsPath() const { return m_strTestEnvXml; }

    // ---- safe-monitor recording and the batch-file command ----
    // Command 33130: a recording ends; otherwise one starts (mode 2, the kernel's block count)
    // unless channel 0 holds no program (message 40048). Nothing in batch runs.
    void ToggleSafeMonitorRecording();
    bool SafeMonitorRecordingEnabled() const;
    // Command 33225: the batch file chosen by `choose` (false: cancelled) is read, through the
    // batch-file add-in unless Shift is held, and parsed; the message dialog follows.
    void OpenBatchFile(bool shiftDown, const std::function<bool(std::wstring&)>& choose);

    // ---- outside editor ----
    // The editor program of the settings (empty: none configured).
    void SetEditorProgram(std::function<std::wstring()> editor) { m_editorProgram = std::move(editor); }
    // Opens the kernel's file of a path kind and index in the editor as a job: 1 when it started;
    // 0 while a job runs or when it cannot start.
    int StartEditorJob(bool tracked, long kind, long index);
    bool EditorJobRunning() const { return m_bEditorJob; }
    // A partial trace file was closed and may be opened in the editor.
    bool TraceFileReady() const { return m_bTraceFileReady; }
    void SetTraceFileReady(bool ready) { m_bTraceFileReady = ready; }

    // ---- support archive ----
    // What the archive's worker reads, its version text's lines and whether the system line may go in.
    struct SupportArchiveSetup {
        ISupportArchiveSource* source = nullptr;
        std::wstring productLine;
        std::wstring systemLine;
        std::function<bool()> gatherSystem;
    };
    void SetSupportArchiveSetup(SupportArchiveSetup setup) { m_supportArchive = std::move(setup); }
    // The product line the about box and the support archive name the program by.
    const std::wstring& ProductLine() const { return m_supportArchive.productLine; }

    // ---- start-up splash ----
    // The application's splash while it has one (not owned): the first job's end closes it, the
    // message dialog steps over it.
    void SetStartupSplash(CQxSplashWnd* splash) { m_pSplash = splash; }
    CQxSplashWnd* StartupSplash() const { return m_pSplash; }
    // Starts the archive job over the entry kinds (after the window's system-data question):
    // `chooseArchive` asks for the archive's path, `finished` shows the outcome. 1 when it started;
    // 0 while a job runs, without a source, or when the path was not chosen.
    int StartSupportArchive(const std::vector<long>& kinds, std::function<bool(std::wstring&)> chooseArchive,
                            std::function<void(bool)> finished);

    // ---- IJobFrame, IJobWindow ----
    void SetRunBits(std::uint32_t bits) override { ChangeRunFlags(0, bits); }
    void ClearRunBits(std::uint32_t bits) override { ChangeRunFlags(bits, 0); }
    void SetJobText(const std::wstring& text) override { m_strJobText = text; }
    platform::INotificationSink* NotifySink() override { return FrameSink(); }
    int ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override;
    std::uint32_t ModeFlags() const { return m_nModeFlags; }
    void ResetMessagesAndSelection() override;
    void PrepareProjectLoad() override;
    void BeforeMachineLoad() override;
    void AfterSimulationReset() override;
    long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        return Dispatch(message, wparam, lparam);
    }

    // ---- IBatchHost: the frame's part ----
    void Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
    void Send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
    CQxBatch* EnsureBatchRunner() override;
    bool StartBatchProjectLoad(const std::wstring& folderAndStem, unsigned doneMessage) override;
    // The list of contents of projects batch runs wrote, in the data folder; empty without one.
    std::wstring BatchProjectMarksPath() const;
    bool WrittenByBatchRun(const std::string& content) const;
    void RecordBatchProject(const std::wstring& project);
    void EnterUnattendedRun() override;
    bool StartResetJob(unsigned doneMessage) override;
    bool StartRunJob(unsigned doneMessage) override;
    void SetCountdown(long seconds, unsigned doneMessage) override;
    bool StartThickCheck(double thickness, const std::wstring& name, unsigned doneMessage) override;
    bool StartModelComp(unsigned doneMessage) override;
    // The window's batch pane follows the runner; headless there is none.
    void RefreshBatchPane() override;
    void EnsureVisible(long index) override;
    long OpenMachineFile(const std::wstring& path) override;
    long LoadToolFileAndRefresh(int channel, const std::wstring& path, const std::wstring& extension,
                                int show) override;
    long LoadNcFiles(int channel, const std::vector<std::wstring>& paths, int showErrors) override;
    // Loads a machine-model file (empty: the one named like the machine definition file): 0, the
    // refused version check's negative value, or the kernel's load failure (the messages shown).
    long LoadMachineModel(const std::wstring& path) override;
    // The kernel's unload result; 0 when no model is loaded.
    int UnloadMachineModel() override;
    bool MachineModelLoaded() override { return m_bVmLoaded; }
    bool ShowMachineModelInActiveView(int) override { return false; }
    std::uint32_t SimSettingWord(int group) override;
    void SetSimSettingGroup1(std::uint32_t word, std::uint32_t switches) override;
    void SetSimSettingGroup5(std::uint32_t word, std::uint32_t switches) override;
    void SetOptionalSkipSwitch(int on) override;
    void SetOptionalStopSwitch(int on) override;
    void SetSafeMonitorRecording(long mode, long count) override;
    // The kernel may end a record by itself (no room for a snapshot, a failed write): the switch,
    // its running-job bit and the link follow it.
    void FollowKernelSafeMonitorRecording();
    void RedrawViews() override { ++m_nViewRedraws; }
    void SetToolPathDisplay(int, int) override {}
    void SetBatchPromptMode(long value) override { m_nBatchPrompt = value; }
    long BatchPromptMode() const { return m_nBatchPrompt; }
    // The program's length format: "%." with its decimals and "lf".
    std::wstring LengthFormat() override;
    std::wstring DataFolder() override { return m_strDataFolder; }
    long RunNumber() override { return m_nRunNumber; }
    std::wstring GetPnumChr(int) override;
    long guiFileSaveWrk(long stockId, long flag, const wchar_t* path) override;
    long guiFileSaveWrkForBatch(long stockId, long flag, const wchar_t* path) override;
    long guiFileSaveWrkToStl(long stockId, const wchar_t* path) override;
    long guiFileSaveWrkToDxf(long stockId, const wchar_t* path) override;
    bool IsBatchMode() override { return m_nBatchWord != 0; }
    void ShowMessageDialog() override;

private:
    int QuerySaveStockItem(const ShellStockItem& item);
    // A frame job of the given bits whose body is `body`; `followUp` is OnDone's code. Its end in a
    // batch posts the cycle's next message by the job's bits (see BatchAfterJob).
    bool StartBodyJob(std::uint32_t bits, int textId, int marquee, std::function<long()> body, int followUp);
    bool StartBodyJobWith(std::uint32_t bits, int textId, int marquee, std::function<long()> body,
                          std::function<int(int)> followUp, int notify);
    int ShowErrorsDialog();
    AnalysisJobContext AnalysisContext();
    void OnClose();
    // `code`: the job's follow-up code (OnDone).
    void BatchAfterJob(std::uint32_t word, int code);
    void InteractiveAfterJob(std::uint32_t word);
    // The redraw of a job's end (follow-ups 3 and 4).
    void RedrawAfterJob(std::uint32_t word);
    void AfterStartupLoad();
    // Saves the current project (with the project extension) before the close; none without one.
    void AutoSaveProject();
    // Command 32806: the current project under a name and type the user chooses.
    void SaveProjectAs();
    // The temporary thickness stocks a batch's thickness check left in the data folder.
    void DeleteThickStockFiles();
    void CountdownTick();
    void EndCountdown();
    void PrintNewMessages();
    // Message 0x2B23: the tool of lParam mounted by hand (nothing for lParam <= 0).
    long OnManualTool(std::uintptr_t wparam, std::intptr_t lparam);
    long OnManualIndexHead(std::intptr_t lparam);
    // Commands 33005, 33003, 33004: the pick attribute 0, 1 or 2 to the kernel.
    void OnPickAttribute(std::uint32_t attr);
    // Recorder on/off: a folder is chosen when none is set; off again when it cannot be made.
    void ToggleWorkRecorder();
    // The record count after a recorder command: the pane's when there is one.
    void UpdateWorkRecorderCount();
    // A line for the error stream; during a batch it also goes to the batch log.
    void ErrLine(const std::wstring& line);
    // A continuous run's start in optimisation auto mode: the dialog activated, or created with the
    // run settings of the passes put in place.
    void OpenProcessingOptimize();
    // A reset's end: a procedure between its passes runs on; a finished one starts again.
    void OptimiseAfterReset();
    friend class FrameOptimizeHost;

    IShellKernel& m_kernel;
    IShellOutput& m_out;
    platform::QueueNotificationSink m_queue;
    platform::TimerTable m_timers;
    IFrameWindow* m_pWindow = nullptr;
    platform::INotificationSink* m_pSink = nullptr;

    std::unique_ptr<CQxBaseThreadAction> m_pJob;
    std::atomic<std::int16_t>* m_pGuiStop = nullptr;
    std::uint32_t m_nRunFlags = 0;
    std::uint32_t m_nModeFlags = 0;
    std::uint32_t m_nBatchWord = 0;
    int m_nExitCode = 0;
    bool m_bClosed = false;
    bool m_bVmLoaded = false;
    std::uint32_t m_nVmSaveWord = 0x2;
    bool m_bStartupDone = false;
    int m_bCloseAfterJob = 0;
    bool m_bDialogAskedClose = false;
    bool m_bAutoContinue = false;

    // Job display.
    int m_bJobProgress = 0;
    int m_nCountdownTick = 0;
    int m_nProgressTimer = 0;
    int m_nProgressPercent = -1;
    std::wstring m_strJobText;

    // Countdown.
    long m_nCountdownTotal = 0;
    bool m_bCounting = false;
    unsigned m_nCountdownDone = 0;

    // Batch.
    std::unique_ptr<CQxBatch> m_pBatch;
    std::unique_ptr<CBatchProgressLog> m_pProgress;
    BatchCycle m_cycle{*this};
    std::wstring m_strBatchPath;
    std::wstring m_strDataFolder;
    std::wstring m_strBatchStartProject; // the start project this batch run wrote
    std::wstring m_strUserDataFolder;
    std::wstring m_strProjectPath;
    std::wstring m_strStartupKeepPath;
    std::wstring m_strStartupProjectPath; // the project named at start
    long m_nRunNumber = 0;
    long m_nBatchPrompt = 0;
    std::uint32_t m_nCommonFlags = 0;
    std::function<bool(const std::wstring&, int)> m_projectWriter;
    std::function<long(const std::wstring&, int)> m_projectLoader;
    std::function<void(const std::wstring&)> m_projectBackup;
    IProjectLoadHost* m_pProjectHost = nullptr;
    int m_nLayoutRestore = 0;
    long m_nChannelCount = 1;

    // Safe monitor.
    bool m_bSafeMonRecording = false;
    long m_bEnableShowRvl = 0;
    bool m_bReplayStarted = false;
    std::uint32_t m_nSavedDisplay = 0;
    IStockJobKernel* m_pStockKernel = nullptr;

    // Run settings.
    std::uint32_t m_nGroup1Word = 0;
    std::uint32_t m_nGroup5Word = 0;
    std::uint32_t m_nLoadWord = 0;
    long m_nAnimationSlider = 0;
    long m_nLineColorMode = 0;
    unsigned m_nStdBreakPoint = 32840;
    bool m_bNoRedrawDuringRun = false;
    bool m_bSettingsChanged = false;
    std::uint32_t m_nProductMode = 0;
    std::int16_t m_nToolSysValueManual = 0;
    std::uint32_t m_nPickMode = 0;
    std::uint32_t m_nPickAttr = 0;
    long m_nLastPickKind = 0;
    std::uint32_t m_nPickedObjectFlags = 0;
    std::function<int(std::uint32_t)> m_boxAnswer;
    bool m_bHoleReportOverride = false;
    std::uint32_t m_nHoleReportSaved = 0;
    std::uint32_t m_nRenderOptions = 0;
    std::int32_t* m_pRenderWord = nullptr;

    // Save questions and watched files.
    bool m_bToolListModified = false;
    bool m_bIndexHeadModified = false;
    bool m_bToolSettingStart = false;
    std::map<long, WatchedFile> m_mapWatchedFiles;

    // Run options.
    std::int16_t m_bOptionalStop = 0;
    std::int16_t m_bOptionalSkip[kOptionalSkips] = {};
    // A pick command's mode: ended when it is on, else set once the pane (when it needs one) shows.
    void TogglePickMode(std::uint32_t bit, bool needsPane);
    // After a tool file load: the stations on the model, the panes that show the tool data.
    void AfterToolFileLoad(int channel);

    // Work recorder.
    long m_nWorkRecorderOn = 0;
    long m_nWorkRecorderTriggers = 0;
    std::wstring m_strWorkRecorderPath;
    long m_nWorkRecorderRecords = 0;

    // Add-ins.
    CQxAddInManager* m_pAddInManager = nullptr;
    std::uint32_t m_nAddInRequest = 0;

    SupportArchiveSetup m_supportArchive;
    CQxSplashWnd* m_pSplash = nullptr;
    std::function<std::wstring()> m_editorProgram;
    bool m_bEditorJob = false;
    bool m_bTraceFileReady = false;

    // Automatic test runs.
    bool m_bTestRun = false;
    std::wstring m_strTestListPath;
    std::wstring m_strTestLogRoot;
    std::function<void(long)> m_testController;
    std::function<void(const std::wstring&)> m_testSettingsLoader;
    std::unique_ptr<CQxTestList> m_pTestList;
    std::int32_t m_nTestIndex = 0;
    std::wstring m_strTestEnvXml;

    // Macro debugger.
    long m_nMacroEnabled = 0;
    long m_nMacroID = 0;
    IMdbgListPane* m_pMacroPanes[5] = {};
    unsigned m_nTraceLevelCommand = 33154;
    std::uint32_t m_nTraceState = 0;

    long m_nMessagesShown = 0;
    // The message pane's show filter (kinds) and its enabled filter buttons.
    std::uint32_t m_nMessageShowMode = 0x1F;
    std::uint32_t m_nMessageFilterButtons = 0x7;
    int m_nNcRefreshes = 0;
    int m_nMessageRefreshes = 0;
    int m_nMacroRefreshes = 0;
    int m_nDataRefreshes = 0;
    int m_nViewRedraws = 0;
    std::int16_t m_bKernelRedraw = 1;

    // Processing optimisation (last: the dialog goes before the rest of the frame).
    std::wstring m_strEditionWord;
    ProcessingOptimizeSlot m_optimize;
};
