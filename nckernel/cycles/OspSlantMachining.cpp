/*
 * Runs the slant commands of the OSP dialect: storing or cancelling a shift, and switching a mode
 * tilted about Y by the B word on or off. The handlers meet in the shared slant state, where
 * mode-on leaves the tilt that a later shift is turned by, and a stored shift waits for the next
 * "multus" mode-on. The plain mode only sets that state, while the "multus" variant also maps the
 * program position into the tilted frame and back and puts motion records. In a read-ahead run
 * each handler returns 1 before it gets to this work.
 */
#include "nckernel/cycles/OspSlantMachining.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/OriginSetting.h"
#include "nckernel/coords/SlantMachining.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

namespace {

constexpr int kRunReadAhead = 1204;
constexpr int kRotationBit = 0x20, kRotateOnBit = 0x80;
constexpr int kLengthCompOn = 1510;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr long kSlantLocation = 326;

// A null definition counts as having no options, so the handlers then take their plain branch.
bool HasOption(const NcCommandDef* def, const wchar_t* option) {
    return def != nullptr && def->FindOption(option) != 0;
}

// The X, Y and Z words of the block, 0 for an absent one.
qxpos AxisWords() {
    // An absent axis thus shifts by nothing.
    return {WordValue(L'X'), WordValue(L'Y'), WordValue(L'Z')};
}

// Writes the X, Y and Z words as given, for the coordinate setting that reads them.
void SetAxisWords(const double v[3]) {
    NcWordTable& t = GetNcWordTable();
    // All three slots are marked as set, including axes the block never gave, so the coordinate
    // setting gets a complete position.
    for (int i = 0; i < 3; ++i) {
        NcWordSlot& w = t.slots[NcWordSlotIndex(L"XYZ"[i])];
        w.setMark = 1;
        w.decimalPoint = 1;
        w.value = v[i];
        NoteSetSlot(&w);
    }
}

// Exact comparison is enough because the zeros it looks for are assigned, not computed. A rotation
// about Y can never match, since its Y axis keeps a 1.
bool IsZero(const tagSLm4x4s& m) {
    for (const auto& row : m.m)
        for (const double v : row)
            if (v != 0.0) return false;
    return true;
}

void RotationAboutY(tagSLm4x4s& m, double degrees) {
    slM4x4pRotY(&m, degrees * kDegree);
}

// On and off share one record number. Switching off leaves every field but v[9] at zero, while B30
// switched on gives v[5] = -30.
void PutSlantFrame(bool on, const qxpos& shift, double b) {
    double v[14] = {};
    if (on) {
        v[0] = 112.0;
        v[1] = shift.x, v[2] = shift.y, v[3] = shift.z;
        v[5] = -b;
        v[7] = v[8] = 15.0;
    }
    v[9] = 4314.0;
    PutMotionRecord(4314, v, 0, 0);
}

// The position is copied at the moment of the call, so callers must remap it first.
void PutProgramPositionRecord() {
    const double* p = ProgramPosition();
    const double v[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, v, 0, 0);
}

int MultusModeOn() {
    if (RunMode() == kRunReadAhead) return 1;
    ChannelState& channel = CurrentChannelState();
    // A second mode-on would map an already tilted position again, so it is refused with a
    // message. It still returns 0, and the caller consumes B just as after a success.
    if (channel.rotationActive != 0) {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2085, kSlantLocation, 0, 0);
        return 0;
    }
    SlantMachiningState& slant = GetSlantMachiningState();
    // Sending the origin through the shift matrix reads out its translation: a stored X10 Z-5
    // comes back as (10, 0, -5).
    const qxpos shift = slMultiM4x4(qxpos{0.0, 0.0, 0.0}, &slant.slantShiftMatrix);
    CoordinateState& s = GetCoordinateState();
    s.TransformModeBits |= kRotationBit | kRotateOnBit;
    const bool given = HasWord(L'B');
    const double b = WordValue(L'B');
    PutSlantFrame(true, shift, b);
    KinematicState& k = CurrentKinematicState();
    // With length compensation on, the tool vector must turn with the frame. At B90 a vector (0,
    // 0, 100) becomes (-100, 0, 0). The channel keeps its own copy, which has to match before the
    // position record goes out.
    if (LengthCompMode() == kLengthCompOn) {
        const double c = std::cos(b * kDegree), sn = std::sin(b * kDegree);
        const double x = k.toolLengthVector[0], y = k.toolLengthVector[1], z = k.toolLengthVector[2];
        k.toolLengthVector[0] = c * x - sn * z;
        k.toolLengthVector[1] = y;
        k.toolLengthVector[2] = sn * x + c * z;
        for (int i = 0; i < 3; ++i)
            channel.toolLengthVector[i] = k.toolLengthVector[i];
        PutPositionRecord(0);
    }
    double* p = ProgramPosition();
    // The point is mapped from a copy because p is also the destination.
    const double before[3] = {p[0], p[1], p[2]};
    // Mode-on applies the inverse and mode-off the forward matrix of the same pair, chosen by the
    // index head state, so the position returns to untilted coordinates.
    if (k.indexHeadState != 0) {
        TransformPoint4(k.coordRotationInverse2, before, p);
    } else {
        double inverse[16];
        InvertMatrix4(inverse, channel.rotationMatrix);
        TransformPoint4(inverse, before, p);
    }
    PutProgramPositionRecord();
    ModalMotionSuppressed() = 1;
    if (given)
        RotationAboutY(slant.slantMatrix, -b);
    else
        slM4x4pReset(&slant.slantMatrix);
    // Blocks a further mode-on until MultusModeOff clears it.
    channel.rotationActive = 1;
    return 0;
}

