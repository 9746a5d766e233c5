// Checks that tool and holder dimensions describe a buildable body; they never build geometry.
#include "toolform/toollib/ToolChecks.h"

#include "common/QxFormat.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolshape/ToolShapeBuild.h"

#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

namespace {

// Judges mill tools, bites, holders and face-mill values by comparing their stored numbers with
// limits; the checks return 0 for a pass and a negative code for a failure. A mill tool has its
// shared sizes settled in qxlChkMillParams before it branches to the profile, taper or per-type
// rules. A bite is copied into zero-filled arrays, turned into insert quantities, held against the
// rules of its type and finally passed to InsertFitsHolder. The order matters, because later
// formulas take tangents and quotients of angles that earlier tests have bounded. The taper check
// also writes: it can raise the tool's diameter to the ball diameter.
constexpr double kTol = 1e-10;
constexpr double kDeg = 0.017453292519943295;

// Sizes that differ by no more than kTol count as equal, so an edge of 50 + 1e-12 on a length of
// 50 does not exceed it.
bool Exceeds(double x, double y) {
    return x > y && std::fabs(x - y) > kTol;
}

// The first block of a user-defined profile must reach the cutting-edge length with rising heights.
long CheckUserProfile(tagToolList& tool) {
    udefps entries[96];
    // Entries that no cell fills keep code -1 and cannot be mistaken for a coordinate, whose code
    // is 0.
    std::fill(std::begin(entries), std::end(entries), udefps{-1, 0});
    // The cell blocks starting at 0 and at 48 are joined into one run without a gap. Each count is
    // clamped to 48, so the 96 entries cannot overflow.
    const long count = std::clamp(tool.count1, 0, 48) + std::clamp(tool.count2, 0, 48);
    for (long i = 0; i < count; ++i)
        entries[i] =
            tool.cells[i < std::clamp(tool.count1, 0, 48) ? i : 48 + (i - std::clamp(tool.count1, 0, 48))]
                .item;
    if (tool.count1 <= 2 && !(entries[0].value >= kTol && entries[1].value >= kTol)) return -332;
    double lastZ = -1;
    bool anyPoint = false;
    // Two neighbouring entries of code 0 are one point, the second being its height; an 'R'
    // straight after a point belongs to it and is skipped, and other letters are stepped over
    // singly. With 5, 0, 5, 20, R2 and an edge length of 20 the heights are 0 and 20, the R is
    // consumed and the profile passes. An entry left alone at the end gives -332.
    for (long i = 0; i < count;) {
        if (i + 1 >= count) return -332;
        if (entries[i].code == 0 && entries[i + 1].code == 0) {
            const double z = entries[i + 1].value;
            // Heights may repeat, or fall by up to 0.00001, which absorbs the rounding of values
            // stored as float.
            if (z < lastZ - 0.00001) return -332;
            lastZ = z;
            anyPoint = true;
            i += 2;
            if (i < count && entries[i].code == 'R') ++i;
        } else {
            ++i;
        }
    }
    if (!anyPoint || tool.edgelength - lastZ > 0.00001) return -332;
    return 0;
}

// A zero tip diameter passes for a taper whose ball or rising flank gives it a body; without either
// the tool has no width: its solid has no volume and it would cut nothing.
bool NoWidth(const tagToolList& tool) {
    return tool.diameter < kTol && tool.angle <= kTol;
}

long CheckTapered(tagToolList& tool) {
    // These are copies taken on entry. The later write to tool.diameter does not touch them, and
    // tests that need the diameter read it from the tool.
    const double A = tool.angle, T = tool.sublength, L = tool.length, E = tool.edgelength, R = tool.subvalue1;
    // Keeps the angle strictly inside -90 to 90 degrees, where the tangents below stay finite and
    // the cosine positive.
    if (A <= -90 + kTol || A >= 90 - kTol) return -302;
    if (T < -kTol) return -303;
    if (Exceeds(T, L)) return -304;
    if (R >= -kTol) {
        const double t = std::tan((90 - (A + 90) * 0.5) * kDeg);
        // Height at which the ball meets the flank; the product reduces to R(1 - sin A). For R = 4
        // it is 2 at A = 30 and 6 at A = -30, and a taper height T below that is refused with
        // -307. A straight flank, A about 0, is exempt from the test.
        const double z = std::cos(A * kDeg) * t * R;
        if (A < -kTol) {
            if (E >= T - kTol) return -305;
            // An inward taper loses tan(-A) * T on each side and must stop short of the axis. With
            // A = -45 and a diameter of 10, T = 5 uses up the whole radius and returns -306.
            if (std::tan(-A * kDeg) * T >= tool.diameter / 2 - kTol) return -306;
        }
        if (std::fabs(A) > kTol && Exceeds(z, T)) return -307;
        const double ball = qxlGetTaperBallDia(A, R);
        // The caller's tool is changed here, so code that runs after a passed check sees the
        // widened diameter. It is only raised, and only once the angle and height rules have been
        // met.
        if (ball > tool.diameter) tool.diameter = ball;
        return NoWidth(tool) ? -318 : 0;
    }
    if (Exceeds(std::cos(A * kDeg) * std::fabs(R), T)) return -307;
    // A hollow corner turns from the vertical out into the taper, rising |R| sin A: an inward taper has
    // no such corner (its arc would hang below the tip), and a steep taper must be as tall as the arc.
    // The solid cannot be built otherwise, and a tool that passed went without one.
    if (A < -kTol) return -302;
    // For A = 60 and R = -4 the cosine test asks for a height of 2 and this one for 3.46, so T = 3
    // passes the first and fails here.
    if (Exceeds(std::sin(A * kDeg) * std::fabs(R), T)) return -307;
    return NoWidth(tool) ? -318 : 0;
}

// Expects the common limits of qxlChkMillParams to hold already: a positive length and an edge no
// longer than it. The meaning of subvalue1 and subvalue2 changes with the type, so each case
// stands alone. Types without a case have no further rule and pass.
long CheckByType(tagToolList& tool) {
    const double D = tool.diameter, L = tool.length, E = tool.edgelength, A = tool.angle, T = tool.sublength;
    const double R = tool.subvalue1, Q = tool.subvalue2;
    switch (tool.type) {
    case kToolBullnose:
        return Exceeds(2 * std::fabs(R), D) ? -301 : 0;
    case kToolTapered:
        return CheckTapered(tool);
    case kToolStepTaper:
        if (A < -kTol || A >= 90 - kTol) return -308;
        if (T < -kTol) return -309;
        if (Exceeds(T, L)) return -310;
        if (R < -kTol || R >= 90 - kTol) return -311;
        if (Q < -kTol) return -312;
        if (Exceeds(Q, L)) return -313;
        return 0;
    case kToolTslot:
    case kToolBackBore:
        if (Q < -kTol) return -321;
        if (Exceeds(R, D)) return -314;
        // Two corners of size Q must fit both along the edge and across the difference of the two
        // diameters. With D = 20, R = 8 and E = 10 the limits on Q are 5 and 6, so 5 decides.
        if (Exceeds(2 * Q, E)) return -315;
        if (Exceeds(2 * Q, D - R)) return -316;
        return 0;
    case kToolTslot2:
        if (Exceeds(R, D)) return -314;
        if (Exceeds(R, Q)) return -317;
        return 0;
    case kToolChamfer:
        if (Q < 0 || D - Q < kTol) return -318;
        if (A < kTol || 90 - A <= kTol) return -302;
        // The cone height has to stay below the tool length: D = 20, Q = 4 and A = 45 give 8, so a
        // length of 8 is refused. The angle test above keeps the tangent finite.
        if (std::tan(A * kDeg) * (D - Q) / 2 >= L) return -300;
        return 0;
    default:
        return 0;
    }
}

} // namespace

