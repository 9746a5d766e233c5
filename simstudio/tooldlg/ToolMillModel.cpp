/*
 * Runs the milling tool dialog for a tool of a channel's list or of the tool library. Open loads
 * or starts a tool into the members, and Init then builds the pages and fills the controls from
 * them. From there on the controls hold the current values: preview, lengths and storing read them
 * back from the view. StoreTool checks the input and writes either a library entry or a list entry
 * with the data of its pages. The command handlers mostly combine UpdatePreviewTool, FitPreview
 * and UpdateLengths. Close ends the preview.
 */
#include "simstudio/tooldlg/ToolMillModel.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolCutPages.h"
#include "simstudio/tooldlg/ToolListPickers.h"
#include "simstudio/tooldlg/ToolMillParam.h"
#include "simstudio/tooldlg/ToolOptPage.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Controls of the dialog.
constexpr int kNumberLabel = 1004, kNumberEdit = 1022, kCommentEdit = 1023, kHolderEdit = 1024,
              kAttachmentEdit = 1025, kHolderLengthEdit = 1026, kTotalLengthEdit = 1027;
constexpr int kHolderButton = 1747, kSwitchCheck = 1743, kAttachmentCheck = 1744, kColourButton = 2257;
constexpr int kParam8Icon = 1759, kParam8Label = 1752, kParam8Combo = 1760, kPresetButton = 1753;
constexpr int kTab = 1749, kNamedCheck = 2238, kRegisterButton = 1771, kContinuousCheck = 2310,
              kAddToLibraryButton = 2426, kNewLibraryButton = 1530;

constexpr std::pair<int, std::uint32_t> kTexts[] = {
    {1004, 20199}, {1005, 20149}, {1006, 20213}, {1007, 20200}, {1778, 20202}, {1747, 20216},
    {1743, 20217}, {1744, 20218}, {1752, 1752},  {1753, 558},   {1008, 20219}, {1009, 20089},
    {1754, 20220}, {1755, 20204}, {2238, 2238},  {1771, 20208}, {1772, 20209}, {2310, 2310},
    {2426, 2426},  {1530, 1530},
};
constexpr int kAlwaysHidden[] = {2420, 1028, 1029, 1030};
constexpr int kHiddenInLibrary[] = {kTab, 1006, 1007, 1008, 1009, kParam8Label, kParam8Icon, kHolderButton,
                                    kAttachmentCheck, kNamedCheck, kHolderEdit, kAttachmentEdit, kParam8Combo,
                                    kPresetButton, kColourButton, kHolderLengthEdit, kTotalLengthEdit};

constexpr std::uint32_t kCaption = 531;
constexpr std::uint32_t kStoredText = 40003, kExistsText = 40002;
constexpr std::uint32_t kLibraryRange = 20632, kNumberRange = 40031, kUnknownHolder = 40041,
                        kHolderMissing = 40036;
constexpr long kToolLibrary = 1;
constexpr long kToolItem = 3;
// The eight characters of kNumberChars are just enough for the largest tool number, 99999999, so
// the two must be changed together.
constexpr long kMaxLibraryNumber = 9999, kMaxToolNumber = 99999999;
constexpr int kNameChars = 15, kNumberChars = 8, kStoredNameChars = 128;
constexpr unsigned long kOpenFlags = 0x1FEF, kPreviewFlags = 0x58A, kMemberFlags = 0x78E;
constexpr unsigned long kOptimFlag = 0x1000;
constexpr std::uint32_t kReportTabText = 20005, kOptTabText = 20008;
constexpr long kParam8 = 8;

// For these kinds the switch 1743 stays disabled whatever the edition allows.
bool SwitchDisabledKind(long kind) {
    return kind == 90009 || kind == 90010 || kind == 90015 || kind == 90016 || kind == 90017;
}

// These float slots share the pack's integer array, so the bits are copied and not converted. Slot
// 35 is element 43 of lValue. Reading the element as a number would give the bit pattern, not the
// value.
float FloatOfSlot(const tagGUIPackParams& pack, int slot) {
    float v;
    std::memcpy(&v, &pack.lValue[8 + slot], sizeof v);
    return v;
}

void SetFloatSlot(tagGUIPackParams& pack, int slot, double value) {
    const auto v = static_cast<float>(value);
    std::memcpy(&pack.lValue[8 + slot], &v, sizeof v);
}

} // namespace

