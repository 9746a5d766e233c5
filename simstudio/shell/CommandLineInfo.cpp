/*
 * Turns the argument list into numbered text, path, number and flag slots, then copies them into
 * the kernel's parameter pack. ParseCommandLine walks the arguments; m_nPending carries the number
 * of the last option from one argument to the next and so decides whether the next one is its
 * value. kOptions says which slots an option fills. Mistakes are collected while parsing goes on,
 * and HeadlessProblem reports them afterwards. Paths are made absolute once the walk is over, and
 * FillKernelParamFields comes last, since it also settles a bracket option that got a single plain
 * argument.
 */
#include "simstudio/shell/CommandLineInfo.h"

#include "common/QxFilePath.h"
#include "nckernel/GuiPackParams.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "platform/Utf16.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <strings.h>

namespace {

// What follows the option. Text, Path, Int and Num take one argument; Bracket takes arguments
// until one ends in ')'; Drop throws away the bare arguments up to the next option; None takes
// nothing and sets its flags at once.
enum class Value { None, Text, Path, Int, Num, Drop, Bracket };

// One row per spelling. Rows may share slots: tol and fm_in_tp both write path 3 and flag 24, prjf
// and fm_in both write path 5 and flag 26. Slots have to stay below the counts in CCLInfo, as they
// index its arrays directly.
struct Option {
    const char* name;
    int number; // the pending number it leaves; -1 for none
    Value value;
    int slot;     // text, path, int or number slot; -1 for none
    int flags[2]; // flag slots set (by the option, or by its value); -1 for none
};

// The two bracket numbers have to be adjacent: number - kToolBracket is the index into
// m_nBracketCount, 53 giving 0 and 54 giving 1.
constexpr int kToolBracket = 53;
constexpr int kProjectBracket = 54;
constexpr int kTolvar = 73;
constexpr int kHidesplash = -2;

// clang-format off
constexpr Option kOptions[] = {
    {"solidvorl_%_", 0, Value::None, -1, {0, -1}},
    {"tirsovorl_%_", 1, Value::None, -1, {1, -1}},
    {"toolvorl_%_", 2, Value::None, -1, {2, -1}},
    {"turnvorl_%_", 3, Value::None, -1, {3, -1}},
    {"brepvorl_%_", 4, Value::None, -1, {4, -1}},
    {"kiv_%_", 5, Value::None, -1, {5, -1}},
    {"3axis_%_", 6, Value::None, -1, {75, -1}},
    {"vorn_%_", 6, Value::None, -1, {75, -1}},
    {"version", 7, Value::Text, 0, {6, -1}},
    {"batchmode", 9, Value::None, -1, {7, -1}},
    {"batch", 10, Value::Path, 0, {7, 8}},
    {"appname", 11, Value::Text, 1, {9, -1}},
    {"memsize", 12, Value::Int, 0, {-1, -1}},
    {"prec", 13, Value::Num, 0, {-1, -1}},
    {"background", 15, Value::None, -1, {10, -1}},
    {"winpos", 16, Value::Text, 2, {11, -1}},
    {"tmp", 17, Value::Path, 1, {12, -1}},
    {"conv", 18, Value::Text, 3, {13, -1}},
    {"nolengthcomp", 19, Value::None, -1, {14, -1}},
    {"trace", 20, Value::None, -1, {15, -1}},
    {"extent5", 21, Value::Num, 1, {-1, -1}},
    {"show", 22, Value::None, -1, {16, -1}},
    {"inversestl", 23, Value::None, -1, {17, -1}},
    {"noijkstl", 24, Value::None, -1, {18, -1}},
    {"ieeestl", 25, Value::None, -1, {19, -1}},
    {"asciistl", 26, Value::None, -1, {20, -1}},
    {"binarystl", 27, Value::None, -1, {21, -1}},
    {"nowarning", 28, Value::None, -1, {22, -1}},
    {"igesmesh", 29, Value::Int, 1, {-1, -1}},
    {"mch", 30, Value::Path, 2, {23, -1}},
    {"tol", 31, Value::Path, 3, {24, -1}},
    {"ncf", 32, Value::Path, 4, {25, -1}},
    {"prjf", 33, Value::Path, 5, {26, -1}},
    {"convstl", 34, Value::Path, 6, {27, -1}},
    {"rvl", 35, Value::Drop, -1, {-1, -1}},
    {"tolpos", 36, Value::Drop, -1, {-1, -1}},
    {"ctime", 37, Value::None, -1, {29, -1}},
    {"crlf", 38, Value::None, -1, {30, -1}},
    {"fineshade", 39, Value::None, -1, {31, -1}},
    {"debug3", 40, Value::None, -1, {32, -1}},
    {"debug5", 41, Value::None, -1, {33, -1}},
    {"opt", 42, Value::Text, 5, {34, -1}},
    {"cde", 43, Value::None, -1, {35, -1}},
    {"noglfront", 44, Value::None, -1, {36, -1}},
    {"glinverse", 45, Value::None, -1, {37, -1}},
    {"arc90tol", 46, Value::Num, 2, {-1, -1}},
    {"cvalf", 47, Value::Path, 7, {38, -1}},
    {"vrlmsf", 48, Value::Path, 9, {39, -1}},
    {"eukf", 49, Value::Path, 10, {40, -1}},
    {"sorbane", 50, Value::None, -1, {41, -1}},
    {"kosterbrand", 51, Value::None, -1, {42, -1}},
    {"fastcutarc", 52, Value::None, -1, {43, -1}},
    {"fm_in_tp", kToolBracket, Value::Bracket, 3, {44, 24}},
    {"fm_in", kProjectBracket, Value::Bracket, 5, {45, 26}},
    {"slowvmcc", 55, Value::None, -1, {46, -1}},
    {"colmargin", 56, Value::Num, 3, {-1, -1}},
    {"dbgvmfps", 57, Value::None, -1, {47, -1}},
    {"outvmcol", 58, Value::None, -1, {48, -1}},
    {"refinestl", 59, Value::None, -1, {49, -1}},
    {"oldbkcolor", 60, Value::None, -1, {50, -1}},
    {"singleth_bassshade", 62, Value::None, -1, {76, -1}},
    {"singleth_subt", 61, Value::None, -1, {51, -1}},
    {"stloutx10", 64, Value::None, -1, {54, -1}},
    {"debugb", 65, Value::None, -1, {55, -1}},
    {"kivtcstl", 66, Value::None, -1, {56, -1}},
    {"dbgbassview_mv", 67, Value::None, -1, {57, -1}},
    {"wxwcompn", 68, Value::None, -1, {58, -1}},
    {"turndiv_fine", 69, Value::None, -1, {59, -1}},
    {"rapidrot", 70, Value::None, -1, {60, -1}},
    {"vmcolex", 71, Value::None, -1, {61, -1}},
    {"dbgcolview", 72, Value::None, -1, {62, -1}},
    {"tolvar", kTolvar, Value::Text, 6, {-1, -1}},
    {"attstd", 74, Value::None, -1, {63, -1}},
    {"coltolkiv", 75, Value::None, -1, {64, -1}},
    {"dbgbiteform", 76, Value::None, -1, {65, -1}},
    {"qxen", -1, Value::None, -1, {66, -1}},
    {"qxzh", -1, Value::None, -1, {67, -1}},
    {"baseholder45", -1, Value::None, -1, {68, -1}},
    {"grdump", -1, Value::None, -1, {69, -1}},
    {"latheex", -1, Value::None, -1, {70, -1}},
    {"autoexe", -1, Value::None, -1, {71, -1}},
    {"autoexeendstop", -1, Value::None, -1, {71, 77}},
    {"testf", 77, Value::Path, 11, {72, -1}},
    {"testlogdir", 78, Value::Path, 12, {73, -1}},
    {"testlogroot", 79, Value::Path, 13, {74, -1}},
    {"hidesplash", kHidesplash, Value::None, -1, {-1, -1}},
    {"testcontroller", 80, Value::Text, 7, {-1, -1}},
};
// clang-format on

const Option* FindOption(const char* name) {
    for (const Option& option : kOptions)
        if (strcasecmp(option.name, name) == 0) return &option;
    return nullptr;
}

// Returns the first row with the number. 6 stands in two rows, which makes no difference because
// both set flag 75 and take no value. Negative numbers give null, so the rows marked -1 cannot be
// mistaken for a pending option.
const Option* OptionOfNumber(int number) {
    if (number < 0) return nullptr;
    for (const Option& option : kOptions)
        if (option.number == number) return &option;
    return nullptr;
}

bool TakesValue(const Option* option) {
    return option && option->value != Value::None && option->value != Value::Drop;
}

constexpr int kFlagDefaultsOn[] = {18, 56, 57, 63};
constexpr std::size_t kBareReadLimit = 4096;

// Leading decimal integer as atol reads it; false when there is none, it overflows 32 bits, or
// anything but blanks follows.
bool ReadInteger(const std::wstring& text, std::int32_t& value, bool& clean) {
    const std::string bytes = platform::Utf8FromWide(text);
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(bytes.c_str(), &end, 10);
    const bool any = end != bytes.c_str();
    const bool inRange = errno != ERANGE && parsed >= INT32_MIN && parsed <= INT32_MAX;
    // "12abc" gives 12, returns true and leaves clean false; "3000000000" fits a long long but not
    // 32 bits, so it gives 0 and false.
    value = any && inRange ? static_cast<std::int32_t>(parsed) : 0;
    clean = any && inRange && *end == '\0';
    return any && inRange;
}

// Works as ReadInteger does, for a double: "1.5mm" gives 1.5 with clean false. A result out of
// range, such as 1e999, becomes 0 and returns false.
bool ReadNumber(const std::wstring& text, double& value, bool& clean) {
    const std::string bytes = platform::Utf8FromWide(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(bytes.c_str(), &end);
    const bool any = end != bytes.c_str() && errno != ERANGE;
    if (!any) value = 0;
    clean = any && *end == '\0';
    return any;
}

void CopyWide(char16_t* out, std::size_t capacity, const std::wstring& text) {
    platform::PutUtf16(out, capacity, text);
}

} // namespace

namespace {
// The major version after "PROJECT_VERSION " (major and minor joined by a point); 2 when it cannot
// be read.
std::int32_t ProjectHeaderVersion(const std::string& line) {
    static constexpr std::string_view kKey = "PROJECT_VERSION ";
    const std::size_t key = line.find(kKey);
    if (key == std::string::npos) return 2;
    const std::size_t start = key + kKey.size();
    // Without a further space, find gives npos and the text runs to the end of the line.
    // "PROJECT_VERSION 12.3 x" yields "12.3", and strtol below stops at the point, giving 12.
    const std::string text = line.substr(start, line.find(' ', start) - start);
    const std::size_t dot = text.find('.');
    // Both sides of the point have to be there: "12", ".3" and "12." all give 2.
    if (dot == 0 || dot == std::string::npos || dot + 1 >= text.size()) return 2;
    char* end = nullptr;
    errno = 0;
    const long major = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || major < INT32_MIN || major > INT32_MAX) return 2;
    return static_cast<std::int32_t>(major);
}
} // namespace

