// Heidenhain words: the number syntax, the words after a block keyword, the radius-compensation
// step of every straight move, the M and S words and the blocks without keyword.

#include "nckernel/dialects/HeidenhainDialect.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Digits after the ninth decimal are dropped without rounding, so 0.1234567899 reads as
// 0.123456789.
constexpr int kMaxFractionDigits = 9;
// Longest joined text without its terminating zero; buffers that take it are declared one longer.
constexpr size_t kJoinedLength = 1023;

// For M numbers, which may come out of a Q parameter and so miss the whole number by a rounding
// error.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-10;
}

bool StartsWith(const wchar_t* word, const wchar_t* prefix) {
    return std::wcsncmp(word, prefix, std::wcslen(prefix)) == 0;
}

// A formula value after a word's letters; false (a malformed word) when the text is no expression
// or gives no value, which must not pass for a polar radius or angle of 0.
bool FormulaValue(const wchar_t* text, double& value) {
    // EvaluateFormula's result alone cannot tell a failure from a true 0, so ok decides. The
    // blockError set here is what makes ParseHeidenhainWords report the word.
    bool ok = false;
    value = EvaluateFormula(text, &ok);
    if (!ok) GetHeidenhainState().blockError = kHeidenhainMalformed;
    return ok;
}

// A word whose address letter is followed by another letter (FAUTO, FU0.1, FZ0.05) is a word of its
// own, not the letter's number: a Q parameter ('FQ5') is the only letter a number begins with.
bool IsWordOfItsOwn(const wchar_t* word) {
    return word[0] != 0 && word[1] >= L'A' && word[1] <= L'Z' && word[1] != L'Q';
}

// Hands the slot back so that the caller can turn an incremental value into an absolute one. On
// false the slot is null and must not be touched.
bool StoreAt(const wchar_t* text, wchar_t letter, int wordIndex, NcWordSlot*& slot) {
    slot = StoreHeidenhainWordValue(text, NcWordSlotIndex(letter), wordIndex);
    return slot != nullptr;
}

// Runs every binding of the letter whose value equals the word's, then for S the first any-value one.
bool RunBindings(wchar_t letter, double value) {
    // False means that no binding ran, which lets RunHeidenhainMSWords fall back on its own M128
    // and M129. The value is compared exactly here, without the tolerance of Near.
    NcAddressGroup* group = FindAddressGroup(letter);
    if (group == nullptr) return false;
    bool matched = false;
    for (NcCommandDef* d = group->definitions; d != nullptr; d = d->next) {
        if (d->handler == nullptr) continue;
        if (d->kind == 1 && d->value == value) {
            d->handler(group, d);
            GetBlockStepState().blockFlags |= 0x10;
            matched = true;
        } else if (letter == L'S' && d->kind == 2) {
            // An any-value S definition ends the walk where it stands in the list, so definitions
            // behind it are not run, even with an equal value.
            d->handler(group, d);
            GetBlockStepState().blockFlags |= 0x10;
            return true;
        }
    }
    return matched;
}

} // namespace

