/*
 * Carries tool-bar layouts between a base tree in the settings store, an XML file and the profile.
 * CollectToolBarKeys and then CollectPaneKeys list what the base tree holds, and PanePath, the
 * flag reset, the XML export and the copy to the profile work from those two lists. ImportFromXml
 * goes by the file's sections instead and fills groups the base tree already has. The store is the
 * shared wxConfigBase::Get() object, whose absence makes the operations fail, and a store opened
 * read-only refuses its writes.
 */
#include "simstudio/uikit/wx/QxToolBarsStore.h"

#include "common/QxXML.h"
#include "platform/FileSystem.h"
#include "simstudio/uikit/QxToolBarsCodec.h"

#include <wx/config.h>

#include <algorithm>
#include <memory>

namespace {

const char* const kToolBarPrefix = "QxToolBar-";
const char* const kBasePanePrefix = "BasePane-";
const char* const kButtonsValue = "Buttons";
const wchar_t* const kRoot = L"QxToolBars";
constexpr std::size_t kMaxKeyName = 256;

// A leading slash makes the path independent of the group the shared config object currently
// stands in.
wxString Absolute(const wxString& path) {
    return path.StartsWith("/") ? path : "/" + path;
}

// Group path without the trailing "/", as the store's HasGroup wants it.
wxString GroupOf(const wxString& path) {
    // "TempQxToolBars/" becomes "/TempQxToolBars". An empty path or one made of slashes ends as
    // "/", since the loop keeps the last character.
    wxString group = Absolute(path);
    while (group.length() > 1 && group.EndsWith("/"))
        group.RemoveLast();
    return group;
}

// Decides which values a pane has: a base pane carries just kVisibleValue, other panes the whole
// kPaneValues list. The text may stand anywhere in the name.
bool IsBasePane(const std::wstring& name) {
    return name.find(L"BasePane-") != std::wstring::npos;
}

// The subgroups of a group; false when the group does not exist.
bool ListGroups(wxConfigBase& config, const wxString& path, std::vector<wxString>& names) {
    names.clear();
    const wxString group = GroupOf(path);
    if (!config.HasGroup(group)) return false;
    // Enumeration works on the config's current path, which other code shares, so the old path is
    // put back once the names are gathered.
    const wxString old = config.GetPath();
    config.SetPath(group);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        names.push_back(name);
    config.SetPath(old.empty() ? wxString("/") : old);
    // In the order the registry lists keys, so that an export does not depend on how the store
    // keeps them.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
    return true;
}

// False for a missing group or a missing value alike; the export and the copy stop on either.
bool ReadText(wxConfigBase& config, const wxString& path, const wxString& name, wxString& value) {
    const wxString group = GroupOf(path);
    return config.HasGroup(group) && config.Read(group + "/" + name, &value);
}

bool ReadLong(wxConfigBase& config, const wxString& path, const wxString& name, long& value) {
    const wxString group = GroupOf(path);
    return config.HasGroup(group) && config.Read(group + "/" + name, &value);
}

bool IsRectValue(const wxString& name) {
    return name.StartsWith("Rect");
}

std::wstring Wide(const wxString& text) {
    return text.ToStdWstring();
}

} // namespace

// Deletes the group with everything below it. An empty path and the root are refused, so a bad
// argument such as "//" cannot wipe all the settings. A tree that does not exist gives 0, which
// callers that merely clean up can ignore.
int DeleteSettingsTree(const wxString& path) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || path.empty()) return 0;
    const wxString group = GroupOf(path);
    if (group == "/" || !config->HasGroup(group)) return 0;
    const bool deleted = config->DeleteGroup(group);
    config->Flush();
    return deleted ? 1 : 0;
}

// The base path is made to end in a slash because the other methods append key names to it
// directly.
CQxToolBarsStore::CQxToolBarsStore(bool readOnly, const wxString& basePath)
    : m_bReadOnly(readOnly), m_strBasePath(basePath) {
    if (!m_strBasePath.EndsWith("/")) m_strBasePath += "/";
}

// A pane's number is the position of its bar in m_toolBars, not the bar's id. With the bar
// "QxToolBar-7" at that position, the pane "Pane-7" gives "TempQxToolBars/QxToolBar-7/Pane-7/".
wxString CQxToolBarsStore::PanePath(const QXTOOLBARSTOREDATA& pane) const {
    const auto& bar = m_toolBars[static_cast<std::size_t>(pane.number)];
    return m_strBasePath + bar.name + "/" + pane.name + "/";
}

bool CQxToolBarsStore::Write(const wxString& path, const wxString& name, long value) {
    wxConfigBase* config = wxConfigBase::Get();
    if (m_bReadOnly || !config) return false;
    return config->Write(GroupOf(path) + "/" + name, value);
}

