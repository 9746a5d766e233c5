/*
 * Opens the turning tool dialog in four ways: for a new tool, for a new tool filled from a library
 * entry, for a tool in the tool list, and for a library entry being edited. Each launcher fills a
 * tagGUIPackParams, makes the dialog through the installed factory, loads the pack under a mask
 * naming the groups that count, and returns the result of Run. Factory, message callback and
 * turning kernel sit in one shared record, so they have to be installed before a launcher runs;
 * without a factory a launcher returns 2.
 */
#include "simstudio/tooldlg/ToolTurnLaunch.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolTurnModel.h"

#include <array>
#include <utility>

namespace {

constexpr long kNotOpened = 2;
constexpr long kToolItem = 3, kToolLibrary = 1;
constexpr long kUserBite = 80011, kUserBiteDxf = 80111;
// 0x3805A names kind, colour, shape values, cutting conditions, edge shape, hand and edge values;
// the number bit is added only for a new library entry.
constexpr unsigned long kNewFlags = 0x3805A, kNumberFlag = 0x1;
constexpr unsigned long kLibraryUserFlags = 0x3805E, kEntryUserFlags = 0x38017;
// Both masks leave out 0x10 and 0x20000, since OpenTurningTool reads those two groups in calls of
// their own. The second adds 0x400 and 0x4000000, attachment and position.
constexpr unsigned long kOpenFlags = 0x800DE06F, kOpenFlagsAttstd = 0x840DE46F;
// The dialog's own state taken over from a library entry: kind, comment, colour, shape values,
// cutting conditions, edge-shape letter, hand, edge values; and the same with the number, without
// colour and cutting conditions, for a library entry being edited.
constexpr unsigned long kLibraryTakeFlags = 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x8000 | 0x10000 | 0x20000;
constexpr unsigned long kEntryTakeFlags = 0x1 | 0x2 | 0x4 | 0x10 | 0x8000 | 0x10000 | 0x20000;

struct TurnLaunch {
    ToolTurnCalls* kernel = nullptr;
    ToolTurnDialogFactory factory;
    std::function<void()> showMessages;
};

// The function-local static is built on first use, so installing works even during another file's
// static initialisation.
TurnLaunch& Installed() {
    static TurnLaunch launch;
    return launch;
}

// Testing the factory first matters: calling an empty std::function throws, while a null dialog
// lets the launcher return 2.
std::unique_ptr<ToolTurnDialog> MakeDialog(long channel, int newTool, void* parent, int library) {
    const TurnLaunch& launch = Installed();
    return launch.factory ? launch.factory(channel, newTool, parent, library) : nullptr;
}

using Points = std::array<double, kTurnOutlineDoubles>;

} // namespace

// Replaces both callbacks together; leaving out showMessages therefore clears one installed
// earlier.
void SetToolTurnLaunch(ToolTurnDialogFactory factory, std::function<void()> showMessages) {
    Installed().factory = std::move(factory);
    Installed().showMessages = std::move(showMessages);
}

// Only the pointer is kept, so the kernel object has to outlive its use by the launchers.
void SetToolTurnLaunchKernel(ToolTurnCalls* kernel) {
    Installed().kernel = kernel;
}

ToolTurnCalls* ToolTurnLaunchKernel() {
    return Installed().kernel;
}

long CToolCatalog::OpenNewTurningTool(long channel, long kind, void* parent, int library) const {
    ToolMillCalls* mill = ToolDialogLaunchKernel();
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = static_cast<std::int32_t>(kind);
    const BiteKindInfo* row = FindBiteKind(static_cast<std::uint32_t>(kind));
    // A kind without a table row gets -1 for edge shape and hand, and its values stay zero.
    PackIntSlot(*pack, 13) = row != nullptr ? static_cast<std::int32_t>(row->shapes[0]) : -1;
    PackIntSlot(*pack, 14) = row != nullptr ? row->hands[0] : -1;
    if (row != nullptr) {
        GetEdgeDefaults(row->shapes[0], kind, *pack);
        for (int k = 0; k < kBiteValueSlots; ++k) {
            double value = 0;
            // The kernel's default wins when the call returns 0; otherwise the kind table supplies
            // the value for that slot.
            pack->dValue[k] = m_kernel.guiGetToolDefaultParams(kind, row->slotParam[k], &value) == 0
                                  ? value
                                  : row->slotDefault[k];
        }
        PackIntSlot(*pack, 3) = static_cast<std::int32_t>(row->defaultColour);
    }
    PackIntSlot(*pack, 6) = kind == kUserBiteDxf ? 1 : 0;
    pack->bFlag[5] = 1;
    unsigned long flags = kNewFlags;
    if (library != 0) {
        // A new library entry needs a free number before the dialog opens. An id of -1, also used
        // here when no kernel is installed, ends the launch with the kernel's messages.
        const long id = mill != nullptr ? mill->guiGetToolLibListEmptyID(kToolLibrary) : -1;
        if (id == -1) {
            if (Installed().showMessages) Installed().showMessages();
            return kNotOpened;
        }
        PackIntSlot(*pack, 1) = static_cast<std::int32_t>(id);
        flags |= kNumberFlag;
    }
    auto dialog = MakeDialog(channel, 1, parent, library);
    if (!dialog) return kNotOpened;
    dialog->LoadFromPack(flags, *pack, nullptr);
    return dialog->Run();
}

