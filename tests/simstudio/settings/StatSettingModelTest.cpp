// The status items page without windows: the lists each channel's tab shows, its commands, the macro
// slots the tabs share, and the sets that go back to the kernel.

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/StatSettingModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// A kernel's item set: items 0-39 ordinary (38 and 39 fixed), 40-69 macro slots 100-129; the
// default panel shows items 0, 1, 2 at 0, 1, 2.
class FakeKernel : public KernelCalls {
public:
    FakeKernel() {
        for (int i = 0; i < 70; ++i) {
            labels[i] = L"item" + std::to_wstring(i);
            defaults[i] = L"default" + std::to_wstring(i);
        }
    }
    long guiGetChCount() override { return channels; }
    void guiGetStatSetting(long channel, tagStatSettingItems* items) override {
        got.push_back(static_cast<int>(channel));
        for (int i = 0; i < 70; ++i) {
            tagStatSettingItem& item = items->items[i];
            item.index = i;
            item.id = static_cast<int16_t>(i < 40 ? i : 60 + i);
            item.editable = i == 38 || i == 39 ? 0 : 1;
            item.position = -1;
            item.defaultPosition = i < 3 ? i : -1;
            item.label = labels[i].c_str();
            item.defaultLabel = defaults[i].c_str();
        }
        items->items[0].position = 0;
        items->items[1].position = 1;
        items->items[2].position = 2;
        items->items[38].position = 7; // a fixed item that the kernel places
        std::wcscpy(items->prefix, L"#");
    }
    void guiSetStatSetting(long channel, const tagStatSettingItems* items) override {
        set.push_back({channel, *items});
    }

    long channels = 1;
    std::wstring labels[70], defaults[70];
    std::vector<int> got;
    struct Sent {
        long channel;
        tagStatSettingItems items;
    };
    std::vector<Sent> set;
};

std::vector<int> Items(const std::vector<StatListRow>& rows) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.item);
    return out;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

TEST(StatSettingModel, OneTabPerChannelUpToFive) {
    const struct {
        long channels;
        int tabs;
    } cases[] = {{1, 1}, {3, 3}, {5, 5}, {7, 5}, {0, 0}};
    for (const auto& c : cases) {
        FakeKernel kernel;
        kernel.channels = c.channels;
        StatSettingPageModel page(true);
        page.Build(kernel);
        ASSERT_EQ(page.TabCount(), c.tabs) << c.channels;
        for (int i = 0; i < c.tabs; ++i)
            EXPECT_EQ(page.Tab(i).Channel(), i);
        EXPECT_EQ(kernel.got, Range(0, c.tabs - 1));
    }
    EXPECT_EQ(StatSettingPageModel::TabLabel(0), L"CH1");
    EXPECT_EQ(StatSettingPageModel::TabLabel(4), L"CH5");
}

