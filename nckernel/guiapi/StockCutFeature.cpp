#include "nckernel/guiapi/StockCut.h"

#include "cutsolid/slbassanalysis.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/CutFeatureRecord.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr int32_t kStockPickKinds = 0x104;

// The first stock pick of the list still waiting for the move that cut it.
PickRecord* FirstUnfilled() {
    for (int32_t i = 0;; ++i) {
        PickRecord* r = FindPickRecordByKind(i, kStockPickKinds);
        if (r == nullptr || r->detail == nullptr) return r;
    }
}

} // namespace

long TakeCutFeaturePick(long number, const qxpos& point, const qxpos& normal) {
    // Picks are numbered from 1 in the order of the stock picks of the list.
    PickRecord* r = FindPickRecordByKind(static_cast<int32_t>(number) - 1, kStockPickKinds);
    if (r == nullptr) return -1;
    if (r->detail != nullptr) return 0;
    auto d = std::unique_ptr<PickDetail>(new (std::nothrow) PickDetail);
    if (d == nullptr) return -1;
    d->PickPoint = point;
    d->PickNormal = normal;
    d->TextOffset = GetStockMoveInfo().line;
    tagToolList* tool = ActiveToolCurrentChannel();
    if (tool != nullptr && qxlIsTurnTool(tool)) {
        // A turning tool's size is its insert's nose radius (unset before the insert is built).
        d->IsTurning = 1;
        if (tool->biteshape != nullptr) d->NoseRadius = std::max(0.0, tool->biteshape->dims[2]);
    } else if (tool != nullptr && !tool->IsUserDefToolEx()) {
        d->LargestRadius = tool->GetMaxEdgeDia(false) / 2;
        d->Diameter = 2 * d->LargestRadius;
    }
    r->detail = std::move(d);
    FillCutFeatureRecord(r);
    r->detail->HasData = 1;
    return 1;
}

PickRecord* SearchCutFeature(QXLstock* stock) {
    if (stock == nullptr || stock->bass == nullptr) return nullptr;
    long number = 0;
    qxpos point{}, normal{};
    double depth = 0;
    while (slGetDataFeaturePickBass(stock->bass, number, point, normal, depth))
        if (TakeCutFeaturePick(number, point, normal) < 0) return nullptr;
    PickRecord* first = FirstUnfilled();
    // Every picked point has its move: the replay that searches for them can stop.
    if (first == nullptr) ReplayStopFlag() = 1;
    return first;
}
