/*
 * Turns the axis, channel, clamp and tool-angle lines of a machine definition into axis records,
 * channel kinematics and head matrices. ReadMachineAxes runs first and collects the axes in
 * g_firstAxes, because a channel line of the second pass may list axes whose own lines come later.
 * The second pass fills the shared NcMachineAxes and NcMachineSettings through
 * ApplyAxisLineSetting, ApplyMultiAxisLine and ApplyToolAngleLine. FinishAxisPass then checks what
 * needs the complete axis table, and FinishAxes supplies the heads and axes no line gave. Items
 * are read from the line split last, so each handler works on the current line only.
 */
#include "nckernel/machinedef/MachineAxisLines.h"

#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/MachineFileNumbers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <array>
#include <numbers>

namespace {

// Axes the first pass found; the channels of the second pass list them.
NcAxisRecord g_firstAxes[kNcAxisCount];
// Numbered and unnumbered axis lines can't be mixed: the first line that shows a form fixes it,
// and a line of the other form ends the pass with -1002.
NcAxisForm g_firstForm = NcAxisForm::Unset;
// Keyword codes of the X, Y and Z axes in the unnumbered form. The first pass notes them here and
// FinishAxes copies them into the records it builds.
int32_t g_unnumberedCodes[3] = {110, 111, 112};

// Plus and minus alternate, so an even index is a plus direction and index / 2 gives X, Y, Z, A,
// B, C: "-GY" is 3, minus on axis 1.
constexpr const wchar_t* kDirections[] = {L"+GX", L"-GX", L"+GY", L"-GY", L"+GZ", L"-GZ",
                                          L"+GA", L"-GA", L"+GB", L"-GB", L"+GC", L"-GC"};

const wchar_t* It(int i) {
    return MachineItem(i);
}

int DirectionIndex(const wchar_t* word) {
    for (int i = 0; i < 12; ++i)
        if (std::wcscmp(word, kDirections[i]) == 0) return i;
    return -1;
}

// These codes must stay in step with BaseAxisOfCode: a code accepted here but absent there would
// get base axis -1 and no binding.
bool IsAxisCode(int32_t code) {
    switch (code) {
    case 110:
    case 111:
    case 112:
    case 116:
    case 117:
    case 118:
    case 137:
    case 146:
    case 148:
        return true;
    default:
        return false;
    }
}

// Added axes are numbered in the same table as the base axes but take their relation from the line
// instead of from the keyword.
bool IsAddedAxisCode(int32_t code) {
    return (code >= 151 && code <= 159) || code == 201;
}

// Base axis of an axis row (letter code minus 32) and its binding.
int32_t BaseAxisOfCode(int32_t code) {
    switch (code) {
    case 110:
    case 137:
        return 56;
    case 111:
    case 146:
        return 57;
    case 112:
    case 148:
        return 58;
    case 116:
        return 33;
    case 117:
        return 34;
    case 118:
        return 35;
    default:
        return -1;
    }
}

// wcsncpy writes no terminator when the keyword fills the whole length, so it is set by hand; the
// array needs one element more than kNcAxisKeywordLength.
void CopyKeyword(NcAxisRecord& axis, const wchar_t* keyword) {
    std::wcsncpy(axis.keyword, keyword, kNcAxisKeywordLength);
    axis.keyword[kNcAxisKeywordLength] = 0;
}

// Needs added and baseAxis set beforehand. Added axes bind to their own table index, the others to
// their place among X, Y, Z or A, B, C: base 57 gives Linear 1, base 35 gives Rotary 2. With any
// base below 33 the binding stays as it was.
void Bind(NcAxisRecord& axis, int index) {
    if (axis.added) {
        axis.binding = NcAxisBinding::Added;
        axis.bindingIndex = index;
        return;
    }
    const int32_t base = axis.baseAxis;
    if (base >= 56) {
        axis.binding = NcAxisBinding::Linear;
        axis.bindingIndex = base - 56;
    } else if (base >= 33) {
        axis.binding = NcAxisBinding::Rotary;
        axis.bindingIndex = base - 33;
    }
}

// The axis number of item 2, 1 to max; -200 otherwise.
long AxisNumber(int max, int& number) {
    // number is written on success only. The range check lets callers index their table with
    // number - 1 unchecked.
    int32_t n = 0;
    if (!ReadMachineInteger(It(2), n) || n <= 0 || n > max) return -200;
    number = n;
    return 0;
}

// The letter word names the axis: an empty one would count an axis that stays undefined.
bool HasLetter() {
    return It(1)[0] != 0;
}

// One axis line of either pass into the table. record false: only check and note the form.
long AxisLine(int n, int row, NcAxisRecord* table, NcAxisForm& form, bool secondPass) {
    const int32_t code = NcCommandTable[row].code;
    const wchar_t* keyword = NcCommandTable[row].keyword;
    if (IsAxisCode(code)) {
        // n counts the keyword as well, so three items are keyword, letter and axis number, with
        // an optional direction as the fourth.
        if (n >= 3) {
            if (form == NcAxisForm::Unnumbered) return -1002;
            form = NcAxisForm::Numbered;
            int number = 0;
            if (AxisNumber(kNcAxisCount, number) < 0 || !HasLetter()) return -200;
            NcAxisRecord& axis = table[number - 1];
            // The first definition of a number wins. A repeated line is accepted without effect,
            // which also keeps axisCount from counting the axis twice.
            if (axis.letter != 0) return 1;
            axis = NcAxisRecord{};
            CopyKeyword(axis, keyword);
            axis.code = code;
            axis.letter = It(1)[0];
            axis.baseAxis = BaseAxisOfCode(code);
            Bind(axis, number - 1);
            if (n >= 4 && DirectionIndex(It(3)) >= 0) axis.direction = DirectionIndex(It(3));
            // The current index has to be set before SetAxisLetterSlot, which stores the letter at
            // that index. The first pass must leave the machine's axes untouched.
            if (secondPass) {
                ++GetNcMachineAxes().axisCount;
                GetNcMachineAxes().currentAxisIndex = number - 1;
                SetAxisLetterSlot(axis.letter);
            }
            return 1;
        }
        // Without a number the line only selects the form and, for a linear axis, its code: code
        // 137 has base 56 and lands in entry 0. The records themselves come from FinishAxes.
        if (n == 2) {
            if (form == NcAxisForm::Numbered) return -1002;
            form = NcAxisForm::Unnumbered;
            const int32_t base = BaseAxisOfCode(code);
            if (!secondPass && base >= 56) g_unnumberedCodes[base - 56] = code;
        }
        return 1;
    }
    if (IsAddedAxisCode(code)) {
        if (form == NcAxisForm::Unnumbered) return -1002;
        form = NcAxisForm::Numbered;
        int number = 0;
        if (AxisNumber(kNcAddedAxisCount, number) < 0 || !HasLetter()) return -200;
        NcAxisRecord& axis = table[number - 1];
        if (axis.letter != 0) return 1;
        axis = NcAxisRecord{};
        axis.added = 1;
        // Code 201 differs from 151 to 159 by this mark only.
        axis.workCatch = code == 201 ? 1 : 0;
        CopyKeyword(axis, keyword);
        axis.code = code;
        axis.letter = It(1)[0];
        Bind(axis, number - 1);
        if (secondPass) {
            ++GetNcMachineAxes().axisCount;
            GetNcMachineAxes().currentAxisIndex = number - 1;
            SetAxisLetterSlot(axis.letter);
        }
        // The record is already filled and counted at this point, so a bad item count or relation
        // word fails the line but doesn't take the axis back.
        if (n < 4 || n > 6) return -200;
        static const struct {
            const wchar_t* word;
            int32_t relation;
        } kRelations[] = {{L"X_AXIS", 56}, {L"Y_AXIS", 57}, {L"Z_AXIS", 58}, {L"NO_RELATION", -1}};
        bool known = false;
        for (const auto& r : kRelations)
            if (std::wcscmp(It(3), r.word) == 0) {
                axis.baseAxis = r.relation;
                known = true;
            }
        if (!known) {
            axis.baseAxis = -1;
            return -200;
        }
        // An axis without relation may carry a number as its sixth item. It is kept outside the
        // record, in the machine's axes, and therefore read in the second pass only.
        if (n == 6 && axis.baseAxis == -1 && secondPass) {
            if (!ReadMachineNumber(It(5), GetNcMachineAxes().addedValue[number - 1])) return -200;
        }
        if (n == 5 && std::wcscmp(It(4), L"TOOLROT") == 0) axis.toolRotation = 1;
        if (n >= 5 && DirectionIndex(It(4)) >= 0) axis.direction = DirectionIndex(It(4));
        return 1;
    }
    return 1;
}

// Rotation about an axis by angle degrees, row-major 3x3.
void RotationMatrix(double* m, int axis, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Indexes 0, 4 and 8 are the diagonal, so this is the identity. The branches below overwrite
    // just the four elements of the plane being turned.
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
    if (axis == 0) { // X
        m[4] = c, m[5] = -s, m[7] = s, m[8] = c;
    } else { // Y
        m[0] = c, m[2] = s, m[6] = -s, m[8] = c;
    }
}

// A text shorter than the prefix fails at its terminating zero, so nothing is read past its end.
bool StartsNoCase(const wchar_t* text, const wchar_t* prefix) {
    for (; *prefix != 0; ++text, ++prefix)
        if (std::towlower(*text) != std::towlower(*prefix)) return false;
    return true;
}

// False when a value is not a allFinite number.
bool ReadPivotItem(const wchar_t* item) {
    // Two spellings are taken: a named one such as "pivotx=12", where plain "pivot=" means Z, and
    // a run of letters with values. The pivot is cleared first, so the named spelling leaves the
    // other two components at 0.
    NcMachineSettings& s = GetNcMachineSettings();
    s.pivot = Xyz{};
    static const struct {
        const wchar_t* prefix;
        int axis;
    } kPrefixes[] = {{L"pivotx=", 0}, {L"pivoty=", 1}, {L"pivotz=", 2}, {L"pivot=", 2}};
    for (const auto& p : kPrefixes) {
        if (!StartsNoCase(item, p.prefix)) continue;
        double v = 0.0;
        if (!ReadMachineReal(item + std::wcslen(p.prefix), v)) return false;
        (p.axis == 0 ? s.pivot.x : p.axis == 1 ? s.pivot.y : s.pivot.z) = v;
        return true;
    }
    // Letters with values: each letter's value runs to the next of A B C X Y Z.
    bool allFinite = true;
    // A missing letter counts as 0. In "X10Z-5" the text for X stops at Z and gives 10, and Z
    // gives -5. The number is read before the && so that a failure at one letter doesn't stop
    // later ones from being read.
    auto valueOf = [item, &allFinite](wchar_t letter) {
        const wchar_t* at = std::wcschr(item, letter);
        if (at == nullptr) return 0.0;
        std::wstring text;
        for (const wchar_t* p = at + 1; *p != 0 && std::wcschr(L"ABCXYZ", *p) == nullptr; ++p)
            text += *p;
        double v = 0.0;
        allFinite = ReadMachineNumber(text.c_str(), v) && allFinite;
        return v;
    };
    s.pivotAbc[0] = valueOf(L'A');
    s.pivotAbc[1] = valueOf(L'B');
    s.pivotAbc[2] = valueOf(L'C');
    s.pivot = {valueOf(L'X'), valueOf(L'Y'), valueOf(L'Z')};
    return allFinite;
}

// Fills the channel's second list with the 1-based numbers of the defined axes, -1 marking free
// places. With axes 1, 2 and 4 defined, stopAtGap yields 1, 2 and the other mode 1, 2, 4.
// t.reading is set before InitChannelRecord, which isn't passed the channel.
void InitChannelFromFirstAxes(int channel, bool stopAtGap) {
    int32_t first[kNcChannelAxes], second[kNcChannelAxes];
    std::fill(std::begin(first), std::end(first), -1);
    std::fill(std::begin(second), std::end(second), -1);
    int k = 0;
    for (int i = 0; i < kNcAxisCount; ++i) {
        if (g_firstAxes[i].letter == 0) {
            if (stopAtGap) break;
            continue;
        }
        second[k++] = i + 1;
    }
    NcChannelTable& t = GetNcChannelTable();
    t.reading = channel;
    InitChannelRecord(first, second);
}

} // namespace

