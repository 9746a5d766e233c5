/*
 * Keeps the message pane's state and decides what its clicks and commands do, reaching the
 * kernel's list through m_kernel and the main frame through m_host. A click goes through OnClick,
 * which sets the flags that IsEnabled later reads. A tool goes through OnCommand, which acts on
 * the kernel at once and returns an Action for the window to apply to its list. Filter and clear
 * commands end in RefreshMessages, which compares fresh counts with the stored ones and reports
 * what changed.
 */
#include "simstudio/shell/wx/MessagePaneModel.h"

#include "nckernel/GuiMessages.h"
#include "platform/Utf8.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudiores/StringTable.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr std::uint32_t kModalBit = 0x80000000u;
// Bits of the running-job word that make the dialog offer no further run.
constexpr std::uint32_t kJobActiveBits = RunBit::kSingleStep | RunBit::kContinuousRun | RunBit::kBatchStep;
constexpr std::uint32_t kStepBit = RunBit::kSingleStep;
constexpr std::size_t kTipMax = 79;
// Index 0, 1, 2 means A, B, C in the masks, the labels and the counts alike. The masks share no
// bit and together give 0x19 | 0x4 | 0x2 = 0x1F, the value of kAll.
constexpr long kGroupMasks[3] = {MessageGroups::kGroupA, MessageGroups::kGroupB, MessageGroups::kGroupC};
constexpr std::uint32_t kGroupLabelIds[3] = {124, 301, 302};

// A kernel text field, which need not be terminated within its array.
template <std::size_t N> std::wstring Field(const wchar_t (&text)[N]) {
    // wcsnlen stops at N, so a field that fills its whole array is read to its last character and
    // no further.
    return std::wstring(text, wcsnlen(text, N));
}

// A negative kernel result is stored as 0, so a count can serve as a list length without another
// test.
long NotNegative(long value) {
    return value < 0 ? 0 : value;
}

} // namespace

long CKernelMessageList::GetMessageCount(long kindMask) {
    return guiGetMessageCount(kindMask);
}
long CKernelMessageList::GetMessageTotalCount() {
    return guiGetMessageTotalCount();
}
const tagMessage* CKernelMessageList::GetMessage(long row) {
    return guiGetMessage(row);
}
long CKernelMessageList::SetShowMessMode(long kindMask) {
    return guiSetShowMessMode(kindMask);
}
long CKernelMessageList::ResetMessage(long keepMask) {
    return guiResetMessage(keepMask);
}
long CKernelMessageList::SetMessageObj(long row) {
    return guiSetMessageObj(0, row);
}
long CKernelMessageList::SetShowMessPos(long row) {
    return guiSetShowMessPos(row);
}
long CKernelMessageList::HighlightMessageToolPath(long row) {
    return guiHighlightMessageToolPath(row);
}

// The colon is added only when something stands before it: tool 3, sequence "N10", no program and
// the text "Limit" give "T3 N10 : Limit", while a message with none of the three starts straight
// with its text.
std::wstring MessagePaneRowText(const tagMessage& message) {
    std::wstring row;
    if (message.tool > 0) row += L"T" + std::to_wstring(message.tool) + L" ";
    const std::wstring sequence = Field(message.sequence);
    if (!sequence.empty()) row += sequence + L" ";
    const std::wstring program = Field(message.program);
    if (!program.empty()) row += program + L" ";
    if (!row.empty()) row += L": ";
    row += Field(message.text);
    const std::wstring detail = Field(message.word);
    if (!detail.empty()) row += L"    ==> " + detail;
    return row;
}

// A group with a count of 0 is still listed; a negative count or a filter with none of its bits
// leaves it out. With filter 0x06, counts 2, 5, 0 and labels "A", "B", "C" the tip is "B : 5, C :
// 0".
std::wstring MessagePaneTip(long filter, const long counts[3], const std::wstring labels[3]) {
    std::wstring tip;
    for (int g = 0; g < 3; ++g) {
        if ((filter & kGroupMasks[g]) == 0 || counts[g] < 0) continue;
        if (!tip.empty()) tip += L", ";
        tip += labels[g] + L" : " + std::to_wstring(counts[g]);
    }
    if (tip.size() > kTipMax) tip.resize(kTipMax);
    return tip;
}

CMessagePaneModel::CMessagePaneModel(IMessagePaneKernel& kernel, IMessagePaneHost& host)
    : m_kernel(kernel), m_host(host) {
    for (int g = 0; g < 3; ++g)
        m_labels[g] = platform::WideFromUtf8(simstudiores::LoadString(kGroupLabelIds[g]));
}

