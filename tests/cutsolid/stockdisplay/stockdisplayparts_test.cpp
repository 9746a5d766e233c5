// The stock display's building blocks on their own: scan walks, image turning and smoothing, event
// collection, section tests and the open-row chain of one image column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassview.h"

namespace {

TEST(StockDisplayWalk, GridWalksTakeUnitStepsToTheirEnd) {
    struct Case {
        int32_t from[3], to[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}},   {{0, 0, 0}, {0, -2, 0}}, {{0, 0, 0}, {2, 2, 0}},
        {{5, 1, 0}, {-4, 7, 0}},  {{-3, -3, 0}, {40, 9, 0}}, {{0, 0, 0}, {1, 300, 0}},
        {{10, 0, 0}, {-700, 650, 0}},
        // Lines steeper than 1000 to 1, whose fixed-point increment of the short side is below one unit.
        {{0, 0, 0}, {1, 1500, 0}}, {{2, 0, 0}, {-1, 5000, 0}}, {{0, 7, 0}, {4000, 5, 0}},
    };
    for (const Case& c : cases) {
        const int dx = c.to[0] - c.from[0], dy = c.to[1] - c.from[1];
        const int manhattan = std::abs(dx) + std::abs(dy);
        std::vector<BassWalkStep> walk(static_cast<std::size_t>(manhattan) + 4);
        const int n = WalkGridLine(c.from, c.to, walk.data(), static_cast<int>(walk.size()));
        ASSERT_EQ(n, manhattan + 1) << dx << "," << dy;
        EXPECT_EQ(walk[0].x, 0);
        EXPECT_EQ(walk[0].y, 0);
        int x = 0, y = 0;
        for (int i = 1; i < n; ++i) {
            EXPECT_EQ(std::abs(walk[i].x) + std::abs(walk[i].y), 1) << dx << "," << dy << " step " << i;
            x += walk[i].x;
            y += walk[i].y;
            // The walk never leaves the box of its two ends.
            EXPECT_LE(std::abs(x), std::abs(dx));
            EXPECT_LE(std::abs(y), std::abs(dy));
        }
        EXPECT_EQ(x, dx);
        EXPECT_EQ(y, dy);
    }
    // A walk of no length holds the whole difference in its second entry; capacity bounds a walk.
    const int32_t a[3] = {4, 4, 0}, b[3] = {4, 4, 7};
    BassWalkStep two[2];
    ASSERT_EQ(WalkGridLine(a, b, two, 2), 2);
    EXPECT_EQ(two[1].z, 7);
    const int32_t c0[3] = {0, 0, 0}, c1[3] = {50, 0, 0};
    BassWalkStep some[5];
    EXPECT_EQ(WalkGridLine(c0, c1, some, 5), 5);
}

