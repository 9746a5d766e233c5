#include "FakeKernel.h"

#include <algorithm>

namespace {

bool IsMaskedGroup(int32_t group) {
    return group == 1 || group == 5 || group == 17 || group == 24;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::wstring();
    return path.substr(0, cut + 1);
}

} // namespace

FakeKernel::FakeKernel() {
    api.guiInitLoadPrj = [this] {
        calls.push_back("guiInitLoadPrj");
        return initLoadResult;
    };
    api.guiTermLoadPrj = [this](const wchar_t* path) {
        calls.push_back("guiTermLoadPrj");
        termLoadPath = path ? path : L"";
        return 0;
    };
    api.guiInitSavePrj = [this] {
        calls.push_back("guiInitSavePrj");
        return 0;
    };
    api.guiGetPathName = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetPathName");
        const auto it = paths.find({PackIntSlot(*pack, 0), PackIntSlot(*pack, 1)});
        SetPackPath(*pack, 0, it == paths.end() ? std::wstring() : it->second);
        return it == paths.end() || it->second.empty() ? -1 : 0;
    };
    api.guiSetPathName = [this](const tagGUIPackParams& pack) {
        calls.push_back("guiSetPathName");
        const std::pair<int32_t, int32_t> key{PackIntSlot(pack, 0), PackIntSlot(pack, 1)};
        paths[key] = PackPath(pack, 0);
        folders[{key.first, 0}] = FolderOf(PackPath(pack, 0));
    };
    api.guiGetDirName = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetDirName");
        const auto it = folders.find({PackIntSlot(*pack, 0), 0});
        SetPackPath(*pack, 0, it == folders.end() ? std::wstring() : it->second);
        return it == folders.end() || it->second.empty() ? -1 : 0;
    };
    api.guiSetDirName = [this](const tagGUIPackParams& pack) {
        calls.push_back("guiSetDirName");
        std::wstring folder = PackPath(pack, 0);
        if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        folders[{PackIntSlot(pack, 0), 0}] = folder;
    };
    api.guiGetSafeMonPath = [this](std::wstring& path) {
        calls.push_back("guiGetSafeMonPath");
        path = safeMonPath;
    };
    api.guiSetSafeMonPath = [this](const std::wstring& path) {
        calls.push_back("guiSetSafeMonPath");
        safeMonPath = path;
    };
    api.guiGetSimSetting = [this](int32_t group, tagGUIPackParams* pack) {
        calls.push_back("guiGetSimSetting");
        *pack = Setting(group);
        return 0;
    };
    api.guiSetSimSetting = [this](int32_t group, tagGUIPackParams* pack, bool) {
        calls.push_back("guiSetSimSetting");
        tagGUIPackParams& stored = Setting(group);
        const int32_t old = PackIntSlot(stored, 0);
        stored = *pack;
        if (IsMaskedGroup(group)) {
            const int32_t mask = PackIntSlot(*pack, 1);
            PackIntSlot(stored, 0) = (old & ~mask) | (PackIntSlot(*pack, 0) & mask);
            PackIntSlot(stored, 1) = 0;
        }
        return 0;
    };
}

size_t FakeKernel::CountCalls(const std::string& name) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
}

tagGUIPackParams& FakeKernel::Setting(int32_t group) {
    auto it = settings.find(group);
    if (it == settings.end()) it = settings.emplace(group, tagGUIPackParams{}).first;
    return it->second;
}
