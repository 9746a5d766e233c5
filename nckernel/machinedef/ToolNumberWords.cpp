/*
 * Turns T words into a tool selection, a mounted tool and its offset, and reads the tool database
 * file. A plain T word only records the selection, which the standby and store commands later
 * mount in the spindle. The suffix and gang variants also work out the offset, and the gang
 * variant writes a rapid move as well. Selection, mounted tool, offsets and word values live in
 * kernel-wide state, so each handler must read the old values before it replaces them. The
 * handlers leave that state alone in run mode 1204, except for the packed T words. The database
 * functions share one file object, which has to be opened before lines can be read.
 */
#include "nckernel/machinedef/ToolNumberWords.h"

#include "common/QxFile.h"
#include "common/SaturatingCast.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slutil.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/ToolOffsetChange.h"
#include "nckernel/machinedef/TurretTools.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace {

constexpr int32_t kMachineZeroPoint = 1;
// Offset entry borrowed by RotateToolOrientation, which saves it, overwrites it and puts it back.
// The OMIT option in ToolOffsetChange.cpp computes its offsets into entry 99 too.
constexpr int kScratchRow = 99;
constexpr int kTableAbcRow = 6;
constexpr int kDatabaseLineLength = 256;

// Outlives the block: the next gang word measures its travel from the axis value stored here.
NomuraGangState g_gang;

constexpr int32_t kBarStopperTool = 5;

// The bar stopper has pushed the bar out to its end face: the first work's turning profile starts
// where that face meets the bar, from outside or, for a work held from inside, past the axis.
void StartTurningStockAtBarEnd() {
    tagWrkJigItem* work = nullptr;
    // Stops at the first slot that holds a work; works in later slots are not touched.
    for (int slot = 0; slot < kWudCount && work == nullptr; ++slot)
        if (const tagWUD* wud = GetWorkJigList(slot)) work = wud->works;
    if (work == nullptr) return;
    QXLstock* stock = GetStockSlot(work->id);
    if (stock == nullptr || stock->rvl == nullptr || stock->rvl->forms == nullptr) return;
    double zMin = 0.0, zMax = 0.0, xMin = 0.0, xMax = 0.0;
    slGetRvlMinMax(stock->rvl, &zMin, &zMax, &xMin, &xMax);
    // The start point lies at the largest X and 0.0001 below the largest Z, so just inside the end
    // face instead of exactly on it.
    slSetRvlBegin(stock->rvl, work->chucktype == 1 ? 34 : 4, qxpos{xMax, 0.0, zMax - 0.0001}, nullptr);
}
// One file and one read position for all the database functions below: a line read by one of them
// is gone for the others.
CQxFile g_toolDatabase;

// Changes the value only, not the slot's set mark. The letter must have a slot, since the index is
// not checked here.
void SetWordValue(wchar_t letter, double value) {
    GetNcWordTable().slots[NcWordSlotIndex(letter)].value = value;
}

// Falls back to T when there is no group or its letter has no slot, so the result can index the
// word table without a further check.
wchar_t Letter(const NcAddressGroup* group) {
    return group != nullptr && NcWordSlotIndex(group->letter) >= 0 ? group->letter : L'T';
}

const wchar_t* Option(const NcCommandDef* def, int i) {
    return def != nullptr ? def->options[i] : L"";
}

// Compares whole words without regard to case. Both strings must end together, so "f15t" does not
// match "f15tb_ttthhh" although it is a prefix of it.
bool OptionIs(const NcCommandDef* def, int i, const wchar_t* word) {
    const wchar_t* o = Option(def, i);
    for (; *o != 0 && *word != 0; ++o, ++word)
        if (std::towlower(*o) != std::towlower(*word)) return false;
    return *o == 0 && *word == 0;
}

