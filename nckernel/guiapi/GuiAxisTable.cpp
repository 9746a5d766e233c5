// The axis table as the set-up pages and the project file see it: axes in machine order with the
// channel that owns each, the initial-tool M code and the index-head axis test.
#include "nckernel/GuiAxes.h"

#include "nckernel/guiapi/GuiAxisTable.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

namespace {

int32_t g_initialToolFromM = 0;

bool ListHolds(const int32_t* list, int32_t number) {
    // A list shorter than the array ends at its first entry of 0 or less.
    for (int i = 0; i < kNcChannelAxes && list[i] > 0; ++i)
        if (list[i] == number) return true;
    return false;
}

} // namespace

// Clamps the stored count to the table size, so loops bounded by it stay inside the axes array.
int AxisTableCount() {
    const int n = GetNcMachineAxes().axisCount;
    return n < 0 ? 0 : n > kNcAxisCount ? kNcAxisCount : n;
}

// The lists number axes from 1, hence axis + 1. When several channels name an axis, the lowest
// channel owns it.
int AxisTableChannel(int axis) {
    const NcChannelTable& t = GetNcChannelTable();
    for (int c = 0; c < kNcChannelCount; ++c)
        if (ListHolds(t.records[c].firstAxes, axis + 1) || ListHolds(t.records[c].secondAxes, axis + 1)) return c;
    return -1;
}

int ChannelAxisTableIndex(long channel, long k) {
    if (k < 0) return -1;
    long seen = 0;
    // seen advances only on the channel's own axes: if it owns axes 0, 3 and 5, k = 1 passes 0 and
    // returns 3.
    for (int a = 0; a < AxisTableCount(); ++a)
        if (AxisTableChannel(a) == channel && seen++ == k) return a;
    return -1;
}

long guiGetAllAxisCnt() {
    return AxisTableCount();
}

long guiGetAxisCnt(long channel) {
    long n = 0;
    for (int a = 0; a < AxisTableCount(); ++a)
        if (AxisTableChannel(a) == channel) ++n;
    return n;
}

// Returns 0 whether or not the axis exists; when it does not, the outputs keep what the caller put
// there. A null output is skipped.
long guiGetAddrname(long channel, long k, long* kind, wchar_t* letter, long* number, wchar_t* additional) {
    const int a = ChannelAxisTableIndex(channel, k);
    if (a < 0) return 0;
    const NcAxisRecord& axis = GetNcMachineAxes().axes[a];
    if (kind != nullptr) *kind = axis.code;
    if (letter != nullptr) *letter = axis.letter;
    if (number != nullptr) *number = axis.baseAxis;
    if (additional != nullptr) *additional = axis.added != 0 ? 1 : 0;
    return 0;
}

long guiGetInitialToolFromM() {
    return g_initialToolFromM;
}

void guiSetInitialToolFromM(long code) {
    g_initialToolFromM = static_cast<int32_t>(code);
}

// Tests the first letter alone. An address can carry several definitions, and one whose handler is
// either index-head routine is enough.
bool guiIsIdxHeadAxis(const std::wstring& letter) {
    if (letter.empty()) return false;
    const NcAddressGroup* group = FindAddressGroup(letter[0]);
    if (group == nullptr) return false;
    for (const NcCommandDef* d = group->definitions; d != nullptr; d = d->next)
        if (d->handler == OnCmd_B_AXIS_INDEXHEAD || d->handler == OnCmd_C_AXIS_INDEXHEAD) return true;
    return false;
}
