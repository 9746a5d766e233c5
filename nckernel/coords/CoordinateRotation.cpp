#include "nckernel/coords/CoordinateRotation.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/RotationFrame.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/ToolNumberWords.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cwchar>

namespace {

constexpr int kRotationBit = 0x20;
constexpr int kRotateOnBit = 0x80;
constexpr long kMessageOrigin = 110;

constexpr long kAlarmZeroAngles = -2083;
constexpr long kAlarmAlreadySpatial = -2085;
constexpr long kAlarmAxisOrder = -2089;
constexpr long kAlarmBadWord = -2015;

constexpr int kRecordCount = 14;

void PostRotationAlarm(long code) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, kMessageOrigin, 0);
}

bool FirstOptionIs(const NcCommandDef* def, const wchar_t* word) {
    return def && wcscasecmp(def->options[0], word) == 0;
}

bool HasOption(const NcCommandDef* def, const wchar_t* word) {
    return def && def->FindOption(word) > 0;
}

double WordOrZero(wchar_t letter) {
    return HasWord(letter) ? WordValue(letter) : 0.0;
}

double ToolAxisCode(const NcCommandDef* def) {
    if (HasOption(def, L"x")) return 110;
    if (HasOption(def, L"y")) return 111;
    return 112;
}

void RotaryOffsets(double* out) {
    const CoordinateState& s = GetCoordinateState();
    for (int i = 0; i < 3; ++i)
        out[i] = s.RotaryWorkOffset[i] + s.RotaryOriginShift[i] + s.RotaryLocalOffset[i];
}

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-10;
}

// An angle, centre or axis word that is no number would poison every frame after it: the block's
// rotation is refused with the bad-word alarm.
bool RotationWordsUsable(const wchar_t* letters) {
    if (WordsUsable(letters)) return true;
    PostRotationAlarm(kAlarmBadWord);
    return false;
}

// The centre's two words of the plane: ZX plane Z and X, YZ plane Y and Z, otherwise X and Y.
const wchar_t* PlaneCentreWords(int plane) {
    return plane == 11 ? L"ZX" : plane == 13 ? L"YZ" : L"XY";
}

int AxisIndex(wchar_t letter) {
    return letter - L'X';
}

void PlaneRotation(const NcCommandDef* def, double* v) {
    CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    double* p = ProgramPosition();
    double centre[3] = {p[0], p[1], p[2]};
    if (k.rotationActive && k.rotationSpatial) {
        TransformPoint4(k.rotationMatrix, centre, centre);
    } else {
        // The position as the plane rotation sees it, so that without centre words it turns about
        // the tool: after scaling and mirror image, and out of a plane rotation it replaces (the
        // machine stays; the position is read back once the new frame is built).
        TransformPoint4(k.programTransform, centre, centre);
        if (MirrorInWork() == 1) TransformPoint4(k.mirrorMatrix, centre, centre); // the mirror acts last
    }
    const wchar_t* words = PlaneCentreWords(ActivePlane());
    const bool worded = HasWord(words[0]) || HasWord(words[1]);
    const bool framed = !(k.rotationActive && k.rotationSpatial);
    // Centre words are program coordinates: the rotation turns the scaled and mirrored contour, so
    // its centre is scaled and mirrored with it (the mirror only where it acts first).
    if (worded && framed)
        for (int i = 0; i < 3; ++i)
            centre[i] = p[i];
    for (int i = 0; i < 2; ++i)
        if (HasWord(words[i])) centre[AxisIndex(words[i])] = WordValue(words[i]);
    if (worded && framed) {
        TransformPoint4(k.scaleMatrix, centre, centre);
        if (MirrorInWork() != 1) TransformPoint4(k.mirrorMatrix, centre, centre);
    }
    double angle = 0.0;
    if (HasWord(L'R')) {
        const double r = WordValue(L'R');
        const bool adds = s.IncrementalMode == 1 && !FirstOptionIs(def, L"R_ABS") && s.RotationRIncremental != 0;
        angle = adds ? s.PlaneRotationAngle - r : -r;
    }
    s.PlaneRotationAngle = angle;
    v[0] = angle;
    for (int i = 0; i < 3; ++i)
        v[1 + i] = centre[i];
    v[7] = ActivePlane();
    v[8] = 1;
    ConsumeWords(words);
    ConsumeWords(L"R");
}

