#pragma once

// Segment processors of the turning moves: a straight block of the Z-X plane may end at a point
// given by an angle (A) in place of one coordinate, or at the intersection with the next block's
// line, and may carry a chamfer or corner radius at its end (the L word after an OSP chamfer or
// fillet request, or ",C" and ",R"). The processor replaces the block by released blocks that the
// move handler executes instead.

#include <cstdint>

struct NcWordSlot;
struct NcCommandDef;
struct NcAddressGroup;

// One word of a released block: given flag and value.
struct ReleasedWord {
    int16_t given = 0;
    double value = 0.0;
};

// A synthetic block: kind 2 the whole programmed move, 0 one of a pair (the shortened move, then
// the corner element); the text position of the block it stands for; its words.
struct ReleasedBlock {
    int32_t kind = 0;
    int64_t block = -1;
    ReleasedWord code, x, y, z, r, centre1, centre2;
    double arc[12] = {};
    // The corner element (second of a pair): the programmed corner (Z, X) it turns at, from which
    // the next block's distances count.
    double corner[2] = {};
};

inline constexpr int kReleasedBlocks = 6;
struct ReleasedBlockQueue {
    ReleasedBlock blocks[kReleasedBlocks];
    int32_t count = 0;
};
ReleasedBlockQueue& GetReleasedBlockQueue();

// The processor form: (trigger word, move definition, incremental flag, second option word,
// record 0, record 1) -> 0 nothing to replace, 1 record 0 is the whole line, 2 records 0 and 1 the
// shortened line and the corner, or a negative message number.
using SegmentProcessorFn = int (*)(NcWordSlot* word, const NcCommandDef* def, int incremental,
                                   const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);
SegmentProcessorFn& SegmentProcessor();
// Chooses the processor: SIEMENS always has its own; otherwise the move definition's first option
// word ("oturn", "fturn", "sturn", "mturn" on a lathe, "fmill", "omill", "tmill" on a mill), or, when
// that names none, the option of the machine's CUTTING_MOVE definition (an arc definition usually
// carries none). Turn-milling on a lathe keeps what is installed. Nothing without a definition.
void InstallSegmentProcessor(const NcCommandDef* def);
// Whether the installed processor is one of the milling chamfer and corner-rounding processors.
int IsMillingSegmentProcessor();

int TurningLCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental, const wchar_t* secondOption,
                            ReleasedBlock* record0, ReleasedBlock* record1);
int TurningCommaCornerProcessor(NcWordSlot* word, const NcCommandDef* def, int incremental,
                                const wchar_t* secondOption, ReleasedBlock* record0, ReleasedBlock* record1);

// The chamfer size of a comma request: the first C written after the block's comma (a C before it
// is the C axis); null without one.
NcWordSlot* CommaChamferWord();

// Whether c lies between a and b (either order), each bound widened by 1e-10.
bool IsBetween(double a, double b, double c);
// The Z where the line through (z0, x0) at `angle` (radians from +Z towards +X) reaches x, and the
// X of that line at z. 0, or -2052 (result untouched) when the line runs parallel to the axis it
// must cross.
int ZFromAngle(double angle, double x, double z0, double x0, double* z);
int XFromAngle(double angle, double z, double z0, double x0, double* x);

// The corner requests of the OSP lathe (L_CHAMFER_OSP, L_FILLET_OSP): the L word of the next turning
// move is a chamfer or a corner radius. Cleared when a processor has read them.
struct OspCornerRequests {
    int16_t chamfer = 0;
    int16_t fillet = 0;
};
OspCornerRequests& GetOspCornerRequests();

// The number of the machine's definition of a move keyword (CUTTING_MOVE, CLW_MOVE, CCW_MOVE) on the
// G address: the motion code a released block carries.
double MoveDefinitionNumber(const wchar_t* keyword);
