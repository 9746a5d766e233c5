/*
 * Validates the values in a parameter pack against a table of shape kinds, and maps some kinds to
 * their shape-file counterpart. The check finds its row by the kind in int slot 1, then tests the
 * dimensions, angle B and angle C in that order. The first failure ends the check, so at most one
 * message is shown per call.
 */
#include "simstudio/settings/IndexheadShape.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cstdint>

namespace {

struct Dimension {
    int slot;
    const wchar_t* name;
};

// Slots index the pack's dValue, and each row lists its own because the same value sits in
// different slots for different kinds. Either entry of kinds selects the row.
struct ShapeChecks {
    uint32_t kinds[2];
    Dimension dims[6];
    int dimCount;
    int angleB; // slot or -1
    const wchar_t* angleBName;
    int angleC;
};

const ShapeChecks kChecks[] = {
    {{1, 1}, {{0, L"IX"}, {2, L"IZ"}, {3, L"D1"}, {4, L"D2"}, {5, L"H1"}, {6, L"H2"}}, 6, -1, L"B", 7},
    {{2, 2}, {{0, L"D"}, {2, L"H1"}, {3, L"H2"}}, 3, 4, L"B", 5},
    {{0x10000002, 0x10000002}, {{0, L"W"}, {1, L"D"}, {2, L"H"}}, 3, 6, L"B", 7},
    {{0x10000004, 0x10000004}, {{0, L"D"}, {1, L"L"}}, 2, 5, L"B", 6},
    {{0x20000008, 0x20000080}, {{0, L"H1"}, {1, L"H2"}}, 2, -1, L"B", 2},
    {{0x20000010, 0x20000100}, {{0, L"H1"}, {1, L"H2"}}, 2, -1, L"B", 2},
    {{0x20000020, 0x20000200}, {}, 0, 9, L"SB", 10},
};

// Comparisons written so that NaN fails them.
bool InRange(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

// An empty showError drops only the message; the caller still gets the code.
int Fail(const std::function<void(const std::wstring&)>& showError, const wchar_t* name, uint32_t stringId,
         int code) {
    if (showError)
        showError(std::wstring(name) + L" : " + platform::WideFromUtf8(simstudiores::LoadString(stringId)));
    return code;
}

} // namespace

int CheckIndexheadShapeParams(const tagGUIPackParams& pack,
                              const std::function<void(const std::wstring&)>& showError) {
    const uint32_t kind = static_cast<uint32_t>(PackIntSlot(pack, 1));
    for (const ShapeChecks& c : kChecks) {
        if (kind != c.kinds[0] && kind != c.kinds[1]) continue;
        // Example: kind 2 with 50 in slot 0 and 0 in slot 2 passes D, then stops at H1 with -2.
        for (int i = 0; i < c.dimCount; ++i)
            if (!(pack.dValue[c.dims[i].slot] >= 1e-10)) return Fail(showError, c.dims[i].name, 20654, -2);
        if (c.angleB >= 0 && !InRange(pack.dValue[c.angleB], 0.0, 180.0))
            return Fail(showError, c.angleBName, 20656, -4);
        if (!InRange(pack.dValue[c.angleC], 0.0, 360.0)) return Fail(showError, L"C", 20655, -3);
        return 0;
    }
    // A kind without a row in kChecks passes with none of its values tested.
    return 0;
}

int IndexheadShapeFileKind(int kind) {
    switch (static_cast<uint32_t>(kind)) {
    case 4:
        return 64;
    case 0x10000001:
        return 0x10000008;
    case 0x20000008:
        return 0x20000080;
    case 0x20000010:
        return 0x20000100;
    case 0x20000020:
        return 0x20000200;
    default:
        return kind;
    }
}
