#include "cutsolid/stock/bassboolean.h"

#include <cmath>
#include <cstdlib>

// Level and width arithmetic of the element boolean, and the wall normal fix-up.

void FixWallNormal(BassMergeCursor& c, BassBar& v, int32_t stockSide) {
    const bool xBoard = c.board == BassAux::XBoard;
    int8_t* n = v.nrmU;
    if (n[2] == 0) {
        n[0] = n[1] = 0;
        n[2] = 127;
    } else {
        // The wall lies across the board line: only the component along the other axis stays.
        const int along = xBoard ? 1 : 0;
        const double a = n[along], k = n[2];
        const double len = std::sqrt(a * a + k * k);
        n[0] = n[1] = 0;
        n[along] = static_cast<int8_t>(std::lround(a * 127.0 / len));
        n[2] = static_cast<int8_t>(std::lround(k * 127.0 / len));
    }
    if (!c.marks) return;
    const int32_t z = BarLevel(v);
    if (n[0] == 0 && n[1] == 0) c.marks->sameTile.push_back({0, xBoard ? 0 : BassAux::XBoard, z});
    // The material is measured from the neighbour on its side: that neighbour's wall is the same wall.
    const int32_t toward = stockSide == BassAux::Ms ? -1 : 1;
    if (xBoard)
        c.marks->neighbour.push_back({c.tile + toward, BassAux::XBoard, z});
    else if (c.stock && c.stock->pExt)
        c.marks->neighbour.push_back({c.tile + toward * c.stock->pExt->nTileCntX, 0, z});
}

int32_t BassCrossingLevel(int32_t z1, int32_t g1, int32_t z2, int32_t g2) {
    const int32_t a = std::abs(g1), b = std::abs(g2);
    if (a + b == 0) return z1;
    return z1 + static_cast<int32_t>((int64_t(z2 - z1) * a) / (a + b));
}
