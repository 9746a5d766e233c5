// The main window's title from the command line, the edition and the settings.
#include "simstudio/shell/FrameTitle.h"

#include <gtest/gtest.h>

namespace {

// The year stands before the edition, except for the exact modes 16 and 32, where it follows it,
// and hideVersion drops it: SOLID with mode 1 gives "2025 SOLID", Vorn with 32 gives "Vorn 2025".
// With both customisation flags set, one suffix is added, that of sorbane.
TEST(FrameTitle, ComposedFromEditionYearAndCustomisation) {
    struct Case {
        std::wstring custom;
        std::wstring edition;
        std::uint32_t mode;
        bool hide, sorbane, kosterbrand;
        std::wstring expected;
    } cases[] = {
        {L"", L"SOLID", 1, false, false, false, L"MILVOX 2025 SOLID (x64)"},
        {L"", L"SOLID", 1, true, false, false, L"MILVOX SOLID (x64)"},
        {L"", L"TURN", 8, false, false, false, L"MILVOX 2025 TURN (x64)"},
        {L"", L"Kiv", 16, false, false, false, L"MILVOX Kiv 2025 (x64)"},
        {L"", L"Vorn", 32, true, false, false, L"MILVOX Vorn (x64)"},
        {L"", L"Vorn", 32, false, false, false, L"MILVOX Vorn 2025 (x64)"},
        // Only the exact modes 16 and 32 put the edition first.
        {L"", L"SOLID", 16 | 1, false, false, false, L"MILVOX 2025 SOLID (x64)"},
        {L"", L"TOOL", 4, false, true, false, L"MILVOX 2025 TOOL (x64) SORBANE CUSTOMIZE"},
        {L"", L"TOOL", 4, false, false, true, L"MILVOX 2025 TOOL (x64) KOSTERBRAND CUSTOMIZE"},
        {L"", L"TOOL", 4, false, true, true, L"MILVOX 2025 TOOL (x64) SORBANE CUSTOMIZE"},
        // The command line's title replaces all but the customisation.
        {L"Shop A", L"SOLID", 1, false, false, false, L"Shop A"},
        {L"Shop A", L"Kiv", 16, true, false, true, L"Shop A KOSTERBRAND CUSTOMIZE"},
    };
    for (const Case& c : cases) {
        // A fresh set of inputs for each case, so nothing carries over. frameTitle is the same
        // throughout, which lets the rows with a custom title show that it is left out.
        FrameTitleInputs in;
        in.customTitle = c.custom;
        in.frameTitle = L"MILVOX";
        in.edition = c.edition;
        in.productMode = c.mode;
        in.hideVersion = c.hide;
        in.sorbane = c.sorbane;
        in.kosterbrand = c.kosterbrand;
        // The mode is printed with a failure because SOLID occurs with two different modes.
        EXPECT_EQ(FrameWindowTitle(in), c.expected) << c.edition << " " << c.mode;
    }
}

} // namespace