bool CheckProjectFileHeader(const std::wstring& path, std::int32_t* format) {
    // Only a regular file is opened, and only its first line, read within a bound, is looked at:
    // the path may name a device or a huge file.
    std::error_code error;
    const std::filesystem::path file(platform::NativePath(path));
    // The overload with an error code returns false instead of throwing for a missing path. On
    // this and the other false returns *format is left untouched.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string head(kBareReadLimit, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the limit sets failbit and eofbit on the read, which is normal here;
    // only badbit means that reading failed. gcount has already cut head to what arrived.
    if (in.bad()) return false;
    const std::string line = head.substr(0, head.find_first_of("\r\n"));
    static const char* const kOldHeaders[] = {"# /_/_/_/ P r o j e c t - f i l e ",
                                              "# /_/_/_/_/_/_/_/ P r o j e c t - f i l e ",
                                              "# /_/_/_/ New P r o j e c t - f i l e "};
    static const char* const kVersionHeaders[] = {"# /_/_/_/ MILVOX_PROJECT_FILE ", "PROJECT_VERSION "};
    std::int32_t found = -1;
    for (const char* header : kOldHeaders)
        if (line.compare(0, std::strlen(header), header) == 0) found = 1;
    for (const char* header : kVersionHeaders)
        if (line.compare(0, std::strlen(header), header) == 0) found = ProjectHeaderVersion(line);
    if (format) *format = found;
    return true;
}

