// The work coordinate table as the set-up pages, the calculators and the project file read and write
// it: by the kinds of the caller's axes, by layout (per-axis, older, fixture), and the conversion
// from the older layout.
#include "nckernel/GuiAxes.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiAxisTable.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper bound for positions in axisOffset: the by-kind lookup gives no slot from position 15 on,
// and the whole-layout copies move exactly this many values.
constexpr int kPerAxisValues = 15;

// The range check for the exports that take an index: outside 0 to kWorkCoordCount - 1 they get
// null, and then answer -1 or leave both table and pack untouched.
WorkCoordEntry* Entry(long index) {
    return index >= 0 && index < kWorkCoordCount ? &WorkCoordinateTable()[index] : nullptr;
}

// Where axis i of the caller's list keeps its value: by kind, else (lettered) U, V or W by letter.
double* ValueSlot(WorkCoordEntry& e, int32_t kind, bool lettered, wchar_t letter, int i) {
    // The fixture switch moves only X, Y and Z to the other array. Kinds 116 to 118 and the
    // lettered axes stay in offset whatever it says.
    double* xyz = e.fixtureOffsetOn ? e.fixtureOffset : e.offset;
    switch (kind) {
    case 110:
    case 137: return &xyz[0];
    case 111:
    case 146: return &xyz[1];
    case 112:
    case 148: return &xyz[2];
    case 116: return &e.offset[3];
    case 117: return &e.offset[4];
    case 118: return &e.offset[5];
    // This kind has no fixed place in the nine-value layout, so its value goes by its position in
    // the caller's list.
    case 5800: return i < kPerAxisValues ? &e.axisOffset[i] : nullptr;
    default: break;
    }
    if (!lettered) return nullptr;
    return &e.offset[letter == L'U' ? 6 : letter == L'V' ? 7 : 8];
}

// The axis letters the caller gave, taken before the entry's name overwrites text 0.
struct CallerAxes {
    int count = 0;
    wchar_t letter[kNcAxisCount] = {};
};

CallerAxes ReadCallerAxes(const tagGUIPackParams& pack) {
    CallerAxes axes;
    axes.count = AxisTableCount();
    for (int i = 0; i < axes.count; ++i)
        axes.letter[i] = static_cast<wchar_t>(pack.szText[i][0]);
    return axes;
}

void WriteName(tagGUIPackParams& pack, const WorkCoordEntry& e) {
    // Cleared in full first, so a short name leaves no tail of a longer earlier text, nor the axis
    // letter that came in here.
    std::fill(std::begin(pack.szText[0]), std::end(pack.szText[0]), u'\0');
    platform::PutUtf16(pack.szText[0], std::wstring_view(e.name, std::size(e.name)));
}

} // namespace

// The pack is both question and answer: kinds in lValue from 8, letter flags in bFlag and letters
// in szText come in, values go out in dValue. An axis without a slot leaves its dValue as the
// caller had it.
long guiGetWorkCoordData(long, long index, tagGUIPackParams* pack) {
    WorkCoordEntry* e = Entry(index);
    if (e == nullptr || pack == nullptr) return -1;
    const CallerAxes axes = ReadCallerAxes(*pack);
    WriteName(*pack, *e);
    for (int i = 0; i < axes.count; ++i)
        if (const double* slot = ValueSlot(*e, pack->lValue[8 + i], pack->bFlag[i] == 1, axes.letter[i], i))
            pack->dValue[i] = *slot;
    return 0;
}

