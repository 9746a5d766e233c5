// Solids of face mills and chamfer tools with a tip: tip and shank revolved from their profiles, the
// facet sets combined with the holder, the rings taken along the shank.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolcheck.h"
#include "toolform/toolshape/ToolShapeEx.h"

using namespace toolcheck;

namespace {

// Volume of the 36-gon revolution of a closed counter-clockwise profile of straight edges.
double ProfileVolume(const std::vector<udefparam>& p) {
    const double k = 18 * std::sin(10 * 3.14159265358979323846 / 180) / 3;
    double v = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const udefparam &a = p[i], &b = p[(i + 1) % p.size()];
        v += k * (b.z - a.z) * (a.x * a.x + a.x * b.x + b.x * b.x);
    }
    return v;
}

void ExpectSolid(const tagfacets* set, double volume) {
    ASSERT_NE(set, nullptr);
    const auto tris = Triangles(set);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_EQ(Inward(tris), 0);
    EXPECT_NEAR(Volume(tris), volume, 1e-9 * volume);
}

tagToolList Chamfer() {
    tagToolList t = MakeTool(kToolChamfer, 10, 50, 0);
    t.angle = 45, t.subvalue2 = 2, t.holderid = 1;
    return t;
}

} // namespace

TEST(ExtendedSolid, DefaultRingAndItsBox) {
    CQxlToolShapeEx ring;
    for (const auto& section : ring.component)
        EXPECT_EQ(section.size(), 5u); // four corners and the closing copy
    ExpectSolid(ring.GetFacet(), ProfileVolume(ring.profile));
    EXPECT_NEAR(ring.GetMax().x, 50, 1e-9);
    EXPECT_NEAR(ring.GetMin().z, 0, 1e-9);
    EXPECT_NEAR(ring.GetMax().z, 30, 1e-9);
}

// A chamfer tool with a tip: a cone ring from w/2 to D/2 over the edge length on a stepped shank.
// Its tip touches the shank at three points, so it is built from the profiles as defined.
TEST(ExtendedSolid, ChamferWithTipBuildsTipShankAndHolder) {
    tagToolList t = Chamfer();
    tagHolderList holder = MakeStdHolder(1, 40, 60);
    ASSERT_EQ(qxlBuildToolShape(&t, &holder, 1, 0, 36), 0);
    ASSERT_NE(t.edgeshape, nullptr);
    ASSERT_NE(t.shankshape, nullptr);
    EXPECT_TRUE(t.reshapedtip.empty());
    ExpectSolid(t.GetEdgeFacet(), ProfileVolume(ConvertUdefps(t.tipline)));
    ExpectSolid(t.GetShankFacet(), ProfileVolume(ConvertUdefps(t.shankline)));
    ExpectSolid(t.shape->holderfacet, RingVolume(*t.shape, t.shape->toolend, t.shape->ringcount - 1));
    // The combined sets: tool = tip + shank, whole = tool + holder, shank with holder.
    ASSERT_NE(t.facets, nullptr);
    EXPECT_EQ(t.GetToolFacet()->triCount, t.GetEdgeFacet()->triCount + t.GetShankFacet()->triCount);
    EXPECT_EQ(t.GetFacet()->triCount, t.GetToolFacet()->triCount + t.shape->holderfacet->triCount);
    EXPECT_EQ(t.GetShankHolderFacet()->triCount,
              t.GetShankFacet()->triCount + t.shape->holderfacet->triCount);
    // Rings along the shank up to its top; the holder stands on it.
    EXPECT_EQ(t.shape->edgeend, 0);
    EXPECT_NEAR(t.shape->ringz[t.shape->toolend], 50, 1e-9);
    EXPECT_NEAR(t.shape->ringz[t.shape->ringcount - 1], 110, 1e-4);
    const tagMinMax3 box = t.GetMinMax();
    EXPECT_NEAR(box.xmax, 5, 1e-9);
    EXPECT_NEAR(box.zmax, 50, 1e-9);
    // A rebuild replaces everything; deleting frees it (ASan checks both).
    ASSERT_EQ(qxlBuildToolShape(&t, &holder, 1, 0, 36), 0);
    tagToolList copy;
    copy.Copy(t);
    EXPECT_EQ(copy.edgeshape, nullptr);
    t.DeleteShape();
    EXPECT_EQ(t.edgeshape, nullptr);
    EXPECT_EQ(t.facets, nullptr);
}

