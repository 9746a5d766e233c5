#include "nckernel/motion/ToolDisplayProfile.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ToolProfileRings.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
static_assert(sizeof(udefps) == sizeof(double), "a packed profile item travels as the bits of a double");
constexpr double kDeg = kPi / 180.0;
const double kHexFactor = 2.0 / std::sqrt(3.0);

// The dimensions the profile works on: copies of the record's, raised where a shape needs it.
struct ProfileDims {
    double R = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0, d5 = 0.0, d6 = 0.0, d7 = 0.0;
    bool raiseFirst = false; // the first station after the tip leaves the bottom face
};

ProfileDims g_dims;

// Appends a station. A station at the height of the one before is raised by 1e-05 so that no band of
// the ring mesh has zero height, except the bottom face of a flat-bottomed tool. -1 once the table
// is full.
int AddStation(double r, double z, int16_t kind, double lower = kNoAngle, double upper = kNoAngle,
               double hex = kNoAngle, double hexZ = kNoAngle) {
    ToolDisplayProfile& p = GetToolDisplayProfile();
    const int i = p.stationCount;
    if (i >= kProfileRows) return -1;
    r = std::max(r, 0.0);
    if (std::isnan(hex)) hex = r * kHexFactor;
    if (std::isnan(hexZ)) hexZ = z;
    if (i > 0 && z == p.rows[i - 1].z && !(i == 1 && z == 0.0 && !g_dims.raiseFirst)) {
        z += 1e-05;
        hexZ += 1e-05;
    }
    ProfileRing& g = p.rows[i];
    g = ProfileRing{};
    g.r = r;
    g.z = z;
    g.kind = kind;
    g.lowerAngle = lower;
    g.upperAngle = upper;
    g.hexRadius = hex;
    g.hexZ = hexZ;
    p.stationCount = i + 1;
    return i;
}

// A station on an arc: both bands take the arc's normal.
int AddCurved(double r, double z, double normalDegrees, double hex = kNoAngle, double hexZ = kNoAngle) {
    return AddStation(r, z, kProfileCurved, normalDegrees * kDeg, normalDegrees * kDeg, hex, hexZ);
}

void RewriteToolType(int32_t type) {
    ActiveToolState& a = GetActiveToolState();
    a.ActiveToolType = type;
    GetMotionReplayState().toolType = static_cast<double>(type) * 100000000.0 + a.ActiveToolNumber;
}

// Ball end, or a bull-nose whose corner is wider than the tool.
void BallProfile(double h0) {
    ProfileDims& d = g_dims;
    const double R = d.R;
    ToolDisplayProfile& p = GetToolDisplayProfile();
    p.rows[0].hexZ = -(h0 - R);
    for (int i = 1; i <= 8; ++i) {
        const double t = 10.0 * i * kDeg;
        AddCurved(R * std::sin(t), R * (1.0 - std::cos(t)), 10.0 * i - 90.0, h0 * std::sin(t),
                  (1.0 - std::cos(t)) * h0 - (h0 - R));
    }
    AddCurved(R, R, 0.0, h0, R);
    if (d.d2 <= R) d.d2 = 1.05 * R;
    if (d.d3 <= R) d.d3 = 1.025 * R;
    RewriteToolType(kToolBall);
}

void BullnoseProfile() {
    ProfileDims& d = g_dims;
    const double R = d.R, c = d.d6, a = std::fabs(c);
    if (c > 0.0) {
        AddCurved(R - c, 0.0, -90.0);
        for (int i = 1; i <= 6; ++i) {
            const double t = 15.0 * i;
            AddCurved(R - c + c * std::sin(t * kDeg), c - c * std::cos(t * kDeg), t - 90.0);
        }
    } else {
        AddStation(R - a, 0.0, kProfileCurved);
        for (int i = 1; i <= 6; ++i) {
            const double t = 15.0 * i;
            AddCurved(R - a + (1.0 - std::cos(t * kDeg)) * a, a * std::sin(t * kDeg), i == 6 ? 0.0 : -t);
        }
    }
    if (d.d2 <= a) d.d2 = 1.05 * a;
    if (d.d3 <= a) d.d3 = 1.025 * a;
    AddStation(R, d.d3, kProfileStraight);
    AddStation(0.8 * R, d.d3, kProfileStraight);
    RewriteToolType(kToolBullnose);
}

