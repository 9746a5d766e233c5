#include "nckernel/interp/BlockStep.h"

#include "cutsolid/slutil.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/AutoToolDefinitions.h"
#include "nckernel/reports/ReportColumns.h"

#include <cwchar>

namespace {

ToolDefinitionComment g_toolComment;
bool g_toolCommentArmed = false;
int32_t g_toolCommentBlock = 0;
AtcdefToolReader g_atcdefReader = nullptr;

bool IsLatheAxisLetter(wchar_t letter) {
    return letter == L'U' || letter == L'W' || letter == L'Z' || letter == L'X';
}

} // namespace

void RunLatheAxisWordCallbacks() {
    for (NcAddressGroup* g = GetNcAddressTable().groups; g; g = g->next) {
        if (!IsLatheAxisLetter(g->letter)) continue;
        for (NcCommandDef* d = g->definitions; d; d = d->next) {
            if (d->kind != 2 || d->blockMark != 1 || !d->handler) continue;
            d->handler(g, d);
            GetBlockStepState().blockFlags |= 0x10;
        }
    }
}

ToolDefinitionComment& GetToolDefinitionComment() {
    return g_toolComment;
}

void ArmToolDefinitionComment(int32_t blockNumber) {
    g_toolCommentArmed = true;
    g_toolCommentBlock = blockNumber;
}

void DisarmToolDefinitionComment() {
    g_toolCommentArmed = false;
}

bool ToolCommentArmedForThisBlock() {
    // Only while the tool report records the stops that arm it.
    return g_toolCommentArmed && GetReportOptions().sheetSplit != 0 &&
           GetRunControlState().currentBlockNumber == g_toolCommentBlock + 1;
}

void SetAtcdefToolReader(AtcdefToolReader reader) {
    g_atcdefReader = reader;
}

void ReadAtcdefComment(const wchar_t* first, const wchar_t* last) {
    if (!SplitToolDefinitionComment(first, last)) return;
    if (g_atcdefReader) g_atcdefReader();
}

void ReadAutoToolComment(const wchar_t* first, const wchar_t* last) {
    if (!AutoToolFileIsOpen() || !SplitToolDefinitionComment(first, last)) return;
    DefineToolFromDatabase();
}

bool SplitToolDefinitionComment(const wchar_t* first, const wchar_t* last) {
    if (!first || !last || last <= first) return false;
    const NcKernelSettings& ks = GetNcKernelSettings();
    ToolDefinitionComment& c = g_toolComment;
    // The whole comment (brackets removed) is split; only its first 63 characters are kept as text.
    wchar_t line[SL_COMMENT_LENGTH] = {};
    size_t n = 0;
    for (const wchar_t* p = first; p <= last && n + 1 < SL_COMMENT_LENGTH; ++p) {
        if (*p == ks.commentOpen || *p == ks.commentClose) continue;
        line[n++] = *p;
    }
    line[n] = 0;
    std::wcsncpy(c.text, line, 63);
    c.text[63] = 0;
    c.itemCount = slNcGetItem(line, c.items, ks.commentClose);
    return c.itemCount >= 1 && std::wcscmp(c.items[0], L"ATCDEF") == 0;
}
