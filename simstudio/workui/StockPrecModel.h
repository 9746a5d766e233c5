// The precision and buffer-size panel of the work page without its window: the buffer size must lie
// in the kernel's range; a value outside is refused with the range and replaced by the nearer limit.
#pragma once

#include <optional>
#include <string>

struct StockBufferRefusal {
    // The error box's text: the buffer label's string and the range.
    std::wstring message;
    // The text that replaces the refused value.
    std::wstring replacement;
};

// None when the text's value lies within [minimum, maximum].
std::optional<StockBufferRefusal> StockPrecCheckBuffer(const std::wstring& text, double minimum, double maximum);
