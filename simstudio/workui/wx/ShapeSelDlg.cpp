/*
 * Implements a shape selection panel: a row of kind buttons, a property grid with one group per
 * kind, and a preview. The model holds the values; clicks and grid edits go to it, and it drives
 * the controls through the view methods, such as RefreshItem and ShowGroup. Buttons, groups and
 * items are all found by the same row and item indexes as in the model. Preview work runs on a
 * worker thread while a progress dialog keeps the interface waiting. The panel is made in two
 * steps, constructor and then Create, and the opener at the end does this for hosts that know only
 * the ShapeSelection interface.
 */
#include "simstudio/workui/wx/ShapeSelDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxFileDlgProp.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxProgress.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/workui/ShapeSelCalls.h"
#include "simstudio/workui/wx/SetPointDlg.h"
#include "simstudiores/StringTable.h"

#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/weakref.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kGridId = 2;
constexpr int kTypeLabelId = 1451;
constexpr int kKindImageId = 1474;
constexpr int kPreviewId = 1479;
constexpr long kPreviewCaption = 20179;

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// The preview build on a worker: the kernel builds the solid while the progress dialog waits.
class PreviewJob : public CQxProgressJob {
public:
    explicit PreviewJob(std::function<long()> work) : m_work(std::move(work)) {}
    ~PreviewJob() override {
        // Destroying a std::thread that is still joinable terminates the program, so the job waits
        // for its worker here if WorkDone has not done so.
        if (m_thread.joinable()) m_thread.join();
    }
    // The worker keeps a reference to the dialog and posts to it, so the dialog must live until
    // the thread is joined. The caption is posted before the thread starts and therefore comes
    // ahead of the done message.
    bool Start(platform::INotificationSink& dialog) override {
        dialog.Post(kQxJobShowText, kPreviewCaption, 0);
        m_thread = std::thread([this, &dialog] {
            // Stored before the done message is posted, so whoever reacts to that message finds
            // the final result.
            m_result = m_work();
            dialog.Post(kQxJobDone, 0, 0);
        });
        return true;
    }
    void WorkDone() override {
        // After this join the thread is no longer joinable, and the destructor's join is skipped.
        if (m_thread.joinable()) m_thread.join();
    }
    long Result() const { return m_result; }

private:
    std::function<long()> m_work;
    std::thread m_thread;
    // Written by the worker and read by the interface thread, hence atomic. It stays -1 until the
    // work has returned.
    std::atomic<long> m_result{-1};
};

} // namespace

// The default wxPanel constructor makes no window yet; Create does. m_kernel falls back on
// m_noKernel and m_model refers to *m_kernel, so the members must be declared in that order, as
// C++ initialises them by declaration.
CSelectShape::CSelectShape(const ShapeSelEnv& env)
    : wxPanel(), m_env(env), m_noKernel(std::make_unique<ShapeSelCalls>()),
      m_kernel(env.kernel ? env.kernel : m_noKernel.get()), m_model(*m_kernel, *this) {}

CSelectShape::~CSelectShape() = default;

