#pragma once

// What the lathe cycle handlers share: messages with the handler's location number, the record's
// parameters with their set flags, word values scaled by the least increment, the option words of
// the command definition, and the cycle feed that is in force while a cycle emits its moves.

struct NcCommandDef;
struct NcWordSlot;
struct tagLatheCycle;

// The most passes (or pecks) one cycle block cuts: the bound that keeps a hostile depth, count or
// height from running a cycle without end.
constexpr int kMaxLathePasses = 100000;

// Posts code on the current block with the handler's location number.
void PostLatheCycleMessage(long code, long location);
// A refused cycle block of a cycle that cuts at once moves nothing either: its end point is no
// positioning target. Posts code, sets the block's move-done flag, returns 0.
int RefuseLatheCycleBlock(long code, long location);

void SetCycleParam(tagLatheCycle* cycle, int index, double value);
// The parameter, 0 when it is not set.
double CycleParam(const tagLatheCycle* cycle, int index);

// A word written with a point is used as written, one without is a count of least increments.
double ScaledCycleWord(const NcWordSlot& word);

// The number in option word n (1-based) of the definition; 0 when it is empty or not a number.
double CycleOptionNumber(const NcCommandDef* def, int n);

// A new record of cycle number in the pending slot: the last-cycle record, any pending record and
// the contour capture go first. Null (message -100 posted) when it cannot be created.
tagLatheCycle* NewLatheCycleRecord(void** slot, int number, long location);
// Parks the record of a cycle that emitted its moves at once in the last-cycle slot (no position
// reset) and sets the block's move-done flag.
void ParkLatheCycleRecord(void** slot, tagLatheCycle* cycle);
// Cycle handlers do nothing while blocks are read ahead or a reset runs its commands.
bool LatheCycleIdle();

// The cycle's feed becomes the modal feed while the cycle emits (when the cycle has a feed), written
// as a feed record so that the cycle's cuts run at it; the previous feed is saved and the stop-request
// cell is raised. The feed is taken in the feed mode in force, as the block's own F would be; a
// thread's lead is a feed per turn in either mode (it needs a turning spindle). The end writes the
// saved feed back (record 6101) and lowers the cell.
void BeginCycleFeed(double feed, bool perTurn = false);
void EndCycleFeed();
