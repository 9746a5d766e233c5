#include "simstudio/analysis/ToolPathOutModel.h"

#include "platform/Utf16.h"

#include <cstring>
#include <cwchar>
#include <memory>

const wchar_t* const ToolPathDxfModel::kPlaneNames[kPlaneCount] = {L"", L"XY", L"YZ", L"ZX", L"XZ", L"YX", L"ZY"};

void ToolPathDxfModel::Init(const std::wstring& machineCoordName) {
    m_coords.clear();
    // The walk starts at index 0, the machine system G53, which the list offers first; asking for
    // the index after 0 skipped it. The kernel's list is finite, but a looping answer must not hang
    // the dialog.
    long index = m_kernel.guiGetNextCoord(0, -1);
    for (int guard = 0; index != -1 && guard < 100000; ++guard) {
        m_coords.push_back({m_kernel.guiGetWorkCoordName(index), index});
        const long next = m_kernel.guiGetNextCoord(0, index);
        if (next == index) break;
        index = next;
    }
    m_initialCoord = -1;
    if (!m_coords.empty()) m_initialCoord = m_coords.size() > 1 && m_coords[0].name == machineCoordName ? 1 : 0;
}

ToolPathDxfModel::WriteResult ToolPathDxfModel::Write(const std::wstring& path, bool leaveOutRapid, int plane,
                                                     bool useCoord, int coord) {
    if (path.empty()) return WriteResult::kNoPath;
    m_settings.rapid = leaveOutRapid ? 0 : 1;
    m_lastCoord = -1;
    if (useCoord && coord >= 0 && static_cast<std::size_t>(coord) < m_coords.size())
        m_lastCoord = m_coords[static_cast<std::size_t>(coord)].index;
    const int planeCode = plane >= 0 && plane < kPlaneCount ? plane : 0;
    m_settings.plane = planeCode;
    m_lastMode = planeCode;
    if (leaveOutRapid) m_lastMode += kNoRapidBit;
    // Cut to what the kernel takes, a longer path names another file, which would be replaced.
    if (platform::Utf16Length(path) > kPathChars) return WriteResult::kFailed;
    const long result = m_kernel.guiToolpathDxfOut(path.c_str(), m_lastMode, m_lastCoord);
    return result == 0 ? WriteResult::kWritten : WriteResult::kFailed;
}

void ToolPathPlotModel::Load() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    m_kernel.guiGetPlotOutSetting(pack.get());
    m_count = PackIntSlot(*pack, 0);
    if (m_count < 1) m_count = 1;
    m_switch = pack->bFlag[0];
}

void ToolPathPlotModel::Accept(const std::wstring& countText, bool on) {
    long count = std::wcstol(countText.c_str(), nullptr, 10);
    if (count < 1) count = 1;
    if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
    m_count = count;
    m_switch = on ? 1 : 0;
}

void ToolPathPlotModel::Store() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_count);
    pack->bFlag[0] = m_switch;
    m_kernel.guiSetPlotOutSetting(pack.get());
}
