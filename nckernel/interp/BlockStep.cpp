/*
 * Executes one block of NC text: it scans the characters into words, matches the words to command
 * definitions and runs the handlers of the marked ones. Scanner fills the word table and the block
 * marks; BlockStep then snapshots the words, checks the hold, runs priority commands, the rest in
 * table order and, if no motion code was given, the motion in force. Scan, handlers and hooks
 * share g_state, so the clearing at the top of BlockStep must come before the scan. The slot lists
 * keep that clearing cheap and must name each slot that gets set.
 */
#include "nckernel/interp/BlockStep.h"

#include "nckernel/guiapi/GuiWordRegistry.h"
#include "nckernel/cnc/CNC.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/OptimizationSettings.h"
#include "nckernel/interp/TapeOut.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/AxisWords.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/TurningCorners.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

BlockStepState g_state;
BlockHoldState g_hold;

// The present flag separates no list, which accepts any code, from an empty list, which accepts
// none. The lows and highs run in parallel, and a single code has the same value in both.
struct AcceptedList {
    bool present = false;
    std::vector<double> lows, highs;
};
AcceptedList g_acceptedG, g_acceptedM;

enum CharClass : uint8_t {
    kAddressChar = 10,
    kNumericChar = 11,
    kEndChar = 12,
    kInvalidChar = 13,
    kBlankChar = 14
};

constexpr int kMaxAccumulatedDigits = 17; // more would overflow the integer accumulator
constexpr int kOriginStep = 249;

// The slots set in the current block and in the snapshot: a block touches a handful of the 181
// slots, and clearing or copying only those keeps the step off most of the table's cache lines.
struct SetSlotList {
    int index[kNcWordSlotCount];
    int count = 0;
    bool all = true; // not yet known: every slot counts
};
SetSlotList g_blockSlots;
SetSlotList g_snapshotSlots;

ReadAheadCommandHook g_readAheadHook = nullptr;

} // namespace

void SetReadAheadCommandHook(ReadAheadCommandHook hook) {
    g_readAheadHook = hook;
}

bool IsFrameCommandCode(int32_t code) {
    return code == 1200 || code == 1201 || code == 1252 || (code >= 1210 && code <= 1211) ||
           (code >= 1220 && code <= 1223) || (code >= 1230 && code <= 1232);
}

// Relies on the block marks, so the answer holds from the scan until the marks are cleared.
bool BlockHasFrameCommand() {
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->blockMark != 0 && d->row >= 0 && IsFrameCommandCode(NcCommandTable[d->row].code))
                return true;
    return false;
}

namespace {

// The text from..to (to excluded) is a bracket with nothing but blanks in it.
bool IsEmptyBracket(const wchar_t* from, const wchar_t* to) {
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (from < to && blank(*from))
        ++from;
    while (to > from && blank(to[-1]))
        --to;
    // After trimming, both brackets must be left: a lone bracket is too short, "[ ]" passes and
    // "[0]" fails in the loop below.
    if (to - from < 2 || *from != L'[' || to[-1] != L']') return false;
    while (++from < to - 1)
        if (!blank(*from)) return false;
    return true;
}

// The reference returns read an axis letter without value as the axis to return.
bool BlockTakesAxesWithoutValue() {
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            // A negative row means the definition has no entry in the command table, so it must be
            // ruled out before the table is indexed.
            if (d->blockMark == 0 || d->row < 0) continue;
            const int32_t code = NcCommandTable[d->row].code;
            if (code == 5096 || code == 5097 || code == 5101) return true;
        }
    return false;
}

bool AnyAxisWithoutValue() {
    for (const int16_t f : g_state.writtenWithoutValue)
        if (f) return true;
    return false;
}

} // namespace

// Code that sets a slot's mark has to report it here. An unreported slot would be missing from the
// snapshot and would keep its mark into the next block. Slots outside the live word table, such as
// those of a copy, are ignored; a slot reported twice is just cleared or copied twice.
void NoteSetSlot(const NcWordSlot* slot) {
    const NcWordTable& table = GetNcWordTable();
    if (slot < table.slots || slot >= table.slots + kNcWordSlotCount) return;
    if (g_blockSlots.count < kNcWordSlotCount)
        g_blockSlots.index[g_blockSlots.count++] = static_cast<int>(slot - table.slots);
}

