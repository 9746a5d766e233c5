// Turning tools: outlines, placement, profiles and facets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bitecheck.h"
#include "cutsolid/slrevolved.h"
#include "toolcheck.h"

using namespace bitecheck;
using namespace toolcheck;

namespace {

// Collects the end point of each element in list order, so two outlines built alike can be
// compared index by index. Start points are not included.
std::vector<qxpos> Ends(const tagBiteForms* list) {
    std::vector<qxpos> out;
    for (const tagBiteForms* e = list; e != nullptr; e = e->next)
        out.push_back(e->end);
    return out;
}

// The tool owns its bite shape once built.
struct Built {
    tagToolList tool;
    tagBiteShape* shape = nullptr;
    long rc = 0;
    // Each call creates a new shape, so it cannot serve to rebuild one; RebuildDoesNotAppend
    // passes the existing shape to qxlBuildBiteShape itself. The shape stays readable after a
    // refused build, and several tests read crossCount or dims from it then.
    long Build(double feed = 0, double speed = 0) {
        shape = qxlCreateBiteShape();
        rc = qxlBuildBiteShape(shape, feed, speed, &tool);
        return rc;
    }
};

TEST(BiteOutline, OuterCutExample) {
    Built b;
    OuterCut(b.tool);
    ASSERT_EQ(b.Build(), 0);
    const tagBiteShape& s = *b.shape;
    ASSERT_NE(s.toolCutEnd, nullptr);
    // The nose centre is the origin. Before turning, the far end of the cutting edge is (0.8, 12.7
    // - 0.8) = (0.8, 11.9); turned by 90 - 80 = 10 degrees it becomes (0.788 - 2.066, 0.139 +
    // 11.719) = (-1.2786, 11.8581).
    EXPECT_NEAR(s.toolCutEnd->end.x, -1.2786, 1e-4);
    EXPECT_NEAR(s.toolCutEnd->end.z, 11.8581, 1e-4);
    // The body carries on in the direction of the edge up to z = 100: over a rise of 100 - 11.8581
    // = 88.1419 it runs back by 88.1419 * tan(10) = 15.5418, from -1.2786 to -16.8204.
    EXPECT_NEAR(s.toolCutEnd->next->end.x, -16.8204, 1e-4);
    EXPECT_DOUBLE_EQ(s.toolCutEnd->next->end.z, 100);
    EXPECT_NEAR(s.mountX, -20, 1e-12);
    EXPECT_NEAR(s.mountZ, 94, 1e-12);
    EXPECT_EQ(s.crossCount, 0);
    EXPECT_EQ(s.invalidFlag, 0);
    // OuterCut fills only the cells; the build itself writes the holder size back to the tool, the
    // width from cell 4 and the length from the reach in cell 1.
    EXPECT_DOUBLE_EQ(b.tool.holderwidth, 12);
    EXPECT_DOUBLE_EQ(b.tool.holderlength, 20);
    EXPECT_DOUBLE_EQ(s.dims[2], 0.8);
    EXPECT_NE(s.profile, nullptr);
    EXPECT_NE(s.cutProfile, nullptr);
    // The cut profile closes the cutting edges with one chord of class 32.
    int closing = 0;
    for (const tagRvlForms* f = s.cutProfile; f != nullptr; f = f->next)
        if (f->attr == kBiteClosing) ++closing;
    EXPECT_EQ(closing, 1);
}

// With a reach of 20 the first body point lies at x = -16.8204. A reach of 15 ends before that, so
// x stops at -15 while z stays at 100.
TEST(BiteOutline, OuterCutClampsTheFirstBodyPointToTheReach) {
    Built b;
    OuterCut(b.tool, 15);
    ASSERT_EQ(b.Build(), 0);
    EXPECT_DOUBLE_EQ(b.shape->toolCutEnd->next->end.x, -15);
    EXPECT_DOUBLE_EQ(b.shape->toolCutEnd->next->end.z, 100);
}

TEST(BiteOutline, LeftHandMirrorsTheReferencePoint) {
    Built b;
    OuterCut(b.tool);
    b.tool.hand = 0;
    ASSERT_EQ(b.Build(), 0);
    EXPECT_NEAR(b.shape->mountX, -20, 1e-12);
    EXPECT_NEAR(b.shape->mountZ, -94, 1e-12);
    Built right;
    OuterCut(right.tool);
    ASSERT_EQ(right.Build(), 0);
    // Every point of the left-hand outline is a right-hand point with z negated.
    for (const qxpos& p : Ends(b.shape->toolOutline)) {
        // The match ignores the position in the list, so the test does not depend on the direction
        // in which the mirrored outline is walked.
        bool found = false;
        for (const qxpos& q : Ends(right.shape->toolOutline))
            found = found || (std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.z + q.z) < 1e-9);
        EXPECT_TRUE(found) << p.x << " " << p.z;
    }
}