void MillProfile() {
    const ProfileDims& d = g_dims;
    AddStation(d.R, 0.0, kProfileStraight);
    AddStation(d.R, d.d3, kProfileStraight);
    AddStation(0.8 * d.R, d.d3, kProfileStraight);
    RewriteToolType(kToolMill);
}

void TaperedProfile() {
    ProfileDims& d = g_dims;
    d.R = std::max(d.R, 0.001);
    const double R = d.R, RT = R + std::tan(d.d4 * kDeg) * d.d5;
    if (d.d6 > 0.0) {
        // The corner arc is tangent to the bottom and to the flank through (R, 0): it turns from the
        // bottom's normal (-90 degrees) to the flank's (-d4).
        const double c = d.d6, t = d.d4 * kDeg;
        const double xc = R - c * (1.0 - std::sin(t)) / std::cos(t);
        d.raiseFirst = true;
        AddCurved(xc, 0.0, -90.0);
        for (int i = 1; i <= 6; ++i) {
            const double a = -90.0 + i * (90.0 - d.d4) / 6.0;
            AddCurved(xc + c * std::cos(a * kDeg), c + c * std::sin(a * kDeg), a);
        }
    } else if (R > 1e-10) {
        AddStation(R, 0.0, kProfileStraight);
    }
    if (d.d5 > d.d3) {
        AddStation(R + (RT - R) * d.d3 / d.d5, d.d3, kProfileStraight);
        AddStation(RT, d.d5, kProfileStraight);
    } else {
        AddStation(RT, d.d5, kProfileStraight);
        if (d.d3 > d.d5) AddStation(RT, d.d3, kProfileStraight);
    }
    RewriteToolType(kToolTapered);
}

void StepTaperProfile() {
    ProfileDims& d = g_dims;
    d.raiseFirst = true;
    const double R = d.R, R1 = R + std::tan(d.d6 * kDeg) * d.d7, R2 = R1 + std::tan(d.d4 * kDeg) * d.d5;
    AddStation(R, 0.0, kProfileStraight);
    AddStation(R1, d.d7, kProfileStraight);
    if (d.d7 + d.d5 >= d.d3) {
        const double z = std::max(d.d3, d.d7);
        AddStation(R1 + std::tan(d.d4 * kDeg) * (z - d.d7), z, kProfileStraight);
    }
    AddStation(R2, d.d7 + d.d5, kProfileStraight);
}

void TslotProfile() {
    const ProfileDims& d = g_dims;
    const double R = d.R, c = d.d7;
    AddCurved(R - c, 0.0, -90.0);
    for (int i = 1; i <= 6; ++i) {
        const double t = 15.0 * i;
        AddCurved(R - c + c * std::sin(t * kDeg), c - c * std::cos(t * kDeg), t - 90.0);
    }
    if (std::fabs(d.d3 - 2.0 * c) > 1e-10) AddCurved(R, d.d3 - c, 0.0);
    for (int i = 1; i <= 6; ++i) {
        const double t = 15.0 * i;
        AddCurved(R - c + c * std::cos(t * kDeg), d.d3 - c + c * std::sin(t * kDeg), t);
    }
    AddStation(d.d6 / 2.0, d.d3, kProfileStraight);
    AddStation(d.d6 / 2.0, d.d2, kProfileStraight);
}

void Tslot2Profile() {
    const ProfileDims& d = g_dims;
    AddStation(d.d7 / 2.0, 0.0, kProfileStraight);
    AddStation(d.R, d.d3 / 2.0, kProfileStraight);
    AddStation(d.d7 / 2.0, d.d3, kProfileStraight);
    AddStation(d.d6 / 2.0, d.d3, kProfileStraight);
    AddStation(d.d6 / 2.0, d.d2, kProfileStraight);
}