std::wstring CMessagePaneModel::ButtonText(int group) const {
    return std::to_wstring(m_nGroupCount[group]) + L" " + m_labels[group];
}

// The jump and selection flags are dropped on each refresh, even when no count changed, so the
// tools that need them stay off until the next click. m_nPosMark is left alone, which is why the
// clear command resets it separately.
CMessagePaneModel::Refresh CMessagePaneModel::RefreshMessages() {
    Refresh result;
    m_bJump = 0;
    m_bSelected = 0;
    for (int g = 0; g < 3; ++g) {
        const long count = NotNegative(m_kernel.GetMessageCount(kGroupMasks[g]));
        if (count != m_nGroupCount[g]) result.countsChanged = true;
        m_nGroupCount[g] = count;
    }
    const long listed = NotNegative(m_kernel.GetMessageCount(m_nFilter));
    if (listed == m_nListed) return result;
    m_nListed = listed;
    m_nTotal = NotNegative(m_kernel.GetMessageTotalCount());
    result.listChanged = true;
    return result;
}

// Row -1 or a zero m_bLock just drops both flags. Otherwise the message's position decides: with
// one, m_nPosMark is set and Show becomes available; without one, Jump and Open do.
int CMessagePaneModel::OnClick(long row) {
    m_bJump = 0;
    m_bSelected = 0;
    if (!m_bLock || row < 0) return 1;
    const tagMessage* message = m_kernel.GetMessage(row);
    // A row the kernel no longer has is ignored.
    if (!message) return 1;
    m_nPosMark = message->hasPosition ? 1 : 0;
    m_bJump = message->hasPosition ? 0 : 1;
    m_bSelected = 1;
    return 1;
}

void CMessagePaneModel::OnDoubleClick(long row) {
    if (m_bLock && row >= 0) OpenMessage(row);
}

// Kind 3 never opens the dialog; its position is shown if it has one. The other kinds run the
// modal dialog, whose answer 3 asks the host to close the program.
void CMessagePaneModel::OpenMessage(long row) {
    if (m_kernel.SetMessageObj(row) == 0) m_host.SendToMainFrame(kMsgShowNcObject, 1, 2);
    const tagMessage* shown = m_kernel.GetMessage(row);
    if (!shown) return;
    // The dialog may let the kernel change its list: the pane works on its own copy.
    const tagMessage message = *shown;
    m_nPosMark = message.hasPosition ? 1 : 0;
    if (message.kind == 3) {
        if (message.hasPosition) m_kernel.SetShowMessPos(row);
    } else {
        // Only the low 16 bits of the running-job word stay set while the dialog is open, so
        // 0x30001 would become 0x0001. The active flag is taken from the full word first, and that
        // word is put back before a close is requested.
        const std::uint32_t running = m_host.RunningJobWord();
        const bool active = (running & kJobActiveBits) != 0;
        m_host.SetRunningJobWord(running & 0xFFFFu);
        const int answer = m_host.RunMessageDialog(message, active);
        m_host.SetRunningJobWord(running);
        if (answer == 3) m_host.RequestClose();
    }
    // Ends what the message with wParam 1 began; it is sent even if SetMessageObj did not return 0
    // and no 1 went out.
    m_host.SendToMainFrame(kMsgShowNcObject, 0, 2);
    m_kernel.HighlightMessageToolPath(row);
    m_host.RedrawAllViews();
}

bool CMessagePaneModel::Unlocked() const {
    return (m_host.InteractionModeWord() & kModalBit) == 0;
}

// Hide is the one command that stays available while the modal bit is set. Show and Open exclude
// each other, as they test m_nPosMark in opposite ways. m_nEnabledButtons governs filter A through
// bit 0x1 and filter C through bit 0x2, but not filter B.
bool CMessagePaneModel::IsEnabled(int command) const {
    const bool unlocked = Unlocked();
    switch (command) {
    case MessageCmd::kJump: return unlocked && m_bLock && m_bJump;
    case MessageCmd::kPrevious:
    case MessageCmd::kNext: return unlocked && m_bSelected;
    case MessageCmd::kClear: return unlocked && m_nTotal >= 1 && m_bLock;
    case MessageCmd::kShowPosition: return unlocked && m_nTotal >= 1 && m_nPosMark && m_bLock;
    case MessageCmd::kHidePosition: return true;
    case MessageCmd::kFilterA: return unlocked && (m_nEnabledButtons & 0x1);
    case MessageCmd::kFilterB: return unlocked;
    case MessageCmd::kFilterC: return unlocked && (m_nEnabledButtons & 0x2);
    case MessageCmd::kOpen: return unlocked && m_bSelected && !m_nPosMark;
    default: return false;
    }
}