int MultusModeOff() {
    CoordinateState& s = GetCoordinateState();
    // Without the rotation bit there is no mapping to undo, so nothing is touched.
    if (RunMode() == kRunReadAhead || (s.TransformModeBits & kRotationBit) == 0) return 1;
    // The slant's own bits go as well: left set, a second mode-off would map the position back twice.
    s.TransformModeBits &= 0xFF & ~(kRotationBit | kRotateOnBit);
    ChannelState& channel = CurrentChannelState();
    channel.rotationActive = 0;
    const KinematicState& k = CurrentKinematicState();
    double* p = ProgramPosition();
    const double before[3] = {p[0], p[1], p[2]};
    TransformPoint4(k.indexHeadState != 0 ? k.coordRotation : channel.rotationMatrix, before, p);
    s.PlaneRotationAngle = 0.0;
    PutSlantFrame(false, qxpos{0.0, 0.0, 0.0}, 0.0);
    // Follows the mapping of the program position and the reset of the plane angle.
    UpdateWorkPosition();
    PutProgramPositionRecord();
    ModalMotionSuppressed() = 1;
    slM4x4pReset(&GetSlantMachiningState().slantMatrix);
    return 0;
}

} // namespace

int OnCmd_L_SLANT_SHIFT_OSP(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == kRunReadAhead || !WordsUsable(L"XYZ")) return 1;
    SlantMachiningState& slant = GetSlantMachiningState();
    const qxpos words = AxisWords();
    if (HasOption(def, L"shift")) {
        // The mode-off leaves a zero matrix: no slant, the shift as written.
        const qxpos rotated = IsZero(slant.slantMatrix) ? words : slMultiM4x4(words, &slant.slantMatrix);
        const double* p = ProgramPosition();
        // The shift is taken off the current position. Without a slant, X10 at program position
        // X100 writes X90, and an axis not given is written back at its present position.
        const double origin[3] = {p[0] - rotated.x, p[1] - rotated.y, p[2] - rotated.z};
        SetAxisWords(origin);
        OnCmd_SET_COORDINATE(group, def);
        return 0;
    }
    ConsumeWords(L"XYZ");
    // The shift and its inverse are built from the same words and must change together.
    // MultusModeOn reads the shift once, so a later one does not alter a frame record already put.
    slM4x4pTransn(&slant.slantShiftMatrix, words.x, words.y, words.z);
    slM4x4pTransi(&slant.slantShiftInverseMatrix, words.x, words.y, words.z);
    ModalMotionSuppressed() = 1;
    return 0;
}

int OnCmd_L_SLANT_SHIFT_CANCEL_OSP(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == kRunReadAhead) return 1;
    if (HasOption(def, L"shift")) {
        const CoordinateState& s = GetCoordinateState();
        const double* p = ProgramPosition();
        // Adding the origin shift back to the position cancels it: a shift of 10 at position 90
        // writes 100.
        const double origin[3] = {s.OriginShift[0] + p[0], s.OriginShift[1] + p[1], s.OriginShift[2] + p[2]};
        SetAxisWords(origin);
        OnCmd_SET_COORDINATE(group, def);
        return 0;
    }
    SlantMachiningState& slant = GetSlantMachiningState();
    slM4x4pReset(&slant.slantShiftMatrix);
    slM4x4pReset(&slant.slantShiftInverseMatrix);
    return 0;
}

int OnCmd_L_SLANT_MODE_ON_OSP(NcAddressGroup*, NcCommandDef* def) {
    if (!WordsUsable(L"B")) return 1;
    if (HasOption(def, L"multus")) {
        const int result = MultusModeOn();
        // B stays unconsumed when the mode-on did not run, as in read-ahead.
        if (result == 0) ConsumeWords(L"B");
        return result;
    }
    if (RunMode() == kRunReadAhead) return 1;
    SlantMachiningState& slant = GetSlantMachiningState();
    slant.slantModeOn = 1;
    if (HasWord(L'B')) {
        // A block whose axis words no channel owns takes the current channel's sense.
        const int channel = FindChannelOfAxes();
        // The turn depends on the axis sense, unlike in the "multus" variant: B30 turns by -30
        // with sign 1 and by 30 with sign -1.
        const double sign = RotaryAxisSign(channel >= 0 ? channel : CurrentChannel(), 1);
        RotationAboutY(slant.slantMatrix, -(sign * WordValue(L'B')));
    } else {
        slM4x4pReset(&slant.slantMatrix);
    }
    ConsumeWords(L"B");
    return 0;
}

int OnCmd_L_SLANT_MODE_OFF_OSP(NcAddressGroup*, NcCommandDef* def) {
    if (HasOption(def, L"multus")) return MultusModeOff();
    if (RunMode() == kRunReadAhead) return 1;
    SlantMachiningState& slant = GetSlantMachiningState();
    slant.slantModeOn = 0;
    // The all-zero matrix is the mark that the shift command tests with IsZero. The stored shift
    // matrices stay until their own cancel.
    slant.slantMatrix = tagSLm4x4s{};
    return 0;
}
