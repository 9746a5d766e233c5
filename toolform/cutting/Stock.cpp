// The stock object: dexel model, optional revolved profile with its mesh, setting position.
#include <new>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolstock.h"

namespace cutting {

void WaitStock(const QXLstock* stock) {
    // Volumes of earlier moves may still be built or removed by the pool; the tasks hold no
    // reference that outlives the pool's idle point.
    if (stock != nullptr && stock->bass != nullptr) slBassThreadPoolWait();
}

} // namespace cutting

namespace {

void FreeProfile(QXLstock* s) {
    s->rvlFacets = slDestroyFacets(s->rvlFacets);
    s->rvl = slDestroyRvl(s->rvl);
}

} // namespace

QXLstock* qxlCreateStock() {
    return new (std::nothrow) QXLstock{};
}

QXLstock* qxlDestroyStock(QXLstock* stock) {
    if (stock == nullptr) return nullptr;
    qxlResetStock(stock);
    delete stock;
    return nullptr;
}

long qxlResetStock(QXLstock* stock) {
    if (stock == nullptr) return 0;
    cutting::WaitStock(stock);
    stock->bass = slDestroyBass(stock->bass);
    FreeProfile(stock);
    return 0;
}

long qxlDestroyStockRvl(QXLstock* stock) {
    if (stock == nullptr) return -1001;
    FreeProfile(stock);
    return 0;
}

void qxlRequestApplyMillCutStockRvl(QXLstock* stock) {
    if (stock != nullptr) stock->millCutRequested = 1;
}

long qxlApplyMillCutStockRvl(QXLstock* stock) {
    if (stock == nullptr || stock->bass == nullptr || stock->rvl == nullptr || stock->millCutRequested != 1)
        return 0;
    // Carrying dexel cuts into the profile is not available: the request stays for a later call.
    return -1;
}

long qxlSetStockSettingPos(QXLstock* stock, qxpos pos) {
    if (stock == nullptr) return -1001;
    if (stock->bass != nullptr) {
        cutting::WaitStock(stock);
        slPositionBass(stock->bass, pos);
        slSetBassPosture(stock->bass);
        slSetBassMc(stock->bass);
    }
    stock->settingPos = pos;
    return 0;
}

long qxlGetStockSettingPos(const QXLstock* stock, qxpos* pos) {
    if (stock == nullptr || pos == nullptr) return -1001;
    *pos = stock->settingPos;
    return 0;
}

long qxlInitStockCutVolume(QXLstock* stock) {
    if (stock == nullptr || stock->bass == nullptr) return 0;
    cutting::WaitStock(stock);
    slInitSubtSizeBass(stock->bass);
    slBassSubtractCutVolumeInit(stock->bass); // the pipeline keeps its own count
    return 0;
}

long qxlGetStockCutVolume(QXLstock* stock, double* volume) {
    if (stock == nullptr || stock->bass == nullptr || volume == nullptr) return 0;
    cutting::WaitStock(stock);
    double direct = 0;
    slGetBassCutVolume(stock->bass, &direct);
    *volume = direct + slBassSubtractCutVolumeTerm(stock->bass);
    return 0;
}
