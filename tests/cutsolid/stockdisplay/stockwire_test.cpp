// The stock's edge events drawn as lines: which cells and lists are visited, what each run draws, and
// the debugging loops of one edge list, counted through GL's feedback mode.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/stockdisplay/bassview.h"
#include "stockviewfixture.h"

namespace {

using stockview::StockView;

// Line segments GL drew while fn ran.
template <class Fn>
int FeedbackLines(Fn fn) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    fn();
    const GLint n = glRenderMode(GL_RENDER);
    int lines = 0;
    for (GLint i = 0; i < n;) {
        const auto token = static_cast<GLint>(buffer[i]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++lines;
            i += 1 + 2 * 3;
        } else if (token == GL_POINT_TOKEN) {
            i += 1 + 3;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 2;
        } else {
            ADD_FAILURE() << "unexpected token " << token;
            break;
        }
    }
    return lines;
}

// A formed 10 x 10 grid of unit cells whose every edge list holds one full-width run from Z 2 to 8.
struct WireStock {
    SLbass* stock = slCreateBass();
    WireStock() {
        qxpos lo{0, 0, 0}, hi{10, 10, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
        stocktest::FillBox(stock, {-1, -1, 2}, {11, 11, 8});
    }
    ~WireStock() { slDestroyBass(stock); }
    int Cells() const { return stock->pExt->nTileCntX * stock->pExt->nTileCntY; }
};

TEST_F(StockView, EdgeEventLinesVisitTheCellsAndListsAsked) {
    WireStock w;
    Camera(0, 0, 0);
    Begin();
    const int cells = w.Cells();
    const int nx = w.stock->pExt->nTileCntX, ny = w.stock->pExt->nTileCntY;
    ASSERT_GE(nx, 10);
    // Each run shows its lower and upper segment on both lists of every cell.
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x80000, w.stock, 0); }), 4 * cells);
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x80000 | 0x400, w.stock, 0); }), 2 * cells);
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x80000 | 0x400 | 0x800 | 0x10000, w.stock, 0); }), 4 * cells);
    const int visited8 = ((nx + 7) / 8) * ((ny + 7) / 8);
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x80000 | 0x8000 | 0x2000, w.stock, 0); }), 4 * visited8);
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x80000, w.stock, 1 + 3 + 2 * nx); }), 4);
    // Outlines and the corner line of a cell: whole-edge outlines at both ends, one corner line a list.
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x40000 | 0x20000, w.stock, 1 + 3 + 2 * nx); }), 2 * (2 + 1));
    // Normals: two lines per event.
    EXPECT_EQ(FeedbackLines([&] { slShowBassElm(0x100000, w.stock, 1 + 3 + 2 * nx); }), 2 * 2 * 2);
    EXPECT_EQ(slShowBassElm(0x80000, nullptr, 0), 1);
    slEndDraw(view, 0);
}

TEST_F(StockView, DebugLoopsOfOneListRestoreTheStockAndTheMatrixStack) {
    WireStock w;
    Camera(0, 0, 0);
    Begin();
    SLbassExt* e = w.stock->pExt;
    const double step = e->dZStep;
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    int result = 9;
    // One run: one loop of four lines.
    EXPECT_EQ(FeedbackLines([&] { result = BassDebugDrawCellBars(w.stock, 3, 4, 0, 0, 128, 2.0); }), 4);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(e->dZStep, step);
    // A list whose pair mixes X-edge and Y-edge events cannot be paired.
    BassBarList& list = e->pBoards->xBoards[BassTileNo(*e, 3, 4)];
    list[1].aux &= static_cast<uint8_t>(~BassAux::XBoard);
    EXPECT_EQ(BassDebugDrawCellBars(w.stock, 3, 4, 1, 1, 128, 2.0), -1);
    EXPECT_EQ(e->dZStep, step);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(BassDebugDrawCellBars(w.stock, -1, 4, 0, 0, 128, 1.0), 0);
    slEndDraw(view, 0);
}

TEST(StockDisplayWire, EventCornersFollowTheEventsSideAndWidth) {
    WireStock w;
    const double pitch = w.stock->dTileSize;
    const qxpos corner{2, 3, 0};
    struct Case {
        int width;
        uint8_t aux;
        double from, to; // along the edge
    };
    const Case cases[] = {
        {1024, BassAux::XBoard, 0, 1},
        {256, BassAux::XBoard | BassAux::Ms, 0, 0.25},
        {256, BassAux::XBoard, 0.75, 1},
        {1025, BassAux::XBoard | BassAux::Ms, 0, 1},
        {512, 0, 0.5, 1},
    };
    for (const Case& c : cases) {
        BassBar b{};
        b.bz = BarCode(c.width, 1000);
        b.aux = c.aux;
        qxpos p, q;
        BassBarCorners(w.stock, &b, &p, &q, &corner);
        const bool alongX = (c.aux & BassAux::XBoard) != 0;
        EXPECT_NEAR(alongX ? p.x : p.y, (alongX ? corner.x : corner.y) + c.from * pitch, 1e-9) << c.width;
        EXPECT_NEAR(alongX ? q.x : q.y, (alongX ? corner.x : corner.y) + c.to * pitch, 1e-9) << c.width;
        EXPECT_NEAR(p.z, 1000 * w.stock->pExt->dZStep, 1e-9);
    }
}

} // namespace
