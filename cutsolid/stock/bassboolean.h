// Element boolean: one board list of a tile minus the tool's profile on the same board line.
#pragma once

#include <cmath>
#include <cstdint>

#include "cutsolid/stock/bassext.h"

// State of the merges of the two boards of one tile, on the merging thread's stack.
struct BassMergeCursor {
    SLbass* stock = nullptr;
    int32_t tile = 0;
    int32_t worker = 0;
    int16_t accumulate = 0;
    double removed = 0.0; // Z steps x width units
    int16_t changed = 0;
    int32_t board = -1;
    BassNormalMarks* marks = nullptr;
};

BassMergeCursor BassSetupMergeCursor(SLbass* stock, int32_t tile, int32_t worker, int16_t accumulate,
                                     BassNormalMarks* marks);

// Replaces list by list minus packet (both sorted run lists in board format).
// 0: done; -1: the stock run the packet reaches last is not closed (that run is left
// as it was; the cuts made below it stay, with the changed flag and removed area).
int MergeSweep(BassMergeCursor& cursor, BassBarList& list, const BassBar* packet, size_t count);
inline int MergeSweep(BassMergeCursor& cursor, BassBarList& list, const BassBarList& packet) {
    return MergeSweep(cursor, list, packet.data(), packet.size());
}
// The same by resampling every run the packet reaches, whatever the packet; MergeSweep clips
// instead where the packet is one full-width run over the runs it reaches.
int MergeSweepResampled(BassMergeCursor& cursor, BassBarList& list, const BassBar* packet, size_t count);

// Turns the U normal of v, a vertex left under a cut of a tool measured from the
// stock's own side (stockSide 0 or 8), into a wall normal across the board line and
// queues the same fix for the neighbouring tile on that side (and, for a vertical
// normal, a same-tile fix of the other board) in the cursor's marks.
void FixWallNormal(BassMergeCursor& cursor, BassBar& v, int32_t stockSide);

// Width of a segment at level z by the dexel interpolation rule: rounded, and never
// 0 or full strictly inside a sloped segment. Inline: the boolean asks it for every
// breakpoint of every profile it resamples.
inline int32_t BassInterpolateWidth(int32_t z0, int32_t w0, int32_t z1, int32_t w1, int32_t z) {
    if (z <= z0 || z1 <= z0) return w0;
    if (z >= z1) return w1;
    // A wall of constant width: the rounding below gives w0 back for any width not below 0.
    if (w0 == w1 && w0 >= 0) return w0;
    int32_t w = static_cast<int32_t>(std::trunc(double(w1 - w0) * (z - z0) / double(z1 - z0) + w0 + 0.5));
    if (w0 != w1) {
        if (w == 0)
            w = 1;
        else if (w == kBassFullWidth)
            w = kBassFullWidth - 1;
    }
    return w;
}

// Level where a linear gap that is g1 at z1 and g2 at z2 (opposite signs) changes sign.
int32_t BassCrossingLevel(int32_t z1, int32_t g1, int32_t z2, int32_t g2);
