/*
 * Runs the holder dialog's logic against an abstract view and kernel. Open must come first: it
 * settles kind, comment and number, from which Init fills the controls and creates the kind's
 * page. Changes on the page go to the kernel's preview, and StoreHolder then checks and writes
 * either a channel holder or a library entry, depending on m_library. The page belongs to the
 * view, and m_page stays null when none could be created, so the handlers test it before use.
 */
#include "simstudio/tooldlg/ToolHolderModel.h"

#include <memory>

namespace {

constexpr std::uint32_t kCaption = 533;
constexpr std::uint32_t kStoredText = 40003, kExistsText = 40002;
constexpr std::uint32_t kLibraryRange = 20632, kNumberRange = 40035;
constexpr long kHolderLibrary = 2;
constexpr long kMaxLibraryNumber = 9999, kMaxHolderNumber = 99999999;
constexpr int kNumberChars = 8;
constexpr unsigned long kOpenFlags = 0x1 | 0x2 | 0x8, kMemberFlags = 0x2 | 0x8;
constexpr int kNumberLabel = 1547, kNumberEdit = 1022, kCommentEdit = 1023, kPlaceholder = 1751;
constexpr int kRegisterButton = 1771, kContinuousCheck = 2310, kAddToLibraryButton = 2426;
constexpr int kNewLibraryButton = 1530;

} // namespace

ToolHolderModel::ToolHolderModel(const ToolMillEnv& env, ToolHolderCalls& holderKernel,
                                 ToolHolderDialogCalls& dialogKernel, ToolHolderView& view, long channel,
                                 int newHolder, int library)
    : m_env(env), m_kernel(*env.kernel), m_holder(holderKernel), m_dialog(dialogKernel), m_view(view),
      m_channel(channel), m_newHolder(newHolder), m_library(static_cast<int16_t>(library)) {}

// With no callback installed the setting counts as on, so the dialog closes after a successful
// store.
bool ToolHolderModel::ToolNotContOn() const {
    return !m_env.toolNotCont || m_env.toolNotCont() == 1;
}

void ToolHolderModel::ShowMessages() {
    if (m_env.showMessages) m_env.showMessages();
}

// Reads just what the dialog itself needs; the page loads its shape values later, in Init. A
// result of 2 means the dialog must not be shown.
int ToolHolderModel::Open(int mode, long argument) {
    m_openMode = mode;
    m_openArgument = argument;
    auto pack = std::make_unique<tagGUIPackParams>();
    switch (mode) {
    case 0:
        if (m_library != 0) {
            // A new library entry gets its free number at once; -1 means there is none and the
            // opening is given up.
            m_number = m_kernel.guiGetToolLibListEmptyID(kHolderLibrary);
            if (m_number == -1) {
                ShowMessages();
                return 2;
            }
        } else {
            m_number = 0;
        }
        m_kind = argument;
        m_comment.clear();
        return 0;
    case 1:
        // The read below takes no holder number, so this call has to make the wanted holder
        // current first. The page's LoadFromHolderList relies on the same selection.
        if (m_kernel.guiSetNextHolderItem(m_channel, 3, argument) != 0) return 2;
        m_holder.guiGetCurHolderlistData(kOpenFlags, pack.get(), nullptr);
        m_kind = PackIntSlot(*pack, 2);
        m_comment = MillPackText(*pack, 0);
        m_number = argument;
        return 0;
    case 2:
        if (m_holder.guiGetToolLibList(kHolderLibrary, argument, pack.get(), nullptr) != 0) return 2;
        m_kind = PackIntSlot(*pack, 2);
        m_comment = MillPackText(*pack, 0);
        // Entry 37 keeps number 37 when the library itself is edited, but starts as number 0 when
        // it serves as a template for a channel holder.
        m_number = m_library != 0 ? argument : 0;
        return 0;
    default:
        return 2;
    }
}