TEST(BiteOutline, NegativeSettingMirrorsAndTurns) {
    Built b;
    OuterCut(b.tool);
    b.tool.setangle = -400;
    ASSERT_EQ(b.Build(), 0);
    // The expected sine is positive although setangle is negative: the sign selects the mirroring
    // and does not enter the turn.
    EXPECT_NEAR(b.shape->sinSetting, std::sin(40 * 3.14159265358979323846 / 180), 1e-12);
    double magnitude = 0;
    int32_t reversed = 0;
    // A positive setting comes back unchanged, with the reversed flag at 0.
    qxlGetBiteSetting(400, &magnitude, &reversed);
    EXPECT_EQ(magnitude, 400);
    EXPECT_EQ(reversed, 0);
}

TEST(BiteOutline, ReversedSettingMirrorsTheFacetsInY) {
    Built plain, reversed;
    OuterCut(plain.tool);
    OuterCut(reversed.tool);
    reversed.tool.setangle = -360;
    ASSERT_EQ(plain.Build(), 0);
    ASSERT_EQ(reversed.Build(), 0);
    // The insert plate is 6 thick and hangs below y = 0; a negative setting puts the same plate
    // above y = 0.
    EXPECT_NEAR(plain.shape->insertFacets->min.y, -6, 1e-9);
    EXPECT_NEAR(plain.shape->insertFacets->max.y, 0, 1e-9);
    EXPECT_NEAR(reversed.shape->insertFacets->min.y, 0, 1e-9);
    EXPECT_NEAR(reversed.shape->insertFacets->max.y, 6, 1e-9);
    const auto tris = Triangles(reversed.shape->insertFacets);
    EXPECT_TRUE(IsClosed(tris));
    // Volume is signed. Mirroring in y alone would turn the triangles inside out and give
    // -966.882, so the positive value also shows that their winding was reversed.
    EXPECT_NEAR(Volume(tris), 966.882, 1e-3);
}

TEST(BiteOutline, PlacedViewFollowsTheInsetOutline) {
    Built b;
    OuterCut(b.tool);
    ASSERT_EQ(b.Build(), 0);
    bool corner = false, nose = false;
    // The body corner (-20, 100) moves inward by 0.05 along its diagonal, 0.05 / sqrt(2) = 0.0354
    // in x and in z, which gives (-19.9646, 99.9646). The nose check needs the nose arc to be the
    // second outline element and expects the distance 0.8 - 0.05 = 0.75 from its centre. One
    // matching point in the view is enough for either flag.
    for (const tagBiteViews* v = b.shape->placedToolView; v != nullptr; v = v->next) {
        corner = corner || (std::fabs(v->point.x + 19.9646) < 1e-4 && std::fabs(v->point.z - 99.9646) < 1e-4);
        // The nose arc's end moved 0.05 toward its centre.
        nose = nose || std::fabs(std::hypot(v->point.x - b.shape->toolOutline->next->centre.x,
                                            v->point.z - b.shape->toolOutline->next->centre.z) -
                                 0.75) < 1e-9;
    }
    EXPECT_TRUE(corner);
    EXPECT_TRUE(nose);
}

