#include "nckernel/interp/TapeOut.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr long kOriginOpen = 249;
constexpr long kOriginListFull = 0x10000f3;
constexpr wchar_t kRemoved = static_cast<wchar_t>(255);

std::wstring g_text;
int64_t g_wordStart = 0;
TapeOutReplacement g_entries[kTapeOutReplacementCount];
std::unique_ptr<CQxFile> g_file;

int32_t TraceMode() {
    return GetNcInterpreterState().traceMode;
}

std::wstring Widen(const char* s) {
    std::wstring w;
    for (; *s; ++s)
        w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return w;
}

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// The path without its extension: the text from the last "." on, when no separator follows it.
std::wstring WithoutExtension(const std::wstring& path) {
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos) return path;
    for (size_t i = dot + 1; i < path.size(); ++i)
        if (IsSeparator(path[i])) return path;
    return path.substr(0, dot);
}

// The folder part of a path, empty when it has none.
std::wstring FolderOf(const std::wstring& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1])) return path.substr(0, i - 1);
    return std::wstring();
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    return IsSeparator(folder.back()) ? folder + name : folder + L'/' + name;
}

// The folder a name goes in: the program's, else the kernel's.
std::wstring OutputFolder(const std::wstring& base) {
    const std::wstring folder = FolderOf(base);
    return folder.empty() ? GetKernelStartParams().kernelFolder : folder;
}

void ClearRecordedWords() {
    for (TapeOutReplacement& e : g_entries) {
        e.start = -1;
        e.length = 0;
    }
}

void RemoveWord(TapeOutReplacement& e) {
    if (e.start < 0) return;
    for (int64_t i = e.start; i < e.start + e.length && i < static_cast<int64_t>(g_text.size()); ++i)
        g_text[static_cast<size_t>(i)] = kRemoved;
    e.start = -1;
    e.length = 0;
}

bool OptimizationOutputRun() {
    return OptimizationSwitchedOn();
}

} // namespace

TapeOutReplacement* GetTapeOutReplacements() {
    return g_entries;
}

bool TapeOutTracing() {
    const int32_t t = TraceMode();
    return t == 3 || t == 4;
}

const std::wstring& GetTapeOutText() {
    return g_text;
}

void ClearTapeOutText() {
    g_text.clear();
    g_wordStart = 0;
    ClearRecordedWords();
}

// A long block is kept whole: a cut line would change the program that is written.
void AppendTapeOutChar(wchar_t c) {
    g_text += c;
}

void AppendTapeOutString(const std::wstring& text) {
    for (wchar_t c : text)
        AppendTapeOutChar(c);
}

void DropLastTapeOutChar() {
    if (!g_text.empty()) g_text.pop_back();
}

void MarkTapeOutWordStart() {
    g_wordStart = static_cast<int64_t>(g_text.size());
}

void RecordTapeOutWord(wchar_t letter, double value) {
    if (!TapeOutTracing() || GetGuiOptimSettings().noCallMacro) return;
    for (TapeOutReplacement& e : g_entries) {
        if (e.letter == 0 || e.letter != letter) continue;
        if (e.match == 2 || (e.match == 1 && e.value == value)) {
            e.start = g_wordStart;
            e.length = static_cast<int64_t>(g_text.size()) - g_wordStart;
            return;
        }
    }
}

namespace {

// The integer part of an amount; one that is whole up to the rounding of the division or sum that
// made it (0.35 / 0.001 is 349.99999999999994) is that whole number, or a digit is lost. Formatted as
// a double, so that amounts beyond a machine integer keep their digits.
std::string IntegerPart(double amount) {
    char buf[400];
    const double nearest = std::round(amount);
    const double whole =
        std::fabs(amount - nearest) <= 1e-12 * std::max(1.0, std::fabs(nearest)) ? nearest : std::trunc(amount);
    std::snprintf(buf, sizeof buf, "%.0f", whole == 0.0 ? 0.0 : whole);
    return buf;
}

} // namespace

std::wstring FormatTapeOutValue(double value) {
    const double li = GetNcMachineSettings().leastIncrement;
    char buf[400];
    if (TraceMode() == 4) return Widen(li == 0.0 ? "0" : IntegerPart(value / li).c_str());
    if (li >= 0.9999999 && li <= 1.0000001) {
        std::snprintf(buf, sizeof buf, "%s.", IntegerPart(value).c_str());
    } else {
        // The decimals that the least increment gives.
        static const struct {
            double low, high;
            int decimals;
        } bands[] = {{0.0999999, 0.1000001, 1},
                     {0.0099999, 0.0100001, 2},
                     {0.0009999, 0.0010001, 3},
                     {0.0000999, 0.0001001, 4},
                     {0.0000099, 0.0000101, 5}};
        int decimals = 3;
        for (const auto& b : bands)
            if (li >= b.low && li <= b.high) decimals = b.decimals;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    }
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return Widen(s.c_str());
}

