/*
 * Drives a dialog that edits a list of work or jig items held by the kernel, with the view showing
 * them and the host supplying the other dialogs. Requests travel in a zeroed parameter pack whose
 * slots change meaning with the call. FillTree reads the kernel's list into the tree and into
 * m_rows, which maps tree rows to kernel indexes; m_selected follows the chosen row. Edits are
 * sent with guiSetListAssem, then errors are shown and the tree or preview is refreshed. OnOK and
 * OnCancel release the preview, and OnDestroyed ends the kernel's assembly.
 */
#include "simstudio/analysis/AssemblyModel.h"

#include "nckernel/GuiAssembly.h"
#include "platform/Utf8.h"
#include "simstudio/analysis/CalcNumberText.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cstring>
#include <memory>

using namespace assembly_ids;

namespace {

// Places in lValue. The index slot usually holds an item index, but it carries the mode in
// OnInitDialog and the item kind while the shape dialog runs.
constexpr int kIndexSlot = 8, kKindSlot = 9, kModeSlot = 10;
// Never more entries than this from one enumeration, whatever the kernel answers.
constexpr long kItemLimit = 100000;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Each request starts from zero bytes, so a slot the caller does not set reaches the kernel as 0
// and not as a leftover.
std::unique_ptr<tagGUIPackParams> Cleared() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

std::wstring NameOf(const tagGUIPackParams& pack) {
    return platform::GetUtf16(pack.szText[0]);
}

void SetText16(char16_t* out, std::size_t size, const std::wstring& text) {
    platform::PutUtf16(out, size, text);
}

} // namespace

CAssemModel::CAssemModel(AssemblyCalls& kernel, AssemblyHost& host, AssemblyView& view, int mode, int decimals)
    : m_kernel(kernel), m_host(host), m_view(view), m_mode(mode), m_decimals(decimals) {}

void CAssemModel::Messages() {
    if (m_kernel.guiGetErrorCount() > 0) m_host.ShowMessageDialog();
}

// Index 0 with the name Base and the STL kind gives the prefix, then "1 / Base / STL". An empty
// name drops out together with its slash, and an unknown kind repeats the number.
std::wstring CAssemModel::MakeItemLabel(long kind, long index, const std::wstring& name) const {
    const std::wstring number = std::to_wstring(index + 1);
    std::wstring label = Res(m_mode == 1 ? 1274 : 20325) + number;
    if (!name.empty()) label += L" / " + name;
    label += L" / ";
    if (kind == kAssemKindBox)
        label += Res(20155);
    else if (kind == kAssemKindShape)
        label += Res(20156);
    else if (kind == kAssemKindStl)
        label += L"STL";
    else
        label += number;
    return label;
}

void CAssemModel::OnInitDialog() {
    auto pack = Cleared();
    pack->lValue[kIndexSlot] = m_mode;
    m_kernel.guiInitAssem(pack.get());
    Messages();
    FillTree(0);
}

void CAssemModel::FitAndRedraw() {
    if (m_view.PreviewIndex() < 0) return;
    m_view.FitPreview();
    m_view.RedrawPreview();
}

// Here select is a kernel index, not a row. If no row has it, the last row is taken, so
// FillTree(-1) after an addition lands on the end of the list.
void CAssemModel::FillTree(long select) {
    m_view.ClearTree();
    m_rows.clear();
    // Restarts the enumeration; the requests below with index -1 then step through it until the
    // answer is not 1.
    m_kernel.guiResetListAssem();
    for (long i = 0; i < kItemLimit; ++i) {
        auto pack = Cleared();
        pack->lValue[kIndexSlot] = -1;
        if (m_kernel.guiGetListAssem(pack.get()) != 1) break;
        const long kind = pack->lValue[kKindSlot];
        m_view.AddTreeEntry(MakeItemLabel(kind, i, NameOf(*pack)), i, kind != 0 ? 1 : 0);
        // Must go along with AddTreeEntry, since the row number in the tree is the position in
        // m_rows.
        m_rows.push_back(i);
    }
    if (!m_rows.empty()) {
        int row = static_cast<int>(m_rows.size()) - 1;
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            if (m_rows[r] == select) row = static_cast<int>(r);
        m_view.SelectTreeRow(row);
        OnSelectionChanged(row);
    }
    FitAndRedraw();
}

