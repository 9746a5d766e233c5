// The shape group of a tool entry: dimensions by tool type, the turning tools' first list and the
// user-defined profiles packed into the entry's profile cells.
#include "nckernel/guiapi/ToolListCursor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slutil.h"
#include "nckernel/interp/ToolProfileRings.h"
#include "toolform/qxltoollib.h"

namespace {

// Two groups of 48 cells. A point takes two entries, or three with a radius, so the entries can
// run out before the point limits do: 45 turning points fill 90 and leave six for radii and
// special values.
constexpr int kProfileEntries = 96;
constexpr int kTurnProfilePoints = 45;
constexpr int kMillProfilePoints = 43;
constexpr int kMillOutlinePoints = 47;
constexpr double kZero = 1e-10;

// Cleared only at the start of a profile write (layouts 80011 and 90012). Other layouts leave the
// last result standing, so it has to be read directly after a profile write.
int16_t g_overflow = 0;

bool IsZero(double v) {
    return std::fabs(v) < kZero;
}

// Slot of dValue for each position of a turning tool's first list; -1 writes a zero.
struct TurnLayout {
    int32_t type;
    int count;
    int slots[10];
};

// Position i of a row is cell i, and the number there indexes the caller's d array: for 80002 the
// cells 0 to 3 receive d[4], d[9], d[8] and d[2]. Writing and reading share this table, so a
// changed row alters how stored records are understood.
constexpr TurnLayout kTurnLayouts[] = {
    {80000, 6, {0, 4, 9, 1, 8, 2}},
    {80001, 5, {4, 9, 1, 8, 2}},
    {80002, 4, {4, 9, 8, 2}},
    {80003, 4, {4, 9, 8, 2}},
    {80004, 9, {0, 2, 6, 5, 1, 8, 3, 4, 7}},
    {80005, 10, {9, 3, 2, 0, 6, 1, 8, 4, 5, 7}},
    {80006, 8, {2, 0, 5, 1, 7, 3, 4, 6}},
    {80007, 8, {2, 0, 5, 1, 7, 3, 4, 6}},
    {80008, 7, {7, 9, 4, 0, -1, -1, -1}},
    {80009, 6, {7, 9, 4, -1, -1, -1}},
};

const TurnLayout* FindTurnLayout(long type) {
    for (const TurnLayout& l : kTurnLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

void ClearDimensions(tagToolList& t) {
    t.diameter = t.length = t.edgelength = t.angle = t.sublength = t.shankdia = 0;
    t.subvalue1 = t.subvalue2 = 0;
}

void Flat(tagToolList& t, const double* d) {
    t.diameter = d[0];
    t.length = d[1];
    t.edgelength = d[2];
}

void ReadFlat(const tagToolList& t, double* d) {
    d[0] = t.diameter;
    d[1] = t.length;
    d[2] = t.edgelength;
}

// Appends (0, x), (0, z) and the radius entry; false when an entry would not fit.
bool AddPoint(std::vector<udefps>& e, double x, double z, double r) {
    if (e.size() + 2 > kProfileEntries) {
        if (e.size() < kProfileEntries) e.push_back({0, static_cast<float>(x)});
        return false;
    }
    e.push_back({0, static_cast<float>(x)});
    e.push_back({0, static_cast<float>(z)});
    if (std::fabs(r) > kZero) {
        // With 94 entries before the call, x and z have taken the last two, so the point stays in
        // the list without its radius.
        if (e.size() >= kProfileEntries) return false;
        e.push_back({'R', static_cast<float>(r)});
    }
    return true;
}

bool AddSpecial(std::vector<udefps>& e, int32_t code, double v) {
    if (e.size() >= kProfileEntries) return false;
    e.push_back({code, static_cast<float>(v)});
    return true;
}

void WriteTurnProfile(tagToolList& t, const double* d, const double* pts, long special, long lengthVariant) {
    g_overflow = 0;
    std::vector<udefps> e;
    bool fits = true;
    for (int i = 0; pts != nullptr && i < kTurnProfilePoints && fits; ++i) {
        const double* p = pts + 3 * i;
        // One point at the origin is kept, two in a row end the list: (0,0) followed by (5,0) is
        // stored, (0,0) followed by (0,0) stops before the first of them.
        if (IsZero(p[0]) && IsZero(p[1]) && IsZero(p[3]) && IsZero(p[4])) break;
        fits = AddPoint(e, p[0], p[1], p[2]);
        if (!fits || i != special) continue;
        // The special entries go straight after their point because ReadProfile recovers the index
        // from that position. An index beyond the last point written stores none of them.
        if (lengthVariant != 0)
            fits = AddSpecial(e, 'L', d[8]);
        else
            fits = AddSpecial(e, 'H', d[8]) && AddSpecial(e, 'D', d[7]) && AddSpecial(e, 'A', d[0]);
    }
    if (!fits) g_overflow = 1;
    qxlPackUdefPrm(&t, e.data(), static_cast<long>(e.size()));
}

void WriteMillProfile(tagToolList& t, const double* pts) {
    g_overflow = 0;
    std::vector<udefps> e;
    bool fits = true;
    for (int i = 0; pts != nullptr && i < kMillProfilePoints && fits; ++i) {
        const double* p = pts + 3 * i;
        if (i > 0 && IsZero(p[0]) && IsZero(p[1])) break;
        // The list must stay below 96 entries, so exactly 96 is refused: 43 points with ten radii
        // give 86 + 10 = 96.
        fits = AddPoint(e, p[0], p[1], p[2]) && e.size() < kProfileEntries;
    }
    if (!fits) {
        // The previous profile stays.
        g_overflow = 1;
        return;
    }
    std::vector<double> outline(3 * 1024);
    double diameter = 0, height = 0;
    const int n = BuildToolOutlinePoints(e.data(), static_cast<int>(e.size()), 0.0, &diameter, &height,
                                         outline.data(), 1024);
    // The outline is built just for its point count. Too many outline points set the flag, yet the
    // profile is still stored, unlike the entry overflow above.
    if (n > kMillOutlinePoints) g_overflow = 1;
    qxlPackUdefPrm(&t, e.data(), static_cast<long>(e.size()));
}

// The stored profile entries as they lie in the two cell groups.
std::vector<udefps> ProfileEntries(const tagToolList& t) {
    std::vector<udefps> e;
    // Clamping keeps out-of-range counts inside the cells. The second group starts at cell 48 even
    // when the first is not full, so counts of 10 and 3 give cells 0 to 9 and 48 to 50.
    const int first = std::clamp(t.count1, 0, 48);
    const int second = std::clamp(t.count2, 0, 48);
    for (int i = 0; i < first; ++i)
        e.push_back(t.cells[i].item);
    for (int i = 0; i < second; ++i)
        e.push_back(t.cells[48 + i].item);
    return e;
}

// Outputs are written only when a matching entry turns up, so special and lengthVariant keep the
// caller's values when the profile has no H or L entry. Values come back with float precision, as
// they were stored.
void ReadProfile(const tagToolList& t, double* d, double* pts, int32_t* special, int32_t* lengthVariant,
                 int maxPoints) {
    const std::vector<udefps> e = ProfileEntries(t);
    int points = 0;
    for (size_t i = 0; i < e.size() && points < maxPoints;) {
        const udefps& it = e[i];
        if (it.code == 'H' || it.code == 'L') {
            // The point before this entry is already counted: after the third point the index is
            // 2.
            if (special != nullptr) *special = points - 1;
            if (lengthVariant != nullptr) *lengthVariant = it.code == 'L' ? 1 : 0;
            d[8] = it.value;
            ++i;
        } else if (it.code == 'D') {
            d[7] = it.value;
            ++i;
        } else if (it.code == 'A') {
            d[0] = it.value;
            ++i;
        } else if (it.code == 'R') {
            ++i;
        } else {
            if (i + 1 >= e.size()) break;
            double r = 0;
            const double x = it.value, z = e[i + 1].value;
            i += 2;
            if (i < e.size() && e[i].code == 'R') r = e[i++].value;
            if (pts != nullptr) {
                pts[3 * points] = x;
                pts[3 * points + 1] = z;
                pts[3 * points + 2] = r;
            }
            ++points;
        }
    }
}

} // namespace

int16_t& ToolProfileOverflow() {
    return g_overflow;
}

void WriteToolShapeParams(tagToolList* tool, long layout, const double* d, const double* points, long special,
                          long lengthVariant) {
    if (tool == nullptr || d == nullptr) return;
    tagToolList& t = *tool;
    // Clearing first means that dimensions a layout does not use do not carry over from the
    // previous shape.
    ClearDimensions(t);
    switch (layout) {
    case 90001:
    case 90002:
    case 90008:
    case 90009:
    case 90011:
        Flat(t, d);
        break;
    case 90003:
        Flat(t, d);
        t.subvalue1 = d[6];
        break;
    case 90004:
        Flat(t, d);
        t.angle = d[3], t.sublength = d[4], t.subvalue1 = d[6];
        break;
    case 90005:
        Flat(t, d);
        t.angle = d[3], t.sublength = d[4], t.subvalue1 = d[5], t.subvalue2 = d[6];
        break;
    case 90006:
    case 90017:
        Flat(t, d);
        t.subvalue1 = d[3], t.subvalue2 = d[6];
        break;
    case 90007:
        Flat(t, d);
        t.subvalue1 = d[3], t.subvalue2 = d[4];
        break;
    case 90010:
        t.diameter = d[0], t.length = d[1];
        // d[2] is an angle here but is stored as an edge length; ReadToolShapeParams turns it back
        // and also hands out the edge length in d[4].
        t.edgelength = qxlGetDrillEdgeLen(d[2], d[0], d[1]);
        break;
    case 90012:
        t.edgelength = slRoundNum(d[6], -5);
        WriteMillProfile(t, points);
        break;
    case 90013:
        // The diameter is derived from d[3] and d[6]; d[0] is ignored here and not filled on
        // reading.
        t.diameter = qxlGetTaperBallDia(d[3], d[6]);
        t.length = d[1], t.edgelength = d[2], t.angle = d[3], t.sublength = d[4], t.subvalue1 = d[6];
        break;
    case 90014:
        Flat(t, d);
        t.angle = d[3], t.sublength = d[4];
        break;
    case 90016:
        t.subvalue2 = d[0], t.length = d[1], t.angle = d[4], t.diameter = d[6];
        // The angle is doubled from its complement and the width is the difference of two
        // diameters: d[4] = 30, d[6] = 20 and d[0] = 4 pass 120 and 16.
        t.edgelength = qxlGetDrillEdgeLen((90 - d[4]) * 2, d[6] - d[0], d[1]);
        break;
    case 80011:
        WriteTurnProfile(t, d, points, special, lengthVariant);
        break;
    default:
        if (const TurnLayout* l = FindTurnLayout(layout)) {
            t.count1 = l->count;
            for (int i = 0; i < l->count; ++i)
                t.cells[i].value = l->slots[i] >= 0 ? d[l->slots[i]] : 0.0;
        }
        break;
    }
    // The entry's type must be set before the call, as the layout argument does not set it. This
    // step follows the switch because it works from the dimensions stored there; other tools keep
    // the zero from ClearDimensions.
    if (qxlIsMillTool(&t))
        t.shankdia = qxlGetShankDia(t.type, t.diameter, t.sublength, t.angle, t.subvalue2, t.subvalue1, t.subvalue1);
}

// Entries of d that the layout does not use stay as the caller had them, so a caller that needs
// zeros must clear the array first. The result is 0 for null arguments and unknown layouts too.
long ReadToolShapeParams(const tagToolList* tool, long layout, double* d, double* points, int32_t* special,
                         int32_t* lengthVariant) {
    if (tool == nullptr || d == nullptr) return 0;
    const tagToolList& t = *tool;
    switch (layout) {
    case 90001:
    case 90002:
    case 90008:
    case 90009:
    case 90011:
        ReadFlat(t, d);
        break;
    case 90003:
        ReadFlat(t, d);
        d[6] = t.subvalue1;
        break;
    case 90004:
        ReadFlat(t, d);
        d[3] = t.angle, d[4] = t.sublength, d[6] = t.subvalue1;
        break;
    case 90005:
        ReadFlat(t, d);
        d[3] = t.angle, d[4] = t.sublength, d[5] = t.subvalue1, d[6] = t.subvalue2;
        break;
    case 90006:
    case 90017:
        ReadFlat(t, d);
        d[3] = t.subvalue1, d[6] = t.subvalue2;
        break;
    case 90007:
        ReadFlat(t, d);
        d[3] = t.subvalue1, d[4] = t.subvalue2;
        break;
    case 90010:
        d[0] = t.diameter, d[1] = t.length;
        d[2] = qxlGetDrillAngle(t.edgelength, t.diameter);
        d[4] = t.edgelength;
        break;
    case 90012:
        d[6] = t.edgelength;
        ReadProfile(t, d, points, nullptr, nullptr, kMillProfilePoints);
        break;
    case 90013:
        d[1] = t.length, d[2] = t.edgelength, d[3] = t.angle, d[4] = t.sublength, d[6] = t.subvalue1;
        break;
    case 90014:
        ReadFlat(t, d);
        d[3] = t.angle, d[4] = t.sublength;
        break;
    case 90016:
        d[0] = t.subvalue2, d[1] = t.length, d[4] = t.angle, d[6] = t.diameter;
        break;
    case 80011:
        ReadProfile(t, d, points, special, lengthVariant, kTurnProfilePoints);
        break;
    default:
        if (const TurnLayout* l = FindTurnLayout(layout)) {
            // The table's count governs, not t.count1, and -1 slots are passed over: 80008 fills
            // d[7], d[9], d[4] and d[0] from its first four cells.
            for (int i = 0; i < l->count; ++i)
                if (l->slots[i] >= 0) d[l->slots[i]] = t.cells[i].value;
        }
        break;
    }
    return 0;
}
