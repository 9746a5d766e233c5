/*
 * Turns a tool move into a plan. PlanBrepToolMove takes the move into the tool frame and settles
 * its class, and a move along the axis or no move ends there. Otherwise it rounds the heading into
 * a section matrix and has BuildChain list ring points down one half of the tool, chosen by tool
 * type and elevation. That half is then mirrored and each point gets its two turned normals.
 * BuildChain reads the elevation and the horizontal flag from the plan, so both must be set before
 * it runs.
 */
#include "toolform/legacy/BrepToolMove.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"

namespace legacybrep {

namespace {

constexpr double kDeg = M_PI / 180.0;

// Builds the chain of one tool: entries never step diagonally (a change of both level and direction
// first keeps the direction at the new level, then walks the directions between).
class Chain {
public:
    Chain(const tagToolShapeRings& s, int top) : s_(s), top_(top) {}

    void Add(int level, int direction, bool walk = true) {
        // From (5, 12) to (4, 15) this lists (4, 12), (4, 13), (4, 14) and then (4, 15). ChainLoop
        // looks up an edge of the tool solid between neighbours and returns -1010 where there is
        // none.
        if (walk && !list_.empty() && list_.back().level != level && list_.back().direction != direction) {
            const int from = list_.back().direction;
            const int step = direction > from ? 1 : -1;
            for (int d = from; d != direction; d += step)
                list_.push_back({level, d});
        }
        list_.push_back({level, direction});
    }
    // Levels `from` down to `to` at direction 9.
    void Down(int from, int to) {
        for (int l = from; l >= to; --l)
            Add(l, 9);
    }
    void Across(int level) {
        for (int d = 9; d <= 18; ++d)
            Add(level, d);
    }
    // x of a ring point; the top axis point (level top + 1) lies on the axis.
    double X(int level, int direction) const {
        if (level < 0 || level > top_ || level >= kToolRingMax) return 0;
        return s_.ringxy[level][((direction % 36) + 36) % 36];
    }
    double Z(int level) const { return s_.ringz[std::clamp(level, 0, std::min(top_, kToolRingMax - 1))]; }

    // Where the stretched front of a rounded end leaves the tool: from reference level r down to the
    // contact level c, each level from the first direction whose reach covers the lift up to the one
    // before the reach passes the next level's lift; then (c, 18).
    void Contact(int r, int c, double e, double E, bool walkLast) {
        const double R = std::fabs(X(r, 18));
        double w = Z(r) - Z(c);
        // The lift grows with the drop below level r, from 0 there to O at level c: with Z(r) = 5,
        // Z(c) = 1 and 45 degrees, O is 4 and z = 3 gets 2. Near 90 degrees the tangent grows
        // without bound, so R is used above 85.
        double O = E > 85 ? R : std::fabs(std::tan(e) * w);
        if (c == r) O = w = 0;
        auto lift = [&](double z) { return w == 0 ? 0.0 : O * (Z(r) - z) / w; };
        // Level r has lift 0, so its search starts at direction 9. Level 0 is not walked even when
        // c is 0; the closing (0, 18) reaches it.
        for (int l = r; l >= c && l > 0; --l) {
            const double T = lift(Z(l)) - 1e-4;
            const double A = l == c ? std::fabs(X(c, 18)) : lift(Z(l - 1));
            int d = 17;
            if (T <= std::fabs(X(l, 9))) {
                d = 9;
            } else {
                for (int i = 0; i <= 7; ++i)
                    if (T <= std::fabs(X(l, 10 + i))) {
                        d = 10 + i;
                        break;
                    }
            }
            for (;; ++d) {
                Add(l, d);
                // Stopping at 17 leaves direction 18 to the contact level, where the mirrored half
                // joins on.
                if (std::fabs(X(l, d + 1)) > A + 1e-4 || d == 17) break;
            }
        }
        if (!list_.empty() && list_.back().direction == 18) return;
        if (c == 0 && !walkLast && !list_.empty() && list_.back().level == 0) return;
        Add(c, 18, walkLast);
    }