bool CQxToolBarsStore::Write(const wxString& path, const wxString& name, const wxString& value) {
    wxConfigBase* config = wxConfigBase::Get();
    if (m_bReadOnly || !config) return false;
    return config->Write(GroupOf(path) + "/" + name, value);
}

// Both lists are cleared together, since pane numbers would point at the wrong bars after the bar
// list changes. Every subgroup of the base path with a name shorter than kMaxKeyName is taken,
// with or without the prefix.
int CQxToolBarsStore::CollectToolBarKeys() {
    m_toolBars.clear();
    m_panes.clear();
    wxConfigBase* config = wxConfigBase::Get();
    std::vector<wxString> names;
    if (!config || !ListGroups(*config, m_strBasePath, names)) return 0;
    for (const wxString& name : names) {
        if (name.length() >= kMaxKeyName) continue;
        wxString rest = name;
        rest.StartsWith(kToolBarPrefix, &rest);
        long id = 0;
        // "QxToolBar-12" gives 12. A rest that is not wholly a decimal number gives 0, which does
        // no harm to lookups here because they go by the name.
        if (!rest.ToLong(&id)) id = 0;
        m_toolBars.push_back({id, Wide(name)});
    }
    return m_toolBars.empty() ? 0 : 1;
}

// Needs the bars collected first. A bar without panes is accepted, but the result is 0 when no bar
// has one or when a bar's group has vanished in the meantime.
int CQxToolBarsStore::CollectPaneKeys() {
    m_panes.clear();
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || m_toolBars.empty()) return 0;
    std::vector<wxString> names;
    for (std::size_t i = 0; i < m_toolBars.size(); ++i) {
        if (!ListGroups(*config, m_strBasePath + m_toolBars[i].name + "/", names)) return 0;
        for (const wxString& name : names)
            if (name.length() < kMaxKeyName) m_panes.push_back({static_cast<std::int64_t>(i), Wide(name)});
    }
    return m_panes.empty() ? 0 : 1;
}

// Marks base panes as not visible and other panes as not floating, as the starting point for an
// import. The first missing group or refused write ends it with 0, so a read-only store that has
// panes cannot pass.
int CQxToolBarsStore::ResetPaneFlags() {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || m_toolBars.empty()) return 0;
    for (const QXTOOLBARSTOREDATA& pane : m_panes) {
        const wxString path = PanePath(pane);
        if (!config->HasGroup(GroupOf(path))) return 0;
        const bool written = IsBasePane(pane.name) ? Write(path, kVisibleValue, 0L) : Write(path, "IsFloating", 0L);
        if (!written) return 0;
    }
    config->Flush();
    return 1;
}

int CQxToolBarsStore::ExportToXml(const wxString& xmlPath) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || xmlPath.empty()) return 0;
    const std::wstring path = Wide(xmlPath);
    // An existing file would be loaded by the call below and its old sections saved again with the
    // new ones.
    platform::RemoveFile(path);
    CQxXML xml;
    xml.SetRootName(kRoot);
    xml.Load(path.c_str());
    if (!xml.IsLoaded()) return 0;
    for (const QXTOOLBARSTOREDATA& bar : m_toolBars) {
        wxString buttons;
        if (!ReadText(*config, m_strBasePath + bar.name + "/", kButtonsValue, buttons)) return 0;
        // A bar whose button list is present but empty gets no "Buttons" key, while its pane
        // values are still exported. A missing value, in contrast, fails the whole export.
        if (buttons.empty()) continue;
        const wxScopedCharBuffer utf8 = buttons.utf8_str();
        const std::wstring letters = EncodeButtonLetters(std::string(utf8.data(), utf8.length()));
        xml.SetString(bar.name.c_str(), L"Buttons", letters.c_str());
    }
    for (const QXTOOLBARSTOREDATA& pane : m_panes) {
        const wxString panePath = PanePath(pane);
        // All panes of a bar write into the bar's one section, and their own key names are not
        // stored. The import rebuilds those names from the number in the section name.
        const std::wstring& section = m_toolBars[static_cast<std::size_t>(pane.number)].name;
        if (!config->HasGroup(GroupOf(panePath))) return 0;
        std::vector<const char*> names;
        if (IsBasePane(pane.name))
            names.push_back(kVisibleValue);
        else
            names.assign(std::begin(kPaneValues), std::end(kPaneValues));
        for (const char* name : names) {
            std::wstring text;
            if (IsRectValue(name)) {
                wxString value;
                if (!ReadText(*config, panePath, name, value)) return 0;
                // Parsing and formatting again puts the rectangle into the file in the codec's own
                // form, whatever spelling the store held.
                text = FormatRectText(ParseRectText(Wide(value)));
            } else {
                long value = 0;
                if (!ReadLong(*config, panePath, name, value)) return 0;
                text = std::to_wstring(value);
            }
            xml.SetString(section.c_str(), Wide(name).c_str(), text.c_str());
        }
    }
    return xml.Save(path.c_str()) ? 1 : 0;
}

