// Turning stock displays drawn offscreen: pick names of the bands, triangles reported in feedback mode
// for whole, cut-open and hexagonal stocks, threads, and a fine division count that must end.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "platform/GlSurface.h"
#include "toolform/qxlturnshow.h"

namespace {

struct TurnShow : ::testing::Test {
    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(64, 64);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        view = slCreateView();
        ASSERT_EQ(slBuildView(view, surface, ""), 0);
        ASSERT_TRUE(slMakeCurrentView(view));
        glViewport(0, 0, 64, 64);
        stock = slCreateRvl();
        // A bar of radius 10 and length 20: bottom, mantle, top and the axis element.
        ASSERT_EQ(slBuildRvl(stock, RVL_BUILD_FRUSTUM, 20, 20, 20, nullptr, 3), 0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-400, 400, -400, 400, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
    }
    void TearDown() override {
        slDestroyRvl(stock);
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }

    // Names of every band drawn, by selection.
    template <class Draw> std::multiset<GLuint> Names(Draw draw) {
        std::vector<GLuint> buffer(1 << 20);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        draw();
        const GLint hits = glRenderMode(GL_RENDER);
        std::multiset<GLuint> names;
        size_t at = 0;
        for (GLint h = 0; h < hits; ++h) {
            const GLuint count = buffer[at];
            for (GLuint i = 0; i < count; ++i)
                names.insert(buffer[at + 3 + i]);
            at += 3 + count;
        }
        return names;
    }

