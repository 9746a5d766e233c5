#include "nckernel/GuiPreview.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/StlViewPreview.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PreviewHelpers.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slstockcollision.h"
#include "machmodel/machmodel.h"
#include "toolform/qxltoollib.h"
#include "toolform/qxoutlines.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace {

constexpr long kPreviewCreationFailed = -9996;
constexpr long kNoWindowOrigin = 0x10000a7;
constexpr long kNoFreeSlotOrigin = 0x20000a7;
constexpr long kCreationFailedOrigin = 0x30000a7;
constexpr long kSetupFailedOrigin = 0x40000a7;
constexpr long kFacetBuildFailedOrigin = 0x50000a7;

PreviewScene* SceneFor(long slot, long index, int range) {
    if (index < 0 || index >= range) return nullptr;
    return GetPreviewScene(slot);
}

// The corners turned by the current work coordinates (except on the XY machine plane), and their new
// axis-aligned extent.
void TurnBoxToWork(qxpos& min, qxpos& max) {
    if (MachinePlane() == 10) return;
    const double* w = CurrentChannelState().programTransform;
    tagSLm4x4s m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = w[j * 4 + i];
    m.m[3][3] = 1.0;
    tagMinMax3 box{min.x, min.y, min.z, max.x, max.y, max.z};
    slRotate3DMinMaxD(&box, &m);
    min = {box.xmin, box.ymin, box.zmin};
    max = {box.xmax, box.ymax, box.zmax};
}

} // namespace

long guiInitPreview(platform::GlSurface* window, platform::GlSurface* dc, long kind, int32_t width, int32_t height,
                    const char* pixelFormat) {
    if (window == nullptr) {
        PostNcMessage(kPreviewCreationFailed, 0, kNoWindowOrigin, 1);
        return kPreviewCreationFailed;
    }
    KernelViewTable& table = GetKernelViewTable();
    const int slot = FindFreeKernelViewSlot(true);
    if (slot < 0) {
        PostNcMessage(kPreviewCreationFailed, 0, kNoFreeSlotOrigin, 1);
        return kPreviewCreationFailed;
    }
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = CreateViewContext(window, dc, width, height, pixelFormat);
    if (view == nullptr) {
        PostNcMessage(kPreviewCreationFailed, 0, kCreationFailedOrigin, 1);
        return kPreviewCreationFailed;
    }
    table.slots[slot] = view;
    const long setup = InitPreviewView(view, slot, static_cast<int32_t>(kind));
    if (setup != 0) {
        PostNcMessage(kPreviewCreationFailed, setup, kSetupFailedOrigin, 1);
        table.slots[slot] = DestroyViewContext(view);
        return setup;
    }
    return slot;
}

long guiTermPreview(long slot, long kind) {
    if (slot < 0 || slot >= kKernelViewSlots) return -1;
    // The scene goes with its preview whatever kind the caller names, so none outlives its window.
    if (slot >= kFirstPreviewSlot) DestroyPreviewScene(slot);
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelViewTable& table = GetKernelViewTable();
    const QxViewCtx* view = table.slots[slot];
    if (slot >= kFirstPreviewSlot && view != nullptr && view->displayMode == kPreviewAttachment)
        IndexHeadPreviewAttachment() = qxlDestroyAttachment(IndexHeadPreviewAttachment());
    if (kind == kPreviewBite || (slot >= kFirstPreviewSlot && view != nullptr && view->displayMode == kPreviewBite))
        ReleasePreviewBite();
    // The model and its working copy go with the STL preview, also when the caller names another kind.
    if (kind == kPreviewStl || (slot >= kFirstPreviewSlot && view != nullptr && view->displayMode == kPreviewStl))
        EndSTLViewPreview();
    if (table.slots[slot] != nullptr) table.slots[slot] = DestroyViewContext(table.slots[slot]);
    return 0;
}

long guiSetMinMaxPreview(long slot, long value, long kind, int16_t keepPosture) {
    if (slot < kFirstPreviewSlot || GetKernelView(static_cast<int>(slot)) == nullptr) return -1;
    const int32_t fitKind = static_cast<int32_t>(kind | (value & ~0xFL));
    return FitPreview(slot, value & 0xF, fitKind, keepPosture ? 0 : 1);
}