void AppendTapeOutValue(double value) {
    std::wstring text = FormatTapeOutValue(value);
    if (!text.empty() && text[0] == L'-' && !g_text.empty()) {
        // A subtraction of a negative value is a plain value; an addition of one a subtraction.
        if (g_text.back() == L'-') {
            g_text.pop_back();
            text.erase(0, 1);
        } else if (g_text.back() == L'+') {
            g_text.pop_back();
        }
    }
    AppendTapeOutString(text);
}

void WriteTapeOutBlock() {
    if (!TapeOutTracing()) return;
    const GuiOptimSettings& o = GetGuiOptimSettings();
    if (!o.noCallMacro) {
        for (TapeOutReplacement& e : g_entries) {
            if (e.remove != 1 || e.start < 0) continue;
            RemoveWord(e);
            for (int16_t link : e.linked) {
                if (link <= 0 || link > kTapeOutReplacementCount) break;
                RemoveWord(g_entries[link - 1]);
            }
        }
    }
    std::wstring line;
    for (wchar_t c : g_text)
        if (c != kRemoved && c != L'\r' && c != L'\n') line += c;
    if (!OptimizationOutputRun() || (o.noCallMacro && GetCallDepth() != 0)) {
        if (line.size() <= 2 && !line.empty() && (line[0] == L'.' || line[0] == L'0')) return;
        // A called program left alone goes out as it runs: what the window still holds of the
        // caller ran before it and is written first.
        if (OptimizationOutputRun()) FlushOptimizedMoves();
        WriteTapeOutLine(line);
        return;
    }
    try {
        CurrentOptimizedMove().lines.push_back(line);
    } catch (const std::bad_alloc&) {
        SetMessageWordText(line);
        PostNcMessage(-100, 0, kOriginListFull, 0);
    }
}

std::wstring TapeOutFilePath() {
    const std::wstring& program = GetNcKernelSettings().ncProgramPath;
    const std::wstring base = WithoutExtension(program);
    if (!GetCuttingLoadTotals().feedOptimisation) {
        if (GetGuiOptimSettings().tapeOut == 0 && !program.empty()) return base + L".opt";
        return Join(OutputFolder(base), L"tapeout.nc");
    }
    const std::wstring& name = LoadOptOutputName();
    if (LoadOptSaveInNcFolder() == 0) return name;
    return Join(OutputFolder(base), name);
}

namespace {

// The output would replace the program being run (a program named *.opt, or a load-optimisation
// name that is the program's own).
bool NamesTheRunningProgram(const std::wstring& path) {
    const std::wstring& program = GetNcKernelSettings().ncProgramPath;
    if (program.empty() || path.empty()) return false;
    try {
        const std::filesystem::path a(platform::NativePath(path)), b(platform::NativePath(program));
        if (a.lexically_normal() == b.lexically_normal()) return true;
        std::error_code ec;
        return std::filesystem::equivalent(a, b, ec) && !ec;
    } catch (const std::exception&) {
        return path == program;
    }
}

} // namespace

bool OpenTapeOutFile() {
    if (g_file && g_file->IsOpen()) return true;
    const std::wstring path = TapeOutFilePath();
    if (NamesTheRunningProgram(path)) {
        SetMessageWordText(path);
        PostNcMessage(-5, EEXIST, kOriginOpen, 0);
        return false;
    }
    auto file = std::make_unique<CQxFile>();
    errno = 0;
    // The text is written to a temporary copy first: a folder that is missing would only show when
    // the file is closed, after the whole run.
    CQxFilePath target;
    if (path.empty() || !target.ParentFolderExists(path.c_str()) || !file->OpenForWrite(path.c_str())) {
        PostNcMessage(-5, errno != 0 ? errno : -1, kOriginOpen, 0);
        return false;
    }
    g_file = std::move(file);
    return true;
}

void WriteTapeOutLine(const std::wstring& line) {
    // The program's own bytes go out, not the buffer's stand-ins for the bytes it reserves.
    std::wstring out = line + L"\n";
    RestoreReservedChars(out);
    if (OpenTapeOutFile()) {
        g_file->WriteString(out.c_str());
    }
    if (GetNcKernelSettings().mdbgTrace) WritePartTrace(out);
}

bool IsTapeOutFileOpen() {
    return g_file && g_file->IsOpen();
}

bool CloseTapeOutFile() {
    if (!g_file) return true;
    const bool ok = g_file->Close();
    if (!ok) {
        // The output could not replace its target; where it was kept is the message's word.
        SetMessageWordText(g_file->GetKeptTemporaryPath());
        PostNcMessage(-5, errno != 0 ? errno : -1, kOriginOpen, 0);
    }
    g_file.reset();
    return ok;
}
