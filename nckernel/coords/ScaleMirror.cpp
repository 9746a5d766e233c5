#include "nckernel/coords/ScaleMirror.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/RotationFrame.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr int kScaleBit = 0x40;
constexpr int kMirrorBits[3] = {0x01, 0x02, 0x04};
constexpr int kAxisCodes[3] = {56, 57, 58};
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};
constexpr long kMessageOrigin = 110;
constexpr long kAlarmBadWord = -2015;

// The block's words were the refused command's arguments: the modal motion does not move to them.
int Refuse(long code) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, kMessageOrigin, 0);
    ModalMotionSuppressed() = 1;
    return 0;
}

bool FirstOptionEquals(const NcCommandDef* def, const wchar_t* word) {
    return def && std::wcscmp(def->options[0], word) == 0;
}

bool FirstOptionEmpty(const NcCommandDef* def) {
    return !def || def->options[0][0] == 0;
}

bool HasOriginOption(const NcCommandDef* def) {
    return def && def->FindOption(L"ORIGIN") > 0;
}

void TellKinematics() {
    double result[3] = {};
    CallChannelKinematics(result, 32);
}

// The plane position of an axis word: absolute as written, incremental from the program position,
// the origin under any other mode.
double PlanePosition(int axis, double word) {
    const int mode = GetCoordinateState().IncrementalMode;
    if (mode == 0) return word;
    if (mode == 1) return word + ProgramPosition()[axis];
    return 0.0;
}

// The tool stays where it stands while the transform changes under it: the program position is
// read back from the machine, and the record replay takes it too, or its next move would start
// from the old program point seen through the new transform.
void KeepToolWhereItStands() {
    UpdateWorkPosition();
    const double* p = ProgramPosition();
    const double position[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, position, 0, 0);
}

void PutMirrorRecord(int code, double position, double plane) {
    const double v[3] = {static_cast<double>(code), position, plane};
    PutMotionRecord(4503, v, 0, 0);
}

void MirrorAxisOn(int axis, double position) {
    GetCoordinateState().TransformModeBits |= kMirrorBits[axis];
    PutMirrorRecord(kAxisCodes[axis], position, ActivePlane());
}

void ToggleAxis(int axis) {
    CoordinateState& s = GetCoordinateState();
    if (s.TransformModeBits & kMirrorBits[axis]) {
        s.TransformModeBits &= ~kMirrorBits[axis];
        PutMirrorRecord(-kAxisCodes[axis], 0.0, ActivePlane());
    } else {
        s.TransformModeBits |= kMirrorBits[axis];
        PutMirrorRecord(kAxisCodes[axis], 0.0, ActivePlane());
    }
}

void CancelAxis(int axis) {
    GetCoordinateState().TransformModeBits &= ~kMirrorBits[axis];
    PutMirrorRecord(-kAxisCodes[axis], 0.0, 0.0);
}

// The first additional axis whose own letter is a word of the block: X, Y and Z mirror through the
// frame, an additional axis through its record, which turns the axis's words where they are taken.
int AddedAxisOfBlock() {
    if (GetCoordinateState().AdditionalAxisWords == 0) return -1;
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < m.axisCount && i < kNcAxisCount; ++i) {
        const NcAxisRecord& a = m.axes[i];
        if (a.letter != 0 && a.added != 0 && HasWord(a.letter)) return i;
    }
    return -1;
}

// The plane position of an additional axis's word, as PlanePosition gives those of X, Y and Z.
double AddedAxisPlanePosition(int axis) {
    const double word = WordValue(GetNcMachineAxes().axes[axis].letter);
    const int mode = GetCoordinateState().IncrementalMode;
    if (mode == 0) return word;
    if (mode == 1) return word + GetAxisValueState().axes[axis].programValue;
    return 0.0;
}

double* AxisMatrix(ChannelState& k, int code) {
    switch (code) {
    case 56:
        return k.mirrorAxisX;
    case 57:
        return k.mirrorAxisY;
    case 58:
        return k.mirrorAxisZ;
    default:
        return nullptr;
    }
}

} // namespace