void TapProfile(double h0) {
    const ProfileDims& d = g_dims;
    const double pitch = std::fabs(d.d6 * d.d7) < 0.0001 ? 0.2 * d.R : d.d6 * d.d7;
    AddStation(0.8 * d.R, 0.0, kProfileStraight, kNoAngle, -45.0 * kDeg, 0.8 * h0);
    AddStation(d.R, pitch, kProfileStraight, kNoAngle, kNoAngle, h0);
    AddStation(d.R, d.d3, kProfileStraight, kNoAngle, kNoAngle, h0);
}

void BoreProfile(double h0) {
    const ProfileDims& d = g_dims;
    AddStation(d.R, 0.0, kProfileStraight);
    AddStation(0.8 * d.R, d.d3, kProfileStraight, kNoAngle, kNoAngle, 0.8 * h0);
}

void DrillProfile(double h0) {
    const ProfileDims& d = g_dims;
    const double cone = std::atan2(d.d3, d.R) - kPi / 2.0;
    ProfileRing& tip = GetToolDisplayProfile().rows[0];
    tip.lowerAngle = tip.upperAngle = cone;
    AddStation(d.R / 3.0, d.d3 / 3.0, kProfileStraight, kNoAngle, kNoAngle, h0 / 3.0);
    AddStation(2.0 * d.R / 3.0, 2.0 * d.d3 / 3.0, kProfileStraight, kNoAngle, kNoAngle, 2.0 * h0 / 3.0);
    AddStation(d.R, d.d3, kProfileStraight, kNoAngle, kNoAngle, h0);
}

// The user-defined tool's own profile: the packed items of its two parameter arrays as the tool
// records carried them, split at its cutting length.
void UserProfile() {
    const MotionReplayState& r = GetMotionReplayState();
    std::vector<udefps> items;
    for (int group = 0; group < 2; ++group)
        for (int i = 0; i < std::clamp(r.toolArrayCounts[group], 0, 48); ++i) {
            udefps item;
            std::memcpy(&item, &r.toolArrays[group][i], sizeof item);
            items.push_back(item);
        }
    if (!items.empty()) {
        BuildToolOutlinePoints(items.data(), static_cast<int>(items.size()), g_dims.d3, nullptr, nullptr, nullptr, 0);
        GetToolDisplayProfile().lastCuttingStation = GetToolDisplayProfile().splitStation;
    }
    RewriteToolType(kToolUserDef);
}

// The holder's profile points (radius, height above the holder's tool end, corner radius).
struct HolderPoint {
    double r, z, corner;
};

std::vector<HolderPoint> HolderPoints(const tagHolderList& h) {
    const double* p = h.params;
    switch (h.type) {
    case kHolderStd:
        return {{p[0] / 2, 0, 0}, {p[0] / 2, p[1], 0}};
    case kHolderTaper:
        return {{p[0] / 2, 0, 0}, {p[2] / 2, p[1], 0}};
    case kHolderStep:
        return {{p[0] / 2, 0, 0}, {p[0] / 2, p[1], 0}, {p[2] / 2, p[1], 0}, {p[2] / 2, p[1] + p[3], 0}};
    case kHolderTstep:
        return {{p[0] / 2, 0, 0}, {p[2] / 2, p[1], 0}, {p[3] / 2, p[1], 0}, {p[3] / 2, p[1] + p[4], 0}};
    case kHolderUser:
    case kHolderCombine: {
        std::vector<HolderPoint> out;
        const int n = std::clamp(h.paramCount / 2, 0, 41);
        for (int i = 0; i < n; ++i)
            out.push_back({p[2 * i], p[2 * i + 1], i < 40 && std::fabs(h.radii[i]) > 1e-10 ? h.radii[i] : 0.0});
        return out;
    }
    default:
        return {};
    }
}

