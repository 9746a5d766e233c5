// The program's status bar: panes by indicator id, some of which report a left click to the owner
// window, and its layout kept under the program's own key names. Include only from files built with
// the toolkit.
#pragma once

#include <wx/statusbr.h>

#include <cstdint>
#include <vector>

// A left click on a clickable pane (the window message 3034): the event's id is the pane's id.
constexpr unsigned WM_QXSTATUS_PANECLICK = 0x0BDA;
wxDECLARE_EVENT(EVT_QXSTATUS_PANECLICK, wxCommandEvent);

class CQxStatusBarEx : public wxStatusBar {
public:
    // Pane style: the pane takes the width the others leave.
    static constexpr std::uint32_t SBPS_STRETCH = 0x08000000;
    static constexpr int kStretchIndex = 255;

    struct PaneInfo {
        std::uint32_t id = 0;
        std::uint32_t style = 0;
        int width = 0; // pixels; ignored for a stretching pane
        wxString tip;
    };

    CQxStatusBarEx() = default;
    // Creates the window; the clickable list starts empty. The control id names the bar's state key
    // (the toolkit's window ids stop below it, so the window takes one of its own).
    bool Create(wxWindow* parent, long controlId, long style = wxSTB_DEFAULT_STYLE);
    long ControlId() const { return m_nControlId; }

    // One pane per indicator id, in order, each 60 pixels wide; false for an empty list.
    bool SetIndicators(const std::uint32_t* ids, int count);
    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    // The pane record; index 255 is the first stretching pane (when there are fewer than 255 panes).
    // Null for an index out of range and for a bar without panes.
    PaneInfo* GetPaneInfo(int index);
    // Index of the pane with indicator `id`; -1 when none has it.
    int CommandToIndex(std::uint32_t id) const;
    void SetPaneInfo(int index, std::uint32_t id, std::uint32_t style, int width);
    void SetPaneWidth(int index, int width);
    void SetTipText(int index, const wxString& tip);
    wxString GetTipText(int index) const;
    // Makes a pane clickable (an id already present is not added twice; a bad index does nothing).
    void EnablePaneClick(int index);
    const std::vector<std::uint32_t>& ClickablePanes() const { return m_clickable; }
    // The window that gets the clicks; null: the parent.
    void SetOwner(wxWindow* owner) { m_owner = owner; }
    // What a left button release at `point` (client coordinates) does: the click goes to the owner
    // when it lands on a clickable pane.
    void HandleLeftUp(const wxPoint& point);

    // The docking state of the bar is the frame's: only the key is the bar's own.
    wxString StateKey(const wxString& profileName, long index, long extraId) const;

private:
    void ApplyWidths();
    void OnLeftUp(wxMouseEvent& event);

    std::vector<PaneInfo> m_panes;
    std::vector<std::uint32_t> m_clickable;
    wxWindow* m_owner = nullptr;
    long m_nControlId = 0;
};

// Pane 1 takes the text's width in the bar's font and shows the text at once. True when it was set.
bool SetStatusPaneTextFit(CQxStatusBarEx* bar, const wxString& text);
