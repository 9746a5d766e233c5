/*
 * Reads a batch file line by line and hands the batch one command for each line end the tokenizer
 * reports. ReadFile picks the code page from the byte order mark and feeds single characters to
 * the tokenizer, which calls back into CQxBatchHandler. OnWord gathers the keyword code, arguments
 * and comment of the current line; OnEndOfLine passes them to AddCommand and clears them for the
 * next line. The codes come from the order of KeywordTable, and MakeBatchCommand indexes its own
 * table with them, so both tables must change together.
 */
#include "simstudio/batch/BatchReader.h"

#include "simstudio/batch/QxBatch.h"
#include "simstudio/batch/BatchText.h"

#include "common/QxFile.h"
#include "platform/FileSystem.h"

#include <cwchar>
#include <fstream>
#include <memory>

// Pairs of long and short keyword: index i belongs to code i / 2, so FP at index 3 gives code 1,
// as does FROMPOINT at index 2. LIGS and APR each stand in two pairs; the search from the front
// gives the lower code, 17 for LIGS and 52 for APR.
const wchar_t* const KeywordTable[kKeywordCount * 2] = {
    L"EXIT",
    L"EXIT",
    L"FROMPOINT",
    L"FP",
    L"RETURNPOINT",
    L"RP",
    L"RETURNPOINT1",
    L"RP1",
    L"RETURNPOINT2",
    L"RP2",
    L"RETURNPOINT3",
    L"RP3",
    L"RETURNPOINT4",
    L"RP4",
    L"A_AXIS_CENTER",
    L"AX",
    L"B_AXIS_CENTER",
    L"BX",
    L"C_AXIS_CENTER",
    L"CX",
    L"COLLISIONCHECK",
    L"CC",
    L"CUT",
    L"CUT",
    L"HOLECHECK",
    L"HOLECHECK",
    L"LOADBARMATERIAL",
    L"LBAR",
    L"LOADBARMATERIALEX",
    L"LBARX",
    L"LOADBOXMATERIAL",
    L"LBOX",
    L"LOADBOXMATERIALEX",
    L"LBOXX",
    L"LOADIGES",
    L"LIGS",
    L"LOADIGS",
    L"LIGS",
    L"LOADMACHINE",
    L"LM",
    L"LOADRVL",
    L"LR",
    L"LOADRVLEX",
    L"LRX",
    L"LOADSTL",
    L"LS",
    L"LOADSTLEX",
    L"LSX",
    L"LOADSWP",
    L"LSWP",
    L"LOADSWPEX",
    L"LSWPX",
    L"LOADTOOLSET",
    L"LT",
    L"LOADWORK",
    L"LW",
    L"LOADWORKEX",
    L"LWX",
    L"SETTOOL",
    L"ST",
    L"SAVEWORK",
    L"SW",
    L"SAVEWORKEX",
    L"SWX",
    L"OPSKIP",
    L"OPSKIP",
    L"OPSTOP",
    L"OPSTOP",
    L"FINENESS_SLIDER",
    L"FSLIDER",
    L"PRECISION",
    L"PREC",
    L"UNCUTWORK",
    L"UCW",
    L"OPTIMIZE",
    L"OPT",
    L"OUTFILE",
    L"OFILE",
    L"OUTFORM",
    L"OFORM",
    L"EDGEMARGIN",
    L"EMAR",
    L"TOOLMARGIN",
    L"TMAR",
    L"SAVEOPTTOLFILE",
    L"SOTF",
    L"RETRACTMARGIN",
    L"RMAR",
    L"OPTIMIZE_F",
    L"OPF",
    L"F_MAX",
    L"FMAX",
    L"F_MIN",
    L"FMIN",
    L"F_PITCH",
    L"FPITCH",
    L"BASEDIST",
    L"BD",
    L"UPDOWN",
    L"UD",
    L"CORNER",
    L"CN",
    L"AIRCUT",
    L"AC",
    L"APROACH",
    L"APR",
    L"APPROACH",
    L"APR",
    L"OVERRIDE",
    L"OR",
    L"SAVEHOPT",
    L"SH",
    L"ENTHICK",
    L"ET",
    L"MODELCOMP",
    L"MC",
    L"MODELCOMPEX",
    L"MCX",
    L"PRINTVOLUME",
    L"PV",
    L"PRINTGRAVITY",
    L"PG",
    L"PRINTZ",
    L"PZ",
    L"PRINTSECTIONZ",
    L"PSZ",
    L"FILESECTIONZ",
    L"FSZ",
    L"APPENDSECTIONZ",
    L"ASZ",
    L"IGESSECTIONZ",
    L"ISZ",
    L"CUTSECTION",
    L"CS",
    L"CUTSECTIONZ",
    L"CSZ",
    L"LOAD_VM",
    L"LOAD_VM",
    L"SETWORK_VM",
    L"SETWORK_VM",
    L"SETSTLWORK_VM",
    L"SETSTLWORK_VM",
    L"SHOW_VM",
    L"SHOW_VM",
    L"COLLISIONCHECK_VM",
    L"COLLISIONCHECK_VM",
    L"REPORT",
    L"REPORT",
    L"PRINT",
    L"P",
    L"PRINTTIME",
    L"PT",
    L"PRINTPRECISION",
    L"PPREC",
    L"ECHO",
    L"ECHO",
    L"SAFEMONITOR",
    L"SAFEMON",
    L"WAITSEC",
    L"WAITSEC",
    L"PRINTPOSITION",
    L"PPOS",
    L"SHOWTOOL",
    L"SHOWTOOL",
    L"SHOWTOOLPATH",
    L"SHOWTPATH",
    L"SHOWHOLDER",
    L"SHOWHOLDER",
    L"SHOWSOLID",
    L"SHOWSOLID",
    L"SHOWWIRE",
    L"SHOWWIRE",
    L"CUTVOLUME",
    L"CUTVOLUME",
    L"HOLDERSIZE",
    L"HOLDERSIZE",
    L"CUT_COMP",
    L"CUT_COMP",
    L"VARNELDE_BCOM",
    L"VARNELDE_BCOM",
    L"LOADBAR_JIG",
    L"LBARJIG",
    L"LOADBOX_JIG",
    L"LBOXJIG",
    L"LOADSTL_JIG",
    L"LSTLJIG",
    L"COLLISIONCHECK_JIG",
    L"CCJIG",
    L"UNLOAD_WORKJIG_ALL",
    L"ULWORKJIG_ALL",
    L"PROMPT",
    L"PROMPT",
};