// The environment must carry a kernel, as its pointer is dereferenced here. The optimisation
// values set below stay in force when a tool is new or comes from the library; only a tool read
// from the channel's list replaces them, in TakeToolPack.
ToolMillModel::ToolMillModel(const ToolMillEnv& env, ToolMillView& view, long channel, int newTool, int library)
    : m_env(env), m_kernel(*env.kernel), m_view(view), m_channel(channel), m_newTool(newTool),
      m_library(static_cast<int16_t>(library)), m_values(std::make_unique<tagGUIPackParams>()) {
    // A new tool's optimisation values.
    const double optim[6] = {5, 10, 200, 100, 50, 3000};
    for (int i = 0; i < 6; ++i)
        SetFloatSlot(*m_values, 35 + i, optim[i]);
    m_values->dValue[22] = 1000;
}

ToolMillModel::~ToolMillModel() = default;

// A missing callback counts as off, which means the dialog stays open after a new tool is stored
// in the channel.
bool ToolMillModel::ToolNotContOn() const {
    return m_env.toolNotCont && m_env.toolNotCont() == 1;
}

void ToolMillModel::ShowMessages() {
    if (m_env.showMessages) m_env.showMessages();
}

std::wstring ToolMillModel::Caption531() const {
    return ToolString(kCaption);
}

std::wstring ToolMillModel::StoredName() const {
    return m_named != 0 ? m_name : std::to_wstring(m_number);
}

// Returns nine numbers, six from the float slots 35 to 40 and then dValue 22 to 24. For a new tool
// these are 5, 10, 200, 100, 50, 3000, 1000, 0, 0.
std::vector<double> ToolMillModel::OptimisationValues() const {
    std::vector<double> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(FloatOfSlot(*m_values, 35 + i));
    for (int i = 22; i <= 24; ++i)
        v.push_back(m_values->dValue[i]);
    return v;
}

// ---------------------------------------------------------------- opening

void ToolMillModel::TakeToolPack(const tagGUIPackParams& pack) {
    // The number -2 marks a named tool, whose identity is its name alone.
    m_number = PackIntSlot(pack, 1);
    m_named = m_number == -2 ? 1 : 0;
    // A named tool's name is kept with the "T$" prefix.
    m_name = m_named != 0 ? MillPackText(pack, 0) : std::wstring();
    // m_name is held without the two prefix characters, so code that compares or stores it must
    // put T$ back in front.
    if (m_name.size() >= 2) m_name.erase(0, 2);
    m_kind = PackIntSlot(pack, 2);
    m_comment = MillPackText(pack, 1);
    m_colour = PackIntSlot(pack, 3);
    m_param8 = pack.dValue[16];
    m_holder = PackIntSlot(pack, 7);
    m_switch1743 = pack.bFlag[0];
    // The pack stores the attachment index plus one, and 0 means none: a slot of 1 is attachment
    // 0, a slot of 4 is attachment 3. AttachmentSlot does the reverse.
    m_attachment = PackIntSlot(pack, 8) > 0 ? 1 : 0;
    m_attachmentIndex = m_attachment != 0 ? PackIntSlot(pack, 8) - 1 : 0;
    *m_values = pack;
}

