/*
 * Holds the button tables of the milling and turning pages and turns a pressed button into a
 * dialog request. A button id is looked up in its page's table, and the kind and code found there
 * decide the dialog, the type and, for attachments, a prefilled pack. The same tables, together
 * with a product mode bit, decide which buttons show. Ids are unique only within a page, so the
 * page must be passed along with the id.
 */
#include "simstudio/tooldlg/ToolListPages.h"

#include "nckernel/GuiPackParams.h"

#include <algorithm>
#include <cstring>

namespace {

// With this bit set, both pages drop their attachment buttons and the attachment library is
// disabled.
constexpr std::uint32_t kVorn = 0x20;
using K = ToolPageButtonKind;

// Each row is id, kind and code, and the kind decides how the code is read: a tool or holder kind
// for those dialogs, flags for an attachment.
constexpr ToolPageButton kMillButtons[] = {
    {1703, K::kLabel, 20117},     {1602, K::kLabel, 20118},     {2314, K::kLabel, 2314},
    {1706, K::kMill, 90001},      {1707, K::kMill, 90002},      {1708, K::kMill, 90003},
    {1709, K::kMill, 90004},      {1710, K::kMill, 90005},      {1711, K::kMill, 90013},
    {1712, K::kMill, 90014},      {1713, K::kMill, 90006},      {1714, K::kMill, 90007},
    {1715, K::kMill, 90008},      {1716, K::kMill, 90009},      {1717, K::kMill, 90010},
    {1718, K::kMill, 90012},      {2603, K::kMill, 90015},      {2616, K::kMill, 90016},
    {2745, K::kMill, 90017},      {1722, K::kHolder, 100001},   {1723, K::kHolder, 100002},
    {1724, K::kHolder, 100003},   {1725, K::kHolder, 100004},   {1726, K::kHolder, 100005},
    {2593, K::kHolder, 100006},   {2315, K::kAttachment, 1},    {2316, K::kAttachment, 2},
    {2317, K::kAttachment, 4},    {2318, K::kAttachment, 0x20000008},
    {2319, K::kAttachment, 0x20000010},                         {2404, K::kAttachment, 0x20000020},
    {2594, K::kLibraryMenu, 0},
};

// 2315 to 2317 also occur on the milling page with other codes: 2315 is 1 there and 0x10000001
// here.
constexpr ToolPageButton kTurnButtons[] = {
    {1704, K::kLabel, 20117},   {2314, K::kLabel, 2314},    {1727, K::kTurn, 80000},
    {1728, K::kTurn, 80001},    {1729, K::kTurn, 80002},    {1730, K::kTurn, 80003},
    {1731, K::kTurn, 80004},    {1732, K::kTurn, 80005},    {1733, K::kTurn, 80006},
    {1734, K::kTurn, 80007},    {1735, K::kTurn, 80008},    {1736, K::kTurn, 80009},
    {1737, K::kTurn, 80011},    {1738, K::kTurn, 80111},    {2315, K::kAttachment, 0x10000001},
    {2316, K::kAttachment, 0x10000002},                     {2317, K::kAttachment, 0x10000004},
    {2398, K::kLibrary, 0},     {2400, K::kLibrary, 0},
};

struct StartValues {
    bool millPage;
    int id;
    double values[8];
};
// Attachment buttons without a row, such as 2315 on the turning page or 2318 on the milling page,
// start with zeros.
constexpr StartValues kStartValues[] = {
    {true, 2315, {70, 0, 100, 50, 70, 80, 60, 0}},
    {true, 2316, {70, 70, 50, 45, 60, 0, 0, 0}},
    {true, 2317, {0, 0, 0, 0, 0, 1, 0, 0}},
    {false, 2316, {100, 80, 60, 0, 0, 0, 0, 0}},
    {false, 2317, {100, 150, 0, 0, 0, 0, 0, 0}},
};

const ToolPageButton* Find(std::span<const ToolPageButton> buttons, int id) {
    const auto it = std::find_if(buttons.begin(), buttons.end(), [id](const ToolPageButton& b) { return b.id == id; });
    return it == buttons.end() ? nullptr : &*it;
}

} // namespace

