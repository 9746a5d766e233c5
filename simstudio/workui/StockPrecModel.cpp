/*
 * Checks a typed buffer size against a range that includes both limits. A refusal shows the limits
 * cut to whole numbers and offers the nearer one: with 16 to 512, a typed 600 is replaced by "512"
 * and 8 by "16".
 */
#include "simstudio/workui/StockPrecModel.h"

#include "simstudio/workui/SetWrkJigPage.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

std::optional<StockBufferRefusal> StockPrecCheckBuffer(const std::wstring& text, double minimum, double maximum) {
    const double v = WjTextToDouble(text);
    if (minimum <= v && v <= maximum) return std::nullopt;
    const long low = static_cast<long>(minimum);
    const long high = static_cast<long>(maximum);
    StockBufferRefusal refusal;
    refusal.message = platform::WideFromUtf8(std::string(simstudiores::LoadString(1440))) + L"\n" +
                      std::to_wstring(low) + L" - " + std::to_wstring(high);
    refusal.replacement = std::to_wstring(v < minimum ? low : high);
    return refusal;
}
