// Parts of a path by the Windows path grammar (drive or UNC root name, "\" or "/" separators), the
// way the file-name services of the library take paths apart.
#pragma once

#include <string>

namespace cutsolid {

class PathParts {
public:
    // Stores the path without enclosing double quotes; false for a null or empty path.
    bool SetPath(const wchar_t* path);

    const std::wstring& Path() const { return m_path; }
    std::wstring GetFileName() const;        // last component after the root, empty after a separator
    std::wstring GetParentPath() const;      // the path without its last component
    std::wstring GetExtension() const;       // ".ext" of the file name, empty when there is none
    std::wstring GetExtensionNoDot() const;
    std::wstring ReplaceExtension(const wchar_t* extension) const;
    std::wstring ReplaceFileName(const wchar_t* name) const; // parent, "\", name

    static bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

private:
    size_t RootEnd() const; // length of root name plus root separators

    std::wstring m_path;
};

// Copies text into a caller buffer of capacity characters, truncating; false when nothing fits.
bool CopyTruncated(const std::wstring& text, wchar_t* out, unsigned long long capacity);

} // namespace cutsolid