// The plain selection: the standby tool is the one selected before.
void SelectTool(wchar_t letter, int32_t n, double tCode) {
    ToolSelectionState& t = GetToolSelectionState();
    // The old selection has to move to standby before it is overwritten. T4 followed by T7 leaves
    // 4 on standby and 7 selected; a repeated T7 leaves 7 in both.
    t.SelectedStandbyToolNumber = t.SelectedToolNumber;
    t.SelectedToolNumber = n;
    t.TCodeValue = tCode;
    t.toolWordLetter = letter;
    GetNcInterpreterState().selectedTool = n;
    GetFeedSpeedCheckState().FeedSpeedCheckPending = 1;
}

// Mounts tool number `tool` in the spindle (0: none) and shows it ("T4"; tool 0 shows as "T0" only
// with showZero): the standby and store changes.
void MountSelected(int32_t tool, bool showZero, bool load = true) {
    // The letter shown comes from the last T word recorded, not from the command that mounts. The
    // tool that was mounted before is kept, because FinishToolChange needs it at the end.
    const ToolSelectionState& t = GetToolSelectionState();
    const int32_t previous = MountChannelTool(tool, load);
    GetNcProgramNaming().toolNumber = tool;
    wchar_t* text = GetMotionStatusTexts().tool;
    if (tool != 0 || showZero)
        WriteWordStatus(text, t.toolWordLetter, tool);
    else
        text[0] = 0;
    NoteStatusItemChanged(kStatusTool);
    FinishToolChange(previous);
}

// The tool-offset vector turned by the channel's kinematics (event 31) becomes the channel's.
void ApplyKinematicToolOffset() {
    double v[3];
    std::copy(GetLatheOffsetState().LatheToolOffsetVector, GetLatheOffsetState().LatheToolOffsetVector + 3, v);
    double answer[3] = {v[0], v[1], v[2]};
    // The routine may answer in the buffer it was given or in one of its own; only the latter
    // needs copying.
    if (const double* r = CallChannelKinematics(answer, 31, &v[0], &v[1], &v[2]); r != nullptr && r != answer)
        std::copy(r, r + 3, answer);
    SetLengthShift(answer);
    SetFrameToolOffset(CurrentToolChannel(), answer);
    PutPositionRecord(0);
}

// Tells the kinematics apart by comparing routines, so a channel whose own routine is missing
// never matches, even if the table row is empty as well.
bool TableAbcKinematics() {
    const KinematicRoutine own = GetKinematicRoutine(CurrentRoutineIndex());
    return own != nullptr && own == KinematicRoutineOfRow(kTableAbcRow);
}

// Tools 1-9 give group 0, 10-19 group 1, 20-29 group 2 and 30-39 group 3. Anything else, tool 0
// included, gives -1, which must not be used as an index.
int GangGroup(int32_t g) {
    return g >= 1 && g <= 39 ? g / 10 : -1;
}

// Groups 0 and 1 travel in Y, 2 and 3 in X. Group -1 also yields X, so callers test for it
// separately.
wchar_t GangAxis(int group) {
    return group == 0 || group == 1 ? L'Y' : L'X';
}

// Indexed by gang group, hence valid only for tools 1-39.
constexpr double kGangMillAngle[4] = {90.0, -90.0, 0.0, 180.0};

struct OffsetRowCopy {
    double cells[kLatheColumnCount] = {};
};

// Cells the table does not have stay 0 in the copy, and RestoreRow skips the same ones, so saving
// and restoring leaves the row as it was.
OffsetRowCopy SaveRow(int row) {
    OffsetRowCopy c;
    for (int i = 0; i < kLatheColumnCount; ++i)
        if (const double* cell = LatheOffsetCell(row, static_cast<LatheColumn>(i))) c.cells[i] = *cell;
    return c;
}

void RestoreRow(int row, const OffsetRowCopy& c) {
    for (int i = 0; i < kLatheColumnCount; ++i)
        if (double* cell = LatheOffsetCell(row, static_cast<LatheColumn>(i))) *cell = c.cells[i];
}

