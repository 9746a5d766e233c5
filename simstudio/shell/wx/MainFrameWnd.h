// The main window of the interactive program: a frame with the menu bar, the tool bars and the
// status bar, docked by the toolkit's docking manager around the view area. It owns the message flow of the toolkit-free
// CMainFrame: messages posted to the frame from any thread arrive as toolkit events and are handed to
// CMainFrame::Dispatch on the UI thread, the frame's timers run as toolkit timers. The 3-D views are
// children of the view area, side by side; the all-view services (new view, layouts, close, shade,
// fit, planes) act on them.
#pragma once

#include "simstudio/tooldlg/LibToolModel.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ViewHost.h"
#include "simstudio/shell/ViewLayout.h"
#include "simstudio/shell/ViewPlacement.h"
#include "simstudio/uikit/QxMessageDlg.h"
#include "simstudiores/Accelerators.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct WCoordSelection;
struct tagGUIPackParams;
struct qxpos;
class CBatchWnd;
class CGraph;
struct ToolBarSliders;
class CHoleComp;
class CDxfDisplay;
class CNcCodeList;
class CMdbgRecorder;
class IJobWindow;
class HoleCheckHost;
class CHoleReport;
class MainFrameHoleReport;
class ReportCalls;
struct ReportDialogEnv;
struct WorkDialogEnv;
class CChildFrame;
class CCoordWatch;
class CModelComp;
class CModelCompKiv;
class CMeasureMain;
class CSolidDisp;
class CPickKernel;
class CPickWnd;
class CRuler;
class AssemblyCalls;
class RelCoordCalls;
class RulerCalls;
class RulerHost;
class CWorkRecorderWnd;
class CToolPathWnd;
class NcToolPathCalls;
class CToolListWnd;
class NcToolListCalls;
class NcToolOffsetCalls;
struct ToolDialogRequest;
class CVmPropertiesWnd;
class CVmReplay;
class CFileView;
class CMessageWnd;
class FramePaneHost;
class CNcPgnoWnd;
class CMdbgBasePane;
class CMdbgLocalWnd;
class CMdbgVarWnd;
class CMdbgWatchWnd;
class CMdbgWnd;
class CSimSettingsPropSheet;
class CNcStatManager;
class CQxStatusBarEx;
class CQxToolBarEx;
class wxComboBox;
class CQxViewArea;
class wxGauge;
class wxTimer;
class wxTimerEvent;
class wxThreadEvent;
class FrameEventSink;
class IQxToolBarsLayoutHost;

// A message for the frame queued on the toolkit's event loop.
wxDECLARE_EVENT(EVT_SIM_FRAME_MESSAGE, wxThreadEvent);

class CMainFrameWnd : public wxFrame, public IViewHost, public IFrameWindow {
public:
    static constexpr int kToolBarCount = 13;
    static constexpr int kStatusPaneCount = 10;
    // Command ids of the framework that the window handles.
    static constexpr int kCmdFileNew = 57600;
    static constexpr int kCmdAppExit = 57665;
    static constexpr int kCmdTileViews = 57652;
    static constexpr int kCmdWindowList = 131;
    // Menu items of the View menu's tool-bar list: this id plus the bar's number (1 to 13).
    static constexpr int kToolBarListItem = 29000;
    static constexpr int kNcPgnoPaneId = 197;
    // The program-number pane's own commands and the message of its marker jumps (wParam 1).
    static constexpr int kCmdPgnoFirst = 33114, kCmdPgnoSecond = 33115;
    static constexpr unsigned kMsgPgnoMarker = 11054;
    // The tool-path pane's rapid-path item changed (wParam 2, lParam its check), and a view became
    // the active one (wParam its index).
    static constexpr unsigned kMsgToolPathRapidShown = 15324;
    static constexpr unsigned kMsgViewActivated = 3128;
    // The NC document's print and preview commands (lParam the channel) and the placement the
    // print preview frame reports as it goes.
    static constexpr unsigned kMsgNcPrint = 11055, kMsgNcPrintPreview = 11060, kMsgNcPreviewPlacement = 11061;

    struct Options {
        std::uint32_t productMode = 0;
        std::uint32_t defaultDisplayWord = 0;
        double rotationStep = 15.0;
        CQxKeyMouseBind* bindings = nullptr;
        bool graphicDump = false;
        // The command keys built at start-up: table 130, or the user's run-control shortcuts over it.
        std::vector<simstudiores::AccelRecord> accelerators;
    };

    // Creates the window over `frame` (in a batch run, by the frame's batch word, only tool bar 7).
    // Created() is false when a bar or the status bar could not be made; the caller destroys it then.
    CMainFrameWnd(CMainFrame& frame, const Options& options);
    ~CMainFrameWnd() override;
    bool Created() const { return m_bCreated; }
    CMainFrame& Frame() { return m_frame; }

