/*
 * Keeps a face mill's tip, shank, placement and ramping values as members and carries them between
 * the page's controls, the kernel's tool list and the preview. Loading or starting a new tool
 * fills the members and then shows them; committed edits and accepted dialogs change the members,
 * and most of these changes rebuild the preview. CreatePage has to come first, as it creates the
 * window and sets the channel that loading uses. Scalars travel in the pack, while the tip's and
 * shank's value lists go beside it as vectors.
 */
#include "simstudio/tooldlg/ToolMillFacemillParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolFacemillCalls.h"

#include <memory>

namespace {

using namespace facemill_page;

constexpr long kToolItem = 3;
constexpr long kToolLibrary = 1;
// Loading and FillPack share these slot numbers, so both directions stay in step when one changes.
constexpr int kShankTypeSlot = 20, kTipTypeSlot = 21;
constexpr int kFilletSlot = 53, kShankPosZSlot = 54, kTipPosXSlot = 55, kTipAngleSlot = 56, kRampingAngleSlot = 57;
constexpr int kRampingFlagSlot = 7;
constexpr int kPicture = 0;

// Tolerates a list that is shorter than its type calls for.
double At(const std::vector<double>& values, std::size_t i) {
    return i < values.size() ? values[i] : 0.0;
}

} // namespace

ToolMillFacemillParamModel::ToolMillFacemillParamModel(ToolMillFacemillParamWindow& window, ToolMillCalls& kernel,
                                                       ToolFacemillCalls& lists, const CToolCatalog& catalog,
                                                       int decimals)
    : m_window(window), m_kernel(kernel), m_lists(lists), m_catalog(catalog), m_decimals(decimals) {}

bool ToolMillFacemillParamModel::CreatePage(long channel, long kind, bool, bool) {
    m_channel = channel;
    m_kind = kind;
    // The texts below need existing controls, so a failed creation ends here, with channel and
    // kind already taken over.
    if (!m_window.CreateWindow()) return false;
    m_window.SetText(1751, ToolString(20205));
    m_window.SetText(1010, ToolString(20081));
    m_window.SetText(kRampingLabel, ToolString(20707));
    m_window.SetText(kTipButton, ToolString(kTipButton));
    m_window.SetText(kShankButton, ToolString(kShankButton));
    m_window.SetText(kRampingCheck, ToolString(20708));
    std::wstring name;
    m_catalog.GetKindName(m_kind, name);
    m_window.SetText(1011, name);
    m_window.ShowControl(kHiddenLabel, false);
    m_window.ShowControl(kHiddenEdit, false);
    return true;
}

void ToolMillFacemillParamModel::InitNewTool() {
    // Type 6 reads the second and fourth shank values as lengths, so these defaults give a tool
    // length of 18 + 25 + 5 = 48.
    m_shank = FacemillShank{6, {20, 18, 15, 25}};
    m_tip = FacemillTip{1, {10}, 0, 0};
    m_shankPosZ = 5;
    m_tipPosX = 15;
    m_rampingAngle = 0;
    m_ramping = 0;
    ShowValues();
    m_window.ShowKindPicture(kPicture);
}

void ToolMillFacemillParamModel::LoadFromToolList(long number, const wchar_t* name) {
    // Selects the entry that the read below works on, since that call takes no tool number. When
    // the selection fails, members and controls keep their former values.
    if (m_kernel.guiSetNextToolItem(m_channel, kToolItem, number, name) != 0) return;
    auto pack = std::make_unique<tagGUIPackParams>();
    std::vector<double> tip, shank;
    m_lists.guiGetCurToollistData(kFacemillDataFlags, pack.get(), &tip, &shank);
    m_shank.type = PackIntSlot(*pack, kShankTypeSlot);
    m_shank.values = std::move(shank);
    m_tip.type = PackIntSlot(*pack, kTipTypeSlot);
    m_tip.values = std::move(tip);
    m_tip.fillet = pack->dValue[kFilletSlot];
    m_shankPosZ = pack->dValue[kShankPosZSlot];
    m_tipPosX = pack->dValue[kTipPosXSlot];
    m_tip.angle = pack->dValue[kTipAngleSlot];
    m_rampingAngle = pack->dValue[kRampingAngleSlot];
    m_ramping = pack->bFlag[kRampingFlagSlot];
    ShowValues();
    m_window.ShowKindPicture(kPicture);
}

// Writes just the page's own slots and leaves the rest of the pack alone, which StoreToLibrary
// relies on. The value lists are not included; callers hand them over separately.
void ToolMillFacemillParamModel::FillPack(tagGUIPackParams& pack) const {
    PackIntSlot(pack, kShankTypeSlot) = static_cast<int32_t>(m_shank.type);
    PackIntSlot(pack, kTipTypeSlot) = static_cast<int32_t>(m_tip.type);
    pack.dValue[kFilletSlot] = m_tip.fillet;
    pack.dValue[kShankPosZSlot] = m_shankPosZ;
    pack.dValue[kTipPosXSlot] = m_tipPosX;
    pack.dValue[kTipAngleSlot] = m_tip.angle;
    pack.dValue[kRampingAngleSlot] = m_rampingAngle;
    pack.bFlag[kRampingFlagSlot] = m_ramping;
}