// Returns 0 on success and 2 when the dialog cannot open. The argument depends on the mode: the
// tool kind for 0, the number in the channel's list for 1, the library entry for 2. It is kept
// together with the name because Init needs both to load the parameter page.
int ToolMillModel::Open(int mode, long argument, const wchar_t* name) {
    m_openMode = mode;
    m_openArgument = argument;
    m_openHasName = name != nullptr;
    m_openName = name != nullptr ? name : L"";
    switch (mode) {
    case 0:
        if (m_library != 0) {
            m_number = m_kernel.guiGetToolLibListEmptyID(kToolLibrary);
            // No free library entry is left, so there is nothing to create.
            if (m_number == -1) {
                ShowMessages();
                return 2;
            }
        } else {
            // 0 is no valid tool number. StoreTool rejects it, so the user has to enter one before
            // the new tool can be stored.
            m_number = 0;
        }
        m_kind = argument;
        m_comment.clear();
        m_colour = m_env.catalog != nullptr ? static_cast<long>(m_env.catalog->GetDefaultColor(m_kind)) : 1;
        break;
    case 1: {
        // Selects the entry that the following read returns, as guiGetCurToollistData takes no
        // number itself.
        if (m_kernel.guiSetNextToolItem(m_channel, kToolItem, argument, name) != 0) return 2;
        auto pack = std::make_unique<tagGUIPackParams>();
        m_kernel.guiGetCurToollistData(kOpenFlags, pack.get());
        bool noOptim = std::abs(pack->dValue[22]) < 1e-10;
        for (int i = 0; i < 6; ++i)
            noOptim = noOptim && std::abs(FloatOfSlot(*pack, 35 + i)) < 1e-10;
        // A tool whose optimisation values are all zero, within 1e-10, has none yet and gets the
        // kernel's general ones. This must happen before TakeToolPack copies the pack, or the
        // optimisation page would show zeros.
        if (noOptim) m_kernel.guiGetOptimParams(pack.get());
        TakeToolPack(*pack);
        break;
    }
    case 2: {
        auto pack = std::make_unique<tagGUIPackParams>();
        if (m_kernel.guiGetToolLibList(kToolLibrary, argument, pack.get()) != 0) return 2;
        // In channel mode a library tool serves as a template: it starts with number 0 and needs a
        // number from the user. In library mode it keeps its entry number.
        m_number = m_library != 0 ? argument : 0;
        m_kind = PackIntSlot(*pack, 2);
        m_comment = MillPackText(*pack, 1);
        m_switch1743 = pack->bFlag[0];
        // StoreTool writes no colour to a library entry, so the default colour of the kind is
        // used, or 1 without a catalogue.
        m_colour = m_env.catalog != nullptr ? static_cast<long>(m_env.catalog->GetDefaultColor(m_kind)) : 1;
        break;
    }
    default:
        return 2;
    }
    if (mode != 1) m_values->bFlag[5] = 0;
    return 0;
}

// ---------------------------------------------------------------- initialisation