    // ---- bars ----
    // Tool bar n (1 to 13); null when it was not created.
    CQxToolBarEx* ToolBar(int n) const;
    CQxStatusBarEx* StatusBarEx() const { return m_pStatusBar; }
    wxGauge* ProgressGauge() const { return m_pGauge; }
    wxAuiManager& DockManager() { return m_manager; }
    // Status panes 1 and 2 show the frame's job text and progress (pane 2 also the marquee and the
    // countdown's tick).
    void ShowJobStatus();
    // Panes 7, 8 and 9 show "CAP", "NUM" and "SCRL" while the lock is on.
    void ShowLockKeys();

    // ---- dockable panes ----
    CMessageWnd* MessagePane() const { return m_pMessage; }
    CFileView* FileViewPane() const { return m_pFileView; }
    CCoordWatch* CoordWatchPane() const { return m_pCoordWatch; }
    CBatchWnd* BatchPane() const { return m_pBatchPane; }
    CWorkRecorderWnd* WorkRecorderPane() const { return m_pWorkRecorder; }
    CToolPathWnd* ToolPathPane() const { return m_pToolPath; }
    // The tool-list pane (193) and the tool-list setting command that it and the menus give.
    CToolListWnd* ToolListPane() const { return m_pToolList; }
    static constexpr int kCmdToolSetting = 32827;
    // Runs the tool-list setting dialog, then refills the pane for every list and mounts what was
    // picked (11044 the attachment, 11043 the tool).
    void OpenToolSetting();
    // The tool-library editor over the kernel's three libraries (refused while a job runs).
    static constexpr int kCmdToolLibrary = 33210;
    void OpenToolLibrary();
    // A tool list's request for the library browser: its result.
    int OpenLibraryBrowser(const ToolDialogRequest& request);
    // A request for the attachment dialog: its result, 2 when it did not open.
    int OpenAttachmentDialog(const ToolDialogRequest& request);
    // The tool lists' requests for definition dialogs: the milling tool dialog through the
    // catalogue's launchers, the offset dialogs and the library browser here.
    void BindToolDialogs();
    void BindShapeSelection();
    // A tool list's request for a D, H or P offset: the offset dialog's result, -1 for other kinds.
    int OpenOffsetDialog(const ToolDialogRequest& request);
    // The tool data changed in the dialog and were not saved since.
    bool ToolListModified() const { return m_frame.ToolListModified(); }
    // Before the list's tool data are replaced: with changed data asks whether to save them (Yes
    // saves through the save dialog and loads the file back); false on Cancel.
    bool QuerySaveToolData(int list);
    CVmPropertiesWnd* MachineModelPane() const { return m_pVmPane; }
    // The pick information pane (33014): hidden until its command shows it; it follows every pick.
    static constexpr int kPickPaneId = 33014;
    // The pane group buttons (the last pane command of each group again) and the macro group's panes.
    static constexpr int kCmdPaneGroup = 33171, kCmdMacroPaneGroup = 33173;
    static constexpr int kCmdMotionReplay = 33297;
    static constexpr int kMacroPaneIds[] = {32855, 32979, 33158, 33159, 32980, 32981};
    int PaneGroupLast() const { return m_nPaneGroupLast; }
    CPickWnd* PickPane() const { return m_pPick; }
    CNcStatManager* NcStatManager() const { return m_pNcStatManager.get(); }
    CNcPgnoWnd* NcPgnoPane() const { return m_pNcPgno; }
    // The macro debugger's list panes: local, common, system, watch 1 and watch 2 (list kinds 0-4).
    static constexpr int kMacroPaneCount = 5;
    CMdbgBasePane* MacroPane(int kind) const;
    CMdbgWnd* MacroStackPane() const { return m_pMdbgStack; }
    // The machine's NC code list (command 33318, message 11050): activates the open window or opens
    // the one window; it closes before another project or machine file is opened.
    static constexpr int kCmdNcCodeList = 33318;
    // Puts the panes back in their default places, shown or hidden as at a first start.
    static constexpr int kCmdDefaultPaneLayout = 33137;
    void RestoreDefaultPaneLayout();
    static constexpr unsigned kMsgNcCodeList = 11050;
    void OpenNcCodeList();
    void CloseNcCodeList();
    CNcCodeList* NcCodeListWindow() const { return m_pNcCodeList; }
    // The macro recorder (the call-stack pane's command 33321): activates the open dialog or opens it.
    void OpenMacroRecorder();
    CMdbgRecorder* MacroRecorderWindow() const { return m_pMdbgRecorder; }
    static constexpr unsigned kMsgBreakBlock = 11063, kMsgReloadWatch = 11154;
    // The channel and file of the NC pane that last had the focus.
    long CurrentNcChannel() const { return m_nNcChannel; }
    long CurrentNcFile() const { return m_nNcFile; }
    void SetCurrentNcChannel(long channel, long file) {
        m_nNcChannel = channel;
        m_nNcFile = file;
    }
    // The docking name of a pane: its id as text, so that the saved layout keys on the ids.
    static wxString PaneName(int paneId);
    // The panes in their docking order: the docking manager's name of each pane that is docked.
    std::vector<wxString> DockedPaneNames() const;

