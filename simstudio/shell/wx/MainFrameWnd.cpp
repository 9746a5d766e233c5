/*
 * Shows the frame logic held in CMainFrame as a dockable window with menu, tool bars, status bar
 * and view windows. Posted messages, timers and menu commands arrive as toolkit events; what the
 * window does not handle itself is dispatched to the frame, and AfterFrameWork then brings the
 * status bar, panes and views in line with the frame's new state. Tool-bar states are loaded in
 * the constructor, while saved view placements wait until the frame's start-up is done. On
 * closing, the views are recorded and closed before the layout is written.
 */
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/FrameCommandRules.h"

#include "simstudio/analysis/HoleCheckModel.h"
#include "simstudio/analysis/AssemblyCalls.h"
#include "simstudio/analysis/RelCoordCalls.h"
#include "simstudio/analysis/RulerCalls.h"
#include "simstudio/analysis/wx/CutGraphDlg.h"
#include "simstudio/shell/ThreadJob.h"
#include "simstudio/shell/wx/MainFrameWndPanes.h"
#include "simstudio/shell/wx/MainFrameWndReport.h"

#include "nckernel/GuiPostures.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiViews.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/ToolBarRules.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/PickKernel.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/tooldlg/NcToolOffsetCalls.h"
#include "simstudio/tooldlg/NcToolPathCalls.h"
#include "simstudio/tooldlg/NcToolListCalls.h"
#include "simstudio/uikit/wx/QxStatusBarEx.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudio/uikit/wx/QxToolBarsCustomize.h"
#include "simstudio/uikit/wx/QxViewArea.h"
#include "simstudio/uikit/wx/QxWindowsManagerDialog.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/config.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <mutex>

wxDEFINE_EVENT(EVT_SIM_FRAME_MESSAGE, wxThreadEvent);

namespace {

// Travels by value as the payload of EVT_SIM_FRAME_MESSAGE, so OnFrameMessage must read it back as
// exactly this type.
struct FrameMessage {
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

// A bar's number is its position in the table plus 1. ToolBar(n), the bar list's menu ids and
// kBatchToolBar count that way, so moving a row renumbers bars.
struct ToolBarRow {
    std::uint32_t resourceId;
    std::uint32_t titleId; // 0: the title is the literal below
    const char* title;
    bool shownInSet1;
    int row;      // dock row at the top (the left dock bar for -1)
    int position; // order inside the row
};
// Tool bars 1 to 13 and where they dock: 1 left of 2; 11; 12; 4 left of 5; 8, 6, 3; 9 left of 10;
// 13 at the left.
const ToolBarRow kToolBars[CMainFrameWnd::kToolBarCount] = {
    {129, 124, nullptr, true, 0, 0},      {477, 20069, nullptr, true, 0, 1},  {602, 1896, nullptr, true, 4, 2},
    {543, 20152, nullptr, true, 3, 0},    {550, 20153, nullptr, true, 3, 1},  {555, 20154, nullptr, true, 4, 1},
    {654, 20493, nullptr, false, 0, 0},   {635, 631, nullptr, true, 4, 0},    {178, 190, nullptr, true, 5, 0},
    {740, 0, "VirtualMachine", true, 5, 1}, {2262, 2261, nullptr, false, 1, 0}, {2264, 2263, nullptr, false, 2, 0},
    {2268, 2267, nullptr, false, -1, 0},
};
// The bar that is made in a batch run and left out of a normal one.
constexpr int kBatchToolBar = 7;

// The ten status panes by indicator id.
constexpr std::uint32_t kIndicators[CMainFrameWnd::kStatusPaneCount] = {0,     106, 102,   107,   103,
                                                                         59141, 104, 59137, 59138, 59139};
constexpr int kProgressPane = 2;
constexpr int kProgressWidth = 80;
constexpr int kStatusBarId = 59393;
// The settings store's base of the window and bar layout.
const char* const kWorkspaceProfile = "Workspace/";

wxString Text(std::uint32_t id) {
    return wxString::FromUTF8(std::string(simstudiores::LoadString(id)));
}

} // namespace

// Posts from any thread as toolkit events to the window; once the window is gone they are dropped.
class FrameEventSink final : public platform::INotificationSink {
public:
    explicit FrameEventSink(wxEvtHandler* target) : m_target(target) {}
    bool Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        // The lock is held while the event is queued, so Detach cannot return while another thread
        // is still using the window.
        std::lock_guard<std::mutex> lock(m_mutex);
        // False tells the poster that the message was dropped.
        if (m_target == nullptr) return false;
        auto* event = new wxThreadEvent(EVT_SIM_FRAME_MESSAGE);
        event->SetPayload(FrameMessage{message, wparam, lparam});
        wxQueueEvent(m_target, event);
        return true;
    }
    void Detach() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target = nullptr;
    }

private:
    std::mutex m_mutex;
    wxEvtHandler* m_target;
};

// Builds the window in an order the later steps rely on: the manager before its panes, menu and
// bars before the list of bars. If the bars, the status bar or the docking windows fail, it
// returns early, before the frame is attached and m_bCreated is set.
CMainFrameWnd::CMainFrameWnd(CMainFrame& frame, const Options& options)
    : wxFrame(nullptr, wxID_ANY, "simstudio", wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE),
      m_frame(frame), m_options(options) {
    m_pSink = std::make_unique<FrameEventSink>(this);
    Bind(EVT_SIM_FRAME_MESSAGE, &CMainFrameWnd::OnFrameMessage, this);
    Bind(wxEVT_TIMER, &CMainFrameWnd::OnTimerEvent, this);
    Bind(wxEVT_MENU, &CMainFrameWnd::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrameWnd::OnFrameUpdateUI, this);
    BindModelCompCommands();
    BindOutputCommands();
    Bind(wxEVT_TOOL, &CMainFrameWnd::OnMenu, this);
    Bind(EVT_QXSTATUS_PANECLICK, &CMainFrameWnd::OnPaneClick, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrameWnd::OnCloseWindow, this);
    Bind(wxEVT_ACTIVATE, &CMainFrameWnd::OnActivateFrame, this);
    // The state of the lock keys is polled when the loop is idle. Skip lets other idle work go on.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        ShowLockKeys();
        event.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, &CMainFrameWnd::OnCharHook, this);
    InstallAccelerators(options.accelerators);
    BindAnalysisWindowRules();
    BindCalcCommands();
    m_manager.SetManagedWindow(this);
    m_pViewArea = new CQxViewArea(this);
    m_manager.AddPane(m_pViewArea, wxAuiPaneInfo().Name("views").CenterPane().PaneBorder(false));
    CreateMenuBar();
    if (!CreateBars() || !CreateStatusBar()) return;
    if (!CreateDockingWindows()) return;
    DockPanes();
    BindCutGraphUpdates();
    BindReportUpdates();
    BindSideToolCommands();
    BindVmFileCommands();
    BindMacroStepUpdates();
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(ProcessCommandEnabled()); }, 33006);
    BindOptimUpdates();
    BindUserViewUpdates();
    BindViewMessages();
    // Needs the menu bar and the tool bars, since it looks up the View menu and lists the bars
    // that exist.
    AddToolBarList();
    // The layout the last run left: bars and view placements.
    for (CQxToolBarEx* bar : m_toolBars) {
        if (!bar) continue;
        // A bar without a saved state is new: it gets its reset; a restored one keeps the user's
        // buttons less those the edition does not offer.
        bar->LoadState(kWorkspaceProfile);
        wxConfigBase* config = wxConfigBase::Get();
        const wxString saved = "/" + bar->StateKey(kWorkspaceProfile, -1, -1) + "/Buttons";
        if (config == nullptr || !config->HasEntry(saved))
            bar->ResetButtons();
        else
            RemoveUnavailableButtons(*bar);
    }
    // The placements are just read here; they wait in m_savedPlacements until AfterFrameWork sees
    // the start-up done.
    LoadCustomState();
    m_manager.Update();
    // From here the frame has the window and its sink, so this comes after the panes, bars and
    // bindings are in place.
    m_frame.AttachWindow(this, m_pSink.get());
    m_bCreated = true;
}

