/*
 * Keeps the loaded DXF drawings and works out where their layers stand in space. CQxDxf holds two
 * parallel lists: files, which own the read shapes, and layers, one flat list of display records
 * running through the files in load order. A layer number is an index into that flat list, so code
 * that adds or removes a file must change both lists and then renew the file numbers. The free
 * functions work on the one shared object of GetDxfDisplay: they build its matrices from base,
 * layer and display placements, and the box and circle queries send shapes through those matrices.
 */
#include "nckernel/dxf/DxfDisplay.h"

#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfReader.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/workactions/WorkJigExtents.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegree = 0.017453292519943295;
// Codes of CQxDxf::Load itself, negative like the reader's codes that Load passes on.
constexpr long kTooManyFiles = -12;
constexpr long kNoLayer = -1417;
constexpr long kTooManyLayers = -1416;

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}


} // namespace

// ---------------------------------------------------------------- one file

DxfDrawing::DxfDrawing() = default;

// Defined here, where CDxfCtrl is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
DxfDrawing::~DxfDrawing() = default;

// Fills a fresh object: layers is appended to, not cleared. The reader is needed only until the
// control data is built from it, and a failure at either stage leaves layers empty and m_ctrl
// unset.
long DxfDrawing::Read(const wchar_t* file, bool keepEmptyLayers) {
    path = file;
    CDxfReader reader;
    if (const int32_t rc = reader.Read(file); rc != 0) return rc;
    auto ctrl = std::make_unique<CDxfCtrl>();
    if (const int32_t rc = ctrl->Load(reader, keepEmptyLayers ? 1 : 0); rc != 0) return rc;
    // The raw pointers stay good after the move below, since moving the unique_ptr hands over the
    // same CDxfCtrl. They live as long as this drawing does.
    for (const auto& l : ctrl->layers)
        layers.push_back(l.get());
    m_ctrl = std::move(ctrl);
    return 0;
}

// ---------------------------------------------------------------- the display object

CQxDxf::CQxDxf() : display(Identity()), displayInverse(Identity()), adjust(Identity()) {
    axis = slCreateGLAxis();
    if (axis != nullptr) {
        slSetColorGLAxis(axis, 255, 255, 255, 255, 255, 255, 255, 255, 255);
        slSetAxisCharGLAxis(axis, L"LayerX", L"LayerY", L"LayerZ");
        slSetSizeGLAxis(axis, 200);
    }
}

CQxDxf::~CQxDxf() {
    if (axis != nullptr) axis = slDestroyGLAxis(axis);
}

void CQxDxf::Clear() {
    // Dropped first, so UnloadAll has no planes to check. The adjust matrix and the base placement
    // stay as they are.
    threeView.reset();
    UnloadAll();
    display = displayInverse = Identity();
}

// Adds one file and a display record for each of its layers. The checks come before the first
// change to the lists, so a refused file leaves the display untouched: with 60 layers loaded, a
// file of 5 would make 65 and is turned down. A path that is already loaded counts as success and
// is not read again.
long CQxDxf::Load(const wchar_t* path, bool keepEmptyLayers) {
    if (path == nullptr) return -2;
    for (const auto& f : files)
        if (f->path == path) return 0;
    if (files.size() >= kMaxFiles) return kTooManyFiles;
    auto drawing = std::make_unique<DxfDrawing>();
    // A positive code is negated, so callers can take 0 as success and anything below as failure.
    if (const long rc = drawing->Read(path, keepEmptyLayers); rc != 0) return rc < 0 ? rc : -rc;
    if (drawing->layers.empty()) return kNoLayer;
    if (layers.size() + drawing->layers.size() > kMaxLayers) return kTooManyLayers;
    const DxfDisplaySettings& s = GetDxfDisplaySettings();
    for (const CDxfLayer* l : drawing->layers) {
        qxDxfLayerDraw record;
        record.show = 1;
        std::copy(std::begin(s.standardColour), std::end(s.standardColour), record.color);
        record.color[3] = 0;
        record.matrix = Identity();
        record.name = l->name;
        layers.push_back(std::move(record));
        // The record must already be in the list, because the matrix is built by index in the
        // shared display object.
        BuildDxfLayerMatrix(static_cast<int>(layers.size()) - 1);
    }
    files.push_back(std::move(drawing));
    // Runs after the file is in the list, since it takes the file numbers from there.
    UpdateLayerIndexes();
    return 0;
}

