#pragma once

// Tool views: per tool channel one flat list of everything in the channel's tool table (tools,
// holders, attachments, D, H and P entries) in a fixed order, read by the caller through the
// returned records. The tool-library browse lists use the same records.

#include <cstdint>

#include "nckernel/nckernel_export.h"

// Item flag bits.
inline constexpr uint32_t kToolViewFaceMill = 0x10000;
inline constexpr uint32_t kToolViewShown = 0x100000;
inline constexpr uint32_t kToolViewMarked = 0x200000;
inline constexpr uint32_t kToolViewMill = 0x1000000;
inline constexpr uint32_t kToolViewTurning = 0x2000000;
inline constexpr uint32_t kToolViewHolder = 0x4000000;
inline constexpr uint32_t kToolViewD = 0x8000000;
inline constexpr uint32_t kToolViewH = 0x10000000;
inline constexpr uint32_t kToolViewP = 0x20000000;
inline constexpr uint32_t kToolViewIndexAttachment = 0x40000000;
inline constexpr uint32_t kToolViewStdAttachment = 0x80000000;

struct tagToolViewItem {
    int32_t number;      // tool or entry number (-2 named), holder or attachment ID
    int32_t icon;
    uint32_t flags;
    wchar_t comment[64];
    wchar_t name[128];   // named tools
    int32_t colour;      // stored colour value less 136
    int32_t holderId;    // mill tools whose holder exists
    int32_t orientation; // turning tools: 2 at 180, 3 at 90, 1 at 270 degrees, else 0
    double reach;        // mill tools whose holder exists: tool length plus holder length
    double size1;        // largest cutting diameter; holders their largest diameter
    double size2;        // length
    double edgeLength;
    int32_t tipType;     // face mills
    int32_t side;        // turning tools
    int32_t letter;      // turning tools: second-list letter S 0, T 1, Q 2, L 3, R 4, other 5
    double offset;       // D and H entries
    int32_t pdata[9];    // P entries: the integer, then the eight float bit patterns
    uint8_t faceMillDefect;
    uint8_t unusableInSetUp; // drawn grey in the tool list; no check of the kernel sets it
    tagToolViewItem* next;
};

struct tagToolView {
    int32_t total;
    int32_t shown;
    tagToolViewItem* first;
};

// Builds the channel's view anew and sorts it; null when the view record could not be allocated.
NCKERNEL_API tagToolView* guiTool_CreateView(long channel);
NCKERNEL_API tagToolView* guiTool_GetView(long channel);
NCKERNEL_API void guiTool_FreeView();
// Shows the items whose flags share a bit with the mask and hides the others.
NCKERNEL_API void guiTool_SetViewShowMode(long channel, uint32_t mask);
// Only the deletion mark takes effect; nothing is ever cleared.
NCKERNEL_API void guiTool_SetFlags(tagToolViewItem* item, uint32_t flags);
// Deletes the table entries of all marked items; the view stays as it is.
NCKERNEL_API void guiTool_Delete(long channel);
// Exchanges the numbers a and b of the channel's tool items and 'T' entries.
NCKERNEL_API void guiTool_Switch(long channel, long a, long b);
// Tools, holders, attachments, D, H, P; by number within each, named tools last.
NCKERNEL_API void guiSortViewItem(long channel);
