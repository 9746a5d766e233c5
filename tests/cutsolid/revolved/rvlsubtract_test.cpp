// Turning subtraction, ridge of element sets, division check, mirror and copy of revolved solids.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Elements;
using rvltest::Pt;
using rvltest::SetPolygon;
using rvltest::SolidPtr;

constexpr double kSubtractPi = 3.141592653589793;

// Area and volume of revolution (Pappus: 2·pi·x̄·A) of the closed chain of chords.
struct Measure {
    double area = 0, volume = 0;
};
Measure Measured(const tagRvlForms* f) {
    Measure m;
    for (; f != nullptr; f = f->next) {
        const double x0 = f->start.x, z0 = f->start.z, x1 = f->end.x, z1 = f->end.z;
        const double cross = x0 * z1 - x1 * z0;
        m.area += cross / 2;
        m.volume += cross * (x0 + x1) / 6; // area-weighted centroid x
    }
    m.volume *= 2 * kSubtractPi;
    return m;
}

void ExpectClosed(const tagRvlForms* first) {
    ASSERT_NE(first, nullptr);
    for (const tagRvlForms* f = first; f != nullptr; f = f->next) {
        const qxpos& next = f->next != nullptr ? f->next->start : first->start;
        EXPECT_NEAR(f->end.x, next.x, 1e-9);
        EXPECT_NEAR(f->end.z, next.z, 1e-9);
    }
}

// A rectangle of the tool tagged so its elements can be told from the stock's.
void SetTool(tagRvls* rvl, double x0, double x1, double z0, double z1) {
    SetPolygon(rvl, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}});
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
        f->color = 7;
        f->attr = 77;
    }
}

struct SubtractCase {
    const char* name;
    double x0, x1, z0, z1; // tool rectangle
    long result;
    double removedArea;
    int toolElements; // result elements carrying the tool's colour
};

