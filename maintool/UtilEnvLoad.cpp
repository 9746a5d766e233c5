#include "maintool/UtilEnvLoad.h"

#include "common/QxFormat.h"
#include "maintool/UtilityEdition.h"
#include "platform/FileSystem.h"

#include <cwchar>
#include <filesystem>
#include <system_error>
#include <iterator>

namespace {

std::wstring Formatted(const wchar_t* format, long value) {
    wchar_t text[64];
    FormatWideString(text, std::size(text), format, value);
    return text;
}

// The copy needs the base folder, which a user who never ran this version does not have yet.
void CopyIntoPlace(const std::wstring& from, const std::wstring& to) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(platform::NativePath(to)).parent_path(),
                                        ignored);
    platform::CopyFileReplace(from, to);
}

} // namespace

CUtilEnvLoad::CUtilEnvLoad(const std::wstring& baseFolder)
    : m_strBaseFolder(baseFolder), m_strPath(baseFolder + Formatted(L"simstudio%4ld.xml", kUtilityYear)) {}

std::wstring CUtilEnvLoad::FileNameForVersion(int version) {
    long year = version;
    if (version >= 22)
        year = version + 1998;
    else if (version >= 18)
        year = version + 1997;
    else if (version >= 16)
        year = version + 1995;
    return Formatted(L"simstudio%4ld.xml", year);
}

bool CUtilEnvLoad::FileExists(const std::wstring& path) {
    return platform::PathExists(path);
}

void CUtilEnvLoad::Load() {
    if (FileExists(m_strPath)) return;
    for (int n = m_nVersion - 1; n >= 16; --n) {
        const std::wstring older = m_strBaseFolder + FileNameForVersion(n);
        if (FileExists(older)) {
            // Written beside the target and renamed over it: never half a settings file.
            CopyIntoPlace(older, m_strPath);
            return;
        }
    }
    // Older versions kept their settings under the maker's former name.
    std::wstring folder = m_strBaseFolder;
    const std::wstring from = L"Orvane Technology", to = L"Orvane Products";
    for (std::size_t at = folder.find(from); at != std::wstring::npos; at = folder.find(from, at + to.size()))
        folder.replace(at, from.size(), to);
    const std::wstring oldest = folder + Formatted(L"simstudio%2ld.xml", 15);
    if (FileExists(oldest)) CopyIntoPlace(oldest, m_strPath);
}
