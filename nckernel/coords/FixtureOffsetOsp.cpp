#include "nckernel/coords/FixtureOffsetOsp.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/RotaryAxes.h"

#include <cmath>
#include <cwctype>
#include <numbers>
#include <string>

namespace {

bool g_fromFixture = false;

enum class TablePair { None, BC, AC, AB };

std::wstring Upper(const wchar_t* text) {
    std::wstring s;
    for (const wchar_t* p = text; *p != 0; ++p)
        s += static_cast<wchar_t>(std::towupper(*p));
    return s;
}

TablePair PairOf(const std::wstring& option) {
    if (option == L"B" || option == L"C" || option == L"BC" || option == L"CB") return TablePair::BC;
    if (option == L"A" || option == L"AC" || option == L"CA") return TablePair::AC;
    if (option == L"AB" || option == L"BA") return TablePair::AB;
    return TablePair::None;
}

// T(c) x R(angle about the table's axis) x T(-c): the turn of table k (0 A, 1 B, 2 C) about its
// centre, counter-clockwise looking from the positive axis towards the origin.
void TableTurn(int k, double angleDegrees, double* out) {
    const double t = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    double r[16];
    IdentityMatrix4(r);
    const int i = (k + 1) % 3, j = (k + 2) % 3; // the plane the axis turns: YZ, ZX, XY
    r[i * 4 + i] = c;
    r[i * 4 + j] = -s;
    r[j * 4 + i] = s;
    r[j * 4 + j] = c;
    double to[16];
    IdentityMatrix4(to);
    const double* centre = CurrentChannelState().tableRotationCentre[k];
    for (int a = 0; a < 3; ++a)
        to[a * 4 + 3] = centre[a];
    double back[16];
    InvertMatrix4(back, to);
    double m[16];
    MultiplyMatrix4(m, back, r); // R x T(-c)
    MultiplyMatrix4(out, m, to); // T(c) x R x T(-c)
}

double Angle(int k) {
    return WordValue(static_cast<wchar_t>(L'A' + k)) * RotaryAxisSign(CurrentChannel(), k);
}

} // namespace

bool& WorkSelectFromFixture() {
    return g_fromFixture;
}

int OnCmd_FIXTURE_OFFSET_OSP(NcAddressGroup* group, NcCommandDef* def) {
    if (def == nullptr || RunMode() == 1204) return 0;
    const NcWordSlot* h = BlockWord(L'H');
    if (h == nullptr || !IsUsableWord(h)) return 0;
    const std::wstring option = Upper(def->options[0]);
    const TablePair pair = PairOf(option);
    if (pair == TablePair::None) return 0;
    // An offset or angle that is no number would leave the destination entry with no origin.
    if (!WordsUsable(L"XYZABC")) return 0;
    const double source = std::trunc(h->value);
    const NcWordSlot* p = BlockWord(L'P');
    const double destination =
        p != nullptr && IsUsableWord(p) ? std::trunc(p->value) : std::trunc(WorkIndex());
    if (!(source >= 0 && source < kWorkCoordCount) || !(destination >= 0 && destination < kWorkCoordCount))
        return 0;

    WorkCoordEntry* table = WorkCoordinateTable();
    const WorkCoordEntry& from = table[static_cast<int>(source)];
    double point[3];
    for (int a = 0; a < 3; ++a)
        point[a] =
            from.offset[a] +
            (HasWord(static_cast<wchar_t>(L'X' + a)) ? WordValue(static_cast<wchar_t>(L'X' + a)) : 0.0);
    ConsumeWords(L"XYZ");

    // The tables that turn: the first letter of a two-letter option acts first.
    const bool hasA = HasWord(L'A'), hasB = HasWord(L'B'), hasC = HasWord(L'C');
    int first = -1, second = -1;
    switch (pair) {
    case TablePair::BC:
        if (hasB && !hasC)
            first = 1;
        else if (hasC && !hasB)
            first = 2;
        else if (hasB && hasC && option == L"BC")
            first = 1, second = 2;
        else if (hasB && hasC && option == L"CB")
            first = 2, second = 1;
        break;
    case TablePair::AC:
        if (hasA && !hasC)
            first = 0;
        else if (hasA && hasC && option == L"AC")
            first = 0, second = 2;
        else if (hasA && hasC && option == L"CA")
            first = 2, second = 0;
        break;
    case TablePair::AB:
        if (hasA && hasB) first = option == L"AB" ? 0 : 1, second = option == L"AB" ? 1 : 0;
        break;
    case TablePair::None:
        break;
    }
    // Combinations that name no turn leave the origin unturned.
    double m[16];
    IdentityMatrix4(m);
    if (first >= 0) TableTurn(first, Angle(first), m);
    if (second >= 0) {
        double next[16];
        TableTurn(second, Angle(second), next);
        MultiplyMatrix4(m, m, next); // next x first
    }
    // One table turning: J adds to its axis word (absolute programming only).
    if (first >= 0 && second < 0 && GetCoordinateState().IncrementalMode == 0) {
        const NcWordSlot* j = BlockWord(L'J');
        if (j != nullptr && IsUsableWord(j)) BlockWord(static_cast<wchar_t>(L'A' + first))->value += j->value;
    }
    double turned[3];
    TransformPoint4(m, point, turned);
    WorkCoordEntry& to = table[static_cast<int>(destination)];
    for (int a = 0; a < 3; ++a)
        to.offset[a] = turned[a];

    g_fromFixture = true;
    OnCmd_SELECT_WORK5X(group, def);
    g_fromFixture = false;
    if (Upper(def->options[1]) != L"WITH_ROT") ConsumeWords(L"ABC");
    return 1;
}
