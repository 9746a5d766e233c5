// The macro-variable number dialog: what it accepts, what it refuses, and its result after OK.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/wx/MacroValue.h"

#include <wx/button.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Number texts go first through the bare check and the bare reading, then through the dialog that
// uses them on OK. The check reads a text as a number, compares it with the numbers of the status
// items, and returns 0 plus a normalised text, or a refusal code with the result left alone. The
// dialog test drives OnOK directly, with refusals recorded instead of shown, so it needs a toolkit
// but no user. The first two tests need neither.
TEST(MacroValueCheck, AcceptsPositiveNumbersAndRefusesTheRest) {
    // One macro item shows #100; items of other kinds with numbers do not count.
    const std::vector<MacroValueStatusItem> items = {{100, L"100"}, {5, L"200"}, {130, L"300"}, {129, L" 0400"}};
    // Comparison is by number, not by text: "400" is taken because " 0400" of item 129 reads as
    // 400, while "200" passes because item 5 is of another kind. Fourteen characters pass and
    // fifteen are refused, even when the value is only 1.
    const struct {
        const wchar_t* text;
        int refusal;
        const wchar_t* result;
    } cases[] = {
        {L"12abc", 0, L"12"},
        {L"0101", 0, L"101"},
        {L"   0102", 0, L"102"},
        {L"+7", 0, L"7"},
        {L"200", 0, L"200"},
        {L"300", 0, L"300"},
        {L"12345678901234", 0, L"12345678901234"},
        {L"0", kMacroValueNotANumber, L""},
        {L"-5", kMacroValueNotANumber, L""},
        {L"abc", kMacroValueNotANumber, L""},
        {L"", kMacroValueNotANumber, L""},
        {L"000000000000001", kMacroValueNotANumber, L""}, // 15 characters
        {L"100", kMacroValueTaken, L""},
        {L"0100", kMacroValueTaken, L""},
        {L"400", kMacroValueTaken, L""},
    };
    for (const auto& c : cases) {
        // The marker shows whether the check wrote to the result, so the empty result column of
        // the refused cases is not compared.
        std::wstring result = L"unset";
        EXPECT_EQ(CheckMacroValueText(c.text, items, &result), c.refusal) << std::wstring(c.text).size();
        if (c.refusal == 0) EXPECT_EQ(result, c.result);
        else EXPECT_EQ(result, L"unset") << "a refusal gives no result";
    }
}

// Reading saturates instead of wrapping. With a 64-bit long the first text is exactly the maximum
// and the second is one above it, yet both give the maximum. Leading zeros do not count towards
// the range, hence -42.
TEST(MacroValueCheck, NumbersOutOfRangeReadAsTheNearestLimit) {
    const struct {
        const wchar_t* text;
        long number;
    } cases[] = {
        {L"9223372036854775807", std::numeric_limits<long>::max()},
        {L"9223372036854775808", std::numeric_limits<long>::max()},
        {L" 123456789012345678901234567890x", std::numeric_limits<long>::max()},
        {L"-9223372036854775808", std::numeric_limits<long>::min()},
        {L"-9223372036854775809", std::numeric_limits<long>::min()},
        {L"-00000000000000000000000000042", -42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacroValueReadNumber(c.text), c.number) << std::wstring(c.text).size();
    // An item whose text is longer than any typed number does not stop the duplicate test.
    const std::vector<MacroValueStatusItem> items = {{100, L"99999999999999999999999"}, {101, L"12"}};
    std::wstring result;
    EXPECT_EQ(CheckMacroValueText(L"7", items, &result), 0);
    EXPECT_EQ(result, L"7");
    // The result pointer may be null when the number is refused.
    EXPECT_EQ(CheckMacroValueText(L"12", items, nullptr), kMacroValueTaken);
}

// Keeps the inherited constructors and replaces only the display of a refusal, so OnOK can be
// called without a message coming up.
class MacroValueRecordingDialog : public CMacroValue {
public:
    using CMacroValue::CMacroValue;
    std::vector<int> refusals;

protected:
    void ShowRefusal(int refusal) override { refusals.push_back(refusal); }
};

TEST(MacroValueDialog, OkKeepsTheDialogOpenUntilTheNumberIsAccepted) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
    auto* frame = new wxFrame(nullptr, wxID_ANY, L"status page");
    const std::vector<MacroValueStatusItem> items = {{110, L"500"}};
    {
        // The inner block ends the dialog's life before the frame is deleted; a wx parent deletes
        // its children, which must not happen to an object on the stack.
        MacroValueRecordingDialog dialog(frame, &items);
        EXPECT_EQ(dialog.GetNumberEdit()->GetId(), CMacroValue::kNumberEditId);
        // Caption from the template's string, Cancel from string 2.
        EXPECT_EQ(dialog.GetTitle(), "Macro Variable");
        auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->GetLabel(), "Close");
        EXPECT_TRUE(dialog.GetResult().empty());
        dialog.GetNumberEdit()->SetValue(L"0500");
        EXPECT_FALSE(dialog.OnOK());
        dialog.GetNumberEdit()->SetValue(L"x");
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(dialog.refusals, (std::vector<int>{kMacroValueTaken, kMacroValueNotANumber}));
        EXPECT_EQ(dialog.GetNumberEdit()->GetValue(), L"x") << "the typed text stays";
        // Spaces on both sides and the leading zero go: " 0501 " becomes "501", which differs from
        // the 500 already shown.
        dialog.GetNumberEdit()->SetValue(L" 0501 ");
        EXPECT_TRUE(dialog.OnOK());
        EXPECT_EQ(dialog.GetResult(), L"501");
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
    delete frame;
}

} // namespace
