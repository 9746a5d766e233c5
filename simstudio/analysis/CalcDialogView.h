// The controls of the small coordinate dialogs as their models see them: texts, checks, enabling
// and read-only state, each by control id.
#pragma once

#include <string>

class CalcDialogView {
public:
    virtual ~CalcDialogView() = default;
    virtual std::wstring Text(int id) const = 0;
    virtual void SetText(int id, const std::wstring& text) = 0;
    virtual bool Checked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual void Enable(int id, bool enable) = 0;
    virtual void SetReadOnly(int id, bool readOnly) = 0;
};