namespace {

// Starts with everything invalid and then names the exceptions, so lower-case letters and brackets
// stay invalid unless a dialect statement consumes them first. Characters from 256 up are invalid
// as well, see ClassOf.
struct ClassTable {
    uint8_t classes[256];
    ClassTable() {
        for (int c = 0; c < 256; ++c)
            classes[c] = kInvalidChar;
        for (int c = L'A'; c <= L'Z'; ++c)
            classes[c] = kAddressChar;
        for (const wchar_t c : std::wstring(L"%*#$&;:/,^\""))
            classes[c] = kAddressChar;
        for (const wchar_t c : std::wstring(L"0123456789.-+"))
            classes[c] = kNumericChar;
        classes[0x0A] = classes[0x01] = classes[0x02] = classes[0x03] = kEndChar;
        classes[L' '] = classes[L'\t'] = classes[L'\r'] = kBlankChar;
    }
};
const ClassTable kClasses;

uint8_t ClassOf(wchar_t c) {
    return c < 256 ? kClasses.classes[c] : static_cast<uint8_t>(kInvalidChar);
}

bool HasLiveController() {
    const CNC* cnc = GetActiveCnc();
    return cnc != nullptr && cnc->Valid != 0;
}

// A dialect evaluator is installed or a live controller object exists: only then is each position
// offered to the dialect's statement parsing.
bool HasDialect() {
    return GetControllerSelection().installedEvaluator != nullptr || HasLiveController();
}

// The range matches writtenWithoutValue, which is indexed by the letter's distance from U;
// widening it needs a larger array there.
bool IsAxisWithoutValueLetter(wchar_t c) {
    return c >= L'U' && c <= L'Z';
}

bool IsScaledLetter(wchar_t c) {
    // wcschr also finds the terminating zero of the string, hence the extra test for a null
    // character.
    return std::wcschr(L"ABCIJKUVWXYZ", c) != nullptr && c != 0;
}

// Which rows are bound to the optional-skip and the sequence-number handler, looked up once: the
// matching asks for every word.
struct SpecialRows {
    bool optionalSkip[kNcCommandRowCount] = {};
    bool sequenceNumber[kNcCommandRowCount] = {};
    SpecialRows() {
        for (int r = 0; r < kNcCommandRowCount; ++r) {
            optionalSkip[r] = RowUsesHandlerOf(r, L"OPTIONAL_SKIP");
            sequenceNumber[r] = RowUsesHandlerOf(r, L"SEQUNECE_NUMBER");
        }
    }
};

// Built at the first call, not during program start, when the tables it asks about might not be
// initialised yet.
const SpecialRows& Special() {
    static const SpecialRows rows;
    return rows;
}

bool IsOptionalSkipDef(const NcCommandDef* d) {
    return d->handler == OnCmd_OPTIONAL_SKIP ||
           (d->row >= 0 && d->row < kNcCommandRowCount && Special().optionalSkip[d->row]);
}

bool IsSequenceNumberDef(const NcCommandDef* d) {
    return d->row >= 0 && d->row < kNcCommandRowCount && Special().sequenceNumber[d->row];
}

// Indexed by the count of accumulated digits, 0 to 17, so it has one entry more than the digit
// limit.
constexpr double kPowersOfTen[kMaxAccumulatedDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// One block's scan.
class Scanner {
public:
    Scanner(int mode, const wchar_t* text, int end)
        : m_mode(mode), m_text(text), m_end(end), m_evaluator(GetControllerSelection().installedEvaluator),
          m_statementFilter(FindStatementFilter(m_evaluator)),
          m_dialect(m_evaluator != nullptr || HasLiveController()) {}

    // 0 scanned; otherwise the message to post for an abandoned block (origin in m_origin).
    long Run();

    long m_origin = kOriginStep;
    // Set by a dialect statement that takes over the block: the scan goes on, but BlockStep runs
    // no handlers.
    bool handlersBlocked = false;
    const wchar_t* result = nullptr;
    // Needed beside the pointer because null is a valid result of its own.
    bool resultSet = false;
    NcCommandHandler primaryHandler = nullptr;
    // Needed beside the handler because the primary definition may have none.
    bool hasPrimary = false;
    uint32_t argumentSum = 0;
    uint32_t prioritySum = 0;
    // Bits from CheckUnregisteredGMCode: 1 for an unknown G code, 2 for an unknown M code.
    int unregisteredSum = 0;
    bool anyTaken = false;

private:
    // The word being read. The integer and fraction counts hold the digits as typed, for the check
    // against the address format, while accDigits counts those that went into acc and stops at 17.
    struct Word {
        bool open = false;
        wchar_t letter = 0;
        NcAddressGroup* group = nullptr;
        int sign = 0; // 0 none, 1 plus, -1 minus
        bool digits = false;
        bool point = false;
        int intDigits = 0;
        int fracDigits = 0;
        int accDigits = 0;
        int64_t acc = 0;
        int64_t intPart = 0;
        int kind = 0; // 0 typed, 3, 11, 14 statement value, 9 text
        bool statementValue = false;
    };

    long StartWord(wchar_t c);
    long Numeric(wchar_t c);
    long CompleteWord();
    long StoreWord(double value, bool decimalPoint, bool negative, const wchar_t* text);
    void Match(NcAddressGroup* g, NcWordSlot* slot, double v);
    void Take(NcAddressGroup* g, NcCommandDef* d, NcWordSlot* slot, double v, bool full);
    long Statement(int& i, bool& classifyHere);
    bool AliasApplies() const;
    // 1 when the open word still waits for its value (a statement may supply it).
    int LetterPending() const { return m_word.open && !m_word.digits && !m_word.point ? 1 : 0; }

    int m_mode;
    const wchar_t* m_text;
    int m_end;
    // The dialect is resolved once per block, not at every position it is asked at.
    DialectEvaluator m_evaluator;
    // Must stay declared after m_evaluator: members are initialised in declaration order and the
    // filter is looked up from the evaluator.
    StatementStartFilter m_statementFilter;
    bool m_dialect;
    Word m_word;
    bool m_passingOver = false;
    bool m_skipRan = false;
    bool m_tapeOut = TapeOutTracing(); // the block's characters go to the expanded output
    int m_orderIndex = 0;
};

// The words stored so far decide.
bool Scanner::AliasApplies() const {
    const BlockStepState& st = g_state;
    return st.aliasActive && st.aliasSource != 0 && AddressChangeAllowed() == 1;
}

long Scanner::StartWord(wchar_t c) {
    wchar_t letter = c;
    if (c == g_state.aliasSource && AliasApplies()) letter = g_state.aliasTarget;
    // Characters above Z are refused before the lookup, whether typed, such as ^, or produced by
    // the alias.
    if (letter > L'Z') {
        m_origin = 0x30000f9;
        return -2004;
    }
    NcAddressGroup* g = FindAddressGroup(letter);
    if (g == nullptr) {
        m_origin = 0x40000f9;
        return -2004;
    }
    // Overwrites the previous word, so the caller has to complete or drop that one first.
    m_word = Word{};
    m_word.open = true;
    m_word.letter = letter;
    m_word.group = g;
    return 0;
}

// Takes one character of a number. A number without an address gives -2003. A sign has to come
// first and once: X--5 and X5- both give -2007.
long Scanner::Numeric(wchar_t c) {
    Word& w = m_word;
    if (!w.open) return -2003;
    if (c == L'-' || c == L'+') {
        if (w.sign != 0 || w.digits || w.point) return -2007;
        w.sign = c == L'-' ? -1 : 1;
        return 0;
    }
    if (w.sign == 0) w.sign = 1;
    if (c == L'.') {
        if (w.point || w.statementValue) return -2007;
        w.point = true;
        // The integer part is put aside and the accumulator starts again for the fraction. 12.05
        // ends with intPart 12, acc 5 and two digits, which CompleteWord reads as 12 + 5 / 100.
        w.intPart = w.acc;
        w.acc = 0;
        w.accDigits = 0;
        return 0;
    }
    w.digits = true;
    if (w.point)
        ++w.fracDigits;
    else
        ++w.intDigits;
    // Digits past the limit no longer change the value but still count towards the digit totals
    // above.
    if (w.accDigits < kMaxAccumulatedDigits) {
        w.acc = w.acc * 10 + (c - L'0');
        ++w.accDigits;
    }
    return 0;
}

// Turns the open word into a value, checks it against the address format and stores it. Without an
// open word it does nothing, so the scan may call it at each possible word end. While the rest of
// a block is passed over, the word is dropped.
long Scanner::CompleteWord() {
    Word& w = m_word;
    if (!w.open) return 0;
    w.open = false;
    if (m_passingOver) return 0;
    BlockStepState& st = g_state;
    const NcStatementResult& r = st.statement;
    double value = 0.0;
    bool decimalPoint = w.point;
    const wchar_t* text = nullptr;
    // With no digits after the point the divisor is 1 and the fraction 0, so "5." reads as 5.
    const double fraction = static_cast<double>(w.acc) / kPowersOfTen[w.accDigits];
    const double typed = w.point ? static_cast<double>(w.intPart) + fraction : static_cast<double>(w.acc);
    switch (w.kind) {
    case 0:
        value = typed;
        break;
    case 3: {
        value = r.value;
        decimalPoint = r.integerFlag != 1;
        const NcCommandDef* first = w.group->definitions;
        // Typed digits beside a statement value are an error, except on an address whose first
        // definition is the sequence number.
        if ((w.digits || w.point) && !(first && IsSequenceNumberDef(first))) return -2007;
        break;
    }
    case 11:
        // The typed integer is added to the statement's value before scaling. With a least
        // increment of 0.001, X with 500 typed and 1000 from the statement becomes 1.5; letters
        // that are not scaled keep 1500.
        value = static_cast<double>(w.acc) + r.value;
        if (IsScaledLetter(w.letter)) value *= GetNcMachineSettings().leastIncrement;
        decimalPoint = true;
        break;
    // Combines the typed number with the statement's value by its operator. A typed -10 with minus
    // and 4 gives -14. A division by nearly zero leaves the typed number as it is.
    case 14: {
        const double number = w.sign < 0 ? -typed : typed;
        switch (r.op) {
        case L'+':
            value = r.value + number;
            break;
        case L'-':
            value = number - r.value;
            break;
        case L'*':
            value = number * r.value;
            break;
        case L'/':
            value = std::fabs(r.value) > 1e-10 ? number / r.value : number;
            break;
        default:
            value = number;
            break;
        }
        // The sign already went into the number and must not be applied a second time below.
        w.sign = 0;
        decimalPoint = true;
        break;
    }
    case 9:
        text = r.text;
        break;
    default:
        break;
    }
    // A bare letter is allowed for U to Z alone, and is noted so that BlockStep can refuse or
    // report it later. Punctuation addresses are not tested here and may stand without a number.
    if (w.kind == 0 && !w.digits && !w.point && w.letter >= L'A' && w.letter <= L'Z') {
        if (!IsAxisWithoutValueLetter(w.letter)) return -2007;
        st.writtenWithoutValue[w.letter - L'U'] = 1;
    }
    const bool negative = w.sign < 0;
    if (negative && w.kind != 14) value = -value;
    // A negative zero keeps its sign as a tiny negative value, so X-0 can still be told from X0 by
    // comparison.
    if (negative && value == 0.0) value = -1e-10;
    const NcAddressGroup& g = *w.group;
    // The counts are of typed digits, leading zeros included: 0012 has four. A value from a
    // statement has no typed digits, but still fails on an address without decimals if it carries
    // a decimal point.
    if (w.intDigits > g.integerDigits) return -2015;
    if (w.fracDigits > g.decimalDigits) return -2016;
    if (decimalPoint && g.decimalDigits == 0) return -2017;
    RecordTapeOutWord(w.letter, value);
    return StoreWord(value, decimalPoint, negative, text);
}

namespace {

// C is the C axis and, after a comma or a colon, a chamfer size: a C written after a trigger word
// that follows the C already read takes the second slot. Any other repeated C replaces the one
// before, as on an address with a single slot.
NcWordSlot* RepeatedCSlot(const NcWordTable& table, NcWordSlot* first) {
    if (first->next == nullptr) return first;
    for (const wchar_t trigger : {L',', L':'})
        for (const NcWordSlot* t = &table.slots[NcWordSlotIndex(trigger)]; t != nullptr; t = t->next)
            if (t->setMark != 0 && t->orderIndex > first->orderIndex) return first->next;
    return first;
}

} // namespace

// Puts the finished word into its slot and then matches it to the definitions. The slot is filled
// completely first, because Match may run a handler on the spot.
long Scanner::StoreWord(double value, bool decimalPoint, bool negative, const wchar_t* text) {
    Word& w = m_word;
    NcWordTable& table = GetNcWordTable();
    const int index = NcWordSlotIndex(w.letter);
    if (index < 0) return 0; // address characters without a slot keep no word
    NcWordSlot* slot = &table.slots[index];
    if (slot->setMark != 0) {
        if (w.letter == L'C') {
            slot = RepeatedCSlot(table, slot);
        } else if (slot->next != nullptr) {
            // An address with several slots takes the next free one. When the chain is full the
            // block fails with -2005, unless an optional skip ran in it, in which case the extra
            // word is dropped. An address with one slot keeps the last value.
            while (slot != nullptr && slot->setMark != 0)
                slot = slot->next;
            if (slot == nullptr) return m_skipRan ? 0 : -2005;
        }
    }
    slot->value = value;
    w.group->lastValue = value;
    slot->text[0] = 0;
    // A typed T word also keeps its number as text.
    if (w.letter == L'T' && w.kind == 0) {
        // The fraction digits are kept as one integer, so leading zeros of the fraction go.
        if (w.point)
            std::swprintf(slot->text, kNcWordTextLength, L"%lld.%lld", static_cast<long long>(w.intPart),
                          static_cast<long long>(w.acc));
        else
            std::swprintf(slot->text, kNcWordTextLength, L"%lld", static_cast<long long>(w.acc));
    } else if (text != nullptr) {
        std::wcsncpy(slot->text, text, kNcWordTextLength - 1);
        // wcsncpy leaves a text that fills the buffer without a terminator.
        slot->text[kNcWordTextLength - 1] = 0;
    }
    const NcStatementResult& r = g_state.statement;
    // A set slot needs a mark other than 0, so a statement without an operator falls back to 1.
    slot->setMark = (w.kind == 3 || w.kind == 11) ? static_cast<int16_t>(r.op ? r.op : 1) : 1;
    slot->decimalPoint = decimalPoint ? 1 : 0;
    slot->orderIndex = m_orderIndex++;
    NoteSetSlot(slot);
    slot->negative = negative ? 1 : 0;
    if (w.letter == L'G' && m_mode == kBlockExecute)
        CheckWordDuplication(L'G', value, m_text, g_state.wordDuplicationAlarm);
    Match(w.group, slot, value);
    return 0;
}

// Marks the definition for running. The first one with an argument flag becomes the block's
// primary command, and its word gets order -1, ahead of the words that serve as its arguments.
// Later definitions with the flag do not replace it. Without full, as for value ranges, no modal
// value or motion is noted.
void Scanner::Take(NcAddressGroup* g, NcCommandDef* d, NcWordSlot* slot, double v, bool full) {
    d->blockMark = 1;
    anyTaken = anyTaken || d->handler != nullptr;
    if (d->argumentFlag && !hasPrimary) {
        hasPrimary = true;
        primaryHandler = d->handler;
        slot->orderIndex = -1;
    }
    argumentSum |= d->argumentFlag;
    prioritySum |= d->priorityFlag;
    if (!full || d->modalGroup == nullptr) return;
    const int number = d->modalGroup->number;
    if (g->letter == L'G' && number >= 0 && number < 31) g_state.gValues[number] = v;
    if (g->letter == L'M' && number >= 0 && number < 34) g_state.mValues[number] = v;
    const NcAddressTable& t = GetNcAddressTable();
    if (g->letter == L'G' && (number == t.interpolationGroup || number == t.cycleGroup))
        g_state.motionPresent = 1;
}

// Looks for an exact value first and for ranges and open definitions afterwards, so a range listed
// earlier cannot hide a code with its own definition. The first exact match ends the search.
void Scanner::Match(NcAddressGroup* g, NcWordSlot* slot, double v) {
    for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
        if (d->kind != 1 || d->value != v) continue;
        if (m_mode == kBlockExecute) RecordNcWord(g->letter, v, true);
        if (m_mode == kBlockExecute && IsOptionalSkipDef(d)) {
            // The optional-skip handler runs during the scan, because its answer of 100 decides
            // whether the words after it are read at all.
            if (d->handler && d->handler(g, d) == 100) m_passingOver = true;
            m_skipRan = true;
            g_state.blockFlags |= 0x10;
        } else {
            Take(g, d, slot, v, true);
        }
        return;
    }
    if (m_mode == kBlockExecute) RecordNcWord(g->letter, v, false);
    // Reached just when no exact definition fits; a code that a range takes below is still checked
    // against the accepted list.
    unregisteredSum |= CheckUnregisteredGMCode(g, v);
    for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
        if (d->kind != 2) continue;
        if (d->value != kNcNotGiven) {
            // The definition's value is the low end and its second option the high end, both
            // included. With 100 and "199", a word of 150 is taken and one of 200 goes on to the
            // next definition.
            const double high = std::wcstod(d->options[1], nullptr);
            if (d->value <= v && high >= d->value && high >= v) {
                Take(g, d, slot, v, false);
                return;
            }
            continue;
        }
        if (m_mode == kBlockExecute && IsOptionalSkipDef(d)) {
            if (m_passingOver) continue;
            if (d->handler && d->handler(g, d) == 100) m_passingOver = true;
            m_skipRan = true;
            g_state.blockFlags |= 0x10;
            return;
        }
        // The sequence number is handled at once, before the words that follow it are read.
        if (m_mode == kBlockExecute && IsSequenceNumberDef(d) && d->handler) {
            d->handler(g, d);
            g_state.blockFlags |= 0x10;
        }
        // No return here: an open definition takes any value, and further open definitions of the
        // same address take the word too.
        Take(g, d, slot, v, true);
    }
}

