// The manager of the NC panes: one dockable pane per channel (at most five), created on first use,
// docked by the main window's docking manager, and the state the panes share (the find text and
// options, the active pane that commands go to). Include only from files built with the toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct EnvValues;

class CNcFindReplace;
class CNcPgnoTreeCtrl;
class CNcStatWndWx;
class wxAuiManager;
class wxWindow;
namespace QXNCPRINT {
class CNcPrintFrame;
class INcPrintHost;
} // namespace QXNCPRINT

class CNcStatManager {
public:
    static constexpr int kPaneCount = 5;
    // Pane window id and show command of channel 0; channel n has kFirstPaneId + n.
    static constexpr int kFirstPaneId = 32773;
    // Find options: bit 1 forward, bit 2 whole word, bit 4 match case.
    static constexpr int kFindForward = 1, kFindWholeWord = 2, kFindMatchCase = 4;

    // The panes are children of `mainFrame`; `dock` (the main window's) docks them and may be given
    // later through SetDockManager.
    explicit CNcStatManager(wxWindow* mainFrame, wxAuiManager* dock = nullptr);
    ~CNcStatManager();
    CNcStatManager(const CNcStatManager&) = delete;
    CNcStatManager& operator=(const CNcStatManager&) = delete;

    void SetDockManager(wxAuiManager* dock) { m_pDock = dock; }
    wxAuiManager* GetDockManager() const { return m_pDock; }

    // Creates the pane of command id (kFirstPaneId + channel); false when the id names no channel
    // or the window could not be made. An existing pane is kept.
    bool CreatePane(int id);
    // Creates and docks the pane on first use, else shows and focuses it.
    void ShowPane(int id);
    // Lets the pane dock on every side once the docking manager holds it.
    void EnablePaneDocking(int id);
    // Hands the pane to the docking manager at a side (a wxAuiManagerDock value; left by default)
    // unless it holds it already.
    void DockPane(int id, int dockSide = -1);
    // Docks every created pane that the docking manager does not hold yet, with docking enabled on
    // every side; the main window calls it once its docking manager manages the frame.
    void DockPanes(wxAuiManager& dock);

    // Offers a command to the active pane's view; false when no view took it.
    bool OnCmdMsg(int id);
    // Re-reads the programs: channel n, -1 for all panes, any other value for none.
    void RefreshPanes(int channel);
    // Every pane's statistics list: no rows when clear is set, else the kernel view's rows.
    void RefreshStatLists(bool clear);
    void UpdateAllLabels();
    // Jumps to the NC line behind a source: bits 0x4 and 0x8 the marker the program-number tree
    // set, else bit 0x1 the picked element's block; bit 0x10 also highlights the line's tool path.
    // Other sources change nothing.
    void ShowSourceOf(unsigned flags);

    // The main window's program-number tree, refilled for a channel after each load; may be null.
    void SetPgnoTree(CNcPgnoTreeCtrl* tree) { m_pPgnoTree = tree; }
    CNcPgnoTreeCtrl* GetPgnoTree() const { return m_pPgnoTree; }

    CNcStatWndWx* GetPane(int channel) const;
    int GetActivePane() const { return m_nActivePane; }
    void SetActivePane(int channel);

    const std::wstring& GetFindText() const { return m_findText; }
    // Keeps at most 128 characters, as the find dialog's field does.
    void SetFindText(const std::wstring& text);
    int GetFindOptions() const { return m_nFindOptions; }
    void SetFindOptions(int options) { m_nFindOptions = options; }

    // The NC editor settings the panes and their views follow, kept by the caller; a copy of the
    // defaults until given. Views made before keep the settings they were made with.
    void SetSettings(EnvValues* settings);
    EnvValues& GetSettings() const { return *m_pSettings; }

    // Opens the find dialog with `text` (empty: the last find text), destroying an open one first,
    // and places it where the last one was, else at the active pane's top right corner. False when
    // the dialog could not be made.
    bool ShowFindDialog(const std::wstring& text);
    CNcFindReplace* GetFindDialog() const { return m_pFindDialog; }
    int GetFindDialogX() const { return m_nFindDialogX; }
    int GetFindDialogY() const { return m_nFindDialogY; }
    // What the find dialog asks: keep its text and options; with `findNext` also search from the
    // active pane's caret in the dialog's direction, the found text kept visible.
    void OnFindDialogSearch(const std::wstring& text, int options, bool findNext);
    // Keeps text and options and marks every matching line of the active pane; the line count.
    long OnFindDialogMarkAll(const std::wstring& text, int options);
    // The dialog is going: its position is kept for the next one and no view keeps its selection
    // shown for it.
    void OnFindDialogDestroyed(CNcFindReplace* dialog, int x, int y);

    // Prints the program of a channel's pane; nothing when the pane, its window or its current
    // buffer is missing.
    void PrintPane(int channel);
    // Opens the print preview of a channel's pane, closing an open one first; the frame opens where
    // the last one was, maximised when that one was.
    void PreviewPane(int channel);
    // The preview frame reported its placement as it went (the main window's preview-placement
    // message): kept for the next preview.
    void OnPreviewPlacement(uintptr_t wParam, intptr_t lParam);
    QXNCPRINT::CNcPrintFrame* GetPreviewFrame() const { return m_pPreviewFrame; }
    bool IsPreviewMaximised() const { return m_bPreviewMaximised; }
    // left, top, right, bottom; left and top kDefaultPlace until a preview closed.
    static constexpr int kDefaultPlace = INT32_MIN;
    const std::array<int, 4>& GetPreviewRect() const { return m_previewRect; }
    // The services printing uses (null: the toolkit's over the main window).
    void SetPrintHost(QXNCPRINT::INcPrintHost* host) { m_pPrintHost = host; }

private:
    static int ChannelOf(int id) { return id - kFirstPaneId; }
    static bool IsPaneId(int id) { return id >= kFirstPaneId && id < kFirstPaneId + kPaneCount; }
    bool IsDocked(const CNcStatWndWx* pane) const;
    // Shows the channel's pane at the line of its current buffer whose characters start at `chars`
    // (line -1, the view unmoved, when none does); nothing for a channel outside the panes.
    void ShowLineOf(long channel, const wchar_t* chars, bool toolPath);

    wxWindow* m_pMainFrame;
    wxAuiManager* m_pDock;
    CNcPgnoTreeCtrl* m_pPgnoTree = nullptr;
    bool m_bGripper = true;
    std::array<CNcStatWndWx*, kPaneCount> m_panes{};
    int m_nActivePane = 0;
    std::wstring m_findText;
    int m_nFindOptions = kFindForward;
    std::unique_ptr<EnvValues> m_pOwnSettings;
    EnvValues* m_pSettings;
    CNcFindReplace* m_pFindDialog = nullptr;
    int m_nFindDialogX = -1;
    int m_nFindDialogY = -1;
    QXNCPRINT::CNcPrintFrame* m_pPreviewFrame = nullptr;
    std::array<int, 4> m_previewRect = {kDefaultPlace, kDefaultPlace, 0, 0};
    bool m_bPreviewMaximised = false;
    QXNCPRINT::INcPrintHost* m_pPrintHost = nullptr;
};
