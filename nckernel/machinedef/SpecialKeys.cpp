/*
 * Turns special keys, the macro option string and the option words of command definitions into
 * values in the machine arrays. ApplySpecialKey looks its key up in a table whose row gives the
 * array and slot, or sends keys with rules of their own to ApplySpecial. ApplyMacroOptionString
 * goes by position in its text, and ApplyDefinitionOptions walks the address table, so it needs
 * the definitions built first. They share slots, so a later call can overwrite what an earlier one
 * stored.
 */
#include "nckernel/machinedef/SpecialKeys.h"

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/machinedef/MachineFileNumbers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"

#include <cwchar>
#include <cwctype>

namespace {

enum KeyKind { kSpecial = 0, kSwitch = 1, kInteger = 3, kReal = 4 };

// Two keys may share a slot: ROTSYSVAL_A and N0250_3 both write switch 20, so the line applied
// last decides.
struct SpecialKeyRow {
    const wchar_t* key;
    int32_t id;
    int32_t kind;
    int32_t slot;
};

// Special keys are told apart by their id; the others by kind and slot.
constexpr SpecialKeyRow SpecialKeyTable[] = {
    {L"ATN", 1, kSwitch, 2},
    {L"NAT", 0, kSpecial, 0},
    {L"GMP", 3, kSwitch, 3},
    {L"FXTO", 2, kSpecial, 0},
    {L"D15", 4, kSwitch, 4},
    {L"WKP", 5, kSwitch, 5},
    {L"RIN", 6, kSwitch, 6},
    {L"SIJ", 7, kSwitch, 7},
    {L"MGE", 8, kSwitch, 8},
    {L"EVO", 9, kSwitch, 9},
    {L"TAL", 10, kSwitch, 10},
    {L"SUV", 11, kSwitch, 11},
    {L"N0002-1_4", 12, kSwitch, 12},
    {L"N0201-1_0", 13, kSwitch, 13},
    {L"N0201-1_1", 14, kSwitch, 14},
    {L"N0201-1_11", 15, kSwitch, 15},
    {L"N0201-2_11", 16, kSwitch, 16},
    {L"N0201-2_13", 17, kSwitch, 17},
    {L"N0201-2_14", 18, kSwitch, 18},
    {L"N0250_0", 19, kSwitch, 19},
    {L"N0250_3", 20, kSwitch, 20},
    {L"N0300_0", 21, kSwitch, 21},
    {L"N0300_3", 22, kSwitch, 22},
    {L"N0300_6", 23, kSwitch, 23},
    {L"N0300_7", 24, kSwitch, 24},
    {L"N0301", 25, kReal, 0},
    {L"N0302", 26, kReal, 1},
    {L"N0304", 27, kReal, 2},
    {L"N0306", 28, kReal, 3},
    {L"S5000_1", 29, kSwitch, 25},
    {L"S5000_2", 30, kSwitch, 26},
    {L"S5000_3", 31, kSwitch, 27},
    {L"S5000_4", 32, kSwitch, 28},
    {L"S5000_5", 33, kSwitch, 29},
    {L"S5000_6", 34, kSwitch, 30},
    {L"S5000_7", 35, kSwitch, 31},
    {L"S5000_9", 36, kSwitch, 32},
    {L"FPTX", 37, kReal, 4},
    {L"FPTZ", 39, kReal, 5},
    {L"REFROT", 38, kSpecial, 0},
    {L"ARCROTMAX", 40, kInteger, 12},
    {L"CCC", 41, kSwitch, 33},
    {L"TCRP", 42, kSwitch, 34},
    {L"TOLOFTCAN", 43, kSwitch, 35},
    {L"LC5_CP", 44, kSwitch, 36},
    {L"LC5_TBLZ", 45, kSwitch, 37},
    {L"LC5_CDOFF", 46, kSwitch, 38},
    {L"LC5_COORDOFF", 47, kSwitch, 39},
    {L"LC5_PIVOT", 48, kSwitch, 40},
    {L"LC6_CP", 49, kSwitch, 41},
    {L"LC6_EULER", 50, kSwitch, 42},
    {L"LC6_PIVOT", 51, kSwitch, 43},
    {L"RTF_CHECKAXIS", 52, kSwitch, 44},
    {L"SETD_OFFSET", 53, kSpecial, 0},
    {L"SETD_WEAR", 54, kSwitch, 45},
    {L"SETL_OFFSET", 55, kSpecial, 0},
    {L"SETP_OFFSET", 56, kSpecial, 0},
    {L"SETP_WEAR", 57, kSwitch, 46},
    {L"LC5_ROTSHORT", 58, kSwitch, 47},
    {L"SKIP_DOTOUCH", 59, kSwitch, 48},
    {L"SKIP_NOUPDATE", 60, kSwitch, 49},
    {L"TC_ROUGH_SKIPTOEND", 61, kSwitch, 50},
    {L"LC6_ROTDEF", 62, kSwitch, 51},
    {L"MIRROR_COORD", 63, kSpecial, 0},
    {L"LC5_NUM", 64, kInteger, 17},
    {L"LC6_NUM", 65, kInteger, 18},
    {L"LC2_NUM", 66, kInteger, 19},
    {L"ERRCHK_ARCMOT", 67, kSwitch, 52},
    {L"TOOLROT_FEATURE_INIT", 68, kSwitch, 53},
    {L"R16", 69, kSwitch, 54},
    {L"LC6_CDOFF", 70, kSwitch, 55},
    {L"LC6_VEC", 71, kSwitch, 56},
    {L"SQC", 72, kSwitch, 57},
    {L"ROTSYSVAL_A", 73, kSwitch, 20},
    {L"ROTSYSVAL_B", 74, kSwitch, 21},
    {L"ROTSYSVAL_C", 75, kSwitch, 22},
};
// Adding or removing a key stops the build until this count is changed too.
static_assert(sizeof(SpecialKeyTable) / sizeof(SpecialKeyTable[0]) == 76);

constexpr int kPlace = 340;

// Records the current line and a packed origin, and returns -200 so that callers can return its
// result directly. The index goes above bit 24 and the place below it: index 4 gives 67108864 +
// 340 = 67109204.
long Fail(int index) {
    NcMachineFileReader& r = GetNcMachineFileReader();
    r.offendingText = r.lineText;
    r.offendingOrigin = kPlace | (static_cast<long>(index) << 24);
    return -200;
}

bool EqNoCase(const wchar_t* a, const wchar_t* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b)) return false;
    // The loop ends at the shorter word, so this is true only when both words ended together.
    return *a == *b;
}

