// What the stock editing and stock erase dialogs need of their windows and of the program, so that
// their logic runs without the toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class WorkEditAnswer { kYes, kNo, kCancel };

// Product mode bits.
namespace work_mode {
inline constexpr std::uint32_t kSolid = 0x1;
inline constexpr std::uint32_t kTirso = 0x2;
inline constexpr std::uint32_t kTool = 0x4;
inline constexpr std::uint32_t kTurn = 0x8;
inline constexpr std::uint32_t kKiv = 0x10;
inline constexpr std::uint32_t kVorn = 0x20;
} // namespace work_mode

class WorkEditHost {
public:
    virtual ~WorkEditHost() = default;
    // The kernel's message list.
    virtual void ShowMessageDialog() = 0;
    // A question with Yes, No and Cancel.
    virtual WorkEditAnswer Ask(std::uint32_t stringId) = 0;
    virtual void Warn(std::uint32_t /*stringId*/) {}
    // The save dialog for work files of the item; on OK the kernel's path store keeps the choice and
    // the first chosen path comes back. emptyName: the file name field starts empty.
    virtual std::optional<std::wstring> ChooseWorkFile(long item, bool emptyName) = 0;
    // The preview's kernel view, -1 while it has none.
    virtual int PreviewView() const = 0;
    virtual void FitPreview() = 0;
    virtual void InvalidatePreview() = 0;
    // The preview window stops redrawing (before its view is given back).
    virtual void StopPreviewRedraw() = 0;
    // Every view of the program is redrawn.
    virtual void RedrawViews() = 0;
};
