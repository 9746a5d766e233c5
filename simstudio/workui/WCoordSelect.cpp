/*
 * Copies nine consecutive doubles of the pack into position, second and shift, and on request
 * folds the shift into the position.
 */
#include "simstudio/workui/WCoordSelect.h"

#include "platform/Utf16.h"

WCoordSelection WCoordSelectResult(const tagGUIPackParams& pack, const std::vector<ProcessCoordModel::Axis>& axes,
                                   bool addShift) {
    WCoordSelection out;
    for (int i = 0; i < 3; ++i) {
        out.position[i] = pack.dValueEx[i];
        out.second[i] = pack.dValueEx[3 + i];
        out.shift[i] = pack.dValueEx[6 + i];
    }
    out.name += platform::GetUtf16(pack.szText[0]);
    // Types 56 to 58 become indices 0 to 2, so an additional axis of type 57 adds shift[1] to
    // position[1].
    if (addShift)
        for (const auto& axis : axes)
            if (axis.additional == 1 && axis.type >= 56 && axis.type <= 58)
                out.position[axis.type - 56] += out.shift[axis.type - 56];
    return out;
}