    // ---- the settings sheet ----
    // Commands: the sheet on the kept page, on the add-in page and on the work-recorder page.
    static constexpr int kCmdSettings = 32825, kCmdAddInSettings = 33196, kCmdRecorderSettings = 33306;
    static constexpr int kCmdWorkEdit = 32999, kCmdWorkScrap = 33314;
    // The stock and jig set-up: the settings bar's and the analysis bar's command.
    static constexpr int kCmdWorkSetup = 32826, kCmdWorkSetupBar = 32877, kCmdZSpecify = 32867;
    static constexpr int kCmdImportStl = 32815, kCmdImportDxf = 32819;
    static constexpr int kAddInPage = 658, kRecorderPage = 787;
    // Fills the sheet, runs it modally and on OK applies it; the sheet's last page is kept.
    void OpenSettingsSheet(int startPageId) override;
    // The stock-edit command: the stock erase dialog with Shift in the Kiv and Vorn modes, else the
    // stock editing dialog; and the scrap command's stock erase dialog in the scrap mode.
    void OpenWorkEdit();
    void OpenWorkScrap();
    // The set-up dialog of kind 0; after a written set-up the stocks are rebuilt.
    // Type 0 the interactive set-up, 2 to 6 the stock imports (STL, revolved profile, sweep, IGES, DXF).
    void OpenWorkSetup(long type = 0);
    // The stock import type of a command, -1 for another command.
    static long WorkSetupType(int command);
    void OpenZSpecify();
    // The work-position and work-coordinate selections over this window, for the panes and tools
    // that take a point from the work; false when cancelled.
    bool SelectWorkPosition(qxpos& position);
    bool SelectWorkCoordinate(WCoordSelection& selection);
    // The work and jig shape choice for a component of the assembly dialog over the shape pack (its
    // name in string slot 0); false when cancelled.
    bool RunAssemblyShapeChoice(tagGUIPackParams& pack);
    // What those dialogs take from the frame.
    WorkDialogEnv MakeWorkDialogEnv();
    // The hole check: activates the open window or opens the one window (interaction bit 0x1000000).
    static constexpr int kCmdHoleCheck = 33296;
    void OpenHoleCheck();
    CHoleComp* HoleCheckWindow() const { return m_pHoleCheck; }
    // The DXF display: activates the open window or opens the one window (interaction bit 0x20000).
    static constexpr int kCmdDxfDisplay = 32829;
    void OpenDxfDisplay();
    CDxfDisplay* DxfDisplayWindow() const { return m_pDxfDisplay; }
    void DxfPointPickEnded() override;
    void DxfPointPicked() override;
    // Enable rules of both commands: idle; the hole check also needs the hole list recorded.
    bool DxfDisplayEnabled() const;
    bool HoleCheckEnabled() const;
    void BindAnalysisWindowRules();
    // The report commands (MainFrameWndReport.cpp): the process report with its item selection,
    // the report-reset dialog, and the hole report, which activates the open window or opens the one
    // window in hole-picking mode (interaction bit 0x10000).
    static constexpr int kCmdReport = 32871;
    static constexpr int kCmdReportReset = 32872;
    static constexpr int kCmdHoleReport = 32875;
    // The holder optimisation dialog, modal.
    static constexpr int kCmdOptHolder = 32985;
    bool OnReportCommand(int id);
    // The process settings sheet (true when `id` is its command) and its update-UI rule.
    bool OnProcessCommand(int id);
    bool ProcessCommandEnabled() const;
    void OpenProcessSettings();
    // The feed-optimisation sheet (true when `id` is one of its two commands) and its update-UI rules.
    bool OnOptimCommand(int id);
    bool OptimCommandEnabled(int id) const;
    void BindOptimUpdates();
    void OpenOptimSheet(int startPageId);
    // The hole report command's enable rule (idle, the hole list recorded) and check mark (hole picking).
    void BindReportUpdates();
    void OpenReport();
    void OpenReportReset();
    void OpenOptHolder();
    void OpenHoleReport();
    CHoleReport* HoleReportWindow() const { return m_pHoleReport; }
    bool HoleReportPicked() override;
    void HoleReportPickEnded() override;
    // The hole report closed: the frame's slot is empty again.
    void ForgetHoleReport();
    // What the report dialogs take from the frame, over the given kernel calls.
    ReportDialogEnv MakeReportEnv(ReportCalls& kernel);
    // The owner's steps without the modal loop: the pages from the kernel and the frame; after OK
    // their values back to the kernel, the frame and the settings file; the page kept, views redrawn.
    void FillSettingsSheet(CSimSettingsPropSheet& sheet);
    void ApplySettingsSheet(CSimSettingsPropSheet& sheet);
    void CloseSettingsSheet(CSimSettingsPropSheet& sheet);
    // Every NC editor view re-reads the editor settings: font, then line numbers.
    void ApplyNcEditorSettings();
    int SettingsSheetPage() const { return m_nSettingsPage; }