void CAssemModel::OnSelectionChanged(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_view.FocusTree();
    m_selected = m_rows[static_cast<std::size_t>(row)];
    auto pack = Cleared();
    pack->lValue[kIndexSlot] = m_selected;
    if (m_kernel.guiGetListAssem(pack.get()) == 1) {
        m_view.SetText(kX, CalcFormatNumber(pack->dValueEx[0], m_decimals));
        m_view.SetText(kY, CalcFormatNumber(pack->dValueEx[1], m_decimals));
        m_view.SetText(kZ, CalcFormatNumber(pack->dValueEx[2], m_decimals));
        const bool stl = pack->lValue[kKindSlot] == kAssemKindStl;
        // Only STL items have an angle here; the others show 0 in a disabled field.
        m_view.SetText(kAngle, CalcFormatNumber(stl ? pack->dValue[0] : 0.0, m_decimals));
        m_view.Enable(kAngle, stl);
    }
    auto select = Cleared();
    // Flag 1 tells the kernel which item is selected; OnPreviewPick sends 0 to ask for it.
    select->bFlag[0] = 1;
    select->lValue[kIndexSlot] = m_selected;
    m_kernel.guiSelectedListAssem(select.get());
    if (m_view.PreviewIndex() >= 0) m_view.RedrawPreview();
}

// A negative index adds an item, any other changes that one. Cancelling the shape dialog leaves
// the kernel's list untouched.
void CAssemModel::EditItem(long index) {
    auto pack = Cleared();
    if (index < 0) {
        pack->lValue[kIndexSlot] = kAssemKindBox;
        pack->lValue[2] = 13;
        pack->dValue[0] = 100;
        pack->dValue[1] = 100;
        pack->dValue[4] = 100;
    } else {
        pack->lValue[kIndexSlot] = index;
        if (m_kernel.guiGetListAssem(pack.get()) != 1) return;
        // The shape dialog expects the kind in the index slot, so it is moved there from the kind
        // slot where the kernel reports it.
        pack->lValue[kIndexSlot] = pack->lValue[kKindSlot];
    }
    pack->lValue[0] = 1;
    if (!m_host.RunShapeDialog(*pack)) return;
    // Must be read before the index slot is overwritten for the kernel below.
    const long kind = pack->lValue[kIndexSlot];
    if (index < 0) {
        pack->bFlag[0] = kAssemAddShape;
        pack->lValue[kKindSlot] = kind;
        pack->lValue[kIndexSlot] = 0;
        pack->lValue[kModeSlot] = m_mode;
        m_kernel.guiSetListAssem(pack.get());
        Messages();
        FillTree(-1);
        return;
    }
    pack->bFlag[0] = kAssemChange;
    pack->lValue[kKindSlot] = kind;
    pack->lValue[kIndexSlot] = index;
    pack->lValue[kModeSlot] = m_mode;
    m_kernel.guiSetListAssem(pack.get());
    Messages();
    // A change keeps the number and order of items, so only the label is replaced and the tree is
    // not refilled.
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r] == index) m_view.SetTreeRowLabel(static_cast<int>(r), MakeItemLabel(kind, index, NameOf(*pack)));
    FitAndRedraw();
}

// Uses the same slots that OnSelectionChanged reads: the position in dValueEx 0 to 2 and the angle
// in dValue 0. The preview is redrawn only if the kernel answers 0.
void CAssemModel::ApplyPosition() {
    auto pack = Cleared();
    pack->bFlag[0] = kAssemMove;
    pack->lValue[kIndexSlot] = m_selected;
    pack->dValueEx[0] = CalcReadNumber(m_view.Text(kX));
    pack->dValueEx[1] = CalcReadNumber(m_view.Text(kY));
    pack->dValueEx[2] = CalcReadNumber(m_view.Text(kZ));
    pack->dValue[0] = CalcReadNumber(m_view.Text(kAngle));
    const long result = m_kernel.guiSetListAssem(pack.get());
    Messages();
    if (result == 0) FitAndRedraw();
}

// The point goes through the text fields, so the item moves to the values as displayed with
// m_decimals, and the angle shown is sent along unchanged.
void CAssemModel::OnPointMenu(double x, double y, double z) {
    m_view.SetText(kX, CalcFormatNumber(x, m_decimals));
    m_view.SetText(kY, CalcFormatNumber(y, m_decimals));
    m_view.SetText(kZ, CalcFormatNumber(z, m_decimals));
    ApplyPosition();
}

void CAssemModel::DeleteSelected() {
    // FillTree does not reset m_selected when the list is empty, so the rows decide whether there
    // is something to delete.
    if (m_rows.empty()) return;
    m_kernel.guiDeleteListAssem(m_selected);
    Messages();
    FillTree(0);
}

void CAssemModel::PasteItem() {
    if (m_copied < 0) return;
    auto pack = Cleared();
    pack->lValue[kIndexSlot] = m_copied;
    // The item is read at paste time and the same pack is sent back as an addition, so its current
    // state is pasted.
    if (m_kernel.guiGetListAssem(pack.get()) == 1) {
        pack->bFlag[0] = kAssemAddItem;
        m_kernel.guiSetListAssem(pack.get());
        Messages();
    }
    FillTree(-1);
}

