#include "simstudio/shell/NcStatWnd.h"

#include "nckernel/NcDataManager.h"

namespace {
constexpr std::size_t kMaxPath = 259;
}

long CNcStatWnd::FileCount() const {
    return CNcDataManager::GetInstance().GetFileCount(m_channel, 1);
}

long CNcStatWnd::LoadFile(const std::wstring& path) {
    CNcDataManager& store = CNcDataManager::GetInstance();
    if (path.size() > kMaxPath) return -5; // a cut path would open another file
    // One program per channel: its slot is loaded again; a missing slot is made first.
    if (store.GetFileCount(m_channel, 1) == 0) store.InsertData(m_channel, 0);
    if (store.GetFileCount(m_channel, 1) == 0) return -1;
    return store.Load(m_channel, 0, path.c_str(), path.empty() ? 1 : 0);
}

long CNcStatWnd::AddFile(const std::wstring& path) {
    if (path.size() > kMaxPath) return -5;
    CNcDataManager& store = CNcDataManager::GetInstance();
    // An empty channel has no program to join yet: the file becomes it.
    if (store.GetFileCount(m_channel, 1) == 0) return LoadFile(path);
    return store.AppendTextFromFile(m_channel, 0, path.c_str());
}

long CNcStatWnd::OpenFiles(int mode, const std::vector<std::wstring>& paths) {
    CNcDataManager& store = CNcDataManager::GetInstance();
    if (mode == kEmpty || paths.empty()) return mode == kAdd ? -1 : LoadFile(std::wstring());
    if (mode == kReplace) {
        if (paths.size() == 1) return LoadFile(paths[0]);
        // Several files: the program starts empty, takes the first and the others join it in turn.
        LoadFile(std::wstring());
        long status = LoadFile(paths[0]);
        for (std::size_t i = 1; i < paths.size() && status == 0; ++i)
            status = AddFile(paths[i]);
        return status;
    }
    // Adding a file the program already is changes nothing.
    long status = -1;
    for (const std::wstring& path : paths) {
        if (store.CheckExistNcFile(m_channel, path) >= 0) continue;
        status = AddFile(path);
        if (status != 0) break;
    }
    return status;
}
