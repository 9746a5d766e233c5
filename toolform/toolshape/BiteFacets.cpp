// Facets of a built turning tool: the insert plate, the holder prism, the boring bar and revolved drills.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "toolform/toolshape/BiteBuild.h"

namespace bite {
namespace {

// Turns the outlines of a built turning tool into triangle sets for the insert, the holder and
// both together. BuildBiteFacets picks the form by type and class: revolved pieces for drills, a
// plate with a shank prism for outer tools, a plate with a head and round bar for inner ones. The
// pieces collect in Mesh objects that keep winding and normals consistent, flat caps come from the
// GLU tessellator, and ToSet copies each mesh into a facet set. The outlines, placed views, tip
// values and setting angle must already be on the shape.
qxpos Sub(const qxpos& a, const qxpos& b) {
    return qxpos{a.x - b.x, a.y - b.y, a.z - b.z};
}
qxpos Cross(const qxpos& a, const qxpos& b) {
    return qxpos{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
qxpos Unit(const qxpos& v) {
    const double l = std::sqrt(Dot(v, v));
    // A vector without length gives zero instead of a division by zero.
    return l > 1e-300 ? qxpos{v.x / l, v.y / l, v.z / l} : qxpos{0, 0, 0};
}

// One flat triangle, whose single normal serves all three corners.
struct Tri {
    qxpos v[3];
    qxpos n;
};

// Triangles of one mesh, each wound counter-clockwise seen along its outward normal.
struct Mesh {
    std::vector<Tri> tris;

    // The corners may come in either order: they are swapped if they wind against the outward
    // direction. That direction need not have unit length, and it becomes the stored normal in
    // place of the triangle's own.
    void Add(qxpos a, qxpos b, qxpos c, const qxpos& outward) {
        const qxpos g = Cross(Sub(b, a), Sub(c, a));
        if (Dot(g, g) < 1e-24) return;
        if (Dot(g, outward) < 0) std::swap(b, c);
        tris.push_back(Tri{{a, b, c}, Unit(outward)});
    }
    // A triangle kept in the order given, its normal from that winding.
    void Wound(const qxpos& a, const qxpos& b, const qxpos& c) {
        const qxpos g = Cross(Sub(b, a), Sub(c, a));
        if (Dot(g, g) < 1e-24) return;
        tris.push_back(Tri{{a, b, c}, Unit(g)});
    }
    // Split along a-c, so the corners must go round in order. If one side shrinks to a point, as
    // at a cone tip, the empty half is dropped and the other remains.
    void Quad(const qxpos& a, const qxpos& b, const qxpos& c, const qxpos& d, const qxpos& outward) {
        Add(a, b, c, outward);
        Add(a, c, d, outward);
    }
};

struct P2 {
    double x, z;
};

// Points of a view without the repeated closing point or repeated neighbours.
std::vector<P2> Polygon(const tagBiteViews* view) {
    std::vector<P2> pts;
    for (const tagBiteViews* v = view; v != nullptr; v = v->next) {
        const P2 p{v->point.x, v->point.z};
        if (!pts.empty() && std::fabs(pts.back().x - p.x) < 1e-9 && std::fabs(pts.back().z - p.z) < 1e-9)
            continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && std::fabs(pts.back().x - pts[0].x) < 1e-9 &&
           std::fabs(pts.back().z - pts[0].z) < 1e-9)
        pts.pop_back();
    return pts;
}

// Signed: positive when the points turn from x towards z. The square (0,0), (1,0), (1,1), (0,1)
// gives 1, and the reverse order gives -1.
double Area(const std::vector<P2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P2& q = p[(i + 1) % p.size()];
        a += p[i].x * q.z - q.x * p[i].z;
    }
    return a / 2;
}

// The GLU tessellator's output of one polygon, collected through the data callbacks: no GL context
// is involved and no vertex is dropped however long the outline.
struct TessOut {
    GLenum type = 0;
    std::vector<qxpos> primitive;
    std::vector<std::array<qxpos, 3>> triangles;
    // A deque does not move its elements when more are added at the back; a growing vector would
    // leave GLU with dead pointers.
    std::deque<std::array<GLdouble, 3>> vertices; // GLU keeps pointers into these until the end
};

void GLAPIENTRY OnBegin(GLenum type, void* data) {
    auto* out = static_cast<TessOut*>(data);
    out->type = type;
    out->primitive.clear();
}

void GLAPIENTRY OnVertex(void* vertex, void* data) {
    const auto* v = static_cast<const GLdouble*>(vertex);
    static_cast<TessOut*>(data)->primitive.push_back(qxpos{v[0], v[1], v[2]});
}

void GLAPIENTRY OnEnd(void* data) {
    auto* out = static_cast<TessOut*>(data);
    const std::vector<qxpos>& p = out->primitive;
    if (out->type == GL_TRIANGLES) {
        for (size_t i = 0; i + 2 < p.size(); i += 3)
            out->triangles.push_back({p[i], p[i + 1], p[i + 2]});
    } else if (out->type == GL_TRIANGLE_STRIP) {
        // A strip alternates its winding, so every second triangle is swapped: vertices 0, 1, 2, 3
        // give (0,1,2) and (2,1,3). AddCap relies on this common winding.
        for (size_t i = 0; i + 2 < p.size(); ++i)
            out->triangles.push_back(i % 2 == 0 ? std::array<qxpos, 3>{p[i], p[i + 1], p[i + 2]}
                                                : std::array<qxpos, 3>{p[i + 1], p[i], p[i + 2]});
    } else if (out->type == GL_TRIANGLE_FAN) {
        for (size_t i = 1; i + 1 < p.size(); ++i)
            out->triangles.push_back({p[0], p[i], p[i + 1]});
    }
}

// Called where edges cross or points merge. The new vertex is kept in the same store, because GLU
// hands its pointer back to OnVertex later.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*sources*/[4], GLfloat /*weights*/[4], void** vertex,
                          void* data) {
    auto* out = static_cast<TessOut*>(data);
    out->vertices.push_back({coords[0], coords[1], coords[2]});
    *vertex = out->vertices.back().data();
}

// Triangles covering a polygon given in 3-D points, projected along y (odd winding rule).
std::vector<std::array<qxpos, 3>> Tessellate(const std::vector<qxpos>& p) {
    if (p.size() < 3) return {};
    TessOut out;
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr) return {};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    // A fixed normal along y sets the projection plane, so GLU does not work one out from the
    // points.
    gluTessNormal(tess, 0, 1, 0);
    for (const qxpos& q : p)
        out.vertices.push_back({q.x, q.y, q.z});
    // Taken before tessellation starts, since OnCombine may add to the same store.
    const size_t count = out.vertices.size();
    gluTessBeginPolygon(tess, &out);
    gluTessBeginContour(tess);
    // The same pointer serves as coordinates and as vertex data, which is why OnVertex can read
    // the position straight from it.
    for (size_t i = 0; i < count; ++i)
        gluTessVertex(tess, out.vertices[i].data(), out.vertices[i].data());
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return out.triangles;
}

// Adds a tessellated cap facing `outward`. The tessellator winds all its triangles alike, so the
// largest one decides the turn for all: slivers along collinear points keep the common winding and
// the cap stays welded to the walls.
void AddCap(Mesh& m, const std::vector<std::array<qxpos, 3>>& tris, const qxpos& outward) {
    double best = -1;
    bool flip = false;
    for (const auto& t : tris) {
        const qxpos g = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
        const double a = Dot(g, g);
        if (a > best) {
            best = a;
            flip = Dot(g, outward) < 0;
        }
    }
    for (const auto& t : tris) {
        const qxpos g = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
        // Only a triangle of exactly zero area is left out. The tolerance of Mesh::Add would also
        // remove thin slivers and open gaps along the walls.
        if (Dot(g, g) == 0) continue;
        m.tris.push_back(flip ? Tri{{t[0], t[2], t[1]}, Unit(outward)}
                              : Tri{{t[0], t[1], t[2]}, Unit(outward)});
    }
}

std::vector<qxpos> At(const std::vector<P2>& p, double y) {
    std::vector<qxpos> out;
    for (const P2& q : p)
        out.push_back(qxpos{q.x, y, q.z});
    return out;
}

// A prism over the polygon from y = top down to y = top + bottom[i] at each point.
void Prism(Mesh& m, const std::vector<P2>& p, double top, const std::vector<double>& bottom,
           const qxpos& underNormal) {
    const size_t k = p.size();
    if (k < 3) return;
    // Lets the walls face outward for either turn of the polygon. For the edge (0,0) to (1,0) of a
    // positive square the normal is -z, away from the inside.
    const double sign = Area(p) >= 0 ? 1 : -1;
    for (size_t i = 0; i < k; ++i) {
        const P2& a = p[i];
        const P2& b = p[(i + 1) % k];
        const qxpos out{sign * (b.z - a.z), 0, -sign * (b.x - a.x)};
        m.Quad(qxpos{a.x, top, a.z}, qxpos{b.x, top, b.z}, qxpos{b.x, top + bottom[(i + 1) % k], b.z},
               qxpos{a.x, top + bottom[i], a.z}, out);
    }
    AddCap(m, Tessellate(At(p, top)), qxpos{0, 1, 0});
    // The underside: the flat part and the sloped part, each over its own points.
    std::vector<P2> flat, slope;
    std::vector<double> flatY, slopeY;
    double lowest = 0;
    for (double v : bottom)
        lowest = std::min(lowest, v);
    bool sloped = false;
    for (size_t i = 0; i < k; ++i)
        if (bottom[i] > lowest + 0.0003) sloped = true;
    // Points between 0.0003 and 0.0009 above the lowest go into both lists and form the shared
    // edge. BuildHolderPrism depends on this: with a height of 20 its flat points lie at -20.0006
    // and its bend points at -20, which is 0.0006 higher.
    for (size_t i = 0; i < k; ++i) {
        if (!sloped || bottom[i] < lowest + 0.0009) {
            flat.push_back(p[i]);
            flatY.push_back(top + bottom[i]);
        }
        if (sloped && bottom[i] > lowest + 0.0003) {
            slope.push_back(p[i]);
            slopeY.push_back(top + bottom[i]);
        }
    }
    std::vector<qxpos> flat3, slope3;
    for (size_t i = 0; i < flat.size(); ++i)
        flat3.push_back(qxpos{flat[i].x, flatY[i], flat[i].z});
    for (size_t i = 0; i < slope.size(); ++i)
        slope3.push_back(qxpos{slope[i].x, slopeY[i], slope[i].z});
    AddCap(m, Tessellate(flat3), qxpos{0, -1, 0});
    // Without a slope this list is empty and adds nothing.
    AddCap(m, Tessellate(slope3), underNormal);
}

// A revolved piece along an axis through `origin`: radius r1 at s1 to r2 at s2, 72 segments.
struct Revolve {
    qxpos origin{0, 0, 0};
    qxpos axis{0, 0, 1};
    qxpos e1{0, 1, 0};
    qxpos e2{1, 0, 0};

