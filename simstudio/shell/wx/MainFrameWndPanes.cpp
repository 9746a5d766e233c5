// The main window's dockable panes: their creation in order, their places in the docking manager and
// the services they ask of the main window.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolHolderLaunch.h"
#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/wx/LibToolHolderEdit.h"

#include "simstudio/batch/wx/BatchWnd.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/NcDataManager.h"
#include "simstudio/nceditor/wx/MdbgRecorder.h"
#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/wx/NcCodeList.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/MdbgFile.h"
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/shell/wx/PickKernel.h"
#include "simstudio/shell/wx/PickWnd.h"
#include "simstudio/tooldlg/NcToolPathCalls.h"
#include "simstudio/uikit/NcColDetailCalls.h"
#include "simstudio/uikit/wx/QxMessageDlgWnd.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/wx/ToolPathWnd.h"
#include "simstudio/tooldlg/NcToolListCalls.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"
#include "simstudio/workui/NcVmModelCalls.h"
#include "simstudio/workui/ShapeSelectOpen.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/workui/wx/VmErrCheck.h"

#include <wx/dirdlg.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {
// The machine-model pane's kernel calls; the pane reads the model through them while it exists.
NcVmModelCalls& VmKernel() {
    // A function-local static is built on the first call and stays for the rest of the run. The
    // pane made in CreateDockingWindows and the dialog of RunMachineModelErrorDialog therefore
    // work through the same object, and the pane can hold on to it without owning it.
    static NcVmModelCalls calls;
    return calls;
}

// The main frame's machine-model commands that its menu forwards to the pane.
bool IsForwardedVmCommand(int id) {
    // An id listed here takes the deferred route in OnPaneCommand, where it is refused while the
    // single-step bit is set. Other ids the pane may know are offered to it directly, without that
    // check.
    return id == vm_command::kMachineCoord || id == vm_command::kSetSpecList || id == vm_command::kMoveAxis ||
           id == vm_command::kCollisionDetail;
}
} // namespace

int FramePaneHost::DisplayDecimals() const {
    // The setting is read at each call and not kept in the host, so the next query after a change
    // gets the new value.
    return GetSettingsPageEnv().decimals;
}

int FramePaneHost::CoordDecimals() const {
    return GetSettingsPageEnv().decimals;
}

wxString CMainFrameWnd::PaneName(int paneId) {
    // The docking manager knows a pane by this text, the id in decimal: id 500 gives "500".
    // DockPanes registers the panes under it and OnPaneCommand looks them up by it, so both have
    // to go through this method.
    return wxString::Format("%d", paneId);
}

// The first step that fails ends the sequence with false. Panes made before it stay in their
// members, and what follows, the update handler and the macro panes included, is not reached.
bool CMainFrameWnd::CreateDockingWindows() {
    // The host comes before the panes because most of them are constructed with a reference to it,
    // which is also registered for the NC editor below.
    m_pPaneHost = std::make_unique<FramePaneHost>(*this);
    m_pMessage = new CMessageWnd(*m_pPaneHost);
    if (!m_pMessage->Create(this, PaneText(157))) return false;
    m_pFileView = new CFileView(*m_pPaneHost);
    if (!m_pFileView->Create(this, PaneText(155))) return false;
    // This registers a plain pointer to the host before the first NC pane is made. DestroyPanes
    // takes it back with nullptr before any pane goes.
    SetNcEditorFrame(m_pPaneHost.get());
    // The kernel calls must exist before the pane, whose constructor receives the object and not
    // the pointer.
    m_pToolListKernel = std::make_unique<NcToolListCalls>();
    BindToolDialogs();
    BindShapeSelection();
    m_pToolList = new CToolListWnd(*m_pToolListKernel, *m_pPaneHost);
    // The permission is set before Create, so the window is built with it already known.
    // RefreshDataPanes sets it again, since a machine model can come or go later.
    m_pToolList->SetMountAllowed(m_frame.MachineModelLoaded() ? 1 : 0);
    if (!m_pToolList->Create(this, PaneText(194))) return false;
    m_pNcPgno = new CNcPgnoWnd;
    if (!m_pNcPgno->Create(PaneText(198), this)) return false;
    // The batch pane gets its parent in the constructor and has no separate Create step to test.
    m_pBatchPane = new CBatchWnd(this);
    m_pWorkRecorder = new CWorkRecorderWnd(m_frame.Kernel(), *m_pPaneHost);
    if (!m_pWorkRecorder->Create(this, PaneText(787))) return false;
    m_pToolPathCalls = std::make_unique<NcToolPathCalls>();
    m_pToolPath = new CToolPathWnd(*m_pToolPathCalls, *m_pPaneHost);
    if (!m_pToolPath->Create(this, PaneText(210))) return false;
    m_pVmPane = new CVmPropertiesWnd(VmKernel(), *m_pPaneHost);
    if (!m_pVmPane->Create(this, PaneText(CVmPropertiesWnd::kCaptionString))) return false;
    // A model may already be loaded by now. MachineModelLoaded returns early while there is no
    // pane, so an earlier call would have left no trace and the state has to be fetched here.
    m_pVmPane->SetModelLoaded(m_frame.MachineModelLoaded());
    // The NC panes: channel 0's at once, the others on first use.
    m_pNcStatManager = std::make_unique<CNcStatManager>(this, &m_manager);
    // Before any pane: each editor view keeps the settings it was made with.
    m_pNcStatManager->SetSettings(GetSettingsPageEnv().envFile.values);
    if (!m_pNcStatManager->CreatePane(CNcStatManager::kFirstPaneId)) return false;
    // The program tree belongs to the pane created further up, which is why that pane comes before
    // the manager. RefreshDataPanes later reaches the tree through the manager.
    m_pNcStatManager->SetPgnoTree(m_pNcPgno->GetTree());
    m_pCoordWatch = new CCoordWatch(m_frame.Kernel(), *m_pPaneHost);
    if (!m_pCoordWatch->Create(this, PaneText(339), m_frame.UserDataFolder() + L"userdefpoint.xml")) return false;
    // Coordinates in the pick pane take the decimals of the program's number format.
    m_pPickKernel = std::make_unique<CPickKernel>([] { return GetSettingsPageEnv().decimals; });
    // The decimals are passed as a function and not as a number, so the pick kernel can ask for
    // the current setting whenever it needs it.
    m_pPick = new CPickWnd(*m_pPickKernel);
    if (!m_pPick->Create(this, PaneText(20268))) return false;
    AddPickPaneCommands();
    // The recorder's commands on the window's bars follow the frame's rules, as the pane's bar does.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const unsigned id = static_cast<unsigned>(event.GetId());
        switch (id) {
        case ShellMessage::kCmdRecorderOnOff:
            // Only the on/off command carries a check mark. The case then falls through on purpose
            // to share the enabling rule of the other recorder commands.
            event.Check(m_frame.WorkRecorderCommandChecked(id));
            [[fallthrough]];
        case ShellMessage::kCmdRecorderFolder:
        case ShellMessage::kCmdRecorderLoad:
        case ShellMessage::kCmdRecorderDelete:
        case ShellMessage::kCmdRecorderDeleteAll:
            event.Enable(m_frame.WorkRecorderCommandEnabled(id));
            return;
        default:
            // Without Skip the event would count as handled here, and the update handlers for
            // every other id would no longer be reached.
            event.Skip();
        }
    });
    // The macro panes come last because the recorder button of the call stack depends on the
    // settings given to the NC pane manager above.
    return CreateMacroPanes();
}

