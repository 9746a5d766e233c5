#include "nckernel/workactions/MachineModelView.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickFacets.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigPick.h"
#include "toolform/toolstock.h"

#include <GL/gl.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr long kPickBits = 0x3ff0000;
constexpr long kSecondDisplay = 0x40000000;
constexpr long kStockQuads = 0x20000;
constexpr long kWorkSpec = static_cast<long>(0x80000000u);

constexpr int32_t kComponentPick = 0x40;
// The stock display's drawing modes, which a pick repeats: column by column, or cell by cell.
constexpr int32_t kStockColumnMode = 1;
constexpr int32_t kStockCellMode = 2;

// The pick in progress: the camera it started from (the viewport stays) and the nearest hit so far.
struct MachineModelPick {
    const QxViewCtx* view = nullptr;
    GLdouble projection[16] = {};
    GLdouble modelView[16] = {};
    bool hit = false;
    double depth = 1.0;
    qxpos point{0, 0, 0}, normal{0, 0, 0};
    long component = 0;
};

MachineModelPick g_pick;

// The stock images each view's GL view holds for the stocks the model carries: the window size and
// the slot count they were built for.
struct StockImages {
    int32_t width = 0, height = 0;
    long slots = 0;
};
std::map<const QxViewCtx*, StockImages> g_stockImages;

// A stock the model carries is drawn (and picked) by the stock display into the view's GL view,
// which needs the kernel camera's direction and images of the window's size for the stock's slot;
// the work layer's own display is not drawn in a machine-model view. Without the images the stock
// display draws nothing.
void ReadyStockImages(QxViewCtx* view) {
    long slots = 0;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (const QXLstock* s = GetStockSlot(slot); s != nullptr && s->bass != nullptr) slots = slot + 1;
    if (slots == 0) return;
    SLview* gl = view->slView;
    // The stock display renders along the kernel camera's direction.
    for (int i = 0; i < 3; ++i)
        gl->angle[i] = view->angle[i];
    gl->rotationOrder = view->rotationOrder;
    StockImages& kept = g_stockImages[view];
    if (kept.width == gl->width && kept.height == gl->height && kept.slots == slots &&
        gl->stockBuf[0] != nullptr)
        return;
    kept = StockImages{};
    if (slBuildBassViewBuf(gl, slots) == 0) kept = StockImages{gl->width, gl->height, slots};
}

// The stocks' pick hits serve this pick only: left set, a later pick or erase on a stock would take
// the tile this one found.
void ForgetStockPicks() {
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (QXLstock* s = GetStockSlot(slot); s != nullptr && s->bass != nullptr && s->bass->pExt != nullptr)
            s->bass->pExt->bPickHit = 0;
}

void KeepNearerHit(MachineModelPick& pick, double depth, const qxpos& point, const qxpos& normal, long id) {
    if (pick.hit && depth >= pick.depth) return;
    pick.hit = true;
    pick.depth = depth;
    pick.point = point;
    pick.normal = normal;
    pick.component = id;
}

// The camera the pick started from, loaded for the scope (the selection pick has its own projection
// loaded meanwhile) and given back after it.
class PickCamera {
public:
    explicit PickCamera(const MachineModelPick& pick) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixd(pick.projection);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(pick.modelView);
    }
    ~PickCamera() {
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    PickCamera(const PickCamera&) = delete;
    PickCamera& operator=(const PickCamera&) = delete;
};

// The ray test of one facet set at the component's place, under the camera the pick started from.
void PickFacetsAt(MachineModelPick& pick, tagfacets* facets, const tagVmComponents& c, long id) {
    qxpos point{}, normal{};
    long hits = 0;
    double depth = 1.0;
    {
        PickCamera camera(pick);
        hits = PickPointOnFacets(facets, c.worldPos, &c.orientation, pick.view->pickPoint, &point, &normal, 0);
        if (hits > 0) depth = slGetGLScreenPoint3f(point).z;
    }
    if (hits > 0) KeepNearerHit(pick, depth, point, normal, id);
}