// Builds the window and its controls and starts the model. On false no control exists yet, and the
// caller still owns the object and deletes it.
bool CSelectShape::Create(wxWindow* host) {
    if (!wxPanel::Create(host, 376, wxPoint(10, 10))) return false;
    m_grid = new CQxPropertyGridCtrl(this, kGridId, wxDefaultPosition, wxSize(260, 240),
                                     wxPG_DEFAULT_STYLE | wxPG_DESCRIPTION | wxPG_HIDE_MARGIN);
    m_grid->m_nLeftColumnPercent = 40;
    m_typeLabel = new wxStaticText(this, kTypeLabelId, Res(1451));
    m_kindImage = new wxStaticBitmap(this, kKindImageId, wxNullBitmap, wxDefaultPosition, wxSize(48, 48));
    m_preview = new CQxPreview(this, kPreviewId, wxDefaultPosition, wxSize(240, 240));

    m_buttonImages = std::make_unique<CQxImageList>();
    // A list that fails to load is dropped, and the null pointer is the test used later: the
    // buttons then carry the kind names as text, and the kind image stays empty.
    if (!m_buttonImages->CreateFromResource(m_model.ButtonBitmap(), kShapeKindCount, 0xFFFFFF)) m_buttonImages.reset();
    m_kindImages = std::make_unique<CQxImageList>();
    if (!m_kindImages->CreateFromResource(m_model.KindBitmap(), kShapeKindCount, 0xFFFFFF)) m_kindImages.reset();

    // Two rows of nine columns give 18 places, so kShapeKindCount must not exceed that.
    auto* buttons = new wxGridSizer(2, 9, 2, 2);
    const auto& table = ShapeKindTable();
    for (int row = 0; row < kShapeKindCount; ++row) {
        const SHAPEKINDITEM& kind = table[static_cast<std::size_t>(row)];
        auto* button = new wxToggleButton(this, kind.nButton, m_buttonImages ? wxString() : ShapeKindName(row),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        if (m_buttonImages) button->SetBitmap(m_buttonImages->GetBitmap(row));
        button->SetToolTip(ShapeKindName(row));
        // The row is captured by value, since the loop variable is gone when the click arrives.
        button->Bind(wxEVT_TOGGLEBUTTON, [this, row](wxCommandEvent&) { OnKindClicked(row); });
        m_buttons[static_cast<std::size_t>(row)] = button;
        buttons->Add(button, 0, wxEXPAND);
    }
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_typeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    top->Add(m_kindImage, 0, wxALIGN_CENTER_VERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_grid, 1, wxEXPAND | wxRIGHT, 6);
    body->Add(m_preview, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(buttons, 0, wxALL, 4);
    column->Add(top, 0, wxALL, 4);
    column->Add(body, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(column);

    Freeze();
    BuildGrid();
    Thaw();
    // Must follow BuildGrid and the button loop: the model may call the view methods from here,
    // and these use m_buttons, m_groups and m_items without checking that they were filled.
    m_model.OnInitDialog();
    // Hidden after SetSizerAndFit, so the fitted size still counts both buttons and ShowStepButton
    // needs no more than a new layout.
    m_buttons[kShapeIgesRow]->Hide();
    m_buttons[kShapeStepRow]->Hide();
    m_grid->Bind(wxEVT_PG_CHANGED, &CSelectShape::OnPropertyChanged, this);
    Bind(wxEVT_CHAR_HOOK, &CSelectShape::OnCharHook, this);
    // The STEP file item: the same file chosen again still rebuilds the preview.
    Bind(wxEVT_QX_STEPFILE_AGAIN, [this](wxCommandEvent&) { OnSameStepFile(); });
    // The panel itself has nothing to type into, so focus given to it moves on to the grid.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_grid->SetFocus(); });
    Layout();
    return true;
}

// Creates one category per kind and one property per visible item, and records the pointers in
// m_groups and m_items. Clear deletes the old properties, so the recorded pointers have to be
// replaced in the same pass.
void CSelectShape::BuildGrid() {
    m_grid->Clear();
    for (int row = 0; row < kShapeKindCount; ++row) {
        auto* group = new wxPropertyCategory(ShapeKindName(row), wxString::Format("kind%d", row));
        m_grid->Append(group);
        m_groups[static_cast<std::size_t>(row)] = group;
        const std::vector<ShapeItem>& items = m_model.Items(row);
        // Sized like the model's list and filled with null, so both share their indexes. With
        // items 0, 1 (hidden) and 2 the entries are property, null, property, and item 2 is still
        // found at index 2.
        m_items[static_cast<std::size_t>(row)].assign(items.size(), nullptr);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ShapeItem& item = items[i];
            if (item.def.hidden) continue;
            // Grid names must be unique, as labels may repeat between kinds: item 2 of row 3 is
            // named "k3_2".
            const wxString name = wxString::Format("k%d_%zu", row, i);
            wxPGProperty* property = nullptr;
            // An index of -1 marks an item that holds a file path instead of a number. RefreshItem
            // and OnPropertyChanged make the same test, so the three must agree.
            if (item.def.index == -1) {
                if (row == kShapeStepRow)
                    property = new CQxStepFileDlgProp(Res(item.def.descId), wxString(), this, true, 32, 1);
                else
                    property = new CQxFileDlgProp(Res(item.def.descId), wxString(), this, true, ShapeFileKind(row), 1);
                property->SetName(name);
            } else if (item.def.integer) {
                property = new wxIntProperty(item.def.name, name, static_cast<long>(item.value));
            } else {
                property = new wxFloatProperty(item.def.name, name, item.value);
            }
            property->SetHelpString(ShapeItemDescription(item.def));
            m_grid->AppendIn(group, property);
            m_items[static_cast<std::size_t>(row)][i] = property;
        }
    }
}

// Returns null for an index out of range and also for a hidden item, which has no property;
// callers must test for it.
wxPGProperty* CSelectShape::ItemProperty(int row, int item) const {
    if (row < 0 || row >= kShapeKindCount) return nullptr;
    const auto& items = m_items[static_cast<std::size_t>(row)];
    return item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(item)] : nullptr;
}

// Undoes the hiding done at the end of Create, so it has to be called after it.
void CSelectShape::ShowStepButton() {
    m_buttons[kShapeStepRow]->Show();
    Layout();
}

void CSelectShape::OnKindClicked(int row) {
    // One radio group: the clicked button stays down, the others come up.
    CheckButton(row);
    // OnKindButton receives no row, so the buttons must already show the new choice, which the
    // model can read through ButtonChecked.
    m_model.OnKindButton();
}

void CSelectShape::OnSameStepFile() {
    m_model.RebuildPreview(kShapeStepRow);
}

// Finds the edited property by its pointer, and its position in m_items gives the row and item for
// the model. The value is passed on as a path, a whole number or a floating-point number, matching
// the property type chosen in BuildGrid.
void CSelectShape::OnPropertyChanged(wxPropertyGridEvent& event) {
    wxPGProperty* changed = event.GetProperty();
    for (int row = 0; row < kShapeKindCount; ++row) {
        const auto& items = m_items[static_cast<std::size_t>(row)];
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] != changed) continue;
            const ShapeItem& item = m_model.Items(row)[i];
            if (item.def.index == -1) {
                const std::wstring path = changed->GetValueAsString().ToStdWstring();
                // The options are settled before the model hears of the new path, so they are in
                // place when it acts on it. An emptied path asks for none.
                if (row == kShapeStepRow && !path.empty()) TakeStepOptions(changed, path);
                m_model.OnPathEdited(row, static_cast<int>(i), path);
            }
            else if (item.def.integer)
                m_model.OnItemEdited(row, static_cast<int>(i), static_cast<double>(changed->GetValue().GetLong()));
            else
                m_model.OnItemEdited(row, static_cast<int>(i), changed->GetValue().GetDouble());
            return;
        }
    }
    // Reached when the property is none of the recorded items; the event is left to other
    // handlers.
    event.Skip();
}

