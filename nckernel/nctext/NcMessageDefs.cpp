/*
 * Expands a compact table of code ranges into one definition per message code and keeps the result
 * for the life of the program. The list is built at the first access and then shared by the
 * lookups and both resets, which change it in place. Nothing here adds or removes entries
 * afterwards, so pointers to definitions stay valid. Callers get writable entries, and a change
 * made through one is seen by all.
 */
#include "nckernel/nctext/NcMessageDefs.h"

#include <vector>

namespace {

// A run of codes sharing one setting: codes from..to (from >= to, both negative).
struct DefGroup {
    // Both ends are included and codes run downwards, so -2 to -12 stands for 11 codes. A group
    // with from below to would yield nothing.
    int32_t from;
    int32_t to;
    // Becomes both the current and the default setting. It is not masked when packed, so it must
    // fit in four bits.
    uint32_t setting;
    uint32_t category;
    uint32_t attribute;
    bool configurable;
};

// Groups are ordered by kind, not by code, so the table cannot be searched by halving. A code
// whose setting differs is cut out of its neighbours' range: -2082 stands apart from -2080 to
// -2081 and -2083 to -2089. A code placed in two groups would get two definitions, and a lookup by
// code would return only the first.
constexpr DefGroup kGroups[] = {
    // Alarms, category 0.
    {-2, -12, 2, 0, 0, false},
    {-100, -100, 2, 0, 0, false},
    {-200, -200, 2, 0, 0, false},
    {-300, -300, 2, 0, 0, false},
    {-1001, -1005, 2, 0, 0, false},
    {-1007, -1007, 2, 0, 0, false},
    {-1020, -1020, 2, 0, 0, false},
    {-1050, -1052, 2, 0, 0, false},
    {-1100, -1108, 2, 0, 0, false},
    {-1121, -1161, 2, 0, 0, false},
    {-1170, -1173, 2, 0, 0, false},
    {-1200, -1205, 2, 0, 0, false},
    {-1300, -1301, 2, 0, 0, false},
    {-1400, -1404, 2, 0, 0, false},
    {-1410, -1417, 2, 0, 0, false},
    {-1500, -1500, 2, 0, 0, false},
    {-1600, -1602, 2, 0, 0, false},
    {-1650, -1650, 2, 0, 0, false},
    {-1700, -1701, 2, 0, 0, false},
    {-1705, -1707, 2, 0, 0, false},
    {-1750, -1750, 2, 0, 0, false},
    {-1800, -1807, 2, 0, 0, false},
    {-1940, -1940, 2, 0, 0, false},
    {-1950, -1951, 2, 0, 0, false},
    {-1960, -1963, 2, 0, 0, false},
    {-1984, -1999, 2, 0, 0, false},
    {-3000, -3007, 2, 0, 0, false},
    {-3050, -3050, 2, 0, 0, false},
    {-3100, -3116, 2, 0, 0, false},
    {-3151, -3156, 2, 0, 0, false},
    {-3200, -3202, 2, 0, 0, false},
    {-3900, -3901, 2, 0, 0, false},
    {-3904, -3912, 2, 0, 0, false},
    {-3914, -3921, 2, 0, 0, false},
    {-3930, -3930, 2, 0, 0, false},
    {-3932, -3934, 2, 0, 0, false},
    {-3991, -3992, 2, 0, 0, false},
    {-3994, -3994, 2, 0, 0, false},
    {-7001, -7006, 2, 0, 0, false},
    {-7008, -7014, 2, 0, 0, false},
    {-7016, -7017, 2, 0, 0, false},
    {-7099, -7099, 2, 0, 0, false},
    {-7901, -7907, 2, 0, 0, false},
    {-9996, -9999, 2, 0, 0, false},
    {-21001, -21006, 2, 0, 0, false},
    {-21101, -21102, 2, 0, 0, false},
    {-22001, -22007, 2, 0, 0, false},
    {-23001, -23012, 2, 0, 0, false},
    // Alarms, category 127.
    {-1000, -1000, 2, 127, 0, false},
    {-9001, -9006, 2, 127, 0, false},
    // Alarms, category 3.
    {-2001, -2044, 2, 3, 0, false},
    {-2050, -2061, 2, 3, 0, false},
    {-2070, -2073, 2, 3, 0, false},
    {-2080, -2081, 2, 3, 0, false},
    {-2083, -2089, 2, 3, 0, false},
    {-2095, -2100, 2, 3, 0, false},
    {-2500, -2535, 2, 3, 0, false},
    // Warnings, category 0.
    {-3950, -3950, 1, 0, 0, false},
    {-3990, -3990, 1, 0, 0, false},
    {-3993, -3993, 1, 0, 0, false},
    {-7015, -7015, 1, 0, 0, false},
    {-7020, -7020, 1, 0, 0, false},
    {-7908, -7908, 1, 0, 0, false},
    {-22501, -22504, 1, 0, 0, false},
    {-23501, -23506, 1, 0, 0, false},
    // Configurable, category 1.
    {-5000, -5002, 2, 1, 1, true},
    {-5004, -5005, 2, 1, 1, true},
    {-5012, -5012, 2, 1, 1, true},
    {-5048, -5048, 2, 1, 1, true},
    {-5003, -5003, 2, 1, 0, true},
    {-5006, -5008, 2, 1, 0, true},
    {-5010, -5011, 2, 1, 0, true},
    {-5013, -5013, 2, 1, 0, true},
    {-5020, -5021, 2, 1, 0, true},
    {-5030, -5031, 2, 1, 0, true},
    {-5040, -5047, 2, 1, 0, true},
    {-5049, -5056, 2, 1, 0, true},
    {-5100, -5102, 1, 1, 0, true},
    {-5110, -5111, 1, 1, 0, true},
    {-5140, -5140, 1, 1, 0, true},
    // Configurable, category 2.
    {-2082, -2082, 1, 2, 0, true},
    {-6000, -6002, 1, 2, 0, true},
    {-6005, -6006, 1, 2, 0, true},
    {-6010, -6014, 1, 2, 0, true},
    {-6020, -6021, 1, 2, 0, true},
    {-6003, -6004, 2, 2, 0, true},
    {-6026, -6027, 2, 2, 0, true},
    {-6022, -6025, 0, 2, 0, true},
};

std::vector<NcMessageDef> BuildDefs() {
    std::vector<NcMessageDef> defs;
    for (const DefGroup& g : kGroups) {
        for (int32_t code = g.from; code >= g.to; --code) {
            // For -5000 this gives 2 | 0x20 | 0x100 | 0x1000000 | 0x80000000 = 0x81000122. The
            // masks keep a large attribute or category from spilling into the neighbouring bits.
            const uint32_t flags = g.setting | g.setting << 4 | (g.attribute & 0xFFFF) << 8 |
                                   (g.category & 0x7F) << 24 | (g.configurable ? 0x80000000u : 0u);
            // The three indices start at -1, meaning no error text, no info text and not listed.
            defs.push_back(NcMessageDef{code, flags, -1, -1, -1});
        }
    }
    return defs;
}

std::vector<NcMessageDef>& Defs() {
    static std::vector<NcMessageDef> defs = BuildDefs();
    return defs;
}

} // namespace

