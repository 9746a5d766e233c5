// The set-up lists: ids the lists accept, default works, read-back, relocation into the named set-up
// and the precision minimum.
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cwchar>
#include <vector>

namespace {

// Checks how records handed to the kernel become works, jigs and chucks in the lists of a numbered
// set-up, and how they are found, rebuilt, moved and read back. Records go in through the Set
// calls, which need the set-up's list to exist, and are looked up by kind and id. Facets and
// display solids come from the later build calls. The lists and the path table outlive a test, so
// the fixture frees every set-up before and after and starts with list 0 alone.
class WorkJigItemsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        // Has to be in force before works with ids above 0 are added: in mode 0 SetWorkItem drops
        // them and still returns 0.
        GetNcKernelSettings().productMode = 0x04; // several works, no dexel stock
        InstallKernelStockHooks(0);
        // A path left by an earlier test could make a work file look unchanged, and the
        // path-changed flag depends on that comparison.
        ClearKernelPathTable();
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        // This also adds the default work with id 0, so counts and id lists in the tests start
        // from one work, not from none.
        ASSERT_EQ(CreateWorkJigList(0), 0);
    }
    void TearDown() override {
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        NcKernelTest::TearDown();
    }

    // The defaults leave the id alone but choose the shape by machine mode: a box normally, a
    // cylinder on a lathe. A test that needs a certain shape sets form and param itself.
    static tagWrkJigInterface Box(int32_t id, int32_t wud = 0) {
        tagWrkJigInterface r;
        r.id = id;
        SetDefaultWorkInterface(&r);
        r.wud = wud;
        return r;
    }
    // Ids come in list order, so comparing the result checks the sorting as well as the members; a
    // null head gives an empty vector.
    static std::vector<int32_t> Ids(const tagWrkJigItem* item) {
        std::vector<int32_t> ids;
        for (; item != nullptr; item = item->next)
            ids.push_back(item->id);
        return ids;
    }
};

TEST_F(WorkJigItemsTest, SlotZeroStartsWithTheDefaultWorkAndKeepsItOnASecondCreate) {
    const tagWrkJigItem* work = GetWorkJigList(0)->works;
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->shape.form, kShapeBox);
    EXPECT_EQ(work->shape.param[0], 100);
    EXPECT_EQ(work->shape.param[4], 100);
    EXPECT_EQ(work->shape.prec, 0.2);
    // The moved position serves as a marker: if the second create made a new default work, the 7
    // would be gone.
    tagWrkJigInterface moved = Box(0);
    moved.pos[0] = 7;
    ASSERT_EQ(SetWorkItem(0, &moved), 0);
    EXPECT_EQ(CreateWorkJigList(0), 0);
    EXPECT_EQ(GetWorkJigList(0)->works->pos.x, 7);
    // The number 4 names no set-up, so it is refused and not merely treated as an empty one.
    EXPECT_EQ(CreateWorkJigList(4), -1);
}

TEST_F(WorkJigItemsTest, IdsOutsideTheTablesAreRefused) {
    struct Case {
        int kind;
        int32_t id;
        long result;
        bool stored;
    };
    // For each kind a negative id, the last accepted id and the one after it: works and chucks end
    // at 7, jigs at 31.
    const Case cases[] = {
        {kKindWork, -1, -1, false},  {kKindWork, 7, 0, true},  {kKindWork, 8, -1, false},
        {kKindJig, -1, -1, false},   {kKindJig, 31, 0, true},  {kKindJig, 32, -1, false},
        {kKindChuck, -3, -1, false}, {kKindChuck, 7, 0, true}, {kKindChuck, 8, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " id " << c.id);
        tagWrkJigInterface r = Box(c.id);
        const long got = c.kind == kKindWork  ? SetWorkItem(0, &r)
                         : c.kind == kKindJig ? SetJigItem(0, &r)
                                              : SetChuckItem(0, &r);
        EXPECT_EQ(got, c.result);
        // A refused record must leave nothing behind, so the lookup is checked along with the
        // return value.
        EXPECT_EQ(FindWorkJigItem(c.kind, c.id) != nullptr, c.stored);
    }
    // An edition with one stock ignores further works without failing.
    GetNcKernelSettings().productMode = 0;
    tagWrkJigInterface r = Box(1);
    // The 0 here does not mean the work was stored; a caller that needs the item has to look it
    // up.
    EXPECT_EQ(SetWorkItem(0, &r), 0);
    EXPECT_EQ(FindWorkJigItem(kKindWork, 1), nullptr);
    tagWrkJigInterface empty = Box(0);
    // Id 0 is acceptable in this mode, so the failure comes from set-up 2, which was never
    // created.
    EXPECT_EQ(SetWorkItem(2, &empty), -1);
}

