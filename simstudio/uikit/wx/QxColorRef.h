// Colours as the program's stored settings and cell records keep them: 0x00BBGGRR, with -1
// (0xFFFFFFFF) for "no colour". Include only from files built with the toolkit.
#pragma once

#include <wx/colour.h>

#include <cstdint>

inline constexpr std::uint32_t kQxNoColor = 0xFFFFFFFFu;

inline wxColour FromColorRef(std::uint32_t c) {
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
}

inline std::uint32_t ToColorRef(const wxColour& c) {
    return static_cast<std::uint32_t>(c.Red()) | static_cast<std::uint32_t>(c.Green()) << 8 |
           static_cast<std::uint32_t>(c.Blue()) << 16;
}