long guiSetPvMinMaxBox(long slot, long index, const qxpos* min, const qxpos* max) {
    if (min == nullptr || max == nullptr) return SetPreviewBox(slot, index, nullptr, nullptr);
    qxpos lo = *min, hi = *max;
    TurnBoxToWork(lo, hi);
    return SetPreviewBox(slot, index, &lo, &hi);
}

long guiCreatePreviewPoint(long slot, long index, qxpos* position, const wchar_t* label, long convert) {
    if (SceneFor(slot, index, kPreviewSceneItems) == nullptr) return -1;
    if (position != nullptr && convert != 0) ProgramToMachinePoint(position);
    return SetPreviewPoint(slot, index, position, label);
}

long guiSetPreviewArrow(long slot, long index, const qxpos* start, const qxpos* end, const double* length,
                        const long* width) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr || start == nullptr || end == nullptr) return -1;
    PreviewArrowItem*& item = scene->arrows[index];
    if (item == nullptr) item = new (std::nothrow) PreviewArrowItem;
    if (item == nullptr) return -1;
    item->position = *start;
    item->direction = *end;
    ProgramToMachinePoint(&item->position);
    ProgramToMachinePoint(&item->direction);
    if (length != nullptr) item->length = *length;
    if (width != nullptr) item->lineWidth = static_cast<int32_t>(*width);
    return 0;
}

long guiDestroyPreviewArrow(long slot, long index) {
    RemovePreviewArrow(slot, index);
    return 0;
}

long guiSetPreviewFacetColor(long slot, long index, long red, long green, long blue) {
    return SetPreviewFacetColor(slot, index, red, green, blue);
}

long guiSetPreviewFacetAttr(long slot, long index, long attribute) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr) return -1;
    PreviewFacetItem* item = scene->facets[index];
    if (item != nullptr && item->facets != nullptr) item->attribute = static_cast<int32_t>(attribute);
    return 0;
}

namespace {

void SetColour(float colour[3], long red, long green, long blue) {
    colour[0] = static_cast<float>(red) / 255.0f;
    colour[1] = static_cast<float>(green) / 255.0f;
    colour[2] = static_cast<float>(blue) / 255.0f;
}

// Frees one item of a slot array, or all of them for a negative index; -1 past the end.
template <typename T, int N>
long FreeItems(T* (&items)[N], long index) {
    if (index >= N) return -1;
    for (long i = index < 0 ? 0 : index; i < (index < 0 ? N : index + 1); ++i) {
        delete items[i];
        items[i] = nullptr;
    }
    return 0;
}

} // namespace

long guiSetPvMinMaxBoxHiLight(long slot, long index, int16_t on) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr) return -1;
    if (PreviewBoxItem* box = scene->boxes[index]) box->highlight = on;
    return 0;
}

long guiCreatePreviewAxis(long slot, long index, long r1, long g1, long b1, long r2, long g2, long b2, long r3,
                          long g3, long b3) {
    const long made = CreatePreviewAxis(slot, index);
    if (made != 0) return made;
    slSetColorGLAxis(GetPreviewScene(slot)->axes[index], static_cast<int>(r1), static_cast<int>(g1),
                     static_cast<int>(b1), static_cast<int>(r2), static_cast<int>(g2), static_cast<int>(b2),
                     static_cast<int>(r3), static_cast<int>(g3), static_cast<int>(b3));
    return 0;
}

long guiDestroyPreviewAxis(long slot, long index) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr) return -1;
    scene->axes[index] = slDestroyGLAxis(scene->axes[index]);
    return 0;
}

long guiCreatePreviewLine(long slot, long index, const qxpos* start, const qxpos* end) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr || start == nullptr || end == nullptr) return -1;
    PreviewLineItem*& line = scene->lines[index];
    if (line == nullptr) line = new (std::nothrow) PreviewLineItem;
    if (line == nullptr) return -1;
    line->start = *start;
    line->end = *end;
    return 0;
}

long guiDestroyPreviewLine(long slot, long index) {
    PreviewScene* scene = GetPreviewScene(slot);
    return scene == nullptr ? -1 : FreeItems(scene->lines, index);
}

long guiDestroyPreviewPoint(long slot, long index) {
    PreviewScene* scene = GetPreviewScene(slot);
    return scene == nullptr ? -1 : FreeItems(scene->points, index);
}

long guiSetPreviewLineColor(long slot, long index, long red, long green, long blue) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr) return -1;
    if (PreviewLineItem* line = scene->lines[index]) SetColour(line->colour, red, green, blue);
    return 0;
}

