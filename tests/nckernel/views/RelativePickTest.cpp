// The relative-pick reference: the origin derived from the channel's offsets by mode, and the texts
// the project keeps of it.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/views/RelativePick.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RelativePickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearRelativeOrigin();
        CoordinateState& cs = GetCoordinateState();
        for (int i = 0; i < 3; ++i) {
            cs.WorkOffset[i] = 1.0 * (i + 1);
            cs.OriginShift[i] = 10.0 * (i + 1);
            cs.LocalOffset[i] = 100.0 * (i + 1);
            cs.MachineOriginShift[i] = 1000.0 * (i + 1);
        }
    }
    void TearDown() override {
        ClearRelativeOrigin();
        ResetCoordinateState();
    }
};

TEST_F(RelativePickTest, OriginByModeFromOffsetsOrTheFallback) {
    const double reference[3] = {1.5, -2.0, 0.25};
    const double fallback[3] = {7.0, 8.0, 9.0};
    struct Case {
        int useOffsets;
        int32_t mode;
        double origin[3];
    } cases[] = {
        {1, 0, {0, 0, 0}},
        {0, 0, {0, 0, 0}},
        {1, 1, {1111, 2222, 3333}},
        {1, 2, {1011, 2022, 3033}}, // without the third offset
        {0, 1, {7, 8, 9}},
        {0, 2, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "use offsets " << c.useOffsets << ", mode " << c.mode);
        SetRelativeOrigin(c.useOffsets, 1, c.mode, reference, fallback);
        const RelativePickReference& r = GetRelativePickReference();
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.shown, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.reference[i], reference[i]);
            EXPECT_EQ(r.origin[i], c.origin[i]) << i;
        }
    }
}

TEST_F(RelativePickTest, TextsFollowTheShownFlag) {
    const double reference[3] = {1.5, -2.0, 0.25};
    const double none[3] = {};
    SetRelativeOrigin(1, 1, 2, reference, none);
    const RelativePickReference& r = GetRelativePickReference();
    const std::wstring expected[kRelativePickTexts] = {L"1.500000",    L"-2.000000",   L"0.250000",   L"2",
                                                       L"1011.000000", L"2022.000000", L"3033.000000"};
    for (int i = 0; i < kRelativePickTexts; ++i)
        EXPECT_EQ(std::wstring(r.texts[i]), expected[i]) << i;
    SetRelativeOrigin(1, 0, 1, reference, none);
    for (int i = 0; i < kRelativePickTexts; ++i)
        EXPECT_EQ(r.texts[i][0], L'\0') << i;
    EXPECT_EQ(r.origin[0], 1111.0) << "the reference is kept while it is not shown";
}

} // namespace