void SetCell(int row, LatheColumn column, double value) {
    if (double* cell = LatheOffsetCell(row, column)) *cell = value;
}

double GetCell(int row, LatheColumn column) {
    const double* cell = LatheOffsetCell(row, column);
    return cell != nullptr ? *cell : 0.0;
}

// Renumbers the tip for a turned tool: near 0 degrees tip 3 becomes 2 and 1 wraps to 4, near 180
// the steps run the other way (2 becomes 3, 4 wraps to 1). Angles outside both ranges, such as 90,
// keep the tip, which matches RotateToolOrientation, where 90 degrees gives the unturned setting.
int TurnedTip(int tip, double a) {
    if (a >= -30.0 && a <= 45.0) {
        switch (tip) {
        case 1: return 4;
        case 2: return 1;
        case 5: return 8;
        case 3: case 4: case 6: return tip - 1;
        default: return tip;
        }
    }
    if (a >= 135.0 && a <= 240.0) {
        switch (tip) {
        case 4: return 1;
        case 1: return 2;
        case 8: return 5;
        case 2: case 3: case 5: return tip + 1;
        default: return tip;
        }
    }
    return tip;
}

// The variants of the plain T word.
int PackedToolWord(NcAddressGroup* group, NcCommandDef* def, double x, bool packedOffset) {
    ToolSelectionState& t = GetToolSelectionState();
    const wchar_t letter = Letter(group);
    const int32_t n = SaturatingTrunc<int32_t>(x);
    const bool lookAhead = RunMode() == 1204;
    t.TCodeValue = n;
    // Zero or negative cancels tool and offset. The look-ahead run only notes the cancellation in
    // its own state and mounts nothing.
    if (x <= 0.0) {
        if (lookAhead) {
            GetCompensationState().LookaheadCompState = 1441;
            return 0;
        }
        return SelectTurretTool(group, def, 0, 0, 0);
    }
    if (lookAhead) return 0;
    if (packedOffset) {
        // The last three digits are the offset and the three before them the tool; higher digits
        // are dropped. 2012005 gives 2012 % 1000 = 12 as tool and 5 as offset. A tool field of 0
        // keeps the selection and passes on just the offset.
        const int32_t tool = (n / 1000) % 1000, offset = n % 1000;
        if (tool > 0) {
            t.SelectedStandbyToolNumber = t.SelectedToolNumber;
            t.SelectedToolNumber = tool;
        }
        return SelectTurretTool(group, def, tool, offset, -1);
    }
    if (n >= 1000) {
        // A preselection: the tool waits for the tool-change command.
        t.SelectedStandbyToolNumber = t.SelectedToolNumber;
        t.SelectedToolNumber = n;
    } else if (n >= 1) {
        // Below 1000 the word is an offset number and not a tool: T12 picks offset 12 and leaves
        // the selection alone.
        return SelectTurretTool(group, def, 0, n, -1);
    }
    t.toolWordLetter = letter;
    return 0;
}

} // namespace

NomuraGangState& GetNomuraGangState() {
    return g_gang;
}

int OnCmd_TOOL_NUMBER(NcAddressGroup* group, NcCommandDef* def) {
    const wchar_t letter = Letter(group);
    const NcWordSlot* w = MotionWord(letter);
    // No T word in the block means nothing to do, whereas an unreadable one counts as T0.
    if (w == nullptr) return 0;
    const double x = IsBadWord(w) ? 0.0 : w->value;
    // These variants come before the run-mode test because PackedToolWord also has work to do in
    // the look-ahead run.
    if (OptionIs(def, 0, L"f15t") || OptionIs(def, 0, L"f15ttb_ttthhh")) return PackedToolWord(group, def, x, false);
    if (OptionIs(def, 0, L"f15tb_ttthhh")) return PackedToolWord(group, def, x, true);
    if (RunMode() == 1204) return 0;
    const int32_t n = SaturatingTrunc<int32_t>(x);
    SelectTool(letter, n, n);
    // "EXCHANGE" (exact case) changes the tool at once.
    if (def != nullptr && std::wcscmp(def->options[0], L"EXCHANGE") == 0) OnCmd_CHANGE_TOOL(group, def);
    return 0;
}

