// Where the main program's settings file lies for the current version, and putting the newest file
// of an older version in its place when it is missing.
#pragma once

#include <string>

class CUtilEnvLoad {
public:
    // `baseFolder`: the base settings folder, with its trailing separator.
    explicit CUtilEnvLoad(const std::wstring& baseFolder);
    virtual ~CUtilEnvLoad() = default;

    // Copies the newest older settings file to Path() when Path() is missing; the copy stays.
    void Load();
    static bool FileExists(const std::wstring& path);
    const std::wstring& Path() const { return m_strPath; }

    // "simstudio<year>.xml" of a version, with the main program's years: version 16-17 + 1995,
    // 18-21 + 1997, 22 and later + 1998.
    static std::wstring FileNameForVersion(int version);

private:
    int m_nVersion = 27;
    std::wstring m_strBaseFolder;
    std::wstring m_strPath;
};
