#include "simstudio/project/PrjCommandMap.h"

#include <stdexcept>

CQxPrjCommandMap::CQxPrjCommandMap() {
    Reset();
}

void CQxPrjCommandMap::Reset() {
    m_table.assign(kIdCount, CommandInfo{});
    m_index.clear();
    m_index.reserve(1801);
    m_subCommands.clear();
}

void CQxPrjCommandMap::Register(int32_t id, const CommandInfo& info, int32_t parentId) {
    if (id < 0 || id >= kIdCount) throw std::invalid_argument("project item id outside 0-1499");
    if (parentId >= 0 && parentId < kIdCount) m_subCommands[parentId].push_back(id);
    m_index[info.keyword] = id;
    m_table[static_cast<size_t>(id)] = info;
}

int32_t CQxPrjCommandMap::Find(const std::wstring& keyword) const {
    const auto it = m_index.find(keyword);
    return it == m_index.end() ? -1 : it->second;
}

int32_t CQxPrjCommandMap::NextCommandId(int32_t after) const {
    for (int32_t id = after < -1 ? 0 : after + 1; id < kIdCount; ++id)
        if (m_table[static_cast<size_t>(id)].section != -1) return id;
    return -1;
}

const CQxPrjCommandMap::SubCommandIDs* CQxPrjCommandMap::SubCommands(int32_t parentId) const {
    const auto it = m_subCommands.find(parentId);
    return it == m_subCommands.end() ? nullptr : &it->second;
}

std::vector<const std::wstring*> CQxPrjCommandKeeper::TakeFollowing(const std::wstring& mainLine) {
    std::vector<const std::wstring*> out;
    if (m_written.size() != m_lines.size()) m_written.assign(m_lines.size(), false);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_written[i] || m_lines[i].previousLine != mainLine) continue;
        m_written[i] = true;
        out.push_back(&m_lines[i].text);
    }
    return out;
}

std::vector<const std::wstring*> CQxPrjCommandKeeper::TakeRest() {
    std::vector<const std::wstring*> out;
    if (m_written.size() != m_lines.size()) m_written.assign(m_lines.size(), false);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_written[i]) continue;
        m_written[i] = true;
        out.push_back(&m_lines[i].text);
    }
    return out;
}