// The shank diameter must be filled in before the call, since a zero one is refused at once. A
// null tool gives -1001.
long qxlChkMillParams(tagToolList* tool) {
    if (!tool) return -1001;
    if (tool->shankdia < kTol) return -318;
    // Only a taper may arrive with diameter 0, because its ball or flank can still give it width;
    // CheckTapered decides that with NoWidth.
    if (tool->type == kToolTapered ? tool->diameter < -kTol : tool->diameter < kTol) return -318;
    if (tool->length < kTol) return -319;
    // A user-defined tool leaves before the edge tests; its edge length is measured against the
    // height its profile reaches instead.
    if (tool->type == kToolUserDef) return CheckUserProfile(*tool);
    if (tool->edgelength < kTol) return -320;
    if (Exceeds(tool->edgelength, tool->length)) return -300;
    return CheckByType(*tool);
}

namespace toollib {

// Counts outside 0 to 48 are clamped, and positions beyond a count stay 0 from the initialisers.
// The checks rely on that: a missing value reads as 0 and fails wherever a positive one is
// required.
BiteValues ReadBiteValues(const tagToolList& tool) {
    BiteValues v;
    v.pCount = std::clamp(tool.count1, 0, 48);
    v.tCount = std::clamp(tool.count2, 0, 48);
    for (int i = 0; i < v.pCount; ++i)
        v.p[i] = tool.cells[i].value;
    for (int i = 0; i < v.tCount; ++i)
        v.t[i] = tool.cells[48 + i].value;
    return v;
}

} // namespace toollib

