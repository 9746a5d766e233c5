#include "cutsolid/slutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

TEST(TimeCounter, StopwatchConvertsNanoseconds) {
    struct Case {
        int64_t span;
        long ms;
        double seconds;
    };
    const std::vector<Case> cases = {
        {1999999, 1, 0.001999999}, {-1999999, -1, -0.001999999}, {0, 0, 0.0}, {5000000000LL, 5000, 5.0}};
    for (const auto& c : cases) {
        SLtimecounter t;
        t.startTick = 1000;
        t.endTick = 1000 + c.span;
        EXPECT_EQ(t.GetMilliSeconds(), c.ms);
        EXPECT_DOUBLE_EQ(t.GetSeconds(), c.seconds);
    }

    SLtimecounter idle;
    EXPECT_EQ(idle.GetSeconds(), 0.0);
    EXPECT_EQ(idle.GetMilliSeconds(), 0);

    SLtimecounter t;
    t.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    t.End();
    EXPECT_GE(t.GetMilliSeconds(), 20);
    EXPECT_LT(t.GetSeconds(), 5.0);
}

TEST(TimeCounter, CountersAccumulateOnlyTheirOwnSpans) {
    tagCounter* outer = slCreateCntr();
    tagCounter* inner = slCreateCntr();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->total, 0.0);
    EXPECT_TRUE(outer->name.empty());

    slBeforeCntr(outer);
    for (int i = 0; i < 2; ++i) {
        slBeforeCntr(inner);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        slAfterCntr(inner);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    slAfterCntr(outer);

    double innerSeconds = -1, outerSeconds = -1;
    slGetSecondCntr(inner, &innerSeconds);
    slGetSecondCntr(outer, &outerSeconds);
    EXPECT_GE(innerSeconds, 0.060);
    EXPECT_GE(outerSeconds, 0.120);
    EXPECT_GT(outerSeconds, innerSeconds + 0.055) << "the gaps between inner spans are not counted in inner";
    EXPECT_LT(outerSeconds, 5.0);

    // Null counters and outputs are ignored.
    slBeforeCntr(nullptr);
    slAfterCntr(nullptr);
    slSetNameCntr(nullptr, L"x");
    slGetSecondCntr(inner, nullptr);
    double untouched = 7.0;
    slGetSecondCntr(nullptr, &untouched);
    EXPECT_EQ(untouched, 7.0);

    EXPECT_EQ(slDestroyCntr(outer), nullptr);
    EXPECT_EQ(slDestroyCntr(inner), nullptr);
    EXPECT_EQ(slDestroyCntr(nullptr), nullptr);
}

TEST(TimeCounter, OutputAppendsOneLinePerCall) {
    const auto dir = std::filesystem::temp_directory_path() / ("cntr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::wstring file = (dir / "times.txt").wstring();

    tagCounter* c = slCreateCntr();
    c->total = 1.000123;
    slOutPutCntr(c, file.c_str());
    slSetNameCntr(c, L"cut");
    slOutPutCntr(c, file.c_str());
    c->total = 0.25;
    slOutPutCntr(c, file.c_str());
    slOutPutCntr(c, (dir / "missing" / "x.txt").wstring().c_str()); // folder missing: nothing happens
    slDestroyCntr(c);

    std::ifstream in(dir / "times.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Time:1.000123\ncut:1.000123\ncut:0.250000\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    std::filesystem::remove_all(dir);
}

TEST(TimeCounter, RoundsHalvesAwayFromZero) {
    struct Case {
        double x;
        int n;
        double expected;
    };
    const std::vector<Case> cases = {
        {2.5, 0, 3.0},    {-2.5, 0, -3.0},    {2.4999, 0, 2.0}, {1250.0, 2, 1300.0}, {-1250.0, 2, -1300.0},
        {2.345, -1, 2.3}, {2.35001, -1, 2.4}, {0.0, 3, 0.0},    {-0.4, 0, 0.0},      {1234.5678, -2, 1234.57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " at 10^" << c.n);
        EXPECT_NEAR(slRoundNum(c.x, c.n), c.expected, 1e-9);
    }
}

TEST(DebugOutput, FormatsByTheWindowsWideRules) {
    // Width, precision and the narrow forms take the arguments as the Windows runtime does.
    testing::internal::CaptureStderr();
    slOutputDebugString(L"[%-7s|%.3s|%hs|%S|%I64d|%d%%]", L"tiles", L"abcdef", "narrow", "up", 1LL << 33, 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[tiles  |abc|narrow|up|8589934592|7%]");

    testing::internal::CaptureStderr();
    slOutputDebugString(L"%s %5.1f", L"\u5DE5\u5177", 2.25);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xE5\xB7\xA5\xE5\x85\xB7   2.2");
}

TEST(DebugOutput, WritesAtMost255Characters) {
    testing::internal::CaptureStderr();
    slOutputDebugString(L"%s=%d (%c)", L"tiles", 42, L'k');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tiles=42 (k)");

    const std::wstring longText(300, L'a');
    testing::internal::CaptureStderr();
    slOutputDebugString(L"%s!", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(255, 'a'));
}

} // namespace
