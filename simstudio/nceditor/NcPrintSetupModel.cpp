/*
 * Carries the print choices into the setup dialog and back, and helps edit the header and footer
 * texts there. CNcPrint::PrintSetup ties this together: it fills the values, runs the dialog,
 * applies the result, and stores it and divides the pages anew only if the device can be prepared.
 */
#include "simstudio/nceditor/NcPrintSetupModel.h"

#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/nceditor/NcPrintSettings.h"

#include <algorithm>
#include <cwchar>

namespace QXNCPRINT {

NcPrintSetupValues NcPrintSetupFill(const CNcPrintSettings& s) {
    NcPrintSetupValues v;
    v.faceName = s.m_faceName;
    for (int i = 0; i < CNcPrintSettings::kTextCount; ++i)
        v.texts[i] = s.m_texts[i];
    // A number outside the dialog's range is left at the default of NcPrintSetupValues, so a
    // stored size of 30 shows as 10. OK then writes the shown value back.
    if (s.m_nFontSize >= 6 && s.m_nFontSize <= 24) v.fontSize = s.m_nFontSize;
    if (s.m_nColumns >= 1 && s.m_nColumns <= 4) v.columns = s.m_nColumns;
    if (s.m_nColumnGap >= 0 && s.m_nColumnGap <= 50) v.columnGap = s.m_nColumnGap;
    if (s.m_nLineSpacing >= 0 && s.m_nLineSpacing <= 4) v.lineSpacing = s.m_nLineSpacing;
    return v;
}

void NcPrintSetupApply(const NcPrintSetupValues& v, CNcPrintSettings& s) {
    s.m_faceName = v.faceName.substr(0, CNcPrintSettings::kFaceChars);
    s.m_nFontSize = v.fontSize;
    s.m_nColumns = v.columns;
    s.m_nColumnGap = v.columnGap;
    s.m_nLineSpacing = v.lineSpacing;
    for (int i = 0; i < CNcPrintSettings::kTextCount; ++i)
        s.m_texts[i] = v.texts[i];
}

// "12mm" reads as 12, text without a number as 0, and 80 as 50. The stored text is treated
// differently: NcPrintSpaces::Parse replaces a gap above 50 with 8.
int NcPrintSetupReadGap(const std::wstring& text) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    long value = std::wcstol(start, &end, 10);
    if (end == start) value = 0;
    return static_cast<int>(std::clamp(value, 0L, 50L));
}

int NcPrintSetupMenuTarget(unsigned long controlId) {
    return controlId >= kNcPrintFirstTextBox && controlId <= kNcPrintLastTextBox ? static_cast<int>(controlId)
                                                                                 : 0;
}

// The names between the brackets must match kFields exactly, or parsing would keep them as plain
// text.
std::wstring NcPrintFieldText(int command) {
    switch (command) {
    case kNcPrintCmdFieldPage:
        return L"&[Page]";
    case kNcPrintCmdFieldPages:
        return L"&[Pages]";
    case kNcPrintCmdFieldDate:
        return L"&[Date]";
    case kNcPrintCmdFieldTime:
        return L"&[Time]";
    case kNcPrintCmdFieldPathFile:
        return L"&[Path]&[File]";
    case kNcPrintCmdFieldFile:
        return L"&[File]";
    default:
        return std::wstring();
    }
}

NcFieldInsertion NcInsertField(const std::wstring& text, long selectionStart, long selectionEnd,
                               const std::wstring& field) {
    const long length = static_cast<long>(text.size());
    // The selection may come reversed or reach outside the text, so it is ordered and clamped
    // before cutting. Putting "&[Page]" over the X of "No. X", selection 4 to 5, gives "No.
    // &[Page]" with the caret at 4 + 7 = 11.
    const long start = std::clamp(std::min(selectionStart, selectionEnd), 0L, length);
    const long end = std::clamp(std::max(selectionStart, selectionEnd), 0L, length);
    NcFieldInsertion result;
    result.text = text.substr(0, static_cast<size_t>(start)) + field + text.substr(static_cast<size_t>(end));
    result.caret = start + static_cast<long>(field.size());
    return result;
}

int CNcPrint::PrintSetup() {
    if (!m_pOwner || !m_pSettings) return kNcPrintIdCancel;
    NcPrintSetupValues values = NcPrintSetupFill(*m_pSettings);
    const int result = m_pOwner->RunPrintSetup(values);
    // Leaving here keeps the settings untouched, since the dialog worked on a copy.
    if (result != kNcPrintIdOk) return result;
    NcPrintSetupApply(values, *m_pSettings);
    // As for the page setup: a change whose layout fails is not stored.
    if (PrepareDevice()) {
        m_pSettings->Save(*m_pOwner);
        Paginate();
    }
    return result;
}

} // namespace QXNCPRINT
