// The set-up dialogs' look at stock and work files: their size and fineness, and whether a file holds
// a revolved stock.
#include "nckernel/GuiWorkSetup.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "toolform/toolstock.h"

#include <memory>

namespace {

struct StockDeleter {
    void operator()(QXLstock* stock) const { qxlDestroyStock(stock); }
};
using StockPtr = std::unique_ptr<QXLstock, StockDeleter>;

// The file read in information mode into a new stock; null (with `error` set) when it cannot be.
StockPtr InspectFile(const wchar_t* path, long& error) {
    StockPtr stock(qxlCreateStock());
    error = InspectStockFile(stock.get(), path);
    if (error != 0) stock.reset();
    return stock;
}

} // namespace

long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack) {
    if (path == nullptr || path[0] == 0 || pack == nullptr) return -1;
    if (!IsDexelEdition()) return 0;
    long error = 0;
    const StockPtr stock = InspectFile(path, error);
    if (stock == nullptr) {
        SetMessageWordText(path);
        PostNcMessage(-1990, error, 0x500017D, 1);
        return -1;
    }
    SLbass* bass = stock->bass;
    if (bass == nullptr) return 0;
    double level = 0;
    slGetBassItems(bass, 2, &level);
    const int32_t k = pack->lValue[0];
    if (k >= 0 && 8 + k < 72) {
        pack->lValue[8 + k] = static_cast<int32_t>(level);
        pack->lValue[0] = k + 1;
    }
    pack->lValue[6] = 2;
    // Information mode reads the model's header, not its cells: the box is the header's.
    const qxpos lo = bass->MinInBody, hi = bass->MaxInBody;
    tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    slRotate3DMinMaxD(&box, &bass->mMc); // the model in its posture
    qxpos corners[2] = {{box.xmin, box.ymin, box.zmin}, {box.xmax, box.ymax, box.zmax}};
    for (int c = 0; c < 2; ++c) {
        corners[c] = MachineToProgramDirections(corners[c]);
        pack->dValueEx[3 * c] = corners[c].x;
        pack->dValueEx[3 * c + 1] = corners[c].y;
        pack->dValueEx[3 * c + 2] = corners[c].z;
    }
    return 0;
}

long guiCheckRvlStock(const wchar_t* path) {
    if (GetNcMachineSettings().lathe != 1 || path == nullptr || path[0] == 0 || !IsDexelEdition()) return 0;
    long error = 0;
    const StockPtr stock = InspectFile(path, error);
    if (stock != nullptr && stock->rvl != nullptr) return 0;
    SetMessageWordText(path);
    PostNcMessage(-1706, 0, 0x800017D, 1);
    return -1;
}
