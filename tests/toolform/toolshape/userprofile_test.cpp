// User-defined tools: profile-line rings, the edge ring, pieces and the full ring table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolcheck.h"

using namespace toolcheck;

namespace {

tagToolList UserTool(const std::vector<udefps>& items, double E) {
    tagToolList tool = MakeTool(kToolUserDef, 0, 0, E);
    tool.shankdia = 1;
    qxlPackUdefPrm(&tool, items.data(), static_cast<long>(items.size()));
    tool.edgelength = E;
    tool.length = 100; // any non-zero length; the rings set the height
    return tool;
}

std::vector<udefps> ProfilePoints(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<udefps> out;
    for (auto [x, z] : pts) {
        out.push_back(udefps{0, static_cast<float>(x)});
        out.push_back(udefps{0, static_cast<float>(z)});
    }
    return out;
}

TEST(UserProfile, InwardStepSplitsIntoTwoPieces) {
    tagToolList tool = UserTool(ProfilePoints({{5, 0}, {5, 10}, {3, 10}, {3, 30}}), 30);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    EXPECT_EQ(s.ringcount, 5);
    EXPECT_EQ(s.edgeend, 4);
    EXPECT_EQ(s.undercut, 1);
    int pieces = 0;
    for (const tagToolShape* p = s.edgepieces; p != nullptr; p = p->nextpiece)
        ++pieces;
    EXPECT_EQ(pieces, 2);
    ASSERT_NE(s.edgepieces, nullptr);
    EXPECT_DOUBLE_EQ(s.edgepieces->ringz[s.edgepieces->ringcount - 1], 10);
    const tagToolShape* second = s.edgepieces->nextpiece;
    EXPECT_DOUBLE_EQ(second->ringz[0], 10);
    EXPECT_DOUBLE_EQ(second->ringxy[1][0], 3);
    const auto tris = Triangles(s.toolfacet);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_NEAR(Volume(tris), RingVolume(s, 0, s.toolend), 1e-9);
}

// The undercut flag tells the cut checks that the outline narrows upwards. A dovetail cutter narrows
// over its whole flank up to its last profile point; a flat top closed to the axis is the top face, not
// an undercut.
TEST(UserProfile, UndercutFlagOfTheOutline) {
    struct Case {
        const char* name;
        std::vector<udefps> items;
        int16_t undercut;
    };
    const Case cases[] = {
        {"dovetail", ProfilePoints({{10, 0}, {4, 15}}), 1},
        {"cone narrowing to a point on top", ProfilePoints({{5, 0}, {5, 20}, {0, 25}}), 1},
        {"inward step", ProfilePoints({{5, 0}, {5, 10}, {3, 10}, {3, 30}}), 1},
        {"cylinder closed flat to the axis", ProfilePoints({{5, 0}, {5, 20}, {0, 20}}), 0},
        {"cylinder", ProfilePoints({{5, 0}, {5, 20}}), 0},
        {"widening cone", ProfilePoints({{3, 0}, {8, 20}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cutting length lies above the profiles: no ring is inserted where a line crosses it.
        tagToolList tool = UserTool(c.items, 100);
        ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
        EXPECT_EQ(tool.shape->undercut, c.undercut);
    }
}

TEST(UserProfile, SimplifiedBuildDropsPointsInsideTheWidestRadius) {
    tagToolList exact = UserTool(ProfilePoints({{5, 0}, {5, 10}, {3, 10}, {3, 30}}), 30);
    tagToolList simple = UserTool(ProfilePoints({{5, 0}, {5, 10}, {3, 10}, {3, 30}}), 30);
    ASSERT_EQ(qxlBuildToolShape(&exact, nullptr, 1, 0, 36), 0);
    ASSERT_EQ(qxlBuildToolShape(&simple, nullptr, 0, 0, 36), 0);
    EXPECT_EQ(exact.shape->ringcount, 5);
    EXPECT_EQ(simple.shape->ringcount, 3);
    for (int i = 1; i < simple.shape->ringcount; ++i)
        EXPECT_GE(simple.shape->ringxy[i][0], simple.shape->ringxy[i - 1][0]);
    EXPECT_EQ(simple.shape->undercut, 0);
}

TEST(UserProfile, StraightRunStaysOnePiece) {
    tagToolList tool = UserTool(ProfilePoints({{5, 0}, {5, 10}, {5, 30}}), 30);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    int pieces = 0;
    for (const tagToolShape* p = tool.shape->edgepieces; p != nullptr; p = p->nextpiece)
        ++pieces;
    EXPECT_EQ(pieces, 1);
}

TEST(UserProfile, LineThroughTheEdgeHeightGetsARingThere) {
    tagToolList tool = UserTool(ProfilePoints({{4, 0}, {6, 20}, {6, 40}}), 10);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    ASSERT_EQ(s.ringz[s.edgeend], 10);
    EXPECT_NEAR(s.ringxy[s.edgeend][0], 5, 1e-9);
    EXPECT_EQ(s.ringcount, 5);
}

// A hollow (clockwise) corner that ends level at the tool's widest radius, then the straight side: the
// arc's rings run from its start point to its end point and no further, so the side stays outside the
// arc and a simplified build keeps it.
TEST(UserProfile, ArcRingsEndOnTheArcsEndPoint) {
    std::vector<udefps> items = ProfilePoints({{0, 0}, {5, 5}});
    items.push_back(udefps{82, -5});
    auto rest = ProfilePoints({{5, 40}});
    items.insert(items.end(), rest.begin(), rest.end());
    for (long exact : {1L, 0L}) {
        SCOPED_TRACE(exact);
        tagToolList tool = UserTool(items, 40);
        ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, exact, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        // Axis, five arc rings, the top of the side.
        ASSERT_EQ(s.ringcount, 7);
        EXPECT_NEAR(s.ringxy[1][0], 5 - 5 * std::cos(18 * 3.14159265358979323846 / 180), 1e-12);
        EXPECT_NEAR(s.ringz[1], 5 * std::sin(18 * 3.14159265358979323846 / 180), 1e-12);
        EXPECT_NEAR(s.ringxy[5][0], 5, 1e-12);
        EXPECT_NEAR(s.ringz[5], 5, 1e-12);
        EXPECT_NEAR(s.ringz[6], 40, 1e-12);
        const auto tris = Triangles(s.toolfacet);
        EXPECT_TRUE(IsClosed(tris));
        EXPECT_EQ(Inward(tris), 0);
    }
}

// A profile that starts with an origin pair (with or without a radius item) is read without it, and
// nothing of it is read twice: the unpacked items end where the profile ends.
TEST(UserProfile, LeadingOriginPairAddsNoPoints) {
    for (bool radius : {false, true}) {
        SCOPED_TRACE(radius);
        std::vector<udefps> items = ProfilePoints({{0, 0}});
        if (radius) items.push_back(udefps{82, 1});
        auto rest = ProfilePoints({{3, 0}, {3, 10}, {5, 20}});
        items.insert(items.end(), rest.begin(), rest.end());
        tagToolList tool = UserTool(items, 10);
        ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        // Axis, (3, 0), (3, 10), (5, 20).
        ASSERT_EQ(s.ringcount, 4);
        EXPECT_EQ(s.toolend, 3);
        EXPECT_DOUBLE_EQ(s.ringxy[3][0], 5);
        EXPECT_DOUBLE_EQ(s.ringz[3], 20);
        // The top ring's upper normal continues its side: no element follows it.
        EXPECT_NEAR(s.upnrmz[3], s.downnrmz[3], 1e-12);
        EXPECT_EQ(Inward(Triangles(s.toolfacet)), 0);
    }
}

TEST(UserProfile, ArcCornerIsDividedAndClosed) {
    std::vector<udefps> items = ProfilePoints({{3, 0}, {5, 2}});
    items.push_back(udefps{82, 2});
    auto rest = ProfilePoints({{5, 30}});
    items.insert(items.end(), rest.begin(), rest.end());
    tagToolList tool = UserTool(items, 30);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    // Axis, (3,0), five arc rings, the top point.
    EXPECT_EQ(s.ringcount, 8);
    for (int i = 2; i <= 6; ++i)
        EXPECT_NEAR(std::hypot(s.ringxy[i][0] - 3, s.ringz[i] - 2), 2, 1e-9) << i;
    const auto tris = Triangles(s.toolfacet);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_EQ(Inward(tris), 0);
}

TEST(UserProfile, MoreThan89RingsIsRefusedButStaysClosed) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 47; ++i)
        pts.push_back({5 + (i % 2), 2.0 * i + 1});
    std::vector<udefps> items;
    for (auto [x, z] : pts) {
        items.push_back(udefps{0, static_cast<float>(x)});
        items.push_back(udefps{0, static_cast<float>(z)});
        items.push_back(udefps{82, 0.75f});
    }
    items.resize(96);
    tagToolList tool = UserTool(items, 100);
    EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), -1001);
    const tagToolShape& s = *tool.shape;
    EXPECT_LE(s.ringcount, 89);
    EXPECT_GT(s.ringcount, 80);
    const auto tris = Triangles(s.toolfacet);
    EXPECT_TRUE(IsClosed(tris));
    for (int i = 1; i < s.ringcount; ++i)
        EXPECT_TRUE(std::isfinite(s.ringz[i]));
}

