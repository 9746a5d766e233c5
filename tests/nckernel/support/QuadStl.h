#pragma once

// Design models for the comparison tests: an ASCII STL of closed quads, each split in two and wound
// counter-clockwise about its outward normal.

#include "cutsolid/sltypes.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class QuadStl {
public:
    void Quad(qxpos a, qxpos b, qxpos c, qxpos d, qxpos outward) {
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        const qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        if (n.x * outward.x + n.y * outward.y + n.z * outward.z < 0) std::swap(b, d);
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // The axis-parallel rectangle of the plane `axis` = at, cut along the given lines of its two
    // other axes so that neighbouring faces share their vertices.
    void Plane(int axis, double at, const std::vector<double>& s, const std::vector<double>& t, qxpos outward,
               bool (*skip)(double, double) = nullptr) {
        for (size_t i = 0; i + 1 < s.size(); ++i)
            for (size_t j = 0; j + 1 < t.size(); ++j) {
                if (skip && skip((s[i] + s[i + 1]) / 2, (t[j] + t[j + 1]) / 2)) continue;
                auto p = [&](double a, double b) {
                    return axis == 0 ? qxpos{at, a, b} : axis == 1 ? qxpos{a, at, b} : qxpos{a, b, at};
                };
                Quad(p(s[i], t[j]), p(s[i + 1], t[j]), p(s[i + 1], t[j + 1]), p(s[i], t[j + 1]), outward);
            }
    }
    std::string Text() const { return "solid part\n" + m_text + "endsolid part\n"; }

private:
    void Triangle(const qxpos& a, const qxpos& b, const qxpos& c, const qxpos& n) {
        char line[512];
        std::snprintf(line, sizeof line,
                      "facet normal %g %g %g\nouter loop\nvertex %.6f %.6f %.6f\nvertex %.6f %.6f %.6f\n"
                      "vertex %.6f %.6f %.6f\nendloop\nendfacet\n",
                      n.x, n.y, n.z, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
        m_text += line;
    }
    std::string m_text;
};