CCLInfo::CCLInfo(std::wstring startFolder) : m_strStartFolder(std::move(startFolder)) {
    for (int slot : kFlagDefaultsOn)
        m_bFlag[slot] = 1;
}

void CCLInfo::NoteProblem(const std::wstring& what) {
    m_problems.push_back(what);
}

// Closes the option before, then starts this one. A pending option that still wants its value is
// noted as a problem, except a bracket option that has taken at least one argument; whether that
// one is complete is judged later.
void CCLInfo::ParseParamFlag(const std::string& optionText) {
    const Option* waiting = OptionOfNumber(m_nPending);
    const bool bracketOpen =
        waiting && waiting->value == Value::Bracket && m_nBracketCount[waiting->number - kToolBracket] > 0;
    if (TakesValue(waiting) && !bracketOpen)
        NoteProblem(L"missing value of /" + platform::WideFromUtf8(waiting->name));
    m_nPending = -1;
    if (strcasecmp(optionText.c_str(), "headless") == 0) {
        m_bHeadless = true;
        return;
    }
    const Option* option = FindOption(optionText.c_str());
    if (!option) {
        NoteProblem(L"unknown option /" + platform::WideFromUtf8(optionText));
        return;
    }
    if (option->number == kHidesplash) {
        m_bShowSplash = false;
        return;
    }
    if (option->number >= 0) m_nPending = option->number;
    // Options without a value set their flags now. Those that take one wait until it arrives, so
    // /mch at the end of the line leaves flag 23 at 0.
    if (option->value == Value::None)
        for (int flag : option->flags)
            if (flag >= 0) m_bFlag[flag] = 1;
    if (option->value == Value::Bracket) m_nBracketCount[option->number - kToolBracket] = 0;
}

