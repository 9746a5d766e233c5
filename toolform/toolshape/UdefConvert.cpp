// Closed tool profiles in their two encodings: points (udefparam) and the flat value stream (udefps)
// that tool definitions keep; turning direction, reversal and the canonical first point.
#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"
#include "toolform/toolshape/ToolShapeBuild.h"

namespace {

constexpr int32_t kRadiusCode = 82; // 'R'

bool IsArcRadius(double r) {
    return std::fabs(r) >= 1e-10;
}

} // namespace

std::vector<udefps> ConvertUdefParamArray(const std::vector<udefparam>& points) {
    std::vector<udefps> out;
    out.reserve(points.size() * 3);
    for (const udefparam& p : points) {
        out.push_back({0, static_cast<float>(p.x)});
        out.push_back({0, static_cast<float>(p.z)});
        if (p.arc) out.push_back({kRadiusCode, static_cast<float>(p.radius)});
    }
    return out;
}

std::vector<udefparam> ConvertUdefps(const std::vector<udefps>& stream) {
    std::vector<udefparam> out;
    size_t i = 0;
    while (i + 1 < stream.size()) {
        udefparam p{stream[i].value, stream[i + 1].value, 0, false};
        i += 2;
        if (i < stream.size() && stream[i].code == kRadiusCode) {
            p.radius = stream[i].value;
            p.arc = IsArcRadius(p.radius);
            ++i;
        }
        out.push_back(p);
    }
    return out;
}

// The turning direction is that of the enclosed area, not of single corners: a counter-clockwise
// profile with a hollow corner turns right there and still runs the right way. Each arc adds the
// segment between its chord and itself, on the side its turning sense gives.
long CheckOrderUdefParamArray(const std::vector<udefparam>& points) {
    const size_t n = points.size();
    double twiceArea = 0;
    for (size_t i = 0; i < n; ++i) {
        const udefparam& prev = points[(i + n - 1) % n];
        const udefparam& cur = points[i];
        twiceArea += slG2LeftRight(prev.x, prev.z, cur.x, cur.z);
        if (!cur.arc || !IsArcRadius(cur.radius)) continue;
        const double r = std::fabs(cur.radius);
        const double halfChord = std::hypot(cur.x - prev.x, cur.z - prev.z) / 2;
        // The arc construction takes the shorter arc over the chord, a half circle at most.
        const double sweep = 2 * std::asin(std::min(1.0, halfChord / r));
        const double segment = r * r * (sweep - std::sin(sweep));
        twiceArea += cur.radius > 0 ? segment : -segment;
    }
    return twiceArea < -1e-10 ? -1 : 0;
}

void ReverseOrderLine(std::vector<udefparam>& points) {
    if (points.empty()) return;
    std::vector<udefparam> reversed(points.rbegin(), points.rend());
    // Each radius belongs to the edge ending at its point: after reversal that edge ends at the point
    // before it in the new order. The edge is now walked the other way round, so its turning sense
    // (the radius sign) flips; kept, the arc would bulge to the other side of its chord.
    const size_t n = reversed.size();
    for (size_t i = 0; i < n; ++i) {
        const double r = -points[(2 * n - i) % n].radius; // new point i-1 = old point n-i
        reversed[i].radius = r;
        reversed[i].arc = IsArcRadius(r);
    }
    points = std::move(reversed);
}

void RotateUdefParamArray(std::vector<udefparam>& target, const std::vector<udefparam>& source) {
    target.clear();
    if (source.empty()) return;
    size_t a = 0;
    for (size_t i = 1; i < source.size(); ++i) {
        const double dx = source[i].x - source[a].x;
        if (dx < -1e-10 || (std::fabs(dx) <= 1e-10 && source[i].z < source[a].z)) a = i;
    }
    target.insert(target.end(), source.begin() + static_cast<long>(a), source.end());
    target.insert(target.end(), source.begin(), source.begin() + static_cast<long>(a));
}

void toolshape::OrientProfile(std::vector<udefparam>& points) {
    if (CheckOrderUdefParamArray(points) == 0) return;
    ReverseOrderLine(points);
    // The reversal ends at the old first point; a cyclic turn keeps every edge's radius on its end.
    std::rotate(points.rbegin(), points.rbegin() + 1, points.rend());
}
