// Setting keywords of the machine definition file: each line sets its value and builds no definition.

#include "nckernel/interp/ControllerSelection.h"

#include "nckernel/coords/TextScan.h"
#include "nckernel/dialects/StatusFormatter.h"
#include "nckernel/interp/KernelServices.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/TextHelpers.h"
#include "nckernel/machinedef/MachineFileNumbers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/machinedef/SpecialKeys.h"
#include "nckernel/machinedef/MachineAxisLines.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// Items past the end of the line come back as empty text, so the helpers below can ask for an item
// the line lacks without checking the count first.
const wchar_t* It(int i) {
    return MachineItem(i);
}

// Case matters here; keywords that accept several spellings list them one by one or use EqNoCase.
bool Eq(int i, const wchar_t* word) {
    return std::wcscmp(It(i), word) == 0;
}

// Compares while both texts last. At the end one of the characters is 0, so the final test holds
// only when both texts end together: "ON" matches "on" but not "one".
bool EqNoCase(const wchar_t* a, const wchar_t* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b)) return false;
    return *a == *b;
}

// Any word outside these four counts as no, including misspellings and an empty item; the callers
// report no error for it.
bool IsYesWord(int i) {
    return Eq(i, L"yes") || Eq(i, L"YES") || Eq(i, L"y") || Eq(i, L"Y");
}

// Limits the length by cutting and reports nothing, so a longer name is shortened instead of
// failing the line.
std::wstring Cut(const wchar_t* text, size_t n) {
    std::wstring s(text);
    if (s.size() > n) s.resize(n);
    return s;
}

// Reads items first..last as numbers into out.
bool Numbers(int first, int last, double* out) {
    // Writes into out as it goes: when item 3 of 4 fails, the first two values are already stored.
    // A missing item is empty text, which reads as 0 and does not fail, so callers that need the
    // items present check the item count themselves.
    for (int i = first; i <= last; ++i)
        if (!ReadMachineNumber(It(i), out[i - first])) return false;
    return true;
}

// Same contract as Numbers, but with the C conversion to double.
bool Reals(int first, int last, double* out) {
    for (int i = first; i <= last; ++i)
        if (!ReadMachineReal(It(i), out[i - first])) return false;
    return true;
}

int PlaneCode(int i) {
    // The result 0 marks a word that is no plane, so no entry may use 0 as its code. The words
    // match in upper case only.
    static const struct {
        const wchar_t* word;
        int code;
    } kPlanes[] = {{L"XYPLANE", 10}, {L"YXPLANE", 18}, {L"ZXPLANE", 11},
                   {L"XZPLANE", 12}, {L"YZPLANE", 13}, {L"ZYPLANE", 17}};
    for (const auto& p : kPlanes)
        if (Eq(i, p.word)) return p.code;
    return 0;
}

// DNCWORD / DNCWORD_REGEX: the pair between double quotes of the raw line.
long ApplyDncWordLine(const wchar_t* line, bool regex) {
    // Works on the raw line, not on the split items, because the quotes and backslashes decide
    // where each text ends. A full table is reported with its own code before the line is parsed.
    if (GetDncWordTable().count >= kDncWordCount) return -1007;
    std::wstring parts[2];
    const wchar_t* p = line;
    for (std::wstring& part : parts) {
        p = std::wcschr(p, L'"');
        if (p == nullptr) return -200;
        const wchar_t* open = ++p;
        // A quote directly after a backslash belongs to the text, so "a\"b" is one part holding
        // a\"b. The test of p[-1] is valid on the first character too, since the opening quote
        // stands before it.
        while (*p != 0 && !(*p == L'"' && p[-1] != L'\\'))
            ++p;
        if (*p != L'"') return -200;
        part.assign(open, p);
        ++p;
    }
    // An empty search text or an empty replacement fails the line, so a word cannot be deleted by
    // replacing it with nothing.
    if (parts[0].empty() || parts[1].empty()) return -200;
    if (regex) {
        // The unescaping comes before both the pattern check and the length check, so these judge
        // the text that is stored and not the longer form written in the file.
        for (std::wstring& part : parts)
            part = UnescapeText(part);
        if (!IsValidReplacePattern(parts[0])) return -200;
    }
    // Stored whole or not at all: a cut pattern would match other text than the line wrote.
    for (const std::wstring& part : parts)
        if (part.size() > static_cast<size_t>(kDncWordTextMax)) return -200;
    return AddDncWord(parts[0], parts[1], regex);
}

// One USABLE_CODE item: a number or a range n-m, both 0 or more.
bool ParseUsableCode(const wchar_t* item, UsableCodeRange& range) {
    // The search for the dash starts at the second character, so a leading minus is not mistaken
    // for a range sign; the next line refuses it. An empty item is not searched and fails later in
    // part.
    const wchar_t* dash = item[0] != 0 ? std::wcschr(item + 1, L'-') : nullptr;
    if (item[0] == L'-') return false;
    auto part = [](const std::wstring& text, int32_t& v) {
        // Nine digits at most keep the value below the 32-bit limit. Empty text is refused here
        // because the integer reader would turn it into 0, and a decimal point because the reader
        // would stop there and take 17.1 as 17.
        if (text.empty() || text.size() > 9 || text.find(L'.') != std::wstring::npos) return false;
        return ReadMachineInteger(text.c_str(), v);
    };
    int32_t a = 0, b = 0;
    if (dash == nullptr) {
        if (!part(item, a) || a < 0) return false;
        range = {a, a};
        return true;
    }
    if (!part(std::wstring(item, dash), a) || !part(dash + 1, b) || a < 0 || b < 0) return false;
    // The bounds may be written in either order: 98-90 is stored as 90 to 98.
    range = {std::min(a, b), std::max(a, b)};
    return true;
}