    // ---- views ----
    // The area that holds the views (the docking manager's centre pane).
    CQxViewArea* ViewArea() const { return m_pViewArea; }
    // The active view's frame; null without views.
    CChildFrame* ActiveView() const;
    void OpenNewView();
    void ArrangeViews(unsigned layoutCommand, int keepMaximized);
    void CloseAllViews();
    void RedrawViews();
    void ShadeAllViews();
    void UnshadeAllViews();
    void FitAllViews();
    void ResetAllViewPlanes();
    void SetToolPathDisplayAll(std::int16_t first, std::int16_t second);
    // After a project load: the layout for the kernel's last view count and each view's stored plane.
    void RestoreViewLayout(int noLayoutChange) override;
    wxRect GetViewsScreenRect() const;
    void UpdateVisibleViewMask();
    std::uint32_t VisibleViewMask() const { return m_nVisibleViews; }
    std::size_t ViewCount() const { return m_views.Count(); }
    // Where the last layout put each view (client coordinates of the view area), in list order.
    const std::vector<ViewLayout::Rect>& LayoutRects() const { return m_layoutRects; }
    unsigned ViewToolCommand() const { return m_nViewToolCommand; }
    // The placements CloseAllViews kept (one per view, list order) or LoadViewPlacements read.
    const std::vector<tagWndRegistryVals>& SavedPlacements() const { return m_savedPlacements; }
    // The settings store's "QxviewPlacement" key below the workspace: "Qxview" the count, then per
    // entry n "QxviewPlacement_n" (44 bytes), "QxviewPlane_n" and "QxviewShowElm_n"; the values of
    // entries from the count up to 5 are removed.
    void SaveViewPlacements();
    void LoadViewPlacements();
    // The workspace hooks: the placements written and emptied / emptied and read.
    int SaveCustomState();
    void LoadCustomState();
    // The end of the start-up: one view per saved placement (up to six), each put back at its normal
    // rectangle in its saved state with its plane (when not negative) and show flags; the list is
    // emptied. Then the views take the planes the kernel kept of a project's views.
    void ApplySavedPlacements();
    // Every program tool bar with a window saves its state under the profile.
    void SaveToolBarStates(const wxString& profileName);
    // Every tool bar and pane is hidden (the tool bars stay with `keepToolBars`).
    void HideAllPanes(int keepToolBars);
    // The windows dialog over the views (command 131), modal.
    void ShowWindowsManager();

    // ---- tool-bar customisation ----
    static constexpr int kCmdCustomize = 126;
    // The reset of a tool bar (fresh or reset by the user): the product mode's unavailable commands
    // removed, its hidden buttons hidden.
    void ApplyResetRule(CQxToolBarEx& bar);
    // A bar restored from the saved layout loses every command the product mode does not offer.
    void RemoveUnavailableButtons(CQxToolBarEx& bar);
    // The modeless customisation dialog with the menus' commands and the layout page.
    void OpenCustomizeDialog();
    // After a layout import: the bars take the imported state, with redrawing off meanwhile.
    void ReloadToolBarLayout();
    // The child frames' titles in list order (the window list).
    std::vector<wxString> WindowListTitles() const;

    // ---- commands ----
    // The toolkit's menu items take ids below 0x7FFF only: program commands at or above it get a
    // stand-in id in the menus, which the window turns back into the command.
    static int MenuItemOfCommand(int command);
    static int CommandOfMenuItem(int itemId);
    // A menu or tool-bar command: the window's own, else the frame's handlers.
    void OnCommand(int id);
    // A message handled at once, as a queued one would be: the panes' messages first, then the frame's.
    void DeliverMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

    // ---- IViewHost ----
    std::uint32_t RunningJobWord() const override { return m_frame.RunFlags(); }
    std::uint32_t InteractionModeWord() const override { return m_frame.ModeFlags(); }
    std::uint32_t ProductMode() const override { return m_options.productMode; }
    std::uint32_t ViewStateWord() const override { return m_nViewStateWord; }
    std::uint32_t DefaultDisplayWord() const override { return m_options.defaultDisplayWord; }
    double RotationStep() const override { return m_dRotationStep; }
    bool HasRevolvedStock() const override { return m_frame.EnableShowRvl() != 0; }
    bool HasMachineModel() const override { return m_frame.MachineModelLoaded(); }
    void SyncPostureChecks() override;
    void SelectWorkViewCommand(int command) override { m_nWorkViewCommand = command; }
    CQxKeyMouseBind* KeyMouseBindings() override { return m_options.bindings; }
    void RefreshMessages() override;
    void PostToMainFrame(std::uint32_t message, std::intptr_t wParam) override;
    void SendToMainWindow(std::uint32_t message, std::intptr_t wParam) override;
    std::int16_t& KernelRedrawFlag() override { return m_frame.KernelRedrawFlag(); }
    void UpdateVisibleViews() override { UpdateVisibleViewMask(); }
    ViewFrameList<CChildFrame>& ViewFrames() override { return m_views; }
    bool GraphicDumpSwitch() const override { return m_options.graphicDump; }
    bool ControlKeyDown() const override;
    void DumpGraphicEnvironment() override;
    int WorkViewCommand() const { return m_nWorkViewCommand; }