CMainFrameWnd::~CMainFrameWnd() {
    // Keeps AfterFrameWork from working on the window while it is taken down.
    m_bDestroying = true;
    // An open graph reports its end to this window: it goes while the window is whole.
    delete m_pCutGraph;
    // The child frames end their kernel views through this window, which must still be whole then.
    CloseAllViews();
    // Detached before the frame lets go of the window, so that a job posting from its own thread
    // gets false instead of queueing to a dying window.
    m_pSink->Detach();
    m_frame.AttachWindow(nullptr, nullptr);
    // A job started while the window existed still holds the sink: it stays, detached, until the
    // program ends, so that a late post is dropped instead of reaching freed memory.
    static std::mutex retiredMutex;
    static std::vector<std::unique_ptr<FrameEventSink>> retired;
    {
        std::lock_guard<std::mutex> lock(retiredMutex);
        retired.push_back(std::move(m_pSink));
    }
    // The timers report to this window; once stopped they start no more events for it.
    for (auto& [id, timer] : m_timers)
        timer->Stop();
    // The panes and the analysis windows call back into their host, which goes with this window:
    // they go first.
    DestroyModelCompWindows();
    DestroyPanes();
    // The manager hooked itself into the window in SetManagedWindow and has to let go before the
    // base class is destroyed.
    m_manager.UnInit();
}

// ---------------------------------------------------------------- bars

void CMainFrameWnd::CreateMenuBar() {
    auto* bar = new wxMenuBar;
    std::vector<wxMenu*> open; // the popup of each depth
    for (const simstudiores::MenuEntry& entry : simstudiores::LoadMenu(130)) {
        // The entries come as a flat list with depths. Cutting the stack to the entry's depth
        // closes the popups that have ended: an entry of depth 2 keeps open[0] and open[1] and
        // goes into open[1].
        open.resize(entry.depth);
        wxMenu* parent = entry.depth == 0 ? nullptr : open.back();
        if (entry.IsPopup()) {
            auto* popup = new wxMenu;
            if (parent)
                parent->AppendSubMenu(popup, wxString::FromUTF8(entry.popupText));
            else
                bar->Append(popup, wxString::FromUTF8(entry.popupText));
            // Becomes the parent of the entries that follow one level deeper.
            open.push_back(popup);
        } else if (parent && entry.IsSeparator()) {
            parent->AppendSeparator();
        } else if (parent) {
            std::string label = simstudiores::CommandTip(entry.command);
            // The toolkit wants a label for an item without a stock id, so a command that has no
            // tip shows its number.
            if (label.empty()) label = std::to_string(entry.command);
            // The update handlers check the items of switches: only check items may be checked.
            parent->Append(MenuItemOfCommand(entry.command), wxString::FromUTF8(label),
                           wxString::FromUTF8(simstudiores::CommandStatusText(entry.command)),
                           entry.check ? wxITEM_CHECK : wxITEM_NORMAL);
        }
    }
    SetMenuBar(bar);
}

// Puts a submenu of check items at the top of the View menu. An item's id is kToolBarListItem plus
// the bar's number, and the handlers subtract it again to find the bar. Without a menu titled View
// there is no list.
void CMainFrameWnd::AddToolBarList() {
    wxMenuBar* bar = GetMenuBar();
    const int viewMenu = bar ? bar->FindMenu("View") : wxNOT_FOUND;
    if (viewMenu == wxNOT_FOUND) return;
    auto* list = new wxMenu;
    for (int n = 1; n <= kToolBarCount; ++n) {
        const CQxToolBarEx* toolBar = ToolBar(n);
        // Bars not made in this mode are null here, as is bar 7 in a normal run.
        if (toolBar == nullptr || !toolBar->AllowShowOnList()) continue;
        list->AppendCheckItem(kToolBarListItem + n, toolBar->GetName());
    }
    list->AppendSeparator();
    list->Append(kCmdCustomize, Text(125));
    bar->GetMenu(static_cast<std::size_t>(viewMenu))->Insert(0, wxID_ANY, "Tool bars", list);
    // The toolkit tries later bindings first, so these ids get to OnToolBarListItem ahead of the
    // general OnMenu bound in the constructor.
    Bind(wxEVT_MENU, &CMainFrameWnd::OnToolBarListItem, this, kToolBarListItem + 1, kToolBarListItem + kToolBarCount);
    Bind(wxEVT_UPDATE_UI, &CMainFrameWnd::OnToolBarListUpdate, this, kToolBarListItem + 1,
         kToolBarListItem + kToolBarCount);
}

void CMainFrameWnd::OnToolBarListItem(wxCommandEvent& event) {
    CQxToolBarEx* bar = ToolBar(event.GetId() - kToolBarListItem);
    if (bar == nullptr) return;
    // For a window it does not manage the manager returns an empty pane, which IsOk tells apart.
    wxAuiPaneInfo& pane = m_manager.GetPane(bar);
    if (!pane.IsOk()) return;
    // Changes the pane's record; the bar appears or goes when Update applies it.
    pane.Show(!pane.IsShown());
    m_manager.Update();
}

void CMainFrameWnd::OnToolBarListUpdate(wxUpdateUIEvent& event) {
    CQxToolBarEx* bar = ToolBar(event.GetId() - kToolBarListItem);
    event.Check(bar != nullptr && m_manager.GetPane(bar).IsShown());
}

