// The expression calculator dialog: a key pad and an expression field that only the calculator
// fills, with the value of the expression for a trial value of its variable. Include only from
// files built with the toolkit.
#pragma once

#include "simstudio/analysis/CalcExpressionModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/textctrl.h>

#include <string>

class CCalculator;
class CQxEdit;
class wxButton;
class wxStaticText;

// The expression field: typed characters and Delete/Backspace go to the calculator; the caret
// cannot be moved by keys and the control never inserts text itself.
class CExpressionEdit : public wxTextCtrl {
public:
    CExpressionEdit(wxWindow* parent, int id, CCalculator* calculator);

    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    CCalculator* m_pCalculator;
};

class CCalculator : public CQxDialog, public CalcExpressionView {
public:
    CCalculator(const std::wstring& caption, const std::wstring& initialExpression, wxWindow* parent = nullptr);

    // The opener's settings, before DoModal.
    void SetDescription(const std::wstring& text) { m_model.SetDescription(text); }
    void SetVariable(wchar_t letter) { m_model.SetVariable(letter); }
    void SetIntegerResult(int on) { m_model.SetIntegerResult(on); }
    void SetVariableValue(double value) { m_model.SetVariableValue(value); }
    void SetDecimals(int decimals) { m_model.SetDecimals(decimals); }

    int DoModal();
    bool OnInitDialog();
    // After OK: the expression the user built.
    const std::wstring& Expression() const { return m_model.Expression(); }

    void AppendToken(wchar_t c, int type) { m_model.AppendToken(c, type); }
    bool SetExpression(const std::wstring& text) { return m_model.SetExpression(text); }
    void ShowResult(double value) { m_model.ShowResult(value); }
    int ClassifyChar(wchar_t c) const { return m_model.ClassifyChar(c); }
    void OnKey(int id) { m_model.OnKey(id); }

    CCalculatorModel& Model() { return m_model; }

    // CalcExpressionView
    void SetExpressionField(const std::wstring& text) override;
    void SetResultText(const std::wstring& text) override;
    void EnableOk(bool enable) override;
    void FocusExpressionEnd() override;

    CExpressionEdit* m_pExpression = nullptr;
    CQxEdit* m_pValue = nullptr;
    wxStaticText* m_pLetter = nullptr;
    wxStaticText* m_pResult = nullptr;
    wxButton* m_pVariableKey = nullptr;
    wxButton* m_pOk = nullptr;

private:
    void OnValueCommitted(wxCommandEvent& event);

    CCalculatorModel m_model;
    bool m_initialised = false;
};
