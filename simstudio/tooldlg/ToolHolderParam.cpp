/*
 * Edits a holder's numeric values and, for the user holder, its outline, and moves them between
 * controls, kernel and library. ExchangeValues is the hinge: loading fills m_p and m_points and
 * then shows them, while storing and previewing read the controls back first. CreatePage must
 * succeed before the rest is used, since it sets the channel and kind that the other methods work
 * with. Changed values reach the kernel through SendToPreview, which also tells the owner window
 * to update its drawing.
 */
#include "simstudio/tooldlg/ToolHolderParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolKindTables.h"

#include <cmath>

namespace {

constexpr long kHolderLibrary = 2;
constexpr unsigned long kKindFlag = 0x2, kShapeFlag = 0x4;
constexpr int kPicture = 1539, kUserPicture = 1773, kOutlineList = 1774, kDxfButton = 1775;
constexpr int kCommentChars = 255;
constexpr long kOutlineDxfElements = 42;

// The value controls have consecutive ids: slot 0 is kHolderParamCombo0, slot 3 is that id plus 3.
int Combo(int slot) {
    return kHolderParamCombo0 + slot;
}

} // namespace

ToolHolderParamModel::ToolHolderParamModel(ToolHolderParamWindow& window, ToolHolderCalls& kernel,
                                           const CToolCatalog& catalog, int decimals)
    : m_window(window), m_kernel(kernel), m_catalog(catalog), m_decimals(decimals) {}

bool ToolHolderParamModel::CreatePage(long channel, long kind, bool existing, bool library) {
    m_channel = channel;
    m_kind = kind;
    m_existing = existing;
    m_library = library;
    // Channel and kind are set before this point because Init chooses the texts and layout by
    // them. When the window fails, Init is skipped and the dialog drops the page.
    if (!m_window.CreateWindow()) return false;
    Init();
    return true;
}

void ToolHolderParamModel::Init() {
    m_window.SetText(1751, ToolString(20205));
    m_window.SetText(1010, ToolString(20081));
    m_window.SetText(kDxfButton, L"DXF " + ToolString(20009));
    const HolderKindInfo* row = FindHolderKind(static_cast<std::uint32_t>(m_kind));
    // A kind absent from the table gets an empty name instead of a null access.
    m_window.SetText(1011, row != nullptr ? ToolString(row->nameString) : std::wstring());
    m_window.ShowKindPicture(UserHolder() ? kUserPicture : kPicture,
                             HolderKindRow(static_cast<std::uint32_t>(m_kind)));
    ExchangeValues(true);
    ShowKindLayout();
}

// Hides all slots and outline controls first, then shows what the kind's table row asks for, so
// nothing stays visible from an earlier layout. An unknown kind leaves all value slots hidden.
void ToolHolderParamModel::ShowKindLayout() {
    for (int k = 0; k < kHolderValueSlots; ++k) {
        m_window.ShowControl(Combo(k), false);
        m_window.ShowControl(kHolderParamLabels[k], false);
    }
    for (int id : {kUserPicture, kOutlineList, kDxfButton})
        m_window.ShowControl(id, false);
    const HolderKindInfo* row = FindHolderKind(static_cast<std::uint32_t>(m_kind));
    for (int k = 0; row != nullptr && k < kHolderValueSlots; ++k) {
        if (row->slotVisibility[k] != 1) continue;
        // The label depends on the kind: the same slot can stand for different parameters, as
        // slotParam names them.
        m_window.SetText(kHolderParamLabels[k], m_catalog.GetParameterLabel(row->slotParam[k]));
        m_window.ShowControl(Combo(k), true);
        m_window.ShowControl(kHolderParamLabels[k], true);
    }
    if (UserHolder())
        for (int id : {kUserPicture, kOutlineList, kDxfButton})
            m_window.ShowControl(id, true);
}

// With show set, members go to the controls; otherwise the controls' texts overwrite the members.
// A value read back is therefore the one its text gives, with the decimals shown, not the number
// originally loaded. The outline is unpacked for any kind but packed just for the user holder.
void ToolHolderParamModel::ExchangeValues(bool show) {
    for (int k = 0; k < kHolderValueSlots; ++k) {
        if (show)
            m_window.SetText(Combo(k), ToolNumberText(m_p[k], m_decimals));
        else
            m_p[k] = ToolTextToDouble(m_window.GetText(Combo(k)));
    }
    // The user holder's outline rows and the kernel's point buffer.
    if (show)
        m_outline.UnpackPoints(m_points.data());
    else if (UserHolder())
        m_outline.PackPoints(m_points.data());
}

// Takes each slot's default from the kind's row, or 0 for an unknown kind, and clears the points
// so that the outline starts empty.
void ToolHolderParamModel::InitNewHolder() {
    const HolderKindInfo* row = FindHolderKind(static_cast<std::uint32_t>(m_kind));
    for (int k = 0; k < kHolderValueSlots; ++k)
        m_p[k] = row != nullptr ? row->slotDefault[k] : 0;
    m_points.fill(0);
    ExchangeValues(true);
}

