// Bulk setters and searches over a solid's elements.
#include <gtest/gtest.h>

#include <cmath>

#include "rvltestutil.h"

using namespace rvltest;

TEST(RvlSetters, SetEveryElementAndFindByBits) {
    SolidPtr s;
    SetPolygon(s, {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    int token = 0;
    EXPECT_EQ(slSetRvlState(s, 0x0004), 4);
    EXPECT_EQ(slSetRvlAux(s, &token), 4);
    EXPECT_EQ(slUnitColorRvl(s, 9), 0);
    EXPECT_EQ(s->color, 9);
    for (const tagRvlForms* f : Elements(s->forms)) {
        EXPECT_EQ(f->state, 0x0004);
        EXPECT_EQ(f->auxRef, &token);
        EXPECT_EQ(f->color, 9);
    }
    // Attributes: the second and fourth elements carry a high bit and bit 1.
    EXPECT_EQ(slSetRvlAttr(s, 0), 4);
    std::vector<const tagRvlForms*> e = Elements(s->forms);
    const_cast<tagRvlForms*>(e[1])->attr = 0x2;
    const_cast<tagRvlForms*>(e[3])->attr = int64_t{1} << 40;
    EXPECT_EQ(slFindRvlAttr(s, 0x2, 0), e[1]);
    EXPECT_EQ(slFindRvlAttr(s, 0x2, 1), nullptr);
    // A negative mask widens with its sign and reaches bit 40; the n-th match counts from 0.
    EXPECT_EQ(slFindRvlAttr(s, -2, 0), e[1]);
    EXPECT_EQ(slFindRvlAttr(s, -2, 1), e[3]);
    EXPECT_EQ(slFindRvlAttr(s, 0x1, 0), nullptr);
    // Numbers 1..n in list order.
    EXPECT_EQ(slNumberingRvlForm(s), 0);
    EXPECT_EQ(slGetRvlFormFromID(s, 3), e[2]);
    EXPECT_EQ(e[0]->id, 1);
    EXPECT_EQ(slGetRvlFormFromID(s, 5), nullptr);
    // Null solids.
    EXPECT_EQ(slSetRvlState(nullptr, 1), 0);
    EXPECT_EQ(slUnitColorRvl(nullptr, 1), -1);
    EXPECT_EQ(slFindRvlAttr(nullptr, 1, 0), nullptr);
    EXPECT_EQ(slGetRvlFormFromID(nullptr, 1), nullptr);
}

// Placement of element lists: moved by a vector (x and z only), or every point, normal and arc centre
// taken through a matrix with row vectors (p x M, translation in the fourth row); a line's centre is no
// point of it and stays. The profile point at an angle is (x cos, x sin, z).
TEST(RvlSetters, StepAngleGivesTheNearestStepCount) {
    struct Case {
        double angle;
        double returned;
        int32_t steps; // the step count afterwards; the solid starts at 72
    };
    const Case cases[] = {
        {7, 7, 51},
        {5, 5, 72},
        {0.3, 0.3, 1200},
        {400, 400, 1},
        // No step count comes from these: the solid keeps its own.
        {0, 0, 72},
        {-5, 0, 72},
        {std::nan(""), 0, 72},
        // Steps finer than the finest a stock file reads back are held to it rather than overflowing
        // the count (or wrapping it below zero, which draws and meshes nothing).
        {1e-9, 1e-9, kMaxRvlSteps},
        {0.001, 0.001, kMaxRvlSteps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SolidPtr s;
        SetPolygon(s, {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
        EXPECT_EQ(slSetRvlStepAngle(s, c.angle), c.returned);
        EXPECT_EQ(s->stepCount, c.steps);
        EXPECT_DOUBLE_EQ(slGetRvlStepAngle(s), 360.0 / c.steps);
    }
    EXPECT_EQ(slSetRvlStepAngle(nullptr, 5), 0);
    SolidPtr empty;
    EXPECT_EQ(slGetRvlStepAngle(empty), 0);
}

TEST(RvlPlacement, ListsMovedAndTurnedAndPointsPlacedAtAnAngle) {
    auto make = [](tagRvlForms** list) {
        slPutRvlForm(list, RVL_ARC_CCW, {10, 0, 0}, {0, 0, 10}, {0, 0, 0}, 1, 0, {}, 4);
        slPutRvlForm(list, RVL_LINE, {0, 0, 10}, {0, 0, 0}, {}, 1, 0, {}, 1);
        tagRvlForms* f = *list;
        while (f->next != nullptr)
            f = f->next;
        f->center = {7, 0, 7}; // not used by a line
    };
    tagRvlForms* moved = nullptr;
    make(&moved);
    tagRvlForms* original = slCopyRvlForm(moved);
    slTransRvlform(moved, {5, 7, 3});
    for (const tagRvlForms *f = moved, *o = original; f != nullptr; f = f->next, o = o->next) {
        EXPECT_EQ(f->start.x, o->start.x + 5);
        EXPECT_EQ(f->start.y, o->start.y);
        EXPECT_EQ(f->end.z, o->end.z + 3);
        EXPECT_EQ(f->startNormal.x, o->startNormal.x);
        const bool arc = f->kind != RVL_LINE;
        EXPECT_EQ(f->center.x, o->center.x + (arc ? 5 : 0));
        EXPECT_EQ(f->center.z, o->center.z + (arc ? 3 : 0));
    }

    struct Case {
        const char* name;
        tagSLm4x4s m;
        qxpos (*expect)(qxpos);
    } cases[] = {
        {"quarter turn about Z", {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
         [](qxpos p) { return qxpos{-p.y, p.x, p.z}; }},
        {"translation row", {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}},
         [](qxpos p) { return qxpos{p.x + 1, p.y + 2, p.z + 3}; }},
    };
    auto near = [](qxpos a, qxpos b) {
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
        EXPECT_NEAR(a.z, b.z, 1e-12);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagRvlForms* turned = slCopyRvlForm(original);
        slRotRvlform(turned, &c.m);
        for (const tagRvlForms *f = turned, *o = original; f != nullptr; f = f->next, o = o->next) {
            near(f->start, c.expect(o->start));
            near(f->end, c.expect(o->end));
            near(f->startNormal, c.expect(o->startNormal));
            near(f->endNormal, c.expect(o->endNormal));
            near(f->center, f->kind == RVL_LINE ? o->center : c.expect(o->center));
        }
        slRotRvlform(turned, nullptr); // no matrix: unchanged
        EXPECT_NEAR(turned->start.x, c.expect(original->start).x, 1e-12);
        slFreeRvlForm(turned);
    }
    const qxpos at = slGetRvlStepPos({3, 9, 4}, 0.6, 0.8);
    EXPECT_DOUBLE_EQ(at.x, 2.4);
    EXPECT_DOUBLE_EQ(at.y, 1.8);
    EXPECT_DOUBLE_EQ(at.z, 4);
    slFreeRvlForm(moved);
    slFreeRvlForm(original);
}