void ToolMillModel::Init() {
    const std::uint32_t edition = m_env.editionFlags;
    m_view.SetCaption(Caption531());
    for (const auto& [id, text] : kTexts)
        m_view.SetText(id, ToolString(text));
    if (m_library != 0) {
        m_view.ShowControl(kNumberLabel, false);
        m_view.ShowControl(kNumberEdit, false);
    }
    m_view.ShowControl(kNewLibraryButton, m_library != 0);
    m_view.ShowControl(kContinuousCheck, m_library == 0);
    m_view.ShowControl(kAddToLibraryButton, m_library == 0);
    if (m_library == 0) m_view.SetCheck(kContinuousCheck, !ToolNotContOn());
    for (int id : kAlwaysHidden)
        m_view.ShowControl(id, false);

    // Tab pages, channel mode only; a page's tab index is the number of pages created before it.
    if (m_library == 0) {
        if (m_view.CreateReportPage(kReportTabText, *ToolUsagePack(*m_values))) m_tabs.push_back(kReportTab);
        m_cut = m_view.CreateCutPage(20006);
        if (m_cut != nullptr) m_tabs.push_back(kCutTab);
        m_hole = m_view.CreateHolePage(20007);
        if (m_hole != nullptr) m_tabs.push_back(kHoleTab);
        // The optimisation page belongs to the flat, ball and corner-radius end mills, and not to the
        // editions that are only Kiv or Vorn.
        const bool optimKind = m_kind == 90001 || m_kind == 90002 || m_kind == 90003;
        // Another edition bit besides these two is needed: kKiv with kVorn gives no page, kKiv
        // with kSolid does.
        if (optimKind && (m_env.editionFlags & ~(tool_edition::kKiv | tool_edition::kVorn)) != 0) {
            m_opt = m_view.CreateOptPage(kOptTabText);
            if (m_opt != nullptr) m_tabs.push_back(kOptTab);
        }
        if (!m_tabs.empty()) m_view.ShowTabPage(0);
        if (m_cut != nullptr) m_cut->LoadValues(*m_values);
        if (m_hole != nullptr) {
            m_hole->LoadValues(*m_values);
            m_hole->ShowKindControls(m_kind);
        }
        if (m_opt != nullptr) m_opt->ShowValues(OptimisationValues());
    }

    // When the page cannot be created m_page becomes null, and the other methods test for that.
    // Such a dialog still works on the general fields, but storing to the library fails.
    m_page = m_view.CreateParamPage(m_kind);
    if (m_page != nullptr && m_page->CreatePage(m_channel, m_kind, m_newTool == 0, m_library != 0)) {
        if (m_openMode == 0)
            m_page->InitNewTool();
        else if (m_openMode == 1)
            m_page->LoadFromToolList(m_openArgument, m_openHasName ? m_openName.c_str() : nullptr);
        else
            m_page->LoadFromLibrary(m_openArgument);
        m_view.PlaceParamPage();
    } else {
        m_page = nullptr;
    }

    const std::vector<std::uint32_t> colours = m_view.CutColours();
    // An index outside the colour list leaves the view's selection as it is.
    if (m_colour >= 0 && m_colour < static_cast<long>(colours.size())) m_view.SelectColour(static_cast<int>(m_colour));

    m_view.SetCheck(kNamedCheck, m_named != 0);
    if (m_named != 0) {
        m_view.SetTextLimit(kNumberEdit, kNameChars);
        m_view.SetText(kNumberEdit, m_name.substr(0, kNameChars));
    } else {
        m_view.SetTextLimit(kNumberEdit, kNumberChars);
        m_view.SetText(kNumberEdit, std::to_wstring(m_number));
    }
    m_view.SetText(kCommentEdit, m_comment);

    m_view.SetCheck(kSwitchCheck, m_switch1743 != 0);
    m_view.EnableControl(kSwitchCheck,
                         (edition & (tool_edition::kSolid | tool_edition::kTirso)) != 0 && !SwitchDisabledKind(m_kind));

    if ((edition & (tool_edition::kSolid | tool_edition::kVorn)) != 0) {
        m_view.EnableControl(kAttachmentCheck, false);
        m_view.EnableControl(kAttachmentEdit, false);
    } else if (m_attachment != 0) {
        m_view.SetCheck(kAttachmentCheck, true);
        m_view.SetText(kAttachmentEdit, std::to_wstring(m_attachmentIndex));
    } else {
        m_view.SetCheck(kAttachmentCheck, false);
        m_view.EnableControl(kAttachmentEdit, false);
    }
    m_view.SetText(kHolderEdit, std::to_wstring(m_holder));
    m_view.SetText(kParam8Combo, ToolNumberText(m_param8, m_env.decimals));

    // Dependent values come first, so that the page sends finished numbers to the preview. The
    // tool data is sent before the preview window is set up, and fitting needs a valid view.
    if (m_page != nullptr) m_page->UpdateDependentValues();
    UpdatePreviewTool();
    if (!m_view.InitPreview()) ShowMessages();
    if (m_view.PreviewView() >= 0) FitPreview(1);
    UpdateLengths();

    if (m_kind == 90015 || m_kind == 90016 || m_kind == 90017) m_view.EnableControl(kAddToLibraryButton, false);
    // An existing tool keeps its number or name: the field becomes read-only and the named switch
    // disappears.
    if (m_newTool == 0) {
        m_view.SetReadOnly(kNumberEdit, true);
        m_view.EnableControl(kNamedCheck, false);
        m_view.ShowControl(kNamedCheck, false);
        m_view.ShowControl(kAddToLibraryButton, false);
    } else if (m_library != 0) {
        for (int id : kHiddenInLibrary)
            m_view.ShowControl(id, false);
    }
    if (m_newTool == 0) {
        // Reads the number back from its field, so it must come after the field has been filled.
        m_view.SetCaption(L"T" + m_view.GetText(kNumberEdit));
        m_view.EnableControl(kContinuousCheck, false);
        m_view.ShowControl(kContinuousCheck, false);
        m_view.FocusControl(kCommentEdit);
    }
}

// May be called repeatedly; the flag makes sure that the kernel's preview is ended once at most.
void ToolMillModel::Close() {
    if (m_closed) return;
    m_closed = true;
    const int view = m_view.PreviewView();
    if (view >= 0) m_kernel.guiTermPreview(view, kMillPreviewKind);
}

// ---------------------------------------------------------------- preview and lengths

long ToolMillModel::AttachmentSlot() const {
    // A ticked box with an empty field counts as no attachment. The text 0 is attachment 0 and
    // gives slot 1.
    if (!m_view.IsChecked(kAttachmentCheck) || ToolTrim(m_view.GetText(kAttachmentEdit)).empty()) return 0;
    return ToolTextToLong(m_view.GetText(kAttachmentEdit)) + 1;
}