// Sets up the controls, then the page, then the preview. The order matters: the page must hold its
// values before they are sent, and the caption for an existing holder is built from the number
// field's text.
void ToolHolderModel::Init() {
    m_view.SetCaption(ToolString(kCaption));
    for (const auto& [id, text] : std::initializer_list<std::pair<int, std::uint32_t>>{
             {kNumberLabel, 20213}, {1531, 20149}, {1778, 20202}, {1495, 20060}, {kRegisterButton, 20208},
             {1772, 20209}, {kContinuousCheck, 2310}, {kAddToLibraryButton, 2426}, {kNewLibraryButton, 1530}})
        m_view.SetText(id, ToolString(text));
    if (m_library != 0) {
        m_view.ShowControl(kNumberLabel, false);
        m_view.ShowControl(kNumberEdit, false);
    }
    m_view.ShowControl(kPlaceholder, false);
    m_view.ShowControl(kNewLibraryButton, m_library != 0);
    m_view.ShowControl(kContinuousCheck, m_library == 0);
    // The combined kind gets no library button, as its page's StoreToLibrary always returns -1.
    m_view.ShowControl(kAddToLibraryButton, m_library == 0 && m_kind != kCombinedHolderKind);
    // The box means continuous entry while the setting means the opposite, hence the negation here
    // and the swapped 0 and 1 in OnContinuousSwitch.
    if (m_library == 0) m_view.SetCheck(kContinuousCheck, !ToolNotContOn());
    for (int id : {2420, 1028, 1029, 1030})
        m_view.ShowControl(id, false);
    m_view.SetTextLimit(kNumberEdit, kNumberChars);

    m_page = m_view.CreateParamPage(m_kind);
    if (m_page != nullptr && m_page->CreatePage(m_channel, m_kind, m_newHolder == 0, m_library != 0)) {
        // The source follows the mode given to Open: defaults for 0, the current channel holder
        // for 1, the library entry for 2.
        if (m_openMode == 0) m_page->InitNewHolder();
        else if (m_openMode == 1) m_page->LoadFromHolderList(m_number);
        else m_page->LoadFromLibrary(m_openArgument);
        m_view.PlaceParamPage();
    } else {
        // A page that failed to create its window is dropped from use but not deleted, since the
        // view owns it. Storing is then refused.
        m_page = nullptr;
    }
    if (m_page != nullptr) m_page->SendToPreview(false);
    if (!m_view.InitPreview()) ShowMessages();
    FitPreview();

    // An existing holder keeps its number, so the field becomes read-only and the options for
    // further holders disappear.
    if (m_newHolder == 0) {
        m_view.SetReadOnly(kNumberEdit, true);
        m_view.ShowControl(kAddToLibraryButton, false);
    }
    m_view.SetText(kNumberEdit, std::to_wstring(m_number < 0 ? 0 : m_number));
    m_view.SetText(kCommentEdit, m_comment);
    if (m_newHolder == 0) {
        m_view.SetCaption(L"/" + m_view.GetText(kNumberEdit));
        m_view.EnableControl(kContinuousCheck, false);
        m_view.ShowControl(kContinuousCheck, false);
        m_view.FocusControl(kCommentEdit);
    }
}

void ToolHolderModel::Close() {
    // A repeated call does nothing, so the preview is terminated at most once.
    if (m_closed) return;
    m_closed = true;
    if (m_view.PreviewView() >= 0) m_kernel.guiTermPreview(m_view.PreviewView(), kHolderPreviewKind);
}

void ToolHolderModel::FitPreview() {
    const int slot = m_view.PreviewView();
    // A negative slot means there is no preview view to fit or redraw.
    if (slot < 0) return;
    m_kernel.guiSetMinMaxPreview(slot, 0, kHolderPreviewKind, 1);
    m_view.RedrawPreview();
}

// Puts the caption back and the focus on the number field, for the failures of StoreHolder that
// concern the number.
bool ToolHolderModel::FailAtNumber() {
    m_view.SetCaption(ToolString(kCaption));
    m_view.FocusControl(kNumberEdit);
    return false;
}

