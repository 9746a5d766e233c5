// The pick pane over the real kernel: a pick on a jig in an offscreen kernel view, read back through
// the kernel's exports and through the pane's kernel adapter into the pane's rows.
#include "KernelJigPick.h"
#include "nckernel/GuiPick.h"
#include "platform/Utf8.h"
#include "simstudio/shell/wx/PickKernel.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::wstring KernelPickText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

const PickRow* RowLabelled(const PickRow& group, const std::wstring& label) {
    for (const PickRow& r : group.rows)
        if (r.label == label) return &r;
    return nullptr;
}

class PickPaneOverKernel : public ::testing::Test {
protected:
    KernelJigPickScene* scene = nullptr;
    int slot = -1;
    double jigPos[3] = {};

    void SetUp() override {
        // A 20 x 20 x 10 jig centred on (10, 10) with its top at z 3.
        scene = OpenKernelJigPick(10, 10, 3, 5, L"clamp");
        if (!scene) return;
        slot = KernelJigPickSlot(scene);
        KernelJigPickJigPosition(scene, jigPos);
    }
    void TearDown() override { CloseKernelJigPick(scene); }
};

TEST_F(PickPaneOverKernel, APickedJigPointReachesThePaneRows) {
    if (!scene) return;
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    // The view spans 120 units over 100 pixels around the origin, y from the top: pixel (60, 35)
    // lies 10 pixels right of and 15 above the centre, that is x 12 and y 18, on the top face z 3.
    ASSERT_EQ(guiPickQxView(slot, 0x10000, 60, 35), 1);

    auto pack = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetPickElm(0, pack.get()), 0);
    EXPECT_EQ(pack->lValue[8], 0x400);
    EXPECT_EQ(pack->lValue[9], 5);
    EXPECT_DOUBLE_EQ(pack->dValueEx[0], 12.0);
    EXPECT_DOUBLE_EQ(pack->dValueEx[1], 18.0);
    EXPECT_DOUBLE_EQ(pack->dValueEx[2], 3.0);
    // The surface normal of the top face is the fifth point.
    EXPECT_DOUBLE_EQ(pack->dValueEx[14], 1.0);
    EXPECT_EQ(std::u16string(pack->szText[0]), u"clamp");
    EXPECT_EQ(guiGetPickElm(1, pack.get()), -1) << "one pick only";

    guiSetStdPoint({2, 3, 1});
    auto reference = std::make_unique<tagGUIPackParams>();
    reference->lValue[8] = 1;
    reference->dValue[0] = 0.5;
    reference->dValue[1] = -1;
    reference->dValue[2] = 4;
    ASSERT_EQ(guiSetRelativePick(reference.get()), 0);

    CPickKernel kernel([] { return 3; });
    CPickPaneModel model(kernel);
    model.ReadStdPoint();
    model.ReadRelativePick();
    model.m_bWorkZero = true;
    model.ShowPick();
    const PickRow* group = model.FindGroup(PickGroup::kElement, 0);
    ASSERT_NE(group, nullptr);
    const PickRow* picked = RowLabelled(*group, KernelPickText(20342));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->value, L"10.000, 15.000, 2.000") << "the picked point minus the standard point";
    const PickRow* relative = RowLabelled(*group, KernelPickText(20368));
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->value, L"9.500, 16.000, -2.000");
    const PickRow* workZero = RowLabelled(*group, KernelPickText(20496));
    ASSERT_NE(workZero, nullptr);
    const double zero[3] = {10 - jigPos[0], 15 - jigPos[1], 2 - jigPos[2]};
    EXPECT_EQ(workZero->value, FormatPoint(zero, 3, 3)) << "less the jig's position";
    const PickRow* name = RowLabelled(*group, KernelPickText(20327));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value, L"clamp");

    // A jig pick has no cutting detail: the detail group says so.
    model.ShowPickDetails();
    const PickRow* detail = model.FindGroup(PickGroup::kDetail, 0);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->hidden);
    ASSERT_EQ(detail->rows.size(), 2u);
    EXPECT_EQ(detail->rows[1].value, KernelPickText(40042));
}

} // namespace
