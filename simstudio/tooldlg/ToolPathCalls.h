// The kernel's exports that the tool-path pane calls, as one interface: the program wires it to
// nckernel (NcToolPathCalls), tests fake it. The default bodies behave like a kernel with nothing
// loaded.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The six hide lists of a view: tool numbers, work-coordinate indices, then the bit masks of the
// hidden items of the four path-category groups.
using ToolPathHideLists = std::array<std::vector<std::int32_t>, 6>;

class ToolPathCalls {
public:
    virtual ~ToolPathCalls() = default;

    virtual long guiGetTUDCnt() { return 0; }
    // Mode 0 starts a walk over the set's entries of the kind letter by number, 1 steps; 1 while the
    // walk stands on an entry.
    virtual long guiSetSortToolList(long /*set*/, long /*mode*/, std::int16_t /*kind*/) { return 0; }
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    // Type 1 the tools, 2 the work coordinates used in the last run.
    virtual std::set<long> guiGetRunNCData(long /*type*/) { return {}; }
    virtual void guiSetRunNCData(long /*type*/, long /*value*/) {}
    virtual void guiClearRunNCData() {}
    // -1 every main view.
    virtual void guiClearPostureValue(long /*index*/) {}
    virtual long guiGetNextCoord(long /*channel*/, long /*index*/) { return -1; }
    virtual std::wstring guiGetWorkCoordName(long /*index*/) { return {}; }
    virtual long guiGetWorkCoordIndex(const std::wstring& /*name*/) { return -1; }
    virtual long guiGetInitialWorkCoord() { return -1; }
    virtual long guiSetPostureValue(long /*mode*/, std::vector<std::int32_t> /*values*/, long /*type*/) {
        return -1;
    }
    virtual long guiGetPostureValue(ToolPathHideLists& /*lists*/, long& /*showFlags*/, long& /*kind*/) {
        return -1;
    }
};
