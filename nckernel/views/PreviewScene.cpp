/*
 * Runs the preview windows that sit in view slots 6 to 8: it sets a new view up for a preview
 * kind, fits it to that kind's content, and stores, draws and picks the scenes of the general
 * kind. InitPreviewView comes first, because it ties the view to its slot and, for the general
 * kind, creates the scene; until then the item setters return -1. The setters fill the scene by
 * slot and index, UpdatePreviewBounds boxes it and fits the view, and DrawPreviewScene paints it.
 * A pick uses the same drawing with GL names switched on, and PickPreviewScene turns those names
 * back into a group and an index. The scenes live in one table shared by all these functions and
 * are freed by DestroyPreviewScene.
 */
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/HoleCycle.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"
#include "machmodel/machmodel.h"
#include "toolform/qxltoollib.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "toolform/toolstock.h"
#include "nckernel/workactions/StockErasePick.h"
#include "cutsolid/slbass.h"
#include "nckernel/guiapi/StlViewPreview.h"
#include "toolform/toolform.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleViews.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/MillToolPreview.h"
#include "nckernel/views/PickFacets.h"
#include "nckernel/views/PreviewHelpers.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Indexed by slot minus 6, so slot 7 uses entry 1. An entry is null until a view of the general
// kind is set up in its slot, and the table owns the scene and everything in it.
PreviewScene* g_scenes[kPreviewSlots] = {};

bool IsPreviewSlot(long slot) {
    return slot >= kFirstPreviewSlot && slot < kFirstPreviewSlot + kPreviewSlots;
}

bool IsItemIndex(long index) {
    return index >= 0 && index < kPreviewSceneItems;
}

bool IsMarkIndex(long index) {
    return index >= 0 && index < kPreviewSceneMarks;
}

// Does no range check of its own, so the slot must have passed IsPreviewSlot first. It returns a
// reference so that creating and destroying can replace the table entry itself.
PreviewScene*& SceneOf(long slot) {
    return g_scenes[slot - kFirstPreviewSlot];
}

// Here previewKind is the table index that InitPreviewView stored (slot minus 6), not one of the
// preview kind constants; those go into displayMode. A negative value marks a view that is no
// preview.
PreviewScene* SceneOfView(const QxViewCtx* view) {
    if (view == nullptr || view->previewKind < 0 || view->previewKind >= kPreviewSlots) return nullptr;
    return g_scenes[view->previewKind];
}

// Takes the pointer by reference and nulls it, so the scene's entry reads as empty afterwards and
// a second call does nothing. The facets and the matrix belong to the item and go with it.
void FreeFacetItem(PreviewFacetItem*& item) {
    if (item == nullptr) return;
    slDestroyFacets(item->facets);
    slDestroyM4x4(item->matrix);
    delete item;
    item = nullptr;
}

void FreeBoxItem(PreviewBoxItem*& item) {
    if (item == nullptr) return;
    slDestroyM4x4(item->matrix);
    delete item;
    item = nullptr;
}

// For the item types that own nothing beyond themselves: points, lines and arrows. Facet and box
// items need their own functions, since a plain delete would leak what they hold.
template <typename T>
void FreeItem(T*& item) {
    delete item;
    item = nullptr;
}

bool IsLatheMachine() {
    return GetNcMachineSettings().lathe != 0;
}

int32_t LathePlane() {
    return GetNcMachineSettings().machinePlane;
}

// The posture the general and work-editing previews start in.
int32_t ScenePosture() {
    // On a lathe, plane 10 gives posture 1 and every other plane 7; without a lathe it is 3,
    // whatever the plane.
    if (IsLatheMachine()) return LathePlane() == 10 ? 1 : 7;
    return 3;
}

// Looks at the plane alone, without asking whether the machine is a lathe: 13 and 17 give posture
// 7, the rest 1.
int32_t ToolPosture() {
    const int32_t plane = LathePlane();
    return plane == 13 || plane == 17 ? 7 : 1;
}

// Without build only the number is recorded and the projection stays as it was until something
// else builds it.
void SetPosture(QxViewCtx* view, int32_t posture, bool build) {
    view->posture = posture;
    if (build) BuildViewProjection(view);
}