void CentreFromWords(double* v) {
    for (int i = 0; i < 3; ++i)
        v[1 + i] = WordOrZero(L"XYZ"[i]);
}

void AxisRotation(const NcCommandDef* def, int mode, double* v) {
    CentreFromWords(v);
    for (int i = 0; i < 3; ++i)
        v[4 + i] = WordValue(L"IJK"[i]);
    v[0] = -WordOrZero(L'R');
    // A zero axis vector names no rotation: the record turns by nothing rather than scale the frame.
    if (std::sqrt(v[4] * v[4] + v[5] * v[5] + v[6] * v[6]) < 1e-10) {
        PostRotationAlarm(kAlarmZeroAngles);
        v[0] = 0.0;
    }
    v[7] = 15;
    v[8] = mode;
    if (mode == 11 && HasOption(def, L"radius_x")) {
        NcWordTable& t = GetNcWordTable();
        GetCoordinateState().SavedXWordState = t.slots[NcWordSlotIndex(L'X')].flags;
        t.slots[NcWordSlotIndex(L'X')].flags = 2;
        t.slots[NcWordSlotIndex(L'U')].flags = 2;
    } else if (mode == 11 && FirstOptionIs(def, L"OFFSET_E650")) {
        // The turret turns with the frame: the mounted tool's offset follows its nose point.
        RotateToolOrientation(ActiveToolCurrentChannel(), WordOrZero(L'R'), 1);
    }
    ConsumeWords(L"XYZIJKR");
}

void OspRotation(const NcCommandDef* def, double* v) {
    CentreFromWords(v);
    double factor = 1.0;
    if (def && def->options[1][0] != 0) {
        const double f = std::wcstod(def->options[1], nullptr);
        if (f > 0.0 && std::isfinite(f)) factor = f;
    }
    const wchar_t letters[3] = {L'P', L'Q', L'R'};
    const double axes[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        if (!HasWord(letters[i])) continue;
        v[0] = -factor * WordValue(letters[i]);
        for (int j = 0; j < 3; ++j)
            v[4 + j] = axes[i][j];
        break;
    }
    v[7] = 15;
    v[8] = 13;
    ConsumeWords(L"XYZPQR");
}

// Modes 14 and 19: I, J, K are the three angles.
void AngleRotation(const NcCommandDef* def, int mode, double* v) {
    CoordinateState& s = GetCoordinateState();
    CentreFromWords(v);
    for (int i = 0; i < 3; ++i)
        v[4 + i] = -WordValue(L"IJK"[i]);
    v[0] = ToolAxisCode(def);
    RotaryOffsets(v + 10);
    s.SpatialRotationActive = 1;
    if (mode == 14 && !HasOption(def, L"IJK0") && v[4] == 0.0 && v[5] == 0.0 && v[6] == 0.0)
        PostRotationAlarm(kAlarmZeroAngles);
    if (mode == 19) {
        v[13] = HasWord(L'Q') ? WordValue(L'Q') : 123;
        bool known = false;
        for (double order : {123, 132, 213, 231, 312, 321})
            known = known || Near(v[13], order);
        if (!known) PostRotationAlarm(kAlarmAxisOrder);
    }
    v[7] = 15;
    v[8] = mode;
    ConsumeWords(L"XYZIJKPQR");
}

// Modes 17 and 18: A, B, C are the three angles.
void SpatialRotation(const NcCommandDef* def, int mode, double* v) {
    CoordinateState& s = GetCoordinateState();
    v[7] = 15;
    v[8] = mode;
    for (int i = 0; i < 3; ++i)
        v[4 + i] = -WordOrZero(L"ABC"[i]);
    v[0] = ToolAxisCode(def);
    RotaryOffsets(v + 10);
    s.SpatialRotationActive = 1;
    if (HasOption(def, L"plane_table") && HasWord(L'C')) {
        // The table turns about its C centre, the other way round for a C axis of negative sense:
        // the origin moves by c - Q c.
        const ChannelState& k = CurrentChannelState();
        double c[3], q[16], turned[3];
        for (int i = 0; i < 3; ++i)
            c[i] = k.tableRotationCentre[2][i] - k.totalWorkShift[i];
        const double turn = WordValue(L'C') * (RotaryAxisSign(CurrentChannel(), 2) < 0 ? -1.0 : 1.0);
        RotationZMatrix4(q, -turn * 0.017453292519943295);
        TransformPoint4(q, c, turned);
        for (int i = 0; i < 3; ++i)
            v[1 + i] = c[i] - turned[i];
    }
    ConsumeWords(L"ABC");
}