bool CMainFrameWnd::CreateBars() {
    const bool batch = m_frame.BatchWord() != 0;
    for (int n = 1; n <= kToolBarCount; ++n) {
        // A batch run makes bar 7 alone and a normal run the other twelve. The slots passed over
        // stay null, so users of m_toolBars have to test for null.
        if (batch != (n == kBatchToolBar)) continue;
        const ToolBarRow& row = kToolBars[n - 1];
        auto* bar = new CQxToolBarEx;
        if (!bar->Create(this, static_cast<int>(row.resourceId)) || !bar->LoadToolBar(row.resourceId)) {
            // This bar is destroyed here; bars made before it stay with the window as their
            // parent.
            bar->Destroy();
            return false;
        }
        const wxString title = row.titleId ? Text(row.titleId) : wxString(row.title);
        bar->SetName(title);
        // Has to be set before the constructor calls ResetButtons on a bar without a saved state,
        // as the rule for the product mode is applied through it.
        bar->SetResetHandler([this](CQxToolBarEx& reset) { ApplyResetRule(reset); });
        UseToolBarSliders(*bar);
        m_toolBars[static_cast<std::size_t>(n - 1)] = bar;
        wxAuiPaneInfo info;
        info.Name(wxString::Format("QxToolBar-%u", row.resourceId)).Caption(title).ToolbarPane();
        if (row.row < 0)
            info.Left().Row(0);
        else
            info.Top().Row(row.row).Position(row.position);
        // In batch the one bar shows; otherwise tool-bar set 1 decides.
        info.Show(batch || row.shownInSet1);
        m_manager.AddPane(bar, info);
    }
    return true;
}