void CSelectShape::TakeStepOptions(wxPGProperty* item, const std::wstring& path) {
    // Options confirmed in the file dialog for the chosen file come with the item; they serve that
    // choice only, and a path typed or chosen without them asks for its own.
    auto* step = dynamic_cast<CQxStepFileDlgProp*>(item);
    // One value above zero is enough: 0.1 and 0 are taken as confirmed options, while 0 and 0 lead
    // to the dialog in AskStepOptions.
    if (step && (step->m_dLinear > 0 || step->m_dAngular > 0)) {
        m_model.SetStepDeflection(step->m_dLinear, step->m_dAngular);
        // Zeroed after use; otherwise the next path typed into the item would silently get these
        // values.
        step->m_dLinear = step->m_dAngular = 0;
        return;
    }
    AskStepOptions(path);
}

void CSelectShape::AskStepOptions(const std::wstring& path) {
    // How finely the chosen STEP file is tessellated. The options belong to this file: without options
    // confirmed for it the converter's defaults (0, 0) apply, not those of the file chosen before.
    CShapeFileOption options(this, path, m_kernel->guiGetOCCDeflection(path), m_env.decimals);
    // Cancel refuses the options, not the file: the caller goes on with the path either way.
    const bool confirmed = options.ShowModal() == wxID_OK;
    m_model.SetStepDeflection(confirmed ? options.m_dLinear : 0.0, confirmed ? options.m_dAngular : 0.0);
    // The file item carries its options; the converter's own are cleared so that no later STEP
    // import (the STL view's) takes them over.
    m_kernel->guiSetOCCSTEPParam(0.0, 0.0, std::wstring());
}

