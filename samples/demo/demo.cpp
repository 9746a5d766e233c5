// The sample job: runs what the libraries can do today on the data in samples/, end to end.
//
//   sim_demo <samples folder> <output folder>
//
// 1. Reads a code page 932 NC program with Japanese comments and writes it back unchanged.
// 2. Reads the XML settings file, changes values and saves it (a copy in the output folder).
// 3. Tokenizes the job file the way project and batch files are read, and takes its stock block.
// 4. Evaluates a feed expression as a numeric input field would.
// 5. Cuts the program's contour into the job's block stock and writes the stock model file.
#include "cutting.h"

#include "common/ArithmeticExpression.h"
#include "common/QxCharConverter.h"
#include "common/QxFile.h"
#include "common/QxFileParser.h"
#include "common/QxFilePath.h"
#include "common/QxFormat.h"
#include "common/QxXML.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The converter is static, so it is built on the first call and reused afterwards. The newline is
// added before the conversion because fputs, unlike puts, adds none.
void Print(const std::wstring& text) {
    static CQxCharConverter utf8(65001);
    std::fputs(utf8.FromWide(text + L"\n").c_str(), stdout);
}

// Binary mode keeps line ends as they are stored, so the comparison in CopyNcProgram sees real
// bytes. A file that does not open yields an empty string, not an error.
std::string FileBytes(const std::wstring& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A cell takes two hex digits, a space and the terminator, hence 4. The unsigned loop variable
// matters: a signed 0x8D would widen to FFFFFF8D and not fit.
std::wstring HexBytes(const std::string& bytes) {
    std::wstring out;
    wchar_t cell[4];
    for (unsigned char b : bytes) {
        FormatWideString(cell, 4, L"%02X ", static_cast<unsigned>(b));
        out += cell;
    }
    return out;
}

// Copies line by line through two code page 932 files and then compares the raw bytes of both;
// only an exact match returns true.
bool CopyNcProgram(const std::wstring& source, const std::wstring& target) {
    Print(L"== NC program (code page 932): " + source);
    CQxFile in(932), out(932);
    if (!in.OpenForRead(source.c_str()) || !out.OpenForWrite(target.c_str())) {
        Print(L"   cannot open the program or its copy");
        return false;
    }
    std::wstring line;
    int count = 0;
    while (in.ReadLine(line)) {
        ++count;
        if (line.find(L'(') != std::wstring::npos) Print(L"   line " + std::to_wstring(count) + L": " + line);
        out.WriteString((line + L"\n").c_str());
    }
    in.Close();
    // The copy must be closed before its bytes are compared below, and a failed close is where a
    // failed write is reported.
    if (!out.Close()) {
        Print(L"   writing the copy failed; the text is kept in " + out.GetKeptTemporaryPath());
        return false;
    }
    CQxCharConverter cp932(932);
    Print(L"   " + std::to_wstring(count) + L" lines read; comment \u5DE5\u5177\u4EA4\u63DB in Shift-JIS: " +
          HexBytes(cp932.FromWide(L"\u5DE5\u5177\u4EA4\u63DB")));
    const bool same = FileBytes(source) == FileBytes(target);
    Print(L"   written back to " + target + (same ? L": identical byte for byte" : L": DIFFERENT"));
    return same;
}

// Works on a copy, so the source settings are never written. The copy is loaded, changed and
// saved, then loaded again by a second object to show what reached the file.
bool EditSettings(const std::wstring& source, const std::wstring& target, const std::wstring& program) {
    Print(L"== XML settings: " + source);
    if (!platform::CopyFileReplace(source, target)) {
        Print(L"   cannot copy the settings to " + target);
        return false;
    }
    {
        CQxXML xml;
        if (!xml.Load(target.c_str())) {
            Print(L"   the settings file did not load");
            return false;
        }
        std::wstring* names = nullptr;
        const unsigned count = xml.GetSectionNames(names);
        // Takes over the array that GetSectionNames handed out, so that it is freed on the early
        // return below as well; names stays usable as a plain pointer.
        std::unique_ptr<std::wstring[]> owned(names);
        for (unsigned i = 0; i < count; ++i) {
            XmlSection* section = xml.FindSection(names[i].c_str());
            std::wstring keys;
            for (auto* k = section->keys.First(); k; k = section->keys.Next(k))
                keys += L" " + k->value.name + L"=" + k->value.value;
            Print(L"   [" + names[i] + L"]" + keys);
        }
        const long speed = xml.GetInt(L"Simulation", L"Speed", 0);
        Print(L"   Simulation/Speed " + std::to_wstring(speed) + L" -> " + std::to_wstring(speed + 25));
        // The copy is made afresh on each run, so the 25 is added once to the source's speed and
        // does not pile up.
        xml.SetInt(L"Simulation", L"Speed", speed + 25);
        CQxFilePath path;
        const std::wstring folder = path.GetFullPath(source.c_str(), L"..");
        const std::wstring relative = path.GetRelativePath(folder.c_str(), program.c_str());
        Print(L"   Common/LastProgram (relative to the settings folder) = " + relative);
        xml.SetString(L"Common", L"LastProgram", relative.c_str());
        if (!xml.Save(target.c_str())) {
            Print(L"   saving failed");
            return false;
        }
    }
    CQxXML check;
    check.Load(target.c_str());
    // Speed is asked for in lower case although it was set as Simulation/Speed; a lookup that
    // minded the case would print the fallback "?".
    Print(L"   saved to " + target + L"; read back: Speed=" + check.GetString(L"simulation", L"speed", L"?") +
          L", Title=" + check.GetString(L"Simulation", L"Title", L"?"));
    return check.GetString(L"Common", L"LastProgram", L"").size() > 0;
}

// Prints the tokens of every line and takes the stock from the "STOCK BOX" line.
class JobHandler : public CQxFileHandler {
public:
    void OnBeginFile() override {}
    void OnEndFile() override {}
    void OnToken(const wchar_t* token) override {
        // Empty tokens are dropped, so the count of 8 below covers only words with text, and
        // m_tokens.back()[0] is a real character.
        if (*token) m_tokens.push_back(token);
    }
    void OnEndOfLine(const wchar_t*) override {
        if (m_tokens.empty()) return;
        std::wstring line = L"  ";
        for (const auto& t : m_tokens)
            line += L" [" + t + L"]";
        Print(line);
        // Done after printing but before the count: STOCK BOX 0 0 0 100 80 50 with a comment token
        // has 9 tokens, and 8 once the comment is gone.
        if (m_tokens.back()[0] == L'#') m_tokens.pop_back(); // the comment
        if (m_tokens.size() == 8 && m_tokens[0] == L"STOCK" && m_tokens[1] == L"BOX") TakeStock();
        m_tokens.clear();
    }
    bool HasStock() const { return m_hasStock; }
    const StockBlock& Stock() const { return m_stock; }

private:
    // Stores the stock only when all six numbers hold up; otherwise the previous stock stays. A
    // later valid line replaces an earlier one.
    void TakeStock() {
        double v[6];
        for (int i = 0; i < 6; ++i) {
            wchar_t* end = nullptr;
            v[i] = std::wcstod(m_tokens[2 + i].c_str(), &end);
            // Refuses a token without a number, where end stays at the start, and one with text
            // after it, such as 10mm.
            if (end == m_tokens[2 + i].c_str() || *end) return;
        }
        // Each upper corner value must exceed its lower one. Written as a negation, the test also
        // refuses NaN, which wcstod accepts and which fails every comparison.
        if (!(v[3] > v[0] && v[4] > v[1] && v[5] > v[2])) return;
        m_stock = StockBlock{v[0], v[1], v[2], v[3], v[4], v[5]};
        m_hasStock = true;
    }
    std::vector<std::wstring> m_tokens;
    StockBlock m_stock;
    bool m_hasStock = false;
};

bool TokenizeJob(const std::wstring& path, StockBlock& stock) {
    Print(L"== Job file tokens: " + path);
    JobHandler handler;
    // The handler is declared before the parser, so it outlives the parser that calls it through
    // the context.
    CQxFileParser parser(new CQxFileContext(&handler));
    const bool ok = parser.ReadFile(path.c_str());
    Print(ok ? L"   read without error" : L"   syntax error");
    if (ok && !handler.HasStock()) Print(L"   no STOCK BOX line with a lower and an upper corner");
    // Assigned even on failure, when it may be the all-zero default; callers go by the return
    // value.
    stock = handler.Stock();
    return ok && handler.HasStock();
}

bool EvaluateFeed() {
    Print(L"== Expression in a numeric field: F*75/100 with F = 800");
    CArithmeticExpression expression;
    double value = 0;
    // F is declared as the variable while parsing and gets its value only on evaluation:
    // 800*75/100 gives 600.
    if (!expression.ParseWithVariable(L"F*75/100", L"F") || !expression.EvaluateWithValue(value, 800)) {
        Print(L"   evaluation failed");
        return false;
    }
    Print(L"   = " + FormatDoubleText(value));
    return true;
}

} // namespace

// Returns 2 for wrong arguments, 1 when a step fails and 0 when all succeed.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <samples folder> <output folder>\n", argv[0]);
        return 2;
    }
    const std::wstring samples = platform::WideFromNative(argv[1]);
    const std::wstring output = platform::WideFromNative(argv[2]);
    if (!platform::CreateFolders(output)) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    const std::wstring program = samples + L"/nc/O1000.nc";
    bool ok = CopyNcProgram(program, output + L"/O1000.nc");
    // The call stands left of && so that this step runs even after an earlier one failed; ok still
    // keeps the failure.
    ok = EditSettings(samples + L"/settings/simstudio.xml", output + L"/simstudio.xml", program) && ok;
    StockBlock stock;
    const bool haveStock = TokenizeJob(samples + L"/jobs/sample.job", stock);
    ok = haveStock && ok;
    ok = EvaluateFeed() && ok;
    // Here haveStock comes first, so nothing is cut without a valid block, while failures of the
    // other steps do not prevent the cut.
    ok = haveStock && CutSampleProgram(program, stock, output) && ok;
    Print(ok ? L"sample job finished" : L"sample job FAILED");
    return ok ? 0 : 1;
}