long CToolCatalog::OpenTurningFromLibrary(long channel, long libraryNumber, void* parent, void* notify) const {
    ToolTurnCalls* kernel = Installed().kernel;
    if (kernel == nullptr) return kNotOpened;
    auto pack = std::make_unique<tagGUIPackParams>();
    Points points{};
    if (kernel->guiGetToolLibList(kToolLibrary, libraryNumber, pack.get(), points.data()) != 0) return kNotOpened;
    const long kind = PackIntSlot(*pack, 2);
    const BiteKindInfo* row = FindBiteKind(static_cast<std::uint32_t>(kind));
    // The colour is taken from the kind table because the mask used below includes the colour
    // group; an unknown kind gets colour 0.
    PackIntSlot(*pack, 3) = row != nullptr ? static_cast<std::int32_t>(row->defaultColour) : 0;
    pack->bFlag[5] = 1;
    auto dialog = MakeDialog(channel, 1, parent, 0);
    if (!dialog) return kNotOpened;
    dialog->SetNotifyWindow(notify);
    // Both masks have the value 0x3805E; the branches differ in that kind 80011 also passes its
    // outline points.
    if (kind == kUserBite)
        dialog->LoadFromPack(kLibraryUserFlags, *pack, points.data());
    else
        dialog->LoadFromPack(kLibraryTakeFlags, *pack, nullptr);
    return dialog->Run();
}

long CToolCatalog::OpenTurningTool(long channel, long number, void* parent, int newTool, void* notify,
                                   const wchar_t* name) const {
    ToolMillCalls* mill = ToolDialogLaunchKernel();
    ToolTurnCalls* kernel = Installed().kernel;
    // The tool has to be selected first: the guiGetCurToollistData calls below pass no tool
    // number.
    if (mill == nullptr || kernel == nullptr || mill->guiSetNextToolItem(channel, kToolItem, number, name) != 0)
        return kNotOpened;
    auto dialog = MakeDialog(channel, newTool, parent, 0);
    if (!dialog) return kNotOpened;
    dialog->SetNotifyWindow(notify);
    const unsigned long flags = kernel->CommandSwitches().attstd ? kOpenFlagsAttstd : kOpenFlags;
    auto pack = std::make_unique<tagGUIPackParams>();
    mill->guiGetCurToollistData(flags, pack.get());
    dialog->LoadFromPack(flags, *pack, nullptr);
    const long kind = PackIntSlot(*pack, 2);

    auto edges = std::make_unique<tagGUIPackParams>();
    // Slot 15 carries the edge shape into the query for the edge values, so the first read must be
    // done by now.
    PackIntSlot(*edges, 15) = PackIntSlot(*pack, 13);
    mill->guiGetCurToollistData(0x20000, edges.get());
    dialog->LoadFromPack(0x20000, *edges, nullptr);

    auto shape = std::make_unique<tagGUIPackParams>();
    // Slot 4 likewise tells the shape query which kind is meant. For 80011 the turning kernel is
    // asked, as its call also fills the outline.
    PackIntSlot(*shape, 4) = static_cast<std::int32_t>(kind);
    if (kind == kUserBite) {
        Points points{};
        kernel->guiGetCurToollistData(0x10, shape.get(), points.data());
        dialog->LoadFromPack(0x10, *shape, points.data());
    } else {
        mill->guiGetCurToollistData(0x10, shape.get());
        dialog->LoadFromPack(0x10, *shape, nullptr);
    }
    return dialog->Run();
}

long CToolCatalog::OpenTurningLibraryEntry(long libraryNumber, void* parent) const {
    ToolTurnCalls* kernel = Installed().kernel;
    if (kernel == nullptr) return kNotOpened;
    auto pack = std::make_unique<tagGUIPackParams>();
    // This first read, without a point array, serves to learn the kind. An 80011 entry is read
    // again below into an emptied pack, this time with its outline.
    if (kernel->guiGetToolLibList(kToolLibrary, libraryNumber, pack.get(), nullptr) != 0) return kNotOpened;
    auto dialog = MakeDialog(0, 1, parent, 1);
    if (!dialog) return kNotOpened;
    if (PackIntSlot(*pack, 2) == kUserBite) {
        Points points{};
        *pack = tagGUIPackParams{};
        kernel->guiGetToolLibList(kToolLibrary, libraryNumber, pack.get(), points.data());
        dialog->LoadFromPack(kEntryUserFlags, *pack, points.data());
    } else {
        dialog->LoadFromPack(kEntryTakeFlags, *pack, nullptr);
    }
    return dialog->Run();
}
