// Hooks 4 and 7: the dexel stock of a slot drawn into a main view on every repaint. The view's stock
// display (its dexel view) follows the kernel camera and window size; the stock is rendered in software
// and composited with per-pixel depth, so the tool and the machine hide and are hidden by it.
#include "nckernel/guiapi/StockSlots.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlotCompare.h"
#include "nckernel/guiapi/StockSlotRvlPick.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/WorkJigPick.h"
#include "toolform/toolstock.h"

namespace {

constexpr int32_t kShadedStock = 0x100;
constexpr int32_t kLineDisplay = 0x1;
// The name the view pick starts its name stack with.
constexpr GLuint kNoPickName = 0xFFFFFFFFu;
constexpr long kRunRedraw = 0x40000000;
// Start-up field: a work file may be a design model.
constexpr int kFieldWorkDesign = 58;

// What the images of a view's stock display were last drawn with: an incremental redraw is only
// sound over images of the same camera and size.
struct DrawnState {
    double modelview[16] = {};
    double projection[16] = {};
    int32_t width = -1, height = -1;
    long slots = -1;
    // The comparison flags the images were drawn with: other colours need a whole redraw.
    long compare = 0;
};
std::unordered_map<const QxViewCtx*, DrawnState> g_drawn;

long FilledSlots() {
    long filled = 0;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (GetStockSlot(slot) != nullptr) ++filled;
    return filled;
}

// The view's stock display takes the kernel camera's angles and order, the window size and the
// background and dump folder of the view's GL view; its images are rebuilt when the size or the stock
// count changes.
// Returns false when it cannot be made.
bool PrepareDexelView(QxViewCtx* view, bool& fresh) {
    if (view->dexelView == nullptr) {
        view->dexelView = slCreateView();
        if (view->dexelView == nullptr) return false;
    }
    SLview* d = view->dexelView;
    for (int i = 0; i < 3; ++i)
        d->angle[i] = view->angle[i];
    d->rotationOrder = view->rotationOrder;
    if (view->slView != nullptr) {
        std::memcpy(d->clearColour, view->slView->clearColour, sizeof d->clearColour);
        // The dump folder is set on the view's GL view; the stock display is what dumps.
        std::memcpy(d->dumpFolder, view->slView->dumpFolder, sizeof d->dumpFolder);
    }
    DrawnState& state = g_drawn[view];
    const long slots = FilledSlots();
    fresh = false;
    if (d->width != view->windowWidth || d->height != view->windowHeight || state.slots != slots ||
        d->stockBuf[0] == nullptr) {
        d->width = view->windowWidth;
        d->height = view->windowHeight;
        if (slBuildBassViewBuf(d, slots) != 0) return false;
        state.slots = slots;
        fresh = true;
    }
    double mv[16] = {}, pr[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    if (std::memcmp(mv, state.modelview, sizeof mv) != 0 || std::memcmp(pr, state.projection, sizeof pr) != 0 ||
        state.width != d->width || state.height != d->height) {
        fresh = true;
        std::memcpy(state.modelview, mv, sizeof mv);
        std::memcpy(state.projection, pr, sizeof pr);
        state.width = d->width;
        state.height = d->height;
    }
    return true;
}

// A pick renders the column under the pick point with the matrices of the ordinary drawing, which the
// selection pass has replaced: they are rebuilt from the camera and saved in the stock display.
void SavePickState(QxViewCtx* view) {
    SLview* d = view->dexelView;
    d->pickPoint[0] = view->pickPoint[0];
    d->pickPoint[1] = view->windowHeight - view->pickPoint[1];
    glGetDoublev(GL_MODELVIEW_MATRIX, d->savedModelView);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    SetViewProjection(view, 0x1);
    glGetDoublev(GL_PROJECTION_MATRIX, d->savedProjection);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    d->savedViewport[0] = 0;
    d->savedViewport[1] = 0;
    d->savedViewport[2] = view->windowWidth;
    d->savedViewport[3] = view->windowHeight;
}

} // namespace

long DrawDexelStock(long slot, void* context, long flags) {
    auto* view = static_cast<QxViewCtx*>(context);
    QXLstock* stock = GetStockSlot(slot);
    if (view == nullptr || stock == nullptr || stock->bass == nullptr) return 0;
    // Without a current GL context there is nothing to draw into (a view made without a window).
    if (glGetString(GL_VERSION) == nullptr) return 0;
    const bool pick = (static_cast<uint32_t>(flags) & kDrawPickBits) != 0;
    bool fresh = false;
    if (!PrepareDexelView(view, fresh)) return 0;
    SLview* d = view->dexelView;
    long drawFlags = kBassDrawPlain;
    if (pick)
        drawFlags = kBassDrawPick | 0x1;
    else if ((flags & kRunRedraw) != 0 && d->stockDrawMode == 1 && !fresh)
        drawFlags = kBassDrawIncremental | 0x8;
    // A fine view lets the stock display choose cell mode where cells are larger than pixels; the run
    // redraw keeps column mode, whose incremental images it updates.
    if ((flags & kRunRedraw) == 0 && view->fineDisplay != 0) drawFlags |= kBassDrawChooseMode;
    const bool compared = IsModelCompSlot(slot);
    const ModelCompSettings& s = GetModelCompSettings();
    const bool designShown = compared && (s.drawShow & kModelCompShowDesign) != 0;
    const bool bandsShown = compared && ShowsModelComp(d);
    BassMdlcmpView buffer{};
    const long bands = bandsShown && !pick ? FillModelCompView(buffer) : 0;
    if (!pick && g_drawn[view].compare != bands) {
        g_drawn[view].compare = bands;
        if ((drawFlags & kBassDrawIncremental) != 0) drawFlags = kBassDrawPlain;
    }
    SetSolidRenderState(view);
    slGlLight();
    if (designShown) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Queued subtractions finish before the stock is read.
    slBassThreadPoolWait();
    if (pick) SavePickState(view);
    long drawn = 0;
    if (bandsShown && pick) {
        // The design's surface under the pick point gives the thickness pick its direction.
        slShowBass_OLD(drawFlags, s.compStock->bass, d, slot, nullptr);
        drawn = slShowBass_OLD(drawFlags, stock->bass, d, slot, nullptr);
    } else if (bandsShown) {
        drawn = slShowBass_OLD(drawFlags | bands, stock->bass, d, slot, &buffer);
    } else {
        drawn = slShowBass_OLD(drawFlags, stock->bass, d, slot, nullptr);
    }
    if (pick) std::memset(d->savedViewport, 0, sizeof d->savedViewport);
    // A failed draw leaves the images partly rendered: the next run frame must redraw them whole.
    if (drawn != 0) g_drawn[view].width = -1;
    if (designShown) {
        if (s.designKind == 3 && s.designStock != nullptr && s.designStock->bass != nullptr) {
            if (GetParamFields().flags[kFieldWorkDesign] != 0 && !pick) {
                slShowBass_OLD(kBassDrawPlain | kBassDrawAlpha, s.designStock->bass, d, slot, nullptr);
                // The design took the slot's images: the next run frame draws the stock whole.
                g_drawn[view].width = -1;
            }
        } else if (!pick) {
            DrawModelCompDesign();
        }
        glDisable(GL_BLEND);
    }
    SetLineRenderState();
    if (compared && !pick && (s.drawShow & kModelCompShowAreas) != 0) DrawModelCompAreaMap();
    if (designShown && !pick) DrawBoxOutline(s, 1.0f);
    return 0;
}

long DrawRvlSection(long slot, void* context, long flags) {
    auto* view = static_cast<QxViewCtx*>(context);
    QXLstock* stock = GetStockSlot(slot);
    if (view == nullptr || stock == nullptr || stock->rvl == nullptr || stock->rvl->forms == nullptr) return 0;
    if ((static_cast<uint32_t>(flags) & kDrawPickBits) != 0) return 0;
    glPushMatrix();
    glTranslated(stock->settingPos.x, stock->settingPos.y, stock->settingPos.z);
    slShowRvlSection(9, stock->rvl);
    glPopMatrix();
    return 0;
}

long DrawStockSlot(long slot, void* context, long flags) {
    const auto* view = static_cast<const QxViewCtx*>(context);
    if (view == nullptr) return -1;
    if (GetStockSlot(slot) == nullptr) return 0;
    if (view->rvlStockDisplay == 0) return DrawDexelStock(slot, context, flags);
    return DrawRvlSection(slot, context, flags);
}

long DrawStockContour(long slot, void* context, long flags) {
    if (context == nullptr) return -1;
    const auto* view = static_cast<const QxViewCtx*>(context);
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr) return 0;
    const bool pick = (static_cast<uint32_t>(flags) & kDrawPickBits) != 0;
    if (view->rvlStockDisplay == 0) {
        tagSolid* solid = GetWorkSolid(slot);
        // Without a work solid the work keeps its own outline drawing.
        if (solid == nullptr) return 1;
        // On a lathe (diameter programming) the solid is drawn whole; elsewhere its back faces culled.
        slShowSolid(solid, GetCoordinateState().DiameterProgramming == 1 ? 2 : 34);
        return 0;
    }
    if (stock->rvl == nullptr) return 0;
    // The slot takes the place of the pick's placeholder name, so that a hit names the slot, the
    // element and its side, in that order; the placeholder goes back for what is drawn after.
    if (pick) glLoadName(static_cast<GLuint>(slot + 1));
    glPushMatrix();
    glTranslated(stock->settingPos.x, stock->settingPos.y, stock->settingPos.z);
    slShowRvlContour(pick ? 0x10000002 : 2, stock->rvl);
    glPopMatrix();
    if (pick) glLoadName(kNoPickName);
    return 0;
}

