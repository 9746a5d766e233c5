// The tool-list dialog's commands on a whole list or on the libraries: offsets generated from the
// milling tools, offsets imported from a text file, named tools copied into the tool library, the
// libraries' lifetime and the questions to save them.
#include "simstudio/tooldlg/ToolListSetting.h"

#include "simstudio/tooldlg/LibToolModel.h"
#include "simstudio/tooldlg/TextImport.h"
#include "simstudio/tooldlg/ToolOffsetModel.h"

#include <cstring>
#include <memory>

namespace {

constexpr std::uint32_t kExported = 20526, kNothingToExport = 20666;
// The list kinds under which D and H offsets are looked up and added in the kernel.
constexpr long kDKind = 4, kHKind = 5;
constexpr std::int16_t kToolLetter = 84; // "T"

// Gives a zeroed pack, so that a slot the kernel does not write reads as 0.
std::unique_ptr<tagGUIPackParams> NewPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

} // namespace

// The kernel pointer is stored as it is and must stay valid while this model uses it. With null,
// opening the libraries and exporting do nothing.
void CToolSettingModel::SetLibraryKernel(LibToolCalls* kernel, std::wstring baseFolder) {
    m_libraryKernel = kernel;
    m_libraryBase = std::move(baseFolder);
}

void CToolSettingModel::OpenLibraries() {
    if (m_libraryKernel == nullptr) return;
    // The libraries live while the dialog is open; Close frees them.
    LibToolDialogModel(*m_libraryKernel, 0, m_libraryBase).Open([this] { m_view.ShowMessageDialog(); });
}

// Result 0 reports success and marks the tool library as modified; 2 only says that there was
// nothing to export; any other result brings up the message dialog.
void CToolSettingModel::ExportNamedTools() {
    if (m_libraryKernel == nullptr) return;
    switch (m_libraryKernel->guiLibExportMasterTool(m_currentList, 0)) {
    case 0:
        m_view.ShowInformation(kExported);
        m_view.SetLibraryModified(kLibTools);
        break;
    case 2: m_view.ShowInformation(kNothingToExport); break;
    default: m_view.ShowMessageDialog(); break;
    }
}

// Ends what ImportOffsets and MakeOffsetsFromTools begin with SetRedraw(false). The new view is
// fetched before the row count is set, and drawing resumes last, so the list is not painted
// halfway through.
void CToolSettingModel::RereadCurrentView() {
    m_views[static_cast<std::size_t>(m_currentList)] = m_kernel.guiTool_GetView(m_currentList);
    m_view.SetRowCount(ShownCount());
    m_view.SetRedraw(true);
}

// Only a positive result marks the list as modified, but the view is reread whatever the result,
// which also turns drawing back on.
long CToolSettingModel::ImportOffsets() {
    if (m_offsetKernel == nullptr) return 0;
    m_view.SetRedraw(false);
    ResetCache();
    CTextInputOffset parser(*m_offsetKernel, m_currentList);
    const long result = m_view.ImportOffsetText(parser);
    if (result > 0) {
        m_view.SetToolModified(true);
        m_offsetKernel->guiSetMinToolDia();
    }
    RereadCurrentView();
    return result;
}

// An unknown command returns before the list is marked as modified.
void CToolSettingModel::OffsetsFromTools(int command) {
    if (m_offsetKernel == nullptr) return;
    switch (command) {
    case tool_setting::kDOffsetsReplace: MakeDOffsetsFromTools(true); break;
    case tool_setting::kDOffsetsNew: MakeDOffsetsFromTools(false); break;
    case tool_setting::kHOffsetsReplace: MakeHOffsetsFromTools(true); break;
    case tool_setting::kHOffsetsNew: MakeHOffsetsFromTools(false); break;
    default: return;
    }
    m_view.SetToolModified(true);
    m_offsetKernel->guiSetMinToolDia();
}

int CToolSettingModel::MakeDOffsetsFromTools(bool replace) {
    return MakeOffsetsFromTools(true, replace);
}

int CToolSettingModel::MakeHOffsetsFromTools(bool replace) {
    return MakeOffsetsFromTools(false, replace);
}

