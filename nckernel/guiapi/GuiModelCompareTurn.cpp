// The turning form's comparison values: read from the tool-change stock when it compares, and the
// tolerance pair the turning comparison is to use.

#include "nckernel/GuiModelCompare.h"

#include "common/QxCharConverter.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "toolform/qxltcstock.h"

#include <cstring>
#include <string>

namespace {

// One pair for the whole process, handed out by reference, so a change made through
// GetTurnModelCompTolerances is seen by later readers too.
TurnModelCompTolerances g_turnTolerances;

} // namespace

TurnModelCompTolerances& GetTurnModelCompTolerances() {
    return g_turnTolerances;
}

void guiGetModelCompT(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    const QXLtcstock* stock = ToolChangeStock();
    // Without a stock, or with model_comp other than 1, the else branch overwrites the same pack
    // fields, so no values from an earlier call remain.
    if (stock != nullptr && stock->model_comp == 1) {
        pack->dValue[0] = stock->model_tol_1;
        pack->dValue[3] = stock->model_tol_2;
        pack->bFlag[2] = 1;
        // strnlen stops at the field's end, so a path that fills model_path without a terminator
        // is still read within bounds.
        const std::string name(stock->model_path, strnlen(stock->model_path, sizeof stock->model_path));
        SetPackText(pack->szPath[0], 260, CQxCharConverter(932).ToWide(name));
    } else {
        pack->dValue[0] = 0.1;
        pack->dValue[3] = 0.1;
        pack->bFlag[2] = 0;
        SetPackText(pack->szPath[0], 260, L"");
    }
    const qxpos at = stock != nullptr ? stock->setting_pos : qxpos{0, 0, 0};
    pack->dValueEx[18] = at.x;
    pack->dValueEx[19] = at.y;
    pack->dValueEx[20] = at.z;
}

void guiSetModelCompT(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    // Same indexes as in guiGetModelCompT; the stock itself is not changed.
    g_turnTolerances.inner = pack->dValue[0];
    g_turnTolerances.outer = pack->dValue[3];
}
