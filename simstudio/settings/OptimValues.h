// The values of the feed-optimisation sheet's pages without the toolkit: what each page keeps
// between the owner's load from the kernel's groups 10 to 16 and the load settings, and how the
// values sit in the pack of those groups.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <array>
#include <cstdint>
#include <string>

// Editions (bits of the application's edition word) in which the sheet's categories are added.
inline constexpr uint32_t kOptimMainEditions = 0x31;    // SOLID, Kiv, Vorn
inline constexpr uint32_t kOptimFeedEditions = 0x1;     // SOLID
inline constexpr uint32_t kLoadAnalysisEditions = 0x39; // SOLID, TURN, Kiv, Vorn

// Switches of group 10 (integer slot 0).
inline constexpr uint32_t kOptimFmt = 0x1, kOptimT = 0x2, kOptimZ = 0x4, kOptimF = 0x8, kOptimH = 0x10,
                          kOptimTapeOut = 0x20, kOptimPeriodOut = 0x40, kOptimNoCallMacro = 0x80,
                          kOptimNoAutoVerify = 0x100;
// Switches of the load settings (integer slot 0).
inline constexpr uint32_t kLoadOn = 0x1000, kLoadPerRevolution = 0x2000, kLoadMaximumOnly = 0x4000,
                          kLoadFeedOptimisation = 0x8000, kLoadEvaluationAvailable = 0x10000;

// Group 10: the switches, three margins and the attachment of switch FMT.
struct OptimMainValues {
    uint32_t switches = 0;
    double edgeMargin = 0.0;
    double toolMargin = 0.0;
    double retractMargin = 0.0;
    int32_t fmtAttachment = -1; // negative: none

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// Group 11.
struct OptimFeedValues {
    int16_t mode = 0; // 0 calculated, 1 specified feeds, 2 overrides
    double maxFeed = 0.0, minFeed = 0.0, defaultFeed = 0.0, feedPitch = 0.0, minDistance = 0.0;
    int16_t restriction = 0;

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// Group 12: feeds and percentages of the directions d90, d60, d30, u90, u60, u30.
struct OptimZangleValues {
    int16_t mode = 0;
    int16_t on = 0;
    std::array<double, 6> feeds{};
    std::array<double, 6> percentages{};

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// Group 13, which the owner copies field by field.
struct OptimCornerValues {
    int16_t mode = 0;
    int16_t on = 0;
    int16_t graded = 0;
    double angle = 0.0, before = 0.0, after = 0.0, percentage = 0.0, feed = 0.0;
    std::array<double, 5> points{};          // angles; point 0 is 0 and point 4 the corner angle
    std::array<double, 5> pointPercentages{};
    std::array<double, 5> pointFeeds{};

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// Group 14.
struct OptimAirValues {
    int16_t mode = 0;
    int16_t on = 0;
    double feed = 0.0, nearFeed = 0.0, nearDistance = 0.0;

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const; // the mode stays with the feed page
};

// Group 15.
struct OptimApproachValues {
    int16_t mode = 0;
    int16_t on = 0;
    double feed = 0.0, percentage = 0.0, distance = 0.0;

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// Group 16, which the owner copies: the kernel takes back the switch and the two overrides only.
struct OptimMaterialValues {
    static constexpr int kMaxMaterials = 16;
    int16_t mode = 0;
    int16_t on = 0;
    int32_t count = 0;             // at most 16
    double materialOverride = 0.0; // percent; the kernel keeps the fraction
    double stockOverride = 0.0;    // percent
    std::array<double, kMaxMaterials> values{};
    std::array<std::wstring, kMaxMaterials> names;

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// Load settings: the switches and the number of channels (tool lists).
struct LoadAnalysisValues {
    static constexpr int kMaxChannels = 12;
    uint32_t switches = 0;
    int32_t channelCount = 0;

    void Load(const tagGUIPackParams& pack);
    void Store(tagGUIPackParams& pack) const;
};

// The names of the feed modes: strings 1210, 1211 and 1212.
int OptimModeStringId(int mode);
