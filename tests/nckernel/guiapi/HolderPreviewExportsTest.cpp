// The holder dialogs' preview holder: written by data flag, drawn by the holder preview and checked.
#include "StockSlotFixture.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/views/PreviewHelpers.h"
#include "toolform/toolform.h"

#include <memory>

using namespace stockslots;

namespace {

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
        guiResetMessage(0);
    }
    void TearDown() override {
        PreviewHolder() = nullptr;
        StockSlotTest::TearDown();
    }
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
    EXPECT_EQ(PreviewHolder(), &PreviewHolderRecord());
    EXPECT_EQ(guiCheckHolderParams(), 0);
    EXPECT_EQ(HolderCause(-1142), 0);
    EXPECT_EQ(guiSetPreviewHolderParam(0, 0x2, nullptr, nullptr), -1);
}

TEST_F(HolderPreviewExportsTest, ADimensionThatIsNotPositiveIsRefused) {
    Send(100002, {0, 100, 0, 60});
    EXPECT_EQ(guiCheckHolderParams(), -1);
    EXPECT_EQ(HolderCause(-1142), -1145);
}

} // namespace
