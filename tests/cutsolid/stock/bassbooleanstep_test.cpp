#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "cutsolid/stock/bassboolean.h"
#include "booleanfixtures.h"
#include "cutsolid/stock/basscheck.h"

namespace {

using booltest::Area;
using booltest::L;
using booltest::M;
using booltest::T;
using booltest::U;
using booltest::V;
using booltest::W;
struct StepVx {
    int z, w;
    uint8_t bits; // Up, Low, W and Ms
    bool operator==(const StepVx&) const = default;
};

std::vector<StepVx> StepShape(const BassBarList& list) {
    std::vector<StepVx> out;
    for (const BassBar& b : list)
        out.push_back({BarLevel(b), BarRawWidth(b), static_cast<uint8_t>(b.aux & (U | L | W | M))});
    return out;
}

std::string Dump(const BassBarList& list) {
    std::string s;
    char buf[64];
    for (const StepVx& v : StepShape(list)) {
        std::snprintf(buf, sizeof buf, "{%d,%d,%s%s%s%s} ", v.z, v.w, v.bits & U ? "U" : "",
                      v.bits & L ? "L" : "", v.bits & W ? "W" : "", v.bits & M ? "M" : "");
        s += buf;
    }
    return s;
}

struct StepCase {
    const char* name;
    BassBarList stock;
    BassBarList tool;
    std::vector<StepVx> expected;
};

// A stock run with a step at level 500: full width below, 600 measured from the minus side above.
const BassBarList kStepMs = {V(0, 1024, U | M), V(500, 1024, L | W | M), V(500, 600, U | W | M),
                             V(1000, 600, L | M)};
// The same with the upper part measured from the plus side.
const BassBarList kStepPs = {V(0, 1024, U | M), V(500, 1024, L | W | M), V(500, 600, U | W), V(1000, 600, L)};

// A marked full width below the step, a plain full width above.
const BassBarList kStepMarked = {V(0, 1024, U | M), V(500, 1025, L | W | M), V(500, 1024, U | W | M),
                                 V(1000, 1024, L | M)};
// 600 measured from the minus side below the step, full width above.
const BassBarList kStepUpFull = {V(0, 600, U | M), V(500, 600, L | W | M), V(500, 1024, U | W | M),
                                 V(1000, 1024, L | M)};
// The same with the part above narrowing to 824 at its top.
const BassBarList kStepUpSloped = {V(0, 600, U | M), V(500, 600, L | W | M), V(500, 1024, U | W | M),
                                   V(1000, 824, L | M)};

TEST(ElementBooleanSteps, ToolEndsAndStepsOnAStockStepLevel) {
    const std::vector<StepCase> cases = {
        {"partial tool ending on the step narrows the part below",
         kStepMs,
         {T(200, 300, U), T(500, 300, L)},
         {{0, 1024, U | M},
          {200, 1024, L | W | M},
          {200, 724, U | W | M},
          {500, 724, L | W | M},
          {500, 600, U | W | M},
          {1000, 600, L | M}}},
        {"full tool ending on the step leaves the upper part as a new run",
         kStepMs,
         {T(200, 1024, U), T(500, 1024, L)},
         {{0, 1024, U | M}, {200, 1024, L | M}, {500, 600, U | M}, {1000, 600, L | M}}},
        {"partial tool starting on the step that reaches the upper part",
         kStepMs,
         {T(500, 500, U), T(700, 500, L)},
         {{0, 1024, U | M},
          {500, 1024, L | W | M},
          {500, 524, U | W | M},
          {700, 524, L | W | M},
          {700, 600, U | W | M},
          {1000, 600, L | M}}},
        {"partial tool starting on the step that misses the upper part",
         kStepMs,
         {T(500, 300, U), T(700, 300, L)},
         StepShape(kStepMs)},
        {"full tool starting on the step",
         kStepMs,
         {T(500, 1024, U), T(700, 1024, L)},
         {{0, 1024, U | M}, {500, 1024, L | M}, {700, 600, U | M}, {1000, 600, L | M}}},
        {"step inside a full tool",
         kStepMs,
         {T(300, 1024, U), T(700, 1024, L)},
         {{0, 1024, U | M}, {300, 1024, L | M}, {700, 600, U | M}, {1000, 600, L | M}}},
        {"step inside a partial tool that misses the upper part",
         kStepMs,
         {T(300, 300, U), T(700, 300, L)},
         {{0, 1024, U | M},
          {300, 1024, L | W | M},
          {300, 724, U | W | M},
          {500, 724, L | W | M},
          {500, 600, U | W | M},
          {1000, 600, L | M}}},
        // The part below is cut down to the width above: the step disappears.
        {"step inside a tool that levels it",
         kStepMs,
         {T(300, 424, U), T(700, 424, L)},
         {{0, 1024, U | M},
          {300, 1024, L | W | M},
          {300, 600, U | W | M},
          {500, 600, U | L | M},
          {1000, 600, L | M}}},
        // Below the step the material is narrowed from the plus side, above it is measured
        // from the plus side: the two cannot share a step, so the part above starts a run
        // one level up.
        {"tool ending on a step whose sides then differ lifts the part above",
         kStepPs,
         {T(200, 300, U), T(500, 300, L)},
         {{0, 1024, U | M},
          {200, 1024, L | W | M},
          {200, 724, U | W | M},
          {500, 724, L | M},
          {501, 600, U},
          {1000, 600, L}}},
        {"lift onto a vertex one level up makes it the bottom",
         {V(0, 1024, U | M), V(500, 1024, L | W | M), V(500, 600, U | W), V(501, 600, U | L),
          V(1000, 600, L)},
         {T(200, 300, U), T(500, 300, L)},
         {{0, 1024, U | M},
          {200, 1024, L | W | M},
          {200, 724, U | W | M},
          {500, 724, L | M},
          {501, 600, U},
          {1000, 600, L}}},
        {"lift onto a top one level up drops the sliver",
         {V(0, 1024, U | M), V(500, 1024, L | W | M), V(500, 600, U | W), V(501, 600, L)},
         {T(200, 300, U), T(500, 300, L)},
         {{0, 1024, U | M}, {200, 1024, L | W | M}, {200, 724, U | W | M}, {500, 724, L | M}}},
        // The lifted bottom follows the slope of the part above.
        {"lift of a sloped part",
         {V(0, 1024, U | M), V(500, 1024, L | W | M), V(500, 600, U | W), V(600, 400, L)},
         {T(200, 300, U), T(500, 300, L)},
         {{0, 1024, U | M},
          {200, 1024, L | W | M},
          {200, 724, U | W | M},
          {500, 724, L | M},
          {501, 598, U},
          {600, 400, L}}},
        // Full material below the step has no side of its own: the tool narrows it from the
        // tool's side, which then differs from the part above, which the tool takes whole.
        {"same-side tool ending on the step",
         kStepMs,
         {T(200, 300, U | M), T(500, 300, L | M)},
         {{0, 1024, U | M},
          {200, 1024, L | W | M},
          {200, 724, U | W},
          {500, 724, L},
          {501, 600, U | M},
          {1000, 600, L | M}}},
        {"same-side tool starting on the step",
         kStepMs,
         {T(500, 300, U | M), T(700, 300, L | M)},
         {{0, 1024, U | M}, {500, 1024, L | M}, {700, 600, U | M}, {1000, 600, L | M}}},
        {"step inside a same-side tool",
         kStepMs,
         {T(300, 300, U | M), T(700, 300, L | M)},
         {{0, 1024, U | M},
          {300, 1024, L | W | M},
          {300, 724, U | W},
          {500, 724, L},
          {700, 600, U | M},
          {1000, 600, L | M}}},
        // A marked full width below a plain full width is one surface: a tool that
        // narrows both sides merges the step, one that starts on it keeps the mark below.
        {"tool passing a marked step merges it",
         kStepMarked,
         {T(300, 300, U), T(700, 300, L)},
         {{0, 1024, U | M},
          {300, 1024, L | W | M},
          {300, 724, U | W | M},
          {500, 724, U | L | M},
          {700, 724, L | W | M},
          {700, 1024, U | W | M},
          {1000, 1024, L | M}}},
        {"tool starting on a marked step keeps the mark below",
         kStepMarked,
         {T(500, 300, U), T(700, 300, L)},
         {{0, 1024, U | M},
          {500, 1025, L | W | M},
          {500, 724, U | W | M},
          {700, 724, L | W | M},
          {700, 1024, U | W | M},
          {1000, 1024, L | M}}},
        {"tool ending on a marked step",
         kStepMarked,
         {T(200, 300, U), T(500, 300, L)},
         {{0, 1024, U | M},
          {200, 1024, L | W | M},
          {200, 724, U | W | M},
          {500, 724, L | W | M},
          {500, 1024, U | W | M},
          {1000, 1024, L | M}}},
        // A same-side tool takes the partial part below the step whole; the full part above
        // has no side of its own and is narrowed from the side away from the tool.
        {"same-side tool through a step onto full material",
         kStepUpFull,
         {T(300, 300, U | M), T(700, 300, L | M)},
         {{0, 600, U | M},
          {300, 600, L | M},
          {500, 724, U},
          {700, 724, L | W},
          {700, 1024, U | W | M},
          {1000, 1024, L | M}}},
        // Above the step the material narrows again and keeps its side: the tool takes it whole.
        {"same-side tool through a step onto material that narrows",
         kStepUpSloped,
         {T(300, 300, U | M), T(700, 300, L | M)},
         {{0, 600, U | M}, {300, 600, L | M}, {700, 944, U | M}, {1000, 824, L | M}}},
        // A tool without width takes nothing, even from its own side; the full wall it runs
        // along carries the mark.
        {"same-side tool without width along a step onto full material",
         kStepUpFull,
         {T(300, 0, U | M), T(700, 0, L | M)},
         {{0, 600, U | M}, {500, 600, L | W | M}, {500, 1025, U | W | M}, {1000, 1024, L | M}}},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.name);
        BassBarList list = k.stock;
        BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, nullptr);
        const double before = Area(list);
        EXPECT_EQ(MergeSweep(c, list, k.tool), 0);
        EXPECT_NEAR(before - Area(list), c.removed, 1.0);
        EXPECT_EQ(BassCheckBoardList(list), 0) << Dump(list);
        EXPECT_EQ(StepShape(list), k.expected) << Dump(list);
    }
}

} // namespace
