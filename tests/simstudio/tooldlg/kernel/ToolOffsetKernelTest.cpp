// The offset dialogs' logic on the kernel's tool list, through the program's wiring of its exports:
// what an apply stores reads back from the channel's entry.

#include "simstudio/tooldlg/ToolOffsetFakes.h"

#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/nctext/NcMessageList.h"
#include "simstudio/tooldlg/NcToolOffsetCalls.h"

#include <gtest/gtest.h>

namespace {

// An offset typed into a fake view is applied by the real model and then looked up in the kernel's
// tool list. The test reads it with raw kernel calls or through a second model that opens the
// entry. All models of a test share one view, so its fields are typed anew before each apply.
// Channel 0 and the message list are global kernel state, built afresh for each test.
class ToolOffsetKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        ASSERT_EQ(CreateToolMagazine(0), 0);
    }
    void TearDown() override {
        DestroyToolMagazines(0);
        FreeMessageList();
    }
    ToolOffsetEnv Env() {
        ToolOffsetEnv env;
        env.kernel = &calls;
        return env;
    }
    // The entry of the kind code and number made current and read by data flag.
    tagGUIPackParams Read(long mode, long number, unsigned long flags) {
        // The read works on the current entry, so the entry has to be selected first.
        tagGUIPackParams pack{};
        EXPECT_EQ(guiSetNextToolItem(0, mode, number, nullptr), 0);
        EXPECT_EQ(guiGetCurToollistData(flags, &pack, nullptr, nullptr, nullptr), 0);
        return pack;
    }

    NcToolOffsetCalls calls;
    offsetfake::FakeOffsetView view;
};

TEST_F(ToolOffsetKernelTest, DAndPOffsetsReadBackFromTheChannel) {
    ToolOffsetModel d(ToolOffsetKind::kD, 0, 1, Env(), view);
    d.Init();
    EXPECT_EQ(d.MaxNumber(), 9999);
    view.number = L"9999";
    view.values[0] = L"6.25";
    ASSERT_EQ(d.ApplyOffset(), 0);
    // Kind code 4 finds D offsets, and the flag 0x100000 delivers the value in dValue[37]. The
    // number is the largest one allowed.
    EXPECT_EQ(Read(4, 9999, 0x100000).dValue[37], 6.25);
    EXPECT_EQ(guiExistToollist(0, 4, 9999, nullptr), -1);

    ToolOffsetModel p(ToolOffsetKind::kP, 0, 1, Env(), view);
    p.Init();
    p.OnTipChosen(3);
    view.number = L"512";
    for (int i = 0; i < 8; ++i)
        view.values[i] = L"0.1";
    ASSERT_EQ(p.ApplyOffset(), 0);
    ToolOffsetModel back(ToolOffsetKind::kP, 0, 0, Env(), view);
    // 511 was never stored, so opening it must fail; its neighbour 512 was.
    EXPECT_FALSE(back.OpenExisting(511));
    ASSERT_TRUE(back.OpenExisting(512));
    EXPECT_EQ(back.Number(), 512);
    EXPECT_EQ(back.Tip(), 3);
    for (double v : back.PValues())
        EXPECT_EQ(v, static_cast<double>(0.1f));
}

TEST_F(ToolOffsetKernelTest, YesReplacesTheValuesOfTheExistingEntry) {
    ToolOffsetModel first(ToolOffsetKind::kH, 0, 1, Env(), view);
    first.Init();
    view.number = L"5";
    view.values[0] = L"100";
    ASSERT_EQ(first.ApplyOffset(), 0);
    ToolOffsetModel second(ToolOffsetKind::kH, 0, 1, Env(), view);
    second.Init();
    view.number = L"5";
    view.values[0] = L"120.5";
    // The fake view answers Yes to the question whether the existing entry is to be replaced.
    view.answer = true;
    ASSERT_EQ(second.ApplyOffset(), 0);
    // The view is shared, so a single question in total means that the first apply, with number 5
    // still free, asked nothing.
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(Read(5, 5, 0x200000).dValue[38], 120.5);
}

} // namespace
