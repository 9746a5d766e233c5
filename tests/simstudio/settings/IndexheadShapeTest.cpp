/*
 * Checks the limits on indexhead shape parameters and the mapping from a shape kind to its file
 * kind. Each case fills a parameter pack, runs the check and compares the result code with the
 * column named in the message.
 */
#include "simstudio/settings/IndexheadShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The kind sits in integer slot 1. Values that a case does not list stay 0.
tagGUIPackParams Pack(int kind, std::initializer_list<std::pair<int, double>> values) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 1) = kind;
    for (auto [slot, v] : values)
        pack.dValue[slot] = v;
    return pack;
}

} // namespace

// The first bad column decides: with IX at 0 and slot 7 at 999 the answer is -2 for IX. Limits are
// inclusive, so B 180 and C 360 pass while C 361 fails.
TEST(IndexheadShape, ChecksInColumnOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        tagGUIPackParams pack;
        int result;
        const wchar_t* name;
    } cases[] = {
        {"kind 2 at both ends", Pack(2, {{0, 1}, {2, 1}, {3, 1}, {4, 180}, {5, 360}}), 0, nullptr},
        {"kind 2, D NaN", Pack(2, {{0, nan}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}), -2, L"D"},
        {"kind 2, B NaN", Pack(2, {{0, 1}, {2, 1}, {3, 1}, {4, nan}, {5, 0}}), -4, L"B"},
        {"kind 2, C NaN", Pack(2, {{0, 1}, {2, 1}, {3, 1}, {4, 0}, {5, nan}}), -3, L"C"},
        {"kind 1, IX 0 first", Pack(1, {{0, 0}, {2, 0}, {7, 999}}), -2, L"IX"},
        {"kind 1, C 361", Pack(1, {{0, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 361}}), -3, L"C"},
        {"SB -1", Pack(0x20000020, {{9, -1}, {10, 0}}), -4, L"SB"},
        {"shape file kind", Pack(0x20000200, {{9, 10}, {10, 400}}), -3, L"C"},
        {"kind 64 unchecked", Pack(64, {{0, nan}}), 0, nullptr},
    };
    for (const auto& c : cases) {
        std::wstring shown;
        EXPECT_EQ(CheckIndexheadShapeParams(c.pack, [&](const std::wstring& text) { shown = text; }),
                  c.result)
            << c.what;
        // The message starts with the column name and " : ". The length check, name plus three,
        // demands some text after that separator.
        if (c.name) {
            EXPECT_EQ(shown.substr(0, shown.find(L" : ")), c.name) << c.what;
            EXPECT_GT(shown.size(), std::wstring(c.name).size() + 3) << c.what;
        } else {
            EXPECT_TRUE(shown.empty()) << c.what;
        }
    }
}

// Kind 2 has no file variant and comes back unchanged.
TEST(IndexheadShape, ShapeFileVariants) {
    EXPECT_EQ(IndexheadShapeFileKind(4), 64);
    EXPECT_EQ(IndexheadShapeFileKind(0x10000001), 0x10000008);
    EXPECT_EQ(IndexheadShapeFileKind(0x20000020), 0x20000200);
    EXPECT_EQ(IndexheadShapeFileKind(2), 2);
}
