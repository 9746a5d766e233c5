#include "nckernel/views/ChannelAxisLookup.h"

#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <initializer_list>

namespace {

// A family of axis kind codes: its first code, the span above it and the members as bits of the
// difference.
struct AxisFamily {
    int32_t first;
    int32_t span;
    uint64_t members;
};

constexpr uint64_t Bits(int32_t first, std::initializer_list<int32_t> codes) {
    uint64_t m = 0;
    for (int32_t c : codes)
        m |= uint64_t{1} << (c - first);
    return m;
}

constexpr AxisFamily kFamilyX{110, 30, Bits(110, {110, 122, 137, 138, 140})};
constexpr AxisFamily kFamilyY{111, 36, Bits(111, {111, 123, 141, 146, 147})};
constexpr AxisFamily kFamilyZ{112, 37, Bits(112, {112, 124, 142, 148, 149})};
constexpr AxisFamily kFamilyA{116, 15, Bits(116, {116, 125, 131})};
constexpr AxisFamily kFamilyB{117, 15, Bits(117, {117, 126, 132})};
constexpr AxisFamily kFamilyC{118, 15, Bits(118, {118, 127, 133})};
constexpr AxisFamily kNoFamily{0, -1, 0};

AxisFamily FamilyOf(int32_t letterCode) {
    switch (letterCode) {
    case kAxisLetterX: return kFamilyX;
    case kAxisLetterY: return kFamilyY;
    case kAxisLetterZ: return kFamilyZ;
    case kAxisLetterA: return kFamilyA;
    case kAxisLetterB: return kFamilyB;
    case kAxisLetterC: return kFamilyC;
    default: return kNoFamily;
    }
}

// Whether axis number `axis` (1-based) is declared with a kind of the family.
bool InFamily(const AxisFamily& family, int32_t axis) {
    if (axis < 1 || axis > kNcAxisCount) return false;
    const int32_t d = GetNcMachineAxes().axes[axis - 1].code - family.first;
    return d >= 0 && d <= family.span && ((family.members >> d) & 1u) != 0;
}

} // namespace

int32_t FindCurrentChannelAxis(int32_t letterCode) {
    const NcChannelTable& table = GetNcChannelTable();
    if (table.current < 0 || table.current >= kNcChannelCount) return -1;
    const AxisFamily family = FamilyOf(letterCode);
    const NcChannelRecord& record = table.records[table.current];
    int32_t result = -1;
    // The channel's own axes are in secondAxes (the machine file's axes, ended by -1); firstAxes holds
    // the axis paired with each position, or -1.
    for (int i = 0; i < kNcChannelAxes; ++i) {
        const int32_t axis = record.secondAxes[i];
        if (axis < 0) break;
        if (InFamily(family, axis)) result = axis - 1;
        const int32_t paired = record.firstAxes[i];
        if (InFamily(family, paired)) result = paired - 1;
    }
    return result;
}