    // The axis must not run along y: e1 is y, and the cross product that gives e2 would be zero.
    Revolve(const qxpos& o, const qxpos& a) : origin(o), axis(Unit(a)) { e2 = Unit(Cross(axis, e1)); }
    // The axis turned about y by `degrees` from +z; the pieces run along it from the origin.
    static Revolve SetRevolveFrame(double degrees) {
        const double a = degrees * kDeg;
        return Revolve(qxpos{0, 0, 0}, qxpos{std::sin(a), 0, std::cos(a)});
    }
    // Step k stands for k times 5 degrees from e1 towards e2, so k = 18 lies exactly on e2. s runs
    // along the axis and r away from it.
    qxpos At(double s, double r, int k) const {
        const double phi = k * 2 * kPi / 72;
        const double c = std::cos(phi), sn = std::sin(phi);
        return qxpos{origin.x + axis.x * s + r * (c * e1.x + sn * e2.x),
                     origin.y + axis.y * s + r * (c * e1.y + sn * e2.y),
                     origin.z + axis.z * s + r * (c * e1.z + sn * e2.z)};
    }
    void AddFrustumFacets(Mesh& m, double s1, double r1, double s2, double r2) const {
        for (int k = 0; k < 72; ++k) {
            const qxpos a = At(s1, r1, k), b = At(s1, r1, k + 1), c = At(s2, r2, k + 1), d = At(s2, r2, k);
            const qxpos mid = At((s1 + s2) / 2, 0, 0);
            // The outward direction is radial at step k. The added 1 keeps it from vanishing when
            // both radii are 0.
            const qxpos out = Sub(At((s1 + s2) / 2, (r1 + r2) / 2 + 1, k), mid);
            m.Quad(a, b, c, d, out);
        }
    }
    void AddDiskFacets(Mesh& m, double s, double r, bool facingAxis) const {
        const qxpos n = facingAxis ? axis : qxpos{-axis.x, -axis.y, -axis.z};
        const qxpos c = At(s, 0, 0);
        for (int k = 0; k < 72; ++k)
            m.Add(c, At(s, r, k), At(s, r, k + 1), n);
    }
};

tagfacets* ToSet(const Mesh& m, long attr, bool mirrorY) {
    tagfacets* set = slCreateFacets(static_cast<long>(m.tris.size()));
    if (set == nullptr) return nullptr;
    long i = 0;
    for (const Tri& t : m.tris) {
        // Works on copies, so the mesh itself is not mirrored.
        qxpos v[3] = {t.v[0], t.v[1], t.v[2]};
        qxpos n = t.n;
        if (mirrorY) {
            for (qxpos& p : v)
                p.y = -p.y;
            n.y = -n.y;
            std::swap(v[1], v[2]); // mirroring turns the winding around
        }
        slInputFposFacets(set, i++, &v[0], &v[1], &v[2], &n, &n, &n, attr, 0);
    }
    return set;
}

void DrillFacets(Build& b, Mesh& insert, Mesh& holder) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    // The drill axis: +z turned about y, so that it runs from the tip into the shank.
    const Revolve rv = Revolve::SetRevolveFrame(s->settingAngle - 90);
    const double r = D[14] / 2, tip = s->tipLength;
    if (s->biteType == 80009) {
        // The flat end needs a front disk; a pointed drill starts from radius 0 and closes itself.
        rv.AddDiskFacets(insert, 0, r, false);
        rv.AddFrustumFacets(insert, 0, r, tip, r);
    } else {
        rv.AddFrustumFacets(insert, 0, 0, tip, r);
    }
    if (tip < D[15]) {
        rv.AddFrustumFacets(insert, tip, r, D[15], r);
        rv.AddDiskFacets(insert, D[15], r, true);
    } else {
        // A cone that reaches past the flutes is closed where it ends.
        rv.AddDiskFacets(insert, tip, r, true);
    }
    const double sr = D[17] / 2;
    if (s->biteType == 80010) {
        double at = D[15];
        // The same condition and step length as in DrillOutline, so the solid agrees with the
        // outline.
        if (sr > r && D[18] > 0 && D[18] <= 180) {
            const double step = (sr - r) / std::tan(D[18] / 2 * kDeg);
            rv.AddDiskFacets(holder, at, r, false);
            rv.AddFrustumFacets(holder, at, r, at + step, sr);
            at += step;
            // A total length that ends within the step leaves no cylinder, and the step's end is
            // closed directly.
            if (D[13] > at) {
                rv.AddFrustumFacets(holder, at, sr, D[13], sr);
                rv.AddDiskFacets(holder, D[13], sr, true);
            } else {
                rv.AddDiskFacets(holder, at, sr, true);
            }
            return;
        }
    }
    // The shank behind the flutes; none when it would have no length.
    const double l = (s->biteType == 80010 ? sr : r) - 0.05;
    if (D[13] > D[15] && l > 0) {
        // Disks at both ends make the shank a closed solid of its own.
        rv.AddDiskFacets(holder, D[15], l, false);
        rv.AddFrustumFacets(holder, D[15], l, D[13], l);
        rv.AddDiskFacets(holder, D[13], l, true);
    }
}

