/*
 * Turns the text pairs of DXF entities into shapes that can be drawn through OpenGL, picked,
 * searched, boxed, measured for cost and written back. The creator takes entities one by one in
 * file order and builds a shape by Init, Read and ReadAttributes, while a 3-D polyline is gathered
 * over several calls until its end marker. Block references hold plain pointers into the list of
 * loaded blocks, so that list must be loaded before them and outlive them. Drawing or searching a
 * reference runs through the block's shapes for each array copy, under a per-thread guard that
 * stops blocks containing themselves.
 */
#include "nckernel/dxf/DxfShapes.h"

#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfReader.h"

#include "common/QxFile.h"
#include "cutsolid/slgeometry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <typeinfo>
#include <utility>

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
// One tolerance shared by lengths, angles in radians and normal components, so changing it moves
// several unrelated decisions at once.
constexpr double kTiny = 1e-10;
// The outline's intervals are bounded so that a hostile radius cannot exhaust memory; the bound lies
// far above any drawing's circle (it is reached only beyond a radius of about two million units).
constexpr double kMaxOutlineIntervals = 65536.0;

constexpr auto RealOf = DxfRealOf;
constexpr auto IntOf = DxfIntOf;

// Polyline flag bits (group 70).
constexpr int32_t kClosedFlag = 1;
constexpr int32_t k3dPolylineFlag = 8;
constexpr int32_t kMeshFlags = 16 | 64;
// Vertex flag bits (group 70).
constexpr int32_t kVertexSplineFit = 8;
constexpr int32_t kVertex3d = 32;

// A flag word is 16 bits: a value beyond them sets no flags (read saturated, it would set them all).
int32_t FlagsOf(const std::wstring* text) {
    const int32_t v = IntOf(text, 0);
    return v >= 0 && v <= 0xFFFF ? v : 0;
}

// Y and z lie 10 and 20 codes above x, so code 11 reads 11, 21 and 31. A missing coordinate keeps
// what p already holds, which is why defaults must be set before a shape is read.
void ReadPoint(const CDxfItemBase& e, int32_t code, qxpos& p) {
    p.x = RealOf(e.First(code), p.x);
    p.y = RealOf(e.First(code + 10), p.y);
    p.z = RealOf(e.First(code + 20), p.z);
}

