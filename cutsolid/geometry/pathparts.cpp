/*
 * Holds one path as text and cuts it up on demand. SetPath replaces the stored text, and the
 * queries work out their answer from it afresh, measuring the root first so that no scan from the
 * end runs into it. Extension queries build on the file name, and the Replace functions return new
 * text and leave the stored path alone.
 */
#include "cutsolid/geometry/pathparts.h"

#include <cwchar>

namespace cutsolid {

bool PathParts::SetPath(const wchar_t* path)
{
    // Cleared before any check, so a refused call leaves an empty path and not the previous one.
    m_path.clear();
    if (!path) return false;
    std::wstring text = path;
    // Quotes go only as a pair. The size test keeps a single quote character from counting as both
    // ends, and a text of just two quotes becomes empty and is refused below.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    if (text.empty()) return false;
    m_path = std::move(text);
    return true;
}

// For "C:\a" the result is 3, for "C:a" 2, and for "\\srv\share\f" 6: the server name and its
// separator belong to the root, the share does not.
size_t PathParts::RootEnd() const
{
    size_t i = 0;
    const size_t n = m_path.size();
    if (n >= 2 && m_path[1] == L':' &&
        ((m_path[0] >= L'A' && m_path[0] <= L'Z') || (m_path[0] >= L'a' && m_path[0] <= L'z'))) {
        i = 2; // drive
    } else if (n >= 3 && IsSeparator(m_path[0]) && IsSeparator(m_path[1]) && !IsSeparator(m_path[2])) {
        i = 2; // UNC server name up to the next separator
        while (i < n && !IsSeparator(m_path[i])) ++i;
    }
    while (i < n && IsSeparator(m_path[i])) ++i;
    return i;
}

std::wstring PathParts::GetFileName() const
{
    const size_t root = RootEnd();
    size_t i = m_path.size();
    while (i > root && !IsSeparator(m_path[i - 1])) --i;
    return m_path.substr(i);
}

std::wstring PathParts::GetParentPath() const
{
    const size_t root = RootEnd();
    // A path that is all root is its own parent: "C:\" gives "C:\".
    if (root == m_path.size()) return m_path;
    // The first loop drops the last component, the second the separators before it, both stopping
    // at the root: "C:\a\\b" gives "C:\a", and "C:\a" gives "C:\".
    size_t i = m_path.size();
    while (i > root && !IsSeparator(m_path[i - 1])) --i;
    while (i > root && IsSeparator(m_path[i - 1])) --i;
    return m_path.substr(0, i);
}

std::wstring PathParts::GetExtension() const
{
    const std::wstring name = GetFileName();
    if (name == L"." || name == L"..") return std::wstring();
    const size_t dot = name.rfind(L'.');
    // A leading dot belongs to the name, so ".cfg" has no extension, while "a.tar.gz" has ".gz".
    if (dot == std::wstring::npos || dot == 0) return std::wstring();
    return name.substr(dot);
}

std::wstring PathParts::GetExtensionNoDot() const
{
    const std::wstring ext = GetExtension();
    return ext.empty() ? ext : ext.substr(1);
}

std::wstring PathParts::ReplaceExtension(const wchar_t* extension) const
{
    std::wstring result = m_path.substr(0, m_path.size() - GetExtension().size());
    const std::wstring ext = extension ? extension : L"";
    if (!ext.empty() && ext.front() != L'.') result += L'.';
    return result + ext;
}

std::wstring PathParts::ReplaceFileName(const wchar_t* name) const
{
    std::wstring result = GetParentPath();
    if (result.empty() || !IsSeparator(result.back())) result += L'\\';
    return result + (name ? name : L"");
}

bool CopyTruncated(const std::wstring& text, wchar_t* out, unsigned long long capacity)
{
    if (!out || capacity == 0) return false;
    // One place is kept for the terminator: with capacity 4, "abcdef" is stored as "abc", and the
    // result is still true.
    const size_t n = text.size() < capacity ? text.size() : size_t(capacity - 1);
    std::wmemmove(out, text.data(), n);
    out[n] = 0;
    return true;
}

} // namespace cutsolid