// Offers the argument to the pending option, or treats it as a bare argument when none wants a
// value. A valueless option leaves its number pending too, which is why TakesValue is asked and
// not just whether an option was found.
void CCLInfo::ParseParamNotFlag(const std::wstring& argument) {
    const Option* option = OptionOfNumber(m_nPending);
    if (!option || !TakesValue(option)) {
        if (option && option->value == Value::Drop) return; // stays pending: drops up to the next option
        TakeBareArgument(argument);
        return;
    }
    bool clean = true;
    switch (option->value) {
    case Value::Text:
    case Value::Path: {
        const std::size_t limit = option->value == Value::Text ? kTextMax : kPathMax;
        // The kernel's slots hold UTF-16 units: a character beyond U+FFFF takes two.
        if (platform::Utf16Length(argument) > limit) NoteProblem(L"value too long: " + argument.substr(0, 40));
        std::wstring& slot = option->value == Value::Text ? m_szText[option->slot] : m_szPath[option->slot];
        // Assigned, not appended: when an option is repeated, the last value stays.
        slot = argument.substr(0, limit);
        break;
    }
    case Value::Int:
        ReadInteger(argument, m_lValue[option->slot], clean);
        break;
    case Value::Num:
        ReadNumber(argument, m_dValue[option->slot], clean);
        break;
    case Value::Bracket:
        TakeBracketArgument(option->number - kToolBracket, argument);
        return;
    case Value::None:
    case Value::Drop:
        break;
    }
    if (!clean) NoteProblem(L"not a number: " + argument.substr(0, 40));
    for (int flag : option->flags)
        if (flag >= 0) m_bFlag[flag] = 1;
    m_nPending = -1;
}

