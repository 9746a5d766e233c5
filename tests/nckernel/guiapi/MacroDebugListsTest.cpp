// The macro debugger's variable blocks and watch lists as the kernel keeps them without a
// controller object: the index limits, and the watch list's empty last entry.
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/MacroDebugVariables.h"
#include "nckernel/interp/ControllerSelection.h"

#include "nckernel/support/KernelLockWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(MacroDebugBlocks, IndexesOutsideTheBlocksAndKindsAreRefused) {
    // Without a controller object, and with the common block emptied of what an earlier test's
    // object listed into it.
    DestroyControllerObject();
    GetControllerSelection().installedEvaluator = nullptr;
    ASSERT_NE(guiInitMacroVar(1), nullptr);
    ASSERT_EQ(guiGetMacroVarCount(1), 0);
    EXPECT_EQ(guiGetMacroVar(6), nullptr);
    EXPECT_EQ(guiGetMacroVar(-1), nullptr);
    EXPECT_EQ(guiGetMacroVarCount(6), 0);
    EXPECT_NE(guiGetMacroVar(5), nullptr);
    EXPECT_EQ(guiInitMacroVar(0), nullptr);
    EXPECT_EQ(guiInitMacroVar(3), nullptr);
    EXPECT_FALSE(guiSetMacroVarFilter(0, 0));
    EXPECT_FALSE(guiSetMacroVarFilter(3, 0));
    std::vector<std::wstring> names{L"stale"};
    EXPECT_FALSE(guiGetMacroVarFilter(4, names));
    // Writing past the end of a block does nothing.
    guiSetValueMacroVar(1, 5, 1.0, false);
    guiSetValueMacroVar(9, 0, 1.0, false);
    EXPECT_EQ(guiGetMacroVarCount(1), 0);
}

TEST(MacroDebugWatch, TheEmptyLastEntryTakesNewTextsAndStaysLast) {
    ASSERT_EQ(guiInitMacroWatch(2), nullptr);
    tagMDBGWatch* list = guiInitMacroWatch(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(list->items.back().flags, 0x11);

    guiSetValueMacroWatch(0, -1, L"1+2");
    guiSetValueMacroWatch(0, -1, std::wstring(300, L'7').c_str());
    guiSetValueMacroWatch(0, 0, nullptr); // a null text does nothing
    list = guiGetMacroWatch(0);
    ASSERT_EQ(list->count, 3);
    auto it = list->items.begin();
    EXPECT_STREQ(it->text, L"1+2");
    EXPECT_EQ(it->flags & 0x10, 0);
    ++it;
    EXPECT_EQ(std::wstring(it->text).size(), 255u);
    EXPECT_EQ(list->items.back().flags & 0x10, 0x10);

    // Deleting the empty entry only empties it; another entry goes at the next fetch.
    guiSetDeleteFlagMacroWatch(0, 2);
    guiSetDeleteFlagMacroWatch(0, 0);
    guiSetDeleteFlagMacroWatch(0, 7);
    list = guiGetMacroWatch(0);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(std::wstring(list->items.front().text).size(), 255u);
    EXPECT_EQ(list->items.back().flags, 0x11);

    // An empty text removes an entry and leaves the empty entry as it is.
    guiSetValueMacroWatch(0, 0, L"");
    guiSetValueMacroWatch(0, -1, L"");
    list = guiGetMacroWatch(0);
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(list->items.back().flags, 0x11);
    // The other list is its own.
    EXPECT_EQ(guiInitMacroWatch(1)->count, 1);
}

// The simulation worker refreshes these lists under the kernel lock; a pane's call must wait for it
// rather than change or read the lists in the middle of a refresh.
TEST(MacroDebugLocking, EveryExportWaitsForTheKernelLock) {
    guiInitMacroWatch(0);
    const struct {
        const char* name;
        std::function<void()> call;
    } exports[] = {
        {"guiGetMacroID", [] { guiGetMacroID(); }},
        {"guiGetMacroLocal", [] { guiGetMacroLocal(); }},
        {"guiSetValueMacroLocal", [] { guiSetValueMacroLocal(0, 1.0, false); }},
        {"guiInitMacroVar", [] { guiInitMacroVar(1); }},
        {"guiGetMacroVar", [] { guiGetMacroVar(1); }},
        {"guiGetMacroVarCount", [] { guiGetMacroVarCount(1); }},
        {"guiSetValueMacroVar", [] { guiSetValueMacroVar(1, 0, 1.0, false); }},
        {"guiGetMacroVarFilter",
         [] {
             std::vector<std::wstring> names;
             guiGetMacroVarFilter(1, names);
         }},
        {"guiSetMacroVarFilter", [] { guiSetMacroVarFilter(1, 0); }},
        {"guiAddMacroVarFromTo", [] { guiAddMacroVarFromTo(1, 100, 110); }},
        {"guiSetDeleteFlagMacroVar", [] { guiSetDeleteFlagMacroVar(1, 0); }},
        {"guiDeleteMacroVar", [] { guiDeleteMacroVar(1); }},
        {"guiInitMacroWatch", [] { guiInitMacroWatch(1); }},
        {"guiGetMacroWatch", [] { guiGetMacroWatch(0); }},
        {"guiSetValueMacroWatch", [] { guiSetValueMacroWatch(0, -1, L"1+1"); }},
        {"guiSetDeleteFlagMacroWatch", [] { guiSetDeleteFlagMacroWatch(0, 0); }},
        {"guiSetMacroStacks", [] { guiSetMacroStacks(); }},
        {"guiResetMacroStacks", [] { guiResetMacroStacks(); }},
        {"guiGetMacroStacks", [] { guiGetMacroStacks(); }},
        {"guiSetMacroStackObj", [] { guiSetMacroStackObj(0); }},
        {"guiGetMacroStackObj",
         [] {
             long id = 0;
             guiGetMacroStackObj(&id);
         }},
        {"guiGetMacroStackVars", [] { guiGetMacroStackVars(); }},
        {"guiResetMacroStackVars", [] { guiResetMacroStackVars(); }},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        ExpectWaitsForKernelLock(e.call);
    }
}

} // namespace