// The stock display found the point under the pointer while it drew the stock at the component's
// place; the stock answers it in its own frame, so it is carried to where the model drew it (the
// stock's body origin onto the component's world position, turned by its orientation) and projected
// under the camera the pick started from.
void PickStockAt(MachineModelPick& pick, long index, const tagVmComponents& c, long id) {
    QXLstock* stock = index >= 0 && index < kStockSlotCount ? GetStockSlot(index) : nullptr;
    SLbass* bass = stock != nullptr ? stock->bass : nullptr;
    if (bass == nullptr || bass->pExt == nullptr || bass->pExt->bPickHit == 0) return;
    qxpos own{}, ownNormal{};
    if (slBassPickGetCoord(bass, &own, &ownNormal) != 0) return;
    const qxpos o = bass->BodyOriginInWorld;
    const qxpos turned = slMultiM3x3(qxpos{own.x - o.x, own.y - o.y, own.z - o.z}, &c.orientation);
    const qxpos point{turned.x + c.worldPos.x, turned.y + c.worldPos.y, turned.z + c.worldPos.z};
    const qxpos normal = slMultiM3x3(ownNormal, &c.orientation);
    double depth = 1.0;
    {
        PickCamera camera(pick);
        depth = slGetGLScreenPoint3f(point).z;
    }
    KeepNearerHit(pick, depth, point, normal, id);
}

long StatusColourMode(const QxViewCtx& view) {
    if (GetNcRunState().RunMode == 1201) return 0;
    const int32_t mode = GetNcKernelSettings().productMode;
    if ((mode & 0x10) != 0) return view.modelStatusFlag == 1 ? 3 : view.modelStatusFlag == 0 ? 2 : 0;
    if ((mode & 0x20) != 0) return 2;
    return 0;
}

} // namespace

MachineModelDrawRequest MachineModelDrawFor(const QxViewCtx& view, long request) {
    MachineModelDrawRequest r;
    if ((request & kPickBits) != 0) {
        r.flags = 0x10000001;
    } else {
        r.flags = view.modelOptions[0] != 0 ? 1 : 2;
        if (view.modelOptions[1] != 0 && (request & kSecondDisplay) == 0) r.flags |= kSecondDisplay;
        if ((view.displayMode & 0xe) != 0) r.flags |= kStockQuads;
    }
    r.colourMode = StatusColourMode(view);
    r.shown = view.shownWork < 0 ? -1 : (kWorkSpec | view.shownWork);
    return r;
}

void DrawMachineModelInView(QxViewCtx* view, long request) {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (view == nullptr || m.slot < 0 || view->slView == nullptr) return;
    const MachineModelDrawRequest r = MachineModelDrawFor(*view, request);
    const bool picking = (request & kPickBits) != 0 && g_pick.view == view;
    ReadyStockImages(view);
    vmlDrawVM(m.slot, view->slView, r.flags, r.colourMode, r.shown, picking ? PickMachineModelComponent : nullptr,
              picking ? &g_pick : nullptr);
}

int BeginMachineModelPick(QxViewCtx* view) {
    if (view == nullptr) return -1;
    g_pick = MachineModelPick{};
    g_pick.view = view;
    glGetDoublev(GL_PROJECTION_MATRIX, g_pick.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, g_pick.modelView);
    // The stocks are picked by their display, which renders the column under the pointer with the
    // camera of the ordinary drawing (the selection replaces it); no stock holds a hit before it.
    if (SLview* gl = view->slView) {
        gl->pickPoint[0] = view->pickPoint[0];
        gl->pickPoint[1] = view->windowHeight - view->pickPoint[1];
        std::memcpy(gl->savedProjection, g_pick.projection, sizeof gl->savedProjection);
        std::memcpy(gl->savedModelView, g_pick.modelView, sizeof gl->savedModelView);
        const int32_t viewport[4] = {0, 0, view->windowWidth, view->windowHeight};
        std::memcpy(gl->savedViewport, viewport, sizeof gl->savedViewport);
        // A pick repeats the mode of the view's last stock drawing; before the first frame there is
        // none and the stock would be met nowhere. It picks as the model's plain drawing renders it.
        if (gl->stockDrawMode != kStockColumnMode && gl->stockDrawMode != kStockCellMode)
            gl->stockDrawMode = kStockColumnMode;
    }
    ForgetStockPicks();
    BeginViewPick(view);
    return 0;
}

