// Initial and reference positions of the axes as the set-up pages read and write them.

#include "nckernel/GuiAxes.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

namespace {

class GuiAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        m_axes = GetNcMachineAxes();
        m_channels = GetNcChannelTable();
        m_positions = GetMachinePositionRecord();
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        // X Y Z C, U on X (an added axis of X kind), and a W of no linear kind; channel 0 has all but
        // the last X2, which belongs to channel 1.
        const struct {
            wchar_t letter;
            int32_t code;
        } axes[] = {{L'X', 110}, {L'Y', 111}, {L'Z', 148}, {L'C', 118}, {L'U', 110}, {L'W', 151}, {L'X', 110}};
        for (int i = 0; i < 7; ++i) {
            m.axes[i].letter = axes[i].letter;
            m.axes[i].code = axes[i].code;
        }
        m.axisCount = 7;
        NcChannelTable& t = GetNcChannelTable();
        t = NcChannelTable{};
        const int32_t first[] = {1, 2, 3, 4, -1}, second[] = {5, 6, 0};
        std::copy(std::begin(first), std::end(first), t.records[0].firstAxes);
        std::copy(std::begin(second), std::end(second), t.records[0].secondAxes);
        t.records[1].firstAxes[0] = 7;
        GetMachinePositionRecord() = MachinePositionRecord{};
    }
    void TearDown() override {
        FreeMessageList();
        GetNcMachineAxes() = m_axes;
        GetNcChannelTable() = m_channels;
        GetMachinePositionRecord() = m_positions;
    }
    NcMachineAxes m_axes;
    NcChannelTable m_channels;
    MachinePositionRecord m_positions;
};

TEST_F(GuiAxesTest, PositionsOfAnAxisRoundTripThroughThePack) {
    tagGUIPackParams pack{};
    for (int k = 0; k < 5; ++k)
        pack.dValue[k] = 10.0 * (k + 1);
    ASSERT_EQ(guiSetAxisPosSetting(3, &pack), 0);
    tagGUIPackParams out{};
    ASSERT_EQ(guiGetAxisPosSetting(3, &out), 0);
    EXPECT_EQ(out.bFlag[0], L'C');
    EXPECT_EQ(out.bFlag[1], 1) << "C is rotary";
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(out.dValue[k], 10.0 * (k + 1));
        EXPECT_EQ(GetMachinePositionRecord().axes[k][3], 10.0 * (k + 1));
    }
    ASSERT_EQ(guiGetAxisPosSetting(0, &out), 0);
    EXPECT_EQ(out.bFlag[1], 0);
    EXPECT_EQ(guiSetAxisPosSetting(3, nullptr), 0);
    EXPECT_EQ(guiGetAxisPosSetting(3, nullptr), -1);
    EXPECT_EQ(guiGetAxisPosSetting(15, &out), -1);
    const long before = GetMessageTotalCount();
    EXPECT_EQ(guiSetAxisPosSetting(-1, &pack), -1);
    EXPECT_EQ(guiSetAxisPosSetting(15, &pack), -1);
    EXPECT_EQ(GetMessageTotalCount(), before + 2);
    const NcMessageNode* m = FindMessageBySerial(before + 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.code, -3917);
}

TEST_F(GuiAxesTest, InitialAndReferencePositionsOfTheFirstChannel) {
    guiSetInitAxis(qxpos{1, 2, 3}, qxpos{4, 5, 6});
    const double(&initial)[15] = GetMachinePositionRecord().axes[0];
    EXPECT_EQ(initial[0], 1.0);
    EXPECT_EQ(initial[1], 2.0);
    EXPECT_EQ(initial[2], 3.0) << "a Z kind of diameter code";
    EXPECT_EQ(initial[3], 0.0) << "C keeps its value";
    EXPECT_EQ(initial[4], 4.0) << "U takes b.x";
    EXPECT_EQ(initial[5], 6.0) << "W takes b.z whatever its kind";
    EXPECT_EQ(initial[6], 0.0) << "another channel's X";
    guiSetReferenceAxis(2, qxpos{7, 8, 9});
    const double(&reference)[15] = GetMachinePositionRecord().axes[3];
    EXPECT_EQ(reference[0], 7.0);
    EXPECT_EQ(reference[2], 9.0);
    EXPECT_EQ(reference[4], 0.0) << "U, V, W keep their reference positions";
    guiSetReferenceAxis(4, qxpos{100, 100, 100});
    guiSetReferenceAxis(-1, qxpos{100, 100, 100});
    for (int k = 0; k < 5; ++k)
        EXPECT_NE(GetMachinePositionRecord().axes[k][0], 100.0) << "no fifth reference position, set " << k;
}

TEST(GuiNextCoordTest, NextNamedWorkCoordinate) {
    ResetWorkCoordinateTable();
    WorkCoordEntry* table = WorkCoordinateTable();
    EXPECT_EQ(guiGetNextCoord(0, -1), -1);
    std::wcscpy(table[0].name, L"G54");
    std::wcscpy(table[54].name, L"P1");
    std::wcscpy(table[315].name, L"LAST");
    const struct {
        long index;
        long next;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 54}, {53, 54}, {54, 315}, {314, 315}, {315, -1}, {400, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(guiGetNextCoord(3, c.index), c.next) << c.index;
    ResetWorkCoordinateTable();
}

} // namespace

namespace {

TEST(GuiWorkCoordNameTest, NamesAndIndexesOfTheTable) {
    ResetWorkCoordinateTable();
    WorkCoordEntry* table = WorkCoordinateTable();
    std::wcscpy(table[2].name, L"G54");
    std::wcscpy(table[9].name, L"G54");
    std::wcscpy(table[10].name, L"G54.1");
    // A name that fills all 16 characters has no terminator.
    std::wmemcpy(table[315].name, L"ABCDEFGHIJKLMNOP", 16);
    EXPECT_EQ(guiGetWorkCoordName(2), L"G54");
    EXPECT_EQ(guiGetWorkCoordName(315), L"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(guiGetWorkCoordName(3), L"");
    EXPECT_EQ(guiGetWorkCoordName(-1), L"");
    EXPECT_EQ(guiGetWorkCoordName(316), L"");
    const struct {
        const wchar_t* name;
        long index;
    } cases[] = {{L"G54", 2}, {L"G54.1", 10}, {L"G5", -1}, {L"G54.", -1}, {L"", -1},
                 {L"ABCDEFGHIJKLMNOP", 315}, {L"ABCDEFGHIJKLMNO", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(guiGetWorkCoordIndex(c.name), c.index) << std::wstring(c.name).size();
    ResetWorkCoordinateTable();
}

TEST(GuiWorkCoordNameTest, InitialWorkCoordIsTheSelectedEntry) {
    const double saved = WorkIndex();
    const struct {
        double selection;
        long expected;
    } cases[] = {{-1.0, -1}, {2.0, 2}, {54.9, 54}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        WorkIndex() = c.selection;
        EXPECT_EQ(guiGetInitialWorkCoord(), c.expected) << c.selection;
    }
    WorkIndex() = saved;
}

} // namespace
