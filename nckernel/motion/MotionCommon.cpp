#include "nckernel/motion/MotionCommon.h"

#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

PlaneAxes PlaneAxesOf(int planeCode) {
    switch (planeCode) {
    case 11:
        return {2, 0, 1};
    case 13:
        return {1, 2, 0};
    default:
        return {0, 1, 2};
    }
}

void PlaneCentreLetters(int planeCode, wchar_t letters[3]) {
    const PlaneAxes p = PlaneAxesOf(planeCode);
    const wchar_t centre[3] = {L'I', L'J', L'K'};
    letters[0] = centre[p.u];
    letters[1] = centre[p.v];
    letters[2] = centre[p.w];
}

int ArcRecordCode(int planeCode, bool clockwise) {
    switch (planeCode) {
    case 11:
        return clockwise ? 612 : 1012;
    case 13:
        return clockwise ? 712 : 1112;
    default:
        return clockwise ? 512 : 912;
    }
}

bool IsClockwiseArcCode(int code) {
    return code == 512 || code == 612 || code == 712;
}

bool IsArcCode(int code) {
    return IsClockwiseArcCode(code) || code == 912 || code == 1012 || code == 1112;
}

NcWordSlot* MotionWord(wchar_t letter) {
    const int index = NcWordSlotIndex(letter);
    if (index < 0) return nullptr;
    NcWordSlot& s = GetNcWordTable().slots[index];
    return s.setMark ? &s : nullptr;
}

bool HasMotionWord(wchar_t letter) {
    return MotionWord(letter) != nullptr;
}

NcWordSlot* MotionWordAfter(wchar_t letter, int32_t order) {
    const int index = NcWordSlotIndex(letter);
    if (index < 0) return nullptr;
    for (NcWordSlot* w = &GetNcWordTable().slots[index]; w != nullptr; w = w->next)
        if (w->setMark != 0 && w->orderIndex > order) return w;
    return nullptr;
}

void PostBlockMessage(long code, long place, long instance) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, place | (instance << 24), 0);
}

void PostStoppingFault(long code, long place, long instance) {
    PostBlockMessage(code, place, instance);
    GetCompensationState().geometryFault = 1;
    GetRunControlState().stopRequest = 1;
}

void PutPointRecord(const double point[3], int motionKind, int pathClass) {
    PutMotionRecordTransformed(403, point, static_cast<short>(motionKind), pathClass);
}

void PutPendingFeedRecord() {
    MoveState& m = GetMoveState();
    if (!m.FeedRecordPending) return;
    m.FeedRecordPending = 0;
    PutMotionRecord(6101, &GetFeedRateState().currentFeed, 0, 0);
}

double NormaliseAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

bool ArcEndsOnItsStartRay(double du, double dv, double eu, double ev) {
    const double radii = std::hypot(du, dv) * std::hypot(eu, ev);
    // Rounding of the products grows with them; a share of 1e-14 covers it and stays far below
    // the angle of a programmed increment on any circle, so a short arc is never taken for a turn.
    return std::fabs(du * eu + dv * ev - radii) <= std::fmax(1e-10, 1e-14 * radii);
}

double DirectionAngle(double x, double y) {
    if (std::fabs(x) < 1e-7) return y < 0.0 ? 1.5 * kPi : 0.5 * kPi;
    return NormaliseAngle(std::atan2(y, x));
}

std::wstring CurrentBlockText() {
    const NcTextBuffer& b = GetNcTextBuffer();
    int64_t p = b.currentBlockPos;
    std::wstring out;
    while (p >= 0 && p < b.Capacity() && b.text[static_cast<size_t>(p)] != 0 &&
           !IsBlockEnd(b.text[static_cast<size_t>(p)]) && out.size() < 511)
        out.push_back(b.text[static_cast<size_t>(p++)]);
    return out;
}

bool IsBadWord(const NcWordSlot* word) {
    return word != nullptr && !(std::isfinite(word->value) && std::fabs(word->value) <= 1e12);
}

void PutAuxPoint(const double point[3]) {
    PutPointRecord(point, 0, GetPathClassSettings().auxCircle);
}
