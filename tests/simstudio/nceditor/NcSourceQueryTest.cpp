// Which kernel query answers a "show source" request: the first source bit in the fixed order wins.
#include "simstudio/nceditor/NcSourceQuery.h"

#include "nckernel/GuiGraph.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiWorkRecorder.h"
#include "nckernel/MacroDebugRecords.h"

#include <gtest/gtest.h>

namespace {

// The table feeds a flag word to NcSourceQueryOf and compares the returned function pointer
// without calling it, so the kernel need not be started. Words with two source bits pin down the
// precedence: 0x100 | 0x40 must give the hole query although the hole-check bit is set as well.
TEST(NcSourceQuery, EachSourceBitAsksItsOwnQuery) {
    const struct {
        unsigned flags;
        NcSourceQuery expected;
        const char* name;
    } cases[] = {
        {0x1, &guiGetPickedObj, "picked object"},
        {0x2, &guiGetMessageObj, "message"},
        {0x10, &guiGetGraphObj, "cutting graph"},
        {0x20, &guiGetMacroStackObj, "macro stack"},
        {0x40, &guiGetHoleObj, "hole"},
        {0x80, &guiGetWorkRecorderLoadedObj, "work recorder"},
        {0x100, &guiGetHoleCompareObj, "hole check"},
        {0x200, &guiGetMacroRecorderObj, "macro recorder"},
        // Several bits: the earlier row decides.
        {0x2 | 0x10, &guiGetMessageObj, "message before graph"},
        {0x1 | 0x200, &guiGetPickedObj, "pick before recorder"},
        {0x100 | 0x40, &guiGetHoleObj, "hole before hole check"},
        {0x10 | 0x80, &guiGetGraphObj, "graph before work recorder"},
        {0x4 | 0x200, &guiGetMacroRecorderObj, "a marker bit is no query"},
        // No source bit: no query.
        {0x0, nullptr, "none"},
        {0x4 | 0x8, nullptr, "markers only"},
        {0x400 | 0x800 | 0x80000000u, nullptr, "unknown bits"},
    };
    for (const auto& c : cases) EXPECT_EQ(NcSourceQueryOf(c.flags), c.expected) << c.name;
}

// The table itself is checked here, because the lookup can only be unambiguous if no two rows
// claim the same bit.
TEST(NcSourceQuery, RowsAreSingleDistinctBits) {
    unsigned seen = 0;
    for (const NcSourceRow& row : NcSourceRows()) {
        ASSERT_NE(row.query, nullptr);
        // Clearing the lowest set bit must leave nothing: 0x40 & 0x3F is 0, while a two-bit mask
        // such as 0x30 would leave 0x20.
        EXPECT_EQ(row.mask & (row.mask - 1), 0u) << row.mask;
        EXPECT_EQ(seen & row.mask, 0u) << row.mask;
        seen |= row.mask;
    }
    // The eight masks add up to 0x3F3; the gap at 0x4 and 0x8 is the two marker bits, so a new row
    // changes this sum.
    EXPECT_EQ(seen, 0x3F3u);
}

} // namespace
