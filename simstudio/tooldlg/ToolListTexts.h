// Texts and small conversions shared by the tool-list pane and the tool-list setting dialog.
#pragma once

#include <cstdint>
#include <string>

struct tagGUIPackParams;

// The kinds of one tool-list entry: bits of a view item's flags and of the pane's tree-item data.
namespace tool_item {
inline constexpr std::uint32_t kMill = 0x01000000;
inline constexpr std::uint32_t kTurn = 0x02000000;
inline constexpr std::uint32_t kHolder = 0x04000000;
inline constexpr std::uint32_t kOffsetD = 0x08000000;
inline constexpr std::uint32_t kOffsetH = 0x10000000;
inline constexpr std::uint32_t kOffsetP = 0x20000000;
inline constexpr std::uint32_t kIndexAttachment = 0x40000000;
inline constexpr std::uint32_t kShapeAttachment = 0x80000000;
inline constexpr std::uint32_t kTools = 0x03000000;
inline constexpr std::uint32_t kOffsets = 0x38000000;
inline constexpr std::uint32_t kAttachments = 0xC0000000;
inline constexpr std::uint32_t kAllKinds = 0xFF000000;
inline constexpr std::uint32_t kShown = 0x00100000;
inline constexpr std::uint32_t kMarked = 0x00200000;
inline constexpr std::uint32_t kOwnFaceMillKind = 0x00010000;
} // namespace tool_item

inline constexpr int kToolListSlots = 12;
// The tool-picture grid: 124 rows (120 cut colours, holders, offset entries, list nodes,
// attachments) by 30 columns.
inline constexpr int kPictureRows = 124;
inline constexpr int kPictureColumns = 30;
inline constexpr int kHolderPictureRow = 120;
inline constexpr int kOffsetPictureRow = 121;
inline constexpr int kListPictureRow = 122;
inline constexpr int kAttachmentPictureRow = 123;
// Index of a grid cell, -1 when the grid has no such row or column.
int ToolPictureIndex(int row, int column);

// The program's text of string `id`.
std::wstring ToolText(std::uint32_t id);
// "TUD n" for list index i (n = i + 1).
std::wstring ToolListName(int list);
// A length with `decimals` decimals; a value at or below 0 that rounds to zero is shown as 0.
std::wstring ToolLengthText(double value, int decimals);
// The integer before the first space of an entry's text (0 when there is none).
long EntryNumberOfText(const std::wstring& text);
// A pack's text slot as a wide string.
std::wstring ToolPackText(const tagGUIPackParams& pack, int slot);
// The single-precision value whose bit pattern an int slot carries, widened.
double ToolSlotFloat(std::int32_t bits);
// printf-style formatting into a wide string.
std::wstring ToolFormat(const wchar_t* format, ...);
