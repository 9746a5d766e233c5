// Face mills and chamfer tools with a tip: the parametric tip and shank types as closed profiles, the
// dimensions derived from them, and the reshaping that keeps the tip between its two crossings with
// the shank and notches the shank there.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cutsolid/slgeometry.h"
#include "toolform/qxoutlines.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolshape/ToolShapeBuild.h"

namespace {

constexpr double kTol = 1e-10;
constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kRadiusCode = 82;

// Profile points, each (x, z) with the radius of the arc ending there, go through an editable outline
// in the XZ plane, where the parametric shapes are rounded, turned and placed.
void Push(CQxOutlines& o, double x, double z, double radius, bool arc) {
    o.PushEdge(qxpos{x, 0, z}, arc ? radius : 0.0);
}

// The outline as a profile stream: x and z of each point, then the radius item after an arc's end.
std::vector<udefps> ToStream(const CQxOutlines& o) {
    std::vector<udefparam> pts;
    o.GetUdefParamLine(pts);
    std::vector<udefps> out;
    for (const udefparam& p : pts) {
        out.push_back({0, static_cast<float>(p.x)});
        out.push_back({0, static_cast<float>(p.z)});
        if (p.arc) out.push_back({kRadiusCode, static_cast<float>(p.radius)});
    }
    return out;
}

// Box over the profile's points only.
bool PointBox(const std::vector<udefparam>& pts, qxpos& lo, qxpos& hi) {
    lo = hi = qxpos{0, 0, 0};
    if (pts.empty()) return false;
    lo = hi = qxpos{pts[0].x, 0, pts[0].z};
    for (const udefparam& p : pts) {
        lo.x = std::min(lo.x, p.x), lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x), hi.z = std::max(hi.z, p.z);
    }
    return true;
}

// Edge k of a closed profile, from point k to point k+1: an arc with the end point's signed radius.
struct ProfileEdge {
    bool arc;
    SLg2arc a;
    SLg2lseg s;
};

ProfileEdge EdgeOf(const udefparam& from, const udefparam& to) {
    ProfileEdge e{};
    e.arc = to.arc;
    if (e.arc)
        slG2BuildArc2Vrtx1Radius(&e.a, from.x, from.z, to.x, to.z, to.radius);
    else
        slG2BuildLSeg2Vrtx(&e.s, from.x, from.z, to.x, to.z);
    return e;
}

struct Crossing {
    double x, z;
    int tipEdge;
};

} // namespace

void tagToolList::SetTipLine(const std::vector<udefps>& line) {
    tipline = line;
    UpdateUdefExParam();
    ReshapeLine();
}

void tagToolList::SetShankLine(const std::vector<udefps>& line) {
    shankline = line;
    UpdateUdefExParam();
    ReshapeLine();
}

void tagToolList::UpdateUdefExParam() {
    qxpos tipmin, tipmax, shankmin, shankmax;
    const bool tip = PointBox(ConvertUdefps(tipline), tipmin, tipmax);
    const bool shank = PointBox(ConvertUdefps(shankline), shankmin, shankmax);
    if (tip) edgelength = tipmax.z;
    if (shank) length = shankmax.z;
    shankdia = 2 * shankmax.x;
    diameter = shankmax.x < tipposx ? 2 * tipposx : 2 * shankmax.x;
    subvalue2 = 2 * tipmin.x;
    subvalue1 = 2 * tipmax.x;
}

void tagToolList::FacemillTipTypeToLine() {
    CQxOutlines o(2);
    if (tiptype == 1 && !tipparams.empty()) {
        const double r = tipparams[0] / 2;
        const bool arc = r >= kTol;
        Push(o, 0, tipparams[0], r, arc);
        Push(o, -r, r, r, arc);
        Push(o, 0, 0, r, arc);
        Push(o, r, r, r, arc);
    } else if (tiptype == 11 && tipparams.size() >= 2) {
        Push(o, 0, 0, 0, false);
        Push(o, tipparams[1], tipparams[0], 0, false);
        Push(o, 0, tipparams[0], 0, false);
    }
    if (o.GetCount() == 0) return;
    // Only a corner between two straight edges is rounded (not the circle's vertex 0).
    if (tipfillet > kTol) o.SetFillet(0, tipfillet);
    o.Rotate(tipangle);
    // The outermost point comes to radius tipposx, the lowest to height 0; arcs bulge the box.
    const qxpos lo = o.GetMin();
    double maxX = -std::numeric_limits<double>::max();
    for (const CQxEdge* e : o.edgelist)
        maxX = std::max(maxX, e->GetBoxMax().x);
    o.Translate(qxpos{tipposx - maxX, 0, -lo.z});
    tipline = ToStream(o);
    UpdateUdefExParam();
    ReshapeLine();
}