void CQxDxf::UnloadAll() {
    // Every file goes, so the planes lose their layers: a plane kept would place the next drawing's
    // layer of the same number.
    if (threeView) {
        for (const qxDxfPlaneDraw& plane : threeView->planes)
            if (plane.layer >= 0 && static_cast<size_t>(plane.layer) < layers.size()) {
                threeView.reset();
                // The loop must end here: the planes it walks went with the three-view drawing.
                break;
            }
    }
    files.clear();
    layers.clear();
    UpdateLayerIndexes();
}

// Adds up the layer counts of the files passed on the way. With files of 3 and 2 layers, finding
// the second sets foundFile 1 and foundFirstLayer 3. A miss leaves the remembered file unchanged,
// so test the result before calling RemoveFile.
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

// Removes the file remembered by FindFile, and forgets it so that a second call does nothing. File
// numbers and currentLayer are not renewed here; that takes a call of UpdateLayerIndexes.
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
    // The layers of the later files move down: the planes that show them move with them, or they
    // would show, place and offer for the hole check whatever layer took their index.
    if (threeView) {
        // With files of 3, 2 and 4 layers and the second removed, foundFirstLayer is 3 and count
        // 2, so a plane showing layer 6 now shows 4. Planes on layers 3 or 4 cannot occur here, as
        // they deleted the drawing above.
        for (qxDxfPlaneDraw& plane : threeView->planes)
            if (plane.layer >= foundFirstLayer + static_cast<int32_t>(count))
                plane.layer -= static_cast<int32_t>(count);
    }
    files.erase(files.begin() + foundFile);
    foundFile = -1;
}

// Writes into each record the index of its file: files of 3 and 2 layers give 0, 0, 0, 1, 1. A
// current layer beyond the list becomes -1; one still in range keeps its number.
void CQxDxf::UpdateLayerIndexes() {
    size_t n = 0;
    for (size_t f = 0; f < files.size(); ++f)
        for (size_t k = 0; k < files[f]->layers.size() && n < layers.size(); ++k, ++n)
            layers[n].code = static_cast<int32_t>(f);
    if (currentLayer < 0 || static_cast<size_t>(currentLayer) >= layers.size()) currentLayer = -1;
}

// Turns the flat number into a file and a place within it: with files of 3 and 2 layers, 4 is the
// second layer of the second file. The drawing owns the result, which ends with the file.
const CDxfLayer* CQxDxf::GetLayer(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= layers.size()) return nullptr;
    size_t first = 0;
    for (const auto& f : files) {
        if (static_cast<size_t>(n) < first + f->layers.size()) return f->layers[static_cast<size_t>(n) - first];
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
    // The planes of the three-view drawing are drawn under their own matrices only.
    if (DxfThreeViewMode()) {
        out = layer;
        return true;
    }
    // The left factor acts first: a point goes through the layer matrix, then the display matrix,
    // then the adjust matrix.
    out = slM4x4Concate(layer, display);
    if (adjustOn) out = slM4x4Concate(out, adjust);
    return true;
}

int CQxDxf::GetViewLayer(int n) const {
    // Pick name 0 gives -1 here, and a name above the layer count is not caught; GetLayer and
    // GetLayerMatrix check the range.
    if (!DxfThreeViewMode()) return n - 1;
    if (!threeView || n < 1 || n > qxDxf3ViewDraw::kPlaneCount) return -1;
    return threeView->planes[n - 1].layer;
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
    // The move comes last, so the shift is along the fixed axes and is not turned by the angles.
    return slM4x4Concate(slM4x4Concate(slM4x4Concate(rx, ry), rz), move);
}

void BuildDxfDisplayMatrix(const qxpos& t, const double r[3]) {
    CQxDxf& d = GetDxfDisplay();
    // Both matrices are set together so that the inverse keeps matching the display matrix.
    d.display = BuildPlacementMatrix(t, r);
    d.displayInverse = slM4x4Inverse(d.display);
}

