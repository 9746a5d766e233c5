/*
 * Keeps one slot per channel for the NC panes and routes commands, searches and source jumps to
 * them. Command ids and channel numbers are turned into a slot index after a range check; an empty
 * slot means the pane was not made yet or its window is gone. ShowPane is the usual way in: it
 * creates, docks and then enables docking, in that order. The find dialog's callbacks leave the
 * search text here, where the panes read it back. Store lookups run under CNcStoreLock, released
 * before a pane is shown.
 */
#include "simstudio/nceditor/wx/NcStatManager.h"

#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/NcSourceQuery.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/nceditor/wx/NcFindReplace.h"
#include "simstudio/nceditor/wx/NcFrame.h"
#include "simstudio/nceditor/wx/NcPrintFrame.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/settings/EnvValues.h"

#include "nckernel/NcDataManager.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/aui/framemanager.h>

#include <algorithm>
#include <climits>

namespace {
constexpr unsigned kPaneCaptionString = 20598;
}

// m_pSettings borrows from m_pOwnSettings, which works because the class declares the owning
// member first; swapping the two declarations would read the pointer before it is set.
CNcStatManager::CNcStatManager(wxWindow* mainFrame, wxAuiManager* dock)
    : m_pMainFrame(mainFrame), m_pDock(dock), m_pOwnSettings(std::make_unique<EnvValues>(NcEditorDefaultSettings())),
      m_pSettings(m_pOwnSettings.get()) {}

CNcStatManager::~CNcStatManager() {
    // The dialog reports back to the manager while it goes: it must go first.
    if (m_pFindDialog) m_pFindDialog->Destroy();
    if (m_pPreviewFrame) {
        // The handler captures this manager, and a destroyed top-level window may be deleted later
        // by the toolkit. Clearing it first keeps the frame from calling into a manager that is
        // gone.
        m_pPreviewFrame->SetClosedHandler(nullptr);
        m_pPreviewFrame->Destroy();
        m_pPreviewFrame = nullptr;
    }
    for (CNcStatWndWx*& pane : m_panes) {
        if (!pane) continue;
        // The docking manager keeps plain window pointers, so the pane is detached before it is
        // deleted.
        if (m_pDock && IsDocked(pane)) m_pDock->DetachPane(pane);
        delete pane;
        pane = nullptr;
    }
}

// Makes the window only; docking is left to DockPane. Success also covers a pane that was there
// already, so callers may repeat the call. Example: id 32775 is channel 2, and its caption ends in
// " 3".
bool CNcStatManager::CreatePane(int id) {
    if (!IsPaneId(id) || !m_pMainFrame) return false;
    const int channel = ChannelOf(id);
    if (m_panes[static_cast<size_t>(channel)]) return true;
    wxString caption(platform::WideFromUtf8(simstudiores::LoadString(kPaneCaptionString)));
    caption << wxString::Format(" %d", channel + 1);
    auto* pane = new CNcStatWndWx(*this);
    if (!pane->Create(caption, m_pMainFrame, id, channel)) {
        // A window that exists is destroyed with the object; one that was never made is not.
        if (pane->GetHandle())
            pane->Destroy();
        else
            delete pane;
        return false;
    }
    m_panes[static_cast<size_t>(channel)] = pane;
    // A main window that destroys its children before the manager leaves no dangling pane behind.
    pane->Bind(wxEVT_DESTROY, [this, pane, channel](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to their parents, so the slot is emptied only
        // when the pane itself is the sender.
        if (event.GetEventObject() == pane) m_panes[static_cast<size_t>(channel)] = nullptr;
        event.Skip();
    });
    return true;
}

void CNcStatManager::ShowPane(int id) {
    if (!IsPaneId(id)) return;
    CNcStatWndWx* pane = m_panes[static_cast<size_t>(ChannelOf(id))];
    if (!pane) {
        if (!CreatePane(id)) return;
        // EnablePaneDocking does nothing until the docking manager holds the pane, so DockPane
        // comes first. Without a docking manager both calls return at once and the pane stays a
        // plain child window.
        DockPane(id);
        EnablePaneDocking(id);
        return;
    }
    if (m_pDock && IsDocked(pane)) {
        // The docking manager decides the visibility of the panes it holds and applies changes on
        // Update; a direct Show would be undone by its next layout.
        m_pDock->GetPane(pane).Show();
        m_pDock->Update();
    } else {
        pane->Show();
    }
    if (pane->IsShownOnScreen()) pane->SetFocus();
}

void CNcStatManager::EnablePaneDocking(int id) {
    CNcStatWndWx* pane = IsPaneId(id) ? m_panes[static_cast<size_t>(ChannelOf(id))] : nullptr;
    if (!pane || !m_pDock || !IsDocked(pane)) return;
    m_pDock->GetPane(pane).Dockable(true).Floatable(true);
}

