// Removal of board vertices that add nothing to the profile.
#include "cutsolid/stock/bassoptim.h"

#include <cstring>

namespace {

bool SameNormal(const int8_t* a, const int8_t* b) {
    return std::memcmp(a, b, 3) == 0;
}

} // namespace

int RemoveRedundantEvents(BassBarList& list) {
    if (list.size() < 3) return 0;
    int removed = 0;
    size_t i = 1;
    while (i + 1 < list.size()) {
        const BassBar& p = list[i - 1];
        const BassBar& e = list[i];
        const BassBar& n = list[i + 1];
        const bool inner = (e.aux & BassAux::Up) && (e.aux & BassAux::Low);
        // Collinearity in 32-bit arithmetic with wrap-around, as the stored format defines it.
        const auto fp = static_cast<uint32_t>(BarRawWidth(p)), fe = static_cast<uint32_t>(BarRawWidth(e)),
                   fn = static_cast<uint32_t>(BarRawWidth(n));
        const auto zp = static_cast<uint32_t>(BarLevel(p)), ze = static_cast<uint32_t>(BarLevel(e)),
                   zn = static_cast<uint32_t>(BarLevel(n));
        const uint32_t cross = (fe - fp) * (zn - ze) - (ze - zp) * (fn - fe);
        if (inner && e.colL == e.colU && SameNormal(e.nrmL, e.nrmU) && SameNormal(p.nrmU, e.nrmL) &&
            SameNormal(n.nrmL, e.nrmU) && cross == 0) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
            continue; // the vertex now in this place is tested against the same predecessor
        }
        ++i;
    }
    return removed;
}

int slOptimModelBass(SLbass* bass, int tileNo) {
    if (!bass || !bass->pExt || !bass->pExt->pBoards) return 0;
    SLbassExt* e = bass->pExt;
    if (tileNo < 1 || tileNo > e->nTileCnt) return 0;
    return RemoveRedundantEvents(e->pBoards->xBoards[tileNo]) +
           RemoveRedundantEvents(e->pBoards->yBoards[tileNo]);
}