TEST(StatSettingModel, ListsLeaveTheFixedItemsAlone) {
    FakeKernel kernel;
    StatSettingPageModel page(true);
    page.Build(kernel);
    StatSettingTabModel& tab = page.Tab(0);
    EXPECT_EQ(Items(tab.Shown()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tab.Shown()[1].text, L"item1");
    EXPECT_EQ(Items(tab.Available()), Range(3, 37));
    EXPECT_EQ(Items(tab.FreeMacros()), Range(40, 69));
    EXPECT_EQ(tab.FreeMacros()[0].text, L"default40");
    tab.RemoveAll();
    EXPECT_TRUE(tab.Shown().empty());
    tab.AddAll();
    // Numbered from 0 in index order; the fixed items keep the kernel's places.
    EXPECT_EQ(Items(tab.Shown()), Range(0, 37));
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(tab.Items().items[i].position, i);
    EXPECT_EQ(tab.Items().items[38].position, 7);
    EXPECT_EQ(tab.Items().items[39].position, -1);
    EXPECT_TRUE(tab.Available().empty());
}

TEST(StatSettingModel, AddRemoveAndMove) {
    FakeKernel kernel;
    StatSettingPageModel page(true);
    page.Build(kernel);
    StatSettingTabModel& tab = page.Tab(0);
    // Available rows 0 and 2 are items 3 and 5.
    tab.AddSelected({2, 0});
    EXPECT_EQ(Items(tab.Shown()), (std::vector<int>{0, 1, 2, 3, 5}));
    tab.RemoveSelected({1});
    EXPECT_EQ(Items(tab.Shown()), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(tab.Items().items[1].position, -1);
    EXPECT_EQ(tab.Items().items[5].position, 3);

    const struct {
        bool up;
        int row, selected;
        std::vector<int> order;
    } moves[] = {
        {true, 2, 1, {0, 3, 2, 5}},  {true, 0, 0, {0, 3, 2, 5}},  {false, 3, 3, {0, 3, 2, 5}},
        {false, 1, 2, {0, 2, 3, 5}}, {false, 0, 1, {2, 0, 3, 5}},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(m.up ? tab.MoveUp(m.row) : tab.MoveDown(m.row), m.selected);
        EXPECT_EQ(Items(tab.Shown()), m.order) << m.up << " " << m.row;
    }
    tab.Default();
    EXPECT_EQ(Items(tab.Shown()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tab.Items().items[38].position, 7);
}

TEST(StatSettingModel, MacroSlotsAreSharedByTheTabs) {
    FakeKernel kernel;
    kernel.channels = 2;
    StatSettingPageModel page(true);
    page.Build(kernel);
    StatSettingTabModel& first = page.Tab(0);
    StatSettingTabModel& second = page.Tab(1);
    ASSERT_TRUE(first.AddMacro(2, L"100")); // slot 42
    EXPECT_EQ(Items(first.Shown()), (std::vector<int>{0, 1, 2, 42}));
    EXPECT_EQ(first.Shown()[3].text, L"#100");
    EXPECT_EQ(page.Marker(42), 3);
    for (StatSettingTabModel* tab : {&first, &second}) {
        const std::vector<int> free = Items(tab->FreeMacros());
        EXPECT_EQ(std::count(free.begin(), free.end(), 42), 0);
        EXPECT_EQ(free.size(), 29u);
    }
    EXPECT_FALSE(first.AddMacro(40, L"1"));
    const auto numbers = first.ShownMacroNumbers();
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers[3].first, 102);
    EXPECT_EQ(numbers[3].second, L"100");

    first.RemoveSelected({3});
    EXPECT_EQ(page.Marker(42), -1);
    EXPECT_EQ(first.Items().items[42].variable[0], 0);
    EXPECT_EQ(Items(second.FreeMacros()), Range(40, 69));

    // A long number keeps 15 characters.
    ASSERT_TRUE(second.AddMacro(0, L"12345678901234567"));
    EXPECT_EQ(std::wstring(second.Items().items[40].variable), L"123456789012345");
}

TEST(StatSettingModel, MacroListFollowsTheMachineDefinition) {
    for (bool loaded : {false, true}) {
        FakeKernel kernel;
        kernel.channels = 3;
        StatSettingPageModel page(loaded);
        page.Build(kernel);
        for (int i = 0; i < page.TabCount(); ++i)
            EXPECT_EQ(page.Tab(i).MacroListEnabled(), loaded);
    }
}

TEST(StatSettingModel, ApplySendsEveryTabsSet) {
    FakeKernel kernel;
    kernel.channels = 2;
    StatSettingPageModel page(true);
    page.Build(kernel);
    page.Tab(1).RemoveSelected({0});
    page.Apply(kernel);
    ASSERT_EQ(kernel.set.size(), 2u);
    EXPECT_EQ(kernel.set[0].channel, 0);
    EXPECT_EQ(kernel.set[1].channel, 1);
    EXPECT_EQ(kernel.set[0].items.items[0].position, 0);
    EXPECT_EQ(kernel.set[1].items.items[0].position, -1);
    EXPECT_EQ(kernel.set[1].items.items[1].position, 0);
    EXPECT_EQ(kernel.set[1].items.items[38].position, 7);
}

TEST(StatSettingModel, KernelPlacesWithGapsAreRenumbered) {
    tagStatSettingItems items;
    std::wstring label = L"x";
    for (int i = 0; i < 70; ++i) {
        items.items[i].index = i;
        items.items[i].id = static_cast<int16_t>(i < 40 ? i : 60 + i);
        items.items[i].editable = 1;
        items.items[i].label = label.c_str();
    }
    items.items[9].position = 12;
    items.items[4].position = 3;
    items.items[7].position = 3; // equal places keep index order
    items.items[45].position = 20;
    std::wcscpy(items.items[45].variable, L"7");
    std::wcscpy(items.prefix, L"VAR");
    StatSettingPageModel page(true);
    StatSettingTabModel* tab = page.AddTab(items);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Items(tab->Shown()), (std::vector<int>{4, 7, 9, 45}));
    EXPECT_EQ(tab->Shown()[3].text, L"VAR7");
    EXPECT_EQ(tab->Items().items[9].position, 2);
    EXPECT_EQ(page.Marker(45), 3);
    StatSettingTabModel refused(page, true);
    EXPECT_FALSE(refused.Create(5));
    EXPECT_TRUE(refused.Create(4));
}

} // namespace
