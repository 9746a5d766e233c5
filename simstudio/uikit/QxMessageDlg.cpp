#include "simstudio/uikit/QxMessageDlg.h"

#include <algorithm>

namespace {
constexpr int kCategoryFatal = 127;
constexpr int kCategorySimulation = 1;
constexpr int kCategoryNoCancel = 0;
// The message's flags are the kernel record's attribute word, its collision-detail index the word
// after the tool number; bit 0 of the flags: collision details exist.
constexpr std::uint32_t kFlagColDetail = 1;
constexpr std::uint32_t kProductModeColDetail = 1;

std::uint32_t MessageFlags(const tagMessage& message) {
    return static_cast<std::uint32_t>(message.attribute);
}

template <std::size_t N> std::wstring Bounded(const wchar_t (&text)[N]) {
    std::size_t n = 0;
    while (n < N && text[n])
        ++n;
    return std::wstring(text, n);
}

std::wstring OriginTriple(long number, std::int32_t origin) {
    const auto word = static_cast<std::uint32_t>(origin);
    return L"( " + std::to_wstring(number) + L", " + std::to_wstring(static_cast<long>(word & 0xFFFFFFu)) +
           L", " + std::to_wstring(static_cast<long>(origin >> 24)) + L" )";
}

// The labels before a message's text: "T<tool> ", the sequence and program labels, then ": ".
std::wstring LabelPrefix(const tagMessage& message) {
    std::wstring prefix;
    if (message.tool > 0) prefix += L"T" + std::to_wstring(message.tool) + L" ";
    const std::wstring sequence = Bounded(message.sequence);
    const std::wstring program = Bounded(message.program);
    if (!sequence.empty()) prefix += sequence + L" ";
    if (!program.empty()) prefix += program + L" ";
    if (!prefix.empty()) prefix += L": ";
    return prefix;
}
} // namespace

