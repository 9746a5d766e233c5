// Mirror images of one computed event pair about a revolved tool's axis: across the axis's grid column, its
// grid row, or through the axis node. An image that would land on the pair itself is refused.
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

constexpr int kMirrorEventBytes = 12;
constexpr int kMirrorFlags = 8;

void ToggleMirrorAnchor(uint8_t pair[24]) {
    pair[kMirrorFlags] ^= BassAux::Ms;
    pair[kMirrorEventBytes + kMirrorFlags] ^= BassAux::Ms;
}

// Negates component c (0 x, 1 y) of both normals of both events.
void NegateMirrorComponent(uint8_t pair[24], int c) {
    for (int e = 0; e < 2; ++e)
        for (int n = 0; n < 2; ++n) {
            uint8_t& byte = pair[e * kMirrorEventBytes + n * 3 + c];
            byte = static_cast<uint8_t>(-static_cast<int8_t>(byte));
        }
}

void StorePosition(int32_t column[2], int32_t row[2], int32_t x, int32_t y) {
    column[0] = column[1] = x;
    row[0] = row[1] = y;
}

bool MirrorOnXEdge(const uint8_t pair[24]) {
    return (pair[kMirrorFlags] & BassAux::XBoard) != 0;
}

} // namespace

bool MirrorBarPairAcrossColumn(const BarMirrorCentre* centre, int32_t column[2], int32_t row[2], uint8_t pair[24]) {
    const int32_t x = column[0], y = row[0];
    if (MirrorOnXEdge(pair)) {
        ToggleMirrorAnchor(pair);
        NegateMirrorComponent(pair, 0);
        StorePosition(column, row, centre->twiceColumn - x - 1, y);
        return true;
    }
    if (x == centre->centreColumn) return false;
    NegateMirrorComponent(pair, 0);
    StorePosition(column, row, centre->twiceColumn - x, y);
    return true;
}

bool MirrorBarPairAcrossRow(const BarMirrorCentre* centre, int32_t column[2], int32_t row[2], uint8_t pair[24]) {
    const int32_t x = column[0], y = row[0];
    if (MirrorOnXEdge(pair)) {
        if (y == centre->centreRow) return false;
        NegateMirrorComponent(pair, 1);
        StorePosition(column, row, x, centre->twiceRow - y);
        return true;
    }
    NegateMirrorComponent(pair, 1);
    ToggleMirrorAnchor(pair);
    StorePosition(column, row, x, centre->twiceRow - y - 1);
    return true;
}

bool MirrorBarPairAcrossCentre(const BarMirrorCentre* centre, int32_t column[2], int32_t row[2], uint8_t pair[24]) {
    const int32_t x = column[0], y = row[0];
    const bool onX = MirrorOnXEdge(pair);
    if (onX ? y == centre->centreRow : x == centre->centreColumn) return false;
    ToggleMirrorAnchor(pair);
    NegateMirrorComponent(pair, 0);
    NegateMirrorComponent(pair, 1);
    if (onX)
        StorePosition(column, row, centre->twiceColumn - x - 1, centre->twiceRow - y);
    else
        StorePosition(column, row, centre->twiceColumn - x, centre->twiceRow - y - 1);
    return true;
}
