// Colours the host reads: the tool-path line classes of the F and L distributions, and the
// cutting library's colour table.

#include "nckernel/guiapi/GuiLineColours.h"

#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/interp/InterpreterState.h"

#include "cutsolid/slcolor.h"

#include <algorithm>
#include <cmath>

namespace {

// Read the data value through FeedDistribution, which refreshes it; the bounds can be used
// directly.
ColourDistribution g_feed;
ColourDistribution g_second;

// Cut-colour entries of the classes, lowest first.
constexpr int kClassColours[5] = {8, 1, 3, 5, 4};

// Counts the bounds not above the value and takes that class. With bounds 0, 100, 200, 300, 400 a
// value of 250 reaches three of them, so i is 3 and the colour is kClassColours[2], which is 3. A
// negative value reaches none, and the max puts it in the lowest class instead of indexing at -1.
int ClassColour(const ColourDistribution& d, double value) {
    int i = 0;
    for (double bound : d.bounds)
        if (bound <= value) ++i;
    return kClassColours[std::max(i, 1) - 1];
}

// The host exchanges four bounds only; bounds[0] is skipped so that it stays 0.
void GetBounds(const ColourDistribution& d, tagGUIPackParams* pack) {
    std::copy_n(d.bounds + 1, 4, pack->dValue);
}

void SetBounds(ColourDistribution& d, const tagGUIPackParams* pack) {
    std::copy_n(pack->dValue, 4, d.bounds + 1);
}

// Writes six entries, so the host's array needs room for them: colour 0 for unclassed lines, then
// the five classes from lowest to highest.
void ClassColours(uint32_t* colours) {
    colours[0] = static_cast<uint32_t>(slGetColorRef(0));
    for (int i = 0; i < 5; ++i)
        colours[1 + i] = static_cast<uint32_t>(slGetColorRef(kClassColours[i]));
}

} // namespace

ColourDistribution& FeedDistribution() {
    // The interpreter keeps the feeds; a run that saw a feed leaves its largest one here.
    g_feed.dataValue = GetNcInterpreterState().maxFeed;
    return g_feed;
}

ColourDistribution& SecondValueDistribution() {
    return g_second;
}

// The order of the tests decides: under mode 2 a line of move kind 1 gets 6 even when it is
// flagged or its second value is negative.
int LineColourIndex(int mode, const ToolPathLine& line) {
    switch (mode) {
    case 1:
        return line.toolColour;
    case 2:
        if (line.moveKind == 1) return 6;
        if (line.secondValue < 0.0 || line.flagged5) return 0;
        // An exact zero has its own colour, the one guiGetDistributionColorL puts first.
        if (line.secondValue == 0.0) return 2;
        return ClassColour(g_second, line.secondValue);
    case 3:
        if (line.feed == 0.0 || line.flagged5) return 0;
        return ClassColour(g_feed, line.feed);
    default:
        if (line.rapid) return 3;
        if (line.moveKind == 1) return 6;
        return line.flagged5 ? 13 : 1;
    }
}

void guiGetDistributionF(tagGUIPackParams* pack) {
    if (!pack) return;
    GetBounds(FeedDistribution(), pack);
    const NcInterpreterState& s = GetNcInterpreterState();
    // The range the dialog shows: smallest first.
    pack->dValue[4] = s.minFeed;
    pack->dValue[5] = s.maxFeed;
}

void guiSetDistributionF(tagGUIPackParams* pack) {
    if (pack) SetBounds(g_feed, pack);
}

void guiGetDistributionColorF(uint32_t* colours) {
    if (colours) ClassColours(colours);
}

long guiCheckDistributionF() {
    return std::fabs(FeedDistribution().dataValue) > 1e-10 ? 1 : 0;
}

void guiGetDistributionL(tagGUIPackParams* pack) {
    if (!pack) return;
    GetBounds(g_second, pack);
    pack->dValue[4] = g_second.dataValue;
}

void guiSetDistributionL(tagGUIPackParams* pack) {
    if (pack) SetBounds(g_second, pack);
}

// Writes seven entries, one more than the F table, because zero has a colour of its own.
void guiGetDistributionColorL(uint32_t* colours) {
    if (!colours) return;
    colours[0] = static_cast<uint32_t>(slGetColorRef(2));
    ClassColours(colours + 1);
}

long guiCheckDistributionL() {
    return std::fabs(g_second.dataValue) > 1e-10 ? 1 : 0;
}

void guiGetColor(tagGUIPackParams* pack) {
    if (!pack) return;
    // At most 128 colours are written; a zero or negative count writes none.
    const int32_t count = std::min<int32_t>(pack->lValue[7], 128);
    for (int32_t i = 0; i < count; ++i)
        pack->crColor[i] = static_cast<uint32_t>(slGetColorRef(i));
}