qxpos Cross(const qxpos& a, const qxpos& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A vector of zero length, or one that is not a number, comes back unchanged instead of being
// divided by zero; callers must cope with a result that is not of unit length.
qxpos Unit(const qxpos& a) {
    const double len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return len > 0 ? qxpos{a.x / len, a.y / len, a.z / len} : a;
}

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

std::wstring Real(double v) {
    return FormatToWstringDoubleLit(L"%f", v);
}

std::wstring Int(int32_t v) {
    return FormatToWstringIntLit(L"%d", v);
}

// With flat set, z is written as 0 while x and y stay as they are; the group itself is still
// written so the point keeps three coordinates.
void WritePoint(CQxFile& file, int32_t code, const qxpos& p, int32_t flat) {
    WriteDxfGroup(file, code, Real(p.x));
    WriteDxfGroup(file, code + 10, Real(p.y));
    WriteDxfGroup(file, code + 20, Real(flat ? 0.0 : p.z));
}

void WriteNormal(CQxFile& file, const qxpos& n) {
    WriteDxfGroup(file, 210, Real(n.x));
    WriteDxfGroup(file, 220, Real(n.y));
    WriteDxfGroup(file, 230, Real(n.z));
}

// Only a can lower the minimum and only b can raise the maximum. Passing one point twice adds a
// point to the box; passing the corners of another box merges the two.
void Widen(qxpos& min, qxpos& max, const qxpos& a, const qxpos& b) {
    min = {std::fmin(min.x, a.x), std::fmin(min.y, a.y), std::fmin(min.z, a.z)};
    max = {std::fmax(max.x, b.x), std::fmax(max.y, b.y), std::fmax(max.z, b.z)};
}

void GlPoint(const qxpos& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Block references nested deeper than CDxfInsert::kMaxNesting, or more than
// CDxfInsert::kMaxExpansions below one outermost reference, are a block inserting itself.
thread_local int g_nesting = 0;
thread_local int g_expansions = 0;

// Put on the stack at the start of each operation that enters a block. The operation must ask Ok()
// before it descends, since a refused guard does not stop anything by itself.
class NestingGuard {
public:
    NestingGuard() {
        // The outermost reference starts a new budget. Expansions are never given back on leaving,
        // so siblings add up below one reference, whereas the nesting level rises and falls with
        // the call stack.
        if (g_nesting == 0) g_expansions = 0;
        m_ok = g_nesting < CDxfInsert::kMaxNesting && g_expansions < CDxfInsert::kMaxExpansions;
        if (!m_ok) return;
        ++g_nesting;
        ++g_expansions;
    }
    ~NestingGuard() {
        // A refused guard never raised the level, so lowering it here would let later references
        // nest too deep.
        if (m_ok) --g_nesting;
    }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

} // namespace

// ---------------------------------------------------------------------- coordinate systems

CDxfCoordSysConvert::CDxfCoordSysConvert(const qxpos& normal) : n(normal) {
    // The usual normal (0, 0, 1) needs no matrices. They stay null in this case, so code that uses
    // them directly must test isIdentity first, as the placement of a reference does.
    if (std::fabs(1.0 - normal.z) < kTiny && std::fabs(normal.x) < kTiny && std::fabs(normal.y) < kTiny) {
        isIdentity = true;
        return;
    }
    // A normal without length (or not a number) spans no plane: its axes would collapse every point
    // onto the origin. Such an entity is taken as drawn in the drawing's own plane.
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (!(length > 0) || !std::isfinite(length)) {
        isIdentity = true;
        return;
    }
    // The DXF arbitrary axis rule: near the z axis a cross product with z would be almost zero, so
    // y is used instead. For the normal (0, 0, -1) this gives ax = (-1, 0, 0) and ay = (0, 1, 0),
    // so the entity point (2, 3, 0) lies at (-2, 3, 0) in the world.
    if (std::fabs(normal.x) < threshold && std::fabs(normal.y) < threshold)
        ax = Unit(Cross(qxpos{0, 1, 0}, normal));
    else
        ax = Unit(Cross(qxpos{0, 0, 1}, normal));
    ay = Unit(Cross(normal, ax));
    entityToWorld = std::make_unique<tagSLm4x4s>(Identity());
    worldToEntity = std::make_unique<tagSLm4x4s>(Identity());
    // The axes form the rows, so an entity's x runs along ax, its y along ay and its z along the
    // normal. The opposite direction takes the transpose, which is the inverse when the normal has
    // unit length.
    const qxpos rows[3] = {ax, ay, n};
    for (int i = 0; i < 3; ++i) {
        const double v[3] = {rows[i].x, rows[i].y, rows[i].z};
        for (int j = 0; j < 3; ++j) {
            entityToWorld->m[i][j] = v[j];
            worldToEntity->m[j][i] = v[j];
        }
    }
}

qxpos CDxfCoordSysConvert::ToWorld(const qxpos& p) const {
    return isIdentity ? p : slMultiM4x4(p, entityToWorld.get());
}

qxpos CDxfCoordSysConvert::ToEntity(const qxpos& p) const {
    return isIdentity ? p : slMultiM4x4(p, worldToEntity.get());
}

// Returned by reference so that a caller can read or reset it around a picking pass. Names are
// handed out by raising it, so they follow the drawing order.
int32_t& DxfPickCounter() {
    static int32_t counter = 0;
    return counter;
}

// Boxes the points after moving them by m. When no point is finite it returns false and leaves min
// and max as the caller had them.
bool GetPointsMinMax(const std::vector<qxpos>& points, const tagSLm4x4s& m, qxpos& min, qxpos& max) {
    // A coordinate read as infinite or not a number ("1e999", "nan") has no place: a box holding it
    // would give the views fitted to it no finite size.
    bool any = false;
    qxpos lo{}, hi{};
    for (const qxpos& p : points) {
        const qxpos q = slMultiM4x4(p, &m);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) continue;
        // The first finite point starts both corners; starting from the zero values would pull the
        // origin into every box.
        if (!any) lo = hi = q;
        Widen(lo, hi, q, q);
        any = true;
    }
    if (!any) return false;
    min = lo;
    max = hi;
    return true;
}

// ------------------------------------------------------------------------------ base shape

int32_t CDxfShape::GetMinMax(const tagSLm4x4s&, qxpos&, qxpos&) const {
    return 0;
}

// The name is raised before it is loaded, so after a reset to 0 the first shape gets 1. OpenGL
// needs a name already pushed on its stack for glLoadName to replace.
void CDxfShape::DrawPick() const {
    glLoadName(static_cast<GLuint>(++DxfPickCounter()));
    Draw();
}

int32_t CDxfShape::ReadAttributes(const CDxfEntity& entity) {
    colour = IntOf(entity.First(62), colour);
    if (const std::wstring* t = entity.First(6)) lineType = *t;
    return 1;
}

// The finder decides first, and an answer other than 1 is handed back with nothing recorded.
// Results are appended at the end, which lets an enclosing block find the new ones by index and
// transform them.
int32_t CDxfShape::Find(CDxfShapeFinder& finder) const {
    const int32_t answer = finder.Accept(this);
    if (answer == 1) {
        DxfShapeInfo info;
        GetShapeInfo(info);
        finder.results.push_back(std::move(info));
    }
    return answer;
}

// Colour 0 and an empty line type count as not set and are left out. It must follow the group 0
// that opens the entity, or the pairs would belong to the one before.
int32_t CDxfShape::WriteAttributes(CQxFile& file) const {
    if (!lineType.empty()) WriteDxfGroup(file, 6, lineType);
    if (colour != 0) WriteDxfGroup(file, 62, Int(colour));
    return 1;
}

int32_t CDxfShape::Write(CQxFile&, int32_t) const {
    return 0;
}

int32_t CDxfShape::IsWritable(int32_t) const {
    return 1;
}

// The cost of a shape in steps, used to bound the work a drawing can cause. A plain shape costs 1
// whatever the limit; shapes with outlines, segments or blocks count their own.
int64_t CDxfShape::Work(int64_t) const {
    return 1;
}

// ------------------------------------------------------------------------------------ line

CDxfLine::CDxfLine(const qxpos& s, const qxpos& e) : start(s), end(e) {}

void CDxfLine::Init() {
    start = end = {0, 0, 0};
    normal = {0, 0, 1};
}

void CDxfLine::Draw() const {
    glBegin(GL_LINES);
    GlPoint(start);
    GlPoint(end);
    glEnd();
}

// The end points are used as they are read; the normal is stored but takes no part in drawing or
// boxing the line.
int32_t CDxfLine::Read(const CDxfEntity& e) {
    ReadPoint(e, 10, start);
    ReadPoint(e, 11, end);
    ReadPoint(e, 210, normal);
    return 1;
}

// The kinds filled in by these shapes are 0 for a line, 1 for an arc, 2 for a circle and 3 for a
// point.
int32_t CDxfLine::GetShapeInfo(DxfShapeInfo& info) const {
    info.kind = 0;
    info.points = {start, end};
    return 1;
}

int32_t CDxfLine::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    return GetPointsMinMax({start, end}, m, min, max) ? 1 : 0;
}

