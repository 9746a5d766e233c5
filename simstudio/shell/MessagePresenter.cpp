#include "simstudio/shell/MessagePresenter.h"

#include "simstudio/shell/ShellKernel.h"

#include "nckernel/NcMessage.h"

namespace {
constexpr int kCategoryFatal = 127;
constexpr int kCategorySimulation = 1;

std::wstring Bounded(const wchar_t* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n])
        ++n;
    return std::wstring(text, n);
}
} // namespace

std::wstring MessageRowText(const tagMessage& message) {
    std::wstring row;
    if (message.tool > 0) row += L"T" + std::to_wstring(message.tool) + L" ";
    const std::wstring sequence = Bounded(message.sequence, std::size(message.sequence));
    const std::wstring program = Bounded(message.program, std::size(message.program));
    if (!sequence.empty()) row += sequence + L" ";
    if (!program.empty()) row += program + L" ";
    if (!row.empty()) row += L": ";
    row += Bounded(message.text, std::size(message.text));
    const std::wstring word = Bounded(message.word, std::size(message.word));
    if (!word.empty()) row += L"    ==> " + word;
    return row;
}

int PresentErrorQueue(IShellKernel& kernel, IShellOutput& out) {
    const long count = kernel.guiGetErrorCount();
    if (count <= 0) return kMessageOk;
    bool fatal = false, simulationError = false;
    for (long i = 0; i < count; ++i) {
        const tagMessage* message = kernel.guiGetError();
        if (!message) break; // the queue ran dry before its count
        fatal = fatal || message->category == kCategoryFatal;
        simulationError = simulationError || message->category == kCategorySimulation;
        out.Err(std::to_wstring(i + 1) + L" " + MessageRowText(*message));
    }
    if (simulationError) kernel.guiSetSimErrorDetected(1);
    return fatal ? kMessageClose : kMessageOk;
}
