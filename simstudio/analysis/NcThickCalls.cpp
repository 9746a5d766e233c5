#include "simstudio/analysis/NcModelCompCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "platform/Utf16.h"

#include <cstring>
#include <memory>

namespace {
std::unique_ptr<tagGUIPackParams> PathPack(long kind, long index) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    PackIntSlot(*pack, 0) = static_cast<std::int32_t>(kind);
    PackIntSlot(*pack, 1) = static_cast<std::int32_t>(index);
    return pack;
}
} // namespace

double NcThickCalls::guiGetThickSetting() {
    return ::guiGetThickSetting();
}
std::wstring NcThickCalls::GetPathName(long kind, long index) {
    auto pack = PathPack(kind, index);
    if (::guiGetPathName(pack.get()) != 0) return {};
    return platform::GetUtf16(pack->szPath[0]);
}
void NcThickCalls::SetPathName(long kind, long index, const std::wstring& path) {
    auto pack = PathPack(kind, index);
    platform::PutUtf16(pack->szPath[0], path);
    ::guiSetPathName(*pack);
}
bool NcThickCalls::guiCheckStdWrk(const std::wstring& path) {
    return ::guiCheckStdWrk(path.c_str()) != 0;
}
void NcThickCalls::guiInitProgressWJ(tagGUIPackParams* pack) {
    ::guiInitProgressWJ(pack);
}
void NcThickCalls::guiProgressCancelWJ(int cancel) {
    ::guiProgressCancelWJ(static_cast<int16_t>(cancel));
}
long NcThickCalls::guiEnthickModel() {
    return ::guiEnthickModel();
}
