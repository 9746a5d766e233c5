/*
 * Adapts the tool-path pane's calls to the kernel's global functions. Most bodies forward their
 * arguments as they are; the others turn C++ shapes such as a returned set, references and a list
 * container into the out-parameters and raw pointers the kernel takes.
 */
#include "simstudio/tooldlg/NcToolPathCalls.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannelParams.h"

#include <utility>

long NcToolPathCalls::guiGetTUDCnt() {
    return ::guiGetTUDCnt();
}
long NcToolPathCalls::guiSetSortToolList(long set, long mode, std::int16_t kind) {
    return ::guiSetSortToolList(set, mode, kind);
}
long NcToolPathCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiGetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}
std::set<long> NcToolPathCalls::guiGetRunNCData(long type) {
    // Starting from an empty local set means the result holds just what this call put in, with no
    // leftovers from an earlier one.
    std::set<long> out;
    ::guiGetRunNCData(type, out);
    return out;
}
void NcToolPathCalls::guiSetRunNCData(long type, long value) {
    ::guiSetRunNCData(type, value);
}
void NcToolPathCalls::guiClearRunNCData() {
    ::guiClearRunNCData();
}
void NcToolPathCalls::guiClearPostureValue(long index) {
    ::guiClearPostureValue(index);
}
long NcToolPathCalls::guiGetNextCoord(long channel, long index) {
    return ::guiGetNextCoord(channel, index);
}
std::wstring NcToolPathCalls::guiGetWorkCoordName(long index) {
    return ::guiGetWorkCoordName(index);
}
long NcToolPathCalls::guiGetWorkCoordIndex(const std::wstring& name) {
    return ::guiGetWorkCoordIndex(name);
}
long NcToolPathCalls::guiGetInitialWorkCoord() {
    return ::guiGetInitialWorkCoord();
}
long NcToolPathCalls::guiSetPostureValue(long mode, std::vector<std::int32_t> values, long type) {
    // values is this method's own copy, so moving it on adds no second copy of the elements.
    return ::guiSetPostureValue(mode, std::move(values), type);
}
long NcToolPathCalls::guiGetPostureValue(ToolPathHideLists& lists, long& showFlags, long& kind) {
    // data() passes a pointer without a count, so the size of ToolPathHideLists has to match the
    // number of lists the kernel function works on.
    return ::guiGetPostureValue(lists.data(), &showFlags, &kind);
}
