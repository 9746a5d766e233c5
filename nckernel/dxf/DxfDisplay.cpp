#include "nckernel/dxf/DxfDisplay.h"

#include "nckernel/dxf/DxfShapes.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slwireframe.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr long kTooManyFiles = -12;
constexpr long kNoLayer = -1417;
constexpr long kTooManyLayers = -1416;

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

qxpos Unit(const qxpos& a) {
    const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return n > 0 ? qxpos{a.x / n, a.y / n, a.z / n} : a;
}

} // namespace

// Arcs and circles lie in their entity's plane (DXF object coordinates): the drawing's axes of that
// plane and the centre in drawing coordinates. A missing normal counts as +Z.
void DxfArcFrame(const tagWireframe& e, qxpos& centre, qxpos& ax, qxpos& ay) {
    qxpos n = e.normal;
    if (n.x == 0 && n.y == 0 && n.z == 0) n = {0, 0, 1};
    const CDxfCoordSysConvert frame(Unit(n));
    ax = frame.ax;
    ay = frame.ay;
    centre = frame.ToWorld(qxpos{e.v[0], e.v[1], e.v[2]});
}

namespace {

// Grows a box by the extent of the shape under the placement. An arc or circle is a point
// c + r (cos t u + sin t v) with u, v the placed drawing axes: per world axis its extremes lie at
// t = atan2(v_i, u_i) and that + pi, counted when they fall inside the arc's sweep.
class ShapeBox {
public:
    explicit ShapeBox(const tagSLm4x4s& placement) : m_p(placement) {}

    void Add(const tagWireframe& e) {
        if (e.kind == WF_LINE || e.kind == WF_SPLINE) {
            AddPoint(qxpos{e.v[0], e.v[1], e.v[2]});
            AddPoint(qxpos{e.v[3], e.v[4], e.v[5]});
            return;
        }
        if (e.kind != WF_ARC && e.kind != WF_CIRCLE) return;
        qxpos centre{}, ax{}, ay{};
        DxfArcFrame(e, centre, ax, ay);
        const qxpos c = slMultiM4x4(centre, &m_p);
        m_u = slMultiM3x3(ax, &m_p);
        m_v = slMultiM3x3(ay, &m_p);
        const double r = e.v[3];
        double from = 0.0, sweep = 2.0 * M_PI;
        if (e.kind == WF_ARC) {
            // Arcs run counter-clockwise from start to end; a clockwise one is the same sweep backwards.
            double a = e.v[4] * kDegree, b = e.v[5] * kDegree;
            if (e.direction == WF_CW) std::swap(a, b);
            from = a;
            sweep = std::fmod(b - a, 2.0 * M_PI);
            if (sweep <= 0) sweep += 2.0 * M_PI;
            AddArcPoint(c, r, a);
            AddArcPoint(c, r, a + sweep);
        }
        const double u[3] = {m_u.x, m_u.y, m_u.z}, v[3] = {m_v.x, m_v.y, m_v.z};
        for (int i = 0; i < 3; ++i) {
            const double t0 = std::atan2(v[i], u[i]);
            for (double t : {t0, t0 + M_PI}) {
                double offset = std::fmod(t - from, 2.0 * M_PI);
                if (offset < 0) offset += 2.0 * M_PI;
                if (offset <= sweep) AddArcPoint(c, r, t);
            }
        }
    }

