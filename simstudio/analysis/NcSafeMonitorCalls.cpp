#include "simstudio/analysis/NcSafeMonitorCalls.h"

#include "nckernel/GuiSafeMonitor.h"

safemoninfo* NcSafeMonitorCalls::guiSafeMon_GetInfo() { return ::guiSafeMon_GetInfo(); }
const std::int32_t* NcSafeMonitorCalls::guiSafeMon_GetListCount() { return ::guiSafeMon_GetListCount(); }
void NcSafeMonitorCalls::guiSafeMon_FreeInfo(long mode, const wchar_t* folder) { ::guiSafeMon_FreeInfo(mode, folder); }
long NcSafeMonitorCalls::guiSafeMon_LoadFiles(safemoninfo* record) { return ::guiSafeMon_LoadFiles(record); }
long NcSafeMonitorCalls::guiSafeMon_GetSizeInfo(std::uint64_t* free, std::uint64_t* used) {
    return ::guiSafeMon_GetSizeInfo(free, used);
}