// An unknown holder is reported and its field set to 0, so code that reads the field later gets 0
// as well. Callers use 0 when this returns false.
bool ToolMillModel::CheckHolderNumber(long number) {
    if (m_kernel.guiExistHolderlist(m_channel, number) != 0) return true;
    m_view.MessageAt(kRegisterButton, ToolString(kUnknownHolder), ToolMessageKind::kInformation, 40041);
    m_view.SetText(kHolderEdit, L"0");
    return false;
}

// Builds the preview tool from nothing: the kernel's data is reset, then the general values go in,
// then the page's own. It takes the fields as they are on screen, including input not yet stored,
// and may show the holder message.
void ToolMillModel::UpdatePreviewTool() {
    m_kernel.guiInitPreviewToolData();
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = static_cast<int32_t>(m_kind);
    const long holder = ToolTextToLong(m_view.GetText(kHolderEdit));
    PackIntSlot(*pack, 7) = static_cast<int32_t>(CheckHolderNumber(holder) ? holder : 0);
    PackIntSlot(*pack, 3) = m_view.ColourIndex();
    PackIntSlot(*pack, 8) = static_cast<int32_t>(AttachmentSlot());
    pack->dValue[16] = ToolTextToDouble(m_view.GetText(kParam8Combo));
    m_kernel.guiSetPreviewToolParam(kPreviewFlags, pack.get());
    if (m_page != nullptr) m_page->SendToPreview(false);
}

void ToolMillModel::FitPreview(int mode) {
    const int view = m_view.PreviewView();
    // A negative view means there is no preview, and then neither kernel nor window is called.
    if (view < 0) return;
    m_kernel.guiSetMinMaxPreview(view, mode, kMillPreviewKind, 1);
    m_view.RedrawPreview();
}

// The total is the page's tool length plus the holder's length. A tool of 80 with a holder of 50
// gives 130; if the holder cannot be selected or there is no page, that part counts as 0.
void ToolMillModel::UpdateLengths() {
    double holderLength = 0;
    if (m_kernel.guiSetNextHolderItem(m_channel, 3, ToolTextToLong(m_view.GetText(kHolderEdit))) == 0) {
        auto pack = std::make_unique<tagGUIPackParams>();
        m_kernel.guiGetCurHolderlistData(0x20, pack.get());
        holderLength = pack->dValue[6];
        m_view.SetText(kHolderLengthEdit, ToolNumberText(holderLength, m_env.decimals));
    }
    double toolLength = 0;
    if (m_page != nullptr) m_page->GetToolLength(toolLength);
    m_view.SetText(kTotalLengthEdit, ToolNumberText(toolLength + holderLength, m_env.decimals));
}

// ---------------------------------------------------------------- storing

bool ToolMillModel::FailAtNumber() {
    // Restoring the caption removes a stored message left by an earlier success.
    m_view.SetCaption(Caption531());
    m_view.FocusControl(kNumberEdit);
    return false;
}

