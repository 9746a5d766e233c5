#include "simstudio/uikit/QxMessageDlg.h"

#include "nckernel/NcMessage.h"

#include <iterator>

namespace {
constexpr int kCategoryFatal = 127;
constexpr int kCategorySimulation = 1;

template <std::size_t N> std::wstring Bounded(const wchar_t (&text)[N]) {
    std::size_t n = 0;
    while (n < N && text[n])
        ++n;
    return std::wstring(text, n);
}
} // namespace

std::wstring MessageRowText(const tagMessage& message) {
    std::wstring row;
    if (message.tool > 0) row += L"T" + std::to_wstring(message.tool) + L" ";
    const std::wstring sequence = Bounded(message.sequence);
    const std::wstring program = Bounded(message.program);
    if (!sequence.empty()) row += sequence + L" ";
    if (!program.empty()) row += program + L" ";
    if (!row.empty()) row += L": ";
    // Alarms carry their number, and the code of the failing step that caused them, so that a run
    // without windows still tells which failure it was.
    if (message.code < 0) row += L"E" + std::to_wstring(message.code) + L" ";
    row += Bounded(message.text);
    if (message.cause && message.cause->related != 0 && message.cause->related != -1) {
        const std::wstring number = std::to_wstring(message.cause->related);
        const std::wstring cause = Bounded(message.cause->text);
        // A cause without a text of its own reads "E<number>".
        const bool bare = cause.empty() || cause == L"E" + number;
        row += L" (" + number + (bare ? L"" : L" " + cause) + L")";
    }
    const std::wstring word = Bounded(message.word);
    if (!word.empty()) row += L"    ==> " + word;
    return row;
}

int CQxMessageDlg::DoModalText(int, const std::wstring& text, int) {
    m_rows(L"1 " + text);
    return kMessageOk;
}

int CQxMessageDlg::DoModalMessage(int, const tagMessage* message) {
    if (!message) return kMessageOk;
    m_rows(L"1 " + MessageRowText(*message));
    return message->category == kCategoryFatal ? kMessageClose : kMessageOk;
}

int CQxMessageDlg::DoModalErrors(int) {
    const long count = m_kernel.guiGetErrorCount();
    if (count <= 0) return kMessageOk;
    bool fatal = false, simulationError = false;
    for (long i = 0; i < count; ++i) {
        const tagMessage* message = m_kernel.guiGetError();
        if (!message) break; // the queue ran dry before its count
        fatal = fatal || message->category == kCategoryFatal;
        simulationError = simulationError || message->category == kCategorySimulation;
        m_rows(std::to_wstring(i + 1) + L" " + MessageRowText(*message));
    }
    if (simulationError) m_kernel.guiSetSimErrorDetected(1);
    return fatal ? kMessageClose : kMessageOk;
}
