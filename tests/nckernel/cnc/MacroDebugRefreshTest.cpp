// The macro debugger's lists after each block of a real run: the variables a block used with their
// values before and after it, the change flags of the variable and watch lists, the call stack, and
// the refresh message.

#include "nckernel/GuiMacroDebug.h"
#include "nckernel/MacroDebugVariables.h"
#include "nckernel/support/FanucProgramKernel.h"
#include "platform/NotificationSink.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct BlockVar {
    int16_t flags;
    int16_t previousState;
    double previousValue;
    int16_t state;
    double value;
};

std::map<std::wstring, BlockVar> BlockVars() {
    std::map<std::wstring, BlockVar> out;
    for (const tagMDBGStackVarItem* n = guiGetMacroStackVars()->head; n != nullptr; n = n->next)
        out[n->displayName] = {n->flags, n->previousState, n->previousValue, n->state, n->value};
    return out;
}

const tagMDBGVarItem* LocalItem(const tagMDBGVar* block, int32_t number) {
    for (const tagMDBGVarItem& item : block->items)
        if (item.number == number) return &item;
    return nullptr;
}

class MacroDebugRefreshTest : public FanucObjectKernel {
protected:
    void SetUp() override {
        FanucObjectKernel::SetUp();
        SetKernelNotificationSink(&m_sink);
    }
    void TearDown() override {
        SetKernelNotificationSink(nullptr);
        guiResetMacroStackVars();
        guiInitMacroWatch(0);
        FanucObjectKernel::TearDown();
    }
    void Load(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("mdbg.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
        m_sink.RemoveAll(1528);
    }
    platform::QueueNotificationSink m_sink;
};

// After each step the list keeps the variables the block just run used, with their values before
// and after it, and lists those the next block refers to with their values before it runs.
TEST_F(MacroDebugRefreshTest, ABlocksVariablesAreFlaggedChangedAfterThatBlockOnly) {
    Load("#1=5.\n#2=#1+1.\n#1=#1\nG01 X1.\nM30\n");
    auto vars = BlockVars();
    ASSERT_EQ(vars.size(), 1u) << "the reset lists the first block's variables";
    EXPECT_EQ(vars[L"#00001"].state, 0);
    EXPECT_EQ(vars[L"#00001"].flags, 0x41);

    blockexec();
    EXPECT_EQ(m_sink.RemoveAll(1528), 1u) << "each step posts one refresh";
    vars = BlockVars();
    ASSERT_EQ(vars.size(), 2u);
    ASSERT_EQ(vars.count(L"#00001"), 1u);
    EXPECT_EQ(vars[L"#00001"].flags & 0x4, 0x4);
    EXPECT_EQ(vars[L"#00001"].previousState, 0) << "null before the block";
    EXPECT_EQ(vars[L"#00001"].state, 1);
    EXPECT_EQ(vars[L"#00001"].value, 5.0);
    ASSERT_EQ(vars.count(L"#00002"), 1u) << "the next block's variable, before it runs";
    EXPECT_EQ(vars[L"#00002"].flags, 0x41);
    EXPECT_EQ(vars[L"#00002"].state, 0);
    const tagMDBGVar* locals = guiGetMacroLocal();
    ASSERT_NE(LocalItem(locals, 1), nullptr);
    ASSERT_NE(LocalItem(locals, 2), nullptr);

    blockexec();
    vars = BlockVars();
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[L"#00001"].flags & 0x4, 0) << "read, not changed";
    EXPECT_EQ(vars[L"#00001"].previousValue, 5.0);
    EXPECT_EQ(vars[L"#00002"].flags & 0x4, 0x4);
    EXPECT_EQ(vars[L"#00002"].previousState, 0);
    EXPECT_EQ(vars[L"#00002"].value, 6.0);
    EXPECT_EQ(LocalItem(locals, 1)->flags & 0x4, 0);
    EXPECT_EQ(LocalItem(locals, 2)->flags & 0x4, 0x4) << "the local list marks the block's change";