// Returns 0 when the tool was stored and -1 otherwise. A libraryNumber above 0 names the library
// entry to write, while 0 means that the number field decides. It has no effect in channel mode.
// The first lines bring the kernel's preview data up to date with the fields before
// guiCheckMillParams is called further down.
int ToolMillModel::StoreTool(long libraryNumber) {
    if (m_page != nullptr) m_page->UpdateDependentValues();
    UpdatePreviewTool();
    UpdateLengths();
    const std::wstring text = m_view.GetText(kNumberEdit);

    long number = 0;
    std::wstring name;
    const bool named = m_library == 0 && m_view.IsChecked(kNamedCheck);
    if (m_library != 0) {
        number = libraryNumber > 0 ? libraryNumber : ToolTextToLong(text);
        if (number < 1 || number > kMaxLibraryNumber) {
            m_view.MessageAt(kRegisterButton, ToolString(kLibraryRange), ToolMessageKind::kError, 20632);
            FailAtNumber();
            return -1;
        }
    } else if (named) {
        // The name goes to the kernel with its prefix: input ABC becomes T$ABC, with -2 in place
        // of a number.
        name = (L"T$" + text).substr(0, kStoredNameChars);
        number = -2;
    } else {
        number = ToolTextToLong(text);
        if (number < 1 || number > kMaxToolNumber) {
            m_view.MessageAt(kRegisterButton, ToolString(kNumberRange), ToolMessageKind::kError, 40031);
            FailAtNumber();
            return -1;
        }
    }

    long holder = 0;
    if (m_library == 0) {
        // Another tool of that number or name would be replaced. A named tool is compared by its
        // name: every named tool has the number -2.
        const std::wstring currentName = m_named != 0 ? L"T$" + m_name : std::wstring();
        // Storing a tool under its own number asks nothing. If tool 12 is changed to 13 and 13
        // exists, the user is asked, and a refusal ends the storing before anything is written.
        const bool same = number == m_number && (!named || name == currentName);
        if (!same && m_kernel.guiExistToollist(m_channel, kToolItem, number, named ? name.c_str() : nullptr) != 0) {
            const std::wstring question = (named ? name : std::to_wstring(number)) + ToolString(kExistsText);
            if (!m_view.MessageAt(kRegisterButton, question, ToolMessageKind::kQuestion, 0)) {
                FailAtNumber();
                return -1;
            }
        }
        holder = ToolTextToLong(m_view.GetText(kHolderEdit));
        if (!CheckHolderNumber(holder)) holder = 0;
    }

    if (m_kernel.guiCheckMillParams() < 0) {
        ShowMessages();
        m_view.SetCaption(Caption531());
        return -1;
    }

    const std::wstring comment = m_view.GetText(kCommentEdit);
    // A library entry gets its number, kind, comment and switch here, while holder, colour and
    // attachment belong to the channel's list and are left out. The page adds its values to the
    // pack and does the writing.
    if (m_library != 0) {
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 1) = static_cast<int32_t>(number);
        PackIntSlot(*pack, 2) = static_cast<int32_t>(m_kind);
        SetMillPackText(*pack, 1, comment);
        pack->bFlag[0] = m_view.IsChecked(kSwitchCheck) ? 1 : 0;
        if (m_page == nullptr || m_page->StoreToLibrary(pack.get()) != 0) {
            ShowMessages();
            m_view.SetCaption(Caption531());
            return -1;
        }
        m_view.SetCaption(Caption531() + L" / " + ToolString(kStoredText));
        m_view.NotifyStored(number, kMillToolKindBit);
        FitPreview(1);
        return 0;
    }

    // Must come before the guiSetCurToollistData calls, which carry no tool number and rely on the
    // list's current entry.
    if (m_kernel.guiAddToollist(m_channel, kToolItem, number, named ? name.c_str() : nullptr) != 0) {
        ShowMessages();
        m_view.SetCaption(Caption531());
        return -1;
    }
    // From here on the dialog stands for the stored tool, so registering again under the same
    // number or name does not raise the question about replacing it.
    m_number = number;
    m_named = named ? 1 : 0;
    m_name = named ? name.substr(2) : std::wstring();

    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = static_cast<int32_t>(m_kind);
    SetMillPackText(*pack, 1, comment);
    PackIntSlot(*pack, 7) = static_cast<int32_t>(holder);
    PackIntSlot(*pack, 3) = m_view.ColourIndex();
    pack->bFlag[0] = m_view.IsChecked(kSwitchCheck) ? 1 : 0;
    PackIntSlot(*pack, 8) = static_cast<int32_t>(AttachmentSlot());
    pack->dValue[16] = ToolTextToDouble(m_view.GetText(kParam8Combo));
    m_kernel.guiSetCurToollistData(kMemberFlags, pack.get());
    if (m_page != nullptr) m_page->StoreToToolList();
    // The pack is emptied before it is reused, so values of the previous step cannot travel along
    // with the next page's data.
    if (m_cut != nullptr) {
        *pack = tagGUIPackParams{};
        m_cut->StoreValues(*pack);
        m_kernel.guiSetCurToollistData(kToolCutDataFlag, pack.get());
    }
    if (m_hole != nullptr) {
        *pack = tagGUIPackParams{};
        m_hole->StoreValues(*pack);
        m_kernel.guiSetCurToollistData(kToolHoleDataFlag, pack.get());
    }
    if (m_opt != nullptr) {
        *pack = tagGUIPackParams{};
        m_opt->ReadValues(*pack);
        m_kernel.guiSetCurToollistData(kToolOptDataFlag, pack.get());
    }
    *pack = tagGUIPackParams{};
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_channel);
    m_kernel.guiSetCurToollistData(0, pack.get());

    // Named tools share the number -2, so they are not entered in lists that go by number, nor
    // given a station below.
    if (!named && m_hole != nullptr) m_hole->AddToolToLists(number, comment);
    m_view.SetCaption(Caption531() + L" / " + (named ? name : std::to_wstring(number)) + ToolString(kStoredText));
    m_view.NotifyStored(number, kMillToolKindBit);
    if (m_env.setToolListModified) m_env.setToolListModified();
    m_kernel.guiSetMinToolDia();
    if (!named) {
        *pack = tagGUIPackParams{};
        // Both slots get the tool number: tool 12 is passed as 12 and 12.
        PackIntSlot(*pack, 0) = static_cast<int32_t>(number);
        PackIntSlot(*pack, 1) = static_cast<int32_t>(number);
        m_kernel.guiAddStation(m_channel, pack.get());
    }
    FitPreview(1);
    return 0;
}