void CSelectShape::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // The embedded selection never ends its host: Enter only commits the grid's editor.
        if (m_grid && m_grid->IsEditorFocused()) m_grid->CommitChangesFromEditor();
        // Returning without Skip stops the key here, so it does not reach the host's default
        // button.
        return;
    }
    // Stopped in the same way, so Escape does not cancel the host dialog.
    if (key == WXK_ESCAPE) return;
    event.Skip();
}

// ---------------------------------------------------------------- ShapeSelView

bool CSelectShape::ButtonChecked(int row) const {
    return m_buttons[static_cast<std::size_t>(row)]->GetValue();
}
// SetValue sends no toggle event, so this cannot call OnKindClicked again. A row that matches no
// button, such as -1, brings all of them up.
void CSelectShape::CheckButton(int row) {
    for (int r = 0; r < kShapeKindCount; ++r)
        m_buttons[static_cast<std::size_t>(r)]->SetValue(r == row);
}
void CSelectShape::EnableButton(int row, bool enable) {
    m_buttons[static_cast<std::size_t>(row)]->Enable(enable);
}
void CSelectShape::ShowGroup(int row, bool show) {
    // Hiding a category takes its items with it, so a whole kind is switched by one call.
    if (wxPGProperty* group = m_groups[static_cast<std::size_t>(row)]) m_grid->HideProperty(group, !show);
}
// Copies one value from the model into the grid. Setting it from code raises no change event, so
// the value does not travel back to the model.
void CSelectShape::RefreshItem(int row, int item) {
    wxPGProperty* property = ItemProperty(row, item);
    // Hidden items have no property, and there is nothing to update for them.
    if (property == nullptr) return;
    const ShapeItem& value = m_model.Items(row)[static_cast<std::size_t>(item)];
    if (value.def.index == -1)
        property->SetValue(wxString(value.path));
    else if (value.def.integer)
        property->SetValue(static_cast<long>(value.value));
    else
        property->SetValue(value.value);
    if (value.def.index == -1) {
        // The file item also keeps the path as its start path, which has to follow the value.
        if (auto* file = dynamic_cast<CQxFileDlgProp*>(property)) file->m_strStartPath = value.path;
    }
}
void CSelectShape::ShowKindImage(int row) {
    if (m_kindImages) m_kindImage->SetBitmap(m_kindImages->GetBitmap(row));
}
// The toolkit counts nested freezes; the IsFrozen tests keep that count at one here. Two calls
// with false followed by one with true leave the grid drawing again.
void CSelectShape::SetGridRedraw(bool on) {
    if (on) {
        if (m_grid->IsFrozen()) m_grid->Thaw();
        m_grid->Refresh(true);
    } else if (!m_grid->IsFrozen()) {
        m_grid->Freeze();
    }
}
void CSelectShape::FocusFirstItem(int row) {
    m_grid->SetFocus();
    const auto& items = m_items[static_cast<std::size_t>(row)];
    // Hidden items are null entries, so the first property that exists is taken. A kind without
    // visible items just leaves the focus on the grid.
    for (wxPGProperty* property : items)
        if (property) {
            m_grid->SelectProperty(property, false);
            break;
        }
}
void CSelectShape::SendKindChanged(long kind) {
    if (m_env.kindChanged) m_env.kindChanged(kind);
}
void CSelectShape::PostPreviewEnded() {
    // Delivered from the event loop after the current handler has returned, not from inside the
    // model's call. The lambda holds its own copy of the callback.
    if (m_env.previewEnded) CallAfter([notify = m_env.previewEnded] { notify(); });
}
// Returns the view index of the preview, or -1 when it could not be set up.
long CSelectShape::InitPreview() {
    if (m_preview->InitPreview(kShapePreviewKind) != 0) return -1;
    return m_preview->m_nViewIndex;
}
// Runs the work on a PreviewJob thread and blocks in the modal progress dialog until it ends. The
// work must not touch windows, since it is not on the interface thread.
ShapePreviewRun CSelectShape::RunPreviewJob(const std::function<long()>& work) {
    auto job = std::make_unique<PreviewJob>(work);
    CQxProgress progress(this, 799);
    progress.m_nMarqueeInterval = 50;
    // No cancel button is shown, because the job has no means of stopping the work once it runs.
    progress.m_bCancelVisible = false;
    const int end = progress.DoModal(std::move(job));
    // Declared after progress and so destroyed before it: a join in the job's destructor still
    // finds the dialog the worker posts to.
    std::unique_ptr<CQxProgressJob> done = progress.TakeJob();
    if (end != wxID_OK || !done) return {ShapePreviewEnd::kNotStarted, 0};
    // The cast relies on TakeJob handing back the job given to DoModal. kDone says that the work
    // ran; whether it succeeded is in the returned number.
    return {ShapePreviewEnd::kDone, static_cast<PreviewJob&>(*done).Result()};
}
void CSelectShape::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}
void CSelectShape::FitPreview() {
    // A negative view index means there is no view to fit.
    if (m_preview->m_nViewIndex >= 0)
        m_preview->RunViewOperation(CQxPreview::FitOperation(m_preview->m_nKind, m_preview->m_nViewIndex), false);
}
void CSelectShape::StopPreviewRedraw() {
    // Tested first so that repeated calls do not stack up freezes.
    if (!m_preview->IsFrozen()) m_preview->Freeze();
}
void CSelectShape::Invalidate() {
    Refresh(false);
}

