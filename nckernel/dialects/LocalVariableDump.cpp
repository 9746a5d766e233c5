/*
 * Writes local macro variables 1 to 33 to the message list as an indented table. The public
 * functions differ only in the prefix character and the last line's ending; Dump does the work,
 * and posts nothing in run mode 1205.
 */
#include "nckernel/dialects/LocalVariableDump.h"

#include "common/QxFormat.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kIndentMax = 511;

void Dump(wchar_t prefix, const wchar_t* lastLineEnd) {
    if (GetNcRunState().RunMode == 1205) return;
    // Depth 0 or below gives 3 spaces, depth 4 gives 7.
    const std::wstring indent(static_cast<size_t>(std::min(3 + std::max(0, GetCallDepth()), kIndentMax)),
                              L' ');
    const vardats* locals = GetMacroVariableStorage().locals;
    std::wstring line;
    for (long n = 1; n <= 33; ++n) {
        if (n % 7 == 1) line = indent;
        wchar_t item[64];
        const vardats& v = locals[n];
        if (v.state != 0)
            FormatWideString(item, 64, L"%c%2ld=%1.3lf", static_cast<wint_t>(prefix), n, v.value);
        else
            FormatWideString(item, 64, L"%c%2ld=null", static_cast<wint_t>(prefix), n);
        std::wstring text(item);
        // Pads or cuts to 16 characters: "# 1=5.000" gains 7 spaces. The seventh column keeps its
        // own length.
        if (n % 7 != 0) {
            text.append(16, L' ');
            text.resize(16);
        }
        line += text;
        // 33 is no multiple of 7, so the last line, 29 to 33, needs its own test.
        if (n % 7 == 0 || n == 33) {
            line += n == 33 ? lastLineEnd : L"\n";
            PostNcMessage(0, 0, 0, 0, line);
            line.clear();
        }
    }
}

} // namespace

void DumpLocalMacroVariables() {
    Dump(L'#', L"\n\n");
}

void DumpLocalMacroVariables(const wchar_t* lastLineEnd) {
    Dump(L'#', lastLineEnd != nullptr ? lastLineEnd : L"\n");
}

void DumpLocalMacroVariablesPrefixed() {
    Dump(static_cast<wchar_t>(GetMacroExpressionDialect().variableChar), L"\n");
}
