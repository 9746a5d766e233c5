#include "nckernel/views/ToolDxfPositions.h"

#include "cutsolid/slwireframe.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>

namespace {

ToolDxfImport g_import;

constexpr double kChainTolerance = 0.001;
constexpr long kClipAtXAxis = 100;

// Message numbers of the import and the origin codes that tell its steps apart.
constexpr long kNoDrawing = -3914;
constexpr long kNoChain = -1411;
constexpr long kNoClip = -1412;
constexpr long kTooManyElements = -1413;
constexpr long kNoInsertStart = -1414;

long Fail(long message, long origin) {
    PostNcMessage(message, 0, origin, 1);
    return -1;
}

// A failed step leaves nothing half-prepared: the dialog reads the file again.
long FailAndFree(long message, long origin) {
    PostNcMessage(message, 0, origin, 1);
    FreeToolDxfImport();
    return -1;
}

long ElementCount(tagWireframe* chain) {
    long n = 0;
    for (tagWireframe* e = chain; e; e = e->next)
        ++n;
    return n;
}

qxpos StartPoint(tagWireframe* e) {
    qxpos s{0, 0, 0};
    slGetWireframePoint(e, &s, nullptr);
    return s;
}

constexpr struct {
    long kind;
    long textId;
} kKindTexts[] = {
    {90001, 101}, {90002, 102}, {90003, 103}, {90004, 104}, {90005, 105}, {90013, 112}, {90014, 113}, {90006, 106},
    {90007, 107}, {90008, 108}, {90009, 109}, {90010, 110}, {90011, 111}, {90012, 114}, {80000, 115}, {80001, 116},
    {80002, 117}, {80003, 118}, {80004, 119}, {80005, 120}, {80006, 121}, {80007, 122}, {80008, 123}, {80009, 124},
    {80011, 125}, {80111, 126}, {90015, 127}, {90016, 128}, {90017, 129},
};

} // namespace

ToolDxfImport& GetToolDxfImport() {
    return g_import;
}

void FreeToolDxfImport() {
    g_import.wireframe = slDestroyWireFrame(g_import.wireframe);
    g_import.layers = slDestroyLayerMap(g_import.layers);
}

long LoadToolDxfPositions(long kind, long layer) {
    if (layer < 0) return 0;
    g_import.layer = layer;
    if (kind == kDxfUserBite) return LoadBiteDxfPositions();
    tagWireframe* chain = g_import.wireframe;
    if (!chain) return Fail(kNoDrawing, 0x0B00018C);
    if (slMakeWireframeOnLineList(chain, layer, kChainTolerance) != 0) return FailAndFree(kNoChain, 0x0200018C);
    slChangRotOneLineWireFrame(chain, WF_CCW);
    if (slClipWirframe(chain, kClipAtXAxis, 0, kChainTolerance) < 0) return FailAndFree(kNoClip, 0x0400018C);
    if (ElementCount(chain) > g_import.maxElements) return FailAndFree(kTooManyElements, 0x0500018C);
    // A tool's or holder's outline stands on its lowest point, which becomes y = 0: the tool's profile
    // rises from its tip and the holder's from the tool's top, and the tool check refuses heights below
    // -1. The second insert form, which hands out minus the heights, hangs from its highest point.
    qxpos maximum{}, minimum{};
    slGetMinMaxWireFrame(&maximum, &minimum, chain);
    const qxpos corner = kind == kDxfUserBiteAlt ? maximum : minimum;
    slSetWirefarmeBegin(chain, corner);
    slTransWireFrame(chain, qxpos{0, -corner.y, 0});
    return 0;
}

long LoadBiteDxfPositions() {
    tagWireframe* chain = g_import.wireframe;
    if (!chain) return Fail(kNoDrawing, 0x0C00018C);
    const long layer = g_import.layer;
    if (slMakeWireframeOnLineList(chain, layer, kChainTolerance) != 0) return FailAndFree(kNoChain, 0x0300018C);
    slChangRotOneLineWireFrame(chain, WF_CW);
    if (ElementCount(chain) > g_import.maxElements) return FailAndFree(kTooManyElements, 0x0600018C);
    // The insert's outline lies on the chosen layer and its mark on a higher one: without a change of
    // layer along the chain there is no mark to start from.
    bool changes = false;
    for (tagWireframe* e = chain; e && e->next && !changes; e = e->next)
        changes = e->layer != e->next->layer;
    if (!changes) return FailAndFree(kNoInsertStart, 0x0700018C);
    tagWireframe* a = nullptr;
    tagWireframe* b = nullptr;
    tagWireframe* e = chain;
    for (; e && e->layer != layer; e = e->next) {
    }
    a = e;
    if (a) {
        // The run of the chosen layer ends at a higher layer or at the last element; the next element
        // of the chosen layer after that end is where the outline starts.
        for (e = a->next; e && e->layer <= layer && e->next; e = e->next) {
        }
        if (e) {
            for (e = e->next; e && e->layer != layer; e = e->next) {
            }
            b = e;
        }
    }
    if (b) {
        slSetWirefarmeBegin(chain, StartPoint(b));
    } else if (a) {
        slSetWirefarmeBegin(chain, StartPoint(a));
    } else {
        return FailAndFree(kNoInsertStart, 0x0700018C);
    }
    return 0;
}

long GetToolDxfPositions(double* values, long capacity, long* index, long kind) {
    long i = 0;
    long met = 0;
    bool indexGiven = false;
    const bool backToAxisEnds = kind == kDxfUserHolder || kind == kDxfUserMillTool;
    for (tagWireframe* e = g_import.wireframe; e; e = e->next) {
        if (kind == kDxfUserBiteAlt && !e->next) return 0;
        if (index && !indexGiven && e->layer > g_import.layer) {
            *index = met - 1;
            indexGiven = true;
        }
        ++met;
        qxpos s{0, 0, 0}, t{0, 0, 0};
        slGetWireframePoint(e, &s, &t);
        if (backToAxisEnds && i > 1 && std::fabs(t.x) < 1e-10) return 0;
        double px = t.x, py = t.y;
        if (kind == kDxfUserBite) {
            px = t.y;
            py = t.x;
        } else if (kind == kDxfUserBiteAlt) {
            px = -s.y;
            py = s.x;
        }
        const bool line = (e->kind & 0x1) != 0;
        const bool arc = (e->kind & 0x4) != 0;
        if (!line && !arc) continue;
        if (i >= capacity) {
            if (line && kind == kDxfUserMillTool && t.x == 0.0) return 0;
            return -1;
        }
        values[i++] = px;
        if (i >= capacity) return -1;
        values[i++] = py;
        if (i >= capacity) return -1;
        if (line)
            values[i] = 0.0;
        else if (e->direction == WF_CW)
            values[i] = -e->v[3];
        else if (e->direction == WF_CCW)
            values[i] = e->v[3];
        ++i;
    }
    return 0;
}

std::optional<std::wstring> ToolKindText(long kind) {
    for (const auto& row : kKindTexts)
        if (row.kind == kind) return LoadResString(row.textId);
    return std::nullopt;
}

long EffectiveToolKind(const tagToolList& tool) {
    if (tool.type != kToolTapered) return tool.type;
    const double corner = tool.subvalue1;
    if (corner == 0.0) return kToolFlatTaper;
    if (tool.diameter <= qxlGetTaperBallDia(tool.angle, corner) + 0.01) return kToolBallTaper;
    return kToolTapered;
}
