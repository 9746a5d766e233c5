// Division of lines and arcs into elements, the append list, reversal and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Elements;
using rvltest::SolidPtr;

struct Piece {
    qxpos start, end, sn, en;
    int32_t kind;
    double radius;
};
std::vector<Piece> gPieces;
int gStopAfter = -1;

void Record(qxpos start, qxpos end, qxpos sn, qxpos en, int32_t, int64_t, tagRvlAux, int32_t kind, qxpos,
            double radius, int32_t* stop) {
    gPieces.push_back({start, end, sn, en, kind, radius});
    if (static_cast<int>(gPieces.size()) == gStopAfter) *stop = RVL_STOP_DIVISION;
}

std::vector<Piece> Divide(int32_t kind, qxpos s, qxpos e, qxpos c, int32_t count, uint8_t mode = 0) {
    gPieces.clear();
    slSetRvlArcDiv(mode);
    slRvl2Lines(kind, s, e, c, 1, 0, tagRvlAux{}, Record, count);
    slSetRvlArcDiv(0);
    return gPieces;
}

double Angle(const qxpos& p) {
    return std::atan2(p.x, p.z) * 180.0 / 3.14159265358979323846;
}

TEST(RvlDivide, ArcDivisionCounts) {
    EXPECT_EQ(slGetArcDivCnt(0.05, 0.1, 2, 24), 2);
    EXPECT_EQ(slGetArcDivCnt(10, 0.1, 2, 24), 24);
    EXPECT_EQ(slGetArcDivCnt(1, 0.1, 2, 24), 22);
    EXPECT_EQ(slGetArcDivCnt(1, 0.0, 2, 24), 22); // a minimum radius of zero counts as 0.1
    EXPECT_EQ(slGetArcDivCnt(0.011, 0.001, 3, 24), 3);
    // So large that the chord angle rounds to zero: the most divisions.
    EXPECT_EQ(slGetArcDivCnt(1e15, 0.1, 2, 24), 24);
    EXPECT_EQ(slGetArcDivCnt(std::nan(""), 0.1, 2, 24), 2);
}

TEST(RvlDivide, QuarterArcInBothModes) {
    // (0, 0, 10) -> (10, 0, 0) about the origin: the angle grows from 0 to 90 degrees.
    const qxpos s{0, 0, 10}, e{10, 0, 0}, c{0, 0, 0};
    struct Case {
        int32_t count;
        uint8_t mode;
        size_t pieces;
        double firstStep;
    };
    for (const Case& k :
         {Case{72, 0, 18, 5.0}, Case{72, 1, 19, 90.0 / 19}, Case{4, 0, 4, 22.5}, Case{4, 1, 4, 22.5}}) {
        const std::vector<Piece> p = Divide(RVL_ARC_CCW, s, e, c, k.count, k.mode);
        ASSERT_EQ(p.size(), k.pieces) << k.count << " mode " << int(k.mode);
        EXPECT_NEAR(Angle(p[0].end), k.firstStep, 1e-9);
        EXPECT_EQ(p.front().start.z, 10.0);
        EXPECT_EQ(p.back().end.x, e.x); // exactly at the end
        EXPECT_EQ(p.back().end.z, e.z);
        for (size_t i = 1; i < p.size(); ++i) {
            EXPECT_EQ(p[i].start.x, p[i - 1].end.x);
            EXPECT_EQ(p[i].start.z, p[i - 1].end.z);
        }
        for (const Piece& q : p) {
            EXPECT_EQ(q.kind, RVL_ARC_CCW);
            EXPECT_DOUBLE_EQ(q.radius, 10.0);
            // Counter-clockwise pieces have normals towards the centre.
            EXPECT_NEAR(q.sn.x, -q.start.x / 10, 1e-12);
            EXPECT_NEAR(q.en.z, -q.end.z / 10, 1e-12);
        }
    }
    // Clockwise the other way round runs through the decreasing angle, normals outward.
    const std::vector<Piece> cw = Divide(RVL_ARC_CW, e, s, c, 72);
    ASSERT_EQ(cw.size(), 18u);
    EXPECT_NEAR(Angle(cw[0].end), 85.0, 1e-9);
    EXPECT_NEAR(cw[3].sn.x, cw[3].start.x / 10, 1e-12);
}