void CNcStatManager::DockPane(int id, int dockSide) {
    CNcStatWndWx* pane = IsPaneId(id) ? m_panes[static_cast<size_t>(ChannelOf(id))] : nullptr;
    if (!pane || !m_pDock || IsDocked(pane)) return;
    wxAuiPaneInfo info;
    // The docking manager finds panes by name as well as by window, so the channel number keeps
    // the names distinct: NcPane0 to NcPane4.
    info.Name(wxString::Format("NcPane%d", pane->GetChannel()))
        .Caption(pane->GetCaption())
        .Direction(dockSide < 0 ? wxAUI_DOCK_LEFT : dockSide)
        .BestSize(200, 200)
        .CloseButton(true)
        .Gripper(m_bGripper)
        .Resizable(true);
    m_pDock->AddPane(pane, info);
    m_pDock->Update();
}

void CNcStatManager::DockPanes(wxAuiManager& dock) {
    m_pDock = &dock;
    for (int channel = 0; channel < kPaneCount; ++channel) {
        if (!m_panes[static_cast<size_t>(channel)]) continue;
        DockPane(kFirstPaneId + channel);
        EnablePaneDocking(kFirstPaneId + channel);
    }
}

bool CNcStatManager::IsDocked(const CNcStatWndWx* pane) const {
    // GetPane answers an unknown window with an invalid entry rather than an error, which IsOk
    // detects. A floating pane counts as docked here, since the manager still holds it.
    return m_pDock && m_pDock->GetPane(const_cast<CNcStatWndWx*>(pane)).IsOk();
}

// The command goes to the view of file 0, the one file a pane shows. With no pane in the active
// slot the result is false, so the caller can offer the command elsewhere.
bool CNcStatManager::OnCmdMsg(int id) {
    CNcStatWndWx* pane = GetPane(m_nActivePane);
    CNcView* view = pane ? pane->GetFileView(0) : nullptr;
    return view && view->OnCommand(id);
}

void CNcStatManager::RefreshPanes(int channel) {
    if (channel != -1 && (channel < 0 || channel >= kPaneCount)) return;
    for (int i = 0; i < kPaneCount; ++i)
        if ((channel == -1 || channel == i) && m_panes[static_cast<size_t>(i)])
            m_panes[static_cast<size_t>(i)]->RefreshAllDocs();
}

void CNcStatManager::UpdateAllLabels() {
    for (CNcStatWndWx* pane : m_panes)
        if (pane) pane->UpdateLabels();
}

namespace {

// The line of the buffer whose characters in the store start at `chars`; -1 when none does. The
// address, not the text, decides, so two equal lines are never confused.
int64_t LineAt(const CNcBuffer& buffer, const wchar_t* chars) {
    CNcDataManager* store = buffer.GetStore();
    if (!store || !chars) return -1;
    const CNcStoreLock lock;
    const int64_t count = store->GetLineCount(buffer.GetChannel(), buffer.GetFile());
    for (int64_t line = 0; line < count; ++line) {
        long length = 0;
        if (store->GetLineChars(buffer.GetChannel(), buffer.GetFile(), line, length) == chars) return line;
    }
    return -1;
}

// The channel whose first program holds the characters at `chars`; -1 when none does.
long ChannelHolding(const wchar_t* chars) {
    const CNcStoreLock lock;
    CNcDataManager& store = CNcDataManager::GetInstance();
    for (long channel = 0; channel < CNcDataManager::kChannelCount; ++channel) {
        const int64_t count = store.GetLineCount(channel, 0);
        for (int64_t line = 0; line < count; ++line) {
            long length = 0;
            if (store.GetLineChars(channel, 0, line, length) == chars) return channel;
        }
    }
    return -1;
}

} // namespace

// Bits 0x4 and 0x8 win over the lower ones: that branch returns even when no marker is found.
// Example: 0x14 follows the marker and highlights the tool path, while 0x11 takes the block query
// with the highlight.
void CNcStatManager::ShowSourceOf(unsigned flags) {
    const bool toolPath = (flags & 0x10u) != 0;
    if (flags & 0xCu) {
        long channel = -1;
        long file = 0;
        long long line = -1;
        bool marked = false;
        {
            // The lock ends with this block because ShowPane may create a pane, whose load can
            // open a message dialog; holding the store through that would block a running job.
            const CNcStoreLock lock;
            marked = CNcDataManager::GetInstance().GetMarkerPrgName(channel, file, line);
        }
        if (!marked) return;
        if (channel < 0 || channel >= kPaneCount) return;
        ShowPane(kFirstPaneId + static_cast<int>(channel));
        if (CNcStatWndWx* pane = GetPane(static_cast<int>(channel)))
            pane->GoToLine(static_cast<int>(file), line, true, toolPath);
        return;
    }
    // The source's block: the kernel hands out where its text lies in the store, and the store's
    // programs tell which channel that is.
    const NcSourceQuery query = NcSourceQueryOf(flags);
    if (!query) return;
    long detail = 0;
    const wchar_t* chars = query(&detail);
    if (!chars) return;
    // The pointer serves only as an identity from here on: ChannelHolding and LineAt each take the
    // lock anew and compare addresses without reading the text.
    ShowLineOf(ChannelHolding(chars), chars, toolPath);
}

