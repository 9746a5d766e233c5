#include "nckernel/motion/CuttingChecks.h"

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

#include <string>

namespace {

CuttingCheckState g_checks;

void PostCuttingAlarm(long code, long detail, int64_t textPosition) {
    if (textPosition >= 0) SetMessageWord(textPosition);
    const std::wstring tool = ToolNumberText(GetToolSelectionState().ToolNumber);
    PostNcMessage(code, 0, detail, 0, tool.c_str());
}

} // namespace

CuttingCheckState& GetCuttingCheckState() {
    return g_checks;
}

void CheckCuttingConditions(int moveKind, int64_t textPosition) {
    const MoveState& m = GetMoveState();
    if (m.CoolantState == 0 && g_checks.CoolantAlarmShown == 0) {
        g_checks.CoolantAlarmShown = 1;
        PostCuttingAlarm(-6000, 0x10001a3, textPosition);
    }
    // A turning tool needs the work spindle turning; the others the tool spindle.
    tagToolList* tool = ActiveToolCurrentChannel();
    const bool turning = tool != nullptr && qxlIsTurnTool(tool);
    if (m.SpindleState == 0 && g_checks.SpindleAlarmShown == 0) {
        g_checks.SpindleAlarmShown = 1;
        PostCuttingAlarm(-6001, turning ? 0x100001a3 : 0x20001a3, textPosition);
    }
    if (moveKind == 3 && !(GetFeedRateState().currentFeed > 0.0) && g_checks.ZeroFeedAlarmShown == 0) {
        g_checks.ZeroFeedAlarmShown = 1;
        PostCuttingAlarm(-6002, 0x30001a3, textPosition);
    }
}
