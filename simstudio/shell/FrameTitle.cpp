/*
 * Builds the main window's title from the given inputs alone, with no state kept between calls.
 */
#include "simstudio/shell/FrameTitle.h"

namespace {
constexpr const wchar_t* kYearText = L"2025";
constexpr std::uint32_t kKivMode = 16, kVornMode = 32;
} // namespace

std::wstring FrameWindowTitle(const FrameTitleInputs& in) {
    std::wstring title;
    if (!in.customTitle.empty()) {
        title = in.customTitle;
    } else {
        // With the name "X", Kiv gives "X Kiv 2025 (x64)" and TURN gives "X 2025 TURN (x64)"; a
        // hidden version drops the year and its space.
        title = in.frameTitle + L" ";
        // Kiv and Vorn name their edition before the year; the others after it.
        if (in.productMode == kKivMode || in.productMode == kVornMode) {
            title += in.edition;
            if (!in.hideVersion) title += std::wstring(L" ") + kYearText;
        } else {
            if (!in.hideVersion) title += std::wstring(kYearText) + L" ";
            title += in.edition;
        }
        title += L" (x64)";
    }
    // Added to a custom title too; with both flags set, only the first suffix appears.
    if (in.sorbane)
        title += L" SORBANE CUSTOMIZE";
    else if (in.kosterbrand)
        title += L" KOSTERBRAND CUSTOMIZE";
    return title;
}