TEST(StockDisplayImage, TurningCopiesFillsAndRoundsHalfAway) {
    const uint32_t src[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}; // 3 x 3, rows from the bottom
    const uint32_t fill = 77;
    uint32_t dst[16];
    // No angle, equal centres: the overlap is copied, the rest filled.
    ASSERT_EQ(slImageRot2D(src, 3, 3, 1, 1, dst, 4, 4, 1, 1, 0.0, &fill), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(dst[i * 4 + j], i < 3 && j < 3 ? src[i * 3 + j] : fill) << i << "," << j;
    // A quarter turn about the centre: destination (i, j) samples source row j, column 2 - i.
    uint32_t quarter[9];
    ASSERT_EQ(slImageRot2D(src, 3, 3, 1, 1, quarter, 3, 3, 1, 1, std::numbers::pi / 2, &fill), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(quarter[i * 3 + j], src[j * 3 + (2 - i)]) << i << "," << j;
    // Half-way between two source pixels the one further from zero is taken.
    uint32_t half[3];
    ASSERT_EQ(slImageRot2D(src, 3, 1, 0, 0, half, 3, 1, 0.5, 0, 0.0, &fill), 0);
    EXPECT_EQ(half[0], fill); // -0.5 rounds to -1
    EXPECT_EQ(half[1], src[1]); // 0.5 rounds to 1
    EXPECT_EQ(half[2], src[2]);
}

// Centres or an angle that are not numbers, or so far out that no source pixel is near, leave every
// destination pixel on the fill.
TEST(StockDisplayImage, TurningFromNowhereFillsEverything) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const uint32_t src[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint32_t fill = 77;
    struct Case {
        double srcCx, srcCy, dstCx, dstCy, angle;
    };
    const Case cases[] = {
        {1, 1, 1, 1, nan}, {nan, 1, 1, 1, 0.3}, {1, 1, 1, inf, 0.0}, {1, 1, -inf, 1, 0.3},
        {1e30, 1, 1, 1, 0.0}, {1, -1e300, 1, 1, 0.3},
    };
    for (const Case& c : cases) {
        uint32_t dst[9];
        ASSERT_EQ(slImageRot2D(src, 3, 3, c.srcCx, c.srcCy, dst, 3, 3, c.dstCx, c.dstCy, c.angle, &fill), 0);
        for (uint32_t v : dst)
            EXPECT_EQ(v, fill) << c.srcCx << " " << c.srcCy << " " << c.dstCx << " " << c.dstCy << " " << c.angle;
    }
}

uint32_t Rgba(int r, int g, int b, int a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

TEST(StockDisplayImage, SmoothingAveragesFourSamplesPerBlock) {
    const int size[2] = {3, 3};
    std::vector<uint32_t> image(9);
    EXPECT_EQ(SmoothBassImage(nullptr, size, 2), -1);
    EXPECT_EQ(SmoothBassImage(image.data(), nullptr, 2), -1);
    EXPECT_EQ(SmoothBassImage(image.data(), size, 0), -1);
    // Rows from the bottom: pixel (row, column).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            image[r * 3 + c] = Rgba(10 * r + c, 4 * c, 100, 200 + r);
    const std::vector<uint32_t> before = image;
    ASSERT_EQ(SmoothBassImage(image.data(), size, 2), 0);
    auto px = [&](int r, int c) { return before[r * 3 + c]; };
    auto avg = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8)
            out |= ((((a >> s) & 255) + ((b >> s) & 255) + ((c >> s) & 255) + ((d >> s) & 255)) >> 2) << s;
        return out;
    };
    const uint32_t inner = avg(px(0, 0), px(2, 0), px(2, 2), px(0, 2));
    const uint32_t right = avg(px(0, 2), px(0, 2), px(2, 2), px(2, 2));
    const uint32_t top = avg(px(2, 0), px(2, 0), px(2, 2), px(2, 2));
    const uint32_t expected[9] = {inner, inner, right, inner, inner, right, top, top, px(2, 2)};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(image[i], expected[i]) << i;
    // A block larger than the image takes its first pixel everywhere.
    image = before;
    ASSERT_EQ(SmoothBassImage(image.data(), size, 8), 0);
    for (uint32_t v : image)
        EXPECT_EQ(v, before[0]);
}

BassBar Event(int level, int width, uint8_t aux, uint8_t colour = 1, int8_t nz = 127) {
    BassBar b{};
    b.bz = BarCode(width, level);
    b.aux = aux;
    b.colL = b.colU = colour;
    b.nrmU[2] = b.nrmL[2] = nz;
    return b;
}

TEST(StockDisplayEvents, CollectorsRefuseListsThatDoNotStartARunAndDropFineVertices) {
    using namespace BassAux;
    BassBarRefs refs;
    const BassBarList startsWithEnd = {Event(10, 1024, Low), Event(20, 1024, Up)};
    EXPECT_EQ(CollectBarRuns(startsWithEnd, refs), -502);
    EXPECT_EQ(CollectBarRunsReduced(startsWithEnd, 1, refs), -502);
    // A curved run whose inner vertices rise by one step each: at 100 steps per pixel they fall on one
    // pixel and go; a vertex where the colour changes stays.
    BassBarList run = {Event(0, 500, Up)};
    for (int i = 1; i <= 5; ++i) {
        run.push_back(Event(i, 500, Up | Low));
        run.back().nrmU[0] = run.back().nrmL[0] = static_cast<int8_t>(10 * i);
    }
    run.push_back(Event(6, 500, Up | Low));
    run.back().colU = 2;
    run.push_back(Event(7, 500, Low));
    ASSERT_EQ(CollectBarRuns(run, refs), 0);
    EXPECT_EQ(refs.size(), run.size());
    ASSERT_EQ(CollectBarRunsReduced(run, 100, refs), 0);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0], &run[0]);
    EXPECT_EQ(refs[1], &run[6]);
    EXPECT_EQ(refs[2], &run[7]);
    // At a fine resolution the steps are pixels apart and the curve keeps its vertices.
    ASSERT_EQ(CollectBarRunsReduced(run, 0, refs), 0);
    EXPECT_EQ(refs.size(), run.size());
}

