#pragma once

// The kernel's hole list and its report: the list that drilling cycles fill during a run, the
// selections the hole report reads, hole positions in the display coordinate mode, the column table
// of the hole list with its cell texts, and the hole-check CSV report. Headless: drawing the hole
// marks and the hole-process view belongs to the views that draw.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

struct tagHole;
struct tagHoleList;
struct tagHoleProcess;

// Selection kinds: 0 all holes, 1 the reference hole's direction, 2 its process sequence, 3 holes
// with a check message; any other kind selects nothing.
inline constexpr long kHoleSelectAll = 0;

inline constexpr int kHoleColumnCount = 17;
inline constexpr int kHoleCellChars = 1024;

struct HoleReportState {
    tagHoleList* list = nullptr;
    tagHole* reportHole = nullptr;
    tagHole* pickedHole = nullptr;
    qxpos pickedPositions[2] = {}; // the previously and the last picked hole
    int16_t pickedOnce = 0;
    int16_t pickedTwice = 0;
    tagHole* shownHole = nullptr;
    tagHoleProcess* currentProcess = nullptr;
    bool indexHeadDisplay = false;
    long coordMode = 0; // 0 work, 1 program, 2 machine
    // The formatting cursor and the cell a formatter leaves its text in.
    tagHole* cursorHole = nullptr;
    long cursorHoleNumber = 0;
    tagHoleProcess* cursorProcess = nullptr;
    long cursorProcessNumber = 0;
    wchar_t cell[kHoleCellChars] = {};
};
HoleReportState& GetHoleReportState();

// The interpreter reset: creates the list when there is none, empties it and lays its grid over the
// scene box widened by a fifth of each coordinate's size. Nothing changes when memory runs out.
void ResetKernelHoleList();
// Frees the list (project load, a magazine replaced or destroyed: its steps point at the tools) and
// forgets every hole the report held.
void FreeKernelHoleList();
tagHoleList* GetKernelHoleList();

// The holes of a selection in the order the report lists them: the order they were first drilled.
std::vector<tagHole*> SelectHoles(long kind, tagHole* reference);
// Whether the hole belongs to the selection.
bool IsHoleSelected(tagHole* hole, long kind, const tagHole* reference);

// -1 without a hole list, else 0; the index-th hole of the selection (from 0) when there is one.
long GetHoleListEntry(long index, long kind, tagHole* reference, tagHole** out);
// -1 without a hole list, else 0; the picked hole's position in the selection when it is there.
long GetPickedHoleIndex(long* index, long kind);
// The hole's position in the display coordinate mode: 0, or -1 for another mode (out untouched).
long GetHoleDisplayPosition(tagHole* hole, qxpos* out);
// The hole's direction in the display frame.
qxpos GetHoleDisplayDirection(tagHole* hole);

NCKERNEL_API void guiSetCoord(long mode);
NCKERNEL_API long guiGetCoord();

// Column table: title id, width in pixels, shown flag.
struct HoleColumn {
    long titleId;
    long width;
    int16_t enabled;
};
HoleColumn* GetHoleColumns();
// Runs the column's formatter on the cursor; its text is left in the cell buffer.
void FormatHoleColumn(int row);
// The notes of the cursor's hole into the cell buffer: its check messages, then its check values. 1.
long BuildHoleNotesText();
// The text followed by a line feed; empty when formatting fails.
std::wstring FormatLine(const std::wstring& text);

// The hole-check CSV report of a selection: 0, -9999 without a hole list (nothing written), or the
// opener's result.
long WriteHoleCheckCsv(const wchar_t* path, long kind, tagHole* reference);

// Records one move of a drilling cycle (start and end in machine coordinates, the cycle's frame) in
// the hole list, with the checks' messages.
// Which feeds make holes. On while a drilling cycle expands its moves: only then does a cycle feed
// make or continue a hole (the lathe single cycles and the helix and slot cycles move in the same
// class and drill nothing).
struct HoleRecording {
    bool on = false;
};
HoleRecording& GetHoleRecording();
// Switches the recording on for its lifetime and puts the previous state back.
class HoleRecordingScope {
public:
    HoleRecordingScope() : m_kept(GetHoleRecording()) {
        HoleRecording& r = GetHoleRecording();
        r = HoleRecording{};
        r.on = true;
    }
    ~HoleRecordingScope() { GetHoleRecording() = m_kept; }
    HoleRecordingScope(const HoleRecordingScope&) = delete;
    HoleRecordingScope& operator=(const HoleRecordingScope&) = delete;

private:
    HoleRecording m_kept;
};
void RecordCycleHole(const qxpos& start, const qxpos& end, const tagSLm4x4s& frame);
// Posts a hole-check message as its definition asks and attaches it to the hole (at most 12).
void PostHoleCheckMessage(long number, tagHole* hole);