// Makes the ten panes and the progress gauge. The pane numbers used here are positions in
// kIndicators, so the order there must not change alone; ShowJobStatus and ShowLockKeys use the
// same positions.
bool CMainFrameWnd::CreateStatusBar() {
    auto* bar = new CQxStatusBarEx;
    if (!bar->Create(this, kStatusBarId) || !bar->SetIndicators(kIndicators, kStatusPaneCount)) {
        bar->Destroy();
        return false;
    }
    m_pStatusBar = bar;
    SetStatusBar(bar);
    bar->SetPaneInfo(1, 106, CQxStatusBarEx::SBPS_STRETCH, 0);
    bar->SetPaneInfo(kProgressPane, 102, 0, kProgressWidth);
    bar->SetTipText(3, Text(754));
    bar->SetTipText(4, Text(658));
    bar->EnablePaneClick(4);
    bar->SetTipText(5, "SafeMonitor");
    bar->SetTipText(6, Text(20061));
    bar->EnablePaneClick(6);
    // A child of the status bar, laid over the progress pane. ShowJobStatus sets its place again
    // while it is shown, so it follows changes of the bar's size.
    m_pGauge = new wxGauge(bar, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_pGauge->Hide();
    // Comes after the gauge is made, which it uses without a test.
    ShowJobStatus();
    return true;
}

// Takes the bar's number from 1. Null for a number out of range and for a bar not made in this
// mode.
CQxToolBarEx* CMainFrameWnd::ToolBar(int n) const {
    return n >= 1 && n <= kToolBarCount ? m_toolBars[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Brings the job text and the gauge in line with the frame. Text, value and visibility are set
// when they differ from what is shown, which spares needless repaints because this runs after each
// piece of frame work.
void CMainFrameWnd::ShowJobStatus() {
    if (m_pStatusBar == nullptr) return;
    const wxString text(m_frame.JobText());
    if (m_pStatusBar->GetStatusText(1) != text) m_pStatusBar->SetStatusText(text, 1);
    const bool counting = (m_frame.RunFlags() & RunBit::kCountdown) != 0;
    const bool shown = m_frame.JobProgressShown() || counting;
    int value = 0;
    // A running progress timer or a countdown shows the tick; otherwise the percentage counts,
    // where a negative one means none and leaves 0.
    if (m_frame.ProgressTimer() != 0 || counting)
        value = m_frame.ProgressTick();
    else if (m_frame.ProgressPercent() >= 0)
        value = m_frame.ProgressPercent();
    // The gauge ranges from 0 to 100: a tick of 130 shows as full.
    value = std::clamp(value, 0, 100);
    if (shown) {
        wxRect rect;
        if (m_pStatusBar->GetFieldRect(kProgressPane, rect)) m_pGauge->SetSize(rect.Deflate(1));
        if (m_pGauge->GetValue() != value) m_pGauge->SetValue(value);
    }
    if (m_pGauge->IsShown() != shown) m_pGauge->Show(shown);
}

// Runs on idle events, so a pane is written when its text changes and not on each pass. A lock
// that is off shows an empty text.
void CMainFrameWnd::ShowLockKeys() {
    if (m_pStatusBar == nullptr) return;
    struct LockPane {
        int pane;
        wxKeyCode key;
        const char* text;
    };
    static constexpr LockPane kLocks[] = {{7, WXK_CAPITAL, "CAP"}, {8, WXK_NUMLOCK, "NUM"}, {9, WXK_SCROLL, "SCRL"}};
    for (const LockPane& lock : kLocks) {
        const wxString text = wxGetKeyState(lock.key) ? wxString(lock.text) : wxString();
        if (m_pStatusBar->GetStatusText(lock.pane) != text) m_pStatusBar->SetStatusText(text, lock.pane);
    }
}

// ---------------------------------------------------------------- the frame's messages and timers

void CMainFrameWnd::OnFrameMessage(wxThreadEvent& event) {
    const auto message = event.GetPayload<FrameMessage>();
    DeliverMessage(message.message, message.wparam, message.lparam);
    AfterFrameWork();
}

// The panes get the message first, and one that takes it keeps it from the frame. The run flags
// are read before the dispatch because the dispatch may change them, and AfterModelCompMessage is
// given the state from before. A closed frame gets nothing.
void CMainFrameWnd::DeliverMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    if (m_frame.IsClosed() || OnPaneMessage(message, wparam, lparam)) return;
    const std::uint32_t runBefore = m_frame.RunFlags();
    m_frame.Dispatch(message, wparam, lparam);
    AfterModelCompMessage(message, wparam, lparam, runBefore);
}

// There is one timer per id, made on first use and kept for later starts. Starting a running timer
// begins its period anew with the given interval.
void CMainFrameWnd::StartTimer(unsigned id, unsigned intervalMs) {
    auto& timer = m_timers[id];
    // The id is given to the timer, so OnTimerEvent can hand the frame its own timer number from
    // the event.
    if (!timer) timer = std::make_unique<wxTimer>(this, static_cast<int>(id));
    // A period of 0 fires as soon as the loop is idle.
    timer->Start(static_cast<int>(std::max(intervalMs, 1u)));
}

// The stopped timer stays in the map for the next start; an unknown id is ignored.
void CMainFrameWnd::StopTimer(unsigned id) {
    if (auto it = m_timers.find(id); it != m_timers.end()) it->second->Stop();
}

bool CMainFrameWnd::TimerRunning(unsigned id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->IsRunning();
}

wxTimer* CMainFrameWnd::Timer(unsigned id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() ? it->second.get() : nullptr;
}

bool CMainFrameWnd::MouseCaptured() const {
    return wxWindow::GetCapture() != nullptr;
}

void CMainFrameWnd::OnTimerEvent(wxTimerEvent& event) {
    if (!m_frame.IsClosed()) m_frame.OnTimer(static_cast<unsigned>(event.GetId()));
    AfterFrameWork();
}

// Catches up with the frame after work that may have changed it: status, message lock, macro
// panes, saved placements, redraws. Ending the window comes last because the steps before it still
// need the window and its views.
void CMainFrameWnd::AfterFrameWork() {
    // EndWindow sets the flag, and the toolkit may delete the window later than Destroy is called.
    // Events in between must not touch the views or end the window a second time.
    if (m_bDestroying) return;
    ShowJobStatus();
    // Clicks in the message pane jump only while no job runs.
    if (m_pMessage) m_pMessage->SetLock(m_frame.Job() == nullptr);
    SyncMacroPanes();
    // The start-up's project loads are done: the views come back as the last run left them.
    if (!m_bStartupSeen && m_frame.StartupDone()) {
        // Set before the placements are applied, so that a nested call during that work does not
        // apply them again.
        m_bStartupSeen = true;
        ApplySavedPlacements();
        RefreshWorkIdCombos();
    }
    // The frame counts its redraw requests, so several since the last call lead to one redraw. The
    // count is noted before drawing; a request made during the redraw is then seen next time.
    if (m_frame.ViewRedraws() != m_nRedrawsSeen) {
        m_nRedrawsSeen = m_frame.ViewRedraws();
        RedrawViews();
    }
    if (m_frame.IsClosed()) EndWindow();
}

void CMainFrameWnd::OnCloseWindow(wxCloseEvent& event) {
    // The frame decides about closing: if it is still not closed after this message, the close is
    // vetoed. A close that cannot be vetoed goes on to EndWindow regardless.
    if (!m_frame.IsClosed()) m_frame.Dispatch(ShellMessage::kClose, 0, 0);
    // A job still runs: its end closes the frame.
    if (!m_frame.IsClosed() && event.CanVeto()) {
        event.Veto();
        return;
    }
    EndWindow();
}

// The order matters. CloseAllViews fills m_savedPlacements, which SaveCustomState then writes, so
// saving first would miss the views' present places. The tool-bar states are saved while the
// manager still knows the bars.
void CMainFrameWnd::EndWindow() {
    m_bDestroying = true;
    CloseAllViews();
    SaveToolBarStates(kWorkspaceProfile);
    SaveCustomState();
    Destroy();
}

void CMainFrameWnd::OnActivateFrame(wxActivateEvent& event) {
    // The frame's reaction is left to a timer, so it does not run inside the activation event
    // itself.
    if (event.GetActive() && !m_frame.IsClosed()) m_frame.SetTimer(ShellTimer::kActivated, 0);
    event.Skip();
}

void CMainFrameWnd::OnPaneClick(wxCommandEvent& event) {
    if (!m_frame.IsClosed()) m_frame.Dispatch(WM_QXSTATUS_PANECLICK, static_cast<std::uintptr_t>(event.GetId()), 0);
    AfterFrameWork();
}

void CMainFrameWnd::PostToMainFrame(std::uint32_t message, std::intptr_t wParam) {
    m_pSink->Post(message, static_cast<std::uintptr_t>(wParam), 0);
}

// Handled before the call returns, whereas PostToMainFrame queues the message. AfterFrameWork does
// not run on this way.
void CMainFrameWnd::SendToMainWindow(std::uint32_t message, std::intptr_t wParam) {
    // The panes see a view's messages before the frame, as they do the queued ones.
    DeliverMessage(message, static_cast<std::uintptr_t>(wParam), 0);
}

bool CMainFrameWnd::ControlKeyDown() const {
    return wxGetKeyState(WXK_CONTROL);
}

// ---------------------------------------------------------------- commands

namespace {
// Command ids from 0x8000 up are too large for the toolkit's menu items, so two ranges are moved
// below the limit: 0x8000 to 0x8FFF becomes 20000 to 24095, and 0xE000 to 0xEFFF becomes 24576 to
// 28671. An item must not use an id in these two target ranges for itself, since CommandOfMenuItem
// would translate it.
constexpr int kItemLimit = 0x7FFF;
constexpr int kCommandBase = 0x8000, kFrameworkBase = 0xE000;
constexpr int kCommandItems = 20000, kFrameworkItems = 24576, kItemsPerRange = 4096;
} // namespace

// Command 33117 becomes 33117 - 32768 + 20000 = 20349. Commands below the limit keep their id.
int CMainFrameWnd::MenuItemOfCommand(int command) {
    if (command < kItemLimit) return command;
    if (command >= kCommandBase && command < kCommandBase + kItemsPerRange)
        return command - kCommandBase + kCommandItems;
    if (command >= kFrameworkBase && command < kFrameworkBase + kItemsPerRange)
        return command - kFrameworkBase + kFrameworkItems;
    // Reached by ids outside both ranges, such as 0x9000; they get no item id.
    return wxID_NONE;
}

int CMainFrameWnd::CommandOfMenuItem(int itemId) {
    if (itemId >= kCommandItems && itemId < kCommandItems + kItemsPerRange) return itemId - kCommandItems + kCommandBase;
    if (itemId >= kFrameworkItems && itemId < kFrameworkItems + kItemsPerRange)
        return itemId - kFrameworkItems + kFrameworkBase;
    return itemId;
}

bool CMainFrameWnd::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
        const int command = CommandOfMenuItem(event.GetId());
        // Also ends the recursion: the copy carries an id of 0x8000 or more, which is not
        // translated again.
        if (command != event.GetId()) {
            // The command goes the usual way (the active view first) under its own id.
            std::unique_ptr<wxEvent> copy(event.Clone());
            copy->SetId(command);
            const bool handled = ProcessEvent(*copy);
            // The menu reads the answer from its own event, so it is copied back. Just what a
            // handler did set is carried over; the rest stays unset.
            if (type == wxEVT_UPDATE_UI) {
                auto& query = static_cast<wxUpdateUIEvent&>(event);
                const auto& answer = static_cast<const wxUpdateUIEvent&>(*copy);
                if (answer.GetSetEnabled()) query.Enable(answer.GetEnabled());
                if (answer.GetSetChecked()) query.Check(answer.GetChecked());
            }
            return handled;
        }
    }
    // Menu and tool-bar commands go to the active view first, unless they come from inside it.
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
        if (CChildFrame* active = ActiveView()) {
            // An event that came up from a window inside the active view has passed through there
            // already, and sending it down again would handle it twice or loop. Events that start
            // at the frame have no such window.
            const auto* from = static_cast<wxWindow*>(event.GetPropagatedFrom());
            if ((from == nullptr || !from->IsDescendant(active)) && active->ProcessWindowEventLocally(event)) return true;
        }
    }
    return wxFrame::TryBefore(event);
}

void CMainFrameWnd::OnCharHook(wxKeyEvent& event) {
    // The view area gets the key first; a key it does not use is skipped and goes on to the
    // focused window.
    if (m_pViewArea == nullptr || !m_pViewArea->HandleKey(event.GetKeyCode(), event.GetModifiers())) event.Skip();
}

void CMainFrameWnd::OnMenu(wxCommandEvent& event) {
    // The entries of the tool-bar list belong to OnToolBarListItem, so they are passed on and do
    // not get into the command chain.
    if (event.GetId() > kToolBarListItem && event.GetId() <= kToolBarListItem + kToolBarCount) {
        event.Skip();
        return;
    }
    OnCommand(event.GetId());
}

