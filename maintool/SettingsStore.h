// The current user's registry trees of the product's programs, as the Linux programs keep them:
// each tree is one configuration file in the per-user config folder ($XDG_CONFIG_HOME, else
// ~/.config). A tree "SOFTWARE\Orvane Technology\<program>\<edition>\[<part>\...]<version>.0" is
// the file <config>/<program>/<program>[-<part>...].conf. The programs keep one state per user for
// every edition and version, so neither names a file of its own; what stays between them (the
// batch mode's "Batch") does.
#pragma once

#include <string>

class SettingsStore {
public:
    explicit SettingsStore(std::string configFolder) : m_configFolder(std::move(configFolder)) {}
    // The store of the current user: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config;
    // no folder (every deletion fails) when neither is known.
    static SettingsStore ForCurrentUser();

    const std::string& ConfigFolder() const { return m_configFolder; }
    // The file that holds the tree of `key`; empty for a key outside the maker's key or with a
    // component that is no plain name.
    std::string TreeFile(const std::wstring& key) const;
    // Deletes the tree with all its subkeys and values; false when it did not exist or could not be
    // deleted.
    bool DeleteKey(const std::wstring& key) const;

private:
    std::string m_configFolder;
};
