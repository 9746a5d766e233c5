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

long CNcStatWnd::OpenFiles(int mode, const std::vector<std::wstring>& paths) {
    CNcDataManager& store = CNcDataManager::GetInstance();
    if (mode == kEmpty || (mode == kReplace && paths.empty())) return LoadFile(std::wstring());
    std::size_t next = 0;
    if ((mode == kReplace || store.GetFileCount(m_channel, 1) == 0) && !paths.empty()) {
        const long status = LoadFile(paths[0]);
        if (status < 0) return status;
        next = 1;
    }
    // Further files join the channel's program text.
    for (; next < paths.size(); ++next) {
        if (paths[next].size() > kMaxPath) return -5;
        const long status = store.AppendTextFromFile(m_channel, 0, paths[next].c_str());
        if (status < 0) return status;
    }
    return 0;
}
