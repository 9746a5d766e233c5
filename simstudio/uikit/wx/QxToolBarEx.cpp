/*
 * Manages a toolbar as a list of command ids and stores that list and its docking place in the
 * configuration. SetButtons makes the bar's own list the authority, and each change to it goes
 * through Rebuild, which recreates the tools. SaveState and LoadState share one key, built by
 * QxBarStateKey, and write or read the buttons, the manager's pane string and separate pane values
 * under it. LoadToolBar remembers the resource and its buttons, which serve as the reset state and
 * as the fallback for damaged text. A dockable bar also asks a target window for the state of its
 * commands.
 */
#include "simstudio/uikit/wx/QxToolBarEx.h"

#include "simstudio/uikit/QxToolBarsCodec.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/config.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace {

const char* const kButtonsValue = "Buttons";
const char* const kNameValue = "Name";
const char* const kPaneStateValue = "PaneState";

wxString RestorePath(const wxString& old) {
    // An empty path stands for the root; "/" makes the way back to it absolute.
    return old.empty() ? wxString("/") : old;
}

// Command ids from the stored form; false when the text is damaged.
bool ParseButtons(const wxString& text, std::vector<int>& commands) {
    commands.clear();
    // Empty tokens are returned too, so "12,,15" fails at the number check and does not pass as
    // two commands.
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    // Empty text is valid: it is what a bar without buttons stores.
    if (text.empty()) return true;
    while (tokens.HasMoreTokens()) {
        long value = 0;
        // On failure the ids read so far remain in the list, so a caller must not use it.
        if (!tokens.GetNextToken().ToLong(&value) || value < 0 || value > 0xFFFF) return false;
        commands.push_back(static_cast<int>(value));
    }
    return true;
}

// Docking sides as the layout values keep them (left 0x1000, top 0x2000, right 0x4000, bottom 0x8000).
long AlignmentOf(int direction) {
    switch (direction) {
    case wxAUI_DOCK_TOP: return 0x2000;
    case wxAUI_DOCK_RIGHT: return 0x4000;
    case wxAUI_DOCK_BOTTOM: return 0x8000;
    // A direction that is none of the three above is stored as left, the same side DirectionOf
    // falls back to.
    default: return 0x1000;
    }
}

int DirectionOf(long alignment) {
    // Bits are tested in this order, so a value with several sides set takes the first match:
    // 0xA000 gives top.
    if (alignment & 0x2000) return wxAUI_DOCK_TOP;
    if (alignment & 0x4000) return wxAUI_DOCK_RIGHT;
    if (alignment & 0x8000) return wxAUI_DOCK_BOTTOM;
    return wxAUI_DOCK_LEFT;
}

// The id part of a bar key ("...QxToolBar-128" gives "128").
wxString KeySuffix(const wxString& key) {
    // The search runs from the end, so a profile name that contains the same text does not mislead
    // it; 10 is the length of "QxToolBar-".
    const size_t at = key.rfind("QxToolBar-");
    return at == wxString::npos ? key.AfterLast('/') : key.Mid(at + 10);
}

} // namespace

bool CQxToolBarEx::Create(wxWindow* parent, int controlId, long style) {
    return wxAuiToolBar::Create(parent, controlId, wxDefaultPosition, wxDefaultSize, style);
}

void CQxToolBarEx::SetButtons(const std::vector<int>& commands) {
    // From here on ButtonCommands answers from m_commands and no longer from the toolkit's tools.
    m_bOwnList = true;
    m_commands = commands;
    // One flag per command, all cleared: setting a list shows every button in it. The two vectors
    // must keep the same length and order.
    m_hidden.assign(commands.size(), false);
    Rebuild();
}

void CQxToolBarEx::Rebuild() {
    ClearTools();
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        if (m_hidden[i]) continue;
        const int command = m_commands[i];
        // Command 0 marks a separator throughout this class and in the stored text.
        if (command == 0) {
            AddSeparator();
            continue;
        }
        std::string tip = simstudiores::CommandTip(static_cast<std::uint32_t>(command));
        // A command without a tip is labelled with its number, so 32771 reads "32771".
        if (tip.empty()) tip = std::to_string(command);
        const wxString label = wxString::FromUTF8(tip);
        if (m_controlFactory)
            if (wxControl* control = m_controlFactory(*this, command)) {
                AddControl(control, label);
                continue;
            }
        // No pictures exist for the commands: the tip is the button's text.
        AddTool(command, label, wxBitmapBundle(), label);
    }
    // Added tools are laid out and sized only by this call, so it closes each rebuild.
    Realize();
}