long guiSetPreviewPointColor(long slot, long index, long red, long green, long blue) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr) return -1;
    if (PreviewPointItem* point = scene->points[index]) SetColour(point->colour, red, green, blue);
    return 0;
}

long guiSetPreviewArrowColor(long slot, long index, long red, long green, long blue) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr) return -1;
    if (PreviewArrowItem* arrow = scene->arrows[index]) SetColour(arrow->colour, red, green, blue);
    return 0;
}

long guiGetPreviewPickInfo(long slot, long* group, long* index, qxpos* point, qxpos* normal) {
    const PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr) return -1;
    if (group != nullptr) *group = scene->pick.group;
    if (index != nullptr) *index = scene->pick.index;
    if (point != nullptr) {
        *point = scene->pick.point;
        MachineToWorkPoint(point);
    }
    if (normal != nullptr) *normal = scene->pick.normal;
    return 0;
}

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The item's matrix, made when missing; null when it cannot be.
tagSLm4x4s* MatrixOf(tagSLm4x4s*& matrix) {
    if (matrix == nullptr) matrix = slCreateM4x4();
    return matrix;
}

QxViewCtx* PreviewView(long slot) {
    return GetKernelView(static_cast<int>(slot));
}

} // namespace

long guiDestroyPreviewFacet(long slot, long index) {
    return DestroyPreviewFacet(slot, index);
}

long guiCreatePreviewFacet(long slot, long index, tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const long freed = DestroyPreviewFacet(slot, index);
    if (freed != 0) return freed;
    tagWrkJigShape shape;
    shape.form = pack->lValue[8];
    if (shape.form == 0) return 0;
    std::copy(pack->dValue, pack->dValue + 13, shape.param);
    const std::wstring path = PackPathAt(*pack, 0);
    constexpr int32_t kFileModel = 0x80;
    if ((shape.form & kFileModel) != 0 && path.empty()) return -1;
    path.copy(shape.path, std::min<size_t>(path.size(), kWorkPathLen - 1));
    const long built = LoadWorkModelFacets(&shape, 0, 0);
    slDestroyFacets(shape.turnFacets);
    if (shape.rvl != nullptr) slDestroyRvl(shape.rvl);
    if (built != 0) {
        PostNcMessage(-3921, built, kFacetBuildFailedOrigin, 1);
        slDestroyFacets(shape.facets);
        return built;
    }
    const long stored = SetPreviewFacet(slot, index, shape.facets);
    // Facets the item did not take stay ours.
    const PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || scene->facets[index] == nullptr || scene->facets[index]->facets != shape.facets)
        slDestroyFacets(shape.facets);
    return stored;
}

long guiSetPreviewFacetOffset(long slot, long index, const qxpos* offset, int16_t fit) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr || offset == nullptr) return -1;
    PreviewFacetItem* item = scene->facets[index];
    if (item == nullptr) return 0;
    item->offset = *offset;
    ProgramToMachinePoint(&item->offset);
    if (fit != 0) UpdatePreviewBounds(PreviewView(slot), slot);
    return 0;
}

long guiSetPreviewFacetMatrix(long slot, long index, const qxpos* angles, int16_t fit) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr || angles == nullptr) return -1;
    PreviewFacetItem* item = scene->facets[index];
    if (item == nullptr) return 0;
    tagSLm4x4s* m = MatrixOf(item->matrix);
    if (m == nullptr) return -1;
    const double turn[3] = {angles->x, angles->y, angles->z};
    *m = BuildStockRotationMatrix(turn);
    if (fit != 0) UpdatePreviewBounds(PreviewView(slot), slot);
    return 0;
}

long guiSetPvMinMaxBoxOffset(long slot, long index, const qxpos* offset) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr || offset == nullptr) return -1;
    PreviewBoxItem* box = scene->boxes[index];
    if (box == nullptr) return 0;
    box->offset = *offset;
    ProgramToMachinePoint(&box->offset);
    return 0;
}

long guiSetPvMinMaxBoxMatrix(long slot, long index, const qxpos* angles) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr || angles == nullptr) return -1;
    PreviewBoxItem* box = scene->boxes[index];
    if (box == nullptr) return 0;
    tagSLm4x4s* m = MatrixOf(box->matrix);
    if (m == nullptr) return -1;
    const double turn[3] = {angles->x, angles->y, angles->z};
    *m = BuildStockRotationMatrix(turn);
    return 0;
}

