// Turning stock displays: the revolved profile drawn as step-wide bands about the z axis (threaded
// elements as a sawtooth), cut-open sections tessellated with GLU, and the hexagonal bar variant that
// replaces the profile by the flats wherever it lies beyond the hexagon.
#include "toolform/qxlturnshow.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include <vector>

#include "cutsolid/slcolor.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"

namespace {

// Draws lathe stock in immediate-mode OpenGL as bands around the z axis, with an optional opened
// range closed by two tessellated section faces. Begin flattens the stock's linked elements into a
// ShowCall, which the drawing helpers then share; its vectors use the same element index k
// throughout. The round variant draws one band shape under a rotated matrix for each step, while
// the hexagonal variant computes its points at absolute angles, because the hexagon's radius
// changes from band to band. Section faces come after the solid bands, and the translucent removed
// part comes last.
constexpr double kDeg = 0.017453292519943295;
constexpr int kPitchIndex = 4; // the thread pitch in an element's auxiliary record

struct ThreadSeg {
    qxpos p, q, n;
};

// Working values of one display call.
struct ShowCall {
    const tagRvls* stock;
    long mode;
    // The step is in degrees; c and s are its cosine and sine, which carry a thread point from a
    // band's first edge to its second.
    double step, c, s;
    // Borrowed pointers into the stock's list, in list order; turned holds the same elements
    // rotated by one step.
    std::vector<const tagRvlForms*> elements;
    std::vector<const tagRvlForms*> turned;
    std::vector<std::vector<ThreadSeg>> threads;
    // Separate from the segment lists, because an empty list can also be the result of a build
    // that ran out of memory and must not be tried again.
    std::vector<char> threadsBuilt;
};

double Pitch(const tagRvlForms* e) {
    return e->aux.value[kPitchIndex];
}
// Thread divides by the pitch, so it is called only for elements that pass this test.
bool Threaded(const tagRvlForms* e) {
    return Pitch(e) > 0.001;
}

// Valid only for points and normals in the profile plane: p.y is taken as zero and dropped.
// AtAngle relies on the same rule.
qxpos Turn(const qxpos& p, double c, double s) {
    return {p.x * c, p.x * s, p.z};
}

// The sawtooth of a threaded element: per tooth a 60-degree vee over 0.9 of the pitch and a flat.
const std::vector<ThreadSeg>& Thread(ShowCall& call, size_t k) {
    std::vector<ThreadSeg>& out = call.threads[k];
    if (call.threadsBuilt[k]) return out;
    call.threadsBuilt[k] = 1;
    const tagRvlForms* e = call.elements[k];
    const qxpos S = e->start, E = e->end;
    const qxpos v{E.x - S.x, E.y - S.y, E.z - S.z};
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Whole teeth only, stretched to fill the element: length 10 with pitch 3 gives 3 teeth of
    // 3.33 each. The negated test below also turns a NaN count into one tooth.
    double count = std::floor(length / Pitch(e));
    if (!(count >= 1)) count = 1;
    if (count > kTurnShowMaxTeeth) count = kTurnShowMaxTeeth;
    // Half a tooth along the profile. With length 10 and pitch 2 there are 5 teeth and h is 1
    // long: tooth i starts at 2i, its vee turns at 2i + 0.9 and ends at 2i + 1.8, and the flat
    // runs to 2i + 2.
    const qxpos h{v.x / (2 * count), v.y / (2 * count), v.z / (2 * count)};
    const double a = std::atan2(v.x, v.z);
    // Depth of the vee, the square root of 3 times its half width: a half width of 0.9 gives
    // 1.559, so each flank leans 30 degrees from the depth direction.
    const double t = std::sqrt(3.0) * std::hypot(0.9 * h.x, 0.9 * h.z);
    qxpos o{-std::cos(a) * t, 0, std::sin(a) * t};
    if (v.z < 0) o.z = -o.z;
    const qxpos n1{std::sin(a + 30 * kDeg), 0, std::cos(a + 30 * kDeg)};
    const qxpos n2{std::sin(a + 30 * kDeg), 0, -std::cos(a + 30 * kDeg)};
    auto at = [&](const qxpos& base, double f, const qxpos& extra) {
        return qxpos{base.x + f * h.x + extra.x, base.y + f * h.y + extra.y, base.z + f * h.z + extra.z};
    };
    const qxpos none{0, 0, 0};
    // Teeth that cannot be allocated are left out: the thread ends there.
    try {
        // Reserving all three segments per tooth first means a failed allocation leaves the list
        // empty, and the push_back calls below never reallocate.
        out.reserve(static_cast<size_t>(count) * 3);
        for (long i = 0; i < static_cast<long>(count); ++i) {
            const qxpos p0 = at(S, 2.0 * i, none);
            const qxpos p1 = at(p0, 0.9, o);
            const qxpos p2 = at(p0, 1.8, none);
            out.push_back({p0, p1, n1});
            out.push_back({p1, p2, n2});
            out.push_back({p2, at(p2, 0.2, none), e->startNormal});
        }
    } catch (const std::bad_alloc&) {
    }
    return out;
}

// The colour of an element with alpha 0.52, the table's own alpha put back.
void SetElementColour(const ShowCall& call, const tagRvlForms* e, bool guardRange) {
    long index = (call.mode & kTurnShowOwnColours) != 0 ? e->color : call.stock->color;
    // The unsigned cast makes a negative index huge, so one comparison catches both negative
    // values and values above 256.
    if (guardRange && !Threaded(e) && static_cast<unsigned long>(index) > 256) index = 0;
    float rgba[4] = {0, 0, 0, 1};
    slGetColor(static_cast<int>(index), rgba);
    // The order matters: the alpha must be changed before slSetColor selects the index, and
    // rgba[3] was read beforehand so that it can be restored.
    slSetAlpha(static_cast<int>(index), 0.52f);
    slSetColor(static_cast<int>(index));
    slSetAlpha(static_cast<int>(index), rgba[3]);
}

void Vertex(const qxpos& p, const qxpos& n) {
    glNormal3d(n.x, n.y, n.z);
    glVertex3d(p.x, p.y, p.z);
}

// Draws the strip between the profile and its copy turned by one step, in local coordinates. The
// caller has already rotated the matrix; angle serves only the pick name.
void DrawRvlBand(ShowCall& call, int angle) {
    for (size_t k = 0; k < call.elements.size(); ++k) {
        const tagRvlForms* e = call.elements[k];
        const tagRvlForms* r = call.turned[k];
        SetElementColour(call, e, true);
        // An element with neither end beyond the axis sweeps no visible surface.
        if (e->start.x <= 0 && e->end.x <= 0) continue;
        if (!Threaded(e)) {
            // Element 2 at angle 30 gets 30 + 1 + 720 = 751. The name is loaded before glBegin
            // because OpenGL rejects glLoadName inside a primitive.
            if ((call.mode & kTurnShowPickNames) != 0) glLoadName(static_cast<GLuint>(angle + 1 + 360 * k));
            glBegin(GL_TRIANGLES);
            Vertex(e->start, e->startNormal), Vertex(r->start, r->startNormal), Vertex(e->end, e->endNormal);
            Vertex(r->start, r->startNormal), Vertex(r->end, r->endNormal), Vertex(e->end, e->endNormal);
            glEnd();
            continue;
        }
        const GLfloat shiny = 90, plain = 100;
        glMaterialfv(GL_FRONT, GL_SHININESS, &shiny);
        glBegin(GL_TRIANGLES);
        for (const ThreadSeg& g : Thread(call, k)) {
            const qxpos tp = Turn(g.p, call.c, call.s), tq = Turn(g.q, call.c, call.s),
                        tn = Turn(g.n, call.c, call.s);
            // Both ends of a segment share one normal, so a flank shades flat along the profile
            // but still round across the band.
            Vertex(g.p, g.n), Vertex(tp, tn), Vertex(g.q, g.n);
            Vertex(tp, tn), Vertex(tq, tn), Vertex(g.q, g.n);
        }
        glEnd();
        glMaterialfv(GL_FRONT, GL_SHININESS, &plain);
    }
}

// Receives the address of a node's x and reads three doubles from it, so x, y and z must lie
// consecutively in qxpos.
void TessVertex(void* data) {
    glVertex3dv(static_cast<const GLdouble*>(data));
}
void TessBegin(GLenum kind) {
    glBegin(kind);
}
void TessEnd() {
    glEnd();
}

void SectionPolygon(ShowCall& call, GLUtesselator* tess, std::deque<qxpos>& nodes);

// The profile as one filled polygon in the plane y = 0 of the current matrix.
void DrawRvlSection(ShowCall& call) {
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr) return;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void (*)()>(TessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void (*)()>(TessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void (*)()>(TessEnd));
    // A deque keeps existing elements in place on push_back; a growing vector would move them and
    // leave those addresses dangling.
    std::deque<qxpos> nodes; // the tessellator keeps the addresses until the polygon ends
    try {
        SectionPolygon(call, tess, nodes);
    } catch (const std::bad_alloc&) {
        // No section rather than a partial polygon.
    }
    gluDeleteTess(tess);
}

void SectionPolygon(ShowCall& call, GLUtesselator* tess, std::deque<qxpos>& nodes) {
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    // Each plain element adds only its start and each thread segment only its p, since the end is
    // the next one's start. The contour closes itself from the last point to the first.
    for (size_t k = 0; k < call.elements.size(); ++k) {
        const tagRvlForms* e = call.elements[k];
        if (Threaded(e)) {
            for (const ThreadSeg& g : Thread(call, k)) {
                nodes.push_back(g.p);
                gluTessVertex(tess, &nodes.back().x, &nodes.back().x);
            }
        } else {
            nodes.push_back(e->start);
            gluTessVertex(tess, &nodes.back().x, &nodes.back().x);
        }
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
}

void GreySectionMaterial() {
    const GLfloat grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, grey);
}

void BlendOn() {
    glEnable(GL_BLEND);
    // Depth testing goes on, but translucent triangles write no depth and so cannot hide what is
    // drawn after them.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
}
// Sets fixed values, not the state that was active before BlendOn.
void BlendOff() {
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
}

bool Begin(ShowCall& call, long mode, const tagRvls* stock) {
    if (stock == nullptr || stock->forms == nullptr) return false;
    call.stock = stock;
    call.mode = mode;
    // Without a step count the bands are 5 degrees wide.
    const int32_t count = stock->stepCount > 0 ? stock->stepCount : 72;
    call.step = static_cast<float>(360.0 / count);
    call.c = std::cos(call.step * kDeg);
    call.s = std::sin(call.step * kDeg);
    for (const tagRvlForms* f = stock->forms; f != nullptr; f = f->next)
        call.elements.push_back(f);
    // Sized once here, so the references Thread returns stay valid for the whole call.
    call.threads.resize(call.elements.size());
    call.threadsBuilt.assign(call.elements.size(), 0);
    return true;
}

// Bands from `from` while a whole step fits before `to`; band k at from + k × step, so a step below one
// degree still advances.
template <class Draw> void Bands(const ShowCall& call, double from, double to, Draw draw) {
    // The thousandth of a step absorbs rounding that would otherwise drop the last band. From 0 to
    // 12 with step 5, bands start at 0 and 5, and the last 2 degrees stay undrawn.
    for (long k = 0; from + (k + 1) * call.step <= to + call.step * 1e-3; ++k)
        draw(from + k * call.step);
}

// An opened stock: its two section faces at `from` and `to` and, with showRemoved, the removed part
// from `to` round to `from` drawn translucent.
template <class Draw> void DrawCutOpen(ShowCall& call, double from, double to, bool showRemoved, Draw draw) {
    GreySectionMaterial();
    glPushMatrix();
    glRotated(from, 0, 0, 1);
    // The tessellator callbacks send no normals, so one is set for the whole face. Material
    // remains between from and to, so the outward side is -y at from and +y at to.
    glNormal3d(0, -1, 0);
    DrawRvlSection(call);
    glPopMatrix();
    glPushMatrix();
    glRotated(to, 0, 0, 1);
    glNormal3d(0, 1, 0);
    DrawRvlSection(call);
    glPopMatrix();
    if (!showRemoved) return;
    BlendOn();
    // With from 90 and to 390 the removed bands run from 390 to 450, which is 30 to 90 degrees.
    // One added turn is enough because the range never spans more than 360.
    double removedTo = from;
    if (removedTo < to) removedTo += 360;
    Bands(call, to, removedTo, draw);
    BlendOff();
}

// Boundary radius of the hexagon at an angle (whole degrees).
double HexRadius(double apothem, int angle) {
    // Corners lie at multiples of 60 degrees and the flats' middles at 30, 90 and so on; p is the
    // distance to the nearest middle, 0 to 30. Angle 0 gives p = 30, the corner radius; angle 40
    // gives p = 10. Adding 60 before the second remainder handles negative angles.
    int p = ((angle + 30) % 60 + 60) % 60;
    if (p >= 30) p = 60 - p;
    return apothem / std::cos(p * kDeg);
}

qxpos AtAngle(const qxpos& p, double angle) {
    return {p.x * std::cos(angle * kDeg), p.x * std::sin(angle * kDeg), p.z};
}

struct Prism {
    ShowCall& call;
    double apothem;