// The dialect's statement at position i; classifyHere asks the caller to classify the character
// at the new i without asking the dialect again.
long Scanner::Statement(int& i, bool& classifyHere) {
    BlockStepState& st = g_state;
    NcStatementResult& r = st.statement;
    // The result is shared between calls, so an old code or operator must not survive into this
    // answer.
    r.code = 0;
    r.op = 0;
    classifyHere = true;
    // Where the dialect's quick test says no statement starts, its answer is known: nothing taken.
    if (m_statementFilter && m_statementFilter(m_text + i, LetterPending())) return 0;
    wchar_t* here = const_cast<wchar_t*>(m_text + i);
    const wchar_t* at =
        m_evaluator ? reinterpret_cast<const wchar_t*>(m_evaluator(
                          6000, here, &r, static_cast<uint64_t>(LetterPending()), nullptr, nullptr, nullptr))
                    : CncParseStatement(here, &r, LetterPending());
    // A null answer leaves the position where it was.
    const int ret = at ? static_cast<int>(at - m_text) : i;
    // Steps past the statement's last character, but stays on an opening comment mark so that Run
    // sees the comment.
    auto after = [&](int p) { return m_text[p] == GetNcKernelSettings().commentOpen ? p : p + 1; };
    classifyHere = false;
    switch (r.code) {
    case 0:
        i = ret;
        classifyHere = true;
        return 0;
    case 3:
    case 11:
    case 14:
        if (m_word.open) {
            // No operator means no value: the open word is dropped, and its letter is taken back
            // from the expanded output.
            if (r.op == 0) {
                m_word.open = false;
                if (TapeOutTracing()) DropLastTapeOutChar();
                i = ret;
            } else if (IsEmptyBracket(m_text + i, m_text + ret)) {
                // "[]" gives the address no value: the word stays as if written without one.
                i = ret;
            } else {
                if (TapeOutTracing()) AppendTapeOutValue(r.value);
                m_word.kind = r.code;
                m_word.statementValue = true;
                const long e = CompleteWord();
                if (e != 0) return e;
                i = (ret > 0 && m_text[ret] == GetNcKernelSettings().commentOpen) ? ret - 1 : ret;
            }
            classifyHere = true;
            return 0;
        }
        break;
    case 9:
        if (m_word.open) {
            if (TapeOutTracing()) AppendTapeOutString(r.text);
            m_word.kind = 9;
            const long e = CompleteWord();
            if (e != 0) return e;
            i = after(ret);
            return 0;
        }
        break;
    // Code 4 sends the caller on behind the statement and blocks the handlers; code 6000 blocks
    // them with a null result. Code 6100 also returns null, but the handlers still run and just
    // the open word is dropped.
    case 4:
        handlersBlocked = true;
        result = m_text + ret + 1;
        resultSet = true;
        i = after(ret);
        return 0;
    case 6000:
        handlersBlocked = true;
        result = nullptr;
        resultSet = true;
        i = ret;
        classifyHere = true;
        return 0;
    case 6100:
        result = nullptr;
        resultSet = true;
        m_word.open = false;
        i = ret;
        classifyHere = true;
        return 0;
    // The statement is stepped over and an open word stays open; codes 10 and 13 keep it open as
    // well.
    case 7:
        i = after(ret);
        return 0;
    case 10:
    case 13:
        if (r.code == 13 && TapeOutTracing()) AppendTapeOutString(r.text);
        i = ret;
        classifyHere = true;
        return 0;
    case 16: {
        const long e = CompleteWord();
        if (e != 0) return e;
        const wchar_t g = (L'G' == st.aliasSource && AliasApplies()) ? st.aliasTarget : L'G';
        NcAddressGroup* group = g <= L'Z' ? FindAddressGroup(g) : nullptr;
        if (group == nullptr) {
            m_origin = 0x50000f9;
            return -2004;
        }
        // Builds a G53 word as if its two digits had been typed, under the alias letter when one
        // applies. It stays open and is stored at the next address character or at the end of the
        // block.
        m_word = Word{};
        m_word.open = true;
        m_word.letter = g;
        m_word.group = group;
        m_word.sign = 1;
        m_word.digits = true;
        m_word.intDigits = 2;
        m_word.acc = 53;
        m_word.accDigits = 2;
        i = after(ret);
        return 0;
    }
    case 12:
        st.blockFlags |= 0x01;
        break;
    default:
        break;
    }
    const long e = CompleteWord();
    if (e != 0) return e;
    i = after(ret);
    return 0;
}

