// Whether a mill tool is large enough for the dexel grid of the stocks it cuts: a tool narrower than
// a grid cell's diagonal (with a fifth to spare) can pass between the dexels.
#include "nckernel/workactions/JigInterference.h"

#include "cutsolid/slbass.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

double CuttingDiameter(const tagToolList& tool) {
    // A user profile cuts down to its narrowest diameter.
    if (tool.type == kToolUserDef) return tool.subvalue2;
    // A tapered tool entered with practically no diameter is measured at its shank; otherwise it
    // would count as too narrow on any dexel grid.
    if ((tool.type == kToolTapered || tool.type == kToolFlatTaper) && tool.diameter < 1e-10)
        return tool.shankdia;
    return tool.diameter;
}

void PostList(long code, long origin, int32_t toolNumber, const std::wstring& names) {
    const NcMessageArg number(static_cast<long>(toolNumber));
    const std::wstring text = FormatNcMessage(LoadResString(9039).c_str(), &number, 1) + L" / " + names;
    PostNcMessage(code, 0, origin, 0, text);
}

// The tools each tool channel mounted during the reset's scan, checked once the works are built.
struct UsedToolLists {
    std::vector<int32_t> tools[kToolChannelCount];
    bool checkPending = false;
};

UsedToolLists g_used;

} // namespace

// Opens a new scan: the lists are emptied and the check is armed, RecordUsedTool then fills them,
// and CheckUsedTools reads them once the works exist.
void FreeUsedToolLists() {
    for (auto& list : g_used.tools)
        list.clear();
    g_used.checkPending = true;
}

void RecordUsedTool(int channel, int32_t toolNumber) {
    if (channel < 0 || channel >= kToolChannelCount) return;
    std::vector<int32_t>& list = g_used.tools[channel];
    // Each number is kept once, in order of first use, so a tool mounted repeatedly is checked a
    // single time per channel.
    if (std::find(list.begin(), list.end(), toolNumber) == list.end()) list.push_back(toolNumber);
}

void CheckUsedTools() {
    if (!g_used.checkPending) return;
    for (int channel = 0; channel < kToolChannelCount; ++channel) {
        tagToolMagazine* magazine = ToolChannelMagazine(channel);
        if (magazine == nullptr) continue;
        // Numbers that the channel's magazine does not know are skipped.
        for (int32_t number : g_used.tools[channel])
            if (const tagToolList* tool = qxlGetToolAttr(magazine, number); tool != nullptr)
                CheckToolSizeAgainstStockGrid(tool, 1);
    }
    // Disarms the check but keeps the lists, so guiSetMinToolDia can arm it again and have the
    // same tools checked without a new scan.
    g_used.checkPending = false;
}

void guiSetMinToolDia() {
    g_used.checkPending = true;
}

// The return value is 0 in every case; the findings go out as messages, at most one for the
// diameter and one for the edge length, each naming all the works concerned. A nonzero summary, as
// CheckUsedTools passes, selects the other pair of codes.
long CheckToolSizeAgainstStockGrid(const tagToolList* tool, int16_t summary) {
    if (tool == nullptr || !qxlIsMillTool(tool)) return 0;
    const double diameter = CuttingDiameter(*tool);
    // An edge length of practically zero is left out of the comparison, as are taps, boring tools
    // and drills.
    const bool edgeMatters = tool->type != kToolTap && tool->type != kToolBore && tool->type != kToolDrill &&
                             tool->edgelength > 1e-10;
    std::wstring narrow, shortEdge;
    for (int list = 0; list < kWudCount; ++list) {
        const tagWUD* wud = GetWorkJigList(list);
        for (const tagWrkJigItem* w = wud != nullptr ? wud->works : nullptr; w != nullptr; w = w->next) {
            const QXLstock* stock = IsDexelEdition() && w->id >= 0 ? GetStockSlot(w->id) : nullptr;
            // Outside the dexel editions, or without a stock model, the pitch stays 0, so the
            // limit is 0 and the work is not listed.
            const double pitch = stock != nullptr && stock->bass != nullptr ? stock->bass->dTileSize : 0;
            // A tile size of 1 gives a limit of about 1.697: a diameter of 1.6 is reported, one of
            // 2 is not.
            const double g = pitch * 1.4142135623730951 * 1.2;
            if (g > diameter) narrow += (narrow.empty() ? L"" : L" , ") + std::wstring(w->name);
            if (edgeMatters && g > tool->edgelength)
                shortEdge += (shortEdge.empty() ? L"" : L" , ") + std::wstring(w->name);
        }
    }
    if (!narrow.empty())
        PostList(summary != 0 ? -3006 : -7015, summary != 0 ? 0x010001AB : 0x020001AB, tool->number, narrow);
    if (!shortEdge.empty())
        PostList(summary != 0 ? -3007 : -7020, summary != 0 ? 0x030001AB : 0x040001AB, tool->number,
                 shortEdge);
    return 0;
}
