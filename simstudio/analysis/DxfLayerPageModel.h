// The "3D" page of the DXF display dialog: one row per layer record of the kernel with its shown flag,
// its own placement and its colour, edited cell by cell or from the context menu for several layers.
#pragma once

#include "simstudio/analysis/DxfDisplayCalls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the DXF windows ask of the program.
class DxfViewHost {
public:
    virtual ~DxfViewHost() = default;
    virtual void RedrawViews() {}
    // Invalidates and updates every view window at once.
    virtual void RepaintViewWindows() {}
    // The work-coordinate selection: true on OK with the chosen system's offset and rotation.
    virtual bool SelectWorkCoordinate(DxfPoint& /*offset*/, DxfPoint& /*rotation*/) { return false; }
    // The work-position selection: true on OK with the chosen position.
    virtual bool SelectWorkPosition(DxfPoint& /*position*/) { return false; }
    virtual std::uint32_t RunningJobWord() const { return 0; }
    virtual std::uint32_t InteractionModeWord() const { return 0; }
    virtual long CommandLineRunMode() const { return 0; }
};

// The copied placement, shared by the layer page and the three-view dialog for the life of the DXF
// display dialog.
struct DxfClipboard {
    bool filled = false;
    DxfPoint translation;
    DxfPoint rotation;
};

struct DxfCell {
    enum Editor { None, Edit, Colour, DropList };
    std::wstring text;
    int align = 0; // 0 left, 1 centre, 2 right
    Editor editor = None;
    bool checkBox = false;
    bool checked = false;
    std::uint32_t back = 0xFF000000u; // a COLORREF, or the list's default
    std::uint32_t colour = 0xFF000000u;
};

// Context-menu and plane commands.
namespace DxfCommand {
constexpr int kZero = 33020;
constexpr int kWorkCoordinate = 33021;
constexpr int kCopy = 33201;
constexpr int kPaste = 33202;
constexpr int kShowAll = 32886;
constexpr int kHideAll = 32887;
constexpr int kShowSelectedOnly = 33290;
constexpr int kViewNormal = 33289;
constexpr int kWorkPosition = 33245;
} // namespace DxfCommand

// The placement cells of the layer list with the application's number format.
std::wstring DxfCellNumber(double v, int decimals);
// Whether cells may be edited: no single-block step or job above 0xFFFF, no interaction bit 31, no
// command-line run.
bool DxfEditAllowed(const DxfViewHost& host);
// The usable width of a list: its window width minus 4, minus the width of its vertical scroll bar
// (0 when none shows).
int DxfUsableWidth(int windowWidth, int scrollBarWidth);

class DxfLayerPageModel {
public:
    static constexpr std::uint32_t kSelectedFileBack = 0xCCFFCC;
    static constexpr std::array<std::uint32_t, 5> kPalette = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF};

    DxfLayerPageModel(DxfDisplayCalls& kernel, DxfViewHost& host, DxfClipboard& clipboard, int decimals);

    void Start();
    // The row count after the refresh; with scroll, *scrollRow gets the first row of the selected file.
    int RefreshLayerList(bool scroll, int* scrollRow = nullptr);
    int RowCount() const { return m_rows; }
    void SetSelectedFile(int file) { m_selectedFile = file; }
    int SelectedFile() const { return m_selectedFile; }

    DxfCell Cell(int row, int column) const;
    bool MayEdit() const { return DxfEditAllowed(m_host); }
    void EditCell(int row, int column, const std::wstring& text);
    void EditColour(int row, std::uint32_t colorref);
    void ToggleShown(int row);
    void SelectionChanged(const std::vector<int>& selected);
    // Whether the context menu opens on that row.
    bool ContextMenuOpens(int row) const { return row >= 0 && row < m_rows; }
    bool PasteEnabled() const { return m_clipboard.filled; }
    bool ViewNormalAvailable() const { return m_viewNormal; }
    // A context command on the selected rows in list order; false for a command the page does not own.
    bool Command(int id, const std::vector<int>& selected);
    // Receiver of the view-normal request (message 11137 to the dialog), given the layer or -1.
    std::function<void(int)> onViewNormal;

    // Column widths of the layer list for a window width.
    static std::vector<int> ColumnWidths(int usableWidth);

private:
    void Redraw();
    void SetPlacement(int row, const DxfPoint& t, const DxfPoint& r);

    DxfDisplayCalls& m_kernel;
    DxfViewHost& m_host;
    DxfClipboard& m_clipboard;
    int m_decimals;
    int m_rows = 0;
    int m_selectedFile = -1;
    bool m_viewNormal = false;
};

// The layer information dialog's rows: each layer's name and its seven entity counts.
struct DxfLayerInfoRow {
    std::wstring name;
    std::array<long, 7> counts{};
};
std::vector<DxfLayerInfoRow> DxfLayerInfoRows(DxfDisplayCalls& kernel);
