#include "maintool/SettingsStore.h"

#include "common/ProductRegistry.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::wstring> SplitKey(const std::wstring& key) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t end = key.find(L'\\', start);
        parts.push_back(key.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return parts;
}

// A component that can stand as a file name without leaving its folder.
bool IsPlainName(const std::wstring& part) {
    return !part.empty() && part != L"." && part != L".." && part.find(L'/') == std::wstring::npos &&
           part.find(L'\0') == std::wstring::npos;
}

bool IsEditionWord(const std::wstring& part) {
    for (const wchar_t* word : {L"SOLID", L"TIRSO", L"TURN", L"TOOL", L"Kiv", L"Vorn"})
        if (part == word) return true;
    return false;
}

// "<digits>.0", the version component of a program's tree.
bool IsVersionPart(const std::wstring& part) {
    if (part.size() < 3 || part.compare(part.size() - 2, 2, L".0") != 0) return false;
    for (std::size_t i = 0; i + 2 < part.size(); ++i)
        if (!std::iswdigit(part[i])) return false;
    return true;
}

} // namespace

SettingsStore SettingsStore::ForCurrentUser() {
    return SettingsStore(platform::UserBaseFolder("XDG_CONFIG_HOME", "/.config"));
}

std::string SettingsStore::TreeFile(const std::wstring& key) const {
    if (m_configFolder.empty()) return {};
    const ProductRegistryTable table(0);
    const std::wstring maker = table.makerKey + L"\\";
    if (key.compare(0, maker.size(), maker) != 0) return {};
    std::vector<std::wstring> parts = SplitKey(key.substr(maker.size()));
    for (const std::wstring& part : parts)
        if (!IsPlainName(part)) return {};
    const std::wstring program = parts.front();
    parts.erase(parts.begin());
    if (!parts.empty() && IsVersionPart(parts.back())) parts.pop_back();
    if (!parts.empty() && IsEditionWord(parts.front())) parts.erase(parts.begin());
    std::wstring name = program;
    for (const std::wstring& part : parts)
        name += L"-" + part;
    std::string folder = m_configFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + platform::NativePath(program) + "/" + platform::NativePath(name) + ".conf";
}

bool SettingsStore::DeleteKey(const std::wstring& key) const {
    const std::string file = TreeFile(key);
    if (file.empty()) return false;
    struct stat st {};
    // A folder of that name is no tree of ours; a link is removed, never what it points at.
    if (::lstat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(file.c_str()) == 0;
}