// Letter minus 32 gives the same numbers as the base axes, for example X 56 and A 33.
// currentAxisIndex must already point at the axis; an index outside 0 to 14 or a letter outside A
// to Z stores nothing.
int SetAxisLetterSlot(wchar_t letter) {
    NcMachineAxes& m = GetNcMachineAxes();
    const int index = m.currentAxisIndex;
    if (index < 0 || index > 14 || letter < L'A' || letter > L'Z') return 0;
    m.axisLetterList[index] = letter - 32;
    return 1;
}

// The model's axis list has to outlive the reset, so it is copied out before the whole structure
// is replaced and put back afterwards.
void ResetAxisDefinitions() {
    NcMachineAxes& m = GetNcMachineAxes();
    const auto modelAxes = std::to_array(m.modelAxisList);
    m = NcMachineAxes{};
    std::copy(modelAxes.begin(), modelAxes.end(), m.modelAxisList);
}

// Starts from empty records and default codes so that nothing of a previously read file remains.
// On an error lineCounter stays at the failing line.
long ReadMachineAxes(const std::vector<std::wstring>& lines) {
    for (NcAxisRecord& a : g_firstAxes)
        a = NcAxisRecord{};
    g_firstForm = NcAxisForm::Unset;
    g_unnumberedCodes[0] = 110;
    g_unnumberedCodes[1] = 111;
    g_unnumberedCodes[2] = 112;
    NcMachineFileReader& reader = GetNcMachineFileReader();
    reader.lineCounter = 0;
    for (const std::wstring& line : lines) {
        ++reader.lineCounter;
        const int n = SplitMachineLine(line);
        if (n <= 0) continue;
        const int row = FindCommandRow(It(0));
        if (row < 0) continue;
        const int32_t code = NcCommandTable[row].code;
        if (!IsAxisCode(code) && !IsAddedAxisCode(code)) continue;
        const long r = AxisLine(n, row, g_firstAxes, g_firstForm, false);
        if (r < 0) return r;
    }
    // Unnumbered lines leave no records, so the nine fixed letters are entered here; otherwise the
    // channels of the second pass would list no axes.
    if (g_firstForm == NcAxisForm::Unnumbered) {
        const wchar_t* letters = L"XYZABCUVW";
        for (int i = 0; i < 9; ++i)
            g_firstAxes[i].letter = letters[i];
    }
    return 0;
}