TEST(StockDisplaySection, XSectionShowsOneSideAndMarksThePlane) {
    SLbass* stock = slCreateBass();
    ASSERT_NE(stock, nullptr);
    qxpos lo{0, 0, 0}, hi{20, 20, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
    tagBassView record{};
    record.sectionCellX = 10;
    BassColumnBuilder builder;
    builder.stock = stock;
    builder.view = &record;
    BassViewSec& sec = *stock->pExt->pViewSec;
    sec.mode = 1;
    sec.axis = kBassSectionX;
    struct Case {
        int side, cell, hidden, onPlane, onSide;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},  {0, 9, 0, 0, 0},  {0, 10, 0, 1, 0}, {0, 11, -1, 0, 0}, {0, -1, -1, 0, 0},
        {1, 9, -1, 0, 0}, {1, 10, 0, 1, 1}, {1, 11, 0, 0, 0}, {1, 20, 0, 0, 0},
    };
    for (const Case& c : cases) {
        sec.side = c.side;
        int16_t on = 7, side = 7;
        EXPECT_EQ(SectionHidesCell(&builder, c.cell, 3, &on, &side), c.hidden) << c.side << " " << c.cell;
        EXPECT_EQ(on, c.onPlane) << c.side << " " << c.cell;
        EXPECT_EQ(side, c.onSide) << c.side << " " << c.cell;
    }
    sec.mode = 0;
    int16_t on = 0, side = 0;
    EXPECT_EQ(SectionHidesCell(&builder, 15, 3, &on, &side), 0);
    builder.view = nullptr;
    EXPECT_EQ(SectionHidesCell(&builder, 15, 3, &on, &side), -1);
    slDestroyBass(stock);
}

// One image column of 10 rows, seen along the stock's Z axis (one row per face end).
struct ColumnChain {
    std::vector<float> depth = std::vector<float>(10, 1.0f);
    std::vector<uint8_t> colour = std::vector<uint8_t>(40, 0);
    tagBassView record{};
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];
    BassRowSpan* tail = &nodes[kBassSpanNodes - 1];
    int open = 1;
    SLbass* stock = slCreateBass();

    ColumnChain() {
        record.mode = kBassColumnMode;
        record.axisView = 1;
        record.imageWidth = 1;
        record.imageHeight = 10;
        record.imagePixels = 10;
        record.imageMax[1] = 9;
        record.depthImage = depth.data();
        record.colorImage = colour.data();
        record.stock = stock;
        record.zDepthPerStepF = 0.0f;
        InitRowSpanChain(&head, nodes, 0, 9);
    }
    ~ColumnChain() { slDestroyBass(stock); }
    void Face(int top, int bottom, float depthValue) {
        BassViewFace face{};
        face.end1.row = top;
        face.end2.row = bottom;
        face.projectedCorner[2] = depthValue;
        DrawFaceRows(&record, &face, &head, &tail, &open);
    }
    std::vector<std::pair<int, int>> Spans() const {
        std::vector<std::pair<int, int>> out;
        const BassRowSpan* s = head.next;
        for (int i = 0; i < open && s; ++i, s = s->next)
            out.emplace_back(s->firstRow, s->lastRow);
        return out;
    }
};

TEST(StockDisplayRows, FacesCoverOnlyRowsNoNearerFaceCovered) {
    ColumnChain c;
    c.Face(3, 5, 0.25f); // strictly inside: the span splits, the upper part on the former tail node
    EXPECT_EQ(c.open, 2);
    EXPECT_EQ(c.Spans(), (std::vector<std::pair<int, int>>{{0, 2}, {6, 9}}));
    EXPECT_EQ(c.head.next->next, &c.nodes[kBassSpanNodes - 1]);
    c.Face(12, 14, 0.1f); // beyond every open span: nothing
    c.Face(0, 9, 0.75f);  // the rest: both spans close
    EXPECT_EQ(c.open, 0);
    for (int row = 0; row < 10; ++row)
        EXPECT_FLOAT_EQ(c.depth[row], row >= 3 && row <= 5 ? 0.25f : 0.75f) << row;
    c.Face(0, 9, 0.5f); // a closed column takes nothing more
    EXPECT_FLOAT_EQ(c.depth[0], 0.75f);
}

