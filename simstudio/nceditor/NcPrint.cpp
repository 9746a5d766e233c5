#include "simstudio/nceditor/NcPrint.h"

#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/nceditor/NcColumns.h"
#include "simstudio/settings/EnvValues.h"

#include "nckernel/NcDataManager.h"

#include <algorithm>
#include <new>

namespace QXNCPRINT {

namespace {
constexpr int kTabColumns = 4;

// The line's characters from the store, at most the length the edit buffer records for it.
std::wstring SourceLine(const CNcBuffer& source, int64_t line) {
    CNcDataManager* store = source.GetStore();
    if (!store) return std::wstring();
    const CNcStoreLock lock;
    long length = 0;
    const wchar_t* chars = store->GetLineChars(source.GetChannel(), source.GetFile(), line, length);
    if (!chars || length <= 0) return std::wstring();
    const int64_t recorded = source.GetLineData(line).nChars;
    return std::wstring(chars, static_cast<size_t>(std::clamp<int64_t>(recorded, 0, length)));
}
} // namespace

CNcPrint::CNcPrint(const CNcBuffer* source, std::wstring title, INcPrintHost* owner)
    : m_pSource(source), m_title(std::move(title)), m_pOwner(owner) {
    ResetLayout();
}

CNcPrint::~CNcPrint() = default;

int CNcPrint::Open() {
    if (!m_pOwner) return 0;
    EnvValues& stored = m_pOwner->StoredSettings();
    bool faceFound = false;
    if (stored.NcPrintFontName.empty()) {
        const std::vector<std::wstring> faces = m_pOwner->FixedPitchFaces();
        if (!faces.empty() && !faces.back().empty()) {
            stored.NcPrintFontName = faces.back().substr(0, CNcPrintSettings::kFaceChars);
            faceFound = true;
        }
    }
    m_pSettings = std::make_unique<CNcPrintSettings>();
    m_pSettings->CopyFrom(stored);
    m_pSettings->SetProgramPath(m_title);
    if (faceFound) m_pSettings->Save(*m_pOwner);
    if (!PrepareDevice()) return 0;
    return Paginate();
}

void CNcPrint::ResetLayout() {
    m_lines.clear();
    m_pageStarts.clear();
    m_bNewPage = 1;
    m_nPageCounter = 0;
    m_nColumn = 0;
    m_nRow = 0;
    m_nLineLength = 0;
}

int CNcPrint::Paginate() {
    ResetLayout();
    if (!m_pSettings || m_pSettings->m_nCharsPerLine < 1) return 0;
    try {
        m_lineBuffer.assign(static_cast<size_t>(m_pSettings->m_nCharsPerLine + 2), L'\0');
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    const int64_t lineCount = m_pSource ? m_pSource->GetLineCount() : 0;
    for (int64_t i = 0; i < lineCount; ++i) {
        // The whole line is printed, however long: the string grows instead of a fixed buffer.
        const std::wstring chars = SourceLine(*m_pSource, i);
        if (m_bNewPage) {
            NewPage();
            m_bNewPage = 0;
        }
        int column = 0;
        for (const wchar_t c : chars) {
            if (c == L'\t') {
                do {
                    AddChar(L' ');
                    ++column;
                } while (column % kTabColumns != 0);
            } else if (c == L'\r' || c == L'\n') {
                AddChar(c);
                ++column;
            } else {
                AddChar(c);
                column += CharColumns(c);
            }
        }
        AdvanceRowSlot();
        EmitLine();
        m_nLineLength = 0;
    }
    m_pageStarts.push_back(static_cast<int64_t>(m_lines.size()));
    m_nPageCount = static_cast<int64_t>(m_pageStarts.size()) - 1;
    m_nCurrentPage = m_nPageCount > 0 ? 0 : -1;
    return 1;
}

void CNcPrint::AdvanceRowSlot() {
    if (m_nRow < m_pSettings->m_nLinesPerColumn) return;
    ++m_nColumn;
    m_nRow = 0;
    if (m_nColumn >= m_pSettings->m_nColumns) NewPage();
}

void CNcPrint::AddChar(wchar_t c) {
    if (m_nLineLength >= m_pSettings->m_nCharsPerLine) {
        AdvanceRowSlot();
        EmitLine();
        m_nLineLength = 0;
    }
    m_lineBuffer[static_cast<size_t>(m_nLineLength)] = c;
    ++m_nLineLength;
}

void CNcPrint::EmitLine() {
    m_lines.push_back({m_nColumn, m_nRow, m_lineBuffer.substr(0, static_cast<size_t>(m_nLineLength))});
    ++m_nRow;
}

void CNcPrint::NewPage() {
    ++m_nPageCounter;
    m_nColumn = 0;
    m_nRow = 0;
    m_pageStarts.push_back(static_cast<int64_t>(m_lines.size()));
}

bool CNcPrint::IsPageEmpty(int64_t page) const {
    if (page < 0 || page + 1 >= static_cast<int64_t>(m_pageStarts.size())) return true;
    return m_pageStarts[static_cast<size_t>(page)] >= m_pageStarts[static_cast<size_t>(page + 1)];
}

void CNcPrint::DrawTextLine(INcPrintDC& dc, const NCPRINTTEXT& line) const {
    const CNcPrintSettings& s = *m_pSettings;
    const int x = line.column * (s.m_nTextWidth + s.m_nColumnGapPixels) / s.m_nColumns + s.m_nTextLeft;
    const int y = line.row * (s.m_nLineHeight + s.m_nLineGap) + s.m_nTextTop;
    dc.TextOut(x, y, line.text);
}

void CNcPrint::DrawHeaderFooter(INcPrintDC& dc) const {
    const CNcPrintSettings& s = *m_pSettings;
    // The gap above the footer and below the header is the spacing value taken as pixels.
    const int e = s.m_nLineSpacing;
    static constexpr unsigned kAlign[3] = {INcPrintDC::kLeft, INcPrintDC::kCenter, INcPrintDC::kRight};
    auto drawRow = [&](int firstList, int top, int bottom) {
        const NcPrintRect rect{s.m_nTextLeft, top, s.m_nTextLeft + s.m_nTextWidth, bottom};
        for (int i = 0; i < 3; ++i) {
            const std::wstring text = s.m_itemLists[firstList + i].GetText(*this);
            if (!text.empty())
                dc.DrawText(rect, text, INcPrintDC::kSingleLine | INcPrintDC::kNoPrefix | kAlign[i]);
        }
    };
    if (s.m_bHasHeader) drawRow(0, s.m_nTextTop - s.m_nLineHeight - e, s.m_nTextTop - e);
    if (s.m_bHasFooter) {
        const int top = s.m_nTextTop + s.m_nTextHeight + e;
        drawRow(3, top, top + s.m_nLineHeight);
    }
}

void CNcPrint::DrawPage(INcPrintDC& dc, int64_t page) const {
    DrawHeaderFooter(dc);
    const int64_t end = m_pageStarts[static_cast<size_t>(page + 1)];
    for (int64_t i = m_pageStarts[static_cast<size_t>(page)]; i < end; ++i)
        DrawTextLine(dc, m_lines[static_cast<size_t>(i)]);
}

int CNcPrint::PageSetup() {
    if (!m_pOwner || !m_pSettings) return kNcPrintIdCancel;
    CNcPrintSettings& s = *m_pSettings;
    NcPageSetupData data;
    data.marginLeft = s.m_nLeftMargin * 100;
    data.marginTop = s.m_nTopMargin * 100;
    data.marginRight = s.m_nRightMargin * 100;
    data.marginBottom = s.m_nBottomMargin * 100;
    const int result = m_pOwner->RunPageSetup(data);
    if (result != kNcPrintIdOk) return result;
    if (data.hasPrinter) {
        s.m_printerName = data.printer.deviceName.substr(0, CNcPrintSettings::kPrinterChars);
        if (data.printer.hasOrientation) s.m_nOrientation = data.printer.orientation;
        if (data.printer.hasPaperSize) s.m_nPaperSize = data.printer.paperSize;
    }
    s.m_nLeftMargin = std::max(0, data.marginLeft / 100);
    s.m_nTopMargin = std::max(0, data.marginTop / 100);
    s.m_nRightMargin = std::max(0, data.marginRight / 100);
    s.m_nBottomMargin = std::max(0, data.marginBottom / 100);
    // Only a change that can be laid out is stored: later prints and previews open from the stored
    // settings, and the setup dialogs are reached only from an open preview.
    if (PrepareDevice()) {
        s.Save(*m_pOwner);
        Paginate();
    }
    return result;
}

// ---------------------------------------------------------------- printer

CNcPrintPrinter::CNcPrintPrinter(const CNcBuffer* source, std::wstring title, INcPrintHost* owner)
    : CNcPrint(source, std::move(title), owner) {}

CNcPrintPrinter::~CNcPrintPrinter() {
    if (m_pDC && m_bFontSelected) m_pDC->SelectFont(m_pOldFont);
}

int CNcPrintPrinter::PrepareDevice() {
    if (!m_pOwner || !m_pSettings) return 0;
    std::unique_ptr<INcPrintDC> dc = m_pOwner->RunPrintDialog();
    if (!dc) return 0;
    if (m_pDC && m_bFontSelected) m_pDC->SelectFont(m_pOldFont);
    m_bFontSelected = false;
    m_pDC = std::move(dc);
    const int result = m_pSettings->Compute(*m_pDC, *m_pOwner);
    if (m_pSettings->m_pTextFont) {
        m_pOldFont = m_pDC->SelectFont(m_pSettings->m_pTextFont.get());
        m_bFontSelected = true;
    }
    return result;
}

void CNcPrintPrinter::Output(INcPrintDC*) {
    if (m_nPageCount <= 0 || !m_pDC) return;
    if (m_pDC->StartDoc(m_title) <= 0) {
        m_nJobState = kFailed;
        return;
    }
    m_nJobState = kDocStarted;
    try {
        PrintPages();
    } catch (...) {
        // A failed page call or anything else while the job is open aborts it; no message.
        m_nJobState = kFailed;
        m_pDC->AbortDoc();
    }
}

void CNcPrintPrinter::PrintPages() {
    INcPrintDC& dc = *m_pDC;
    const int64_t pages = static_cast<int64_t>(GetPageStarts().size()) - 1;
    for (int64_t k = 0; k < pages; ++k) {
        if (IsPageEmpty(k)) continue;
        m_nPageCount = pages;
        m_nCurrentPage = k;
        if (m_nJobState == kDocStarted)
            m_nJobState = kPageOpen;
        else if (dc.EndPage() <= 0)
            throw CNcPrintError();
        if (dc.StartPage() <= 0) throw CNcPrintError();
        DrawPage(dc, k);
    }
    if (m_nJobState == kPageOpen && dc.EndPage() <= 0) {
        m_nJobState = kFailed;
        dc.AbortDoc();
        return;
    }
    dc.EndDoc();
    m_nJobState = kFinished;
}

// ---------------------------------------------------------------- preview

int CNcPrintPreview::PrepareDevice() {
    if (!m_pOwner || !m_pSettings) return 0;
    if (!m_pOwner->HasCurrentPrinter()) {
        NcPrinterInfo printer;
        if (!m_pOwner->GetDefaultPrinter(printer)) return 0;
        if (printer.deviceName == m_pSettings->m_printerName) {
            if (printer.hasOrientation) printer.orientation = m_pSettings->m_nOrientation;
            if (printer.hasPaperSize) printer.paperSize = m_pSettings->m_nPaperSize;
        }
        m_pOwner->SetCurrentPrinter(printer);
    }
    std::unique_ptr<INcPrintDC> dc = m_pOwner->CreateCurrentPrinterDC();
    if (!dc) return 0;
    return m_pSettings->Compute(*dc, *m_pOwner);
}

void CNcPrintPreview::Output(INcPrintDC* dc) {
    if (!dc || !m_pSettings || m_nPageCount <= 0 || IsPageEmpty(m_nCurrentPage)) return;
    const INcPrintFont* old = dc->SelectFont(m_pSettings->m_pTextFont.get());
    DrawPage(*dc, m_nCurrentPage);
    dc->SelectFont(old);
}

} // namespace QXNCPRINT
