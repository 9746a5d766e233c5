/*
 * Runs a dialog that writes one numbered D, H or P offset into a channel's tool list. Setters,
 * ReadCurrentEntry or OpenExisting supply presets, Init puts them in the view and works out the
 * highest number, and ApplyOffset checks the typed number, makes the entry current, fills it and
 * tells the parent. Init has to come before ApplyOffset, because the limit starts at 0 and refuses
 * every number until then. The kind given at construction selects the constants and the pack
 * slots.
 */
#include "simstudio/tooldlg/ToolOffsetModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

using namespace tool_offset;

namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

constexpr std::uint32_t kRangeMessage = 40033;
constexpr std::uint32_t kExistsQuestion = 40002;
constexpr std::uint32_t kAppliedMessage = 40003;

// Indexed by the numeric value of ToolOffsetKind, so the rows must stay in the order kD, kH, kP.
const ToolOffsetConstants kConstants[3] = {
    {534, 4, L'D', 0x100000, 0x8000000, 4},
    {535, 5, L'H', 0x200000, 0x10000000, 4},
    {536, 6, L'P', 0x400000, 0x20000000, 3},
};
constexpr long kLargestP = 512;

// Leading digits, as the edit's integer reading takes them; none give 0.
long ReadNumber(const std::wstring& text) {
    return std::wcstol(text.c_str(), nullptr, 10);
}

// A text that is no number reads as 0.
double ReadValue(const std::wstring& text) {
    return std::wcstod(text.c_str(), nullptr);
}

