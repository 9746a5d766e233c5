// The tool-path pane's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/ToolPathCalls.h"

// Caches nothing: postures, run data and coordinates are fetched from the kernel on each call, so
// after a set or clear the pane must ask again to see the new state.
class NcToolPathCalls : public ToolPathCalls {
public:
    long guiGetTUDCnt() override;
    long guiSetSortToolList(long set, long mode, std::int16_t kind) override;
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    // Returned by value, so the caller holds a snapshot that later guiSetRunNCData or
    // guiClearRunNCData calls do not change.
    std::set<long> guiGetRunNCData(long type) override;
    void guiSetRunNCData(long type, long value) override;
    void guiClearRunNCData() override;
    void guiClearPostureValue(long index) override;
    long guiGetNextCoord(long channel, long index) override;
    std::wstring guiGetWorkCoordName(long index) override;
    long guiGetWorkCoordIndex(const std::wstring& name) override;
    long guiGetInitialWorkCoord() override;
    long guiSetPostureValue(long mode, std::vector<std::int32_t> values, long type) override;
    long guiGetPostureValue(ToolPathHideLists& lists, long& showFlags, long& kind) override;
};