// The base placement is multiplied into the stored matrix, so after a change of base translation
// or rotation this must run again for each layer.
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
    // A type outside 0 to 6 takes row 0, no turn.
    const double* r = kTurns[type >= 0 && type <= 6 ? type : 0];
    out = BuildPlacementMatrix(qxpos{0, 0, 0}, r);
    return 0;
}

// Only stores the angles; layer matrices follow when BuildDxfLayerMatrix runs. The type numbers
// differ from those of BuildPlaneTypeMatrix: 2 means (90, 0, 90) here and (0, -90, -90) there.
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

// Takes over placement, visibility and colour, then rebuilds the matrix that depends on them. The
// file number in the record is left alone, as UpdateLayerIndexes sets it.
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
    const CDxfLayer* layer = d.GetLayer(n);
    tagSLm4x4s placement;
    if (layer == nullptr || !d.GetLayerPlacement(n, placement)) return false;
    // The shapes are placed before they are measured, which gives a tighter box than turning a
    // finished one.
    return GetDxfShapesMinMax(*layer, placement, min, max);
}

void RefreshDxfDisplays(bool resetViews) {
    const CQxDxf& d = GetDxfDisplay();
    if (GetViewLayerSwitches().dxf == 0 || d.files.empty()) return;
    double lo[3] = {}, hi[3] = {};
    bool any = false;
    // Hidden layers count too, since show is not asked. A layer without a box, or on no plane in
    // three-view mode, is skipped.
    for (size_t n = 0; n < d.layers.size(); ++n) {
        qxpos min, max;
        if (!GetDxfLayerBox(static_cast<int>(n), min, max)) continue;
        const double a[3] = {min.x, min.y, min.z}, b[3] = {max.x, max.y, max.z};
        for (int i = 0; i < 3; ++i) {
            // The first box is taken as it is. Comparing it with the starting zeros would pull the
            // origin in: a layer from 100 to 200 would give 0 to 200.
            lo[i] = any ? std::min(lo[i], a[i]) : a[i];
            hi[i] = any ? std::max(hi[i], b[i]) : b[i];
        }
        any = true;
    }
    if (any) WidenSceneExtent(lo, hi);
    if (!resetViews) return;
    for (int slot = 0; slot < 6; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        if (view != nullptr && (view->displayMode & kViewMachineModel) == 0) ResetViewTransform(view);
    }
}

int FindDxfLayerCircles(int n, std::vector<DxfShapeInfo>& out) {
    const CQxDxf& d = GetDxfDisplay();
    const CDxfLayer* layer = d.GetLayer(n);
    if (layer == nullptr) return -1;
    CDxfSpecificShapeFinder finder(2);
    bool found = false;
    // Find stands left of the || so that it runs for each shape; the other way round the search
    // would end at the first hit.
    for (const auto& s : layer->shapes)
        found = s->Find(finder) == 1 || found;
    out = finder.results;
    if (!found) return static_cast<int>(out.size());
    tagSLm4x4s placement;
    // Without a placement the count is 0 although out holds circles in layer coordinates, so go by
    // the count.
    if (!d.GetLayerPlacement(n, placement)) return 0;
    for (DxfShapeInfo& info : out) {
        for (qxpos& p : info.points)
            p = slMultiM4x4(p, &placement);
        info.centre = slMultiM4x4(info.centre, &placement);
    }
    return static_cast<int>(out.size());
}

// Adds to out without clearing it: centres already there are compared and counted too. Concentric
// circles give one centre, and two centres are the same only when x, y and z each differ by less
// than 1e-10.
int GetDxfCircleCenters(int n, std::vector<qxpos>& out) {
    std::vector<DxfShapeInfo> circles;
    if (FindDxfLayerCircles(n, circles) <= 0) return 0;
    for (const DxfShapeInfo& circle : circles) {
        const qxpos& c = circle.centre;
        const bool known = std::any_of(out.begin(), out.end(), [&](const qxpos& p) {
            return std::fabs(p.x - c.x) < 1e-10 && std::fabs(p.y - c.y) < 1e-10 && std::fabs(p.z - c.z) < 1e-10;
        });
        if (!known) out.push_back(c);
    }
    return static_cast<int>(out.size());
}
