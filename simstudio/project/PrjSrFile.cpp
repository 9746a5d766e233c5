#include "simstudio/project/PrjSrFile.h"

#include "simstudio/project/PrjKernelApi.h"

namespace {

// Kernel path kinds.
constexpr int32_t kKindMachine = 2;
constexpr int32_t kKindTool = 3;
constexpr int32_t kKindNc = 5;
constexpr int32_t kKindMachineModel = 7;
constexpr int32_t kKindLibraries[3] = {19, 20, 21};
// Folder kinds in member order: NC, machine, machine model, tool, work, STL, IGES, swp, rvl, DXF,
// batch, zfm, idx.
constexpr int32_t kFolderKinds[13] = {5, 2, 7, 3, 4, 8, 10, 11, 9, 12, 17, 16, 6};
constexpr int32_t kProjectGroup = 17;
constexpr int32_t kBitLastNc = 0x8;
constexpr int32_t kBitMsfOpen = 0x20;
constexpr int kMachineModelPathSlot = 8;

tagGUIPackParams KindPack(int32_t kind, int32_t index) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = kind;
    PackIntSlot(pack, 1) = index;
    return pack;
}

std::wstring GetPath(const PrjKernelApi& api, int32_t kind, int32_t index) {
    tagGUIPackParams pack = KindPack(kind, index);
    api.guiGetPathName(&pack);
    return PackPath(pack, 0);
}

std::wstring GetFolder(const PrjKernelApi& api, int32_t kind, int32_t index) {
    tagGUIPackParams pack = KindPack(kind, index);
    api.guiGetDirName(&pack);
    return PackPath(pack, 0);
}

void SetPath(const PrjKernelApi& api, int32_t kind, int32_t index, const std::wstring& path) {
    tagGUIPackParams pack = KindPack(kind, index);
    SetPackPath(pack, 0, path);
    api.guiSetPathName(pack);
}

void SetFolder(const PrjKernelApi& api, int32_t kind, const std::wstring& folder) {
    tagGUIPackParams pack = KindPack(kind, 0);
    SetPackPath(pack, 0, folder);
    api.guiSetDirName(pack);
}

} // namespace