// Commands of the window itself are handled in the switch. A refused one, for example during
// single stepping, still returns and so does not reach the frame. Other ids go through the group
// handlers in turn until one returns true, and what is left is dispatched to the frame.
void CMainFrameWnd::OnCommand(int id) {
    const bool stepping = (m_frame.RunFlags() & RunBit::kSingleStep) != 0;
    switch (id) {
    case kCmdFileNew:
        OpenNewView();
        return;
    case kCmdAppExit:
        // Sends a close event, so leaving by the menu passes through OnCloseWindow and may be
        // vetoed while a job runs.
        Close();
        return;
    case kCmdCustomize:
        if (!stepping) OpenCustomizeDialog();
        return;
    case kCmdTileViews:
        if (!stepping) TileViews();
        return;
    case kCmdWindowList:
        if (!stepping) ShowWindowsManager();
        return;
    case kCmdSettings:
        if (!stepping) OpenSettingsSheet(m_nSettingsPage);
        return;
    case kCmdAddInSettings:
        if (!stepping) OpenSettingsSheet(kAddInPage);
        return;
    case kCmdRecorderSettings:
        OpenSettingsSheet(kRecorderPage);
        return;
    case kCmdWorkEdit:
        if (!stepping && (ProductMode() & 0x4) == 0) OpenWorkEdit();
        return;
    case kCmdWorkScrap:
        if (!stepping && m_frame.BatchWord() == 0) OpenWorkScrap();
        return;
    case kCmdImportStl:
    case kCmdImportStl + 1:
    case kCmdImportStl + 2:
    case kCmdImportStl + 3:
    case kCmdImportDxf:
        if (FrameRules::SharedEnable(static_cast<unsigned>(id), m_frame.RuleWords()) == 1)
            OpenWorkSetup(WorkSetupType(id));
        return;
    case kCmdWorkSetup:
    case kCmdWorkSetupBar:
        // Below 0x10000 means that no bit of the upper half is set; bits of the lower half do not
        // block the work setup.
        if (m_frame.RunFlags() < 0x10000 && m_frame.PickMode() < 0x10000 && m_frame.BatchWord() == 0)
            OpenWorkSetup();
        return;
    case kCmdToolSetting:
        if (!stepping) OpenToolSetting();
        return;
    case kCmdDxfDisplay:
        if (!stepping && DxfDisplayEnabled()) OpenDxfDisplay();
        return;
    case kCmdHoleCheck:
        if (!stepping && HoleCheckEnabled()) OpenHoleCheck();
        return;
    case kCmdZSpecify:
        if (!stepping && (ProductMode() & 0x3) != 0) OpenZSpecify();
        return;
    case kCmdToolLibrary:
        if ((m_frame.RunFlags() & 0x1) == 0) OpenToolLibrary();
        return;
    case 32882:
        ShadeAllViews();
        return;
    case 32883:
        UnshadeAllViews();
        return;
    case 32885:
        FitAllViews();
        return;
    case 33107:
        // Arranges by the layout chosen last, which the layout commands below have stored.
        if (!stepping) ArrangeViews(m_nViewLayoutCommand, 0);
        return;
    default:
        break;
    }
    if (id >= static_cast<int>(ViewLayout::kFirstLayoutCommand) &&
        id < static_cast<int>(ViewLayout::kFirstLayoutCommand) + ViewLayout::kLayoutCount) {
        // Choosing a layout does not move views yet; command 33107 applies it.
        if (!stepping) m_nViewLayoutCommand = static_cast<unsigned>(id);
        return;
    }
    if (OnViewDisplayCommand(id)) return;
    if (OnPaneCommand(id)) return;
    if (OnCalcCommand(id)) return;
    if (OnCutGraphCommand(id)) return;
    if (OnModelCompCommand(id)) return;
    if (OnReportCommand(id)) return;
    if (OnOutputCommand(id)) return;
    if (OnProcessCommand(id)) return;
    if (OnOptimCommand(id)) return;
    if (OnSideToolCommand(id)) return;
    if (OnVmFileCommand(id)) return;
    if (OnStdBreakPointCommand(id)) return;
    if (OnNcFileCommand(id)) return;
    if (OnTraceLevelCommand(id)) return;
    if (OnAboutCommand(id)) return;
    if (OnUserViewCommand(id)) return;
    // The handlers above may have been offered the command while the frame closed, so this is
    // tested again before the dispatch.
    if (!m_frame.IsClosed()) m_frame.Dispatch(ShellMessage::kCommand, static_cast<std::uintptr_t>(id), 0);
    AfterFrameWork();
}

void CMainFrameWnd::ShowWindowsManager() {
    // The framework's help button is off for this dialog.
    CQxWindowsManagerDialog dialog(this, m_pViewArea, false);
    dialog.ShowModal();
}

std::vector<wxString> CMainFrameWnd::WindowListTitles() const {
    std::vector<wxString> titles;
    for (const auto& entry : m_views.Entries())
        titles.push_back(entry.frame->GetTitle());
    return titles;
}

// ---------------------------------------------------------------- views

CChildFrame* CMainFrameWnd::ActiveView() const {
    // Null without a view area, without an active child, or when that child is not a CChildFrame.
    return m_pViewArea ? dynamic_cast<CChildFrame*>(m_pViewArea->GetActiveChild()) : nullptr;
}

// Reports no result: callers compare m_views.Count() before and after to learn whether a view was
// added. It does nothing at the limit of kMaxViews.
void CMainFrameWnd::OpenNewView() {
    if (m_views.Count() >= static_cast<std::size_t>(ViewLayout::kMaxViews)) return;
    auto* child = new CChildFrame(m_pViewArea, this);
    // A child that could not be set up is destroyed before it is shown.
    if (!child->Created()) {
        child->Destroy();
        return;
    }
    child->Show();
}

// Searches by the view's number, which need not be its position in the list once views have been
// closed. Null when no view has the number.
CChildFrame* CMainFrameWnd::ViewWithNumber(long number) const {
    for (const auto& entry : m_views.Entries())
        if (entry.viewIndex == number) return entry.frame;
    return nullptr;
}

void CMainFrameWnd::CloseView(CChildFrame* frame) {
    // The frame leaves the list and gives its kernel view back on close; the window goes later.
    frame->Close(true);
}

void CMainFrameWnd::TileViews() {
    const std::size_t views = m_views.Count();
    if (views == 0) return;
    // Remembered because closing, opening and placing views can move the activation.
    CChildFrame* active = ActiveView();
    ArrangeViews(ViewLayout::CommandForViewCount(static_cast<long>(views)), 0);
    // The arrangement may have closed this view; it is activated again when the list still holds
    // it under its number.
    if (active != nullptr && ViewWithNumber(active->ViewIndex()) == active) active->Activate();
}