int32_t CDxfLine::Write(CQxFile& file, int32_t flat) const {
    WriteDxfGroup(file, 0, L"LINE");
    WritePoint(file, 10, start, flat);
    WritePoint(file, 11, end, flat);
    WriteAttributes(file);
    return 1;
}

// ------------------------------------------------------------------------- circle and arc

CDxfCircle::CDxfCircle(double r, const qxpos& c, const qxpos& n) {
    SetGeometry(r, c, n);
}

// The full range of 0 to 360 degrees lets a circle share the outline code of an arc. A circle does
// not read angles, so these values stay.
void CDxfCircle::Init() {
    centre = {0, 0, 0};
    normal = {0, 0, 1};
    radius = 0.0;
    outline.clear();
    startAngle = 0.0;
    endAngle = 360.0;
}

int32_t CDxfCircle::IsValid() const {
    return std::fabs(radius) >= kTiny ? 1 : 0;
}

void CDxfCircle::Draw() const {
    glBegin(GL_LINE_LOOP);
    for (const qxpos& p : outline)
        GlPoint(p);
    glEnd();
}

// The centre is kept in the entity's own plane. The normal has to be read before the outline is
// built, because the outline points are turned into world coordinates there.
int32_t CDxfCircle::Read(const CDxfEntity& e) {
    ReadPoint(e, 10, centre);
    radius = RealOf(e.First(40), radius);
    ReadPoint(e, 210, normal);
    return BuildOutline();
}

// Replaces the outline with points in world coordinates from startAngle to endAngle,
// counter-clockwise about the normal. It answers 1 even when no outline can be made; the shape
// then draws nothing and has no box.
int32_t CDxfCircle::BuildOutline() {
    const CDxfCoordSysConvert convert(normal);
    outline.clear();
    // The step is derived from a deviation of 0.01 units, so larger circles get more points.
    // Radius 1 gives acos(0.99), about 0.1415 radians, and a full turn of 6.283 / 0.1415 = 44.4
    // becomes 45 intervals with 46 points.
    const double step = std::acos(1.0 - 0.01 / radius);
    double sweep = endAngle - startAngle;
    if (!std::isfinite(sweep)) return 1;
    // An arc may pass through 0 degrees: from 350 to 10 the difference is -340, which becomes a
    // sweep of 20.
    if (sweep < 0) {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0) sweep += 360.0;
    }
    sweep *= kDegree;
    const double from = startAngle * kDegree;
    // A radius below 0.005 (or not a number) leaves the arccosine undefined: no outline.
    if (!(step > 0) || !std::isfinite(from)) return 1;
    // Adding 1 after the truncation keeps the count above zero and, below the cap, each interval
    // no wider than the step.
    const double intervals = std::fmin(std::trunc(sweep / step) + 1.0, kMaxOutlineIntervals);
    const int count = static_cast<int>(intervals);
    outline.reserve(static_cast<size_t>(count) + 1);
    // Both ends are included, so there is one point more than there are intervals, and a full
    // circle ends where it began.
    for (int i = 0; i <= count; ++i) {
        const double a = from + i * sweep / count;
        outline.push_back(
            convert.ToWorld(qxpos{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z}));
    }
    return 1;
}

qxpos CDxfCircle::WorldCentre() const {
    return CDxfCoordSysConvert(normal).ToWorld(centre);
}

// Takes the centre in world coordinates and stores it in the plane of the normal, so the normal
// must be set first. The outline is not rebuilt here; whoever needs it must call BuildOutline
// afterwards.
int32_t CDxfCircle::SetGeometry(double r, const qxpos& worldCentre, const qxpos& normalIn) {
    radius = r;
    normal = Unit(normalIn);
    centre = CDxfCoordSysConvert(normal).ToEntity(worldCentre);
    return 1;
}

int32_t CDxfCircle::GetShapeInfo(DxfShapeInfo& info) const {
    info.kind = 2;
    info.centre = WorldCentre();
    info.radius = radius;
    info.points = outline;
    return 1;
}

int32_t CDxfCircle::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    return GetPointsMinMax(outline, m, min, max) ? 1 : 0;
}

// Counts the outline points, so it reflects the true cost only once the outline has been built.
int64_t CDxfCircle::Work(int64_t) const {
    return std::max<int64_t>(1, static_cast<int64_t>(outline.size()));
}

// A flat file can hold a circle only if it lies parallel to the xy plane, facing up or down; a
// tilted one would have to be flattened into an ellipse.
int32_t CDxfCircle::IsWritable(int32_t flat) const {
    return flat == 0 || std::fabs(1.0 - std::fabs(normal.z)) <= kTiny ? 1 : 0;
}

