/*
 * Compares the feed and spindle speed of a cutting move with the values recommended for its tool
 * and posts a message for each that deviates. A move gets here through a check that is skipped
 * unless one is pending; the tool record is then unpacked, the feed converted to the tool's unit,
 * and feed and speed are each given a verdict. The verdict is a detail code, from which the
 * message number follows. Posting ends the pending state, while a move without a verdict leaves it
 * set for the next one.
 */
#include "nckernel/motion/FeedSpeedCheck.h"

#include "common/QxFormat.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolform.h"

#include <cmath>

namespace {

FeedSpeedCheckState g_state;

// An absolute margin, applied alike to feeds per minute, feeds per turn and speeds.
constexpr double kTolerance = 1e-4;

bool IsSet(double v) {
    return v > 0.0;
}

bool RangeGiven(const double range[2]) {
    return IsSet(range[0]) || IsSet(range[1]);
}

// A limit that is not set does not bound its side.
bool Leaves(const double range[2], double value) {
    // For the range {0, 300} there is no lower bound: 300.00005 still passes and 301 leaves it.
    return (IsSet(range[0]) && value < range[0] - kTolerance) ||
           (IsSet(range[1]) && value > range[1] + kTolerance);
}

// Detail code of a verdict, or 0 for none.
long FeedVerdict(double c, const double* range, double feed) {
    // A recommended value is strict: any other feed gets a verdict, and the range only decides
    // which. With 200 recommended and a range of 150 to 250, a feed of 220 gives 0x80001a3 and 300
    // gives 0x90001a3. Without a recommended value only leaving the range counts.
    if (IsSet(c)) {
        if (std::fabs(feed - c) <= kTolerance) return 0;
        if (range == nullptr) return 0xa0001a3;
        return Leaves(range, feed) ? 0x90001a3 : 0x80001a3;
    }
    return range != nullptr && Leaves(range, feed) ? 0xb0001a3 : 0;
}

long SpeedVerdict(double m, const double* range, double speed) {
    if (IsSet(m)) {
        if (std::fabs(speed - m) <= kTolerance) return 0;
        if (range == nullptr) return 0xe0001a3;
        return Leaves(range, speed) ? 0xd0001a3 : 0xc0001a3;
    }
    return range != nullptr && Leaves(range, speed) ? 0xf0001a3 : 0;
}

long CodeOfDetail(long detail) {
    // A value that misses the recommendation but stays in its range has a message number of its
    // own, -6005 for feed and -6006 for speed. The other feed verdicts fall to the default.
    switch (detail) {
    case 0x80001a3:
        return -6005;
    case 0xc0001a3:
        return -6006;
    case 0xd0001a3:
    case 0xe0001a3:
    case 0xf0001a3:
        return -6004;
    default:
        return -6003;
    }
}

} // namespace

ToolCuttingConditions CuttingConditionsOf(const tagToolList& tool) {
    ToolCuttingConditions c;
    c.toolNumber = tool.number;
    c.feedUnit = tool.cutcondflag == 1 ? 1 : 0;
    c.feed = tool.cutcond[0];
    c.alternativeFeed = tool.cutcond[1];
    c.speed = tool.cutcond[2];
    c.feedRange[0] = tool.cutcond[3], c.feedRange[1] = tool.cutcond[4];
    c.alternativeFeedRange[0] = tool.cutcond[5], c.alternativeFeedRange[1] = tool.cutcond[6];
    c.speedRange[0] = tool.cutcond[7], c.speedRange[1] = tool.cutcond[8];
    return c;
}

void CheckCuttingMoveFeedAndSpeed(const tagToolList& tool, long axisMoveKind, double feedPerMinute,
                                  double spindleSpeed, int64_t textPosition) {
    if (g_state.FeedSpeedCheckPending == 0) return;
    CuttingConditionsOf(tool).CheckFeedAndSpeed(
        axisMoveKind != 0, feedPerMinute, GetFeedRateState().feedPerRevolution, spindleSpeed, textPosition);
}

FeedSpeedCheckState& GetFeedSpeedCheckState() {
    return g_state;
}

void ToolCuttingConditions::CheckFeedAndSpeed(bool alternativeCut, double feedPerMinute,
                                              double feedPerRevolution, double spindleSpeed,
                                              int64_t textPosition) const {
    if (g_state.FeedOptimisationMode != 0) return;
    const bool perRevolutionMode = GetNcInterpreterState().feedPerRevolution;
    // The feed in the tool's unit. The kernel keeps the feed per minute in both feed modes (the
    // spindle speed handler derives it from the feed per turn), so only the per-turn unit converts.
    double compared = feedPerMinute;
    // A feed of 300 per minute at speed 1500 compares as 0.2 per turn. A stopped spindle gives 0
    // instead of a division by zero.
    if (feedUnit == 1)
        compared = perRevolutionMode ? feedPerRevolution
                                     : (std::fabs(spindleSpeed) > 0.0 ? feedPerMinute / spindleSpeed : 0.0);

    // Feed and range fall back separately, so an alternative feed without a range of its own is
    // judged against the normal feed range.
    const double c = alternativeCut && IsSet(alternativeFeed) ? alternativeFeed : feed;
    const double* range = nullptr;
    if (alternativeCut && RangeGiven(alternativeFeedRange))
        range = alternativeFeedRange;
    else if (RangeGiven(feedRange))
        range = feedRange;
    const double* speeds = RangeGiven(speedRange) ? speedRange : nullptr;

    // Both verdicts are formed before either is posted, so one move can give a feed and a speed
    // message although the first already clears the pending flag.
    for (long detail : {FeedVerdict(c, range, compared), SpeedVerdict(speed, speeds, spindleSpeed)}) {
        if (detail == 0) continue;
        if (textPosition >= 0) SetMessageWord(textPosition);
        wchar_t text[160];
        // F is shown in the tool's unit, the value that was compared, and may differ from the
        // programmed feed.
        FormatWideString(text, sizeof text / sizeof text[0], L"T%ld F = %.3lf S = %.3lf",
                         static_cast<long>(toolNumber), compared, spindleSpeed);
        g_state.FeedSpeedCheckPending = 0;
        PostNcMessage(CodeOfDetail(detail), 0, detail, 0, static_cast<const wchar_t*>(text));
    }
}