TEST_F(WorkJigItemsTest, NewWorkGetsTheDefaultNameAndAnUpdateKeepsTheName) {
    tagWrkJigInterface r = Box(3);
    r.name[0] = 0;
    ASSERT_EQ(SetWorkItem(0, &r), 0);
    // The call writes into the caller's record: an empty name comes back filled with the default
    // that the item received.
    EXPECT_NE(r.name[0], 0);
    EXPECT_EQ(std::wcscmp(FindWorkJigItem(kKindWork, 3)->name, r.name), 0);
    std::wcscpy(r.name, L"mine");
    // The id exists already, so this updates the item in place and the given name replaces the
    // default one.
    ASSERT_EQ(SetWorkItem(0, &r), 0);
    EXPECT_EQ(std::wcscmp(FindWorkJigItem(kKindWork, 3)->name, L"mine"), 0);
}

TEST_F(WorkJigItemsTest, OnlyAChangedWorkFileMarksThePathChanged) {
    tagWrkJigInterface r = Box(0);
    r.hasWrkfile = 1;
    std::wcscpy(r.wrkfile, L"/tmp/a.wrk");
    ASSERT_EQ(SetWorkItem(0, &r), 0);
    tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    EXPECT_NE(work->flags & kItemPathChanged, 0u);
    // Zeroed so that the flags seen next come from the second call alone. The pointer stays good
    // because an update keeps the same item.
    work->flags = 0;
    ASSERT_EQ(SetWorkItem(0, &r), 0);
    EXPECT_EQ(work->flags & kItemPathChanged, 0u);
    EXPECT_EQ(work->flags & kItemChanged, kItemChanged);
    tagWrkJigInterface back;
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, work, &back), 0);
    EXPECT_EQ(back.hasWrkfile, 1);
    EXPECT_EQ(std::wcscmp(back.wrkfile, L"/tmp/a.wrk"), 0);
    // A standard-stock file reads back as no work file.
    SetKernelPath(4, 0, L"/tmp/_qx$stdstock__00", kPathStore | kPathSlot);
    // The item has not been touched since the last read-back, only the path table entry has. The
    // work file is therefore judged from the table at the time of reading.
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, work, &back), 0);
    EXPECT_EQ(back.hasWrkfile, 0);
}

TEST_F(WorkJigItemsTest, ReadBackFailsWhenTheArrayIsTooSmallAfterFillingIt) {
    for (int32_t id : {1, 2}) {
        tagWrkJigInterface r = Box(id);
        ASSERT_EQ(SetWorkItem(0, &r), 0);
    }
    tagWrkJigInterface out[2];
    // Works 0, 1 and 2 exist but the array holds two: ids 0 and 1 are written and the result is
    // still -1. A failure thus does not mean the array was left untouched.
    EXPECT_EQ(GetWorkJigInterfaces(-1, 2, out), -1);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[1].id, 1);
    tagWrkJigInterface all[3];
    EXPECT_EQ(GetWorkJigInterfaces(0, 3, all), 0);
    EXPECT_EQ(all[2].id, 2);
    EXPECT_EQ(CountWorkItems(-1), 3);
}

TEST_F(WorkJigItemsTest, RelocationMovesItemsIntoTheirSetUpInIdOrder) {
    ASSERT_EQ(CreateWorkJigList(1), 0);
    ASSERT_EQ(CreateWorkJigList(2), 0);
    // Added in falling order, so that the rising order expected later cannot come from the order
    // of insertion.
    for (int32_t id : {5, 2}) {
        tagWrkJigInterface r = Box(id);
        ASSERT_EQ(SetWorkItem(0, &r), 0);
        // The project loader sets the set-up after the item landed in slot 0.
        FindWorkJigItem(kKindWork, id)->wud = 1;
    }
    tagWrkJigInterface slot1 = Box(3, 1);
    ASSERT_EQ(SetWorkItem(1, &slot1), 0);
    for (int32_t id : {4, 1, 6, 7}) {
        tagWrkJigInterface jig = Box(id);
        ASSERT_EQ(SetJigItem(0, &jig), 0);
    }
    // Changing the number moves nothing by itself; the jig stays in list 0 until
    // RelocateWorkJigItems runs.
    FindWorkJigItem(kKindJig, 4)->wud = 2;
    // A set-up that does not exist, or a number that names no set-up, keeps the item where it is.
    FindWorkJigItem(kKindJig, 1)->wud = 3;
    FindWorkJigItem(kKindJig, 6)->wud = -1;
    FindWorkJigItem(kKindJig, 7)->wud = 4;
    EXPECT_EQ(RelocateWorkJigItems(), 0);
    EXPECT_EQ(Ids(GetWorkJigList(0)->works), std::vector<int32_t>({0}));
    // Work 3 was already in this set-up, and the arrivals 2 and 5 are sorted in on either side of
    // it.
    EXPECT_EQ(Ids(GetWorkJigList(1)->works), std::vector<int32_t>({2, 3, 5}));
    EXPECT_EQ(Ids(GetWorkJigList(0)->jigs), std::vector<int32_t>({1, 6, 7}));
    EXPECT_EQ(Ids(GetWorkJigList(2)->jigs), std::vector<int32_t>({4}));
    // The rebuild made the facets of the parameter shapes.
    EXPECT_NE(FindWorkJigItem(kKindJig, 4)->shape.facets, nullptr);
}