// A user outline read from a tool file may run clockwise: down from the top, or up the axis first. Its
// rings must stack up from the tip as for the same outline given counter-clockwise, not from the top
// down (a solid turned inside out).
TEST(UserProfile, ClockwiseOutlineBuildsTheSameRings) {
    auto items = [](std::initializer_list<std::vector<double>> pts) {
        std::vector<udefps> out;
        for (const auto& p : pts) {
            out.push_back(udefps{0, static_cast<float>(p[0])});
            out.push_back(udefps{0, static_cast<float>(p[1])});
            if (p.size() > 2) out.push_back(udefps{82, static_cast<float>(p[2])});
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<udefps> cw, ccw;
        double E;
    } cases[] = {
        {"closed outline from the origin up the axis", items({{0, 0}, {0, 20}, {5, 20}, {5, 0}}),
         items({{0, 0}, {5, 0}, {5, 20}, {0, 20}}), 20},
        {"stepped outline from the top down", items({{0, 30}, {5, 30}, {5, 10}, {8, 10}, {8, 0}}),
         items({{8, 0}, {8, 10}, {5, 10}, {5, 30}, {0, 30}}), 10},
        {"rounded corner", items({{0, 0}, {0, 20}, {5, 20}, {5, 2}, {3, 0, -2}}),
         items({{0, 0}, {3, 0}, {5, 2, 2}, {5, 20}, {0, 20}}), 15},
        {"hollow corner", items({{0, 40}, {8, 40}, {8, 5}, {3, 0, 5}}),
         items({{3, 0}, {8, 5, -5}, {8, 40}, {0, 40}}), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList cw = UserTool(c.cw, c.E), ccw = UserTool(c.ccw, c.E);
        ASSERT_EQ(qxlBuildToolShape(&ccw, nullptr, 1, 0, 36), 0);
        ASSERT_EQ(qxlBuildToolShape(&cw, nullptr, 1, 0, 36), 0);
        const tagToolShape &a = *ccw.shape, &b = *cw.shape;
        ASSERT_EQ(b.ringcount, a.ringcount);
        for (int i = 0; i < a.ringcount; ++i) {
            EXPECT_NEAR(b.ringxy[i][0], a.ringxy[i][0], 1e-6) << i;
            EXPECT_NEAR(b.ringz[i], a.ringz[i], 1e-6) << i;
            EXPECT_NEAR(b.upnrmz[i], a.upnrmz[i], 1e-6) << i;
            EXPECT_NEAR(b.downnrmz[i], a.downnrmz[i], 1e-6) << i;
        }
        EXPECT_EQ(b.edgeend, a.edgeend);
        EXPECT_EQ(b.undercut, a.undercut);
        const auto tris = Triangles(b.toolfacet);
        EXPECT_TRUE(IsClosed(tris));
        EXPECT_EQ(Inward(tris), 0);
        EXPECT_GT(Volume(tris), 0);
        EXPECT_NEAR(Volume(tris), Volume(Triangles(a.toolfacet)), 1e-6);
    }
}

TEST(UserProfile, EmptyProfileGivesOnlyRingZero) {
    tagToolList tool = UserTool({}, 10);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(tool.shape->ringcount, 1);
}

TEST(UserProfile, NonFiniteCellsAreSkipped) {
    std::vector<udefps> items = ProfilePoints({{5, 0}, {5, 20}});
    items.insert(items.begin() + 2, udefps{0, std::nanf("")});
    tagToolList tool = UserTool(items, 20);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    for (const Tri& t : Triangles(tool.shape->wholefacet))
        for (const qxpos& v : t.v)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
}

TEST(HolderPieces, StepHolderSplitsAtItsStep) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 2;
    tagHolderList h{};
    h.id = 2;
    h.type = kHolderStep;
    h.paramCount = 4;
    h.params[0] = 40;
    h.params[1] = 30;
    h.params[2] = 20;
    h.params[3] = 20;
    ASSERT_EQ(qxlBuildToolShape(&tool, &h, 1, 0, 36), 0);
    int pieces = 0;
    for (const tagToolShape* p = tool.shape->holderpieces; p != nullptr; p = p->nextpiece) {
        ++pieces;
        EXPECT_EQ(p->toolend, 0);
    }
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(tool.shape->holderundercut, 1);
    EXPECT_TRUE(IsClosed(Triangles(tool.shape->holderfacet)));
}

TEST(HolderArcs, DivisionModes) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 3;
    tagHolderList h{};
    h.id = 3;
    h.type = kHolderUser;
    h.paramCount = 4;
    h.params[0] = 10;
    h.params[1] = 0;
    h.params[2] = 20;
    h.params[3] = 10;
    h.radii[1] = 10; // a quarter arc
    ASSERT_EQ(qxlBuildToolShape(&tool, &h, 1, 0, 36), 0);
    const int defaultRings = tool.shape->ringcount;
    qxlSetDivideToolHolderArc(1);
    ASSERT_EQ(qxlBuildToolShape(&tool, &h, 1, 0, 36), 0);
    qxlSetDivideToolHolderArc(0);
    EXPECT_EQ(defaultRings, 4 + 1 + 5);
    EXPECT_EQ(tool.shape->ringcount, 4 + 1 + 9);
}