// Joins the pieces with single spaces: "(a.bar" and "b.bar)" become "(a.bar b.bar)", and the
// second one completes the option. The end test looks at the argument, not the slot, so it works
// even when the slot was cut. Removing the brackets is left to ParseLast, through
// m_nCompletedBracket.
void CCLInfo::TakeBracketArgument(int form, const std::wstring& argument) {
    const Option& option = *OptionOfNumber(kToolBracket + form);
    std::wstring& slot = m_szPath[option.slot];
    ++m_nBracketCount[form];
    slot = slot.empty() ? argument : slot + L" " + argument;
    if (platform::Utf16Length(slot) > kPathMax) {
        NoteProblem(L"value too long: " + slot.substr(0, 40));
        slot.resize(kPathMax);
    }
    if (argument.empty() || argument.back() != L')') return;
    m_bFlag[option.flags[0]] = 1;
    m_bFlag[option.flags[1]] = 1;
    m_nCompletedBracket = option.number;
    m_nPending = -1;
    if (option.number == kToolBracket) m_bShowSplash = false;
}

// A bare argument counts only if it names a readable file with a known project header; anything
// else is passed over without a note. CheckProjectFileHeader returns true with format -1 for other
// files, so both have to be tested.
void CCLInfo::TakeBareArgument(const std::wstring& argument) {
    m_nPending = -1;
    std::int32_t format = -1;
    if (!CheckProjectFileHeader(argument, &format) || format == -1) return;
    // Cut, the path would name another project.
    if (platform::Utf16Length(argument) > kPathMax) {
        NoteProblem(L"path too long: " + argument.substr(0, 40));
        return;
    }
    m_szPath[5] = argument;
    m_bFlag[26] = 1;
}

// Called after each argument, so it acts right after the one that completed a bracket. It removes
// every '(' and ')' in the slot, then clears the mark so that a later value in the same slot is
// left alone.
void CCLInfo::ParseLast(bool) {
    if (m_nCompletedBracket < 0) return;
    const Option& option = *OptionOfNumber(m_nCompletedBracket);
    if (m_bFlag[option.flags[0]] == 1) {
        std::wstring& slot = m_szPath[option.slot];
        std::erase_if(slot, [](wchar_t c) { return c == L'(' || c == L')'; });
    }
    m_nCompletedBracket = -1;
}

void CCLInfo::MakePathsAbsolute() {
    for (std::wstring& path : m_szPath) {
        // An empty slot means that no path was given and has to stay empty.
        if (path.empty()) continue;
        CQxFilePath full;
        std::wstring absolute = full.GetFullPath(m_strStartFolder.c_str(), path.c_str());
        if (platform::Utf16Length(absolute) > kPathMax)
            NoteProblem(L"path too long: " + absolute.substr(0, 40));
        if (!absolute.empty()) path = absolute.substr(0, kPathMax);
    }
}

void CCLInfo::FillKernelParamFields(tagGUIPackParams& pack) {
    std::memset(&pack, 0, sizeof pack);
    for (int form = 0; form < 2; ++form) {
        const Option& option = *OptionOfNumber(kToolBracket + form);
        // A single argument without a closing bracket is taken as a plain path: /fm_in a.prj
        // leaves the count at 1 and flag 45 at 0, so 45 and 26 are set here. With two or more and
        // no ')', the flags stay 0. The rule needs the final count, so it has to wait until the
        // whole command line is read.
        if (m_nBracketCount[form] == 1 && !m_bFlag[option.flags[0]]) {
            m_bFlag[option.flags[0]] = 1;
            m_bFlag[option.flags[1]] = 1;
        }
    }
    // The last four entries give the lengths of the arrays filled below: 4 numbers, 8 texts, 14
    // paths and 78 flags.
    const std::int32_t header[6] = {2, 0, 4, kTextCount, kPathCount, kFlagCount};
    std::memcpy(pack.lValue, header, sizeof header);
    PackIntSlot(pack, 0) = m_lValue[0];
    PackIntSlot(pack, 1) = m_lValue[1];
    for (int i = 0; i < 4; ++i)
        pack.dValue[i] = m_dValue[i];
    for (int i = 0; i < kTextCount; ++i)
        CopyWide(pack.szText[i], 256, m_szText[i]);
    for (int i = 0; i < kPathCount; ++i)
        CopyWide(pack.szPath[i], 260, m_szPath[i]);
    for (int i = 0; i < kFlagCount; ++i)
        pack.bFlag[i] = m_bFlag[i];
}

