// The milling tool dialog's preview record: reset, written by data flag, built into the
// milling-tool preview and checked as a milling tool, with the check's message.
#include "StockSlotFixture.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/views/MillToolPreview.h"
#include "platform/FileSystem.h"
#include "toolform/toolform.h"

#include <memory>
#include <string>

using namespace stockslots;

namespace {

// Value-initialisation zeroes the whole record, so whatever a test leaves unset is sent as 0, and
// a fresh pack per call keeps one group's values out of the next.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    return std::make_unique<tagGUIPackParams>();
}

// The kind and the seven shape values as the milling dialog sends them.
void SendShape(long kind, std::initializer_list<double> values) {
    // Two calls are needed: flag 0x2 takes the kind from int slot 2, flag 0x10 takes it from slot
    // 4 with the shape values. A failed ASSERT here leaves only this helper; the calling test runs
    // on.
    auto pack = ClearedPack();
    PackIntSlot(*pack, 2) = static_cast<int32_t>(kind);
    ASSERT_EQ(guiSetPreviewToolParam(0x2, pack.get(), nullptr, nullptr, nullptr), 0);
    pack = ClearedPack();
    PackIntSlot(*pack, 4) = static_cast<int32_t>(kind);
    // Values fill dValue from index 0 and a short list leaves the rest 0: {12, 80, 40} sets the
    // first three, {} none.
    int k = 0;
    for (double v : values)
        pack->dValue[k++] = v;
    ASSERT_EQ(guiSetPreviewToolParam(0x10, pack.get(), nullptr, nullptr, nullptr), 0);
}

// The cause of the last shown message of that code, 0 when there is none.
long CauseOf(long code) {
    // Later matches overwrite earlier ones, so the last one wins; -1 marks a message that has no
    // cause attached.
    long related = 0;
    for (long i = 0; tagMessage* m = guiGetMessage(i); ++i)
        if (m->code == code) related = m->cause != nullptr ? m->cause->related : -1;
    return related;
}

class MillPreviewExportsTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        const std::wstring tools = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
        ASSERT_EQ(guiLoadTolFile(0, tools.c_str(), 0, false), 0);
        guiResetMessage(0);
        guiInitPreviewToolData();
    }
    void TearDown() override {
        guiInitPreviewToolData();
        // The preview and the overflow flag outlive the fixture, so both are put back here for the
        // next test.
        GetMillToolPreview() = MillToolPreview{};
        ToolProfileOverflow() = 0;
        StockSlotTest::TearDown();
    }
};

TEST_F(MillPreviewExportsTest, GroupsReachTheRecordAndTheResetClearsThem) {
    SendShape(90001, {12, 80, 40});
    auto pack = ClearedPack();
    PackIntSlot(*pack, 2) = 90001; // the dialog's members carry the kind again
    PackIntSlot(*pack, 7) = 0;
    PackIntSlot(*pack, 3) = 6;
    pack->dValue[16] = 4;
    // 0x58A contains the 0x2 bit but not 0x10, so the diameter and length sent before must survive
    // this pack's zeros in dValue[0] and dValue[1].
    ASSERT_EQ(guiSetPreviewToolParam(0x58A, pack.get(), nullptr, nullptr, nullptr), 0);
    const tagToolList& record = PreviewToolRecord();
    EXPECT_EQ(record.type, 90001);
    EXPECT_DOUBLE_EQ(record.diameter, 12);
    EXPECT_DOUBLE_EQ(record.length, 80);
    EXPECT_DOUBLE_EQ(record.cvalue, 4);
    EXPECT_EQ(guiSetPreviewToolParam(0x2, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(guiInitPreviewToolData(), 0);
    EXPECT_DOUBLE_EQ(PreviewToolRecord().diameter, 0);
    EXPECT_DOUBLE_EQ(PreviewToolRecord().cvalue, 0);
}

TEST_F(MillPreviewExportsTest, ASoundToolIsBuiltIntoThePreviewAndPassesTheCheck) {
    SendShape(90003, {20, 100, 50, 0, 0, 0, 4});
    EXPECT_EQ(guiCheckMillParams(), 0);
    EXPECT_EQ(guiSetPreviewTool(), 0);
    const MillToolPreview& preview = GetMillToolPreview();
    ASSERT_NE(preview.tool, nullptr);
    EXPECT_TRUE(preview.tool->IsMillShapeBuilt());
    EXPECT_EQ(preview.tool->type, 90003);
    qxpos lo{}, hi{};
    EXPECT_EQ(GetMillToolPreviewBounds(0, &lo, &hi), 0);
    // The width in X equals the diameter sent as the first value, 20.
    EXPECT_NEAR(hi.x - lo.x, 20, 1e-6);
    EXPECT_EQ(CauseOf(-1121), 0);
}

TEST_F(MillPreviewExportsTest, AFaultyToolIsRefusedWithTheChecksMessageAndShowsNothing) {
    // A bull nose whose corner radius does not fit its diameter.
    SendShape(90003, {6, 100, 50, 0, 0, 0, 4});
    EXPECT_EQ(guiCheckMillParams(), -301);
    EXPECT_EQ(CauseOf(-1121), -1123);
    // A refused tool is no failure of this call: it returns 0 and leaves a tool object whose shape
    // is not built, so IsMillShapeBuilt tells the cases apart. Here the radius 4 exceeds half the
    // diameter, 3.
    EXPECT_EQ(guiSetPreviewTool(), 0);
    ASSERT_NE(GetMillToolPreview().tool, nullptr);
    EXPECT_FALSE(GetMillToolPreview().tool->IsMillShapeBuilt());
    // A sound record builds again.
    SendShape(90001, {10, 100, 50});
    EXPECT_EQ(guiSetPreviewTool(), 0);
    EXPECT_TRUE(GetMillToolPreview().tool->IsMillShapeBuilt());
}

TEST_F(MillPreviewExportsTest, AFaceMillWithoutItsTipIsRefused) {
    // Only the kind is given; all shape values arrive as 0.
    SendShape(90015, {});
    EXPECT_EQ(guiCheckMillParams(), -1);
    EXPECT_EQ(CauseOf(-1121), -1157);
}

TEST_F(MillPreviewExportsTest, AnOverflowingProfileFailsThePreview) {
    SendShape(90001, {10, 100, 50});
    // The same shape builds in the test above, so the failure comes from this flag alone. Unlike a
    // refused tool, it makes guiSetPreviewTool return -1.
    ToolProfileOverflow() = 1;
    EXPECT_EQ(guiSetPreviewTool(), -1);
    EXPECT_EQ(CauseOf(-1121), -1148);
}

} // namespace