int OnCmd_SCALE_ON(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    // A factor or centre that is no number, or a zero factor, would leave a transform with no
    // inverse: the block is refused and the scaling in force stays.
    if (!WordsUsable(L"XYZPE")) {
        return Refuse(kAlarmBadWord);
    }
    CoordinateState& s = GetCoordinateState();
    const double* p = ProgramPosition();
    double centre[3] = {};
    for (int i = 0; i < 3; ++i) {
        const bool present = HasWord(kAxisLetters[i]);
        if (s.IncrementalMode == 1)
            centre[i] = p[i] + (present ? WordValue(kAxisLetters[i]) : 0.0);
        else if (s.IncrementalMode == 0)
            centre[i] = present ? WordValue(kAxisLetters[i]) : p[i];
    }
    double factor = 1.0;
    NcWordSlot* word = HasWord(L'P') ? BlockWord(L'P') : HasWord(L'E') ? BlockWord(L'E') : nullptr;
    if (word && word->decimalPoint != 0) {
        factor = word->value;
    } else if (word) {
        double unit = GetNcMachineSettings().leastIncrement;
        if (!FirstOptionEmpty(def)) {
            unit = std::wcstod(def->options[0], nullptr);
            if (unit < 0.0) unit = 0.001;
        }
        factor = unit * word->value;
    }
    if (!std::isfinite(factor) || std::fabs(factor) < 1e-12) {
        return Refuse(kAlarmBadWord);
    }
    if (word) word->value = factor;
    s.TransformModeBits |= kScaleBit;
    // A negative factor mirrors the contour, which already turns the compensation side with it.
    s.ScaleFactor = std::fabs(factor);
    const double v[6] = {factor, factor, factor, centre[0], centre[1], centre[2]};
    PutMotionRecord(4206, v, 0, 0);
    KeepToolWhereItStands();
    ModalMotionSuppressed() = 1;
    return 0;
}

int OnCmd_SCALE_CANCEL(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    GetCoordinateState().TransformModeBits &= ~kScaleBit;
    GetCoordinateState().ScaleFactor = 1.0;
    const double v[6] = {-1, 0, 0, 0, 0, 0};
    PutMotionRecord(4206, v, 0, 0);
    // The tool stays where the scaling put it: the program position is read back unscaled, or an
    // axis left out of the next move would run to its unscaled value.
    KeepToolWhereItStands();
    ModalMotionSuppressed() = 1;
    return 0;
}

int OnCmd_MIRROR_ON(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    if (FirstOptionEquals(def, L"X0")) {
        ToggleAxis(0);
    } else if (FirstOptionEquals(def, L"Y0")) {
        ToggleAxis(1);
    } else if (FirstOptionEquals(def, L"Z0")) {
        ToggleAxis(2);
    } else if (FirstOptionEquals(def, L"X0Y0Z0")) {
        for (int i = 0; i < 3; ++i)
            ToggleAxis(i);
    } else {
        // A plane position that is no number would mirror every move after it to nowhere.
        const int added = AddedAxisOfBlock();
        NcAxisRecord* addedAxis = added >= 0 ? &GetNcMachineAxes().axes[added] : nullptr;
        const wchar_t addedLetter[2] = {addedAxis ? addedAxis->letter : L'\0', L'\0'};
        if (!WordsUsable(L"XYZ") || !WordsUsable(addedLetter)) {
            return Refuse(kAlarmBadWord);
        }
        for (int i = 0; i < 3; ++i)
            if (HasWord(kAxisLetters[i])) MirrorAxisOn(i, PlanePosition(i, WordValue(kAxisLetters[i])));
        if (addedAxis != nullptr) {
            // The axis's words stand for reference - w: the reflection about p is 2p - w.
            addedAxis->inverse = 1;
            addedAxis->inverseReference = 2.0 * AddedAxisPlanePosition(added);
        }
    }
    KeepToolWhereItStands();
    ModalMotionSuppressed() = 1;
    return 0;
}

