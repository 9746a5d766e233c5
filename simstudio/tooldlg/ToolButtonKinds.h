// How the kind buttons of the tool dialogs dress themselves for a code: the bitmap strip, the image
// of the code in it and the button's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class ToolButtonClass { kMill, kBite, kHolder, kAttachment, kLibrary };

struct ToolButtonLook {
    std::uint32_t bitmap = 0;
    int images = 0; // images in the strip, all equally wide
    int image = 0;
    std::uint32_t textId = 0;
    const wchar_t* suffix = L""; // literal text after the string
};

// The look of `code` on a button of the class; none for a code outside the class's table. The
// library button ignores the code.
std::optional<ToolButtonLook> LookOfToolButton(ToolButtonClass kind, long code);
// The button's text: the string followed by the suffix.
std::wstring ToolButtonText(const ToolButtonLook& look);
