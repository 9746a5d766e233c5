#pragma once

// Interference of the moving tool with the jigs and chucks of the channel's set-up: each contact is
// reported once per item and block (messages -5006 tool, -5007 holder, -5008 a part of the
// attachment), never stopping the run.

#include "cutsolid/sltypes.h"

#include <cstdint>

// Called after each move by the cutting dispatch (machine coordinates).
void CheckToolJigInterferenceAlongMove(const qxpos& start, const qxpos& end);
// Before each block step: a pending machine-coordinate or one-block work selection gives way to the
// modal one, every interference state and the per-block warning latches of the stock cut are
// cleared; 1.
long ResetBlockMachineModelStatus();
// Distance between the tool positions tested along a move: a third of the finest stock grid, 0.1
// without stocks or outside the dexel editions.
double GetInterferenceStepLength();
// The distance the jig and chuck check steps along a move: the user's step (the simulation setting's
// jig margin while its switch is on), else GetInterferenceStepLength; never below 0.01.
double JigCheckStepLength();
// The finest grid pitch of the stocks in the eight slots; -1 without stocks.
double SmallestStockPitch();
// Whether any jig or chuck was touched in this block by the tool (part 0), the holder (1) or the
// attachment (2).
bool JigContactRaised(int part);
// The interference state of a jig (kind 2) or chuck (kind 3) with the tool (part 0), the holder (1)
// or the attachment (2): 0 clear, 2 reported in this block; null for an id outside the tables.
int16_t* JigContactState(int kind, int32_t id, int part);
// Whether any of the item's three states is set: the views draw it in the contact colour.
bool JigItemTouched(int kind, int32_t id);
// Collision status bits of the run: 0x10 tool touched a jig or chuck, 0x20 a holder did.
unsigned& JigCollisionStatus();

struct tagToolList;
// At a tool change of a run: a mill tool narrower than the dexel grid's diagonal (with a margin) of
// any work posts -7015 (or -3006 with `summary`), one whose cutting edge is shorter than it -7020
// (-3007), each naming the works; 0.
long CheckToolSizeAgainstStockGrid(const tagToolList* tool, int16_t summary);
// The tools the reset's scan mounts, per tool channel: emptied (and marked for checking) by a full
// reset, filled by the tool changes of the scan, checked against the stocks' grid with the summary
// messages once the works are built (also after guiSetMinToolDia marked them).
void FreeUsedToolLists();
void RecordUsedTool(int channel, int32_t toolNumber);
void CheckUsedTools();
