/*
 * Builds the dump's folder and archive paths as plain text, touching no disk, and saves, clears
 * and restores four display switches. TakeSwitches and PutSwitches belong together as a pair
 * around the dump.
 */
#include "simstudio/shell/GraphicDump.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/shell/SupportArchive.h"

namespace GraphicDump {
namespace {

// A backslash is added only when the folder has backslashes and no slash: "C:\data" gets one,
// "a/b\c" gets a slash. An empty folder stays empty, so the result is a relative path rather than
// the root.
std::wstring WithEndSeparator(const std::wstring& folder) {
    if (folder.empty() || folder.back() == L'/' || folder.back() == L'\\') return folder;
    return folder + (folder.find(L'\\') != std::wstring::npos && folder.find(L'/') == std::wstring::npos ? L"\\" : L"/");
}

} // namespace

std::wstring DumpFolder(const std::wstring& dataFolder) {
    const std::wstring base = WithEndSeparator(dataFolder);
    const wchar_t separator = !base.empty() && base.back() == L'\\' ? L'\\' : L'/';
    return base + L"GrDump" + separator;
}

std::wstring ArchiveName(const std::tm* local) {
    // std::tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    const std::wstring stamp =
        local ? CQxThreadZipProc::StampName(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                                            local->tm_min, local->tm_sec)
              : CQxThreadZipProc::StampName(0, 0, 0, -1, -1, -1);
    return L"GrDump_" + stamp + L".zip";
}

std::wstring ArchivePath(const std::wstring& folder, const std::tm* local) {
    return WithEndSeparator(folder) + ArchiveName(local);
}

// A second call before PutSwitches would return zeros, and the first call's result would be the
// only copy of the old values.
std::array<std::int16_t, 4> TakeSwitches(tagGUIPackParams& pack) {
    std::array<std::int16_t, 4> kept{};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i] = pack.bFlag[i];
        pack.bFlag[i] = 0;
    }
    return kept;
}

void PutSwitches(tagGUIPackParams& pack, const std::array<std::int16_t, 4>& switches) {
    for (std::size_t i = 0; i < switches.size(); ++i) pack.bFlag[i] = switches[i];
}

} // namespace GraphicDump
