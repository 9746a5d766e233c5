// The stock file (work file) read into a stock that already holds a model, as a work load meets it.
// Any file gives a code; on failure the stock keeps its model, placement and volume; a read stock has
// a board list for every tile of its grid and a finite profile.
#include "cutsolid/slbass.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/stock/bassext.h"
#include "toolform/toolstock.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

namespace {

void CheckRead(const QXLstock* stock) {
    if (stock->bass != nullptr) {
        const SLbassExt* e = stock->bass->pExt;
        FUZZ_CHECK(e->pBoards != nullptr);
        FUZZ_CHECK(e->nTileCnt >= 0);
        FUZZ_CHECK(e->pBoards->xBoards.size() > static_cast<size_t>(e->nTileCnt));
        FUZZ_CHECK(e->pBoards->yBoards.size() > static_cast<size_t>(e->nTileCnt));
    }
    if (stock->rvl != nullptr) FUZZ_CHECK(slCountRvlForm(stock->rvl) >= 0);
}

// A stock with a model object and a placement, made again only after a load replaced them.
QXLstock* stock = nullptr;

QXLstock* HeldStock() {
    if (stock != nullptr) return stock;
    stock = qxlCreateStock();
    stock->bass = slCreateBass();
    qxlSetStockSettingPos(stock, {4, 5, 6});
    return stock;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    slBassThreadPoolInit(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("work.wrk", data, size);
    for (wchar_t outlineOnly : {L'\0', L'\1'}) {
        HeldStock();
        const SLbass* before = stock->bass;
        const double volume = slVolumeBass(stock->bass);
        const int rc = qxlLoadStock(stock, path.c_str(), outlineOnly);
        if (rc != 0) {
            FUZZ_CHECK(rc < 0);
            FUZZ_CHECK(stock->bass == before && stock->rvl == nullptr);
            FUZZ_CHECK(stock->settingPos.x == 4 && stock->settingPos.y == 5 && stock->settingPos.z == 6);
            FUZZ_CHECK(slVolumeBass(stock->bass) == volume);
        } else {
            CheckRead(stock);
            if (stock->bass != nullptr) FUZZ_CHECK(!std::isnan(slVolumeBass(stock->bass)));
            // The next load meets a fresh block.
            stock = qxlDestroyStock(stock);
        }
    }
    return 0;
}