// A face mill whose round insert is reshaped: the solid is the insert outside the shank notch, shown
// (and meshed for the tool) as the whole insert.
TEST(ExtendedSolid, FaceMillKeepsTheInsertAsDefinedForDisplay) {
    tagToolList t = MakeTool(kToolFaceMill, 0, 0, 0);
    t.tiptype = 1, t.tipparams = {10};
    t.shanktype = 5, t.shankparams = {40, 60};
    t.shankposz = 5, t.tipposx = 25;
    t.FacemillShankTypeToLine();
    t.FacemillTipTypeToLine();
    ASSERT_FALSE(t.reshapedtip.empty());
    ASSERT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36), 0);
    ASSERT_NE(t.edgeshape->defineshape, nullptr);
    EXPECT_EQ(t.GetEdgeFacet(), t.edgeshape->defineshape->facet);
    std::vector<udefparam> shown;
    t.edgeshape->Get(shown);
    EXPECT_EQ(shown.size(), 4u);
    // The insert is a torus of tube radius 5 about the circle of radius 20: its mesh lies inside it.
    const auto tris = Triangles(t.GetEdgeFacet());
    EXPECT_TRUE(IsClosed(tris));
    const double torus = 2 * 3.14159265358979323846 * 3.14159265358979323846 * 20 * 25;
    EXPECT_LT(Volume(tris), torus);
    EXPECT_GT(Volume(tris), 0.95 * torus);
    // The rings follow the notched shank: the notch corner at (15, 5) up to the top at 65.
    EXPECT_NEAR(t.shape->ringz[t.shape->toolend], 65, 1e-9);
    EXPECT_NEAR(t.GetMinMax().xmax, 25, 1e-6);
    EXPECT_NEAR(t.GetEdgeMinMax().zmin, 0, 1e-6);
}

// Profiles set directly (as a dialog does) with values no tool can have: a code, no facets.
TEST(ExtendedSolid, UnusableProfilesGetACode) {
    for (float bad : {std::nanf(""), 1e30f, -1e30f}) {
        SCOPED_TRACE(bad);
        tagToolList t = MakeTool(kToolFaceMill, 50, 65, 10);
        t.tiptype = 1, t.tipparams = {10};
        t.shanktype = 5, t.shankparams = {40, 60};
        t.shankposz = 5, t.tipposx = 25;
        t.FacemillShankTypeToLine();
        t.FacemillTipTypeToLine();
        t.tipline[1].value = bad;
        EXPECT_EQ(t.BuildShapeEx(), -1001);
        EXPECT_EQ(t.edgeshape, nullptr);
    }
}