long ApplyMacroLine(int n) {
    NcMachineSettings& s = GetNcMachineSettings();
    // The controller is looked up before anything changes, so an unknown name leaves the current
    // controller and its options as they were.
    const int row = FindControllerRow(It(1));
    if (row < 0) return -200;
    std::vector<std::wstring> options;
    // The line's own words are the options: none of an earlier MACRO line stays behind.
    for (std::wstring& o : s.controllerOptions)
        o.clear();
    // Items 2 to 4 are the options, three at most and cut to 127 characters; further items are
    // ignored.
    for (int i = 2; i < n && i <= 4; ++i) {
        s.controllerOptions[i - 2] = Cut(It(i), 127);
        options.push_back(s.controllerOptions[i - 2]);
    }
    // The selection comes before the formatter, which is installed for the controller id that is
    // now selected.
    SelectController(row, options);
    InstallStatusFormatter(GetControllerSelection().controllerId);
    std::wstring description = ControllerTable[row].name;
    for (const std::wstring& o : options)
        description += L"/" + o;
    // A description that differs only in case is left alone. With two options the text reads
    // name/option1/option2.
    if (!EqNoCase(description.c_str(), s.controllerDescription.c_str()))
        s.controllerDescription = description;
    // Only the first option that begins with a percent sign is used, and its result decides the
    // line. By then the controller is already selected, so a failure here does not undo the
    // selection.
    for (int i = 2; i < n && i <= 4; ++i)
        if (It(i)[0] == L'%') return ApplyMacroOptionString(It(i)) == 0 ? 0 : -200;
    return 0;
}

long ApplyMaclibLine(int n) {
    const NcMachineFileReader& reader = GetNcMachineFileReader();
    std::wstring name;
    bool show = true;
    // Joins the items with single blanks, so a file name with blanks needs no quotes: the items
    // "my", "lib.nc", "HIDE" give "my lib.nc", hidden. SHOW or HIDE ends the name, and whatever
    // follows it is ignored; without either the library is shown.
    for (int i = 1; i < n; ++i) {
        if (Eq(i, L"SHOW") || Eq(i, L"HIDE")) {
            show = Eq(i, L"SHOW");
            break;
        }
        if (!name.empty()) name += L' ';
        name += It(i);
    }
    CQxFilePath paths;
    // The name is resolved against the folder of the machine file, which LoadMachineFile sets
    // before the definition pass. A missing library fails with -3, which stops the whole read.
    std::wstring full = paths.GetFullPath(reader.folder.c_str(), name.c_str());
    // The name must be a file: a folder of that name is no library.
    if (full.empty() || !CQxFile::Exists(full.c_str()) || CQxFile::IsDirectory(full.c_str())) return -3;
    AddMacroLibrary(full, show);
    return 0;
}

long ApplyCallNestLimit(int n) {
    NcMachineSettings& s = GetNcMachineSettings();
    int32_t limit = 0;
    // The limit must lie between 1 and 32. A bad value puts the limit back to 32 before the line
    // fails, so no unusable limit stays behind.
    if (!ReadMachineInteger(It(1), limit) || limit < 1 || limit > 32) {
        s.callNestLimit = 32;
        return -200;
    }
    s.callNestLimit = limit;
    if (n == 3) {
        int32_t warn = 0;
        // The warning depth must lie below the limit. If it does not, both values go back, the
        // depth to 999999, which no accepted limit reaches.
        if (!ReadMachineInteger(It(2), warn) || warn >= limit) {
            s.callNestLimit = 32;
            s.callWarningDepth = 999999;
            return -200;
        }
        // Both forms are kept: with a limit of 10 and a warning at 8, the depth is 8 and the
        // margin 2.
        s.callWarningDepth = warn;
        s.callWarningMargin = limit - warn;
    }
    return 0;
}

long ApplyMacarg() {
    NcMachineSettings& s = GetNcMachineSettings();
    double factor = 0.0;
    // A factor of 0 or less is refused, and so is a line without letters.
    if (!ReadMachineNumber(It(1), factor) || factor <= 0.0 || It(2)[0] == 0) return -200;
    // Gives the same factor to each letter of the item: 0.001 with XYZ sets entries 23, 24 and 25.
    // Capitals only, since the letter is the index into the 26 scales. The given flag makes
    // FinishMachineFile merge these scales with the macro arguments, where a factor already
    // present for a letter wins.
    for (const wchar_t* p = It(2); *p != 0; ++p) {
        if (*p < L'A' || *p > L'Z') return -200;
        s.macroScale[*p - L'A'] = factor;
        s.macroScalesGiven = true;
    }
    return 0;
}