long ToolMillFacemillParamModel::StoreToToolList() {
    // Read again from the edits, so text typed but not yet committed is stored as well.
    m_shankPosZ = ToolTextToDouble(m_window.GetText(kShankPosZEdit));
    m_tipPosX = ToolTextToDouble(m_window.GetText(kTipPosXEdit));
    auto pack = std::make_unique<tagGUIPackParams>();
    FillPack(*pack);
    // The kernel takes the lists it is handed: it gets copies, the page keeps its own.
    std::vector<double> tip = m_tip.values, shank = m_shank.values;
    return m_lists.guiSetCurToollistData(kFacemillDataFlags, pack.get(), &tip, &shank);
}

long ToolMillFacemillParamModel::StoreToLibrary(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    // The library has no form for face mills and refuses them; the dialog must not say "stored".
    FillPack(*pack);
    // The entry id comes from integer slot 1, which the caller has to fill beforehand; FillPack
    // does not touch it. The kernel's result goes back unchanged, so a refusal reaches the caller.
    return m_kernel.guiAddToolLibList(kToolLibrary, PackIntSlot(*pack, 1), pack);
}

void ToolMillFacemillParamModel::SendToPreview(bool fit) {
    // The edits' commits have already updated the members.
    auto pack = std::make_unique<tagGUIPackParams>();
    FillPack(*pack);
    // Copies again, for the same reason as when storing to the tool list.
    std::vector<double> tip = m_tip.values, shank = m_shank.values;
    m_lists.guiSetPreviewToolParam(kFacemillDataFlags, pack.get(), &tip, &shank);
    // A failed rebuild shows the kernel's messages, but the owner is still notified afterwards.
    if (m_kernel.guiSetPreviewTool() == -1) m_window.ShowMessageDialog();
    m_window.SendToOwner(tool_msg::kPreviewRebuilt, 0, fit ? 1 : 0);
}

void ToolMillFacemillParamModel::GetToolLength(double& length) {
    // A list shorter than its type needs counts its missing lengths as 0.
    double shank = 0;
    // Type 5 counts its second value, type 6 its second and fourth; another type adds nothing,
    // leaving the shank's Z position as the length.
    if (m_shank.type == 5) shank = At(m_shank.values, 1);
    if (m_shank.type == 6) shank = At(m_shank.values, 1) + At(m_shank.values, 3);
    length = shank + m_shankPosZ;
}

void ToolMillFacemillParamModel::ShowValues() {
    m_window.SetText(kShankPosZEdit, ToolNumberText(m_shankPosZ, m_decimals));
    m_window.SetText(kTipPosXEdit, ToolNumberText(m_tipPosX, m_decimals));
    m_window.SetText(kRampingEdit, ToolNumberText(m_rampingAngle, m_decimals));
    m_window.SetCheck(kRampingCheck, m_ramping != 0);
}

// The two placement edits rebuild the preview without refitting the view; the ramping angle is
// just remembered. Text that starts with no number counts as 0.
void ToolMillFacemillParamModel::OnEditCommitted(int id) {
    const double value = ToolTextToDouble(m_window.GetText(id));
    if (id == kShankPosZEdit) {
        m_shankPosZ = value;
        SendToPreview(false);
    } else if (id == kTipPosXEdit) {
        m_tipPosX = value;
        SendToPreview(false);
    } else if (id == kRampingEdit) {
        m_rampingAngle = value;
    }
}

// Unchecking greys the angle and its label but keeps the angle's value, so checking again brings
// it back.
void ToolMillFacemillParamModel::OnRampingClicked() {
    const bool on = m_window.IsChecked(kRampingCheck);
    m_ramping = on ? 1 : 0;
    m_window.EnableControl(kRampingLabel, on);
    m_window.EnableControl(kRampingEdit, on);
}

void ToolMillFacemillParamModel::OnTipButton() {
    // The dialog edits a copy, so cancelling leaves the page's tip and the preview untouched.
    FacemillTip tip = m_tip;
    if (!m_window.RunTipDialog(tip)) return;
    m_tip = std::move(tip);
    SendToPreview(false);
    m_window.ShowKindPicture(kPicture);
}

void ToolMillFacemillParamModel::OnShankButton() {
    // Works on a copy as the tip button does, but an accepted shank leaves the kind picture as it
    // is.
    FacemillShank shank = m_shank;
    if (!m_window.RunShankDialog(shank)) return;
    m_shank = std::move(shank);
    SendToPreview(false);
}
