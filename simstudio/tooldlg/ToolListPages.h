// The milling and turning pages of the tool-list setting dialog without their windows: which button
// creates what, the starting values of new attachments, what the product mode hides, and the
// library menu's commands.
#pragma once

#include "simstudio/tooldlg/ToolListOpen.h"

#include <cstdint>
#include <span>

enum class ToolPageButtonKind { kLabel, kMill, kTurn, kHolder, kAttachment, kLibrary, kLibraryMenu };

struct ToolPageButton {
    int id;
    ToolPageButtonKind kind;
    // The type code the button is given; labels: their string id.
    std::uint32_t code;
};

std::span<const ToolPageButton> MillPageButtons();
std::span<const ToolPageButton> TurnPageButtons();

// Whether the page shows control `id` in the product mode (Vorn hides the attachments).
bool MillPageShows(int id, std::uint32_t productMode);
bool TurnPageShows(int id, std::uint32_t productMode);

// The pack a new attachment of button `id` starts with: its kind in int slot 1, no library id.
void FillAttachmentPack(bool millPage, int id, tagGUIPackParams& pack);

// What pressing button `id` of a page opens for the list; false for an unknown button. A new
// attachment's request points at `pack`, which FillAttachmentPack has filled.
bool PageButtonRequest(bool millPage, int id, long list, void* parent, tagGUIPackParams& pack,
                       ToolDialogRequest& request);

// The library menu of the milling page: its commands and the library kind of the chosen one (0 for
// none); the attachment library is greyed in the Vorn mode.
inline constexpr int kLibraryMenuCommands[] = {33308, 33309, 33310};
int LibraryKindOfCommand(int command);
bool LibraryCommandEnabled(int command, std::uint32_t productMode);
