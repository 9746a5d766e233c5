// The dialogs' kernel calls on the kernel's archive: the section and collation settings the kernel
// stores for them, and the solid display's turning question without stocks.
#include "simstudio/analysis/NcModelCompCalls.h"

#include "nckernel/GuiSectionSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace KernelModelCompTest_cases {
namespace {

// Sends settings to the kernel in one zeroed pack and reads them back into a second one, so a
// value found there must have come from the kernel's store. The remaining tests ask about a stock
// and a view that do not exist and expect neutral answers: no turn, and an empty box.
std::unique_ptr<tagGUIPackParams> Cleared() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

TEST(KernelSectionSettings, StoredAsTheDialogSendsThemWithinTheirSizes) {
    NcSectionInfoCalls calls;
    auto pack = Cleared();
    PackIntSlot(*pack, 0) = 5;
    PackIntSlot(*pack, 1) = 9;
    pack->dValueEx[4] = -3.5;
    // copy writes no terminator, so the texts below end at the zeros left by Cleared. The 70
    // characters are more than the kernel keeps: 63 come back.
    const std::u16string long64(70, u'x');
    long64.copy(pack->szText[0], long64.size());
    std::u16string(u"abcdefghij").copy(pack->szText[1], 10);
    std::u16string(u"out.csv").copy(pack->szPath[0], 7);
    calls.guiSetSectionInfo(pack.get());

    auto back = Cleared();
    calls.guiGetSectionInfo(back.get());
    EXPECT_EQ(PackIntSlot(*back, 0), 5);
    EXPECT_EQ(PackIntSlot(*back, 1), 9);
    EXPECT_DOUBLE_EQ(back->dValueEx[4], -3.5);
    EXPECT_EQ(std::u16string(back->szText[0]).size(), 63u);
    // Ten characters were sent and seven come back, so this text has a much shorter limit than the
    // first one.
    EXPECT_EQ(std::u16string(back->szText[1]), u"abcdefg");
    EXPECT_EQ(std::u16string(back->szPath[0]), u"out.csv");
    // A null pack has to be accepted; the check is simply that the call returns.
    calls.guiGetSectionInfo(nullptr);
    EXPECT_EQ(calls.guiCalcSectionInfo(), 0);
}

TEST(KernelSectionSettings, TheCollationKeepsSevenCharactersOfItsCode) {
    auto pack = Cleared();
    pack->dValue[1] = 0.25;
    PackIntSlot(*pack, 2) = -4;
    // Nine characters go in and seven come back, while the fraction and the negative integer must
    // survive unchanged.
    std::u16string(u"ABCDEFGHI").copy(pack->szText[0], 9);
    guiSetMeasureCollate(pack.get());
    auto back = Cleared();
    guiGetMeasureCollate(back.get());
    EXPECT_EQ(std::u16string(back->szText[0]), u"ABCDEFG");
    EXPECT_DOUBLE_EQ(back->dValue[1], 0.25);
    EXPECT_EQ(PackIntSlot(*back, 2), -4);
}

TEST(KernelSolidDisp, NoStockNeedsNoTurn) {
    NcSolidDispCalls calls;
    EXPECT_EQ(calls.guiIsRotateWorkSolidDisp(), 0);
    SolidDispState state;
    state.code = -57;
    state.point = {1, 2, 3};
    ASSERT_EQ(calls.guiSetSolidDisp(state), 0);
    SolidDispState back;
    calls.guiGetSolidDisp(&back);
    EXPECT_EQ(back.code, -57);
    EXPECT_EQ(back.point, state.point);
    EXPECT_EQ(calls.guiGetColor(13).size(), 13u);
}

} // namespace
} // namespace KernelModelCompTest_cases

namespace KernelModelCompTest_band {
namespace {

TEST(KernelRubberBandArea, AViewThatIsNotThereGivesAnEmptyBox) {
    NcModelCompCalls calls;
    // The points start at 9 so that the zeros expected below prove the call wrote them.
    ModelCompPoint min{9, 9, 9}, max{9, 9, 9};
    EXPECT_EQ(calls.guiGetRubberBandAreaModelComp(5, &min, &max), 0);
    EXPECT_EQ(min, (ModelCompPoint{0, 0, 0}));
    EXPECT_EQ(max, (ModelCompPoint{0, 0, 0}));
}

} // namespace
} // namespace KernelModelCompTest_band