void CCLInfo::ParseCommandLine(const std::vector<std::wstring>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool marked = argument.size() > 1 && (argument[0] == L'/' || argument[0] == L'-');
        const std::string name = marked ? platform::Utf8FromWide(argument.substr(1)) : std::string();
        // A known name counts as an option even while a value is awaited: in "/batch /trace",
        // trace is taken and batch is noted as lacking its value.
        const bool known = marked && (FindOption(name.c_str()) || strcasecmp(name.c_str(), "headless") == 0);
        // Where no value is awaited, "-x" or "/x" without a path separator or point is an option the
        // table lacks; "/x/t.bat", and "-5" after /prec, are values.
        const bool valueAwaited = TakesValue(OptionOfNumber(m_nPending));
        const bool unknownOption =
            marked && !known && !valueAwaited && name.find_first_of("/\\.") == std::string::npos;
        if (known || unknownOption)
            ParseParamFlag(name);
        else
            ParseParamNotFlag(argument);
        ParseLast(i + 1 == arguments.size());
    }
    const Option* waiting = OptionOfNumber(m_nPending);
    if (TakesValue(waiting) &&
        !(waiting->value == Value::Bracket && m_nBracketCount[waiting->number - kToolBracket]))
        NoteProblem(L"missing value of /" + platform::WideFromUtf8(waiting->name));
    // Has to follow the walk: by then ParseLast has taken out the brackets of completed options,
    // which would otherwise be part of the path that is resolved.
    MakePathsAbsolute();
}

// The first set flag in the order of the list wins, so flags 1 and 5 together give 2, not 18.
int CCLInfo::ProductMode() const {
    static constexpr int kModeFlags[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {5, 16}, {75, 32}};
    for (const auto& [flag, mode] : kModeFlags)
        if (m_bFlag[flag]) return mode;
    return 0;
}

// /batch with its file sets flags 7 and 8, giving 0x30000, or 0x70000 with /tolvar; /batchmode
// alone gives 0x20000. /tolvar without /batch adds nothing.
std::uint32_t CCLInfo::BatchWord() const {
    std::uint32_t word = 0;
    if (m_bFlag[8]) word |= 0x10000 | (m_szText[6].empty() ? 0 : 0x40000);
    if (m_bFlag[7]) word |= 0x20000;
    return word;
}

std::wstring CCLInfo::HeadlessProblem() const {
    if (!m_problems.empty()) return m_problems.front();
    for (int form = 0; form < 2; ++form) {
        const Option& option = *OptionOfNumber(kToolBracket + form);
        const std::wstring& slot = m_szPath[option.slot];
        // Matches the one-argument rule of FillKernelParamFields: one argument without '(' is a
        // plain path and not open, whereas "(a.prj" alone, or two arguments without a final ')',
        // are.
        const bool open = m_nBracketCount[form] > 0 && !m_bFlag[option.flags[0]] &&
                          (m_nBracketCount[form] > 1 || slot.find(L'(') != std::wstring::npos);
        if (open) return L"open bracket after /" + platform::WideFromUtf8(option.name);
    }
    if (m_bFlag[7] && !m_bFlag[8]) return L"/batchmode without a batch file";
    if (!m_szText[6].empty()) {
        std::int32_t descriptor = 0;
        bool clean = false;
        // 0, 1 and 2 are the standard streams. "5x" is refused through clean, although 5 is read
        // from it.
        if (!ReadInteger(m_szText[6], descriptor, clean) || !clean || descriptor < 3)
            return L"/tolvar needs a descriptor of 3 or more";
    }
    if (ProductMode() == 0) return L"no edition chosen";
    return {};
}

const wchar_t* CCLInfo::Usage() {
    return L"usage: simstudio /headless <edition option> [/batch file.bat [/tolvar fd]] [/mch file] [/tol "
           L"file]"
           L" [/ncf file] [/prjf file] [options]";
}