// Steps through the block. At a new position the order is comment, line comment, ignored
// character, optional skip, dialect, and then the character class. With classifyHere set, the
// dialect has already answered for this position, and the loop goes straight to the class; without
// that it would ask again at the same place forever.
long Scanner::Run() {
    const NcKernelSettings& ks = GetNcKernelSettings();
    const BlockStepState& st = g_state;
    const bool scanMessages = GetNcRunState().RunMode != 1205;
    int i = 0;
    bool classifyHere = false;
    while (i < m_end) {
        const wchar_t c = m_text[i];
        if (!classifyHere) {
            if (c == ks.commentOpen && ks.commentOpen != L' ') {
                int depth = 0;
                int p = i;
                int lastOpen = i;
                // One mark for both ends (a dialect's double quotes) does not nest: the next mark
                // closes.
                const bool sameMark = ks.commentOpen == ks.commentClose;
                for (; p < m_end; ++p) {
                    if (sameMark) {
                        if (p > i && m_text[p] == ks.commentClose) break;
                        continue;
                    }
                    // Nested comments are counted: in "(A(B)C)" the second closing mark ends the
                    // comment. The text passed on starts at the innermost mark opened last.
                    if (m_text[p] == ks.commentOpen) ++depth, lastOpen = p;
                    if (m_text[p] == ks.commentClose && --depth == 0) break;
                }
                if (p < m_end && ToolCommentArmedForThisBlock())
                    ReadAtcdefComment(m_text + lastOpen, m_text + p);
                else if (p < m_end)
                    ReadAutoToolComment(m_text + lastOpen, m_text + p);
                if (p >= m_end) {
                    // The block ends inside the comment: it still runs.
                    if (scanMessages) {
                        SetMessageWordText(std::wstring(m_text, static_cast<size_t>(m_end)));
                        PostNcMessage(-2026, 0, kOriginStep, 0);
                    }
                    i = m_end;
                    break;
                }
                // A comment does not end a number: the open word stays open, so X1(A)2 reads as
                // 12.
                i = p + 1;
                continue;
            }
            if (st.lineComment != 0 && c == st.lineComment) {
                i = m_end;
                break;
            }
            if (st.ignored != 0 && st.ignored != L' ' && c == st.ignored) {
                ++i;
                continue;
            }
            if (c == st.optionalSkip && c != 0) {
                int number = 0;
                int p = i + 1;
                bool any = false;
                while (p < m_end && m_text[p] >= L'0' && m_text[p] <= L'9') {
                    number = number < 100000 ? number * 10 + (m_text[p] - L'0') : number;
                    any = true;
                    ++p;
                }
                // "/3" asks switch 3, while "/", "/0" and "/12" ask switch 1. The cap above keeps
                // a long number from overflowing.
                const int sw = any && number >= 1 && number <= 9 ? number : 1;
                // With the switch on the rest of the block is left unread, but words before the
                // mark stay valid. With it off, the mark goes on as an ordinary address character
                // with the digits as its value.
                if (ks.optionalSkipOn && ks.optionalSkipSwitch[sw]) break;
            }
            // A digit or point inside a word's number continues the number, and no statement starts
            // at a blank: the dialect is not asked there.
            const bool inNumber =
                m_word.open && (m_word.digits || m_word.point) && ((c >= L'0' && c <= L'9') || c == L'.');
            if (!m_passingOver && m_dialect && !inNumber && c != L' ' && c != L'\t') {
                const long e = Statement(i, classifyHere);
                if (e != 0) return e;
                if (!classifyHere) continue;
                if (i >= m_end) break;
                continue;
            }
        }
        classifyHere = false;
        const wchar_t ch = m_text[i];
        const uint8_t cls = ClassOf(ch);
        if (m_tapeOut && !m_passingOver && cls != kEndChar) {
            if (cls == kAddressChar) MarkTapeOutWordStart();
            AppendTapeOutChar(ch);
        }
        // Behind a skip taken by its handler the text is stepped through without storing or
        // matching words, though a character without a class can still fail the block.
        if (m_passingOver) {
            if (cls == kInvalidChar && st.statement.code == 0) return -2004;
            if (cls == kAddressChar && m_word.open) {
                m_word.open = false;
                const long e = StartWord(ch);
                m_word.open = false;
                if (e != 0 && e != -2004) return e;
            }
            ++i;
            continue;
        }
        long e = 0;
        switch (cls) {
        case kInvalidChar:
            m_origin = 0x10000f9;
            return -2004;
        // Blanks do not end a word, so "X1 2" reads as 12.
        case kBlankChar:
            break;
        case kAddressChar:
            e = CompleteWord();
            if (e == 0) e = StartWord(ch);
            break;
        case kNumericChar:
            e = Numeric(ch);
            break;
        case kEndChar:
            return CompleteWord();
        default:
            break;
        }
        if (e != 0) return e;
        ++i;
    }
    return CompleteWord();
}

