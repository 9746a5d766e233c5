// Editable closed outlines: edges kept in ring order, inserted, replaced, rounded, moved and turned;
// conversion from and to profile points.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "toolform/qxoutlines.h"

namespace {

// The outline owns its edges twice over: a list gives them their index and their order, and the
// links between them form a ring in which each new edge is joined to its neighbours. Insertion
// goes through Insert and CreateEdge, removal through Remove, whose delete lets the edge unlink
// itself, so list and ring stay in step. Changing a line into an arc or back replaces the edge
// object, which leaves older pointers to it dangling. Moving the whole outline shifts all vertices
// first and recomputes the edges afterwards.
constexpr double kTol = 1e-10;
constexpr double kDegToRad = 0.017453292519943295;

qxpos Sub(const qxpos& a, const qxpos& b) {
    return qxpos{a.x - b.x, a.y - b.y, a.z - b.z};
}

double Length(const qxpos& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

qxpos Unit(const qxpos& v) {
    const double sq = v.x * v.x + v.y * v.y + v.z * v.z;
    // A zero vector is returned as it is, which avoids a division by zero; SetFillet then turns
    // such a side down by its length.
    if (std::fabs(sq - 1) <= kTol || sq == 0) return v;
    const double l = std::sqrt(sq);
    return qxpos{v.x / l, v.y / l, v.z / l};
}

} // namespace

CQxOutlines::CQxOutlines(OL_PLANE p) : plane(p) {}

CQxOutlines::CQxOutlines(const CQxOutlines& other)
    : plane(other.plane), highlightlinewidth(other.highlightlinewidth),
      highlightpointsize(other.highlightpointsize) {
    CopyEdges(other);
}

CQxOutlines& CQxOutlines::operator=(const CQxOutlines& other) {
    // Without this test, assigning an outline to itself would delete the edges that are about to
    // be copied.
    if (this == &other) return *this;
    Clear();
    plane = other.plane;
    highlightlinewidth = other.highlightlinewidth;
    highlightpointsize = other.highlightpointsize;
    CopyEdges(other);
    return *this;
}

CQxOutlines::~CQxOutlines() {
    Clear();
}

namespace {

// Leaves both links to CopyEdges. The fields are written directly, since the setters would
// recompute them and notify neighbours.
CQxEdge* CloneEdge(const CQxEdge* src) {
    CQxEdge* e;
    if (const auto* a = dynamic_cast<const CQxArc*>(src)) {
        auto* arc = new CQxArc;
        arc->startangle = a->startangle;
        arc->endangle = a->endangle;
        arc->startdegree = a->startdegree;
        arc->enddegree = a->enddegree;
        arc->arcradius = a->arcradius;
        arc->arccenter = a->arccenter;
        arc->division = a->division;
        arc->polyline = a->polyline;
        e = arc;
    } else {
        auto* line = new CQxLine;
        if (const auto* l = dynamic_cast<const CQxLine*>(src)) line->lineangle = l->lineangle;
        e = line;
    }
    e->vertex = src->vertex;
    e->boxmin = src->boxmin;
    e->boxmax = src->boxmax;
    return e;
}

} // namespace

void CQxOutlines::CopyEdges(const CQxOutlines& other) {
    // Values are copied as they stand (no recomputation), then the copies are linked like their
    // sources, so the copy answers every query like the source.
    std::unordered_map<const CQxEdge*, CQxEdge*> copyOf{{nullptr, nullptr}};
    // Linking needs a second pass, because an edge's next edge has usually not been copied yet in
    // this one.
    for (const CQxEdge* e : other.edgelist) {
        copyOf[e] = CloneEdge(e);
        edgelist.push_back(copyOf[e]);
    }
    for (const CQxEdge* e : other.edgelist) {
        // A link to an edge outside the source's list becomes null, so the copy never points into
        // a foreign ring.
        copyOf[e]->nextedge = copyOf.count(e->nextedge) ? copyOf[e->nextedge] : nullptr;
        copyOf[e]->prevedge = copyOf.count(e->prevedge) ? copyOf[e->prevedge] : nullptr;
    }
}

// Puts a point on the outline's plane by clearing the coordinate across it: with plane 2, (3, 4,
// 5) becomes (3, 0, 5). Rotate turns about the same axis.
qxpos CQxOutlines::ConvertPlanePos(const qxpos& p) const {
    qxpos q = p;
    if (plane == 1)
        q.x = 0;
    else if (plane == 2)
        q.y = 0;
    else
        q.z = 0;
    return q;
}

std::list<CQxEdge*>::iterator CQxOutlines::GetEdgeItr(long index) {
    const long n = GetCount();
    if (n == 0) return edgelist.end();
    // Wraps round the ring in both directions. With 4 edges, -1 gives -1 + 4 = 3 and 5 gives 1. An
    // empty list yields end(), so callers must rule that out before dereferencing.
    const long i = ((index % n) + n) % n;
    return std::next(edgelist.begin(), i);
}

std::list<CQxEdge*>::const_iterator CQxOutlines::GetEdgeItr(long index) const {
    const long n = GetCount();
    if (n == 0) return edgelist.end();
    const long i = ((index % n) + n) % n;
    return std::next(edgelist.begin(), i);
}

// Joins the new edge into the ring, but leaves it to the caller to put it into the list at the
// matching place.
CQxEdge* CQxOutlines::CreateEdge(const qxpos& point, CQxEdge* prev, CQxEdge* next, double radius,
                                 bool arc) const {
    CQxEdge* e;
    // The arc flag forces an arc even for a radius of 0, which is then widened to half the chord
    // as soon as there is a start point.
    if (arc || std::fabs(radius) >= kTol) {
        auto* a = new CQxArc;
        a->arcradius = radius;
        e = a;
    } else {
        e = new CQxLine;
    }
    // Vertex and links are set directly, so that the edge is computed once, at the end, when its
    // start point is known.
    e->vertex = point;
    e->prevedge = prev;
    e->nextedge = next;
    if (prev) prev->nextedge = e;
    if (next) {
        next->prevedge = e;
        next->OnNeighbourChanged(); // its start point moved
    }
    e->OnNeighbourChanged();
    return e;
}

void CQxOutlines::Insert(long index, const qxpos& point, double radius, bool arc) {
    const qxpos p = ConvertPlanePos(point);
    if (edgelist.empty()) {
        // The first edge has no links and thus no start point. The second one gets it as both prev
        // and next, which closes the ring.
        edgelist.push_back(CreateEdge(p, nullptr, nullptr, radius, arc));
        return;
    }
    if (index < 0 || index >= GetCount()) {
        // Between the last and the first edge.
        CQxEdge* last = edgelist.back();
        CQxEdge* first = edgelist.front();
        edgelist.push_back(CreateEdge(p, last, first, radius, arc));
        return;
    }
    // The new edge takes over this index, and the edge that had it follows with an index one
    // higher.
    auto at = GetEdgeItr(index);
    CQxEdge* next = *at;
    CQxEdge* prev = at == edgelist.begin() ? edgelist.back() : *std::prev(at);
    edgelist.insert(at, CreateEdge(p, prev, next, radius, arc));
}

void CQxOutlines::PushEdge(const qxpos& point, double radius) {
    Insert(GetCount(), point, radius, false);
}

void CQxOutlines::PushEdge(long index, const qxpos& point, double radius) {
    Insert(index, point, radius, false);
}

void CQxOutlines::PushArc(const qxpos& point, double radius) {
    Insert(GetCount(), point, radius, true);
}

void CQxOutlines::PushArc(long index, const qxpos& point, double radius) {
    Insert(index, point, radius, true);
}

void CQxOutlines::Remove(std::list<CQxEdge*>::iterator it) {
    CQxEdge* e = *it;
    // The list entry goes first, while the pointer is kept for the delete; the edge's destructor
    // joins its neighbours and recomputes the next one.
    edgelist.erase(it);
    delete e; // unlinks itself
}

bool CQxOutlines::SetLine(long index) {
    if (edgelist.empty()) return false;
    auto it = GetEdgeItr(index);
    if ((*it)->IsLine()) return true;
    // Position and vertex must be read before Remove, which invalidates the iterator and deletes
    // the edge. If the last of 4 edges is replaced, position 3 equals the remaining count, and
    // Insert puts the new edge between last and first, the same place.
    const long at = static_cast<long>(std::distance(edgelist.begin(), it));
    const qxpos v = (*it)->vertex;
    Remove(it);
    PushEdge(at, v, 0);
    return true;
}

bool CQxOutlines::SetArc(long index, double radius) {
    if (edgelist.empty()) return false;
    auto it = GetEdgeItr(index);
    // An arc keeps its present radius here; SetArcRadius is the way to change it.
    if ((*it)->IsArc()) return true;
    const long at = static_cast<long>(std::distance(edgelist.begin(), it));
    const qxpos v = (*it)->vertex;
    Remove(it);
    PushArc(at, v, radius);
    return true;
}

// Cuts the corner at V back by w along both sides and joins the cuts with an arc touching both.
// For P (0, 0), V (10, 0), N (10, 10) in x, z and a radius of 2, the angle is 90 degrees and w is
// 2: the line now ends at (8, 0) and the arc at (10, 2), where the next line starts. Later edges
// move up one index.
bool CQxOutlines::SetFillet(long index, double radius) {
    if (GetCount() < 3) return false;
    auto it = GetEdgeItr(index);
    CQxEdge* corner = *it;
    CQxEdge* next = corner->nextedge;
    if (!corner->IsLine() || next == nullptr || !next->IsLine() || corner->prevedge == nullptr) return false;
    const qxpos V = corner->vertex, P = corner->prevedge->vertex, N = next->vertex;
    const qxpos A = Unit(Sub(P, V)), B = Unit(Sub(N, V));
    // Rounding can push the product of two unit vectors just past 1, for which acos gives NaN.
    const double c = std::clamp(A.x * B.x + A.y * B.y + A.z * B.z, -1.0, 1.0);
    const double t = std::acos(c);
    const double w = radius / std::sin(t / 2) * std::cos(t / 2);
    // No radius, or a straight corner, would leave an edge of no length; a negative one a corner off
    // its lines.
    if (!(radius > kTol) || !(w > kTol)) return false;
    // The cut must not be longer than either side. A side folded back onto the other has an angle
    // of 0 and an infinite w, and is refused here.
    if (!std::isfinite(w) || w > Length(Sub(P, V)) || w > Length(Sub(N, V))) return false;
    const long at = static_cast<long>(std::distance(edgelist.begin(), it));
    // The arc turns the way the corner does: a corner turning right (clockwise in x, z) gets a
    // clockwise arc, else its centre would sit on the wrong side and the arc bulge past the corner.
    const double turn = (V.x - P.x) * (N.z - V.z) - (V.z - P.z) * (N.x - V.x);
    // V, P and N are copies, so moving the corner does not disturb the end point computed next.
    // The checks are all done by now, and a refused fillet leaves the outline untouched.
    corner->SetVertex(qxpos{V.x + w * A.x, V.y + w * A.y, V.z + w * A.z});
    PushEdge(at + 1, qxpos{V.x + w * B.x, V.y + w * B.y, V.z + w * B.z}, turn < 0 ? -radius : radius);
    return true;
}

void CQxOutlines::DeleteEdge(long index) {
    if (edgelist.empty()) return;
    Remove(GetEdgeItr(index));
}

void CQxOutlines::Clear() {
    while (!edgelist.empty())
        Remove(std::prev(edgelist.end()));
}

void CQxOutlines::Draw(int elements) const {
    // DrawEdge may have left its highlight width and point size set.
    glLineWidth(DEFAULT_LINEWIDTH);
    glPointSize(DEFAULT_POINTSIZE);
    for (const CQxEdge* e : edgelist) {
        // Set again for each edge, because an arc leaves the colour of its centre and radius lines
        // behind.
        slSetColorRGB(1, 1, 1);
        e->Draw(elements);
    }
}

void CQxOutlines::DrawSelection(int elements) const {
    GLuint index = 0;
    for (const CQxEdge* e : edgelist) {
        // Replaces the top of the name stack, so the caller must have pushed a name beforehand. A
        // hit then carries the edge's index, followed by 1 for the edge or 2 for its vertex.
        glLoadName(index++);
        e->DrawSelection(elements);
    }
}

void CQxOutlines::DrawEdge(long index, int elements, bool highlight) const {
    // Unlike GetEdgeItr, this does not wrap: an index outside the list draws nothing.
    if (index < 0 || index >= GetCount()) return;
    if (highlight) {
        slSetColorRGB(1, 1, 0);
        glLineWidth(highlightlinewidth);
        glPointSize(highlightpointsize);
    } else {
        slSetColorRGB(1, 1, 1);
        glLineWidth(DEFAULT_LINEWIDTH);
        glPointSize(DEFAULT_POINTSIZE);
    }
    (*GetEdgeItr(index))->Draw(elements);
}

bool CQxOutlines::GetArcRadius(long index, double& radius) const {
    if (index < 0 || index >= GetCount()) return false;
    return (*GetEdgeItr(index))->GetRadius(radius);
}

bool CQxOutlines::SetArcRadius(long index, double radius) {
    if (index < 0 || index >= GetCount()) return false;
    CQxEdge* e = *GetEdgeItr(index);
    const double m = std::fabs(radius);
    if (e->IsArc()) {
        // A radius of about 0 turns the arc into a line. SetLine deletes the edge, so e must not
        // be used after it.
        if (m <= kTol) return SetLine(index);
        double old = 0;
        e->GetRadius(old);
        // Signed: a negative radius is a clockwise arc.
        if (std::fabs(old - radius) > kTol) e->SetRadius(radius);
        return true;
    }
    if (m > kTol) return SetArc(index, radius);
    return false;
}

bool CQxOutlines::GetVertex(long index, qxpos& point) const {
    if (index < 0 || index >= GetCount()) return false;
    point = (*GetEdgeItr(index))->GetVertex();
    return true;
}

bool CQxOutlines::SetVertex(long index, const qxpos& point) {
    if (index < 0 || index >= GetCount()) return false;
    (*GetEdgeItr(index))->SetVertex(ConvertPlanePos(point));
    return true;
}

bool CQxOutlines::SetVertex(long index, const double* x, const double* y, const double* z) {
    if (index < 0 || index >= GetCount()) return false;
    // Starts from the present vertex, so a null pointer keeps that coordinate, and the point then
    // moves in a single step.
    qxpos p = (*GetEdgeItr(index))->vertex;
    if (x) p.x = *x;
    if (y) p.y = *y;
    if (z) p.z = *z;
    return SetVertex(index, p);
}

bool CQxOutlines::GetPropertyString(std::wstring& text, long index, int) const {
    if (index < 0 || index >= GetCount()) return false;
    text = (*GetEdgeItr(index))->GetPropertyString();
    return true;
}

// Must run after all vertices have moved. An arc rebuilt with one end moved and the other not
// could see too long a chord and keep a widened radius.
void CQxOutlines::NeighboursChanged() {
    for (CQxEdge* e : edgelist)
        e->OnNeighbourChanged();
}

void CQxOutlines::Translate(const qxpos& v) {
    for (CQxEdge* e : edgelist)
        e->Translate(v);
    NeighboursChanged();
}

void CQxOutlines::Rotate(const tagSLm4x4s& m) {
    for (CQxEdge* e : edgelist)
        e->Rotate(m);
    NeighboursChanged();
}

void CQxOutlines::Rotate(double degrees) {
    Rotate(degrees, qxpos{0, 0, 0});
}

void CQxOutlines::Rotate(double degrees, const qxpos& centre) {
    tagSLm4x4s m;
    const double a = degrees * kDegToRad;
    if (plane == 1)
        slM4x4pRotX(&m, a);
    else if (plane == 2)
        slM4x4pRotY(&m, a);
    else
        slM4x4pRotZ(&m, a);
    // The matrix turns about the origin, so each vertex is shifted there and back. Nothing is
    // recomputed between the three steps.
    const qxpos back{-centre.x, -centre.y, -centre.z};
    for (CQxEdge* e : edgelist) {
        e->Translate(back);
        e->Rotate(m);
        e->Translate(centre);
    }
    NeighboursChanged();
}

// Appends to the edges already there; a caller that wants to replace them has to call Clear first.
// A point not marked as an arc becomes a line, whatever its radius holds.
void CQxOutlines::Set(const std::vector<udefparam>& points) {
    for (const udefparam& p : points)
        PushEdge(qxpos{p.x, 0, p.z}, p.arc ? p.radius : 0);
}

void CQxOutlines::GetUdefParamLine(std::vector<udefparam>& out) const {
    CQxEdgeUdefpConverter converter;
    for (CQxEdge* e : edgelist)
        e->Accept(converter);
    // Replaces the former contents of out; the points follow the list order, one for each edge.
    out = std::move(converter.points);
}

// Relies on the stored boxes, which include the bulge of arcs. An empty outline gives the origin
// and not the huge start values.
qxpos CQxOutlines::GetMin() const {
    if (edgelist.empty()) return qxpos{0, 0, 0};
    qxpos m{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max()};
    for (const CQxEdge* e : edgelist) {
        const qxpos b = e->GetBoxMin();
        m = qxpos{std::min(m.x, b.x), std::min(m.y, b.y), std::min(m.z, b.z)};
    }
    return m;
}

qxpos CQxOutlines::GetMax() const {
    if (edgelist.empty()) return qxpos{0, 0, 0};
    // The negated max is needed here, as numeric_limits<double>::min() is the smallest positive
    // normal value and would hide maxima below zero.
    qxpos m{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max()};
    for (const CQxEdge* e : edgelist) {
        const qxpos b = e->GetBoxMax();
        m = qxpos{std::max(m.x, b.x), std::max(m.y, b.y), std::max(m.z, b.z)};
    }
    return m;
}
