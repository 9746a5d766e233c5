#include "nckernel/motion/StatusTexts.h"

#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/OriginSetting.h"

#include <cmath>
#include <cwchar>

namespace {

MotionStatusTexts g_texts;

} // namespace

MotionStatusTexts& GetMotionStatusTexts() {
    return g_texts;
}

void ClearMotionStatusTexts() {
    g_texts = MotionStatusTexts{};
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
