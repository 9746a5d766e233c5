// The work and jig assembly dialog without its windows: the kernel's assembly list shown as a tree
// of items, the selected item's position and angle, adding, editing, copying, pasting, deleting and
// moving items, the four jig copies of mode 2, and the run and save on OK.
#pragma once

#include "simstudio/analysis/AssemblyCalls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assembly_ids {
inline constexpr int kTemplate = 599;
inline constexpr int kPreview = 1441;
inline constexpr int kTree = 2103;
inline constexpr int kX = 1842, kY = 1843, kZ = 1844;
inline constexpr int kAngle = 2105;
inline constexpr int kPointButton = 2104;
inline constexpr int kAdd = 1530, kDelete = 1549;
inline constexpr int kInfo = 2081;
inline constexpr int kMenu = 600;
inline constexpr int kCmdAdd = 33008, kCmdDelete = 33009, kCmdCopy = 33010, kCmdPaste = 33011, kCmdFourJigs = 33012;
inline constexpr int kCommandMode1 = 33000, kCommandMode2 = 33002;
inline constexpr long kPreviewKind = 0x8000;
} // namespace assembly_ids

class AssemblyView {
public:
    virtual ~AssemblyView() = default;
    virtual void ClearTree() = 0;
    virtual void AddTreeEntry(const std::wstring& label, long item, int image) = 0;
    // Selects the entry of that row without reporting a selection change.
    virtual void SelectTreeRow(int row) = 0;
    virtual void SetTreeRowLabel(int row, const std::wstring& label) = 0;
    virtual void FocusTree() = 0;
    virtual std::wstring Text(int id) const = 0;
    virtual void SetText(int id, const std::wstring& text) = 0;
    virtual void Enable(int id, bool enable) = 0;
    // The kernel view index of the preview (-1 while it has none), fitting and redrawing it.
    virtual long PreviewIndex() const = 0;
    virtual void FitPreview() = 0;
    virtual void RedrawPreview() = 0;
    virtual void StopPreviewRedraw() = 0;
};

// What the tree's context menu offers.
struct AssemblyMenuState {
    bool pasteEnabled = false;
    bool deleteEnabled = false;
    bool copyEnabled = false;
    bool fourJigs = false;
};

class CAssemModel {
public:
    CAssemModel(AssemblyCalls& kernel, AssemblyHost& host, AssemblyView& view, int mode, int decimals = 4);

    int Mode() const { return m_mode; }
    std::uint32_t TitleId() const { return m_mode == 2 ? 20489u : 599u; }
    std::uint32_t CancelTextId() const { return m_mode == 2 ? 2u : 20209u; }

    void OnInitDialog();
    void FillTree(long select);
    // Index -1: a new item.
    void EditItem(long index);
    // The tree's selection moved to the entry of that row.
    void OnSelectionChanged(int row);
    void ApplyPosition();
    // The point button gave a point.
    void OnPointMenu(double x, double y, double z);
    void DeleteSelected();
    void Copy() { m_copied = m_selected; }
    void PasteItem();
    void AddFourJigs();
    // A pick in the preview: the kernel's selected item is selected in the tree among the entries
    // from `firstVisibleRow` down; false when none of them carries it.
    bool OnPreviewPick(int firstVisibleRow);
    AssemblyMenuState MenuState(bool ctrlDown) const;
    // A command of the context menu or a button; false for other ids.
    bool OnCommand(int id);
    // OK: run, save, end; Cancel: end.
    void OnOK();
    void OnCancel();
    void OnDestroyed();

    std::wstring MakeItemLabel(long kind, long index, const std::wstring& name) const;
    long Selected() const { return m_selected; }
    long Copied() const { return m_copied; }
    const std::vector<long>& Rows() const { return m_rows; }

private:
    void Messages();
    void ReleasePreview();
    void FitAndRedraw();

    AssemblyCalls& m_kernel;
    AssemblyHost& m_host;
    AssemblyView& m_view;
    int m_mode;
    int m_decimals;
    long m_selected = 0;
    long m_copied = -1;
    std::vector<long> m_rows; // item index of each tree entry
    bool m_terminated = false;
};