long DrawStockRunFrame(long slot, void* context, long flags) {
    const auto* view = static_cast<const QxViewCtx*>(context);
    if (view == nullptr) return -1;
    if (GetStockSlot(slot) == nullptr || (view->displayMode & kShadedStock) == 0) return 0;
    if (GetNcInterpreterState().turnMill) return DrawDexelStock(slot, context, flags);
    return DrawStockSlot(slot, context, flags);
}

namespace {

constexpr int32_t kMeasureThickness = 2;
constexpr int32_t kThicknessAlongNormal = 0x200000;
constexpr int32_t kThicknessAgainstNormal = 0x400000;

struct ThicknessPick {
    int32_t kind = kPickStock2;
    qxpos far{};
    double thickness = 0.0;
};

// The design's thickness from a point picked on the compared stock: how far the stock's surface lies
// from the design's. The ray runs along the picked normal when the design's surface under the pick
// lies in front of the stock's (a gouge), else against it. A thickness below the comparison's
// smallest tolerance gives no direction.
ThicknessPick PickDesignThickness(const qxpos& point, const qxpos& normal) {
    SLbass* design = GetModelCompSettings().compStock->bass;
    ThicknessPick t;
    qxpos direction{-normal.x, -normal.y, -normal.z};
    int32_t kind = kThicknessAgainstNormal;
    qxpos designPoint{}, designNormal{};
    if (design->pExt != nullptr && design->pExt->bPickHit != 0 &&
        slBassPickGetCoord(design, &designPoint, &designNormal) == 0) {
        const qxpos d{designPoint.x - point.x, designPoint.y - point.y, designPoint.z - point.z};
        const double dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const double nl = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        const double cosine = dl > 0 && nl > 0 ? (d.x * normal.x + d.y * normal.y + d.z * normal.z) / (dl * nl) : 0.0;
        if (cosine > 1e-10) {
            direction = normal;
            kind = kThicknessAlongNormal;
        }
    }
    // Along the normal the point lies in the design and the ray runs to where it leaves it; against
    // the normal the design lies behind the point and the ray runs to where it enters it.
    const int mode = kind == kThicknessAlongNormal ? 0 : 1;
    t.far = point;
    if (qxpos far{}; slCalcThicknessBass(design, point, direction, &far, mode) == 0) {
        t.far = far;
        const qxpos d{far.x - point.x, far.y - point.y, far.z - point.z};
        t.thickness = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    double tolerance = 0.0;
    GetMinModelCompTolerance(&tolerance);
    t.kind = tolerance > t.thickness ? kPickStock2 : kind | kPickStock2;
    return t;
}

bool PickableSlot(const QxViewCtx* view, long slot) {
    return view->shownWork == -1 || view->shownWork == slot;
}

// The names of the contour pick: slot + 1, the element number, then 0 for the element itself and 1
// for its mirror image about the turning axis.
int PickRvlContour(QxViewCtx* view) {
    std::vector<PickHit> hits;
    const long ended = EndViewPick(view, &hits);
    if (ended != 1) return static_cast<int>(ended);
    // Outlines drawn over the contour without names (jigs, chucks) must not hide it: the nearest hit
    // that names a slot is taken.
    for (const PickHit& hit : hits) {
        if (hit.count < 1 || hit.names[0] == kNoPickName || hit.names[0] == 0) continue;
        const long slot = static_cast<long>(hit.names[0]) - 1;
        const long element = hit.count > 1 ? static_cast<long>(hit.names[1]) : 0;
        const bool itself = (hit.count > 2 ? hit.names[2] : 0) == 0;
        QXLstock* stock = GetStockSlot(slot);
        if (stock == nullptr || stock->rvl == nullptr) return -1;
        return static_cast<int>(
            AddRvlFormPickCandidate(view, stock->rvl, slot, element, itself ? 1 : 0, stock->settingPos));
    }
    return -1;
}

} // namespace

int BeginWorkLayerPick(QxViewCtx* view) {
    if (view == nullptr) return 0;
    // The contour of the revolved forms is picked by name; any other outline is not picked.
    if ((view->displayMode & kShadedStock) == 0 && (view->displayMode & kLineDisplay) != 0) {
        if (view->rvlStockDisplay != 1) return 1;
        BeginViewPick(view);
        return 0;
    }
    // A stock the pass does not draw (another work shown, no GL) must not answer with an old hit.
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (QXLstock* stock = GetStockSlot(slot); stock && stock->bass && stock->bass->pExt)
            stock->bass->pExt->bPickHit = 0;
    if (const QXLstock* design = GetModelCompSettings().compStock; design && design->bass && design->bass->pExt)
        design->bass->pExt->bPickHit = 0;
    return BeginWorkJigPick(view);
}

int EndWorkLayerPick(QxViewCtx* view) {
    if (view == nullptr) return -1;
    if ((view->displayMode & kShadedStock) == 0 && (view->displayMode & kLineDisplay) != 0)
        return view->rvlStockDisplay == 1 ? PickRvlContour(view) : 0;
    const int items = PickJigsAndChucks(view);
    if ((view->displayMode & kShadedStock) == 0) return items;
    if (view->rvlStockDisplay == 1) {
        long slot = -1;
        if (!PickRevolvedStock(view, &slot)) return items;
        const PickedRvlForm& form = GetPickedRvlForm();
        if (PickRecord* record =
                CreateRayHitPickRecord(kPickTurnElement, form.point, form.normal, form.depth)) {
            record->objectIndex = static_cast<int32_t>(slot);
            record->blockText = form.programPosition;
        }
        return 1;
    }
    if (view->rvlStockDisplay != 0) return items;
    bool hit = false;
    long bestSlot = -1;
    qxpos bestPoint{}, bestNormal{};
    double bestDepth = 1.0;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        QXLstock* stock = GetStockSlot(slot);
        if (stock == nullptr || stock->bass == nullptr || stock->bass->pExt == nullptr) continue;
        if (!PickableSlot(view, slot) || stock->bass->pExt->bPickHit == 0) continue;
        qxpos point{}, normal{};
        if (slBassPickGetCoord(stock->bass, &point, &normal) != 0) continue;
        // Nearest to the viewer by window depth; the first slot wins a tie.
        const double depth = slGetGLScreenPoint3f(point).z;
        if (!hit || depth < bestDepth) {
            hit = true;
            bestSlot = slot;
            bestPoint = point;
            bestNormal = normal;
            bestDepth = depth;
        }
    }
    if (!hit) return items;
    // The thickness mode: the view picks for a measurement, and the measurement is a thickness.
    const bool thickness = (static_cast<uint32_t>(view->pickFlags) & kPickModeMeasure) != 0 &&
                           GetMeasureState().Type == kMeasureThickness;
    if (thickness && IsModelCompSlot(bestSlot)) {
        const ThicknessPick t = PickDesignThickness(bestPoint, bestNormal);
        if (PickRecord* record = CreateRayHitPickRecord(t.kind, bestPoint, bestNormal, bestDepth)) {
            record->objectIndex = static_cast<int32_t>(bestSlot);
            record->segmentStart = bestPoint;
            record->segmentEnd = t.far;
            record->length = t.thickness;
        }
        return 1;
    }
    if (PickRecord* record = CreateRayHitPickRecord(kPickStock, bestPoint, bestNormal, bestDepth))
        record->objectIndex = static_cast<int32_t>(bestSlot);
    return 1;
}