void BuildBoringBarFacets(Build& b, Mesh& holder) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    // These marks come from InsertBody; the walk below cannot be made without all four.
    if (s->toolCutEnd == nullptr || s->toolCloseStart == nullptr || s->barFirst == nullptr ||
        s->barLast == nullptr)
        return;
    std::vector<P2> head;
    const tagBiteForms* e = s->toolCutEnd;
    // Goes round the outline from the last cutting element to the closing one, jumping from
    // barFirst to barLast so that the bar's far end is left out. For an inner cutting tool that is
    // the cutting end, body points 0, 1, 2, 5, 6 and the closing element. The count limit ends the
    // walk if the closing element is never met.
    for (int guard = 0; guard < 10000; ++guard) {
        head.push_back({e->end.x, e->end.z});
        if (e == s->toolCloseStart) break;
        if (e == s->barFirst)
            e = s->barLast;
        else
            e = e->next != nullptr ? e->next : s->toolOutline;
    }
    if (head.size() >= 3) {
        AddCap(holder, Tessellate(At(head, 0)), qxpos{0, 1, 0});
        // The head is a pyramid: its cap is the outline at y = 0 and its sides meet in one point,
        // midway between the bar's two front corners and D[12] / 2 below.
        const qxpos apex{(s->barFirst->end.x + s->barLast->end.x) / 2, -D[12] / 2,
                         (s->barFirst->end.z + s->barLast->end.z) / 2};
        // Each side runs along its cap edge the other way round, whatever the shape of the head.
        const bool reverse = Area(head) < 0;
        for (size_t i = 0; i < head.size(); ++i) {
            const qxpos a{head[i].x, 0, head[i].z},
                c{head[(i + 1) % head.size()].x, 0, head[(i + 1) % head.size()].z};
            if (reverse)
                holder.Wound(c, a, apex);
            else
                holder.Wound(a, c, apex);
        }
    }
    const double a = (std::fabs(s->settingAngle) - 90) * kDeg;
    const qxpos axis{std::sin(a), 0, std::cos(a)};
    // Hand and sign of the setting angle together decide on which side of the tip the bar's centre
    // line lies.
    const bool plus = (s->hand == kLeft && b.reversed) || (s->hand == kRight && !b.reversed);
    const double side = plus ? D[6] : -D[6];
    // Sideways: across the axis in the tool plane.
    const qxpos across{axis.z, 0, -axis.x};
    // The bar starts barOffset behind the tip along its axis and D[6] to the side, moved by the
    // tip offset.
    const qxpos origin{axis.x * s->barOffset + across.x * side + s->tipOffset.x, 0,
                       axis.z * s->barOffset + across.z * side + s->tipOffset.z};
    const Revolve rv(origin, axis);
    const double r = D[11] / 2;
    rv.AddDiskFacets(holder, 0, r, false);
    rv.AddFrustumFacets(holder, 0, r, s->barLength, r);
    rv.AddDiskFacets(holder, s->barLength, r, true);
}