// Clears the marks alone; value, text and order of an unset slot are leftovers, so readers must
// test setMark first. Afterwards the list is known to be exact and empty.
void ClearSlots(NcWordTable& table, SetSlotList& list) {
    if (list.all) {
        for (NcWordSlot& slot : table.slots)
            slot.setMark = 0;
    } else {
        for (int i = 0; i < list.count; ++i)
            table.slots[list.index[i]].setMark = 0;
    }
    list.count = 0;
    list.all = false;
}

void ClearBlock() {
    ClearSlots(GetNcWordTable(), g_blockSlots);
    GetOspCornerRequests() = OspCornerRequests{}; // a corner request holds for its own block
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            d->blockMark = 0;
}

// The snapshot holds exactly the words of the block.
void SnapshotWords() {
    const NcWordTable& table = GetNcWordTable();
    NcWordTable& snap = GetNcWordSnapshot();
    ClearSlots(snap, g_snapshotSlots);
    for (int i = 0; i < g_blockSlots.count; ++i) {
        const int k = g_blockSlots.index[i];
        NcWordSlot& d = snap.slots[k];
        // The chain pointer of the snapshot has to keep pointing into the snapshot's own table,
        // not into the live one.
        NcWordSlot* link = d.next;
        d = table.slots[k];
        d.next = link;
        g_snapshotSlots.index[g_snapshotSlots.count++] = k;
    }
}