// Value of a word in a list of (word, value), compared in any case; 0 when absent.
int WordValue(const wchar_t* word, std::initializer_list<std::pair<const wchar_t*, int>> list) {
    // Listed values must not be 0, or a match could not be told from an absent word.
    for (const auto& [w, v] : list)
        if (EqNoCase(word, w)) return v;
    return 0;
}

// Here n is the item count including the key at item 1, so a key with one value has n equal to 3.
// The index passed to Fail tells which check refused the line.
long ApplySpecial(int32_t id, int n) {
    int32_t value = 0;
    switch (id) {
    case 0: // NAT
        if (n != 3) return Fail(4);
        if (!ReadMachineInteger(MachineItem(2), value) || (value != 0 && value != 1)) return Fail(5);
        // The sense is inverted: "0" turns switches 0 and 2 on, "1" turns them off. Switch 2 is
        // also the slot of ATN, so the later of the two lines decides it.
        machineSwitches[0] = machineSwitches[2] = value == 0 ? 1 : 0;
        return 0;
    case 2: // FXTO
    {
        if (n != 5) return Fail(1);
        if (!ReadMachineInteger(MachineItem(2), value) || value < 1 || value > 3) return Fail(2);
        // Items 2 and 3 choose a cell in a 3 by 3 block, integers 0 to 8, and item 4 is its value.
        // Row 2 with LN1 gives k = 1 and slot 3 * 1 + 1 = 4. An unknown word gives k = -1.
        const int k = WordValue(MachineItem(3), {{L"ROT", 1}, {L"LN1", 2}, {L"LN2", 3}}) - 1;
        // WordValue ignores case, so this second comparison is what refuses "rot" or "ln1".
        if (k < 0 || std::wcscmp(MachineItem(3), k == 0 ? L"ROT" : k == 1 ? L"LN1" : L"LN2") != 0)
            return Fail(3);
        int32_t v = 0;
        if (!ReadMachineInteger(MachineItem(4), v)) return Fail(2);
        machineIntegers[3 * (value - 1) + k] = v;
        return 0;
    }
    case 38: // REFROT
    {
        // Cleared before the checks, so a refused line leaves all three slots at -1 and not at the
        // values of an earlier line.
        machineIntegers[9] = machineIntegers[10] = machineIntegers[11] = -1;
        if (n != 3) return Fail(6);
        if (!ReadMachineInteger(MachineItem(2), value)) return Fail(6);
        // C remainders: a negative value gives negative digits, which leave their slots at -1.
        const int32_t digits[3] = {value % 1000 / 100, value % 100 / 10, value % 10};
        // The hundreds, tens and units go to slots 9, 10 and 11, and a digit above 3 becomes -1.
        // For example, 350 stores 3, -1 and 0.
        for (int i = 0; i < 3; ++i)
            machineIntegers[9 + i] = digits[i] >= 0 && digits[i] <= 3 ? digits[i] : -1;
        return 0;
    }
    case 53: // SETD_OFFSET
        // 0 is stored before the count check, so a refused line leaves 0, and an unknown word
        // gives 0 without an error. This differs from the default -1, which ApplyDefinitionOptions
        // reads as not yet set.
        machineIntegers[13] = 0;
        if (n != 3) return Fail(15);
        machineIntegers[13] =
            WordValue(MachineItem(2),
                      {{L"set_radius", 1}, {L"set_auto_radius", 2}, {L"set_tno", 3}, {L"set_rad001", 101}});
        return 0;
    case 55: // SETL_OFFSET
        // As with SETD_OFFSET, both a wrong item count and an unknown word end with 0 here.
        machineIntegers[14] = 0;
        if (n != 3) return Fail(16);
        machineIntegers[14] =
            WordValue(MachineItem(2), {{L"set_length", 1}, {L"set_length+pivot", 2}, {L"set_tno", 3}});
        return 0;
    case 56: // SETP_OFFSET
        machineIntegers[15] = 0;
        if (n != 3) return Fail(17);
        machineIntegers[15] =
            WordValue(MachineItem(2), {{L"set_radius", 1}, {L"set_auto_radius", 2}, {L"set_tno", 3}});
        return 0;
    case 63: // MIRROR_COORD
        if (n != 3) return Fail(18);
        // Compared with exact case; a word other than "WORK" stores 0 and is not an error.
        machineIntegers[16] = std::wcscmp(MachineItem(2), L"WORK") == 0 ? 1 : 0;
        return 0;
    default:
        return Fail(14);
    }
}

} // namespace

