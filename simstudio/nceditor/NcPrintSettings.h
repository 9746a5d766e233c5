// The print settings of one NC print object: the user's choices copied from the application's stored
// settings, the header and footer items parsed from their texts, and the layout computed for one
// printer in its device pixels.
#pragma once

#include "simstudio/nceditor/NcPrintDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EnvValues;

namespace QXNCPRINT {

class CNcPrint;

// One piece of a header or footer text.
class CPrintItem {
public:
    virtual ~CPrintItem() = default;
    virtual std::wstring GetText(const CNcPrint& print) const = 0;
};

class CPrintStringItem : public CPrintItem {
public:
    explicit CPrintStringItem(std::wstring text) : m_text(std::move(text)) {}
    std::wstring GetText(const CNcPrint&) const override { return m_text; }

private:
    std::wstring m_text;
};

class CPrintPageNumberItem : public CPrintItem {
public:
    std::wstring GetText(const CNcPrint& print) const override;
};

class CPrintPageTotalItem : public CPrintItem {
public:
    std::wstring GetText(const CNcPrint& print) const override;
};

// The items of one header or footer text; it owns them.
class CPrintItemList {
public:
    void Add(std::unique_ptr<CPrintItem> item) { m_items.push_back(std::move(item)); }
    void RemoveAll() { m_items.clear(); }
    size_t GetSize() const { return m_items.size(); }
    const CPrintItem& At(size_t i) const { return *m_items[i]; }
    // The items' texts joined without separators.
    std::wstring GetText(const CNcPrint& print) const;

private:
    std::vector<std::unique_ptr<CPrintItem>> m_items;
};

// The margins, column gap and line spacing of the "NcPrintSpaces" text, read field by field with
// its corrections.
struct NcPrintSpaces {
    int left = 20, top = 20, right = 20, bottom = 20, columnGap = 8, lineSpacing = 1;
    static NcPrintSpaces Parse(const std::wstring& text);
    std::wstring Format() const;
};

class CNcPrintSettings {
public:
    static constexpr int kTextCount = 6;
    static constexpr size_t kFaceChars = 31, kPrinterChars = 31, kTextChars = 255;

    // The user's choices.
    std::wstring m_faceName;
    int m_nFontSize = 10;
    int m_nColumns = 1;
    int m_nLeftMargin = 20, m_nTopMargin = 20, m_nRightMargin = 20, m_nBottomMargin = 20;
    int m_nColumnGap = 8;
    int m_nLineSpacing = 1;
    std::wstring m_printerName;
    int16_t m_nPaperSize = 9;
    int16_t m_nOrientation = 1;
    std::wstring m_texts[kTextCount];

    // The layout on the printer last computed.
    int m_bHasHeader = 0, m_bHasFooter = 0;
    int m_nPageWidth = 0, m_nPageHeight = 0;
    int m_nResolutionX = 0, m_nResolutionY = 0;
    int m_nHalfCharWidth = 0;
    int m_nLineHeight = 0;
    int64_t m_nCharsPerLine = 0;
    int m_nLinesPerColumn = 0;
    int m_nTextWidth = 0, m_nTextHeight = 0;
    int m_nTextLeft = 0, m_nTextTop = 0;
    int m_nColumnGapPixels = 0, m_nLineGap = 0;
    int m_nColumnWidth = 0;
    std::unique_ptr<INcPrintFont> m_pTextFont;
    std::wstring m_dateText, m_timeText;
    std::wstring m_folderText, m_fileText;
    CPrintItemList m_itemLists[kTextCount];

    // Copies the stored settings; margins, gap and spacing come from the spaces text.
    void CopyFrom(const EnvValues& stored);
    // Writes the choices into the stored settings (the caller writes the file).
    void CopyTo(EnvValues& stored) const;
    // Folder (with its separator) and file name of the program path.
    void SetProgramPath(const std::wstring& path);

    // Builds the items of one text; false when the text is empty.
    bool ParseItemList(const std::wstring& text, CPrintItemList& list) const;
    // 1 when the layout was computed on `dc`, 0 after a message through `host`.
    int Compute(INcPrintDC& dc, INcPrintHost& host);
    // The stored settings take these choices and the settings file is written.
    void Save(INcPrintHost& host) const;

private:
    int ComputeLayout(INcPrintHost& host);
};

} // namespace QXNCPRINT
