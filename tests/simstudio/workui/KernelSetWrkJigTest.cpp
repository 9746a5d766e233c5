// The set-up dialog's logic on the kernel's own set-up lists, through the program's wiring of the
// exports: what it reads, and that OK leaves the kernel with the items the dialog showed.
#include "SetWrkJigFakes.h"
#include "nckernel/cycles/DrillTestKernel.h"

#include "nckernel/GuiWorkSetup.h"
#include "simstudio/workui/SetWrkJigKernelCalls.h"

namespace {

// Runs the set-up dialog's model on the kernel's real exports instead of a fake. The fixture puts
// one work and one jig on entry 0, whose origin is at z = 20. A test loads the model, edits it or
// leaves it alone, and confirms with OnOK. It then reads the kernel's lists directly, past the
// model, to see what was stored.
std::vector<tagWrkJigInterface> KernelItems(int kind, long entry) {
    std::vector<tagWrkJigInterface> records(32);
    long n = kind == wj_kind::kWork  ? guiGetWorkParamsWJ(entry, 32, records.data())
             : kind == wj_kind::kJig ? guiGetJigParamsWJ(entry, 32, records.data())
                                     : guiGetChuckParamsWJ(entry, 32, records.data());
    // A negative result means failure and gives an empty list. The count cannot be above the 32
    // asked for, so the resize just drops unused records.
    records.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return records;
}

class KernelSetWrkJig : public DrillKernelTest {
protected:
    void SetUp() override {
        // The base fixture prepares the kernel, so it has to run before the first export is
        // called.
        DrillKernelTest::SetUp();
        const qxpos origin{0, 0, 20};
        guiSetWUDParamsWJ(0, 1, &origin, 0);
        // The work is read, changed in one coordinate and written back, so its other fields stay
        // as the kernel had them.
        tagWrkJigInterface work = KernelItems(wj_kind::kWork, 0).at(0);
        work.pos[2] = 25;
        ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
        tagWrkJigInterface jig = wjfake::Record(0, L"Vice", {10, 0, 20});
        jig.form = static_cast<int32_t>(wj_shape::kBox);
        jig.param[0] = jig.param[1] = jig.param[4] = 50;
        ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
    }
    SetWrkJigKernelCalls kernel;
};

TEST_F(KernelSetWrkJig, LoadsTheKernelsItemsRelativeToTheEntryOrigin) {
    wjfake::FakeSetupView view(kernel, work_mode::kKiv);
    SetWrkJigModel model(kernel, view, work_mode::kKiv);
    model.Load();
    ASSERT_FALSE(model.Entries().empty());
    const CWudData& entry = *model.Entries()[0];
    EXPECT_EQ(entry.m_nOriginKind, 1);
    EXPECT_EQ(entry.m_origin, (WjPoint{0, 0, 20}));
    ASSERT_EQ(entry.m_nWorks, 1);
    ASSERT_EQ(entry.m_nJigs, 1);
    // Positions in the dialog are relative to the entry origin: the work's 25 - 20 = 5, and the
    // jig's z below is 20 - 20 = 0. The jig's x stays 10, as the origin's x is 0.
    EXPECT_EQ(entry.m_pages[0]->m_pos[2], 5);
    EXPECT_EQ(entry.m_pages[1]->m_strName, L"Vice");
    EXPECT_EQ(entry.m_pages[1]->m_pos, (WjPoint{10, 0, 0}));
    EXPECT_EQ(entry.m_pages[1]->m_dShapeParam[0], 50);
}

TEST_F(KernelSetWrkJig, OkWritesAnAddedChuckAndKeepsTheAbsolutePositions) {
    wjfake::FakeSetupView view(kernel, work_mode::kKiv);
    SetWrkJigModel model(kernel, view, work_mode::kKiv);
    model.Load();
    model.OnAddItem(wj_kind::kChuck, 0);
    ASSERT_TRUE(model.Modified());
    ASSERT_TRUE(model.OnOK());
    EXPECT_TRUE(model.Written());

    const auto works = KernelItems(wj_kind::kWork, 0);
    const auto jigs = KernelItems(wj_kind::kJig, 0);
    const auto chucks = KernelItems(wj_kind::kChuck, 0);
    ASSERT_EQ(works.size(), 1u);
    ASSERT_EQ(jigs.size(), 1u);
    ASSERT_EQ(chucks.size(), 1u);
    // On OK the origin is added back, 5 + 20 = 25. Without that step each opening and closing
    // would shift the items down by 20.
    EXPECT_EQ(works[0].pos[2], 25);
    EXPECT_EQ(WjRecordText(jigs[0].name, kWorkNameLen), L"Vice");
    EXPECT_EQ(jigs[0].pos[0], 10);
    EXPECT_EQ(jigs[0].pos[2], 20);
    // An added item is named with the text of its kind and a number, here the first chuck.
    EXPECT_EQ(WjRecordText(chucks[0].name, kWorkNameLen), wjfake::Text(20612) + L"1");
    EXPECT_EQ(chucks[0].jawform, wj_shape::kJawStandard);
    EXPECT_EQ(chucks[0].pos[2], 20) << "a new chuck at the entry origin";

    // A second opening shows what the first one wrote.
    wjfake::FakeSetupView again(kernel, work_mode::kKiv);
    SetWrkJigModel reread(kernel, again, work_mode::kKiv);
    reread.Load();
    EXPECT_EQ(reread.Entries()[0]->ItemCount(), 3);
    EXPECT_EQ(reread.Entries()[0]->m_pages[2]->Kind(), wj_kind::kChuck);
}

TEST_F(KernelSetWrkJig, OkWithoutChangesLeavesTheKernelsItems) {
    wjfake::FakeSetupView view(kernel, work_mode::kKiv);
    SetWrkJigModel model(kernel, view, work_mode::kKiv);
    model.Load();
    // OnOK succeeds without a change too, so its result does not tell whether the kernel was
    // written; Written() does.
    ASSERT_TRUE(model.OnOK());
    EXPECT_FALSE(model.Written());
    EXPECT_EQ(KernelItems(wj_kind::kJig, 0).size(), 1u);
}

} // namespace
