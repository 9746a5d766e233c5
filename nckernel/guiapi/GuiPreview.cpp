#include "nckernel/GuiPreview.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewContext.h"
#include "toolform/qxltoollib.h"

#include <new>

namespace {

constexpr long kPreviewCreationFailed = -9996;
constexpr long kNoWindowOrigin = 0x10000a7;
constexpr long kNoFreeSlotOrigin = 0x20000a7;
constexpr long kCreationFailedOrigin = 0x30000a7;
constexpr long kSetupFailedOrigin = 0x40000a7;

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
    int slot = kFirstPreviewSlot;
    while (slot < kKernelViewSlots && table.slots[slot] != nullptr)
        ++slot;
    if (slot == kKernelViewSlots) {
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

long guiTermPreview(long slot, long /*kind*/) {
    if (slot < 0 || slot >= kKernelViewSlots) return -1;
    // The scene goes with its preview whatever kind the caller names, so none outlives its window.
    if (slot >= kFirstPreviewSlot) DestroyPreviewScene(slot);
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelViewTable& table = GetKernelViewTable();
    const QxViewCtx* view = table.slots[slot];
    if (slot >= kFirstPreviewSlot && view != nullptr && view->displayMode == kPreviewAttachment)
        IndexHeadPreviewAttachment() = qxlDestroyAttachment(IndexHeadPreviewAttachment());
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
