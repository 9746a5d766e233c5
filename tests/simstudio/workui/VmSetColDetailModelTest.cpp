// The collision-detail dialog's logic over a fake model: units, the shown list and its changes.
#include "simstudio/workui/VmSetColDetailModel.h"

#include "VmDlgFakes.h"

#include <gtest/gtest.h>

using namespace vmfake;

namespace {

// Tests the editing of a table of component lists, one per kind and unit. Open reads the table
// from the kernel, SelectKind and SelectUnit choose a list, and ChangeList hands its ids to the
// host's picker and stores the answer. The changes stay in the model's own table until Ok writes
// it back as a whole.
class FakeColHost : public VmSetColDetailHost {
public:
    std::vector<std::pair<long, std::vector<std::int32_t>>> asked; // root, pre-checked
    bool ok = true;
    std::vector<std::int32_t> answer;
    // The list goes in as the ids already ticked and comes back as the choice, so a copy is logged
    // before it is overwritten. A cancelled pick leaves it as it was.
    bool PickComponents(long root, std::vector<std::int32_t>& ticked) override {
        asked.push_back({root, ticked});
        if (ok) ticked = answer;
        return ok;
    }
};

class VmSetColDetailModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only components 3 to 6 exist, so other ids in the lists, such as 99, have no name to
        // show.
        for (long id : {3L, 4L, 5L, 6L})
            kernel.Add(id, L"C" + std::to_wstring(id), 0);
        // The key is a kind and a unit counted from 0, the value the component at the root of that
        // unit, which the picker is later opened on.
        kernel.groupComps[{0x10000000, 0}] = 2;
        kernel.groupComps[{0x10000000, 1}] = 7;
        kernel.groupComps[{0x20000000, 0}] = 5;
        kernel.groupComps[{0x20000000, 1}] = 6;
        // Work kind 0x80000000, work unit 2: components 3, 99 (gone) and 4.
        kernel.sameCol.ids[1][0] = 3;
        kernel.sameCol.ids[1][1] = 99;
        kernel.sameCol.ids[1][2] = 4;
        kernel.sameCol.counts[1] = 3;
        // Tool kind 0x04000000, tool unit 2 (list 21).
        kernel.sameCol.ids[21][0] = 6;
        kernel.sameCol.counts[21] = 1;
    }
    FakeDlgKernel kernel;
    FakeColHost host;
    VmSetColDetailModel model{kernel, host};
};

TEST_F(VmSetColDetailModelTest, KindsUnitsAndShownNames) {
    model.Open();
    EXPECT_EQ(model.Kind(), 0);
    EXPECT_FALSE(model.UnitBoxShown());
    EXPECT_EQ(model.Units(), (std::vector<std::wstring>{L"WUD 1", L"WUD 2"}));
    EXPECT_EQ(model.Unit(), 0);
    EXPECT_TRUE(model.Names().empty());
    model.SelectUnit(1);
    EXPECT_EQ(model.Names(), (std::vector<std::wstring>{L"C3", L"C4"})) << "a gone component is not shown";

    model.SelectKind(3);
    EXPECT_TRUE(model.UnitBoxShown());
    EXPECT_EQ(model.Units(), (std::vector<std::wstring>{L"TUD 1", L"TUD 2"}));
    EXPECT_EQ(model.Unit(), 0) << "a new kind starts on its first unit";
    model.SelectUnit(1);
    EXPECT_EQ(model.Names(), std::vector<std::wstring>{L"C6"});
}

TEST_F(VmSetColDetailModelTest, UnitsAfterAMissingUnitAreNotListed) {
    // The second unit of this kind still exists, yet the list is empty: units are collected from
    // the first on, and the first gap ends it.
    kernel.groupComps.erase({0x20000000, 0});
    model.Open();
    model.SelectKind(2);
    EXPECT_TRUE(model.Units().empty());
    EXPECT_EQ(model.Unit(), -1);
    EXPECT_TRUE(model.Names().empty());
    // With no unit selected there is no list to change, so the picker must not open.
    model.ChangeList();
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(VmSetColDetailModelTest, ChangingAListAndWritingTheTable) {
    model.Open();
    model.SelectUnit(1);
    host.answer = {4, 5};
    model.ChangeList();
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].first, 7) << "the subtree of the unit's group component";
    // The picker gets the stored ids, including 99, which the shown names leave out.
    EXPECT_EQ(host.asked[0].second, (std::vector<std::int32_t>{3, 99, 4}));
    EXPECT_EQ(model.Names(), (std::vector<std::wstring>{L"C4", L"C5"}));
    EXPECT_EQ(model.Table().counts[1], 2);
    EXPECT_EQ(model.Table().ids[1][2], 0) << "the rest of the list is cleared";
    EXPECT_TRUE(kernel.sameColWrites.empty()) << "nothing is written before OK";

    host.answer.clear();
    model.SelectKind(4);
    model.ChangeList();
    // Kind 4 on its first unit works on list 32, and the picker opens on component 5, the root set
    // for that unit.
    EXPECT_EQ(host.asked.back().first, 5);
    EXPECT_EQ(model.Table().counts[32], 0);

    // More than the table holds: the first 32 are kept.
    host.answer.clear();
    // Forty ids from 100 to 139; the 32 kept ones end at 131.
    for (int i = 0; i < 40; ++i)
        host.answer.push_back(100 + i);
    model.ChangeList();
    EXPECT_EQ(model.Table().counts[32], 32);
    EXPECT_EQ(model.Table().ids[32][31], 131);

    // The table goes back in one write, carrying the edits to both lists together with those never
    // opened.
    model.Ok();
    ASSERT_EQ(kernel.sameColWrites.size(), 1u);
    EXPECT_EQ(kernel.sameColWrites[0].counts[1], 2);
    EXPECT_EQ(kernel.sameColWrites[0].ids[1][1], 5);
    EXPECT_EQ(kernel.sameColWrites[0].counts[21], 1) << "untouched lists go back as read";
}

TEST_F(VmSetColDetailModelTest, ACountBeyondTheListReadsOnlyItsIds) {
    // A count far beyond the 32 slots of a list. Reading must stop at the slots, which the 32 ids
    // handed to the picker confirm.
    kernel.sameCol.counts[1] = 1000;
    for (int k = 3; k < 32; ++k)
        kernel.sameCol.ids[1][k] = 77;
    model.Open();
    model.SelectUnit(1);
    EXPECT_EQ(model.Names().size(), 2u) << "32 ids read, the unknown ones not shown";
    host.answer = {3};
    model.ChangeList();
    EXPECT_EQ(host.asked.back().second.size(), 32u);
}

TEST_F(VmSetColDetailModelTest, CancelledPickerChangesNothing) {
    model.Open();
    model.SelectUnit(1);
    // The picker now reports a cancel, so the count of 3 and both names must survive.
    host.ok = false;
    model.ChangeList();
    EXPECT_EQ(model.Table().counts[1], 3);
    EXPECT_EQ(model.Names().size(), 2u);
}

} // namespace