TEST(BiteOutline, CentreHandInsertsAndTheirWidth) {
    Built groove;
    MakeBite(groove.tool, 80003, 'T', 2, {40, 15, 20, 25}, {9.525, 0.4});
    ASSERT_EQ(groove.Build(), 0);
    // The centre-hand groove takes the triangle's side as its holder width.
    EXPECT_NEAR(groove.shape->shankWidth, 16.4978, 1e-4);
    Built square;
    MakeBite(square.tool, 80000, 'S', 2, {80, 20, 25, 100, 12, 30}, {12.7, 0.8});
    // The return code is left unchecked on purpose of scope: only the turned insert outline
    // matters here.
    square.Build();
    // Turned by -45 whatever the insert angle: the tangent point (0, -0.8) lands on the diagonal.
    EXPECT_NEAR(square.shape->insertOutline->end.x, 0.8 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(square.shape->insertOutline->end.z, -0.8 * std::sqrt(0.5), 1e-12);
}

TEST(BiteOutline, TipDirectionMovesEveryPoint) {
    Built plain, moved;
    OuterCut(plain.tool);
    OuterCut(moved.tool);
    moved.tool.bitedigit = 3;
    ASSERT_EQ(plain.Build(), 0);
    ASSERT_EQ(moved.Build(), 0);
    const auto a = Ends(plain.shape->toolOutline), c = Ends(moved.shape->toolOutline);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(a.size(), c.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The shift equals the nose radius 0.8 of the insert, the same in x and z for this tip
        // direction.
        EXPECT_NEAR(c[i].x - a[i].x, 0.8, 1e-12);
        EXPECT_NEAR(c[i].z - a[i].z, 0.8, 1e-12);
    }
}

// The true plate has the area 12.7 * 12.7 less the (1 - pi / 4) * 0.8 * 0.8 = 0.137 that the nose
// rounds off, 161.153 in all, and times the thickness 6 that is 966.916. The chords of the meshed
// nose lie inside the arc, which costs another 0.034.
TEST(BiteOutline, InsertPlateIsClosedWithItsVolume) {
    Built b;
    OuterCut(b.tool);
    ASSERT_EQ(b.Build(), 0);
    const auto tris = Triangles(b.shape->insertFacets);
    EXPECT_TRUE(IsClosed(tris));
    // Six 15-degree chords on the nose: 966.882 against the true plate's 966.916.
    EXPECT_NEAR(std::fabs(Volume(tris)), 966.882, 1e-3);
    EXPECT_GT(Volume(tris), 0);
    const auto holder = Triangles(b.shape->holderFacets);
    EXPECT_TRUE(IsClosed(holder));
    EXPECT_GT(Volume(holder), 0);
    EXPECT_EQ(b.shape->allFacets->triCount,
              b.shape->insertFacets->triCount + b.shape->holderFacets->triCount);
}

TEST(BiteOutline, ProfilingTypesReadTheMissingInsertAngleAsZero) {
    Built b;
    MakeBite(b.tool, 80001, 'S', 1, {20, 25, 100, 12, 30}, {12.7, 0.8});
    b.Build();
    // Turned by -90, not -91: the nose tangent point (0, -0.8) lands on (0.8, 0), not (0.7999, 0.014).
    EXPECT_NEAR(b.shape->insertOutline->end.x, 0.8, 1e-12);
    EXPECT_NEAR(b.shape->insertOutline->end.z, 0, 1e-12);
}

// An insert angle of 80 leaves a turn of 90 - 80 = 10 degrees, so the tangent point (0, -0.8) goes
// to (0.8 * sin(10), -0.8 * cos(10)) = (0.139, -0.788).
TEST(BiteOutline, InsertRotationOfTheSquareExample) {
    Built b;
    OuterCut(b.tool);
    ASSERT_EQ(b.Build(), 0);
    EXPECT_NEAR(b.shape->insertOutline->end.x, 0.139, 1e-3);
    EXPECT_NEAR(b.shape->insertOutline->end.z, -0.788, 1e-3);
}

// Each insert letter sets its trailing angle, size and radius slots and half width (insert angle 80).
TEST(BiteOutline, InsertSlotsPerLetter) {
    struct Case {
        uint32_t letter;
        std::vector<double> h;
        double trail, size, radius, halfWidth;
        // False for the letters whose size slot dims[1] is not compared.
        bool sizeSet;
    };
    // The trailing angle is what remains of 180 after the insert angle 80 and the insert's own
    // corner: S 100 - 90 = 10, T 100 - 60 = 40, Q 100 - 55 = 45; L and R get 1. T and Q store half
    // of the given size, L half of its width 4, and R half of its diameter 8 as both radius and
    // half width.
    const Case cases[] = {
        {'S', {12.7, 0.8}, 10, 12.7, 0.8, 0, true},
        {'T', {10, 0.4}, 40, 5, 0.4, 0, true},
        {'Q', {55, 12.7, 0.8}, 45, 6.35, 0.8, 0, true},
        {'L', {4, 10, 0.4}, 1, 0, 0.4, 2, false},
        {'R', {8}, 1, 0, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.letter));
        Built b;
        MakeBite(b.tool, 80000, c.letter, 1, {80, 20, 25, 100, 12, 30}, {});
        // MakeBite takes initializer lists, so the insert values of a vector are written by hand
        // into the cells from 48 on; count2 must follow, as MakeBite has left it at 0 for the
        // empty list.
        for (size_t i = 0; i < c.h.size(); ++i)
            b.tool.cells[48 + i].value = c.h[i];
        b.tool.count2 = static_cast<int>(c.h.size());
        ASSERT_EQ(b.Build(), 0);
        EXPECT_NEAR(b.shape->trailAngle, c.trail, 1e-12);
        if (c.sizeSet) {
            EXPECT_NEAR(b.shape->dims[1], c.size, 1e-12);
        }
        EXPECT_NEAR(b.shape->dims[2], c.radius, 1e-12);
        EXPECT_NEAR(b.shape->halfWidth, c.halfWidth, 1e-12);
        EXPECT_NE(b.shape->insertCutEnd, nullptr);
        EXPECT_NE(b.shape->insertLast, nullptr);
    }
}

