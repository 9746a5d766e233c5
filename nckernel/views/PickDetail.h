#pragma once

// Pick records: the candidates the pick passes create from the picked-element record, the choice of
// the nearest one under the pick mode's rules, and the pick detail (which move made a picked
// tool-path segment or cut a picked stock point, with which tool and cutting values). Headless: the
// drawing of picked elements belongs to the views that draw.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct PickRecord;

// Element bits of a record's kind.
inline constexpr int32_t kPickToolPath = 0x2;
inline constexpr int32_t kPickStock = 0x4;
inline constexpr int32_t kPickTurnProfile = 0x8;
inline constexpr int32_t kPickHole = 0x10;
inline constexpr int32_t kPickDxf = 0x20;
inline constexpr int32_t kPickMachine = 0x40;
inline constexpr int32_t kPickTurnElement = 0x80;
inline constexpr int32_t kPickStock2 = 0x100;
inline constexpr int32_t kPickItem = 0x400;

// Pick options (attribute bits 0-7) and modes (bits 16-25).
inline constexpr uint32_t kPickSnapEnd = 0x1;
inline constexpr uint32_t kPickSnapPoint = 0x2;
inline constexpr uint32_t kPickModeSingle = 0x10000;
inline constexpr uint32_t kPickModeMultiple = 0x20000;
inline constexpr uint32_t kPickModeTwoPoints = 0x40000;
inline constexpr uint32_t kPickModeMeasure = 0x100000;
inline constexpr uint32_t kPickModeHoles = 0x1000000;

// The colours picks are marked in over a view: the line joining picked points (R, G, B) and the
// point marker (0x00BBGGRR).
struct PickOverlayColours {
    uint8_t line[3] = {255, 255, 255};
    uint32_t marker = 0x00FF00FFu;
};
PickOverlayColours& GetPickOverlayColours();

// 0 below 1e-10 in magnitude, else rounded to a multiple of 0.00001, half away from zero.
double RoundPickValue(double value);
// A new candidate from the picked-element record (snapped by the options), pushed at the front of
// the candidate list; null when memory is short.
PickRecord* CreatePickRecord(int32_t kind, int32_t value);
// Takes the nearest candidate: with the hover flag it only becomes the hovered record; a hole becomes
// the picked hole; anything else joins the pick list under the mode's rules and its work coordinates
// are posted (9151; two points also 9152 and 9153). 1 when a pick was taken. The candidates are freed.
long AcceptPickCandidate(bool hover);
// Before a click: single-selection modes start from an empty list, the two-point mode once it holds two.
void PrePickReset();
// The index-th record (from 0) whose kind has a bit of the mask; null when there is none.
PickRecord* FindPickRecordByKind(int32_t index, int32_t mask);
PickRecord* FreePickRecord(PickRecord* record);
// The machine point in work coordinates (unchanged on the XY plane).
void ConvertPickPointToWork(qxpos* out, const qxpos& machine);
// Builds the details of the picked tool-path segments (and stock points) by replaying the motion
// file; the simulation needs a reset afterwards. The last scan's result when nothing was found, else
// the tool's machine-model mounting result (-1 without a machine model, 0 mounted).
long BuildPickDetail();