// The last M, E and S words of the block, in block order, become the codes in force.
void NoteBlockCodes() {
    NcInterpState& s = GetNcInterpState();
    const NcWordTable& table = GetNcWordTable();
    for (const auto& [letter, code] :
         {std::pair{L'M', &s.lastMCode}, std::pair{L'E', &s.lastECode}, std::pair{L'S', &s.lastSCode}})
        for (const NcWordSlot* w = &table.slots[NcWordSlotIndex(letter)]; w != nullptr && w->setMark != 0;
             w = w->next)
            *code = w->value;
}

// Runs one marked definition; callers have to make sure it has a handler. The modal group is
// updated first, so the handler already finds itself as the group's last command. The command code
// holds for the handler and the read-ahead hook and is 0 again afterwards, so the hook must run
// before the reset.
void RunDefinition(NcAddressGroup* g, NcCommandDef* d) {
    if (d->modalGroup) RememberModalCommand(d->modalGroup, g, d);
    NcInterpState& s = GetNcInterpState();
    const int32_t code = d->row >= 0 ? NcCommandTable[d->row].code : 0;
    s.commandCode = code;
    BeginCornerFrameCommand(code);
    d->handler(g, d);
    EndCornerFrameCommand();
    if (g_readAheadHook && GetNcRunState().RunMode == 1204) g_readAheadHook(g, d, code);
    s.commandCode = 0;
    g_state.blockFlags |= 0x10;
}