// Keys match with exact case. Switch, integer and real keys take exactly one value, at item 2, so
// n must be 3; the count for special keys is checked in ApplySpecial.
long ApplySpecialKey(int n, const wchar_t*) {
    const wchar_t* key = MachineItem(1);
    const SpecialKeyRow* row = nullptr;
    for (const SpecialKeyRow& r : SpecialKeyTable)
        if (row == nullptr && std::wcscmp(r.key, key) == 0) row = &r;
    if (row == nullptr) return Fail(14);
    int32_t iv = 0;
    switch (row->kind) {
    case kSwitch:
        if (n != 3) return Fail(8);
        // The value is checked before it is stored, so a refused line leaves the switch as it was.
        if (!ReadMachineInteger(MachineItem(2), iv) || (iv != 0 && iv != 1)) return Fail(9);
        machineSwitches[row->slot] = static_cast<uint16_t>(iv);
        return 0;
    case kInteger:
        if (n != 3 || !ReadMachineInteger(MachineItem(2), iv)) return Fail(11);
        machineIntegers[row->slot] = iv;
        return 0;
    case kReal:
        if (n != 3 || !ReadMachineReal(MachineItem(2), machineReals[row->slot])) return Fail(12);
        return 0;
    default:
        return ApplySpecial(row->id, n);
    }
}

// Accepts three forms. "%1010" sets switches 0 to 3 to 1, 0, 1, 0. "%123456789", with more than 5
// characters, sets integers 0 to 8 to 1 to 9. "%10%123" sets switches 0 and 1 to 1 and 0, then
// integers 0 to 2 to 1, 2, 3. Text with no percent sign or with more than two gives -200.
long ApplyMacroOptionString(const wchar_t* text) {
    const size_t length = std::wcslen(text);
    size_t percents = 0, second = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == L'%' && ++percents == 2) second = i;
    // Takes an inclusive range of text positions and fills switches from slot 0. A shorter text
    // leaves the remaining switches unchanged. Switches written before a bad character keep their
    // new values although the call fails.
    auto setSwitches = [&](size_t first, size_t last) {
        for (size_t i = first; i <= last && i < length; ++i) {
            if (text[i] != L'0' && text[i] != L'1') return false;
            machineSwitches[i - first] = text[i] == L'1' ? 1 : 0;
        }
        return true;
    };
    // Fills at most 9 integers from slot 0, the same cells that FXTO writes one at a time.
    auto setIntegers = [&](size_t first) {
        for (size_t i = first; i < length && i < first + 9; ++i)
            machineIntegers[i - first] = text[i] - L'0';
    };
    if (percents == 1) {
        // The length alone separates the two forms: up to four characters after the sign are
        // switches, more are integers.
        if (length > 5) {
            setIntegers(1);
            return 0;
        }
        return setSwitches(1, 4) ? 0 : -200;
    }
    if (percents == 2) {
        // A second sign beyond position 5 would mean more than four switches. In "%%123" the
        // switch range is empty, which is accepted, and only integers are set.
        if (second > 5 || !setSwitches(1, second - 1)) return -200;
        setIntegers(second + 1);
        return 0;
    }
    return -200;
}