namespace {

// How many leading values a side bite of the type must have positive.
int SideValueCount(int32_t type) {
    switch (type) {
    case 80000:
        return 6;
    case 80001:
        return 5;
    case 80002:
    case 80003:
    case 80008:
        return 4;
    case 80004:
        return 9;
    case 80005:
        return 10;
    case 80006:
    case 80007:
        return 8;
    case 80009:
        return 3;
    default:
        return 0;
    }
}

// Whether the bite value at `index` must be positive.
bool MustBePositive(int32_t type, int32_t orientation, int index) {
    if (orientation == 0 || orientation == 1) return index < SideValueCount(type);
    if (orientation == 2) {
        switch (type) {
        case 80000:
            return index != 0 && index != 3;
        case 80001:
            return index != 2;
        case 80002:
            return index != 0 && index != 2;
        case 80003:
            return index != 1 && index != 2;
        default:
            return true;
        }
    }
    return index <= 2;
}

// The search skips the first two entries and ends at the first L, A, D or H it meets. An L must
// carry a positive value, the other three pass as they are, and a block with none of them gives
// -330.
long CheckUserBite(const tagToolList& tool) {
    if (tool.count1 < 5) return -332;
    const int count = std::clamp(tool.count1, 0, 48);
    for (int i = 2; i < count; ++i) {
        const udefps& e = tool.cells[i].item;
        if (e.code == 'L') return e.value > 0 ? 0 : -332;
        if (e.code == 'A' || e.code == 'D' || e.code == 'H') return 0;
    }
    return -330;
}

// Tip shape quantities; false when the tip values are unusable. `done` ends the check with 0.
bool ReadInsert(int32_t type, uint32_t letter, const toollib::BiteValues& v, toollib::InsertShape& s,
                bool& done) {
    const double* t = v.t;
    auto positive = [](double x) { return x > kTol; };
    switch (letter) {
    case 'L':
        if (!positive(t[0]) || !positive(t[1])) return false;
        s.c = t[2];
        if (type == 80002) {
            if (Exceeds(s.c, t[1] / 2) || Exceeds(s.c, t[0])) return false;
        } else if (type == 80006) {
            if (Exceeds(s.c, t[0] / 2) || Exceeds(s.c, t[1])) return false;
        } else {
            done = true;
        }
        return true;
    case 'Q': {
        // The corner angle must lie strictly between 0 and 180 degrees, or the sine and tangent of
        // its half would become zero or unbounded in the divisions below.
        if (!positive(t[1]) || !positive(t[0]) || t[0] >= 180 - kTol) return false;
        s.c = t[2];
        if (!(s.c < t[1] / (std::cos(t[0] * kDeg) + 1) - kTol)) return false;
        s.r = t[1] / 2;
        s.h = t[0] / 2 * kDeg;
        // For a 90 degree corner and t[1] = 10, r is 5 and h is 45 degrees, so K = (1 + 1) * 5 =
        // 10, the side of the square, and W = 10 / sin 45 = 14.14, its diagonal.
        s.K = (1 / std::tan(s.h) + std::tan(s.h)) * s.r;
        s.W = 2 * s.r / std::sin(s.h);
        return true;
    }
    case 'R':
        if (!positive(t[0])) return false;
        s.r = t[0] / 2;
        return true;
    case 'S':
        if (!positive(t[0]) || !(t[1] < t[0])) return false;
        s.c = t[1];
        s.r = t[0] / 2;
        s.h = 45 * kDeg;
        s.K = (1 / std::tan(s.h) + std::tan(s.h)) * s.r;
        s.W = 2 * s.r / std::sin(s.h);
        return true;
    case 'T':
        if (!positive(t[0]) || !(t[1] < t[0])) return false;
        s.c = t[1];
        s.r = t[0] / 2;
        s.h = 30 * kDeg;
        // A triangle does not follow the rhombus formula of Q and S. For t[0] = 10 the inscribed
        // radius is 5, the side 2 * 1.732 * 5 = 17.32 and the height 15.
        s.K = 2 * std::pow(3.0, 0.5) * s.r;
        s.W = 3 * s.r;
        return true;
    case 'U':
        done = true;
        return true;
    default:
        return true;
    }
}

// Per-type value rules; `done` ends the check with 0.
long FitRules(int32_t type, int32_t orientation, uint32_t letter, const toollib::BiteValues& v, bool& done) {
    const double* p = v.p;
    const double* t = v.t;
    const bool sided = orientation == 0 || orientation == 1;
    auto angleOk = [](double a) { return a > -90 + kTol && a < 90 - kTol; };
    switch (type) {
    case 80000:
        if (!sided) return 0;
        if (!Exceeds(p[1], p[2])) return -331;
        if (!(p[0] > kTol && p[0] < 180)) return -331;
        {
            double setting;
            // The setting angle is what remains of the half turn after the corner angle (60, 90 or
            // t[0]) and p[0]. With p[0] = 95 it is -25 for T, 5 for S and, at t[0] = 80, -5 for Q.
            // Other letters end the check with 0.
            if (letter == 'T')
                setting = p[0] - 120;
            else if (letter == 'S')
                setting = p[0] - 90;
            else if (letter == 'Q')
                setting = p[0] + t[0] - 180;
            else {
                done = true;
                return 0;
            }
            if (!angleOk(setting)) return -331;
        }
        return 0;
    case 80001:
        return sided && !Exceeds(p[0], p[1]) ? -331 : 0;
    case 80004:
        if (std::fabs(p[7] - 2 * p[3]) <= kTol) return -331;
        if (!Exceeds(p[6], p[1])) return -331;
        if (!(p[0] > kTol && p[0] < 180) || !angleOk(90 - p[0])) return -331;
        return 0;
    case 80005:
        if (std::fabs(p[8] - 2 * p[4]) <= kTol) return -331;
        if (!(p[0] > kTol && p[0] < 180)) return -331;
        if (!Exceeds(p[7], p[1])) return -331;
        return 0; // the half-angle rule needs the insert: checked with it
    case 80006:
        if (std::fabs(p[6] - 2 * p[2]) <= kTol) return -331;
        if (!Exceeds(p[5], p[0])) return -331;
        if (!Exceeds(p[1], t[1])) return -331;
        return 0;
    case 80007:
        if (std::fabs(p[6] - 2 * p[2]) <= kTol) return -331;
        if (!Exceeds(p[5], p[0])) return -331;
        return 0;
    case 80008:
        done = true;
        if (Exceeds(p[1], p[0])) return -331;
        return p[3] > kTol && p[3] < 180 ? 0 : -331;
    case 80009:
        done = true;
        return Exceeds(p[1], p[0]) ? -331 : 0;
    case 80002:
    case 80003:
        return 0;
    default:
        done = true;
        return 0;
    }
}

} // namespace