// Reads sign, digits, fraction and exponent into separate strings and converts them in one go at
// the end; '-12.5E-1' gives -1.25 with point 1. Null or empty text is a valid 0 with point 0, so a
// bare letter stores 0. On false the value may be partly set and must not be used.
bool ReadHeidenhainNumber(const wchar_t* text, double& value, int16_t& point) {
    value = 0.0;
    point = 0;
    if (text == nullptr) return true;
    double sign = 1.0;
    bool signSeen = false, dot = false, exponent = false, exponentSign = false, exponentDigits = false;
    std::string integer, fraction, power;
    for (const wchar_t* p = text; *p != 0; ++p) {
        const wchar_t c = *p;
        if (exponent) {
            // One sign is taken, and only before the exponent's digits; anything else that is no
            // digit makes the whole number malformed.
            if ((c == L'+' || c == L'-') && !exponentSign && !exponentDigits) {
                exponentSign = true;
                if (c == L'-') power += '-';
            } else if (c >= L'0' && c <= L'9') {
                exponentDigits = true;
                // The text stays short however many digits are written; a positive power of eight
                // digits such as 99999999 already overflows and is refused as not finite.
                if (power.size() < 8) power += static_cast<char>(c);
            } else {
                return false;
            }
            continue;
        }
        // A sign counts only as the very first character, so '1-2' and '--1' are malformed.
        const bool started = signSeen || dot || !integer.empty() || !fraction.empty();
        if ((c == L'+' || c == L'-') && !started) {
            signSeen = true;
            if (c == L'-') sign = -1.0;
        } else if (c >= L'0' && c <= L'9') {
            if (!dot) {
                integer += static_cast<char>(c);
            } else if (fraction.size() < kMaxFractionDigits) {
                fraction += static_cast<char>(c);
            }
        } else if (c == L'.' && !dot) {
            dot = true;
        } else if (c == L'E' || c == L'e') {
            exponent = true;
        } else if (c == L'Q' && !dot && integer.empty()) {
            // A Q parameter in place of the digits.
            const wchar_t* q = p + 1;
            long n = 0;
            if (*q == 0) return false;
            for (; *q != 0; ++q) {
                // The check comes before the multiplication: n is at most 99999999 there, so the
                // next step gives at most 999999999, which fits a 32-bit long. Digits must run to
                // the end of the word, so 'Q5.2' is refused.
                if (*q < L'0' || *q > L'9' || n > 99999999) return false;
                n = n * 10 + (*q - L'0');
            }
            // A sign before the Q applies to the parameter's value: '-Q5' with Q5 = 3 gives -3.
            value = sign * GetParameterValue(n);
            point = 1;
            return std::isfinite(value);
        } else {
            return false;
        }
    }
    if (integer.size() > 300) return false;
    // Empty parts are filled with 0 so that strtod gets a complete number: '.5' becomes '0.5e0',
    // and an exponent left empty or with only a minus counts as 0.
    const std::string number = (integer.empty() ? "0" : integer) + "." + fraction + "e" +
                               (power.empty() || power == "-" ? "0" : power);
    value = sign * std::strtod(number.c_str(), nullptr);
    point = dot || exponent ? 1 : 0;
    return std::isfinite(value);
}

// Returns null for a letter index out of range, a malformed number or when no slot is free, but
// sets blockError only for the malformed number. Callers that need to tell these apart must look
// at blockError.
NcWordSlot* StoreHeidenhainWordValue(const wchar_t* text, int letterIndex, int wordIndex) {
    if (letterIndex < 0 || letterIndex >= kNcWordFirstSlots) return nullptr;
    double value = 0.0;
    int16_t point = 0;
    if (!ReadHeidenhainNumber(text, value, point)) {
        GetHeidenhainState().blockError = kHeidenhainMalformed;
        return nullptr;
    }
    // Slot indexes count from character code 32, so index 33 is 'A' (65).
    NcWordSlot* slot = FreeHeidenhainSlot(static_cast<wchar_t>(letterIndex + 32));
    if (slot == nullptr) return nullptr;
    slot->setMark = 1;
    slot->decimalPoint = point;
    slot->orderIndex = wordIndex;
    slot->value = value;
    // The sign of the value as read; ParseHeidenhainWords adds the position of an incremental word
    // afterwards and leaves this mark alone.
    slot->negative = value < 0.0 ? 1 : 0;
    return slot;
}