bool CMainFrameWnd::CreateMacroPanes() {
    // The batch word is reduced to 0 or 1. The words below carry the address of this member and
    // not its value, so it must not become a local variable: the panes keep being used after this
    // method has returned.
    m_nBatchMode = m_frame.BatchWord() != 0 ? 1 : 0;
    const MdbgFrameWords words{m_frame.RunFlagsWord(), m_frame.ModeFlagsWord(), &m_nBatchMode};
    const bool on = m_frame.MacroPanesEnabled() != 0;
    const auto prepare = [&](CMdbgBasePane* pane) {
        // The words and the on/off state are given before Create, so that a pane is never built
        // without them.
        pane->SetFrameWords(words);
        pane->SetDebuggerOn(on);
    };
    // The call stack first; its recorder button follows the Common/MacroRecorder setting.
    m_pMdbgStack = new CMdbgWnd;
    // The call stack is not among the kinds that MacroPane maps. It is therefore set up by hand
    // here, and SyncMacroPanes and RefreshMacroPanes also treat it apart from their loops.
    m_pMdbgStack->SetFrameWords(words);
    m_pMdbgStack->SetDebuggerOn(on);
    m_pMdbgStack->SetOpenRecorder([this] { OpenMacroRecorder(); });
    const bool recorder = m_pNcStatManager && m_pNcStatManager->GetSettings().MacroRecorder != 0;
    if (!m_pMdbgStack->Create(PaneText(190), this, ID_MDBG_STACK_PANE, recorder)) return false;
    m_pMdbgLocal = new CMdbgLocalWnd;
    prepare(m_pMdbgLocal);
    if (!m_pMdbgLocal->Create(PaneText(191), this, ID_MDBG_LOCAL_PANE, CMdbgFile::kLocal)) return false;
    // Ids, captions and kinds run in the same order. Index 0 is the common list and index 1 the
    // system list, created with kind kCommon + 1; MacroPane returns m_mdbgVars[1] for kSystem, so
    // the two constants have to be neighbours.
    const int varIds[2] = {ID_MDBG_COMMON_PANE, ID_MDBG_SYSTEM_PANE};
    const std::uint32_t varCaptions[2] = {183, 184};
    for (int i = 0; i < 2; ++i) {
        m_mdbgVars[i] = new CMdbgVarWnd;
        prepare(m_mdbgVars[i]);
        if (!m_mdbgVars[i]->Create(PaneText(varCaptions[i]), this, varIds[i], CMdbgFile::kCommon + i)) return false;
    }
    for (int i = 0; i < 2; ++i) {
        m_mdbgWatches[i] = new CMdbgWatchWnd;
        prepare(m_mdbgWatches[i]);
        // The number is part of the caption: index 0 gives the text followed by "1", index 1 the
        // text followed by "2". DockPanes builds the same captions for the docking manager.
        const wxString caption = wxString::Format("%s%d", PaneText(192), i + 1);
        // The id is counted up from the first watch pane, while DockPanes names the second one
        // ID_MDBG_WATCH2_PANE. The two ids must stay consecutive for both to mean the same pane.
        if (!m_mdbgWatches[i]->Create(caption, this, ID_MDBG_WATCH1_PANE + i, i)) return false;
    }
    // The frame receives plain pointers to the panes. DestroyPanes replaces them with nullptr
    // before the panes are deleted.
    for (int kind = 0; kind < kMacroPaneCount; ++kind)
        m_frame.SetMacroPane(kind, MacroPane(kind));
    // This records the state the panes were just given, so that SyncMacroPanes acts only on a real
    // change.
    m_nMacroPanesOn = on ? 1 : 0;
    // The event's integer is the kind of the list to reload, and a watch of another kind ignores
    // it. OnPaneMessage does the same for kMsgReloadWatch, so a change to one belongs in the
    // other.
    Bind(EVT_MDBG_REFRESH_WATCH, [this](wxCommandEvent& event) {
        for (CMdbgWatchWnd* watch : m_mdbgWatches)
            if (watch && watch->GetListKind() == event.GetInt()) watch->ReloadList();
    });
    return true;
}