// A positive libraryNumber overrides the number field; 0 takes the field's text. In library mode
// the field is hidden but still filled, so registering an opened entry 37 reads 37 from it and
// stores to the same entry. Any refusal shows a message, or follows the user's own no, and returns
// -1.
int ToolHolderModel::StoreHolder(long libraryNumber) {
    const std::wstring caption = ToolString(kCaption);
    m_comment = m_view.GetText(kCommentEdit);
    // Brings the values now in the page's controls to the kernel before CheckValues, which gets no
    // values passed to it.
    if (m_page != nullptr) m_page->SendToPreview(false);
    const long number = libraryNumber > 0 ? libraryNumber : ToolTextToLong(m_view.GetText(kNumberEdit));
    if (m_library != 0) {
        if (number < 1 || number > kMaxLibraryNumber) {
            m_view.MessageAt(kRegisterButton, ToolString(kLibraryRange), ToolMessageKind::kError, 20632);
            FailAtNumber();
            return -1;
        }
    } else {
        if (number < 0 || number > kMaxHolderNumber) {
            m_view.MessageAt(kRegisterButton, ToolString(kNumberRange), ToolMessageKind::kError, 40035);
            FailAtNumber();
            return -1;
        }
        // The user is asked just when the number was changed to one already taken: holder 12
        // stored again as 12 raises no question, but stored as 15 it does if 15 exists. Answering
        // no leads back to the number field.
        if (number != m_number && m_kernel.guiExistHolderlist(m_channel, number) != 0 &&
            !m_view.MessageAt(kRegisterButton, std::to_wstring(number) + ToolString(kExistsText),
                              ToolMessageKind::kQuestion, 0)) {
            FailAtNumber();
            return -1;
        }
    }
    // Without a page there are no values to store, so this counts as a failed check.
    if (m_page == nullptr || !m_page->CheckValues(number)) {
        ShowMessages();
        m_view.SetCaption(caption);
        return -1;
    }
    if (m_library != 0) {
        if (m_page->StoreToLibrary(number, m_kind, m_comment) != 0) {
            ShowMessages();
            m_view.SetCaption(caption);
            return -1;
        }
        m_view.SetCaption(caption + L" / " + ToolString(kStoredText));
        m_view.NotifyStored(number, kHolderKindBit);
        FitPreview();
        return 0;
    }
    // The holder must exist in the channel's list before its shape is initialised and its data
    // written below.
    if (m_dialog.guiAddHolderlist(m_channel, number) != 0) {
        ShowMessages();
        m_view.SetCaption(caption);
        return -1;
    }
    // From now on this is the dialog's own number, so storing it again does not ask about
    // overwriting.
    m_number = number;
    m_dialog.guiInitHolderShape(m_channel, number);
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = static_cast<int32_t>(m_kind);
    SetMillPackText(*pack, 0, m_comment);
    m_holder.guiSetCurHolderlistData(m_channel, kMemberFlags, pack.get(), nullptr);
    // The dialog writes kind and comment first; the page then adds its shape values in a separate
    // call.
    if (m_page->StoreToHolderList() != 0) {
        ShowMessages();
        m_view.SetCaption(caption);
        return -1;
    }
    *pack = tagGUIPackParams{};
    // The pack was cleared above, so this closing call carries the channel and not the kind and
    // comment of the earlier one.
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_channel);
    m_holder.guiSetCurHolderlistData(m_channel, 0, pack.get(), nullptr);
    m_view.SetCaption(caption + L" / " + std::to_wstring(number) + ToolString(kStoredText));
    m_view.NotifyStored(number, kHolderKindBit);
    if (m_env.setToolListModified) m_env.setToolListModified();
    m_kernel.guiSetMinToolDia();
    FitPreview();
    return 0;
}

void ToolHolderModel::OnRefresh() {
    if (m_page != nullptr) m_page->SendToPreview(false);
    FitPreview();
}

void ToolHolderModel::OnRegister() {
    if (StoreHolder(0) != 0) return;
    // Continuous entry keeps the dialog open just for new channel holders; library entries and
    // existing holders close it once stored.
    if (m_library != 0 || ToolNotContOn() || m_newHolder == 0) m_view.EndDialog(0);
}

void ToolHolderModel::OnEnterKey() {
    // Here the setting alone decides on closing, without the library and existing-holder cases of
    // OnRegister.
    if (StoreHolder(0) == 0 && ToolNotContOn()) m_view.EndDialog(0);
}

void ToolHolderModel::OnCloseButton() {
    m_view.EndDialog(0);
}

void ToolHolderModel::OnContinuousSwitch() {
    if (m_env.saveToolNotCont) m_env.saveToolNotCont(m_view.IsChecked(kContinuousCheck) ? 0 : 1);
}

void ToolHolderModel::OnNewLibraryEntry() {
    // The free entry's number arrives as id and, being positive, takes precedence over the number
    // field in StoreHolder.
    StoreToFreeLibraryEntry(m_env, m_kernel, kHolderLibrary, [this](long id) { StoreHolder(id); });
}

void ToolHolderModel::OnAddToLibrary() {
    // m_library is passed along as well; StoreHolder writes to the library only while it is
    // nonzero.
    AddToFreeLibraryEntry(m_env, m_kernel, kHolderLibrary, m_library, [this](long id) { StoreHolder(id); });
}

void ToolHolderModel::OnComboChanged() {
    // Redraws without fitting, so the view's extent is kept, whereas OnPageValueChanged fits it
    // again.
    if (m_page != nullptr) m_page->SendToPreview(false);
    m_view.RedrawPreview();
}

void ToolHolderModel::OnPageValueChanged() {
    if (m_page != nullptr) m_page->SendToPreview(false);
    FitPreview();
}

void ToolHolderModel::OnPreviewRebuilt(long fit) {
    if (fit != 0) FitPreview();
    m_view.RedrawPreview();
}