// Face mills and chamfer tools with a tip are split into shank pieces where their outline steps: the cut
// checks test an arbor narrower than the body on its own. They have no cutting-part rings, so every shank
// piece is wider than the cutting part and is also a piece for plunging moves.
TEST(ExtendedSolid, ShankPiecesOfProfileDefinedTools) {
    struct Ring {
        double r, z;
    };
    auto faceMill = [](int shankType, std::vector<double> params) {
        tagToolList t = MakeTool(kToolFaceMill, 50, 65, 10);
        t.tiptype = 1, t.tipparams = {10};
        t.shanktype = shankType, t.shankparams = std::move(params);
        t.shankposz = 5, t.tipposx = 25;
        t.FacemillShankTypeToLine();
        t.FacemillTipTypeToLine();
        return t;
    };
    struct Case {
        const char* what;
        tagToolList tool;
        std::vector<std::vector<Ring>> pieces;
    } cases[] = {
        // The notch that holds the insert (radius 15 from 5 to 10), then the body.
        {"face mill", faceMill(5, {40, 60}), {{{0, 5}, {15, 5}, {15, 10}}, {{0, 10}, {20, 10}, {20, 65}}}},
        // Body of diameter 40 for 20, then an arbor of diameter 16 for 30, standing on the body's top.
        {"face mill with a narrower arbor",
         faceMill(6, {40, 20, 16, 30}),
         {{{0, 5}, {15, 5}, {15, 10}}, {{0, 10}, {20, 10}, {20, 25}}, {{0, 25}, {8, 25}, {8, 55}}}},
        {"chamfer tool with a tip", Chamfer(), {{{0, 0}, {1, 0}, {1, 4}}, {{0, 4}, {5, 4}, {5, 50}}}},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(c.tool.IsUserDefToolEx()) << c.what;
        ASSERT_EQ(qxlBuildToolShape(&c.tool, nullptr, 1, 0, 36), 0) << c.what;
        const tagToolShape& s = *c.tool.shape;
        EXPECT_EQ(s.edgepieces, nullptr) << c.what;
        const tagToolShape* piece = s.shankpieces;
        const tagToolShape* wide = s.widepieces;
        for (size_t i = 0; i < c.pieces.size(); ++i, piece = piece->nextpiece, wide = wide->nextpiece) {
            ASSERT_NE(piece, nullptr) << c.what << " piece " << i;
            ASSERT_NE(wide, nullptr) << c.what << " piece " << i;
            ASSERT_NE(wide, piece) << c.what; // each chain owns its copies
            const std::vector<Ring>& rings = c.pieces[i];
            ASSERT_EQ(piece->ringcount, static_cast<int>(rings.size())) << c.what << " piece " << i;
            EXPECT_EQ(piece->edgeend, piece->ringcount - 1) << c.what;
            EXPECT_EQ(wide->ringcount, piece->ringcount) << c.what;
            for (size_t j = 0; j < rings.size(); ++j) {
                EXPECT_NEAR(piece->ringxy[j][0], rings[j].r, 1e-9) << c.what << " piece " << i << " ring " << j;
                EXPECT_NEAR(piece->ringz[j], rings[j].z, 1e-9) << c.what << " piece " << i << " ring " << j;
                EXPECT_EQ(wide->ringz[j], piece->ringz[j]) << c.what;
            }
            // A piece above the foot stands on a floor: its first ring faces straight down.
            if (i > 0) {
                EXPECT_EQ(piece->downnrmz[1], -1) << c.what << " piece " << i;
            }
            const int top = piece->ringcount - 1;
            EXPECT_EQ(piece->upnrmz[top], piece->downnrmz[top]) << c.what << " piece " << i;
        }
        EXPECT_EQ(piece, nullptr) << c.what << ": more pieces than expected";
        EXPECT_EQ(wide, nullptr) << c.what << ": more plunging pieces than expected";
    }
}