NcMessageDef* GetNcMessageDefs() {
    return Defs().data();
}
size_t GetNcMessageDefCount() {
    return Defs().size();
}

// Walks the list from the front and returns null when nothing matches, for example for the code
// -1006, which no group covers.
NcMessageDef* FindMessageDef(int byShownIndex, long value) {
    // Unlisted definitions carry the shown index -1, so without this test a search for -1 would
    // return one of them.
    if (byShownIndex != 0 && value < 0) return nullptr;
    for (NcMessageDef& d : Defs()) {
        if (byShownIndex == 0 ? d.code == value : d.shownIndex == value) return &d;
    }
    return nullptr;
}

void ResetMessageDefSettings() {
    for (NcMessageDef& d : Defs()) {
        // Only the low four bits change: 0x81000121 goes back to 0x81000122, with the default
        // still held in bits 4 to 7.
        if (d.IsConfigurable()) d.flags = (d.flags & ~0xFu) | static_cast<uint32_t>(d.DefaultSetting());
    }
}

// Unlike the settings reset, this also restores definitions that are not configurable.
void ResetMessageDefs() {
    for (NcMessageDef& d : Defs()) {
        d.flags = (d.flags & ~0xFu) | static_cast<uint32_t>(d.DefaultSetting());
        d.errorTextIndex = -1;
        d.infoTextIndex = -1;
        d.shownIndex = -1;
    }
}
