/*
 * Lets the user edit block numbering settings in a modal dialog and stores them through
 * CNcDataManager. The constructor reads a parameter pack and fills three number fields and two
 * check boxes from its slots 0 to 4, while slot 5 becomes the upper limit for the first field. A
 * committed field is corrected on the spot by CorrectEntry, and OK writes the same slots back; the
 * two sides must keep the same slot order.
 */
#include "simstudio/nceditor/wx/NArrange.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudiores/StringTable.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/NcDataManager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>

namespace {

wxString Text(uint32_t id, const wxString& fallback = wxString()) {
    // The size is passed on explicitly, since a string_view need not end in a null character.
    const std::string_view text = simstudiores::LoadString(id);
    return text.empty() ? fallback : wxString::FromUTF8(text.data(), text.size());
}

// Integer value of an entry as the standard conversion reads it: text that is no number reads 0, and
// a number beyond the store's 32-bit values reads as the nearest of them.
int32_t EntryValue(const CQxEdit* edit) {
    // Reading stops at the first character that is no digit: "12abc" gives 12, and "abc" gives 0,
    // which CorrectEntry then turns into 1.
    const long value = std::wcstol(edit->GetValue().ToStdWstring().c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

CNArrange::CNArrange(wxWindow* parent) : CQxDialog(kTemplateId, parent) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto pack = std::make_unique<tagGUIPackParams>();
    CNcDataManager::GetInstance().GetNArrange(pack.get());
    m_nLimit = PackIntSlot(*pack, 5);

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    // The grid has two columns and fills from left to right, so each call has to add the label
    // first and the field second to make one row.
    auto addEdit = [&](int textId, int editId, int value) {
        grid->Add(new wxStaticText(this, wxID_ANY, Text(static_cast<uint32_t>(textId))), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new CQxEdit(this, editId, wxString::Format("%d", value));
        edit->m_mode = CQxEdit::kModeInteger;
        grid->Add(edit, 1, wxEXPAND);
        return edit;
    };
    m_pDigits = addEdit(1042, kDigits, PackIntSlot(*pack, 0));
    m_pFirst = addEdit(1043, kFirstNumber, PackIntSlot(*pack, 1));
    m_pIncrement = addEdit(1044, kIncrement, PackIntSlot(*pack, 2));
    m_pLeadingZeros = new wxCheckBox(this, kLeadingZeros, Text(kLeadingZeros));
    m_pLeadingZeros->SetValue(PackIntSlot(*pack, 3) != 0);
    m_pSecondSwitch = new wxCheckBox(this, kSecondSwitch, Text(kSecondSwitch));
    m_pSecondSwitch->SetValue(PackIntSlot(*pack, 4) != 0);

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK));
    // The stock label is used only when string 2 is empty.
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Text(2, wxGetStockLabel(wxID_CANCEL))));
    buttons->Realize();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 10);
    top->Add(m_pLeadingZeros, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(m_pSecondSwitch, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(buttons, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);

    // One handler serves all three fields; the event's id tells OnCommit which of them to correct.
    Bind(EVT_QXEDIT_COMMIT, &CNArrange::OnCommit, this);
    Bind(wxEVT_BUTTON, &CNArrange::OnOK, this, wxID_OK);
}

CQxEdit* CNArrange::GetEdit(int id) const {
    return id == kDigits ? m_pDigits : id == kFirstNumber ? m_pFirst : id == kIncrement ? m_pIncrement : nullptr;
}

wxCheckBox* CNArrange::GetCheck(int id) const {
    return id == kLeadingZeros ? m_pLeadingZeros : id == kSecondSwitch ? m_pSecondSwitch : nullptr;
}

// With a limit of 8, a digits entry of 12 becomes 8, 0 becomes 1 and 5 stays. The other two fields
// have no upper limit here, so 100000 stays and -5 becomes 1. An id that is not one of the fields
// is ignored.
void CNArrange::CorrectEntry(int id) {
    CQxEdit* edit = GetEdit(id);
    if (!edit) return;
    const int32_t value = EntryValue(edit);
    if (id == kDigits && value > m_nLimit)
        edit->ChangeValue(wxString::Format("%d", m_nLimit));
    else if (value <= 0)
        edit->ChangeValue("1");
}

void CNArrange::OnCommit(wxCommandEvent& event) { CorrectEntry(event.GetId()); }

void CNArrange::SaveSettings() {
    // A new pack is filled rather than the one read at opening, so slot 5 is not carried over from
    // there.
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 0) = EntryValue(m_pDigits);
    PackIntSlot(*pack, 1) = EntryValue(m_pFirst);
    PackIntSlot(*pack, 2) = EntryValue(m_pIncrement);
    PackIntSlot(*pack, 3) = m_pLeadingZeros->GetValue() ? 1 : 0;
    PackIntSlot(*pack, 4) = m_pSecondSwitch->GetValue() ? 1 : 0;
    CNcDataManager::GetInstance().SetNArrange(pack.get());
}

void CNArrange::OnOK(wxCommandEvent&) {
    // The controls are read before the dialog ends; this is the only place that stores the
    // settings.
    SaveSettings();
    EndModal(wxID_OK);
}
