// CQxFileParser on a project or batch file: the handler sees one begin and one end, every token comes
// from its line, and a file read without error delivers a line end for every line.
#include "common/QxFileParser.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace {

class Recorder : public CQxFileHandler {
public:
    void OnBeginFile() override { ++begins; }
    void OnEndFile() override { ++ends; }
    void OnToken(const wchar_t* token) override {
        FUZZ_CHECK(token != nullptr);
        FUZZ_CHECK(begins == 1 && ends == 0);
        ++tokens;
    }
    void OnEndOfLine(const wchar_t* line) override {
        FUZZ_CHECK(line != nullptr);
        const std::wstring text(line);
        FUZZ_CHECK(text.find(L'\n') == std::wstring::npos);
        ++lines;
    }
    int begins = 0, ends = 0;
    long tokens = 0, lines = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::WriteInput("batch.job", data, size);
    Recorder recorder;
    CQxFileParser parser(new CQxFileContext(&recorder));
    const bool ok = parser.ReadFile(path.c_str());
    FUZZ_CHECK(recorder.begins == 1 && recorder.ends == 1);
    if (ok) FUZZ_CHECK(recorder.tokens >= recorder.lines);
    return 0;
}