void HolderProfile(int magazine) {
    ToolDisplayProfile& p = GetToolDisplayProfile();
    tagToolMagazine* m = ToolChannelMagazine(magazine);
    const tagHolderList* holder = m != nullptr ? qxlGetHolderList(m, GetActiveToolState().ActiveHolderNumber) : nullptr;
    if (holder == nullptr) return;
    const std::vector<HolderPoint> points = HolderPoints(*holder);
    if (points.empty()) return;
    const double base = g_dims.d2;
    p.firstHolderStation = p.stationCount;
    double x0 = p.rows[p.stationCount - 1].r, z0 = p.rows[p.stationCount - 1].z;
    for (const HolderPoint& h : points) {
        if (p.stationCount >= kProfileRows) break;
        const double z = base + h.z;
        if (h.corner != 0.0 && p.stationCount > p.firstHolderStation)
            AddArcProfileStations(p.stationCount - 1, x0, z0, h.r, z, h.corner, nullptr, nullptr, kNoAngle, false,
                                  0.0, nullptr);
        else
            AddStation(h.r, z, kProfileStraight);
        x0 = h.r;
        z0 = z;
    }
    p.ToolProfileLength = base + points.back().z;
}

} // namespace

int NextProfilePoint(const udefps* items, int index, int count, double fallback, double* x, double* z,
                     double* radius) {
    *x = *z = *radius = 0.0;
    for (int i = std::max(index, 0); i + 1 < count; ++i) {
        if (items[i].code != 0 || items[i + 1].code != 0) continue;
        *x = items[i].value;
        *z = items[i + 1].value;
        if (i + 2 < count && items[i + 2].code == 82) {
            *radius = items[i + 2].value;
            return i + 3;
        }
        return i + 2;
    }
    *x = fallback;
    return count;
}

int AddArcProfileStations(int station, double x0, double z0, double x1, double z1, double radius,
                          double* angleOut, std::vector<double>* points, double endAngle, bool extentFlag,
                          double xOffset, double extent[2]) {
    const auto raise = [&](double x, double z) {
        if (extentFlag && extent != nullptr) {
            extent[0] = std::max(extent[0], x);
            extent[1] = std::max(extent[1], z);
        }
    };
    // A radius shorter than half the chord has no centre (the builder would take the root of a
    // negative number): the segment stays straight.
    const double half = std::hypot(x1 - x0, z1 - z0) / 2.0;
    if (!std::isfinite(radius) || radius == 0.0 || std::fabs(radius) < half - 1e-6) {
        if (angleOut != nullptr) {
            *angleOut = std::atan2(z1 - z0, x1 - x0) - kPi / 2.0;
            return station;
        }
        raise(x1 + xOffset, z1);
        if (points != nullptr) {
            points->insert(points->end(), {x1 + xOffset, 0.0, z1});
            return station;
        }
        const int i = AddStation(x1 + xOffset, z1, kProfileStraight);
        return i < 0 ? station : i;
    }
    SLg2arc arc{};
    slG2BuildArc2Vrtx1Radius(&arc, x0, z0, x1, z1, radius);
    const bool concave = radius < 0.0;
    // A clockwise (concave) arc is kept from its end point: walk it back from the sweep's far end so
    // that the stations run from (x0, z0) to (x1, z1) like every other station of the profile.
    const double from = concave ? arc.start + arc.sweep : arc.start;
    const double step = concave ? -arc.sweep : arc.sweep;
    const double normalTurn = concave ? -kPi : 0.0;
    if (angleOut != nullptr) {
        *angleOut = from + normalTurn;
        return station;
    }
    const int n = std::max(5, static_cast<int>(std::lround(arc.sweep / (2.0 * std::acos(0.9)))));
    const double r = std::fabs(radius), cx = arc.cir.cx, cz = arc.cir.cy;
    const double cutting = g_dims.d3;
    int last = station;
    for (int i = 1; i <= n; ++i) {
        const double a = from + i * step / n;
        const double x = cx + r * std::cos(a) + xOffset, z = cz + r * std::sin(a);
        raise(x, z);
        if (points != nullptr) {
            points->insert(points->end(), {x, 0.0, z});
            continue;
        }
        const double normal = i == n && !std::isnan(endAngle) ? endAngle : a + normalTurn;
        const int k = AddStation(x, z, kProfileCurved, normal, normal, kHexFactor * x);
        if (k < 0) break;
        last = k;
        if (z <= cutting) GetToolDisplayProfile().lastCuttingStation = k;
    }
    return last;
}