// ---------------------------------------------------------------- commands

void ToolMillModel::OnRegister() {
    // A failed store keeps the dialog open with the input intact, so the user can correct it.
    if (StoreTool(0) != 0) return;
    // Closes after a library entry, after changing an existing tool, or when continuous entry is
    // off. Otherwise it stays open for the next new tool.
    if (m_library != 0 || ToolNotContOn() || m_newTool == 0) m_view.EndDialog(0);
}

void ToolMillModel::OnEnterKey() {
    // Stores like the register button, but here only the continuous setting decides about closing.
    if (StoreTool(0) == 0 && ToolNotContOn()) m_view.EndDialog(0);
}

void ToolMillModel::OnCloseButton() {
    m_view.EndDialog(0);
}

// Looks for a free entry and passes its number to the callback. If there is none, the kernel's
// messages are shown and the callback is not run.
void StoreToFreeLibraryEntry(const ToolMillEnv& env, ToolMillCalls& kernel, long library,
                             const std::function<void(long entry)>& store) {
    const long id = kernel.guiGetToolLibListEmptyID(library);
    if (id == -1) {
        if (env.showMessages) env.showMessages();
        return;
    }
    store(id);
}

// For a dialog that works on a channel's list. The mode is passed by reference because the store
// callback reads it: while it is 1, StoreTool takes its library branch.
void AddToFreeLibraryEntry(const ToolMillEnv& env, ToolMillCalls& kernel, long library, int16_t& libraryMode,
                           const std::function<void(long entry)>& store) {
    const long id = kernel.guiGetToolLibListEmptyID(library);
    if (id == -1) {
        if (env.showMessages) env.showMessages();
        return;
    }
    // The entry goes to the library only; the channel's list stays as it is.
    libraryMode = 1;
    store(id);
    // Back to channel mode, or the next press of the register button would write to the library.
    // Setting 0 is enough because Init offers the button only when m_library is 0.
    libraryMode = 0;
    if (env.setLibraryChanged) env.setLibraryChanged();
}

void ToolMillModel::OnNewLibraryEntry() {
    StoreToFreeLibraryEntry(m_env, m_kernel, kToolLibrary, [this](long id) { StoreTool(id); });
}

void ToolMillModel::OnAddToLibrary() {
    AddToFreeLibraryEntry(m_env, m_kernel, kToolLibrary, m_library, [this](long id) { StoreTool(id); });
}

void ToolMillModel::OnHolderButton() {
    const long holder = ToolTextToLong(m_view.GetText(kHolderEdit));
    // The holder is selected first to make sure that it exists; its dialog is not opened for a
    // missing one.
    if (m_kernel.guiSetNextHolderItem(m_channel, 3, holder) != 0) {
        m_view.MessageAt(kHolderButton, ToolString(kHolderMissing), ToolMessageKind::kError, 40036);
        return;
    }
    if (m_env.openHolder) m_env.openHolder(m_channel, holder);
}

void ToolMillModel::OnAttachmentSwitch() {
    m_view.EnableControl(kAttachmentEdit, m_view.IsChecked(kAttachmentCheck));
    OnValueCommitted();
}

void ToolMillModel::OnColourChosen() {
    UpdatePreviewTool();
    m_view.RedrawPreview();
}