// A radius of 2 on a blade 4 wide would leave no straight edge between its two corner arcs. The
// radius is cut to 1.999, while the half width keeps its value of 2.
TEST(BiteOutline, BladeOfHalfWidthRadiusIsReduced) {
    Built b;
    MakeBite(b.tool, 80000, 'L', 1, {80, 20, 25, 100, 12, 30}, {4, 10, 2});
    b.Build();
    EXPECT_DOUBLE_EQ(b.shape->dims[2], 1.999);
    EXPECT_DOUBLE_EQ(b.shape->halfWidth, 2);
}

// The codes tell the causes apart: -1121 for an insert letter this turning type cannot use, -1122
// for an unknown tool type, -1100 for a null shape, which also leaves the tool without a bite
// shape. Letter 0 is no error for the drills and the user bite, which have no insert letter.
TEST(BiteOutline, MissingOrUnknownInsertIsRefused) {
    for (uint32_t letter : {uint32_t('U'), uint32_t(0), uint32_t('X')}) {
        Built b;
        OuterCut(b.tool);
        b.tool.letter2 = letter;
        EXPECT_EQ(b.Build(), -1121) << letter;
    }
    Built unknown;
    OuterCut(unknown.tool);
    unknown.tool.bitetype = 80111;
    EXPECT_EQ(unknown.Build(), -1122);
    tagToolList empty;
    EXPECT_EQ(qxlBuildBiteShape(nullptr, 0, 0, &empty), -1100);
    EXPECT_EQ(empty.biteshape, nullptr);
}

TEST(BiteOutline, CentreHandGrooveWithoutAxialSeparationIsRefused) {
    Built b;
    MakeBite(b.tool, 80003, 'L', 2, {40, 15, 20, 25}, {4, 10, 0.4});
    EXPECT_EQ(b.Build(), -1125);
    // The same holder cells build with a triangle insert, so the blade insert is what brings the
    // refusal above.
    Built t;
    MakeBite(t.tool, 80003, 'T', 2, {40, 15, 20, 25}, {6.35, 0.4});
    EXPECT_EQ(t.Build(), 0);
}

TEST(BiteOutline, CrossingOutlineCountsEveryCrossingTwice) {
    Built b;
    MakeBite(b.tool, 80011, 0, 1, {}, {});
    // The items read as x, z pairs: (0, 0), (-10, 4), (-10, 0), (0, 4). The first and third
    // segments cross at (-5, 2), a single crossing that is counted once from each segment.
    const udefps items[] = {{0, 0}, {0, 0}, {0, -10}, {0, 4}, {0, -10}, {0, 0}, {0, 0}, {0, 4}};
    qxlPackUdefPrm(&b.tool, items, 8);
    EXPECT_EQ(b.Build(), -1126);
    EXPECT_EQ(b.shape->crossCount, 2);
}