// The result is null for an unknown kind and for a pane that does not exist, so callers that use
// the pane must test it.
CMdbgBasePane* CMainFrameWnd::MacroPane(int kind) const {
    switch (kind) {
    case CMdbgFile::kLocal: return m_pMdbgLocal;
    case CMdbgFile::kCommon: return m_mdbgVars[0];
    case CMdbgFile::kSystem: return m_mdbgVars[1];
    case CMdbgFile::kWatch1: return m_mdbgWatches[0];
    case CMdbgFile::kWatch2: return m_mdbgWatches[1];
    default: return nullptr;
    }
}

void CMainFrameWnd::SyncMacroPanes() {
    const long on = m_frame.MacroPanesEnabled() != 0 ? 1 : 0;
    // Comparing with the state last passed on makes the call cheap when nothing has changed, so
    // RefreshMacroPanes can begin with it every time.
    if (on == m_nMacroPanesOn) return;
    m_nMacroPanesOn = on;
    for (int kind = 0; kind < kMacroPaneCount; ++kind)
        if (CMdbgBasePane* pane = MacroPane(kind)) pane->SetDebuggerOn(on != 0);
    if (m_pMdbgStack) m_pMdbgStack->SetDebuggerOn(on != 0);
}

void CMainFrameWnd::RefreshMacroPanes() {
    // The on/off state is brought up to date first, so the refresh below finds the panes already
    // switched to the present state.
    SyncMacroPanes();
    for (int kind = 0; kind < kMacroPaneCount; ++kind)
        if (CMdbgBasePane* pane = MacroPane(kind)) pane->OnDebuggerRefresh();
    if (m_pMdbgStack) m_pMdbgStack->OnDebuggerRefresh();
}

// Adding a pane only enters it in the docking manager. The places take effect with the manager's
// next Update, which is not called here.
void CMainFrameWnd::DockPanes() {
    // These are the shared defaults. A later call in the chain replaces the earlier value, as the
    // tool-path pane does when it asks for 240 by 300 instead of 200 by 200.
    const auto pane = [](int id, std::uint32_t caption) {
        return wxAuiPaneInfo().Name(PaneName(id)).Caption(PaneText(caption)).Dockable(true).Floatable(true)
            .CloseButton(true).Gripper(true).BestSize(200, 200);
    };
    // The loaded-files pane shares the message pane's bottom row, to its left.
    m_manager.AddPane(m_pMessage, pane(CMessageWnd::kPaneId, 157).Bottom().Row(0).Position(1).Show(true));
    m_manager.AddPane(m_pFileView, pane(CFileView::kPaneId, 155).Bottom().Row(0).Position(0).Show(true));
    // The docking manager has no tabbed docks: a pane another is attached to as a tab is followed by
    // it in the same dock row.
    m_manager.AddPane(m_pNcPgno, pane(kNcPgnoPaneId, 198).Left().Row(0).Position(0).Show(true));
    // The NC pane manager docks the panes it has at this point. One created later for another
    // channel is docked singly by OpenNcFiles.
    m_pNcStatManager->DockPanes(m_manager);
    m_manager.AddPane(m_pToolPath, pane(CToolPathWnd::kPaneId, 210).Left().Row(0).Position(2).BestSize(240, 300)
                                       .Show(true));
    m_manager.AddPane(m_pCoordWatch,
                      pane(CCoordWatch::kPaneId, 339).Left().Row(0).Position(1).BestSize(260, 200).Show(false));
    // The tool lists below the left side's other panes.
    m_manager.AddPane(m_pToolList, pane(CToolListWnd::kPaneId, 194).Left().Row(0).Position(2).Show(true));
    // The right side: the batch pane, then the work recorder and the pick pane, hidden until shown.
    m_manager.AddPane(m_pBatchPane, pane(CBatchWnd::kPaneId, CBatchWnd::kCaptionString).Right().Row(0).Position(0)
                                        .Show(true));
    m_manager.AddPane(m_pWorkRecorder, pane(CWorkRecorderWnd::kPaneId, 787).Right().Row(0).Position(1).Show(false));
    m_manager.AddPane(m_pPick, pane(kPickPaneId, 20268).Right().Row(0).Position(2).BestSize(260, 200).Show(false));
    m_manager.AddPane(m_pVmPane, pane(CVmPropertiesWnd::kPaneId, CVmPropertiesWnd::kCaptionString)
                                     .Right().Row(0).Position(3).BestSize(260, 400).Show(true));
    // The macro debugger's lists follow its call-stack pane (position 0) in a bottom row of their own.
    struct MacroPlace {
        CMdbgBasePane* pane;
        int id;
        wxString caption;
    };
    // Ready texts are kept here and not string ids, because the caption of a watch is a string
    // plus its number and no single id would yield it.
    const MacroPlace macroPanes[] = {{m_pMdbgLocal, ID_MDBG_LOCAL_PANE, PaneText(191)},
                                     {m_mdbgVars[0], ID_MDBG_COMMON_PANE, PaneText(183)},
                                     {m_mdbgVars[1], ID_MDBG_SYSTEM_PANE, PaneText(184)},
                                     {m_mdbgWatches[0], ID_MDBG_WATCH1_PANE, PaneText(192) + "1"},
                                     {m_mdbgWatches[1], ID_MDBG_WATCH2_PANE, PaneText(192) + "2"}};
    m_manager.AddPane(m_pMdbgStack, pane(ID_MDBG_STACK_PANE, 190).Bottom().Row(1).Position(0).Show(false));
    int position = 1;
    // The caption made from id 0 is a placeholder that Caption(place.caption) replaces at once.
    // The positions run from 1 for the local list to 5 for the second watch, after the call stack
    // at 0.
    for (const MacroPlace& place : macroPanes)
        m_manager.AddPane(place.pane, pane(place.id, 0).Caption(place.caption).Bottom().Row(1).Position(position++)
                                          .Show(false));
}

