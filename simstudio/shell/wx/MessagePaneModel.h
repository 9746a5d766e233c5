// What the message pane knows and decides without a window: the group counts and the show filter,
// the row texts, the flags of the last click, the commands' enabling and actions. The kernel and the
// main frame are reached through two small interfaces so that the logic runs without either.
#pragma once

#include <cstdint>
#include <string>

struct tagMessage;

namespace MessageGroups {
// Category bits of the kernel's message counts and show filter.
constexpr long kGroupA = 0x19;
constexpr long kGroupB = 0x4;
constexpr long kGroupC = 0x2;
constexpr long kAll = 0x1F;
} // namespace MessageGroups

// Commands of the pane's tool bar.
namespace MessageCmd {
constexpr int kJump = 32990;
constexpr int kPrevious = 32991;
constexpr int kNext = 32992;
constexpr int kClear = 32993;
constexpr int kShowPosition = 33013;
constexpr int kHidePosition = 33065;
constexpr int kFilterA = 33125;
constexpr int kFilterB = 33126;
constexpr int kFilterC = 33127;
constexpr int kOpen = 33134;
} // namespace MessageCmd

// The main frame's message that shows the NC line behind the kernel's current object.
constexpr unsigned kMsgShowNcObject = 0x2B2E;

// The kernel's message list as the pane uses it.
class IMessagePaneKernel {
public:
    virtual ~IMessagePaneKernel() = default;
    virtual long GetMessageCount(long kindMask) = 0;
    virtual long GetMessageTotalCount() = 0;
    virtual const tagMessage* GetMessage(long row) = 0;
    virtual long SetShowMessMode(long kindMask) = 0;
    virtual long ResetMessage(long keepMask) = 0;
    virtual long SetMessageObj(long row) = 0;
    virtual long SetShowMessPos(long row) = 0;
    virtual long HighlightMessageToolPath(long row) = 0;
};

// The real kernel's exports.
class CKernelMessageList : public IMessagePaneKernel {
public:
    long GetMessageCount(long kindMask) override;
    long GetMessageTotalCount() override;
    const tagMessage* GetMessage(long row) override;
    long SetShowMessMode(long kindMask) override;
    long ResetMessage(long keepMask) override;
    long SetMessageObj(long row) override;
    long SetShowMessPos(long row) override;
    long HighlightMessageToolPath(long row) override;
};

// What the pane needs from the main frame and the application.
class IMessagePaneHost {
public:
    virtual ~IMessagePaneHost() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual void SetRunningJobWord(std::uint32_t word) = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual void SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void RedrawAllViews() = 0;
    // The message dialog for one message, modal (over the splash window while there is one); its
    // result (3: the program is to close).
    virtual int RunMessageDialog(const tagMessage& message, bool jobActive) = 0;
    // The close was asked for: the frame's close-requested flag and a posted close.
    virtual void RequestClose() = 0;
};

// A list row: "T<tool> ", sequence and program labels, ": " after any of them, the text and
// "    ==> " with the detail when there is one.
std::wstring MessagePaneRowText(const tagMessage& message);
// The list's tool-tip: "<label> : <count>" of every group the filter shows, joined by ", ", at most
// 79 characters.
std::wstring MessagePaneTip(long filter, const long counts[3], const std::wstring labels[3]);

class CMessagePaneModel {
public:
    CMessagePaneModel(IMessagePaneKernel& kernel, IMessagePaneHost& host);

    // What a refresh changed, for the window to show.
    struct Refresh {
        bool countsChanged = false;
        bool listChanged = false;
    };
    Refresh RefreshMessages();
    // A list click on `row` (-1: none); always 1.
    int OnClick(long row);
    void OnDoubleClick(long row);
    void OpenMessage(long row);

    bool IsEnabled(int command) const;
    bool IsChecked(int command) const;
    // What a command asks of the list afterwards.
    struct Action {
        bool handled = false;
        // The row that loses selection and focus before anything else (-1: none).
        long deselectRow = -1;
        // The row that gets selection and focus and is scrolled into view (-1: none).
        long selectRow = -1;
        // The filter changed: the list's selection and focus are removed.
        bool clearSelection = false;
        Refresh refresh;
    };
    // `selectedRow`: the first selected row of the list, -1 when none.
    Action OnCommand(int command, long selectedRow);

    // The filter goes to the kernel and the list is re-read.
    Refresh SetFilter();

    // The kernel's message of a row; null when it has none.
    const tagMessage* Message(long row) { return row < 0 ? nullptr : m_kernel.GetMessage(row); }
    // Empties the kernel's list (the pane's window was created).
    void ResetKernelList() { m_kernel.ResetMessage(0); }

    // The button text of a group (0 A, 1 B, 2 C): "<count> <label>".
    std::wstring ButtonText(int group) const;
    const std::wstring& Label(int group) const { return m_labels[group]; }
    std::wstring Tip() const { return MessagePaneTip(m_nFilter, m_nGroupCount, m_labels); }

    std::int32_t m_bLock = 1;
    std::int32_t m_bJump = 0;
    std::int32_t m_bSelected = 0;
    std::int16_t m_nPosMark = 0;
    std::int32_t m_nFilter = MessageGroups::kAll;
    std::int32_t m_nEnabledButtons = 7;
    long m_nListed = 0;
    long m_nTotal = 0;
    long m_nGroupCount[3] = {0, 0, 0};

private:
    bool Unlocked() const;
    void StepTo(long target, Action& action);
    Refresh ToggleFilter(long bits);

    IMessagePaneKernel& m_kernel;
    IMessagePaneHost& m_host;
    std::wstring m_labels[3];
};