long ApplyFormulaLine(FormulaLine* lines) {
    const int n = MachineItemCount();
    int32_t number = 0;
    // Lines -15 to 15 only; checked before the sign is taken off, which the lowest integer has not.
    if (!ReadMachineInteger(It(1), number) || number < -15 || number > 15) return -200;
    const bool optional = number < 0;
    if (number == 0 && It(1)[0] != L'0') return -200;
    number = optional ? -number : number;
    int used = 0;
    for (int i = 0; i < kFormulaLines; ++i)
        used += lines[i].given ? 1 : 0;
    if (!lines[number].given && used >= kFormulaLines) return -200;
    FormulaLine& line = lines[number];
    line.given = true;
    line.optional = optional;
    // A line number written twice replaces the earlier words instead of adding to them.
    line.words.clear();
    for (int i = 2; i < n; ++i)
        line.words.push_back(Cut(It(i), 15));
    return 0;
}

long ApplyFormulaInit(int n) {
    // Ten assignments at most, plus the keyword itself.
    if (n > 11) return -200;
    NcMachineSettings& s = GetNcMachineSettings();
    for (int i = 1; i < n; ++i) {
        const wchar_t* t = It(i);
        const bool letter = (t[0] >= L'A' && t[0] <= L'Z') || (t[0] >= L'a' && t[0] <= L'z');
        // The form is a letter, one digit, an equals sign and a value: X3=1.5 stores "1.5" in
        // entry 3, and the letter is checked but not kept. The tests run from left to right and
        // stop at the end of a short item, so nothing behind it is read.
        if (!letter || t[1] < L'0' || t[1] > L'9' || t[2] != L'=') return -200;
        s.formulaInit[t[1] - L'0'] = Cut(t + 3, 15);
    }
    return 0;
}

long ApplyRapidRate(int n) {
    NcMachineSettings& s = GetNcMachineSettings();
    double v[5] = {};
    // The items are two rates, a time and two ramp times. Missing ones stay 0 and get their
    // defaults below; items after the fifth are ignored.
    if (!Numbers(1, std::min(n - 1, 5), v)) return -200;
    // A rate that is 0 or negative becomes 120000. The second rate repeats the first only when it
    // is missing from the line, not when it is written as 0.
    s.rapidRate[0] = v[0] > 0.0 ? v[0] : 120000.0;
    s.rapidRate[1] = n > 2 ? (v[1] > 0.0 ? v[1] : 120000.0) : s.rapidRate[0];
    s.rapidTime = std::max(0.0, v[2] / 60.0);
    for (int k = 0; k < 2; ++k) {
        // The division by 60 fits the ramp time to the unit of the rate, so that their product is
        // a distance: rate 60000 with ramp time 0.6 gives 0.01 and a distance of 600. The ramp
        // switch is only ever turned on here, since RAPIDRATE_ADD may have set it too.
        s.rampTime[k] = std::max(0.0, v[3 + k] / 60.0);
        if (s.rampTime[k] > 0.0) s.rampsOn = true;
        s.rampDistance[k] = s.rapidRate[k] * s.rampTime[k];
    }
    return 0;
}

long ApplyRapidRateAdd(int n) {
    NcMachineSettings& s = GetNcMachineSettings();
    // The items come in pairs of rate and ramp time, ten pairs at most, and the position of a pair
    // is its slot in the table. With an odd number of items the last ramp time reads as 0.
    for (int pair = 0; pair < 10 && 1 + 2 * pair < n; ++pair) {
        double rate = 0.0, time = 0.0;
        if (!ReadMachineNumber(It(1 + 2 * pair), rate) || !ReadMachineNumber(It(2 + 2 * pair), time))
            return -200;
        RapidAxisData& d = s.addedAxisRapid[pair];
        d.rate = rate > 0.0 ? rate : 120000.0;
        d.rampTime = time < 0.0 ? 0.0 : time / 60.0;
        d.rampDistance = d.rate * d.rampTime;
    }
    s.rampsOn = true;
    // Keeps DeriveAddedAxisRapids from filling the table with the general rapid rates at the end
    // of the read.
    s.rapidAddGiven = true;
    return 0;
}

long ApplyAxisOrigin(int which) {
    NcMachineKeptSettings& k = GetNcMachineKeptSettings();
    // The centre the kinematics turns the axis about: A gives Y and Z, B X and Z, C X and Y.
    RotaryAxisCenters& centres = GetRotaryAxisCenters();
    double* centre = which == 0 ? centres.a : which == 1 ? centres.b : centres.c;
    // The column is the position on the line, the value the index into the centre: for B, item 1
    // goes to X (0) and item 2 to Z (2).
    static constexpr int kCoordinates[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int c = 0; c < 2; ++c) {
        const wchar_t* t = It(1 + c);
        // base+offset or base-offset: the coordinate is the sum, the base is kept.
        const wchar_t* sign = nullptr;
        // Looks for the sign that separates base and offset. It starts at the second character, so
        // a leading sign stays with the base, and it skips a sign after e or E, so 1e-3 is one
        // number. The last match wins.
        for (const wchar_t* p = t + 1; *p != 0 && *t != 0; ++p)
            if ((*p == L'+' || *p == L'-') && p[-1] != L'e' && p[-1] != L'E') sign = p;
        double base = 0.0, offset = 0.0;
        if (sign == nullptr) {
            if (!ReadMachineNumber(t, base)) return -200;
            k.axisOrigin[which][c] = base;
            centre[kCoordinates[which][c]] = base;
            continue;
        }
        // The offset is read with its sign, so adding is right for both forms: 100.5-0.25 gives
        // base 100.5, offset -0.25 and origin 100.25.
        if (!ReadMachineNumber(std::wstring(t, sign).c_str(), base) || !ReadMachineNumber(sign, offset))
            return -200;
        k.axisOriginBase[which][c] = base;
        k.axisOrigin[which][c] = base + offset;
        centre[kCoordinates[which][c]] = base + offset;
    }
    return 0;
}