// Stores each value twice, by kind and by list position, so both layouts agree. With the fixture
// switch off, 12.5 for kind 110 at position 3 goes to offset[0] and axisOffset[3]. If two axes
// share a kind, the later one decides the by-kind slot.
long guiSetWorkCoordData(long, long index, tagGUIPackParams* pack) {
    WorkCoordEntry* e = Entry(index);
    if (e == nullptr || pack == nullptr) return -1;
    const CallerAxes axes = ReadCallerAxes(*pack);
    for (int i = 0; i < axes.count; ++i) {
        if (double* slot = ValueSlot(*e, pack->lValue[8 + i], pack->bFlag[i] == 1, axes.letter[i], i))
            *slot = pack->dValue[i];
        // Outside the slot test on purpose: an axis that has no place by kind still keeps its
        // value here.
        if (i < kPerAxisValues) e->axisOffset[i] = pack->dValue[i];
    }
    // Values set by hand must survive the next reset's return to the table's snapshot.
    InvalidateWorkTableSnapshot();
    return 0;
}

// Fills the pack with the channel's axes as a request, has guiGetWorkCoordData answer it, then
// sorts the answers into the fixed order of dValueEx. Without a valid current work the pack comes
// back all zero.
void guiGetCurrentWorkCoordData(long channel, tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    *pack = tagGUIPackParams{};
    const double work = WorkIndex();
    // The finite test is needed because NaN passes both range comparisons, and casting it to an
    // integer below would be undefined. A fraction is cut off, so 2.7 reads entry 2.
    if (!std::isfinite(work) || work < 0 || work >= kWorkCoordCount) return;
    const NcMachineAxes& machine = GetNcMachineAxes();
    int count = 0;
    for (long k = 0;; ++k) {
        const int a = ChannelAxisTableIndex(channel, k);
        // Ten is the limit because kinds fill lValue 8 to 17 and the base axes begin at 18: an
        // eleventh kind would overwrite the first base axis.
        if (a < 0 || count >= 10) break;
        const NcAxisRecord& axis = machine.axes[a];
        pack->lValue[8 + count] = axis.code;
        pack->lValue[18 + count] = axis.baseAxis;
        pack->bFlag[count] = axis.added != 0 ? 1 : 0;
        pack->szText[count][0] = static_cast<char16_t>(axis.letter);
        ++count;
    }
    // Leaves the kinds, base axes and flags in place for the loop below, but replaces the first
    // axis letter with the entry's name.
    guiGetWorkCoordData(channel, static_cast<long>(work), pack);
    for (int i = 0; i < count; ++i) {
        const int32_t kind = pack->lValue[8 + i], number = pack->lValue[18 + i];
        const double v = pack->dValue[i];
        // Added axes on base axes 56 to 58 go to dValueEx 6 to 8, so 57 gives 7. The continue
        // keeps such an axis from also overwriting the main axis of its kind.
        if (pack->bFlag[i] == 1 && number >= 56 && number <= 58) {
            pack->dValueEx[6 + (number - 56)] = v;
            continue;
        }
        switch (kind) {
        case 110:
        case 137: pack->dValueEx[0] = v; break;
        case 111:
        case 146: pack->dValueEx[1] = v; break;
        case 112:
        case 148: pack->dValueEx[2] = v; break;
        case 116: pack->dValueEx[3] = v; break;
        case 117: pack->dValueEx[4] = v; break;
        case 118: pack->dValueEx[5] = v; break;
        default: break;
        }
    }
}

void guiSetWorkCoordName(long index, const std::wstring& name) {
    WorkCoordEntry* e = Entry(index);
    if (e == nullptr) return;
    std::fill(std::begin(e->name), std::end(e->name), L'\0');
    // At most one character less than the array is copied, so the zero fill above always leaves a
    // terminator; a longer name is cut.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), std::size(e->name) - 1), e->name);
}

void guiGetWorkCoordOffset(long index, tagGUIPackParams& pack) {
    if (const WorkCoordEntry* e = Entry(index)) std::copy_n(e->axisOffset, kPerAxisValues, pack.dValue);
}

void guiSetWorkCoordOffset(long index, const tagGUIPackParams& pack) {
    if (WorkCoordEntry* e = Entry(index)) std::copy_n(pack.dValue, kPerAxisValues, e->axisOffset);
}

