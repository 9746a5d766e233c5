// Whether the section display can cut every loaded stock along the three axes without turning it.
#include "nckernel/GuiStatus.h"

#include "cutsolid/slbassanalysis.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "toolform/toolstock.h"

long guiIsRotateWorkSolidDisp() {
    if ((GetEditionBits() & (kEditionKiv | kEditionVorn)) == 0) return 0;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        const QXLstock* stock = GetStockSlot(slot);
        if (stock == nullptr || stock->bass == nullptr) continue;
        for (long axis = 601; axis <= 603; ++axis) {
            long outAxis = 0, outSide = 0;
            if (!slConvertAxisBassViewSec(stock->bass, axis, 0, outAxis, outSide)) return 1;
        }
    }
    return 0;
}
