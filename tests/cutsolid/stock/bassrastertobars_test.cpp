#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "cutsolid/stock/bassbar.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassshader.h"
#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

struct Tri {
    qxpos p[3];
    qxpos n;
};

// Closed box with outward normals, two triangles a face.
std::vector<Tri> BoxTriangles(qxpos lo, qxpos hi) {
    const qxpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    const qxpos normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    std::vector<Tri> out;
    for (int f = 0; f < 6; ++f) {
        out.push_back({{c[faces[f][0]], c[faces[f][1]], c[faces[f][2]]}, normals[f]});
        out.push_back({{c[faces[f][0]], c[faces[f][2]], c[faces[f][3]]}, normals[f]});
    }
    return out;
}

// Rasterises a tool into a packet table the way the subtraction does, then converts one tile.
class ToolProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{10, 10, 2097151}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        table.Init(stock->pExt->nTileCntX, stock->pExt->nTileCntY);
    }
    void Rasterise(const std::vector<Tri>& tris) {
        SLbassExt* e = stock->pExt;
        BassShader sh(2, 0, 0, e->nTileCntX, e->nTileCntY,
                      [this](SLbass* s, int32_t n, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                             const int32_t* col, const int32_t* row) {
                          for (int32_t i = 0; i + 1 < n; i += 2) {
                              tagNrm8x2s hiRec = rec[i + 1];
                              int32_t hiZ = z[i + 1], hiW = w[i + 1];
                              if (hiRec.aux & 2) {
                                  hiRec = rec[i];
                                  hiZ = z[i];
                                  hiW = 0;
                              }
                              table.AddSpan(BassTileNo(*s->pExt, col[i], row[i]), z[i], w[i], rec[i], hiZ,
                                            hiW, hiRec);
                          }
                      });
        for (const Tri& t : tris) {
            const qxpos n[3] = {t.n, t.n, t.n};
            sh.ShadeTriangle(stock, t.p, n, 5, 0);
        }
    }
    BassBarList Bars(int column, int row, bool xBoard) {
        const int32_t t = BassTileNo(*stock->pExt, column, row);
        BassPacketList& list = xBoard ? table.xLists[table.Slot(t)] : table.yLists[table.Slot(t)];
        BassBarList out;
        EXPECT_EQ(list.ToBars(scratch, 0, 0x1FFFFF, out), 0);
        return out;
    }
    StockPtr stock;
    BassPacketTable table;
    BassPacketScratch scratch;
};

TEST_F(ToolProfileTest, BoxToolGivesOneRunPerBoardWithItsWidthAndSide) {
    Rasterise(BoxTriangles({2.3, 2.3, 1000}, {6.7, 6.7, 3000}));
    struct Case {
        int column, row;
        bool xBoard;
        int32_t width;
        bool ms;
    };
    const Case cases[] = {
        {4, 4, true, 1024, false}, // inside: full width
        {4, 4, false, 1024, false},
        {2, 4, true, 717, false}, // tool enters at x = 2.3: on the plus side of the board
        {6, 4, true, 717, true},  // tool leaves at x = 6.7: on the minus side
        {4, 2, false, 717, false},
        {4, 6, false, 717, true},
    };
    for (const Case& c : cases) {
        const BassBarList bars = Bars(c.column, c.row, c.xBoard);
        // One run from the tool's bottom to its top; a wall split into two triangles
        // leaves an inner vertex of the same width where they meet.
        ASSERT_GE(bars.size(), 2u) << c.column << "," << c.row << (c.xBoard ? " X" : " Y");
        ASSERT_LE(bars.size(), 3u);
        EXPECT_EQ(BarLevel(bars.front()), 1000);
        EXPECT_EQ(BarLevel(bars.back()), 3000);
        EXPECT_EQ(bars.front().aux & 0x30, 0x20);
        EXPECT_EQ(bars.back().aux & 0x30, 0x10);
        for (size_t i = 1; i + 1 < bars.size(); ++i)
            EXPECT_EQ(bars[i].aux & 0x30, 0x30);
        for (const BassBar& b : bars) {
            EXPECT_EQ(BarWidth(b), c.width) << c.column << "," << c.row;
            if (c.width < 1024) {
                EXPECT_EQ((b.aux & BassAux::Ms) != 0, c.ms) << c.column << "," << c.row;
            }
            EXPECT_EQ((b.aux & BassAux::XBoard) != 0, c.xBoard);
        }
    }
    // Boards the tool does not reach hold nothing.
    EXPECT_TRUE(Bars(8, 8, true).empty());
    EXPECT_TRUE(Bars(4, 2, true).empty()); // the X board of row 2 lies at y = 2, below the tool
}

} // namespace