    void Tri(const qxpos& p1, const qxpos& n1, const qxpos& p2, const qxpos& n2, const qxpos& p3,
             const qxpos& n3) {
        Vertex(p1, n1), Vertex(p2, n2), Vertex(p3, n3);
    }
    // own marks a turned surface, which may show its element's colour; the bar's flats take the
    // stock colour.
    void UseColour(const tagRvlForms* e, bool own) {
        if (own && (call.mode & kTurnShowOwnColours) != 0)
            SetElementColour(call, e, false);
        else
            slSetColor(call.stock->color);
    }

    void Band(int a, int b) {
        const double ra = HexRadius(apothem, a), rb = HexRadius(apothem, b);
        const double t = (a / 60) * 60 * kDeg;
        const qxpos f{std::cos(t), std::sin(t), 0};
        for (size_t k = 0; k < call.elements.size(); ++k) {
            const tagRvlForms* e = call.elements[k];
            SetElementColour(call, e, false);
            if (e->start.x <= 0 && e->end.x <= 0) continue;
            if (Threaded(e)) {
                Threads(k, a, b);
                continue;
            }
            Element(e, a, b, ra, rb, f);
        }
    }

    void Threads(size_t k, int a, int b) {
        const GLfloat shiny = 90, plain = 100;
        glMaterialfv(GL_FRONT, GL_SHININESS, &shiny);
        glBegin(GL_TRIANGLES);
        for (const ThreadSeg& g : Thread(call, k)) {
            const qxpos na = AtAngle(g.n, a), nb = AtAngle(g.n, b);
            Tri(AtAngle(g.p, a), na, AtAngle(g.p, b), nb, AtAngle(g.q, a), na);
            Tri(AtAngle(g.p, b), nb, AtAngle(g.q, b), nb, AtAngle(g.q, a), na);
        }
        glEnd();
        glMaterialfv(GL_FRONT, GL_SHININESS, &plain);
    }