    // Assigning a variable its own value changes nothing; the variable of the block before goes.
    blockexec();
    vars = BlockVars();
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars.count(L"#00001"), 1u);
    EXPECT_EQ(vars[L"#00001"].flags & 0x4, 0);
    EXPECT_EQ(LocalItem(locals, 2)->flags & 0x4, 0) << "flagged after its own block only";

    // A block without variables, followed by none, leaves the list empty.
    blockexec();
    EXPECT_EQ(guiGetMacroStackVars()->head, nullptr);
}

// The controller object lists what a block's text refers to: lone variables, the variables an
// expression reads (the #2 of #[#2+1]) and the variable it designates, never a comment's or the
// next line's.
TEST_F(MacroDebugRefreshTest, TheObjectListsTheVariablesABlockRefersTo) {
    Load("#2=6.\nM30\n");
    blockexec();
    guiResetMacroStackVars();
    EXPECT_EQ(guiGetMacroStackVars()->head, nullptr) << "nothing runs after M30";
    Cnc().CollectBlockVariables(L"G01 X#1 Y#[#2+1] (#9) Z[#3*2] F#[1+]\n#4=1.");
    auto vars = BlockVars();
    std::vector<std::wstring> names;
    for (const auto& [name, v] : vars)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#00001", L"#00002", L"#00003", L"#00007"}));
    EXPECT_EQ(vars[L"#00002"].value, 6.0);
    EXPECT_TRUE(Codes().empty()) << "a faulty expression is scanned quietly";
    guiResetMacroStackVars();
    Cnc().CollectBlockVariables(nullptr);
    Cnc().CollectBlockVariables(L"");
    EXPECT_EQ(guiGetMacroStackVars()->head, nullptr);
}

TEST_F(MacroDebugRefreshTest, WatchEntriesAreEvaluatedAgainAfterEachBlock) {
    Load("#1=5.\n#2=1.\n#3=1.\n#1=7.\nM30\n");
    const size_t messagesBefore = Codes().size();
    guiInitMacroWatch(0);
    guiSetValueMacroWatch(0, -1, L"#1+1");
    guiSetValueMacroWatch(0, -1, L"[1+");
    tagMDBGWatch* watch = guiGetMacroWatch(0);
    ASSERT_EQ(watch->count, 3);
    const tagMDBGWatchItem& sum = watch->items.front();
    const tagMDBGWatchItem& broken = *std::next(watch->items.begin());
    EXPECT_EQ(broken.flags & 0x20, 0x20);
    EXPECT_EQ(Codes().size(), messagesBefore) << "a faulty expression is evaluated quietly";

    blockexec();
    EXPECT_EQ(sum.state, 1);
    EXPECT_EQ(sum.value, 6.0);
    EXPECT_EQ(sum.flags & 0x4, 0x4);
    EXPECT_EQ(BlockVars().count(L"#00001"), 1u) << "reading the watch adds no block variable";
    blockexec();
    EXPECT_EQ(sum.value, 6.0);
    EXPECT_EQ(sum.flags & 0x4, 0);
    EXPECT_EQ(BlockVars().count(L"#00001"), 0u);
    blockexec();
    EXPECT_EQ(sum.flags & 0x4, 0);
    blockexec();
    EXPECT_EQ(sum.value, 8.0);
    EXPECT_EQ(sum.flags & 0x4, 0x4);
    EXPECT_EQ(broken.flags & 0x20, 0x20);
    EXPECT_EQ(watch->items.back().flags, 0x11) << "the empty entry is not evaluated";
}