// This table is separate from the places in DockPanes and differs from them: the batch pane goes
// to the left here, for example, but starts on the right there. The pick pane is not listed, so it
// stays hidden after a reset. A new pane needs an entry here to reappear.
void CMainFrameWnd::RestoreDefaultPaneLayout() {
    struct Place {
        wxWindow* pane;
        int direction, row, position;
        bool shown;
    };
    // The docking manager has no tab groups: the panes that share one follow each other in a row.
    std::vector<Place> places = {
        {m_pFileView, wxAUI_DOCK_BOTTOM, 0, 0, true},   {m_pMessage, wxAUI_DOCK_BOTTOM, 0, 1, true},
        {m_pToolList, wxAUI_DOCK_LEFT, 0, 0, true},     {m_pNcPgno, wxAUI_DOCK_LEFT, 0, 1, true},
        {m_pBatchPane, wxAUI_DOCK_LEFT, 0, 2, true},    {m_pToolPath, wxAUI_DOCK_LEFT, 0, 3, true},
        {m_pVmPane, wxAUI_DOCK_LEFT, 0, 5, false},      {m_pCoordWatch, wxAUI_DOCK_LEFT, 0, 6, false},
        {m_pWorkRecorder, wxAUI_DOCK_RIGHT, 0, 0, false}, {m_pMdbgStack, wxAUI_DOCK_BOTTOM, 1, 0, false},
        {m_pMdbgLocal, wxAUI_DOCK_BOTTOM, 1, 1, false}, {m_mdbgVars[0], wxAUI_DOCK_BOTTOM, 1, 2, false},
        {m_mdbgVars[1], wxAUI_DOCK_BOTTOM, 1, 3, false}, {m_mdbgWatches[0], wxAUI_DOCK_BOTTOM, 1, 4, false},
        {m_mdbgWatches[1], wxAUI_DOCK_BOTTOM, 1, 5, false},
    };
    // Position 4 was left free in the table, between the tool path at 3 and the machine model at
    // 5. Every existing NC pane gets it, but only channel 0 is shown; channels without a pane are
    // passed over.
    if (m_pNcStatManager) {
        for (int channel = 0; channel < CNcStatManager::kPaneCount; ++channel)
            if (CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel))
                places.push_back({pane, wxAUI_DOCK_LEFT, 0, 4, channel == 0});
    }
    // Painting is held back until the method returns, so the user does not see the panes vanish
    // and come back one by one.
    wxWindowUpdateLocker lock(this);
    // Every pane but the views and the tool bars is hidden first; the table shows those it names.
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (std::size_t i = 0; i < panes.GetCount(); ++i)
        if (!panes[i].IsToolbar() && panes[i].dock_direction != wxAUI_DOCK_CENTER) panes[i].Hide();
    for (const Place& place : places) {
        if (place.pane == nullptr) continue;
        wxAuiPaneInfo& info = m_manager.GetPane(place.pane);
        // For a window it does not manage, GetPane returns a shared empty entry. Writing a place
        // into that entry would spoil it for later lookups, hence the test.
        if (!info.IsOk()) continue;
        // Dock brings a floating pane back into the frame, and Layer(0) undoes a layer it gained
        // by being dragged. The visibility set here overrides the hiding above.
        info.Dock().Direction(place.direction).Layer(0).Row(place.row).Position(place.position).Show(place.shown);
    }
    // One Update after the loop applies all the places together.
    m_manager.Update();
}

// Hidden and floating panes are listed too, by the dock place they remember; only tool bars and
// centre panes are left out.
std::vector<wxString> CMainFrameWnd::DockedPaneNames() const {
    struct Place {
        int direction, layer, row, position;
        std::size_t index;
        wxString name;
    };
    // Sides in the order the panes are docked: bottom, left, right, top; then layer, row, position.
    const auto sideRank = [](int direction) {
        // Top shares the last rank with any other direction that is not named.
        switch (direction) {
        case wxAUI_DOCK_BOTTOM: return 0;
        case wxAUI_DOCK_LEFT: return 1;
        case wxAUI_DOCK_RIGHT: return 2;
        default: return 3;
        }
    };
    std::vector<Place> places;
    // The cast is needed to call GetAllPanes from a const method; the array is only read.
    const wxAuiPaneInfoArray& panes = const_cast<wxAuiManager&>(m_manager).GetAllPanes();
    for (std::size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& info = panes.Item(i);
        if (info.IsToolbar() || info.dock_direction == wxAUI_DOCK_CENTER) continue;
        places.push_back({sideRank(info.dock_direction), info.dock_layer, info.dock_row, info.dock_pos, i, info.name});
    }
    // The keys are compared from left to right. With the places from DockPanes the file view
    // (bottom, row 0, position 0) precedes the message pane (position 1) although it was added
    // after it, the call stack (bottom, row 1) follows, and only then come the left panes. The
    // array index as last key settles equal places, such as two panes both at position 2.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.direction, a.layer, a.row, a.position, a.index) <
               std::tie(b.direction, b.layer, b.row, b.position, b.index);
    });
    std::vector<wxString> names;
    for (const Place& place : places)
        names.push_back(place.name);
    return names;
}

