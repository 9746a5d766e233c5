#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutsolid/slbass.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

struct DumpStock {
    StockPtr s;
    int tile = 0;
    DumpStock() {
        qxpos lo{0, 0, 0}, hi{4, 4, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        EXPECT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
        s->BassOriginInBody = {1.5, -2, 0.25};
        s->MinInBody = {0, 0, 0};
        s->MaxInBody = {4, 4, 10};
        s->BodyOriginInWorld = {10, 20, 30};
        s->BassOriginInWorld = {11.5, 18, 30.25};
        s->dRotB = 0;
        s->dRotC = 90;
        tile = BassTileNo(*s->pExt, 1, 2);
        BassBar b0 = Bar(0, 1024, 0xA0);
        b0.nrmL[2] = -127;
        b0.attrL = 2;
        b0.attrU = 3;
        BassBar b1 = Bar(700000, 512, 0x38);
        b1.nrmU[0] = -1;
        b1.nrmU[2] = 127;
        b1.colL = 2;
        b1.colU = 3;
        BassBar b2 = Bar(700100, 1025, 0x44, 0);
        s->pExt->pBoards->xBoards[tile] = {b0, b1, b2};
    }
    std::wstring Dump(int tileNo, int board, int style, int* rc, size_t chars = 8192) {
        std::vector<wchar_t> buf(chars, L'#');
        *rc = slDumpBassElmTxt(s, tileNo, board, 0, buf.data(), chars, style);
        return buf.data();
    }
};

std::wstring DumpHeader(int tileNo) {
    const std::wstring tilde(128, L'~');
    std::wstring t = tileNo == 12 ? L"12 ( 0xc )" : L"0 ( 0x0 )";
    std::wstring xy = tileNo == 12 ? L"X= 1 ( 0x1 ) Y= 2 ( 0x2 )" : L"X= -1 ( 0xffffffff ) Y= 0 ( 0x0 )";
    return L" dTileSize=1.000000, nTileCntX=5, nTileCntY=5\r\n"
           L"                ### TileNo= " +
           t + L" ###  " + xy +
           L" ### \r\n"
           L"BassOriginInBody=1.500, -2.000, 0.250 MinInBody=0.000, 0.000, 0.000  MaxInBody=4.000 ,4.000 "
           L",10.000 \r\n"
           L"BodyOriginInWorld=10.000, 20.000, 30.000 BassOriginInWorld=11.500, 18.000, 30.250  dRotB=0.000  "
           L"dRotC=90.000\r\n" +
           tilde + L"\r\n";
}

const wchar_t kDecodedLines[] =
    L"  0: L( 0.00  0.00 -1.00) U( 0.00  0.00  0.00)\t(CL,CU,XY,SM,SLD,\u00b1,W)=( 1, 1,X,Off,Up,+,s) (1024, 000000)\r\n"
    L"  1: L( 0.00  0.00  0.00) U(-0.01  0.00  1.00)\t(CL,CU,XY,SM,SLD,\u00b1,W)=( 2, 3,Y,Off,UpLow,-,s) (512, 700000)\r\n"
    L"  2: L( 0.00  0.00  0.00) U( 0.00  0.00  0.00)\t(CL,CU,XY,SM,SLD,\u00b1,W)=( 0, 0,Y,On,Non,+,w) (1025, 700100)\r\n";

const wchar_t kRawLines[] =
    L" 0:L=0000ffffff81 U=000000 \u8272L=1,U=1 Aux=a0(X\u677f,\u76f4,Up   ,Ps  ) AttrL=02 AttrU=03 "
    L"BZ=80000000(1024,000000), Lijk(0,0,-127), Uijk(0,0,0)\r\n"
    L" 1:L=000000 U=ffffffff007f \u8272L=2,U=3 Aux=38(Y\u677f,\u76f4,UpLow,Ms  ) AttrL=00 AttrU=00 "
    L"BZ=400aae60(512,700000), Lijk(0,0,0), Uijk(-1,0,127)\r\n"
    L" 2:L=000000 U=000000 \u8272L=0,U=0 Aux=44(Y\u677f,\u66f2,None ,Ps),W) AttrL=00 AttrU=00 "
    L"BZ=802aaec4(1025,700100), Lijk(0,0,0), Uijk(0,0,0)\r\n";

TEST(BassDump, ElementLinesInBothStyles) {
    DumpStock d;
    ASSERT_EQ(d.s->pExt->nTileCntX, 5);
    ASSERT_EQ(d.tile, 12);
    int rc = 0;
    EXPECT_EQ(d.Dump(12, 0, 1, &rc), DumpHeader(12) + kDecodedLines);
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(d.Dump(-12, 0, 2, &rc), kRawLines);
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(d.Dump(-12, 0, 7, &rc), kRawLines) << "any style but 1 is raw";
}

TEST(BassDump, InvalidAndEmptyTiles) {
    DumpStock d;
    struct Case {
        int tileNo, board, rc;
        std::wstring text;
    };
    const Case cases[] = {
        {0, 0, -1, DumpHeader(0) + L"Invalid TileNo"},
        {26, 0, -1, L"Invalid TileNo"}, // header checked by prefix below
        {-26, 0, -1, L"Invalid TileNo"},
        {-12, 1, 0, L"Empty Tile"},
        {-13, 0, 0, L"Empty Tile"},
    };
    for (const Case& c : cases) {
        int rc = 0;
        const std::wstring text = d.Dump(c.tileNo, c.board, 1, &rc);
        EXPECT_EQ(rc, c.rc) << c.tileNo;
        if (c.tileNo == 26) {
            EXPECT_EQ(text.find(L" dTileSize=1.000000, nTileCntX=5"), 0u);
            EXPECT_EQ(text.substr(text.size() - 14), c.text);
        } else {
            EXPECT_EQ(text, c.text) << c.tileNo;
        }
    }
    int rc = 0;
    EXPECT_EQ(d.Dump(INT_MIN, 0, 1, &rc), L"Invalid TileNo");
    EXPECT_EQ(rc, -1);
}

TEST(BassDump, TextIsTruncatedToItsCapacity) {
    DumpStock d;
    int rc = 0;
    EXPECT_EQ(d.Dump(-12, 0, 2, &rc, 20), std::wstring(kRawLines).substr(0, 19));
    EXPECT_EQ(rc, 3);
    std::vector<wchar_t> none(1, L'#');
    EXPECT_EQ(slDumpBassElmTxt(d.s, -12, 0, 0, none.data(), 1, 2), 3);
    EXPECT_EQ(none[0], L'\0');
    EXPECT_EQ(slDumpBassElmTxt(nullptr, 1, 0, 0, none.data(), 1, 2), -1);
    EXPECT_EQ(slDumpBassElmTxt(d.s, 1, 0, 0, nullptr, 0, 2), -1);
}

// A header line longer than its 1,024-character buffer (coordinates of 1e300 take over 300 characters
// each) is cut to 1,023 characters, and the lines after it follow as usual.
TEST(BassDump, OverlongHeaderLineIsCutToItsBuffer) {
    DumpStock d;
    d.s->BassOriginInBody = {1e300, -1e300, 1e300};
    d.s->MinInBody = {-1e300, 1e300, -1e300};
    int rc = 0;
    const std::wstring text = d.Dump(12, 0, 1, &rc, 16384);
    EXPECT_EQ(rc, 3);
    const size_t at = text.find(L"BassOriginInBody=1000000000000000052504760255204420248704468581108159154915854115");
    ASSERT_NE(at, std::wstring::npos);
    const size_t next = text.find(L"BodyOriginInWorld=10.000, 20.000, 30.000 ", at);
    ASSERT_NE(next, std::wstring::npos);
    EXPECT_EQ(next - at, 1023u);
}

TEST(BassErase, WholeTileLeavesItsNeighbours) {
    DumpStock d;
    auto& x = d.s->pExt->pBoards->xBoards;
    auto& y = d.s->pExt->pBoards->yBoards;
    y[12] = x[12];
    x[13] = x[12];
    const int cnt = d.s->pExt->nTileCnt;
    struct Case {
        SLbass* stock;
        int tileNo, rc;
    };
    const Case cases[] = {{d.s, -1, -1}, {d.s, cnt + 1, -1}, {nullptr, 12, -1}, {d.s, 12, 0}, {d.s, 0, 0}, {d.s, cnt, 0}};
    for (const Case& c : cases) EXPECT_EQ(slEraseBassTile(c.stock, c.tileNo), c.rc) << c.tileNo;
    EXPECT_TRUE(x[12].empty());
    EXPECT_TRUE(y[12].empty());
    EXPECT_EQ(x[13].size(), 3u);
    StockPtr unformed;
    EXPECT_EQ(slEraseBassTile(unformed, 0), -1);
}

} // namespace
