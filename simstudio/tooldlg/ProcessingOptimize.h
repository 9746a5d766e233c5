// The processing optimisation's modeless dialog (template 828): it shows the state of the two-pass
// procedure, interrupts a pass, saves the optimised tool file and the CSV report, and carries the
// procedure's file operations. The main frame creates it, drives it from the ends of the runs and
// holds the one that exists; the window destroys the object when it goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CProcessingOptimize;
class ProcessingOptimizeCalls;

// The dialog's window. Without one (headless) the object keeps its controls' state alone.
class ProcessingOptimizeView {
public:
    virtual ~ProcessingOptimizeView() = default;
    virtual void CenterOnOwner() {}
    virtual void Activate() {}
    virtual void SetTitle(const std::wstring& /*title*/) {}
    virtual void SetControlText(int /*id*/, const std::wstring& /*text*/) {}
    virtual void EnableControl(int /*id*/, bool /*on*/) {}
    virtual void GreyCloseItem() {}
    // Invalidated and painted at once.
    virtual void RepaintNow() {}
    // The save dialog of a file kind (3 tool files, 13 CSV files) owned by the dialog, proposing
    // `proposed`; `fallback` becomes the start path of later dialogs that remember nothing. On OK
    // the chosen path is handed to the kernel as the kind's path; false when cancelled.
    virtual bool ChooseSaveFile(int /*kind*/, const std::wstring& /*proposed*/,
                                const std::wstring& /*fallback*/, std::wstring& /*chosen*/) {
        return false;
    }
    // Boxes owned by the dialog: a Yes/No question (true for Yes) and a warning.
    virtual bool AskYesNo(const std::wstring& /*text*/) { return false; }
    virtual void Warn(std::uint32_t /*stringId*/) {}
    // The file opened with the program associated with it: false when that failed.
    virtual bool OpenFileInViewer(const std::wstring& /*path*/) { return false; }
    // The model lets go of its window: it is hidden and destroyed without calling back.
    virtual void Release() = 0;
};

// What the dialog takes from the application and the main frame.
class ProcessingOptimizeHost {
public:
    virtual ~ProcessingOptimizeHost() = default;
    virtual long LoadToolFile(int channel, const std::wstring& path, int showMessages) = 0;
    virtual void RefreshDataPanes() = 0;
    // Command 32856 posted to the main window.
    virtual void PostReset() = 0;
    virtual void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    virtual void RedrawViews() = 0;
    // The per-user data folder with its separator, the edition's name, the open project's path.
    virtual std::wstring UserFolder() = 0;
    virtual std::wstring EditionWord() = 0;
    virtual std::wstring ProjectPath() = 0;
    virtual std::uint32_t RunningJobWord() = 0;
    // The kernel's stop-request cell as the main frame keeps it (null: none).
    virtual std::atomic<std::int16_t>* StopCell() = 0;
    // The main frame holds a processing-optimisation dialog.
    virtual bool HoldsDialog() = 0;
    // A question with OK and Cancel: true for OK.
    virtual bool AskOkCancel(std::uint32_t stringId) = 0;
    // The window of the dialog went: the main frame forgets it.
    virtual void DialogDestroyed(CProcessingOptimize* dialog) = 0;
};

class CProcessingOptimize {
public:
    static constexpr int kTemplateId = 828;
    static constexpr int kIdState = 2748, kIdInterrupt = 2749, kIdSaveTools = 2752, kIdSaveReport = 2746;
    static constexpr int kIdOk = 1;
    static constexpr std::size_t kMaxPathChars = 260;

    // One length offset found by the procedure.
    struct OffsetParam {
        std::int32_t nNumber = 0;
        double dValue = 0.0;
    };

    // `host` null: a dialog without an owner.
    CProcessingOptimize(ProcessingOptimizeCalls& kernel, std::unique_ptr<ProcessingOptimizeHost> host);
    CProcessingOptimize(const CProcessingOptimize&) = delete;
    CProcessingOptimize& operator=(const CProcessingOptimize&) = delete;