bool CQxToolBarEx::LoadToolBar(std::uint32_t resourceId) {
    const auto buttons = simstudiores::LoadToolBar(resourceId);
    // An empty result leaves the buttons, the reset list and the remembered resource untouched.
    if (buttons.empty()) return false;
    m_nResourceId = resourceId;
    m_resetButtons.assign(buttons.begin(), buttons.end());
    SetButtons(m_resetButtons);
    return true;
}

std::vector<int> CQxToolBarEx::ButtonCommands() const {
    // The own list includes hidden buttons, so its indexes can differ from the toolkit's tool
    // positions.
    if (m_bOwnList) return m_commands;
    std::vector<int> commands;
    for (size_t i = 0; i < GetToolCount(); ++i) {
        const wxAuiToolBarItem* item = const_cast<CQxToolBarEx*>(this)->FindToolByIndex(static_cast<int>(i));
        // Separators are reported as 0, so the result can be passed straight to SetButtons.
        commands.push_back(item->GetKind() == wxITEM_SEPARATOR ? 0 : item->GetId());
    }
    return commands;
}

int CQxToolBarEx::CommandToIndex(int command) const {
    const std::vector<int> commands = ButtonCommands();
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i] == command) return static_cast<int>(i);
    return -1;
}

void CQxToolBarEx::AddButton(int command, int index) {
    // A bar filled through the toolkit's calls is first taken over into the own list, or the
    // insertion would start from an empty one.
    if (!m_bOwnList) SetButtons(ButtonCommands());
    // A negative index, or one past the end, appends.
    const std::size_t at = index < 0 || static_cast<std::size_t>(index) > m_commands.size()
                               ? m_commands.size()
                               : static_cast<std::size_t>(index);
    m_commands.insert(m_commands.begin() + static_cast<std::ptrdiff_t>(at), command);
    m_hidden.insert(m_hidden.begin() + static_cast<std::ptrdiff_t>(at), false);
    Rebuild();
}

bool CQxToolBarEx::RemoveButton(int index) {
    if (!m_bOwnList) SetButtons(ButtonCommands());
    if (index < 0 || static_cast<std::size_t>(index) >= m_commands.size()) return false;
    m_commands.erase(m_commands.begin() + index);
    m_hidden.erase(m_hidden.begin() + index);
    Rebuild();
    return true;
}

bool CQxToolBarEx::RemoveCommand(int command, bool fromResetState) {
    // All separators share 0, so it cannot name one of them; RemoveButton takes an index for that.
    if (command == 0) return false;
    // Every occurrence leaves the reset list, even if the bar does not hold the command now, so
    // ResetButtons will not bring it back. The result tells about the current buttons alone.
    if (fromResetState) std::erase(m_resetButtons, command);
    return RemoveButton(CommandToIndex(command));
}

bool CQxToolBarEx::HideButton(int command) {
    const int index = command == 0 ? -1 : CommandToIndex(command);
    if (index < 0) return false;
    const auto at = static_cast<std::size_t>(index);
    m_hidden[at] = true;
    // The separator that follows goes too: with 10, 0, 20, hiding 10 leaves just 20 on show.
    if (at + 1 < m_commands.size() && m_commands[at + 1] == 0) m_hidden[at + 1] = true;
    Rebuild();
    return true;
}

bool CQxToolBarEx::IsButtonHidden(int index) const {
    return m_bOwnList && index >= 0 && static_cast<std::size_t>(index) < m_hidden.size() &&
           m_hidden[static_cast<std::size_t>(index)];
}

void CQxToolBarEx::ResetButtons() {
    SetButtons(m_resetButtons);
    // Called after the rebuild, so the handler finds the restored buttons in place.
    if (m_resetHandler) m_resetHandler(*this);
}

wxString QxBarStateKey(const char* defaultProfile, const char* prefix, const wxString& profileName, long index,
                       long extraId) {
    // The profile name is used as it stands, so it has to bring its own closing slash. With the
    // toolbar's defaults and index 128 the key is "QxToolBars/QxToolBar-128".
    const wxString path = profileName.empty() ? wxString(defaultProfile) : profileName;
    wxString key = path + prefix + wxString::Format("%ld", index);
    // The extra id follows directly in hexadecimal while the index is decimal: 128 with extra id
    // 255 ends in "128ff".
    if (extraId != -1) key += wxString::Format("%lx", extraId);
    return key;
}