// The centre goes out in entity coordinates, as it is stored, so the normal must be written with
// it for the position to be read back correctly.
int32_t CDxfCircle::WriteGeometry(CQxFile& file, int32_t flat) const {
    WriteDxfGroup(file, 0, L"CIRCLE");
    WriteDxfGroup(file, 40, Real(radius));
    WritePoint(file, 10, centre, flat);
    WriteNormal(file, normal);
    return 1;
}

int32_t CDxfCircle::Write(CQxFile& file, int32_t flat) const {
    WriteGeometry(file, flat);
    WriteAttributes(file);
    return 1;
}

// An open strip, because a loop would add the chord from the end back to the start.
void CDxfArc::Draw() const {
    glBegin(GL_LINE_STRIP);
    for (const qxpos& p : outline)
        GlPoint(p);
    glEnd();
}

// The angles must come first: the circle's Read builds the outline at its end and takes the sweep
// from them.
int32_t CDxfArc::Read(const CDxfEntity& e) {
    startAngle = RealOf(e.First(50), startAngle);
    endAngle = RealOf(e.First(51), endAngle);
    return CDxfCircle::Read(e);
}

int32_t CDxfArc::GetShapeInfo(DxfShapeInfo& info) const {
    CDxfCircle::GetShapeInfo(info);
    // The circle has just set its own kind, so this has to come after that call.
    info.kind = 1;
    info.startAngle = startAngle;
    info.endAngle = endAngle;
    return 1;
}

int32_t CDxfArc::WriteGeometry(CQxFile& file, int32_t flat) const {
    WriteDxfGroup(file, 0, L"ARC");
    WriteDxfGroup(file, 40, Real(radius));
    WritePoint(file, 10, centre, flat);
    WriteNormal(file, normal);
    WriteDxfGroup(file, 50, Real(startAngle));
    WriteDxfGroup(file, 51, Real(endAngle));
    return 1;
}

// Runs counter-clockwise about the normal from the start to the end point. The radius comes from
// the end point alone; the start point gives only its angle and is assumed to be equally far from
// the centre.
int32_t CDxfArc::SetFromPoints(const qxpos& startPoint, const qxpos& endPoint, const qxpos& centrePoint,
                               qxpos normalIn) {
    const double r = std::sqrt((endPoint.x - centrePoint.x) * (endPoint.x - centrePoint.x) +
                               (endPoint.y - centrePoint.y) * (endPoint.y - centrePoint.y) +
                               (endPoint.z - centrePoint.z) * (endPoint.z - centrePoint.z));
    normalIn = Unit(normalIn);
    const CDxfCoordSysConvert convert(normalIn);
    const qxpos s = convert.ToEntity(startPoint), e = convert.ToEntity(endPoint), c = convert.ToEntity(centrePoint);
    const double a1 = std::atan2(s.y - c.y, s.x - c.x);
    double a2 = std::atan2(e.y - c.y, e.x - c.x);
    // Keeps the end angle above the start. For centre (0, 0), start (1, 0) and end (0, -1) the
    // angles are 0 and -90 degrees, and the end becomes 270.
    if (a1 > a2) a2 += kTwoPi;
    // Start and end in the same direction mean a full circle, not an arc without length.
    if (std::fabs(a2 - a1) < kTiny) {
        startAngle = 0.0;
        endAngle = 360.0;
    } else {
        startAngle = a1 / kDegree;
        endAngle = a2 / kDegree;
    }
    return SetGeometry(r, centrePoint, normalIn);
}

// ------------------------------------------------------------------------------- polylines

void CDxfPolyline::Init() {
    vertices.clear();
    segments.clear();
}

void CDxfPolyline::Draw() const {
    for (const auto& s : segments)
        s->Draw();
}

// A polyline entity carries no points itself. They follow as separate vertex entities, which the
// creator adds to this list.
int32_t CDxfPolyline::Read(const CDxfEntity&) {
    vertices.clear();
    return 1;
}

// The first segment that answers speaks for the whole polyline; the others are not looked at.
int32_t CDxfPolyline::GetShapeInfo(DxfShapeInfo& info) const {
    for (const auto& s : segments)
        if (s->GetShapeInfo(info) == 1) return 1;
    return 0;
}

int32_t CDxfPolyline::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    return GetPointsMinMax(vertices, m, min, max) ? 1 : 0;
}

// Each segment gets its own pick name, so a hit tells which segment was picked, not just which
// polyline.
void CDxfPolyline::DrawPick() const {
    for (const auto& s : segments)
        s->DrawPick();
}

// The segments are offered to the finder one by one, never the polyline itself. With stop set to 1
// the search ends at the first accepted segment.
int32_t CDxfPolyline::Find(CDxfShapeFinder& finder) const {
    int32_t any = 0;
    for (const auto& s : segments) {
        if (s->Find(finder) != 1) continue;
        if (finder.stop == 1) return 1;
        any = 1;
    }
    return any;
}

// Writes only the heading of the sequence. The vertices and the closing SEQEND are entities of
// their own and must be written after it.
int32_t CDxfPolyline::Write(CQxFile& file, int32_t) const {
    WriteDxfGroup(file, 0, L"POLYLINE");
    WriteDxfGroup(file, 70, Int(flags));
    WriteDxfGroup(file, 66, Int(verticesFollow));
    WriteAttributes(file);
    return 1;
}