// Carries the bits of a single-precision number in a 32-bit integer slot: 1.0 becomes 0x3F800000.
// A plain cast to integer would lose the fraction.
std::int32_t FloatBits(double value) {
    const float f = static_cast<float>(value);
    std::int32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

double FromFloatBits(std::int32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

const ToolOffsetConstants& OffsetConstants(ToolOffsetKind kind) {
    return kConstants[static_cast<int>(kind)];
}

ToolOffsetModel::ToolOffsetModel(ToolOffsetKind kind, long channel, int numberMode, ToolOffsetEnv env,
                                 ToolOffsetView& view)
    : m_kind(kind), m_constants(OffsetConstants(kind)), m_nChannel(channel), m_nNumberMode(numberMode),
      m_env(std::move(env)), m_view(view) {}

void ToolOffsetModel::SetPValue(int i, double value) {
    if (i >= 0 && i < kPValues) m_pValues[static_cast<std::size_t>(i)] = value;
}

// Without a kernel, or when the read fails, the presets stay as they were. P takes its eight
// values from integer slots 41 to 48.
void ToolOffsetModel::ReadCurrentEntry() {
    if (m_env.kernel == nullptr) return;
    tagGUIPackParams pack{};
    if (m_env.kernel->guiGetCurToollistData(m_constants.dataFlag | 0x1, &pack) != 0) return;
    m_nNumber = PackIntSlot(pack, 1);
    switch (m_kind) {
    case ToolOffsetKind::kD:
        m_dValue = pack.dValue[37];
        break;
    case ToolOffsetKind::kH:
        m_dValue = pack.dValue[38];
        break;
    case ToolOffsetKind::kP:
        m_nTip = PackIntSlot(pack, 19);
        for (int i = 0; i < kPValues; ++i)
            m_pValues[static_cast<std::size_t>(i)] = FromFloatBits(PackIntSlot(pack, 41 + i));
        break;
    }
}

bool ToolOffsetModel::OpenExisting(long number) {
    if (m_env.kernel == nullptr ||
        m_env.kernel->guiSetNextToolItem(m_nChannel, m_constants.kernelKind, number) != 0)
        return false;
    ReadCurrentEntry();
    return true;
}

std::wstring ToolOffsetModel::PlainCaption() const {
    return Text(static_cast<std::uint32_t>(m_constants.templateId));
}

// Builds the format first and then uses it: 3 decimals give "%.3lf", and 1.5 becomes 1.500.
std::wstring ToolOffsetModel::FormatValue(double value) const {
    char format[16];
    std::snprintf(format, sizeof format, "%%.%dlf", m_env.decimals);
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return platform::WideFromUtf8(text);
}

// True for flag 1, which closes the dialog after a successful apply; a missing callback counts as
// not 1. The check box shows the inverse.
bool ToolOffsetModel::ContinuousOn() const {
    return m_env.toolNotCont && m_env.toolNotCont() == 1;
}

void ToolOffsetModel::Init() {
    m_view.SetCaption(PlainCaption());
    m_view.SetContinuousCheck(!ContinuousOn());
    if (m_kind == ToolOffsetKind::kP) {
        m_nMaxNumber = kLargestP;
    } else {
        // A kernel maximum of 1000 gives 999 as the highest number and a limit of three
        // characters. Without a kernel the highest number is 0, and ApplyOffset refuses whatever
        // is typed.
        m_nMaxNumber = m_env.kernel ? m_env.kernel->guiGetMaxOffset() - 1 : 0;
    }
    m_view.SetNumberLimit(static_cast<int>(std::to_wstring(m_nMaxNumber > 0 ? m_nMaxNumber : 0).size()));
    m_view.SetNumberText(std::to_wstring(m_nNumber));
    if (m_kind == ToolOffsetKind::kP) {
        for (int i = 0; i < kPValues; ++i)
            m_view.SetValueText(i, FormatValue(m_pValues[static_cast<std::size_t>(i)]));
        // An out-of-range preset falls back to 0 before it selects a list row and a picture.
        if (m_nTip < 0 || m_nTip >= kTipCount) m_nTip = 0;
        m_view.SelectTip(m_nTip);
        m_view.ShowTipPicture(m_nTip);
    } else {
        m_view.SetValueText(0, FormatValue(m_dValue));
    }
    if (m_nNumberMode == 0) {
        m_view.SetNumberReadOnly(true);
        // Replaces the plain caption set above with, for example, D7.
        m_view.SetCaption(std::wstring(1, m_constants.prefix) + std::to_wstring(m_nNumber));
        m_view.HideContinuousCheck();
        m_view.SetFocusTo(ToolOffsetView::Focus::kFirstValue);
    } else {
        m_view.SetFocusTo(ToolOffsetView::Focus::kFirstTabStop);
    }
}

void ToolOffsetModel::OnTipChosen(int tip) {
    if (tip < 0 || tip >= kTipCount) return;
    m_nTip = tip;
    m_view.ShowTipPicture(tip);
}

int ToolOffsetModel::ApplyOffset() {
    ToolOffsetCalls* kernel = m_env.kernel;
    const long number = ReadNumber(m_view.NumberText());
    if (number < 1 || number > m_nMaxNumber) {
        m_view.ShowError(Text(kRangeMessage) + L"[1 - " + std::to_wstring(m_nMaxNumber) + L"]");
        m_view.SetCaption(PlainCaption());
        m_view.SetFocusTo(ToolOffsetView::Focus::kNumber);
        return -1;
    }
    if (kernel == nullptr) return -1;
    // The question is skipped for the number the dialog already holds, so applying 5 twice asks at
    // most once, while moving on to an existing 6 asks. It must come before guiAddToollist, which
    // empties an existing entry.
    if (number != m_nNumber && kernel->guiExistToollist(m_nChannel, m_constants.kernelKind, number) == -1) {
        if (!m_view.AskYesNo(std::to_wstring(number) + Text(kExistsQuestion))) {
            m_view.SetCaption(PlainCaption());
            m_view.SetFocusTo(ToolOffsetView::Focus::kNumber);
            return -1;
        }
    }
    if (kernel->guiAddToollist(m_nChannel, m_constants.kernelKind, number) != 0) {
        if (m_env.showMessages) m_env.showMessages();
        m_view.SetCaption(PlainCaption());
        return -1;
    }
    // Set once the kernel has accepted the entry, so a refusal leaves the old number in force for
    // the next overwrite check.
    m_nNumber = number;

    tagGUIPackParams pack{};
    switch (m_kind) {
    case ToolOffsetKind::kD:
        m_dValue = ReadValue(m_view.ValueText(0));
        pack.dValue[37] = m_dValue;
        break;
    case ToolOffsetKind::kH:
        m_dValue = ReadValue(m_view.ValueText(0));
        pack.dValue[38] = m_dValue;
        break;
    case ToolOffsetKind::kP:
        PackIntSlot(pack, 19) = m_nTip;
        for (int i = 0; i < kPValues; ++i) {
            m_pValues[static_cast<std::size_t>(i)] = ReadValue(m_view.ValueText(i));
            // m_pValues keeps the double as read; the kernel gets it rounded to single precision.
            PackIntSlot(pack, 41 + i) = FloatBits(m_pValues[static_cast<std::size_t>(i)]);
        }
        break;
    }
    kernel->guiSetCurToollistData(m_constants.dataFlag, &pack);
    // Filing the entry into the channel's sorted list; the kernel reports its own failures.
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) = static_cast<std::int32_t>(m_nChannel);
    kernel->guiSetCurToollistData(0, &pack);

    m_view.SetCaption(PlainCaption() + L" / " + std::to_wstring(number) + Text(kAppliedMessage));
    m_view.NotifyParent(number, m_constants.kindBit);
    if (m_env.setToolListModified) m_env.setToolListModified();
    kernel->guiSetMinToolDia();
    return 0;
}

void ToolOffsetModel::OnApplyButton() {
    // With a fixed number the button closes the dialog whatever the flag says, while Enter goes by
    // the flag alone. A failed apply leaves it open.
    if (ApplyOffset() == 0 && (ContinuousOn() || m_nNumberMode == 0)) m_view.EndDialog(0);
}

void ToolOffsetModel::OnEnterKey() {
    if (ApplyOffset() == 0 && ContinuousOn()) m_view.EndDialog(0);
}

void ToolOffsetModel::OnCloseButton() {
    m_view.EndDialog(0);
}

void ToolOffsetModel::OnContinuousClicked() {
    // Inverted: a checked box saves 0 (stay open), an unchecked one 1 (close after an apply).
    const std::int16_t flag = m_view.ContinuousChecked() ? 0 : 1;
    if (m_env.saveToolNotCont) m_env.saveToolNotCont(flag);
}
