#pragma once

// The look-ahead block stack: blocks read ahead of execution in a reading-only run state, kept as
// copies in a pool of fixed nodes, and taken by the block reader in order before the program text.

#include <cstdint>

inline constexpr int kLookAheadNodes = 160;
inline constexpr int kLookAheadText = 256;

struct LookAheadNode {
    LookAheadNode* next = nullptr;
    int64_t textPosition = -1;
    wchar_t text[kLookAheadText] = {};
    // A block longer than the node's text stays where it is in the program text (not cut): kept as
    // its offset there, since the text can grow, and so move, while the node is stacked.
    int64_t longTextPos = -1;
    int16_t mark = 0;
    // The call the block made when it was read ahead took the block's words as its arguments.
    int16_t callHeldMotion = 0;
    int32_t blockNumber = 0;

    wchar_t* Text();
};

struct LookAheadState {
    LookAheadNode pool[kLookAheadNodes];
    LookAheadNode* stack = nullptr;
    LookAheadNode* freeList = nullptr;
    LookAheadNode* current = nullptr; // the node of the block being interpreted, when it came from here
    int32_t executedBlock = -1;
    int64_t tracedStart = -1;
    int64_t tracedEnd = -1;
    int16_t markFlag = 0;
    // Results the compensation and motion handlers leave during purposes 1207 and 1209.
    int16_t result = 0;
    int16_t secondResult = 0;
    int16_t purpose1209Result[2] = {};
    // Blocks a compensation look-ahead read without finding its next element.
    int32_t readCounter = 0;
};

LookAheadState& GetLookAheadState();

// Chains every node into the free pool and empties the stack (every interpreter reset).
void ResetLookAheadStack();
// Number of blocks on the stack.
int StackedBlockCount();

// Reads blocks ahead for a purpose (1207 compensation, 1208 the next axis word, 1209 handler
// result, 1210 the cycle end G80); the blocks are numbered from fromNumber + 1. 0, or -2053 for
// purpose 1210 without a cycle end.
long StackLookaheadBlocks(int32_t purpose, int32_t fromNumber);
// Called by the scan of purpose 1208 for each block it passes over (no next axis word), with the
// block's words and commands marked; none when null.
using PassedBlockHook = void (*)();
void SetPassedBlockHook(PassedBlockHook hook);

// The stacked block with the wanted number (-1: the first), or null.
LookAheadNode* FindStackedBlock(int32_t wanted);

// Releases the stacked blocks up to number (all for a negative number).
void ReleaseStackedBlocks(int32_t number);

// Evaluates one block during a look-ahead (code 1211 or 1212) and keeps what is left of it.
long ReadLookaheadBlock(int32_t code, wchar_t* text, LookAheadNode* node);