int CQxToolBarsStore::ImportFromXml(const wxString& xmlPath) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || xmlPath.empty()) return 0;
    const std::wstring path = Wide(xmlPath);
    CQxXML xml;
    xml.SetRootName(kRoot);
    // A file with another root (not a layout of this program, or a wrong pass phrase) is refused.
    if (!xml.Load(path.c_str())) return 0;
    std::wstring* names = nullptr;
    const unsigned count = xml.GetSectionNames(names);
    // The name array is handed over to the caller, so it is owned before the count is tested and
    // gets freed on every way out.
    std::unique_ptr<std::wstring[]> owned(names);
    if (count == 0) return 0;
    for (unsigned n = 0; n < count; ++n) {
        const std::wstring& section = names[n];
        const wxString barPath = m_strBasePath + section + "/";
        // A tool bar the running program does not have.
        if (!config->HasGroup(GroupOf(barPath))) continue;
        // Without a "Buttons" key the bar keeps the buttons that were saved into the tree before
        // the import.
        if (XmlKey* key = xml.FindKey(xml.FindSection(section.c_str()), L"Buttons")) {
            const std::string bytes = DecodeButtonLetters(key->value);
            // The bars keep their buttons as plain ASCII: anything else comes from a damaged or
            // foreign file and would empty the bar, so its buttons stay.
            const bool plain = !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte >= 0x20 && byte < 0x7F;
            });
            if (plain) Write(barPath, kButtonsValue, wxString::FromAscii(bytes.data(), bytes.size()));
        }
        // The part after the prefix names the panes: section "QxToolBar-12" leads to "BasePane-12"
        // and "Pane-12" below the bar's group.
        wxString id(section);
        id.StartsWith(kToolBarPrefix, &id);
        const wxString basePane = barPath + kBasePanePrefix + id + "/";
        // A section without the value hides the bar, as the fallback is 0.
        if (config->HasGroup(GroupOf(basePane)))
            Write(basePane, kVisibleValue, xml.GetInt(section.c_str(), L"IsVisible", 0));
        const wxString pane = barPath + "Pane-" + id + "/";
        // Groups are never created here: CopyToProfile goes by the panes collected earlier, so a
        // pane added now would not reach the profile.
        if (!config->HasGroup(GroupOf(pane))) continue;
        for (const char* name : kPaneValues) {
            const std::wstring wide = Wide(name);
            if (IsRectValue(name)) {
                // A rectangle missing from the file is parsed from an empty text, so the pane's
                // present rectangle is overwritten rather than kept.
                const QxRect rect = ParseRectText(xml.GetString(section.c_str(), wide.c_str(), L""));
                Write(pane, name, wxString(FormatRectText(rect)));
            } else {
                // Numbers missing from the file become 0, except the alignment, which falls back
                // to the left side.
                const long fallback = wide == L"RecentFrameAlignment" ? kAlignLeft : 0;
                Write(pane, name, xml.GetInt(section.c_str(), wide.c_str(), fallback));
            }
        }
    }
    config->Flush();
    return 1;
}

// Copies the collected bars and panes under the same names and leaves other keys of the profile
// alone. Buttons of all bars go first, then the pane values. It needs a writable store and the
// lists from the two collect calls.
int CQxToolBarsStore::CopyToProfile(const wxString& profilePath) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || m_bReadOnly) return 0;
    wxString profile = profilePath;
    if (!profile.EndsWith("/")) profile += "/";
    int result = 1;
    for (const QXTOOLBARSTOREDATA& bar : m_toolBars) {
        wxString buttons;
        // A missing value stops the copy just as a failed write does, so each bar must have
        // "Buttons" in the base tree, even if empty.
        if (!ReadText(*config, m_strBasePath + bar.name + "/", kButtonsValue, buttons) ||
            !Write(profile + bar.name + "/", kButtonsValue, buttons)) {
            result = 0;
            break;
        }
    }
    for (std::size_t i = 0; result && i < m_panes.size(); ++i) {
        const QXTOOLBARSTOREDATA& pane = m_panes[i];
        const wxString from = PanePath(pane);
        const wxString to = profile + m_toolBars[static_cast<std::size_t>(pane.number)].name + "/" + pane.name + "/";
        std::vector<const char*> names;
        if (IsBasePane(pane.name))
            names.push_back(kVisibleValue);
        else
            names.assign(std::begin(kPaneValues), std::end(kPaneValues));
        for (const char* name : names) {
            wxString value;
            if (!ReadText(*config, from, name, value) || !Write(to, name, value)) {
                // The break leaves just the inner loop; the outer one ends because its condition
                // tests result. Control then still reaches the flush.
                result = 0;
                break;
            }
        }
    }
    config->Flush();
    return result;
}