TEST(RvlDivide, RemainderUnderATenthDegreeJoinsTheLastPiece) {
    const double a = (90.05) * 3.14159265358979323846 / 180;
    const qxpos e{10 * std::sin(a), 0, 10 * std::cos(a)};
    const std::vector<Piece> p = Divide(RVL_ARC_CCW, qxpos{0, 0, 10}, e, qxpos{0, 0, 0}, 72);
    ASSERT_EQ(p.size(), 18u);
    EXPECT_NEAR(Angle(p[16].end), 85.0, 1e-9);
    // A larger remainder makes a piece of its own.
    const double b = 92.5 * 3.14159265358979323846 / 180;
    const std::vector<Piece> q = Divide(RVL_ARC_CCW, qxpos{0, 0, 10},
                                        qxpos{10 * std::sin(b), 0, 10 * std::cos(b)}, qxpos{0, 0, 0}, 72);
    ASSERT_EQ(q.size(), 19u);
    EXPECT_NEAR(Angle(q[17].end), 90.0, 1e-9);
}

TEST(RvlDivide, FullCircleStopFlagAndLines) {
    const std::vector<Piece> circle = Divide(RVL_ARC_CW, qxpos{5, 0, 0}, qxpos{5, 0, 0}, qxpos{0, 0, 0}, 36);
    ASSERT_EQ(circle.size(), 36u);
    EXPECT_NEAR(Angle(circle[0].end), 80.0, 1e-9);
    gStopAfter = 3;
    EXPECT_EQ(Divide(RVL_ARC_CW, qxpos{5, 0, 0}, qxpos{5, 0, 0}, qxpos{0, 0, 0}, 36).size(), 3u);
    gStopAfter = -1;

    const std::vector<Piece> line = Divide(RVL_LINE, qxpos{0, 1, 0}, qxpos{3, 1, 4}, qxpos{9, 9, 9}, 4);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_DOUBLE_EQ(line[1].start.x, 0.75);
    EXPECT_EQ(line[1].start.y, 1.0);
    EXPECT_EQ(line[3].end.z, 4.0);
    EXPECT_DOUBLE_EQ(line[0].sn.x, 0.8); // (dz, 0, -dx) / length
    EXPECT_DOUBLE_EQ(line[0].sn.z, -0.6);
    EXPECT_EQ(line[0].radius, 0.0);
    EXPECT_EQ(Divide(RVL_LINE, qxpos{0, 0, 0}, qxpos{1, 0, 0}, qxpos{}, 0).size(), 1u);
    EXPECT_TRUE(Divide(99, qxpos{0, 0, 0}, qxpos{1, 0, 0}, qxpos{}, 3).empty());
    // A centre that is not a number gives no piece rather than an endless division.
    EXPECT_TRUE(Divide(RVL_ARC_CW, qxpos{5, 0, 0}, qxpos{0, 0, 5}, qxpos{std::nan(""), 0, 0}, 36).empty());
}

TEST(RvlDivide, PutRvlFormAppendsToTheGivenListAndCarriesTheRecord) {
    SolidPtr keep; // keeps the pool alive across the test
    tagRvlForms* a = nullptr;
    tagRvlForms* b = nullptr;
    tagRvlAux aux{{1, 2, 3, 4, 5, 6}};
    slPutRvlForm(&a, RVL_LINE, qxpos{0, 0, 0}, qxpos{1, 0, 0}, qxpos{}, 0x12345, 0x700000003, aux, 2);
    slPutRvlForm(&b, RVL_LINE, qxpos{0, 0, 0}, qxpos{0, 0, 1}, qxpos{}, 1, 0, tagRvlAux{}, 1);
    // Back to the first list: its end is found again, the other list is untouched.
    slPutRvlForm(&a, RVL_ARC_CW, qxpos{1, 0, 0}, qxpos{0, 0, 1}, qxpos{0, 0, 0}, 2, 0, tagRvlAux{}, 4);
    const auto ea = Elements(a);
    ASSERT_EQ(ea.size(), 2u + 4u);
    EXPECT_EQ(Elements(b).size(), 1u);
    EXPECT_EQ(ea[0]->color, 0x2345);
    EXPECT_EQ(ea[0]->state, 3);
    EXPECT_EQ(ea[0]->attr, 0x700000003);
    EXPECT_EQ(ea[1]->aux.value[5], 6.0);
    EXPECT_EQ(ea[2]->kind, RVL_ARC_CW);
    EXPECT_EQ(ea[5]->end.z, 1.0);
    slFreeRvlForm(a);
    slFreeRvlForm(b);
}