int64_t CDxfPolyline::Work(int64_t) const {
    // The box walks the vertices, drawing and searching the segments' end points.
    return std::max<int64_t>(1, static_cast<int64_t>(vertices.size() + 2 * segments.size()));
}

// Adds to the segments without clearing them, so it is meant to run once per polyline. Four
// vertices give three lines, or four when closed.
void CDxfPolyline::BuildSegments(bool closed) {
    for (size_t i = 1; i < vertices.size(); ++i)
        segments.push_back(std::make_unique<CDxfLine>(vertices[i - 1], vertices[i]));
    // Two vertices already give the whole outline: closing them would draw their segment twice.
    if (closed && vertices.size() > 2) segments.push_back(std::make_unique<CDxfLine>(vertices.back(), vertices.front()));
}

void CDxfLwPolyline::Init() {
    CDxfPolyline::Init();
    vertexCount = 0;
    outlineMode = 3;
    normal = {0, 0, 1};
}

// The vertices stay in the entity's plane at the common elevation, while the segments are built in
// world coordinates. Anything that uses the vertices directly has to convert them.
int32_t CDxfLwPolyline::Read(const CDxfEntity& e) {
    vertexCount = IntOf(e.First(90), 0);
    // Closed by its bit alone: other bits (128, the line-type pattern) leave the outline as it is.
    outlineMode = (FlagsOf(e.First(70)) & kClosedFlag) != 0 ? 2 : 3;
    const double elevation = RealOf(e.First(38), 0.0);
    // A count beyond the entity's own groups cannot name real vertices: it is bounded by them so that
    // a hostile count cannot exhaust memory.
    const size_t count = std::min<size_t>(vertexCount > 0 ? static_cast<size_t>(vertexCount) : 0,
                                          e.elements.items.size());
    // Gathers the coordinates in one pass each; asking for the n-th element per vertex would make
    // long polylines quadratic. The i-th x is paired with the i-th y, and a missing one reads as
    // 0.
    const auto xs = e.All(10), ys = e.All(20);
    vertices.clear();
    vertices.reserve(count);
    for (size_t i = 0; i < count; ++i)
        vertices.push_back({RealOf(i < xs.size() ? xs[i] : nullptr, 0.0), RealOf(i < ys.size() ? ys[i] : nullptr, 0.0),
                            elevation});
    ReadPoint(e, 210, normal);
    const CDxfCoordSysConvert convert(normal);
    segments.clear();
    qxpos previous{}, first{};
    for (size_t i = 0; i < vertices.size(); ++i) {
        const qxpos p = convert.ToWorld(vertices[i]);
        if (i == 0)
            first = p;
        else
            segments.push_back(std::make_unique<CDxfLine>(previous, p));
        previous = p;
    }
    // After the loop previous holds the last vertex, so this line leads back to the first.
    if (outlineMode == 2 && !vertices.empty()) segments.push_back(std::make_unique<CDxfLine>(previous, first));
    return 1;
}

int32_t CDxfLwPolyline::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    const CDxfCoordSysConvert convert(normal);
    // Without a turned plane the vertices already are world points, so the base version can use
    // them without a copy.
    if (convert.isIdentity) return CDxfPolyline::GetMinMax(m, min, max);
    std::vector<qxpos> placed;
    placed.reserve(vertices.size());
    for (const qxpos& v : vertices)
        placed.push_back(convert.ToWorld(v));
    return GetPointsMinMax(placed, m, min, max) ? 1 : 0;
}

// ------------------------------------------------------------------- vertex, end and point

void CDxfVertex::Init() {
    flags = 0;
    point = {0, 0, 0};
}

int32_t CDxfVertex::Read(const CDxfEntity& e) {
    // The whole number is kept, not just known bits, because the creator compares it for equality
    // to choose the vertices it takes.
    flags = IntOf(e.First(70), flags);
    ReadPoint(e, 10, point);
    return 1;
}

int32_t CDxfVertex::Write(CQxFile& file, int32_t flat) const {
    WriteDxfGroup(file, 0, L"VERTEX");
    WritePoint(file, 10, point, flat);
    WriteDxfGroup(file, 70, Int(flags));
    WriteExtra(file);
    return 1;
}

int32_t CDxfSeqEnd::Write(CQxFile& file, int32_t) const {
    WriteDxfGroup(file, 0, L"SEQEND");
    return 1;
}

void CDxfPoint::Init() {
    point = {0, 0, 0};
    normal = {0, 0, 1};
}

void CDxfPoint::Draw() const {
    glBegin(GL_POINTS);
    GlPoint(point);
    glEnd();
}

int32_t CDxfPoint::Read(const CDxfEntity& e) {
    ReadPoint(e, 10, point);
    return 1;
}

int32_t CDxfPoint::GetShapeInfo(DxfShapeInfo& info) const {
    info.kind = 3;
    info.points = {point};
    return 1;
}

int32_t CDxfPoint::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    return GetPointsMinMax({point}, m, min, max) ? 1 : 0;
}

// ---------------------------------------------------------------------------------- insert

CDxfInsert::CDxfInsert() : placement(Identity()) {}

