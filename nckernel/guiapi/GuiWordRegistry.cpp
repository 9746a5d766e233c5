/*
 * Collects executed NC words as text in one shared registry and writes them out on request. The
 * text from NcWordText is the key in the sets, so words that format alike are kept once.
 */
#include "nckernel/guiapi/GuiWordRegistry.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/guiapi/GuiGlobals.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slutil.h"

#include <cmath>

namespace {

NcWordRegistry g_registry;

void WriteWordSetFile(const std::wstring& path, const std::set<std::wstring>& words) {
    CQxFile file(932);
    if (!file.Open(path.c_str(), CQxFile::ModeWrite | CQxFile::ModeTruncate)) return;
    if (words.empty()) {
        // An empty set still replaces the file, so words of an earlier dump do not linger.
        file.WriteString(L"\x30EF\x30FC\x30C9\x304C\x5B58\x5728\x3057\x307E\x305B\x3093");
    } else {
        for (const std::wstring& w : words)
            file.WriteString((w + L"\n").c_str());
    }
    file.Close();
}

} // namespace

NcWordRegistry& GetNcWordRegistry() {
    return g_registry;
}

std::wstring NcWordText(wchar_t letter, double value) {
    const double rounded = slRoundNum(value, -5);
    wchar_t text[400];
    // The cast below is undefined for NaN, infinity or values beyond long long, so those go to the
    // %f form.
    if (std::isfinite(rounded) && std::fabs(rounded) < 9.2e18) {
        const long long n = static_cast<long long>(rounded);
        // Compares the unrounded value: 2.99999999999999 becomes 3, but 2.000001 also rounds to 2
        // and yet keeps its decimals.
        if (std::fabs(value - static_cast<double>(n)) < 1e-10) {
            FormatWideString(text, 400, L"%c%lld", static_cast<wint_t>(letter), n);
            return text;
        }
    }
    FormatWideString(text, 400, L"%c%f", static_cast<wint_t>(letter), value);
    return text;
}

void RecordNcWord(wchar_t letter, double value, bool hasCommand) {
    if (!GetDebugSettings().debug[1]) return;
    const std::wstring text = NcWordText(letter, value);
    // A handled word counts as defined whatever its letter; the letter matters only without a
    // command.
    if (hasCommand)
        g_registry.defined.insert(text);
    else if (letter == L'G' || letter == L'M')
        g_registry.undefined.insert(text);
    else
        g_registry.other.insert(text);
}

void ClearNcWordRegistry() {
    g_registry.defined.clear();
    g_registry.undefined.clear();
    g_registry.other.clear();
}

void DumpNcWordRegistry() {
    if (g_registry.folder.empty()) return;
    WriteWordSetFile(g_registry.folder + L"nc_defined_words.txt", g_registry.defined);
    WriteWordSetFile(g_registry.folder + L"nc_undefined_words.txt", g_registry.undefined);
    WriteWordSetFile(g_registry.folder + L"nc_other_words.txt", g_registry.other);
}

void guiDumpNcWordRegistry() {
    DumpNcWordRegistry();
}
