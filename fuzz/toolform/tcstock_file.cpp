// The turning-centre stock file read into a stock that holds a cylinder. Any file gives a code; on
// failure the stock keeps what it held; a read stock has a finite profile and a B-rep whose counts fit
// its tables and whose records point only into them (or at nothing).
#include "cutsolid/slbrep.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltcstock.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool InTable(int32_t index, int32_t size) {
    return index >= -1 && index < size;
}

void CheckBrep(const tagBreps& b) {
    FUZZ_CHECK(b.fcnt >= 0 && b.fcnt <= b.fsize);
    FUZZ_CHECK(b.wcnt >= 0 && b.wcnt <= b.wsize);
    FUZZ_CHECK(b.vcnt >= 0 && b.vcnt <= b.vsize);
    for (int32_t i = 0; i < b.fsize; ++i)
        for (int k = 0; k < 3; ++k) {
            FUZZ_CHECK(InTable(b.ftbl[i].vrtx[k], b.vsize));
            FUZZ_CHECK(InTable(b.ftbl[i].wel[k], b.wsize));
        }
    for (int32_t i = 0; i < b.wsize; ++i)
        for (int k = 0; k < 2; ++k) {
            FUZZ_CHECK(InTable(b.wtbl[i].vrtx[k], b.vsize));
            FUZZ_CHECK(InTable(b.wtbl[i].wel[k], b.wsize));
            FUZZ_CHECK(InTable(b.wtbl[i].facet[k], b.fsize));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("stock.tcs", data, size);
    QXLtcstock* stock = qxlCreateTCStock();
    FUZZ_CHECK(qxlBuildTCStockCylinder(stock, 40, 40, 100, 5, 0, {}) == 0);
    const tagRvls* main = stock->rvl_main;
    const long forms = slCountRvlForm(stock->rvl_main);
    const long status = qxlGetTCStockStatus(stock);
    const long rc = qxlLoadTCStock(stock, path.c_str());
    if (rc != 0) {
        FUZZ_CHECK(rc < 0);
        FUZZ_CHECK(stock->rvl_main == main);
        FUZZ_CHECK(slCountRvlForm(stock->rvl_main) == forms);
        FUZZ_CHECK(qxlGetTCStockStatus(stock) == status);
    } else {
        FUZZ_CHECK(stock->rvl_main != nullptr && stock->rvl_last != nullptr);
        FUZZ_CHECK(slCountRvlForm(stock->rvl_main) == slCountRvlForm(stock->rvl_last));
        FUZZ_CHECK(stock->model_path[sizeof stock->model_path - 1] == 0);
        if (stock->brep != nullptr) CheckBrep(*stock->brep);
    }
    qxlDestroyTCStock(stock);
    return 0;
}
