// The set-up exports over the work lists: set-up records, items through the exchange record, the
// defaults of a new item.
#include "StockSlotFixture.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class WorkSetupTest : public stockslots::StockSlotTest {
protected:
    void TearDown() override {
        for (int slot = 0; slot < kWudCount; ++slot)
            FreeWorkJigList(slot);
        stockslots::StockSlotTest::TearDown();
    }
};

TEST_F(WorkSetupTest, SetUpsReportCountsKindAndPositionOnlyWhenTheyExist) {
    auto pack = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetWUDParamsWJ(-1, pack.get()), -1);
    EXPECT_EQ(guiGetWUDParamsWJ(2, pack.get()), -1);
    EXPECT_EQ(pack->lValue[0], 4);
    EXPECT_EQ(pack->lValue[8], 0);
    const long before = guiGetWUDCnt();
    ASSERT_EQ(guiCreateWUD(2), 0);
    EXPECT_EQ(guiGetWUDCnt(), before + 1);
    const qxpos where{1, 2, 3};
    guiSetWUDParamsWJ(2, 7, &where, 0);
    guiSetWUDParamsWJ(3, 9, &where, 0); // no set-up there: nothing happens
    ASSERT_EQ(guiGetWUDParamsWJ(2, pack.get()), 0);
    EXPECT_EQ(pack->lValue[11], 7);
    EXPECT_EQ(pack->dValueEx[3], 1);
    EXPECT_EQ(pack->dValueEx[5], 3);
    EXPECT_EQ(guiGetWUDParamsWJ(3, pack.get()), -1);
}

TEST_F(WorkSetupTest, ItemsRoundTripAndATooSmallArrayIsRefused) {
    ASSERT_EQ(guiCreateWUD(0), 0); // with the default work 0
    tagWrkJigInterface jig{};
    guiGetDefaultParamWJ(2, &jig);
    jig.id = 4;
    jig.form = kShapeJigStl;
    ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
    tagWrkJigInterface work{};
    work.id = 1;
    guiGetDefaultParamWJ(1, &work);
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    long works = 0, jigs = 0;
    EXPECT_EQ(guiGetAllItemCntWJ(&works, &jigs, nullptr), 0);
    EXPECT_EQ(works, 2);
    EXPECT_EQ(jigs, 1);
    tagWrkJigInterface out[2];
    EXPECT_EQ(guiGetWorkParamsWJ(-1, 1, out), -1); // two works do not fit one record
    ASSERT_EQ(guiGetWorkParamsWJ(-1, 2, out), 2);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[1].id, 1);
    ASSERT_EQ(guiGetJigParamsWJ(0, 2, out), 1);
    EXPECT_EQ(out[0].id, 4);
    EXPECT_EQ(guiGetJigParamsWJ(1, 2, out), 0); // set-up 1 does not exist
    EXPECT_EQ(guiSetChuckParamsWJ(1, &jig), -1);
}

TEST_F(WorkSetupTest, DefaultsOfJigsAndChucksNameAndColourThem) {
    const mlxConstLanguageTag texts[] = {{506, L"Jig"}, {507, L"Chuck"}};
    Language_wingui(texts, 2);
    tagWrkJigInterface jig{};
    jig.id = 2;
    jig.form = kShapeJigStl;
    guiGetDefaultParamWJ(2, &jig);
    EXPECT_EQ(std::wstring(jig.name), L"Jig3");
    EXPECT_EQ(jig.col, 0x008080u);
    EXPECT_EQ(jig.form, kShapeJigStl); // the shape stays
    tagWrkJigInterface chuck{};
    chuck.id = 0;
    guiGetDefaultParamWJ(3, &chuck);
    EXPECT_EQ(std::wstring(chuck.name), L"Chuck1");
    EXPECT_EQ(chuck.col, 0x008000u);
    Language_wingui(nullptr, 0);
}

} // namespace