long qxlChkBiteParams(tagToolList* tool) {
    if (!tool) return -1001;
    const int32_t type = tool->bitetype;
    if (type == 80011) return CheckUserBite(*tool);
    const toollib::BiteValues v = toollib::ReadBiteValues(*tool);
    for (int i = 0; i < v.tCount; ++i)
        if (v.t[i] < -kTol) return -330;
    // A value of the type that the bite lacks is not positive either: read as 0 by the fit and the
    // solid, it let a bite pass that could not be built. A centre bite's rule covers the values of
    // its type and every value it gives beyond them.
    const int checked = tool->hand == 2 ? std::max(v.pCount, SideValueCount(type)) : 48;
    for (int i = 0; i < checked; ++i)
        if (!(v.p[i] > kTol) && MustBePositive(type, tool->hand, i)) return -331;
    toollib::InsertShape shape;
    bool done = false;
    if (!ReadInsert(type, tool->letter2, v, shape, done)) return -330;
    if (done) return 0;
    // Types outside the known range have only passed the sign and insert tests by now; they are
    // accepted here, as the type rules do not cover them.
    if (type < 80000 || (type > 80011 && type != 80111)) return 0;
    if (const long rule = FitRules(type, tool->hand, tool->letter2, v, done); rule != 0) return rule;
    if (done) return 0;
    // The full corner angle plus p[0] - 90 must stay positive. With a T insert (60 degrees) p[0] =
    // 40 leaves 10 and passes, while 25 leaves -5 and fails.
    if (type == 80005 && !(2 * shape.h + (v.p[0] - 90) * kDeg > kTol)) return -331;
    return toollib::InsertFitsHolder(type, tool->hand, tool->letter2, v, shape);
}

