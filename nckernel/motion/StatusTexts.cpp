#include "nckernel/motion/StatusTexts.h"

#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/OriginSetting.h"
#include "nckernel/dialects/StatusFormatter.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>
#include <cwchar>

namespace {

MotionStatusTexts g_texts;
std::wstring g_pendingFeed;

} // namespace

MotionStatusTexts& GetMotionStatusTexts() {
    return g_texts;
}

void ClearMotionStatusTexts() {
    g_texts = MotionStatusTexts{};
    g_pendingFeed.clear();
}

std::wstring& PendingFeedText() {
    return g_pendingFeed;
}

void WriteModalStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def, long fallback,
                      int item) {
    ModalStatusText(group, def, fallback, text, kStatusTextLength);
    NoteStatusItemChanged(item);
}

void WriteWordStatus(wchar_t* text, wchar_t letter, long value) {
    std::swprintf(text, kStatusTextLength, L"%lc%ld", static_cast<wint_t>(letter), value);
}

void WriteRealStatus(wchar_t* text, wchar_t letter, double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e15) value = 0.0;
    std::swprintf(text, kStatusTextLength, L"%lc%.1f", static_cast<wint_t>(letter), value);
}

void WriteOffsetStatus(wchar_t* text, const wchar_t* wordText, double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e15) value = 0.0;
    std::swprintf(text, kStatusTextLength, L"%.16ls/%.4f", wordText, value);
}

namespace {

wchar_t LetterOf(const NcAddressGroup* group) {
    return group && group->letter ? group->letter : L'G';
}

} // namespace

void WriteFormattedModalStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def, long fallback,
                               int item) {
    const bool hasValue =
        def && def->value != kNcNotGiven && std::isfinite(def->value) && std::fabs(def->value) < 1e9;
    StatusFormatter().FormatModalWord(text, LetterOf(group), hasValue ? static_cast<long>(def->value) : fallback, 10);
    NoteStatusItemChanged(item);
}

void WriteLengthCompStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def, double fallback) {
    const double n = def != nullptr && def->value != kNcNotGiven ? def->value : fallback;
    StatusFormatter().FormatLengthCompWord(text, LetterOf(group), n, 4);
}

void WriteDiameterWordStatus(wchar_t* wordText, wchar_t* text, wchar_t letter, long number, double value) {
    CStatus& f = StatusFormatter();
    f.FormatDiameterOffsetWord(wordText, letter, number, 10);
    f.FormatDiameterOffsetText(text, wordText, value);
}

void WriteLengthWordStatus(wchar_t* wordText, wchar_t* text, wchar_t letter, long number, double value) {
    CStatus& f = StatusFormatter();
    f.FormatLengthOffsetWord(wordText, letter, number, 10);
    f.FormatLengthOffsetText(text, wordText, value);
}
