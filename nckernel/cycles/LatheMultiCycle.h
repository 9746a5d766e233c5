#pragma once

// The lathe multiple repetitive cycles of the contour group: G70 finishing along a contour, G71 and
// G72 stock removal in turning and facing, G73 pattern repeating. The cycle block fills the pending
// cycle record and installs the contour capture; the blocks P to Q are recorded instead of moved,
// and at block Q the record's body cuts the cycle.

struct NcAddressGroup;
struct NcCommandDef;
struct tagArea;
struct tagLatheCycle;

// Parameter indices of the cycle record.
namespace lathecycle {
inline constexpr int kStartX = 0, kStartY = 1, kStartZ = 2, kP = 3, kQ = 4, kU = 5, kW = 6, kI = 7, kK = 8,
                     kDepth = 9, kF = 10, kS = 11, kT = 12, kEscape = 21, kOption3 = 22, kProfileType = 23,
                     kFirstCuts = 24, kOption2 = 25, kOption4 = 26, kOption5 = 27, kDirection = 28,
                     kStartZAgain = 30, kStartXAgain = 31;
} // namespace lathecycle

// -1 when the outline's first element is not a line or does not suit the contour type (1.0: the
// first move of a type I contour runs in X only), else 0.
int CheckContourStart(const tagArea* outline, double contourType);

// A feed record met while the contour of a finishing cycle is captured (the feed per minute of an F
// word of the contour): the finishing pass cuts at it from the next recorded element on.
void NoteFinishingContourFeed(const tagLatheCycle* cycle, double feedPerMinute);

// The bodies of G70 and G73, run by the contour capture at block Q: 0 when they cut the cycle.
int FinishingCycleBody(tagLatheCycle* cycle);
int PatternRepeatBody(tagLatheCycle* cycle);

int OnCmd_L_CYCLE70(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE70_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE71(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE71_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE72(NcAddressGroup* group, NcCommandDef* def);
// The two-block forms: a first block with the cycle's amounts, a second with P and Q.
int OnCmd_L_CYCLE71_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE72_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE73_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE72_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE73(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE73_SEICOS(NcAddressGroup* group, NcCommandDef* def);
