#pragma once

// A move held by the optimisation window with the NC lines collected for it, and the writers that
// put those lines out unchanged or rewritten for a piece of the move.

#include "nckernel/interp/OptimizationSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int32_t kOptMoveEmpty = 9999;
inline constexpr int32_t kOptMovePositioning = 10;
inline constexpr int32_t kOptMoveFeed = 20;
inline constexpr int32_t kOptMoveLine = 21;
inline constexpr int32_t kOptMoveArc = 22;

// Rules of RewriteBlockText for each axis and for the feed word.
inline constexpr int kRuleKeep = 5;        // words stay as written
inline constexpr int kRuleRemoveFeed = 6;  // feed only: the word is removed
inline constexpr int kRuleReplaceAdd = 8;  // replaced, and added when the line has none
inline constexpr int kRuleReplace = 0;     // existing words replaced

struct OptimizedMoveRecord {
    int32_t kind = kOptMoveEmpty;
    int32_t moveType = kOptMoveLine;
    int32_t distanceMode = 0; // 0 absolute, 1 incremental
    int32_t plane = 10;
    int32_t approach = 0; // 1 follows a positioning move and cuts, -1 follows one and does not cut
    std::vector<FeedRecord> feeds;
    std::optional<FeedRecord> beforeCorner, afterCorner;
    std::vector<FeedRecord> approachRecords;
    double start[3] = {}, end[3] = {};
    double d[3] = {}; // line: end - start; arc: the centre offsets
    double xyLength = 0.0, length = 0.0, slope = 0.0;
    double cutting = 0.0;
    std::vector<std::wstring> lines; // oldest first; the last carries the move
    int32_t remaining[3] = {};       // increments still to write, in 0.0001
    int32_t cornerAngle = 0;
    double pieceStart = 0.0, pieceEnd = 1.0;
    double feed = 0.0, baseFeed = 0.0;
    int16_t incrementLetter[3] = {}; // the line wrote U, V or W for the axis
    int16_t feedPerRevolution = 0;
    double clearance = 0.0; // clearance of a positioning move above the work (no source yet: 0)

    // Back to an empty slot: no lines, no feed or auxiliary records.
    void Empty();
};

// The last-piece flag: the piece being written ends the move (incremental words use the remainder).
void SetLastPieceFlag(bool last);
bool GetLastPieceFlag();

// Writes all lines of the record, oldest first, and drops them.
void WriteMoveLinesUnchanged(OptimizedMoveRecord& record);
// Writes the older lines unchanged and the newest rewritten by the rules; drops them all. A record
// without lines writes a line made of the words the rules add.
void RewriteBlockText(OptimizedMoveRecord& record, int rx, int ry, int rz, int rf);

// Word writers: one word of the piece appended to text.
void AppendPieceX(OptimizedMoveRecord& record, std::wstring& text);
void AppendPieceY(OptimizedMoveRecord& record, std::wstring& text);
void AppendPieceZ(OptimizedMoveRecord& record, std::wstring& text);
void AppendPieceU(OptimizedMoveRecord& record, std::wstring& text);
void AppendPieceV(OptimizedMoveRecord& record, std::wstring& text);
void AppendPieceW(OptimizedMoveRecord& record, std::wstring& text);
void AppendPieceFeed(const OptimizedMoveRecord& record, std::wstring& text);

// The incremental letters of X, Y and Z the machine definition gives (0 when none).
wchar_t IncrementLetter(int axis);