TEST_F(WorkJigItemsTest, JigRecordIsFoundByIdInItsSetUp) {
    ASSERT_EQ(CreateWorkJigList(2), 0);
    tagWrkJigInterface jig = Box(6, 2);
    std::wcscpy(jig.name, L"vice");
    ASSERT_EQ(SetJigItem(2, &jig), 0);
    tagWrkJigInterface asked;
    asked.id = 6;
    // Success is the number of the set-up that holds the jig, here 2, and not 0; only -1 means not
    // found. The id is the input and the rest of the record is filled in.
    EXPECT_EQ(GetWorkJigItemInterface(&asked), 2);
    EXPECT_STREQ(asked.name, L"vice");
    asked.id = 0; // a work, not a jig
    EXPECT_EQ(GetWorkJigItemInterface(&asked), -1);
    EXPECT_EQ(GetWorkJigItemInterface(nullptr), -1);
}

TEST_F(WorkJigItemsTest, ChuckingClosesEveryChuckOfTheSetUpAndBuildsItAgain) {
    for (int32_t id : {1, 3}) {
        tagWrkJigInterface chuck = Box(id);
        ASSERT_EQ(SetChuckItem(0, &chuck), 0);
    }
    // Starting from the saved flag alone lets the check below show that chucking both clears it
    // and sets the changed flag.
    for (tagWrkJigItem* c = GetWorkJigList(0)->chucks; c != nullptr; c = c->next)
        c->flags = kItemSaved;
    EXPECT_EQ(SetChuckingOnWorkList(0, 1), 0);
    for (const tagWrkJigItem* c = GetWorkJigList(0)->chucks; c != nullptr; c = c->next) {
        SCOPED_TRACE(c->id);
        EXPECT_EQ(c->chucking, 1);
        // Masked to two bits, so other flags may be set without failing the check.
        EXPECT_EQ(c->flags & (kItemSaved | kItemChanged), kItemChanged);
        EXPECT_NE(c->shape.facets, nullptr); // built again
    }
    EXPECT_EQ(SetChuckingOnWorkList(0, 0), 0);
    EXPECT_EQ(GetWorkJigList(0)->chucks->chucking, 0);
    // Unlike the Set calls, this one treats a set-up without a list as nothing to do and returns
    // 0.
    EXPECT_EQ(SetChuckingOnWorkList(3, 1), 0); // no such set-up
}