int32_t SuffixToolCode(double x, bool rounded) {
    // The limit keeps x * 100 inside 32 bits: 2e7 gives 2e9, still below 2147483647.
    if (!std::isfinite(x) || std::fabs(x) > 2e7) return 0;
    // The added 0.5 absorbs binary fractions: 7.05 * 100 may come out just under 705 and would
    // otherwise be cut to 704.
    const int32_t c = static_cast<int32_t>(std::trunc(x * 100.0 + (rounded ? 0.5 : 0.0)));
    const int32_t b = static_cast<int32_t>(std::trunc(x)) * 100;
    const int32_t d = c - b;
    // A single suffix digit lands in the tens place and is moved down. 12.3 gives c = 1230, b =
    // 1200, d = 30 and so 1203; 12.34 has d = 34 and stays 1234. A word without a suffix gets 00:
    // 12 gives 1200.
    return d % 10 == 0 ? b + d / 10 : c;
}

int OnCmd_TOOL_NUMBER_T32T32(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const wchar_t letter = Letter(group);
    const double x = WordValue(letter);
    int flag = 0;
    // Without the suffix option one number serves as both tool and offset: T12 selects tool 12 and
    // applies offset 12.
    if (def == nullptr || def->FindOption(L"suffix") == 0) {
        const int32_t n = SaturatingTrunc<int32_t>(x);
        SelectTool(letter, n, x);
        GetLatheToolOffset(n, -1, &flag, 1.0, false);
        LengthCompMode() = 1511;
        ApplyKinematicToolOffset();
        UpdateWorkPosition();
        return 0;
    }
    const int32_t code = SuffixToolCode(x, true);
    SelectTool(letter, code, code);
    if (def->FindOption(L"notoffset") != 0) return 0;
    tagToolList* entry = nullptr;
    double angle = 0.0;
    // The offset is not in the word itself but in the tool's comment. The result -1 is no offset
    // number; it says that the comment gave an angle.
    const int h = LookUpSuffixToolOffset(code, &entry, &angle);
    if (h == -1) return RotateToolOrientation(entry, angle, 0);
    if (TableAbcKinematics()) {
        SelectTurretTool(group, def, 0, h, -1);
    } else {
        GetLatheToolOffset(h, -1, &flag, 1.0, false);
        LengthCompMode() = 1510;
        ApplyKinematicToolOffset();
    }
    wchar_t* text = GetMotionStatusTexts().offsetNumber2;
    if (h > 0)
        SetStatusText(text, FourDigitWord(L"P", h));
    else
        text[0] = 0;
    return 0;
}

int LookUpSuffixToolOffset(int32_t code, tagToolList** entry, double* angle) {
    // Both outputs are cleared first, so they hold defined values on every early return. The entry
    // is set as soon as the tool is found, even when its comment names no offset.
    if (entry != nullptr) *entry = nullptr;
    if (angle != nullptr) *angle = 0.0;
    if (code < 100) return 0;
    tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    tagToolList* tool = magazine != nullptr ? qxlGetToolList(magazine, code, L'T') : nullptr;
    if (tool == nullptr) return 0;
    if (entry != nullptr) *entry = tool;
    wchar_t kept[16] = {};
    int keptCount = 0, read = 0;
    bool skipped = false, lateB = false, ended = false;
    // Reads at most ten characters, which is what keeps the 16-character buffer from overrunning.
    for (const wchar_t* p = tool->comment; *p != 0 && read < 10; ++p) {
        const wchar_t c = *p;
        if (c == L'/') {
            ended = true;
            break;
        }
        ++read;
        if ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.') {
            kept[keptCount++] = c;
        } else if (c == L'B') {
            if (keptCount > 0) lateB = true;
            kept[keptCount++] = c;
        } else {
            skipped = true;
        }
    }
    // The text before the slash must be 1 to 9 characters, all of them digits, signs, points or
    // one leading capital B. "12 / BORE" gives 0 because of the blank, as does "4B5/" because of
    // the late B.
    if (!ended || read < 1 || read > 9 || skipped || lateB) return 0;
    if (kept[0] == L'B') {
        if (angle != nullptr) *angle = slAtod(kept + 1);
        return -1;
    }
    return static_cast<int>(std::wcstol(kept, nullptr, 10));
}

