// The work-coordinate selection's result from a list's selection pack.
#include "simstudio/workui/WCoordSelect.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(WCoordSelectResult, ShiftIsAddedOncePerAdditionalAxisOnlyWhenAsked) {
    tagGUIPackParams pack;
    // Zeroing the pack also terminates the name: only three characters are written below, and the
    // zero after them ends "G54".
    std::memset(&pack, 0, sizeof pack);
    // The nine values are three triples in order: position, second and shift.
    const double block[9] = {1, 2, 3, 10, 20, 30, 0.5, 0.25, 4};
    for (int i = 0; i < 9; ++i) pack.dValueEx[i] = block[i];
    pack.szText[0][0] = u'G';
    pack.szText[0][1] = u'5';
    pack.szText[0][2] = u'4';
    auto axis = [](long kind, wchar_t letter, long type, wchar_t additional) {
        ProcessCoordModel::Axis a;
        a.kind = kind;
        a.letter = letter;
        a.type = type;
        a.additional = additional;
        return a;
    };
    // Two additional axes parallel to X, one parallel to Z; a W of type 58 that is not additional.
    const std::vector<ProcessCoordModel::Axis> axes = {axis(110, L'X', 56, 0), axis(200, L'U', 56, 1),
                                                       axis(201, L'U', 56, 1), axis(202, L'W', 58, 1),
                                                       axis(203, L'Q', 58, 0)};
    const WCoordSelection plain = WCoordSelectResult(pack, axes, false);
    EXPECT_EQ(plain.position, (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(plain.second, (std::array<double, 3>{10, 20, 30}));
    EXPECT_EQ(plain.shift, (std::array<double, 3>{0.5, 0.25, 4}));
    EXPECT_EQ(plain.name, L"G54");
    // X becomes 1 + 2 * 0.5 = 2, because two additional axes have type 56. Z becomes 3 + 4 = 7
    // through the one additional axis of type 58. Y stays 2 although its shift is 0.25, since no
    // axis adds it.
    const WCoordSelection shifted = WCoordSelectResult(pack, axes, true);
    EXPECT_EQ(shifted.position, (std::array<double, 3>{2, 2, 7}));
    // The shift itself is reported as read, not multiplied by the number of axes.
    EXPECT_EQ(shifted.shift, plain.shift);
}