void CDxfInsert::Init() {
    blockName.clear();
    insertion = {0, 0, 0};
    normal = {0, 0, 1};
    xScale = yScale = zScale = 1.0;
    rotation = 0.0;
    columns = rows = 1;
    columnSpacing = rowSpacing = 0.0;
    // The defaults describe a single unscaled, unturned copy without a block. Groups missing from
    // the entity leave them so, and Read then derives the placement from them.
    block = nullptr;
}

int32_t CDxfInsert::Read(const CDxfEntity& e) {
    if (const std::wstring* t = e.First(2)) blockName = *t;
    ReadPoint(e, 10, insertion);
    xScale = RealOf(e.First(41), xScale);
    yScale = RealOf(e.First(42), yScale);
    zScale = RealOf(e.First(43), zScale);
    ReadPoint(e, 210, normal);
    rotation = RealOf(e.First(50), rotation);
    columns = IntOf(e.First(70), columns);
    rows = IntOf(e.First(71), rows);
    columnSpacing = RealOf(e.First(44), columnSpacing);
    rowSpacing = RealOf(e.First(45), rowSpacing);
    // Usually the block is not known yet, so this placement lacks its base point; ResolveBlock
    // builds it again once the block is found.
    BuildPlacement();
    return 1;
}

// The order matters: base to origin, scale, turn, move to the insertion point, then into the plane
// of the normal. With base (1, 0, 0), scale 2, rotation 90 and insertion (10, 0, 0), the block
// point (3, 0, 0) goes through (2, 0, 0), (4, 0, 0) and (0, 4, 0) to (10, 4, 0).
void CDxfInsert::BuildPlacement() {
    tagSLm4x4s b = Identity();
    if (block) {
        b.m[3][0] = -block->base.x;
        b.m[3][1] = -block->base.y;
        b.m[3][2] = -block->base.z;
    }
    tagSLm4x4s s = Identity();
    s.m[0][0] = xScale;
    s.m[1][1] = yScale;
    s.m[2][2] = zScale;
    tagSLm4x4s r = Identity();
    const double a = rotation * kDegree;
    r.m[0][0] = std::cos(a);
    r.m[0][1] = std::sin(a);
    r.m[1][0] = -std::sin(a);
    r.m[1][1] = std::cos(a);
    tagSLm4x4s t = Identity();
    t.m[3][0] = insertion.x;
    t.m[3][1] = insertion.y;
    t.m[3][2] = insertion.z;
    placement = slM4x4Concate(slM4x4Concate(slM4x4Concate(b, s), r), t);
    const CDxfCoordSysConvert convert(normal);
    if (!convert.isIdentity) placement = slM4x4Concate(placement, *convert.entityToWorld);
    // The array turns with the reference but is not scaled by it.
    m_columnStep = convert.ToWorld(qxpos{columnSpacing * r.m[0][0], columnSpacing * r.m[0][1], 0});
    // The rotated y axis times the spacing: at 90 degrees a row spacing of 5 becomes a step of
    // (-5, 0, 0) when the normal is (0, 0, 1).
    m_rowStep = convert.ToWorld(qxpos{rowSpacing * r.m[1][0], rowSpacing * r.m[1][1], 0});
}

// All copies share scale and rotation, so only the translation row changes. With steps (3, 0, 0)
// and (0, 5, 0), column 2 of row 1 is shifted by (6, 5, 0).
tagSLm4x4s CDxfInsert::CopyPlacement(int32_t column, int32_t row) const {
    tagSLm4x4s m = placement;
    const double c = column, w = row;
    m.m[3][0] += c * m_columnStep.x + w * m_rowStep.x;
    m.m[3][1] += c * m_columnStep.y + w * m_rowStep.y;
    m.m[3][2] += c * m_columnStep.z + w * m_rowStep.z;
    return m;
}

// Without a block list the reference stays unresolved, to be completed later. An unknown name
// leaves the block null, and such a reference draws nothing and has no box. The pointer does not
// own the block.
void CDxfInsert::ResolveBlock(const CDxfBlockShapeCtrl* blocks) {
    if (!blocks) return;
    block = blocks->FindBlock(blockName);
    BuildPlacement();
}

// Shared by plain and pick drawing: the member pointer still calls the version of each shape's own
// class. Nested references come back in here, each under its own guard.
void CDxfInsert::DrawBlock(void (CDxfShape::*draw)() const) const {
    const NestingGuard guard;
    if (!block || block->shapes.empty() || !guard.Ok()) return;
    for (int32_t row = 0; row < Rows(); ++row)
        for (int32_t column = 0; column < Columns(); ++column) {
            const tagSLm4x4s m = CopyPlacement(column, row);
            glPushMatrix();
            // The matrix has its translation in the last row, which in memory is the column-major
            // layout OpenGL expects, so no transpose is needed.
            glMultMatrixd(&m.m[0][0]);
            for (const auto& s : block->shapes)
                (s.get()->*draw)();
            glPopMatrix();
        }
}

void CDxfInsert::Draw() const {
    DrawBlock(&CDxfShape::Draw);
}

void CDxfInsert::DrawPick() const {
    DrawBlock(&CDxfShape::DrawPick);
}