void CMainFrameWnd::RefreshMessages() {
    m_frame.RefreshMessagePane();
}

IQxMessageDlgView* CMainFrameWnd::MessageDialogView() {
    // The view is made on first demand and kept, so later calls return the same object. The
    // decimals handed over below are those in force at that first call.
    if (!m_pMessageDlgView) {
        auto view = std::make_unique<CQxMessageDlgWxView>([this] { return static_cast<wxWindow*>(this); });
        // The detail button of a collision message opens the kernel's collision detail.
        static NcColDetailCalls colDetailCalls;
        // The view gets a pointer to the static object, which outlives it. The two functions let
        // the detail show the frame's message dialog and redraw the views without knowing this
        // window.
        view->SetColDetail(&colDetailCalls, GetSettingsPageEnv().decimals,
                           {[this] { m_frame.ShowMessageDialog(); }, [this] { RedrawViews(); }});
        m_pMessageDlgView = std::move(view);
    }
    return m_pMessageDlgView.get();
}

void CMainFrameWnd::RefreshMessagePane() {
    if (m_pMessage) m_pMessage->RefreshMessages();
}

void CMainFrameWnd::RefreshPickPane() {
    // A hidden pane is not filled, which saves reading the pick for nothing. OnPaneCommand calls
    // ShowPick itself when it shows the pane, so the missed content is made up then.
    if (m_pPick && m_manager.GetPane(m_pPick).IsShown()) {
        m_pPick->ShowPick();
        // The flags come from the pane's model, so they must be read after ShowPick has brought it
        // up to date.
        m_frame.SetPickedObjectFlags(m_pPick->Model().PickedKindFlags());
    }
}

void CMainFrameWnd::RefreshDataPanes() {
    // The work list may have changed with the data.
    RefreshWorkIdCombos();
    if (m_pToolList) {
        // The permission is renewed before the tree is filled, because the machine model may have
        // changed together with the data.
        m_pToolList->SetMountAllowed(m_frame.MachineModelLoaded() ? 1 : 0);
        m_pToolList->FillTree(-1);
    }
    if (m_pNcStatManager) {
        // Every channel root is rebuilt: a machine with fewer channels drops the roots it lacks.
        if (CNcPgnoTreeCtrl* tree = m_pNcStatManager->GetPgnoTree()) tree->Fill(-1);
        m_pNcStatManager->UpdateAllLabels();
        m_pNcStatManager->RefreshStatLists(false);
    }
    // The file view is the last step, so leaving here skips nothing else. The test has to precede
    // the update locker, which needs a real window.
    if (m_pFileView == nullptr) return;
    wxWindowUpdateLocker freeze(m_pFileView);
    m_pFileView->RebuildAll();
}

void CMainFrameWnd::RepaintNcPanes() {
    if (!m_pNcStatManager) return;
    m_pNcStatManager->RefreshStatLists(false);
    // While a job runs the panes follow the executed line; afterwards they read their programs again.
    if (m_frame.Job() != nullptr) {
        // A pane suspended for a load (the project job's machine) paints nothing until it reads again.
        for (int channel = 0; channel < CNcStatManager::kPaneCount; ++channel)
            if (CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel)) {
                // Only a document that is present but not ready is read again. A pane without a
                // document goes to ShowExecLine like a ready one.
                if (pane->GetDoc() && !pane->GetDoc()->IsReadyToDraw())
                    pane->RefreshAllDocs();
                else
                    pane->ShowExecLine();
            }
    } else {
        m_pNcStatManager->RefreshPanes(-1);
    }
}

// The argument names one channel, not the start of a range: 1 suspends channel 1 alone, and -1
// suspends all. RepaintNcPanes later has the suspended panes read their programs again.
void CMainFrameWnd::SuspendNcPanes(int first) {
    if (!m_pNcStatManager) return;
    for (int channel = 0; channel < CNcStatManager::kPaneCount; ++channel)
        if (first == -1 || first == channel)
            if (CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel)) pane->SuspendAllDocs();
}

// The return value says whether the files could be handed to a pane, while the outcome of opening
// them is in status. On false, status is left untouched.
bool CMainFrameWnd::OpenNcFiles(int channel, const std::vector<std::wstring>& paths, long& status) {
    if (!m_pNcStatManager || channel < 0 || channel >= CNcStatManager::kPaneCount) return false;
    const int id = CNcStatManager::kFirstPaneId + channel;
    if (m_pNcStatManager->GetPane(channel) == nullptr) {
        // A channel's pane is made the first time files are opened in it. It has to exist before
        // it can be docked, and if creation fails nothing is docked.
        if (!m_pNcStatManager->CreatePane(id)) return false;
        m_pNcStatManager->DockPane(id);
        m_pNcStatManager->EnablePaneDocking(id);
    }
    // The pane is fetched again because it may have been created only a moment ago.
    status = m_pNcStatManager->GetPane(channel)->OpenFiles(CNcStatWnd::kReplace, paths);
    return true;
}