void BuildHolderPrism(Build& b, Mesh& holder, double plate) {
    tagBiteShape* s = b.shape;
    const double* D = s->dims;
    std::vector<P2> placed = Polygon(s->placedToolView);
    if (placed.size() < 3) return;
    // The holder's top lies a little below the insert's face at y = 0, by the plate thickness but
    // at most 0.2.
    const double X = -std::min(plate, 0.2);
    const double c = s->cosSetting, sn = s->sinSetting;
    // Back into the tool frame (rotation only), where the rise runs along x.
    std::vector<P2> tool;
    for (const P2& p : placed)
        tool.push_back({p.x * c - p.z * sn, p.z * c + p.x * sn});
    double xmax = tool[0].x;
    for (const P2& p : tool)
        xmax = std::max(xmax, p.x);
    const double d = D[9], f = D[5], H = s->height;
    std::vector<P2> pts;
    std::vector<double> bottom;
    qxpos under{0, -1, 0};
    if (d > 0 && f > 0 && H > 0 && f <= H) {
        // The slope starts where a line at d degrees has dropped by f. With d = 45, f = 5, H = 20
        // and xmax = 0, xe is -5; the underside is at -15 for x = 0, at -20 for x = -5 and at
        // -20.0006 further back.
        const double xe = xmax - std::tan(d * kDeg) * f;
        auto bottomAt = [&](double x) { return x >= xe ? (x - xe) / (xmax - xe) * f - H : -(H + 0.0006); };
        for (size_t i = 0; i < tool.size(); ++i) {
            const P2& a = tool[i];
            const P2& q = tool[(i + 1) % tool.size()];
            pts.push_back(a);
            bottom.push_back(bottomAt(a.x));
            // An edge that passes xe gets an extra point there, so the underside bends exactly on
            // that line. A corner already on xe needs none.
            if ((a.x - xe) * (q.x - xe) < 0) {
                const double t = (xe - a.x) / (q.x - a.x);
                pts.push_back({xe, a.z + t * (q.z - a.z)});
                bottom.push_back(-H);
            }
        }
        // The sloped plane rises by f over the run x_max - x_e.
        const qxpos nt = Unit(qxpos{f, -(xmax - xe), 0});
        // Turned like the points below, so that normal and surface agree in the placed position.
        under = qxpos{nt.x * c, nt.y, -nt.x * sn};
    } else {
        pts = tool;
        bottom.assign(pts.size(), -(H + 0.0006));
    }
    for (P2& p : pts)
        p = P2{p.x * c + p.z * sn, p.z * c - p.x * sn};
    Prism(holder, pts, X, bottom, under);
}

} // namespace