// Brings the number of views to what the layout wants, then places them. Minimised views are
// restored, surplus ones closed, missing ones opened, and the rectangles applied last, because
// they depend on the final count. With keepMaximized set and the active view maximised, the
// placing is left out.
void CMainFrameWnd::ArrangeViews(unsigned layoutCommand, int keepMaximized) {
    // The layout number is the command's offset from the first layout command. A layout that wants
    // 0 views is refused below.
    const int layout = static_cast<int>(layoutCommand) - static_cast<int>(ViewLayout::kFirstLayoutCommand);
    const int wanted = ViewLayout::WantedViews(layout);
    if (wanted == 0) return;
    // Holds back redrawing until the method returns, so the steps in between do not flicker.
    wxWindowUpdateLocker lock(this);
    CChildFrame* active = ActiveView();
    const bool maximized = keepMaximized != 0 && active != nullptr && active->IsMaximized();
    for (const auto& entry : m_views.Entries())
        if (entry.frame->IsIconized()) entry.frame->Restore();
    // The surplus goes from the highest number down; view 0 stays.
    for (long number = ViewLayout::kMaxViews - 1; number >= 1 && m_views.Count() > static_cast<std::size_t>(wanted);
         --number) {
        // Numbers without a view are passed over. With views 0, 1 and 2 and one wanted, 2 and then
        // 1 are closed.
        if (CChildFrame* frame = ViewWithNumber(number)) CloseView(frame);
    }
    for (std::size_t missing = m_views.Count(); missing < static_cast<std::size_t>(wanted); ++missing) {
        const std::size_t before = m_views.Count();
        OpenNewView();
        if (m_views.Count() == before) break; // the kernel has no free view
    }
    if (maximized || m_views.Count() == 0) {
        UpdateVisibleViewMask();
        return;
    }
    // The child frames draw no captions of their own: they are placed by the layout's table over the
    // whole view area, each back in its normal state first.
    for (const auto& entry : m_views.Entries())
        entry.frame->Restore();
    const wxSize size = m_pViewArea->GetClientSize();
    const int width = size.GetWidth();
    const int height = size.GetHeight();
    const std::vector<ViewLayout::Rect> places = ViewLayout::Place(layout, width, height, static_cast<int>(m_views.Count()));
    // Collected in list order, so that the rectangles ordered by them can be applied below with
    // the same index as the entries.
    std::vector<long> numbers;
    for (const auto& entry : m_views.Entries())
        numbers.push_back(entry.viewIndex);
    m_layoutRects = ViewLayout::OrderByViewNumber(places, numbers);
    for (std::size_t i = 0; i < m_layoutRects.size(); ++i) {
        const ViewLayout::Rect& r = m_layoutRects[i];
        m_views.Entries()[i].frame->SetNormalRect(wxRect(r.x, r.y, r.width, r.height));
    }
    // A single view is maximised after its normal rectangle is set, so restoring it later has a
    // place to go back to.
    if (m_views.Count() == 1) m_views.Entries().front().frame->Maximize(true);
    UpdateVisibleViewMask();
    // The tool-path pane shows the choices of the view that is current in the new layout.
    SyncPostureChecks();
}

// Works in two passes, because closing takes frames off the list: the first records plane, display
// flags and placement by list position, the second closes. With no views left it leaves the saved
// placements empty, so they must be written before a second call, as EndWindow does ahead of the
// destructor.
void CMainFrameWnd::CloseAllViews() {
    m_bClosingViews = true;
    m_savedPlacements.assign(m_views.Count(), tagWndRegistryVals{});
    for (std::size_t i = 0; i < m_views.Count(); ++i) {
        CChildFrame* frame = m_views.Entries()[i].frame;
        // The kernel keeps the view's stored state for the next view of that number.
        frame->m_bTermFreesData = 0;
        tagWndRegistryVals& entry = m_savedPlacements[i];
        // A frame without a view keeps the default plane and flags of its entry.
        if (const CSimstudioView* view = frame->GetView()) {
            entry.plane = static_cast<std::int32_t>(view->PlaneCode());
            entry.showFlags = view->DisplayWord() & ViewPlacement::kShowFlagsMask;
        }
        // The normal rectangle, also of a maximised or minimised view: it is where the view comes back.
        const wxRect rect = frame->GetNormalRect();
        // The three codes are the ones ApplySavedPlacements reads back: 2 minimised, 3 maximised,
        // 1 normal.
        entry.placement.showCmd = frame->IsIconized() ? 2 : frame->IsMaximized() ? 3 : 1;
        entry.placement.left = rect.x;
        entry.placement.top = rect.y;
        // Edges are stored, not sizes: x 10 and width 300 give 310, and loading subtracts the two
        // again.
        entry.placement.right = rect.x + rect.width;
        entry.placement.bottom = rect.y + rect.height;
    }
    // Takes the front entry again and again, as each round shortens the list.
    while (m_views.Count() > 0) {
        CChildFrame* frame = m_views.Entries().front().frame;
        CloseView(frame);
        // A frame that would not leave the list must not hold the loop.
        if (m_views.Count() > 0 && m_views.Entries().front().frame == frame) m_views.RemoveView(frame->ViewIndex());
    }
    m_layoutRects.clear();
    UpdateVisibleViewMask();
    m_bClosingViews = false;
}

namespace {
const char* const kPlacementKey = "/Workspace/QxviewPlacement";
// Stem and position make the key: QxviewPlane and 2 give QxviewPlane_2.
wxString EntryName(const char* stem, long n) {
    return wxString(stem) + wxString::Format("_%ld", n);
}
} // namespace

// Writes the count and three numbered entries per view, then deletes leftover numbers up to 5.
// With two views saved, the entries 2 to 5 go, so stale values cannot return with a later, larger
// count.
void CMainFrameWnd::SaveViewPlacements() {
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr) return;
    // The current path is shared by the users of the config object, so it is kept here and put
    // back at the end.
    const wxString old = config->GetPath();
    config->SetPath(kPlacementKey);
    const long count = static_cast<long>(m_savedPlacements.size());
    config->Write("Qxview", count);
    for (long n = 0; n < count; ++n) {
        const tagWndRegistryVals& entry = m_savedPlacements[static_cast<std::size_t>(n)];
        const auto bytes = ViewPlacement::Encode(entry.placement);
        wxMemoryBuffer buffer;
        buffer.AppendData(bytes.data(), bytes.size());
        config->Write(EntryName("QxviewPlacement", n), buffer);
        config->Write(EntryName("QxviewPlane", n), static_cast<long>(entry.plane));
        config->Write(EntryName("QxviewShowElm", n), static_cast<long>(entry.showFlags));
    }
    // Entries of an earlier run with more views go.
    for (long n = count; n <= 5; ++n)
        for (const char* stem : {"QxviewPlacement", "QxviewPlane", "QxviewShowElm"})
            config->DeleteEntry(EntryName(stem, n), false);
    config->SetPath(old.empty() ? wxString("/") : old);
    // Written out at once instead of waiting for the config object to be destroyed.
    config->Flush();
}