int RotateToolOrientation(tagToolList* tool, double angle, int keep) {
    if (tool == nullptr || GetNcMachineSettings().controlPoint != kMachineZeroPoint) return 0;
    // The table entry belongs to the user's offsets, so it is copied before anything is written to
    // it and restored as the last step.
    const OffsetRowCopy saved = SaveRow(kScratchRow);
    const int turret = CurrentToolChannel();
    double g[3] = {};
    double radius = 0.0;
    int32_t tip = SaturatingTrunc<int32_t>(GetCell(kScratchRow, LatheColumn::Tip));
    ComputeToolNosePosition(tool, turret, g, &radius, &tip);
    // The turret record carries no mounting offset: the tool turns about the turret's zero point.
    const double mx = 0.0, mz = 0.0, ez = 0.0;
    const double m = mz + ez;
    const double a = -angle * kPi / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    const double diameter = IsLatheDiameterLetter(L'X') ? 2.0 : 1.0;
    SetCell(kScratchRow, LatheColumn::YGeometry, -g[1]);
    SetCell(kScratchRow, LatheColumn::ZGeometry, -g[2]);
    SetCell(kScratchRow, LatheColumn::NoseRadius, radius);
    SetCell(kScratchRow, LatheColumn::XGeometry, -2.0 * g[0]);
    double x = 0.0, z = 0.0;
    if (qxlIsTurnTool(tool)) {
        // A turning tool gets a fixed quarter turn before the angle is applied. For g = (10, 0,
        // 50) and angle 0, p = 50 and q = -10, so x is 50 (100 with diameter X) and z is -10. At
        // 90 degrees the two turns cancel and the result is the plain setting, -10 and -50.
        const double s0 = std::sin(kPi / 2.0), c0 = std::cos(kPi / 2.0);
        const double p = -g[0] * c0 + g[2] * s0, q = -g[0] * s0 - g[2] * c0;
        const double e = p * c - q * s, f = p * s + q * c;
        x = (e + (c * mx - s * m) - mx) * diameter;
        z = s * mx + c * m + f - (m - ez);
        tip = TurnedTip(tip, angle);
    } else {
        const double v = s * mx + c * m, w = c * mx - s * m;
        // With keep set, the setting is turned by the angle and then back again, so only the
        // mounting offset could make a difference. While that is zero, both branches give -g[0]
        // and -g[2].
        if (keep != 0) {
            const double b = angle * kPi / 180.0;
            const double sb = std::sin(b), cb = std::cos(b);
            const double o = -g[0] * c + g[2] * s + w - mx;
            const double gg = -g[0] * s - g[2] * c + v - m;
            x = (o * cb - gg * sb) * diameter;
            z = o * sb + gg * cb;
        } else {
            x = (w - g[0] - mx) * diameter;
            z = v - g[2] - m;
        }
    }
    SetCell(kScratchRow, LatheColumn::XGeometry, x);
    SetCell(kScratchRow, LatheColumn::ZGeometry, z);
    SetCell(kScratchRow, LatheColumn::Tip, tip);
    SetCell(kScratchRow, LatheColumn::YGeometry, 0.0);
    // The offset is the turned tool's whole setting: the borrowed row's wear is not its own.
    for (LatheColumn w : {LatheColumn::XWear, LatheColumn::ZWear, LatheColumn::YWear})
        SetCell(kScratchRow, w, 0.0);
    // Reads the entry just filled in, for the offset as well as the radius, so all cells must be
    // written by now and the row not yet restored.
    GetLatheToolOffset(kScratchRow, kScratchRow, nullptr, 1.0, false);
    // The table counts from 0, so entry 99 sits at index 98. For a milling tool a nonzero value
    // there replaces the nose radius.
    const double hValue = LengthOffsetTable().geometry[kScratchRow - 1];
    if (qxlIsMillTool(tool) && hValue != 0.0) {
        LatheOffsetState& lathe = GetLatheOffsetState();
        lathe.NoseRadius[0] = lathe.NoseRadius[1] = hValue;
        GetToolOffsetState().HNumber = kScratchRow;
    }
    PutPositionRecord(0);
    if (keep == 0) UpdateWorkPosition();
    SetStatusText(GetMotionStatusTexts().offsetNumber, FourDigitWord(L"P", kScratchRow));
    RestoreRow(kScratchRow, saved);
    return 0;
}

