#include "nckernel/interp/ToolProfileRings.h"

#include "nckernel/motion/ToolDisplayProfile.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFanStep = 0.2617993877991494; // pi / 12
constexpr double kHexStep = 1.0471975511965976; // pi / 3

ToolDisplayProfile g_profile;
ProfileRingCursor g_cursor;

double Clean(double v) {
    return std::fabs(v) < 1e-10 ? 0.0 : v;
}

// The outward normal of the band from (r0, z0) to (r1, z1): the segment turned a quarter clockwise.
// A band that runs along the axis direction (no radial change) has a horizontal normal, outward when
// it rises.
double SegmentNormal(double r0, double z0, double r1, double z1) {
    if (std::fabs(r1 - r0) < 1e-7) return z1 >= z0 ? 0.0 : -kPi;
    return std::atan2(z1 - z0, r1 - r0) - kPi / 2.0;
}

void WriteRing(int row) {
    ProfileRing& g = g_profile.rows[row];
    ProfileRingCursor& c = g_cursor;
    c.row = row;
    c.radius = g.r;
    c.lowerNormal = std::cos(g.lowerAngle);
    c.upperNormal = std::cos(g.upperAngle);
    c.hexRadius = g.hexRadius;
    g.lowerSine = Clean(std::sin(g.lowerAngle));
    g.upperSine = Clean(std::sin(g.upperAngle));
    for (c.step = 0; c.step < kProfileFanSteps; ++c.step)
        AddOutlineFanPoint();
    for (c.step = 0; c.step < kProfileHexSteps; ++c.step)
        AddOutlineHexPoint();
}

} // namespace

ToolDisplayProfile& GetToolDisplayProfile() {
    return g_profile;
}

void ClearToolDisplayProfile() {
    for (ProfileRing& r : g_profile.rows)
        r = ProfileRing{};
    g_profile.stationCount = 0;
    g_profile.lastCuttingStation = g_profile.lastBodyStation = g_profile.firstHolderStation = 0;
    g_profile.splitStation = 0;
    g_profile.ToolProfileLength = 0.0;
}

ProfileRingCursor& GetProfileRingCursor() {
    return g_cursor;
}

namespace {

// Step k of a ring of N points: the point at the ring's radius and the radial parts of both normals.
template <int N>
void WriteRingStep(double (&point)[N][2], double (&lower)[N][2], double (&upper)[N][2], double radius,
                   double stepAngle) {
    const ProfileRingCursor& c = g_cursor;
    if (c.row < 0 || c.row >= kProfileRows || c.step < 0 || c.step >= N) return;
    const double a = c.step * stepAngle, cs = std::cos(a), sn = std::sin(a);
    point[c.step][0] = Clean(radius * cs);
    point[c.step][1] = Clean(radius * sn);
    lower[c.step][0] = Clean(c.lowerNormal * cs);
    lower[c.step][1] = Clean(c.lowerNormal * sn);
    upper[c.step][0] = Clean(c.upperNormal * cs);
    upper[c.step][1] = Clean(c.upperNormal * sn);
}

} // namespace

void AddOutlineFanPoint() {
    if (g_cursor.row < 0 || g_cursor.row >= kProfileRows) return;
    ProfileRing& g = g_profile.rows[g_cursor.row];
    WriteRingStep(g.point, g.lowerNormal, g.upperNormal, g_cursor.radius, kFanStep);
}

void AddOutlineHexPoint() {
    if (g_cursor.row < 0 || g_cursor.row >= kProfileRows) return;
    ProfileRing& g = g_profile.rows[g_cursor.row];
    WriteRingStep(g.hexPoint, g.hexLowerNormal, g.hexUpperNormal, g_cursor.hexRadius, kHexStep);
}

void WriteProfileRings() {
    const int n = std::clamp(g_profile.stationCount, 0, kProfileRows);
    for (int i = 0; i < n; ++i) {
        ProfileRing& g = g_profile.rows[i];
        if (std::isnan(g.lowerAngle))
            g.lowerAngle = i == 0 ? -kPi / 2.0
                                  : SegmentNormal(g_profile.rows[i - 1].r, g_profile.rows[i - 1].z, g.r, g.z);
        if (std::isnan(g.upperAngle))
            g.upperAngle =
                i + 1 < n ? SegmentNormal(g.r, g.z, g_profile.rows[i + 1].r, g_profile.rows[i + 1].z) : kPi / 2.0;
    }
    for (int i = 0; i < n; ++i)
        WriteRing(i);
}

namespace {

// The next point (x, z) of a packed profile from index on, with the arc radius of the segment that
// ends there; false when no pair of plain items is left.
bool NextOutlinePoint(const udefps* items, int count, int& index, double& x, double& z, double& radius) {
    bool found = false;
    for (int i = std::max(index, 0); i + 1 < count && !found; ++i)
        found = items[i].code == 0 && items[i + 1].code == 0;
    if (!found) return false;
    index = NextProfilePoint(items, index, count, 0.0, &x, &z, &radius);
    return true;
}

// One row at (x, z) with its hexagon; false once the table is full.
bool PlaceRow(double x, double z, int16_t kind) {
    ToolDisplayProfile& p = g_profile;
    if (p.stationCount >= kProfileRows) return false;
    ProfileRing& g = p.rows[p.stationCount++];
    g = ProfileRing{};
    g.r = x;
    g.z = z;
    g.kind = kind;
    g.hexRadius = x * 2.0 / std::sqrt(3.0);
    g.hexZ = z;
    return true;
}

} // namespace

