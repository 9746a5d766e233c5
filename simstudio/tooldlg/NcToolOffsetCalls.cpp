/*
 * Adapts the offset dialogs' calls to the kernel's tool-list functions by filling in the
 * parameters offsets do not use: the name in lookups, additions and positioning, and the three
 * trailing pointers in data reads and writes. They are passed as null, and results return
 * unchanged.
 */
#include "simstudio/tooldlg/NcToolOffsetCalls.h"

#include "nckernel/GuiToolList.h"
#include "nckernel/GuiWorkSetup.h"

// Offsets have numbers, never names.
long NcToolOffsetCalls::guiExistToollist(long channel, long kind, long number) {
    return ::guiExistToollist(channel, kind, number, nullptr);
}
long NcToolOffsetCalls::guiAddToollist(long channel, long kind, long number) {
    return ::guiAddToollist(channel, kind, number, nullptr);
}
long NcToolOffsetCalls::guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiSetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}
long NcToolOffsetCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiGetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}
long NcToolOffsetCalls::guiSetNextToolItem(long channel, long mode, long number) {
    return ::guiSetNextToolItem(channel, mode, number, nullptr);
}
void NcToolOffsetCalls::guiSetMinToolDia() {
    ::guiSetMinToolDia();
}
long NcToolOffsetCalls::guiGetMaxOffset() {
    return ::guiGetMaxOffset();
}