    // Polygons drawn, by feedback.
    template <class Draw> int Polygons(Draw draw) {
        std::vector<GLfloat> buffer(10 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint size = glRenderMode(GL_RENDER);
        EXPECT_GE(size, 0) << "feedback buffer overflow";
        int polygons = 0;
        for (GLint i = 0; i < size;) {
            const int token = static_cast<int>(buffer[i]);
            if (token == GL_POLYGON_TOKEN) {
                const int n = static_cast<int>(buffer[i + 1]);
                ++polygons;
                i += 2 + 2 * n;
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                i += 2;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                i += 5;
            } else if (token == GL_POINT_TOKEN) {
                i += 3;
            } else {
                i += 1;
            }
        }
        return polygons;
    }

    platform::GlSurface* surface = nullptr;
    SLview* view = nullptr;
    tagRvls* stock = nullptr;
};

TEST_F(TurnShow, SeventyTwoBandsNamedByAngleAndElement) {
    const auto names =
        Names([&] { qxlShowTurnRvlStock(kTurnShowShaded | kTurnShowPickNames, stock, 0, 0, 0, 0); });
    std::set<GLuint> distinct(names.begin(), names.end());
    // Three elements off the axis, each in 72 bands of 5 degrees.
    EXPECT_EQ(distinct.size(), 3u * 72);
    for (int k = 0; k < 3; ++k)
        for (int band = 0; band < 72; ++band)
            EXPECT_EQ(distinct.count(static_cast<GLuint>(band * 5 + 1 + 360 * k)), 1u) << k << " " << band;
}

TEST_F(TurnShow, CutOpenLeavesTheWedgeAndDrawsTwoSections) {
    const auto names =
        Names([&] { qxlShowTurnRvlStock(kTurnShowShaded | kTurnShowPickNames, stock, 1, 0, 90, 0); });
    std::set<GLuint> angles;
    for (GLuint n : names)
        angles.insert((n - 1) % 360);
    ASSERT_FALSE(angles.empty());
    EXPECT_EQ(*angles.begin(), 90u);
    EXPECT_EQ(*angles.rbegin(), 355u);
    EXPECT_EQ(angles.size(), 54u);
    const int whole = Polygons([&] { qxlShowTurnRvlStock(kTurnShowShaded, stock, 0, 0, 0, 0); });
    const int open = Polygons([&] { qxlShowTurnRvlStock(kTurnShowShaded, stock, 1, 0, 90, 0); });
    const int removed = Polygons([&] { qxlShowTurnRvlStock(kTurnShowShaded, stock, 1, 0, 90, 1); });
    EXPECT_EQ(whole, 72 * 3 * 2);
    // 54 bands and two sections of the four-sided profile, two triangles each.
    EXPECT_EQ(open, 54 * 3 * 2 + 2 * 2);
    EXPECT_EQ(removed, open + 18 * 3 * 2);
}

// Angles a whole number of turns apart open the same wedge: the bands keep the names of their own
// element (a band past 360 degrees was named as one of the next element), and a wide pair ends.
TEST_F(TurnShow, CutOpenAnglesWholeTurnsApartDrawTheSameBands) {
    auto names = [&](double start, double end) {
        const auto drawn = Names(
            [&] { qxlShowTurnRvlStock(kTurnShowShaded | kTurnShowPickNames, stock, 1, start, end, 0); });
        return std::set<GLuint>(drawn.begin(), drawn.end());
    };
    auto prism = [&](double start, double end) {
        return Polygons([&] { qxlShowTurnPrismStock(kTurnShowShaded, stock, 1, start, end, 1, 40); });
    };
    const std::set<GLuint> base = names(0, 90);
    const int basePrism = prism(0, 120);
    ASSERT_FALSE(base.empty());
    struct Case {
        double start, end;
    } cases[] = {{360, 450}, {720, 810}, {-360, -270}, {0, -270}, {360, 90}};
    for (const Case& c : cases) {
        EXPECT_EQ(names(c.start, c.end), base) << c.start << " " << c.end;
        EXPECT_EQ(prism(c.start, c.end + 30), basePrism) << c.start << " " << c.end;
    }
    // From 90 round a great many turns: the whole stock, drawn once.
    EXPECT_EQ(names(360.0 * 1e9, 90).size(), 3u * 72);
    EXPECT_EQ(prism(360.0 * 1e9, 120), prism(0, -360));
}

TEST_F(TurnShow, FineDivisionsAndThreadsEnd) {
    stock->stepCount = 1000;
    EXPECT_EQ(Polygons([&] { qxlShowTurnRvlStock(kTurnShowShaded, stock, 0, 0, 0, 0); }), 1000 * 3 * 2);
    stock->stepCount = 72;
    // The mantle threaded with pitch 1.5 over its length of 20: 13 teeth of three segments.
    for (tagRvlForms* f = stock->forms; f != nullptr; f = f->next)
        if (f->start.x == 10 && f->end.x == 10) f->aux.value[4] = 1.5;
    EXPECT_EQ(Polygons([&] { qxlShowTurnRvlStock(kTurnShowShaded, stock, 0, 0, 0, 0); }),
              72 * (2 * 2 + 13 * 3 * 2));
    // A pitch too fine for its length (272,727 teeth on a mantle of 300) is capped.
    ASSERT_EQ(slBuildRvl(stock, RVL_BUILD_FRUSTUM, 20, 20, 300, nullptr, 3), 0);
    for (tagRvlForms* f = stock->forms; f != nullptr; f = f->next)
        if (f->start.x == 10 && f->end.x == 10) f->aux.value[4] = 0.0011;
    stock->stepCount = 2;
    glRotated(30, 1, 0, 0); // no band seen edge-on
    EXPECT_EQ(Polygons([&] { qxlShowTurnRvlStock(kTurnShowShaded, stock, 0, 0, 0, 0); }),
              2 * (2 * 2 + kTurnShowMaxTeeth * 3 * 2));
}

TEST_F(TurnShow, EmptyStockDrawsNothing) {
    tagRvls* empty = slCreateRvl();
    EXPECT_EQ(qxlShowTurnRvlStock(1, empty, 0, 0, 0, 0), 1);
    EXPECT_EQ(qxlShowTurnRvlStock(1, nullptr, 0, 0, 0, 0), 1);
    EXPECT_EQ(qxlShowTurnPrismStock(1, empty, 0, 0, 0, 0, 10), 1);
    slDestroyRvl(empty);
    EXPECT_EQ(qxlShowBrepRvl(1, nullptr, 0, 0, 0, 0, nullptr), 0);
}

TEST_F(TurnShow, HexagonalBar) {
    // Inside the apothem the prism display draws what the revolved display draws.
    const int inside = Polygons([&] { qxlShowTurnPrismStock(kTurnShowShaded, stock, 0, 0, 0, 0, 40); });
    EXPECT_EQ(inside, 72 * 3 * 2);
    // A bar at radius d / 2 = 10 lies beyond the flats everywhere but at the corners: every mantle band is
    // one flat strip; the two end discs are split at the hexagon (two pairs of triangles).
    const int flats = Polygons([&] { qxlShowTurnPrismStock(kTurnShowShaded, stock, 0, 0, 0, 0, 20); });
    EXPECT_EQ(flats, 72 * (2 + 2 * 4));
    // Cut open from 10 to 100: the sector 0 to 60 is left out.
    const int open = Polygons([&] { qxlShowTurnPrismStock(kTurnShowShaded, stock, 1, 10, 100, 0, 40); });
    EXPECT_EQ(open, 60 * 3 * 2 + 2 * 2);
}

TEST_F(TurnShow, HexagonalBarKeepsTaperedFlanksWithinTheirHeights) {
    // A taper from radius 9.6 at z 0 to 10 at z 20 on a bar of 20 across the corners: near the corners
    // the flank is partly inside the hexagon at one band edge and wholly outside at the other. Its flat
    // there runs between the taper's own heights.
    ASSERT_EQ(slBuildRvl(stock, RVL_BUILD_FRUSTUM, 20, 19.2, 20, nullptr, 3), 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-12, 12, -30, 30, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90, 1, 0, 0); // the stock's z becomes the window's y
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    qxlShowTurnPrismStock(kTurnShowShaded, stock, 0, 0, 0, 0, 20);
    const GLint size = glRenderMode(GL_RENDER);
    ASSERT_GT(size, 0);
    // Window y of the heights 0 and 20 in the 64-pixel viewport.
    const double low = 64 * 30.0 / 60, high = 64 * 50.0 / 60, tol = 1e-3;
    double lowest = high, highest = low;
    for (GLint i = 0; i < size;) {
        const int token = static_cast<int>(buffer[i]);
        ASSERT_EQ(token, GL_POLYGON_TOKEN);
        const int n = static_cast<int>(buffer[i + 1]);
        for (int k = 0; k < n; ++k) {
            const double y = buffer[i + 2 + 3 * k + 1];
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        i += 2 + 3 * n;
    }
    EXPECT_GE(lowest, low - tol);
    EXPECT_LE(highest, high + tol);
}

} // namespace

namespace {

// The bar of the fixture as a B-rep of 24 divisions.
tagBreps* BarBrep(tagRvls* stock) {
    stock->stepCount = 24;
    SLfacet* mesh = slCreateFacet();
    tagBreps* b = slCreateBrep();
    EXPECT_EQ(slCnvRvlToFacet(mesh, stock, 0), 0);
    EXPECT_EQ(slCnvFacetToBrep(b, mesh), 0);
    slDestroyFacet(mesh);
    return b;
}

// Angles (degrees, 0 .. 360) of a facet's corners off the axis.
std::vector<double> CornerAngles(const tagBreps* b, int32_t k) {
    std::vector<double> out;
    for (int i = 0; i < 3; ++i) {
        const qxpos p = b->vtbl[b->ftbl[k].vrtx[i]].pos;
        if (std::hypot(p.x, p.y) < 1e-9) continue;
        double a = std::atan2(p.y, p.x) * 180 / M_PI;
        out.push_back(a < -1e-9 ? a + 360 : a);
    }
    return out;
}

bool CleanState() {
    return !glIsEnabled(GL_CLIP_PLANE0) && !glIsEnabled(GL_CLIP_PLANE1) && !glIsEnabled(GL_STENCIL_TEST) &&
           !glIsEnabled(GL_BLEND);
}

TEST_F(TurnShow, BrepWholeUnlessCutOpen) {
    tagBreps* b = BarBrep(stock);
    glRotated(30, 1, 0, 0);
    struct Case {
        int cutOpen;
        double start, end;
    } whole[] = {{0, 0, 90}, {1, 0, 360}, {1, 90, 90}};
    for (const Case& c : whole) {
        const auto names = Names(
            [&] { EXPECT_EQ(qxlShowBrepRvl(0x10000001, b, c.cutOpen, c.start, c.end, 0, nullptr), 0); });
        EXPECT_EQ(std::set<GLuint>(names.begin(), names.end()).size(), static_cast<size_t>(b->fcnt));
        EXPECT_EQ(Polygons([&] { qxlShowBrepRvl(1, b, c.cutOpen, c.start, c.end, 0, nullptr); }), b->fcnt);
    }
    EXPECT_EQ(qxlShowBrepRvl(1, nullptr, 1, 0, 90, 0, nullptr), 0);
    slDestroyBrep(b);
}

// Angles a whole number of turns from the drawn ones open the same wedge: a narrow wedge given past a
// turn was drawn as a wide one, its kept part cut down to the planes' common side.
TEST_F(TurnShow, BrepCutOpenAnglesWholeTurnsApart) {
    tagBreps* b = BarBrep(stock);
    glRotated(30, 1, 0, 0);
    auto drawn = [&](double start, double end) {
        const auto names = Names([&] { qxlShowBrepRvl(0x10000001, b, 1, start, end, 0, nullptr); });
        return std::set<GLuint>(names.begin(), names.end());
    };
    struct Case {
        double start, end, sameStart, sameEnd;
    } cases[] = {{0, 450, 0, 90}, {-330, 60, 30, 60}, {300, 30 + 720, 300, 30}, {0, -90, 0, 270}};
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.start, c.end), drawn(c.sameStart, c.sameEnd)) << c.start << " " << c.end;
    // An angle that is not a number opens nothing: the whole stock is drawn.
    EXPECT_EQ(drawn(std::nan(""), 90), drawn(0, 360));
    slDestroyBrep(b);
}

TEST_F(TurnShow, BrepCutOpenRemovesTheWedge) {
    tagBreps* b = BarBrep(stock);
    glRotated(30, 1, 0, 0);
    struct Case {
        double start, end;
        int showRemoved;
    } cases[] = {{0, 90, 0}, {0, 90, 1}, {300, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const auto names =
            Names([&] { qxlShowBrepRvl(0x10000001, b, 1, c.start, c.end, c.showRemoved, nullptr); });
        EXPECT_TRUE(CleanState());
        const std::set<GLuint> drawn(names.begin(), names.end());
        const double to = c.end < c.start ? c.end + 360 : c.end;
        for (int32_t k = 0; k + 1 < b->fcnt; ++k) { // the caps carry the last facet's name
            bool inWedge = true, outside = true;
            for (double a : CornerAngles(b, k)) {
                const double u = a < c.start ? a + 360 : a;
                inWedge = inWedge && u > c.start + 1e-6 && u < to - 1e-6;
                outside = outside && !(u > c.start - 1e-6 && u < to + 1e-6);
            }
            if (c.showRemoved != 0) continue; // the wedge is drawn translucent
            // A disc facet keeps its corner on the axis, which lies on both planes, as a clipped point.
            const bool onAxis = CornerAngles(b, k).size() < 3;
            if (inWedge && !onAxis) {
                EXPECT_EQ(drawn.count(static_cast<GLuint>(k)), 0u) << k;
            }
            if (outside) {
                EXPECT_EQ(drawn.count(static_cast<GLuint>(k)), 1u) << k;
            }
        }
        if (c.showRemoved != 0) {
            EXPECT_EQ(drawn.size(), static_cast<size_t>(b->fcnt));
        }
    }
    // Half a turn or more takes the other path and also ends with a clean state.
    qxlShowBrepRvl(1, b, 1, 0, 270, 1, nullptr);
    EXPECT_TRUE(CleanState());
    slDestroyBrep(b);
}

} // namespace