long guiSetPreviewAxisOrigin(long slot, long index, const qxpos* origin) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr || origin == nullptr || scene->axes[index] == nullptr) return -1;
    scene->axisOrigin[index] = *origin;
    ProgramToMachinePoint(&scene->axisOrigin[index]);
    return 0;
}

long guiSetPreviewAxisRotate(long slot, long index, const qxpos* angles) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneMarks);
    if (scene == nullptr || angles == nullptr || scene->axes[index] == nullptr) return -1;
    tagSLm4x4s x, y, z;
    slM4x4pRotX(&x, angles->x * kDegree);
    slM4x4pRotY(&y, angles->y * kDegree);
    slM4x4pRotZ(&z, angles->z * kDegree);
    scene->axisMatrix[index] = slM4x4Concate(slM4x4Concate(x, y), z);
    return 0;
}

long guiSetPreviewVmComponent(long slot, long component, const qxpos* position, int16_t flag) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || GetKernelMachineModel().slot < 0) return -1;
    scene->component = static_cast<int32_t>(component);
    scene->componentPosition = position != nullptr ? *position : qxpos{0, 0, 0};
    scene->componentFlag = flag != 0;
    return 0;
}

namespace {

// The work coordinates as a row-vector matrix; identity on the XY machine plane, which has none.
tagSLm4x4s WorkRows() {
    if (MachinePlane() == 10) {
        tagSLm4x4s identity;
        slM4x4pReset(&identity);
        return identity;
    }
    return RowMatrixOf(CurrentChannelState().programTransform);
}

PreviewFacetItem* FacetItem(long slot, long index) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    return scene == nullptr ? nullptr : scene->facets[index];
}

// The target item, made plain (attributes 1, no colour) when missing; null when it cannot be.
PreviewFacetItem* TargetItem(PreviewScene& scene, long index) {
    PreviewFacetItem*& item = scene.facets[index];
    if (item == nullptr) item = new (std::nothrow) PreviewFacetItem;
    return item;
}

// Hands the facets to the item; those it did not take are freed.
long StoreFacets(long slot, long index, tagfacets* facets) {
    const long stored = SetPreviewFacet(slot, index, facets);
    const PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || scene->facets[index] == nullptr || scene->facets[index]->facets != facets)
        slDestroyFacets(facets);
    return stored;
}

// The channel's rotary-table transform for the angles (column vectors, row by row).
const double* PreviewTableTransform(const qxpos& angles) {
    double a = angles.x, b = angles.y, c = angles.z;
    double result[3] = {};
    CallChannelKinematics(result, KREQ_PREVIEW_MATRIX, &a, &b, &c);
    return CurrentPreviewMatrix();
}

} // namespace

long guiGetPreviewFacetMinMax(long slot, long index, qxpos* min, qxpos* max) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr || min == nullptr || max == nullptr) return -1;
    const PreviewFacetItem* item = scene->facets[index];
    if (item == nullptr) return 0;
    const long result = slGetMinMaxFacets(min, max, item->facets);
    if (MachinePlane() != 10) {
        const tagSLm4x4s toWork = slM4x4Inverse(WorkRows());
        tagMinMax3 box{min->x, min->y, min->z, max->x, max->y, max->z};
        slRotate3DMinMaxD(&box, &toWork);
        *min = {box.xmin, box.ymin, box.zmin};
        *max = {box.xmax, box.ymax, box.zmax};
    }
    return result;
}

long guiGetPreviewFacetInfo(long slot, long index, tagGUIPackParams* pack) {
    const PreviewFacetItem* item = FacetItem(slot, index);
    if (item == nullptr || item->facets == nullptr || pack == nullptr) return -1;
    const tagfacets& f = *item->facets;
    const double box[6] = {f.min.x, f.min.y, f.min.z, f.max.x, f.max.y, f.max.z};
    std::copy(box, box + 6, pack->dValueEx);
    pack->lValue[8] = f.triCount;
    pack->lValue[9] = f.blockCount;
    return 0;
}

long guiCopyPreviewFacet(long slot, long source, long target) {
    PreviewScene* scene = SceneFor(slot, target, kPreviewSceneItems);
    const PreviewFacetItem* from = FacetItem(slot, source);
    if (scene == nullptr || from == nullptr) return -1;
    tagfacets* copy = slCopyFacets(from->facets);
    if (copy == nullptr && from->facets != nullptr) return -1;
    PreviewFacetItem* to = TargetItem(*scene, target);
    if (to == nullptr) {
        slDestroyFacets(copy);
        return -1;
    }
    slDestroyFacets(to->facets);
    to->facets = copy;
    return 0;
}

