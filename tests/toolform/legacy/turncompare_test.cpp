// Turning comparison: a stock profile against offset lines of the target, coloured by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "toolform/qxlturnshow.h"

namespace {

struct Solid {
    tagRvls* p = slCreateRvl();
    ~Solid() { slDestroyRvl(p); }
};

// Closed profile through the points (x radial, z axial), lines only.
void SetProfile(tagRvls* rvl, const std::vector<std::pair<double, double>>& pts) {
    tagRvlForms* list = nullptr;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        slPutRvlForm(&list, RVL_LINE, {a.first, 0, a.second}, {b.first, 0, b.second}, {}, 5, 0, {}, 1);
    }
    rvl->forms = list;
}

// The target: the bar's section, radius 20 along z 0 .. 100, closed along the axis, in the wireframe plane
// (X axial, Y radial), clockwise: the first offset lies outside the part, the second inside.
tagWireframe* Target() {
    const double p[4][2] = {{0, 0}, {0, 20}, {100, 20}, {100, 0}};
    tagWireframe* head = nullptr;
    tagWireframe* tail = nullptr;
    for (int i = 0; i < 4; ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % 4];
        tagWireframe* e = slBuildWireFrameLine1(a[0], a[1], 0, b[0], b[1], 0);
        (tail != nullptr ? tail->next : head) = e;
        tail = e;
    }
    return head;
}

// Colour of the profile at points on the mantle: the element that covers z at radius x.
int ColourAt(const tagRvls* rvl, double x, double z) {
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if (std::fabs(f->start.x - x) < 1e-6 && std::fabs(f->end.x - x) < 1e-6 &&
            std::min(f->start.z, f->end.z) <= z && z <= std::max(f->start.z, f->end.z))
            return f->color;
    return -1;
}

TEST(TurnCompare, SidesOfTheTargetTakeTheirColours) {
    tagWireframe* target = Target();
    ASSERT_NE(target, nullptr);
    std::map<double, int> colour;
    for (double r : {20.0, 20.3, 19.7}) {
        Solid stock, result;
        SetProfile(stock.p, {{0, 0}, {r, 0}, {r, 100}, {0, 100}});
        ASSERT_EQ(qxlCompTurn(stock.p, target, 0.1, 0.1, result.p), 0) << r;
        colour[r] = ColourAt(result.p, r, 50);
        // The stock is not changed.
        EXPECT_EQ(stock.p->forms->next->color, 5);
    }
    EXPECT_EQ(colour[20.0], 0);
    // Material left over the part beyond the first line, a gouge beyond the second.
    EXPECT_EQ(colour[20.3], 2);
    EXPECT_EQ(colour[19.7], 6);
    slDestroyWireFrame(target);
}

TEST(TurnCompare, AWornStockIsComparedOnItsRebuiltProfile) {
    tagWireframe* target = Target();
    // The mantle overshoots the end face below z 0 and the face runs past the mantle: the comparison
    // works on the profile trimmed at the corner.
    Solid stock, result;
    tagRvlForms* list = nullptr;
    const double pts[4][4] = {{0, 0, 20.6, 0}, {20.3, -0.5, 20.3, 100}, {20.3, 100, 0, 100}, {0, 100, 0, 0}};
    for (const auto& e : pts)
        slPutRvlForm(&list, RVL_LINE, {e[0], 0, e[1]}, {e[2], 0, e[3]}, {}, 5, 0, {}, 1);
    stock.p->forms = list;
    ASSERT_EQ(qxlCompTurn(stock.p, target, 0.1, 0.1, result.p), 0);
    for (const tagRvlForms* f = result.p->forms; f != nullptr; f = f->next) {
        EXPECT_GE(f->start.z, -1e-9);
        EXPECT_LE(f->start.x, 20.3 + 1e-9);
    }
    EXPECT_EQ(ColourAt(result.p, 20.3, 50), 2);
    // The stock itself keeps its worn elements.
    EXPECT_DOUBLE_EQ(stock.p->forms->next->start.z, -0.5);
    slDestroyWireFrame(target);
}

