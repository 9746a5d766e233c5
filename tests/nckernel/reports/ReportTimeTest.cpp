// Time texts of the reports in each unit, and labels that cannot take their values.

#include "nckernel/reports/ReportTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ReportTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetKernelTimeConvert().unit = 1;
        SetReportNumberFormat(L"%.4lf");
    }
    void TearDown() override { GetKernelTimeConvert().unit = 1; }
    static std::wstring Convert(int unit, const wchar_t* format, double minutes) {
        GetKernelTimeConvert().unit = unit;
        std::wstring out = L"unchanged";
        CTimeConvert own;
        own.TimeConvertStr(out, format, minutes);
        EXPECT_EQ(own.lastUnit, unit);
        return out;
    }
};

TEST_F(ReportTimeTest, EachUnit) {
    struct Case {
        int unit;
        double minutes;
        const wchar_t* want;
    } cases[] = {
        {0, 1.23456, L"74.0760"},  // 1.2346 x 60
        {1, 1.23456, L"1.2346"},   // minutes as they are, formatted
        {1, 0.99999, L"1.0000"},   // no rounding step before the format
        {2, 90.0, L"1.5000"},      // hours
        {3, 0.99999, L"00:01:00"}, // rounded to 1.0000 before the seconds
        {3, 1.5, L"00:01:30"},     // format ignored
        {3, 1500.0, L"25:00:00"},  // hours not wrapped
        {7, 5.0, L"unchanged"},    // unknown unit
        {-1, 5.0, L"unchanged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.unit, L"%.4lf", c.minutes), c.want) << c.unit << " " << c.minutes;
    EXPECT_EQ(Convert(1, L"%.1lf", 0.99999), L"1.0");
}

TEST_F(ReportTimeTest, HoursMinutesSecondsNeverFromANonFiniteTime) {
    std::wstring out;
    FormatHms(out, 6.0e8); // ten million hours: past 32 bits of seconds
    EXPECT_EQ(out, L"10000000:00:00");
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        FormatHms(out, bad);
        EXPECT_EQ(out, L"--:--:--") << bad;
    }
}

TEST_F(ReportTimeTest, TimeValueFillsSixteenCharacters) {
    std::wstring out;
    GetKernelTimeConvert().unit = 3;
    FormatTimeValue(out, L"%16.4lf", 1.5);
    EXPECT_EQ(out, L"        00:01:30");
    FormatTimeValue(out, L"anything %d", 1.5);
    EXPECT_EQ(out, L"        00:01:30");
    GetKernelTimeConvert().unit = 1;
    FormatTimeValue(out, L"%16.4lf", 1.5);
    EXPECT_EQ(out, L"          1.5000");
    FormatReportTime(out, 2.0);
    EXPECT_EQ(out, L"2.0000");
}

TEST_F(ReportTimeTest, TimePairs) {
    std::wstring out;
    GetKernelTimeConvert().unit = 0;
    FormatTimePair(out, L"time %16.4lf / %16.4lf", 1.0, 2.0);
    EXPECT_EQ(out, L"time          60.0000 /         120.0000");
    GetKernelTimeConvert().unit = 3;
    FormatTimePair(out, L"time %16.4lf / %16.4lf", 1.0, 61.5);
    EXPECT_EQ(out, L"time         00:01:00 /         01:01:30");
    // A percent sign of the label is no place for a time, and shows as one sign as in the other units.
    FormatTimePair(out, L"load 100%% time %16.4lf / %16.4lf", 1.0, 61.5);
    EXPECT_EQ(out, L"load 100% time         00:01:00 /         01:01:30");
    GetKernelTimeConvert().unit = 1;
    FormatTimePair(out, L"load 100%% time %16.4lf / %16.4lf", 1.0, 61.5);
    EXPECT_EQ(out, L"load 100% time           1.0000 /          61.5000");
    GetKernelTimeConvert().unit = 3;
    // Labels that cannot take two times: the text, then the values.
    FormatTimePair(out, L"time", 1.0, 2.0);
    EXPECT_EQ(out, L"time         00:01:00         00:02:00");
    GetKernelTimeConvert().unit = 1;
    FormatTimePair(out, L"time %s %d", 1.0, 2.0);
    EXPECT_EQ(out, L"time %s %d 1.0000 2.0000");
    FormatTimePair(out, L"only %.2lf", 1.0, 2.0);
    EXPECT_EQ(out, L"only %.2lf 1.0000 2.0000");
    FormatTimePair(out, L"%.1lf%%-%.1lf", 1.0, 2.0);
    EXPECT_EQ(out, L"1.0%-2.0");
}

TEST_F(ReportTimeTest, AccumulatedTimeIsKeptInTheDisplayUnit) {
    std::wstring out;
    GetKernelTimeConvert().unit = 0;
    FormatAccumulatedTime(out, 90.0); // already seconds
    EXPECT_EQ(out, L"90.0000");
    GetKernelTimeConvert().unit = 3;
    FormatAccumulatedTime(out, 90.0); // minutes
    EXPECT_EQ(out, L"01:30:00");
}

} // namespace