TEST_F(MacroDebugRefreshTest, TheStackListsTheCurrentLevelFirst) {
    Load("#100=0\nG65 P100 A3.\nM30\nO100\n#101=#1*2\nM99\n");
    blockexec();
    tagMDBGStack* stack = guiGetMacroStacks();
    ASSERT_EQ(stack->count, 1);
    EXPECT_EQ(std::wstring(stack->entries[0].label), L"[CH1] O0>#100=0");

    blockexec(); // the call
    blockexec(); // the macro's head
    blockexec(); // its first block
    ASSERT_EQ(stack->count, 2);
    EXPECT_EQ(std::wstring(stack->entries[0].label), L"[CH1] O100>#101=#1*2");
    EXPECT_EQ(std::wstring(stack->entries[1].label), L"[CH1] O0>G65 P100 A3.");
    auto vars = BlockVars();
    EXPECT_EQ(vars.count(L"#00001"), 1u) << "the macro's own local";
    EXPECT_EQ(vars[L"#00101"].value, 6.0);

    EXPECT_EQ(guiSetMacroStackObj(1), 0);
    long id = -2;
    const wchar_t* block = guiGetMacroStackObj(&id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(std::wstring(block, 4), L"G65 ");
    EXPECT_EQ(guiSetMacroStackObj(2), -1);
    EXPECT_EQ(guiGetMacroStackObj(&id), nullptr) << "a refused entry clears the selection";
    EXPECT_EQ(id, -1);

    blockexec(); // the return
    blockexec();
    EXPECT_EQ(stack->count, 1);
}

TEST_F(MacroDebugRefreshTest, ContinuousRunRefreshesOnceAtItsEnd) {
    Load("#1=1.\n#1=2.\n#3=#1\nM30\n");
    contexec();
    EXPECT_EQ(m_sink.RemoveAll(1528), 1u);
    const auto vars = BlockVars();
    // M30 uses no variable: the run ends with an empty list.
    EXPECT_TRUE(vars.empty());
}


std::vector<int32_t> CommonNumbers() {
    std::vector<int32_t> numbers;
    for (const tagMDBGVarItem& item : guiGetMacroVar(1)->items)
        numbers.push_back(item.number);
    return numbers;
}

TEST_F(MacroDebugRefreshTest, NumberRangesAddToTheListAndMarkedItemsGo) {
    Load("#197=4.\nM30\n");
    contexec();
    guiInitMacroVar(1);
    ASSERT_TRUE(CommonNumbers().empty());
    guiAddMacroVarFromTo(1, 196, 198);
    EXPECT_EQ(CommonNumbers(), (std::vector<int32_t>{196, 197, 198}));
    double value = 0.0;
    ASSERT_TRUE(std::next(guiGetMacroVar(1)->items.begin())->get_value(value));
    EXPECT_EQ(value, 4.0);
    // A second range keeps the listed items once and the order by number.
    guiAddMacroVarFromTo(1, 193, 197);
    EXPECT_EQ(CommonNumbers(), (std::vector<int32_t>{193, 194, 195, 196, 197, 198}));
    guiAddMacroVarFromTo(1, 199, 198); // an empty range adds nothing
    guiAddMacroVarFromTo(3, 1, 500);   // nor does another kind
    EXPECT_EQ(CommonNumbers().size(), 6u);

    guiSetDeleteFlagMacroVar(1, 0);
    guiSetDeleteFlagMacroVar(1, 4);
    guiSetDeleteFlagMacroVar(1, 6); // past the list
    EXPECT_EQ(CommonNumbers().size(), 6u) << "marking removes nothing yet";
    guiDeleteMacroVar(1);
    EXPECT_EQ(CommonNumbers(), (std::vector<int32_t>{194, 195, 196, 198}));
}


TEST_F(MacroDebugRefreshTest, TheEvaluatorRegistersItsBlocksVariablesToo) {
    Select(L"FANUC_CNC", 1);
    ASSERT_NE(GetControllerSelection().installedEvaluator, nullptr);
    Load("#1=5.\n#2=#1+1.\nM30\n");
    blockexec();
    auto vars = BlockVars();
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[L"#00001"].flags & 0x4, 0x4);
    EXPECT_EQ(vars[L"#00001"].value, 5.0);
    EXPECT_EQ(vars[L"#00002"].flags, 0x41) << "the evaluator lists the next block's variables too";
    EXPECT_EQ(vars[L"#00002"].state, 0);
    blockexec();
    vars = BlockVars();
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[L"#00001"].flags & 0x4, 0);
    EXPECT_EQ(vars[L"#00002"].flags & 0x4, 0x4);
    EXPECT_EQ(vars[L"#00002"].previousState, 0);
    EXPECT_EQ(vars[L"#00002"].value, 6.0);
}

} // namespace