// Sorts the words from start on into the word slots and the dialect state. Only the M91 and M99
// marks are cleared first; rapid, direction, radius word and polar values keep what they held
// unless a word changes them. The order of the tests matters: whole words such as FMAX, R0 and RL
// come before the single-letter cases that would otherwise take them as F or R with a number.
int ParseHeidenhainWords(int start) {
    HeidenhainState& s = GetHeidenhainState();
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    s.m91 = s.m99 = 0;
    bool afterF = false;
    // After a corner element the next block's distances count from the programmed corner.
    const CornerRunningPosition& corner = GetCornerRunningPosition();
    const double* position = corner.count > 0 ? corner.point : ProgramPosition();
    const double* rotary = GetCoordinateState().RotaryProgramPosition;
    for (int i = start; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        const size_t n = std::wcslen(w);
        // Remembers for one word only that a lone F came before, so that 'F MAX' means the same as
        // 'FMAX' and a MAX elsewhere does nothing.
        const bool wasF = afterF;
        afterF = false;
        NcWordSlot* slot = nullptr;
        bool stored = true;
        // An empty word must not reach the wcschr test below, which would find the terminating
        // zero and take the word for an axis.
        if (n == 0) continue;
        if (std::wcscmp(w, L"FMAX") == 0) {
            s.rapid = 1;
        } else if (std::wcscmp(w, L"DR+") == 0) {
            s.clockwise = 0;
        } else if (std::wcscmp(w, L"DR-") == 0) {
            s.clockwise = 1;
        } else if (std::wcscmp(w, L"MAX") == 0) {
            if (wasF) s.rapid = 1;
        } else if (std::wcscmp(w, L"R0") == 0) {
            s.radiusWord = 1441;
        } else if (std::wcscmp(w, L"RL") == 0) {
            s.radiusWord = 1421;
        } else if (std::wcscmp(w, L"RR") == 0) {
            s.radiusWord = 1431;
        } else if (std::wcscmp(w, L"F") == 0) {
            afterF = true;
        } else if (StartsWith(w, L"IPA")) {
            double v = 0.0;
            if ((stored = FormulaValue(w + 3, v))) {
                // The angle adds up, but the sign mark follows the step: IPA-30 after PA45 gives
                // the angle 15 with polarNegative 1.
                s.polarAngle += v;
                s.polarNegative = v < 0.0 ? 1 : 0;
            }
        } else if (StartsWith(w, L"IPR")) {
            // The radius counts on from the last polar radius, as IPA does for the angle.
            double v = 0.0;
            if ((stored = FormulaValue(w + 3, v))) s.polarRadius += v;
        } else if (n >= 2 && w[0] == L'I' && (w[1] == L'X' || w[1] == L'Y' || w[1] == L'Z')) {
            // Incremental words are stored as absolute targets: IX10 with X at 25 puts 35 in the X
            // slot.
            if ((stored = StoreAt(w + 2, w[1], i, slot))) slot->value += position[w[1] - L'X'];
        } else if (n >= 2 && w[0] == L'I' && (w[1] == L'A' || w[1] == L'B' || w[1] == L'C')) {
            if ((stored = StoreAt(w + 2, w[1], i, slot))) slot->value += rotary[w[1] - L'A'];
        } else if (StartsWith(w, L"PR")) {
            double v = 0.0;
            if ((stored = FormulaValue(w + 2, v))) s.polarRadius = v;
        } else if (StartsWith(w, L"PA")) {
            double v = 0.0;
            if ((stored = FormulaValue(w + 2, v))) {
                s.polarAngle = v;
                s.polarNegative = v < 0.0 ? 1 : 0;
            }
        } else if (n >= 2 && w[0] == L'T' && (w[1] == L'X' || w[1] == L'Y' || w[1] == L'Z')) {
            // TX, TY and TZ go to the slots I, J and K: for TY the offset from X is 1, which gives
            // J.
            stored = StoreAt(w + 2, static_cast<wchar_t>(L'I' + (w[1] - L'X')), i, slot);
        } else if (IsWordOfItsOwn(w)) {
            // Passed over; the words after it are still read.
        } else if (std::wcschr(L"ABCXYZ", w[0]) != nullptr) {
            stored = StoreAt(w + 1, w[0], i, slot);
        } else if (w[0] == L'F') {
            stored = StoreAt(w + 1, L'F', i, slot);
        } else if (w[0] == L'M') {
            if ((stored = StoreAt(w + 1, L'M', i, slot))) {
                if (Near(slot->value, 91)) s.m91 = 1;
                if (Near(slot->value, 99)) s.m99 = 1;
            }
        } else if (w[0] == L'R') {
            stored = StoreAt(w + 1, L'R', i, slot);
        }
        // A malformed number or a full chain ends the parse. The malformed word is reported with
        // its block, so that an axis dropped from the move is not first found on the machine; a
        // block read ahead reports when it runs.
        if (!stored) {
            const int mode = RunMode();
            if (s.blockError != 0 && mode != 1203 && mode != 1204 && mode != 1205) {
                SetMessageWord(CurrentHeidenhainBlockPosition());
                PostNcMessage(s.blockError, 0, 0, 0);
            }
            break;
        }
    }
    // The result is 0 after a malformed word too; blockError tells the caller that the words were
    // cut short.
    return 0;
}

// For callers whose word loop does not report by itself, such as the PLANE and TOOL CALL words. It
// leaves blockError set, so a second call in the same block posts the message again.
void PostHeidenhainBlockError() {
    const HeidenhainState& s = GetHeidenhainState();
    const int mode = RunMode();
    if (s.blockError == 0 || mode == 1203 || mode == 1204 || mode == 1205) return;
    SetMessageWord(CurrentHeidenhainBlockPosition());
    PostNcMessage(s.blockError, 0, 0, 0);
}

// Puts the active tool's number in the D word and runs the D handler, so the offset follows the
// tool without a D in the program. A positive offset mode is kept.
int ApplyHeidenhainDiameterOffset() {
    ToolOffsetState& o = GetToolOffsetState();
    if (o.SetDOffsetMode <= 0) o.SetDOffsetMode = 3;
    NcWordSlot& d = HeidenhainSlot(L'D');
    d.setMark = 1;
    d.value = GetActiveToolState().ActiveToolNumber;
    // The handler asks the evaluator for the value, which adds the tool call's delta radius. It
    // marks the word given only when it reads it (not in look-ahead).
    const int16_t given = o.DWordGiven;
    // Cleared first so that a mark found after the call can only come from the handler; if there
    // is none, the earlier mark is put back.
    o.DWordGiven = 0;
    const int result = OnCmd_SET_CUTTER_DIAMETER_OFFSET(HeidenhainAddress(L'D'), HeidenhainCommand(0));
    if (o.DWordGiven == 0) o.DWordGiven = given;
    return result;
}