// Without a config object or the group, m_savedPlacements stays as it is; LoadCustomState has
// cleared it before.
void CMainFrameWnd::LoadViewPlacements() {
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr || !config->HasGroup(kPlacementKey)) return;
    const wxString old = config->GetPath();
    config->SetPath(kPlacementKey);
    long count = 0;
    config->Read("Qxview", &count);
    // The stored count is not relied on: -3 becomes 0 and 40 becomes 6, which matches the numbers
    // 0 to 5 that saving cleans up.
    m_savedPlacements.assign(static_cast<std::size_t>(std::clamp(count, 0L, 6L)), tagWndRegistryVals{});
    for (std::size_t n = 0; n < m_savedPlacements.size(); ++n) {
        tagWndRegistryVals& entry = m_savedPlacements[n];
        wxMemoryBuffer buffer;
        std::vector<std::uint8_t> bytes;
        if (config->Read(EntryName("QxviewPlacement", static_cast<long>(n)), &buffer)) {
            const auto* data = static_cast<const std::uint8_t*>(buffer.GetData());
            bytes.assign(data, data + buffer.GetDataLen());
        }
        // A missing entry reaches the decoder as an empty byte list.
        entry.placement = ViewPlacement::Decode(bytes);
        // Values for missing entries: Read leaves the variable unchanged when it finds no key.
        long plane = 0, show = ViewPlacement::kMissingShowFlags;
        config->Read(EntryName("QxviewPlane", static_cast<long>(n)), &plane);
        config->Read(EntryName("QxviewShowElm", static_cast<long>(n)), &show);
        entry.plane = static_cast<std::int32_t>(plane);
        entry.showFlags = static_cast<std::uint32_t>(show);
    }
    config->SetPath(old.empty() ? wxString("/") : old);
}

// Opens the missing views, gives each saved entry to the view at the same list position, then lets
// the project's planes override. It runs once the start-up's project loads are done, and clears
// the saved list so that it is not applied again.
void CMainFrameWnd::ApplySavedPlacements() {
    const std::size_t wanted = std::min(m_savedPlacements.size(), static_cast<std::size_t>(ViewLayout::kMaxViews));
    while (m_views.Count() < wanted) {
        const std::size_t before = m_views.Count();
        OpenNewView();
        if (m_views.Count() == before) break; // the kernel has no free view
    }
    // A view fits its scene when it takes a plane; one that takes none was last fitted when it was
    // made, before the project brought its works.
    std::vector<bool> planeTaken(m_views.Count(), false);
    for (std::size_t i = 0; i < std::min(wanted, m_views.Count()); ++i) {
        const tagWndRegistryVals& saved = m_savedPlacements[i];
        CChildFrame* frame = m_views.Entries()[i].frame;
        const tagWindowPlacement& p = saved.placement;
        // An empty or reversed rectangle is ignored and the view keeps its own place. The normal
        // rectangle is set before the state below, so a maximised view can later be restored to
        // it.
        if (p.right > p.left && p.bottom > p.top) frame->SetNormalRect(wxRect(p.left, p.top, p.right - p.left, p.bottom - p.top));
        switch (p.showCmd) {
        case 2: // minimised
        case 6:
        case 7:
            frame->Iconize(true);
            break;
        case 3: // maximised
            frame->Maximize(true);
            break;
        default:
            frame->Restore();
            break;
        }
        CSimstudioView* view = frame->GetView();
        if (view == nullptr) continue;
        // A negative plane means that none was saved; such a view is fitted at the end instead.
        if (saved.plane >= 0) {
            view->SetPlane(saved.plane);
            planeTaken[i] = true;
        }
        view->SetDisplayFlags(saved.showFlags);
    }
    m_savedPlacements.clear();
    UpdateVisibleViewMask();
    // A project's views: the planes the kernel kept of them, the layout as just restored.
    RestoreViewLayout(1);
    // Kept views have just been given their planes by RestoreViewLayout, so the fitting below is
    // for the case without them.
    if (guiGetLastViewCnt() > 0) return;
    for (std::size_t i = 0; i < m_views.Count(); ++i) {
        if (planeTaken[i]) continue;
        if (CSimstudioView* view = m_views.Entries()[i].frame->GetView()) {
            guiZoomKeyQxView(view->KernelView(), 0);
            view->Refresh(false);
        }
    }
}

int CMainFrameWnd::SaveCustomState() {
    SaveViewPlacements();
    m_savedPlacements.clear();
    return 0;
}

void CMainFrameWnd::LoadCustomState() {
    m_savedPlacements.clear();
    LoadViewPlacements();
}

// Stores the bars that are made, may be listed and are known to the manager, so it has to run
// before the manager lets go of the window.
void CMainFrameWnd::SaveToolBarStates(const wxString& profileName) {
    for (CQxToolBarEx* bar : m_toolBars) {
        if (bar == nullptr || !bar->AllowShowOnList()) continue;
        if (m_manager.GetPane(bar).IsOk()) bar->SaveState(profileName, -1, -1);
    }
}

void CMainFrameWnd::HideAllPanes(int keepToolBars) {
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (std::size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& pane = panes.Item(i);
        // The centre pane holds the views and stays visible.
        if (pane.window == nullptr || pane.dock_direction == wxAUI_DOCK_CENTER) continue;
        if (pane.IsToolbar() && keepToolBars) continue;
        pane.Hide();
    }
    m_manager.Update();
}

// Refresh marks the view without erasing its background, and Update paints it at once instead of
// on a later pass of the event loop.
void CMainFrameWnd::RedrawViews() {
    for (const auto& entry : m_views.Entries()) {
        if (CSimstudioView* view = entry.frame->GetView()) {
            view->Refresh(false);
            view->Update();
        }
    }
}

void CMainFrameWnd::ShadeAllViews() {
    if (m_frame.ModeFlags() & InteractionMode::kModal) return;
    for (const auto& entry : m_views.Entries())
        entry.frame->SetShaded();
}

// Clears the shading bit in the view, tells the kernel, then updates the view's shade state and
// repaints. Nothing happens while the modal interaction bit is set.
void CMainFrameWnd::UnshadeAllViews() {
    if (m_frame.ModeFlags() & InteractionMode::kModal) return;
    for (const auto& entry : m_views.Entries()) {
        CSimstudioView* view = entry.frame->GetView();
        if (view == nullptr) continue;
        view->SetDisplayBits(CSimstudioView::kShowShaded, false);
        guiSetShadeQxView(view->KernelView(), 0);
        view->UpdateShadeState();
        view->Refresh(false);
    }
}

void CMainFrameWnd::FitAllViews() {
    for (const auto& entry : m_views.Entries())
        if (const CSimstudioView* view = entry.frame->GetView()) guiZoomKeyQxView(view->KernelView(), 0);
}

void CMainFrameWnd::ResetAllViewPlanes() {
    for (const auto& entry : m_views.Entries())
        entry.frame->ApplyDefaultPlane();
}

