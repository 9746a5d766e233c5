// The simulation message dialog without a window: its rows go to a text sink and its answer is the
// one an unattended run must give (OK, or close for a fatal message). The interactive program's
// dialog shows the same rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct tagMessage;

// The kernel's error queue as the dialog reads it.
class IKernelErrorQueue {
public:
    virtual ~IKernelErrorQueue() = default;
    virtual long guiGetErrorCount() = 0;
    // Takes the oldest message out of the queue; null when it is empty.
    virtual tagMessage* guiGetError() = 0;
    virtual long guiSetSimErrorDetected(std::int16_t flag) = 0;
};

// Results of the dialog.
enum MessageDialogResult : int { kMessageOk = 1, kMessageAgain = 2, kMessageClose = 3 };

// The list text of a message: "T<tool> ", the sequence and program labels, ": ", the text and
// "    ==> " with the offending word.
std::wstring MessageRowText(const tagMessage& message);

class CQxMessageDlg {
public:
    using RowSink = std::function<void(const std::wstring&)>;
    CQxMessageDlg(IKernelErrorQueue& kernel, RowSink rows) : m_kernel(kernel), m_rows(std::move(rows)) {}

    // One text row; OK.
    int DoModalText(int offerCancel, const std::wstring& text, int iconKind);
    // One message; OK without one, close for a fatal one.
    int DoModalMessage(int offerCancel, const tagMessage* message);
    // The kernel's error queue, taken as many times as it counts, up to the first empty take; one
    // numbered row per message; a category-1 message reports a simulation error to the kernel.
    // OK without errors, close when one is fatal (category 127).
    int DoModalErrors(int offerCancel);

private:
    IKernelErrorQueue& m_kernel;
    RowSink m_rows;
};