void ToolMillModel::OnNamedSwitch() {
    // A name may have 15 characters, a number 8. The limit must follow the switch, since the same
    // field serves both.
    m_view.SetTextLimit(kNumberEdit, m_view.IsChecked(kNamedCheck) ? kNameChars : kNumberChars);
}

void ToolMillModel::OnContinuousSwitch() {
    // The check box shows the opposite of the saved setting: ticked, for continuous entry, saves
    // 0, and cleared saves 1.
    if (m_env.saveToolNotCont) m_env.saveToolNotCont(m_view.IsChecked(kContinuousCheck) ? 0 : 1);
}

void ToolMillModel::OnFitButton(int mode) {
    UpdatePreviewTool();
    FitPreview(mode);
    UpdateLengths();
}

void ToolMillModel::OnParamFocus() {
    m_view.EnableControl(kPresetButton, true);
    // Remembers which preset list the define button will edit, because the focus has moved to the
    // button by the time it is pressed.
    m_focusedIndex = kParam8;
}

void ToolMillModel::OnParamDropDown() {
    // The list is filled when it is first dropped down and then kept. OnParamDefine clears the
    // flag after an edit, so the next opening reads the new presets.
    if (m_param8Loaded != 0) return;
    FillPresetList(m_view, kParam8Combo, kParam8, m_kernel, m_env.decimals);
    m_param8Loaded = 1;
}

void ToolMillModel::OnCommandFrom(int controlId) {
    // The define button must not disable itself when it sends its own command. Commands from
    // controls 1760 to 1767 keep it enabled, and others switch it off.
    if (controlId == kPresetButton) return;
    m_view.EnableControl(kPresetButton, controlId >= kParam8Combo && controlId <= kParam8Combo + 7);
}

void ToolMillModel::OnParamDefine() {
    // A negative index means that no preset field has had the focus yet.
    if (m_focusedIndex < 0 || !m_env.editPresets) return;
    int16_t defined = 0;
    ToolPresetValues values{};
    m_kernel.guiGetToolDefineParams(m_focusedIndex, &defined, &values);
    // A cancelled edit leaves the loaded lists as they are. After a change each existing page is
    // told the index, because the same preset list may appear on several pages.
    if (!m_env.editPresets(m_focusedIndex, values)) return;
    if (m_focusedIndex == kParam8) m_param8Loaded = 0;
    if (m_cut != nullptr) m_cut->ResetPresetList(m_focusedIndex);
    if (m_hole != nullptr) m_hole->ResetPresetList(m_focusedIndex);
    if (m_opt != nullptr) m_opt->ResetPresetList(m_focusedIndex);
    if (m_page != nullptr) m_page->ResetPresetList(m_focusedIndex);
}

void ToolMillModel::OnOptCalculateAsked() {
    double diameter = 0, second = 0;
    // The optimisation page does not know the tool's shape, so the diameters are fetched from the
    // parameter page at this moment. Without that page both stay 0.
    if (m_page != nullptr) m_page->GetDiameters(&diameter, &second);
    if (m_opt == nullptr) return;
    m_opt->SetShape(diameter, second, m_kind);
    m_opt->OnCalculateMessage();
}

void ToolMillModel::OnTabChange(int index) {
    m_view.ShowTabPage(index);
}

// For a value entered in the dialog itself: the dependent values are worked out first, then the
// preview is redrawn without fitting, so the user's view of the tool is kept.
void ToolMillModel::OnValueCommitted() {
    if (m_page != nullptr) m_page->UpdateDependentValues();
    UpdatePreviewTool();
    m_view.RedrawPreview();
    UpdateLengths();
}

// For a change reported by the parameter page. It does not ask the page to update its dependent
// values again, and it fits the view because the tool's size may have changed.
void ToolMillModel::OnPageValueChanged() {
    UpdatePreviewTool();
    FitPreview(1);
    UpdateLengths();
}

// Sends no tool data, in contrast to the two handlers above; it just brings the display and the
// lengths up to date.
void ToolMillModel::OnPreviewRebuilt(long fit) {
    if (fit != 0) FitPreview(1);
    m_view.RedrawPreview();
    UpdateLengths();
}

// Lets the pages share the define button. The index is stored even when the button is disabled.
void ToolMillModel::OnPresetFocus(long index, long enable) {
    m_view.EnableControl(kPresetButton, enable != 0);
    m_focusedIndex = index;
}