int OnCmd_TOOL_NUMBER_NOMURA(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    ToolSelectionState& t = GetToolSelectionState();
    const wchar_t letter = Letter(group);
    const int32_t tWord = SaturatingTrunc<int32_t>(WordValue(letter));
    const double n1 = slAtod(Option(def, 0)), n2 = slAtod(Option(def, 1));
    // The mounted tool must be read before the change: it decides how the travel is measured and
    // is handed to FinishToolChange afterwards.
    const int32_t m0 = t.ToolNumber;
    t.SelectedStandbyToolNumber = t.SelectedToolNumber;
    g_gang.yGang = 0;
    const int32_t g = tWord % 100;
    t.SelectedToolNumber = g;
    double point[3] = {};
    const int gang = GangGroup(g);
    double axisValue = g_gang.lastAxisValue;
    if (g > 39) return -1;
    if (g > 0) {
        const wchar_t axis = GangAxis(gang);
        // A gang tool needs the word of its own axis in the same block, Y for tools 1-19 and X for
        // 20-39; without it the handler ends with -1 before any mounting or movement.
        if (!HasWord(axis)) return -1;
        const double l = WordValue(axis);
        axisValue = l;
        const double* pp = ProgramPosition();
        // Copied by value, because ApplyNomuraToolChange sets a new program position later on.
        const double px0 = pp[0], py0 = pp[1], pz0 = pp[2];
        const int m0Group = GangGroup(m0);
        double* work = GetCoordinateState().WorkOffset;
        const auto reference = [&](double out[3]) {
            GetChannelXyzFromAxes(out, CurrentChannel(), GetMachinePositionRecord(), 100);
        };
        // Also true when the mounted tool lies outside 1-39 and so belongs to no gang. With
        // nothing mounted it is false, and the move is worked out in the branch below.
        const bool otherAxis = m0 > 0 && (m0Group < 0 || GangAxis(m0Group) != GangAxis(gang));
        if (otherAxis) {
            if (axis == L'X') {
                if (gang == 2) {
                    reference(point);
                    point[0] = -l;
                    point[2] = pz0;
                    SetWordValue(L'X', l);
                } else {
                    SetWordValue(L'X', 0.0);
                }
                // Coming from the second Y gang the work offset is seen from the other side.
                if (m0Group == 1) {
                    work[2] += n2;
                    work[0] = -work[0];
                }
            } else {
                g_gang.yGang = 1;
                point[0] = n1 / 2.0;
                // The two Y gangs face each other, so the sign flips: Y30 gives point Y 30 for
                // tool 5 but -30 for tool 12. The Y word is then overwritten with the opposite of
                // the point.
                point[1] = gang == 0 ? l : -l;
                point[2] = pz0;
                SetWordValue(L'Y', -point[1]);
            }
        } else {
            const double l0 = m0 > 0 ? g_gang.lastAxisValue : 0.0;
            const int ownGroup = m0 > 0 ? m0Group : gang;
            if (axis == L'X') {
                if (gang == 2 && m0 <= 0) {
                    reference(point);
                } else {
                    point[1] = py0;
                    point[2] = pz0;
                }
                // Within one gang only the difference from the last selection counts. With 40
                // stored, program X at 0 and X100 programmed, d is 60, the point gets X -30 and
                // the X word 30. Changing between the two X gangs uses the programmed value as it
                // stands.
                const double d = ownGroup == gang ? l - px0 - l0 : l;
                point[0] = -d / 2.0;
                SetWordValue(L'X', d / 2.0);
            } else {
                g_gang.yGang = 1;
                const double rel = l - py0 - l0;
                if (m0 > 0 && ownGroup == gang) {
                    point[0] = px0;
                    point[2] = pz0;
                    point[1] = gang == 0 ? rel : -rel;
                } else if (m0 > 0) {
                    // Changing between the Y gangs mirrors the work offset in X and shifts it by
                    // n2 in Z. Towards gang 0 the shift is added, towards gang 1 subtracted, so
                    // going over and back restores the offset.
                    point[0] = n1 > 0.0 ? n1 - px0 : px0;
                    work[0] = -work[0];
                    point[2] = pz0;
                    if (gang == 0) {
                        work[2] += n2;
                        point[1] = rel;
                    } else {
                        work[2] -= n2;
                        point[1] = -rel;
                    }
                } else {
                    point[0] = n1 / 2.0;
                    point[1] = gang == 0 ? l : -l;
                    point[2] = pz0;
                }
                SetWordValue(L'Y', -point[1]);
            }
        }
    }
    int32_t o = 0;
    if (GetNcMachineSettings().controlPoint == kMachineZeroPoint) {
        // The digits above the last two are the offset: T1205 mounts tool 5 with offset 12.
        // Without them the tool number is used, so T5 takes offset 5.
        o = tWord / 100;
        if (o == 0) o = g;
    }
    double mountAngle = 0.0;
    if (tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel()); magazine != nullptr && g > 0) {
        const tagToolList* tool = qxlGetToolList(magazine, g, L'T');
        // The group is a valid index here, since g has been checked to lie between 1 and 39.
        if (tool != nullptr && tool->type > 90000) mountAngle = kGangMillAngle[gang];
    }
    if (g != m0) {
        double answer[3] = {};
        CallChannelKinematics(answer, 42, &mountAngle);
    }
    GetMoveState().SpindleState = 1;
    g_gang.gangToolChange = 1;
    ApplyNomuraToolChange(group, g, o, point);
    // Stored only now because the travel above was measured from the old value. T0 keeps the old
    // value.
    g_gang.lastAxisValue = axisValue;
    if (m0 > 0 && g == kBarStopperTool)
        StartTurningStockAtBarEnd();
    else if (g <= 0)
        return 0;
    FinishToolChange(m0);
    return 0;
}