TEST(BiteOutline, UserBiteExample) {
    Built b;
    MakeBite(b.tool, 80011, 0, 1, {}, {});
    // A letter item belongs to the point before it. The points are (0, 0), (0, 3), (-1, 4) reached
    // by an arc of radius 1, (-10, 4) carrying the height 30, (-10, -2) and (0, -2). The holder
    // width is therefore 4 - (-2) = 6 and its length 0 - (-10) = 10.
    const udefps items[] = {{0, 0},   {0, 0}, {0, 0},    {0, 3},   {0, -1}, {0, 4}, {'R', 1},
                            {0, -10}, {0, 4}, {'H', 30}, {0, -10}, {0, -2}, {0, 0}, {0, -2}};
    qxlPackUdefPrm(&b.tool, items, 14);
    ASSERT_EQ(b.Build(), 0);
    EXPECT_DOUBLE_EQ(b.tool.holderwidth, 6);
    EXPECT_DOUBLE_EQ(b.tool.holderlength, 10);
    const tagBiteShape& s = *b.shape;
    EXPECT_DOUBLE_EQ(s.height, 30);
    ASSERT_NE(s.toolCutEnd, nullptr);
    EXPECT_DOUBLE_EQ(s.toolCutEnd->end.x, -10);
    EXPECT_DOUBLE_EQ(s.toolCutEnd->end.z, 4);
    EXPECT_EQ(s.toolCloseStart->next, nullptr);
    EXPECT_DOUBLE_EQ(s.toolCloseStart->end.z, -2);
}

TEST(BiteOutline, UserBiteDrillForm) {
    Built b;
    MakeBite(b.tool, 80011, 0, 1, {}, {});
    // Half an outline, (0, 0), (-3, 5), (-40, 5), followed by L with 60. The value 10 expected in
    // dims[14] is twice the largest z of 5.
    const udefps items[] = {{0, 0}, {0, 0}, {0, -3}, {0, 5}, {0, -40}, {0, 5}, {'L', 60}};
    qxlPackUdefPrm(&b.tool, items, 7);
    ASSERT_EQ(b.Build(), 0);
    const tagBiteShape& s = *b.shape;
    EXPECT_EQ(s.biteClass, 2);
    EXPECT_DOUBLE_EQ(s.tipLength, 40);
    EXPECT_DOUBLE_EQ(s.dims[15], 40);  // flute length: first x minus the last x
    EXPECT_DOUBLE_EQ(s.dims[13], 100); // L plus the flutes
    EXPECT_DOUBLE_EQ(s.dims[14], 10);
    // The outline is completed by its mirror image: every upper point has a lower twin.
    int upper = 0, lower = 0;
    for (const tagBiteForms* e = s.toolOutline; e != nullptr; e = e->next) {
        // Points on the axis have z = 0 and count for neither side, so only the mirrored pairs
        // enter the comparison.
        upper += e->end.z > 0;
        lower += e->end.z < 0;
    }
    EXPECT_EQ(upper, lower);
    EXPECT_GT(s.insertFacets->triCount, 0);
    EXPECT_GT(s.holderFacets->triCount, 0);
}

TEST(BiteOutline, UserBiteWithTooFewItemsOrAnImpossibleArc) {
    Built few;
    MakeBite(few.tool, 80011, 0, 1, {}, {});
    const udefps three[] = {{0, 0}, {0, 1}, {0, 2}};
    qxlPackUdefPrm(&few.tool, three, 3);
    EXPECT_EQ(few.Build(), -1);
    // An arc can span at most its diameter, 2 * 1 = 2 here, while the points (0, 0) and (-10, 0)
    // lie 10 apart.
    Built arc;
    MakeBite(arc.tool, 80011, 0, 1, {}, {});
    // A radius of 1 cannot join points 10 apart.
    const udefps bad[] = {{0, 0}, {0, 0}, {0, -10}, {0, 0}, {'R', 1}, {0, -10}, {0, 5}, {0, 0}, {0, 5}};
    qxlPackUdefPrm(&arc.tool, bad, 9);
    EXPECT_EQ(arc.Build(), -1);
}

TEST(BiteOutline, NonFiniteParametersGiveACode) {
    Built b;
    OuterCut(b.tool);
    b.tool.cells[3].value = std::nan("");
    const long rc = b.Build();
    EXPECT_LT(rc, 0);
    // Runs only if the build returned 0 in spite of the NaN; the end points must then at least be
    // finite in x.
    for (const tagBiteForms* e = b.shape->toolOutline; rc == 0 && e != nullptr; e = e->next)
        EXPECT_TRUE(std::isfinite(e->end.x));
}