// Hold check of the dialect's block hold: 1 released or no hold, 0 held at the target, -1 held past it.
int CheckBlockHold() {
    if (!(g_hold.flag && g_hold.target >= 1 && g_hold.reached >= g_hold.target)) return 1;
    bool released = false;
    bool allHandled = true;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next) {
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            if (d->blockMark == 0 || d->handler == nullptr) continue;
            if (d->controlFlags & 1) {
                released = true;
            } else if (d->controlFlags & 4) {
                // The mark is removed so that the command does not run a second time in BlockStep.
                d->blockMark = 0;
                d->handler(g, d);
                g_state.blockFlags |= 0x10;
            } else if (!(d->controlFlags & 2)) {
                allHandled = false;
            }
        }
    }
    if (released || allHandled) return 1;
    return g_hold.reached == g_hold.target ? 0 : -1;
}

// The block step the controller selection installs.
const bool g_installed = (SetDefaultBlockStep(BlockStep), true);

} // namespace

// For code that fills a word table without NoteSetSlot: the next clearing then visits the whole
// table again instead of trusting the lists.
void ForgetBlockSlotLists() {
    g_blockSlots.all = true;
    g_snapshotSlots.all = true;
}

BlockStepState& GetBlockStepState() {
    return g_state;
}

BlockHoldState& GetBlockHoldState() {
    return g_hold;
}

// The plain copy brings along chain pointers into the source table, so each is rebuilt from its
// index. The source's chains have to stay within its own slots. The slot lists are not updated.
void CopyBlockState(NcWordTable& destination, const NcWordTable& source) {
    std::memcpy(static_cast<void*>(&destination), &source, sizeof(NcWordTable));
    for (int i = 0; i < kNcWordSlotCount; ++i) {
        const NcWordSlot* link = source.slots[i].next;
        destination.slots[i].next = link ? &destination.slots[link - source.slots] : nullptr;
    }
}

// Repeats the modal command in force for a block without a motion code of its own. A cycle goes
// before the interpolation group, unless its last command has the value 80. Returns 0 when there
// is nothing to repeat.
int RunPendingModalHandler() {
    NcAddressTable& t = GetNcAddressTable();
    const NcModalGroup* cycle =
        t.cycleGroup > 0 && t.cycleGroup < kNcGModalGroups ? &t.gGroups[t.cycleGroup] : nullptr;
    const NcModalGroup* chosen = nullptr;
    if (cycle && cycle->lastHandler && !(cycle->lastDef && cycle->lastDef->value == 80))
        chosen = cycle;
    else if (t.interpolationGroup >= 0 && t.interpolationGroup < kNcGModalGroups)
        chosen = &t.gGroups[t.interpolationGroup];
    if (chosen == nullptr || chosen->lastHandler == nullptr) return 0;
    // A handler ran: a block read ahead keeps its text and moves when it is executed, as a block
    // with a command of its own does (otherwise a block of axis words only would be lost).
    g_state.blockFlags |= 0x10;
    return chosen->lastHandler(chosen->lastGroup, chosen->lastDef);
}

// Returns 0 for an accepted code, 1 for an unknown G and 2 for an unknown M. Ranges take whole
// numbers alone: 50 to 59 accepts 54 but not 54.1, which needs an entry of its own.
int CheckUnregisteredGMCode(NcAddressGroup* group, double value) {
    if (group == nullptr || (group->letter != L'G' && group->letter != L'M')) return 0;
    const AcceptedList& list = group->letter == L'G' ? g_acceptedG : g_acceptedM;
    if (!list.present) return 0;
    for (size_t i = 0; i < list.lows.size(); ++i) {
        if (list.lows[i] == list.highs[i]) {
            if (std::fabs(value - list.lows[i]) <= 1e-6) return 0;
        } else if (value >= list.lows[i] - 1e-6 && value <= list.highs[i] + 1e-6 &&
                   std::fabs(value - std::round(value)) <= 1e-6) {
            return 0;
        }
    }
    return group->letter == L'G' ? 1 : 2;
}

// A count of 0 still installs a list, and that list accepts nothing. A letter other than G goes to
// the M list.
void SetAcceptedCodes(wchar_t letter, const double* lows, const double* highs, int count) {
    AcceptedList& list = letter == L'G' ? g_acceptedG : g_acceptedM;
    list.present = true;
    list.lows.assign(lows, lows + count);
    list.highs.assign(highs, highs + count);
}

void ClearAcceptedCodes() {
    g_acceptedG = AcceptedList{};
    g_acceptedM = AcceptedList{};
}

int RunStandardRapid() {
    NcCommandDef* d = GetNcAddressTable().standard[kStdRapid];
    return d && d->handler ? d->handler(nullptr, nullptr) : 0;
}

void ClearBlockWords() {
    ClearBlock();
}