wxString CQxToolBarEx::StateKey(const wxString& profileName, long index, long extraId) const {
    // Index -1 stands for the bar's own window id.
    return QxBarStateKey("QxToolBars/", "QxToolBar-", profileName, index == -1 ? GetId() : index, extraId);
}

int CQxToolBarEx::LoadState(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    const wxString key = StateKey(profileName, index, extraId);
    // Checked before SetPath, which may create a group that is absent.
    if (!config->HasGroup("/" + key)) return 0;
    const wxString old = config->GetPath();
    config->SetPath("/" + key);
    wxString buttons, paneState;
    const bool hasButtons = config->Read(kButtonsValue, &buttons);
    const bool hasPaneState = config->Read(kPaneStateValue, &paneState);
    // The configuration object is shared, so its path is put back before any of the returns below.
    config->SetPath(RestorePath(old));
    if (!hasButtons) return 0;
    std::vector<int> commands;
    if (ParseButtons(buttons, commands)) {
        // Hidden flags are not part of the stored text, so buttons hidden at saving time come back
        // visible.
        SetButtons(commands);
    } else {
        // A damaged value empties the bar; its resource buttons come back where there is one.
        if (!LoadToolBar(m_nResourceId)) SetButtons({});
    }
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    // Without a docking manager the buttons are the whole state, which counts as success.
    if (!manager) return 1;
    wxAuiPaneInfo& info = manager->GetPane(this);
    // The result is 0 here although the buttons have already been replaced.
    if (!info.IsOk() || !hasPaneState) return 0;
    // The stored name ties the state to the pane; the bar keeps the name it has now.
    const wxString name = info.name;
    // Order matters: the pane string overwrites the record, name included. The separate values
    // then override it, and the size is measured last because it depends on the buttons just
    // loaded.
    manager->LoadPaneInfo(paneState, info);
    info.name = name;
    ReadPaneValues(key, info);
    info.BestSize(GetBestSize());
    // One layout pass applies all the changes made to the pane record above.
    manager->Update();
    return 1;
}

int CQxToolBarEx::SaveState(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    // The old group goes first, so a value that is not written this time, such as the pane state,
    // cannot survive from an earlier save.
    RemoveStateFromRegistry(profileName, index, extraId);
    const wxString key = StateKey(profileName, index, extraId);
    wxString buttons;
    for (const int command : ButtonCommands()) {
        if (!buttons.empty()) buttons += ",";
        // Separators are written as 0, giving text such as "32771,0,32772", the form ParseButtons
        // reads.
        buttons += wxString::Format("%d", command);
    }
    const wxString old = config->GetPath();
    config->SetPath("/" + key);
    config->Write(kNameValue, GetName());
    config->Write(kButtonsValue, buttons);
    int result = 1;
    if (wxAuiManager* manager = wxAuiManager::GetManager(this)) {
        wxAuiPaneInfo& info = manager->GetPane(this);
        if (info.IsOk())
            config->Write(kPaneStateValue, manager->SavePaneInfo(info));
        else
            result = 0;
    }
    config->SetPath(RestorePath(old));
    // Works with absolute paths, so it does not depend on the path restored just above.
    WritePaneValues(key);
    config->Flush();
    return result;
}

int CQxToolBarEx::RemoveStateFromRegistry(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    const wxString key = "/" + StateKey(profileName, index, extraId);
    // A state that was never stored gives 0, the same result as a failed deletion.
    if (!config->HasGroup(key)) return 0;
    return config->DeleteGroup(key) ? 1 : 0;
}

bool CQxToolBarEx::IsVisible() const {
    // A floating bar sits in a frame of its own, and that frame's visibility decides.
    if (auto* floating = dynamic_cast<wxAuiFloatingFrame*>(GetParent())) return floating->IsShown();
    if (wxAuiManager* manager = wxAuiManager::GetManager(const_cast<CQxToolBarEx*>(this))) {
        const wxAuiPaneInfo& info = manager->GetPane(const_cast<CQxToolBarEx*>(this));
        // The pane and the window can be hidden separately, so both must be shown.
        if (info.IsOk()) return info.IsShown() && IsShown();
    }
    return IsShown();
}