namespace {

enum class TextMark { kNone, kUtf8, kUtf16 };

// Editors that save UTF-8 or UTF-16 put its byte order mark first; such a file is no code page 932
// text.
TextMark ByteOrderMark(const std::wstring& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    char bytes[3] = {};
    in.read(bytes, 3);
    // The count decides, not the stream state: a two-byte file sets the fail bit yet can hold a
    // whole UTF-16 mark, and a file that did not open counts 0.
    const std::streamsize n = in.gcount();
    if (n == 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') return TextMark::kUtf8;
    if (n >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        return TextMark::kUtf16;
    return TextMark::kNone;
}

} // namespace

// Code 17 reads index 34 and gives LOADIGES even if the line said LIGS; -1 gives an empty string,
// not null.
const wchar_t* LongKeyword(int code) {
    if (code < 0 || code >= kKeywordCount) return L"";
    return KeywordTable[code * 2];
}

void CQxBatchHandler::OnWord(std::wstring word) {
    constexpr wchar_t kIdeographicSpace = 0x3000;
    std::size_t begin = 0;
    // Full-width spaces go from both ends only; one inside the word stays part of it.
    while (begin < word.size() && word[begin] == kIdeographicSpace)
        ++begin;
    std::size_t end = word.size();
    while (end > begin && word[end - 1] == kIdeographicSpace)
        --end;
    word = word.substr(begin, end - begin);
    // A word made only of such spaces leaves the keyword still expected.
    if (word.empty()) return;
    // The comment keeps its # and does not use up the keyword position; a second one on the line
    // replaces the first.
    if (word[0] == L'#') {
        m_comment = word;
        return;
    }
    if (m_keywordExpected) {
        m_keywordExpected = 0;
        // m_tableSize counts strings, not pairs: 192 for 96 codes, so it has to grow by two with
        // each new keyword.
        for (int i = 0; i < m_tableSize; ++i) {
            if (word == KeywordTable[i]) {
                m_code = i / 2;
                return;
            }
        }
        // An unknown first word falls through and becomes the first argument, which tells such a
        // line from a blank or comment-only one, also -1.
        m_code = -1;
    }
    m_arguments.push_back(std::move(word));
}

void CQxBatchHandler::OnEndOfLine(const wchar_t* line) {
    ++m_lineCounter;
    std::vector<std::wstring> words;
    words.reserve(m_arguments.size() + 2);
    // Fixed layout: the raw line at index 0, the comment or an empty string at 1, the arguments
    // from 2 on.
    words.emplace_back(line ? line : L"");
    words.push_back(m_comment);
    for (auto& argument : m_arguments)
        words.push_back(std::move(argument));
    m_owner.AddCommand(m_code, m_lineCounter, words);
    m_code = -1;
    m_arguments.clear();
    m_comment.clear();
    m_keywordExpected = 1;
}

// Returns 1 only when the whole file passed without refusal or abort. Commands added before a
// refusal are not taken back here.
int CQxBatch::ReadFile() {
    if (m_readPath.empty()) return 0;
    auto opened = std::make_unique<CQxFile>(932);
    if (!opened->Open(m_readPath.c_str(), CQxFile::ModeRead)) {
        // Nothing else would tell why the batch did not start.
        PostBatchMessage(kErrFileNotOpened, m_readPath);
        return 0;
    }
    const TextMark mark = ByteOrderMark(m_readPath);
    if (mark == TextMark::kUtf16) {
        // Read line by line as code page 932, every line would be one character and unknown.
        WriteLog(FormatBatchText(BatchText(36102).c_str(), 1L, 1L));
        return 0;
    }
    const bool utf8 = mark == TextMark::kUtf8;
    if (utf8) {
        opened = std::make_unique<CQxFile>(65001);
        if (!opened->Open(m_readPath.c_str(), CQxFile::ModeRead)) return 0;
    }
    CQxFile& file = *opened;
    m_abort = 0;
    // Declared before the parser, so it is destroyed after the context that points to it.
    CQxBatchHandler handler(*this);
    CQxFileParser parser(new CQxFileContext(&handler));
    CQxFileContext& context = parser.Context();
    context.Reset();
    handler.OnBeginFile();

    // Characters are fed one by one (not through the tokenizer's own file loop) so that a refusal can
    // name its line and column in the log.
    int result = 1;
    long lineNumber = 0;
    // 0 means nothing was refused, since columns count from 1.
    long refusedColumn = 0;
    std::wstring line;
    while (result && file.ReadLine(line)) {
        ++lineNumber;
        // Dropped before columns are counted, so column 1 is the first character of the text and
        // the mark does not reach the tokenizer.
        if (utf8 && lineNumber == 1 && !line.empty() && line[0] == 0xFEFF) line.erase(0, 1);
        long column = 0;
        for (wchar_t ch : line) {
            ++column;
            if (!context.PutChar(ch)) {
                refusedColumn = column;
                break;
            }
            if (m_abort) break;
        }
        // The line end is fed as a character too; if it is refused after a line of 12 characters,
        // the log names column 13.
        if (!refusedColumn && !m_abort && !context.PutChar(L'\n')) refusedColumn = column + 1;
        if (refusedColumn || m_abort) result = 0;
    }
    if (!context.IsLinePending()) context.EndLine();
    handler.OnEndFile();
    file.Close();
    // An abort leaves the column at 0, so it returns 0 without this log line.
    if (refusedColumn) WriteLog(FormatBatchText(BatchText(36102).c_str(), lineNumber, refusedColumn));
    return result;
}
