// File section: the NC program, machine definition, machine model, tool files, libraries, the last
// folder of each file kind, the safe-monitor path and the two reopen switches. The keywords of the
// oldest files (filters, used-file lists, project name) are read and written back, never applied.
#pragma once

#include "simstudio/project/PrjSerializer.h"

#include <array>

struct QxPrjUsedFileList {
    int32_t count = 0;
    std::array<std::wstring, 10> names;
};

class CQxPrjSrFile : public CQxPrjSerializer {
public:
    explicit CQxPrjSrFile(const PrjKernelApi* api);

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t QueryText(int32_t kind, int32_t index, std::wstring& text) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    void BindText(const wchar_t* keyword, int32_t id, std::wstring* target, int32_t minFormat,
                  int32_t maxFormat);
    void BindCount(const wchar_t* keyword, int32_t id, int32_t* target);
    void BindPathItem(const wchar_t* keyword, int32_t id, std::wstring* target, int32_t minFormat,
                      int32_t maxFormat, bool readOnly = false);

    std::wstring m_projectName = L"Default.prj";
    std::array<std::wstring, 10> m_filters = {L"*.nc",  L"*.mch", L"*.tol", L"*.wrk", L"*.stl",
                                              L"*.igs", L"*.swp", L"*.rvl", L"*.bat", L"*.zfm"};
    QxPrjUsedFileList m_usedFilters;
    QxPrjUsedFileList m_usedFolders;
    QxPrjUsedFileList m_usedFiles;
    std::wstring m_ncPath;
    std::wstring m_mchPath;
    std::array<std::wstring, 12> m_toolFiles;
    std::array<std::wstring, 3> m_libraryNames;
    std::array<std::wstring, 13> m_folders;
    std::wstring m_safeMonPath;
    std::array<std::wstring, 3> m_libraryFolders;
    std::wstring m_msfPath;
    int16_t m_lastNcDataOpen = 0;
    int16_t m_msfOpen = 0;
    // Values of the retired keywords .ncdfile2 to .ncdfile5, one each so that each comes back as read.
    std::array<std::wstring, 4> m_retiredNcFiles;
};