int ApplyNomuraToolChange(NcAddressGroup* group, int32_t g, int32_t o, const double point[3]) {
    ToolSelectionState& t = GetToolSelectionState();
    const wchar_t letter = Letter(group);
    // A repeated tool number skips the mounting but still applies the offset and makes the move.
    if (g >= 0 && g != t.ToolNumber) {
        MountChannelTool(g, true);
        SetStatusText(GetMotionStatusTexts().tool, FourDigitWord(std::wstring(1, letter).c_str(), g));
        NoteStatusItemChanged(kStatusTool);
    }
    t.TCodeValue = g;
    t.toolWordLetter = letter;
    GetToolOffsetState().HNumber = o;
    int flag = 0;
    GetLatheToolOffset(o, -1, &flag, 1.0, false);
    PutPositionRecord(0);
    PutMotionRecord(403, point, 1, GetPathClassSettings().rapid);
    // The next gang word measures its travel from the program position, so it has to end at the
    // same point as the rapid move.
    SetProgramPosition(point[0], point[1], point[2]);
    SetStatusText(GetMotionStatusTexts().offsetNumber, FourDigitWord(L"P", o));
    NoteStatusItemChanged(kStatusRadiusComp);
    return 0;
}

int OnCmd_CHANGE_STANDBY_TOOL(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    ToolSelectionState& t = GetToolSelectionState();
    // Here -1 means that nothing is waiting. After T4 and T7 the first command mounts standby tool
    // 4, the second takes the selected 7, and a third finds both empty and clears the spindle.
    if (t.SelectedStandbyToolNumber == -1) {
        // With nothing selected the spindle is emptied (tool 0) and nothing is loaded.
        const bool empty = t.SelectedToolNumber == -1;
        const int32_t tool = empty ? 0 : t.SelectedToolNumber;
        t.SelectedToolNumber = -1;
        MountSelected(tool, false, !empty);
        return 0;
    }
    const int32_t tool = t.SelectedStandbyToolNumber;
    t.SelectedStandbyToolNumber = -1;
    MountSelected(tool, false);
    return 0;
}

