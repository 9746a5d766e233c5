#include "nckernel/GuiRuler.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/motion/RulerDrawing.h"

namespace {

constexpr int32_t kPickedEdge = 4;

} // namespace

long guiPickedRuler(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const PickRecord* hit = GetKernelPickState().records;
    if (hit == nullptr) return 0;
    double p[3] = {hit->point.x, hit->point.y, hit->point.z};
    const bool edge = hit->kind == kPickedEdge;
    double q[3] = {hit->segmentEnd.x, hit->segmentEnd.y, hit->segmentEnd.z};
    PlaceRulerAtPicks(p, edge ? q : nullptr);
    pack->lValue[6] = edge ? 2 : 1;
    for (int i = 0; i < 3; ++i) {
        pack->dValueEx[i] = p[i];
        if (edge) pack->dValueEx[3 + i] = q[i];
    }
    return 0;
}
