// Whole-word search of a text of several words in one long line: a file whose blocks end in CR
// alone reads as a single line, and the find dialog walks it word by word.

#include "nckernel/NcDataWordParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// `words` times "X1 " and a last "X1 YY": every X1 starts a candidate that fails at its last word.
std::wstring LongLine(int words) {
    std::wstring line;
    line.reserve(static_cast<size_t>(words) * 3 + 5);
    for (int i = 0; i < words; ++i)
        line += L"X1 ";
    return line + L"X1 YY";
}

void BM_FindSeveralWordsInALongLine(benchmark::State& state) {
    const std::wstring line = LongLine(static_cast<int>(state.range(0)));
    CNcDataWordParser parser(0);
    parser.IgnoreComment(1);
    for (auto _ : state) {
        parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
        benchmark::DoNotOptimize(parser.Find(L"X1 Y", CNcDataWordParser::NCDATA_FIND_WORD, 0));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindSeveralWordsInALongLine)->RangeMultiplier(4)->Range(256, 4096)->Complexity();

// Walking the words of a long line from its last word back to its first.
void BM_WordsBackward(benchmark::State& state) {
    const std::wstring line = LongLine(static_cast<int>(state.range(0)));
    CNcDataWordParser parser(0);
    for (auto _ : state) {
        parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
        long start = 0;
        long length = 0;
        for (long n = parser.GetCount() - 1; n >= 0; --n)
            parser.GetWord(n, start, length, nullptr);
        benchmark::DoNotOptimize(start);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WordsBackward)->RangeMultiplier(4)->Range(256, 4096)->Complexity();

} // namespace

BENCHMARK_MAIN();
