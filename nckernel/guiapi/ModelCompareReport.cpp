// Model comparison: the comparison box, the report and its per-area maxima and messages.
#include "common/QxFormat.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

namespace {

constexpr long kResultPlace = 439;
// Far below the stock's resolution: a bound this close to a whole unit is on it (the stock's box
// carries the rounding of its level arithmetic, e.g. a top at 7e-15 for Z0).
constexpr double kWholeUnitNoise = 1e-9;

double FloorUnit(double v) {
    return std::floor(v + kWholeUnitNoise);
}
double CeilUnit(double v) {
    return std::ceil(v - kWholeUnitNoise);
}

std::vector<double> ThresholdList(const double (&values)[3]) {
    std::vector<double> list;
    for (double v : values)
        if (v > 1e-10) list.push_back(v);
    return list;
}

// "%.4lf - %.4lf" for a closed band, "%.4lf - " for the highest one; a limit of many digits is
// written whole.
std::wstring BandText(const std::vector<double>& list, int band) {
    if (static_cast<size_t>(band) + 1 < list.size())
        return FormatWindowsWideText(L"%.4f - %.4f", list[static_cast<size_t>(band)],
                                     list[static_cast<size_t>(band) + 1]);
    return FormatWindowsWideText(L"%.4f - ", list[static_cast<size_t>(band)]);
}

void Record(ModelCompAreaMax& cell, double value, const qxpos& at) {
    if (cell.reached != 0 && value <= cell.value) return;
    cell.reached = 1;
    cell.value = value;
    cell.position = at;
}

// One message per reached cell, in cell order; the number posted. A maximum below the lowest
// threshold lies in no band and is not reported.
long PostCellMessages(const std::vector<ModelCompAreaMax>& cells, const std::vector<double>& list, long code,
                      long index) {
    long count = 0;
    if (list.empty()) return 0;
    for (const ModelCompAreaMax& cell : cells) {
        if (cell.reached == 0) continue;
        const int band = ModelCompBand(list, cell.value);
        if (band < 0) continue;
        SetMessageWordText(BandText(list, band));
        const long serial = PostNcMessage(code, 0, ModelCompOrigin(kResultPlace, index), 33, cell.position.x,
                                          cell.position.y, cell.position.z);
        if (serial > 0) {
            const double position[3] = {cell.position.x, cell.position.y, cell.position.z};
            SetMessagePosition(serial, position, -33);
        }
        ++count;
    }
    return count;
}

std::wstring TargetWorkName(int32_t target) {
    tagWrkJigInterface record{};
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, target);
    if (work == nullptr || CopyWorkJigItemToInterface(kKindWork, work, &record) != 0) return {};
    return record.name;
}

} // namespace

long GetModelCompBox(qxpos* min, qxpos* max) {
    const ModelCompSettings& s = GetModelCompSettings();
    const QXLstock* stock = GetStockSlot(s.target);
    if (min == nullptr || max == nullptr || stock == nullptr) return -1;
    qxpos lo{}, hi{};
    if (const int r = slMinMaxBassInWorld(&lo, &hi, stock->bass); r != 0) return r;
    tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    // The stock turns about its own position, as its machine matrix (and every comparison sample)
    // does: turning about the world origin would miss a turned stock whose position is not there.
    slRotate3DMinMaxD(&box, &stock->bass->mMc);
    if (s.designKind != 0) {
        const qxpos& r = s.reference;
        box.xmin = std::min(box.xmin, s.designMin.x + r.x);
        box.ymin = std::min(box.ymin, s.designMin.y + r.y);
        box.zmin = std::min(box.zmin, s.designMin.z + r.z);
        box.xmax = std::max(box.xmax, s.designMax.x + r.x);
        box.ymax = std::max(box.ymax, s.designMax.y + r.y);
        box.zmax = std::max(box.zmax, s.designMax.z + r.z);
    }
    *min = {FloorUnit(box.xmin), FloorUnit(box.ymin), FloorUnit(box.zmin)};
    *max = {CeilUnit(box.xmax), CeilUnit(box.ymax), CeilUnit(box.zmax)};
    return 0;
}

long BuildModelCompReport() {
    ModelCompSettings& s = GetModelCompSettings();
    QXLstock* stock = GetStockSlot(s.target);
    if (stock == nullptr || stock->bass == nullptr || !s.run || !s.run->stockSaved) return -1;
    ModelCompRun& run = *s.run;
    run.result = std::make_unique<CBassModelCompInfo>();
    run.gougeList = ThresholdList(s.gouge);
    run.uncutList = ThresholdList(s.uncut);
    tagSLm4x4s m;
    slM4x4pReset(&m);
    qxpos reference = s.reference;
    slM4x4pTransPosn(&m, &reference);
    if (AnyAngleTurned(s.angles)) m = slM4x4Concate(s.rotation, m);
    qxpos lo{}, hi{};
    run.grid.GetMinMax(lo, hi);
    const tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    CBassModelComp comparison;
    comparison.SetParams(s.designMesh, s.compStock != nullptr ? s.compStock->bass : nullptr, run.gougeList,
                         run.uncutList, &m, &box);
    return comparison.BuildReport(stock->bass, run.result.get());
}

long PostModelCompResults() {
    ModelCompSettings& s = GetModelCompSettings();
    if (!s.run || !s.run->result) return 0;
    ModelCompRun& run = *s.run;
    const long n = run.grid.GetAreaCount();
    run.gougeMax.assign(static_cast<size_t>(std::max(0L, n)), ModelCompAreaMax{});
    run.uncutMax.assign(static_cast<size_t>(std::max(0L, n)), ModelCompAreaMax{});
    CBassModelCompInfo& result = *run.result;
    result.GetInit();
    double v = 0;
    qxpos a{}, b{};
    std::vector<long> cells;
    while (result.GetNext(v, a, b)) {
        cells.clear();
        run.grid.GetIndexSegment(a, b, cells);
        for (long cell : cells) {
            if (cell < 0 || cell >= n) continue;
            qxpos enter{}, leave{};
            if (run.grid.GetCrossPosSegment(cell, a, b, &enter, &leave) <= 0) continue;
            if (v > 0)
                Record(run.gougeMax[static_cast<size_t>(cell)], v, enter);
            else
                Record(run.uncutMax[static_cast<size_t>(cell)], -v, enter);
        }
    }
    long gougeCount = 0, uncutCount = 0;
    if (n >= 1) {
        gougeCount = PostCellMessages(run.gougeMax, run.gougeList, 9070, 3);
        uncutCount = PostCellMessages(run.uncutMax, run.uncutList, 9071, 4);
    }
    const std::wstring name = TargetWorkName(s.target);
    if (!run.gougeList.empty()) {
        SetMessageWordText(name);
        PostNcMessage(9066, 0, ModelCompOrigin(kResultPlace, 5), 1, gougeCount);
    }
    if (!run.uncutList.empty()) {
        SetMessageWordText(name);
        PostNcMessage(9067, 0, ModelCompOrigin(kResultPlace, 6), 1, uncutCount);
    }
    return 0;
}
