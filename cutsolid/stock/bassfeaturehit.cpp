// Feature hit test of one tile: which pending picks the tool's cut packets reach,
// walking the tool segments the way the element boolean does but removing nothing.
#include "cutsolid/stock/bassmerge.h"

#include "cutsolid/stock/bassboolean.h"
#include "cutsolid/stock/bassfeature.h"
#include "cutsolid/stock/basspacket.h"

namespace {

bool HasUp(const BassBar& b) {
    return (b.aux & BassAux::Up) != 0;
}
bool HasLow(const BassBar& b) {
    return (b.aux & BassAux::Low) != 0;
}
int32_t SideBit(const BassBar& b) {
    return b.aux & BassAux::Ms;
}

// The element's and the tool's widths, measured from opposite sides, reach each other
// when they leave less than one width unit of the board between them.
constexpr int32_t kReach = 1023;

} // namespace

bool BassPacketReachesElement(const BassBarList& packet, const BassBar& e, uint8_t m) {
    const int32_t z = BarLevel(e), we = BarWidth(e), side = SideBit(e);
    const bool eUp = HasUp(e), eLow = HasLow(e);
    for (size_t i = 0; i + 1 < packet.size(); ++i) {
        const BassBar& lo = packet[i];
        if (!HasUp(lo)) continue; // a run top: nothing lies between it and the next run bottom
        const BassBar& hi = packet[i + 1];
        const bool first = !HasLow(lo);
        const bool last = HasLow(hi) && !HasUp(hi);
        const int32_t d = BarLevel(lo), u = BarLevel(hi);
        const int32_t a = BarWidth(lo), b = BarWidth(hi);
        int32_t f;
        if (a == kBassFullWidth && b == kBassFullWidth)
            f = kBassFullWidth;
        else
            f = a == kBassFullWidth ? SideBit(hi) : SideBit(lo);
        if (m) {
            if (d == z + 1) {
                if (!eUp && first && (side == f || a + we >= kReach)) return true;
                continue;
            }
            if (z < d || z > u) continue;
            if (z == d && !eUp && first && (side == f || a + we >= kReach)) return true;
            if (z == u && !eLow && last && (side == f || b + we >= kReach)) return true;
            continue;
        }
        if (z < d || z > u) continue;
        int32_t w;
        if (z == d) {
            if (!eUp && first) continue;
            w = a;
        } else if (z == u) {
            if ((!eLow && last) || (eUp && !last)) continue;
            w = b;
        } else {
            w = f == kBassFullWidth ? kBassFullWidth : BassInterpolateWidth(d, a, u, b, z);
        }
        if (w + we >= kReach) return true;
    }
    return false;
}

int TestFeaturesOfTile(SLbass* stock, int32_t /*unused*/, int32_t tileNo) {
    if (!stock || !stock->pExt) return -1;
    SLbassExt* e = stock->pExt;
    CBassFeature* recorder = e->pFeaturePick;
    if (!recorder || !e->pWork) return 0;
    BassBarList& packet = e->pWork[0].packet;
    thread_local BassPacketScratch scratch;
    int32_t i = 0;
    uint8_t flag = 0;
    while (const BassBar* found = recorder->FindPending(tileNo, i, &flag)) {
        const BassBar element = *found;
        const int32_t board = (element.aux & BassAux::XBoard) ? 128 : 0;
        packet.clear();
        BassPacketList* records = BassTileRecords(e, tileNo, board);
        if (records && records->ToBars(scratch, 0, kBassTopLevel, packet) != 0) packet.clear();
        if (!BassPacketReachesElement(packet, element, flag)) {
            ++i;
            continue;
        }
        e->nOpStatus = 1;
        recorder->MarkHit(0, tileNo, i);
        // A hit record leaves the pending set, so index i names the next one; a recorder
        // that kept it pending would otherwise be tested forever.
        uint8_t again = 0;
        if (recorder->FindPending(tileNo, i, &again) == found) ++i;
    }
    return 0;
}