// Visits each definition that came from a command row and picks the slots by the handler of that
// row. The lists run newest first, so when two definitions under one letter set the same integer,
// the one added earlier is visited later and wins.
void ApplyDefinitionOptions() {
    const int32_t controllerId = GetControllerSelection().controllerId;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next) {
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            // Catch-alls have row -1, which is no index into the command table.
            if (d->row < 0) continue;
            auto uses = [d](const wchar_t* keyword) { return RowUsesHandlerOf(d->row, keyword); };
            // Turns a switch on when the word is among the options. A missing word does not turn
            // it off, so a value set by a key line survives.
            auto on = [d](const wchar_t* word, int slot) {
                if (d->FindOption(word) != 0) machineSwitches[slot] = 1;
            };
            if (uses(L"LENGTH_COMP5_ON")) {
                // Unlike the words below, this option can also clear its switch. Only its first
                // character counts, and anything but 0 or 1 leaves switch 5 unchanged.
                if (d->options[0][0] == L'0' || d->options[0][0] == L'1')
                    machineSwitches[5] = d->options[0][0] == L'1' ? 1 : 0;
                on(L"cp", 36);
                on(L"tblz", 37);
                on(L"cdoff", 38);
                on(L"coordoff", 39);
                on(L"+pivot", 40);
                on(L"rotshort", 47);
            } else if (uses(L"LENGTH_COMP6_ON")) {
                on(L"cp", 41);
                on(L"euler", 42);
                on(L"+pivot", 43);
                on(L"rotdef", 51);
                on(L"cdoff", 55);
                on(L"vec", 56);
            } else if (uses(L"SET_CUTTER_DIAMETER_OFFSET")) {
                // If several of these words are present, the first in this order decides, whatever
                // their order in the file. With none, integer 13 keeps its value.
                if (d->FindOption(L"set_radius"))
                    machineIntegers[13] = 1;
                else if (d->FindOption(L"set_auto_radius"))
                    machineIntegers[13] = 2;
                else if (d->FindOption(L"set_tno"))
                    machineIntegers[13] = 3;
                else if (d->FindOption(L"set_rad001"))
                    machineIntegers[13] = 101;
                on(L"set_mamou", 45);
            } else if (uses(L"SET_CUTTER_LENGTH_OFFSET")) {
                // FindOption compares whole words, so "set_length+pivot" does not match here and
                // reaches its own branch.
                if (d->FindOption(L"set_length")) {
                    machineIntegers[14] = 1;
                    // Fills integer 13 only while it is still negative, so an earlier SETD_OFFSET
                    // result, even 0, is kept. A diameter definition visited later can still
                    // replace this 1.
                    if (controllerId == 28 && machineIntegers[13] < 0) machineIntegers[13] = 1;
                } else if (d->FindOption(L"set_length+pivot")) {
                    machineIntegers[14] = 2;
                } else if (d->FindOption(L"set_tno")) {
                    machineIntegers[14] = 3;
                }
            } else if (uses(L"SET_CUTTER_POSITION_OFFSET")) {
                if (d->FindOption(L"set_radius"))
                    machineIntegers[15] = 1;
                else if (d->FindOption(L"set_auto_radius"))
                    machineIntegers[15] = 2;
                else if (d->FindOption(L"set_tno"))
                    machineIntegers[15] = 3;
                // Stands outside the chain above, so this word takes effect together with any of
                // the others.
                on(L"set_mamou", 46);
            } else if (uses(L"SKIP_MOVE")) {
                on(L"dotouch", 48);
            }
        }
    }
}