int RotateOnMode(const NcCommandDef* def) {
    if (FirstOptionIs(def, L"osp")) return 13;
    if (FirstOptionIs(def, L"spatial")) return 17;
    if (FirstOptionIs(def, L"euler")) return 18;
    if (!HasWord(L'I') || !HasWord(L'J') || !HasWord(L'K')) return 1;
    if (HasOption(def, L"tosnuc")) return 12;
    if (FirstOptionIs(def, L"feature")) return HasWord(L'P') && Near(WordValue(L'P'), 1) ? 19 : 14;
    return 11;
}

void PutProgramPosition() {
    const double* p = ProgramPosition();
    const double position[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, position, 0, 0);
}

} // namespace

int OnCmd_ROTATE_ON(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return 1;
    if (!RotationWordsUsable(L"XYZIJKABCRPQ")) return 1;
    CoordinateState& s = GetCoordinateState();
    double v[kRecordCount] = {};
    v[9] = 4314;
    const int mode = RotateOnMode(def);
    const bool threeDimensional = mode == 14 || mode == 17 || mode == 18 || mode == 19;
    if (threeDimensional && s.SpatialRotationActive == 1) {
        // Refused: a record of zero angles would replace the tilted frame in force, and the moves
        // after it would land elsewhere. The frame and the position stay, and the block's origin and
        // angle words are the refused command's, not a move under the modal motion.
        PostRotationAlarm(kAlarmAlreadySpatial);
        ConsumeWords(L"XYZIJKABCPQR");
        return 1;
    }
    switch (mode) {
    case 1:
        PlaneRotation(def, v);
        break;
    case 11:
    case 12:
        AxisRotation(def, mode, v);
        break;
    case 13:
        OspRotation(def, v);
        break;
    case 14:
    case 19:
        AngleRotation(def, mode, v);
        break;
    default:
        SpatialRotation(def, mode, v);
        break;
    }
    PutMotionRecord(4314, v, 0, 0);
    s.TransformModeBits |= kRotationBit | kRotateOnBit;
    return SetCoordinateRotation(CurrentChannel());
}

int OnCmd_ROTATE_CANCEL(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return 1;
    CoordinateState& s = GetCoordinateState();
    if (!(s.TransformModeBits & kRotationBit)) return 1;
    if (HasOption(def, L"radius_x") && s.SavedXWordState != 255) {
        NcWordTable& t = GetNcWordTable();
        t.slots[NcWordSlotIndex(L'X')].flags = s.SavedXWordState;
        t.slots[NcWordSlotIndex(L'U')].flags = s.SavedXWordState;
    }
    s.SpatialRotationActive = 0;
    s.ToolFeatureActive = 0;
    ChannelState& k = CurrentChannelState();
    double* p = ProgramPosition();
    const double* frame = k.rotationMatrix;
    // A cancel of a nested level leaves the levels below it in force; any other cancel ends the
    // rotation, so a second cancel finds nothing to do.
    const bool partial = k.rotationSpatial && k.tiltNesting >= 2;
    if (k.rotationSpatial) frame = k.tiltNesting == 2 ? k.tiltLevel2 : k.tiltNesting == 3 ? k.tiltLevel3 : k.tiltMatrix;
    if (partial)
        s.TransformModeBits |= kRotationBit | kRotateOnBit;
    else
        s.TransformModeBits &= ~(kRotationBit | kRotateOnBit);
    TransformPoint4(frame, p, p);
    double v[kRecordCount] = {};
    v[9] = 4314;
    PutMotionRecord(4314, v, 0, 0);
    // The stream normally carries the cancel out at once. When it did not (records captured, or none
    // written in this run mode), the channel still ends the rotation, or the work-frame position
    // above would be read back through the old frame.
    if (!partial && k.rotationActive) {
        std::copy_n(v, kRecordCount, GetRotationParameters().P);
        BuildRotationFrame();
    }
    s.PlaneRotationAngle = 0.0;
    UpdateWorkPosition();
    PutProgramPosition();
    if (FirstOptionIs(def, L"OFFSET_E650")) RotateToolOrientation(ActiveToolCurrentChannel(), 0.0, 0);
    ModalMotionSuppressed() = 1;
    return 1;
}

