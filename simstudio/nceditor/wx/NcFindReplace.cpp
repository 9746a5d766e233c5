/*
 * Turns the find dialog's controls into a search text and an option word and hands both to the
 * manager. Create must run before the dialog is of use: until then the control pointers are null,
 * the getters return an empty text and 0, and the setters do nothing. Find next and close make the
 * same manager call and differ only in its last argument, while mark all has a call of its own
 * that returns a count. Each way of closing ends in Destroy, which reports the window's position
 * once.
 */
#include "simstudio/nceditor/wx/NcFindReplace.h"

#include "simstudio/nceditor/wx/NcStatManager.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr unsigned kCaptionString = 57636, kCloseString = 2, kFindNextString = 20458, kDirectionString = 20459,
                   kWholeWordString = 20456, kMatchCaseString = 20457, kMarkTipString = 2181,
                   kMarkLabelString = 2180, kNotFoundString = 40072, kMarkedString = 20609, kReplaceString = 57670;

wxString FindDialogString(unsigned id) { return wxString(platform::WideFromUtf8(simstudiores::LoadString(id))); }

// The caption is the second line of the find command's text.
wxString CaptionText() {
    // For "Find text\nFind\nmore" the breaks are at 9 and 14, so 14 - 9 - 1 = 4 characters are
    // taken from index 10, giving "Find". Without a second break the rest of the text is taken,
    // and without any break the caption is empty.
    const wxString all = FindDialogString(kCaptionString);
    const size_t first = all.find('\n');
    if (first == wxString::npos) return wxString();
    const size_t second = all.find('\n', first + 1);
    return all.substr(first + 1, second == wxString::npos ? wxString::npos : second - first - 1);
}

} // namespace

CNcFindReplace::CNcFindReplace(CNcStatManager& manager) : CQxDialog(kTemplateId, nullptr), m_manager(manager) {}

CNcFindReplace::~CNcFindReplace() = default;

bool CNcFindReplace::Create() {
    if (!CQxDialog::Create(kTemplateId, nullptr, CaptionText())) return false;
    m_pText = new wxTextCtrl(this, kIdText, wxString(), wxDefaultPosition, wxSize(220, -1), wxTE_PROCESS_ENTER);
    // This limits what the user can type, not what the program puts in, so GetFindText cuts to the
    // same 128 characters again.
    m_pText->SetMaxLength(128);
    auto* direction = new wxStaticBoxSizer(new wxStaticBox(this, kIdDirection, FindDialogString(kDirectionString)),
                                           wxHORIZONTAL);
    // wxRB_GROUP starts a new group that the next radio button joins, so Up and Down exclude each
    // other. Their control ids serve as the string ids of their labels too.
    m_pUp = new wxRadioButton(direction->GetStaticBox(), kIdUp, FindDialogString(kIdUp), wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_pDown = new wxRadioButton(direction->GetStaticBox(), kIdDown, FindDialogString(kIdDown));
    direction->Add(m_pUp, 0, wxALL, 3);
    direction->Add(m_pDown, 0, wxALL, 3);
    m_pWholeWord = new wxCheckBox(this, kIdWholeWord, FindDialogString(kWholeWordString));
    m_pMatchCase = new wxCheckBox(this, kIdMatchCase, FindDialogString(kMatchCaseString));
    auto* findNext = new wxButton(this, wxID_OK, FindDialogString(kFindNextString));
    findNext->SetDefault();
    auto* close = new wxButton(this, wxID_CANCEL, FindDialogString(kCloseString));
    auto* replace = new wxButton(this, kIdReplace, FindDialogString(kReplaceString));
    m_pMark = new wxBitmapButton(this, kIdMarkAll, wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_BUTTON));
    m_pMark->SetToolTip(FindDialogString(kMarkTipString));
    m_pResult = new wxTextCtrl(this, kIdMarkResult, wxString(), wxDefaultPosition, wxSize(160, -1), wxTE_READONLY);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_pText, 0, wxEXPAND | wxALL, 5);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    checks->Add(m_pWholeWord, 0, wxALL, 3);
    checks->Add(m_pMatchCase, 0, wxALL, 3);
    options->Add(checks, 1, wxEXPAND);
    options->Add(direction, 0, wxLEFT, 5);
    left->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* mark = new wxBoxSizer(wxHORIZONTAL);
    mark->Add(m_pMark, 0, wxRIGHT, 5);
    mark->Add(new wxStaticText(this, kIdMarkLabel, FindDialogString(kMarkLabelString)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    mark->Add(m_pResult, 1);
    left->Add(mark, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(findNext, 0, wxEXPAND | wxALL, 3);
    buttons->Add(close, 0, wxEXPAND | wxALL, 3);
    buttons->Add(replace, 0, wxEXPAND | wxALL, 3);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND);
    top->Add(buttons, 0, wxALL, 5);
    SetSizerAndFit(top);

    m_pDown->SetValue(true);
    // The text is still empty here, so mark all starts disabled; the binding below updates it with
    // each edit.
    UpdateMarkButton();
    m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateMarkButton(); });
    // With wxTE_PROCESS_ENTER the edit box receives Enter itself instead of passing it to the
    // default button, so the key needs its own binding to the same search.
    m_pText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnFindNext(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, wxID_CANCEL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMarkAll(); }, kIdMarkAll);
    // The close box and Escape close the dialog the same way as its Close button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
    return true;
}

