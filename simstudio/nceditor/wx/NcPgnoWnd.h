// The program-number pane: per channel the names of the programs its NC text holds, the channel's
// start program marked, a double click jumping to a program's line in the NC pane, and a command
// that chooses the start program. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <array>

class wxImageList;

// Commands and main-window messages of the pane.
enum : int {
    kNcPgnoCmdJump = 33114,
    kNcPgnoCmdToggleStart = 33115,
    kNcMsgPgnoMarker = 11054,
    kNcMsgPgnoStartChosen = 11056,
};

class CNcPgnoTreeCtrl : public CQxTreeCtrlEx {
public:
    // Item data of a program item; a channel root holds its channel.
    static constexpr long kProgramItem = 0x10000;
    // Images: 0 a program, 1 the start program, 5 + channel a channel's root.
    static constexpr int kImageProgram = 0, kImageStart = 1, kImageFirstRoot = 5;
    static constexpr int kChannelSlots = 5;

    explicit CNcPgnoTreeCtrl(wxWindow* parent);
    ~CNcPgnoTreeCtrl() override;

    // Rebuilds the root of a channel (0..4), or of every slot with -1 (the kernel's channels
    // shown); keeps whether a rebuilt root was expanded.
    void Fill(int channel);
    // mode 4 jumps to the program's line, 8 makes it the start program as well; 0, or -1 when the
    // item is no program or the store does not know its name.
    int SetMarker(const wxTreeItemId& item, int mode);
    void ToggleStartProgram(const wxTreeItemId& item);

    wxTreeItemId GetChannelRoot(int channel) const;
    // The item data of the topmost ancestor; -1 without an item.
    int GetItemChannel(const wxTreeItemId& item) const;
    long GetItemValue(const wxTreeItemId& item) const;
    bool IsProgramItem(const wxTreeItemId& item) const { return GetItemValue(item) == kProgramItem; }

private:
    void FillPrograms(int channel, const wxTreeItemId& root);
    void OnDoubleClick(wxMouseEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void ReportChannel();

    std::array<wxTreeItemId, kChannelSlots> m_roots;
    wxImageList* m_pImages = nullptr;
};

class CNcPgnoWnd : public CQxDockablePane {
public:
    CNcPgnoWnd() = default;
    // Creates the pane with its tree filled for the kernel's channels.
    bool Create(const wxString& caption, wxWindow* parent);
    CNcPgnoTreeCtrl* GetTree() const { return m_pTree; }
    // Runs a command of the pane; false when it is none of its own.
    bool OnCommand(int id);

protected:
    // Shows the menu of a program item at `at` (pane coordinates), its commands going to the pane;
    // false when the resource library has no such menu.
    virtual bool ShowProgramMenu(wxPoint at);

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    CNcPgnoTreeCtrl* m_pTree = nullptr;
};