// The form is tracked in m.form, apart from the first pass, so mixed lines are refused here too.
// Lines with too few items are mostly passed over with 1, while unreadable numbers give -200.
long ApplyAxisLineSetting(int n, int row) {
    NcMachineAxes& m = GetNcMachineAxes();
    NcMachineSettings& s = GetNcMachineSettings();
    const int32_t code = NcCommandTable[row].code;
    if (IsAxisCode(code) || IsAddedAxisCode(code)) return AxisLine(n, row, m.axes, m.form, true);
    int32_t number = 0;
    switch (code) {
    case 5800: // VMACT_AXIS
    {
        if (n < 3) return 1;
        if (m.form == NcAxisForm::Unnumbered) return -1002;
        m.form = NcAxisForm::Numbered;
        int axisNumber = 0;
        if (AxisNumber(kNcAxisCount, axisNumber) < 0 || !HasLetter()) return -200;
        NcAxisRecord& axis = m.axes[axisNumber - 1];
        // Takes a free number only and sets no binding. The first pass skips this keyword, so
        // channels filled from g_firstAxes don't list the axis on its account.
        if (axis.letter == 0) {
            ++m.axisCount;
            axis = NcAxisRecord{};
            CopyKeyword(axis, L"VMACT_AXIS");
            axis.code = 5800;
            axis.letter = It(1)[0];
        }
        return 1;
    }
    case 360: // ROTATE_AXIS_ANGLE
    {
        if (n < 5) return 1;
        if (!ReadMachineInteger(It(1), number) || number < 1 || number > 15) return -200;
        double angles[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!ReadMachineReal(It(2 + i), angles[i])) return -200;
        // The axis must have been defined by an earlier line; with its letter still 0 the angles
        // are dropped and the line still counts as accepted.
        const NcAxisRecord& axis = m.axes[number - 1];
        const bool rotary = axis.letter != 0 && !axis.added && axis.baseAxis >= 33 && axis.baseAxis <= 35;
        const bool small =
            std::fabs(angles[0]) <= 45 || std::fabs(angles[1]) <= 45 || std::fabs(angles[2]) <= 45;
        if (rotary && small) {
            auto& entry = s.rotateAxisAngles[number - 1];
            entry.given = true;
            entry.baseAxis = axis.baseAxis;
            std::copy(angles, angles + 3, entry.angles);
        }
        return 1;
    }
    case 362: // AXIS_LIMIT_TYPE
        if (n >= 2) {
            if (!ReadMachineInteger(It(1), number)) return -200;
            // A type outside 0 to 3 falls back to 0 instead of failing the line.
            s.axisLimitType = number >= 0 && number <= 3 ? number : 0;
        }
        return 1;
    case 363: // AXIS_LIMIT_MINMAX
    {
        if (n < 4) return 1;
        if (!ReadMachineInteger(It(1), number) || number < 1 || number > 15) return -200;
        double lo = 0.0, hi = 0.0;
        if (!ReadMachineReal(It(2), lo) || !ReadMachineReal(It(3), hi)) return -200;
        // Equal or reversed limits are ignored, leaving an earlier entry for this axis in place.
        if (lo < hi) s.strokeLimits[number - 1] = {true, lo, hi};
        return 1;
    }
    case 2331: // CLAMP_ON
    case 2332: // CLAMP_OFF
        // Three items list a clampable axis, with on and off treated alike; a fourth item INITIAL
        // records the starting state. Whether the axis exists is checked in FinishAxisPass, since
        // its line may still follow.
        if (n == 3) {
            if (!ReadMachineInteger(It(2), number) || s.clampAxes.size() >= 30) return -200;
            s.clampAxes.push_back(number);
            return 1;
        }
        if (n == 4 && std::wcscmp(It(3), L"INITIAL") == 0) {
            if (!ReadMachineInteger(It(2), number)) return -200;
            if (s.initialClamps.size() < 15) s.initialClamps.push_back({number, code == 2331 ? 1 : 0});
            return 1;
        }
        return -200;
    default:
        return 1;
    }
}

