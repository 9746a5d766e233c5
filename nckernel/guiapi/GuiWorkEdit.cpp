// The work-edit exports over the stock slots' edit steps and the temporary work copy.

#include "nckernel/GuiWorkEdit.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/StockErasePick.h"
#include "nckernel/workactions/WorkEdit.h"
#include "toolform/toolstock.h"

namespace {

constexpr long kColourStep = 4;
constexpr long kColourBase = 136;
constexpr long kPlaceWorkEdit = 390;

bool g_tmpCopy = false;

bool StockEdition() {
    return (GetEditionBits() & (kEditionKiv | kEditionVorn)) != 0;
}

long WriteTmpCopy(long item) {
    const long r = SaveTmpWorkEditFile(static_cast<int32_t>(item), 1);
    if (r < 0) {
        PostNcMessage(-9998, 0, 0x1000185, 1);
        return r;
    }
    g_tmpCopy = true;
    return r;
}

// The stock's dexel model and, when it has one, its revolved form take the colour. A milling stock
// has no revolved form: that is not a failure.
long Recolour(long item, long colour) {
    QXLstock* stock = GetStockSlot(item);
    if (!stock) return 0;
    if (stock->bass && slChangeColorBass(stock->bass, static_cast<int>(colour)) < 0) {
        SetMessageOrigin(kPlaceWorkEdit | (9L << 24));
        return -9998;
    }
    if (stock->rvl && slUnitColorRvl(stock->rvl, colour) < 0) {
        SetMessageOrigin(kPlaceWorkEdit | (10L << 24));
        return -9998;
    }
    return 0;
}

} // namespace

long guiWorkEdit(int16_t type, long item, long value, const qxpos* point, const qxpos* angles) {
    long tmp = 0;
    long result = 0;
    if (type == kColourStep) {
        const long colour = value + kColourBase;
        if (colour < 0) return 0;
        if (!g_tmpCopy) tmp = WriteTmpCopy(item);
        if (StockEdition()) result = Recolour(item, colour);
    } else {
        WorkEditStepKind() = type;
        if (type == kEditReverseX && !StockEdition() && !g_tmpCopy) tmp = WriteTmpCopy(item);
        if (type == kEditSave || type == kEditSaveAndReset) CurrentEditStock() = static_cast<int32_t>(item);
        if (StockEdition()) {
            const double a[3] = {angles ? angles->x : 0.0, angles ? angles->y : 0.0, angles ? angles->z : 0.0};
            result = ApplyWorkEditStep(item, point, angles ? a : nullptr);
        }
    }
    if (result >= 0) return tmp < 0 ? tmp : result;
    PostNcMessage(-3911, result, 0x1000180, 1);
    return result;
}

long guiResetWorkEdit(long item, int16_t restore) {
    long result = 0;
    if (restore == 1 && g_tmpCopy) {
        result = RestoreWorkFromTmpEdit();
        g_tmpCopy = false;
        if (result < 0) PostNcMessage(-9998, 0, 0x1000183, 1);
    }
    WorkEditStepKind() = kEditRestore;
    if (StockEdition()) {
        const qxpos zero{0, 0, 0};
        const long step = ApplyWorkEditStep(item, &zero, nullptr);
        if (step < 0) {
            PostNcMessage(-9998, 0, 0x2000183, 1);
            return step;
        }
    }
    return result;
}

long guiSaveTmpWrkWorkEdit(long item) {
    return WriteTmpCopy(item);
}

void guiDeleteTmpWrkWorkEdit() {
    if (!g_tmpCopy) return;
    DeleteTmpWorkEditFile();
    g_tmpCopy = false;
}

bool guiIsValidWorkEditScrap(long item) {
    if (!StockEdition()) return false;
    QXLstock* stock = GetStockSlot(item);
    return stock && stock->bass && slIsValidBassScrap(stock->bass);
}
