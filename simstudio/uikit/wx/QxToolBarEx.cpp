#include "simstudio/uikit/wx/QxToolBarEx.h"

#include "simstudiores/ToolBarsMenus.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/config.h>
#include <wx/tokenzr.h>

namespace {

const char* const kButtonsValue = "Buttons";
const char* const kNameValue = "Name";
const char* const kPaneStateValue = "PaneState";

wxString RestorePath(const wxString& old) {
    return old.empty() ? wxString("/") : old;
}

// Command ids from the stored form; false when the text is damaged.
bool ParseButtons(const wxString& text, std::vector<int>& commands) {
    commands.clear();
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    if (text.empty()) return true;
    while (tokens.HasMoreTokens()) {
        long value = 0;
        if (!tokens.GetNextToken().ToLong(&value) || value < 0 || value > 0xFFFF) return false;
        commands.push_back(static_cast<int>(value));
    }
    return true;
}

} // namespace

bool CQxToolBarEx::Create(wxWindow* parent, int controlId, long style) {
    return wxAuiToolBar::Create(parent, controlId, wxDefaultPosition, wxDefaultSize, style);
}

void CQxToolBarEx::SetButtons(const std::vector<int>& commands) {
    ClearTools();
    for (const int command : commands) {
        if (command == 0) {
            AddSeparator();
            continue;
        }
        std::string tip = simstudiores::CommandTip(static_cast<std::uint32_t>(command));
        if (tip.empty()) tip = std::to_string(command);
        const wxString label = wxString::FromUTF8(tip);
        // No pictures exist for the commands: the tip is the button's text.
        AddTool(command, label, wxBitmapBundle(), label);
    }
    Realize();
}

bool CQxToolBarEx::LoadToolBar(std::uint32_t resourceId) {
    const auto buttons = simstudiores::LoadToolBar(resourceId);
    if (buttons.empty()) return false;
    m_nResourceId = resourceId;
    SetButtons(std::vector<int>(buttons.begin(), buttons.end()));
    return true;
}

std::vector<int> CQxToolBarEx::ButtonCommands() const {
    std::vector<int> commands;
    for (size_t i = 0; i < GetToolCount(); ++i) {
        const wxAuiToolBarItem* item = const_cast<CQxToolBarEx*>(this)->FindToolByIndex(static_cast<int>(i));
        commands.push_back(item->GetKind() == wxITEM_SEPARATOR ? 0 : item->GetId());
    }
    return commands;
}

wxString QxBarStateKey(const char* defaultProfile, const char* prefix, const wxString& profileName, long index,
                       long extraId) {
    const wxString path = profileName.empty() ? wxString(defaultProfile) : profileName;
    wxString key = path + prefix + wxString::Format("%ld", index);
    if (extraId != -1) key += wxString::Format("%lx", extraId);
    return key;
}

wxString CQxToolBarEx::StateKey(const wxString& profileName, long index, long extraId) const {
    return QxBarStateKey("QxToolBars/", "QxToolBar-", profileName, index == -1 ? GetId() : index, extraId);
}

int CQxToolBarEx::LoadState(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    const wxString key = StateKey(profileName, index, extraId);
    if (!config->HasGroup("/" + key)) return 0;
    const wxString old = config->GetPath();
    config->SetPath("/" + key);
    wxString buttons, paneState;
    const bool hasButtons = config->Read(kButtonsValue, &buttons);
    const bool hasPaneState = config->Read(kPaneStateValue, &paneState);
    config->SetPath(RestorePath(old));
    if (!hasButtons) return 0;
    std::vector<int> commands;
    if (ParseButtons(buttons, commands)) {
        SetButtons(commands);
    } else {
        // A damaged value empties the bar; its resource buttons come back where there is one.
        ClearTools();
        if (!LoadToolBar(m_nResourceId)) Realize();
    }
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    if (!manager) return 1;
    wxAuiPaneInfo& info = manager->GetPane(this);
    if (!info.IsOk() || !hasPaneState) return 0;
    // The stored name ties the state to the pane; the bar keeps the name it has now.
    const wxString name = info.name;
    manager->LoadPaneInfo(paneState, info);
    info.name = name;
    info.BestSize(GetBestSize());
    manager->Update();
    return 1;
}

int CQxToolBarEx::SaveState(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    RemoveStateFromRegistry(profileName, index, extraId);
    const wxString key = StateKey(profileName, index, extraId);
    wxString buttons;
    for (const int command : ButtonCommands()) {
        if (!buttons.empty()) buttons += ",";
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
    config->Flush();
    return result;
}

int CQxToolBarEx::RemoveStateFromRegistry(const wxString& profileName, long index, long extraId) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return 0;
    const wxString key = "/" + StateKey(profileName, index, extraId);
    if (!config->HasGroup(key)) return 0;
    return config->DeleteGroup(key) ? 1 : 0;
}

bool CQxToolBarEx::IsVisible() const {
    if (auto* floating = dynamic_cast<wxAuiFloatingFrame*>(GetParent())) return floating->IsShown();
    if (wxAuiManager* manager = wxAuiManager::GetManager(const_cast<CQxToolBarEx*>(this))) {
        const wxAuiPaneInfo& info = manager->GetPane(const_cast<CQxToolBarEx*>(this));
        if (info.IsOk()) return info.IsShown() && IsShown();
    }
    return IsShown();
}

void CQxDockableToolBar::UpdateCommandStates() {
    wxWindow* target = m_bRouteViaFrame ? wxGetTopLevelParent(this) : Owner();
    if (target == nullptr) return;
    bool changed = false;
    for (const int command : ButtonCommands()) {
        if (command == 0) continue;
        wxUpdateUIEvent query(command);
        query.SetEventObject(this);
        if (!target->GetEventHandler()->ProcessEvent(query)) continue;
        if (query.GetSetEnabled() && GetToolEnabled(command) != query.GetEnabled()) {
            EnableTool(command, query.GetEnabled());
            changed = true;
        }
        if (query.GetSetChecked() && GetToolToggled(command) != query.GetChecked()) {
            ToggleTool(command, query.GetChecked());
            changed = true;
        }
    }
    if (changed) Refresh(false);
}