TEST_F(WorkJigItemsTest, PrecisionMinimumAndThickness) {
    struct Case {
        std::vector<double> precisions;
        double precision;
        double thickness;
    };
    // Only values above zero compete for the minimum, so {-1.0, 0.4} gives 0.4 for both. With none
    // above zero the precision falls back to 0.2, whereas the thickness reports -1.
    const Case cases[] = {
        {{0.2}, 0.2, 0.2},
        {{0.5, 0.05, 0.3}, 0.05, 0.05},
        {{0.0, -1.0}, 0.2, -1},
        {{-1.0, 0.4}, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        // Takes the items away but leaves list 0 standing, which is why SetWorkItem can follow
        // without another create.
        UnloadWorkJigItems(-1);
        for (size_t i = 0; i < c.precisions.size(); ++i) {
            tagWrkJigInterface r = Box(static_cast<int32_t>(i));
            r.prec = c.precisions[i];
            ASSERT_EQ(SetWorkItem(0, &r), 0);
        }
        EXPECT_EQ(GetMinWorkItemPrecision(), c.precision);
        EXPECT_EQ(GetMinWorkItemThickness(), c.thickness);
    }
    // With no works at all, the results are the same fallbacks as for works without a usable
    // precision.
    UnloadWorkJigItems(-1);
    EXPECT_EQ(GetMinWorkItemPrecision(), 0.2);
    EXPECT_EQ(GetMinWorkItemThickness(), -1);
}

// Unloading a set-up takes its works' display solids with them; another set-up keeps its own.
TEST_F(WorkJigItemsTest, UnloadFreesTheDisplaySolidsOfTheSetUpsWorks) {
    ASSERT_EQ(CreateWorkJigList(1), 0);
    tagWrkJigInterface second = Box(1, 1);
    ASSERT_EQ(SetWorkItem(1, &second), 0);
    // The solids exist only after this rebuild. They are looked up by work id, not by set-up: work
    // 0 stands in set-up 0 and work 1 in set-up 1.
    ASSERT_EQ(RebuildWorkAndJigModels(), 0);
    ASSERT_NE(GetWorkSolid(0), nullptr);
    ASSERT_NE(GetWorkSolid(1), nullptr);
    ASSERT_EQ(UnloadWorkJigItems(0), 0);
    EXPECT_EQ(GetWorkSolid(0), nullptr);
    EXPECT_NE(GetWorkSolid(1), nullptr);
    ASSERT_EQ(UnloadWorkJigItems(-1), 0);
    EXPECT_EQ(GetWorkSolid(1), nullptr);
}

TEST_F(WorkJigItemsTest, BatchPrecisionAndFinenessReachWorksBehindAMissingList) {
    // Set-up 1 is left out on purpose: a walk that stopped at the first missing list would change
    // work 0 and never reach work 4.
    ASSERT_EQ(CreateWorkJigList(2), 0);
    tagWrkJigInterface r = Box(4, 2);
    ASSERT_EQ(SetWorkItem(2, &r), 0);
    guiBatchSetPrecision(0.05);
    guiBatchSetFinenessSlider(9);
    for (int32_t id : {0, 4}) {
        EXPECT_EQ(FindWorkJigItem(kKindWork, id)->shape.prec, 0.05);
        EXPECT_EQ(FindWorkJigItem(kKindWork, id)->shape.fineness, 9);
    }
}

// Mill-turn mode is the machine definition's lathe (diameters or radii), not toolform's mill-turn
// switch: it gives the default work its bar, lays a bar along X or Y on the turning axis unturned,
// and gives a chuck its revolved-view facets.
TEST_F(WorkJigItemsTest, MillTurnModeIsTheMachineDefinitionsLathe) {
    struct Case {
        int32_t lathe; // 0 no lathe, 1 diameters, 2 radii
        char millTurn;
        bool turning;
    };
    // The switch is always opposite to the lathe setting, so code that followed the switch would
    // fail in every row.
    const Case cases[] = {{0, 1, false}, {1, 0, true}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lathe " << c.lathe << " switch " << int{c.millTurn});
        GetNcMachineSettings().lathe = c.lathe;
        qxlSetMcLatheOnOff(c.millTurn);

        tagWrkJigInterface record;
        ASSERT_EQ(SetDefaultWorkInterface(&record), 0);
        EXPECT_EQ(record.form, c.turning ? kShapeCylinder : kShapeBox);
        EXPECT_EQ(record.param[0], c.turning ? 0 : 100);
        EXPECT_EQ(record.param[1], 100);
        EXPECT_EQ(record.param[4], c.turning ? 0 : 100);
        EXPECT_EQ(record.param[5], c.turning ? 100 : 0);
        // A create on an existing list keeps its works, so without this the default work from the
        // previous mode would still be there. It also removes the chuck of the previous round.
        FreeWorkJigList(0);
        ASSERT_EQ(CreateWorkJigList(0), 0);
        EXPECT_EQ(GetWorkJigList(0)->works->shape.form, record.form);

        tagWrkJigInterface bar = Box(0);
        bar.form = kShapeCylinderX;
        bar.param[0] = bar.param[4] = 0;
        bar.param[1] = 20, bar.param[5] = 30;
        // A tilt that must survive without a lathe and be reset to 0 with one.
        bar.rot[1] = 30;
        ASSERT_EQ(SetWorkItem(0, &bar), 0);
        tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
        ASSERT_NE(work, nullptr);
        // The build rewrites the stored item: on a lathe the form given as kShapeCylinderX reads
        // kShapeCylinder afterwards.
        EXPECT_EQ(BuildOneWorkItem(0, work, 0), 0);
        EXPECT_EQ(work->shape.form, c.turning ? kShapeCylinder : kShapeCylinderX);
        EXPECT_EQ(work->rot[1], c.turning ? 0 : 30);

        tagWrkJigInterface chuck = Box(1);
        chuck.form = kShapeCylinder;
        chuck.param[0] = chuck.param[4] = 0;
        chuck.param[1] = 80, chuck.param[5] = 30;
        ASSERT_EQ(SetChuckItem(0, &chuck), 0);
        // SetChuckItem only stores the record here; closing the chuck is what builds the facets
        // checked below.
        ASSERT_EQ(SetChuckingOnWorkList(0, 1), 0);
        const tagWrkJigItem* built = GetWorkJigList(0)->chucks;
        ASSERT_NE(built, nullptr);
        EXPECT_NE(built->shape.facets, nullptr);
        EXPECT_EQ(built->shape.turnFacets != nullptr, c.turning);
    }
    // The switch is global to toolform, so it is left off for whatever runs next.
    qxlSetMcLatheOnOff(0);
}

} // namespace
