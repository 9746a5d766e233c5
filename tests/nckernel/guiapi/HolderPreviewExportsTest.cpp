// The holder dialogs' preview holder: written by data flag, drawn by the holder preview and checked.
#include "StockSlotFixture.h"

#include "nckernel/GuiHolderCombine.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/views/PreviewHelpers.h"
#include "toolform/toolform.h"

#include <memory>

using namespace stockslots;

namespace {

// Returns the related code from the cause of the last message with this code. A result of 0 means
// no such message was found (or its cause carries 0), and -1 means the message has no cause, so a
// test can tell a missing message from one without a cause.
long HolderCause(long code) {
    long related = 0;
    for (long i = 0; tagMessage* m = guiGetMessage(i); ++i)
        if (m->code == code) related = m->cause != nullptr ? m->cause->related : -1;
    return related;
}

class HolderPreviewExportsTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        // Resets the messages after the magazine is set up, so that HolderCause looks at what the
        // test itself raises.
        guiResetMessage(0);
    }
    void TearDown() override {
        // The combination is a singleton and the preview holder a global pointer. Both outlive the
        // test object, so they are cleared here, or the next test could draw this one's holder.
        CHolderCombine::GetInstance().Term();
        PreviewHolder() = nullptr;
        StockSlotTest::TearDown();
    }
    // Writes the kind under flag 0x2, then the dimensions under flag 0x4. The kind sits in integer
    // slot 2 for the first call and slot 3 for the second, each in a fresh pack so nothing carries
    // over. For kind 100001 the values are diameter, then length. A failed ASSERT leaves only this
    // helper, not the calling test.
    void Send(long kind, std::initializer_list<double> values) {
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 2) = static_cast<int32_t>(kind);
        ASSERT_EQ(guiSetPreviewHolderParam(0, 0x2, pack.get(), nullptr), 0);
        pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 3) = static_cast<int32_t>(kind);
        int k = 0;
        for (double v : values)
            pack->dValue[k++] = v;
        ASSERT_EQ(guiSetPreviewHolderParam(0, 0x4, pack.get(), nullptr), 0);
    }
};

TEST_F(HolderPreviewExportsTest, ASoundHolderIsDrawnAndPasses) {
    Send(100001, {40, 100});
    EXPECT_EQ(PreviewHolderRecord().type, 100001);
    EXPECT_DOUBLE_EQ(PreviewHolderRecord().length, 100);
    EXPECT_DOUBLE_EQ(PreviewHolderRecord().diameter, 40);
    EXPECT_EQ(guiSetPreviewHolder(), 0);
    // Compares addresses: the preview must point at the record itself, not at a copy.
    EXPECT_EQ(PreviewHolder(), &PreviewHolderRecord());
    EXPECT_EQ(guiCheckHolderParams(), 0);
    EXPECT_EQ(HolderCause(-1142), 0);
    EXPECT_EQ(guiSetPreviewHolderParam(0, 0x2, nullptr, nullptr), -1);
}

TEST_F(HolderPreviewExportsTest, ADimensionThatIsNotPositiveIsRefused) {
    Send(100002, {0, 100, 0, 60});
    EXPECT_EQ(guiCheckHolderParams(), -1);
    // The refusal is message -1142, and its cause carries -1145 for the zero first dimension.
    EXPECT_EQ(HolderCause(-1142), -1145);
}

// A holder of the channel's magazine, as the holder dialog stores one.
void AddMagazineHolder(long id, double diameter, double length) {
    ASSERT_EQ(guiAddHolderlist(0, id), 0);
    tagGUIPackParams pack{};
    pack.lValue[10] = pack.lValue[11] = 100001;
    pack.dValue[0] = diameter;
    pack.dValue[1] = length;
    ASSERT_EQ(guiSetCurHolderlistData(0, 0x2 | 0x4, &pack, nullptr), 0);
    ASSERT_EQ(guiSetCurHolderlistData(0, 0, &pack, nullptr), 0);
}

TEST_F(HolderPreviewExportsTest, TheCombinationBeingEditedIsPreviewedInsteadOfThePreviewHolder) {
    AddMagazineHolder(4, 30, 50);
    AddMagazineHolder(7, 60, 20);
    Send(100001, {40, 100});
    ASSERT_EQ(guiSetPreviewHolder(), 0);
    CHolderCombine& combine = CHolderCombine::GetInstance();
    combine.Init(0);
    qxpos lo{}, hi{};
    ASSERT_EQ(DrawHolderPreview(&lo, &hi), 0);
    EXPECT_DOUBLE_EQ(lo.x, -100) << "an empty combination has the default box";
    EXPECT_DOUBLE_EQ(hi.x, 100);
    EXPECT_DOUBLE_EQ(hi.z, 100);
    // List positions need not match holder numbers, so both are looked up. The -1 start value
    // makes the assertions below stop the test before a bad index reaches AddParam.
    long four = -1, seven = -1;
    for (long i = 0; i < combine.GetHolderCount(); ++i) {
        if (combine.Get(i)->number == 4) four = i;
        if (combine.Get(i)->number == 7) seven = i;
    }
    ASSERT_GE(four, 0);
    ASSERT_GE(seven, 0);
    combine.AddParam(four);
    combine.AddParam(seven);
    ASSERT_EQ(DrawHolderPreview(&lo, &hi), 0);
    EXPECT_DOUBLE_EQ(hi.z, 70) << "holder 7 at the bottom raises holder 4 by 20";
    // Half of holder 7's diameter of 60, the wider of the two.
    EXPECT_DOUBLE_EQ(hi.x, 30);
    combine.SetSelectParam(four);
    ASSERT_EQ(DrawHolderPreview(&lo, &hi), 0);
    // Holder 4 is 50 long, so 50 + 70 = 120.
    EXPECT_DOUBLE_EQ(hi.z, 120) << "the selected holder stands beneath the combination";
    combine.Term();
    ASSERT_EQ(DrawHolderPreview(&lo, &hi), 0);
    EXPECT_DOUBLE_EQ(hi.z, 100) << "the page's end brings back the preview holder";
    // Half of the preview holder's diameter of 40. Z falling from 120 to 100 also shows that each
    // draw sets the box anew.
    EXPECT_DOUBLE_EQ(hi.x, 20);
}

} // namespace
