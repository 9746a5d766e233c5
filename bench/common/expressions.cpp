// Parsing calculator-field expressions: texts of many nested brackets must stay linear in their size
// (a pasted text of tens of thousands of brackets).
#include "common/ArithmeticExpression.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ParseNestedBrackets(benchmark::State& state) {
    const auto pairs = static_cast<size_t>(state.range(0));
    const std::wstring text = std::wstring(pairs, L'(') + L"1+2" + std::wstring(pairs, L')');
    for (auto _ : state) {
        CArithmeticExpression expression;
        benchmark::DoNotOptimize(expression.Parse(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNestedBrackets)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