// Works in two passes: walk the tools and collect number and value in m_offsets, then write them.
// The result counts the collected offsets, including those whose write is given up in WriteOffset.
int CToolSettingModel::MakeOffsetsFromTools(bool diameters, bool replace) {
    if (m_offsetKernel == nullptr) return 0;
    ToolOffsetCalls& kernel = *m_offsetKernel;
    m_view.SetRedraw(false);
    ResetCache();
    m_offsets.clear();
    const long maxOffset = kernel.guiGetMaxOffset();
    // Mode 1 starts at the first tool and mode 2 steps on; a continue still runs mode = 2, so a
    // skipped tool cannot restart the walk.
    for (long mode = 1; kernel.guiSetNextToolItem(m_currentList, mode, 0) == 0; mode = 2) {
        auto pack = NewPack();
        kernel.guiGetCurToollistData(0x2800000, pack.get());
        if (pack->bFlag[3] != kToolLetter || pack->bFlag[4] == 0) continue;
        // Clears the pack between reads, so values of the previous read cannot pass for results of
        // the next.
        std::memset(pack.get(), 0, sizeof *pack);
        double value = 0;
        std::int32_t number = 0;
        if (diameters) {
            kernel.guiGetCurToollistData(0x8000001, pack.get());
            number = PackIntSlot(*pack, 1);
            // Halves slot 50, turning a diameter into a radius: 10 gives a D offset of 5.
            value = pack->dValue[50] * 0.5;
        } else {
            kernel.guiGetCurToollistData(1, pack.get());
            number = PackIntSlot(*pack, 1);
            std::memset(pack.get(), 0, sizeof *pack);
            kernel.guiGetCurToollistData(0x1000100, pack.get());
            value = pack->dValue[39];
            const std::int32_t holder = PackIntSlot(*pack, 7);
            // Adds the value of the tool's holder when mode 3 finds it by number: 100 in slot 39
            // and 50 from the holder give 150. Without a holder the 100 stands alone.
            if (m_kernel.guiSetNextHolderItem(m_currentList, 3, holder) == 0) {
                auto holderPack = NewPack();
                m_kernel.guiGetCurHolderlistData(0x20, holderPack.get(), nullptr);
                value += holderPack->dValue[6];
            }
        }
        // Valid numbers run from 1 to maxOffset - 1: with a maximum of 100, 99 is kept and 100 is
        // skipped.
        if (number <= 0 || number >= maxOffset) continue;
        // Asked only without replace; a result of -1 drops the number. Nothing has been written
        // yet, so two tools sharing a number are treated alike here.
        if (!replace && kernel.guiExistToollist(m_currentList, diameters ? kDKind : kHKind, number) == -1) continue;
        m_offsets.push_back({number, value});
    }
    // Adding entries moves the kernel's cursor that the walk uses: the writes come after it.
    for (const OffsetParam& offset : m_offsets) {
        if (diameters) SetDOffset(offset.number, offset.value);
        else SetHOffset(offset.number, offset.value);
    }
    const int collected = static_cast<int>(m_offsets.size());
    RereadCurrentView();
    m_offsets.clear();
    return collected;
}

void CToolSettingModel::SetDOffset(std::int32_t number, double value) {
    WriteOffset(kDKind, number, 0x100000, 37, value);
}

void CToolSettingModel::SetHOffset(std::int32_t number, double value) {
    WriteOffset(kHKind, number, 0x200000, 38, value);
}

// The setters act on the kernel's current entry, so a failed add must end the method before they
// run. The same pack is sent under the value's own flag and then under flag 0.
// MakeOffsetsFromTools has already ruled out a null m_offsetKernel.
void CToolSettingModel::WriteOffset(long kind, std::int32_t number, unsigned long flag, int slot, double value) {
    if (m_offsetKernel->guiAddToollist(m_currentList, kind, number) != 0) return;
    auto pack = NewPack();
    pack->dValue[slot] = value;
    PackIntSlot(*pack, 0) = m_currentList;
    m_offsetKernel->guiSetCurToollistData(flag, pack.get());
    m_offsetKernel->guiSetCurToollistData(0, pack.get());
}

// The first refused question returns 2 and the remaining ones are not asked. The tool list is
// asked about only in editing mode, the three libraries in either case.
int CToolSettingModel::QueryCloseSave() {
    if (m_view.ToolListEditingMode() && !m_view.QuerySaveModified(m_currentList)) return 2;
    for (long library : {kLibTools, kLibHolders, kLibAttachments})
        if (!m_view.QuerySaveLibrary(library)) return 2;
    return 0;
}