// A tool file written by hand or by another program may hold its profiles clockwise; only the dialog
// checks and reverses them. The solids, the reshaping and the shank rings must come out as for the
// same profiles given counter-clockwise, not wound inside out.
TEST(ExtendedSolid, ClockwiseProfilesBuildTheSameTool) {
    auto faceMill = [](int tipType, std::vector<double> tip, double posz, int shankType,
                       std::vector<double> shank) {
        tagToolList t = MakeTool(kToolFaceMill, 50, 65, 10);
        t.tiptype = tipType, t.tipparams = std::move(tip);
        t.shanktype = shankType, t.shankparams = std::move(shank);
        t.shankposz = posz, t.tipposx = 25;
        t.FacemillShankTypeToLine();
        t.FacemillTipTypeToLine();
        return t;
    };
    struct Case {
        const char* what;
        tagToolList tool;
        bool reshaped;
    } cases[] = {
        {"round insert on a stepped shank", faceMill(1, {10}, 5, 6, {40, 20, 16, 30}), true},
        {"round insert on a cylinder", faceMill(1, {10}, 5, 5, {40, 60}), true},
        // Crosses the shank's bottom twice: built from the profiles as defined.
        {"triangle insert, not reshaped", faceMill(11, {10, 10}, 2, 6, {40, 20, 16, 30}), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagToolList& ccw = c.tool;
        tagToolList cw;
        cw.Copy(ccw);
        cw.ReverseOrderTipLine();
        cw.ReverseOrderShankLine();
        ASSERT_EQ(cw.CheckOrderUdefExTipLine(), -1);
        ASSERT_EQ(cw.CheckOrderUdefExShankLine(), -1);
        ASSERT_EQ(qxlBuildToolShape(&ccw, nullptr, 1, 0, 36), 0);
        ASSERT_EQ(qxlBuildToolShape(&cw, nullptr, 1, 0, 36), 0);
        EXPECT_EQ(ccw.reshapedtip.empty(), !c.reshaped);
        ASSERT_EQ(cw.reshapedtip.size(), ccw.reshapedtip.size());
        ASSERT_EQ(cw.reshapedshank.size(), ccw.reshapedshank.size());
        // The tool file keeps the profiles as they were written.
        EXPECT_EQ(cw.CheckOrderUdefExTipLine(), -1);

        for (auto [a, b] :
             {std::pair{ccw.edgeshape, cw.edgeshape}, std::pair{ccw.shankshape, cw.shankshape}}) {
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            // The solid that cuts and the one shown.
            for (auto [sa, sb] :
                 {std::pair<const CQxlToolShapeEx*, const CQxlToolShapeEx*>{a, b},
                  {a->defineshape ? a->defineshape : a, b->defineshape ? b->defineshape : b}}) {
                const auto ta = Triangles(sa->facet), tb = Triangles(sb->facet);
                EXPECT_TRUE(IsClosed(tb));
                EXPECT_EQ(Inward(tb), 0);
                EXPECT_GT(Volume(ta), 0);
                EXPECT_NEAR(Volume(tb), Volume(ta), 1e-9 * Volume(ta));
                ASSERT_EQ(sb->component[0].size(), sa->component[0].size());
                for (size_t i = 0; i < sa->component[0].size(); ++i) {
                    EXPECT_NEAR(sb->component[0][i].pos.x, sa->component[0][i].pos.x, 1e-5) << i;
                    EXPECT_NEAR(sb->component[0][i].pos.z, sa->component[0][i].pos.z, 1e-5) << i;
                }
            }
        }
        // The rings taken along the shank.
        ASSERT_EQ(cw.shape->ringcount, ccw.shape->ringcount);
        for (int i = 0; i < ccw.shape->ringcount; ++i) {
            EXPECT_NEAR(cw.shape->ringxy[i][0], ccw.shape->ringxy[i][0], 1e-4) << i;
            EXPECT_NEAR(cw.shape->ringz[i], ccw.shape->ringz[i], 1e-4) << i;
        }
        EXPECT_NEAR(Volume(Triangles(cw.shape->toolfacet)), Volume(Triangles(ccw.shape->toolfacet)), 1e-6);
    }
}

// A tip or shank without its profile: a tip type with no parametric form (the tool interface passes
// any number), a user shank type whose line was never drawn, or a line of one point. Such a solid would
// come out as the solid's default ring, a 100 wide stand-in cutting and boxing where no tool is; the
// build refuses it instead. A shank without profile keeps the tip solid, as other shank failures do.
TEST(ExtendedSolid, ProfileWithoutOutlineGetsACode) {
    auto faceMill = [](int tipType, int shankType) {
        tagToolList t = MakeTool(kToolFaceMill, 50, 65, 10);
        t.tiptype = tipType, t.tipparams = {10};
        t.shanktype = shankType, t.shankparams = {40, 60};
        t.shankposz = 5, t.tipposx = 25;
        t.FacemillShankTypeToLine();
        t.FacemillTipTypeToLine();
        return t;
    };
    struct Case {
        const char* what;
        tagToolList tool;
        bool tipKept;
    } cases[] = {
        {"tip type without a form", faceMill(2, 5), false},
        {"user shank type without its line", faceMill(1, 4), true},
        {"tip line of one point", faceMill(1, 5), false},
    };
    cases[2].tool.tipline = {{0, 20}, {0, 3}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagToolList& t = c.tool;
        ASSERT_TRUE(t.IsUserDefToolEx());
        EXPECT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36), -1001);
        EXPECT_EQ(t.shankshape, nullptr);
        EXPECT_EQ(t.edgeshape != nullptr, c.tipKept);
        if (t.edgeshape != nullptr) {
            EXPECT_NEAR(t.GetEdgeMinMax().xmax, 25, 1e-6);
        }
    }
}