    void Element(const tagRvlForms* e, int a, int b, double ra, double rb, const qxpos& f) {
        const double xs = e->start.x, xe = e->end.x;
        // Three cases: within the hexagon at both angles draws the turned surface, at or beyond it
        // at both draws only the flat, and everything else is split. With radii 10 and 10.2, x
        // from 8 to 9 is turned, 12 to 13 is flat and 8 to 12 is split.
        if (xs <= ra && xe <= ra && xs <= rb && xe <= rb) {
            UseColour(e, true);
            glBegin(GL_TRIANGLES);
            Tri(AtAngle(e->start, a), AtAngle(e->startNormal, a), AtAngle(e->start, b),
                AtAngle(e->startNormal, b), AtAngle(e->end, a), AtAngle(e->endNormal, a));
            Tri(AtAngle(e->start, b), AtAngle(e->startNormal, b), AtAngle(e->end, b),
                AtAngle(e->endNormal, b), AtAngle(e->end, a), AtAngle(e->endNormal, a));
            glEnd();
            return;
        }
        if (!(xs < ra || xe < ra || xs < rb || xe < rb)) {
            slSetColor(call.stock->color);
            const qxpos sa = AtAngle({ra, 0, e->start.z}, a), sb = AtAngle({rb, 0, e->start.z}, b);
            const qxpos ea = AtAngle({ra, 0, e->end.z}, a), eb = AtAngle({rb, 0, e->end.z}, b);
            glBegin(GL_TRIANGLES);
            Tri(sa, f, sb, f, ea, f);
            Tri(sb, f, eb, f, ea, f);
            glEnd();
            return;
        }
        // Split at the hexagon, separately at each angle.
        struct Side {
            qxpos start, end, cross, ns, ne, nc1, nc2;
        };
        auto side = [&](double r, int angle) {
            Side sd{e->start, e->end, {}, AtAngle(e->startNormal, angle), AtAngle(e->endNormal, angle),
                    {},       {}};
            const bool sIn = xs < r, eIn = xe < r;
            // Wholly outside at this angle the crossing sits at the inner end, so the flat keeps to the
            // element's heights instead of running on beyond them.
            const double t = xe != xs ? std::clamp((r - xs) / (xe - xs), 0.0, 1.0) : 0.0;
            const double zAt = e->start.z + t * (e->end.z - e->start.z);
            if (sIn && eIn) {
                // Wholly inside at this angle, the crossing goes to the outer end, so the flat
                // part shrinks to nothing on this side.
                sd.cross = xe >= xs ? e->end : e->start;
            } else if (sIn || eIn) {
                sd.cross = {r, 0, zAt};
                (sIn ? sd.end : sd.start).x = r;
            } else {
                sd.start.x = sd.end.x = r;
                sd.cross = {r, 0, zAt};
            }
            if (!sIn) sd.ns = f;
            if (!eIn) sd.ne = f;
            // The crossing keeps two normals, one for the turned surface and one for the flat, so
            // the edge between them stays sharp.
            sd.nc1 = AtAngle(e->startNormal, angle);
            sd.nc2 = f;
            // Positions are turned last because the clipping above works on radii in the profile
            // plane.
            sd.start = AtAngle(sd.start, angle), sd.end = AtAngle(sd.end, angle),
            sd.cross = AtAngle(sd.cross, angle);
            return sd;
        };
        const Side A = side(ra, a), B = side(rb, b);
        // True when the profile does not run inwards: the turned surface then lies from start to
        // crossing and the flat from crossing to end. Otherwise the two parts, with their colours
        // and normals, swap.
        const bool inner = xe >= xs;
        UseColour(e, inner);
        glBegin(GL_TRIANGLES);
        Tri(A.start, A.ns, B.start, B.ns, A.cross, inner ? A.nc1 : A.nc2);
        Tri(B.start, B.ns, B.cross, inner ? B.nc1 : B.nc2, A.cross, inner ? A.nc1 : A.nc2);
        glEnd();
        UseColour(e, !inner);
        glBegin(GL_TRIANGLES);
        Tri(A.cross, inner ? A.nc2 : A.nc1, B.cross, inner ? B.nc2 : B.nc1, A.end, A.ne);
        Tri(B.cross, inner ? B.nc2 : B.nc1, B.end, B.ne, A.end, A.ne);
        glEnd();
    }
};

} // namespace

