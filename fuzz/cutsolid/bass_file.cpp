// The stock-model file read into a stock: any file gives a code; a read stock has a board list for every
// tile of its grid.
#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("stock.bss", data, size);
    SLbass* bass = slCreateBass();
    int end = 0;
    const int rc = slReadFileBass(path.c_str(), 0, &end, bass, 944, 0);
    if (rc == 0) {
        const SLbassExt* e = bass->pExt;
        FUZZ_CHECK(e->pBoards != nullptr);
        FUZZ_CHECK(e->nTileCnt >= 0);
        FUZZ_CHECK(e->pBoards->xBoards.size() > static_cast<size_t>(e->nTileCnt));
        FUZZ_CHECK(e->pBoards->yBoards.size() > static_cast<size_t>(e->nTileCnt));
        FUZZ_CHECK(end >= 0 && static_cast<size_t>(end) <= size);
    }
    slDestroyBass(bass);
    // The header alone, as a caller asking for the stock's extents reads it.
    SLbass* head = slCreateBass();
    const int headRc = slReadFileBass(path.c_str(), 0, nullptr, head, 944, 1);
    if (rc == 0) FUZZ_CHECK(headRc == 0);
    slDestroyBass(head);
    return 0;
}