int OnCmd_CHANGE_STORE_TOOL(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    ToolSelectionState& t = GetToolSelectionState();
    // Unlike the standby change, this one leaves the standby number in place, so repeating the
    // command mounts the same tool again. The selection is dropped: after T4 and T7 it mounts 4
    // and forgets 7.
    if (t.SelectedStandbyToolNumber == -1) t.SelectedStandbyToolNumber = t.SelectedToolNumber;
    const int32_t tool = t.SelectedStandbyToolNumber;
    t.SelectedToolNumber = -1;
    MountSelected(tool, true);
    return 0;
}

// Leaves the file open on success, ready for reading from its first line, so the caller ends with
// CloseToolDatabase. A file still open from an earlier call is closed first.
int CheckFileOpenable() {
    const std::wstring& path = GetNcMachineKeptSettings().toolDatabase;
    g_toolDatabase.Close();
    if (!path.empty() && g_toolDatabase.OpenForRead(path.c_str())) return 1;
    ReportMachineFileMessage(-3, path.c_str(), 290);
    return 0;
}

// Searches onward from the current read position and never rewinds; to find an earlier line the
// file must be opened again. The comparison is case-sensitive, and line stays unchanged when
// nothing is found.
bool FindKeywordLine(const wchar_t* keyword, std::wstring& line) {
    if (!g_toolDatabase.IsOpen() || keyword == nullptr) return false;
    // Allocated once per thread and left uninitialised, so an item may be read only after the
    // split has reported at least that many.
    thread_local const std::unique_ptr<tagSLitem[]> items =
        std::make_unique_for_overwrite<tagSLitem[]>(SL_ITEM_COUNT);
    wchar_t buffer[kDatabaseLineLength + 1];
    while (ReadToolDatabaseLine(buffer, kDatabaseLineLength + 1)) {
        wchar_t split[kDatabaseLineLength + 1];
        // The split works on a copy, so that the caller receives the line whole.
        std::wcscpy(split, buffer);
        const int n = slGetItem2(split, items.get(), L'#', nullptr);
        if (n >= 1 && n <= SL_ITEM_COUNT && std::wcscmp(items[0], keyword) == 0) {
            line = buffer;
            return true;
        }
    }
    return false;
}

bool ReadToolDatabaseLine(wchar_t* buffer, unsigned length) {
    return g_toolDatabase.IsOpen() && g_toolDatabase.ReadLineToBuffer(buffer, length) != nullptr;
}

void CloseToolDatabase() {
    g_toolDatabase.Close();
}