void CMainFrameWnd::OpenNcCodeList() {
    if ((m_frame.RunFlags() & RunBit::kSingleStep) != 0) return;
    // There is at most one code list; a second request brings the open one to the front.
    if (m_pNcCodeList != nullptr) {
        m_pNcCodeList->Raise();
        return;
    }
    // The kernel writes the path into this buffer of 1024 characters. The string would keep that
    // length, so it is cut at the first zero: a path of 20 characters leaves a string of 20.
    std::wstring machine(1024, L'\0');
    guiGetMchPathName(machine.data());
    machine.resize(std::wcslen(machine.c_str()));
    const std::wstring face = m_pNcStatManager ? NcEditorFontFace(m_pNcStatManager->GetSettings(), GetSettingsPageEnv().uiLanguage) : L"Terminal";
    // The closing function clears the member, so that the next request builds a new window and
    // does not raise one that has gone.
    m_pNcCodeList = new CNcCodeList(this, machine, face, [this] {
        m_pNcCodeList = nullptr;
        RedrawViews();
    });
    m_pNcCodeList->Show();
}

void CMainFrameWnd::OpenMacroRecorder() {
    if (m_pMdbgRecorder != nullptr) {
        m_pMdbgRecorder->Raise();
        return;
    }
    MdbgRecorderEnv env;
    env.userDataFolder = m_frame.UserDataFolder();
    // As with the code list, closing clears the member, and a later call can open a fresh
    // recorder.
    env.closed = [this] {
        m_pMdbgRecorder = nullptr;
        RedrawViews();
    };
    m_pMdbgRecorder = new CMdbgRecorder(this, std::move(env));
    if (m_pMdbgRecorder->Create()) {
        m_pMdbgRecorder->Show();
    } else {
        // The window object exists even though Create failed, so it is disposed of through
        // Destroy. Clearing the member lets the next call try again and keeps it from raising a
        // dead window.
        m_pMdbgRecorder->Destroy();
        m_pMdbgRecorder = nullptr;
    }
}

void CMainFrameWnd::CloseNcCodeList() {
    // The member is not cleared here; that is left to the closing function passed in
    // OpenNcCodeList.
    if (m_pNcCodeList != nullptr) m_pNcCodeList->CloseModeless();
}

// True means the command is used up. The tests run from particular ids to general ones, and their
// order decides who gets an id that several would accept.
bool CMainFrameWnd::OnPaneCommand(int id) {
    if (id == kCmdNcCodeList) {
        OpenNcCodeList();
        return true;
    }
    if (id == kCmdDefaultPaneLayout) {
        // The command counts as handled even when the single-step bit forbids the reset, so it is
        // not offered to anyone else.
        if ((m_frame.RunFlags() & RunBit::kSingleStep) == 0) RestoreDefaultPaneLayout();
        return true;
    }
    // The code list belongs to the machine: it closes before another project or machine is opened.
    if (id == 32804 || id == 32807) CloseNcCodeList();
    // Closing the code list does not use up its two commands; they go on through the tests below.
    // Without an NC pane manager the rest is declined.
    if (!m_pNcStatManager) return false;
    // A channel's pane has the id kFirstPaneId + channel, so channel 2 answers to kFirstPaneId +
    // 2. ShowPane takes the id, not the channel.
    if (id >= CNcStatManager::kFirstPaneId && id < CNcStatManager::kFirstPaneId + CNcStatManager::kPaneCount) {
        m_pNcStatManager->ShowPane(id);
        return true;
    }
    if (m_pNcPgno && (id == kCmdPgnoFirst || id == kCmdPgnoSecond)) return m_pNcPgno->OnCommand(id);
    // The group buttons repeat their group's last pane command.
    if (id == kCmdPaneGroup) return OnPaneCommand(m_nPaneGroupLast);
    if (id == kCmdMotionReplay) {
        OpenMotionReplay();
        return true;
    }
    // The machine-model commands of the frame's menu reach the pane while no simulation runs.
    if (m_pVmPane && IsForwardedVmCommand(id)) {
        if ((m_frame.RunFlags() & RunBit::kSingleStep) != 0) return true;
        // The command runs once the present event has been dealt with. The pane is tested again
        // inside, because it may have been destroyed in the meantime.
        CallAfter([this, id] {
            if (m_pVmPane) m_pVmPane->OnCommand(id);
        });
        return true;
    }
    // The pane's own tool-bar commands.
    if (m_pVmPane && m_pVmPane->OnCommand(id)) return true;
    // The button stands for the last macro pane shown, remembered further down, and runs through
    // this method again with that id.
    if (id == kCmdMacroPaneGroup) return OnPaneCommand(m_nMacroPaneGroupLast);
    // A pane's own id is the command that shows it (and gives it the focus); nothing while a step runs.
    wxAuiPaneInfo& info = m_manager.GetPane(PaneName(id));
    // An id that names no pane yields an entry that is not OK and falls through to the NC manager.
    // Tool bars are entries of the same manager and are excluded.
    if (id != 0 && info.IsOk() && !info.IsToolbar() && info.window != nullptr) {
        if ((m_frame.RunFlags() & RunBit::kSingleStep) != 0) return true;
        // The macro panes and the other panes remember their last command separately, so each
        // group button repeats one from its own group.
        const bool macro = std::any_of(std::begin(kMacroPaneIds), std::end(kMacroPaneIds), [id](int m) { return m == id; });
        (macro ? m_nMacroPaneGroupLast : m_nPaneGroupLast) = id;
        info.Show(true);
        m_manager.Update();
        // The pick pane is not refreshed while hidden, so it has to be filled now that it is
        // visible.
        if (info.window == m_pPick) m_pPick->ShowPick();
        if (info.window == m_pToolPath) m_pToolPath->SyncPostureChecks(-1);
        info.window->SetFocus();
        return true;
    }
    // Whatever nobody claimed is offered to the NC pane manager, whose answer becomes the result.
    return m_pNcStatManager->OnCmdMsg(id);
}

