#pragma once

// Chamfers and corner roundings of milling moves: a straight or circular block may ask for a chamfer
// or a rounding where it meets the next move. The processor reads the next move ahead, shortens the
// block's move and returns the shortened move and the corner element as released blocks, which the
// move handler executes instead of the block.

#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/TurningCorners.h"

#include <cstdint>

// The segment-processor form of TurningCorners.h: 0 nothing to replace, 1 record 0 is the whole move
// (kind 2), 2 records 0 and 1 the shortened move and the corner element (kind 0). Never negative.
// Fanuc style: ",C" / ",R".
int FanucCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental,
                         const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);
// OSP: the L word after the chamfer or fillet request.
int OspCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental,
                       const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);
// Tosnuc: ":C" / ":R", and ",C" / ",R" with the machine's comma switch.
int TosnucCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental,
                          const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);
// SIEMENS: CHF= (chamfer length), CHR= (chamfer leg), RND= (rounding) of the block.
int SiemensCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental,
                           const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);
// HEIDENHAIN: the CHF (chamfer leg) or RND R (rounding) block that follows the move's block, as the
// dialect noted it when the block started.
int HeidenhainCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental,
                              const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);

// Where a released move ended: the number of the block whose element follows it (-1 free), the
// centre of that element when it is an arc, and the end point.
struct ReleasedEndSlot {
    int32_t block = -1;
    int16_t arcFollows = 0;
    double centre[2] = {};
    double end[3] = {};
    // The move that follows carries its own position offset (G45 to G48): an arc's centre is the
    // offset one, and its end words move by these differences.
    int16_t offsetFollows = 0;
    double offsetEnd[3] = {};
};
// The last two released moves' slots, B the newer.
ReleasedEndSlot& ReleasedEndSlotA();
ReleasedEndSlot& ReleasedEndSlotB();

// An arc block with a tool position offset (G45 to G48): its released moves are built on the
// offset path and run without offsetting again; afterwards the program position is the block's
// programmed end and the shift the one the block's offset leaves, as if the block had run itself.
struct ReleasedOffsetHandOver {
    bool armed = false;
    int64_t block = -1;     // the text position of the block the released moves stand for
    double program[3] = {}; // the programmed end
    double shift[3] = {};   // the position offset shift after the block
};
ReleasedOffsetHandOver& GetReleasedOffsetHandOver();

// The programmed corner of the last corner built: the next block's distances (incremental mode)
// count from it, not from where the corner element ended.
struct CornerRunningPosition {
    double point[3] = {};
    int32_t count = 0;
};
CornerRunningPosition& GetCornerRunningPosition();

// The next element as the corner look-ahead found it: unit direction records at its start and end
// (line: direction; arc: tangent, with the centre), in plane coordinates, from the corner point.
struct CornerLookaheadPair {
    OffsetVector start, end;
    double from[3] = {}; // the corner point the next element starts at
    int32_t block = -1;  // the number of the block the element belongs to
    int32_t plane = 0;   // the plane of the corner; a move read ahead in another plane joins none
    int16_t found = 0;
    // A move read ahead with its own position offset: the records are those of the offset move,
    // and its end lies by these differences from the programmed one.
    int16_t offsetGiven = 0;
    double offsetEnd[3] = {};
    // Frame commands read before the next move: the map they give program points of the plane. The
    // element and the corner are then kept in the frame of the chamfered move, and runCorner and
    // runCentre hold the corner and an arc's centre as the next move reads them.
    int16_t framed = 0;
    CompensationState::FrameChange frame;
    double runCorner[3] = {};
    double runCentre[2] = {};
};
CornerLookaheadPair& GetCornerLookaheadPair();

// For the move handlers during the corner look-ahead: the block's element (a straight move, or an
// arc with code 5020 / 5021) becomes the next element; any other move (a rapid, a thread) ends the
// look-ahead without one. False outside the corner look-ahead.
bool NoteCornerLookaheadLine();
bool NoteCornerLookaheadArc(int code, const NcCommandDef* def);
bool NoteCornerLookaheadOtherMove();

// While a look-ahead builds a block's arc: the rounding words of the installed milling processor
// (an R after the trigger word) are no radius of the arc and are hidden; given back on destruction.
class CornerRoundingWordsHidden {
public:
    explicit CornerRoundingWordsHidden(const NcCommandDef* def);
    ~CornerRoundingWordsHidden();
    CornerRoundingWordsHidden(const CornerRoundingWordsHidden&) = delete;
    CornerRoundingWordsHidden& operator=(const CornerRoundingWordsHidden&) = delete;

private:
    NcWordSlot* hidden_[8] = {};
    int count_ = 0;
};

// Before a move block runs while a milling processor is installed: incremental distances after
// a corner taken over count from the programmed corner; an arc whose start the corner element moved
// gets its centre as the look-ahead found it (centre words from the new start, no radius word).
void TakeOverCornerStart(const NcCommandDef* def, bool arc);
// Around a command run between a corner and the move after it: a frame command (or a work
// selection) runs with the program position at the programmed corner, and the program position is
// then the tool's place in the new frame.
void BeginCornerFrameCommand(int32_t code);
void EndCornerFrameCommand();
// After a move block that ran on its own position offset worked into its words by the corner before
// it: the program position goes back to the programmed end and the offset's shift takes the rest.
void EndCornerFollowerOffset();
// The same words for the look-ahead of the compensation when it reads the block after a corner
// (nothing is used up).
void PrepareCornerFollowerLookahead(const NcCommandDef* def, bool arc);

// Before the shortened move of a pair runs under cutter compensation: its element ends where the
// corner element starts, and the corner element is the next element the compensation turns onto.
void PrepareCompForCornerPair(const ReleasedBlock& first, const ReleasedBlock& second,
                              const NcCommandDef* def, bool firstIsArc);
// For the compensation's look-ahead: the corner element waiting after the shortened move, as its
// look-ahead vectors. False when none waits (the blocks ahead are read).
bool TakeCompCornerElement(OffsetVector& start, OffsetVector& end);
void DropCompCornerElement();

// A new run starts without a corner in hand.
void ResetCornerState();
