// The item selection list: how a pack's positions become the two lists, the moves with a pinned
// and a fixed item, and the renumbered positions that go back.
#include "simstudio/analysis/ItemSelectModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row for PackOf. A position of zero or more ranks the item in the chosen list, a negative one
// leaves it in the available list. Rows with flag 1 are listed; the tests use 0 and 2 for items
// that stay out of both lists.
struct Offered {
    int32_t position;
    int16_t flag;
    std::u16string name;
};

// The pack written by byte position, as the kernel's item calls lay it out.
std::unique_ptr<tagGUIPackParams> PackOf(const std::vector<Offered>& items) {
    auto pack = std::make_unique<tagGUIPackParams>();
    // The zeros also end the names: PackOf copies each one without its terminator, so a name must
    // stay shorter than its 512-byte slot or it runs into the next row's.
    std::memset(pack.get(), 0, sizeof *pack);
    auto* bytes = reinterpret_cast<unsigned char*>(pack.get());
    const int32_t n = static_cast<int32_t>(items.size());
    std::memcpy(bytes + 0, &n, 4);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::memcpy(bytes + 32 + 4 * i, &items[i].position, 4);
        std::memcpy(bytes + 800 + 512 * i, items[i].name.c_str(), items[i].name.size() * 2);
        std::memcpy(bytes + 25504 + 2 * i, &items[i].flag, 2);
    }
    return pack;
}

int32_t PositionAt(const tagGUIPackParams& pack, int i) {
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&pack) + 32 + 4 * i, 4);
    return value;
}

// Reads back what the model would return by letting it fill an empty pack. The loop trusts the
// count the model writes, so a pack left untouched gives an empty vector.
std::vector<int32_t> Positions(const CSelectItemModel& model) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    EXPECT_EQ(model.GetItems(pack.get()), 0);
    std::vector<int32_t> out;
    for (int i = 0; i < pack->lValue[0]; ++i)
        out.push_back(PositionAt(*pack, i));
    return out;
}

using Rows = std::vector<int>;

TEST(ItemSelect, PositionsBecomeTheChosenOrderAndComeBackRenumbered) {
    CSelectItemModel model;
    auto pack = PackOf({{5, 1, u"a"}, {-1, 1, u"b"}, {0, 1, u"c"}, {2, 1, u"d"}, {-7, 1, u"e"}});
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    // Sorted by position 0, 2, 5 the items are 2, 3, 0. Items 1 and 4 are negative and stay
    // available.
    EXPECT_EQ(model.Chosen(), (Rows{2, 3, 0}));
    EXPECT_EQ(model.Available(), (Rows{1, 4}));
    EXPECT_EQ(model.Name(3), u"d");
    // Renumbering closes the gaps: item 0 goes from 5 to rank 2, item 3 from 2 to 1, and the -7 of
    // item 4 comes back as plain -1.
    EXPECT_EQ(Positions(model), (std::vector<int32_t>{2, -1, 0, 1, -1}));
}

TEST(ItemSelect, EqualPositionsKeepIndexOrderAndHiddenItemsStayAsTheyWere) {
    CSelectItemModel model;
    auto pack = PackOf({{1, 1, u"a"}, {4, 0, u"hidden"}, {1, 1, u"c"}, {0, 1, u"d"}, {-1, 2, u"off"}});
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    // Items 0 and 2 share position 1, so the lower index goes first, after item 3 with position 0.
    // Item 4 is negative but has flag 2, so it is not available either.
    EXPECT_EQ(model.Chosen(), (Rows{3, 0, 2}));
    EXPECT_EQ(model.Available(), (Rows{}));

    auto back = std::make_unique<tagGUIPackParams>();
    std::memset(back.get(), 0, sizeof *back);
    ASSERT_EQ(model.GetItems(back.get()), 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(back.get());
    int32_t counts[3];
    // The count is written at three byte offsets, 0, 12 and 20, and each must hold all five items,
    // the hidden ones included.
    std::memcpy(&counts[0], bytes + 0, 4);
    std::memcpy(&counts[1], bytes + 12, 4);
    std::memcpy(&counts[2], bytes + 20, 4);
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 5);
    EXPECT_EQ(counts[2], 5);
    EXPECT_EQ(PositionAt(*back, 1), 4);
    EXPECT_EQ(PositionAt(*back, 4), -1);
    int16_t flag = 0;
    std::memcpy(&flag, bytes + 25504 + 2 * 1, 2);
    EXPECT_EQ(flag, 0);
    std::memcpy(&flag, bytes + 25504 + 2 * 4, 2);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes + 800 + 512 * 1)), u"hidden");
    // The listed items are renumbered 0 to 2 while hidden item 1 keeps its 4, so the returned
    // positions need not be consecutive.
    EXPECT_EQ(Positions(model), (std::vector<int32_t>{1, 4, 2, 0, -1}));
}

