// The work-property messages of stock slot 0: volume, size and centre of gravity.
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolstock.h"

namespace {

constexpr long kPropertyOrigin = 323; // place 323, index 0

struct WorkProperties {
    double volume = 0;
    qxpos size{0, 0, 0};
    qxpos gravity{0, 0, 0}; // machine coordinates
};

WorkProperties MeasureSlot0() {
    WorkProperties p;
    const QXLstock* stock = GetStockSlot(0);
    if (!IsDexelEdition() || stock == nullptr || stock->bass == nullptr) return p;
    p.volume = slVolumeBass(stock->bass);
    qxpos lo{}, hi{};
    if (slMinMaxBass(&lo, &hi, stock->bass) == 0) p.size = qxpos{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    // The centre is measured in the model's body: moved to the world, then turned by the placement.
    const qxpos body = slGravityBass(stock->bass);
    const qxpos o = stock->bass->BodyOriginInWorld;
    p.gravity = slMultiM4x4(qxpos{body.x + o.x, body.y + o.y, body.z + o.z}, &stock->bass->mMc);
    return p;
}

} // namespace

void OutputWorkProperties(uint16_t flags) {
    const WorkProperties p = MeasureSlot0();
    // The volume and the centre are posted wherever a stock can be measured: in the dexel editions
    // as well as in the TOOL edition, where they read 0.
    const bool measured = IsDexelEdition() || (GetEditionBits() & kEditionTool) != 0;
    if ((flags & 1) != 0 && measured) PostNcMessage(9109, 0, kPropertyOrigin, 0, p.volume);
    if ((flags & 2) != 0) PostNcMessage(9110, 0, kPropertyOrigin, 0, p.size.x, p.size.y, p.size.z);
    if ((flags & 4) != 0 && measured) {
        qxpos work = p.gravity;
        MachineToWorkPoint(&work);
        const long serial = PostNcMessage(504, 0, kPropertyOrigin, 33, work.x, work.y, work.z);
        if (serial > 0) {
            const double position[3] = {work.x, work.y, work.z};
            SetMessagePosition(serial, position, -33);
        }
    }
}