// Widens `bounds` (started by the first box) by one placed box.
void Widen(tagMinMax3& bounds, bool& any, tagMinMax3 box, const tagSLm4x4s* matrix, qxpos offset) {
    // Matrix first, then offset. This has to match the order in which PlaceItem places the drawn
    // item, or the fitted box would not enclose what is seen.
    if (matrix != nullptr) slRotate3DMinMaxD(&box, matrix);
    slTranslate3DMinMaxD(&box, offset);
    // The first box is copied rather than merged, because the zeroed start value would otherwise
    // pull the origin into the result. For example, a first box from 10 to 20 and a second from 15
    // to 40 give 10 to 40, not 0 to 40.
    if (!any) {
        bounds = box;
        any = true;
        return;
    }
    bounds.xmin = std::min(bounds.xmin, box.xmin);
    bounds.ymin = std::min(bounds.ymin, box.ymin);
    bounds.zmin = std::min(bounds.zmin, box.zmin);
    bounds.xmax = std::max(bounds.xmax, box.xmax);
    bounds.ymax = std::max(bounds.ymax, box.ymax);
    bounds.zmax = std::max(bounds.zmax, box.zmax);
}

// Multiplies onto the current GL matrix, so callers wrap it in glPushMatrix and glPopMatrix. GL
// applies the last multiplied transform to the vertices first, so the item is turned about its own
// origin and then moved by the offset.
void PlaceItem(qxpos offset, tagSLm4x4s* matrix) {
    glTranslated(offset.x, offset.y, offset.z);
    // Row vectors with the translation in the fourth row are GL's column-major layout as stored.
    if (matrix != nullptr) glMultMatrixd(&matrix->m[0][0]);
}

} // namespace

PreviewScene* GetPreviewScene(long slot) {
    return IsPreviewSlot(slot) ? SceneOf(slot) : nullptr;
}

long InitPreviewView(QxViewCtx* view, long slot, int32_t kind) {
    if (view == nullptr) {
        SetMessageOrigin(kPreviewNoViewOrigin);
        return kPreviewSetupFailed;
    }
    if (!IsPreviewSlot(slot)) {
        SetMessageOrigin(kPreviewBadSlotOrigin);
        return kPreviewSetupFailed;
    }
    // This link is what later leads from the view back to its scene in SceneOfView, so it is set
    // before the kind is looked at.
    view->previewKind = static_cast<int32_t>(slot - kFirstPreviewSlot);
    view->displayMode = kind;
    switch (kind) {
    case kPreviewScene: {
        // A scene left over from an earlier preview in the slot is never shown again.
        DestroyPreviewScene(slot);
        // If the allocation fails, the slot stays without a scene and 0 is still returned; drawing
        // then does nothing and the setters answer -1.
        SceneOf(slot) = new (std::nothrow) PreviewScene;
        SetPosture(view, ScenePosture(), true);
        break;
    }
    case kPreviewMillTool:
    case kPreviewBite:
        SetPosture(view, ToolPosture(), true);
        break;
    case kPreviewHolder:
    case kPreviewHoleProcess:
    case kPreviewOutline:
    case kPreviewCycleChart:
        SetPosture(view, 1, true);
        break;
    case kPreviewGraph: {
        SetPosture(view, 0, true);
        // The picks of an earlier graph dialog are not this one's.
        LoadGraphState& graph = GetLoadGraphState();
        graph.selected = graph.firstPicked = graph.secondPicked = nullptr;
        graph.intervalTime = graph.intervalLength = 0;
        break;
    }
    case kPreviewStl:
        SetPosture(view, 3, true);
        FitPreviewToSTLModel(view);
        BeginSTLViewPreview();
        break;
    case kPreviewAttachment: {
        SetPosture(view, 3, true);
        // One attachment serves the index-head preview; a second such preview starts it afresh.
        tagAttachment*& attachment = IndexHeadPreviewAttachment();
        attachment = qxlDestroyAttachment(attachment);
        attachment = qxlCreateAttachment();
        // Parameters are cleared only together with a new attachment; if none could be created
        // they keep their earlier values.
        if (attachment != nullptr) std::fill_n(IndexHeadPreviewParams(), kIndexHeadPreviewParams, 0.0);
        break;
    }
    case kPreviewWorkEdit:
    case kPreviewWorkErase:
        SetPosture(view, ScenePosture(), true);
        break;
    default:
        // Kinds without a case of their own only get a starting posture here; their projection is
        // not built yet.
        SetPosture(view, 3, false);
        break;
    }
    return 0;
}