// Every ring table of every piece, whole (rings past a piece's last included).
std::vector<double> PieceTables(const tagToolShape& s) {
    std::vector<double> out;
    for (const tagToolShape* chain : {s.edgepieces, s.shankpieces, s.widepieces, s.holderpieces}) {
        for (const tagToolShape* p = chain; p != nullptr; p = p->nextpiece) {
            out.push_back(p->ringcount);
            for (const auto* table : {&p->ringxy, &p->upnrmxy, &p->downnrmxy})
                out.insert(out.end(), &(*table)[0][0], &(*table)[0][0] + kToolRingMax * 72);
            out.insert(out.end(), p->ringz, p->ringz + kToolRingMax);
        }
    }
    return out;
}

// Pieces freed by one build are storage for the next: a rebuild after another tool's pieces were made
// and freed gives the same pieces, with nothing of the other tool's rings past their last ring.
TEST(UserProfile, PiecesOfARebuildCarryNothingOfEarlierPieces) {
    const auto stepped = ProfilePoints({{5, 0}, {5, 10}, {3, 10}, {3, 30}});
    tagToolList first = UserTool(stepped, 30);
    ASSERT_EQ(qxlBuildToolShape(&first, nullptr, 1, 0, 36), 0);
    const std::vector<double> before = PieceTables(*first.shape);
    ASSERT_GT(before.size(), 1u);
    for (double v : std::vector<double>(before.begin() + 1, before.end()))
        ASSERT_TRUE(std::isfinite(v));

    // Many pieces of many rings, then freed.
    std::vector<udefps> items;
    for (int i = 0; i < 20; ++i) {
        const auto step = ProfilePoints({{6.0 - 0.2 * i, 2.0 * i}, {6.0 - 0.2 * i, 2.0 * i + 1}});
        items.insert(items.end(), step.begin(), step.end());
    }
    {
        tagToolList other = UserTool(items, 40);
        ASSERT_EQ(qxlBuildToolShape(&other, nullptr, 1, 0, 36), 0);
        ASSERT_NE(other.shape->edgepieces, nullptr);
        ASSERT_NE(other.shape->edgepieces->nextpiece, nullptr);
    } // the definition frees its shape with the pieces

    tagToolList again = UserTool(stepped, 30);
    ASSERT_EQ(qxlBuildToolShape(&again, nullptr, 1, 0, 36), 0);
    EXPECT_TRUE(PieceTables(*again.shape) == before);
}

} // namespace
