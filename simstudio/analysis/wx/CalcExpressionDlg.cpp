/*
 * Puts a calculator window over a model that owns the expression. Typed keys and pad buttons both
 * become calls on the model, and the view methods write its text and results into the controls, so
 * the expression field never edits itself. Typing takes two steps: OnKeyDown handles the editing
 * keys and lets character keys through to OnChar, which classifies and appends them. OnInitDialog
 * attaches the view before it opens the model.
 */
#include "simstudio/analysis/wx/CalcExpressionDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString CalcRes(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr std::uint32_t kCancelText = 2;

} // namespace

CExpressionEdit::CExpressionEdit(wxWindow* parent, int id, CCalculator* calculator)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(260, -1)), m_pCalculator(calculator) {
    Bind(wxEVT_KEY_DOWN, &CExpressionEdit::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CExpressionEdit::OnChar, this);
}

void CExpressionEdit::OnKeyDown(wxKeyEvent& event) {
    if (event.ShiftDown()) return;
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // Delete and Backspace do the same as the pad's "C" and "BS" buttons.
        m_pCalculator->OnKey(calc_ids::kClear);
        return;
    case WXK_BACK:
        m_pCalculator->OnKey(calc_ids::kRemoveLast);
        return;
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
        // Dialog navigation stays with the dialog.
        event.Skip();
        return;
    default:
        break;
    }
    // Character keys still need their character event; the caret keys get no default handling.
    const int code = event.GetKeyCode();
    // Character codes lie below WXK_START (300): "A" is 65 and passes, while the left arrow is 314
    // and stops here, so the caret cannot be moved into the expression.
    if (code >= 32 && code < WXK_START) event.Skip();
    // The numeric pad has codes above WXK_START, so its digits and operators need tests of their
    // own.
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) event.Skip();
    if (code == WXK_NUMPAD_ADD || code == WXK_NUMPAD_SUBTRACT || code == WXK_NUMPAD_MULTIPLY ||
        code == WXK_NUMPAD_DIVIDE || code == WXK_NUMPAD_DECIMAL)
        event.Skip();
}

void CExpressionEdit::OnChar(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // Control codes, and 0 for a key without a character, append nothing.
    if (c >= 32) {
        const int type = m_pCalculator->ClassifyChar(static_cast<wchar_t>(c));
        // Type 0 marks a character the calculator does not accept; it is dropped silently.
        if (type != 0) m_pCalculator->AppendToken(static_cast<wchar_t>(c), type);
    }
    // The field's text belongs to the calculator: the control's own insertion is not run.
}

CCalculator::CCalculator(const std::wstring& caption, const std::wstring& initialExpression, wxWindow* parent)
    : CQxDialog(calc_ids::kTemplate, parent), m_model(caption, initialExpression) {
    using namespace calc_ids;
    Create(kTemplate, parent, wxString(caption));
    // The dialog is both the parent window and the calculator the field reports to, so the field's
    // plain pointer stays valid while the field exists.
    m_pExpression = new CExpressionEdit(this, kExpression, this);
    m_pLetter = new wxStaticText(this, kVariableLabel, wxString());
    m_pValue = new CQxEdit(this, kTrialValue);
    m_pValue->m_mode = CQxEdit::kModeNumber;
    m_pValue->m_decimalCount = 4;
    m_pResult = new wxStaticText(this, kResult, wxString(), wxDefaultPosition, wxSize(160, -1));
    m_pVariableKey = new wxButton(this, kVariableKey, wxString());

    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(m_pLetter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    valueRow->Add(m_pValue, 1, wxALL, 4);
    valueRow->Add(new wxStaticText(this, wxID_ANY, "="), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    valueRow->Add(m_pResult, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);

    // Pad rows: 7 8 9 / ( , 4 5 6 * ), 1 2 3 - remove, 0 . + clear.
    auto* pad = new wxGridSizer(4, 5, 2, 2);
    // The button id doubles as the key code that the click handler passes to the model.
    const auto key = [this, pad](int id, const wxString& text) {
        pad->Add(new wxButton(this, id, text, wxDefaultPosition, wxSize(44, -1)), 0, wxEXPAND);
    };
    key(kDigit0 + 7, "7"); key(kDigit0 + 8, "8"); key(kDigit0 + 9, "9"); key(kDivide, "/"); key(kOpen, "(");
    key(kDigit0 + 4, "4"); key(kDigit0 + 5, "5"); key(kDigit0 + 6, "6"); key(kTimes, "*"); key(kClose, ")");
    key(kDigit0 + 1, "1"); key(kDigit0 + 2, "2"); key(kDigit0 + 3, "3"); key(kMinus, "-"); key(kRemoveLast, "BS");
    // The grid has 4 x 5 = 20 cells for 19 keys, and the spacer fills the last one.
    key(kDigit0 + 0, "0"); key(kPoint, "."); key(kPlus, "+"); key(kClear, "C"); pad->AddSpacer(0);

    m_pOk = new wxButton(this, wxID_OK, "OK");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_pOk, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, CalcRes(kCancelText)), 0, wxALL, 4);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_pExpression, 0, wxEXPAND | wxALL, 4);
    all->Add(valueRow, 0, wxEXPAND);
    all->Add(m_pVariableKey, 0, wxEXPAND | wxALL, 4);
    all->Add(pad, 0, wxEXPAND | wxALL, 4);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);

    // One handler covers the whole id range from kDigit0 to kPoint; a key whose id lies outside it
    // would need its own binding.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_model.OnKey(e.GetId()); }, kDigit0, kPoint);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
    Bind(EVT_QXEDIT_COMMIT, &CCalculator::OnValueCommitted, this, kTrialValue);
}

int CCalculator::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CCalculator::OnInitDialog() {
    // A second call must not attach the view or open the model again.
    if (m_initialised) return true;
    m_initialised = true;
    // The view is attached before Open, so that whatever the model reports while opening has
    // controls to land in.
    m_model.AttachView(this);
    SetTitle(wxString(m_model.Caption()));
    const wxString letter(wxUniChar(m_model.Variable()));
    m_pLetter->SetLabel(letter);
    m_pVariableKey->SetLabel(wxString(m_model.VariableKeyText()));
    // ChangeValue raises no text event while the starting value is filled in.
    m_pValue->ChangeValue(wxString(m_model.TrialValueText()));
    m_model.Open();
    // The labels were empty when the constructor fitted the sizers, so the controls are arranged
    // again for their real texts.
    Layout();
    return true;
}

// Runs when the field reports a commit, so the model gets the finished value as text.
void CCalculator::OnValueCommitted(wxCommandEvent&) {
    m_model.OnValueChanged(m_pValue->GetValue().ToStdWstring());
}

void CCalculator::SetExpressionField(const std::wstring& text) {
    m_pExpression->ChangeValue(wxString(text));
}

void CCalculator::SetResultText(const std::wstring& text) {
    m_pResult->SetLabel(wxString(text));
}

void CCalculator::EnableOk(bool enable) {
    m_pOk->Enable(enable);
}

// The caret is placed after the focus, because gaining focus can change caret or selection on some
// platforms. ShowPosition then scrolls a long expression to its end.
void CCalculator::FocusExpressionEnd() {
    m_pExpression->SetFocus();
    m_pExpression->SetInsertionPointEnd();
    m_pExpression->ShowPosition(m_pExpression->GetLastPosition());
}
