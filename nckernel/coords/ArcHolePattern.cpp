#include "nckernel/coords/ArcHolePattern.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

namespace {

constexpr long kOrigin = 320;
constexpr double kPi = 3.14159265358979323846;
constexpr wchar_t kAxisLetters[6] = {L'X', L'Y', L'Z', L'U', L'V', L'W'};

ArcPatternState g_pattern;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

bool Given(wchar_t letter) {
    return Slot(letter).setMark != 0;
}

int Refuse() {
    PostNcMessage(-2525, 0, kOrigin, 0);
    return 0;
}

// The plane's axes (0 X, 1 Y, 2 Z): first and second plane axis, then the tool axis.
void PlaneAxes(int axes[3]) {
    switch (ActivePlane()) {
    case 11: // ZX
        axes[0] = 2, axes[1] = 0, axes[2] = 1;
        break;
    case 13: // YZ
        axes[0] = 1, axes[1] = 2, axes[2] = 0;
        break;
    default:
        axes[0] = 0, axes[1] = 1, axes[2] = 2;
        break;
    }
}

} // namespace

ArcPatternState& GetArcPatternState() {
    return g_pattern;
}

int ReadArcPatternWords() {
    ArcPatternState& s = g_pattern;
    // A word that is no usable number makes no pattern: the centre move is written from the words
    // straight into the motion stream.
    if (!WordsUsable(L"XYZUVWIJKL")) return Refuse();
    for (int i = 0; i < 6; ++i) {
        s.given[i] = Given(kAxisLetters[i]);
        if (s.given[i]) s.axis[i] = Slot(kAxisLetters[i]).value;
    }
    const bool haveJ = Given(L'J');
    if (haveJ) s.ArcPatternStartAngle = Slot(L'J').value;
    if (Given(L'I')) {
        s.ArcPatternRadius = Slot(L'I').value;
        if (s.ArcPatternRadius <= 0.0) return Refuse();
    }
    if (!Given(L'K') || Slot(L'K').value == 0.0) return Refuse();
    s.ArcPatternStep = Slot(L'K').value;
    // The count is checked as written, before it becomes an integer: L0.5 or L1e9 make no pattern.
    const double count = Given(L'L') ? Slot(L'L').value : 1.0;
    if (!(count >= 1.0 && count <= 65535.0)) return Refuse();
    s.ArcPatternCount = static_cast<int32_t>(count);
    const bool pairs = (s.given[0] && s.given[3]) || (s.given[1] && s.given[4]) || (s.given[2] && s.given[5]);
    if (!haveJ || pairs) return Refuse();
    return 1;
}

bool ArcPatternCentre(double point[3]) {
    ArcPatternState& s = g_pattern;
    int axes[3];
    PlaneAxes(axes);
    const double* now = ProgramPosition();
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    bool move = false;
    for (int n = 0; n < 3; ++n) {
        const int a = axes[n];
        if (s.given[a]) {
            s.centre[n] = s.axis[a] + (incremental ? now[a] : 0.0);
            s.centreLetters[n] = static_cast<int16_t>(kAxisLetters[a]);
            if (n < 2) move = true;
        } else if (s.given[a + 3]) {
            s.centre[n] = s.axis[a + 3];
            s.centreLetters[n] = static_cast<int16_t>(kAxisLetters[a + 3]);
        } else {
            s.centre[n] = now[a];
            s.centreLetters[n] = static_cast<int16_t>(kAxisLetters[a]);
        }
    }
    if (point != nullptr) {
        point[0] = now[0], point[1] = now[1], point[2] = now[2];
        point[axes[0]] = s.centre[0];
        point[axes[1]] = s.centre[1];
    }
    return move;
}

int OnCmd_ARC_YASNAC(NcAddressGroup*, NcCommandDef*) {
    // A block read ahead changes nothing: the mode set absolute here would reach the blocks before
    // it, which have not run yet.
    if (RunMode() == 1204) return -1;
    g_pattern = ArcPatternState{};
    if (ReadArcPatternWords() == 0) {
        // The words stay in the block, but a refused pattern must not drill at its centre.
        ModalMotionSuppressed() = 1;
        return -1;
    }
    // The modal cycle sees only the hole words.
    for (NcWordSlot& w : GetNcWordTable().slots)
        w.setMark = 0;
    ForgetBlockSlotLists();
    double point[3];
    if (ArcPatternCentre(point)) PutMotionRecord(403, point, 5, GetPathClassSettings().rapid);
    GetCoordinateState().IncrementalMode = 0;
    const ArcPatternState& s = g_pattern;
    NcWordSlot& first = Slot(static_cast<wchar_t>(s.centreLetters[0]));
    NcWordSlot& second = Slot(static_cast<wchar_t>(s.centreLetters[1]));
    for (int32_t i = 0; i < s.ArcPatternCount; ++i) {
        const double theta = (s.ArcPatternStartAngle + i * s.ArcPatternStep) * kPi / 180.0;
        first.value = s.ArcPatternRadius * std::cos(theta) + s.centre[0];
        second.value = s.ArcPatternRadius * std::sin(theta) + s.centre[1];
        for (NcWordSlot* w : {&first, &second}) {
            w->setMark = 1;
            w->decimalPoint = 1;
            NoteSetSlot(w);
        }
        RunPendingModalHandler();
    }
    return 0;
}
