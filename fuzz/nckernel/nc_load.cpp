// The NC program loader. The first input line sets the DNC word table (find and replace texts separated
// by TABs); the first byte also switches continued blocks ('&') and a character conversion. The rest is
// the program file. Every load gives one of its codes; a good one leaves a buffer whose main text ends
// with a line feed, holds no NUL, and whose lines in the store add up to it.
#include "nckernel/NcData.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/nckernel/KernelInput.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> SplitTabs(const uint8_t* p, size_t n) {
    std::vector<std::wstring> out(1);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '\t')
            out.emplace_back();
        else
            out.back() += static_cast<wchar_t>(p[i]);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    fuzz::StartKernelInput();

    const uint8_t options = data[0];
    size_t at = 1;
    if (options & 1) {
        size_t end = at;
        while (end < size && data[end] != '\n')
            ++end;
        const std::vector<std::wstring> texts = SplitTabs(data + at, end - at);
        for (size_t i = 0; i + 1 < texts.size(); i += 2)
            AddDncWord(texts[i], texts[i + 1], false);
        at = end < size ? end + 1 : end;
    }
    if (options & 2) SetContinuedBlock(L'&');
    if (options & 4) {
        CharConversionTable& conv = GetCharConversionTable();
        conv.from[0] = L'[';
        conv.to[0] = L'(';
    }
    const std::wstring path = fuzz::WriteInput("program.nc", data + at, size - at);

    CNcData program;
    const long rc = program.Load(path.c_str(), 0);
    FUZZ_CHECK(rc == 0 || rc == -5 || rc == -9003 || rc == -1050);
    const NcTextBuffer& b = GetNcTextBuffer();
    if (rc == 0) {
        FUZZ_CHECK(b.mainEnd >= 2 && b.mainEnd <= b.textEnd && b.textEnd < b.Capacity());
        FUZZ_CHECK(b.Data()[b.mainEnd - 1] == L'\n');
        FUZZ_CHECK(b.Data()[b.textEnd] == 0);
        for (int64_t p = 1; p < b.mainEnd; ++p)
            FUZZ_CHECK(b.Data()[p] != 0);
        int64_t chars = 0;
        std::wstring line;
        for (int64_t i = 0; i < program.GetLineCount(); ++i) {
            FUZZ_CHECK(program.GetLine(i, line));
            FUZZ_CHECK(line.find(L'\n') == std::wstring::npos);
            chars += static_cast<int64_t>(line.size());
        }
        FUZZ_CHECK(chars + program.GetLineCount() >= b.mainEnd - 1);
    }
    return 0;
}