long ApplyMultiAxisLine(int n) {
    if (n < 2) return -200;
    const int type = FindKinematicType(It(1));
    // A type without a kinematic routine cannot be simulated: refused like an unknown name.
    if (type < 0 || KinematicRoutineOfRow(type) == nullptr) return -200;
    NcChannelTable& t = GetNcChannelTable();
    NcMachineSettings& s = GetNcMachineSettings();
    const int channel = t.sectionCounter;
    if (channel >= kNcChannelCount) return -200;
    ChannelKinematics& k = GetChannelKinematics(channel);
    // Each line takes the next channel, and the counter moves on only after success. The loop
    // below also passes over the pivot item, which is harmless because text that doesn't start
    // with a number reads as 0.
    k.typeRow = type;
    for (int i = 2; i < n && i <= 11; ++i)
        if (!ReadMachineNumber(It(i), k.parameters[i - 2])) return -200;
    if (n == 10) {
        if (!ReadPivotItem(It(9))) return -200;
        s.pivotLength = std::sqrt(s.pivot.x * s.pivot.x + s.pivot.y * s.pivot.y + s.pivot.z * s.pivot.z);
    } else {
        // The negative length can't result from the square root above, so it stays distinct from a
        // given pivot, even one of length 0.
        s.pivot = Xyz{};
        s.pivotLength = -999999.999999;
    }
    InitChannelFromFirstAxes(channel, false);
    InstallChannelKinematics(channel, type);
    ++t.sectionCounter;
    s.multiAxisGiven = true;
    return 0;
}