    bool Found() const { return m_found; }
    qxpos min{}, max{};

private:
    void AddArcPoint(const qxpos& c, double r, double t) {
        const double cs = std::cos(t), sn = std::sin(t);
        Grow(qxpos{c.x + r * (cs * m_u.x + sn * m_v.x), c.y + r * (cs * m_u.y + sn * m_v.y),
                   c.z + r * (cs * m_u.z + sn * m_v.z)});
    }
    void AddPoint(const qxpos& p) { Grow(slMultiM4x4(p, &m_p)); }
    void Grow(const qxpos& p) {
        if (!m_found) {
            min = max = p;
            m_found = true;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }

    tagSLm4x4s m_p;
    qxpos m_u{}, m_v{};
    bool m_found = false;
};

} // namespace

// ---------------------------------------------------------------- one file

DxfDrawing::~DxfDrawing() {
    slDestroyWireFrame(m_elements);
}

long DxfDrawing::Read(const wchar_t* file, bool keepEmptyLayers) {
    path = file;
    m_elements = slCreateWireFrame();
    tagLayerMap* map = slCreateLayerMap();
    if (m_elements == nullptr || map == nullptr) {
        slDestroyLayerMap(map);
        return -100;
    }
    const long rc = slBuildWireFrameDXF(m_elements, map, const_cast<wchar_t*>(file));
    if (rc == 0) {
        for (int i = 0; i < WF_LAYERMAP_ENTRIES && map[i].number >= 0; ++i) {
            DxfDrawingLayer layer;
            layer.name = map[i].name;
            // The reader lists the entities last first: the layer keeps them in file order.
            for (const tagWireframe* e = m_elements; e != nullptr; e = e->next)
                if (e->layer == map[i].number) layer.shapes.push_back(e);
            std::reverse(layer.shapes.begin(), layer.shapes.end());
            if (!layer.shapes.empty() || keepEmptyLayers) layers.push_back(std::move(layer));
        }
    }
    slDestroyLayerMap(map);
    return rc;
}

// ---------------------------------------------------------------- the display object

CQxDxf::CQxDxf() : display(Identity()), displayInverse(Identity()), adjust(Identity()) {}

void CQxDxf::Clear() {
    threeView.reset();
    UnloadAll();
    display = displayInverse = Identity();
}

long CQxDxf::Load(const wchar_t* path, bool keepEmptyLayers) {
    if (path == nullptr) return -2;
    for (const auto& f : files)
        if (f->path == path) return 0;
    if (files.size() >= kMaxFiles) return kTooManyFiles;
    auto drawing = std::make_unique<DxfDrawing>();
    if (const long rc = drawing->Read(path, keepEmptyLayers); rc != 0) return rc < 0 ? rc : -rc;
    if (drawing->layers.empty()) return kNoLayer;
    if (layers.size() + drawing->layers.size() > kMaxLayers) return kTooManyLayers;
    const DxfDisplaySettings& s = GetDxfDisplaySettings();
    for (const DxfDrawingLayer& l : drawing->layers) {
        qxDxfLayerDraw record;
        record.show = 1;
        std::copy(std::begin(s.standardColour), std::end(s.standardColour), record.color);
        record.color[3] = 0;
        record.matrix = Identity();
        record.name = l.name;
        layers.push_back(std::move(record));
        BuildDxfLayerMatrix(static_cast<int>(layers.size()) - 1);
    }
    files.push_back(std::move(drawing));
    UpdateLayerIndexes();
    return 0;
}

void CQxDxf::UnloadAll() {
    files.clear();
    layers.clear();
    UpdateLayerIndexes();
}

bool CQxDxf::FindFile(const wchar_t* path) {
    if (path == nullptr) return false;
    int32_t first = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i]->path == path) {
            foundFile = static_cast<int32_t>(i);
            foundFirstLayer = first;
            return true;
        }
        first += static_cast<int32_t>(files[i]->layers.size());
    }
    return false;
}

void CQxDxf::RemoveFile() {
    if (foundFile < 0 || static_cast<size_t>(foundFile) >= files.size()) return;
    const size_t count = files[static_cast<size_t>(foundFile)]->layers.size();
    if (threeView) {
        for (const qxDxfPlaneDraw& plane : threeView->planes)
            if (plane.layer >= foundFirstLayer && static_cast<size_t>(plane.layer) < foundFirstLayer + count) {
                threeView.reset();
                break;
            }
    }
    const auto first = layers.begin() + foundFirstLayer;
    layers.erase(first, first + static_cast<std::ptrdiff_t>(std::min(count, layers.size() - foundFirstLayer)));
    files.erase(files.begin() + foundFile);
    foundFile = -1;
}

void CQxDxf::UpdateLayerIndexes() {
    size_t n = 0;
    for (size_t f = 0; f < files.size(); ++f)
        for (size_t k = 0; k < files[f]->layers.size() && n < layers.size(); ++k, ++n)
            layers[n].code = static_cast<int32_t>(f);
    if (currentLayer < 0 || static_cast<size_t>(currentLayer) >= layers.size()) currentLayer = -1;
}

const DxfDrawingLayer* CQxDxf::GetLayer(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= layers.size()) return nullptr;
    size_t first = 0;
    for (const auto& f : files) {
        if (static_cast<size_t>(n) < first + f->layers.size()) return &f->layers[static_cast<size_t>(n) - first];
        first += f->layers.size();
    }
    return nullptr;
}

bool CQxDxf::GetLayerMatrix(int n, tagSLm4x4s& out) const {
    if (DxfThreeViewMode()) {
        const int32_t k = threeView ? threeView->GetPlane(n) : -1;
        if (k < 0) return false;
        const qxDxfPlaneDraw& plane = threeView->planes[k];
        out = slM4x4Concate(plane.placement, plane.offset);
        return true;
    }
    if (n < 0 || static_cast<size_t>(n) >= layers.size()) return false;
    out = layers[static_cast<size_t>(n)].matrix;
    return true;
}

bool CQxDxf::GetLayerPlacement(int n, tagSLm4x4s& out) const {
    tagSLm4x4s layer;
    if (!GetLayerMatrix(n, layer)) return false;
    out = slM4x4Concate(layer, display);
    if (adjustOn) out = slM4x4Concate(out, adjust);
    return true;
}

