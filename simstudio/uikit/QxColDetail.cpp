/*
 * Fills the collision-detail window for one collision and runs its preview, reaching the window
 * through the view and the kernel through its interface. Init fetches and formats the values,
 * registers the preview and places the tool; End must follow it to stop the drawing and free the
 * kernel view.
 */
#include "simstudio/uikit/QxColDetail.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

namespace {

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Grown to the number: a fixed buffer would cut a large value off, unterminated.
std::wstring Fixed(double value, int decimals) {
    // A negative result means the text did not fit, so the buffer doubles from 128 up to 2^20
    // characters; after that the answer is empty.
    for (std::size_t size = 128; size <= (std::size_t{1} << 20); size *= 2) {
        std::wstring text(size, L'\0');
        const int n = std::swprintf(text.data(), size, L"%.*lf", decimals, value);
        if (n >= 0) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
    }
    return {};
}
} // namespace

std::wstring CQxColDetail::LengthText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // With two decimals the limit is -0.005: -0.004 would print as -0.00 and becomes 0, while
    // -0.006 still prints as -0.01.
    if (value <= 0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0;
    return Fixed(value, decimals);
}

std::wstring CQxColDetail::SummaryText(const tagGUIPackParams& pack) {
    const std::wstring count = Res(20390), feed = Res(20234), spindle = Res(20190);
    return L" " + count + L"  :  " + std::to_wstring(static_cast<long>(PackIntSlot(pack, 0))) + L"\n " + feed +
           L"  :  " + Fixed(pack.dValue[2], 4) + L"\n " + spindle + L"  :  " + Fixed(pack.dValue[3], 4) +
           L"\n";
}

void CQxColDetail::Init(IQxColDetailView& view, long index) {
    m_nIndex = index;
    view.SetCaption(Res(kTemplateId));
    view.SetControlText(kFirstLabel, Res(kFirstLabel));
    view.SetControlText(kSecondLabel, Res(kSecondLabel));

    // The pack is large: keep it off the stack.
    auto pack = std::make_unique<tagGUIPackParams>();
    m_kernel.guiGetColDetail(index, pack.get());
    view.SetControlText(kFirstValue, LengthText(pack->dValue[0], m_decimals));
    view.SetControlText(kSecondValue, LengthText(pack->dValue[1], m_decimals));
    view.SetControlText(kSummary, SummaryText(*pack));

    m_kernel.guiSetColPreviewData(index);
    view.SetPreviewFlags(kPreviewFlags);
    if (view.InitPreview(kPreviewKind) != 0) view.ShowKernelMessages();
    if (view.PreviewView() >= 0) view.RunPreviewViewOperation();

    // The previous placement is cleared before the new one is set, and the redraw comes last to
    // show it.
    m_kernel.guiClearColDetailTool();
    m_kernel.guiSetColDetailTool(index);
    view.RedrawAllViews();
}

void CQxColDetail::End(IQxColDetailView& view) {
    // Drawing stops first, so that no redraw can use a view already freed.
    view.StopPreviewRedraw();
    const int preview = view.PreviewView();
    if (preview >= 0) m_kernel.guiTermPreview(preview, kPreviewKind);
}