long ApplyToolAngleLine(int n) {
    if (n < 3) return -200;
    int32_t channel = 0;
    if (!ReadMachineInteger(It(1), channel)) return -200;
    // Channels outside 1 to 12 are ignored without an error.
    if (channel < 1 || channel > 12) return 0;
    auto& head = GetNcMachineSettings().heads[channel - 1];
    const wchar_t* word = It(2);
    // Words other than these three give angle 0 and an identity matrix. The matrix turns by the
    // opposite angle: "-X" gives 90, so the rotation about Y is by -90, with -1 in element 2 and 1
    // in element 6.
    head.bAngle = std::wcscmp(word, L"+Z") == 0   ? -180.0
                  : std::wcscmp(word, L"-X") == 0 ? 90.0
                  : std::wcscmp(word, L"+X") == 0 ? -90.0
                                                  : 0.0;
    RotationMatrix(head.matrix, 1, -head.bAngle);
    head.set = true;
    return 0;
}

// The checks come before the clamp states are written because those use axis - 1 as an index. An
// axis starting clamped gets state 2, all others 0. Without a MULTIAXIS line, channel 0 receives
// the axes up to the first gap.
long FinishAxisPass() {
    NcMachineSettings& s = GetNcMachineSettings();
    NcMachineAxes& m = GetNcMachineAxes();
    auto defined = [&m](int32_t axis) { return axis >= 1 && axis <= 15 && m.axes[axis - 1].letter != 0; };
    for (int32_t axis : s.clampAxes)
        if (!defined(axis)) return -200;
    for (const auto& [axis, state] : s.initialClamps)
        if (!defined(axis)) return -200;
    for (NcAxisRecord& a : m.axes)
        a.clampState = 0;
    for (const auto& [axis, state] : s.initialClamps)
        if (state == 1) m.axes[axis - 1].clampState = 2;
    if (!s.multiAxisGiven) InitChannelFromFirstAxes(0, true);
    return 0;
}