TEST(BiteOutline, RebuildDoesNotAppend) {
    Built b;
    OuterCut(b.tool);
    ASSERT_EQ(b.Build(), 0);
    const size_t first = Ends(b.shape->toolOutline).size();
    long views = 0;
    for (const tagBiteViews* v = b.shape->toolView; v != nullptr; v = v->next)
        ++views;
    // The same shape is passed again, so the outline and view lists have to be replaced; appending
    // would double both counts.
    ASSERT_EQ(qxlBuildBiteShape(b.shape, 0, 0, &b.tool), 0);
    EXPECT_EQ(Ends(b.shape->toolOutline).size(), first);
    long again = 0;
    for (const tagBiteViews* v = b.shape->toolView; v != nullptr; v = v->next)
        ++again;
    EXPECT_EQ(again, views);
}

TEST(BitePool, RecycledElementsComeBackCleared) {
    tagBiteForms* a = qxlGetBiteFormListHeap();
    tagBiteForms* c = qxlGetBiteFormListHeap();
    a->next = c;
    a->kind = 102;
    c->end = qxpos{1, 2, 3};
    // Frees the whole chain through next, so c must not be freed again. Either element may come
    // back from the pool: a carried a kind and a link, c an end point, and the checks below cover
    // the leftovers of both.
    qxlFreeBiteFormList(a);
    tagBiteForms* again = qxlGetBiteFormListHeap();
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(again->kind, 0);
    EXPECT_EQ(again->end.x, 0);
    qxlFreeBiteFormList(again);
    EXPECT_EQ(qxlDestroyBiteShape(nullptr), nullptr);
    qxlFreeBiteFormList(nullptr);
}

struct FacetCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int type;
    uint32_t letter;
    int hand;
    std::vector<double> p, h;
};

class BiteFacets : public ::testing::TestWithParam<FacetCase> {};