long guiCombinePreviewFacet(long slot, long source, long target) {
    PreviewScene* scene = SceneFor(slot, target, kPreviewSceneItems);
    const PreviewFacetItem* from = FacetItem(slot, source);
    if (scene == nullptr || from == nullptr) return -1;
    PreviewFacetItem* to = TargetItem(*scene, target);
    if (to == nullptr) return -1;
    // An empty target becomes a copy: the merge needs a set to add to.
    if (to->facets == nullptr) {
        to->facets = slCopyFacets(from->facets);
        return to->facets != nullptr ? 0 : -1;
    }
    return slCombineFacets(&to->facets, from->facets);
}

long guiScalePreviewFacet(long slot, long index, double factor) {
    PreviewFacetItem* item = FacetItem(slot, index);
    if (item == nullptr) return -1;
    return slScaleFacets(item->facets, factor);
}

long guiSavePreviewFacet(long slot, long index, const wchar_t* path) {
    PreviewScene* scene = SceneFor(slot, index, kPreviewSceneItems);
    if (scene == nullptr || path == nullptr) return -1;
    const PreviewFacetItem* item = scene->facets[index];
    if (item == nullptr) return 0;
    tagfacets* placed = slCopyFacets(item->facets);
    if (placed == nullptr) return 0;
    tagSLm4x4s place;
    slM4x4pTransn(&place, item->offset.x, item->offset.y, item->offset.z);
    if (item->matrix != nullptr) place = slM4x4Concate(*item->matrix, place);
    slMultiM4x4Facets(placed, &place);
    constexpr wchar_t kTextStl = 1;
    const long written = slOutputSTLFacets(path, kTextStl, placed);
    slDestroyFacets(placed);
    return written;
}

long guiDebugFacetFunc(long slot, tagGUIPackParams* pack) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || pack == nullptr) return -1;
    const long object = pack->lValue[8], lineIndex = pack->lValue[9];
    if (object < 0 || object >= kPreviewSceneItems || lineIndex < 0 || lineIndex >= kPreviewSceneMarks) return -1;
    const PreviewFacetItem* item = scene->facets[object];
    const PreviewLineItem* line = scene->lines[lineIndex];
    if (item == nullptr || item->facets == nullptr || line == nullptr) return -1;
    if (item->facets->tree == nullptr && slBuildAABBTreeModelFacets(item->facets) != 0) return -1;
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    double t = 0.0;
    const long hit = slCollisionSegXFacets(item->facets, &line->start, &line->end,
                                           item->matrix != nullptr ? item->matrix : &identity, &t);
    if (hit > 0) {
        const qxpos d{line->end.x - line->start.x, line->end.y - line->start.y, line->end.z - line->start.z};
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const double s = length > 0.0 ? t / length : 0.0;
        const qxpos at{line->start.x + s * d.x, line->start.y + s * d.y, line->start.z + s * d.z};
        SetPreviewPoint(slot, 0, &at, L"Col");
        pack->dValue[0] = t;
        pack->dValueEx[0] = at.x;
        pack->dValueEx[1] = at.y;
        pack->dValueEx[2] = at.z;
    }
    return hit;
}

long guiCreatePvVmCompFacet(long slot, long index, long component) {
    const long freed = DestroyPreviewFacet(slot, index);
    if (freed != 0) return freed;
    tagfacets* facets = vmlGetVmCompFacets(GetKernelMachineModel().slot, component);
    if (facets == nullptr) return 0;
    return StoreFacets(slot, index, facets);
}