void CAssemModel::AddFourJigs() {
    const std::wstring path = m_host.StartFolder() + L"jig.stl";
    // Cut to the kernel's 259 units, the path would name another model file.
    if (platform::Utf16Length(path) > 259) {
        // Leaves before the first jig is sent, so the list never gets part of the set from this
        // case.
        m_host.ShowMessageDialog();
        return;
    }
    struct Place {
        double x, y, angle;
    };
    // Four mirrored corners at 70 from each axis. The angles 45, 135, 225 and 315 turn the same
    // model by a quarter from corner to corner.
    const Place places[4] = {{70, 70, 315}, {70, -70, 225}, {-70, 70, 45}, {-70, -70, 135}};
    const std::wstring name = Res(20536);
    for (int i = 0; i < 4; ++i) {
        auto pack = Cleared();
        pack->bFlag[0] = kAssemAddItem;
        pack->lValue[kIndexSlot] = 0;
        pack->lValue[kKindSlot] = kAssemKindStl;
        pack->lValue[kModeSlot] = m_mode;
        SetText16(pack->szPath[0], 260, path);
        SetText16(pack->szText[0], 256, name + std::to_wstring(i + 1));
        pack->dValueEx[0] = places[i].x;
        pack->dValueEx[1] = places[i].y;
        pack->dValueEx[2] = 0;
        pack->dValue[0] = places[i].angle;
        m_kernel.guiSetListAssem(pack.get());
    }
    // Asked once after the loop, so four failed additions do not open four dialogs.
    Messages();
    FillTree(0);
}

// Searches from the first visible row down, with a negative start taken as 0. An item in a row
// above it is not found and gives false.
bool CAssemModel::OnPreviewPick(int firstVisibleRow) {
    auto pack = Cleared();
    pack->bFlag[0] = 0;
    m_kernel.guiSelectedListAssem(pack.get());
    const long item = pack->lValue[kIndexSlot];
    for (int row = firstVisibleRow < 0 ? 0 : firstVisibleRow; row < static_cast<int>(m_rows.size()); ++row) {
        if (m_rows[static_cast<std::size_t>(row)] != item) continue;
        m_view.SelectTreeRow(row);
        OnSelectionChanged(row);
        return true;
    }
    return false;
}

AssemblyMenuState CAssemModel::MenuState(bool ctrlDown) const {
    AssemblyMenuState state;
    state.pasteEnabled = m_copied >= 0;
    state.deleteEnabled = state.copyEnabled = !m_rows.empty();
    // Offered only in mode 2 while Ctrl is held.
    state.fourJigs = ctrlDown && m_mode == 2;
    return state;
}

bool CAssemModel::OnCommand(int id) {
    switch (id) {
    case kAdd:
    case kCmdAdd:
        EditItem(-1);
        return true;
    case kDelete:
    case kCmdDelete:
        DeleteSelected();
        return true;
    case kCmdCopy:
        Copy();
        return true;
    case kCmdPaste:
        PasteItem();
        return true;
    case kCmdFourJigs:
        AddFourJigs();
        return true;
    default:
        return false;
    }
}

void CAssemModel::ReleasePreview() {
    // Redrawing stops first, so that no redraw reaches a preview the kernel has already ended.
    m_view.StopPreviewRedraw();
    const long index = m_view.PreviewIndex();
    if (index >= 0) m_kernel.guiTermPreview(index, kPreviewKind);
}

// Saving needs a 0 from guiGoAssem and a chosen path. The preview is released in every case, also
// when the save is cancelled or fails.
void CAssemModel::OnOK() {
    const long produced = m_kernel.guiGoAssem();
    Messages();
    std::wstring chosen;
    if (produced == 0 && m_host.ChooseWorkFile(chosen)) {
        std::wstring savePath = chosen;
        // Reading the word clears it, so it is taken once and only bit 0x200 counts. If the add-in
        // fails or returns an empty path, the chosen path stays.
        if (m_host.TakeAddInSaveWord() & 0x200u) {
            std::wstring byAddIn;
            if (m_host.SaveFileByAddIn(chosen, byAddIn) && !byAddIn.empty()) savePath = byAddIn;
        }
        const long saved = m_host.BatchMode() ? m_kernel.guiFileSaveWrkForBatch(0, 0, savePath.c_str())
                                              : m_kernel.guiFileSaveWrk(0, -1, savePath.c_str());
        if (saved != 0)
            m_host.ShowMessageDialog();
        else if (m_kernel.guiFileOpenWrk(0, chosen.c_str()) == 0)
            m_host.RedrawViews();
    }
    ReleasePreview();
}

void CAssemModel::OnCancel() {
    ReleasePreview();
}

void CAssemModel::OnDestroyed() {
    if (m_terminated) return;
    // Set before the call, so a repeated or nested notification cannot end the assembly twice.
    m_terminated = true;
    m_kernel.guiTermAssem();
}