// True stops the message here, while false lets it go on to the frame. Some cases do their work
// and still return false for that reason.
bool CMainFrameWnd::OnPaneMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    // The tool-list pane posts the tool-list setting command to the window.
    if (message == ShellMessage::kCommand && wparam == static_cast<std::uintptr_t>(kCmdToolSetting)) {
        OnCommand(kCmdToolSetting);
        return true;
    }
    // A marker message with another wparam, or without the NC pane manager, matches nothing in
    // this method and ends as not handled.
    if (message == kMsgPgnoMarker && wparam == 1 && m_pNcStatManager) {
        m_pNcStatManager->ShowSourceOf(static_cast<unsigned>(lparam));
        return true;
    }
    if (message == kMsgBreakBlock) {
        // The break block of continuous execution, for the channel of the pane in wparam.
        CNcDataManager::GetInstance().SetBreakPointIBN(static_cast<long>(wparam), static_cast<long>(lparam));
        return true;
    }
    if (message == kMsgReloadWatch) {
        for (CMdbgWatchWnd* watch : m_mdbgWatches)
            if (watch && watch->GetListKind() == static_cast<int>(wparam)) watch->ReloadList();
        return true;
    }
    if (message == kMsgNcCodeList) {
        OpenNcCodeList();
        return true;
    }
    if (message == kMsgRefreshViewCombos) {
        RefreshUserViewCombos();
        return true;
    }
    switch (message) {
    case kMsgToolPathRapidShown:
        // The tool-path pane's rapid-path item is the active view's display bit 0x20.
        if (wparam == 2)
            if (CChildFrame* active = ActiveView())
                if (CSimstudioView* view = active->GetView()) view->SetDisplayBits(0x20, lparam != 0);
        // The message is used up even if wparam is not 2 or no view is active; then no display bit
        // changes.
        return true;
    case kMsgViewActivated: {
        const long view = static_cast<long>(wparam);
        // The posture checks are brought up to date only when another view becomes active.
        // Activating the same view again costs nothing.
        if (view != m_nToolPathView && m_pToolPath) m_pToolPath->SyncPostureChecks(view);
        m_nToolPathView = view;
        // The frame sees the activation too.
        return false;
    }
    case JobMessage::kRunBodyDone:
        // The finished run is followed by new contents for the tool-path pane and the cut graph.
        // The message is then passed on.
        if (m_pToolPath) m_pToolPath->Refill();
        RefreshCutGraph(false);
        return false;
    default:
        break;
    }
    // The print messages below all need the NC pane manager, so its absence is settled once here.
    if (!m_pNcStatManager) return false;
    switch (message) {
    case kMsgNcPrint: m_pNcStatManager->PrintPane(static_cast<int>(lparam)); return true;
    case kMsgNcPrintPreview: m_pNcStatManager->PreviewPane(static_cast<int>(lparam)); return true;
    case kMsgNcPreviewPlacement: m_pNcStatManager->OnPreviewPlacement(wparam, lparam); return true;
    default: return false;
    }
}

void CMainFrameWnd::SyncPostureChecks() {
    if (m_pToolPath) m_pToolPath->SyncPostureChecks(-1);
}

void CMainFrameWnd::RefreshToolPathPane() {
    if (m_pToolPath) m_pToolPath->Rebuild();
}

void CMainFrameWnd::DestroyPanes() {
    // The outside registrations go first. They lead to this window and its host, and a call
    // arriving during the teardown must no longer find them.
    SetNcEditorFrame(nullptr);
    // The definition dialogs' services name this window.
    SetToolDialogOpener(nullptr);
    SetShapeSelectionOpener(nullptr);
    SetQxWorkPosSelect(nullptr);
    SetQxCoordSelect(nullptr);
    SetToolDialogLaunch(nullptr, nullptr);
    SetToolTurnLaunch(nullptr);
    SetToolHolderLaunch(nullptr);
    SetHolderSelector(nullptr);
    // The NC panes leave through their manager, before the docking manager lets go of the frame.
    m_pNcStatManager.reset();
    // The frame gives up its pointers before the loop below deletes the panes they refer to.
    for (int kind = 0; kind < kMacroPaneCount; ++kind)
        m_frame.SetMacroPane(kind, nullptr);
    for (wxWindow* pane : std::initializer_list<wxWindow*>{m_pMessage, m_pFileView, m_pToolList, m_pNcPgno, m_pBatchPane,
                                                          m_pWorkRecorder, m_pToolPath, m_pVmPane, m_pCoordWatch, m_pMdbgLocal,
                                                          m_mdbgVars[0], m_mdbgVars[1], m_mdbgWatches[0],
                                                          m_mdbgWatches[1]}) {
        if (pane == nullptr) continue;
        // The pane is detached before it is deleted, or the docking manager would keep an entry
        // for a window that no longer exists.
        m_manager.DetachPane(pane);
        delete pane;
    }
    // Clearing the members makes the null tests in the other methods effective after the teardown,
    // and a second call would find nothing to delete among them.
    m_pMessage = nullptr;
    m_pFileView = nullptr;
    m_pToolList = nullptr;
    m_pNcPgno = nullptr;
    m_pBatchPane = nullptr;
    m_pWorkRecorder = nullptr;
    m_pToolPath = nullptr;
    m_pVmPane = nullptr;
    m_pCoordWatch = nullptr;
    m_pMdbgLocal = nullptr;
    m_mdbgVars = {};
    m_mdbgWatches = {};
}

