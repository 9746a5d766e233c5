// Milling cuts of a stock held as a B-rep: the tool's swept volume of a straight move or of an arc,
// subtracted from the stock with the drift retry. A move along the tool axis sweeps a column of the
// tool; a move across it stretches the tool solid along its silhouette; the holder is checked against
// the stock along the move.
#pragma once

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

struct tagBreps;
struct tagToolList;
struct tagTmfcb;
struct tagTmf;

// Mode: bit 0 builds the volume; 0x800 / 0x1000 check the first / second holder facet set. Null
// matrices stand for the identity (both, when either is missing). 0 for a move under 1e-4 on every
// axis or nothing to build; the boolean's result when it ran (1 cut, 0 nothing cut, negative its error);
// -1001 for a missing stock or tool shape; -1010 no rule for the tool type or a chain off the tool
// solid's edges, -1030 a tapping, boring or drilling tool moving across its axis; -202 a stretched
// volume that fails the topology check (both reported through brINVALIDmsg); -1020 the selected holder
// set meets the stock (after the cut).
TOOLFORM_API long qxlMillCutBrep(tagBreps* stock, tagToolList* tool, long mode, qxpos start, qxpos end,
                                 int64_t attribute, double value1, double value2,
                                 const tagSLm4x4s* toolMatrix, const tagSLm4x4s* toToolMatrix);
TOOLFORM_API long qxlTurnCutBrep(tagBreps* stock, tagToolList* tool, long mode, qxpos start, qxpos end,
                                 int64_t attribute, double value1, double value2,
                                 const tagSLm4x4s* toolMatrix, const tagSLm4x4s* toToolMatrix);
// The frame's stock-frame ends and tool matrices; 0 without a frame or block.
TOOLFORM_API long qxlMillCutBrepByTmf(tagBreps* stock, tagToolList* tool, long mode, tagTmfcb* block,
                                      tagTmf* frame, double value1, double value2);
TOOLFORM_API long qxlTurnCutBrepByTmf(tagBreps* stock, tagToolList* tool, long mode, tagTmfcb* block,
                                      tagTmf* frame, double value1, double value2);
// The swept volume alone: 1 built, 0 nothing to build, -201 no volume to build into, else as above.
TOOLFORM_API long qxlBuildBrepToolMvVol(tagBreps* volume, tagToolList* tool, long mode, qxpos start,
                                        qxpos end, int64_t attribute, double value1, double value2,
                                        const tagSLm4x4s* toolMatrix, const tagSLm4x4s* toToolMatrix);

// The arc or helix from start to end about centre in a main plane (flags: 0x04 clockwise, 0x08
// counter-clockwise; 0x40 ZX, 0x80 YZ, else XY): the tool placed every 10 degrees and swept between,
// optionally turned by `toolMatrix` before conversion. -1001 for a missing stock, tool shape or
// direction, -6 out of memory, or the first error of a conversion or subtraction (the pieces already
// subtracted stay cut).
TOOLFORM_API int qxlMillArcBrep(tagBreps* stock, tagToolList* tool, int flags, qxpos start, qxpos end,
                                qxpos centre, double value1, double value2, tagSLm4x4s* unused,
                                tagSLm4x4s* toolMatrix);
