#include "common/QxFilePath.h"

#include "platform/FileSystem.h"

#include <filesystem>
#include <system_error>
#include <cwctype>
#include <vector>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// A path taken apart by the Windows grammar: root name, root directory, then the components
// (runs of separators count as one; a trailing separator leaves a final empty component).
struct PathParts {
    std::wstring rootName;
    bool rootDirectory = false;
    size_t relativeStart = 0; // where the first component begins
    std::vector<std::wstring> components;
    std::vector<size_t> starts;

    explicit PathParts(const std::wstring& p) {
        size_t i = 0;
        if (p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == L':') {
            i = 2;
        } else if (p.size() >= 3 && IsSeparator(p[0]) && IsSeparator(p[1]) && !IsSeparator(p[2])) {
            i = 2;
            while (i < p.size() && !IsSeparator(p[i]))
                ++i;
        }
        rootName = p.substr(0, i);
        if (i < p.size() && IsSeparator(p[i])) {
            rootDirectory = true;
            while (i < p.size() && IsSeparator(p[i]))
                ++i;
        }
        relativeStart = i;
        while (i < p.size()) {
            size_t end = i;
            while (end < p.size() && !IsSeparator(p[end]))
                ++end;
            starts.push_back(i);
            components.push_back(p.substr(i, end - i));
            if (end == p.size()) break;
            i = end;
            while (i < p.size() && IsSeparator(p[i]))
                ++i;
            if (i == p.size()) {
                starts.push_back(i);
                components.emplace_back();
            }
        }
    }

    bool IsAbsolute() const { return rootDirectory; }
    bool IsDriveOrUnc() const { return !rootName.empty(); }
    std::wstring FileName() const { return components.empty() ? std::wstring() : components.back(); }
};

// Paths written the POSIX way (rooted at '/', no backslash) keep '/'; all others use '\'.
wchar_t SeparatorFor(const std::wstring& path) {
    if (!path.empty() && path[0] == L'/' && path.find(L'\\') == std::wstring::npos) return L'/';
    return L'\\';
}

std::wstring ParentPath(const std::wstring& p) {
    PathParts parts(p);
    if (parts.components.empty()) return p;
    size_t end = parts.starts.back();
    while (end > parts.relativeStart && IsSeparator(p[end - 1]))
        --end;
    return p.substr(0, end);
}

// The part of the file name before its extension, and the extension with its dot.
void SplitFileName(const std::wstring& name, std::wstring& stem, std::wstring& extension) {
    const size_t dot = name.rfind(L'.');
    if (name == L"." || name == L".." || dot == std::wstring::npos || dot == 0) {
        stem = name;
        extension.clear();
        return;
    }
    stem = name.substr(0, dot);
    extension = name.substr(dot);
}

// Joins a folder and a name: a separator goes between them unless the folder is empty, a bare
// drive, or already ends in a separator; a rooted name replaces the folder.
std::wstring AppendPath(const std::wstring& folder, const std::wstring& name, wchar_t separator) {
    if (!name.empty() &&
        (IsSeparator(name[0]) || (name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == L':')))
        return name;
    if (folder.empty() || IsSeparator(folder.back()) || (folder.size() == 2 && folder[1] == L':'))
        return folder + name;
    return folder + separator + name;
}

bool SameRootName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x == y || (IsSeparator(x) && IsSeparator(y))) continue;
        if (x < 128 && y < 128 && std::towlower(x) == std::towlower(y)) continue;
        return false;
    }
    return true;
}

// Removes "." and resolves ".." without touching the disk.
std::wstring LexicallyNormal(const std::wstring& p, wchar_t separator) {
    PathParts parts(p);
    std::vector<std::wstring> kept;
    bool trailingSeparator = false;
    for (size_t i = 0; i < parts.components.size(); ++i) {
        const std::wstring& c = parts.components[i];
        const bool last = i + 1 == parts.components.size();
        trailingSeparator = last && (c.empty() || c == L"." || c == L"..");
        if (c.empty() || c == L".") continue;
        if (c == L"..") {
            if (!kept.empty() && kept.back() != L"..")
                kept.pop_back();
            else if (!parts.rootDirectory)
                kept.push_back(c);
            continue;
        }
        kept.push_back(c);
    }
    std::wstring out = parts.rootName;
    if (parts.rootDirectory) out += separator;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += separator;
        out += kept[i];
    }
    if (trailingSeparator && !kept.empty()) out += separator;
    if (out.empty()) out = L".";
    return out;
}

// The existence test of the path operations: a query that fails for another reason than "not found"
// (a folder that cannot be searched) also counts as not existing.
bool PathIsThere(const std::wstring& path) {
    return platform::QueryPath(path) == platform::PathStatus::Exists;
}

} // namespace

bool CQxFilePath::SetPath(const wchar_t* path) {
    m_path.clear();
    if (!path) return false;
    std::wstring text(path);
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = text.substr(1, text.size() - 2);
    if (text.empty()) return false;
    m_path = std::move(text);
    return true;
}

