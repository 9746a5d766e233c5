// The shape page of the holder dialog: the page interface every holder page offers, and the page of
// the ordinary holder kinds (100001 to 100005) without its window. The page keeps no holder of its
// own: it reads and writes the channel's current holder, a holder-library entry or the preview holder.
#pragma once

#include "simstudio/tooldlg/OutlinePointList.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>
#include <string>

class CToolCatalog;
class ToolHolderCombCalls;

inline constexpr int kHolderValueSlots = 5;
inline constexpr int kHolderOutlineDoubles = 120; // 40 points of x, z, r
inline constexpr long kUserHolderKind = 100005;

// The kernel's holder exports the page calls; the default bodies fail.
class ToolHolderCalls {
public:
    virtual ~ToolHolderCalls() = default;
    virtual long guiGetCurHolderlistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual long guiSetCurHolderlistData(long /*channel*/, unsigned long /*flags*/, tagGUIPackParams* /*pack*/,
                                         double* /*points*/) {
        return -1;
    }
    virtual long guiGetToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual long guiAddToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/, double* /*points*/,
                                   long /*count*/) {
        return -1;
    }
    virtual long guiSetPreviewHolderParam(long /*channel*/, unsigned long /*flags*/, tagGUIPackParams* /*pack*/,
                                          double* /*points*/) {
        return -1;
    }
    virtual long guiSetPreviewHolder() { return -1; }
    virtual long guiCheckHolderParams() { return -1; }
    // The kernel's combined-holder editor that the combined holder's page drives; null: none.
    virtual ToolHolderCombCalls* CombineCalls() { return nullptr; }
    // The kernel's import of the user holder's outline from a DXF drawing; null: none.
    virtual OutlineDxfCalls* DxfCalls() { return nullptr; }
};

class CToolHolderParamBase {
public:
    virtual ~CToolHolderParamBase() = default;
    // Keeps the arguments and creates the page's window in its owner; false when that failed.
    virtual bool CreatePage(long channel, long kind, bool existing, bool library) = 0;
    virtual void InitNewHolder() = 0;
    // The channel's current holder; the number is not used.
    virtual void LoadFromHolderList(long number) = 0;
    virtual void LoadFromLibrary(long entry) = 0;
    // 0, or -1 when the kernel has no current holder.
    virtual long StoreToHolderList() = 0;
    virtual long StoreToLibrary(long entry, long kind, const std::wstring& comment) = 0;
    virtual void SendToPreview(bool fit) = 0;
    // True when the kernel accepts the holder last previewed; the number is not used.
    virtual bool CheckValues(long number) = 0;
};

// The page's window as its logic sees it.
class ToolHolderParamWindow : public ToolControls, public ToolPageHost {
public:
    virtual bool CreateWindow() = 0;
    // Image k of the holder pictures into the picture static (1539, or 1773 for the user holder).
    virtual void ShowKindPicture(int staticId, int image) = 0;
};

inline constexpr int kHolderParamCombo0 = 1761;
inline constexpr int kHolderParamLabels[kHolderValueSlots] = {1012, 1378, 1379, 1380, 1381};

class ToolHolderParamModel : public CToolHolderParamBase {
public:
    ToolHolderParamModel(ToolHolderParamWindow& window, ToolHolderCalls& kernel, const CToolCatalog& catalog,
                         int decimals);

    bool CreatePage(long channel, long kind, bool existing, bool library) override;
    void InitNewHolder() override;
    void LoadFromHolderList(long number) override;
    void LoadFromLibrary(long entry) override;
    long StoreToHolderList() override;
    long StoreToLibrary(long entry, long kind, const std::wstring& comment) override;
    void SendToPreview(bool fit) override;
    bool CheckValues(long number) override;

    void Init();
    void ExchangeValues(bool show);
    void ShowKindLayout();
    // A value combo box committed its value.
    void OnComboChanged(int comboId);
    // Button 1775 of the user holder: the outline from a layer of the DXF drawing at path
    // (chooseLayer: the layer when Shift was held); the page previews with a fit afterwards.
    bool ImportDxf(const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer);

    const std::array<double, kHolderValueSlots>& Values() const { return m_p; }
    // The user holder's outline as the kernel's point buffer.
    const std::array<double, kHolderOutlineDoubles>& Outline() const { return m_points; }
    // The user holder's outline as the page's list edits it.
    OutlinePointList& OutlineRows() { return m_outline; }

private:
    bool UserHolder() const { return m_kind == kUserHolderKind; }

    ToolHolderParamWindow& m_window;
    ToolHolderCalls& m_kernel;
    const CToolCatalog& m_catalog;
    int m_decimals;
    long m_channel = 0;
    long m_kind = 0;
    bool m_existing = false;
    bool m_library = false;
    std::array<double, kHolderValueSlots> m_p{};
    std::array<double, kHolderOutlineDoubles> m_points{};
    OutlinePointList m_outline{kHolderOutlineDoubles / 3};
};
