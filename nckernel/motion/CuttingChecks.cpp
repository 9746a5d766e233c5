/*
 * Warns about a move made without coolant, with a stopped or wrongly turning spindle, or at zero
 * feed. The modal move state, the feed state and the active tool are read afresh for each move,
 * and the flags in g_checks decide whether a condition found is still worth an alarm. A flag is
 * set as its alarm goes out and is not cleared here, so other code must reset it through the
 * accessor before the same alarm can come again.
 */
#include "nckernel/motion/CuttingChecks.h"

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <string>

namespace {

CuttingCheckState g_checks;

void PostCuttingAlarm(long code, long detail, int64_t textPosition) {
    if (textPosition >= 0) SetMessageWord(textPosition);
    const std::wstring tool = ToolNumberText(GetToolSelectionState().ToolNumber);
    PostNcMessage(code, 0, detail, 0, tool.c_str());
}

constexpr int32_t kLatheDrill = 80008;
constexpr int32_t kLatheCentreDrill = 80009;
constexpr int32_t kUserDefinedBite = 80011;

// The stopped and the wrong-direction alarm share one flag, so after either of them the other
// stays quiet too.
void CheckWorkSpindle(const tagToolList& tool, int64_t textPosition) {
    const tagWUD* holding = GetWorkJigList(0);
    // With no work holding entry the spindle counts as stopped, which gives -6001.
    const int32_t rotation = holding != nullptr ? holding->spindleState : 0;
    if (rotation == 0) {
        g_checks.SpindleAlarmShown = 1;
        PostCuttingAlarm(-6001, 0x100001a3, textPosition);
        return;
    }
    // Drills cut either way. A user-defined insert is checked while its first insert value is 0.
    if (tool.type == kLatheDrill || tool.type == kLatheCentreDrill) return;
    if (tool.type == kUserDefinedBite && tool.cells[0].value != 0.0) return;
    double magnitude = 0.0;
    int32_t reversed = 0;
    qxlGetBiteSetting(tool.setangle, &magnitude, &reversed);
    // An insert that is not reversed raises the alarm at spindle state 1 and passes at 2; a
    // reversed one does the opposite.
    if ((reversed == 0 && rotation == 1) || (reversed != 0 && rotation == 2)) {
        g_checks.SpindleAlarmShown = 1;
        PostCuttingAlarm(-6014, 0xe0001a3, textPosition);
    }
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
    // A turning tool needs the work spindle turning, and turning the way its insert faces; the
    // others the tool spindle.
    tagToolList* tool = ActiveToolCurrentChannel();
    // Without an active tool the move is judged by the tool spindle in the branch below.
    if (tool != nullptr && qxlIsTurnTool(tool)) {
        if (g_checks.SpindleAlarmShown == 0) CheckWorkSpindle(*tool, textPosition);
    } else if (m.SpindleState == 0 && g_checks.SpindleAlarmShown == 0) {
        g_checks.SpindleAlarmShown = 1;
        PostCuttingAlarm(-6001, 0x20001a3, textPosition);
    }
    // The negated comparison also catches a feed that is not a number.
    if (moveKind == 3 && !(GetFeedRateState().currentFeed > 0.0) && g_checks.ZeroFeedAlarmShown == 0) {
        g_checks.ZeroFeedAlarmShown = 1;
        PostCuttingAlarm(-6002, 0x30001a3, textPosition);
    }
}
