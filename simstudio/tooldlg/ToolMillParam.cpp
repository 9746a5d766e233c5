/*
 * Seven values in m_p mirror seven combo boxes, and their box texts are converted to numbers
 * whenever the page stores or previews. CreatePage has to run first, because the picture, the
 * layout and the kind written into packs depend on the kind it keeps. The load methods then fill
 * m_p from defaults, the tool list or the library and show it. While the user edits, the focused
 * parameter decides which drill value is recalculated before the preview is rebuilt and the owner
 * told.
 */
#include "simstudio/tooldlg/ToolMillParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolKindTables.h"

namespace {

constexpr long kBullNose = 90003;
constexpr long kDrill = 90010;
constexpr long kGeneralMill = 90011;
constexpr long kDiameterIndex = 1, kPointLengthIndex = 3, kPointAngleIndex = 58;
constexpr long kToolLibrary = 1;
constexpr int kKindIntSlot = 4;

// Slots 0 to 6 give controls 1761 to 1767; 1768 and 1769 are already labels, so an eighth slot
// would collide with them.
int Combo(int slot) {
    return kMillParamCombo0 + slot;
}

} // namespace

// The window, kernel and catalogue are held by reference and must outlive the page.
ToolMillParamModel::ToolMillParamModel(ToolMillParamWindow& window, ToolMillCalls& kernel,
                                       const CToolCatalog& catalog, int decimals)
    : m_window(window), m_kernel(kernel), m_catalog(catalog), m_decimals(decimals) {}

bool ToolMillParamModel::CreatePage(long channel, long kind, bool existing, bool library) {
    m_channel = channel;
    m_kind = kind;
    m_existing = existing;
    m_library = library;
    if (!m_window.CreateWindow()) return false;
    Init();
    return true;
}

void ToolMillParamModel::Init() {
    m_window.SetText(1751, ToolString(20205));
    m_window.SetText(1010, ToolString(20081));
    std::wstring name;
    m_catalog.GetKindName(m_kind, name);
    m_window.SetText(1011, name);
    // The general mill has no picture of its own and shows the first.
    const int cell = m_kind == kGeneralMill ? 0 : MillKindRow(static_cast<std::uint32_t>(m_kind));
    // A row outside the 24 picture cells becomes -1, which shows no picture.
    m_window.ShowKindPicture(cell >= 0 && cell < kMillPictureCells ? cell : -1);
    ExchangeValues(true);
    ShowKindLayout();
}

// Everything is hidden first, so an unknown kind ends with no boxes and all parameter indexes 0.
void ToolMillParamModel::ShowKindLayout() {
    const MillKindInfo* row = FindMillKind(static_cast<std::uint32_t>(m_kind));
    for (int k = 0; k < kMillValueSlots; ++k) {
        m_visible[k] = row != nullptr ? row->slotVisibility[k] : 0;
        m_param[k] = row != nullptr ? row->slotParam[k] : 0;
        m_window.ShowControl(Combo(k), false);
        m_window.ShowControl(kMillParamLabels[k], false);
    }
    for (int k = 0; k < kMillValueSlots; ++k) {
        if (m_visible[k] != 1) continue;
        m_window.SetText(kMillParamLabels[k], m_catalog.GetParameterLabel(m_param[k]));
        m_window.ShowControl(Combo(k), true);
        m_window.ShowControl(kMillParamLabels[k], true);
    }
}

// Hidden boxes take part too, so slots the kind does not show still carry their values through the
// text.
void ToolMillParamModel::ExchangeValues(bool show) {
    for (int k = 0; k < kMillValueSlots; ++k) {
        if (show)
            m_window.SetText(Combo(k), ToolNumberText(m_p[k], m_decimals));
        else
            m_p[k] = ToolTextToDouble(m_window.GetText(Combo(k)));
    }
}

void ToolMillParamModel::InitNewTool() {
    tagGUIPackParams pack{};
    m_catalog.GetMillDefaults(m_kind, pack);
    for (int k = 0; k < kMillValueSlots; ++k)
        m_p[k] = pack.dValue[k];
    ExchangeValues(true);
}

// The tool must become the current item before its data can be read. If either call fails, m_p
// keeps its previous values and those are shown.
void ToolMillParamModel::LoadFromToolList(long number, const wchar_t* name) {
    if (m_kernel.guiSetNextToolItem(m_channel, 3, number, name) == 0) {
        tagGUIPackParams pack{};
        PackIntSlot(pack, kKindIntSlot) = static_cast<int32_t>(m_kind);
        if (m_kernel.guiGetCurToollistData(kToolShapeDataFlag, &pack) >= 0)
            for (int k = 0; k < kMillValueSlots; ++k)
                m_p[k] = pack.dValue[k];
    }
    ExchangeValues(true);
}