// A setPosture of 0 keeps the posture the view has now, and any other value goes back to the
// kind's own one; the cycle chart ignores it. The result is 0 even when there is no view, or when
// a kind has nothing to fit and the view is left alone, so 0 does not prove that a fit took place.
long FitPreview(long slot, long subMode, int32_t kind, long setPosture) {
    if (!IsPreviewSlot(slot)) return -1;
    QxViewCtx* view = GetKernelView(static_cast<int>(slot));
    if (view == nullptr) return 0;
    constexpr double kTiny = 1e-10;
    // The kind's box goes into the shared display box only while the view is built.
    const auto fitTo = [&](const qxpos& lo, const qxpos& hi, int32_t posture) {
        const double box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        ViewFitBoxScope fit(box);
        // The projection has to be built before the scope object ends with this function, because
        // the box is in place only that long.
        SetPosture(view, setPosture != 0 ? posture : view->posture, true);
    };
    // True only if both ends lie at zero, which is how an empty extent arrives. A range from 5 to
    // 5 does not count as flat here.
    const auto flat = [kTiny](double a, double b) { return std::fabs(a) < kTiny && std::fabs(b) < kTiny; };
    switch (kind) {
    case kPreviewScene:
        UpdatePreviewBounds(view, slot);
        break;
    case kPreviewMillTool: {
        qxpos lo{}, hi{};
        if (GetMillToolPreviewBounds(subMode, &lo, &hi) != 0) break;
        // An empty extent is widened to 0 to 1 so that the projection does not get a box without
        // width; y is left as it comes.
        if (flat(lo.x, hi.x)) hi.x = 1;
        if (flat(lo.z, hi.z)) hi.z = 1;
        fitTo(lo, hi, LathePlane() == 13 || LathePlane() == 17 ? 7 : 1);
        break;
    }
    case kPreviewBite: {
        qxpos lo{}, hi{};
        if (GetBitePreviewBounds(subMode, &lo, &hi) != 0) break;
        if (flat(lo.x, hi.x)) hi.x = 1;
        if (flat(lo.z, hi.z)) hi.z = 1;
        const tagToolList* tool = PreviewBiteTool();
        const int32_t negative = tool != nullptr && tool->angle < 0 ? 1 : 0;
        const bool sideOn = subMode == 2 || subMode == 3;
        const bool crossPlane = LathePlane() == 13 || LathePlane() == 17;
        // The side-on sub-modes 2 and 3 use a pair of postures, the second of the pair for a tool
        // with a negative angle. Plane 13, sub-mode 3 and angle -5 give 12 + 1 = 13; plane 10,
        // sub-mode 2 and angle 5 give 10. The other sub-modes use 7 or 1, as ToolPosture does.
        fitTo(lo, hi, crossPlane ? (sideOn ? 12 + negative : 7) : (sideOn ? 10 + negative : 1));
        break;
    }
    case kPreviewHolder: {
        qxpos lo{}, hi{};
        DrawHolderPreview(&lo, &hi);
        if (flat(lo.x, hi.x)) {
            // Without a holder x and z both come back as 0, so the view then shows x from -100 to
            // 100 and z from 0 to 100.
            lo.x = -100;
            hi.x = 100;
        }
        if (flat(lo.z, hi.z)) {
            lo.z = 0;
            hi.z = 100;
        }
        fitTo(lo, hi, 1);
        break;
    }
    case kPreviewHoleProcess: {
        // Without a shown hole the view keeps a unit box.
        qxpos lo{-1, -1, -1}, hi{1, 1, 1};
        DrawHoleProcessView(nullptr, &lo, &hi, nullptr, nullptr);
        fitTo(lo, hi, 1);
        break;
    }
    case kPreviewGraph:
        FitGraphView(view, setPosture != 0);
        break;
    case kPreviewStl:
        FitPreviewToSTLModel(view);
        break;
    case kPreviewAttachment:
        FitAttachmentPreview(view);
        break;
    case kPreviewWorkEdit:
    case kPreviewWorkErase: {
        const QXLstock* stock = GetStockSlot(CurrentEditStock());
        if (stock == nullptr || stock->bass == nullptr) {
            // No stock body: the shared box as it stands.
            SetPosture(view, setPosture != 0 ? ScenePosture() : view->posture, true);
            break;
        }
        SLbass* body = stock->bass;
        const qxpos o = slGetBodyOriginInWorld(body);
        tagMinMax3 b{body->MinInBody.x + o.x, body->MinInBody.y + o.y, body->MinInBody.z + o.z,
                     body->MaxInBody.x + o.x, body->MaxInBody.y + o.y, body->MaxInBody.z + o.z};
        slRotate3DMinMaxD(&b, &body->mRot);
        // Comparing with 0 keeps the origin in view: a body from 10 to 60 in x is fitted as 0 to
        // 60, one from -50 to -10 as -50 to 0.
        fitTo({std::min(b.xmin, 0.0), std::min(b.ymin, 0.0), std::min(b.zmin, 0.0)},
              {std::max(b.xmax, 0.0), std::max(b.ymax, 0.0), std::max(b.zmax, 0.0)}, ScenePosture());
        break;
    }
    case kPreviewOutline: {
        qxpos lo{}, hi{};
        GetPreviewOutlineBounds(&lo, &hi);
        fitTo(lo, hi, 1);
        break;
    }
    case kPreviewCycleChart: {
        const CHoleCycleMove* cycle = KernelHoleCycle();
        // Without a cycle the view is left as it is and the call still returns 0.
        if (cycle == nullptr) break;
        qxpos lo{}, hi{};
        GetCycleChartBounds(*cycle, &lo, &hi);
        // The chart is always seen from the front.
        const double box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        ViewFitBoxScope fit(box);
        SetPosture(view, 1, true);
        break;
    }
    default:
        break; // the other kinds' fits come with their drawing
    }
    return 0;
}