class Subtract : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(Subtract, RemovesTheOverlap) {
    const SubtractCase& c = GetParam();
    for (long precheck : {1L, 0L}) {
        slCheckMinMaxOnOff4Subt(precheck);
        SolidPtr stock, tool;
        SetPolygon(stock, {{0, 0}, {50, 0}, {50, 100}, {0, 100}});
        SetTool(tool, c.x0, c.x1, c.z0, c.z1);
        const double before = Measured(stock->forms).area;
        ASSERT_EQ(slSubtRvl(stock, tool), c.result) << precheck;
        ExpectClosed(stock->forms);
        EXPECT_EQ(tool->forms, nullptr);
        EXPECT_NEAR(before - Measured(stock->forms).area, c.removedArea, 1e-9);
        int fromTool = 0;
        for (const tagRvlForms* f : Elements(stock->forms))
            if (f->color == 7) {
                ++fromTool;
                EXPECT_EQ(f->attr, 77);
            }
        EXPECT_EQ(fromTool, c.toolElements);
        EXPECT_GT(Measured(stock->forms).area, 0);
    }
    slCheckMinMaxOnOff4Subt(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Subtract,
                         ::testing::Values(SubtractCase{"Corner", 40, 60, 90, 110, 1, 100, 2},
                                           SubtractCase{"Groove", 30, 60, 40, 43, 1, 60, 3},
                                           SubtractCase{"Misses", 60, 70, 40, 50, 0, 0, 0},
                                           SubtractCase{"TouchesFace", 50, 60, 40, 50, 0, 0, 0},
                                           SubtractCase{"FlushWithFace", 40, 50, 40, 50, 1, 100, 3},
                                           // Parted: only the piece holding the first start point stays.
                                           SubtractCase{"PartsTheStock", -10, 60, 40, 43, 1, 50 * 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Turning cuts of several shapes: the volume removed is that of the region, worked out by hand, where the
// tool overlaps the stock, revolved about the axis (Pappus). Every result element is a non-degenerate
// piece with unit normals pointing out of the material.
struct PappusCase {
    const char* name;
    std::vector<Pt> stock, tool, removed; // removed: the overlap, positively oriented (empty: none)
    long result;
};

TEST(Subtract, RemovedVolumeIsTheOverlapRevolved) {
    const std::vector<Pt> bar = {{0, 0}, {50, 0}, {50, 100}, {0, 100}};
    const std::vector<Pt> tube = {{10, 0}, {50, 0}, {50, 100}, {10, 100}};
    const double s = 8 / std::sqrt(2.0);
    const PappusCase cases[] = {
        {"VGroove", bar, {{60, 40}, {60, 60}, {40, 50}}, {{50, 45}, {50, 55}, {40, 50}}, 1},
        {"DiamondThroughVertices", bar, {{50, 90}, {60, 100}, {50, 110}, {40, 100}},
         {{50, 90}, {50, 100}, {40, 100}}, 1},
        {"OctagonNose", bar,
         {{58, 50}, {50 + s, 50 + s}, {50, 58}, {50 - s, 50 + s}, {42, 50}, {50 - s, 50 - s}, {50, 42}, {50 + s, 50 - s}},
         {{50, 42}, {50, 58}, {50 - s, 50 + s}, {42, 50}, {50 - s, 50 - s}}, 1},
        {"LShapedTool", bar, {{40, 60}, {60, 60}, {60, 110}, {20, 110}, {20, 95}, {40, 95}},
         {{40, 60}, {50, 60}, {50, 100}, {20, 100}, {20, 95}, {40, 95}}, 1},
        {"FacingAcrossTheAxis", bar, {{-10, 95}, {60, 95}, {60, 110}, {-10, 110}},
         {{0, 95}, {50, 95}, {50, 100}, {0, 100}}, 1},
        {"FlushWithTheFirstFace", bar, {{40, 0}, {60, 0}, {60, 10}, {40, 10}},
         {{40, 0}, {50, 0}, {50, 10}, {40, 10}}, 1},
        {"CornerNearTheStart", bar, {{45, -10}, {60, -10}, {60, 5}, {45, 5}},
         {{45, 0}, {50, 0}, {50, 5}, {45, 5}}, 1},
        {"Boring", tube, {{5, 80}, {15, 80}, {15, 110}, {5, 110}}, {{10, 80}, {15, 80}, {15, 100}, {10, 100}}, 1},
        {"GrooveInTheBore", tube, {{5, 40}, {14, 40}, {14, 50}, {5, 50}}, {{10, 40}, {14, 40}, {14, 50}, {10, 50}}, 1},
        {"NotchInTheFirstFace", bar, {{20, -10}, {30, -10}, {30, 5}, {20, 5}}, {{20, 0}, {30, 0}, {30, 5}, {20, 5}}, 1},
        {"CoreOutOfTheAxisRun", bar, {{-10, 40}, {5, 40}, {5, 50}, {-10, 50}}, {{0, 40}, {5, 40}, {5, 50}, {0, 50}}, 1},
        {"TouchesACorner", bar, {{50, 100}, {60, 100}, {60, 110}, {50, 110}}, {}, 0},
    };
    for (const PappusCase& c : cases) {
        for (long precheck : {1L, 0L}) {
            SCOPED_TRACE(std::string(c.name) + (precheck != 0 ? " with pre-check" : " without"));
            slCheckMinMaxOnOff4Subt(precheck);
            SolidPtr stock, tool, removed;
            SetPolygon(stock, c.stock);
            SetPolygon(tool, c.tool);
            const double before = Measured(stock->forms).volume;
            double expected = 0;
            if (!c.removed.empty()) {
                SetPolygon(removed, c.removed);
                expected = Measured(removed->forms).volume;
                ASSERT_GT(expected, 0);
            }
            ASSERT_EQ(slSubtRvl(stock, tool), c.result);
            ExpectClosed(stock->forms);
            EXPECT_NEAR(before - Measured(stock->forms).volume, expected, 1e-6 * before);
            for (const tagRvlForms* f : Elements(stock->forms)) {
                const double dx = f->end.x - f->start.x, dz = f->end.z - f->start.z;
                const double length = std::hypot(dx, dz);
                EXPECT_GT(length, 10 * stock->subGrid);
                EXPECT_NEAR(f->startNormal.x, dz / length, 1e-9);
                EXPECT_NEAR(f->startNormal.z, -dx / length, 1e-9);
                EXPECT_EQ(f->startNormal.y, 0);
            }
        }
    }
    slCheckMinMaxOnOff4Subt(1);
}

// A bar with a rounded corner (arc pieces about (40, 90), radius 10) cut by a round nose (arc pieces about
// (50, 50), radius 5) and by a facing cut through the rounding: every arc piece of the result keeps the
// centre of the arc it came from, lies on its circle, and has its normals on the outer side of the
// profile, the nose's pieces (concave in the result) as the rounding's (convex).
TEST(Subtract, ArcPiecesKeepTheirCircleAndFaceOutward) {
    struct Case {
        const char* name;
        bool nose;
        double removedLo, removedHi; // bounds of the removed volume worked out by hand
    } cases[] = {
        // Half a disc of radius 5 at radius 50 (Pappus), its chords inscribed: within 1 % below.
        {"round nose", true, 0.99 * 2 * kSubtractPi * (50 - 20 / (3 * kSubtractPi)) * kSubtractPi * 25 / 2,
         2 * kSubtractPi * (50 - 20 / (3 * kSubtractPi)) * kSubtractPi * 25 / 2},
        // The layer 95..100 of the bar less what the rounding already took: between the full layer less
        // the corner square's ring and the full layer.
        {"facing through the rounding", false, kSubtractPi * (2500 - (2500 - 1600)) * 5,
         kSubtractPi * 2500 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr stock, tool;
        tagRvlForms* list = nullptr;
        slPutRvlForm(&list, RVL_LINE, {0, 0, 0}, {50, 0, 0}, {}, 1, 0, {}, 1);
        slPutRvlForm(&list, RVL_LINE, {50, 0, 0}, {50, 0, 90}, {}, 1, 0, {}, 1);
        slPutRvlForm(&list, RVL_ARC_CW, {50, 0, 90}, {40, 0, 100}, {40, 0, 90}, 1, 0, {}, 72);
        slPutRvlForm(&list, RVL_LINE, {40, 0, 100}, {0, 0, 100}, {}, 1, 0, {}, 1);
        slPutRvlForm(&list, RVL_LINE, {0, 0, 100}, {0, 0, 0}, {}, 1, 0, {}, 1);
        stock->forms = list;
        list = nullptr;
        if (c.nose) {
            slPutRvlForm(&list, RVL_ARC_CW, {55, 0, 50}, {55, 0, 50}, {50, 0, 50}, 7, 0, {}, 72);
        } else {
            const Pt p[4] = {{-10, 95}, {60, 95}, {60, 110}, {-10, 110}};
            for (int i = 0; i < 4; ++i)
                slPutRvlForm(&list, RVL_LINE, {p[i].x, 0, p[i].z}, {p[(i + 1) % 4].x, 0, p[(i + 1) % 4].z}, {},
                             7, 0, {}, 1);
        }
        tool->forms = list;
        ASSERT_GT(Measured(tool->forms).area, 0);
        const double before = Measured(stock->forms).volume;
        ASSERT_EQ(slSubtRvl(stock, tool), 1);
        ExpectClosed(stock->forms);
        const double removed = before - Measured(stock->forms).volume;
        EXPECT_GE(removed, c.removedLo);
        EXPECT_LE(removed, c.removedHi);
        int arcs = 0;
        for (const tagRvlForms* f : Elements(stock->forms)) {
            const double dx = f->end.x - f->start.x, dz = f->end.z - f->start.z;
            const double length = std::hypot(dx, dz);
            for (const qxpos& n : {f->startNormal, f->endNormal})
                EXPECT_GT((n.x * dz - n.z * dx) / length, 0.99) << f->kind << " at " << f->start.z;
            if (f->kind == RVL_LINE) continue;
            ++arcs;
            const bool fromNose = f->color == 7;
            EXPECT_EQ(f->center.x, fromNose ? 50 : 40);
            EXPECT_EQ(f->center.z, fromNose ? 50 : 90);
            EXPECT_NEAR(f->radius, fromNose ? 5 : 10, 1e-9);
            // A piece cut short ends on its chord, within the chord's sag of the circle.
            for (const qxpos& q : {f->start, f->end})
                EXPECT_NEAR(std::hypot(q.x - f->center.x, q.z - f->center.z), f->radius, 0.01);
        }
        EXPECT_GE(arcs, 6);
    }
}

TEST(Subtract, FirstStartPointInsideTheToolLeavesTheStock) {
    SolidPtr stock, tool;
    SetPolygon(stock, {{0, 0}, {50, 0}, {50, 100}, {0, 100}});
    SetTool(tool, -5, 5, -5, 5);
    const double before = Measured(stock->forms).area;
    EXPECT_EQ(slSubtRvl(stock, tool), -109);
    EXPECT_DOUBLE_EQ(Measured(stock->forms).area, before);
    // The tool is left reversed.
    EXPECT_LT(Measured(tool->forms).area * Measured(stock->forms).area, 0);
}

// A profile with a coordinate that is not a number (a damaged file, a failed computation) is refused with
// both profiles left as they were.
TEST(Subtract, CoordinatesThatAreNotNumbersAreRefused) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char* name;
        bool inStock;
        int element;
        double qxpos::*field;
        double value;
    } cases[] = {
        {"stock x", true, 2, &qxpos::x, nan},
        {"stock z", true, 1, &qxpos::z, inf},
        {"tool x", false, 1, &qxpos::x, nan},
        {"tool z", false, 2, &qxpos::z, -inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr stock, tool;
        SetPolygon(stock, {{0, 0}, {50, 0}, {50, 100}, {0, 100}});
        SetPolygon(tool, {{40, 40}, {60, 40}, {60, 43}, {40, 43}});
        // The damaged point is the end of one element and the start of the next, as a file holds it.
        std::vector<const tagRvlForms*> list = Elements((c.inStock ? stock : tool)->forms);
        auto* at = const_cast<tagRvlForms*>(list[c.element]);
        auto* before = const_cast<tagRvlForms*>(list[c.element - 1]);
        at->start.*c.field = before->end.*c.field = c.value;
        const std::vector<const tagRvlForms*> stockBefore = Elements(stock->forms);
        const std::vector<const tagRvlForms*> toolBefore = Elements(tool->forms);
        const double toolStart = tool->forms->start.x;
        EXPECT_EQ(slSubtRvl(stock, tool), -1);
        EXPECT_EQ(Elements(stock->forms), stockBefore);
        EXPECT_EQ(Elements(tool->forms), toolBefore);
        ASSERT_NE(tool->forms, nullptr);
        EXPECT_EQ(tool->forms->start.x, toolStart); // not reversed
    }
}

TEST(Subtract, ToolOfTwoElementsLeavesTheStock) {
    SolidPtr stock, tool;
    SetPolygon(stock, {{0, 0}, {50, 0}, {50, 100}, {0, 100}});
    SetPolygon(tool, {{40, 40}, {60, 40}});
    const tagRvlForms* first = stock->forms;
    EXPECT_EQ(slSubtRvl(stock, tool), 0);
    EXPECT_EQ(stock->forms, first);
}

TEST(Subtract, CollinearStepsOfARoughingPassOnlyLengthenTheFace) {
    // Successive cuts at one depth overlap along the finished face: each must only lengthen it.
    SolidPtr stock;
    SetPolygon(stock, {{0, 0}, {20, 0}, {20, 100}, {0, 100}});
    for (int i = 0; i < 5; ++i) {
        SolidPtr tool;
        SetTool(tool, 18, 30, 90 - 2 * i, 101 - 2 * i);
        ASSERT_GE(slSubtRvl(stock, tool), 0) << i;
        ExpectClosed(stock->forms);
    }
    EXPECT_NEAR(Measured(stock->forms).area, 20 * 100 - 2 * 18, 1e-9);
    int faces = 0;
    for (const tagRvlForms* f : Elements(stock->forms))
        if (std::fabs(f->start.x - 18) < 1e-9 && std::fabs(f->end.x - 18) < 1e-9) ++faces;
    // Equal records on one line: one face element.
    EXPECT_EQ(faces, 1);
}

// A frame of a nose-radius tool on an arc, a tiny step past the previous one: the new swept outline runs
// within a few grid steps of the last cut, vertices of each boundary lying next to the other's edges.
TEST(Subtract, NearlyCoincidentBoundariesOfSuccessiveFrames) {
    const double stock[][4] = {{0, 0, 20, 0},
                               {20, 0, 20, 84.1877},
                               {20, 84.1877, 19.8611, 84.2122},
                               {19.8611, 84.2122, 19.7264, 84.2482},
                               {19.7264, 84.2482, 19.6, 84.3072},
                               {19.6, 84.3072, 19.4858, 84.3872},
                               {19.4858, 84.3872, 19.3872, 84.4858},
                               {19.3872, 84.4858, 19.3072, 84.6},
                               {19.3072, 84.6, 19.2482, 84.7264},
                               {19.2482, 84.7264, 19.2122, 84.8611},
                               {19.2122, 84.8611, 19.2, 85},
                               {19.2, 85, 19.1998, 85.0695},
                               {19.1998, 85.0695, 19.1994, 85.139},
                               {19.1994, 85.139, 19.1986, 85.2085},
                               {19.1986, 85.2085, 19.1974, 85.278},
                               {19.1974, 85.278, 19.196, 85.3475},
                               {19.196, 85.3475, 19.1942, 85.417},
                               {19.1942, 85.417, 19.1921, 85.4864},
                               {19.1921, 85.4864, 19.1897, 85.5559},
                               {19.1897, 85.5559, 19.187, 85.6254},
                               {19.187, 85.6254, 19.1839, 85.6948},
                               {19.1839, 85.6948, 19.1805, 85.7642},
                               {19.1805, 85.7642, 19.1768, 85.8336},
                               {19.1768, 85.8336, 19.1728, 85.903},
                               {19.1728, 85.903, 19.1684, 85.9724},
                               {19.1684, 85.9724, 19.1638, 86.0417},
                               {19.1638, 86.0417, 19.1588, 86.111},
                               {19.1588, 86.111, 19.1535, 86.1804},
                               {19.1535, 86.1804, 19.1479, 86.2496},
                               {19.1479, 86.2496, 19.1419, 86.3189},
                               {19.1419, 86.3189, 19.1541, 86.4578},
                               {19.1541, 86.4578, 20, 91.2552},
                               {20, 91.2552, 20, 100},
                               {20, 100, 0, 100},
                               {0, 100, 0, 0}};
    const double tool[][4] = {{19.13563485, 86.38809639, 19.14778865, 86.24917784},
                              {19.14778865, 86.24917784, 19.1540602, 86.17995717},
                              {19.1540602, 86.17995717, 19.1901523, 86.0452596},
                              {19.1901523, 86.0452596, 19.24908608, 85.91887571},
                              {19.24908608, 85.91887571, 19.32907085, 85.80464563},
                              {19.32907085, 85.80464563, 19.42767631, 85.70604016},
                              {19.42767631, 85.70604016, 19.5419064, 85.62605539},
                              {19.5419064, 85.62605539, 19.66829028, 85.56712162},
                              {19.66829028, 85.56712162, 19.80298786, 85.53102951},
                              {19.80298786, 85.53102951, 31.52220012, 83.4646162},
                              {31.52220012, 83.4646162, 31.51592857, 83.53383687},
                              {31.51592857, 83.53383687, 21.21420196, 98.24622719},
                              {21.21420196, 98.24622719, 19.14778865, 86.52701493},
                              {19.14778865, 86.52701493, 19.13563485, 86.38809639}};
    auto set = [](tagRvls* rvl, const double(*rows)[4], size_t n, int16_t colour) {
        tagRvlForms* list = nullptr;
        for (size_t i = 0; i < n; ++i)
            slPutRvlForm(&list, RVL_LINE, {rows[i][0], 0, rows[i][1]}, {rows[i][2], 0, rows[i][3]}, {},
                         colour, 0, {}, 1);
        rvl->forms = list;
    };
    SolidPtr s, k;
    set(s, stock, std::size(stock), 1);
    set(k, tool, std::size(tool), 7);
    const double before = Measured(s->forms).area;
    ASSERT_GE(slSubtRvl(s, k), 0);
    ExpectClosed(s->forms);
    EXPECT_LE(Measured(s->forms).area, before + 1e-9);
}

// Two overlapping rectangles as eight loose line elements.
void AppendRectangle(std::vector<tagRvlForms>& out, double x0, double x1, double z0, double z1, int16_t colour) {
    const Pt p[4] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    for (int i = 0; i < 4; ++i) {
        tagRvlForms f{};
        f.kind = RVL_LINE;
        f.color = colour;
        f.start = {p[i].x, 0, p[i].z};
        f.end = {p[(i + 1) % 4].x, 0, p[(i + 1) % 4].z};
        out.push_back(f);
    }
}

std::vector<tagRvlForms> Rectangles() {
    std::vector<tagRvlForms> out;
    auto rect = [&](double x0, double x1, double z0, double z1, int16_t colour) {
        AppendRectangle(out, x0, x1, z0, z1, colour);
    };
    rect(0, 10, 0, 10, 1);
    rect(5, 15, 5, 20, 2);
    return out;
}

TEST(Ridge, TwoOverlappingRectanglesGiveTheirUnion) {
    std::vector<tagRvlForms> set = Rectangles();
    long status = 0;
    tagRvlForms* ridge = slGetRidge(set.data(), static_cast<long>(set.size()), &status, 0.0001);
    ASSERT_NE(ridge, nullptr) << status;
    EXPECT_GT(status, 0);
    ExpectClosed(ridge);
    EXPECT_NEAR(std::fabs(Measured(ridge).area), 100 + 150 - 25, 1e-9);
    // It starts at the highest start point.
    EXPECT_DOUBLE_EQ(ridge->start.x, 15);
    // Orientation as the stock's (the same sign of the area as a frustum's).
    SolidPtr frustum;
    ASSERT_EQ(slBuildRvl(frustum, RVL_BUILD_FRUSTUM, 10, 10, 10, nullptr, 0), 0);
    EXPECT_GT(Measured(ridge).area * Measured(frustum->forms).area, 0);
    slFreeRvlForm(ridge);
}

// Ridges of rectangle sets as a swept tool leaves them: a staircase, one inside another, shared and
// coincident edges, a cross, a sweep along Z and a diagonal sweep. The ridge is the union's outline:
// closed, of the union's area, every element carrying the record of a rectangle it runs along.
TEST(Ridge, UnionOutlinesOfRectangleSets) {
    struct Rect {
        double x0, x1, z0, z1;
    };
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        double area;
    } cases[] = {
        {"staircase", {{0, 10, 0, 10}, {5, 15, 5, 15}, {10, 20, 10, 20}}, 300 - 25 - 25},
        {"inside", {{0, 10, 0, 10}, {2, 5, 2, 5}}, 100},
        {"shared edge", {{0, 10, 0, 10}, {10, 20, 0, 10}}, 200},
        {"same outer face", {{0, 10, 0, 10}, {5, 10, 5, 20}}, 150},
        {"cross", {{0, 30, 10, 20}, {10, 20, 0, 30}}, 500},
        {"identical", {{0, 10, 0, 10}, {0, 10, 0, 10}}, 100},
        {"sweep along z", {{0, 4, 0, 2}, {0, 4, 1, 3}, {0, 4, 2, 4}, {0, 4, 3, 5}}, 20},
        {"diagonal sweep", {{0, 4, 0, 2}, {1, 5, 1, 3}, {2, 6, 2, 4}}, 24 - 3 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tagRvlForms> set;
        int16_t colour = 1;
        for (const Rect& r : c.rects)
            AppendRectangle(set, r.x0, r.x1, r.z0, r.z1, colour++);
        long status = 0;
        tagRvlForms* ridge = slGetRidge(set.data(), static_cast<long>(set.size()), &status, 0.0001);
        ASSERT_NE(ridge, nullptr) << status;
        ExpectClosed(ridge);
        EXPECT_NEAR(Measured(ridge).area, c.area, 1e-9);
        for (const tagRvlForms* f : Elements(ridge)) {
            ASSERT_GE(f->color, 1);
            ASSERT_LT(f->color, colour);
            const Rect& r = c.rects[static_cast<size_t>(f->color - 1)];
            const double x = (f->start.x + f->end.x) / 2, z = (f->start.z + f->end.z) / 2, e = 1e-9;
            const bool onSide = (std::fabs(x - r.x0) < e || std::fabs(x - r.x1) < e) && z > r.z0 - e && z < r.z1 + e;
            const bool onEnd = (std::fabs(z - r.z0) < e || std::fabs(z - r.z1) < e) && x > r.x0 - e && x < r.x1 + e;
            EXPECT_TRUE(onSide || onEnd) << x << " " << z;
        }
        slFreeRvlForm(ridge);
    }
}

TEST(Ridge, ASingleOpenEdgeHasNoRidge) {
    std::vector<tagRvlForms> set = Rectangles();
    long status = 0;
    EXPECT_EQ(slGetRidge(set.data(), 1, &status, 0.0001), nullptr);
    EXPECT_EQ(status, -105);
}

TEST(DivideCheck, NotchPassesThroughAndFlagged) {
    SolidPtr stock;
    SetPolygon(stock, {{0, 0}, {50, 0}, {50, 100}, {0, 100}});
    SolidPtr notch, through, flagged;
    SetPolygon(notch, {{40, 40}, {60, 40}, {60, 43}, {40, 43}});
    // A tool over the outer part that leaves both outer corners standing apart from the rest.
    SetPolygon(through, {{30, 110}, {60, 80}, {60, 20}, {30, -10}});
    EXPECT_EQ(slRvlDivideCheck(stock, notch), 0);
    EXPECT_EQ(slRvlDivideCheck(stock, through), 1);
    SetPolygon(flagged, {{40, 40}, {60, 40}, {60, 43}, {40, 43}});
    for (tagRvlForms* f = flagged->forms; f != nullptr; f = f->next)
        f->attr = 1;
    EXPECT_EQ(slRvlDivideCheck(stock, flagged), 2);
    EXPECT_EQ(slRvlDivideCheck(nullptr, notch), -101);
}

TEST(RvlCopy, MirrorKeepsOrientationAndCopyIsDeep) {
    SolidPtr a, b;
    SetPolygon(a, {{1, 0}, {5, 0}, {5, 10}, {1, 10}});
    a->stepCount = 36;
    ASSERT_EQ(slCopyRvl(b, a), 0);
    EXPECT_NE(b->forms, a->forms);
    EXPECT_EQ(b->stepCount, 36);
    const Measure before = Measured(b->forms);
    slMirrorZRvl(b);
    ExpectClosed(b->forms);
    EXPECT_NEAR(Measured(b->forms).area, before.area, 1e-12);
    for (const tagRvlForms* f : Elements(b->forms))
        EXPECT_LE(f->start.x, -1);
    EXPECT_EQ(slCopyRvl(b, nullptr), -1);
}

// A bar with a rounded outer corner (arc pieces about (40, 90)) mirrored either way: the profile keeps
// its orientation, every arc piece keeps its centre and radius, and every normal still points out of the
// material, for the arcs as for the lines; mirroring twice gives the profile back.
TEST(RvlCopy, MirrorsKeepArcsConvexAndNormalsOutward) {
    struct Case {
        const char* name;
        void (*mirror)(tagRvls*);
        double sx, sz; // sign of x and z after the mirror
    } cases[] = {{"in z = 0", slMirrorXRvl, 1, -1}, {"in x = 0", slMirrorZRvl, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr bar;
        tagRvlForms* list = nullptr;
        auto line = [&](double x0, double z0, double x1, double z1) {
            slPutRvlForm(&list, RVL_LINE, {x0, 0, z0}, {x1, 0, z1}, {}, 1, 0, {}, 1);
        };
        line(0, 0, 50, 0);
        line(50, 0, 50, 90);
        slPutRvlForm(&list, RVL_ARC_CW, {50, 0, 90}, {40, 0, 100}, {40, 0, 90}, 1, 0, {}, 36);
        line(40, 100, 0, 100);
        line(0, 100, 0, 0);
        bar->forms = list;
        std::vector<tagRvlForms> before;
        for (const tagRvlForms* f : Elements(bar->forms))
            before.push_back(*f);
        const double area = Measured(bar->forms).area;
        c.mirror(bar);
        ExpectClosed(bar->forms);
        EXPECT_NEAR(Measured(bar->forms).area, area, 1e-9);
        int arcs = 0;
        for (const tagRvlForms* f : Elements(bar->forms)) {
            const double dx = f->end.x - f->start.x, dz = f->end.z - f->start.z;
            const double length = std::hypot(dx, dz);
            // Within the few degrees an arc piece turns, the normals follow the chord's outward side.
            for (const qxpos& n : {f->startNormal, f->endNormal})
                EXPECT_GT((n.x * dz - n.z * dx) / length, 0.99) << f->kind;
            if (f->kind == RVL_LINE) continue;
            ++arcs;
            EXPECT_EQ(f->kind, RVL_ARC_CW);
            EXPECT_DOUBLE_EQ(f->center.x, 40 * c.sx);
            EXPECT_DOUBLE_EQ(f->center.z, 90 * c.sz);
            EXPECT_NEAR(std::hypot(f->start.x - f->center.x, f->start.z - f->center.z), 10, 1e-9);
        }
        EXPECT_GT(arcs, 4);
        c.mirror(bar);
        const auto twice = Elements(bar->forms);
        ASSERT_EQ(twice.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(twice[i]->start.x, before[i].start.x, 1e-12);
            EXPECT_NEAR(twice[i]->start.z, before[i].start.z, 1e-12);
            EXPECT_EQ(twice[i]->kind, before[i].kind);
            EXPECT_NEAR(twice[i]->startNormal.x, before[i].startNormal.x, 1e-12);
            EXPECT_NEAR(twice[i]->startNormal.z, before[i].startNormal.z, 1e-12);
        }
    }
}

TEST(RvlCopy, FindStateCountsFromZero) {
    SolidPtr a;
    SetPolygon(a, {{1, 0}, {5, 0}, {5, 10}, {1, 10}});
    int16_t states[] = {1, 4, 16, 4};
    int i = 0;
    for (tagRvlForms* f = a->forms; f != nullptr; f = f->next)
        f->state = states[i++];
    EXPECT_EQ(slFindRvlState(a, 0, 4), a->forms->next);
    EXPECT_EQ(slFindRvlState(a, 1, 4), a->forms->next->next->next);
    EXPECT_EQ(slFindRvlState(a, 1, 0x18), nullptr);
    EXPECT_EQ(slFindRvlState(a, 2, 4 | 0x18), a->forms->next->next->next);
}

} // namespace

namespace {

// An element whose auxRef points to a 32-bit zero marks a boundary: the piece of the other profile that
// meets it at its start (in the direction the subtraction walks it) takes its state. The stock's face
// x = 50 enters the tool at the tool's vertex (50, 90), along the tool edge from (25, 95); the tool
// leaves through the stock's vertex (25, 100) at the start of the last face element.
TEST(Subtract, BoundaryMarkerHandsOnItsState) {
    int32_t zero = 0, one = 1;
    struct Case {
        const char* name;
        bool markStock;
        int element; // marked element of the stock or of the tool
        int32_t* target;
        int16_t faceState; // result element (50, 0)-(50, 90) of the stock's face x = 50
        int16_t wallState; // result element (25, 95)-(25, 100) of the tool's wall x = 25
    };
    const Case cases[] = {
        {"none", false, -1, nullptr, 1, 8},
        {"tool edge the stock enters along", false, 3, &zero, 16, 8},
        {"pointer to a value that is not zero", false, 3, &one, 1, 8},
        {"tool edge outside the stock from the entry", false, 0, &zero, 1, 8},
        {"stock element starting at the exit", true, 3, &zero, 1, 2},
        {"stock element ending at the exit", true, 2, &zero, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr stock, tool;
        SetPolygon(stock, {{0, 0}, {50, 0}, {50, 100}, {25, 100}, {0, 100}});
        SetPolygon(tool, {{50, 90}, {60, 110}, {25, 110}, {25, 95}});
        std::vector<const tagRvlForms*> stockElements = Elements(stock->forms);
        std::vector<const tagRvlForms*> toolElements = Elements(tool->forms);
        for (const tagRvlForms* f : stockElements)
            const_cast<tagRvlForms*>(f)->state = f == stockElements[3] ? 2 : 1;
        for (const tagRvlForms* f : toolElements)
            const_cast<tagRvlForms*>(f)->state = f == toolElements[3] ? 16 : 8;
        if (c.element >= 0)
            const_cast<tagRvlForms*>((c.markStock ? stockElements : toolElements)[c.element])->auxRef =
                c.target;
        ASSERT_EQ(slSubtRvl(stock, tool), 1);
        ExpectClosed(stock->forms);
        EXPECT_NEAR(Measured(stock->forms).area, 50 * 100 - (25 * 5 / 2.0 + 25 * 5), 1e-9);
        auto stateOf = [&](Pt a, Pt b) {
            for (const tagRvlForms* f : Elements(stock->forms))
                if (std::fabs(f->start.x - a.x) < 1e-9 && std::fabs(f->start.z - a.z) < 1e-9 &&
                    std::fabs(f->end.x - b.x) < 1e-9 && std::fabs(f->end.z - b.z) < 1e-9)
                    return static_cast<int>(f->state);
            return -1;
        };
        EXPECT_EQ(stateOf({50, 0}, {50, 90}), c.faceState);
        EXPECT_EQ(stateOf({25, 95}, {25, 100}), c.wallState);
        // The tool edge inside the stock and the stock's other elements keep their own states.
        EXPECT_EQ(stateOf({50, 90}, {25, 95}), 16);
        EXPECT_EQ(stateOf({0, 0}, {50, 0}), 1);
        EXPECT_EQ(stateOf({25, 100}, {0, 100}), 2);
    }
}

} // namespace
