// The simulation message dialog's logic without a window: which rows it lists, what its cells, detail
// edit and status bar say, which buttons it offers and what Escape answers. With a window view set,
// the view shows it modally and gives the user's answer; without one, the rows go to a text sink and
// the answer is the one an unattended run must give (OK, or close for a fatal message).
#pragma once

#include "nckernel/NcMessage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

class CQxMessageDlg;

// The window that shows a prepared dialog modally.
class IQxMessageDlgView {
public:
    virtual ~IQxMessageDlgView() = default;
    // Shows the dialog until the user answers; gives kMessageOk, kMessageAgain or kMessageClose.
    virtual int RunModal(CQxMessageDlg& dialog) = 0;
};

class CQxMessageDlg {
public:
    using RowSink = std::function<void(const std::wstring&)>;
    enum Mode : std::int16_t { kModeMessage = 0, kModeErrors = 1, kModeText = 2 };
    // Control ids of the dialog's buttons: OK (result 1), cancel (2), close the program (3) and
    // collision detail.
    static constexpr int kButtonOk = 1772;
    static constexpr int kButtonCancel = 2144;
    static constexpr int kButtonClose = 2115;
    static constexpr int kButtonDetail = 2143;

    CQxMessageDlg(IKernelErrorQueue& kernel, RowSink rows) : m_kernel(kernel), m_rows(std::move(rows)) {}

    // The window that shows the dialog; none (the default) writes the rows to the sink.
    void SetView(IQxMessageDlgView* view) { m_pView = view; }
    // The application's product mode: collision details are offered only in mode 1.
    void SetProductMode(std::uint32_t mode) { m_nProductMode = mode; }
    // Runs the collision-detail dialog modally for a collision-detail index; set by the window.
    using ColDetailRunner = std::function<void(long index)>;
    void SetColDetailRunner(ColDetailRunner runner) { m_colDetail = std::move(runner); }

    // One text row with the caller's icon kind; OK without a window.
    int DoModalText(int offerCancel, const std::wstring& text, int iconKind);
    // One message; OK at once without one, close for a fatal one without a window.
    int DoModalMessage(int offerCancel, const tagMessage* message);
    // The kernel's error queue, taken as many times as it counts, up to the first empty take; one
    // numbered row per message; a category-1 message reports a simulation error to the kernel.
    // OK at once without errors; without a window, close when one is fatal (category 127).
    int DoModalErrors(int offerCancel);

    // ---- what the window shows, valid while an entry point runs it
    Mode GetMode() const { return m_mode; }
    long RowCount() const;
    // 2, 1 or 0 as the severity; negative: no icon.
    int IconKind() const { return m_nIconKind; }
    // The icon resource of an icon kind: 572 for 2, 573 for 1, 571 otherwise.
    static std::uint32_t IconResource(int iconKind);
    bool IsFatal() const { return m_bFatal; }
    bool OffersCancel() const { return m_bOfferCancel; }
    bool OffersCollisionDetail() const { return m_bOfferColDetail; }
    // Whether the window shows one of the four buttons, and the one that takes the focus.
    bool ShowsButton(int id) const;
    int FocusButton() const { return m_bFatal ? kButtonClose : kButtonOk; }
    // Escape closes the program from a fatal message and answers OK otherwise.
    int EscapeResult() const { return m_bFatal ? kMessageClose : kMessageOk; }
    // Column 0 the row number from 1, column 1 the message (or the plain text); empty for a row
    // without a message.
    std::wstring CellText(long row, int column) const;
    // A click on a row makes its message current; rows outside the list change nothing.
    void SelectRow(long row);
    long CurrentRow() const { return m_nCurrent; }
    // The collision-detail button: runs the collision-detail dialog with the current message's
    // index when that message carries collision details; true when it ran.
    bool ShowCollisionDetail();
    // The detail edit: the current message's source-line record, its text and "==> " with its
    // detail on the next line; empty without such a record.
    std::wstring DetailText() const;
    // The status bar: "( number, place, module )" of the current message, and of its source-line
    // record after it when that record has a detail.
    std::wstring StatusText() const;
    // The list's two column widths: 4 pixels and, when the rows exceed a page, the scroll bar's
    // width are taken off; column 0 gets a tenth of the rest.
    static std::pair<int, int> ColumnWidths(int listWidth, int scrollBarWidth, bool rowsExceedPage);

private:
    struct Row {
        tagMessage message{};
        std::optional<NcMessageCause> cause;
    };
    void Reset(Mode mode, int offerCancel);
    void AddMessage(const tagMessage& message);
    int Run(int unattendedResult);

    IKernelErrorQueue& m_kernel;
    RowSink m_rows;
    IQxMessageDlgView* m_pView = nullptr;
    std::uint32_t m_nProductMode = 0;
    ColDetailRunner m_colDetail;

    Mode m_mode = kModeMessage;
    std::vector<Row> m_messages;
    std::wstring m_strText;
    int m_nIconKind = -1;
    bool m_bOfferCancel = false;
    bool m_bFatal = false;
    bool m_bOfferColDetail = false;
    std::uint32_t m_nLastFlags = 0;
    long m_nCurrent = -1;
};
