// File paths in the Windows grammar (drive "C:", UNC "\\server", backslash separators), taking '/'
// as a separator too, so that the paths of data files written on either system work here.
#pragma once

#include <string>

class CQxFilePath {
public:
    CQxFilePath() = default;
    virtual ~CQxFilePath() = default;

    // Stores the path without enclosing double quotes; false (and an empty path) for null or empty.
    bool SetPath(const wchar_t* path);
    const std::wstring& GetPath() const { return m_path; }

    // The absolute form of `path` taken relative to `base`; empty on failure.
    std::wstring GetFullPath(const wchar_t* base, const wchar_t* path);
    // `path` expressed relative to `base`, found lexically; unchanged when there is no relative form.
    std::wstring GetRelativePath(const wchar_t* base, const wchar_t* path);
    // True when the path names an existing file or folder; a path ending in a separator is false.
    bool Exists(const wchar_t* path);
    bool ParentFolderExists(const wchar_t* path);
    // Creates every missing folder above the path; true when they exist afterwards.
    bool CreateParentFolders(const wchar_t* path);

    std::wstring GetRootName() const;
    std::wstring GetExtension() const;
    std::wstring GetExtensionNoDot() const;
    std::wstring GetPathWithoutExtension() const;
    std::wstring GetFileName() const;
    std::wstring InsertSuffix(const wchar_t* suffix) const;
    std::wstring ReplaceFileName(const wchar_t* name) const;
    std::wstring ReplaceExtension(const wchar_t* extension) const;
    // There is no per-user VirtualStore redirection here: the stored path is the path to use.
    std::wstring ToVirtualStorePath() const;

private:
    std::wstring m_path;
};