TEST(RvlDivide, PutRvlFormAfterTheListWasReleasedAndReplaced) {
    // The element appended last went back to the pool with its list; the head now holds another list.
    // The next piece belongs at the end of that list, not after the released element.
    SolidPtr keep;
    tagRvlForms* head = nullptr;
    slPutRvlForm(&head, RVL_LINE, qxpos{0, 0, 0}, qxpos{4, 0, 0}, qxpos{}, 1, 0, tagRvlAux{}, 2);
    ASSERT_EQ(Elements(head).size(), 2u);
    tagRvlForms* other = nullptr;
    {
        tagRvlForms* one = slGetRvlFormHeap();
        ASSERT_NE(one, nullptr);
        one->kind = RVL_LINE;
        one->start = qxpos{0, 0, 5};
        one->end = qxpos{0, 0, 0};
        other = one;
    }
    slFreeRvlForm(head);
    head = slCopyRvlForm(other);
    ASSERT_NE(head, nullptr);
    slPutRvlForm(&head, RVL_LINE, qxpos{0, 0, 0}, qxpos{3, 0, 0}, qxpos{}, 1, 0, tagRvlAux{}, 1);
    const auto e = Elements(head);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->start.z, 5.0);
    EXPECT_EQ(e[1]->end.x, 3.0);
    slFreeRvlForm(head);
    slFreeRvlForm(other);
}

TEST(RvlDivide, ReverseRotateAndCopy) {
    SolidPtr rvl;
    EXPECT_EQ(slReverseRvl(rvl, RVL_NRM_KEEP), -6);
    tagRvlForms* list = nullptr;
    slPutRvlForm(&list, RVL_LINE, qxpos{0, 0, 0}, qxpos{10, 0, 0}, qxpos{}, 1, 0, tagRvlAux{}, 1);
    slPutRvlForm(&list, RVL_ARC_CW, qxpos{10, 0, 0}, qxpos{0, 0, 10}, qxpos{0, 0, 0}, 1, 0, tagRvlAux{}, 4);
    rvl->forms = list;
    ASSERT_EQ(slCountRvlForm(rvl), 5);
    EXPECT_EQ(slCountRvlForm(nullptr), -1);

    tagRvlForms* copy = slCopyRvlForm(rvl->forms);
    ASSERT_EQ(slReverseRvl(rvl, RVL_NRM_KEEP), 0);
    const auto r = Elements(rvl->forms);
    const auto c = Elements(copy);
    ASSERT_EQ(r.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const tagRvlForms* o = c[4 - i];
        EXPECT_EQ(r[i]->start.x, o->end.x);
        EXPECT_EQ(r[i]->end.z, o->start.z);
    }
    EXPECT_EQ(r[0]->kind, RVL_ARC_CCW);
    // The reversed arc runs counter-clockwise: normals towards the centre.
    EXPECT_NEAR(r[0]->startNormal.z, -1.0, 1e-12);
    EXPECT_EQ(r[4]->kind, RVL_LINE);
    EXPECT_NEAR(r[4]->startNormal.z, 1.0, 1e-12);
    slRefineNrm(const_cast<tagRvlForms*>(r[4]), RVL_NRM_REVERSE);
    EXPECT_NEAR(r[4]->startNormal.z, -1.0, 1e-12);

    tagRvlForms* turned = slRotateRvlForm(copy, 90.0);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->end.x, 0.0, 1e-12);
    EXPECT_NEAR(turned->end.y, 10.0, 1e-12);
    EXPECT_NEAR(turned->startNormal.z, -1.0, 1e-12);
    EXPECT_EQ(slRotateRvlForm(nullptr, 5.0), nullptr);
    slFreeRvlForm(turned);
    slFreeRvlForm(copy);
}

} // namespace
