// The user views model on the kernel's own stored postures: the list follows the stored positions,
// and the one table handed back reorders and drops stored views as the kernel reads the words.
#include "nckernel/GuiPostures.h"
#include "nckernel/views/Postures.h"
#include "simstudio/analysis/NcUserViewCalls.h"
#include "simstudio/analysis/UserViewModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace kernel_userview_test {

class KernelUserView : public ::testing::Test {
protected:
    static void Clear() {
        for (int i = 0; i < 100; ++i)
            DeletePostureRecord(i);
    }
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    NcUserViewCalls kernel;
};

TEST_F(KernelUserView, ReorderAndDropReachTheKernel) {
    ASSERT_EQ(guiSetPstInfo(3, L"second", L"48:0:0:0:0:0:0:0:0:0:0:1"), 0);
    ASSERT_EQ(guiSetPstInfo(8, L"first", L"48:0:0:0:0:0:0:0:0:0:0:0"), 0);
    ASSERT_EQ(guiSetPstInfo(5, L"third", L"48:0:0:0:0:0:0:0:0:0:0:2"), 0);
    UserViewModel model(kernel);
    model.Init();
    ASSERT_EQ(model.Count(), 3u);
    EXPECT_EQ(model.Name(0), L"first");
    EXPECT_EQ(model.Name(1), L"second");
    EXPECT_EQ(model.Name(2), L"third");

    // Drop "first", move "third" to the top.
    EXPECT_EQ(model.DeleteRows({0}), 0);
    EXPECT_EQ(model.MoveRow({1}, true), 0);
    model.Commit();

    auto names = std::make_unique<tagGUIPstInfoNames>();
    EXPECT_EQ(guiGetPstInfoName(names.get()), 2);
    EXPECT_EQ(names->entry[8].number, 0) << "the dropped view is gone";
    EXPECT_EQ(static_cast<std::uint32_t>(names->entry[5].number) & 0x0FFFFFFFu, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(names->entry[3].number) & 0x0FFFFFFFu, 1u);
    UserViewModel again(kernel);
    again.Init();
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Name(0), L"third");
    EXPECT_EQ(again.Name(1), L"second");
}

} // namespace kernel_userview_test
