// The work edit on the drilling mill's set-up work, a milling stock (a dexel model without a
// revolved form): the colour step and the temporary copy it writes first, the stock's sizes and
// centre, the edit axis, cancelling and ending the edit.

#include "DrillTestKernel.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkEdit.h"
#include "nckernel/workactions/StockErasePick.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/FileSystem.h"
#include "toolform/toolstock.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>

namespace {

class WorkEditExportsTest : public DrillKernelTest {
protected:
    bool WorkHasStock() const override { return true; }
    void SetUp() override {
        DrillKernelTest::SetUp();
        // The work copy is read back only from a file that this edition wrote.
        std::wcscpy(m_mode, GetEnvironmentInfo().modeName);
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn");
        BuildBox(0, 0, -30);
        m_pack = std::make_unique<tagGUIPackParams>();
    }
    // The 100 x 60 x 30 box stock of work 0 with its corner at (x, y, z), on the coarsest grid: the
    // edit reads the stock's bounds, which the grid does not round.
    void BuildBox(double x, double y, double z) {
        FreeStockSlots();
        ASSERT_EQ(stockslots::BuildBoxAt(0, {x, y, z}, 100, 60, 30, 1), 0);
    }
    void TearDown() override {
        guiTermWorkEdit();
        FreeStockSlots();
        std::wcscpy(GetEnvironmentInfo().modeName, m_mode);
        DrillKernelTest::TearDown();
    }
    static bool TmpCopyExists() {
        return std::filesystem::exists(platform::NativePath(GetTmpWorkEditFileName()));
    }
    tagGUIPackParams& Pack() {
        std::memset(m_pack.get(), 0, sizeof(tagGUIPackParams));
        return *m_pack;
    }
    std::unique_ptr<tagGUIPackParams> m_pack;
    wchar_t m_mode[16] = {};
};

TEST_F(WorkEditExportsTest, MillingStockTakesTheColour) {
    ASSERT_NE(GetStockSlot(0), nullptr);
    ASSERT_NE(GetStockSlot(0)->bass, nullptr);
    ASSERT_EQ(GetStockSlot(0)->rvl, nullptr);
    EXPECT_EQ(guiWorkEdit(4, 0, 5, nullptr, nullptr), 0);
    EXPECT_TRUE(TmpCopyExists());
    // The copy stays the first one: a second step writes none.
    EXPECT_EQ(guiWorkEdit(4, 0, 6, nullptr, nullptr), 0);
    EXPECT_EQ(guiSaveTmpWrkWorkEdit(0), -1) << "a copy is already kept";
    guiDeleteTmpWrkWorkEdit();
    EXPECT_FALSE(TmpCopyExists());
}

TEST_F(WorkEditExportsTest, NegativeColourCodeChangesNothing) {
    EXPECT_EQ(guiWorkEdit(4, 0, -137, nullptr, nullptr), 0);
    EXPECT_FALSE(TmpCopyExists());
    EXPECT_EQ(guiSaveTmpWrkWorkEdit(0), 0) << "no copy was taken";
}

TEST_F(WorkEditExportsTest, SizesAndCentreOfTheStock) {
    tagGUIPackParams& p = Pack();
    p.lValue[8] = 0;
    ASSERT_EQ(guiPropertyWorkEdit(&p), 0);
    EXPECT_NEAR(p.dValue[0], 100, 0.01);
    EXPECT_NEAR(p.dValue[1], 60, 0.01);
    EXPECT_NEAR(p.dValue[4], 30, 0.01);
    EXPECT_NEAR(p.dValueEx[0], -50, 0.01);
    EXPECT_NEAR(p.dValueEx[1], -30, 0.01);
    EXPECT_NEAR(p.dValueEx[2], 15, 0.01);
    for (int16_t top : {int16_t{1}, int16_t{0}}) {
        tagGUIPackParams& c = Pack();
        c.bFlag[0] = top;
        ASSERT_EQ(guiCalcCenterPosWorkEdit(&c), 0);
        EXPECT_NEAR(c.dValueEx[0], 50, 0.01);
        EXPECT_NEAR(c.dValueEx[1], 30, 0.01);
        EXPECT_NEAR(c.dValueEx[2], top ? 0 : -30, 0.01);
    }
    EXPECT_EQ(guiPropertyWorkEdit(nullptr), 0);
    EXPECT_EQ(guiCalcCenterPosWorkEdit(nullptr), 0);
}

TEST_F(WorkEditExportsTest, CentredStockShowsAPlainZeroCentre) {
    BuildBox(-50, -30, -15);
    tagGUIPackParams& p = Pack();
    ASSERT_EQ(guiPropertyWorkEdit(&p), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.dValueEx[i], 0.0) << i;
        EXPECT_FALSE(std::signbit(p.dValueEx[i])) << i;
    }
}