int EndMachineModelPick(QxViewCtx* view) {
    if (view == nullptr) return -1;
    std::vector<PickHit> hits;
    const long ended = EndViewPick(view, &hits);
    // Frames draw the stocks with their own camera again.
    if (view->slView != nullptr)
        std::memset(view->slView->savedViewport, 0, sizeof view->slView->savedViewport);
    ForgetStockPicks();
    const MachineModelPick pick = g_pick;
    g_pick = MachineModelPick{};
    bool kept = false;
    if (pick.view == view && pick.hit) {
        if (PickRecord* record = CreateRayHitPickRecord(kComponentPick, pick.point, pick.normal, pick.depth)) {
            record->objectIndex = static_cast<int32_t>(pick.component);
            vmlGetCompName(GetKernelMachineModel().slot, pick.component, record->text);
            kept = true;
        }
    }
    if (ended < 0) return static_cast<int>(ended);
    // Names drawn during the pick count as hits; a component hit by the ray counts once.
    return hits.empty() ? (kept ? 1 : 0) : static_cast<int>(hits.size());
}

void PickMachineModelComponent(void* context, long id, long kind, long specId) {
    auto* pick = static_cast<MachineModelPick*>(context);
    const long slot = GetKernelMachineModel().slot;
    if (pick == nullptr || pick->view == nullptr || slot < 0) return;
    tagVmComponents c{};
    if (vmlGetVmComp(slot, id, &c) != 0) return;
    switch (kind) {
    case 1:
        if (tagfacets* facets = vmlGetVmCompFacetsPtr(slot, id)) PickFacetsAt(*pick, facets, c, id);
        return;
    case 2:
        // A work's spec id carries its stock slot.
        PickStockAt(*pick, static_cast<long>(static_cast<uint32_t>(specId) & 0xFFFFFu), c, id);
        return;
    case 3: {
        const tagRvls* rvl = vmlGetVmCompRvlPtr(slot, id);
        tagfacets* facets = rvl != nullptr ? slCreateFacets(0) : nullptr;
        if (facets == nullptr) return;
        if (slCnvRvlToFacets(facets, rvl, 0) == 0) PickFacetsAt(*pick, facets, c, id);
        slDestroyFacets(facets);
        return;
    }
    case 4: {
        tagfacets* facets = slCnvBrepToFacets(vmlGetVmCompBrepPtr(slot, id));
        if (facets == nullptr) return;
        PickFacetsAt(*pick, facets, c, id);
        slDestroyFacets(facets);
        return;
    }
    default:
        return;
    }
}

int MachineModelPassOrder(QxViewCtx* view) {
    return view != nullptr && view->modelOptions[0] != 0 ? 1 : 0;
}

long FitViewToMachineModel() {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0) return -1;
    qxpos lo{}, hi{}, centre{};
    double size = 0;
    if (const long r = vmlGetWorldMinMax(m.slot, &lo, &hi, &centre, &size); r != 0) return r;
    for (int slot = 0; slot < kKernelMainViews; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        if (view == nullptr || (view->displayMode & kViewMachineModel) == 0) continue;
        view->sceneSize = 10 * size;
        view->sceneOffset[0] = view->sceneOffset[1] = view->sceneOffset[2] = 0;
        ZoomView(view, 1.0);
    }
    return 0;
}