    // The window (null: none) and the initialisation of its controls.
    void Create(ProcessingOptimizeView* view);
    void OnInitDialog();
    void Activate();
    // The run settings in force before the procedure.
    void SaveRunSettings(std::int16_t opStop, std::int16_t m00NoStop, std::int16_t breakPoint);

    // State 2 (verification pass running) or 3 (finished).
    void SetState(int state);
    // After the optimisation pass: the interrupt button disabled, the dialog painted.
    void DisableInterrupt();
    // The H offsets of channel 0's milling tools set to their optimised lengths: the number set.
    long CollectLengthOffsets();
    // Writes the optimised tool file and (when that worked) the CSV report; fills the three paths.
    // 0, or the tool-file writer's negative result.
    long WriteResults();
    // The results copied to the last results' names, except over the project's tool file.
    void CopyToLastResults();
    void RestoreRunSettings(std::int32_t status);
    // The project's tool file into channel 0 again: the one it had before the results were loaded.
    void ReloadProjectToolFile();
    // The result files go, except one that is the project's tool file or that a save wrote over.
    void DeleteResultFiles();

    // The buttons.
    void OnInterrupt();
    void OnSaveToolFile();
    void OnSaveReport();
    void OnOK();
    // The window is closed by other means than its buttons.
    void OnClose();

    // Destroys the window; the object is deleted as the last step (PostNcDestroy).
    void DestroyWindow();
    // The window was destroyed from outside (its owner went): the object goes too.
    void OnWindowGone();

    const std::wstring& ToolFilePath() const { return m_strToolFile; }
    const std::wstring& ReportPath() const { return m_strReportFile; }
    const std::wstring& ProjectToolFilePath() const { return m_strProjectToolFile; }
    std::int16_t SavedOpStop() const { return m_nOpStop; }
    std::int16_t SavedM00NoStop() const { return m_nM00NoStop; }
    std::int16_t SavedBreakPoint() const { return m_nBreakPoint; }
    // The controls as the window shows them.
    const std::wstring& Title() const { return m_strTitle; }
    const std::wstring& StateText() const { return m_strStateText; }
    bool IsEnabled(int id) const;
    bool CloseItemGreyed() const { return m_bCloseGreyed; }
    // The clock the result names are taken from (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    // The name proposed for a saved copy: "_opt" before the extension, and the extension replaced.
    static std::wstring WithSuffix(const std::wstring& path, const std::wstring& suffix);
    static std::wstring WithExtension(const std::wstring& path, const std::wstring& extension);
    // "_opt_" and the local time formatted as "%Y%m%d_%H%M%S".
    static std::wstring ResultBaseName(std::time_t when);

private:
    ~CProcessingOptimize();
    void PostNcDestroy();
    void SetText(int id, std::uint32_t stringId);
    void Enable(int id, bool on);
    void SetTitleString(std::uint32_t stringId);
    void Repaint();
    std::wstring ProjectToolFile();
    // A file the user owns: the project's tool file or one a save command wrote.
    bool IsUsersFile(const std::wstring& path) const;

    ProcessingOptimizeCalls& m_kernel;
    std::unique_ptr<ProcessingOptimizeHost> m_pHost;
    ProcessingOptimizeView* m_pView = nullptr;
    std::wstring m_strToolFile, m_strReportFile, m_strProjectToolFile;
    const std::wstring m_strSuffix = L"_opt";
    std::vector<std::wstring> m_aSavedPaths;
    std::int16_t m_nOpStop = 0, m_nM00NoStop = 0, m_nBreakPoint = 0;
    std::wstring m_strTitle, m_strStateText;
    std::vector<int> m_aEnabled;
    bool m_bCloseGreyed = false;
    bool m_bDestroying = false;
    std::function<std::time_t()> m_clock;
};