long ApplySpindleHead(int n) {
    NcMachineSettings& s = GetNcMachineSettings();
    // The B-axis form has its own two values and does not touch the list below.
    if (Eq(1, L"B_AXIS") && n == 5 && Eq(2, L"YZPLANE")) return Numbers(3, 4, s.bHeadValues) ? 0 : -200;
    const wchar_t c = It(1)[0];
    // The first item must look like a number, because plain text would be read as 0 instead of
    // failing.
    if ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.') {
        for (int i = 1; i < n; ++i) {
            double v = 0.0;
            // Values of several lines are added to one list. Too many values or a bad one empties
            // the whole list, including what earlier lines put there.
            if (s.spindleHeadValues.size() >= kSpindleHeadValuesMax || !ReadMachineNumber(It(i), v)) {
                s.spindleHeadValues.clear();
                return -200;
            }
            s.spindleHeadValues.push_back(v);
        }
        return 0;
    }
    s.spindleHeadValues.clear();
    return -200;
}

long ApplyCheckedStamp(int n) {
    NcMachineKeptSettings& k = GetNcMachineKeptSettings();
    if (n >= 2 && Eq(1, L"COPY")) {
        k.stampMode = 0;
        // Without a word of its own the copy mode uses STMP.
        k.stampWord = n == 3 ? It(2) : L"STMP";
    } else if (n >= 2 && Eq(1, L"REPLACE")) {
        k.stampMode = 1;
        k.stampWord.clear();
        // A bare REPLACE keeps a backup, and a third item turns it off only if it is NOBACKUP.
        // With more than three items the earlier choice stays.
        if (n == 3)
            k.stampBackup = !Eq(2, L"NOBACKUP");
        else if (n < 3)
            k.stampBackup = true;
    } else {
        // The kept settings hold a previous choice, so a bad line switches the stamp off
        // explicitly.
        k.stampOn = false;
        return -200;
    }
    k.stampOn = true;
    k.stampValue3 = 0;
    return 0;
}

long ApplyToolDb() {
    NcMachineKeptSettings& k = GetNcMachineKeptSettings();
    // Cleared first, so a file that cannot be opened does not leave the previous database in use.
    k.toolDatabase.clear();
    CQxFile file;
    if (!file.OpenForRead(It(1))) {
        // Opening the file is only a test. Its failure is posted as a message of its own with code
        // -3, while the line itself fails with -200.
        ReportMachineFileMessage(-3, It(1), 290);
        return -200;
    }
    file.Close();
    k.toolDatabase = Cut(It(1), 259);
    return 0;
}

long ApplyStockLine(int code, int n) {
    NcMachineSettings& s = GetNcMachineSettings();
    double v[6] = {};
    if (code == 8451) {
        // The item count is exact: six numbers for the box, four for the bar, besides the keyword.
        // Nothing is stored before all of them have been read.
        if (n != 7 || !Numbers(1, 6, v)) return -200;
        std::copy(v, v + 3, s.stockSizes);
        std::copy(v + 3, v + 6, s.stockPlacement);
    } else {
        if (n != 5 || !Numbers(1, 4, v)) return -200;
        std::copy(v, v + 2, s.stockSizes);
        std::copy(v + 2, v + 4, s.stockPlacement);
    }
    s.stockShape = code;
    // The work item without id takes the shape; without one the default stock of the first list.
    tagWrkJigInterface record;
    // The record is filled from the existing work item or the default first, so that the shape
    // line below overwrites only the form, the sizes and the position.
    int slot = 0;
    if (const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0, &slot))
        CopyWorkJigItemToInterface(kKindWork, work, &record);
    else
        SetDefaultWorkInterface(&record);
    record.id = 0;
    if (code == 8451) {
        record.form = kShapeBox;
        // The sizes do not lie side by side in the record: the box uses parameters 0, 1 and 4, the
        // cylinder 1 and 5.
        record.param[0] = v[0];
        record.param[1] = v[1];
        record.param[4] = v[2];
        std::copy(v + 3, v + 6, record.pos);
    } else {
        record.form = kShapeCylinder;
        record.param[1] = v[0];
        record.param[5] = v[1];
        // The bar line gives two position values; the third keeps what the record was filled with.
        std::copy(v + 2, v + 4, record.pos);
    }
    SetWorkItem(slot, &record);
    return 0;
}

} // namespace

