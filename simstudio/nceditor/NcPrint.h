// Printing of one NC program from its open editor buffer: the text is laid out in one fixed-pitch
// font, in one to four columns per page, long lines wrapped, tabs expanded and East Asian wide
// characters counted as two columns, with optional header and footer lines. The layout is made in
// the device pixels of a real printer, so the preview shows exactly the printed pages.
#pragma once

#include "simstudio/nceditor/NcPrintDevice.h"
#include "simstudio/nceditor/NcPrintSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNcBuffer;

namespace QXNCPRINT {

// Thrown inside the printing loop when a document or page call of the printer fails.
struct CNcPrintError {};

class CNcPrint {
public:
    struct NCPRINTTEXT {
        int column = 0;
        int row = 0;
        std::wstring text;
    };

    CNcPrint(const CNcBuffer* source, std::wstring title, INcPrintHost* owner);
    virtual ~CNcPrint();
    CNcPrint(const CNcPrint&) = delete;
    CNcPrint& operator=(const CNcPrint&) = delete;

    // Makes the settings, gets a device and lays the document out; nonzero when the layout is ready,
    // 0 when a step failed (a message was shown) or the user cancelled the print dialog.
    int Open();
    // The printer prints every page as one job on its own device (and ignores `dc`); the preview
    // draws the current page on `dc`, mapped one logical unit per printer pixel.
    virtual void Output(INcPrintDC* dc) = 0;
    // Gets a device and computes the layout on it; 0 on failure.
    virtual int PrepareDevice() = 0;
    int PageSetup();
    int PrintSetup();

    // Lays the source out again in lines and pages; 0 when the line buffer cannot be had.
    int Paginate();

    const std::wstring& GetTitle() const { return m_title; }
    INcPrintHost* GetOwner() const { return m_pOwner; }
    CNcPrintSettings* GetSettings() const { return m_pSettings.get(); }
    int64_t GetCurrentPage() const { return m_nCurrentPage; }
    void SetCurrentPage(int64_t page) { m_nCurrentPage = page; }
    int64_t GetPageCount() const { return m_nPageCount; }
    void SetPageCount(int64_t count) { m_nPageCount = count; }
    const std::vector<NCPRINTTEXT>& GetLines() const { return m_lines; }
    const std::vector<int64_t>& GetPageStarts() const { return m_pageStarts; }

protected:
    void DrawTextLine(INcPrintDC& dc, const NCPRINTTEXT& line) const;
    void DrawHeaderFooter(INcPrintDC& dc) const;
    // Draws the header, the footer and the lines of page k.
    void DrawPage(INcPrintDC& dc, int64_t page) const;
    bool IsPageEmpty(int64_t page) const;

    const CNcBuffer* m_pSource;
    std::wstring m_title;
    INcPrintHost* m_pOwner;
    std::unique_ptr<CNcPrintSettings> m_pSettings;
    int64_t m_nCurrentPage = 0;
    int64_t m_nPageCount = 0;

private:
    void ResetLayout();
    void AddChar(wchar_t c);
    void EmitLine();
    void NewPage();
    // The column check at the end of an output line: the next column, or a new page.
    void AdvanceRowSlot();

    std::wstring m_lineBuffer;
    int m_bNewPage = 1;
    int m_nPageCounter = 0;
    int m_nColumn = 0;
    int m_nRow = 0;
    int64_t m_nLineLength = 0;
    std::vector<NCPRINTTEXT> m_lines;
    std::vector<int64_t> m_pageStarts;
};

class CNcPrintPrinter : public CNcPrint {
public:
    enum JobState { kIdle = 0, kDocStarted = 1, kPageOpen = 2, kFailed = 3, kFinished = 4 };

    CNcPrintPrinter(const CNcBuffer* source, std::wstring title, INcPrintHost* owner);
    ~CNcPrintPrinter() override;
    void Output(INcPrintDC* dc) override;
    int PrepareDevice() override;
    int GetJobState() const { return m_nJobState; }

private:
    void PrintPages();

    int m_nJobState = kIdle;
    std::unique_ptr<INcPrintDC> m_pDC;
    const INcPrintFont* m_pOldFont = nullptr;
    bool m_bFontSelected = false;
};

class CNcPrintPreview : public CNcPrint {
public:
    using CNcPrint::CNcPrint;
    void Output(INcPrintDC* dc) override;
    int PrepareDevice() override;
};

} // namespace QXNCPRINT
