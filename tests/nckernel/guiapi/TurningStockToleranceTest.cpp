// The turning-stock tolerance of setting group 1 turns the revolved stocks of the slots: on, each
// revolved stock divides its turn as finely as the tolerance asks; off, every one goes back to 72.

#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "cutsolid/slrevolved.h"

#include "StockSlotFixture.h"

#include <gtest/gtest.h>

namespace {

using stockslots::StockSlotTest;

long SetTolerance(uint32_t word, double tolerance) {
    tagGUIPackParams pack{};
    pack.lValue[8] = static_cast<int32_t>(word);
    pack.lValue[9] = 0x20000000;
    pack.dValue[2] = tolerance;
    return guiSetSimSetting(1, &pack, 0);
}

TEST_F(StockSlotTest, GroupOneToleranceDividesTheRevolvedStocks) {
    ASSERT_EQ(BuildBox(0, 40, 30, 20, 1), 0);
    ASSERT_EQ(BuildBox(1, 40, 30, 20, 1), 0);
    QXLstock* turned = GetStockSlot(0);
    turned->rvl = slCreateRvl();
    tagRvlForms* f = slGetRvlFormHeap();
    f->next = nullptr;
    f->start = {50, 0, 0};
    f->end = {50, 0, 20};
    turned->rvl->forms = f;
    turned->rvl->stepCount = 72;
    const struct {
        uint32_t word;
        double tolerance;
        int32_t steps;
    } cases[] = {
        {0x20000000, 0.01, 157},  // R 50: acos(0.9998) = 1.146 degrees a half step
        {0x20000000, 0.001, 157}, // raised to the floor of 0.01
        {0x20000000, 1.0, 72},    // 16 steps, raised to 72
        {0x20000000, 0.02, 111},
        {0, 0.01, 72},            // off: the coarsest division
    };
    for (const auto& c : cases) {
        turned->rvlFacetsCurrent = 1;
        EXPECT_EQ(SetTolerance(c.word, c.tolerance), 0);
        EXPECT_EQ(turned->rvl->stepCount, c.steps) << c.tolerance << (c.word ? " on" : " off");
        EXPECT_EQ(turned->rvlFacetsCurrent, 0) << "the turned facets are built again";
    }
    EXPECT_EQ(GetStockSlot(1)->rvl, nullptr) << "a stock without a revolved form is left alone";
    GetGuiSimSettings() = GuiSimSettings{};
}

} // namespace