long DestroyPreviewScene(long slot) {
    if (!IsPreviewSlot(slot)) return -1;
    PreviewScene*& scene = SceneOf(slot);
    if (scene == nullptr) return 0;
    // The scene holds plain pointers and has no destructor that frees them, so every array has to
    // be emptied before the scene itself is deleted. A new kind of item needs its loop here as
    // well.
    for (PreviewFacetItem*& item : scene->facets)
        FreeFacetItem(item);
    for (SLglaxis*& axis : scene->axes)
        axis = slDestroyGLAxis(axis);
    for (PreviewBoxItem*& item : scene->boxes)
        FreeBoxItem(item);
    for (PreviewPointItem*& item : scene->points)
        FreeItem(item);
    for (PreviewLineItem*& item : scene->lines)
        FreeItem(item);
    for (PreviewArrowItem*& item : scene->arrows)
        FreeItem(item);
    delete scene;
    scene = nullptr;
    return 0;
}

// Only facet sets and boxes can start the bounds. Axis origins merely widen them, and points,
// lines, arrows and the machine-model component do not count at all, so a scene made of those
// alone gets the default cube from -100 to 100.
long ComputePreviewSceneBounds(PreviewScene* scene) {
    if (scene == nullptr) return -1;
    tagMinMax3 bounds{};
    bool any = false;
    for (const PreviewFacetItem* item : scene->facets) {
        if (item == nullptr || item->facets == nullptr) continue;
        qxpos lo, hi;
        const long rc = slGetMinMaxFacets(&lo, &hi, item->facets);
        // An error leaves before the bounds are stored, so the scene keeps its previous ones.
        if (rc != 0) return rc;
        Widen(bounds, any, {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}, item->matrix, item->offset);
    }
    for (const PreviewBoxItem* item : scene->boxes) {
        if (item == nullptr) continue;
        const tagMinMax3 box{item->min.x, item->min.y, item->min.z, item->max.x, item->max.y, item->max.z};
        Widen(bounds, any, box, item->matrix, item->offset);
    }
    if (any) {
        // The origin always lies inside, and so does every axis marker.
        bounds.xmin = std::min(bounds.xmin, 0.0);
        bounds.ymin = std::min(bounds.ymin, 0.0);
        bounds.zmin = std::min(bounds.zmin, 0.0);
        bounds.xmax = std::max(bounds.xmax, 0.0);
        bounds.ymax = std::max(bounds.ymax, 0.0);
        bounds.zmax = std::max(bounds.zmax, 0.0);
        for (int i = 0; i < kPreviewSceneMarks; ++i) {
            if (scene->axes[i] == nullptr) continue;
            const qxpos o = scene->axisOrigin[i];
            Widen(bounds, any, {o.x, o.y, o.z, o.x, o.y, o.z}, nullptr, {0, 0, 0});
        }
    }
    constexpr double kTiny = 1e-10;
    // Flat means thin in all three directions at once. A sheet of 100 by 100 by 0 keeps its own
    // bounds; only a box shrunk to a point is replaced by the default cube.
    const bool flat = bounds.xmax - bounds.xmin < kTiny && bounds.ymax - bounds.ymin < kTiny &&
                      bounds.zmax - bounds.zmin < kTiny;
    if (!any || flat) bounds = {-100, -100, -100, 100, 100, 100};
    scene->bounds = bounds;
    return 0;
}

