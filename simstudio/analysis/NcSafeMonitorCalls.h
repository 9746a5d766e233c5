// The safe-monitor record dialog's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/SafeMonitorModel.h"

class NcSafeMonitorCalls : public SafeMonitorCalls {
public:
    safemoninfo* guiSafeMon_GetInfo() override;
    const std::int32_t* guiSafeMon_GetListCount() override;
    void guiSafeMon_FreeInfo(long mode, const wchar_t* folder) override;
    long guiSafeMon_LoadFiles(safemoninfo* record) override;
    long guiSafeMon_GetSizeInfo(std::uint64_t* free, std::uint64_t* used) override;
};