int32_t CDxfInsert::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    const NestingGuard guard;
    if (!block || !guard.Ok()) return 0;
    // The first copy sets the box. If it has no points no other copy has any, so the caller's
    // values can be left alone.
    if (block->GetMinMax(slM4x4Concate(placement, m), min, max) != 1) return 0;
    // The copies lie on a grid placed by one affine map: the corner copies bound them all.
    const int32_t lastColumn = Columns() - 1, lastRow = Rows() - 1;
    // For 4 columns and 3 rows these are the copies (3, 0), (0, 2) and (3, 2). A corner that falls
    // on (0, 0) is skipped below, as it is already in the box.
    const std::pair<int32_t, int32_t> corners[3] = {{lastColumn, 0}, {0, lastRow}, {lastColumn, lastRow}};
    for (const auto& [column, row] : corners) {
        if (column == 0 && row == 0) continue;
        // Starting from the present box means that a copy which yields nothing leaves the result
        // as it was.
        qxpos lo = min, hi = max;
        block->GetMinMax(slM4x4Concate(CopyPlacement(column, row), m), lo, hi);
        Widen(min, max, lo, hi);
    }
    return 1;
}

int32_t CDxfInsert::Find(CDxfShapeFinder& finder) const {
    const NestingGuard guard;
    if (!block || block->shapes.empty() || !guard.Ok()) return 0;
    int32_t any = 0;
    for (int32_t row = 0; row < Rows(); ++row)
        for (int32_t column = 0; column < Columns(); ++column) {
            if (block->FindTransformed(finder, CopyPlacement(column, row)) != 1) continue;
            if (finder.stop == 1) return 1;
            any = 1;
        }
    return any;
}

// Counts 1 for the reference plus the cost of its block times the number of copies. Any answer
// above the limit just means too much and is not an exact figure.
int64_t CDxfInsert::Work(int64_t limit) const {
    // Expanded under the same guard as the operations, so it stops where they stop.
    const NestingGuard guard;
    int64_t work = 1;
    if (!block || !guard.Ok()) return work;
    int64_t copy = 0;
    for (const auto& s : block->shapes) {
        // Each shape gets only what is left of the limit, so nested references can stop early too.
        copy += s->Work(limit - work - copy);
        if (work + copy > limit) break;
    }
    // Every copy costs what the first does; the product saturates past the limit.
    const int64_t copies = int64_t{Columns()} * Rows();
    // Dividing instead of multiplying avoids overflow. With limit 100, work 1 and a copy costing
    // 10, at most 99 / 10 = 9 copies fit; 20 copies answer 101, while 5 give 51.
    if (copies > 1 && copy > 0 && copies > (limit - work) / copy) return limit + 1;
    return work + copies * copy;
}

