// The base of the program's dockable panes: an optional tool bar across the top and one, two or three
// client windows stacked below it, split by horizontal bars the user drags. The split ratios are kept
// per pane in the settings store beside the docking manager's own pane state. Include only from
// files built with the toolkit.
#pragma once

#include <wx/panel.h>

class wxAuiManager;
class wxConfigBase;
class wxMouseEvent;
class wxPaintEvent;
class wxSetCursorEvent;
class wxSizeEvent;

class CQxDockablePane : public wxPanel {
public:
    // Layout flags: neither bit is one client.
    static constexpr int kTwoClients = 1;
    static constexpr int kThreeClients = 2;
    // Splitter thickness between two bands.
    static constexpr int kSplitterGap = 4;
    // Marks the track line as gone (erase only).
    static constexpr int kNoTrack = -2147483647 - 1;

    CQxDockablePane();
    ~CQxDockablePane() override;

    // Fixes the layout flags and their default ratios (0.5 for two clients, 0.3 and 0.3 for three),
    // then creates the window.
    bool Create(const wxString& caption, wxWindow* parent, const wxSize& defaultSize, int controlId,
                long style, int layoutFlags);

    // Places the tool bar and the clients in their bands.
    virtual void AdjustLayout();
    // Ratios, then the docking manager's state of this pane, from the settings store (the store in
    // use, wxConfigBase::Get). Index -1 is the pane's id; extra id -1 gives the short key. 0 when
    // the pane's key is missing: nothing changes then.
    virtual int LoadState(const wxString& profileName = wxString(), long index = -1, long extraId = -1);
    virtual int SaveState(const wxString& profileName = wxString(), long index = -1, long extraId = -1);
    // Shown as the docking manager sees it: a floating pane by its frame, a docked one by its state.
    virtual bool IsVisible() const;
    // Stretches the pane to length along one direction; returns the new size (floating) or the
    // change applied (docked), (0, 0) when nothing could be done.
    virtual wxSize StretchPane(int length, bool vertical);
    // The help id of a point of the pane (client coordinates): a tool's id or the pane's id, plus
    // 0x10000; 0 without either.
    long HelpHitTest(const wxPoint& point) const;

    // Children made by the derived pane; call AdjustLayout afterwards.
    void SetToolBar(wxWindow* toolBar) { m_toolBar = toolBar; }
    void SetClients(wxWindow* client1, wxWindow* client2 = nullptr, wxWindow* client3 = nullptr);

    // Which splitter a client y hits: 1, 2 or 0.
    int SplitterHitTest(int y) const;
    // Moves the track line of the splitter being dragged to y (kNoTrack removes it).
    void TrackSplitter(int y);

    int GetLayoutFlags() const { return m_layoutFlags; }
    double GetRatio1() const { return m_ratio1; }
    double GetRatio2() const { return m_ratio2; }
    void SetRatios(double ratio1, double ratio2);
    const wxRect& GetBand(int n) const { return n == 1 ? m_band1 : n == 2 ? m_band2 : m_band3; }
    const wxRect& GetTrackRect() const { return m_trackRect; }
    int GetMinimumBandHeight() const { return m_minBandHeight; }
    int GetToolBarHeight() const { return m_toolBarHeight; }
    bool IsPaneEnabled() const { return m_enabled != 0; }
    void SetPaneEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }

    // Key of the pane's values in the settings store.
    wxString StateKey(const wxString& profileName, long index, long extraId) const;

protected:
    wxWindow* m_toolBar = nullptr;
    wxWindow* m_client1 = nullptr;
    wxWindow* m_client2 = nullptr;
    wxWindow* m_client3 = nullptr;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    int ClampTrack(int y) const;
    wxAuiManager* Manager() const;

    wxRect m_band1, m_band2, m_band3;
    wxRect m_trackRect;
    int m_dragging1 = 0;
    int m_dragging2 = 0;
    double m_ratio1 = 1.0;
    double m_ratio2 = 0.0;
    int m_minBandHeight = 0;
    int m_toolBarHeight = 0;
    int m_splitterSpace = 0;
    int m_layoutFlags = 0;
    int m_enabled = 1;
};
