// The user views dialog over a kernel table: the list order from the stored positions, adding,
// deleting, moving and sorting on the copy, and the one table handed back on OK.
#include "simstudio/analysis/UserViewModel.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

namespace UserViewModelTest_cases {
namespace {

// Keeps two tables apart: stored is what a test sets up and the model reads, sent is what a commit
// delivers. A commit never changes stored, so both sides can be compared.
class ViewKernel : public UserViewCalls {
public:
    ViewKernel() : stored(std::make_unique<tagGUIPstInfoNames>()), sent(std::make_unique<tagGUIPstInfoNames>()) {}
    // Stores a view in `slot` at list position `position`.
    void Store(int slot, std::uint32_t position, const wchar_t* name) {
        // The list position goes into number without any flag; the flag is added only when the
        // table is read out.
        stored->entry[slot].number = static_cast<int32_t>(position);
        std::wcsncpy(stored->entry[slot].name, name, 127);
    }
    // Hands out all 100 slots and marks the occupied ones with 0x40000000, so a view stored at
    // position 1 arrives as 0x40000001. The return value is the number of occupied slots.
    long guiGetPstInfoName(tagGUIPstInfoNames* names) override {
        long n = 0;
        for (int i = 0; i < 100; ++i) {
            names->entry[i] = stored->entry[i];
            // The first view of the list has position 0, so number alone cannot tell it from an
            // empty slot; its name does.
            if (std::wcslen(stored->entry[i].name) != 0 || stored->entry[i].number != 0) {
                names->entry[i].number = stored->entry[i].number | 0x40000000;
                ++n;
            }
        }
        return n;
    }
    // Logs the call and keeps the table; it always reports success.
    long guiSetPstInfoName(long index, const tagGUIPstInfoNames* names) override {
        channel = index;
        *sent = *names;
        ++sets;
        return 0;
    }
    std::unique_ptr<tagGUIPstInfoNames> stored, sent;
    // Starts at -1 so that a commit is seen to have passed a channel.
    long channel = -1;
    int sets = 0;
};

// Collects the names in row order, which lets a test compare the whole list at once.
std::vector<std::wstring> Names(const UserViewModel& m) {
    std::vector<std::wstring> out;
    for (std::size_t i = 0; i < m.Count(); ++i)
        out.push_back(m.Name(i));
    return out;
}

using V = std::vector<std::wstring>;

// The slots are filled out of order on purpose: rows follow the positions 0, 1, 2 and not the
// slots 2, 5, 9.
TEST(UserViewModel, ListFollowsStoredPositions) {
    ViewKernel k;
    k.Store(5, 1, L"second");
    k.Store(2, 0, L"first");
    k.Store(9, 2, L"third");
    k.Store(3, 7, L"orphan"); // no position 3..6 before it: the list ends at the gap
    UserViewModel m(k);
    m.Init();
    EXPECT_EQ(Names(m), (V{L"first", L"second", L"third"}));
    // A row remembers its table slot, which is what lets a commit write the position back to the
    // right entry.
    EXPECT_EQ(m.SlotOfRow(0), 2);
}

TEST(UserViewModel, AddNamesAndLimits) {
    ViewKernel k;
    k.Store(0, 0, L"a");
    k.Store(1, 1, L"b");
    UserViewModel m(k);
    m.Init();
    // An empty name is replaced by a made-up one that ends in the new row's index, here 2 after
    // rows 0 and 1.
    ASSERT_TRUE(m.AddView(L""));
    EXPECT_EQ(m.Name(2), L"UserView_2");
    EXPECT_EQ(m.Word(2), UserViewModel::kNew);
    ASSERT_TRUE(m.AddView(std::wstring(300, L'n')));
    // A name of 300 characters is cut to 127.
    EXPECT_EQ(m.Name(3).size(), 127u);
    EXPECT_EQ(k.sets, 0) << "nothing reaches the kernel before OK";

    // With all 100 slots taken, adding must fail and leave the list as it was.
    ViewKernel full;
    for (int i = 0; i < 100; ++i)
        full.Store(i, static_cast<std::uint32_t>(i), (L"v" + std::to_wstring(i)).c_str());
    UserViewModel f(full);
    f.Init();
    EXPECT_EQ(f.Count(), 100u);
    EXPECT_FALSE(f.AddView(L"x"));
    EXPECT_EQ(f.Count(), 100u);
}

// DeleteRows returns the row to select next, or -1 when nothing was selected or nothing is left.
TEST(UserViewModel, DeleteSelectsFollowingRow) {
    ViewKernel k;
    for (int i = 0; i < 4; ++i)
        k.Store(i, static_cast<std::uint32_t>(i), (L"v" + std::to_wstring(i)).c_str());
    UserViewModel m(k);
    m.Init();
    // Row 1 goes and v2 moves up into it, so the selection stays at 1.
    EXPECT_EQ(m.DeleteRows({1}), 1);
    EXPECT_EQ(Names(m), (V{L"v0", L"v2", L"v3"}));
    EXPECT_EQ(m.Word(1), 0u);
    // Of v0, v2, v3 the last row goes, two rows are left, and the selection falls back from 2 to
    // 1.
    EXPECT_EQ(m.DeleteRows({2}), 1) << "deleting the last row selects the new last one";
    EXPECT_EQ(m.DeleteRows({}), -1);
    EXPECT_EQ(m.DeleteAll(), -1);
    EXPECT_EQ(m.Count(), 0u);
    // Commits an empty list: all four stored slots must go out with number 0, flag included.
    m.Commit();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(k.sent->entry[i].number, 0) << "a deleted stored view is dropped, slot " << i;
}

// MoveRow takes the selected rows and true for up. It returns the row's new index, or -1 with the
// order unchanged when the selection is not one row or has no room to move.
TEST(UserViewModel, MovesNeedOneMovableRow) {
    ViewKernel k;
    for (int i = 0; i < 3; ++i)
        k.Store(i, static_cast<std::uint32_t>(i), (L"v" + std::to_wstring(i)).c_str());
    UserViewModel m(k);
    m.Init();
    EXPECT_EQ(m.MoveRow({0}, true), -1);
    EXPECT_EQ(m.MoveRow({2}, false), -1);
    EXPECT_EQ(m.MoveRow({0, 1}, false), -1);
    EXPECT_EQ(m.MoveRow({}, true), -1);
    EXPECT_EQ(Names(m), (V{L"v0", L"v1", L"v2"}));
    // v0 goes below v1, giving v1, v0, v2; the next call lifts v2 from row 2 to row 1.
    EXPECT_EQ(m.MoveRow({0}, false), 1);
    EXPECT_EQ(m.MoveRow({2}, true), 1);
    EXPECT_EQ(Names(m), (V{L"v1", L"v2", L"v0"}));
}

// The first sort is ascending and each further one turns the order round. B (0x42) comes before a
// (0x61), and a comes before ab as its prefix.
TEST(UserViewModel, SortAlternatesByCodeUnits) {
    ViewKernel k;
    k.Store(0, 0, L"b");
    k.Store(1, 1, L"a");
    k.Store(2, 2, L"B");
    k.Store(3, 3, L"ab");
    UserViewModel m(k);
    m.Init();
    m.SortByName();
    EXPECT_EQ(Names(m), (V{L"B", L"a", L"ab", L"b"}));
    m.SortByName();
    EXPECT_EQ(Names(m), (V{L"b", L"ab", L"a", L"B"}));
    m.SortByName();
    EXPECT_EQ(Names(m), (V{L"B", L"a", L"ab", L"b"}));
    // Beyond the 16-bit plane a name sorts by its surrogates, below U+E000.
    EXPECT_LT(UserViewModel::CompareNames(L"\U0001F600", L"\uE000", false), 0);
}

TEST(UserViewModel, CommitRewritesPositionsKeepingFlags) {
    ViewKernel k;
    for (int i = 0; i < 4; ++i)
        k.Store(i, static_cast<std::uint32_t>(i), (L"v" + std::to_wstring(i)).c_str());
    UserViewModel m(k);
    m.SetChannel(3);
    m.Init();
    // Row 3 to the top.
    m.MoveRow({3}, true);
    // Each call raises the view by one row, so the selected index must follow it: 3, then 2, then
    // 1.
    m.MoveRow({2}, true);
    m.MoveRow({1}, true);
    ASSERT_TRUE(m.AddView(L"new"));
    m.Commit();
    ASSERT_EQ(k.sets, 1);
    EXPECT_EQ(k.channel, 3);
    // The order is now v3, v0, v1, v2, new. The view in slot 3 therefore gets position 0 and keeps
    // the flag of a stored view.
    EXPECT_EQ(static_cast<std::uint32_t>(k.sent->entry[3].number), 0x40000000u | 0);
    EXPECT_EQ(static_cast<std::uint32_t>(k.sent->entry[0].number), 0x40000000u | 1);
    // The added view took the free slot 4 and stands in row 4; its flag 0x80000000 marks it as new
    // and not as stored.
    EXPECT_EQ(static_cast<std::uint32_t>(k.sent->entry[4].number), 0x80000000u | 4);
    EXPECT_STREQ(k.sent->entry[4].name, L"new");
    EXPECT_EQ(k.sent->entry[5].number, 0);
}

} // namespace
} // namespace UserViewModelTest_cases
