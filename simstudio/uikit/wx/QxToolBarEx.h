// The program's tool bars: text buttons from the tool-bar resources, their layout kept in the settings
// store under the program's own key names. A tool bar inside a dockable pane asks its pane, not the
// main frame, whether its buttons are enabled, and is never listed among the frame's tool bars.
// Include only from files built with the toolkit.
#pragma once

#include <wx/aui/auibar.h>

#include <cstdint>
#include <functional>
#include <vector>

// A bar's key in the settings store: the profile (or `defaultProfile` when none is given), the
// bar's prefix and decimal index, and the extra id in hexadecimal unless it is -1.
wxString QxBarStateKey(const char* defaultProfile, const char* prefix, const wxString& profileName, long index,
                       long extraId);

class CQxToolBarEx : public wxAuiToolBar {
public:
    // Style of the program's bars: text buttons laid out horizontally, with a gripper.
    static constexpr long kDefaultStyle = wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_GRIPPER;

    CQxToolBarEx() = default;
    bool Create(wxWindow* parent, int controlId, long style = kDefaultStyle);
    // The buttons of tool-bar resource `resourceId`: each command a text button labelled with its
    // tip, 0 a separator. False when the resource does not exist (the bar stays empty).
    bool LoadToolBar(std::uint32_t resourceId);
    std::uint32_t ResourceId() const { return m_nResourceId; }
    // The bar's commands in order, 0 for separators (what "Buttons" stores), hidden ones included.
    std::vector<int> ButtonCommands() const;

    // Index of the first button of `command` (hidden ones count), -1 when the bar has none.
    int CommandToIndex(int command) const;
    // Inserts a button (0: a separator) before `index`, at the end for -1 or an index past it.
    void AddButton(int command, int index = -1);
    bool RemoveButton(int index);
    // Removes the first button of `command`, and with `fromResetState` also every entry of it in
    // the reset state, so that a reset does not bring it back. False when the bar has no such button.
    bool RemoveCommand(int command, bool fromResetState = true);
    // The button stops showing but stays in the bar and in its saved state; a separator right after
    // it is hidden too. False when the bar has no such button.
    bool HideButton(int command);
    bool IsButtonHidden(int index) const;
    // The buttons the bar was created with (its reset state), less the removed commands.
    const std::vector<int>& ResetState() const { return m_resetButtons; }
    // Back to the reset state, nothing hidden, then the reset handler (the owner's rules) runs.
    void ResetButtons();
    // Run on every reset; the frame removes, replaces and hides buttons there.
    void SetResetHandler(std::function<void(CQxToolBarEx&)> handler) { m_resetHandler = std::move(handler); }
    // Commands whose button is a control (a slider): on every rebuild the factory makes the control,
    // a child of the bar, for each such button; null keeps the text button.
    using ControlFactory = std::function<wxControl*(CQxToolBarEx& bar, int command)>;
    void SetControlFactory(ControlFactory factory) { m_controlFactory = std::move(factory); }

    // Buttons, then the docking manager's state of the bar, from the settings store
    // (wxConfigBase::Get). Index -1 is the bar's id; extra id -1 gives the short key. 0 when the key
    // or its "Buttons" value is missing: the bar keeps its resource buttons then.
    virtual int LoadState(const wxString& profileName = wxString(), long index = -1, long extraId = -1);
    // Removes the old key first, so buttons the user took away do not come back from an old save.
    virtual int SaveState(const wxString& profileName = wxString(), long index = -1, long extraId = -1);
    virtual int RemoveStateFromRegistry(const wxString& profileName = wxString(), long index = -1,
                                        long extraId = -1);
    // Shown as the docking manager sees it: a floating bar by its frame, a docked one by its state.
    virtual bool IsVisible() const;
    // Whether the main frame lists the bar among its tool bars.
    virtual bool AllowShowOnList() const { return true; }

    // Key of the bar's values in the settings store: "QxToolBar-<index>" with the extra id in
    // hexadecimal appended.
    wxString StateKey(const wxString& profileName, long index, long extraId) const;

protected:
    void SetButtons(const std::vector<int>& commands);

private:
    // Makes the toolkit's tools from the list, leaving out the hidden buttons.
    void Rebuild();
    void WritePaneValues(const wxString& key);
    void ReadPaneValues(const wxString& key, class wxAuiPaneInfo& info);

    std::uint32_t m_nResourceId = 0;
    // Set once the bar's buttons come from SetButtons: the list then holds the hidden buttons too.
    bool m_bOwnList = false;
    std::vector<int> m_commands;
    std::vector<bool> m_hidden;
    std::vector<int> m_resetButtons;
    std::function<void(CQxToolBarEx&)> m_resetHandler;
    ControlFactory m_controlFactory;
};

// The tool bar of a dockable pane: its update queries go to its owner (the pane) unless it routes
// through the frame, and it is not offered in the frame's tool-bar lists.
class CQxDockableToolBar : public CQxToolBarEx {
public:
    bool AllowShowOnList() const override { return false; }
    // The window that answers the bar's update queries and gets its commands; null: the parent.
    void SetOwner(wxWindow* owner) { m_owner = owner; }
    wxWindow* Owner() const { return m_owner ? m_owner : GetParent(); }
    void SetRouteCommandsViaFrame(bool viaFrame) { m_bRouteViaFrame = viaFrame; }
    bool RouteCommandsViaFrame() const { return m_bRouteViaFrame; }
    // Asks the update target (the owner, or the top-level frame when routing through it) for every
    // button's state and applies the answers.
    void UpdateCommandStates();

private:
    wxWindow* m_owner = nullptr;
    bool m_bRouteViaFrame = true;
};