std::span<const ToolPageButton> MillPageButtons() {
    return kMillButtons;
}
std::span<const ToolPageButton> TurnPageButtons() {
    return kTurnButtons;
}

// 2314 is tested by id because its kind is kLabel, and the other labels must stay.
bool MillPageShows(int id, std::uint32_t productMode) {
    const ToolPageButton* b = Find(kMillButtons, id);
    if (b == nullptr) return false;
    if ((productMode & kVorn) == 0) return true;
    return b->kind != K::kAttachment && b->id != 2314;
}

// 2400 is tested by id because 2398 has the same kind and stays visible.
bool TurnPageShows(int id, std::uint32_t productMode) {
    const ToolPageButton* b = Find(kTurnButtons, id);
    if (b == nullptr) return false;
    if ((productMode & kVorn) == 0) return true;
    return b->kind != K::kAttachment && b->id != 2314 && b->id != 2400;
}

// Clears the pack first, then sets number -1 even for an unknown button. Milling button 2316 gets
// kind flags 2 and the doubles 70, 70, 50, 45, 60, 0, 0, 0.
void FillAttachmentPack(bool millPage, int id, tagGUIPackParams& pack) {
    std::memset(&pack, 0, sizeof pack);
    const ToolPageButton* b = Find(millPage ? std::span<const ToolPageButton>(kMillButtons)
                                            : std::span<const ToolPageButton>(kTurnButtons),
                                   id);
    PackIntSlot(pack, 0) = -1;
    if (b == nullptr || b->kind != K::kAttachment) return;
    PackIntSlot(pack, 1) = static_cast<std::int32_t>(b->code);
    for (const StartValues& s : kStartValues)
        if (s.millPage == millPage && s.id == id) std::copy(std::begin(s.values), std::end(s.values), pack.dValue);
}

// An unknown id returns false and leaves request untouched, while a label or the library menu
// returns false after request has been overwritten. For an attachment, request.pack points to the
// caller's pack, which must outlive the request; other kinds leave the pack as it was.
bool PageButtonRequest(bool millPage, int id, long list, void* parent, tagGUIPackParams& pack,
                       ToolDialogRequest& request) {
    const ToolPageButton* b = Find(millPage ? std::span<const ToolPageButton>(kMillButtons)
                                            : std::span<const ToolPageButton>(kTurnButtons),
                                   id);
    if (b == nullptr) return false;
    request = ToolDialogRequest{};
    request.list = list;
    request.mode = 1;
    request.parent = parent;
    request.notify = parent;
    request.create = true;
    request.type = static_cast<long>(b->code);
    switch (b->kind) {
    case K::kMill: request.kind = ToolDialogKind::kMill; return true;
    case K::kTurn: request.kind = ToolDialogKind::kTurn; return true;
    case K::kHolder: request.kind = ToolDialogKind::kHolder; return true;
    case K::kAttachment:
        request.kind = ToolDialogKind::kAttachment;
        FillAttachmentPack(millPage, id, pack);
        request.pack = &pack;
        return true;
    case K::kLibrary:
        // The turning page's two library buttons: the tool library and the attachment library.
        request.kind = ToolDialogKind::kLibrary;
        request.create = false;
        // Both buttons carry code 0, so the library kind comes from the id: 2400 gives 3 and 2398
        // gives 1.
        request.type = id == 2400 ? 3 : 1;
        request.pageFlag = millPage ? 1 : 0;
        return true;
    default: return false;
    }
}

// 0 means that the command is not a library command.
int LibraryKindOfCommand(int command) {
    switch (command) {
    case 33308: return 1;
    case 33309: return 2;
    case 33310: return 3;
    default: return 0;
    }
}

// Other commands are disabled in any mode. 33310 follows the same bit as button 2400, which opens
// the same library kind 3.
bool LibraryCommandEnabled(int command, std::uint32_t productMode) {
    if (LibraryKindOfCommand(command) == 0) return false;
    return command != 33310 || (productMode & kVorn) == 0;
}