// Up has no bit of its own; it is the absence of the down bit. Down with match case gives 1 + 4 =
// 5.
int CNcFindReplace::GetOptionFlags() const {
    int options = 0;
    if (m_pDown && m_pDown->GetValue()) options |= CNcStatManager::kFindForward;
    if (m_pWholeWord && m_pWholeWord->GetValue()) options |= CNcStatManager::kFindWholeWord;
    if (m_pMatchCase && m_pMatchCase->GetValue()) options |= CNcStatManager::kFindMatchCase;
    return options;
}

std::wstring CNcFindReplace::GetFindText() const {
    return m_pText ? m_pText->GetValue().ToStdWstring().substr(0, 128) : std::wstring();
}

void CNcFindReplace::SetFindText(const std::wstring& text) {
    if (!m_pText) return;
    // ChangeValue sends no wxEVT_TEXT, so the mark button has to be updated by hand at the end.
    m_pText->ChangeValue(text);
    m_pText->SelectAll();
    m_pText->ShowPosition(m_pText->GetLastPosition());
    UpdateMarkButton();
}

void CNcFindReplace::SetOptionFlags(int options) {
    // Create makes all the controls together, so testing one pointer stands for the others.
    if (!m_pDown) return;
    const bool down = (options & CNcStatManager::kFindForward) != 0;
    m_pDown->SetValue(down);
    m_pUp->SetValue(!down);
    m_pWholeWord->SetValue((options & CNcStatManager::kFindWholeWord) != 0);
    m_pMatchCase->SetValue((options & CNcStatManager::kFindMatchCase) != 0);
    UpdateMarkButton();
}

void CNcFindReplace::UpdateMarkButton() {
    if (m_pMark && m_pText) m_pMark->Enable(!m_pText->IsEmpty());
}

// The last argument, true, asks for the search; OnClose passes false to hand over the text and
// options alone.
void CNcFindReplace::OnFindNext() { m_manager.OnFindDialogSearch(GetFindText(), GetOptionFlags(), true); }

void CNcFindReplace::OnMarkAll() {
    const long count = m_manager.OnFindDialogMarkAll(GetFindText(), GetOptionFlags());
    if (!m_pResult) return;
    // Zero and negative counts both show the not-found text. A count of 12 is shown after the
    // marked text as " : 12".
    if (count < 1)
        m_pResult->ChangeValue(FindDialogString(kNotFoundString));
    else
        m_pResult->ChangeValue(FindDialogString(kMarkedString) + wxString::Format(" : %ld", count));
}

void CNcFindReplace::OnClose() {
    // The controls are read before Destroy, while they still exist.
    m_manager.OnFindDialogSearch(GetFindText(), GetOptionFlags(), false);
    Destroy();
}

bool CNcFindReplace::Destroy() {
    // A second request while the window goes reports nothing again.
    if (m_bDestroying) return true;
    m_bDestroying = true;
    const wxPoint position = GetPosition();
    // Negative coordinates become 0: a window at (-8, 40) is remembered as (0, 40).
    m_nLeft = std::max(0, position.x);
    m_nTop = std::max(0, position.y);
    // The manager is told before the base class starts to take the window down, so the pointer it
    // receives still refers to a whole dialog.
    m_manager.OnFindDialogDestroyed(this, m_nLeft, m_nTop);
    return CQxDialog::Destroy();
}