// ---------------------------------------------------------------- the opener

namespace {
class EmbeddedSelection : public ShapeSelection {
public:
    explicit EmbeddedSelection(CSelectShape* window) : m_window(window) {}
    // The host may have taken the window with it already.
    ~EmbeddedSelection() override {
        if (m_window) m_window->Destroy();
    }
    void* Window() override { return m_window; }
    long SetShape(const tagGUIPackParams* pack) override { return m_window->SetShape(pack); }
    long GetShape(tagGUIPackParams* pack) override { return m_window->GetShape(pack); }
    void EndPreview() override { m_window->EndPreview(); }
    bool PreviewFailed() const override { return m_window->PreviewFailed(); }
    void ShowStepButton() override { m_window->ShowStepButton(); }

private:
    // Becomes null by itself when the host destroys the panel, which keeps the destructor from
    // destroying it twice. The forwarding calls do not test it, so they may be used only while the
    // panel exists.
    wxWeakRef<CSelectShape> m_window;
};
} // namespace

// Registers the function that creates selection panels for other code; a null kernel removes it
// again. The kernel is kept as a plain pointer and must outlive the registration.
void InstallShapeSelection(ShapeSelCalls* kernel, std::function<void()> showMessages, int decimals) {
    if (kernel == nullptr) {
        SetShapeSelectionOpener(nullptr);
        return;
    }
    SetShapeSelectionOpener([kernel, showMessages, decimals](const ShapeSelectionRequest& request)
                                -> std::unique_ptr<ShapeSelection> {
        // The host arrives as an untyped pointer and must really be a wxWindow, as static_cast
        // does not check this.
        auto* host = static_cast<wxWindow*>(request.host);
        if (host == nullptr) return nullptr;
        ShapeSelEnv env;
        env.kernel = kernel;
        env.showMessages = showMessages;
        env.decimals = decimals;
        env.kindChanged = request.kindChanged;
        env.previewEnded = request.previewEnded;
        auto* window = new CSelectShape(env);
        // Stands in when the request names no available kinds, and lives until the opener returns,
        // so through Create as well.
        const auto none = std::make_unique<tagGUIPackParams>();
        window->SetAvailableKinds(request.available ? *request.available : *none);
        if (!window->Create(host)) {
            // Without a created window no parent has taken the panel over, so it is deleted here.
            delete window;
            return nullptr;
        }
        window->Show();
        // From here the host owns the panel as its child, and releasing the returned object
        // destroys the panel earlier if it still exists.
        return std::make_unique<EmbeddedSelection>(window);
    });
}