// Runs the steps of a straight move in order: the cutter offset, the compensation side, the
// block's M and S words, then the move itself. With any other radiusWord the compensation stays as
// it is.
int ApplyHeidenhainRadiusComp(int rapid) {
    switch (GetHeidenhainState().radiusWord) {
    case 1421:
        ApplyHeidenhainDiameterOffset();
        OnCmd_RADIUS_COMP_LEFT(HeidenhainAddress(L'G'), HeidenhainCommand(41));
        break;
    case 1431:
        ApplyHeidenhainDiameterOffset();
        OnCmd_RADIUS_COMP_RIGHT(HeidenhainAddress(L'G'), HeidenhainCommand(42));
        break;
    case 1441:
        OnCmd_RADIUS_COMP_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(40));
        break;
    default:
        break;
    }
    RunHeidenhainMSWords();
    return EmitHeidenhainLinearMove(rapid);
}

// Runs all M words before the S words, whatever their order in the block: 'S1000 M3' runs M3
// first. Each chain is walked up to its first unmarked slot.
int RunHeidenhainMSWords() {
    HeidenhainState& s = GetHeidenhainState();
    for (const NcWordSlot* m = &HeidenhainSlot(L'M'); m != nullptr && m->setMark; m = m->next) {
        // A binding from the machine definition takes precedence, so a bound M128 or M129 does not
        // reach the built-in handling below.
        if (RunBindings(L'M', m->value)) continue;
        if (Near(m->value, 128)) {
            s.toolCentrePoint = 1;
        } else if (Near(m->value, 129)) {
            s.toolCentrePoint = 0;
            OnCmd_LENGTH_COMP_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(49));
        }
    }
    for (const NcWordSlot* w = &HeidenhainSlot(L'S'); w != nullptr && w->setMark; w = w->next)
        RunBindings(L'S', w->value);
    return 0;
}

// Joins the words from start on with single blanks and cuts the text at the room given. The
// capacity counts the terminating zero and must be at least 1.
void JoinHeidenhainWords(int start, wchar_t* out, int capacity, bool leadingBlank) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    std::wstring joined;
    for (int i = start; i < b.count; ++i) {
        if (leadingBlank || i > start) joined += L' ';
        joined += b.words[i];
    }
    const size_t room = std::min(static_cast<size_t>(capacity - 1), kJoinedLength);
    if (joined.size() > room) joined.resize(room);
    std::wcscpy(out, joined.c_str());
}

// Collects M and S words until an FN function or a Q assignment, which takes the rest of the block
// as its text. That statement runs at once, the collected words after it: in 'M3 Q1 = 5' the
// assignment comes before M3.
int ExecHeidenhainPlainBlock(int start) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    for (int i = start; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        const size_t n = std::wcslen(w);
        // Accepts one or two digits before the colon, as in 'FN0:' or 'FN12:'; the length tests
        // keep the index inside the word.
        const bool fn = w[0] == L'F' && w[1] == L'N' && n > 3 && std::iswdigit(w[2]) &&
                        (w[3] == L':' || (n > 4 && std::iswdigit(w[3]) && w[4] == L':'));
        if (fn) {
            wchar_t text[kJoinedLength + 1];
            JoinHeidenhainWords(i, text, kJoinedLength + 1, false);
            // Skips the letters FN, since ExecHeidenhainFunction expects the text to begin with
            // the number.
            ExecHeidenhainFunction(text + 2);
            break;
        }
        if (w[0] == L'Q' && n > 1 && std::iswdigit(w[1])) {
            wchar_t text[kJoinedLength + 1];
            JoinHeidenhainWords(i, text, kJoinedLength + 1, false);
            ExecHeidenhainFormulaText(text, CurrentHeidenhainBlockPosition(), NextBlockPosition());
            break;
        }
        if (w[0] == L'M' || w[0] == L'S') {
            NcWordSlot* slot = StoreHeidenhainWordValue(w + 1, NcWordSlotIndex(w[0]), i);
            // A malformed word ends the reading, but M and S words stored before it still run
            // below.
            if (slot == nullptr) {
                PostHeidenhainBlockError();
                break;
            }
        }
    }
    return RunHeidenhainMSWords();
}