CQxDxf& GetDxfDisplay() {
    static CQxDxf display;
    return display;
}

DxfDisplaySettings& GetDxfDisplaySettings() {
    static DxfDisplaySettings settings;
    return settings;
}

qxDxfInterface& GetDxfProjectRecord() {
    static qxDxfInterface record;
    return record;
}

// ---------------------------------------------------------------- placement

tagSLm4x4s BuildPlacementMatrix(const qxpos& t, const double r[3]) {
    tagSLm4x4s rx, ry, rz, move;
    slM4x4pRotX(&rx, -r[0] * kDegree);
    slM4x4pRotY(&ry, -r[1] * kDegree);
    slM4x4pRotZ(&rz, -r[2] * kDegree);
    slM4x4pTransn(&move, t.x, t.y, t.z);
    return slM4x4Concate(slM4x4Concate(slM4x4Concate(rx, ry), rz), move);
}

void BuildDxfDisplayMatrix(const qxpos& t, const double r[3]) {
    CQxDxf& d = GetDxfDisplay();
    d.display = BuildPlacementMatrix(t, r);
    d.displayInverse = slM4x4Inverse(d.display);
}

void BuildDxfLayerMatrix(int n) {
    CQxDxf& d = GetDxfDisplay();
    if (n < 0 || static_cast<size_t>(n) >= d.layers.size()) return;
    qxDxfLayerDraw& layer = d.layers[static_cast<size_t>(n)];
    const double rotation[3] = {layer.rotX, layer.rotY, layer.rotZ};
    layer.matrix = slM4x4Concate(BuildPlacementMatrix(d.baseTranslation, d.baseRotation),
                                 BuildPlacementMatrix(qxpos{layer.posX, layer.posY, layer.posZ}, rotation));
}

long BuildPlaneTypeMatrix(int type, tagSLm4x4s& out) {
    static constexpr double kTurns[7][3] = {{0, 0, 0},  {0, 0, 0},  {0, -90, -90}, {90, 0, 90},
                                            {-90, 0, 0}, {0, 0, 90}, {0, 90, 0}};
    const double* r = kTurns[type >= 0 && type <= 6 ? type : 0];
    out = BuildPlacementMatrix(qxpos{0, 0, 0}, r);
    return 0;
}

void SetDxfBaseRotation(int type) {
    double r[3] = {0, 0, 0};
    switch (type) {
    case 1: r[0] = 90; break;
    case 2: r[0] = 90, r[2] = 90; break;
    case 5: r[1] = -90; break;
    case 6: r[2] = -90; break;
    case 7: r[1] = -90, r[2] = -90; break;
    default: break;
    }
    std::copy(r, r + 3, GetDxfDisplay().baseRotation);
}

bool ApplyDxfLayerInfo(int n, const qxDxfLayerInfo& info) {
    CQxDxf& d = GetDxfDisplay();
    if (n < 0 || static_cast<size_t>(n) >= d.layers.size()) return false;
    qxDxfLayerDraw& layer = d.layers[static_cast<size_t>(n)];
    layer.rotX = info.rotX, layer.rotY = info.rotY, layer.rotZ = info.rotZ;
    layer.posX = info.posX, layer.posY = info.posY, layer.posZ = info.posZ;
    layer.show = info.show;
    std::copy(std::begin(info.color), std::end(info.color), layer.color);
    BuildDxfLayerMatrix(n);
    return true;
}

bool GetDxfLayerBox(int n, qxpos& min, qxpos& max) {
    const CQxDxf& d = GetDxfDisplay();
    const DxfDrawingLayer* layer = d.GetLayer(n);
    tagSLm4x4s placement;
    if (layer == nullptr || !d.GetLayerPlacement(n, placement)) return false;
    ShapeBox box(placement);
    for (const tagWireframe* e : layer->shapes)
        box.Add(*e);
    if (!box.Found()) return false;
    min = box.min;
    max = box.max;
    return true;
}

int GetDxfCircleCenters(int n, std::vector<qxpos>& out) {
    const CQxDxf& d = GetDxfDisplay();
    const DxfDrawingLayer* layer = d.GetLayer(n);
    tagSLm4x4s placement;
    if (layer == nullptr || !d.GetLayerPlacement(n, placement)) return 0;
    for (const tagWireframe* e : layer->shapes) {
        if (e->kind != WF_CIRCLE) continue;
        qxpos centre{}, ax{}, ay{};
        DxfArcFrame(*e, centre, ax, ay);
        const qxpos c = slMultiM4x4(centre, &placement);
        const bool known = std::any_of(out.begin(), out.end(), [&](const qxpos& p) {
            return std::fabs(p.x - c.x) < 1e-10 && std::fabs(p.y - c.y) < 1e-10 && std::fabs(p.z - c.z) < 1e-10;
        });
        if (!known) out.push_back(c);
    }
    return static_cast<int>(out.size());
}
