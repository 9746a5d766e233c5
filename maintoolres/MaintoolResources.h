// The resource library of maintool: its string table, dialog templates, icon and version block as
// data behind a few C entry points, so that the program can load the library by name at start and
// take every text and layout from it.
#pragma once

#include <cstdint>

extern "C" {

// A control of a dialog template. Positions and sizes are dialog units, as the layouts were drawn.
struct MaintoolResControl {
    std::int32_t id;  // -1 for a fixed label
    const char* kind; // "button", "defbutton", "checkbox", "label", "icon", "tabs"
    std::int16_t x, y, cx, cy;
    const char* text; // UTF-8; for "icon" the icon id in decimal
    std::uint32_t flags;
};

// Control flags.
enum : std::uint32_t {
    kMaintoolResTabStop = 0x1,
    kMaintoolResNoPrefix = 0x2, // '&' is shown, not taken as a mnemonic
    kMaintoolResCentreVertical = 0x4,
};

// Dialog flags.
enum : std::uint32_t {
    kMaintoolResChild = 0x1, // a child window without caption (a tab's page)
    kMaintoolResCaption = 0x2,
    kMaintoolResSystemMenu = 0x4,
    kMaintoolResModalFrame = 0x8,
    kMaintoolResTaskBar = 0x10,
    kMaintoolResVisible = 0x20,
};

struct MaintoolResDialog {
    std::int32_t id;
    std::int16_t cx, cy;
    const char* caption; // UTF-8
    const char* font;
    std::int32_t fontPoints;
    std::uint32_t flags;
    const MaintoolResControl* controls;
    std::int32_t controlCount;
};

// An icon as XPM rows: the header row, the colour rows, then one row per pixel line.
struct MaintoolResIcon {
    std::int32_t id;
    const char* const* xpm;
    std::int32_t rowCount;
};

// The library's language: 1041 (Japanese).
std::int32_t maintoolres_Language();
// The text of string `id` (UTF-8), or null when the table has none.
const char* maintoolres_String(std::int32_t id);
// The template of dialog `id`, or null.
const MaintoolResDialog* maintoolres_Dialog(std::int32_t id);
// Icon `id`, or null.
const MaintoolResIcon* maintoolres_Icon(std::int32_t id);
// A value of the version block ("FileVersion", "ProductVersion", "FileDescription", "InternalName",
// "OriginalFilename", "CompanyName", "LegalCopyright", "ProductName"), or null.
const char* maintoolres_Version(const char* name);
}

// The names under which the program binds the entry points.
namespace maintoolres {
inline constexpr const char* kLanguageSymbol = "maintoolres_Language";
inline constexpr const char* kStringSymbol = "maintoolres_String";
inline constexpr const char* kDialogSymbol = "maintoolres_Dialog";
inline constexpr const char* kIconSymbol = "maintoolres_Icon";
inline constexpr const char* kVersionSymbol = "maintoolres_Version";
} // namespace maintoolres