TEST(TurnCompare, AStepCrossingBothLinesIsSplit) {
    tagWireframe* target = Target();
    Solid over, under, stock, result;
    SetProfile(over.p, {{0, 0}, {20.3, 0}, {20.3, 100}, {0, 100}});
    SetProfile(under.p, {{0, 0}, {19.7, 0}, {19.7, 100}, {0, 100}});
    Solid r1, r2;
    ASSERT_EQ(qxlCompTurn(over.p, target, 0.1, 0.1, r1.p), 0);
    ASSERT_EQ(qxlCompTurn(under.p, target, 0.1, 0.1, r2.p), 0);
    const int overColour = ColourAt(r1.p, 20.3, 50), underColour = ColourAt(r2.p, 19.7, 50);
    // Radius 20.3 up to z 50, then 19.7: the step at z 50 crosses both offset lines.
    SetProfile(stock.p, {{0, 0}, {20.3, 0}, {20.3, 50}, {19.7, 50}, {19.7, 100}, {0, 100}});
    ASSERT_EQ(qxlCompTurn(stock.p, target, 0.1, 0.1, result.p), 0);
    EXPECT_EQ(ColourAt(result.p, 20.3, 25), overColour);
    EXPECT_EQ(ColourAt(result.p, 19.7, 75), underColour);
    int stepPieces = 0;
    for (const tagRvlForms* f = result.p->forms; f != nullptr; f = f->next)
        if (std::fabs(f->start.z - 50) < 1e-9 && std::fabs(f->end.z - 50) < 1e-9) ++stepPieces;
    EXPECT_EQ(stepPieces, 3);
    EXPECT_EQ(qxlCompTurn(nullptr, target, 0.1, 0.1, result.p), -1);
    EXPECT_EQ(qxlCompTurn(stock.p, nullptr, 0.1, 0.1, result.p), -1);
    slDestroyWireFrame(target);
}

// The same stock profile begun at another element gives the same colours: a first element that a line
// crosses takes, on its first piece, the colour carried round the closing point.
TEST(TurnCompare, ColoursDoNotDependOnWhereTheProfileBegins) {
    tagWireframe* target = Target();
    // A collar of radius 20.25 (beyond the first line) up to z 50, then 19.95 (within both lines).
    const std::vector<std::pair<double, double>> loop{{0, 0},      {20.25, 0},  {20.25, 50},
                                                      {19.95, 50}, {19.95, 100}, {0, 100}};
    for (size_t first : {0, 2}) {
        SCOPED_TRACE(first);
        std::vector<std::pair<double, double>> pts(loop.begin() + static_cast<long>(first), loop.end());
        pts.insert(pts.end(), loop.begin(), loop.begin() + static_cast<long>(first));
        Solid stock, result;
        SetProfile(stock.p, pts);
        ASSERT_EQ(qxlCompTurn(stock.p, target, 0.1, 0.1, result.p), 0);
        // The step at z 50 is cut by the first line at radius 20.1: beyond it outwards, within it inwards.
        int outer = -1, inner = -1;
        for (const tagRvlForms* f = result.p->forms; f != nullptr; f = f->next) {
            if (std::fabs(f->start.z - 50) > 1e-9 || std::fabs(f->end.z - 50) > 1e-9) continue;
            (std::max(f->start.x, f->end.x) > 20.1 + 1e-6 ? outer : inner) = f->color;
        }
        EXPECT_EQ(outer, 2);
        EXPECT_EQ(inner, 0);
        EXPECT_EQ(ColourAt(result.p, 20.25, 25), 2);
        EXPECT_EQ(ColourAt(result.p, 19.95, 75), 0);
    }
    slDestroyWireFrame(target);
}

// A profile that begins with an arc wholly beyond the first line: the arc is laid down in several pieces,
// and the colour carried round the closing point reaches every one of them.
TEST(TurnCompare, FirstArcTakesTheCarriedColourInEveryPiece) {
    tagWireframe* target = Target();
    Solid stock, result;
    // Arc from (20.3, 10) to (20.3, 90) bulging out to radius 25 at z 50, about (x -147.5638..., z 50).
    const double cx = (625 - 20.3 * 20.3 - 1600) / (50 - 2 * 20.3);
    tagRvlForms* list = nullptr;
    slPutRvlForm(&list, RVL_ARC_CW, {20.3, 0, 10}, {20.3, 0, 90}, {cx, 0, 50}, 5, 0, {}, 1);
    list->radius = 25 - cx;
    const double pts[5][4] = {{20.3, 90, 20.3, 100}, {20.3, 100, 0, 100}, {0, 100, 0, 0}, {0, 0, 20.3, 0},
                              {20.3, 0, 20.3, 10}};
    tagRvlForms** tail = &list->next;
    for (const auto& e : pts) {
        slPutRvlForm(tail, RVL_LINE, {e[0], 0, e[1]}, {e[2], 0, e[3]}, {}, 5, 0, {}, 1);
        while (*tail != nullptr)
            tail = &(*tail)->next;
    }
    stock.p->forms = list;
    ASSERT_EQ(qxlCompTurn(stock.p, target, 0.1, 0.1, result.p), 0);
    EXPECT_EQ(ColourAt(result.p, 20.3, 5), 2);
    int arcPieces = 0, wrong = 0;
    double widest = 0;
    for (const tagRvlForms* f = result.p->forms; f != nullptr; f = f->next) {
        if (f->kind == RVL_LINE) continue;
        ++arcPieces;
        widest = std::max(widest, f->end.x);
        if (f->color != 2) ++wrong;
    }
    EXPECT_GT(widest, 24.9);
    EXPECT_GT(arcPieces, 1);
    EXPECT_EQ(wrong, 0);
    slDestroyWireFrame(target);
}

} // namespace