int OnCmd_ROTIJK_ON(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    if (!RotationWordsUsable(L"XYZIJKP")) return 0;
    CoordinateState& s = GetCoordinateState();
    const bool osp = FirstOptionIs(def, L"osp");
    if (!osp) {
        // I and J are the plane's centre words, K the angle.
        const wchar_t* axes = PlaneCentreWords(ActivePlane());
        const bool incremental = s.IncrementalMode == 1;
        for (int i = 0; i < 2; ++i) {
            if (!HasWord(L"IJ"[i])) continue;
            double& c = s.RotationCentreIJK[AxisIndex(axes[i])];
            c = incremental ? c + WordValue(L"IJ"[i]) : WordValue(L"IJ"[i]);
            s.TransformModeBits |= kRotationBit;
        }
        if (HasWord(L'K')) s.RotationAngleIJK = incremental ? s.RotationAngleIJK - WordValue(L'K') : -WordValue(L'K');
        ConsumeWords(L"IJK");
    } else {
        for (int i = 0; i < 3; ++i) {
            if (!HasWord(L"XYZ"[i])) continue;
            s.RotationCentreIJK[i] = WordValue(L"XYZ"[i]);
            s.TransformModeBits |= kRotationBit;
        }
        if (const NcWordSlot* w = BlockWord(L'P')) {
            const bool secondGiven = def && def->options[1][0] != 0;
            const double second = secondGiven ? std::wcstod(def->options[1], nullptr) : 0.0;
            double factor = 1.0;
            if (w->decimalPoint) {
                if (def && wcscmp(def->options[2], L"NOPERIOD") == 0 && secondGiven) factor = second;
            } else {
                factor = secondGiven ? second : GetNcMachineSettings().leastIncrement;
            }
            s.RotationAngleIJK = -w->value * factor;
        }
        ConsumeWords(L"XYZP");
    }
    const double v[10] = {s.RotationAngleIJK,
                          s.RotationCentreIJK[0],
                          s.RotationCentreIJK[1],
                          s.RotationCentreIJK[2],
                          0.0,
                          0.0,
                          0.0,
                          static_cast<double>(ActivePlane()),
                          1.0,
                          4410.0};
    // Taken before the record: building the frame clears it.
    const bool oneShot = s.extraTransformPending != 0;
    PutMotionRecord(4410, v, 0, 0);
    ModalMotionSuppressed() = 1;
    // The tool stays where it is. The frame replaces the one in force and may sit behind scaling or
    // mirror image, so the position is read back from the machine rather than turned by the new
    // frame alone. The record replay takes the position too, or its next move would start from the
    // old program point seen through the new frame.
    if (!oneShot) {
        UpdateWorkPosition();
        PutProgramPosition();
    }
    return 0;
}

int OnCmd_ROTIJK_CANCEL(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    CoordinateState& s = GetCoordinateState();
    if (FirstOptionIs(def, L"osp") && (!(s.TransformModeBits & kRotationBit) || (s.TransformModeBits & kRotateOnBit)))
        return 0;
    s.TransformModeBits &= ~kRotationBit;
    double v[10] = {};
    v[9] = 4410;
    PutMotionRecord(4410, v, 0, 0);
    UpdateWorkPosition();
    PutProgramPosition();
    for (double& c : s.RotationCentreIJK)
        c = 0.0;
    s.RotationAngleIJK = 0.0;
    ModalMotionSuppressed() = 1;
    return 0;
}

int SetCoordinateRotation(int channel) {
    const ChannelState& k = GetChannelState(ChannelStateIndexOf(channel));
    double* p = ProgramPosition();
    if (channel == CurrentChannel()) {
        // The tool stays where it is. The plane rotation acts after scaling and mirror image, and the
        // tilted plane turns the tool length with the point, lies inside the scaling and mirror image
        // and takes the place of a plane rotation in force: turning the program point by the frame
        // step alone would move the machine, so the position is read back from the machine position
        // through the new frame.
        UpdateWorkPosition();
    } else if (k.rotationSpatial) {
        TransformPoint4(k.tiltStepInverse, p, p);
    } else {
        double inverse[16];
        InvertMatrix4(inverse, k.rotationMatrix);
        TransformPoint4(inverse, p, p);
    }
    PutProgramPosition();
    ModalMotionSuppressed() = 1;
    return 1;
}
