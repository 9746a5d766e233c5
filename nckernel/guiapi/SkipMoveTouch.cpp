#include "nckernel/guiapi/StockCut.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

namespace {

constexpr long kSkipTouchRefused = -7012;
constexpr long kSkipTouchOrigin = 281;
constexpr size_t kDetailChars = 512;

// The skip move's touch cannot be measured: the tool's text (table text 9129 as a format) with the
// block as the offending word.
void ReportSkipTouch(int32_t toolNumber) {
    const NcMessageArg args[] = {NcMessageArg(static_cast<long>(toolNumber)), NcMessageArg()};
    std::wstring text = FormatNcMessage(LoadResString(9129).c_str(), args, 1);
    if (text.size() > kDetailChars) text.resize(kDetailChars);
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(kSkipTouchRefused, 0, kSkipTouchOrigin, 0, text.c_str());
}

} // namespace

long SkipMoveTouchRatio(long slot, const qxpos& start, const qxpos& end, double* ratio) {
    if (ratio == nullptr) return -1;
    if (!IsDexelEdition()) {
        *ratio = 1;
        return 0;
    }
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr) return 0;
    const int32_t number = GetToolSelectionState().ToolNumber;
    tagToolList* tool = ActiveToolCurrentChannel();
    if (number == 0 || tool == nullptr) {
        *ratio = 0;
        ReportSkipTouch(number);
        return 0;
    }
    if (!qxlIsMillTool(tool)) return 0;
    // The posture as the cutters take it: the channel's head orientation as a row-vector matrix.
    const tagSLm4x4s posture = RowMatrixOf(CurrentChannelState().headOrientation);
    double distance = 0;
    const long touch = qxlMillTouchStock(stock, tool, start, end, &posture, &distance);
    if (touch == kSkipTouchRefused) {
        ReportSkipTouch(number);
        return 0;
    }
    if (touch <= 0) return 0;
    const double length = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                                    (end.z - start.z) * (end.z - start.z));
    *ratio = length > 1e-10 ? distance / length : 1;
    return 0;
}