void CNcStatManager::ShowLineOf(long channel, const wchar_t* chars, bool toolPath) {
    // Also catches the -1 that ChannelHolding returns when no program holds the characters.
    if (channel < 0 || channel >= kPaneCount) return;
    // A pane made only now has no buffer yet: it shows, and the view stays where it is.
    CNcStatWndWx* pane = GetPane(static_cast<int>(channel));
    const CNcBuffer* buffer = pane ? pane->GetActiveBuffer() : nullptr;
    const int64_t line = buffer ? LineAt(*buffer, chars) : -1;
    ShowPane(kFirstPaneId + static_cast<int>(channel));
    // Looked up again, since ShowPane may just have filled the slot or failed to.
    if ((pane = GetPane(static_cast<int>(channel))) && pane->GetHandle())
        pane->GoToLine(0, line, true, toolPath);
}

CNcStatWndWx* CNcStatManager::GetPane(int channel) const {
    return channel >= 0 && channel < kPaneCount ? m_panes[static_cast<size_t>(channel)] : nullptr;
}

void CNcStatManager::SetActivePane(int channel) {
    // Ignoring other values keeps m_nActivePane a valid slot index, though the slot itself may be
    // empty.
    if (channel >= 0 && channel < kPaneCount) m_nActivePane = channel;
}

void CNcStatManager::SetFindText(const std::wstring& text) { m_findText = text.substr(0, 128); }

void CNcStatManager::SetSettings(EnvValues* settings) {
    // Null goes back to the own defaults, so m_pSettings is never null and GetSettings can
    // dereference it.
    m_pSettings = settings ? settings : m_pOwnSettings.get();
}

bool CNcStatManager::ShowFindDialog(const std::wstring& text) {
    if (!text.empty()) SetFindText(text);
    if (m_pFindDialog) m_pFindDialog->Destroy();
    auto* dialog = new CNcFindReplace(*this);
    if (!dialog->Create()) {
        delete dialog;
        return false;
    }
    m_pFindDialog = dialog;
    dialog->SetFindText(m_findText);
    dialog->SetOptionFlags(m_nFindOptions);
    if (m_nFindDialogX < 0 || m_nFindDialogY < 0) {
        CNcStatWndWx* pane = GetPane(m_nActivePane);
        if (pane) {
            const wxRect rect = pane->GetScreenRect();
            // GetRight is the last column inside the pane, so one more puts the dialog just beside
            // it: a pane at x 100 and 200 wide gives 299 + 1 = 300.
            m_nFindDialogX = rect.GetRight() + 1;
            m_nFindDialogY = rect.GetTop();
        } else {
            m_nFindDialogX = m_nFindDialogY = 0;
        }
    }
    dialog->Move(m_nFindDialogX, m_nFindDialogY);
    dialog->Show();
    return true;
}

void CNcStatManager::OnFindDialogSearch(const std::wstring& text, int options, bool findNext) {
    m_nFindOptions = options;
    SetFindText(text);
    if (!findNext) return;
    CNcStatWndWx* pane = GetPane(m_nActivePane);
    if (!pane) return;
    // The pane's finder takes case and word matching from the pane's own copy of the options, so
    // they are set before the command runs. Example: 5 (forward and match case) sends find next, 4
    // sends find previous.
    pane->SetFindOptions(options);
    pane->SetViewsSyncFlag(true);
    OnCmdMsg(options & kFindForward ? kNcCmdFindNext : kNcCmdFindPrev);
}

long CNcStatManager::OnFindDialogMarkAll(const std::wstring& text, int options) {
    m_nFindOptions = options;
    // MarkAll takes its text from the manager, so the text is stored before the call.
    SetFindText(text);
    CNcStatWndWx* pane = GetPane(m_nActivePane);
    if (!pane) return 0;
    pane->SetFindOptions(options);
    return pane->MarkAll();
}

void CNcStatManager::OnFindDialogDestroyed(CNcFindReplace* dialog, int x, int y) {
    m_nFindDialogX = x;
    m_nFindDialogY = y;
    // All panes are reset, not just the active one, because the active pane may have changed while
    // the dialog was open.
    for (CNcStatWndWx* pane : m_panes)
        if (pane) pane->SetViewsSyncFlag(false);
    // The comparison keeps a late notice from an older dialog from clearing the pointer to its
    // successor.
    if (m_pFindDialog == dialog) m_pFindDialog = nullptr;
}

void CNcStatManager::RefreshStatLists(bool clear) {
    for (CNcStatWndWx* pane : m_panes)
        if (pane && pane->GetHandle()) pane->RefreshStatList(clear);
}
