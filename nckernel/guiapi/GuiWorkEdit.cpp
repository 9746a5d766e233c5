// The work-edit exports over the stock slots' edit steps and the temporary work copy.

#include "nckernel/GuiWorkEdit.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/StockErasePick.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkSave.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "toolform/toolstock.h"

#include <cmath>
#include <string>

namespace {

constexpr long kColourStep = 4;
// Added to the caller's value to give the stock colour: 3 becomes 139, and anything below -136
// turns negative and is ignored.
constexpr long kColourBase = 136;
// Message origins hold an index in the top byte above a place number: 0x2000183 is index 2 at
// place 387, and this place with index 9 is 0x9000186.
constexpr long kPlaceWorkEdit = 390;

// True while a temporary copy stands. It keeps later colour steps from replacing the copy made
// before the first one, which is the state a reset returns to.
bool g_tmpCopy = false;
int16_t g_editStarted = 0;
// Owned here: replaced by each guiShowAxisWorkEdit and destroyed by guiTermWorkEdit, so a pointer
// from WorkEditAxis is good only until the next of these calls.
SLglaxis* g_axis = nullptr;
qxpos g_axisPosition{0, 0, 0};
constexpr int32_t kBoxShape = 8451;

// A value that is zero but for rounding shows as 0, never as -0.0.
double Shown(double v) {
    // The limit applies on both sides of zero: -0.0004 becomes 0.0, while -0.002 stays.
    return std::fabs(v) < 0.001 ? 0.0 : v;
}

bool StockEdition() {
    return (GetEditionBits() & (kEditionKiv | kEditionVorn)) != 0;
}

// Posts its own message on failure, so callers only pass the code on. The flag is set on success
// alone, so the next step that needs a copy tries again.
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
    // An empty slot has nothing to colour and counts as success.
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

// Colour steps go straight to the slot's models; other types run through ApplyWorkEditStep. A
// failed temporary copy does not stop the edit.
long guiWorkEdit(int16_t type, long item, long value, const qxpos* point, const qxpos* angles) {
    long tmp = 0;
    long result = 0;
    if (type == kColourStep) {
        const long colour = value + kColourBase;
        if (colour < 0) return 0;
        if (!g_tmpCopy) tmp = WriteTmpCopy(item);
        if (StockEdition()) result = Recolour(item, colour);
    } else {
        // Set before ApplyWorkEditStep, which is not given the type as an argument.
        WorkEditStepKind() = type;
        if (type == kEditReverseX && !StockEdition() && !g_tmpCopy) tmp = WriteTmpCopy(item);
        if (type == kEditSave || type == kEditSaveAndReset) CurrentEditStock() = static_cast<int32_t>(item);
        if (StockEdition()) {
            const double a[3] = {angles ? angles->x : 0.0, angles ? angles->y : 0.0, angles ? angles->z : 0.0};
            // Missing angles are passed as null rather than as three zeros, so the step can tell
            // the two apart.
            result = ApplyWorkEditStep(item, point, angles ? a : nullptr);
        }
    }
    // The copy's failure was already posted, so it is only returned; a failure of the edit itself
    // takes precedence and is posted here.
    if (result >= 0) return tmp < 0 ? tmp : result;
    PostNcMessage(-3911, result, 0x1000180, 1);
    return result;
}

// First brings the work back from the temporary copy, if asked and there is one, then runs the
// restore step on the slot in either case. A failing step hides the code of a failed copy restore.
long guiResetWorkEdit(long item, int16_t restore) {
    long result = 0;
    if (restore == 1 && g_tmpCopy) {
        result = RestoreWorkFromTmpEdit();
        // Cleared even when the restore failed, so the next colour step writes a new copy.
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

// Writes without looking at g_tmpCopy, so a caller can renew the copy in the middle of an edit.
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

long guiInitWorkEdit(tagGUIPackParams* pack) {
    if (!pack) return 0;
    // Read before anything else, because lValue[8] may be overwritten with the box shape code
    // below.
    const long item = pack->lValue[8];
    g_editStarted = 1;
    double angles[3] = {};
    bool turned = false;
    if (StockEdition()) {
        if (const tagWrkJigItem* work = FindWorkJigItem(kKindWork, static_cast<int32_t>(item)); work != nullptr) {
            // One angle above 1e-10 is enough to pass all three; otherwise the step gets null, as
            // for a work that is not turned.
            for (int i = 0; i < 3; ++i)
                turned = turned || std::fabs(work->rot[i]) > 1e-10;
            if (turned)
                for (int i = 0; i < 3; ++i)
                    angles[i] = work->rot[i];
        }
    }
    if (pack->bFlag[0] != 1) {
        pack->bFlag[0] = GetNcMachineSettings().lathe == 1 ? 1 : 0;
        if (StockEdition()) pack->lValue[8] = kBoxShape;
    }
    // The shared step kind and current stock are set even in editions that run no stock step.
    WorkEditStepKind() = kEditSave;
    CurrentEditStock() = static_cast<int32_t>(item);
    if (!StockEdition()) return 0;
    const qxpos zero{0, 0, 0};
    const long result = ApplyWorkEditStep(item, &zero, turned ? angles : nullptr);
    if (result < 0) PostNcMessage(-3911, result, 0x1000181, 1);
    return result;
}

// Saves first: on failure the item's flags and models stay as they were. A null path is handled as
// an empty name, also in the message.
long guiSaveWorkEdit(long item, const wchar_t* path) {
    const std::wstring file(path ? path : L"");
    const long result = SaveWorkItemToFile(static_cast<int32_t>(item), 1, file.c_str(), 1);
    if (result < 0) {
        SetMessageWordText(file);
        PostNcMessage(-1991, 0, 0x2000180, 1);
        return result;
    }
    if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, static_cast<int32_t>(item)); work != nullptr) {
        // Marked changed and no longer saved before the rebuild, so BuildWorkModels meets the new
        // flags.
        work->flags |= kItemChanged;
        work->flags &= ~kItemSaved;
    }
    return BuildWorkModels(static_cast<int32_t>(item), 1);
}

// The positions are applied before the edit save is freed, and their result is held back so that
// the clean-up runs to its end even after a failure.
long guiTermWorkEdit() {
    guiDeleteTmpWrkWorkEdit();
    const long result = ApplyWorkEditPositions();
    FreeWorkEditSave();
    if (result < 0) PostNcMessage(-9998, 0, 0x1000182, 1);
    g_axis = slDestroyGLAxis(g_axis);
    g_editStarted = 0;
    return result;
}

// A null point just removes the axis shown so far.
void guiShowAxisWorkEdit(const qxpos* point) {
    g_axis = slDestroyGLAxis(g_axis);
    if (!point) return;
    g_axis = slCreateGLAxis();
    if (!g_axis) return;
    slSetSizeGLAxis(g_axis, 100);
    // Three colour triples, all pure red.
    slSetColorGLAxis(g_axis, 255, 0, 0, 255, 0, 0, 255, 0, 0);
    g_axisPosition = *point;
}

SLglaxis* WorkEditAxis(qxpos* position) {
    if (g_axis && position) *position = g_axisPosition;
    return g_axis;
}

// The position is reset before measuring, so the extents belong to the reset stock. Other editions
// get the code but no sizes.
long guiPropertyWorkEdit(tagGUIPackParams* pack) {
    if (!pack) return 0;
    const long item = pack->lValue[8];
    const long placed = ResetStockSettingPosition(item);
    if (placed < 0) {
        PostNcMessage(-9998, placed, 0x1000184, 1);
        return placed;
    }
    if (!StockEdition()) return placed;
    double lo[3] = {}, hi[3] = {};
    const double offset[3] = {0, 0, 0};
    GetStockSlotMinMax(item, lo, hi, offset);
    // Sizes go to 0, 1 and 4, the same places the box shape uses for X, Y and Z in its parameters.
    pack->dValue[0] = hi[0] - lo[0];
    pack->dValue[1] = hi[1] - lo[1];
    pack->dValue[4] = hi[2] - lo[2];
    // The negated centre, the shift that would bring the middle to zero: extents -10 to 50 give
    // size 60 and shift -20. A centred stock would give -0.0 without Shown.
    for (int i = 0; i < 3; ++i)
        pack->dValueEx[i] = Shown(-(lo[i] + hi[i]) / 2.0);
    return placed;
}

long guiCalcCenterPosWorkEdit(tagGUIPackParams* pack) {
    if (!pack) return 0;
    if (!StockEdition()) return -1;
    double lo[3] = {}, hi[3] = {};
    const double offset[3] = {0, 0, 0};
    GetStockSlotMinMax(pack->lValue[8], lo, hi, offset);
    pack->dValueEx[0] = (lo[0] + hi[0]) / 2.0;
    pack->dValueEx[1] = (lo[1] + hi[1]) / 2.0;
    // X and Y are centred but Z is a face: for 0 to 40 the flag gives 40, the top, and otherwise
    // 0, the bottom.
    pack->dValueEx[2] = pack->bFlag[0] == 1 ? hi[2] : lo[2];
    return 0;
}
