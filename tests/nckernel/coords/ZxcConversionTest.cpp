// The OSP X-C conversion with block words that are no usable number: they are left to the move
// that refuses them, and the conversion's state (last point, angle offset) stays as it was.

#include "nckernel/coords/ZxcConversion.h"

#include "nckernel/support/CoordKernelTest.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

class ZxcBadWordTest : public CoordKernelTest {
protected:
    void TearDown() override {
        ResetZxcConversionState();
        CoordKernelTest::TearDown();
    }
    static NcWordSlot& Word(wchar_t letter) { return GetNcWordTable().slots[NcWordSlotIndex(letter)]; }
    static int Posted(long code) {
        int n = 0;
        for (long serial = 1; const NcMessageNode* m = FindMessageBySerial(serial); ++serial)
            n += m->msg.code == code ? 1 : 0;
        return n;
    }
};

TEST_F(ZxcBadWordTest, ConvertedPointKeepsItsStateOnAWordThatIsNoNumber) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        int incremental;
        std::vector<std::pair<wchar_t, double>> words;
        wchar_t bad;
    } cases[] = {
        {"absolute Y", 0, {{L'X', 10}, {L'Y', kNan}}, L'Y'},
        {"absolute X alone", 0, {{L'X', kInf}}, L'X'},
        {"incremental Y", 1, {{L'Y', kNan}}, L'Y'},
        {"incremental X beyond any position", 1, {{L'X', 1e20}, {L'Y', 1}}, L'X'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetZxcConversionState();
        ZxcConversionState& z = GetZxcConversionState();
        z.ZxcConversionOn = 1;
        z.ZxcLastXY[0] = 3;
        z.ZxcLastXY[1] = 4;
        GetCoordinateState().IncrementalMode = c.incremental;
        Block({});
        for (const auto& [letter, value] : c.words)
            AddWord(letter, value);
        EXPECT_FALSE(ZxcFormCoordinate(nullptr, nullptr));
        EXPECT_EQ(z.ZxcLastXY[0], 3);
        EXPECT_EQ(z.ZxcLastXY[1], 4);
        // The block keeps its own words for the move's check.
        EXPECT_NE(Word(c.bad).setMark, 0);
        EXPECT_EQ(Word(L'C').setMark, 0);
        // The next block converts from the kept point.
        GetCoordinateState().IncrementalMode = 1;
        Block({{L'X', 0}, {L'Y', 0}});
        ASSERT_TRUE(ZxcFormCoordinate(nullptr, nullptr));
        EXPECT_NEAR(Word(L'X').value, 5.0, 1e-12);
        EXPECT_NEAR(Word(L'C').value, std::atan2(4.0, 3.0) * 180.0 / std::acos(-1.0), 1e-9);
    }
    GetCoordinateState().IncrementalMode = 0;
}

// The form's point: a radius or angle word that is no number stays as written for the move to
// refuse; taken, it stayed in the kept point, and every later block and the cancel took it up.
TEST_F(ZxcBadWordTest, FormPointKeepsItsStateOnAWordThatIsNoNumber) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<std::pair<wchar_t, double>> words;
        wchar_t bad;
    } cases[] = {
        {"radius", {{L'X', kNan}, {L'C', 90}}, L'X'},
        {"angle", {{L'C', std::numeric_limits<double>::infinity()}}, L'C'},
        {"angle beyond any turn", {{L'X', 10}, {L'C', 1e20}}, L'C'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetZxcConversionState();
        ZxcConversionState& z = GetZxcConversionState();
        z.ZxcFormActive = 1;
        z.ZxcFormKeptPoint[0] = 30;
        z.ZxcFormKeptPoint[1] = 90;
        Block({});
        for (const auto& [letter, value] : c.words)
            AddWord(letter, value);
        const double written = Word(c.bad).value;
        EXPECT_EQ(ZxcFormInit(), 1);
        EXPECT_EQ(z.ZxcFormKeptPoint[0], 30);
        EXPECT_EQ(z.ZxcFormKeptPoint[1], 90);
        EXPECT_NE(Word(c.bad).setMark, 0);
        EXPECT_TRUE(std::isnan(written) ? std::isnan(Word(c.bad).value) : Word(c.bad).value == written);
        // The next block takes up the kept point.
        Block({{L'X', 20}});
        EXPECT_EQ(ZxcFormInit(), 1);
        EXPECT_NEAR(Word(L'X').value, 0, 1e-9);
        EXPECT_NEAR(Word(L'C').value, 20, 1e-9);
    }
}

// An angle offset that is no number would turn every converted point to no angle: the conversion
// is not switched on, and the block is refused with the bad-word alarm.
TEST_F(ZxcBadWordTest, OnBlockWithAnAngleThatIsNoNumberIsRefused) {
    for (const double c : {std::numeric_limits<double>::quiet_NaN(), 1e20}) {
        SCOPED_TRACE(c);
        ResetZxcConversionState();
        ClearMessageList(0);
        Block({{L'C', c}});
        EXPECT_EQ(OnCmd_CONV_COODINATE_ON_OSP(nullptr, nullptr), 0);
        EXPECT_EQ(GetZxcConversionState().ZxcConversionOn, 0);
        EXPECT_EQ(GetZxcConversionState().ZxcAngleOffset, 0.0);
        EXPECT_EQ(Posted(-2015), 1);
        // A usable angle switches it on.
        Block({{L'C', 30}});
        EXPECT_EQ(OnCmd_CONV_COODINATE_ON_OSP(nullptr, nullptr), 0);
        EXPECT_EQ(GetZxcConversionState().ZxcConversionOn, 1);
        EXPECT_EQ(GetZxcConversionState().ZxcAngleOffset, 30.0);
        OnCmd_CONV_COODINATE_OFF_OSP(nullptr, nullptr);
    }
}

} // namespace