// Runs in the order scan, refusals, snapshot, hold check, handlers, hooks. It returns text both
// for a normal and for an abandoned block, so the pointer does not tell the two apart; null or
// another position comes from a dialect statement, null also from a missing text or run mode 0.
wchar_t* BlockStep(int32_t mode, wchar_t* text) {
    BlockStepState& st = g_state;
    const NcRunState& run = GetNcRunState();
    for (int16_t& f : st.writtenWithoutValue)
        f = 0;
    st.statement.integerFlag = 0;
    st.sequenceFlag = 0;
    if (run.RunMode == 0 || text == nullptr) return nullptr;
    if (GetNcInterpreterState().traceMode == 1 && run.RunMode != 1204 && run.RunMode != 1205 && HasDialect())
        CncEndBlock();
    ClearBlock();
    ClearTapeOutText();
    // These hooks hold for one block. They are reset before the scan, since a statement read there
    // may set them.
    st.preBlockHook = nullptr;
    st.postBlockHook = nullptr;
    if (mode == kBlockExecute) {
        ResetWordDuplicationFlags();
        st.wordDuplicationAlarm = 0;
    }

    int end = 0;
    // In this run mode the length goes up to the terminating zero, past block-end characters.
    if (run.RunMode == 1203) {
        while (text[end] != 0)
            ++end;
    } else {
        while (text[end] != 0 && !IsBlockEnd(text[end]))
            ++end;
    }

    Scanner sc(mode, text, end);
    const long error = sc.Run();
    const bool posts = run.RunMode != 1205;
    // Gives up the block before its marked commands run, but still prepares for the next block as
    // a normal end does.
    auto abandon = [&](long code, long origin) -> wchar_t* {
        if (posts) {
            SetMessageWordText(std::wstring(text, static_cast<size_t>(end)));
            PostNcMessage(code, 0, origin, 0);
        }
        CncPrepareBlock();
        return text;
    };
    if (error != 0) return abandon(error, sc.m_origin);
    // An unknown G code refuses the block in any case. An unknown M code is let through when a
    // primary command takes the block's words as arguments: a sum of 2 passes then, a sum of 3
    // does not.
    if (sc.unregisteredSum != 0 && (!sc.hasPrimary || (sc.unregisteredSum & 1)))
        return abandon(-2032, kOriginStep);
    // An axis word left without its value would otherwise run as a move to 0: the block is refused.
    if (mode == kBlockExecute && !st.allowAxisWithoutValue && AnyAxisWithoutValue() &&
        !BlockTakesAxesWithoutValue())
        return abandon(-2007, kOriginStep);
    wchar_t* result = sc.resultSet ? const_cast<wchar_t*>(sc.result) : text;
    if (mode == kBlockScanOnly) {
        // A scan alone runs no marked commands; it just reports that the block has a command with
        // a handler.
        if (!sc.handlersBlocked && sc.anyTaken) st.blockFlags |= 0x10;
        return result;
    }
    // Taken before the marked handlers run, so it shows the words as they were scanned.
    SnapshotWords();
    // The additional-axis handlers of this block say again whether it carries such words.
    GetCoordinateState().AdditionalAxisWords = 0;
    if (!sc.handlersBlocked) {
        if (st.preBlockHook) st.preBlockHook(nullptr, nullptr);
        const int hold = CheckBlockHold();
        if (hold == 0) {
            CncBlockEvent6025();
            // With the marks gone, the loops below find no command of the held block to run.
            ClearBlock();
        }
        if (hold != 0 && TapeOutTracing() && GetTapeOutText().size() > 1) {
            // An optimisation run that leaves called programs alone writes the main program's
            // calls as they stand.
            const bool mainCall =
                OptimizationSwitchedOn() && GetGuiOptimSettings().noCallMacro && GetCallDepth() == 0;
            if (!sc.hasPrimary || mainCall) WriteTapeOutBlock();
        }
        // A block's M, E and S words are its codes unless a command takes the block's words as its
        // arguments; words read ahead are not executed yet.
        if (!sc.hasPrimary && run.RunMode != 1204) NoteBlockCodes();
        NcAddressTable& t = GetNcAddressTable();
        if (hold != 0 && (sc.prioritySum & 0x10)) {
            // These commands go ahead of the rest of the block. The main loop passes them by,
            // because it wants a priority flag of 0 unless the mark is 3.
            for (NcAddressGroup* g = t.groups; g != nullptr; g = g->next)
                for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
                    if (d->blockMark == 1 && d->handler && (d->priorityFlag & 0x10)) RunDefinition(g, d);
        }
        for (NcAddressGroup* g = t.groups; g != nullptr; g = g->next) {
            for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
                if (d->handler == nullptr) continue;
                // Definitions run in address-table order, not in the order written. Mark 3 runs in
                // any case. Otherwise, in a block with a primary command, just that command's
                // handler and the G codes run, and the remaining words are left as arguments;
                // without one, the marked commands without priority run.
                const bool runs =
                    d->blockMark == 3 || (d->blockMark == 1 && d->priorityFlag == 0 &&
                                          ((d->argumentFlag && d->handler == sc.primaryHandler) ||
                                           g->letter == L'G' || !sc.hasPrimary));
                if (runs) RunDefinition(g, d);
            }
        }
        st.sequenceFlag = 0;
        if (!st.motionPresent) {
            // A block in machine coordinates for itself alone (its G53) moves at rapid, whatever
            // motion code is in force.
            if (GetCoordinateState().MachineCoordinateFlag != 0)
                RunStandardRapid();
            else
                RunPendingModalHandler();
        }
        if (hold < 0) CncBlockEvent6025();
        // The order matters to what the hooks find: both run while the current program frame still
        // exists, and the frame is ended last.
        if (st.postBlockHook) st.postBlockHook(nullptr, nullptr);
        if (st.latheCycleHook) st.latheCycleHook(nullptr, nullptr);
        if (st.endFrameWithBlock) CncEndSubprogram(nullptr, nullptr);
    }
    CncPrepareBlock();
    // Bare axis letters that were let through and whose flags are still set after the handlers are
    // reported, once per block however many letters there are.
    if (!st.allowAxisWithoutValue && posts) {
        for (const int16_t f : st.writtenWithoutValue) {
            if (!f) continue;
            SetMessageWordText(std::wstring(text, static_cast<size_t>(end)));
            PostNcMessage(-2007, 0, kOriginStep, 0);
            break;
        }
    }
    return result;
}
