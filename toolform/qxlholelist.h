// Public interface of toolform's hole list: the holes that drilling, tapping and boring moves made
// during a run, grouped by direction, each with the machining steps that made it and the results of
// the hole-making checks.
#pragma once

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

#include <cstdint>
#include <vector>

struct tagToolList;

inline constexpr int kHoleGroupCount = 7; // +Z, -Z, +X, -X, +Y, -Y, free
inline constexpr int kHoleFreeGroup = 6;
inline constexpr int kHoleMessageMax = 12;

// A hole direction and its frame. Angles in ten-thousandths of a degree, in [0, 360 degrees); the
// frame turns world coordinates into hole coordinates (row vectors), where the direction is +z.
struct tagHoleDir {
    long tilt = 0;
    long azimuth = 0;
    tagSLm4x4s frame{};
    qxpos direction{};
};

// Position in hole coordinates, lengths times 10,000: axis x and y, lowest and highest z reached.
struct tagHolePos {
    long x = 0;
    long y = 0;
    long zlow = 0;
    long zhigh = 0;
};

// Group 6 only: the position followed by the hole's own direction.
struct tagHoleFreeDir {
    tagHolePos pos;
    tagHoleDir dir;
};

// One machining step of a hole. The tool is not owned.
struct tagHoleProcess {
    tagHoleProcess* next = nullptr;
    wchar_t text[8] = {};
    qxpos start{};
    qxpos end{};
    long toolNumber = 0;
    tagToolList* tool = nullptr;
    float quantity[2] = {}; // the kernel passes spindle speed and feed
    float depthA = 0;       // R level
    float depthB = 0;       // Z level
    double c = 0;
    double d = 0;
    long e = 0;
    wchar_t f = 0;
    double g = 0;
    wchar_t backBore = 0;
    tagSLm4x4s posture{};
    int64_t textPosition = 0;
    long kind = 0;
};

// A message the kernel attached to a hole: a copy of what the hole display needs, so that clearing the
// kernel's message list never leaves the hole pointing at freed records.
struct tagHoleMessage {
    long number = 0;
    long kind = 0;
};

struct tagHole {
    tagHole* next = nullptr;
    tagHoleProcess* process = nullptr;
    long group = 0;
    tagHoleFreeDir* freeDir = nullptr; // group 6 only
    tagHolePos* pos = nullptr;         // groups 0..5 only
    qxpos first{};                     // start point of the move that created the hole (world)
    qxpos reference{};                 // the caller's point
    float maxToolDia = 0;
    long workIndex = 0; // step value of the latest step: the kernel passes the work coordinate index
    unsigned long flags = 0;
    long messageCount = 0;
    tagHoleMessage messages[kHoleMessageMax] = {};
    long index = 0;  // display number (qxlSetIndexHoleList)
    long serial = 0; // the list's hole counter when the hole was created
    // Kept for the kernel: programmed position, display state (bit 0 selected, 3 current), screen
    // position of its mark, two check values.
    qxpos programmed{};
    long state = 0;
    int16_t screen[2] = {};
    float check[2] = {};
};

struct tagHoleGroup {
    tagHole** buckets = nullptr;
    long count = 0; // n * n, or 1 for the free group
    long n = 0;
    double cell[2] = {};
    double origin[2] = {};
    tagHoleDir dir;
    qxpos direction{};
};

struct tagHoleList {
    tagHoleGroup groups[kHoleGroupCount];
    qxpos maximum{};
    qxpos minimum{};
    int16_t modified = 0;
    long counter = 0;
};

// Hole check flags of qxlAddHoleList.
inline constexpr unsigned long kHoleMissingPreceding = 0x1;
inline constexpr unsigned long kHoleTapFirst = 0x10;
inline constexpr unsigned long kHoleDepthShort = 0x20;
inline constexpr unsigned long kHoleDepthOff = 0x40;
inline constexpr unsigned long kHoleOffAxis = 0x1000;
inline constexpr unsigned long kHoleSameTool = 0x2000;
inline constexpr unsigned long kHoleBackBoreAlone = 0x4000;
inline constexpr unsigned long kHoleBackBoreFit = 0x8000;
inline constexpr unsigned long kHoleBackBoreDepth = 0x10000;
inline constexpr unsigned long kHoleBackBoreSmall = 0x20000;

TOOLFORM_API tagHoleList* qxlCreateHoleList(long n);
TOOLFORM_API tagHoleList* qxlFreeHoleList(tagHoleList* list);
TOOLFORM_API void qxlResetHoleList(tagHoleList* list);
TOOLFORM_API long qxlBuildHoleList(tagHoleList* list, qxpos minimum, qxpos maximum);
TOOLFORM_API void qxlSetIndexHoleList(tagHoleList* list);
TOOLFORM_API tagHole* qxlGetIndexHoleList(tagHoleList* list, long number);
TOOLFORM_API tagHolePos* qxlGetHolePos(tagHole* hole);
TOOLFORM_API tagHoleDir* qxlGetHoleDir(tagHoleList* list, tagHole* hole);
TOOLFORM_API tagSLm4x4s* qxlGetHoleMat(tagHoleList* list, tagHole* hole);
TOOLFORM_API qxpos qxlGetPointHole(tagHoleList* list, tagHole* hole, qxpos point);
TOOLFORM_API qxpos qxlGetShowPointHole(tagHole* hole);
TOOLFORM_API qxpos qxlGetDirectionHole(tagHole* hole);
TOOLFORM_API long qxlCompareDirHole(const tagHole* a, const tagHole* b);
TOOLFORM_API long qxlCompareProcessHole(const tagHole* a, const tagHole* b);
TOOLFORM_API long qxlCompareHolePos(tagHoleList* list, tagHole* hole, qxpos point, const double* tolerance);
TOOLFORM_API long qxlBuildHoleDirArray(std::vector<tagHoleDir>& out, tagHoleList* list);

// Every hole in walk order: groups 0..6, buckets in index order, each bucket's chain (newest first).
template <typename Fn> void ForEachHole(tagHoleList* list, Fn&& fn) {
    if (!list) return;
    for (tagHoleGroup& g : list->groups)
        for (long b = 0; b < g.count; ++b)
            for (tagHole* h = g.buckets[b]; h; h = h->next)
                fn(h);
}

// Records one drilling, tapping or boring move (see the .cpp for the argument roles). The step's check
// flags, or -1 for a null list or tool or when memory runs out.
TOOLFORM_API long qxlAddHoleList(tagHoleList* list, qxpos start, qxpos end, tagToolList* tool,
                                 tagSLm4x4s posture, long stepValue, double quantity1, double quantity2,
                                 const wchar_t* text, double depthA, double depthB, int64_t textPosition,
                                 long kind, tagHole** outHole, double c, double d, long e, wchar_t f,
                                 double g, wchar_t backBore, double clearance);

// The tool values the hole checks read.
struct HoleToolValues {
    double holeLength = 0; // hole-condition length (taps: first HOLE_CONDITION value)
    double holeFactor = 0; // hole-condition factor (taps: third value)
    long preceding[3] = {};
    long precedingMode = 0;
};
TOOLFORM_API HoleToolValues GetHoleToolValues(const tagToolList& tool);