long BuildBiteFacets(Build& b) {
    tagBiteShape* s = b.shape;
    // Sets from an earlier build are released first, so the same shape can be built again.
    s->allFacets = slDestroyFacets(s->allFacets);
    s->holderFacets = slDestroyFacets(s->holderFacets);
    s->insertFacets = slDestroyFacets(s->insertFacets);
    const int32_t type = s->biteType;
    double plate = 0;
    // A height of 25 gives a plate of 5 here and 2.5 for inner tools. The -1 of a user-defined
    // bite without a height gives 0.2.
    if ((type >= 80000 && type <= 80003) || type == 80011) plate = s->height > 0 ? 0.2 * s->height : 0.2;
    if (type >= 80004 && type <= 80007) plate = s->height > 0 ? 0.1 * s->height : 0.2;

    Mesh insert, holder, userShank;
    const bool drill = type >= 80008 && type <= 80010;
    if (drill) {
        DrillFacets(b, insert, holder);
    } else if (type == 80011 && b.userDrill) {
        const std::vector<P2> view = Polygon(s->insertView);
        const Revolve rv = Revolve::SetRevolveFrame(s->settingAngle - 90);
        bool shank = false;
        for (size_t i = 0; i + 1 < view.size(); ++i) {
            const P2& p = view[i];
            const P2& q = view[i + 1];
            if (p.z < 0 || q.z < 0) break; // the upper half describes the revolved drill
            // Stays set once the profile has passed the tip length, so everything from there on
            // goes to the shank.
            if (std::fabs(q.x) > s->tipLength + 1e-10) shank = true;
            // Outline x falls from the tip backwards while the axis runs forward into the shank,
            // hence the changed sign.
            rv.AddFrustumFacets(shank ? userShank : insert, -p.x, p.z, -q.x, q.z);
        }
    } else {
        const std::vector<P2> pts = Polygon(s->placedInsertView);
        Prism(insert, pts, 0, std::vector<double>(pts.size(), -plate), qxpos{0, -1, 0});
    }
    if (!drill) {
        // Class 2, the drills, gets neither form.
        if (s->biteClass == 1)
            BuildBoringBarFacets(b, holder);
        else if (s->biteClass == 0 && !b.userDrill)
            BuildHolderPrism(b, holder, plate);
    }
    holder.tris.insert(holder.tris.end(), userShank.tris.begin(), userShank.tris.end());

    s->insertFacets = ToSet(insert, 0, b.reversed);
    s->holderFacets = ToSet(holder, 1, b.reversed);
    if (s->holderFacets != nullptr) {
        // The combined set starts as a copy, so the holder's own set stays as it is when the
        // insert is added.
        s->allFacets = slCopyFacets(s->holderFacets);
        if (s->allFacets != nullptr && s->insertFacets != nullptr && s->insertFacets->triCount > 0 &&
            slCombineFacets(&s->allFacets, s->insertFacets) != 0)
            s->allFacets = slDestroyFacets(s->allFacets);
    }
    if (s->insertFacets == nullptr || s->holderFacets == nullptr || s->allFacets == nullptr ||
        s->allFacets->triCount == 0) {
        // All three are dropped together, so after this failure the shape holds no partial result.
        s->allFacets = slDestroyFacets(s->allFacets);
        s->holderFacets = slDestroyFacets(s->holderFacets);
        s->insertFacets = slDestroyFacets(s->insertFacets);
        return -1001;
    }
    for (tagfacets* set : {s->insertFacets, s->holderFacets, s->allFacets}) {
        const long rc = slSetMinMaxFacets(set);
        if (rc < 0) return rc;
    }
    return 0;
}

} // namespace bite