TEST_F(WorkEditExportsTest, InitHandsBackTheShapeAndMarksTheWork) {
    tagGUIPackParams& p = Pack();
    p.lValue[8] = 0;
    ASSERT_EQ(guiInitWorkEdit(&p), 0);
    EXPECT_EQ(p.lValue[8], 8451);
    EXPECT_EQ(p.bFlag[0], 0) << "no lathe diameters on the mill";
    EXPECT_EQ(CurrentEditStock(), 0);
    EXPECT_EQ(guiInitWorkEdit(nullptr), 0);
}

TEST_F(WorkEditExportsTest, AxisComesAndGoes) {
    qxpos at{};
    EXPECT_EQ(WorkEditAxis(&at), nullptr);
    const qxpos point{1, 2, 3};
    guiShowAxisWorkEdit(&point);
    ASSERT_NE(WorkEditAxis(&at), nullptr);
    EXPECT_EQ(at.z, 3);
    guiShowAxisWorkEdit(nullptr);
    EXPECT_EQ(WorkEditAxis(&at), nullptr);
    guiShowAxisWorkEdit(&point);
    EXPECT_GE(guiTermWorkEdit(), 0);
    EXPECT_EQ(WorkEditAxis(&at), nullptr) << "the end of the edit takes the axis away";
}

TEST_F(WorkEditExportsTest, CancelRestoresFromTheCopyAndForgetsIt) {
    ASSERT_EQ(guiWorkEdit(4, 0, 5, nullptr, nullptr), 0);
    ASSERT_TRUE(TmpCopyExists());
    EXPECT_EQ(guiResetWorkEdit(0, 1), 0);
    EXPECT_FALSE(TmpCopyExists());
    ASSERT_NE(GetStockSlot(0), nullptr);
    EXPECT_NE(GetStockSlot(0)->bass, nullptr);
    // Nothing left to restore: a second cancel only returns the posture.
    EXPECT_EQ(guiResetWorkEdit(0, 1), 0);
    EXPECT_EQ(guiSaveTmpWrkWorkEdit(0), 0) << "the copy was forgotten";
}

TEST_F(WorkEditExportsTest, KeepingTheEditWritesTheWorkFile) {
    const std::wstring path = (m_dir / "kept.wrk").wstring();
    tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    work->flags = kItemSaved;
    EXPECT_GE(guiSaveWorkEdit(0, path.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "kept.wrk"));
    // The work was rebuilt: the request flags are used up and the stock is there again.
    work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->flags, 0u);
    ASSERT_NE(GetStockSlot(0), nullptr);
    EXPECT_NE(GetStockSlot(0)->bass, nullptr);

    // A folder that is not there: the failure is told with the path.
    const std::wstring bad = (m_dir / "missing" / "kept.wrk").wstring();
    EXPECT_LT(guiSaveWorkEdit(0, bad.c_str()), 0);
    const NcMessageNode* m = GetLastPostedMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.code, -1991);
}

} // namespace
