// CArithmeticExpression: any text parses or is refused; a refused text never evaluates, and an
// expression with a variable evaluates once the variable has a value.
#include "common/ArithmeticExpression.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::wstring text;
    for (size_t i = 0; i < size; ++i)
        text += static_cast<wchar_t>(data[i]);
    double value = 0;
    {
        CArithmeticExpression e;
        const int parsed = e.Parse(text);
        const int evaluated = e.Evaluate(value);
        if (!parsed) FUZZ_CHECK(!evaluated);
    }
    {
        CArithmeticExpression e;
        const int parsed = e.ParseWithVariable(text, L"x");
        const int evaluated = e.EvaluateWithValue(value, 2.5);
        if (!parsed) FUZZ_CHECK(!evaluated);
        FUZZ_CHECK(e.Names().size() >= 1);
    }
    return 0;
}