// The nine values are X, Y, Z, then kinds 116, 117 and 118, then U, V, W, the order ValueSlot
// uses.
void guiGetWorkCoordOffsetOld(long index, tagGUIPackParams& pack) {
    if (const WorkCoordEntry* e = Entry(index)) std::copy_n(e->offset, 9, pack.dValue);
}

void guiSetWorkCoordOffsetOld(long index, const tagGUIPackParams& pack) {
    if (WorkCoordEntry* e = Entry(index)) std::copy_n(pack.dValue, 9, e->offset);
}

// Here lValue[8] carries the fixture switch, not the kind of the first axis as in
// guiGetWorkCoordData.
void guiGetWorkCoordFixtureOffset(long index, tagGUIPackParams& pack) {
    const WorkCoordEntry* e = Entry(index);
    if (e == nullptr) return;
    pack.lValue[8] = e->fixtureOffsetOn;
    std::copy_n(e->fixtureOffset, 9, pack.dValue);
}

void guiSetWorkCoordFixtureOffset(long index, const tagGUIPackParams& pack) {
    WorkCoordEntry* e = Entry(index);
    if (e == nullptr) return;
    e->fixtureOffsetOn = pack.lValue[8];
    std::copy_n(pack.dValue, 9, e->fixtureOffset);
}

// Copies offset into axisOffset, in every table entry, for the axes of the first channel. An axis
// numbered 5 with letter V and no listed kind gets axisOffset[4] = offset[7]. Fixture offsets are
// not consulted.
void guiConvertWorkCoordOffset() {
    const NcMachineAxes& machine = GetNcMachineAxes();
    const NcChannelRecord& first = GetNcChannelTable().records[0];
    bool seen[kNcAxisCount] = {};
    for (const int32_t* list : {first.firstAxes, first.secondAxes}) {
        // The lists hold axis numbers from 1 and end at the first value that is not positive.
        for (int i = 0; i < kNcChannelAxes && list[i] > 0; ++i) {
            const int a = list[i] - 1;
            // An axis standing in both lists is converted once.
            if (a >= kNcAxisCount || seen[a]) continue;
            seen[a] = true;
            const NcAxisRecord& axis = machine.axes[a];
            // Tested before the letters, so an axis of this kind named U, V or W keeps its
            // per-axis value instead of taking an older one.
            if (axis.code == 5800) continue;
            int from = -1;
            switch (axis.code) {
            case 110:
            case 137: from = 0; break;
            case 111:
            case 146: from = 1; break;
            case 112:
            case 148: from = 2; break;
            case 116: from = 3; break;
            case 117: from = 4; break;
            case 118: from = 5; break;
            default:
                if (axis.letter == L'U' || axis.letter == L'V' || axis.letter == L'W') from = 6 + (axis.letter - L'U');
                break;
            }
            if (from < 0) continue;
            for (int k = 0; k < kWorkCoordCount; ++k) {
                WorkCoordEntry& e = WorkCoordinateTable()[k];
                e.axisOffset[a] = e.offset[from];
            }
        }
    }
}

// Adds r to p, then turns the sum by the inverse rotary matrix, with q as the three rotary angles.
qxpos guiGetCalcCoordPoint(qxpos p, qxpos q, qxpos r) {
    const qxpos s{p.x + r.x, p.y + r.y, p.z + r.z};
    double angles[3] = {q.x, q.y, q.z};
    double answer[3] = {};
    // Only a null return matters here, and it gives back the plain sum unturned. The matrix is
    // read after this call, not before.
    if (CallChannelKinematics(answer, KREQ_REVERSE_ROTATION, &angles[0], &angles[1], &angles[2]) == nullptr) return s;
    const double in[3] = {s.x, s.y, s.z};
    double out[3] = {};
    TransformPoint4(RotaryInverseMatrix(), in, out);
    return qxpos{out[0], out[1], out[2]};
}
