// The clip a full-width tool run makes over the runs it reaches must leave every board byte
// for byte as the resampling of the same cut does: the flat cut's merges take the clip, the
// boards' hashes and stored files rely on nothing changing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "booleanfixtures.h"
#include "cutsolid/stock/bassboolean.h"

namespace fullrunclip {

using booltest::L;
using booltest::M;
using booltest::T;
using booltest::U;
using booltest::V;
using booltest::W;

// Works on its own copy of the bar, so calls can be nested around a fixture. Only components 0 and
// 2 of both normals are written; component 1 keeps whatever the fixture gave it.
BassBar N(BassBar b, int8_t lx, int8_t lz, int8_t ux, int8_t uz) {
    b.nrmL[0] = lx;
    b.nrmL[2] = lz;
    b.nrmU[0] = ux;
    b.nrmU[2] = uz;
    return b;
}

// Gives the lower side, the upper side and the spare byte the same attribute, so a case can follow
// one number per vertex through a cut. The flags are ORed into aux, which keeps the bits already
// there.
BassBar A(BassBar b, uint8_t attr, uint8_t flags = 0) {
    b.attrL = b.attrU = b.spare = attr;
    b.aux |= flags;
    return b;
}

BassBar C(BassBar b, uint8_t below, uint8_t above) {
    b.colL = below;
    b.colU = above;
    return b;
}

// Spells the bars out as text so that a failed comparison shows which field of which vertex
// differs. It is there for reading; the byte comparison in the test is the stricter check, as it
// also covers anything not printed here.
std::string Dump(const BassBarList& list) {
    std::string s;
    char buf[128];
    for (const BassBar& b : list) {
        std::snprintf(buf, sizeof buf, "[z%d w%d aux%02x n%d,%d,%d/%d,%d,%d c%d/%d a%d,%d,%d] ", BarLevel(b),
                      BarRawWidth(b), b.aux, b.nrmL[0], b.nrmL[1], b.nrmL[2], b.nrmU[0], b.nrmU[1], b.nrmU[2],
                      b.colL, b.colU, b.spare, b.attrL, b.attrU);
        s += buf;
    }
    return s;
}

TEST(FullRunClip, LeavesTheBoardsTheResamplingLeaves) {
    // The tool spans levels 300 to 800 at width 1024. Its lower vertex carries a normal of its
    // own, so a cut that takes the normal from the wrong side shows up in the comparison.
    const BassBar cut = N(T(300, 1024, U), 0, 127, 0, 0);
    const BassBar over = T(800, 1024, L);
    const BassBarList flat = {cut, over};
    struct Case {
        const char* what;
        BassBarList stock;
        BassBarList tool;
    };
    // The stock levels are chosen against 300 and 800. In "run under, run cut, run above" the runs
    // are 0 to 100, 200 to 400 and 850 to 900, so one lies below the tool, one crosses its lower
    // level and one lies over it. The last entries keep a plain stock from 0 to 500 and vary the
    // tool instead, including widths of 600 and 1025.
    const Case cases[] = {
        {"full block cut at a new level", {A(V(0, 1024, U | M), 3), A(V(500, 1024, L | M), 4)}, flat},
        {"full block measured from the plus side", {V(0, 1024, U), V(500, 1024, L)}, flat},
        {"top exactly at the cut level", {V(0, 1024, U | M), V(300, 1024, L | M)}, flat},
        {"top under the cut level", {V(0, 1024, U | M), V(200, 1024, L | M)}, flat},
        {"bottom at the cut level", {V(300, 1024, U | M), V(600, 1024, L | M)}, flat},
        {"whole run inside the tool", {V(350, 1024, U | M), V(600, 1024, L | M)}, flat},
        {"run above the tool", {V(900, 1024, U | M), V(1000, 1024, L | M)}, flat},
        {"sloped wall through the cut level",
         {N(A(V(0, 1024, U | M), 5), 0, -127, 0, 0), N(A(V(200, 900, U | L | M), 6), 90, 0, 80, 40),
          N(A(V(500, 300, L | M), 7), 10, 100, 0, 127)},
         flat},
        {"wall widening through the cut level",
         {V(0, 1024, U), N(V(100, 200, U | L), 0, 0, 60, 20), N(V(600, 1024, L), -50, 70, 0, 127)},
         flat},
        {"vertex exactly at the cut level",
         {A(V(0, 1024, U | M), 2), N(A(V(300, 700, U | L | M), 8), 11, 22, 33, 44), V(450, 700, L | M)},
         flat},
        {"step at the cut level",
         {V(0, 1024, U | M), V(300, 1024, L | W | M), V(300, 600, U | W | M), V(500, 600, L | M)},
         flat},
        {"marked full material", {V(0, 1025, U | M), V(500, 1025, L | M)}, flat},
        {"marked top only", {V(0, 1024, U | M), V(300, 1025, U | L | M), V(400, 1024, L | M)}, flat},
        {"two runs, the upper one removed",
         {V(0, 1024, U | M), V(100, 1024, L | M), V(320, 500, U | M), V(450, 800, L | M)},
         flat},
        {"two runs, both cut",
         {V(0, 1024, U | M), V(350, 1024, L | M), V(400, 500, U | M), V(450, 800, L | M)},
         flat},
        {"run under, run cut, run above",
         {V(0, 1024, U | M), V(100, 1024, L | M), V(200, 1024, U | M), V(400, 1024, L | M),
          V(850, 1024, U | M), V(900, 1024, L | M)},
         flat},
        {"run reaching over the tool's top", {V(0, 1024, U | M), V(900, 1024, L | M)}, flat},
        {"top face of another colour at the cut level",
         {V(0, 1024, U | M), C(V(300, 1024, L | M), 1, 1), V(310, 1024, U | M), V(400, 1024, L | M)},
         flat},
        {"top face of the tool's colour at the cut level",
         {V(0, 1024, U | M), C(V(300, 1024, L | M), 1, 9), V(310, 1024, U | M), V(400, 1024, L | M)},
         flat},
        {"segment without width under the cut level",
         {V(0, 0, U | M), V(100, 0, U | L | M), V(200, 1024, U | L | M), V(400, 1024, L | M)},
         flat},
        {"unclosed last vertex in reach",
         {V(0, 1024, U | M), V(100, 1024, L | M), V(350, 1024, U | M)},
         flat},
        {"unclosed last run in reach",
         {V(0, 1024, U | M), V(100, 1024, L | M), V(250, 1024, U | M), V(400, 1024, U | M)},
         flat},
        {"unclosed last run out of reach",
         {V(0, 1024, U | M), V(100, 1024, L | M), V(900, 1024, U | M)},
         flat},
        {"curved board vertices",
         {V(0, 1024, U | M | BassAux::Curved | BassAux::XBoard),
          V(700, 400, L | M | BassAux::Curved | BassAux::XBoard)},
         flat},
        {"tool at the floor", {V(0, 1024, U | M), V(500, 1024, L | M)}, {T(0, 1024, U), over}},
        {"tool of two full segments",
         {V(0, 1024, U | M), V(500, 1024, L | M)},
         {cut, T(400, 1024, U | L), over}},
        {"partial tool", {V(0, 1024, U | M), V(500, 1024, L | M)}, {T(300, 600, U), T(800, 600, L)}},
        {"marked tool", {V(0, 1024, U | M), V(500, 1024, L | M)}, {T(300, 1025, U), T(800, 1025, L)}},
    };
    for (const Case& k : cases) {
        // Each case runs with both values of the accumulate argument, since the cursor's totals
        // are compared as well as the bars.
        for (int16_t accumulate : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(std::string(k.what) + (accumulate ? ", counted" : ""));
            // Each cursor gets its own marks, so entries from one sweep cannot hide ones missing
            // from the other.
            BassNormalMarks marks, marksRef;
            BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, accumulate, &marks);
            BassMergeCursor ref = BassSetupMergeCursor(nullptr, 1, 0, accumulate, &marksRef);
            // The sweeps edit their list in place, so both start from fresh copies and the case
            // stays intact for the second pass.
            BassBarList list = k.stock, expected = k.stock;
            const int r = MergeSweep(c, list, k.tool);
            // The reference result comes from calling the resampling directly with the same tool.
            const int rRef = MergeSweepResampled(ref, expected, k.tool.data(), k.tool.size());
            EXPECT_EQ(r, rRef);
            EXPECT_EQ(Dump(list), Dump(expected));
            // The sizes are compared first, and the && then keeps memcmp from reading past the end
            // of a shorter list.
            EXPECT_EQ(list.size() == expected.size() &&
                          std::memcmp(list.data(), expected.data(), list.size() * sizeof(BassBar)) == 0,
                      true);
            EXPECT_EQ(c.changed, ref.changed);
            // This comparison has no tolerance: the amount removed must be equal, not merely
            // close.
            EXPECT_EQ(c.removed, ref.removed);
            EXPECT_EQ(c.board, ref.board);
            EXPECT_EQ(marks.sameTile.size(), marksRef.sameTile.size());
            EXPECT_EQ(marks.neighbour.size(), marksRef.neighbour.size());
        }
    }
}

TEST(FullRunClip, AnEarlierChangeOfTheCursorStays) {
    BassNormalMarks marks;
    BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
    // Stands for a change left by an earlier sweep with the same cursor.
    c.changed = 1;
    // The stock ends at 200 and the tool starts at 300, so this sweep finds nothing to cut.
    BassBarList list = {V(0, 1024, U | M), V(200, 1024, L | M)};
    // The result describes this sweep alone: it is 0 although the cursor's changed flag is already
    // 1.
    EXPECT_EQ(MergeSweep(c, list, {T(300, 1024, U), T(800, 1024, L)}), 0);
    // A sweep that cuts nothing must leave the flag set, or the earlier change would be lost to
    // whoever reads the cursor afterwards.
    EXPECT_EQ(c.changed, 1);
    EXPECT_EQ(c.removed, 0.0);
}

} // namespace fullrunclip