    // ---- IFrameWindow ----
    void StartTimer(unsigned id, unsigned intervalMs) override;
    void StopTimer(unsigned id) override;
    bool MouseCaptured() const override;
    IQxMessageDlgView* MessageDialogView() override;
    void RefreshMessagePane() override;
    void RepaintNcPanes() override;
    void SuspendNcPanes(int first) override;
    void RefreshDataPanes() override;
    void RefreshMacroPanes() override;
    void RefreshPickPane() override;
    bool OpenNcFiles(int channel, const std::vector<std::wstring>& paths, long& status) override;
    int AskQuestion(std::uint32_t stringId, int buttons) override;
    ProcessingOptimizeView* CreateProcessingOptimizeWindow(CProcessingOptimize& dialog) override;
    void RefreshBatchPane(const CQxBatch* runner) override;
    void EnsureBatchRowVisible(long row) override;
    void ShowBatchPane() override;
    long RefreshWorkRecorderPane() override;
    long WorkRecorderSelectedRow() const override;
    long LoadWorkRecord(long index, int flags) override;
    void ShowWorkRecorderPane() override;
    void RefreshToolPathPane() override;
    void MachineModelLoaded(bool loaded) override;
    void RebuildMachineModelPane() override;
    void SelectMachineModelComponent(long id) override;
    void RunMachineModelErrorDialog() override;
    void ShowMachineModelInActiveView() override;
    void HideMachineModelInViews() override;
    void RefreshMachineModelFileEntry() override;
    bool ChooseMachineModelSaveFile(const std::wstring& proposed, std::wstring& chosen) override;
    int AskQuestionText(const std::wstring& text, int buttons) override;
    // The save questions' dialogs and the pick commands' panes (MainFrameWndSaveQuery.cpp).
    bool ChooseSaveFile(int kind, long slot, int type, bool kernelFolder, SaveFileChoice& chosen) override;
    bool SaveNcFileAs(int channel, long file, long& status) override;
    bool ChooseOpenFile(int kind, long slot, int type, bool kernelFolder, SaveFileChoice& chosen) override;
    void RefreshFileEntry(long entryKind, long fileKind, long index) override;
    bool ChooseNcFiles(int channel, std::vector<std::wstring>& paths, long& slot) override;
    bool AddNcFiles(int channel, const std::vector<std::wstring>& paths, long& status) override;
    int ActiveNcChannel() const override;
    void RefreshToolListPane(long channel) override;
    bool ShiftKeyDown() const override;
    bool ShowPickPane() override;
    void ShowPickedNcLine() override;
    bool FrameIsActive() const override;
    // The NC program commands: save the last selected NC file under a new name (32812), and empty
    // the active pane's current program after the save question (32809).
    static constexpr int kCmdSaveNcAs = 32812, kCmdClearNc = 32809;
    bool OnNcFileCommand(int id);
    // The standard break point's combo box (32920) on the bars and, from a menu, its popup of the
    // choices 32840..32844 (MainFrameWndRunOptions.cpp).
    static constexpr int kCmdStdBreakPoint = 32920;
    wxControl* MakeStdBreakPointCombo(CQxToolBarEx& bar);
    bool SelectStdBreakPointCombo(unsigned id) override;
    bool OnStdBreakPointCommand(int id);
    // The machine-model file commands: open, save as, unload; true when one was handled.
    static constexpr int kCmdVmOpen = 32906, kCmdVmSaveAs = 32907, kCmdVmUnload = 32984;
    bool OnVmFileCommand(int id);
    void BindVmFileCommands();
    bool BrowseForFolder(std::uint32_t titleId, const std::wstring& start, std::wstring& chosen) override;
    void OpenFolderInShell(const std::wstring& folder) override;
    // ---- the cutting graph and the tool-path colour distributions ----
    static constexpr int kCmdCutGraph = 33153, kCmdFeedDistribution = 32863, kCmdLDistribution = 32864;
    void RefreshCutGraph(bool reload) override;
    void BringToForeground() override;
    // In the tool-setting mode the window is never shown or raised (MainFrameWndToolSettingStart.cpp).
    bool Show(bool show = true) override;
    void Raise() override;
    void ShowToolSettingDialog() override;
    // A popup of the frame's items at the cursor; the picked item's command runs as a menu command.
    void TrackPopupMenu(const FramePopupMenu& items) override;
    void RefreshWorkSelectors() override { RefreshWorkIdCombos(); }
    void FitViewsToContents() override { FitAllViews(); }
    // The same at a point of the window (client coordinates).
    void ShowFramePopup(const FramePopupMenu& items, const wxPoint& at);
    // The picked item's command without running it, -1 when none was picked; the point under a
    // tool-bar control where its popup opens.
    int PickFromFramePopup(const FramePopupMenu& items, const wxPoint& at);
    wxPoint PopupPointUnder(const wxWindow& control) const;
    // The stored-views combo boxes (33082) of the bars and their popup (MainFrameWndUserViews.cpp):
    // filling one from the kernel (its result, negative when the kernel could not list the views),
    // refilling all, the commands 33082 and 33143..33152 and their enable rules.
    std::vector<wxComboBox*> UserViewCombos() const;
    long FillUserViewCombo(wxComboBox& combo, long selection);
    void RefreshUserViewCombos();
    wxControl* MakeUserViewCombo(CQxToolBarEx& bar);
    void ShowUserView(int slot);
    bool UserViewCommandEnabled(unsigned id) const;
    bool OnUserViewCommand(int id);
    void BindUserViewUpdates();
    // The bindings' messages to the main window (MainFrameWndViewMessages.cpp): a stored view that
    // a plane switch showed (plane code = slot + 14) becomes the combo box's choice; picks go on to
    // the frame.
    void BindViewMessages();
    void OnViewMessage(wxThreadEvent& event);
    void OnUserViewShown(std::intptr_t planeCode);
    long UserViewSelection() const { return m_nUserViewSelection; }
    // The stored views changed: every bar's combo box is refilled.
    static constexpr unsigned kMsgRefreshViewCombos = 11064;
    // The about box (57664); true when handled.
    bool OnAboutCommand(int id);
    // The open modeless graph; null when none is open.
    CGraph* CutGraph() const { return m_pCutGraph; }
    // The graph's, the distributions' and the safe monitor's commands; true when one was handled.
    bool OnCutGraphCommand(int id);
    void BindCutGraphUpdates();
    // The safe monitor's record dialog (replay) and its size information.
    static constexpr int kCmdSafeMonitorReplay = 32873, kCmdSafeMonitorSize = 32874;
    bool OnSafeMonitorCommand(int id);
    bool SafeMonitorCommandEnabled(int id) const;
    // The loaded-files pane's support archive: the system-data question, then the frame's job; 1
    // when the job started.
    int StartSupportArchive(const std::vector<long>& kinds);
    // The outside editor on a kernel file (kind, index); 1 when its job started.
    int StartEditorJob(bool tracked, long kind, long index);
    // The safe monitor's recording switch (33130) and the batch-file command (33225).
    static constexpr int kCmdSafeMonitorRecord = 33130, kCmdBatchFile = 33225;
    // The machine model's replay switch (33298) and the commands posted on to its pane.
    static constexpr int kCmdVmReplaySwitch = 33298;
    bool VmReplaySwitch() const { return m_nVmReplaySwitch != 0; }
    // The view keys' rotation step: combo box 33259 and its choices 33260..33267 ("1" to "180").
    static constexpr int kCmdRotationStep = 33259, kCmdFirstRotationChoice = 33260, kCmdLastRotationChoice = 33267;
    bool OnRotationStepCommand(int id);
    void BindRotationStepUpdates();
    // The combo box that stands for the command on a tool bar.
    wxControl* MakeRotationStepCombo(CQxToolBarEx& bar);
    int RotationStepChoice() const { return m_nRotationChoice; }
    // The macro debugger's trace level (MainFrameWndMacroStep.cpp): combo box 33089 on the bars, its
    // popup from menu 630 when the command comes from elsewhere, and the levels 33154..33157 (true
    // when `id` is one of them); the step and trace commands' update-UI; the partial trace's save
    // dialog.
    wxControl* MakeTraceLevelCombo(CQxToolBarEx& bar);
    void SyncTraceLevelCombos();
    bool OnTraceLevelCommand(int id);
    void BindMacroStepUpdates();
    bool ChooseKernelSaveFile(long kind, long channel) override;
    // The work selector (33212): a combo box of "all works" and the kernel's works; its choice is
    // the work-view command (33213: all, 33214 + n: work n).
    static constexpr int kCmdWorkSelector = 33212;
    wxControl* MakeWorkIdCombo(CQxToolBarEx& bar);
    void FillWorkIdCombo(wxComboBox& combo);
    // Refills every bar's selector; views showing a work no longer listed show all works again.
    void RefreshWorkIdCombos();
    void SyncWorkIdCombos();
    void ShowWorkInActiveView();
    bool OnWorkSelectorCommand(int id);
    bool WorkSelectorEnabled() const;
    bool OnSideToolCommand(int id);
    void BindSideToolCommands();
    // Screenshots, the STL view, the tool-path DXF output and the user views; true when handled.
    bool OnOutputCommand(int id);
    void StartScreenShot(int id);
    void TakeScreenShot() override;
    void BindOutputCommands();
    // Command 32838: an active view without its machine model, no job, mode or batch run.
    bool ToolPathPrintEnabled();
    // The animation-speed slider on the bars (32927) and the slower and faster commands.
    static constexpr int kCmdAnimationSlower = 32926, kCmdAnimationFaster = 32928;
    void UseToolBarSliders(CQxToolBarEx& bar);
    bool OnToolBarSliderCommand(int id);
    void SetToolBarSliderPosition(int position);
    bool ToolBarSliderCommandEnabled() const;
    bool TimerRunning(unsigned id) const;
    // The toolkit timer behind a frame timer; null before the frame first set it.
    wxTimer* Timer(unsigned id) const;