long guiCreatePvWorkCompFacet(long slot, long index, long number, long placement, const qxpos* point) {
    const long freed = DestroyPreviewFacet(slot, index);
    if (freed != 0) return freed;
    const long model = GetKernelMachineModel().slot;
    const long id = vmlGetVmSetSpecCompID(model, VM_SETSPEC_WORK, number);
    if (id < 0) return id;
    // The model answers a set-up without a component with its root.
    if (id == 0) return 0;
    tagVmComponents comp;
    if (const long read = vmlGetVmComp(model, id, &comp); read != 0) return read;
    float colour[4] = {};
    qxpos position{0, 0, 0};
    tagSLm4x4s orientation;
    slM4x4pReset(&orientation);
    if (const long read = vmlGetCompColor(model, id, colour); read != 0) return read;
    if (const long read = vmlGetVmCompMchPos0(model, id, &position, &orientation); read != 0) return read;
    tagfacets* facets = vmlGetVmSetSpecCompFacets(model, VM_SETSPEC_WORK, number);
    if (facets == nullptr) return -1;
    const tagSLm4x4s work = WorkRows();
    const qxpos placed = slMultiM4x4(position, &work);
    const tagSLm4x4s turn = slM4x4Concate(orientation, work);
    const long stored = StoreFacets(slot, index, facets);
    if (stored != 0) return stored;
    qxpos offset = placed;
    if (placement == 1 || placement == 2) {
        qxpos from{0, 0, 0};
        if (placement == 1 && point != nullptr) from = *point;
        tagSLm4x4s ignored;
        if (placement == 2) {
            if (const long read = vmlGetSetSpecPoint(model, VM_SETSPEC_WORK, number, 0, &from, &ignored); read != 0)
                return read;
        }
        from = slMultiM4x4(from, &work);
        offset = {placed.x - from.x, placed.y - from.y, placed.z - from.z};
    }
    PreviewFacetItem* item = FacetItem(slot, index);
    if (item == nullptr) return -1;
    item->offset = offset;
    tagSLm4x4s* m = MatrixOf(item->matrix);
    if (m == nullptr) return -1;
    *m = turn;
    UpdatePreviewBounds(PreviewView(slot), slot);
    return SetPreviewFacetColor(slot, index, std::lround(colour[0] * 255.0f), std::lround(colour[1] * 255.0f),
                                std::lround(colour[2] * 255.0f));
}

long guiRotateMinMax(qxpos* min, qxpos* max, const qxpos* angles) {
    if (min == nullptr || max == nullptr || angles == nullptr) return -1;
    const double turn[3] = {angles->x, angles->y, angles->z};
    const tagSLm4x4s m = BuildStockRotationMatrix(turn);
    tagMinMax3 box{min->x, min->y, min->z, max->x, max->y, max->z};
    slRotate3DMinMaxD(&box, &m);
    *min = {box.xmin, box.ymin, box.zmin};
    *max = {box.xmax, box.ymax, box.zmax};
    return 0;
}

qxpos guiPreviewWorkCoord(const qxpos* point, const qxpos* angles) {
    const qxpos turnTo = angles != nullptr ? *angles : qxpos{0, 0, 0};
    const double* t = PreviewTableTransform(turnTo);
    if (point == nullptr) return {0, 0, 0};
    const bool diameter = GetNcMachineSettings().lathe == 1;
    double p[3] = {point->x, point->y, point->z};
    if (diameter) p[0] *= 0.5;
    double q[3];
    TransformPoint4(t, p, q);
    if (diameter) q[0] *= 2.0;
    return {q[0], q[1], q[2]};
}

long guiSetPreviewWorkCoordAxisRotate(long slot, long axis, const qxpos* angles) {
    const qxpos turnTo = angles != nullptr ? *angles : qxpos{0, 0, 0};
    const tagSLm4x4s table = RowMatrixOf(PreviewTableTransform(turnTo));
    PreviewScene* scene = SceneFor(slot, axis, kPreviewSceneMarks);
    if (scene != nullptr && scene->axes[axis] != nullptr) scene->axisMatrix[axis] = slM4x4Concate(table, WorkRows());
    return 0;
}

long guiSetPrevieAxisMcWorkTable(long slot, long axis) {
    PreviewScene* scene = SceneFor(slot, axis, kPreviewSceneMarks);
    if (scene == nullptr || scene->axes[axis] == nullptr) return -1;
    scene->axisMatrix[axis] = WorkRows();
    return 0;
}

std::vector<udefparam> guiConvertDoubleToUdefParamArray(const std::vector<double>& values) {
    constexpr double kTiny = 1e-10;
    std::vector<udefparam> points;
    for (size_t i = 0; i + 2 < values.size(); i += 3) {
        const double radius = std::fabs(values[i + 2]) <= kTiny ? 0.0 : values[i + 2];
        points.push_back({values[i], values[i + 1], radius, radius != 0.0});
    }
    return points;
}

long guiSetPreviewLine(const std::vector<double>& values) {
    return SetPreviewOutline(guiConvertDoubleToUdefParamArray(values));
}

long guiTermPreviewLine() {
    PreviewOutline().Clear();
    PreviewOutlineSelection() = {};
    return 0;
}