void ToolMillParamModel::LoadFromLibrary(long entry) {
    tagGUIPackParams pack{};
    if (m_kernel.guiGetToolLibList(kToolLibrary, entry, &pack) == 0)
        for (int k = 0; k < kMillValueSlots; ++k)
            m_p[k] = pack.dValue[k];
    ExchangeValues(true);
}

// Writes to whichever tool list item is current; the caller has to select it beforehand.
long ToolMillParamModel::StoreToToolList() {
    ExchangeValues(false);
    tagGUIPackParams pack{};
    PackIntSlot(pack, kKindIntSlot) = static_cast<int32_t>(m_kind);
    for (int k = 0; k < kMillValueSlots; ++k)
        pack.dValue[k] = m_p[k];
    return m_kernel.guiSetCurToollistData(kToolShapeDataFlag, &pack);
}

long ToolMillParamModel::StoreToLibrary(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    ExchangeValues(false);
    for (int k = 0; k < kMillValueSlots; ++k)
        pack->dValue[k] = m_p[k];
    // Integer slot 1 of the owner's pack is passed as the library entry number.
    return m_kernel.guiAddToolLibList(kToolLibrary, PackIntSlot(*pack, 1), pack);
}

void ToolMillParamModel::SendToPreview(bool fit) {
    ExchangeValues(false);
    tagGUIPackParams pack{};
    PackIntSlot(pack, kKindIntSlot) = static_cast<int32_t>(m_kind);
    for (int k = 0; k < kMillValueSlots; ++k)
        pack.dValue[k] = m_p[k];
    m_kernel.guiSetPreviewToolParam(kToolShapeDataFlag, &pack);
    if (m_kernel.guiSetPreviewTool() == -1) m_window.ShowMessageDialog();
    // The owner is notified even when building the preview failed.
    m_window.SendToOwner(tool_msg::kPreviewRebuilt, 0, fit ? 1 : 0);
}

void ToolMillParamModel::GetToolLength(double& length) {
    ExchangeValues(false);
    length = m_p[1];
}

// Relies on OnFocus having recorded a parameter index, not a slot. Editing parameter 1 or 58
// recalculates slot 4, editing parameter 3 recalculates slot 2, and any other focus changes no
// box.
void ToolMillParamModel::UpdateDependentValues() {
    if (m_kind != kDrill) return;
    for (int k : {0, 1, 2, 4})
        m_p[k] = ToolTextToDouble(m_window.GetText(Combo(k)));
    if (m_focused == kDiameterIndex || m_focused == kPointAngleIndex) {
        m_p[4] = m_kernel.guiUpdateDrillParam(m_focused, m_p[0], m_p[2], m_p[4], m_p[1]);
        m_window.SetText(Combo(4), ToolNumberText(m_p[4], m_decimals));
    } else if (m_focused == kPointLengthIndex) {
        m_p[2] = m_kernel.guiUpdateDrillParam(m_focused, m_p[0], m_p[2], m_p[4], m_p[1]);
        m_window.SetText(Combo(2), ToolNumberText(m_p[2], m_decimals));
    }
}

// Reads the boxes directly and leaves m_p alone. Only the bull nose kind has a second diameter, in
// slot 6.
void ToolMillParamModel::GetDiameters(double* first, double* second) {
    if (first != nullptr) *first = ToolTextToDouble(m_window.GetText(Combo(0)));
    if (second != nullptr && m_kind == kBullNose) *second = ToolTextToDouble(m_window.GetText(Combo(6)));
}

// Clearing the flag makes the next drop-down fill the list again, for example after the presets
// were edited.
void ToolMillParamModel::ResetPresetList(long index) {
    for (int k = 0; k < kMillValueSlots; ++k)
        if (m_param[k] == index) {
            m_loaded[k] = 0;
            return;
        }
}

// Control 1763 gives slot 2, while 1768 gives 7, which is out of range and returns -1.
int ToolMillParamModel::SlotOf(int comboId) const {
    const int k = comboId - kMillParamCombo0;
    return k >= 0 && k < kMillValueSlots ? k : -1;
}

void ToolMillParamModel::OnComboChanged(int comboId) {
    if (SlotOf(comboId) < 0) return;
    // Must precede the preview, which rereads all the boxes and so picks up the recalculated text.
    UpdateDependentValues();
    SendToPreview(false);
}

void ToolMillParamModel::OnFocus(int comboId) {
    const int k = SlotOf(comboId);
    if (k < 0) return;
    m_focused = m_param[k];
    m_window.SendToOwner(tool_msg::kPresetFocus, m_focused, 1);
}

void ToolMillParamModel::OnDropDown(int comboId) {
    const int k = SlotOf(comboId);
    // Each list is filled on its first drop-down and then kept until ResetPresetList clears its
    // flag.
    if (k < 0 || m_loaded[k] != 0) return;
    FillPresetList(m_window, comboId, m_param[k], m_kernel, m_decimals);
    m_loaded[k] = 1;
}