    struct Entry {
        int level;
        int direction;
    };
    std::vector<Entry> list_;

private:
    const tagToolShapeRings& s_;
    int top_;
};

// The first index i in [lo, hi] with E <= scale * (i + offset) + 1e-4, else `none`.
int FirstWithin(double E, int lo, int hi, double scale, int offset, int none) {
    for (int i = lo; i <= hi; ++i)
        if (E <= scale * (i + offset) + 1e-4) return i;
    return none;
}

long BuildChain(const tagToolList& tool, const tagToolShape& s, const BrepToolMove& m, Chain& c) {
    const int t = s.edgeend;
    const double e = m.elevation * kDeg, E = m.elevation;
    const double U = tool.subvalue1;
    // Tested before the tool type, so a level move gets this chain even for types the switch
    // rejects.
    if (m.horizontal) {
        c.Down(t, 0);
        return 0;
    }
    auto flat = [&] {
        // The levels between t and 1 are not listed here; ChainLoop fills them in along direction
        // 9.
        c.Add(t, 9);
        c.Across(1);
    };
    auto mill = [&] {
        c.Down(t, 2);
        c.Across(1);
    };
    auto ball = [&] {
        if (t >= 10) c.Down(t, 10);
        // At 25 degrees level 1 covers only 20 and level 2 covers 30, so the contact is level 2.
        const int contact = FirstWithin(E, 0, 8, 10, 1, 9);
        // Contact level 0 is entered without a walk: on a ring that lies on the axis, RingPoint
        // gives the same point for every direction.
        c.Contact(9, contact, e, E, contact != 0);
    };
    switch (tool.type) {
    case kToolFlat:
        flat();
        return 0;
    case kToolMill:
        mill();
        return 0;
    case kToolStepTaper:
    case kToolTslot:
    case kToolTslot2:
    case kToolUserDef:
    case kToolBackBore:
        c.Down(t, 0);
        return 0;
    case kToolBall:
        ball();
        return 0;
    case kToolBullnose:
        if (U == 0) {
            mill();
        } else if (U > tool.diameter / 2) {
            ball();
        } else {
            c.Down(t, 8);
            c.Contact(7, FirstWithin(E, 1, 6, 15, 0, 7), e, E, true);
        }
        return 0;
    case kToolTapered: {
        const double tau = tool.angle;
        if (U == 0 && tau == 0) {
            flat();
        } else if (U < 0 && tau == 0) {
            mill();
        } else if (U != 0) {
            c.Down(t, 8);
            // With an angle of 10, elevations above 80 cross at level 7 instead of seeking a
            // contact level.
            if (E > 90 - tau)
                c.Across(7);
            else
                c.Contact(7, FirstWithin(E, 1, 6, s.cornerstep, 0, 7), e, E, true);
        } else if (tool.diameter / 2 <= 1e-10) {
            if (t >= 2) c.Add(t + 1, 9);
            c.Down(t, 0);
        } else {
            const bool steep = E > 90 - tau;
            const int end = steep ? std::min(s.profileend, t) : 1;
            c.Down(t, end + 1);
            if (!steep) c.Add(2, 9);
            c.Across(end);
        }
        return 0;
    }
    case kToolTap:
    case kToolBore:
    case kToolDrill:
        return -1030;
    default:
        return -1010;
    }
}

qxpos RingNormal(const tagToolShapeRings& s, int level, int direction, bool leaving) {
    const int l = std::clamp(level, 0, kToolRingMax - 1), j = ((direction % 36) + 36) % 36;
    return leaving ? qxpos{s.upnrmxy[l][j], s.upnrmxy[l][36 + j], s.upnrmz[l]}
                   : qxpos{s.downnrmxy[l][j], s.downnrmxy[l][36 + j], s.downnrmz[l]};
}

} // namespace

long PlanBrepToolMove(const tagToolList& tool, qxpos d, const tagSLm4x4s& posture, const tagSLm4x4s& toTool,
                      BrepToolMove& out) {
    out = BrepToolMove{};
    const qxpos v = slMultiM3x3(d, &toTool);
    const double h = std::hypot(v.x, v.y);
    const double e = std::atan2(std::fabs(v.z), h);
    out.elevation = e / kDeg;
    // A vertical move shorter than 0.1 is not axial; it stays class 0 and gets a chain.
    const bool axial = std::fabs(v.z) >= 0.1 && out.elevation > 89.9;
    if ((std::fabs(v.x) < 1e-10 && std::fabs(v.y) < 1e-10 && std::fabs(v.z) < 1e-10) || (axial && v.z < 0))
        out.moveClass = 1;
    else if (axial)
        out.moveClass = -1;
    out.horizontal = std::fabs(v.z) < 1e-4 && (std::fabs(v.x) >= 1e-10 || std::fabs(v.y) >= 1e-10);
    // The section matrix and boundary keep their defaults here, and the tool needs no shape.
    if (out.moveClass != 0) return 0;
    if (tool.shape == nullptr) return -1010;

    double a = std::atan2(v.y, v.x);
    if (a < 0) a += 2 * M_PI;
    const double step = 10 * kDeg;
    // Adding 5 and cutting down to a multiple of 10 rounds to the nearest ring direction: 37
    // becomes 42, then 40. A heading of 356 gives 360, not 0.
    double A = a + 5 * kDeg;
    A -= std::fmod(A, step);
    out.sectionAngle = A / kDeg;
    out.upward = v.z >= 0;
    // The chain runs through direction 18, so the half turn puts the opposite side of the tool
    // there. A move with v.z of exactly 0 is turned too.
    if (out.upward) A += M_PI;
    tagSLm4x4s rz;
    slM4x4pRotZ(&rz, -A);
    out.sectionMatrix = slM4x4Concate(rz, posture);

    const tagToolShape& s = *tool.shape;
    Chain chain(s, s.edgeend);
    if (const long rc = BuildChain(tool, s, out, chain); rc < 0) return rc;
    // The far side of the tool mirrors the chain back to where it started.
    for (int i = static_cast<int>(chain.list_.size()) - 2; i >= 0; --i)
        chain.list_.push_back(
            {chain.list_[static_cast<size_t>(i)].level, 36 - chain.list_[static_cast<size_t>(i)].direction});
    // The entry where the halves meet is not repeated, so n entries become 2n - 1 and directions 9
    // to 18 continue as 19 to 27.
    if (chain.list_.size() < 3) return -1010;
    for (const Chain::Entry& en : chain.list_)
        out.boundary.push_back(
            {en.level, en.direction,
             slMultiM3x3(RingNormal(s, en.level, en.direction, true), &out.sectionMatrix),
             slMultiM3x3(RingNormal(s, en.level, en.direction, false), &out.sectionMatrix)});
    out.capNormal = slMultiM3x3({0, 0, 1}, &out.sectionMatrix);
    return 0;
}

} // namespace legacybrep
