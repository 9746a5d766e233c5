/*
 * Builds and owns the single address table: the ADDRESS text is split into letters with digit
 * counts, each letter gets a definition list ending in a catch-all, and command lines push
 * definitions in front of it. The order of calls matters. ApplyAddressLine drops the previous
 * groups and comes first, MODAL_GROUP lines are refused before it, and a command line finds its
 * modal group only when that group's words are already stored.
 */
#include "nckernel/machinedef/NcAddressTable.h"

#include "nckernel/machinedef/MachineFileNumbers.h"

#include <cwchar>
#include <algorithm>
#include <new>

namespace {

NcAddressTable g_table;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Folds the letters a to z alone, so the result does not depend on the locale.
wchar_t Upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// A negative count compares whole strings up to the terminator; otherwise at most count characters
// are compared, stopping early where both strings end.
bool EqualNoCase(const wchar_t* a, const wchar_t* b, int count) {
    for (int i = 0; count < 0 || i < count; ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// The destination needs maxLength + 1 elements because the terminator comes on top. A null source
// gives an empty string, and a longer one is cut without an error.
void CopyCut(wchar_t* destination, const wchar_t* source, int maxLength) {
    int i = 0;
    for (; source != nullptr && source[i] != 0 && i < maxLength; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}

// Keeps every standard[] entry non-null before the machine file binds a real command. The values
// follow the order of NcStandardDef. A placeholder has no handler, and AddCommandDefinition takes
// that as the sign that the slot is still free.
void SetPlaceholders() {
    static constexpr double kValues[kStdDefCount] = {90, 91, 0, 1, 2, 3};
    for (int i = 0; i < kStdDefCount; ++i) {
        g_table.placeholders[i] = NcCommandDef{};
        g_table.placeholders[i].value = kValues[i];
        g_table.placeholders[i].kind = 1;
        g_table.standard[i] = &g_table.placeholders[i];
    }
}

// Standard-definition slot of a row code, or -1.
int StandardSlotOfCode(int32_t code) {
    switch (code) {
    case 1001:
        return kStdAbs;
    case 1000:
        return kStdIncr;
    case 5000:
    case 5001:
        return kStdRapid;
    case 5011:
        return kStdCutting;
    case 5020:
        return kStdClw;
    case 5021:
        return kStdCcw;
    default:
        return -1;
    }
}

// Setting wordCount to 0 is enough to hide old words, since searches stop at the count.
void ResetModalGroups() {
    for (int i = 0; i < kNcGModalGroups; ++i) {
        g_table.gGroups[i].number = i;
        g_table.gGroups[i].wordCount = 0;
        g_table.gGroups[i].lastHandler = nullptr;
    }
    for (int i = 0; i < kNcMModalGroups; ++i) {
        g_table.mGroups[i].number = i;
        g_table.mGroups[i].wordCount = 0;
        g_table.mGroups[i].lastHandler = nullptr;
    }
}

// The search runs on after a match, so a word listed in G groups 1 and 5 yields group 5. M groups
// are looked at only when no G group has the word. The comparison is exact, including case.
NcModalGroup* FindWordGroup(const wchar_t* word) {
    NcModalGroup* found = nullptr;
    for (NcModalGroup& g : g_table.gGroups)
        for (int w = 0; w < g.wordCount; ++w)
            if (std::wcscmp(g.words[w], word) == 0) found = &g;
    if (found != nullptr) return found;
    for (NcModalGroup& g : g_table.mGroups)
        for (int w = 0; w < g.wordCount; ++w)
            if (std::wcscmp(g.words[w], word) == 0) found = &g;
    return found;
}

} // namespace

int NcCommandDef::FindOption(const wchar_t* word) const {
    // An empty word would match every unused option field.
    if (word == nullptr || word[0] == 0) return 0;
    for (int i = 0; i < kNcOptionCount; ++i)
        if (EqualNoCase(options[i], word, -1)) return i + 1;
    return 0;
}

// A count of 0 matches the first option field, even an empty one.
const wchar_t* NcCommandDef::FindOptionPrefix(const wchar_t* prefix, int count) const {
    if (prefix == nullptr || count < 0) return nullptr;
    for (int i = 0; i < kNcOptionCount; ++i) {
        bool equal = true;
        for (int k = 0; k < count && equal; ++k) {
            equal = Upper(options[i][k]) == Upper(prefix[k]);
            // Stops at the end of the option. If the prefix ends there too, equal stays true and
            // neither string is read past its terminator.
            if (options[i][k] == 0) break;
        }
        if (equal) return options[i];
    }
    return nullptr;
}

NcAddressTable& GetNcAddressTable() {
    // The static initialiser runs once, on the first call, so the placeholders and group numbers
    // are in place before a caller sees the table.
    static const bool placed = (SetPlaceholders(), ResetModalGroups(), true);
    (void)placed;
    return g_table;
}

// Reads the text in one pass; a letter's digit counts are stored when the next letter, the slash
// or the end closes it. "X5.3YZ/" returns 6 entries: G and M with 2 and 0, X with 5 and 3, Y and Z
// with 7 and 7, and "/" with 2 and 0. Without the slash, Z would be closed by the end of the text
// and get 7 and 3.
int ParseAddressLetters(const wchar_t* text, wchar_t* letters, int32_t* integerDigits,
                        int32_t* decimalDigits) {
    if (text == nullptr) return -1;
    int count = 2;
    letters[0] = L'G';
    integerDigits[0] = 2;
    decimalDigits[0] = 0;
    letters[1] = L'M';
    integerDigits[1] = 2;
    decimalDigits[1] = 0;
    int current = -1; // letter whose digits are being read
    int intDigits = -1, decDigits = -1;
    bool inFraction = false;
    bool skipMark = false;
    // Counts still at -1 were not written and take the defaults, whereas a written 0 is kept as 0.
    auto close = [&](int defaultDecimals) {
        if (current < 0) return;
        integerDigits[current] = intDigits >= 0 ? intDigits : 7;
        decimalDigits[current] = decDigits >= 0 ? decDigits : defaultDecimals;
    };
    for (const wchar_t* p = text; *p != 0; ++p) {
        const wchar_t c = *p;
        if (IsDigit(c)) {
            if (current < 0) return -1;
            int& d = inFraction ? decDigits : intDigits;
            d = (d < 0 ? 0 : d) * 10 + (c - L'0');
            // Checked after each digit, which keeps the next multiplication by 10 within int
            // range.
            if (d > 1000000) return -1;
            continue;
        }
        if (c == L'.') {
            if (current < 0 || inFraction) return -1;
            inFraction = true;
            continue;
        }
        // A sign is skipped without closing the letter, so "X+5" reads as "X5".
        if (c == L'+' || c == L'-') {
            if (current < 0) return -1;
            continue;
        }
        close(7);
        if (c == L'/') {
            skipMark = true;
            // With no current letter, a digit, point or sign right after the slash is malformed.
            current = -1;
            continue;
        }
        // G and M already own entries 0 and 1, so naming them reuses those. Closing then replaces
        // both preset counts: "G3X" leaves G with 3 and 7.
        if (c == L'G' || c == L'M') {
            current = c == L'G' ? 0 : 1;
        } else {
            // One entry is held back for the slash, which is appended after the loop wherever it
            // stood in the text.
            if (count >= kNcAddressLettersMax - (skipMark ? 1 : 0)) return -1;
            current = count;
            letters[count++] = c;
        }
        // Every letter counts its own digits: the previous letter's must not run on into G or M.
        intDigits = -1;
        decDigits = -1;
        inFraction = false;
    }
    close(3);
    if (skipMark) {
        if (count >= kNcAddressLettersMax) return -1;
        letters[count] = L'/';
        integerDigits[count] = 2;
        decimalDigits[count] = 0;
        ++count;
    }
    return count;
}

NcAddressGroup* FindAddressGroup(wchar_t letter) {
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        if (g->letter == letter) return g;
    return nullptr;
}

long ApplyAddressLine(int itemCount, const wchar_t* const* items) {
    NcAddressTable& t = GetNcAddressTable();
    if (itemCount != 2) return -200;
    wchar_t letters[kNcAddressLettersMax];
    int32_t intDigits[kNcAddressLettersMax];
    int32_t decDigits[kNcAddressLettersMax];
    // Parsed before anything is freed, so malformed text leaves the previous table in place.
    const int n = ParseAddressLetters(items[1], letters, intDigits, decDigits);
    if (n < 0) return -1000;
    // A second ADDRESS line replaces the letters of the first.
    FreeCommandDefinitions();
    for (int i = 0; i < n; ++i) {
        // A letter named twice keeps the group and digit counts of its first mention.
        if (FindAddressGroup(letters[i]) != nullptr) continue;
        auto* group = new (std::nothrow) NcAddressGroup;
        auto* catchAll = new (std::nothrow) NcCommandDef;
        // Both objects must exist before the group is linked, so a group in the list has its
        // catch-all. Deleting the null one of the pair is harmless.
        if (group == nullptr || catchAll == nullptr) {
            delete group;
            delete catchAll;
            return -100;
        }
        catchAll->value = kNcNotGiven;
        catchAll->kind = 2;
        group->letter = letters[i];
        group->integerDigits = intDigits[i];
        group->decimalDigits = decDigits[i];
        group->definitions = catchAll;
        group->next = t.groups;
        t.groups = group;
    }
    // Set only after all letters are in. When memory runs out halfway, the flag stays false and
    // MODAL_GROUP lines are refused.
    t.addressesDeclared = true;
    ResetModalGroups();
    return 0;
}

long ApplyModalGroupLine(bool mLetter, int itemCount, const wchar_t* const* items) {
    NcAddressTable& t = GetNcAddressTable();
    if (!t.addressesDeclared) return -2002;
    int32_t number = 0;
    // A line without a number item addresses group 0.
    if (itemCount >= 2 && !ReadMachineInteger(items[1], number)) return -1005;
    const int groups = mLetter ? kNcMModalGroups : kNcGModalGroups;
    if (number < 0 || number >= groups) return -1005;
    NcModalGroup& g = mLetter ? t.mGroups[number] : t.gGroups[number];
    // The group has room for every word of the line, or none is stored.
    if (itemCount > 2 && g.wordCount + (itemCount - 2) > kNcModalWordsMax) return -1005;
    // Only the group's first word is its default: a line that continues the group adds words only.
    const bool firstWords = g.wordCount == 0;
    for (int i = 2; i < itemCount; ++i)
        CopyCut(g.words[g.wordCount++], items[i], kNcModalWordLength);
    if (!mLetter && itemCount > 2 && firstWords) {
        // The inner minimum keeps the unsigned subtraction from wrapping. First words are joined
        // without a separator: G00 and then G17 give "G00G17", cut at 127 characters.
        const size_t room =
            kNcInitialModalTextMax - std::min<size_t>(t.initialModalText.size(), kNcInitialModalTextMax);
        t.initialModalText.append(items[2], std::min<size_t>(std::wcslen(items[2]), room));
    }
    return 0;
}

// Normally makes one definition: "G081" gives value 81 and kind 1, while a bare "G" gives
// kNcNotGiven and kind 2. A row of code 1262 with two numbered words makes one per number, so
// "G65" and "G68" give four definitions, 65 to 68. If the second number is below the first, none
// is made and 0 is returned.
long AddCommandDefinition(int row, wchar_t letter, const wchar_t* item1, const wchar_t* item2,
                          const wchar_t* const options[kNcOptionCount]) {
    NcAddressTable& t = GetNcAddressTable();
    if (row < 0 || row >= kNcCommandRowCount) return -200;
    NcAddressGroup* group = FindAddressGroup(letter);
    if (group == nullptr) return 0; // a letter the ADDRESS line did not declare defines nothing
    const NcCommandRow& r = NcCommandTable[row];
    const bool oneChar1 = item1 == nullptr || item1[0] == 0 || item1[1] == 0;
    const bool band = r.code == 1262 && item2 != nullptr && item2[0] != 0 && item2[1] != 0;
    int32_t first = 0, last = 0;
    if (band) {
        if (item1 == nullptr || item1[0] == 0 || !ReadMachineInteger(item1 + 1, first) ||
            !ReadMachineInteger(item2 + 1, last))
            return -200;
    }
    // Computed in 64 bits because the difference of two int32_t values can overflow.
    const int64_t count = band ? int64_t{last} - first + 1 : 1;
    if (band && count > 100000) return -200;
    double value = kNcNotGiven;
    int16_t kind = 2;
    if (!band) {
        // This code takes its number from the second item and keeps kind 2.
        if (r.code == 6064) {
            if (!ReadMachineNumber(item2, value)) return -200;
        } else if (!oneChar1) {
            if (!ReadMachineNumber(item1 + 1, value)) return -200;
            kind = 1;
        }
    }
    // The pointer goes into the table's fixed arrays. All definitions of a band share the group
    // found for the first word.
    NcModalGroup* modal = item1 != nullptr ? FindWordGroup(item1) : nullptr;
    const int stdSlot = StandardSlotOfCode(r.code);
    for (int64_t i = 0; i < count; ++i) {
        auto* def = new (std::nothrow) NcCommandDef;
        if (def == nullptr) return -100;
        // Linked before it is filled in, so the group owns it at once. If a later allocation of a
        // band fails, the earlier definitions stay in the list.
        def->next = group->definitions;
        group->definitions = def;
        // The first definition with a handler keeps the slot; later ones for the same command
        // leave it alone.
        if (stdSlot >= 0 && t.standard[stdSlot]->handler == nullptr) t.standard[stdSlot] = def;
        def->value = band ? static_cast<double>(first + i) : value;
        def->kind = band ? 1 : kind;
        def->handler = r.handler;
        def->argumentFlag = r.argumentFlag;
        def->priorityFlag = r.priorityFlag;
        def->controlFlags = r.controlFlags;
        for (int k = 0; k < kNcOptionCount; ++k)
            CopyCut(def->options[k], options != nullptr ? options[k] : nullptr, kNcOptionLength);
        def->modalGroup = modal;
        def->row = static_cast<int16_t>(row);
        CopyCut(def->word, item1, kNcCommandWordLength);
    }
    return 0;
}

void FreeCommandDefinitions() {
    NcAddressTable& t = GetNcAddressTable();
    for (NcAddressGroup* g = t.groups; g != nullptr;) {
        for (NcCommandDef* d = g->definitions; d != nullptr;) {
            // The link must be read before the node that holds it is deleted.
            NcCommandDef* next = d->next;
            delete d;
            d = next;
        }
        NcAddressGroup* next = g->next;
        delete g;
        g = next;
    }
    t.groups = nullptr;
    t.addressesDeclared = false;
    t.macroCallWords.clear();
    for (NcModalGroup& g : t.gGroups)
        g = NcModalGroup{};
    for (NcModalGroup& g : t.mGroups)
        g = NcModalGroup{};
    // The fresh groups all have number 0, so their numbers must be written again.
    ResetModalGroups();
    // standard[] may still point to definitions deleted above, so it must be redirected before the
    // table is used again.
    SetPlaceholders();
}
