/*
 * Holds one reference point with its origin for the whole process and mirrors both as text.
 * SetRelativeOrigin overwrites all of it on each call, so nothing of an earlier pick survives.
 */
#include "nckernel/views/RelativePick.h"

#include "common/QxFormat.h"
#include "nckernel/coords/ChannelState.h"

namespace {

RelativePickReference g_relative;

void WriteRelativeTexts(RelativePickReference& r) {
    for (int i = 0; i < 3; ++i) {
        FormatWideString(r.texts[i], kRelativePickTextChars, L"%lf", r.reference[i]);
        FormatWideString(r.texts[kRelativeTextOrigin + i], kRelativePickTextChars, L"%lf", r.origin[i]);
    }
    FormatWideString(r.texts[kRelativeTextMode], kRelativePickTextChars, L"%ld", static_cast<long>(r.mode));
}

} // namespace

RelativePickReference& GetRelativePickReference() {
    return g_relative;
}

void SetRelativeOrigin(int useOffsets, int32_t shown, int32_t mode, const double reference[3],
                       const double fallbackOrigin[3]) {
    RelativePickReference& r = g_relative;
    r.shown = shown;
    r.mode = mode;
    for (int i = 0; i < 3; ++i)
        r.reference[i] = reference ? reference[i] : 0.0;
    const CoordinateState& cs = GetCoordinateState();
    for (int i = 0; i < 3; ++i) {
        if (mode != 1 && mode != 2) {
            r.origin[i] = 0.0;
        } else if (useOffsets == 0) {
            r.origin[i] = fallbackOrigin ? fallbackOrigin[i] : 0.0;
        } else {
            // With a work offset of 100, an origin shift of 5, a machine origin shift of 0 and a
            // local offset of 10, mode 1 gives 115 and mode 2 gives 105.
            r.origin[i] = cs.WorkOffset[i] + cs.OriginShift[i] + cs.MachineOriginShift[i];
            if (mode == 1) r.origin[i] += cs.LocalOffset[i];
        }
    }
    // Only the texts depend on shown: the mode, reference and origin stored above stay readable
    // through GetRelativePickReference.
    if (shown == 0) {
        for (auto& text : r.texts)
            text[0] = L'\0';
        return;
    }
    WriteRelativeTexts(r);
}

void ClearRelativeOrigin() {
    g_relative = RelativePickReference{};
}