std::wstring CQxFilePath::GetFullPath(const wchar_t* base, const wchar_t* path) {
    if (!base || !*base || !SetPath(path)) return {};
    if (PathParts(m_path).IsAbsolute()) return m_path;
    std::wstring joined = base;
    if (!IsSeparator(joined.back())) joined += SeparatorFor(joined);
    joined += m_path;
    if (PathParts(joined).IsDriveOrUnc()) return LexicallyNormal(joined, L'\\');
    // A path of this system: resolve the existing part on disk, the rest lexically.
    std::error_code ec;
    auto canonical =
        std::filesystem::weakly_canonical(std::filesystem::path(platform::NativePath(joined)), ec);
    if (ec) return {};
    return platform::WideFromNative(canonical.string());
}

std::wstring CQxFilePath::GetRelativePath(const wchar_t* base, const wchar_t* path) {
    if (!base || !*base || !SetPath(path)) return {};
    PathParts target(m_path);
    if (!target.IsAbsolute()) return m_path;
    // The base as the folder it names: its components are matched against the path's, and a ".."
    // of the base after the shared ones would cancel one of them.
    PathParts from(LexicallyNormal(base, SeparatorFor(base)));
    if (!SameRootName(target.rootName, from.rootName) || !from.IsAbsolute()) return m_path;

    const auto& a = target.components;
    const auto& b = from.components;
    size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common])
        ++common;
    if (common == a.size() && common == b.size()) return L".";
    int ups = 0;
    for (size_t i = common; i < b.size(); ++i) {
        if (b[i] == L"..")
            --ups;
        else if (!b[i].empty() && b[i] != L".")
            ++ups;
    }
    if (ups < 0) return m_path;
    if (ups == 0 && (common == a.size() || a[common].empty())) return L".";
    const wchar_t separator = SeparatorFor(m_path);
    std::wstring out;
    for (int i = 0; i < ups; ++i)
        out += out.empty() ? L".." : std::wstring(1, separator) + L"..";
    for (size_t i = common; i < a.size(); ++i) {
        if (!out.empty()) out += separator;
        out += a[i];
    }
    return out;
}

bool CQxFilePath::Exists(const wchar_t* path) {
    if (!SetPath(path) || PathParts(m_path).FileName().empty()) return false;
    return PathIsThere(m_path);
}

bool CQxFilePath::ParentFolderExists(const wchar_t* path) {
    if (!SetPath(path)) return false;
    return PathIsThere(ParentPath(m_path) + SeparatorFor(m_path));
}

bool CQxFilePath::CreateParentFolders(const wchar_t* path) {
    if (!SetPath(path)) return false;
    std::wstring folder = ParentPath(m_path);
    while (!folder.empty() && IsSeparator(folder.back()))
        folder.pop_back();
    if (folder.empty()) // a bare name lives in the current folder
        return true;
    return platform::CreateFolders(folder);
}

std::wstring CQxFilePath::GetRootName() const {
    return PathParts(m_path).rootName;
}

std::wstring CQxFilePath::GetExtension() const {
    std::wstring stem, extension;
    SplitFileName(PathParts(m_path).FileName(), stem, extension);
    return extension;
}

std::wstring CQxFilePath::GetExtensionNoDot() const {
    std::wstring extension = GetExtension();
    return extension.empty() ? extension : extension.substr(1);
}

std::wstring CQxFilePath::GetPathWithoutExtension() const {
    std::wstring stem, extension;
    SplitFileName(PathParts(m_path).FileName(), stem, extension);
    return AppendPath(ParentPath(m_path), stem, SeparatorFor(m_path));
}

std::wstring CQxFilePath::GetFileName() const {
    return PathParts(m_path).FileName();
}

std::wstring CQxFilePath::GetParentPath() const {
    return ParentPath(m_path);
}

std::wstring CQxFilePath::InsertSuffix(const wchar_t* suffix) const {
    PathParts parts(m_path);
    std::wstring stem, extension;
    SplitFileName(parts.FileName(), stem, extension);
    const size_t folderEnd = parts.components.empty() ? m_path.size() : parts.starts.back();
    return m_path.substr(0, folderEnd) + stem + (suffix ? suffix : L"") + extension;
}

std::wstring CQxFilePath::ReplaceFileName(const wchar_t* name) const {
    return ParentPath(m_path) + SeparatorFor(m_path) + (name ? name : L"");
}

std::wstring CQxFilePath::ReplaceExtension(const wchar_t* extension) const {
    PathParts parts(m_path);
    std::wstring stem, old;
    SplitFileName(parts.FileName(), stem, old);
    std::wstring out = m_path.substr(0, m_path.size() - old.size());
    std::wstring added = extension ? extension : L"";
    if (!added.empty() && added[0] != L'.') out += L'.';
    return out + added;
}

std::wstring CQxFilePath::ToVirtualStorePath() const {
    return m_path;
}