TEST(ItemSelect, PinnedItemLeadsTheChosenList) {
    CSelectItemModel model;
    // Set before SetItems, because the fill already applies it: item 0 leads although its position
    // 3 is the highest.
    model.PinnedItem = 0;
    auto pack = PackOf({{3, 1, u"lead"}, {0, 1, u"b"}, {1, 1, u"c"}, {-1, 1, u"d"}, {-1, 1, u"e"}});
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    EXPECT_EQ(model.Chosen(), (Rows{0, 1, 2}));
    model.MoveAllToChosen();
    EXPECT_EQ(model.Chosen(), (Rows{0, 1, 2, 3, 4}));
    // Neither the pinned row nor the one under it moves up past it.
    EXPECT_EQ(model.MoveChosen(1, -1), -1);
    EXPECT_EQ(model.MoveChosen(0, +1), -1);
    // The result is the row's new place, here 2 to 1, or -1 when nothing moved.
    EXPECT_EQ(model.MoveChosen(2, -1), 1);
    EXPECT_EQ(model.Chosen(), (Rows{0, 2, 1, 3, 4}));
    EXPECT_EQ(model.MoveChosen(4, +1), -1);
    EXPECT_EQ(model.MoveChosen(3, +1), 4);
    EXPECT_EQ(model.Chosen(), (Rows{0, 2, 1, 4, 3}));
    // Moved back and forth, the pinned item goes in at the top.
    model.MoveAllToAvailable();
    EXPECT_EQ(model.Available(), (Rows{0, 1, 2, 3, 4}));
    // The arguments are rows of the available list. Taking row 3 leaves item 0 in row 0, and
    // although it is moved last it lands ahead of item 3.
    model.MoveSelectedToChosen({3});
    model.MoveSelectedToChosen({0});
    EXPECT_EQ(model.Chosen(), (Rows{0, 3}));
}

TEST(ItemSelect, FixedItemNeverChangesListsAndSortingRules) {
    CSelectItemModel model;
    model.FixedItem = 0;
    model.KeepSorted = 1;
    auto pack = PackOf({{0, 1, u"fixed"}, {-1, 1, u"b"}, {-1, 1, u"c"}, {1, 1, u"d"}});
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    model.MoveAllToAvailable();
    EXPECT_EQ(model.Chosen(), (Rows{0}));
    EXPECT_EQ(model.Available(), (Rows{1, 2, 3}));
    // Rows, not item indexes: row 2 of {1, 2, 3} is item 3, and row 0 of the remaining {1, 2} is
    // item 1.
    model.MoveSelectedToChosen({2});
    model.MoveSelectedToChosen({0});
    // Sorted by index after every move in.
    EXPECT_EQ(model.Chosen(), (Rows{0, 1, 3}));
    model.MoveSelectedToAvailable({0});
    EXPECT_EQ(model.Chosen(), (Rows{0, 1, 3}));
    // Rows 2 and 1 of {0, 1, 3} are items 3 and 1, so the fixed item is left alone in the chosen
    // list.
    model.MoveSelectedToAvailable({2, 1});
    EXPECT_EQ(model.Available(), (Rows{1, 2, 3}));
    model.MoveAllToChosen();
    EXPECT_EQ(model.Chosen(), (Rows{0, 1, 2, 3}));
}

TEST(ItemSelect, WithoutSortingMovedItemsGoToTheEndButBackInIndexOrder) {
    CSelectItemModel model;
    auto pack = PackOf({{-1, 1, u"a"}, {-1, 1, u"b"}, {0, 1, u"c"}, {-1, 1, u"d"}});
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    // Rows 2 and 0 of {0, 1, 3} are items 3 and 0. They are appended in list order, 0 before 3,
    // whatever the order of the selection.
    model.MoveSelectedToChosen({2, 0});
    EXPECT_EQ(model.Chosen(), (Rows{2, 0, 3}));
    model.MoveSelectedToAvailable({2, 0});
    EXPECT_EQ(model.Available(), (Rows{1, 2, 3}));
    EXPECT_EQ(model.MoveChosen(0, -1), -1);
}

TEST(ItemSelect, NullPackAndOversizedCount) {
    CSelectItemModel model;
    auto pack = PackOf({{0, 1, u"a"}});
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    EXPECT_EQ(model.SetItems(nullptr), -1);
    EXPECT_EQ(model.GetItems(nullptr), -1);
    // The refused null pack has not cleared the lists filled before it.
    EXPECT_EQ(model.Chosen(), (Rows{0}));
    // A count beyond the table's room is cut to it instead of reading past the pack.
    pack->lValue[0] = 1000;
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    EXPECT_EQ(model.Items().size(), static_cast<std::size_t>(kSelectItemLimit));
    // A large position does not make the fill walk every rank.
    pack->lValue[0] = 1;
    // This slot is the first item's position, the one PackOf writes at byte 32.
    pack->lValue[8] = 2147483647;
    ASSERT_EQ(model.SetItems(pack.get()), 0);
    EXPECT_EQ(model.Chosen(), (Rows{0}));
}

} // namespace
