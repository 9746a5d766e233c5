/*
 * Turns modal words, offsets and length compensation commands into short panel texts, with the
 * spelling chosen by controller. The base class does the printing; the two derived classes change
 * the word's letter or suppress a text, then hand the rest to the base. Callers reach the active
 * object through StatusFormatter(), which InstallStatusFormatter replaces and
 * DestroyStatusFormatter drops. Some overrides return without touching the output, so the caller's
 * buffer has to hold a valid text beforehand.
 */
#include "nckernel/dialects/StatusFormatter.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

CStatus* g_formatter = nullptr;

// Offset values from a hostile table entry print as 0 rather than as a text the panel cannot hold.
double Shown(double value) {
    // At the limit of 1e15 the number takes 16 digits, a point and 4 decimals; with a sign, the
    // slash and 16 characters of word text that is 39, which fits the 64 of a status text.
    return std::isfinite(value) && std::fabs(value) <= 1e15 ? value : 0.0;
}

void WordInt(wchar_t* out, wchar_t letter, long value) {
    std::swprintf(out, kStatusFormatLength, L"%lc%ld", static_cast<wint_t>(letter), value);
}

void Clear(wchar_t* out) {
    if (out != nullptr) out[0] = 0;
}

void ReplaceLeading(wchar_t* wordText, wchar_t from, wchar_t to) {
    if (wordText != nullptr && wordText[0] == from) wordText[0] = to;
}

} // namespace

void CStatus::FormatDiameterOffsetText(wchar_t* out, wchar_t* wordText, double value) {
    std::swprintf(out, kStatusFormatLength, L"%.16ls/%.4f", wordText != nullptr ? wordText : L"", Shown(value));
}

void CStatus::FormatLengthOffsetText(wchar_t* out, wchar_t* wordText, double value) {
    CStatus::FormatDiameterOffsetText(out, wordText, value);
}

void CStatus::FormatModalWord(wchar_t* out, wchar_t letter, long value, int) {
    WordInt(out, letter, value);
}

void CStatus::FormatLengthOffsetWord(wchar_t* out, wchar_t letter, long number, int) {
    WordInt(out, letter, number);
}

void CStatus::FormatDiameterOffsetWord(wchar_t* out, wchar_t letter, long number, int) {
    WordInt(out, letter, number);
}

void CStatus::FormatLengthCompWord(wchar_t* out, wchar_t letter, double value, int decimals) {
    // A count of decimals outside 0 to 8 falls back to 4.
    if (decimals < 0 || decimals > 8) decimals = 4;
    wchar_t text[kStatusFormatLength];
    std::swprintf(text, kStatusFormatLength, L"%lc%.*f", static_cast<wint_t>(letter), decimals,
                  std::isfinite(value) && std::fabs(value) < 1e9 ? value : 0.0);
    // "G43.1", not "G43.1000".
    std::wstring t(text);
    // Zeros are stripped only behind a decimal point: 43.4 goes from "G43.4000" to "G43.4" and 49
    // from "G49.0000" to "G49", while 50 printed with no decimals keeps its zero.
    if (t.find(L'.') != std::wstring::npos) {
        while (!t.empty() && t.back() == L'0')
            t.pop_back();
        if (!t.empty() && t.back() == L'.') t.pop_back();
    }
    std::swprintf(out, kStatusFormatLength, L"%ls", t.c_str());
}

// A Siemens control selects the length with the D word: H5 shows as D5 with its value, H0 (no
// length) as D0 alone.
void CSiemensStatus::FormatLengthOffsetText(wchar_t* out, wchar_t* wordText, double value) {
    // This changes the caller's own buffer, and must come before the comparison below, which looks
    // for the D spelling.
    ReplaceLeading(wordText, L'H', L'D');
    for (int i = 0; i < 3; ++i)
        out[i] = 0;
    if (wordText != nullptr && std::wcscmp(wordText, L"D0") == 0) {
        std::swprintf(out, kStatusFormatLength, L"D0");
        return;
    }
    CStatus::FormatLengthOffsetText(out, wordText, value);
}

// There is no G49 on a Siemens control: its status keeps what it showed.
void CSiemensStatus::FormatModalWord(wchar_t* out, wchar_t letter, long value, int digits) {
    if (value == 49) return;
    CStatus::FormatModalWord(out, letter, value, digits);
}

void CSiemensStatus::FormatLengthCompWord(wchar_t* out, wchar_t, double, int) {
    Clear(out);
}

void CHidenhainStatus::FormatDiameterOffsetText(wchar_t* out, wchar_t* wordText, double value) {
    ReplaceLeading(wordText, L'D', L'R');
    CStatus::FormatDiameterOffsetText(out, wordText, value);
}

void CHidenhainStatus::FormatLengthOffsetText(wchar_t* out, wchar_t* wordText, double value) {
    ReplaceLeading(wordText, L'H', L'L');
    CStatus::FormatLengthOffsetText(out, wordText, value);
}

// Straight moves are L, arcs C; the other G words have no text of their own.
void CHidenhainStatus::FormatModalWord(wchar_t* out, wchar_t letter, long value, int digits) {
    // G0 gives "L0" and G2 gives "C2". For other G values, and for letters other than G and M, the
    // output keeps its previous text.
    if (letter == L'G') {
        if (value == 0 || value == 1)
            CStatus::FormatModalWord(out, L'L', value, 0);
        else if (value == 2 || value == 3)
            CStatus::FormatModalWord(out, L'C', value, 0);
        return;
    }
    if (letter == L'M') CStatus::FormatModalWord(out, L'M', value, digits);
}

void CHidenhainStatus::FormatLengthCompWord(wchar_t* out, wchar_t, double, int) {
    Clear(out);
}

CStatus* CreateStatusFormatter(int controllerId) {
    if (controllerId == kControllerIdHeidenhain) return new CHidenhainStatus;
    if (controllerId == kControllerIdSiemens) return new CSiemensStatus;
    return new CStatus;
}

void InstallStatusFormatter(int controllerId) {
    // Deletes the old formatter, so a reference taken earlier from StatusFormatter() must not be
    // used after this call.
    DestroyStatusFormatter();
    g_formatter = CreateStatusFormatter(controllerId);
}

void DestroyStatusFormatter() {
    delete g_formatter;
    g_formatter = nullptr;
}

CStatus& StatusFormatter() {
    static CStatus fallback;
    return g_formatter != nullptr ? *g_formatter : fallback;
}