// Changes two tool-path bits in the views and passes the resulting display word to the kernel. For
// example, 1 and 0 set 0x40 and clear 0x20, while 2 for either one leaves its bit alone.
void CMainFrameWnd::SetToolPathDisplayAll(std::int16_t first, std::int16_t second) {
    std::uint32_t running = m_frame.RunFlags();
    // In batch the step bit does not count as a running job, so the display can still be changed
    // there.
    if (m_frame.BatchWord()) running &= ~RunBit::kBatchStep;
    if (running >= 0x10000 || (m_frame.ModeFlags() & InteractionMode::kModal)) return;
    for (const auto& entry : m_views.Entries()) {
        CSimstudioView* view = entry.frame->GetView();
        // Views that show the machine model keep their setting.
        if (view == nullptr || (view->DisplayWord() & CSimstudioView::kShowMachineModel)) continue;
        // 0 clears, 1 sets, any other value keeps the bit.
        if (first == 0 || first == 1) view->SetDisplayBits(0x40, first == 1);
        if (second == 0 || second == 1) view->SetDisplayBits(0x20, second == 1);
        guiSetShowToolPath(view->KernelView(), static_cast<long>(view->DisplayWord()));
        view->Refresh(false);
    }
    SyncPostureChecks();
}

// Gives the views the planes the kernel kept for them. With noLayoutChange at 0 it first arranges
// as many views as were kept, or resets the planes when there are none; otherwise the arrangement
// stays, and without kept views nothing happens.
void CMainFrameWnd::RestoreViewLayout(int noLayoutChange) {
    const long views = guiGetLastViewCnt();
    if (views > 0) {
        if (!noLayoutChange) ArrangeViews(ViewLayout::CommandForViewCount(views), 1);
        for (const auto& entry : m_views.Entries()) {
            CSimstudioView* view = entry.frame->GetView();
            if (view == nullptr) continue;
            const long kernelView = view->KernelView();
            // The kept plane's code follows from the kernel view's number: view 2 takes 114 + 2 =
            // 116.
            guiSetPlaneQxView(kernelView, 114 + kernelView);
            // A negative answer is stored as 0.
            view->StorePlaneCode(std::max(guiGetDefaultPlaneQxView(kernelView), 0L));
            view->Refresh(false);
        }
    } else if (!noLayoutChange) {
        ResetAllViewPlanes();
    }
}

// The rectangle around the views' client areas in screen coordinates; empty when there is no view.
wxRect CMainFrameWnd::GetViewsScreenRect() const {
    wxRect all;
    for (const auto& entry : m_views.Entries()) {
        const CSimstudioView* view = entry.frame->GetView();
        if (view == nullptr) continue;
        const wxRect r(view->ClientToScreen(wxPoint(0, 0)), view->GetClientSize());
        all = all.IsEmpty() ? r : all.Union(r);
    }
    return all;
}

// Sets one bit per view number for views that are not minimised and have a client area: views 0
// and 2 give 1 + 4 = 5. It has to run again after views are opened, closed or arranged, as the
// callers here do.
void CMainFrameWnd::UpdateVisibleViewMask() {
    std::uint32_t mask = 0;
    for (const auto& entry : m_views.Entries()) {
        const CChildFrame* frame = entry.frame;
        const CSimstudioView* view = frame->GetView();
        if (frame->IsIconized() || view == nullptr) continue;
        const wxSize size = view->GetClientSize();
        if (size.GetWidth() > 0 && size.GetHeight() > 0) mask |= 1u << (entry.viewIndex % 32);
    }
    m_nVisibleViews = mask;
    // With no view to capture the capture command falls back to the whole window.
    if (mask == 0 && (m_frame.RunFlags() & 0x08) == 0) m_nViewToolCommand = 33255;
}

namespace {

// The frame's side of a layout export or import.
class FrameLayoutHost : public IQxToolBarsLayoutHost {
public:
    // Keeps a reference to the window, so the host must not outlive it.
    explicit FrameLayoutHost(CMainFrameWnd& window) : m_window(window) {}
    void SaveToolBarStates(const wxString& profilePath) override { m_window.SaveToolBarStates(profilePath); }
    // The bars' own state is the part of the workspace an import changes.
    void SaveWorkspaceState() override { m_window.SaveToolBarStates(kWorkspaceProfile); }
    void ReloadWorkspaceState() override { m_window.ReloadToolBarLayout(); }
    wxString ProfilePath() const override { return kWorkspaceProfile; }
    wxString DataFolder() const override { return wxString(m_window.Frame().UserDataFolder()); }
    std::vector<CQxToolBarEx*> ToolBars() const override {
        std::vector<CQxToolBarEx*> bars;
        for (int n = 1; n <= CMainFrameWnd::kToolBarCount; ++n)
            if (CQxToolBarEx* bar = m_window.ToolBar(n); bar && bar->AllowShowOnList()) bars.push_back(bar);
        return bars;
    }

private:
    CMainFrameWnd& m_window;
};

// Menu items carry stand-in ids for commands the toolkit cannot take: the dialog lists the commands.
void UseCommandIds(QxMenuEntry& entry) {
    // Popups are walked through recursively below; entries without a positive id keep theirs.
    if (entry.id > 0) entry.id = CMainFrameWnd::CommandOfMenuItem(entry.id);
    for (QxMenuEntry& item : entry.items)
        UseCommandIds(item);
}

} // namespace

// Works out from the bar's resource id and the product mode which buttons a reset bar loses and
// which are merely hidden. It is called through the reset handler set in CreateBars.
void CMainFrameWnd::ApplyResetRule(CQxToolBarEx& bar) {
    const toolbar_rules::ResetPlan plan = toolbar_rules::PlanReset(bar.ResourceId(), ProductMode());
    for (const int command : plan.remove)
        bar.RemoveCommand(command, true);
    for (const int command : plan.hide)
        bar.HideButton(command);
}

// Buttons loaded from a saved state do not pass the reset rule, so those the product mode does not
// offer are taken off here.
void CMainFrameWnd::RemoveUnavailableButtons(CQxToolBarEx& bar) {
    for (const int command : toolbar_rules::RestrictedCommands())
        if (!toolbar_rules::IsOffered(ProductMode(), command)) bar.RemoveCommand(command, true);
}

void CMainFrameWnd::OpenCustomizeDialog() {
    // Made on first use and kept as a member, because the dialog is given a plain pointer to it
    // that must stay valid after this method returns.
    if (!m_pLayoutHost) m_pLayoutHost = std::make_unique<FrameLayoutHost>(*this);
    auto* dialog = new CQxToolBarsCustomizeDialog(m_pLayoutHost.get());
    if (wxMenuBar* menus = GetMenuBar()) {
        QxMenuEntry entry = QxMenuEntryOf(*menus);
        UseCommandIds(entry);
        dialog->Commands().AddMenuCommands(entry, false, nullptr, nullptr);
    }
    // A dialog that could not be created is deleted here; after success no pointer to it is kept.
    if (!dialog->Create(this)) delete dialog;
}

// Reads the bars' stored states again, as after a layout import. Redrawing is frozen until the
// manager has applied the result, so the bars change in one step; Freeze and Thaw must stay
// paired.
void CMainFrameWnd::ReloadToolBarLayout() {
    Freeze();
    for (CQxToolBarEx* bar : m_toolBars) {
        if (!bar || !bar->AllowShowOnList()) continue;
        // A result of 0 leaves the buttons unfiltered; otherwise the loaded ones are checked
        // against the product mode.
        if (bar->LoadState(kWorkspaceProfile) != 0) RemoveUnavailableButtons(*bar);
    }
    m_manager.Update();
    Thaw();
    Refresh(true);
}