// Three answers: -1 when the tool is null or not of type 80011, 1 when an L entry is found and 0
// when there is none. The entries are preset to -1 so the scan stops where the unpacked data ends.
long qxlIsUserDefBite(tagToolList* tool) {
    if (!tool || tool->bitetype != 80011) return -1;
    udefps entries[96];
    std::fill(std::begin(entries), std::end(entries), udefps{-1, 0});
    const long count = qxlUnPackUdefPrm(tool, entries);
    for (long i = 0; i < count && i < 96 && entries[i].code != -1; ++i)
        if (entries[i].code == 'L') return 1;
    return 0;
}

// User profiles may hold zero or negative coordinates and combined holders refer to other holders,
// so neither is checked. The cap of 82 guards against a larger stored count.
long qxlChkHolderParams(const tagHolderList* holder) {
    if (!holder || holder->type == kHolderUser || holder->type == kHolderCombine) return 0;
    for (int i = 0; i < std::min(holder->paramCount, 82); ++i)
        if (holder->params[i] < kTol) return -1001;
    return 0;
}

// Counts the pieces a holder profile is divided into: one for a straight segment and at least five
// for an arc. An arc sweeping 6.7 steps gives q = 7.2 and counts as 7. The cap of 1e9 keeps the
// cast to long in range.
long qxlCheckHolderDivide(const tagHolderList* holder, long* count) {
    if (!holder || !count) return -1001;
    *count = 0;
    const double step = toolshape::HolderArcStep();
    for (int i = 0; i < std::min(holder->paramCount / 2, 41); ++i) {
        const double r = holder->radii[i];
        if (std::fabs(r) <= kTol) {
            ++*count;
            continue;
        }
        const int from = std::max(i - 1, 0);
        SLg2arc arc{};
        slG2BuildArc2Vrtx1Radius(&arc, holder->params[2 * from], holder->params[2 * from + 1],
                                 holder->params[2 * i], holder->params[2 * i + 1], r);
        // The arc record keeps its sweep positive for either turning direction.
        const double q = std::fabs(arc.sweep) / step + 0.5;
        // A chord longer than the diameter has no arc: it counts as the fewest steps.
        *count += std::isfinite(q) && q >= 5 ? static_cast<long>(std::min(q, 1e9)) : 5;
    }
    return 0;
}

// An empty list fails even for types that require no values. Only the required leading values are
// tested, and extra ones are ignored.
long qxlCheckFacemillParams(bool tip, long type, const std::vector<double>& values) {
    if (values.empty()) return -1;
    size_t required = 0;
    if (tip)
        required = type == 1 ? 1 : type == 11 ? 2 : 0;
    else
        required = type == 5 ? 2 : type == 6 ? 4 : 0;
    if (values.size() < required) return -1;
    for (size_t i = 0; i < required; ++i)
        if (values[i] < kTol) return -1;
    return 0;
}

// Writes the failed numbers as a list such as "H3, T5" and returns -1001 whenever the error list
// has entries, 0 when it has none. Entries numbered -1 stand for unreadable lines: they add no
// text but still produce the failure code.
long CheckErrorTool(tagToolMagazine* magazine, wchar_t* buffer, long size) {
    if (!magazine || !magazine->errorTools) return 0;
    std::wstring text;
    bool first = true;
    for (const ID_List* e = magazine->errorTools; e; e = e->next) {
        if (e->number == -1) continue;
        const wchar_t* format = L"T%ld";
        switch (e->code) {
        case -1162:
            format = L"/%ld";
            break;
        case -1163:
            format = L"H%ld";
            break;
        case -1164:
            format = L"D%ld";
            break;
        case -1165:
            format = L"P%ld";
            break;
        default:
            break;
        }
        wchar_t token[10];
        FormatWide(token, 10, -1, format, static_cast<long>(e->number));
        if (!first) text += L", ";
        text += token;
        first = false;
    }
    if (buffer && size > 0) {
        // One place is held back for the terminator, so a short buffer receives a cut but
        // terminated text.
        const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return -1001;
}