void tagToolList::FacemillShankTypeToLine() {
    CQxOutlines o(2);
    const std::vector<double>& p = shankparams;
    if (shanktype == 5 && p.size() >= 2) {
        Push(o, 0, 0, 0, false);
        Push(o, p[0] / 2, 0, 0, false);
        Push(o, p[0] / 2, p[1], 0, false);
        Push(o, 0, p[1], 0, false);
    } else if (shanktype == 6 && p.size() >= 4) {
        Push(o, 0, 0, 0, false);
        Push(o, p[0] / 2, 0, 0, false);
        Push(o, p[0] / 2, p[1], 0, false);
        Push(o, p[2] / 2, p[1], 0, false);
        Push(o, p[2] / 2, p[1] + p[3], 0, false);
        Push(o, 0, p[1] + p[3], 0, false);
    }
    o.Translate(qxpos{0, 0, shankposz});
    shankline = ToStream(o);
    UpdateUdefExParam();
    ReshapeLine();
}

void tagToolList::SetFacemillTipParams(long type, std::vector<double>& values) {
    tiptype = static_cast<int32_t>(type);
    tipparams = std::move(values);
    values.clear();
}

void tagToolList::SetFacemillShankParams(long type, std::vector<double>& values) {
    shanktype = static_cast<int32_t>(type);
    shankparams = std::move(values);
    values.clear();
}

bool tagToolList::ConvertFacemill() {
    if (type != kToolChamfer) return false;
    const double w = subvalue2, D = diameter, L = length;
    edgelength = qxlGetDrillEdgeLen((90 - angle) * 2, D - w, L);
    if (w <= kTol) return true;
    tipline.clear();
    shankline.clear();
    tipposx = D / 2;
    tiptype = 11;
    tipparams = {edgelength, (D - w) / 2};
    FacemillTipTypeToLine();
    shanktype = 6;
    shankparams = {w, edgelength, D, L - edgelength};
    FacemillShankTypeToLine();
    return true;
}

bool tagToolList::CheckFacemillParams() const {
    if (type != kToolFaceMill) return false;
    return reshapedtip.empty() || IsFacemillParamMinus();
}

bool tagToolList::IsValidFacemillParameter() {
    if (tiptype == 11) return true;
    if (tiptype != 1 || tipparams.empty()) return false;
    const double half = tipparams[0] / 2;
    if (shankposz - half > kTol || shankposz < kTol) return false;
    if (shanktype != 5 && shanktype != 6) return true;
    if (shankparams.empty()) return false;
    const double e = tipposx - shankparams[0] / 2;
    return e >= kTol && e - half <= kTol;
}

bool tagToolList::IsFacemillParamMinus() const {
    auto missing = [](const std::vector<double>& v, size_t need) {
        if (v.size() < need) return true;
        for (size_t i = 0; i < need; ++i)
            if (!(v[i] >= kTol)) return true;
        return false;
    };
    if (tipparams.empty()) return true;
    if ((tiptype == 1 && missing(tipparams, 1)) || (tiptype == 11 && missing(tipparams, 2))) return true;
    if (shankparams.empty()) return true;
    if ((shanktype == 5 && missing(shankparams, 2)) || (shanktype == 6 && missing(shankparams, 4)))
        return true;
    return false;
}

bool tagToolList::GetFacemillShankBottomRadius(double& radius) {
    if ((shanktype != 5 && shanktype != 6) || shankparams.empty()) return false;
    radius = shankparams[0] / 2;
    return true;
}

bool tagToolList::IsReshapeError() {
    return reshapedtip.empty();
}

long tagToolList::IntersectionShapeParams(const udefparam& a, const udefparam& b, const SLg2arc& arc,
                                          SLg2sol& out) {
    const ProfileEdge e = EdgeOf(a, b);
    if (e.arc)
        slG2SolArcXArc(&arc, &e.a, &out);
    else
        slG2SolArcXLSeg(&arc, &e.s, &out, 101);
    return 0;
}

long tagToolList::IntersectionShapeParams(const udefparam& a, const udefparam& b, const SLg2lseg& seg,
                                          SLg2sol& out) {
    const ProfileEdge e = EdgeOf(a, b);
    if (e.arc)
        slG2SolArcXLSeg(&e.a, &seg, &out, 101);
    else
        slG2SolLSegXLSeg(&e.s, &seg, &out, 101);
    return 0;
}