bool CMessagePaneModel::IsChecked(int command) const {
    switch (command) {
    case MessageCmd::kFilterA: return (m_nFilter & MessageGroups::kGroupA) != 0;
    case MessageCmd::kFilterB: return (m_nFilter & MessageGroups::kGroupB) != 0;
    case MessageCmd::kFilterC: return (m_nFilter & MessageGroups::kGroupC) != 0;
    default: return false;
    }
}

CMessagePaneModel::Refresh CMessagePaneModel::SetFilter() {
    m_kernel.SetShowMessMode(m_nFilter);
    return RefreshMessages();
}

// XOR flips a group's bits together: 0x1F with group A's 0x19 gives 0x06, and a second toggle
// gives 0x1F back. As long as m_nFilter holds whole groups, IsChecked may therefore test for any
// bit of a group.
CMessagePaneModel::Refresh CMessagePaneModel::ToggleFilter(long bits) {
    m_nFilter ^= static_cast<std::int32_t>(bits);
    return SetFilter();
}

// The target row enters the action only at the end, so a target without a message selects nothing
// and the caller's deselectRow alone takes effect.
void CMessagePaneModel::StepTo(long target, Action& action) {
    const tagMessage* message = m_kernel.GetMessage(target);
    if (!message) return;
    const bool hasPosition = message->hasPosition != 0;
    m_nPosMark = hasPosition ? 1 : 0;
    bool redraw = false;
    if (hasPosition) {
        m_kernel.SetShowMessPos(target);
        redraw = true;
    }
    if (m_kernel.SetMessageObj(target) == 0) {
        m_host.SendToMainFrame(kMsgShowNcObject, 1, 2);
        redraw = true;
    }
    // The highlight is requested only when neither step above has called for a redraw, since ||
    // stops at a true left side.
    if (redraw || m_kernel.HighlightMessageToolPath(target) == 1) m_host.RedrawAllViews();
    action.selectRow = target;
}

CMessagePaneModel::Action CMessagePaneModel::OnCommand(int command, long selectedRow) {
    Action action;
    action.handled = true;
    switch (command) {
    case MessageCmd::kJump:
        // While the single-step bit is set the jump does nothing, yet the command still counts as
        // handled.
        if (m_host.RunningJobWord() & kStepBit) break;
        if (selectedRow < 0) break;
        {
            bool redraw = false;
            if (m_kernel.SetMessageObj(selectedRow) == 0) {
                m_host.SendToMainFrame(kMsgShowNcObject, 1, 2);
                // A completed jump turns its own tool off; OnClick sets the flag again for a
                // message without a position.
                m_bJump = 0;
                redraw = true;
            }
            if (redraw || m_kernel.HighlightMessageToolPath(selectedRow) != 0) m_host.RedrawAllViews();
        }
        break;
    case MessageCmd::kPrevious:
    case MessageCmd::kNext:
        if (selectedRow < 0) break;
        action.deselectRow = selectedRow;
        // Both ends hold: with 5 listed rows, Next on row 4 gives min(5, 4) = 4 and Previous on
        // row 0 gives max(0, -1) = 0, so the same row is deselected and then selected again.
        if (command == MessageCmd::kPrevious)
            StepTo(std::max(0L, selectedRow - 1), action);
        else
            StepTo(std::max(0L, std::min(selectedRow + 1, m_nListed - 1)), action);
        break;
    case MessageCmd::kClear:
        m_kernel.ResetMessage(0);
        action.refresh = RefreshMessages();
        m_nPosMark = 0;
        break;
    case MessageCmd::kShowPosition:
        // Without a selected row this sends -1, the same request as Hide.
        m_kernel.SetShowMessPos(selectedRow < 0 ? -1 : selectedRow);
        m_host.RedrawAllViews();
        break;
    case MessageCmd::kHidePosition:
        m_kernel.SetShowMessPos(-1);
        m_host.RedrawAllViews();
        break;
    case MessageCmd::kFilterA:
    case MessageCmd::kFilterB:
    case MessageCmd::kFilterC: {
        const long bits = command == MessageCmd::kFilterA   ? MessageGroups::kGroupA
                          : command == MessageCmd::kFilterB ? MessageGroups::kGroupB
                                                            : MessageGroups::kGroupC;
        action.refresh = ToggleFilter(bits);
        action.clearSelection = true;
        break;
    }
    case MessageCmd::kOpen:
        if (selectedRow >= 0) OpenMessage(selectedRow);
        break;
    default: action.handled = false; break;
    }
    return action;
}