void FinishAxes() {
    NcMachineSettings& s = GetNcMachineSettings();
    NcMachineAxes& m = GetNcMachineAxes();
    for (int ch = 0; ch < 12; ++ch) {
        auto& head = s.heads[ch];
        // A head given by a tool-angle line keeps its angle; the others derive theirs from the
        // name of the channel's kinematic type.
        if (head.set) continue;
        const wchar_t* type = kinematicsTable[GetChannelKinematics(ch).typeRow].name;
        auto is = [type](const wchar_t* name) { return std::wcscmp(type, name) == 0; };
        if (is(L"SPN_B90") || is(L"SPN_B90_TBL_C") || is(L"TURRET_TBL_C") || is(L"TURRET_Bp90_TBL_C")) {
            head.bAngle = 90.0;
            RotationMatrix(head.matrix, 1, -90.0);
        } else if (is(L"TURRET_Bm90_TBL_C")) {
            head.bAngle = -90.0;
            RotationMatrix(head.matrix, 1, 90.0);
        } else if (is(L"TGR_200") || is(L"SPN_A90_TBL_BonC") || is(L"SPN_A90_TBL_AonC")) {
            head.aAngle = 90.0;
            RotationMatrix(head.matrix, 0, -90.0);
        }
    }
    // Builds X, Y, Z, A, B, C as base axes and U, V, W as added ones, in the order ReadMachineAxes
    // used for the letters, so the axis numbers in the channels match these records.
    if (m.form == NcAxisForm::Unnumbered) {
        static const struct {
            wchar_t letter;
            const wchar_t* keyword;
            int32_t base;
        } kDefaults[] = {{L'X', L"X_AXIS", 56}, {L'Y', L"Y_AXIS", 57}, {L'Z', L"Z_AXIS", 58},
                         {L'A', L"A_AXIS", 33}, {L'B', L"B_AXIS", 34}, {L'C', L"C_AXIS", 35}};
        static const int32_t kRotaryCodes[] = {116, 117, 118};
        for (int i = 0; i < 6; ++i) {
            NcAxisRecord& axis = m.axes[i];
            axis = NcAxisRecord{};
            axis.letter = kDefaults[i].letter;
            CopyKeyword(axis, kDefaults[i].keyword);
            axis.code = i < 3 ? g_unnumberedCodes[i] : kRotaryCodes[i - 3];
            axis.baseAxis = kDefaults[i].base;
            Bind(axis, i);
        }
        for (int i = 6; i < 9; ++i) {
            NcAxisRecord& axis = m.axes[i];
            axis = NcAxisRecord{};
            axis.letter = L"UVW"[i - 6];
            axis.added = 1;
            Bind(axis, i);
        }
        m.axisCount = 9;
    }
    for (NcAxisRecord& axis : m.axes)
        axis.offset[0] = axis.offset[1] = 0.0;
}
