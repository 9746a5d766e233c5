/*
 * Moves axis positions between the host's parameter pack and the machine position record, and
 * looks up work coordinates by number or name. The record holds five position sets per axis: one
 * pair of exports reads and writes all five for a single axis, while the initial and reference
 * exports each fill one set for the first channel's axes through a shared helper. Work-coordinate
 * entries with an empty name count as unused and are skipped when the host walks the table.
 */
#include "nckernel/GuiAxes.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr long kAxisPositionOrigin = 347;

bool IsRotaryKind(int32_t code) {
    return (code >= 116 && code <= 118) || (code >= 125 && code <= 127) || (code >= 131 && code <= 133);
}

// 0 X, 1 Y, 2 Z for the X, Y and Z kinds, else -1.
int LinearKind(int32_t code) {
    switch (code) {
    case 110:
    case 137: return 0;
    case 111:
    case 146: return 1;
    case 112:
    case 148: return 2;
    default: return -1;
    }
}

// Each axis (0-based) of the first channel's two lists, once.
template <class Fn> void ForEachFirstChannelAxis(Fn fn) {
    const NcChannelRecord& r = GetNcChannelTable().records[0];
    bool seen[kNcAxisCount] = {};
    const auto visit = [&](int32_t number) {
        // The channel lists hold 1-based numbers, so 3 means index 2; a number beyond the table is
        // dropped before it can index seen.
        if (number < 1 || number > kNcAxisCount || seen[number - 1]) return;
        seen[number - 1] = true;
        fn(number - 1, GetNcMachineAxes().axes[number - 1]);
    };
    for (const int32_t* list : {r.firstAxes, r.secondAxes})
        for (int i = 0; i < kNcChannelAxes && list[i] >= 1; ++i)
            visit(list[i]);
}

// Position set k (0 initial, 1-4 the reference positions) of the first channel's X, Y, Z axes, and,
// with uvw, of its U, V, W axes.
void SetFirstChannelPositions(int k, const qxpos& xyz, const qxpos* uvw) {
    double (&set)[15] = GetMachinePositionRecord().axes[k];
    const double a[3] = {xyz.x, xyz.y, xyz.z};
    ForEachFirstChannelAxis([&](int i, const NcAxisRecord& axis) {
        // The letter decides before the code does: an axis lettered V takes uvw.y even if its code
        // is a Y kind, and keeps its old value when uvw is null.
        const int named = axis.letter >= L'U' && axis.letter <= L'W' ? axis.letter - L'U' : -1;
        const int kind = LinearKind(axis.code);
        if (named >= 0) {
            if (uvw != nullptr) set[i] = named == 0 ? uvw->x : named == 1 ? uvw->y : uvw->z;
        } else if (kind >= 0) {
            set[i] = a[kind];
        }
    });
}

} // namespace

long guiGetAxisPosSetting(long axis, tagGUIPackParams* pack) {
    if (axis < 0 || axis >= kNcAxisCount || pack == nullptr) return -1;
    const NcAxisRecord& a = GetNcMachineAxes().axes[axis];
    pack->bFlag[0] = static_cast<int16_t>(a.letter);
    pack->bFlag[1] = IsRotaryKind(a.code) ? 1 : 0;
    const MachinePositionRecord& record = GetMachinePositionRecord();
    for (int k = 0; k < 5; ++k)
        pack->dValue[k] = record.axes[k][axis];
    return 0;
}

long guiSetAxisPosSetting(long axis, tagGUIPackParams* pack) {
    if (axis < 0 || axis >= kNcAxisCount) {
        PostNcMessage(-3917, 0, kAxisPositionOrigin, 1);
        return -1;
    }
    if (pack == nullptr) return 0;
    MachinePositionRecord& record = GetMachinePositionRecord();
    for (int k = 0; k < 5; ++k)
        record.axes[k][axis] = pack->dValue[k];
    return 0;
}

void guiSetInitAxis(qxpos a, qxpos b) {
    SetFirstChannelPositions(0, a, &b);
}

void guiSetReferenceAxis(long n, qxpos p) {
    // n = 0 writes set 1 and n = 3 writes set 4; set 0 is the initial position.
    if (n < 0 || n > 3) return;
    SetFirstChannelPositions(static_cast<int>(n) + 1, p, nullptr);
}

long guiGetNextCoord(long, long index) {
    const WorkCoordEntry* table = WorkCoordinateTable();
    // A negative index starts at entry 0, any other just after itself, so feeding the result back
    // in walks the named entries until -1.
    for (long i = index < 0 ? 0 : index + 1; i < kWorkCoordCount; ++i)
        if (table[i].name[0] != L'\0') return i;
    return -1;
}

std::wstring guiGetWorkCoordName(long index) {
    if (index < 0 || index >= kWorkCoordCount) return {};
    const WorkCoordEntry& e = WorkCoordinateTable()[index];
    // The length is bounded by the array, so a name that fills it needs no terminator.
    return std::wstring(e.name, wcsnlen(e.name, std::size(e.name)));
}

long guiGetWorkCoordIndex(std::wstring name) {
    // An empty name would otherwise match the first unused entry.
    if (name.empty()) return -1;
    for (long i = 0; i < kWorkCoordCount; ++i)
        if (guiGetWorkCoordName(i) == name) return i;
    return -1;
}

long guiGetInitialWorkCoord() {
    // The same number the tool-path segments carry, so that a hide list by index matches them.
    const double work = WorkIndex();
    // Converting NaN or infinity to long is undefined, so they give 0; a fraction is dropped.
    return std::isfinite(work) ? static_cast<long>(work) : 0;
}