std::wstring MessageRowText(const tagMessage& message) {
    std::wstring row = LabelPrefix(message);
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

void CQxMessageDlg::Reset(Mode mode, int offerCancel) {
    m_mode = mode;
    m_messages.clear();
    m_strText.clear();
    m_nIconKind = -1;
    m_bOfferCancel = offerCancel != 0;
    m_bFatal = false;
    m_bOfferColDetail = false;
    m_nLastFlags = 0;
    m_nCurrent = -1;
}

void CQxMessageDlg::AddMessage(const tagMessage& message) {
    // The dialog keeps its own copies: the kernel may reuse its records while the window is open.
    Row row;
    row.message = message;
    if (message.cause) row.cause = *message.cause;
    row.message.cause = nullptr;
    m_messages.push_back(row);
    m_nIconKind = message.kind;
    if (message.category == kCategoryFatal) m_bFatal = true;
    if (message.category == kCategoryNoCancel) m_bOfferCancel = false;
    m_nLastFlags = MessageFlags(message);
    if ((m_nLastFlags & kFlagColDetail) != 0 && m_nProductMode == kProductModeColDetail) m_bOfferColDetail = true;
}

int CQxMessageDlg::Run(int unattendedResult) {
    if (m_pView) return m_pView->RunModal(*this);
    for (long row = 0; row < RowCount(); ++row)
        m_rows(std::to_wstring(row + 1) + L" " +
               (m_mode == kModeText ? m_strText
                                    : MessageRowText(m_messages[static_cast<std::size_t>(row)].message)));
    return unattendedResult;
}

int CQxMessageDlg::DoModalText(int offerCancel, const std::wstring& text, int iconKind) {
    Reset(kModeText, offerCancel);
    m_strText = text;
    m_nIconKind = iconKind;
    m_nCurrent = 0;
    return Run(kMessageOk);
}

int CQxMessageDlg::DoModalMessage(int offerCancel, const tagMessage* message) {
    if (!message) return kMessageOk;
    Reset(kModeMessage, offerCancel);
    AddMessage(*message);
    m_nCurrent = 0;
    return Run(m_bFatal ? kMessageClose : kMessageOk);
}

int CQxMessageDlg::DoModalErrors(int offerCancel) {
    const long count = m_kernel.guiGetErrorCount();
    if (count <= 0) return kMessageOk;
    Reset(kModeErrors, offerCancel);
    bool simulationError = false;
    for (long i = 0; i < count; ++i) {
        const tagMessage* message = m_kernel.guiGetError();
        if (!message) break; // the queue ran dry before its count
        simulationError = simulationError || message->category == kCategorySimulation;
        AddMessage(*message);
    }
    if (simulationError) m_kernel.guiSetSimErrorDetected(1);
    m_nIconKind = 2;
    if (!m_messages.empty()) m_nCurrent = 0;
    return Run(m_bFatal ? kMessageClose : kMessageOk);
}

long CQxMessageDlg::RowCount() const {
    return m_mode == kModeText ? 1 : static_cast<long>(m_messages.size());
}

std::uint32_t CQxMessageDlg::IconResource(int iconKind) {
    return iconKind == 2 ? 572u : iconKind == 1 ? 573u : 571u;
}

bool CQxMessageDlg::ShowsButton(int id) const {
    switch (id) {
    case kButtonOk:
        return !m_bFatal;
    case kButtonClose:
        return m_bFatal;
    case kButtonCancel:
        return !m_bFatal && m_bOfferCancel;
    case kButtonDetail:
        return m_bOfferColDetail;
    default:
        return false;
    }
}

std::wstring CQxMessageDlg::CellText(long row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    if (m_mode == kModeText && m_strText.empty()) return {};
    if (column == 0) return std::to_wstring(row + 1);
    if (column != 1) return {};
    if (m_mode == kModeText) return m_strText;
    const tagMessage& message = m_messages[static_cast<std::size_t>(row)].message;
    std::wstring cell = LabelPrefix(message) + Bounded(message.text);
    const std::wstring detail = Bounded(message.word);
    if (!detail.empty()) cell += L"    ==> " + detail;
    return cell;
}

void CQxMessageDlg::SelectRow(long row) {
    if (m_mode == kModeText || row < 0 || row >= RowCount()) return;
    m_nCurrent = row;
}

bool CQxMessageDlg::ShowCollisionDetail() {
    if (m_mode == kModeText || m_nCurrent < 0 || m_nCurrent >= RowCount()) return false;
    const tagMessage& message = m_messages[static_cast<std::size_t>(m_nCurrent)].message;
    if ((MessageFlags(message) & kFlagColDetail) == 0 || !m_colDetail) return false;
    m_colDetail(message.reserved);
    return true;
}

std::wstring CQxMessageDlg::DetailText() const {
    if (m_mode == kModeText || m_nCurrent < 0 || m_nCurrent >= RowCount()) return {};
    const Row& row = m_messages[static_cast<std::size_t>(m_nCurrent)];
    if (!row.cause) return {};
    std::wstring text = Bounded(row.cause->text) + L"\n";
    const std::wstring detail = Bounded(row.cause->savedText);
    if (!detail.empty()) text += L"==> " + detail + L"\n";
    return text;
}

std::wstring CQxMessageDlg::StatusText() const {
    if (m_mode == kModeText || m_nCurrent < 0 || m_nCurrent >= RowCount()) return {};
    const Row& row = m_messages[static_cast<std::size_t>(m_nCurrent)];
    std::wstring text = OriginTriple(row.message.code, row.message.origin);
    if (row.cause && row.cause->savedText[0] != 0)
        text += L", " + OriginTriple(row.cause->related, row.cause->savedOrigin);
    return text;
}

std::pair<int, int> CQxMessageDlg::ColumnWidths(int listWidth, int scrollBarWidth, bool rowsExceedPage) {
    int available = listWidth - 4;
    if (rowsExceedPage) available -= scrollBarWidth;
    available = std::max(0, available);
    const int first = available / 10;
    return {first, available - first};
}