namespace {

// Owns the rotated copy of the profile and frees it on every way out, including an allocation
// failure during drawing.
struct FormsGuard {
    tagRvlForms* forms = nullptr;
    ~FormsGuard() {
        if (forms != nullptr) slFreeRvlForm(forms);
    }
};

// The opened range moved by whole turns to start within the first turn, so that every band keeps the
// pick name of its own element; more than a turn draws the whole stock, so one turn is drawn and far
// angles end.
void WithinOneTurn(double& from, double& to) {
    const double span = std::min(to - from, 360.0);
    // fmod keeps the sign, so a range from -30 to 60 first stays at -30 and then becomes 330 to
    // 420.
    from = std::fmod(from, 360.0);
    if (from < 0) from += 360.0;
    to = from + span;
}

long ShowTurnRvlStock(long mode, const tagRvls* stock, long cutOpen, double start, double end,
                      long showRemoved) {
    ShowCall call{};
    if (!Begin(call, mode, stock)) return 1;
    double from = 0, to = 360;
    if (cutOpen != 0) {
        // The drawn part starts where the opening ends: an opening from 30 to 90 gives from = 90
        // and to = 30, raised to 390.
        from = std::trunc(end);
        to = std::trunc(start);
        if (to < from) to += 360;
        WithinOneTurn(from, to);
    }
    slRender((mode & kTurnShowShaded) != 0 ? 1 : 2);
    FormsGuard turned{slRotateRvlForm(stock->forms, call.step)};
    for (const tagRvlForms* f = turned.forms; f != nullptr; f = f->next)
        call.turned.push_back(f);
    // Each band pairs element k with turned[k], so nothing is drawn unless both lists have the
    // same length.
    if (call.turned.size() != call.elements.size()) return 0;
    // An opened stock is not blended as a whole; DrawCutOpen does its own blending, for the
    // removed part only.
    const bool translucent = (mode & kTurnShowTranslucent) != 0 && cutOpen == 0;
    if (translucent) BlendOn();
    auto band = [&](double angle) {
        glPushMatrix();
        glRotated(angle, 0, 0, 1);
        DrawRvlBand(call, static_cast<int>(angle));
        glPopMatrix();
    };
    Bands(call, from, to, band);
    if (cutOpen != 0) DrawCutOpen(call, from, to, showRemoved != 0, band);
    if (translucent) BlendOff();
    return 0;
}

long ShowTurnPrismStock(long mode, const tagRvls* stock, long cutOpen, double start, double end,
                        long showRemoved, double barSize) {
    ShowCall call{};
    if (!Begin(call, mode, stock)) return 1;
    // barSize is measured across corners: 20 gives a corner radius of 10 and an apothem of 8.66.
    Prism prism{call, std::cos(30 * kDeg) * barSize / 2};
    double from = 0, to = 360;
    if (cutOpen != 0) {
        // Rounding to multiples of 60 puts the opening's bounds on the hexagon's corners, so an
        // end of 100 becomes 60.
        from = std::trunc(std::trunc(end) / 60) * 60;
        to = std::trunc(std::trunc(start) / 60) * 60;
        if (to < from) to += 360;
        WithinOneTurn(from, to);
    }
    slRender((mode & kTurnShowShaded) != 0 ? 1 : 2);
    auto band = [&](double angle) {
        const int a = static_cast<int>(angle);
        // Both angles are cut to whole degrees in the same way, so neighbouring bands share an
        // edge: step 7.5 gives 0 to 7, 7 to 15, 15 to 22.
        prism.Band(a, static_cast<int>(angle + call.step));
    };
    Bands(call, from, to, band);
    if (cutOpen != 0) DrawCutOpen(call, from, to, showRemoved != 0, band);
    return 0;
}

} // namespace

// Out of memory the drawing stops where it is; the caller's GL state is what the drawing left.
long qxlShowTurnRvlStock(long mode, const tagRvls* stock, long cutOpen, double start, double end,
                         long showRemoved) {
    // A result of 1 stands for a missing stock or profile; a drawing stopped by lack of memory
    // returns 0, as a complete one does.
    try {
        return ShowTurnRvlStock(mode, stock, cutOpen, start, end, showRemoved);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

long qxlShowTurnPrismStock(long mode, const tagRvls* stock, long cutOpen, double start, double end,
                           long showRemoved, double barSize) {
    try {
        return ShowTurnPrismStock(mode, stock, cutOpen, start, end, showRemoved, barSize);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