long tagToolList::ReshapeLine() {
    if (!bReshapeLine || tipline.empty() || shankline.empty()) return -1;
    reshapedtip.clear();
    reshapedshank.clear();
    if (!IsValidFacemillParameter()) return -1;
    // The crossings are sought on the shank's bottom and side and the tip is kept from one to the
    // other: both walks must run counter-clockwise.
    std::vector<udefparam> tip = ConvertUdefps(tipline), shank = ConvertUdefps(shankline);
    toolshape::OrientProfile(tip);
    toolshape::OrientProfile(shank);
    std::vector<udefparam> T, S;
    RotateUdefParamArray(T, tip);
    RotateUdefParamArray(S, shank);
    const int n = static_cast<int>(T.size()), m = static_cast<int>(S.size());
    if (n < 2 || m < 3) return -1;

    std::vector<Crossing> found;
    int newOn[2] = {0, 0};
    Crossing first[2] = {};
    for (int i = 0; i < m; ++i) {
        const ProfileEdge shankEdge = EdgeOf(S[i], S[(i + 1) % m]);
        for (int k = 0; k < n; ++k) {
            SLg2sol sol{};
            if (shankEdge.arc)
                IntersectionShapeParams(T[k], T[(k + 1) % n], shankEdge.a, sol);
            else
                IntersectionShapeParams(T[k], T[(k + 1) % n], shankEdge.s, sol);
            for (int j = 0; j < std::clamp(sol.n, 0, 2); ++j) {
                const double x = sol.x[j], z = sol.y[j];
                const bool known = std::any_of(found.begin(), found.end(), [&](const Crossing& c) {
                    return std::fabs(c.x - x) <= kTol && std::fabs(c.z - z) <= kTol;
                });
                if (known) continue;
                found.push_back({x, z, k});
                if (i < 2 && newOn[i]++ == 0) first[i] = found.back();
            }
        }
    }
    if (found.size() != 2 || newOn[0] != 1 || newOn[1] != 1) return -1;

    const Crossing I1 = first[0], I2 = first[1];
    reshapedshank = {S[0], {I1.x, I1.z, 0, false}, {I1.x, I2.z, 0, false}, {I2.x, I2.z, 0, false}};
    reshapedshank.insert(reshapedshank.end(), S.begin() + 2, S.end());
    reshapedtip = {{I1.x, I1.z, 0, false}};
    int run = ((I2.tipEdge - I1.tipEdge) % n + n) % n;
    if (run == 0) run = n;
    for (int j = 1; j <= run; ++j)
        reshapedtip.push_back(T[(I1.tipEdge + j) % n]);
    const udefparam& after = T[(I2.tipEdge + 1) % n];
    reshapedtip.push_back({I2.x, I2.z, after.radius, after.arc});
    return 0;
}

void tagToolList::GetReshapeShankLine(std::vector<udefps>& out, bool droplast) {
    std::vector<udefparam> points = reshapedshank;
    if (droplast && !points.empty()) points.pop_back();
    out = ConvertUdefParamArray(points);
}

long tagToolList::GetResizeShankParam(std::vector<double>& out, double newlength) {
    const double h = newlength - shankposz;
    if (h <= 0) return -1001;
    out.clear();
    if (shanktype == 5 && shankparams.size() >= 2) {
        out = shankparams;
        out[1] = h;
        return 5;
    }
    if (shanktype == 6 && shankparams.size() >= 4) {
        if (h > shankparams[1]) {
            out = shankparams;
            out[3] = h - shankparams[1];
            return 6;
        }
        out = {shankparams[0], h};
        return 5;
    }
    return -1001;
}

long tagToolList::CheckOrderUdefExTipLine() {
    return CheckOrderUdefParamArray(ConvertUdefps(tipline));
}

long tagToolList::CheckOrderUdefExShankLine() {
    return CheckOrderUdefParamArray(ConvertUdefps(shankline));
}

void tagToolList::ReverseOrderTipLine() {
    std::vector<udefparam> points = ConvertUdefps(tipline);
    ReverseOrderLine(points);
    tipline = ConvertUdefParamArray(points);
}

void tagToolList::ReverseOrderShankLine() {
    std::vector<udefparam> points = ConvertUdefps(shankline);
    ReverseOrderLine(points);
    shankline = ConvertUdefParamArray(points);
}

void CalcLineParam(long n, double size, std::vector<udefparam>& out) {
    out.clear();
    if (n <= 0) {
        out.push_back({0, -size / 2, 0, false});
        return;
    }
    const double half = kPi / static_cast<double>(n);
    const double c = std::cos(half);
    const double R = std::fabs(c) < kTol ? 0 : size / (2 * c);
    // Corner 0: (0, -R) turned clockwise by half a step; the others counter-clockwise from it.
    const double x0 = -R * std::sin(half), y0 = -R * std::cos(half);
    for (long i = 0; i < n; ++i) {
        const double a = 2 * half * static_cast<double>(i);
        const double x = x0 * std::cos(a) - y0 * std::sin(a), y = x0 * std::sin(a) + y0 * std::cos(a);
        out.push_back({x - x0, y - y0, 0, false});
    }
}

void RotFacemillLine(double degrees, std::vector<qxpos>& points) {
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    for (qxpos& p : points) {
        const double x = p.x, y = p.y;
        p.x = x * c - y * s;
        p.y = x * s + y * c;
    }
}

void TransFacemillLine(double dx, double dy, std::vector<qxpos>& points) {
    for (qxpos& p : points)
        p.x += dx, p.y += dy;
}

std::vector<udefps> PosToUdefp(const std::vector<qxpos>& points) {
    std::vector<udefps> out;
    for (const qxpos& p : points) {
        out.push_back({0, static_cast<float>(p.x)});
        out.push_back({0, static_cast<float>(p.y)});
    }
    return out;
}