// A profile whose points all lie on the tool axis revolves into no surface at all: its solid keeps no
// mesh and its box stays at the solid's initial (-100, -100, -100) to (100, 100, 100), which the tool
// reported as its extent. The build refuses it as a profile without outline.
TEST(ExtendedSolid, ProfileOnTheAxisGetsACode) {
    auto faceMill = [] {
        tagToolList t = MakeTool(kToolFaceMill, 50, 65, 10);
        t.tiptype = 1, t.tipparams = {10};
        t.shanktype = 5, t.shankparams = {40, 60};
        t.shankposz = 5, t.tipposx = 25;
        t.FacemillShankTypeToLine();
        t.FacemillTipTypeToLine();
        return t;
    };
    const std::vector<udefps> onAxis = {{0, 0}, {0, 0}, {0, 0}, {0, 10}};
    struct Case {
        const char* what;
        bool tip;
        bool tipKept;
    } cases[] = {{"tip on the axis", true, false}, {"shank on the axis", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagToolList t = faceMill();
        (c.tip ? t.tipline : t.shankline) = onAxis;
        EXPECT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36), -1001);
        EXPECT_EQ(t.shankshape, nullptr);
        EXPECT_EQ(t.edgeshape != nullptr, c.tipKept);
        const tagMinMax3 box = t.GetMinMax();
        EXPECT_LT(box.xmax, 30);
        EXPECT_GT(box.zmin, -1);
    }
}

// A face mill that cannot be reshaped takes its rings from the shank line as written. A tool file may
// start that line at any corner: the rings must not depend on where it starts, as they do not for a
// reshaped or a clockwise line.
TEST(ExtendedSolid, ShankRingsDoNotDependOnTheLinesFirstPoint) {
    auto faceMill = [] {
        // A triangle tip crossing the shank's bottom twice: not reshaped.
        tagToolList t = MakeTool(kToolFaceMill, 50, 65, 10);
        t.tiptype = 11, t.tipparams = {10, 10};
        t.shanktype = 5, t.shankparams = {40, 60};
        t.shankposz = 2, t.tipposx = 25;
        t.FacemillShankTypeToLine();
        t.FacemillTipTypeToLine();
        return t;
    };
    tagToolList plain = faceMill();
    ASSERT_TRUE(plain.reshapedtip.empty());
    ASSERT_EQ(qxlBuildToolShape(&plain, nullptr, 1, 0, 36), 0);
    const std::vector<udefparam> line = ConvertUdefps(plain.shankline);
    for (size_t first = 1; first < line.size(); ++first) {
        SCOPED_TRACE(first);
        tagToolList t = faceMill();
        std::vector<udefparam> turned(line.begin() + static_cast<long>(first), line.end());
        turned.insert(turned.end(), line.begin(), line.begin() + static_cast<long>(first));
        t.shankline = ConvertUdefParamArray(turned);
        ASSERT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36), 0);
        ASSERT_EQ(t.shape->ringcount, plain.shape->ringcount);
        for (int i = 0; i < plain.shape->ringcount; ++i) {
            EXPECT_NEAR(t.shape->ringxy[i][0], plain.shape->ringxy[i][0], 1e-9) << i;
            EXPECT_NEAR(t.shape->ringz[i], plain.shape->ringz[i], 1e-9) << i;
        }
        EXPECT_TRUE(IsClosed(Triangles(t.shape->toolfacet)));
    }
}
