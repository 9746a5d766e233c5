// The print preview frame: the pages of one NC program as they will be printed, one at a time,
// fitted into the window or at 128 screen pixels per inch of paper with scroll bars, under a bar of
// commands (print, page setup, print setup, previous and next page, zoom, help, page label).
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/nceditor/NcPrintFrameModel.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CNcBuffer;
class wxButton;
class wxScrollBar;
class wxScrollEvent;
class wxStaticText;

namespace QXNCPRINT {

class CNcPrintPreview;
class INcPrintHost;

// The command bar at the top of the frame.
class CNcPrintBar : public wxPanel {
public:
    enum : int {
        kBarId = 105,
        kPrint = 1273,
        kPageSetup = 2226,
        kPrintSetup = 2225,
        kPrevious = 2223,
        kNext = 2222,
        kZoom = 2224,
        kHelp = 2242,
        kPageLabel = 2241,
    };
    explicit CNcPrintBar(wxWindow* parent);
    wxStaticText* GetPageLabel() const { return m_pLabel; }

private:
    wxStaticText* m_pLabel = nullptr;
};

class CNcPrintFrame : public wxFrame {
public:
    enum : int { kVScrollId = 33111, kHScrollId = 33112, kSizeBoxId = 33113 };
    static constexpr unsigned kMsgPreviewPlacement = 11061;
    static constexpr unsigned long kHelpContextId = 131177;
    static constexpr int kMinWidth = 320, kMinHeight = 240;

    // Called when the frame is destroyed, with the encoded placement (wParam, lParam) it reports.
    using ClosedHandler = std::function<void(CNcPrintFrame* frame, uintptr_t wParam, intptr_t lParam)>;

    // `host` stands in for the owner's services (null: the toolkit's, over this frame).
    CNcPrintFrame(const CNcBuffer* source, std::wstring path, INcPrintHost* host = nullptr);
    ~CNcPrintFrame() override;

    // Makes the window with its bar and scroll bars and opens the preview; false when the print
    // object cannot be opened: the window is then destroyed and must not be used.
    bool Create(const wxString& title, const wxPoint& position, const wxSize& size);
    void SetClosedHandler(ClosedHandler handler) { m_onClosed = std::move(handler); }

    // The text of the string's second line (after the first line break, up to the next one).
    static wxString SecondLineOf(unsigned id);

    // Commands of the bar.
    void PreviousPage();
    void NextPage();
    void ToggleZoom();
    void PrintSetup();
    void PageSetup();
    void Print();
    void Help();

    CNcPrintPreview* GetPrint() const { return m_pPrint.get(); }
    CNcPrintBar* GetBar() const { return m_pBar; }
    bool IsZoomed() const { return m_bZoomed; }
    bool IsPreviousAllowed() const { return m_bPreviousAllowed; }
    bool IsNextAllowed() const { return m_bNextAllowed; }
    const NcPreviewPage& GetPageMetrics() const { return m_page; }
    wxScrollBar* GetScrollBar(bool vertical) const { return vertical ? m_pVScroll : m_pHScroll; }
    wxWindow* GetSizeBox() const { return m_pSizeBox; }
    // The mapping painting uses now.
    NcPreviewMapping GetMapping() const;
    // A scroll request on one bar, as its scroll event gives it.
    void Scroll(bool vertical, NcScrollRequest request, int thumb = 0);
    // The rectangle the frame reports at closing and whether it was maximised.
    const wxRect& GetSavedRect() const { return m_savedRect; }
    bool WasSavedMaximised() const { return m_bSavedMaximised; }

private:
    // Hands the saved placement to the closed handler once.
    void ReportPlacement();
    void ApplyPageMetrics();
    void UpdatePageLabel();
    void LayoutScrollBars();
    void SetZoomText();
    int BarHeight() const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void InvalidatePage();

    const CNcBuffer* m_pSource;
    std::wstring m_path;
    std::unique_ptr<INcPrintHost> m_ownHost;
    INcPrintHost* m_pHost;
    std::unique_ptr<CNcPrintPreview> m_pPrint;
    CNcPrintBar* m_pBar = nullptr;
    wxScrollBar* m_pVScroll = nullptr;
    wxScrollBar* m_pHScroll = nullptr;
    wxWindow* m_pSizeBox = nullptr;
    bool m_bZoomed = false;
    NcPreviewPage m_page;
    bool m_bPreviousAllowed = false;
    bool m_bNextAllowed = false;
    wxRect m_savedRect;
    bool m_bSavedMaximised = false;
    ClosedHandler m_onClosed;
    // Thumb positions after the last scroll request, from which line and page steps count.
    int m_nLastV = 0, m_nLastH = 0;
};

} // namespace QXNCPRINT
