// Profile builder: the frustum, the profile text file, its closing and orientation rules and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Elements;
using rvltest::Pt;
using rvltest::SolidPtr;
using rvltest::TempFile;

constexpr double kBuildPi = 3.14159265358979323846;

// The start points of the profile, then the end of the last element.
std::vector<Pt> Outline(const tagRvls* rvl) {
    std::vector<Pt> out;
    const auto e = Elements(rvl->forms);
    for (const tagRvlForms* f : e)
        out.push_back({f->start.x, f->start.z});
    if (!e.empty()) out.push_back({e.back()->end.x, e.back()->end.z});
    return out;
}

void ExpectOutline(const tagRvls* rvl, const std::vector<Pt>& want) {
    const std::vector<Pt> got = Outline(rvl);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-12) << i;
    }
}

long BuildText(tagRvls* rvl, const std::string& text, long colour = 4) {
    const TempFile file("profile.txt", text);
    return slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, file.Path().c_str(), colour);
}

TEST(RvlBuild, FrustumIsFourLinesWithPositiveOrientation) {
    SolidPtr rvl;
    ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_FRUSTUM, 10, 20, 5, nullptr, 0x107), 0);
    ExpectOutline(rvl, {{0, 0}, {10, 0}, {5, 5}, {0, 5}, {0, 0}});
    EXPECT_EQ(rvl->color, 0x107);
    for (const tagRvlForms* f : Elements(rvl->forms)) {
        EXPECT_EQ(f->kind, RVL_LINE);
        EXPECT_EQ(f->color, 0x107);
        EXPECT_EQ(f->attr, 0);
    }
    // The bottom face's normal points down, out of the material.
    EXPECT_EQ(rvl->forms->startNormal.z, -1.0);
    EXPECT_EQ(slBuildRvl(nullptr, RVL_BUILD_FRUSTUM, 1, 1, 1, nullptr, 0), -1);
    // An unknown kind builds nothing and succeeds.
    EXPECT_EQ(slBuildRvl(rvl, 77, 1, 1, 1, nullptr, 0), 0);
    EXPECT_EQ(rvl->forms, nullptr);
    // A size below zero would turn the outline round (or put it beyond the axis), and one that is no
    // number would leave part of an outline: refused like the cone primitive's, with no profile left.
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double bad[][3] = {{10, 20, -5}, {-10, 20, 5},  {10, -20, 5}, {nan, 20, 5},
                             {10, nan, 5}, {10, 20, nan}, {inf, 20, 5}, {10, 20, -inf}};
    for (const auto& s : bad) {
        SolidPtr refused;
        EXPECT_EQ(slBuildRvl(refused, RVL_BUILD_FRUSTUM, s[0], s[1], s[2], nullptr, 1), -101);
        EXPECT_EQ(refused->forms, nullptr);
    }
}

TEST(RvlBuild, OpenFileProfileIsClosedThroughTheOriginAndReversed) {
    SolidPtr rvl;
    ASSERT_EQ(BuildText(rvl, "xzplane\nfrom 50 0\nline 50 -100\nline 0 -100\n"), 0);
    // Read as (50,0) (50,-100) (0,-100) (0,0) (50,0): negative orientation, so reversed.
    ExpectOutline(rvl, {{50, 0}, {0, 0}, {0, -100}, {50, -100}, {50, 0}});
    EXPECT_EQ(rvl->color, 4);
    // The side x = 50 faces +x after the reversal.
    EXPECT_NEAR(Elements(rvl->forms)[3]->startNormal.x, 1.0, 1e-12);
}

TEST(RvlBuild, ClosedFileGetsNoClosingLinesAndNumberLinesRepeatCommands) {
    SolidPtr rvl;
    const std::string text = "# stepped shaft\n"
                             "FROM 0 0\n"
                             "LINE 20 0   # first face\n"
                             "20 30\n"
                             "10 30\n"
                             "line 10 50\n"
                             "0 50\n"
                             "0 0\n";
    ASSERT_EQ(BuildText(rvl, text), 0);
    ExpectOutline(rvl, {{0, 0}, {20, 0}, {20, 30}, {10, 30}, {10, 50}, {0, 50}, {0, 0}});
}

TEST(RvlBuild, ArcsAreDividedWithTheStepCount) {
    // A half disc of radius 10 about the origin, drawn from the axis round through x > 0: counter-clockwise
    // as drawn from z = -10 up to z = 10, or clockwise from z = 10 down to z = -10.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"counter-clockwise", "from 0 0\nline 0 -10\narcccw 0 10 0 10\nline 0 0\n"},
        {"clockwise", "from 0 0\nline 0 10\narcclw 0 -10 0 -10\nline 0 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SolidPtr rvl;
        rvl->stepCount = 36;
        ASSERT_EQ(BuildText(rvl, c.text), 0);
        const auto e = Elements(rvl->forms);
        ASSERT_EQ(e.size(), 2u + 18u);
        size_t arcs = 0;
        for (const tagRvlForms* f : e) {
            if (f->kind == RVL_LINE) continue;
            ++arcs;
            EXPECT_NEAR(f->radius, 10.0, 1e-12);
            EXPECT_NEAR(f->start.x * f->start.x + f->start.z * f->start.z, 100.0, 1e-9);
            EXPECT_GE(f->start.x, -1e-12);
            EXPECT_GE(f->end.x, -1e-12);
            // Normals point out of the half disc.
            EXPECT_GT(f->startNormal.x * f->start.x + f->startNormal.z * f->start.z, 9.99);
        }
        EXPECT_EQ(arcs, 18u);
        // Eighteen chords of 10 degrees: the inscribed half polygon turned about the axis, turning positively.
        double chords = 0;
        for (int k = 0; k < 18; ++k) {
            const double a0 = (k * 10 - 90) * kBuildPi / 180, a1 = ((k + 1) * 10 - 90) * kBuildPi / 180;
            const double x0 = 10 * std::cos(a0), z0 = 10 * std::sin(a0), x1 = 10 * std::cos(a1), z1 = 10 * std::sin(a1);
            chords += (z1 - z0) * (x0 * x0 + x0 * x1 + x1 * x1) / 3;
        }
        EXPECT_NEAR(slVolumeRvl(rvl), kBuildPi * chords, 1e-9 * kBuildPi * chords);
    }
}