// Dispatches on the code of the command row, and the result steers ReadMachineDefinitionLines. 0
// ends the line, a negative code stops the read, and 1 sends the line on to
// ApplyCommandLineSetting and then to a command definition, which needs the addresses declared
// first. Values stored before a failure are not taken back here. The caller guarantees at least
// one item.
long ApplyMachineKeyword(int n, const wchar_t* lineText, int row) {
    NcMachineSettings& s = GetNcMachineSettings();
    NcMachineKeptSettings& k = GetNcMachineKeptSettings();
    NcAddressTable& address = GetNcAddressTable();
    const int32_t code = NcCommandTable[row].code;
    // The pointers lead into the reader's item strings and hold only until the items are changed
    // or the next line is split.
    std::vector<const wchar_t*> items(n);
    for (int i = 0; i < n; ++i)
        items[i] = It(i);
    auto atLeast = [n](int m) { return n >= m; };
    // Zeroed, so that optional numbers that are not read count as 0 in the cases below.
    double v[4] = {};
    int32_t iv = 0;

    switch (code) {
    case 1: // MACHINE
        if (!atLeast(2)) return -200;
        {
            CQxFilePath file;
            // The machine name is the file name of the machine file. The item on the line must be
            // there, but its text is not used.
            file.SetPath(GetNcMachineFileReader().path.c_str());
            s.machineName = Cut(file.GetFileName().c_str(), 127);
        }
        return 0;
    case 6000: // MACRO
        return atLeast(2) ? ApplyMacroLine(n) : -200;
    case 6001: // MACLIB
        return atLeast(2) ? ApplyMaclibLine(n) : -200;
    case 6004: // INIT_PROGRAM
        if (!atLeast(2)) return -200;
        s.initialProgram = Cut(It(1), 63);
        return 0;
    case 9805: // TOOLDB
        return atLeast(2) ? ApplyToolDb() : -200;
    case 3403: // INDEXHEAD_LIB
    {
        if (!atLeast(2)) return -200;
        std::wstring joined;
        for (int i = 1; i < n; ++i)
            joined += (i > 1 ? L" " : L"") + std::wstring(It(i));
        // Resolved against the machine file's folder as for MACLIB, but whether the library exists
        // is not checked here.
        s.indexHeadLibrary =
            CQxFilePath().GetFullPath(GetNcMachineFileReader().folder.c_str(), joined.c_str());
        return 0;
    }
    case 9806: // AUTOCREATE_ATCFILE
        if (!atLeast(2)) return -200;
        // Only a line of exactly three items changes the settings; other lengths from two up are
        // accepted without effect.
        if (n == 3) {
            if (Eq(1, L"FORMED_COMMENT")) {
                s.toolDefinitionMode = 0;
                s.toolDefinitionForm = Cut(It(2), 7);
            } else if (Eq(1, L"GETTNO")) {
                s.toolDefinitionMode = 1;
            } else {
                return -200;
            }
            s.autoToolDefinition = true;
        }
        return 0;
    case 96: // CHECKED_STAMP
        return ApplyCheckedStamp(n);

    case 2: // ADDRESS
        return ApplyAddressLine(n, items.data());
    case 4: // MODAL_GROUP
        return ApplyModalGroupLine(false, n, items.data());
    case 8: // MODAL_GROUP_M
        return ApplyModalGroupLine(true, n, items.data());
    case 6: // MODAL_GROUP_INTERPOLATION
    case 7: // MODAL_GROUP_CYCLEMOVE
        if (!atLeast(2)) return -200;
        // A group outside 0 to 30 is stored as 0 and is no error; only a value that does not fit
        // an integer fails the line.
        if (!ReadMachineInteger(It(1), iv)) return -200;
        (code == 6 ? address.interpolationGroup : address.cycleGroup) = (iv < 0 || iv > 30) ? 0 : iv;
        return 0;

    case 90: // COMMENTDEF
        if (n != 3) return -200;
        // Only the first character of each item counts. The brackets reach the kernel settings in
        // FinishMachineFile, which clears them again for controller ids 25 and 28.
        s.commentOpen = It(1)[0];
        s.commentClose = It(2)[0];
        return 0;
    case 91: // COMMENTMARK
        if (n != 2) return -200;
        s.commentMark = It(1)[0];
        // ResetMachineDefaults built the class table before this line was read, so it is built
        // again once the new mark is stored.
        BuildCharClassTable();
        return 0;
    case 92: // CONTINUED_BLOCK
        if (!atLeast(2)) return -200;
        SetContinuedBlock(It(1)[0]);
        return 0;
    case 170: // OPTIONAL_SKIP
        if (!atLeast(2)) return -200;
        // Goes into the kept settings, so a later file without this line still uses the character.
        k.optionalSkipCharacter = It(1)[0];
        return 0;
    case 9005: // IGNORE_CHARACTER
        if (n != 2) return -200;
        s.ignoredCharacter = It(1)[0];
        return 0;
    case 9800: // DNCWORD
    case 9801: // DNCWORD_REGEX
        return atLeast(2) ? ApplyDncWordLine(lineText, code == 9801) : -200;
    case 9802: // APPLY_DNCWORD
        if (!atLeast(2)) return -200;
        // Words other than MACLIB are passed over without an error.
        for (int i = 1; i < n; ++i)
            if (EqNoCase(It(i), L"MACLIB")) GetDncWordTable().applyToMaclib = true;
        return 0;
    case 9006: // USABLE_CODE
    {
        if (!atLeast(3) || !(Eq(1, L"G") || Eq(1, L"M"))) return -200;
        std::vector<UsableCodeRange>& list = Eq(1, L"G") ? s.usableG : s.usableM;
        for (int i = 2; i < n; ++i) {
            UsableCodeRange r;
            if (!ParseUsableCode(It(i), r)) return -200;
            // Each range goes to the front, so G 0-3 17 leaves 17 before 0-3. Several lines add to
            // one list, and a list that stays empty puts no restriction on its letter, as
            // InstallUsableCodes skips it.
            list.insert(list.begin(), r);
        }
        return 0;
    }
    case 9007: // IGNORE_SCYCLE
    case 9009: // IGNORE_HHCYCLEDEF
    {
        std::vector<int32_t>& set = code == 9007 ? s.ignoredCycles : s.ignoredCycleDefinitions;
        for (int i = 1; i < n; ++i) {
            if (!ReadMachineInteger(It(i), iv)) return -200;
            // Duplicates are dropped, and so are numbers beyond the maximum, without an error.
            if (std::find(set.begin(), set.end(), iv) == set.end() && set.size() < kIgnoredCyclesMax)
                set.push_back(iv);
        }
        return 0;
    }
    case 9008: // IGNORE_HHCYCLE
        for (int i = 1; i < n; ++i)
            if (std::find(s.ignoredCycleNames.begin(), s.ignoredCycleNames.end(), It(i)) ==
                s.ignoredCycleNames.end())
                s.ignoredCycleNames.push_back(It(i));
        return 0;
    case 6081: // CALLNESTLIMIT
        return atLeast(2) ? ApplyCallNestLimit(n) : -200;
    case 6082: // CALLMODALBYREF
        if (!atLeast(2) || !ReadMachineNumber(It(1), v[0])) return -200;
        // The given flag is needed because FinishMachineFile applies the value after the dialect
        // set-up, and only if the file wrote one.
        s.modalCallByRefGiven = true;
        s.modalCallByRef = v[0] != 0.0;
        return 0;
    case 6003: // MACARG
        return n == 3 ? ApplyMacarg() : -200;
    case 6066: // NC_PARAM
        return ApplySpecialKey(n, lineText);

    case 3: // DIMENSION
        // A zero increment would read every word written without a point as 0.
        if (!atLeast(3) || !Numbers(1, std::min(n - 1, 3), v) || v[0] == 0.0) return -200;
        // The sign of the increment is dropped.
        s.leastIncrement = v[0] < 0 ? -v[0] : v[0];
        s.dimension2 = v[1];
        // The third value is stored doubled, so 0.5 becomes 1.0. If it is missing or negative, the
        // earlier setting stays.
        if (n >= 4 && v[2] >= 0.0) s.dimension3 = 2.0 * v[2];
        return 0;
    case 5: // LATHE
        if (n != 2) return -200;
        // 1 stands for diameter input, 2 for radius. A word of neither list leaves the setting as
        // it was. FinishMachineFile turns on diameter programming for 1 only.
        for (const wchar_t* w : {L"yes", L"YES", L"y", L"Y", L"dia", L"DIA", L"d", L"D"})
            if (Eq(1, w)) s.lathe = 1;
        for (const wchar_t* w : {L"radius", L"RADIUS", L"r", L"R"})
            if (Eq(1, w)) s.lathe = 2;
        // ResetMachineDefaults selected the XY plane, so a lathe has to switch to ZX here.
        if (s.lathe != 0) RunRowHandlerWithoutWord(L"SELECT_ZXPLANE");
        return 0;
    case 16: // MCHPLANE, ZXPLANE4
        if (!atLeast(2) || PlaneCode(1) == 0) return -200;
        s.machinePlane = PlaneCode(1);
        // Without this flag FinishMachineFile replaces the plane by its default, 17 for a lathe
        // and 10 otherwise.
        s.machinePlaneGiven = true;
        return 0;
    case 17: // WORKTABLE, ZYPLANE
    {
        if (!atLeast(2)) return -200;
        const int plane = PlaneCode(1);
        // Only XY, ZX and YZ are allowed; the reversed planes have no table posture in
        // TablePlanePosture.
        if (plane != 10 && plane != 11 && plane != 13) return -200;
        int sign = 1;
        if (n >= 3) {
            if (Eq(2, L"MINUS") || Eq(2, L"-"))
                sign = -1;
            else if (!(Eq(2, L"PLUS") || Eq(2, L"+")))
                return -200;
        }
        // The sign carries the direction: ZXPLANE MINUS is stored as -11. The tilt is judged from
        // the unsigned plane, so a reversed XY table (-10) does not count as tilted.
        s.workTablePlane = sign * plane;
        s.tiltedTable = plane != 10;
        return 0;
    }
    case 10: // MACHINE_REFERENCE_POINT, XYPLANE
        if (n != 4 || !Numbers(1, 3, v)) return -200;
        k.referencePoint = {v[0], v[1], v[2]};
        return 0;
    case 430: // ORIGIN
        if (n != 4 || !Reals(1, 3, v)) return -200;
        s.origin = {v[0], v[1], v[2]};
        return 0;
    case 11: // A_AXIS_ORIGIN, ZXPLANE
    case 12: // B_AXIS_ORIGIN, XZPLANE
    case 13: // C_AXIS_ORIGIN, YZPLANE
        // Codes 11, 12 and 13 become axis index 0, 1 and 2 for A, B and C.
        return n == 3 ? ApplyAxisOrigin(code - 11) : -200;
    case 31: // A_TABLE_ROTCENTER
    case 32:
    case 33:
        if (!atLeast(4) || !Numbers(1, 3, v)) return -200;
        s.tableCentre[code - 31] = {v[0], v[1], v[2]};
        // The centres take effect in FinishMachineFile, which replaces all three rotary centres.
        // They therefore win over axis-origin lines wherever those stand in the file.
        s.tableCentreGiven = true;
        return 0;
    case 80: // SPNHEAD
        return atLeast(2) ? ApplySpindleHead(n) : -200;
    case 3404: // CTRL_POINT
        if (n != 2) return -200;
        // Any other word keeps the current control point and is no error.
        if (Eq(1, L"END_OF_TOOL"))
            s.controlPoint = 0;
        else if (Eq(1, L"MACHINE_ZEROPT"))
            s.controlPoint = 1;
        return 0;
    case 3411: // CTRL_POINT_DIFF
    {
        if (!atLeast(4) || !Reals(1, 3, v)) return -200;
        int32_t channel = 0;
        // The channel is optional and defaults to 0. It is an index into the kept table, hence the
        // range check before the store.
        if (n >= 5 && !ReadMachineInteger(It(4), channel)) return -200;
        if (channel < 0 || channel >= kCtrlPointChannels) return -200;
        k.ctrlPointDiff[channel] = {v[0], v[1], v[2]};
        return 0;
    }
    case 3412: // CR_RETRACT
        if (n != 4 || !Reals(1, 3, v)) return -200;
        s.retractVector = {v[0], v[1], v[2]};
        return 0;
    case 3413: // CR_DIRECTION
        if (n != 2 || !ReadMachineInteger(It(1), iv)) return -200;
        s.retractDirection = iv;
        return 0;
    case 5102: // SET_HOMEPOSITION
    {
        if (n != 5 || !ReadMachineInteger(It(1), iv) || !Reals(2, 4, v)) return -200;
        // The first loop looks for an entry with the same number, so a repeated number overwrites
        // it. Only then does the second loop take the first free entry, marked by a negative
        // number. With no entry left the position is dropped and the line still succeeds.
        HomePosition* slot = nullptr;
        for (HomePosition& h : s.homePositions)
            if (slot == nullptr && h.number == iv) slot = &h;
        for (HomePosition& h : s.homePositions)
            if (slot == nullptr && h.number < 0) slot = &h;
        if (slot != nullptr) *slot = {iv, {v[0], v[1], v[2]}};
        return 0;
    }
    case 5103: // TOOL_CHANGE_POSITION
        // The number is the table index itself, so it must be in range before the store.
        if (n != 5 || !ReadMachineInteger(It(1), iv) || !Reals(2, 4, v) || iv < 0 ||
            iv >= kToolChangePositions)
            return -200;
        s.toolChangePosition[iv] = {v[0], v[1], v[2]};
        s.toolChangePositionGiven[iv] = true;
        return 0;
    case 5098: // MC_REF_POINT_W
    case 5099: // MC_REF_POINT_U
    case 5100: // MC_REF_POINT_V
        if (!atLeast(5)) return -200;
        return Numbers(1, 4,
                       code == 5098   ? s.refPointW
                       : code == 5099 ? s.refPointU
                                      : s.refPointV)
                   ? 0
                   : -200;
    case 350: // AXIS_COLSNREGEON
        return atLeast(7) && Numbers(1, 6, s.collisionRegion) ? 0 : -200;
    case 353: // CHANGE_TOOL_POS
        if (!atLeast(7) || !Numbers(1, 6, s.toolChangeArea)) return -200;
        // The corners are kept as written. FinishMachineFile turns them for a table off the XY
        // plane, sorts them and widens them by 0.0001: 10 and 0 on one axis become -0.0001 and
        // 10.0001.
        s.toolChangeAreaGiven = true;
        return 0;
    case 8451: // BOXMATERIAL
    case 8706: // BARMATERIAL
        return ApplyStockLine(code, n);

    case 50: // RAPIDRATE
        return atLeast(2) ? ApplyRapidRate(n) : -200;
    case 361: // RAPIDRATE_ADD
        return atLeast(2) ? ApplyRapidRateAdd(n) : -200;
    case 51: // ROTATERATE
        if (!atLeast(2)) return -200;
        // A missing rate repeats the one before it (item 1 is always there).
        for (int i = 0; i < 3; ++i) {
            // Runs from the first axis to the third, because a missing rate copies the entry just
            // set: 3600 1800 gives 3600, 1800, 1800.
            if (i + 1 < n) {
                if (!ReadMachineNumber(It(i + 1), s.rotateRate[i])) return -200;
            } else if (i > 0) {
                s.rotateRate[i] = s.rotateRate[i - 1];
            }
        }
        return 0;
    case 5002: // RAPID_MOVE_BY_F
        if (!atLeast(2) || !ReadMachineReal(It(1), v[0])) return -200;
        s.rapidFeedByF = std::max(0.0, v[0]);
        return 0;
    case 364: // FEEDRATE_TC
        if (!atLeast(2) || !ReadMachineNumber(It(1), v[0])) return -200;
        // Stored divided by 60, so 600 becomes 10; a negative feed becomes 0.
        s.toolChangeFeed = std::max(0.0, v[0] / 60.0);
        return 0;
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
        if (!atLeast(2) || !ReadMachineNumber(It(1), v[0])) return -200;
        // The last digit of the code is the index, 40 to 49 giving 0 to 9. A feed that is not
        // positive becomes 1.
        s.fDigitFeed[code - 40] = v[0] > 0.0 ? v[0] : 1.0;
        return 0;
    case 55:
    case 58:
    case 59:
    case 63:
    case 64: {
        if (!atLeast(2) || !ReadMachineNumber(It(1), v[0])) return -200;
        // The five keywords share one rule, a single time with negative values raised to 0, so the
        // code only picks the target.
        double& t = code == 55   ? s.toolChangeTime
                    : code == 58 ? s.indexHeadChangeTime
                    : code == 59 ? s.indexHeadRotateTime
                    : code == 63 ? s.m00Time
                                 : s.m01Time;
        t = std::max(0.0, v[0]);
        return 0;
    }
    case 52: // SPINDLE_TIME
    case 53: // COOLANT_TIME
    {
        if (!atLeast(3) || !Numbers(1, 2, v)) return -200;
        // The second time of each pair is the one FinishMachineFile hands to the run control, for
        // the spindle stop and for coolant off.
        double* t = code == 52 ? s.spindleTimes : s.coolantTimes;
        t[0] = std::max(0.0, v[0]);
        t[1] = std::max(0.0, v[1]);
        return 0;
    }
    case 70: // MATERIAL
        if (!atLeast(3)) return -200;
        if (s.materialNames.size() >= kMaterialMax) return -1001;
        // The coefficient is checked before either list grows, since name and coefficient belong
        // together by their index.
        if (!ReadMachineNumber(It(2), v[0]) || v[0] <= 0.0) return -200;
        s.materialNames.push_back(Cut(It(1), 255));
        s.materialCoefficients.push_back(v[0]);
        return 0;
    case 72: // MATCOEF
        if (!atLeast(2) || !ReadMachineNumber(It(1), v[0]) || v[0] <= 0.0) return -200;
        k.materialCoefficient = v[0];
        return 0;
    case 60:
    case 61:
    case 62: // FEEDRATE_MAX, FEEDRATE_MIN, FEEDRATE_PITCH
        // Accepted so that the file reads on, but no value is taken from these lines.
        return 0;

    case 5095: // MC_CYCLE73_RETURN_VAL
        return atLeast(2) && ReadMachineNumber(It(1), s.cycle73Return) ? 0 : -200;
    case 5107: // MC_CYCLE83_RETURN_VAL
        if (!atLeast(2) || !ReadMachineNumber(It(1), s.cycle83Return)) return -200;
        // Without this line FinishMachineFile copies the cycle 73 return value.
        s.cycle83Given = true;
        return 0;
    case 5106: // L_DRILLCYCLE_DWELL
        return atLeast(2) && ReadMachineNumber(It(1), s.latheDrillDwell) ? 0 : -200;
    case 5610: // TOSNUC_COMPATIBILITY
        return 0;
    case 356: // TOOLEYE_FUNC
        if (!atLeast(2)) return -200;
        // Any word but ON, in either case, turns the function off.
        s.toolEye = EqNoCase(It(1), L"ON");
        return 0;
    case 1410: // COMP_NO_OVERCUT
        if (!atLeast(2)) return -200;
        // The reverse of TOOLEYE_FUNC: any word but OFF or off turns the check on.
        s.noOvercutCheck = !(Eq(1, L"OFF") || Eq(1, L"off"));
        return 0;
    case 1405: // CUTTER_OFFSET_COUNT
        if (!atLeast(2) || !ReadMachineInteger(It(1), iv)) return -200;
        // The wear entries follow the count's geometry entries: no count below 1 places them.
        if (iv >= 1000 || iv < 1) {
            // A count outside 1 to 999 falls back to 200 and still fails the line.
            s.cutterOffsetCount = 200;
            return -200;
        }
        s.cutterOffsetCount = iv;
        return 0;
    case 1310: // OFFSETVALUESEX
        s.extendedOffsets = true;
        return 0;
    case 98: // STOP_NCALARM3006
        if (n != 2) return -200;
        s.stopOnAlarm3006 = IsYesWord(1);
        return 0;
    case 9901: // SMSG_COM_NOMOVE
    case 9902: // SMSG_COM_ZEROMOVE
        if (n != 2) return -200;
        (code == 9901 ? s.messageNoMove : s.messageZeroMove) = IsYesWord(1);
        return 0;
    case 9900: // DRILLMESSAGE
        return n == 2 ? 0 : -200;
    case 6200: // SETSTATUS_LINE
        if (!atLeast(2) || !ReadMachineInteger(It(1), iv)) return -200;
        // Two to four decimals: 3 gives "%+.3lf" and "%.3lf", while 0 or an item without a number
        // gives two. FinishMachineFile passes the formats to the status panel.
        iv = std::clamp(iv, 2, 4);
        s.statusFormatSigned = L"%+." + std::to_wstring(iv) + L"lf";
        s.statusFormat = L"%." + std::to_wstring(iv) + L"lf";
        return 0;
    case 6201: // SETSTATUS_ROT
        if (!atLeast(2) || !ReadMachineInteger(It(1), iv)) return -200;
        s.statusFormatRotary = L"%." + std::to_wstring(std::clamp(iv, 2, 4)) + L"lf";
        return 0;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
        // Recognized here so that they do not fall through to the default and be taken for command
        // definitions.
        return 0; // SHOWDIMENSION, USRVIEW_A-D, VP1-4, SHOWVIEW

    case 400: // FORMULA_INIT
        return ApplyFormulaInit(n);
    case 410: // FORMULA_HEADER
        // Header and footer lines follow the same rules and differ only in the table they fill.
        return atLeast(2) ? ApplyFormulaLine(s.formulaHeader) : -200;
    case 420: // FORMULA_FOOTER
        return atLeast(2) ? ApplyFormulaLine(s.formulaFooter) : -200;

    case 18: // MULTIAXIS, YXPLANE
        return ApplyMultiAxisLine(n);
    case 19: // TOOLANGLE, ISOMETRICX
        return ApplyToolAngleLine(n);

    default:
        // Not a setting keyword: the caller goes on to treat the line as a command.
        return 1;
    }
}
