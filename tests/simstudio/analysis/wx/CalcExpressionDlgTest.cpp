// The calculator dialog's window: keys and typed characters reach the expression through the
// calculator only, and OK follows whether the expression has a value.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/analysis/wx/CalcExpressionDlg.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace calc_expression_dlg_test {

// Sends events straight to the dialog and its edit, so the tests depend neither on the window
// focus nor on real key presses.
class CalcDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner");
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // The event carries the button as its source, as a real click does, and goes to the dialog,
    // which holds the handlers.
    static void Press(CCalculator& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.ProcessWindowEvent(click);
    }
    // Sends only the character event, with no key-down before it. Both the Unicode and the key
    // code are set, so it does not matter which of the two a handler reads.
    static void TypeChar(CExpressionEdit& edit, wchar_t c) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = c;
        key.m_keyCode = c;
        edit.ProcessWindowEvent(key);
    }
    // The opposite case: only the key-down is sent, so an edit seen afterwards comes from that
    // handler alone.
    static void KeyDown(CExpressionEdit& edit, int code, bool shift = false) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_shiftDown = shift;
        edit.ProcessWindowEvent(key);
    }
    wxFrame* frame = nullptr;
};

// The variable's letter, text and value must be set before OnInitDialog, which copies them into
// the controls.
TEST_F(CalcDialog, OpeningShowsLetterValueAndResult) {
    CCalculator dialog(L"Conversion", L"X*2", frame);
    dialog.SetVariable(L'D');
    dialog.SetDescription(L"diameter");
    dialog.SetVariableValue(4);
    // The initial expression is in the other letter: it has no value for D.
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.GetTitle(), "Conversion");
    EXPECT_EQ(dialog.m_pLetter->GetLabel(), "D");
    EXPECT_EQ(dialog.m_pVariableKey->GetLabel(), "D : diameter");
    EXPECT_EQ(dialog.m_pValue->GetValue(), "4.0");
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "X*2");
    // X means nothing while the letter is D, so the result is blank and OK is greyed, but the
    // expression is still shown.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "");
    EXPECT_FALSE(dialog.m_pOk->IsEnabled());
    Press(dialog, calc_ids::kClear);
    // An empty expression counts as the variable itself, so clearing gives its value 4 and OK
    // becomes available.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "4.0");
    EXPECT_TRUE(dialog.m_pOk->IsEnabled());
}

// Builds one expression from pad keys and typed characters and checks text, result and OK after
// the steps that matter.
TEST_F(CalcDialog, PadAndKeyboardBuildOneExpression) {
    CCalculator dialog(L"c", L"", frame);
    ASSERT_TRUE(dialog.OnInitDialog());
    Press(dialog, calc_ids::kDigit0 + 8);
    Press(dialog, calc_ids::kDivide);
    TypeChar(*dialog.m_pExpression, L'0');
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "8/0");
    // Division by zero has no value. The text stays, so typing can go on and make it valid again.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "");
    EXPECT_FALSE(dialog.m_pOk->IsEnabled());
    TypeChar(*dialog.m_pExpression, L'.');
    TypeChar(*dialog.m_pExpression, L'5');
    // Typed characters appear once: the control does not insert them itself.
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "8/0.5");
    // 8 / 0.5 = 16, and OK comes back together with the value.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "16.0");
    EXPECT_TRUE(dialog.m_pOk->IsEnabled());
    TypeChar(*dialog.m_pExpression, L'x');
    // The lower-case letter is not the variable and is refused.
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "8/0.5");
    TypeChar(*dialog.m_pExpression, L'X');
    // The variable directly after a number gets a multiplication sign put in before it.
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "8/0.5*X");
    // No value was set, so X has its default of 100: 16 * 100 = 1600.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "1600.0");
    KeyDown(*dialog.m_pExpression, WXK_BACK);
    // Backspace takes off one character, the X, and leaves the inserted sign.
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "8/0.5*");
    KeyDown(*dialog.m_pExpression, WXK_DELETE, true);
    // Delete with Shift is ignored; Delete alone, below, clears the whole expression.
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "8/0.5*");
    KeyDown(*dialog.m_pExpression, WXK_DELETE);
    EXPECT_EQ(dialog.m_pExpression->GetValue(), "");
    EXPECT_EQ(dialog.Expression(), L"");
}

// Checks that a new trial value changes the result without any key being pressed on the pad.
TEST_F(CalcDialog, CommittedTrialValueRecomputes) {
    CCalculator dialog(L"c", L"X+1", frame);
    dialog.SetIntegerResult(1);
    ASSERT_TRUE(dialog.OnInitDialog());
    // The default 100 plus 1, shown without decimals because integer results are switched on.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "101");
    dialog.m_pValue->SetValue("11.9");
    dialog.m_pValue->MarkDirty();
    dialog.m_pValue->CommitValue();
    // The fraction is dropped and not rounded: 11.9 + 1 = 12.9 would otherwise show as 13.
    EXPECT_EQ(dialog.m_pResult->GetLabel(), "12");
}

} // namespace calc_expression_dlg_test
