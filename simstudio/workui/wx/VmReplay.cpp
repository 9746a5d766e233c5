/*
 * Runs the replay dialog: the slider, the buttons and the arrow keys give their input to
 * VmReplayModel, and the controls then show the position it has reached. Create has to succeed
 * first, since the slider and the label do not exist before it. The model's requests to the
 * outside come in through the VmReplayHost overrides and go to the owner's callbacks, where an
 * empty one is skipped.
 */
#include "simstudio/workui/wx/VmReplay.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxSliderCtrl.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kButtonBitmap = 785;

} // namespace

// The model receives this dialog as its host before m_owner is constructed, so host calls must
// wait until the constructor is done.
CVmReplay::CVmReplay(wxWindow* parent, VmModelCalls& kernel, VmReplayOwner owner)
    : CQxDialog(kTemplateId, parent), m_model(kernel, *this), m_owner(std::move(owner)), m_parent(parent) {}

CVmReplay::~CVmReplay() = default;

bool CVmReplay::Create() {
    // Start comes before the window is made, so a failed start returns without leaving a window
    // behind.
    if (!m_model.Start()) return false;
    if (!CQxDialog::Create(kTemplateId, m_parent, Text(kTemplateId))) return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The range 0 to 1 only holds the place until the real one is set further down.
    m_pSlider = new CQxSliderCtrl(this, kSliderId, 0, 0, 1, wxDefaultPosition, wxSize(360, -1));
    sizer->Add(m_pSlider, 0, wxEXPAND | wxALL, 6);
    m_pPosition = new wxStaticText(this, 2438, wxString());
    sizer->Add(m_pPosition, 0, wxLEFT, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CQxImageList images;
    const bool haveImages = images.CreateFromResource(kButtonBitmap, 8, 0xFFFFFF);
    // The image column is a position in the bitmap strip, which is not the order of the buttons:
    // the second button uses image 4 and the last one image 1. The art column is used when the
    // strip cannot be loaded.
    const struct {
        int id;
        int image;
        const char* art;
    } steps[] = {{VmReplayModel::kPreviousMark, 0, wxART_GOTO_FIRST},
                 {VmReplayModel::kBackStep, 4, wxART_GO_BACK},
                 {VmReplayModel::kBackOne, 2, wxART_GO_BACK},
                 {VmReplayModel::kForwardOne, 3, wxART_GO_FORWARD},
                 {VmReplayModel::kForwardStep, 5, wxART_GO_FORWARD},
                 {VmReplayModel::kNextMark, 1, wxART_GOTO_LAST}};
    for (const auto& s : steps) {
        auto* button = new wxButton(this, s.id, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetBitmap(haveImages ? images.GetBitmap(s.image)
                                     : wxArtProvider::GetBitmap(s.art, wxART_BUTTON, wxSize(16, 16)));
        buttons->Add(button, 0, wxRIGHT, 2);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20209)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // A plain slider over all states, a tick at each mark.
    m_pSlider->ClearMarks();
    // If LastState() is 49, the slider runs from 0 to 49 and starts at 49, its far end.
    m_pSlider->SetRange(0, static_cast<int>(m_model.LastState()));
    m_pSlider->SetValue(static_cast<int>(m_model.LastState()));
    m_model.Open();
    for (long mark : m_model.Marks())
        m_pSlider->SetTick(static_cast<int>(mark));
    m_pPosition->SetLabel(wxString(m_model.PositionText()));
    // The label is hidden, yet OnScroll and OnButton keep its text current.
    m_pPosition->Hide();

    // One handler serves all the buttons, OK included; OnButton sorts them by id.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnButton(e.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
    // Line and page steps and the dragged thumb; other slider notices are left alone.
    m_pSlider->Bind(wxEVT_SCROLL_LINEUP, &CVmReplay::OnScroll, this);
    m_pSlider->Bind(wxEVT_SCROLL_LINEDOWN, &CVmReplay::OnScroll, this);
    m_pSlider->Bind(wxEVT_SCROLL_PAGEUP, &CVmReplay::OnScroll, this);
    m_pSlider->Bind(wxEVT_SCROLL_PAGEDOWN, &CVmReplay::OnScroll, this);
    m_pSlider->Bind(wxEVT_SCROLL_THUMBTRACK, &CVmReplay::OnScroll, this);
    // The arrow keys step one state, also while the slider has the focus.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // The arrow keys are not skipped, so the focused slider does not move by itself as well.
        // CallAfter lets the key event finish before the step is made.
        switch (e.GetKeyCode()) {
        case WXK_LEFT:
            CallAfter([this] { OnButton(VmReplayModel::kBackOne); });
            return;
        case WXK_RIGHT:
            CallAfter([this] { OnButton(VmReplayModel::kForwardOne); });
            return;
        case WXK_ESCAPE:
            OnClose();
            return;
        default:
            e.Skip();
        }
    });
    return true;
}

// Skip lets the slider's own handling of the scroll go on.
void CVmReplay::OnScroll(wxScrollEvent& event) {
    m_model.OnSlider(event.GetPosition());
    m_pPosition->SetLabel(wxString(m_model.PositionText()));
    event.Skip();
}

void CVmReplay::OnButton(int id) {
    if (id == wxID_OK || id == wxID_CANCEL) {
        OnClose();
        return;
    }
    // This test relies on the step ids lying between kPreviousMark and kNextMark; other ids are
    // ignored.
    if (id < VmReplayModel::kPreviousMark || id > VmReplayModel::kNextMark) return;
    m_model.OnButton(id);
    // The model decides where a step lands, so the slider is set from its position and not moved
    // by a fixed amount.
    m_pSlider->SetValue(static_cast<int>(m_model.Position()));
    m_pSlider->Refresh();
    m_pPosition->SetLabel(wxString(m_model.PositionText()));
}

void CVmReplay::OnClose() {
    // Destroy deletes a top-level window later, so another close event can still arrive. The flag
    // makes sure that the model is closed and the window destroyed only once.
    if (m_closed) return;
    m_closed = true;
    m_model.Close();
    Destroy();
}

void CVmReplay::RepaintMachineViews() {
    if (m_owner.repaintMachineViews) m_owner.repaintMachineViews();
}

void CVmReplay::ChangeModeFlags(std::uint32_t clear, std::uint32_t set) {
    if (m_owner.changeModeFlags) m_owner.changeModeFlags(clear, set);
}

void CVmReplay::ForgetReplay() {
    if (m_owner.forget) m_owner.forget();
}

void CVmReplay::RedrawViews() {
    if (m_owner.redrawViews) m_owner.redrawViews();
}