// ---------------------------------------------------------------- the batch and work-recorder panes

void CMainFrameWnd::ShowPane(wxWindow* pane) {
    if (pane == nullptr) return;
    wxAuiPaneInfo& info = m_manager.GetPane(pane);
    // A window the docking manager does not know is left alone.
    if (!info.IsOk()) return;
    info.Show(true);
    m_manager.Update();
    // The focus is given after Update, when the pane is really in place.
    if (info.IsShown()) pane->SetFocus();
}

void CMainFrameWnd::RefreshBatchPane(const CQxBatch* runner) {
    if (m_pBatchPane) m_pBatchPane->SetBatch(runner);
}

void CMainFrameWnd::EnsureBatchRowVisible(long row) {
    if (m_pBatchPane) m_pBatchPane->EnsureVisible(row);
}

void CMainFrameWnd::ShowBatchPane() {
    ShowPane(m_pBatchPane);
}

long CMainFrameWnd::RefreshWorkRecorderPane() {
    // Without a pane the result is -1, as in the two methods that follow, so callers must not take
    // it for a row or a count.
    return m_pWorkRecorder ? m_pWorkRecorder->Refresh() : -1;
}

long CMainFrameWnd::WorkRecorderSelectedRow() const {
    return m_pWorkRecorder ? m_pWorkRecorder->SelectedRow() : -1;
}

long CMainFrameWnd::LoadWorkRecord(long index, int flags) {
    return m_pWorkRecorder ? m_pWorkRecorder->LoadRecord(index, flags) : -1;
}

void CMainFrameWnd::ShowWorkRecorderPane() {
    ShowPane(m_pWorkRecorder);
}

void CMainFrameWnd::MachineModelLoaded(bool loaded) {
    if (!m_pVmPane) return;
    // The state is set before the tree is rebuilt, so the tree is built for the right state. The
    // axis list is filled only when there is a model to take axes from.
    m_pVmPane->SetModelLoaded(loaded);
    m_pVmPane->RebuildTree();
    if (loaded) m_pVmPane->FillAxisCombo();
}

void CMainFrameWnd::RebuildMachineModelPane() {
    if (m_pVmPane) m_pVmPane->RebuildTree();
}

void CMainFrameWnd::RunMachineModelErrorDialog() {
    // A batch file runs on without anyone to answer a dialog: its log has the kernel's messages.
    if (m_frame.BatchWord() != 0) return;
    // The dialog uses the same kernel calls as the pane. It is modal, so this method returns only
    // after it has been closed.
    CVmErrCheck dialog(this, VmKernel(), CVmErrCheck::kAlarmColour, CVmErrCheck::kWarningColour);
    dialog.DoModal(VmErrCheckModel::kShowKernelList);
}

void CMainFrameWnd::SelectMachineModelComponent(long id) {
    if (!m_pVmPane) return;
    // The component is selected first, so that the properties refreshed next are those of the new
    // selection.
    m_pVmPane->SelectComponent(id);
    m_pVmPane->RefreshProperties();
}

bool CMainFrameWnd::BrowseForFolder(std::uint32_t titleId, const std::wstring& start, std::wstring& chosen) {
    std::wstring folder = start;
    // The copy is changed, not the caller's string: C:\work\nc becomes C:/work/nc.
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    wxDirDialog dialog(this, PaneText(titleId), wxString(folder), wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() != wxID_OK) return false;
    // The result is written only after OK, so cancelling leaves the caller's value as it was. An
    // empty path also counts as no choice.
    chosen = dialog.GetPath().ToStdWstring();
    return !chosen.empty();
}

void CMainFrameWnd::OpenFolderInShell(const std::wstring& folder) {
    std::wstring path = folder;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    wxLaunchDefaultApplication(wxString(path));
}

int CMainFrameWnd::AskQuestion(std::uint32_t stringId, int buttons) {
    // Any button value other than the two tested below gives a plain Yes/No box. No is
    // preselected, so pressing Enter by habit does not agree.
    long style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
    if (buttons == ShellBox::kYesNoCancel) style |= wxCANCEL;
    // The style is replaced and not extended, because the OK/Cancel box must not keep the Yes and
    // No buttons.
    if (buttons == ShellBox::kOkCancel) style = wxOK | wxCANCEL | wxICON_QUESTION;
    wxMessageDialog dialog(this, PaneText(stringId), "simstudio", style);
    switch (dialog.ShowModal()) {
    case wxID_OK: return ShellBox::kAnswerOk;
    case wxID_YES: return ShellBox::kAnswerYes;
    case wxID_NO: return ShellBox::kAnswerNo;
    // Cancel and any result not named above are reported as a cancel.
    default: return ShellBox::kAnswerCancel;
    }
}