int BuildToolOutlinePoints(const udefps* items, int count, double splitHeight, double* diameter, double* height,
                           double* points, int maxPoints) {
    double extent[2] = {0.0, 0.0};
    int written = 0;
    const auto addPoint = [&](double x, double z) {
        if (points != nullptr && written < maxPoints) {
            points[3 * written] = x;
            points[3 * written + 1] = 0.0;
            points[3 * written + 2] = z;
            ++written;
        }
        extent[0] = std::max(extent[0], x);
        extent[1] = std::max(extent[1], z);
    };
    if (points == nullptr) ClearToolDisplayProfile();

    int index = 0;
    double x = 0.0, z = 0.0, radius = 0.0;
    bool have = items != nullptr && NextOutlinePoint(items, count, index, x, z, radius);
    // A first point at the origin is the tool tip itself.
    if (have && std::fabs(x) < 0.01 && std::fabs(z) < 0.01) have = NextOutlinePoint(items, count, index, x, z, radius);

    if (points != nullptr)
        addPoint(0.0, 0.0);
    else
        PlaceRow(0.0, 0.0, kProfileStraight);
    double x0 = 0.0, z0 = 0.0;
    bool firstSegment = true;
    while (have) {
        if (std::fabs(x) < 0.01 && std::fabs(z) < 0.01) {
            have = NextOutlinePoint(items, count, index, x, z, radius);
            continue;
        }
        if (radius != 0.0) {
            double box[2] = {extent[0], extent[1]};
            if (points != nullptr) {
                std::vector<double> arc;
                AddArcProfileStations(0, x0, z0, x, z, radius, nullptr, &arc, kNoAngle, true, 0.0, box);
                for (size_t i = 0; i + 2 < arc.size(); i += 3)
                    addPoint(arc[i], arc[i + 2]);
            } else {
                // The row before the arc closes with the arc's own start normal.
                double start = 0.0;
                AddArcProfileStations(0, x0, z0, x, z, radius, &start, nullptr, kNoAngle, false, 0.0, nullptr);
                g_profile.rows[g_profile.stationCount - 1].upperAngle = start;
                AddArcProfileStations(g_profile.stationCount - 1, x0, z0, x, z, radius, nullptr, nullptr, kNoAngle,
                                      true, 0.0, box);
            }
            extent[0] = box[0];
            extent[1] = box[1];
        } else if (points != nullptr) {
            addPoint(x, z);
        } else {
            // Rows at the split height inside a rising or falling segment (two rows, at H/2 and H, in
            // the first segment from the tip).
            if (splitHeight > std::min(z0, z) && splitHeight < std::max(z0, z) && std::fabs(z - z0) > 1e-10) {
                const int n = firstSegment ? 2 : 1;
                for (int k = 1; k <= n; ++k) {
                    const double h = z0 + (splitHeight - z0) * k / n;
                    const double r = x0 + (h - z0) * (x - x0) / (z - z0);
                    PlaceRow(r, h, kProfileStraight);
                }
                g_profile.splitStation = g_profile.stationCount - 1;
            }
            if (std::fabs(z - splitHeight) <= 0.001) g_profile.splitStation = g_profile.stationCount;
            const int16_t kind = std::fabs(z - g_profile.rows[g_profile.stationCount - 1].z) <= 1e-10
                                     ? kProfileFlatStep
                                     : kProfileStraight;
            if (!PlaceRow(x, z, kind)) break;
            extent[0] = std::max(extent[0], x);
            extent[1] = std::max(extent[1], z);
        }
        x0 = x;
        z0 = z;
        firstSegment = false;
        have = NextOutlinePoint(items, count, index, x, z, radius);
    }
    if (diameter != nullptr) *diameter = 2.0 * extent[0];
    if (height != nullptr) *height = extent[1];
    if (points != nullptr) return written;
    WriteProfileRings();
    return g_profile.stationCount - 1;
}

void AppendToolLengthRow(double length) {
    ToolDisplayProfile& p = g_profile;
    if (length == 0.0 || !std::isfinite(length) || p.stationCount < 1) return;
    const ProfileRing& last = p.rows[p.stationCount - 1];
    if (length < last.z) {
        PostNcMessage(-7908, 0, 142, 0);
        return;
    }
    if (p.stationCount >= kProfileRows) return;
    ProfileRing& g = p.rows[p.stationCount];
    g = last;
    g.z = g.hexZ = length;
    g.kind = kProfileStraight;
    // The band up to the new row continues the last ring straight up; the row closes upwards.
    g.lowerAngle = 0.0;
    g.upperAngle = kPi / 2.0;
    ++p.stationCount;
    WriteRing(p.stationCount - 1);
    p.ToolProfileLength = std::max(p.ToolProfileLength, length);
    PostNcMessage(9410, 0, 141, 0);
}