namespace {

// With the machine's station-length extension the profile runs on up to the length kept for the
// magazine's current station.
void ExtendProfileToStationLength(int magazine) {
    const ToolChannelRecord* channel = GetToolChannel(magazine);
    if (channel == nullptr || channel->magazine == nullptr || channel->current.number <= 0) return;
    if (const tagToolStation* s = qxlGetToolStation(channel->magazine, channel->current.number))
        AppendToolLengthRow(s->length);
}

int FinishToolDisplayProfile(int magazine) {
    HolderProfile(magazine);
    WriteProfileRings();
    if (GetNcMachineSettings().stationLengthExtension) ExtendProfileToStationLength(magazine);
    return 0;
}

} // namespace

int BuildToolDisplayProfile(int magazine) {
    ClearToolDisplayProfile();
    const ActiveToolState& a = GetActiveToolState();
    ProfileDims& d = g_dims;
    d = ProfileDims{};
    d.R = a.ActiveToolRadius;
    d.d2 = a.dimensions[1];
    d.d3 = a.dimensions[2];
    d.d4 = a.dimensions[3];
    d.d5 = a.dimensions[4];
    d.d6 = a.dimensions[5];
    d.d7 = a.dimensions[6];
    double h0 = d.R * kHexFactor;
    // The tip centre: both normals point down.
    AddStation(0.0, 0.0, kProfileFlatStep, -kPi / 2.0, -kPi / 2.0, h0);
    ToolDisplayProfile& p = GetToolDisplayProfile();

    const int32_t type = a.ActiveToolType;
    const bool tapered = type == kToolTapered;
    if (type == kToolFlat || (tapered && d.d6 == 0.0 && d.d4 == 0.0)) {
        AddStation(d.R, 0.0, kProfileStraight);
        RewriteToolType(kToolFlat);
    } else if (type == kToolBall || (type == kToolBullnose && d.R < d.d6)) {
        BallProfile(h0);
    } else if (type == kToolBullnose && d.d6 != 0.0) {
        BullnoseProfile();
    } else if (type == kToolMill || type == kToolBullnose || (tapered && d.d4 == 0.0 && d.d6 <= 0.0)) {
        MillProfile();
    } else if (tapered) {
        if (d.R < 0.001) p.rows[0].hexRadius = 0.001 * kHexFactor;
        TaperedProfile();
    } else if (type == kToolStepTaper) {
        StepTaperProfile();
    } else if (type == kToolTslot || type == kToolBackBore) {
        TslotProfile();
    } else if (type == kToolTslot2) {
        Tslot2Profile();
    } else if (type == kToolTap) {
        TapProfile(h0);
    } else if (type == kToolBore) {
        BoreProfile(h0);
    } else if (type == kToolDrill) {
        DrillProfile(h0);
    } else if (type == kToolUserDef) {
        UserProfile();
        p.lastBodyStation = p.stationCount - 1;
        p.ToolProfileLength = p.stationCount > 0 ? p.rows[p.stationCount - 1].z : 0.0;
        return FinishToolDisplayProfile(magazine);
    } else if (type == kToolFaceMill || type == kToolChamfer) {
        // Their shapes come from the extended shape builder.
        return 0;
    } else {
        return -1;
    }

    // The body: up to the cutting length (unless the cutting part ends there), then to the tool
    // length, with the last radius.
    const double r = p.rows[p.stationCount - 1].r;
    if (p.rows[p.stationCount - 1].z < d.d3 - 1e-9) AddStation(r, d.d3, kProfileStraight);
    for (int i = 0; i < p.stationCount; ++i)
        if (p.rows[i].z <= d.d3 + 1e-4) p.lastCuttingStation = std::max(p.lastCuttingStation, i);
    if (p.rows[p.stationCount - 1].z < d.d2 - 1e-9) AddStation(r, d.d2, kProfileStraight);
    p.lastBodyStation = p.stationCount - 1;
    p.ToolProfileLength = d.d2;
    return FinishToolDisplayProfile(magazine);
}