TEST(RvlBuild, FileErrorsLeaveTheSolidEmpty) {
    struct Case {
        const char* name;
        const char* text;
        long want;
    };
    const Case cases[] = {
        {"from with z", "from 10 5\nline 0 0\n", -101},
        {"from with negative x", "from -1 0\n", -101},
        {"from with one value", "from 10\n", -101},
        {"line with one value", "from 10 0\nline 5\n", -6},
        {"mixed case word", "from 10 0\nLine 10 5\n", -101},
        {"number after arc with two values", "from 10 0\narcccw 0 10 -10 0\n5 5\n", -6},
        {"number line without command", "from 10 0\n5 5\n", -101},
        {"xy plane", "xyplane\nfrom 10 0\n", -101},
        {"three-point arc", "from 10 0\narc3 1 2 3 4\n", -101},
        {"plane with values", "xzplane 1\nfrom 10 0\n", -101},
        {"arc with three values", "from 10 0\narcclw 1 2 3\n", -6},
        {"unknown word", "from 10 0\nspline 1 2\n", -101},
        {"no start point", "line 10 0\nline 10 10\n", -101},
        {"value not a number", "from 10 0\nline nan 5\n", -101},
        {"value overflows", "from 10 0\narcccw 0 10 1e999 0\n", -101},
        // Values with a tail were read as far as they went: 1,5 as 1, 10mm as 10.
        {"decimal comma", "from 10 0\nline 1,5 5\nline 0 5\n", -101},
        {"value with a unit", "from 10 0\nline 10mm 5\nline 0 5\n", -101},
        {"number line with a tail", "from 10 0\nline 10 5\n0 5x\n", -101},
    };
    for (const Case& c : cases) {
        SolidPtr rvl;
        slBuildRvl(rvl, RVL_BUILD_FRUSTUM, 1, 1, 1, nullptr, 0);
        EXPECT_EQ(BuildText(rvl, c.text), c.want) << c.name;
        EXPECT_EQ(rvl->forms, nullptr) << c.name;
    }
    SolidPtr rvl;
    EXPECT_EQ(slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, L"/nonexistent/profile.txt", 0), -5);
    EXPECT_EQ(slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, L"", 0), -5);
    EXPECT_EQ(slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, nullptr, 0), -5);
    // A plane line alone is accepted, comments and blank lines are skipped.
    EXPECT_EQ(BuildText(rvl, "\n   # nothing\nZXPLANE\nfrom 10 0\nline 10 10\nline 0 10\n"), 0);
    ExpectOutline(rvl, {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}});
}

// Lines are taken up to 255 characters. A value the cut runs through would be read short (-100.25 as
// -10), so such a line is refused; a cut through blanks or a comment loses nothing.
TEST(RvlBuild, LongLinesAreReadOnlyWhereTheCutLosesNoValue) {
    SolidPtr shortLine;
    ASSERT_EQ(BuildText(shortLine, "from 50 0\nline 50 -100.25\n"), 0);
    const std::vector<Pt> want = Outline(shortLine);
    const struct {
        const char* name;
        std::string line;
        long rc;
    } cases[] = {
        // The value's '-' is character 253: the line's first 255 characters end in "-10".
        {"cut through a value", "line 50" + std::string(245, ' ') + "-100.25", -101},
        {"cut through blanks", "line 50 -100.25" + std::string(300, ' '), 0},
        {"cut through a comment", "line 50 -100.25 # " + std::string(300, 'x'), 0},
    };
    for (const auto& c : cases) {
        SolidPtr rvl;
        EXPECT_EQ(BuildText(rvl, "from 50 0\n" + c.line + "\n"), c.rc) << c.name;
        if (c.rc == 0) {
            ExpectOutline(rvl, want);
        } else {
            EXPECT_EQ(rvl->forms, nullptr) << c.name;
        }
    }
}

TEST(RvlBuild, RebuildingReplacesTheProfileWithoutLosingIt) {
    SolidPtr rvl;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_FRUSTUM, 10 + i, 20, 5, nullptr, 1), 0);
    EXPECT_EQ(slCountRvlForm(rvl), 4);
    // The old elements went back to the pool: a new element is one of them, not a fresh allocation
    // (the leak check of the sanitizer build would report lost ones).
    tagRvlForms* e = slGetRvlFormHeap();
    ASSERT_NE(e, nullptr);
    slFreeRvlForm(e);
}

} // namespace