    // ---- relative coordinates and the measuring ruler ----
    // Their commands (true when `id` is one of them) and update-UI rules.
    bool OnCalcCommand(int id);
    bool CalcCommandEnabled(int id) const;
    void OpenRelativeCoord();
    // The standard point of the pick pane, entered in the point dialog; nothing without the pane.
    void OpenStdPoint();
    // The pick pane's tool bar carries the standard-point command.
    void AddPickPaneCommands();
    static constexpr int kCmdStdPoint = 33016;
    // The work (mode 1) or jig (mode 2) assembly dialog.
    void OpenAssembly(int mode);
    // Opens the ruler window, or activates the one that is open.
    void OpenRuler();
    CRuler* Ruler() const { return m_pRuler; }
    // The ruler window went; a pick in ruler pick mode goes to the open window.
    void RulerClosed();
    void RulerPicked() override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void BindCalcCommands();
    bool CalcCommandFree() const;
    bool CreateBars();
    // The dockable panes in their creation order; false at the first that cannot be made.
    bool CreateDockingWindows();
    // Docking on every side for each pane, then the panes' places in their docking order.
    void DockPanes();
    // Shows a docked pane and gives it the focus.
    void ShowPane(wxWindow* pane);
    // Commands and messages the panes take before the frame; true when one did.
    bool OnPaneCommand(int id);
    bool OnPaneMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
    // The model comparison window's command, and what it takes of the frame's messages afterwards
    // (`runBefore`: the running-job word before the message).
    bool OnModelCompCommand(int id);
    void BindModelCompCommands();
    bool ModelCompCommandEnabled(int id) const;
    // The analysis windows go before this window (they call back into it).
    void DestroyModelCompWindows();
    void CloseMeasureWindow();
    void AfterModelCompMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::uint32_t runBefore);
    void DestroyPanes();
    bool CreateMacroPanes();
    // The panes follow the frame's switch of the macro debugger.
    void SyncMacroPanes();
    bool CreateStatusBar();
    void CreateMenuBar();
    // The View menu lists the tool bars the frame offers, each checked while it shows.
    void AddToolBarList();
    void OnToolBarListItem(wxCommandEvent& event);
    void OnToolBarListUpdate(wxUpdateUIEvent& event);
    // The frame's update-UI for the commands with a frame rule: the display commands' own, then the
    // rules many commands share; others are left to their handlers.
    void OnFrameUpdateUI(wxUpdateUIEvent& event);
    // The display commands that reach every view (the tool-path bits) or the active one (which work
    // it shows): true when `id` is one of them.
    bool OnViewDisplayCommand(int id);
    void OnFrameMessage(wxThreadEvent& event);
    void OnTimerEvent(wxTimerEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnPaneClick(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnActivateFrame(wxActivateEvent& event);
    // Ctrl+F6 / Ctrl+F4 reach the view area wherever the focus is in the window.
    void OnCharHook(wxKeyEvent& event);
    // The window's command keys from accelerator records.
    void InstallAccelerators(const std::vector<simstudiores::AccelRecord>& records);
    // After each message or tick: the status panes, views owed a redraw, and the frame's close.
    void AfterFrameWork();
    // The frame has closed: the views end, the layout is saved and the window goes.
    void EndWindow();
    void TileViews();
    void CloseView(CChildFrame* frame);
    CChildFrame* ViewWithNumber(long number) const;

    CMainFrame& m_frame;
    Options m_options;
    wxAuiManager m_manager;
    std::unique_ptr<FrameEventSink> m_pSink;
    std::unique_ptr<IQxToolBarsLayoutHost> m_pLayoutHost;
    std::unique_ptr<FramePaneHost> m_pPaneHost;
    std::unique_ptr<IQxMessageDlgView> m_pMessageDlgView;
    CMessageWnd* m_pMessage = nullptr;
    CFileView* m_pFileView = nullptr;
    CCoordWatch* m_pCoordWatch = nullptr;
    CModelComp* m_pModelComp = nullptr;
    CModelCompKiv* m_pModelCompKiv = nullptr;
    CMeasureMain* m_pMeasure = nullptr;
    CSolidDisp* m_pSolidDisp = nullptr;
    CBatchWnd* m_pBatchPane = nullptr;
    CWorkRecorderWnd* m_pWorkRecorder = nullptr;
    CHoleComp* m_pHoleCheck = nullptr;
    std::unique_ptr<HoleCheckHost> m_pHoleCheckHost;
    CDxfDisplay* m_pDxfDisplay = nullptr;
    CNcCodeList* m_pNcCodeList = nullptr;
    CMdbgRecorder* m_pMdbgRecorder = nullptr;
    std::unique_ptr<IJobWindow> m_pDxfJobOwner;
    CHoleReport* m_pHoleReport = nullptr;
    // The hole report's side of the frame; outlives the window, which calls it while it closes.
    std::unique_ptr<MainFrameHoleReport> m_pHoleReportHost;
    std::unique_ptr<NcToolPathCalls> m_pToolPathCalls; // outlives the pane, which reads through it
    CToolPathWnd* m_pToolPath = nullptr;
    // The view the tool-path pane last showed on a view's activation.
    long m_nToolPathView = -1;
    std::unique_ptr<NcToolListCalls> m_pToolListKernel; // outlives the pane, which reads through it
    std::unique_ptr<NcToolOffsetCalls> m_pToolOffsetCalls;
    CToolListWnd* m_pToolList = nullptr;
    // The tool-list setting dialog's library flags, asked about when it closes.
    LibraryModifiedFlags m_libraryModified;
    bool QuerySaveLibrary(long library);
    CVmPropertiesWnd* m_pVmPane = nullptr;
    // The open motion replay; the toolkit deletes it after its window goes (MainFrameWndReplay.cpp).
    CVmReplay* m_pVmReplay = nullptr;
    void OpenMotionReplay();
    void RepaintMachineModelViews();
    std::unique_ptr<CPickKernel> m_pPickKernel; // outlives the pane, which reads through it
    CRuler* m_pRuler = nullptr;                 // the one ruler window; it deletes itself
    std::unique_ptr<RulerCalls> m_pRulerCalls;
    std::unique_ptr<RulerHost> m_pRulerHost;
    std::unique_ptr<RelCoordCalls> m_pRelCoordCalls;
    std::unique_ptr<AssemblyCalls> m_pAssemblyCalls;
    CPickWnd* m_pPick = nullptr;
    CGraph* m_pCutGraph = nullptr;
    // The last capture mode (33257 repeats it) and the cursor position before the capture.
    int m_nScreenShotMode = 33248;
    wxPoint m_screenShotCursor;
    std::shared_ptr<ToolBarSliders> m_pToolBarSliders;
    int m_nPaneGroupLast = 193, m_nMacroPaneGroupLast = 32855;
    CNcPgnoWnd* m_pNcPgno = nullptr;
    CMdbgWnd* m_pMdbgStack = nullptr;
    CMdbgLocalWnd* m_pMdbgLocal = nullptr;
    std::array<CMdbgVarWnd*, 2> m_mdbgVars{};
    std::array<CMdbgWatchWnd*, 2> m_mdbgWatches{};
    int m_nBatchMode = 0;
    long m_nMacroPanesOn = -1;
    std::unique_ptr<CNcStatManager> m_pNcStatManager;
    int m_nSettingsPage = 331;
    int m_nProcessPage = 332;
    long m_nNcChannel = 0;
    long m_nNcFile = 0;
    std::array<CQxToolBarEx*, kToolBarCount> m_toolBars{};
    CQxStatusBarEx* m_pStatusBar = nullptr;
    CQxViewArea* m_pViewArea = nullptr;
    wxGauge* m_pGauge = nullptr;
    std::map<unsigned, std::unique_ptr<wxTimer>> m_timers;
    ViewFrameList<CChildFrame> m_views;
    std::vector<ViewLayout::Rect> m_layoutRects;
    std::vector<tagWndRegistryVals> m_savedPlacements;
    std::uint32_t m_nVisibleViews = 0;
    std::uint32_t m_nViewStateWord = 0;
    unsigned m_nViewToolCommand = 0;
    unsigned m_nViewLayoutCommand = 33098;
    int m_nWorkViewCommand = 33213;
    std::int16_t m_nVmReplaySwitch = 0;
    double m_dRotationStep = 10.0;
    int m_nRotationChoice = 33262;
    long m_nUserViewSelection = -1;
    int m_nRedrawsSeen = 0;
    bool m_bCreated = false;
    bool m_bClosingViews = false;
    bool m_bStartupSeen = false;
    bool m_bDestroying = false;
};
