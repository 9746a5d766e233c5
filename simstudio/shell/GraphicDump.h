// The paths and the display switches of the graphics dump: the dump folder under the application's
// data folder, the log in it, the time-stamped archive and the four background switches of the
// simulation-settings group that are put off while the kernel dumps what it draws.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

struct tagGUIPackParams;

namespace GraphicDump {

inline constexpr const wchar_t* kLogName = L"QxGraphicEnv.txt";
inline constexpr unsigned kOneViewLayout = 33098;
inline constexpr long kDumpPlane = 3;
inline constexpr int kViewSize = 200;
inline constexpr long kDisplayGroup = 7;

// The data folder followed by "GrDump" and a separator (a separator is put between when the data
// folder has none at its end).
std::wstring DumpFolder(const std::wstring& dataFolder);
// The archive's file name for a local time: "GrDump_<yyyymmddhhmmss>.zip". Without a time (it could
// not be converted) the date reads 0 and the time -1 in each part.
std::wstring ArchiveName(const std::tm* local);
// The archive in a folder (a separator put between when needed).
std::wstring ArchivePath(const std::wstring& folder, const std::tm* local);

// The first four display switches of the group, as they were, and putting them off.
std::array<std::int16_t, 4> TakeSwitches(tagGUIPackParams& pack);
void PutSwitches(tagGUIPackParams& pack, const std::array<std::int16_t, 4>& switches);

} // namespace GraphicDump
