// The column a mill tool sweeps along its own axis, as a B-rep: the tool's revolved profile up to its
// widest level, raised by the length of the move.
#include <cmath>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "toolform/legacy/BrepToolMove.h"
#include "toolform/toolform.h"

namespace legacybrep {

namespace {

constexpr int kColumnDivisions = 36;

// A profile line with the normals at its ends; the line's own normal where none is given.
void AddLine(std::vector<tagRvlForms>& profile, double x0, double z0, double x1, double z1, int16_t colour,
             const qxpos* leaving = nullptr, const qxpos* arriving = nullptr) {
    tagRvlForms f{};
    f.start = {x0, 0, z0};
    f.end = {x1, 0, z1};
    const double len = std::hypot(x1 - x0, z1 - z0);
    if (len > 0) f.startNormal = f.endNormal = {(z1 - z0) / len, 0, -(x1 - x0) / len};
    if (leaving != nullptr) f.startNormal = *leaving;
    if (arriving != nullptr) f.endNormal = *arriving;
    f.kind = RVL_LINE;
    f.color = colour;
    profile.push_back(f);
}

} // namespace

long BuildToolColumn(const tagToolShape& s, double height, qxpos base, const tagSLm4x4s& posture,
                     tagBreps* out) {
    const int top = std::min(s.edgeend, kToolRingMax - 1);
    if (top < 1) return -1010;
    // The ring radius of direction 0 of each level; a raised column stops below the first level that
    // narrows.
    int last = top;
    if (height > 0)
        for (int i = 1; i <= top; ++i)
            if (s.ringxy[i][0] < s.ringxy[i - 1][0] - 1e-10) {
                last = i - 1;
                break;
            }
    // From the axis at the bottom round the profile to the axis at the raised top; the run down the axis
    // closes it. The ring elements carry the tool's own normals at their ends (direction 0 lies in the
    // profile's plane).
    std::vector<tagRvlForms> profile;
    const int16_t colour = s.edgecolor;
    const double z0 = s.ringz[0], raised = s.ringz[last] + height;
    if (s.ringxy[0][0] > 1e-10) AddLine(profile, 0, z0, s.ringxy[0][0], z0, colour);
    for (int i = 0; i < last; ++i) {
        const qxpos leaving{s.upnrmxy[i][0], 0, s.upnrmz[i]};
        const qxpos arriving{s.downnrmxy[i + 1][0], 0, s.downnrmz[i + 1]};
        AddLine(profile, s.ringxy[i][0], s.ringz[i], s.ringxy[i + 1][0], s.ringz[i + 1], colour, &leaving,
                &arriving);
    }
    if (height > 0) AddLine(profile, s.ringxy[last][0], s.ringz[last], s.ringxy[last][0], raised, colour);
    const qxpos up{0, 0, 1};
    AddLine(profile, s.ringxy[last][0], raised, 0, raised, colour, &up, &up);
    AddLine(profile, 0, raised, 0, z0, colour);
    long rc = slCnvRvlElmToBrep(out, profile.data(), static_cast<long>(profile.size()), kColumnDivisions,
                                base, &posture);
    if (rc == 0) rc = brSetMinMax(out);
    if (rc == 0) rc = brSetFacetPlaneUnitNrm(out);
    return rc;
}

} // namespace legacybrep
