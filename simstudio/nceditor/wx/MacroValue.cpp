#include "simstudio/nceditor/wx/MacroValue.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cwctype>
#include <limits>

namespace {

constexpr size_t kMaxNumberText = 14; // the status item's text holds at most 15 characters

wxString ResText(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

} // namespace

long MacroValueReadNumber(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // The items' texts are not limited like the typed text: a number out of range reads as the
    // nearest limit, as the C library's conversion does.
    const long limit = negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const long digit = text[i] - L'0';
        if (negative ? value < (limit + digit) / 10 : value > (limit - digit) / 10) return limit;
        value = value * 10 + (negative ? -digit : digit);
    }
    return value;
}

int CheckMacroValueText(const std::wstring& text, const std::vector<MacroValueStatusItem>& items,
                        std::wstring* result) {
    if (text.size() > kMaxNumberText) return kMacroValueNotANumber;
    const long number = MacroValueReadNumber(text);
    if (number <= 0) return kMacroValueNotANumber;
    // The item being edited takes part as well: typing its own number again is refused.
    for (const MacroValueStatusItem& item : items)
        if (item.kind >= kFirstMacroStatusKind && item.kind <= kLastMacroStatusKind &&
            MacroValueReadNumber(item.text) == number)
            return kMacroValueTaken;
    if (result != nullptr) *result = std::to_wstring(number);
    return 0;
}

CMacroValue::CMacroValue(wxWindow* parent, const std::vector<MacroValueStatusItem>* items)
    : CQxDialog(kTemplateId, parent), m_pItems(items) {
    Create(kTemplateId, parent, ResText(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, L"Variable number:"), 0, wxALL, 8);
    m_pNumber = new wxTextCtrl(this, kNumberEditId);
    sizer->Add(m_pNumber, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, ResText(2)), 0, wxALL, 4);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CMacroValue::OnOkButton, this, wxID_OK);
}

bool CMacroValue::OnOK() {
    m_result = m_pNumber->GetValue().ToStdWstring();
    static const std::vector<MacroValueStatusItem> none;
    std::wstring accepted;
    const int refusal = CheckMacroValueText(m_result, m_pItems != nullptr ? *m_pItems : none, &accepted);
    if (refusal != 0) {
        ShowRefusal(refusal);
        return false;
    }
    m_result = accepted;
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void CMacroValue::ShowRefusal(int refusal) {
    // The table's 40064 belongs to another dialog: the first refusal keeps its own text.
    const wxString text = refusal == kMacroValueTaken ? ResText(kMacroValueTaken)
                                                      : wxString(L"Enter a positive number of at most 14 digits.");
    wxMessageBox(text, GetTitle(), wxOK | wxICON_ERROR, this);
}

void CMacroValue::OnOkButton(wxCommandEvent&) {
    OnOK();
}