void CQxDockableToolBar::UpdateCommandStates() {
    // The queries go either to the top-level window or to the owner; with no target the buttons
    // keep their state.
    wxWindow* target = m_bRouteViaFrame ? wxGetTopLevelParent(this) : Owner();
    if (target == nullptr) return;
    bool changed = false;
    for (const int command : ButtonCommands()) {
        if (command == 0) continue;
        wxUpdateUIEvent query(command);
        query.SetEventObject(this);
        // ProcessEvent runs the handler at once, so the answer can be read right after it. A
        // command nobody handles is left as it is.
        if (!target->GetEventHandler()->ProcessEvent(query)) continue;
        // GetEnabled means something only if the handler set it, which GetSetEnabled tells; the
        // check mark works the same way.
        if (query.GetSetEnabled() && GetToolEnabled(command) != query.GetEnabled()) {
            EnableTool(command, query.GetEnabled());
            changed = true;
        }
        if (query.GetSetChecked() && GetToolToggled(command) != query.GetChecked()) {
            ToggleTool(command, query.GetChecked());
            changed = true;
        }
    }
    // One repaint covers all the buttons, and none is done when nothing changed.
    if (changed) Refresh(false);
}

void CQxToolBarEx::WritePaneValues(const wxString& key) {
    wxConfigBase* config = wxConfigBase::Get();
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    if (!config || !manager) return;
    const wxAuiPaneInfo& info = manager->GetPane(this);
    if (!info.IsOk()) return;
    // For the key "QxToolBars/QxToolBar-128" the suffix is "128", so visibility is stored at
    // "/QxToolBars/QxToolBar-128/BasePane-128/IsVisible".
    const wxString base = "/" + key + "/", suffix = KeySuffix(key);
    config->Write(base + "BasePane-" + suffix + "/IsVisible", info.IsShown() ? 1L : 0L);
    const wxString pane = base + "Pane-" + suffix + "/";
    const wxRect floating(info.floating_pos, info.floating_size);
    const wxRect docked = info.rect;
    // Right and bottom are left plus width and top plus height, one more than wxRect's own
    // GetRight and GetBottom. A bar at 100, 50 of size 300 by 40 is stored as 100, 50, 400, 90,
    // and ReadPaneValues subtracts to regain the size.
    config->Write(pane + "RectRecentFloat", wxString(FormatRectText({floating.GetLeft(), floating.GetTop(),
                                                                     floating.GetLeft() + floating.GetWidth(),
                                                                     floating.GetTop() + floating.GetHeight()})));
    config->Write(pane + "RectRecentDocked",
                  wxString(FormatRectText({docked.GetLeft(), docked.GetTop(), docked.GetLeft() + docked.GetWidth(),
                                           docked.GetTop() + docked.GetHeight()})));
    config->Write(pane + "RecentFrameAlignment", AlignmentOf(info.dock_direction));
    config->Write(pane + "RecentRowIndex", static_cast<long>(info.dock_row));
    config->Write(pane + "IsFloating", info.IsFloating() ? 1L : 0L);
    config->Write(pane + "MRUWidth", static_cast<long>(info.best_size.GetWidth()));
    config->Flush();
}

void CQxToolBarEx::ReadPaneValues(const wxString& key, wxAuiPaneInfo& info) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return;
    const wxString base = "/" + key + "/", suffix = KeySuffix(key);
    long visible = 0;
    // Without a stored value the pane keeps the visibility it already has.
    if (config->Read(base + "BasePane-" + suffix + "/IsVisible", &visible)) info.Show(visible != 0);
    const wxString pane = base + "Pane-" + suffix + "/";
    long floating = 0;
    // Without this value no placement is applied, and the one from the pane string stands.
    if (!config->Read(pane + "IsFloating", &floating)) return;
    if (floating) {
        wxString text;
        config->Read(pane + "RectRecentFloat", &text);
        const QxRect rect = ParseRectText(text.ToStdWstring());
        info.Float().FloatingPosition(static_cast<int>(rect.left), static_cast<int>(rect.top));
        // An empty or inverted rectangle still sets the position but leaves the floating size
        // alone.
        if (rect.right > rect.left && rect.bottom > rect.top)
            info.FloatingSize(static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top));
        return;
    }
    // Defaults for values that cannot be read: the left side, row 0.
    long alignment = 0x1000, row = 0;
    config->Read(pane + "RecentFrameAlignment", &alignment);
    config->Read(pane + "RecentRowIndex", &row);
    // Dock() ends a floating state that the pane string may have set.
    info.Dock().Direction(DirectionOf(alignment)).Row(static_cast<int>(row));
}