TEST(StockDisplayRows, SpanEdgesShrinkAndAWholeSpanCloses) {
    ColumnChain c;
    c.Face(0, 2, 0.2f); // touching the lower end
    EXPECT_EQ(c.Spans(), (std::vector<std::pair<int, int>>{{3, 9}}));
    c.Face(8, 12, 0.3f); // touching the upper end
    EXPECT_EQ(c.Spans(), (std::vector<std::pair<int, int>>{{3, 7}}));
    c.Face(3, 7, 0.4f);
    EXPECT_EQ(c.open, 0);
    // The closed node went to the spare end of the chain.
    EXPECT_EQ(c.tail, &c.nodes[0]);
    EXPECT_EQ(c.depth[9], 0.3f);
    EXPECT_EQ(c.depth[5], 0.4f);
    EXPECT_EQ(c.depth[1], 0.2f);
}

// An oblique column (the stock's Z axis upright in the image, 0.01 nearer per row up the vertical,
// 0.008 farther per row along the cell diagonal). A kinked face climbs the cell's vertical from the
// reference row to the kink's whole row (the kink's fraction is not climbed), then follows the
// diagonal; a face seen from below climbs to the kink along the diagonal when its reference lies
// above it. A base nearer than the image's near depth is moved back to it.
TEST(StockDisplayRows, ObliqueFacesTakeTheirDepthsFromTheReferenceAndTheKinkRow) {
    constexpr float u = 1.0f; // a row no face reached
    struct Case {
        const char* name;
        int below;
        bool plain; // rows by plain rounding: the face lies on a section plane
        bool kinked;
        int end1, end2;
        double refRow, nearDepth;
        float depth[10];
    };
    // Seen from above the face climbs the vertical from the reference (depth 0.5, -0.01 a row) to the kink at
    // row 5.9 (depth 0.456) and runs on along the top face (0.002 / 0.25 = 0.008 a row): row 6 lies 0.1 row
    // past the kink, 0.4568; the kink's own row 5 still lies on the vertical, 0.465.
    const Case cases[] = {
        {"top face seen from above", 0, false, true, 1, 8, 1.5, 0.0,
         {u, u, u, u, u, u, 0.4568f, 0.4648f, 0.4728f, u}},
        {"seen from below, reference above the kink", 1, false, true, 2, 9, 7.5, 0.0,
         {u, u, 0.504f, 0.496f, 0.488f, 0.48f, u, u, u, u}},
        {"seen from below, reference under the kink", 1, false, true, 2, 9, 1.5, 0.0,
         {u, u, 0.489f, 0.481f, 0.473f, 0.465f, u, u, u, u}},
        {"from above, rows on both sides of the kink", 0, true, true, 2, 8, 1.5, 0.0,
         {u, u, 0.495f, 0.485f, 0.475f, 0.465f, 0.4568f, 0.4648f, 0.4728f, u}},
        {"base behind the near depth", 0, true, false, 5, 6, 1.5, 0.49,
         {u, u, u, u, u, 0.49f, 0.48f, u, u, u}},
    };
    for (const Case& k : cases) {
        ColumnChain c;
        c.record.axisView = 0;
        c.record.viewFromBelow = k.below;
        c.record.depthPerPixel = -0.01f;
        c.record.diagStep[1] = 0.25;
        c.record.diagStep[2] = 0.002;
        c.record.imageMin[2] = k.nearDepth;
        BassViewSec& sec = *c.stock->pExt->pViewSec;
        sec.mode = k.plain ? 1 : 0;
        BassViewFace face{};
        face.onSectionPlane = k.plain ? 1 : 0;
        face.end1.row = k.end1;
        face.end2.row = k.end2;
        face.end2.rowFraction = k.plain ? 0.0 : 0.2;
        face.kinked = k.kinked ? 1 : 0;
        face.kinkRow = 5;
        face.kinkFraction = k.below ? 0.3 : 0.9;
        face.projectedCorner[1] = k.refRow;
        face.projectedCorner[2] = 0.5;
        DrawFaceRows(&c.record, &face, &c.head, &c.tail, &c.open);
        for (int row = 0; row < 10; ++row)
            EXPECT_NEAR(c.depth[row], k.depth[row], 1e-5) << k.name << ", row " << row;
        sec.mode = 0;
    }
}

} // namespace
