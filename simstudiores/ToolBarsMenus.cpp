#include "simstudiores/ToolBarsMenus.h"

#include "simstudiores/StringTable.h"

#include <string_view>

namespace simstudiores {
namespace {

// The main frame's thirteen tool bars, each by its resource id.
const std::uint16_t kBarStandard[] = {32804, 32806, 0, 32807, 33121, 32810, 0, 32805, 32813, 32814};
const std::uint16_t kBarSimulation[] = {32831, 32832, 32833, 32856, 0, 32845, 32846, 32920, 0, 32996, 0, 32926, 32927, 32928};
const std::uint16_t kBarView[] = {57600, 57652, 33107, 0, 32885, 32882, 32883};
const std::uint16_t kBarDisplay[] = {32921, 32922, 33219, 0, 32966, 32970, 32924, 0, 33082, 33259};
const std::uint16_t kBarWorkView[] = {33212, 0, 33213, 33214, 33215, 33216, 33217, 0, 32860, 0, 33209, 33211, 33221};
const std::uint16_t kBarPick[] = {32857, 32858, 33067, 32964, 0, 33005, 33003, 33004};
const std::uint16_t kBarBatch[] = {32832, 32833, 32856};
const std::uint16_t kBarAnalysis[] = {32871, 32829, 33296, 32870, 32859, 32839, 33017, 33000, 33001, 33002, 32868, 32869};
const std::uint16_t kBarSettings[] = {32825, 32826, 32827, 33210};
const std::uint16_t kBarMachineModel[] = {32906, 32907, 0, 33298};
const std::uint16_t kBarMacroDebug[] = {33086, 33087, 0, 33089, 33090, 33091, 33092};
const std::uint16_t kBarSafeMonitor[] = {33130, 32874, 32873};
const std::uint16_t kBarWorkRecorder[] = {33301, 33300, 0, 33302, 33303};
// The batch pane's bar: its first two entries, the batch-file command and a separator, are the
// ones the pane drops.
const std::uint16_t kBarBatchPane[] = {33225, 0, 32832, 32833, 32856};
// The machine-model pane's bar; 33203 is the axis combo box.
const std::uint16_t kBarMachineModelPane[] = {32912, 32913, 33237, 0, 33203, 32916, 32914, 32915, 0,
                                              32910, 32909, 32902, 33206, 0, 33174};
// The work-recorder pane's own bar.
const std::uint16_t kBarRecorderPane[] = {33301, 0, 33307, 33302, 33303, 0, 33300};
// The tool-list pane's bar.
const std::uint16_t kBarToolListPane[] = {33131, 33222, 0, 32827};

struct BarResource {
    std::uint32_t id;
    std::span<const std::uint16_t> buttons;
};
const BarResource kBars[] = {
    {129, kBarStandard},   {477, kBarSimulation},    {602, kBarView},          {543, kBarDisplay},
    {550, kBarWorkView},   {555, kBarPick},          {654, kBarBatch},         {635, kBarAnalysis},
    {178, kBarSettings},   {740, kBarMachineModel},  {2262, kBarMacroDebug},   {2264, kBarSafeMonitor},
    {2268, kBarWorkRecorder}, {788, kBarRecorderPane}, {202, kBarBatchPane},
    {676, kBarToolListPane},
    {713, kBarMachineModelPane},
};

constexpr MenuEntry Popup(std::uint8_t depth, const char* text) {
    return {depth, 0, text};
}
constexpr MenuEntry Item(std::uint8_t depth, std::uint16_t command) {
    return {depth, command, nullptr};
}
constexpr MenuEntry Check(std::uint8_t depth, std::uint16_t command) {
    return {depth, command, nullptr, true};
}
constexpr MenuEntry Separator(std::uint8_t depth) {
    return {depth, 0, nullptr};
}

// Menu 130: the main window's menu while views are open.
const MenuEntry kMainMenu[] = {
    Popup(0, "&File"),
    Item(1, 32804), Item(1, 32806), Separator(1), Item(1, 32807), Item(1, 33121), Item(1, 33122),
    Item(1, 33123), Item(1, 33124), Separator(1),
    Item(1, 32810), Item(1, 32811), Item(1, 32812), Item(1, 32809), Item(1, 33318), Separator(1),
    Item(1, 32805), Item(1, 32813), Item(1, 32814), Item(1, 32820), Item(1, 32823),
    Popup(1, "Stock from a &shape file"),
    Item(2, 32815), Item(2, 32816), Item(2, 32817), Item(2, 32818), Item(2, 32819),
    Separator(1), Item(1, 33225), Separator(1), Item(1, 32987), Item(1, 33027), Separator(1),
    Item(1, 57665),
    Popup(0, "&Simulation"),
    Item(1, 32831), Item(1, 32832), Item(1, 32833), Item(1, 32856), Separator(1), Item(1, 32845),
    Item(1, 32846),
    Popup(1, "Optional s&kips"),
    Check(2, 32847), Check(2, 32848), Check(2, 32849), Check(2, 32850), Check(2, 32851), Check(2, 32852),
    Check(2, 32853), Check(2, 32854),
    Check(1, 32996),
    Popup(0, "&View"),
    Item(1, 57600), Item(1, 32885), Item(1, 32882), Item(1, 32883), Item(1, 33083), Separator(1),
    Popup(1, "&Layout"),
    Item(2, 33098), Item(2, 33099), Item(2, 33100), Item(2, 33101), Item(2, 33102), Item(2, 33103),
    Item(2, 33104), Item(2, 33105), Item(2, 33106),
    Popup(1, "&Display"),
    Check(2, 32921), Check(2, 32922), Check(2, 33219), Separator(2), Check(2, 33220), Check(2, 32923),
    Check(2, 33221), Separator(2), Check(2, 32966), Check(2, 33211), Check(2, 32970), Check(2, 32971),
    Check(2, 32973), Check(2, 32972), Check(2, 33209),
    Popup(1, "&Tool path"),
    Item(2, 33231), Item(2, 33234), Separator(2), Item(2, 33232), Item(2, 33233), Separator(2), Item(2, 32924),
    Popup(1, "&Machine model rendering"),
    Check(2, 33226), Check(2, 33227), Check(2, 33228), Check(2, 33229),
    Separator(1), Item(1, 133), Item(1, 149), Item(1, 193), Item(1, 32824), Item(1, 209),
    Item(1, 32974), Item(1, 33014),
    Popup(1, "&NC panes"),
    Item(2, 32773), Item(2, 32774), Item(2, 32775), Item(2, 32776), Item(2, 32777),
    Popup(1, "&Macro debugger panes"),
    Item(2, 32855), Item(2, 32979), Item(2, 33158), Item(2, 33159), Item(2, 32980), Item(2, 32981),
    Separator(1), Item(1, 33137), Separator(1), Item(1, 33297), Item(1, 32984),
    Popup(0, "S&ettings"),
    Item(1, 32825), Item(1, 33006), Item(1, 33306), Separator(1), Item(1, 32826), Item(1, 32827),
    Item(1, 33210),
    Popup(0, "&Analysis"),
    Item(1, 33153), Item(1, 33007), Item(1, 32997), Separator(1), Check(1, 32861), Check(1, 32862),
    Check(1, 32863), Check(1, 32864),
    Separator(1), Item(1, 32871), Item(1, 32872), Item(1, 32985), Separator(1), Check(1, 32875),
    Separator(1), Item(1, 32999), Item(1, 32867), Item(1, 32866),
    Separator(1), Item(1, 32988), Item(1, 32837), Item(1, 32838), Separator(1),
    Popup(1, "Screens&hot"),
    Item(2, 33257), Item(2, 33248), Item(2, 33249), Item(2, 33250), Item(2, 33251), Item(2, 33252),
    Item(2, 33253), Item(2, 33254), Item(2, 33255), Item(2, 33256), Item(2, 33258),
    Popup(0, "&Window"),
    Item(1, 57652), Item(1, 131),
    Popup(0, "&Help"),
    Item(1, 57664),
};

// Menu 630: the macro debugger's menus; the first holds the trace levels.
const MenuEntry kMacroDebugMenu[] = {
    Popup(0, "Trace level"), Item(1, 33154), Item(1, 33155), Item(1, 33156), Item(1, 33157),
};

// Menu 606: the coordinate-watch pane's context menu.
const MenuEntry kCoordWatchMenu[] = {
    Popup(0, "Points"),
    Item(1, 33327), Item(1, 33328), Separator(1), Item(1, 33020), Item(1, 33245), Item(1, 33021),
    Separator(1), Item(1, 33329),
};

// Menu 758: the DXF layer list's context menu.
const MenuEntry kDxfLayerMenu[] = {
    Popup(0, "Layers"),
    Item(1, 33020), Item(1, 33021), Separator(1), Item(1, 33201), Item(1, 33202), Separator(1),
    Item(1, 32886), Item(1, 32887), Item(1, 33290), Separator(1), Item(1, 33289),
};

// Menu 600: the assembly dialog's list; the program-number pane's programs.
const MenuEntry kAssemblyMenu[] = {
    Popup(0, "Shapes"),
    Item(1, 33008), Item(1, 33009), Separator(1), Item(1, 33010), Item(1, 33011),
    Popup(0, "Program"),
    Item(1, 33114), Item(1, 33115),
};

// Menu 753: the fields of the NC print setup's header and footer texts.
const MenuEntry kNcPrintFieldMenu[] = {
    Popup(0, "Fields"),
    Item(1, 33238), Item(1, 33239), Separator(1), Item(1, 33240), Item(1, 33241), Separator(1),
    Item(1, 33242), Item(1, 33243),
};

// Menu 581: the NC editor's context menus: the text of an NC view, the rows of an NC pane's statistics.
const MenuEntry kNcViewMenu[] = {
    Popup(0, "Edit"),       Item(1, 57643), Item(1, 57644), Separator(1), Item(1, 57635), Item(1, 57634),
    Item(1, 57637),         Separator(1),   Item(1, 57642), Item(1, 57636), Separator(1), Item(1, 32834),
    Item(1, 33116),         Item(1, 33118),
    Popup(0, "Statistics"), Item(1, 33172), Item(1, 33019), Item(1, 33135),
};

// Menu 702: the tool lists' menus: the rows of an outline grid, an entry of the tool-list pane, the
// libraries.
const MenuEntry kToolListMenu[] = {
    Popup(0, "Outline"),   Item(1, 33191), Item(1, 33192), Item(1, 33193), Separator(1), Item(1, 33190),
    Item(1, 33189),        Item(1, 33194), Separator(1), Item(1, 33316), Item(1, 33317),
    Popup(0, "Entry"),     Item(1, 33222), Item(1, 33131), Separator(1), Item(1, 32827),
    Popup(0, "Library"),   Item(1, 33308), Item(1, 33309), Item(1, 33310),
};

// Menu 770: the own entries of the import format editor's column menu.
const MenuEntry kImportColumnMenu[] = {
    Popup(0, "Column"), Item(1, 33269),
};

// Menu 777: the tool-list dialog's offsets from tools.
const MenuEntry kOffsetsFromToolsMenu[] = {
    Popup(0, "Offsets"), Item(1, 33285), Item(1, 33286), Item(1, 33287), Item(1, 33288),
};

// Menu 709: the add-ins pane's menu, one item per add-in file type, then the add-in settings.
const MenuEntry kAddInsMenu[] = {
    Popup(0, "Add-ins"),
    Item(1, 33197), Item(1, 33198), Item(1, 33199), Item(1, 33200), Item(1, 33204), Item(1, 33205),
    Item(1, 33235), Item(1, 33236), Item(1, 33246), Item(1, 33247), Item(1, 33283), Item(1, 33284),
    Separator(1), Item(1, 33196),
};

// Menu 682: the load-options pane's menu: the optimisation switches, then the optimisation settings.
const MenuEntry kLoadOptionsMenu[] = {
    Popup(0, "Load options"),
    Item(1, 33138), Item(1, 33139), Item(1, 33140), Item(1, 33141), Item(1, 33142), Separator(1), Item(1, 33007),
};

// Menu 747: the work selector's entries: all works, then works 1 to 8.
const MenuEntry kWorkSelectorMenu[] = {
    Popup(0, "Works"),
    Item(1, 33213), Item(1, 33214), Item(1, 33215), Item(1, 33216), Item(1, 33217), Item(1, 33218),
    Item(1, 33219), Item(1, 33220), Item(1, 33221),
};

// Menu 757: the rotation steps of the view keys.
const MenuEntry kRotationStepMenu[] = {
    Popup(0, "Rotation step"),
    Item(1, 33260), Item(1, 33261), Item(1, 33262), Item(1, 33263), Item(1, 33264), Item(1, 33265),
    Item(1, 33266), Item(1, 33267),
};

// Menu 683: the stored views, renamed after the stored-views combo box's entries.
const MenuEntry kStoredViewsMenu[] = {
    Popup(0, "Views"),
    Item(1, 33143), Item(1, 33144), Item(1, 33145), Item(1, 33146), Item(1, 33147), Item(1, 33148),
    Item(1, 33149), Item(1, 33150), Item(1, 33151), Item(1, 33152),
};

std::string_view Line(std::string_view text, int index) {
    for (int i = 0; i < index; ++i) {
        const std::size_t at = text.find('\n');
        if (at == std::string_view::npos) return {};
        text.remove_prefix(at + 1);
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

std::span<const std::uint16_t> LoadToolBar(std::uint32_t id) {
    for (const BarResource& bar : kBars)
        if (bar.id == id) return bar.buttons;
    return {};
}

std::span<const MenuEntry> LoadMenu(std::uint32_t id) {
    switch (id) {
    case 130: return kMainMenu;
    case 606: return kCoordWatchMenu;
    case 630: return kMacroDebugMenu;
    case 600: return kAssemblyMenu;
    case 753: return kNcPrintFieldMenu;
    case 702: return kToolListMenu;
    case 581: return kNcViewMenu;
    case 758: return kDxfLayerMenu;
    case 770: return kImportColumnMenu;
    case 777: return kOffsetsFromToolsMenu;
    case 709: return kAddInsMenu;
    case 682: return kLoadOptionsMenu;
    case 683: return kStoredViewsMenu;
    case 747: return kWorkSelectorMenu;
    case 757: return kRotationStepMenu;
    default: return {};
    }
}

std::vector<MenuEntry> SubMenuEntries(std::uint32_t id, int index) {
    std::vector<MenuEntry> out;
    int popup = -1;
    for (const MenuEntry& entry : LoadMenu(id)) {
        if (entry.depth == 0) {
            if (++popup > index) break;
            continue;
        }
        if (popup == index && entry.depth == 1 && !entry.IsPopup()) out.push_back(entry);
    }
    return out;
}

std::string CommandTip(std::uint32_t command) {
    return std::string(Line(LoadString(command), 1));
}

std::string CommandStatusText(std::uint32_t command) {
    return std::string(Line(LoadString(command), 0));
}

} // namespace simstudiores
