#pragma once
// The tool catalogue: names, defaults and default colours of the tool kinds, the parameter labels,
// the hand and edge-shape names, and the two strips of tool images in the 120 cut colours.
#include "simstudio/tooldlg/ToolBitmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct tagGUIPackParams;

// The kernel's exports that the catalogue reads; the program wires them to nckernel.
class ToolCatalogKernel {
public:
    virtual ~ToolCatalogKernel() = default;
    virtual long guiGetCutColor(tagGUIPackParams* pack) = 0;
    virtual long guiGetToolDefaultParams(long type, std::int16_t id, double* value) = 0;
    virtual double guiUpdateDrillParam(long id, double diameter, double pointAngle, double pointLength,
                                       double length) = 0;
};

// Puts a text on the clipboard for the owner window under the wait cursor: true when it was set.
// The toolkit's part of the program installs it.
using ToolClipboardWriter = std::function<bool(void* owner, const std::wstring& text)>;
void SetToolClipboardWriter(ToolClipboardWriter writer);

inline constexpr int kCutColours = 120;
inline constexpr int kParameterLabels = 75;
inline constexpr int kToolStripRows = 124;

class CToolCatalog {
public:
    explicit CToolCatalog(ToolCatalogKernel& kernel, ToolArtLoader loader = LoadToolArt);

    void BuildParameterLabels();
    // Label of parameter index 0 to 74 (empty outside, or before the labels are built).
    const std::wstring& GetParameterLabel(int index) const;
    const std::vector<std::wstring>& ParameterLabels() const { return m_arrParamLabels; }

    long GetKindName(long kind, std::wstring& name) const;
    void GetKindNames(std::vector<std::wstring>& names) const;
    void GetEdgeNames(std::vector<std::wstring>& names) const;
    void GetHandNames(std::vector<std::wstring>& names) const;
    std::uint32_t GetDefaultColor(long kind) const;
    void GetMillDefaults(long kind, tagGUIPackParams& pack) const;
    void GetEdgeDefaults(std::uint32_t letter, long kind, tagGUIPackParams& pack) const;
    int CopyToClipboard(void* owner, const wchar_t* text) const;

    // Launchers of the milling tool dialog (defined with the dialog's launch wiring): the dialog's
    // result, 2 when the tool or entry cannot be found or the library has no free number.
    long OpenNewMillTool(long channel, long kind, void* parent, int library) const;
    long OpenMillFromLibrary(long channel, long libraryNumber, void* parent, void* notify) const;
    long OpenMillTool(long channel, long number, void* parent, int newTool, void* notify,
                      const wchar_t* name) const;
    long OpenMillLibraryEntry(long libraryNumber, void* parent) const;
    // Launchers of the turning tool dialog, with the same results.
    long OpenNewTurningTool(long channel, long kind, void* parent, int library) const;
    long OpenTurningFromLibrary(long channel, long libraryNumber, void* parent, void* notify) const;
    long OpenTurningTool(long channel, long number, void* parent, int newTool, void* notify,
                         const wchar_t* name) const;
    long OpenTurningLibraryEntry(long libraryNumber, void* parent) const;
    // Launchers of the holder dialog, with the same results.
    long OpenHolderFromLibrary(long channel, long libraryNumber, void* parent, void* notify) const;
    long OpenHolder(long channel, long number, void* parent, int newHolder) const;
    long OpenHolderLibraryEntry(long libraryNumber, void* parent) const;

    // Row i of the colour-row strip (bitmap 772) and column i of the colour-column strip (bitmap
    // 774) drawn again in `colour`, as when cut colour i changes.
    bool RedrawCutColour(int index, std::uint32_t colour);

    CToolBitmap& ColourRowStrip() { return m_colourRows; }
    CToolBitmap& ColourColumnStrip() { return m_colourColumns; }
    const CToolBitmap& ColourRowStrip() const { return m_colourRows; }
    const CToolBitmap& ColourColumnStrip() const { return m_colourColumns; }
    // Cell size of the colour-row strip's grid (one image of bitmap 772) and of the column strip.
    int RowImageWidth() const { return m_rowImageWidth; }
    int RowImageHeight() const { return m_rowImageHeight; }
    int ColumnImageWidth() const { return m_columnImageWidth; }

private:
    void CopyExtraRows();

    ToolCatalogKernel& m_kernel;
    CToolBitmap m_colourRows;
    CToolBitmap m_colourColumns;
    int m_rowImageWidth = 0, m_rowImageHeight = 0, m_columnImageWidth = 0;
    int m_rowArtHeight = 0;
    std::vector<std::wstring> m_arrParamLabels;
};

// The program's one catalogue, set while the application runs; null before and after.
extern CToolCatalog* g_pToolCatalog;