int OnCmd_MIRROR_CANCEL(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    CoordinateState& s = GetCoordinateState();
    if (FirstOptionEquals(def, L"XYZCANCEL")) {
        for (int i = 0; i < 3; ++i)
            CancelAxis(i);
    } else if (FirstOptionEquals(def, L"XCANCEL")) {
        if (s.TransformModeBits & kMirrorBits[0]) CancelAxis(0);
    } else {
        for (int i = 0; i < 3; ++i)
            if (HasWord(kAxisLetters[i])) CancelAxis(i);
        if (const int added = AddedAxisOfBlock(); added >= 0) {
            GetNcMachineAxes().axes[added].inverse = 0;
            GetNcMachineAxes().axes[added].inverseReference = 0.0;
        }
    }
    // The position stays where the mirror put it: it is read back from the machine through the whole
    // program transform, since scaling acts before the mirror and the axes not cancelled stay mirrored.
    UpdateWorkPosition();
    const double* p = ProgramPosition();
    const double position[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, position, 0, 0);
    ModalMotionSuppressed() = 1;
    return 0;
}

int OnCmd_MIRROR_ONOFF(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    const bool origin = HasOriginOption(def);
    if (!FirstOptionEmpty(def) && !origin) {
        ModalMotionSuppressed() = 1;
        return 0;
    }
    if (!WordsUsable(L"XYZ")) {
        return Refuse(kAlarmBadWord);
    }
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!HasWord(kAxisLetters[i])) continue;
        any = true;
        if (std::fabs(WordValue(kAxisLetters[i])) <= 1e-10) return OnCmd_MIRROR_CANCEL(group, def);
    }
    if (any) {
        const double increment = GetNcMachineSettings().leastIncrement;
        for (int i = 0; i < 3; ++i) {
            if (!HasWord(kAxisLetters[i])) continue;
            const double w = WordValue(kAxisLetters[i]);
            if (std::fabs(w - 1.0) <= 1e-10 || std::fabs(w - increment) <= 1e-10)
                MirrorAxisOn(i, origin ? 0.0 : ProgramPosition()[i]);
        }
        // The tool stays where it is: about any plane but its own position the mirrored program
        // position differs, and an axis left out of the next move would jump to the mirror image.
        KeepToolWhereItStands();
    }
    ModalMotionSuppressed() = 1;
    return 0;
}

void BuildScaleMatrix() {
    ChannelState& k = CurrentChannelState();
    const double* P = GetRotationParameters().P;
    // The cancel record is -1 and zeros; a scaling record carries its factor three times, and a
    // negative one scales through the centre (the handler refuses a zero factor).
    const bool cancel = !(P[0] >= 0.0) && !(P[0] < 0.0 && P[1] == P[0] && P[2] == P[0]);
    if (cancel) {
        IdentityMatrix4(k.scaleMatrix);
    } else {
        double s[16], t[16], m[16];
        IdentityMatrix4(s);
        s[0] = P[0];
        s[5] = P[1];
        s[10] = P[2];
        IdentityMatrix4(t);
        t[3] = -P[3], t[7] = -P[4], t[11] = -P[5];
        MultiplyMatrix4(m, t, s); // S * T(-c)
        t[3] = P[3], t[7] = P[4], t[11] = P[5];
        MultiplyMatrix4(k.scaleMatrix, m, t); // T(c) * S * T(-c)
    }
    RecomputeProgramTransform();
    TellKinematics();
}

void BuildMirrorMatrix() {
    ChannelState& k = CurrentChannelState();
    const double* P = GetRotationParameters().P;
    const double code = std::isfinite(P[0]) ? std::round(P[0]) : 0.0;
    double* axis = AxisMatrix(k, static_cast<int>(std::fabs(code)));
    if (axis) {
        IdentityMatrix4(axis);
        if (code > 0) {
            const int i = static_cast<int>(code) - 56;
            axis[i * 5] = -1.0;
            axis[i * 4 + 3] = 2.0 * P[1];
        }
    }
    double m[16];
    MultiplyMatrix4(m, k.mirrorAxisY, k.mirrorAxisZ);
    MultiplyMatrix4(k.mirrorMatrix, k.mirrorAxisX, m);
    RecomputeProgramTransform();
    TellKinematics();
}

void ClearAddedAxisMirrors() {
    for (NcAxisRecord& a : GetNcMachineAxes().axes) {
        a.inverse = 0;
        a.inverseReference = 0.0;
    }
}