long UpdatePreviewBounds(QxViewCtx* view, long slot) {
    if (view == nullptr) return -1;
    PreviewScene* scene = GetPreviewScene(slot);
    // A slot without a scene ends here with -1, which also guards the use of the scene below.
    const long rc = ComputePreviewSceneBounds(scene);
    if (rc != 0) return rc;
    const tagMinMax3& b = scene->bounds;
    const double box[6] = {b.xmin, b.ymin, b.zmin, b.xmax, b.ymax, b.zmax};
    // Must stay alive across FitViewToScene, which runs with this box in place of the shared one.
    ViewFitBoxScope fit(box);
    FitViewToScene(view);
    return 0;
}

// In a pick the facets, component, boxes and lines each work with two names: the lower one is the
// group (1 facets, 3 component, 2 boxes, 4 lines), the upper one the item's index.
// PickPreviewScene reads them back in that order, so the numbers must agree with
// PreviewPickResult.
void DrawPreviewScene(QxViewCtx* view, long drawFlags) {
    PreviewScene* scene = SceneOfView(view);
    if (scene == nullptr) return;
    const bool pick = (static_cast<uint32_t>(drawFlags) & kDrawPickBits) != 0;
    // Item matrices may scale, which would change the length of the normals and with it the
    // lighting; GL brings them back to unit length.
    glEnable(GL_NORMALIZE);

    if (pick) {
        // glLoadName replaces the top name and is an error on an empty stack, so the pick pass
        // must already have put one name there. The pushed second name is a placeholder that each
        // item overwrites with its index.
        glLoadName(1);
        glPushName(1);
    }
    for (int i = 0; i < kPreviewSceneItems; ++i) {
        PreviewFacetItem* item = scene->facets[i];
        if (item == nullptr || item->facets == nullptr) continue;
        glPushMatrix();
        PlaceItem(item->offset, item->matrix);
        // A local copy, so that the keep-colour flag added below does not stick to the item.
        long attribute = item->attribute;
        // Red doubles as the switch: the default of -1 leaves the facets their own colours, while
        // 0 or more applies all three values. Pure black therefore counts as a set colour.
        if (item->colour[0] >= 0.0f) {
            slRender((attribute & 1) ? 1 : 2);
            slSetColorRGB(item->colour[0], item->colour[1], item->colour[2]);
            attribute |= kSLshowKeepColour;
        }
        if (pick) glLoadName(static_cast<GLuint>(i));
        slShowFacets(item->facets, attribute);
        glPopMatrix();
    }

    if (pick) {
        // Pop drops the last index, load exchanges the group and push opens a new index level.
        // Leaving out the pop would make the stack one name deeper, and the hits would no longer
        // read as group and index.
        glPopName();
        glLoadName(3);
        glPushName(3);
    }
    const KernelMachineModel& model = GetKernelMachineModel();
    if (model.slot >= 0 && scene->component > 0)
        vmlDrawLocalComponent(model.slot, scene->component, view->slView, 1, &scene->componentPosition,
                              scene->componentFlag ? 1 : 0);

    if (pick) {
        glPopName();
        glLoadName(2);
        glPushName(2);
    }
    for (int i = 0; i < kPreviewSceneItems; ++i) {
        PreviewBoxItem* item = scene->boxes[i];
        if (item == nullptr) continue;
        glPushMatrix();
        PlaceItem(item->offset, item->matrix);
        if (pick) glLoadName(static_cast<GLuint>(i));
        slShowAABB(&item->min, &item->max, item->highlight ? 3 : 0, kSLshowWire, nullptr);
        glPopMatrix();
    }
    if (pick) glPopName();

    SetLineRenderState();

    if (pick) {
        glLoadName(4);
        glPushName(4);
    }
    for (int i = 0; i < kPreviewSceneMarks; ++i) {
        const PreviewLineItem* item = scene->lines[i];
        if (item == nullptr) continue;
        if (pick) glLoadName(static_cast<GLuint>(i));
        slSetColorRGB(item->colour[0], item->colour[1], item->colour[2]);
        glBegin(GL_LINES);
        glVertex3d(item->start.x, item->start.y, item->start.z);
        glVertex3d(item->end.x, item->end.y, item->end.z);
        glEnd();
    }
    if (pick) glPopName();

    for (int i = 0; i < kPreviewSceneMarks; ++i) {
        SLglaxis* axis = scene->axes[i];
        if (axis == nullptr) continue;
        if (pick) glLoadName(static_cast<GLuint>(i));
        glPushMatrix();
        // Matrix and origin are handed to the marker on every drawing, so a change in the scene's
        // arrays shows the next time without the marker being rebuilt.
        slSetMatrixGLAxis(axis, &scene->axisMatrix[i]);
        slSetPosWorldGLAxis(axis, view->slView, scene->axisOrigin[i]);
        slInit2DGL();
        slShowGLAxis(axis, view->slView);
        slTerm2DGL();
        glPopMatrix();
    }

    glPointSize(4.0f);
    for (int i = 0; i < kPreviewSceneItems; ++i) {
        PreviewPointItem* item = scene->points[i];
        if (item == nullptr) continue;
        // The screen position is taken before the switch to 2D drawing, while the transforms of
        // the scene are still in force.
        tagSLintpos at = slGetGLScreenPoint2i(item->position);
        tagSLintpos above{0, 5};
        if (pick) glLoadName(static_cast<GLuint>(i));
        slSetColorRGB(item->colour[0], item->colour[1], item->colour[2]);
        slInit2DGL();
        slDrawPointStringGL(item->label, view->slView, &at, &above);
        slTerm2DGL();
    }

    for (const PreviewArrowItem* item : scene->arrows) {
        if (item == nullptr) continue;
        slSetColorRGB(item->colour[0], item->colour[1], item->colour[2]);
        slDrawArrowGL(item->position, item->direction, item->length, item->lineWidth);
    }
}