TEST_P(BiteFacets, BuildsClosedInsertAndHolder) {
    const FacetCase& c = GetParam();
    Built b;
    b.tool.kind = L'T';
    b.tool.type = b.tool.bitetype = c.type;
    b.tool.letter2 = c.letter;
    b.tool.hand = c.hand;
    for (size_t i = 0; i < c.p.size(); ++i)
        b.tool.cells[i].value = c.p[i];
    for (size_t i = 0; i < c.h.size(); ++i)
        b.tool.cells[48 + i].value = c.h[i];
    b.tool.count1 = static_cast<int>(c.p.size());
    b.tool.count2 = static_cast<int>(c.h.size());
    ASSERT_EQ(b.Build(), 0);
    const auto ins = Triangles(b.shape->insertFacets);
    EXPECT_TRUE(IsClosed(ins));
    EXPECT_GT(Volume(ins), 0);
    const auto hol = Triangles(b.shape->holderFacets);
    EXPECT_TRUE(IsClosed(hol));
    EXPECT_GT(Volume(hol), 0);
    // ASSERT ends the test at the first vertex that is not finite instead of reporting every
    // further one.
    for (const Tri& t : Triangles(b.shape->allFacets))
        for (const qxpos& v : t.v)
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

INSTANTIATE_TEST_SUITE_P(
    Types, BiteFacets,
    ::testing::Values(
        FacetCase{"OuterCutLeft", 80000, 'S', 0, {80, 20, 25, 100, 12, 30}, {12.7, 0.8}},
        FacetCase{"OuterCutRise", 80000, 'S', 1, {80, 20, 25, 100, 12, 30, 10, 4}, {12.7, 0.8}},
        FacetCase{"OuterGroove", 80002, 'L', 1, {40, 15, 20, 25}, {10, 4, 0.4}},
        FacetCase{"RoundInsert", 80001, 'R', 1, {20, 25, 100, 12, 30}, {10}},
        FacetCase{"InnerCut", 80004, 'T', 1, {93, 10, 6, 10, 1, 20, 150, 16, 16}, {6.35, 0.4}},
        FacetCase{"InnerProfile", 80005, 'Q', 1, {0, 16, -9, 6, 10, 1, 20, 150, 16, 16}, {55, 12.7, 0.8}},
        FacetCase{"LDrill", 80008, 0, 3, {120, 60, 10, 118}, {}},
        FacetCase{"InnerDrillShortFlutes", 80009, 0, 3, {120, 3, 10}, {}},
        FacetCase{"InnerDrill", 80009, 0, 3, {120, 60, 10}, {}},
        FacetCase{"LCDrill", 80010, 0, 1, {120, 60, 10, 118, 140, 20, 16, 90}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The point angle in cell 3 is limited to 0.2 to 179.8 degrees: 200 becomes 179.8 and 0 becomes
// 0.2. The limited value is stored in dims[16] before the outline is judged, so it can be read
// even from the refused needle.
TEST(BiteDrill, PointAngleIsKeptInsideItsRange) {
    Built flat;
    MakeBite(flat.tool, 80008, 0, 3, {120, 60, 10, 200}, {});
    ASSERT_EQ(flat.Build(), 0);
    EXPECT_DOUBLE_EQ(flat.shape->dims[16], 179.8);
    // A needle of 0.2 degrees reaches far past its own flutes: the outline folds back and is refused.
    Built needle;
    MakeBite(needle.tool, 80008, 0, 3, {120, 60, 10, 0}, {});
    EXPECT_LT(needle.Build(), 0);
    EXPECT_DOUBLE_EQ(needle.shape->dims[16], 0.2);
}

// A drill whose overall length ends at its flutes has no shank: the flutes alone, closed. A shorter
// overall length folds the outline back over the flutes; whatever the build says, no shank is made.
TEST(BiteDrill, NoShankWhereTheLengthEndsAtTheFlutes) {
    // The first two cells are the overall length and the flute length; 60 - 60 leaves nothing for
    // a shank.
    Built b;
    MakeBite(b.tool, 80008, 0, 3, {60, 60, 10, 118}, {});
    ASSERT_EQ(b.Build(), 0);
    EXPECT_TRUE(Triangles(b.shape->holderFacets).empty());
    const auto ins = Triangles(b.shape->insertFacets);
    EXPECT_TRUE(IsClosed(ins));
    EXPECT_GT(Volume(ins), 0);

    Built shorter;
    MakeBite(shorter.tool, 80008, 0, 3, {50, 60, 10, 118}, {});
    shorter.Build();
    EXPECT_TRUE(Triangles(shorter.shape->holderFacets).empty());
}

// The square's corners are visited as a (0, 0), b (1, 1), c (1, 0), d (0, 1), so a-b and c-d cross
// at (0.5, 0.5). The expected 2 is that one crossing alone: neighbours that merely share an end
// point do not count.
TEST(BiteCrossCheck, CountsEachCrossingOfTwoSegmentsTwice) {
    tagRvlForms* list = nullptr;
    tagRvlAux aux{};
    const qxpos a{0, 0, 0}, b{1, 0, 1}, c{1, 0, 0}, d{0, 0, 1};
    slPutRvlForm(&list, RVL_LINE, d, a, a, 0, 0, aux, 1);
    slPutRvlForm(&list, RVL_LINE, a, b, a, 0, 0, aux, 1);
    slPutRvlForm(&list, RVL_LINE, b, c, a, 0, 0, aux, 1);
    slPutRvlForm(&list, RVL_LINE, c, d, a, 0, 0, aux, 1);
    EXPECT_EQ(qxlBiteCrossCheck(list), 2);
    slFreeRvlForm(list);
}

// A division of 24 gives steps of 360 / 24 = 15 degrees, so the quarter arc takes 90 / 15 = 6
// points. It starts at 180 degrees from +z, and its first step ends at 165. Mode 1 yields one
// point more.
TEST(BiteViews, ArcDivisionModes) {
    std::vector<qxpos> pts = LineAndQuarterArcPoints();
    // The line's end, then six 15-degree steps of the quarter arc.
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_NEAR(pts[1].x, std::sin(165 * 3.14159265358979323846 / 180), 1e-12);
    qxlSetBiteArcDiv(1);
    pts = LineAndQuarterArcPoints();
    // The mode outlives the call, so it is put back before the ASSERT, which would leave the test
    // on failure with mode 1 still set for later tests.
    qxlSetBiteArcDiv(0);
    ASSERT_EQ(pts.size(), 8u);
    EXPECT_DOUBLE_EQ(pts.back().x, 1);
}

} // namespace