// The number is unused: the kernel returns its current holder, which the dialog selected in Open.
void ToolHolderParamModel::LoadFromHolderList(long /*number*/) {
    m_points.fill(0);
    tagGUIPackParams pack{};
    // The kind goes in with the request, in the same slot used when the shape is stored.
    PackIntSlot(pack, 3) = static_cast<int32_t>(m_kind);
    m_kernel.guiGetCurHolderlistData(kShapeFlag, &pack, UserHolder() ? m_points.data() : nullptr);
    for (int k = 0; k < kHolderValueSlots; ++k)
        m_p[k] = pack.dValue[k];
    ExchangeValues(true);
}

void ToolHolderParamModel::LoadFromLibrary(long entry) {
    m_points.fill(0);
    tagGUIPackParams pack{};
    m_kernel.guiGetToolLibList(kHolderLibrary, entry, &pack, UserHolder() ? m_points.data() : nullptr);
    for (int k = 0; k < kHolderValueSlots; ++k)
        m_p[k] = pack.dValue[k];
    ExchangeValues(true);
}

long ToolHolderParamModel::StoreToHolderList() {
    // Reads the controls first; otherwise edits made since the last exchange would be missing from
    // the pack.
    ExchangeValues(false);
    tagGUIPackParams pack{};
    for (int k = 0; k < kHolderValueSlots; ++k)
        pack.dValue[k] = m_p[k];
    PackIntSlot(pack, 3) = static_cast<int32_t>(m_kind);
    return m_kernel.guiSetCurHolderlistData(m_channel, kShapeFlag, &pack, m_points.data());
}

// Unlike the channel store, a single call carries number, kind, comment and shape, because the
// dialog writes nothing itself in library mode. For the user holder PackPoints runs again to give
// the length; the buffer address does not change, so the order in which the arguments are
// evaluated is harmless.
long ToolHolderParamModel::StoreToLibrary(long entry, long kind, const std::wstring& comment) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 1) = static_cast<int32_t>(entry);
    PackIntSlot(pack, 2) = static_cast<int32_t>(kind);
    // Cuts the comment to 255 characters; a shorter one passes unchanged.
    SetMillPackText(pack, 0, comment.substr(0, kCommentChars));
    ExchangeValues(false);
    for (int k = 0; k < kHolderValueSlots; ++k)
        pack.dValue[k] = m_p[k];
    PackIntSlot(pack, 3) = static_cast<int32_t>(m_kind);
    // The doubles the packed rows cover: empty rows (an outline starting on the axis) stay in it.
    if (UserHolder())
        return m_kernel.guiAddToolLibList(kHolderLibrary, entry, &pack, m_points.data(),
                                          m_outline.PackPoints(m_points.data()));
    return m_kernel.guiAddToolLibList(kHolderLibrary, entry, &pack, nullptr, 0);
}

// Sends the kind, then the values, each with its own flag, and finally has the kernel set the
// preview holder from them. The fit flag travels on to the owner, which decides whether to refit
// the view.
void ToolHolderParamModel::SendToPreview(bool fit) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 2) = static_cast<int32_t>(m_kind);
    m_kernel.guiSetPreviewHolderParam(m_channel, kKindFlag, &pack, nullptr);
    ExchangeValues(false);
    // Clearing the pack keeps the kind in slot 2 out of the shape call, which expects it in slot
    // 3.
    pack = tagGUIPackParams{};
    for (int k = 0; k < kHolderValueSlots; ++k)
        pack.dValue[k] = m_p[k];
    PackIntSlot(pack, 3) = static_cast<int32_t>(m_kind);
    m_kernel.guiSetPreviewHolderParam(m_channel, kShapeFlag, &pack, m_points.data());
    m_kernel.guiSetPreviewHolder();
    m_window.SendToOwner(tool_msg::kPreviewRebuilt, 0, fit ? 1 : 0);
}

bool ToolHolderParamModel::CheckValues(long /*number*/) {
    // The check takes no arguments, so the values must have been sent before; StoreHolder does
    // that through SendToPreview.
    return m_kernel.guiCheckHolderParams() == 0;
}

void ToolHolderParamModel::OnComboChanged(int comboId) {
    // The upper bound is exclusive: Combo(kHolderValueSlots) is the first id past the last value
    // slot.
    if (comboId >= Combo(0) && comboId < Combo(kHolderValueSlots)) SendToPreview(false);
}

// Applies to the user holder alone; for other kinds it returns false without a message. Without
// DXF calls the message dialog appears and the result is false.
bool ToolHolderParamModel::ImportDxf(const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer) {
    if (!UserHolder()) return false;
    OutlineDxfCalls* dxf = m_kernel.DxfCalls();
    bool ok = false;
    if (dxf != nullptr)
        ok = ImportOutlineDxf(*dxf, m_outline, m_kind, kOutlineDxfElements, path, chooseLayer,
                              [this] { m_window.ShowMessageDialog(); });
    else
        m_window.ShowMessageDialog();
    // Runs after a failed import too. It packs the outline rows into m_points and, with fit set,
    // asks the owner to fit the view to the new shape.
    SendToPreview(true);
    return ok;
}