long PickPreviewScene(QxViewCtx* view) {
    if (view == nullptr || view->previewKind < 0) return -1;
    PreviewScene* scene = SceneOfView(view);
    if (scene == nullptr) {
        // The pre-pick put GL into selection: end it, or the view draws nothing from here on.
        EndViewPick(view, nullptr);
        return 0;
    }
    std::vector<PickHit> hits;
    const long result = EndViewPick(view, &hits);
    // Only a result of 1 goes on; the fallback further down reads the first hit, so 1 has to mean
    // that there is at least one.
    if (result != 1) return result;
    const auto groupOf = [](const PickHit& h) { return h.count > 0 ? static_cast<int32_t>(h.names[0]) : 0; };
    const auto indexOf = [](const PickHit& h) { return h.count > 1 ? static_cast<int32_t>(h.names[1]) : 0; };
    for (const PickHit& hit : hits) {
        // The walk ends at the first hit of another group. Facet hits listed after a box or a line
        // are not tried, and the fallback below reports the first hit of the list.
        if (groupOf(hit) != 1) break;
        const int32_t index = indexOf(hit);
        if (!IsItemIndex(index)) continue;
        PreviewFacetItem* item = scene->facets[index];
        if (item == nullptr || item->facets == nullptr) continue;
        qxpos point{}, normal{};
        // The GL names tell which item was hit but not where on it, so the point and normal are
        // worked out on the facets, using the item's own offset and matrix. If that finds nothing,
        // the next hit gets its turn.
        if (PickPointOnFacets(item->facets, item->offset, item->matrix, view->pickPoint, &point, &normal, 0) > 0) {
            scene->pick = {1, index, point, normal};
            return result;
        }
    }
    // Nothing met on the facets: the surface under the pointer, as drawn without names.
    const PickHit& first = hits.front();
    DrawPreviewScene(view, 0);
    // Names 2 and 5, for instance, are stored as box 5. The normal stays zero on this path, since
    // no facet was met that could supply one.
    scene->pick = {groupOf(first), indexOf(first), UnprojectWindowPoint(view->pickPoint[0], view->pickPoint[1]), {0, 0, 0}};
    return result;
}