CQxPrjSrFile::CQxPrjSrFile(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

bool CQxPrjSrFile::IsAvailable(const PrjKernelApi& api) {
    // The safe-monitor path is optional: without its exports the member keeps what the file said.
    return api.guiGetPathName && api.guiSetPathName && api.guiGetDirName && api.guiSetDirName &&
           api.guiGetSimSetting && api.guiSetSimSetting;
}

void CQxPrjSrFile::BindText(const wchar_t* keyword, int32_t id, std::wstring* target, int32_t minFormat,
                            int32_t maxFormat) {
    const int32_t index = AddCommand(keyword, id);
    Bind(id, TargetInfo{target, 4, 0, 0, 0, 0});
    SetCommandAttributes(index, minFormat, maxFormat, false, -1, false);
}

void CQxPrjSrFile::BindCount(const wchar_t* keyword, int32_t id, int32_t* target) {
    const int32_t index = BindLong(keyword, id, target, 1);
    SetCommandAttributes(index, 1, 2, false, -1, false);
}

void CQxPrjSrFile::BindPathItem(const wchar_t* keyword, int32_t id, std::wstring* target, int32_t minFormat,
                                int32_t maxFormat, bool readOnly) {
    const int32_t index = BindPath(keyword, id, target);
    SetCommandAttributes(index, minFormat, maxFormat, false, -1, readOnly);
}

void CQxPrjSrFile::RegisterItems() {
    BindPathItem(L".ncdfile", 1, &m_ncPath, 1, 1);
    BindPathItem(L".ncdfile1", 2, &m_ncPath, 1, 3);
    BindPathItem(L".ncdfile2", 3, &m_retiredNcFiles[0], 1, 3);
    BindPathItem(L".ncdfile3", 4, &m_retiredNcFiles[1], 1, 3);
    BindPathItem(L".ncdfile4", 5, &m_retiredNcFiles[2], 1, 3);
    BindPathItem(L".ncdfile5", 6, &m_retiredNcFiles[3], 1, 3);
    BindPathItem(L".mchfile", 7, &m_mchPath, 1, 3);
    BindPathItem(L".msffile", 17, &m_msfPath, 1, 3);
    BindPathItem(L".tolfile", 8, &m_toolFiles[0], 1, 1, true);
    for (int32_t n = 1; n <= 12; ++n)
        BindPathItem((L".tolfiles" + std::to_wstring(n)).c_str(), 17 + n,
                     &m_toolFiles[static_cast<size_t>(n - 1)], 1, 3);
    static const wchar_t* const kLibNames[3] = {L".nameTLIB", L".nameHLIB", L".nameALIB"};
    for (size_t i = 0; i < 3; ++i)
        BindPathItem(kLibNames[i], 1477 + static_cast<int32_t>(i), &m_libraryNames[i], 2, 3);
    static const wchar_t* const kFolderWords[13] = {
        L".path.ncdf",   L".path.mchf", L".path.msff", L".path.tolf", L".path.wrkf",
        L".path.stlf",   L".path.igsf", L".path.swpf", L".path.rvlf", L".path.dxff",
        L".path.batchf", L".path.zfmf", L".path.idxf"};
    for (size_t i = 0; i < 13; ++i)
        BindPathItem(kFolderWords[i], 31 + static_cast<int32_t>(i), &m_folders[i], 1, 3);
    BindPathItem(L".path.safemon", 44, &m_safeMonPath, 1, 3);
    static const wchar_t* const kLibFolders[3] = {L".dirTLIB", L".dirHLIB", L".dirALIB"};
    for (size_t i = 0; i < 3; ++i)
        BindPathItem(kLibFolders[i], 1474 + static_cast<int32_t>(i), &m_libraryFolders[i], 2, 3);
    BindOnOffShort(L".operation.lastncdata_open", 819, &m_lastNcDataOpen);
    BindOnOffShort(L".operation.msf_open", 823, &m_msfOpen);
    BindText(L".project", 0, &m_projectName, 1, 1);
    static const wchar_t* const kFilterWords[10] = {
        L".wild.ncdf", L".wild.mchf", L".wild.tolf", L".wild.wrkf",   L".wild.stlf",
        L".wild.igsf", L".wild.swpf", L".wild.rvlf", L".wild.batchf", L".wild.zfmf"};
    for (size_t i = 0; i < 10; ++i)
        BindText(kFilterWords[i], 45 + static_cast<int32_t>(i), &m_filters[i], 1, 2);
    struct UsedList {
        const wchar_t* countWord;
        const wchar_t* nameWord;
        int32_t firstId;
        QxPrjUsedFileList* list;
    };
    const UsedList lists[3] = {{L".usedfile.wildcnt", L".usedfile.wild", 55, &m_usedFilters},
                               {L".usedfile.dircnt", L".usedfile.dir", 66, &m_usedFolders},
                               {L".usedfile.filecnt", L".usedfile.file", 77, &m_usedFiles}};
    for (const UsedList& used : lists) {
        BindCount(used.countWord, used.firstId, &used.list->count);
        for (int32_t k = 0; k < 10; ++k)
            BindText((used.nameWord + std::to_wstring(k)).c_str(), used.firstId + 1 + k,
                     &used.list->names[static_cast<size_t>(k)], 1, 2);
    }
}

void CQxPrjSrFile::CollectState() {
    const PrjKernelApi& api = Api();
    m_ncPath = GetPath(api, kKindNc, 0);
    m_mchPath = GetPath(api, kKindMachine, 0);
    for (int32_t i = 0; i < 12; ++i)
        m_toolFiles[static_cast<size_t>(i)] = GetPath(api, kKindTool, i);
    for (size_t i = 0; i < 3; ++i)
        m_libraryNames[i] = GetPath(api, kKindLibraries[i], 0);
    for (size_t i = 0; i < 13; ++i)
        m_folders[i] = GetFolder(api, kFolderKinds[i], 0);
    if (api.guiGetSafeMonPath) api.guiGetSafeMonPath(m_safeMonPath);
    for (size_t i = 0; i < 3; ++i)
        m_libraryFolders[i] = GetFolder(api, kKindLibraries[i], 0);
    tagGUIPackParams pack{};
    api.guiGetSimSetting(kProjectGroup, &pack);
    m_lastNcDataOpen = (PackIntSlot(pack, 0) & kBitLastNc) ? 1 : 0;
    m_msfOpen = (PackIntSlot(pack, 0) & kBitMsfOpen) ? 1 : 0;
    m_msfPath = PackPath(pack, kMachineModelPathSlot);
}

void CQxPrjSrFile::ApplyState() {
    const PrjKernelApi& api = Api();
    SetPath(api, kKindNc, 0, m_lastNcDataOpen == 1 ? m_ncPath : std::wstring());
    SetPath(api, kKindMachine, 0, m_mchPath);
    for (int32_t i = 0; i < 12; ++i)
        SetPath(api, kKindTool, i, m_toolFiles[static_cast<size_t>(i)]);
    for (size_t i = 0; i < 3; ++i)
        SetPath(api, kKindLibraries[i], 0, m_libraryNames[i]);
    for (size_t i = 0; i < 13; ++i)
        SetFolder(api, kFolderKinds[i], m_folders[i]);
    if (api.guiSetSafeMonPath) api.guiSetSafeMonPath(m_safeMonPath);
    for (size_t i = 0; i < 3; ++i)
        SetFolder(api, kKindLibraries[i], m_libraryFolders[i]);
    tagGUIPackParams pack{};
    if (m_lastNcDataOpen == 1) PackIntSlot(pack, 0) |= kBitLastNc;
    if (m_msfOpen == 1) PackIntSlot(pack, 0) |= kBitMsfOpen;
    PackIntSlot(pack, 1) = kBitLastNc | kBitMsfOpen;
    SetPackPath(pack, kMachineModelPathSlot, m_msfPath);
    api.guiSetSimSetting(kProjectGroup, &pack, false);
    SetPath(api, kKindMachineModel, 0, m_msfOpen == 1 ? m_msfPath : std::wstring());
}

int32_t CQxPrjSrFile::QueryText(int32_t kind, int32_t index, std::wstring& text) {
    text.clear();
    if (kind == kKindMachine)
        text = m_mchPath;
    else if (kind == kKindTool && index >= 0 && index < 12)
        text = m_toolFiles[static_cast<size_t>(index)];
    else if (kind == kKindNc && index >= 0 && index <= 4)
        text = m_ncPath;
    else if (kind == kKindMachineModel)
        text = m_msfPath;
    else if (kind >= 19 && kind <= 21)
        text = m_libraryNames[static_cast<size_t>(kind - 19)];
    return 0;
}