int32_t CDxfInsert::GetShapeInfo(DxfShapeInfo& info) const {
    const NestingGuard guard;
    if (!block || !guard.Ok()) return 0;
    for (const auto& s : block->shapes) {
        if (s->GetShapeInfo(info) != 1) continue;
        for (qxpos& p : info.points)
            p = {p.x + insertion.x, p.y + insertion.y, p.z + insertion.z};
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------- blocks

bool GetDxfShapeListMinMax(const std::vector<std::unique_ptr<CDxfShape>>& shapes, const tagSLm4x4s& m, qxpos& min,
                           qxpos& max) {
    // The first shape that has points starts the box: one without points (a reference to a missing
    // block, a circle too small for an outline) must not leave the caller's values as a corner.
    bool any = false;
    qxpos boxMin{}, boxMax{};
    for (const auto& s : shapes) {
        qxpos lo{}, hi{};
        if (s->GetMinMax(m, lo, hi) != 1) continue;
        if (!any) {
            boxMin = lo;
            boxMax = hi;
        } else {
            Widen(boxMin, boxMax, lo, hi);
        }
        any = true;
    }
    if (!any) return false;
    min = boxMin;
    max = boxMax;
    return true;
}

int32_t CDxfBlockShape::GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const {
    return GetDxfShapeListMinMax(shapes, m, min, max) ? 1 : 0;
}

// Searches the block's shapes and moves what they found by m. For nested references each level
// applies its own placement on the way out, so the outermost caller gets points in its own
// coordinates.
int32_t CDxfBlockShape::FindTransformed(CDxfShapeFinder& finder, const tagSLm4x4s& m) const {
    int32_t any = 0;
    for (const auto& s : shapes) {
        // Marks where this shape's results start; earlier ones are already transformed and must
        // not be moved twice.
        const size_t before = finder.results.size();
        if (s->Find(finder) != 1) continue;
        for (size_t i = before; i < finder.results.size(); ++i) {
            DxfShapeInfo& info = finder.results[i];
            for (qxpos& p : info.points)
                p = slMultiM4x4(p, &m);
            info.centre = slMultiM4x4(info.centre, &m);
        }
        // Tested only after the transformation, so that a search ending here still hands back a
        // placed result.
        if (finder.stop == 1) return 1;
        any = 1;
    }
    return any;
}

// Adds its cost to work, which the caller can carry on across further loading. Past the limit it
// answers 0, with the blocks read so far kept but their references not resolved.
int32_t CDxfBlockShapeCtrl::Load(const CDxfBlocks& source, int64_t limit, int64_t& work) {
    for (const CDxfBlock& b : source.items) {
        // A block without entities is not stored, so references to it resolve to null like those
        // to an unknown name.
        if (b.entities.items.empty()) continue;
        auto shape = std::make_unique<CDxfBlockShape>();
        shape->name = b.name;
        ReadPoint(b, 10, shape->base);
        // A new creator for each block keeps a polyline without its end marker from taking
        // vertices of the next block.
        CDxfShapeCreator creator;
        for (const CDxfEntity& e : b.entities.items) {
            // No list is passed, since a block may refer to one that comes later in the file; the
            // second pass below resolves the references when all are present.
            auto s = creator.Create(e, nullptr);
            if (!s) continue;
            // The block's own shapes, unresolved: each reference is counted where it is expanded.
            work += s->Work(limit - work);
            shape->shapes.push_back(std::move(s));
            if (work > limit) {
                blocks.push_back(std::move(shape));
                return 0;
            }
        }
        blocks.push_back(std::move(shape));
    }
    for (const auto& b : blocks)
        for (const auto& s : b->shapes)
            if (typeid(*s) == typeid(CDxfInsert)) static_cast<CDxfInsert&>(*s).ResolveBlock(this);
    return 1;
}

// The comparison is exact, including case, and the first of several blocks with the same name
// wins.
const CDxfBlockShape* CDxfBlockShapeCtrl::FindBlock(const std::wstring& name) const {
    for (const auto& b : blocks)
        if (b->name == name) return b.get();
    return nullptr;
}

// --------------------------------------------------------------------------------- creator

CDxfShapeCreator::~CDxfShapeCreator() {
    DropSequence();
}

// The creator owns both the sequence and the polyline in it through plain pointers. They are
// deleted separately, and the null afterwards makes a second call harmless.
void CDxfShapeCreator::DropSequence() {
    if (!m_sequence) return;
    delete m_sequence->polyline;
    delete m_sequence;
    m_sequence = nullptr;
}

// Keeps state between calls: POLYLINE opens a sequence, VERTEX adds to it and SEQEND returns the
// finished shape. Null therefore also means that an entity was taken in but gives no shape yet,
// not just that it was refused.
std::unique_ptr<CDxfShape> CDxfShapeCreator::Create(const CDxfEntity& entity, const CDxfBlockShapeCtrl* blocks) {
    const std::wstring& name = entity.name;
    std::unique_ptr<CDxfShape> shape;
    if (name == L"LINE")
        shape = std::make_unique<CDxfLine>();
    else if (name == L"ARC")
        shape = std::make_unique<CDxfArc>();
    else if (name == L"CIRCLE")
        shape = std::make_unique<CDxfCircle>();
    else if (name == L"SPLINE")
        shape = std::make_unique<CDxfSpline>();
    else if (name == L"LWPOLYLINE")
        shape = std::make_unique<CDxfLwPolyline>();
    else if (name == L"POINT")
        shape = std::make_unique<CDxfPoint>();
    else if (name == L"INSERT")
        shape = std::make_unique<CDxfInsert>();
    else if (name == L"POLYLINE") {
        // 3-D polylines only, open or closed; 2-D polylines and meshes are not drawn.
        const int32_t flags = FlagsOf(entity.First(70));
        // Flags 8 and 9 pass, as an open and a closed 3-D polyline; 1 lacks the 3-D bit, and 24 is
        // refused for its mesh bit.
        if (entity.First(70) == nullptr || (flags & k3dPolylineFlag) == 0 || (flags & kMeshFlags) != 0)
            return nullptr;
        // Frees an earlier polyline whose end marker never came before the pointer is overwritten.
        DropSequence();
        auto* polyline = new CDxfPolyline();
        m_sequence = new CDxfSequenceShape(polyline);
        m_sequence->closed = (flags & kClosedFlag) != 0;
        polyline->Init();
        if (polyline->Read(entity) == 1) polyline->ReadAttributes(entity);
        return nullptr;
    } else if (name == L"SEQEND") {
        if (!m_sequence) return nullptr;
        // Ownership moves to the smart pointer before the sequence is deleted, so the polyline is
        // freed on the early return too. The closed flag must also be copied out first.
        std::unique_ptr<CDxfPolyline> polyline(m_sequence->polyline);
        const bool closed = m_sequence->closed;
        delete m_sequence;
        m_sequence = nullptr;
        if (!polyline->IsValid()) return nullptr;
        polyline->BuildSegments(closed);
        return polyline;
    } else {
        AddVertex(entity);
        return nullptr;
    }
    // Init has to come before Read, because Read falls back on the current members for every
    // missing group.
    shape->Init();
    int32_t answer = shape->Read(entity);
    if (answer == 1) answer = shape->ReadAttributes(entity);
    if (answer == 0) return nullptr;
    if (name == L"INSERT") static_cast<CDxfInsert&>(*shape).ResolveBlock(blocks);
    return shape;
}

// Entities other than vertices, and vertices outside an open sequence, are ignored with 0. The
// answer 1 means the vertex was read, even if its flags kept it out of the polyline.
int32_t CDxfShapeCreator::AddVertex(const CDxfEntity& entity) {
    if (!m_sequence || entity.name != L"VERTEX") return 0;
    CDxfVertex vertex;
    vertex.Init();
    if (vertex.Read(entity) != 1) return 0;
    // A 3-D polyline's own vertices, and those a spline fit put on the curve (8); not the fit's frame
    // control points (16), which a spline-fitted polyline carries besides.
    if (vertex.flags == kVertex3d || vertex.flags == (kVertex3d | kVertexSplineFit))
        m_sequence->polyline->vertices.push_back(vertex.point);
    return 1;
}