long CreatePreviewAxis(long slot, long index) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || !IsMarkIndex(index)) return -1;
    SLglaxis*& axis = scene->axes[index];
    if (axis != nullptr) {
        axis = slDestroyGLAxis(axis);
        // A pointer that comes back non-null means the old marker was not released; it stays in
        // place and the call fails rather than overwrite it.
        if (axis != nullptr) return -1;
    }
    axis = slCreateGLAxis();
    if (axis == nullptr) return -1;
    // Origin and matrix lie in the scene, not in the marker, so without this reset a new marker
    // would take over the placement of the one before it.
    scene->axisOrigin[index] = {0, 0, 0};
    slM4x4pReset(&scene->axisMatrix[index]);
    slSetSizeGLAxis(axis, 125);
    return 0;
}

long DestroyPreviewFacet(long slot, long index) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || !IsItemIndex(index)) return -1;
    FreeFacetItem(scene->facets[index]);
    return 0;
}

// Null facets leave the present item untouched; DestroyPreviewFacet is the way to remove it.
// Otherwise the old item is freed first, so the facets passed in must not be the set it already
// holds. The new item starts with default offset, matrix, colour and attribute, so these have to
// be set again after this call.
long SetPreviewFacet(long slot, long index, tagfacets* facets) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || !IsItemIndex(index)) return -1;
    if (facets == nullptr) return 0;
    PreviewFacetItem*& item = scene->facets[index];
    FreeFacetItem(item);
    item = new (std::nothrow) PreviewFacetItem;
    if (item == nullptr) return -1;
    const long rc = slSetMinMaxFacets(facets);
    if (rc != 0) return rc; // the facets stay the caller's; the empty item draws nothing
    item->facets = facets;
    return 0;
}

// Expects 0 to 255 for each part, and 128 becomes about 0.502. A negative red turns the override
// off again, since drawing tests red for that. Without facets in the item nothing is stored and
// the result is still 0, so the facets have to be set first.
long SetPreviewFacetColor(long slot, long index, long red, long green, long blue) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || !IsItemIndex(index)) return -1;
    PreviewFacetItem* item = scene->facets[index];
    if (item == nullptr || item->facets == nullptr) return 0;
    item->colour[0] = static_cast<float>(red) / 255.0f;
    item->colour[1] = static_cast<float>(green) / 255.0f;
    item->colour[2] = static_cast<float>(blue) / 255.0f;
    return 0;
}

long SetPreviewBox(long slot, long index, const qxpos* min, const qxpos* max) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || !IsItemIndex(index)) return -1;
    PreviewBoxItem*& item = scene->boxes[index];
    FreeBoxItem(item);
    // The old box is already gone at this point, so a missing corner is the way to remove a box,
    // unlike the facet and point setters, where null changes nothing.
    if (min == nullptr || max == nullptr) return 0;
    item = new (std::nothrow) PreviewBoxItem;
    if (item == nullptr) return -1;
    item->min = *min;
    item->max = *max;
    return 0;
}

// An existing point is reused, not replaced: its colour stays, and with a null label its old text
// stays too.
long SetPreviewPoint(long slot, long index, const qxpos* position, const wchar_t* label) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr || !IsItemIndex(index)) return -1;
    if (position == nullptr) return 0;
    PreviewPointItem*& item = scene->points[index];
    if (item == nullptr) item = new (std::nothrow) PreviewPointItem;
    if (item == nullptr) return -1;
    item->position = *position;
    if (label != nullptr) {
        // One less than the label array, leaving room for the end mark. A longer text is cut, so
        // "HOLE-123" is kept as "HOLE-12".
        constexpr int kLabelChars = 7;
        int n = 0;
        while (n < kLabelChars && label[n] != L'\0') {
            item->label[n] = label[n];
            ++n;
        }
        item->label[n] = L'\0';
    }
    return 0;
}

// A negative index removes all the arrows. An index past the last one removes nothing and still
// returns 0; only a missing scene gives -1.
long RemovePreviewArrow(long slot, long index) {
    PreviewScene* scene = GetPreviewScene(slot);
    if (scene == nullptr) return -1;
    if (index < 0) {
        for (PreviewArrowItem*& item : scene->arrows)
            FreeItem(item);
    } else if (IsMarkIndex(index)) {
        FreeItem(scene->arrows[index]);
    }
    return 0;
}

