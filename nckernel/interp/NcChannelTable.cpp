#include "nckernel/interp/NcChannelTable.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KernelServices.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

NcChannelTable g_channels;

} // namespace

NcChannelTable& GetNcChannelTable() {
    return g_channels;
}

void ResetChannelRecords() {
    for (NcChannelRecord& r : g_channels.records) {
        r.state = 0;
        r.turretIndex = 0;
        r.pathListIndex = 0;
        std::fill(std::begin(r.firstAxes), std::end(r.firstAxes), -1);
        std::fill(std::begin(r.secondAxes), std::end(r.secondAxes), -1);
    }
    g_channels.sectionCounter = 0;
    DestroyToolMagazines(1);
    for (int list = 1; list <= 3; ++list) {
        UnloadWorkJigItems(list);
        FreeWorkJigList(list);
    }
    if (g_channels.count >= 0) g_channels.current = 0;
    g_channels.count = 0;
}

long InitChannelRecord(const int32_t firstAxes[kNcChannelAxes], const int32_t secondAxes[kNcChannelAxes]) {
    const int ch = g_channels.reading;
    NcChannelRecord& r = g_channels.records[ch];
    r.state = 0;
    r.turretIndex = 0;
    if (!HasToolMagazine(0)) CreateToolMagazine(0);
    CreateWorkJigList(0);
    r.pathListIndex = ch;
    r.originIndex = ch;
    r.cutHookIndex = ch;
    std::copy_n(firstAxes, kNcChannelAxes, r.firstAxes);
    std::copy_n(secondAxes, kNcChannelAxes, r.secondAxes);
    g_channels.count = std::max(g_channels.count, ch);
    return 0;
}

long CheckChannelAxisConflict(int channel) {
    if (channel < 0 || channel >= kNcChannelCount) return -1;
    const NcMachineAxes& machine = GetNcMachineAxes();
    const NcChannelRecord& r = g_channels.records[channel];
    bool anyModelAxis = false;
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount) return -1;
        const int model = machine.axes[axis].machineModelAxis;
        if (model < 0) continue;
        anyModelAxis = true;
        bool listed = false;
        for (int k = 0; k < kNcAxisCount && !listed; ++k)
            listed = machine.modelAxisList[k] == model;
        if (!listed) return -1;
    }
    return anyModelAxis ? 0 : -1;
}

namespace {

bool InGroup(int32_t code, std::initializer_list<int32_t> group) {
    return std::find(group.begin(), group.end(), code) != group.end();
}

// Axis origins of the current channel: the last axis of each group along both lists, the first list's
// axis winning at one position.
void CurrentChannelOrigins(double origin[3]) {
    const NcMachineAxes& m = GetNcMachineAxes();
    const NcChannelRecord& r = g_channels.records[std::clamp(g_channels.current, 0, kNcChannelCount - 1)];
    const int32_t* groups[3] = {nullptr, nullptr, nullptr};
    static constexpr int32_t kX[] = {110, 122, 137, 138, 140};
    static constexpr int32_t kY[] = {111, 123, 141, 146, 147};
    static constexpr int32_t kZ[] = {112, 124, 142, 148, 149};
    groups[0] = kX;
    groups[1] = kY;
    groups[2] = kZ;
    int candidate[3] = {-1, -1, -1};
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] >= 0; ++i) {
        for (int entry : {r.secondAxes[i], r.firstAxes[i]}) {
            if (entry < 1 || entry > kNcAxisCount) continue;
            const int32_t code = m.axes[entry - 1].code;
            for (int g = 0; g < 3; ++g)
                if (std::find(groups[g], groups[g] + 5, code) != groups[g] + 5) candidate[g] = entry - 1;
        }
    }
    for (int g = 0; g < 3; ++g)
        origin[g] = candidate[g] >= 0 ? m.axes[candidate[g]].origin : 0.0;
}

} // namespace

int CurrentChannelAxisWithLetter(wchar_t letter) {
    const NcMachineAxes& axes = GetNcMachineAxes();
    if (g_channels.current < 0 || g_channels.current >= kNcChannelCount) return -1;
    const NcChannelRecord& r = g_channels.records[g_channels.current];
    const auto has = [&](int32_t number) {
        return number >= 1 && number <= kNcAxisCount && axes.axes[number - 1].letter == letter;
    };
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] >= 0; ++i) {
        if (has(r.secondAxes[i])) return r.secondAxes[i] - 1;
        if (has(r.firstAxes[i])) return r.firstAxes[i] - 1;
    }
    return -1;
}

double* GetChannelXyzFromAxes(double out[3], int channel, MachinePositionRecord& record, int selector) {
    double work[3] = {0.0, 0.0, 0.0};
    const NcMachineAxes& m = GetNcMachineAxes();
    const int ch = std::clamp(channel, 0, kNcChannelCount - 1);
    const NcChannelRecord& r = g_channels.records[ch];
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount) break;
        const NcAxisRecord& a = m.axes[axis];
        const int32_t code = a.code;
        const int uvw = a.letter == L'U' ? 0 : a.letter == L'V' ? 1 : a.letter == L'W' ? 2 : -1;
        // Which coordinate the axis carries when written: 0 X, 1 Y, 2 Z, -1 none.
        int xyz = -1;
        if (InGroup(code, {110, 137}) && a.letter != L'U')
            xyz = 0;
        else if (InGroup(code, {111, 146}) && a.letter != L'V')
            xyz = 1;
        else if (InGroup(code, {112, 148}) && a.letter != L'W')
            xyz = 2;
        if (selector >= 100 && selector <= 104) {
            const double v = record.axes[selector - 100][axis];
            if (code == 110 || code == 137)
                work[0] = v;
            else if (code == 111)
                work[1] = v;
            else if (code == 112)
                work[2] = v;
        } else if (selector == 200 || selector == 202) {
            if (xyz >= 0) {
                record.axes[0][axis] = record.channelXyz[ch][xyz];
                if (selector == 200)
                    for (int set = 1; set < 5; ++set)
                        record.axes[set][axis] = record.setXyz[set - 1][xyz];
            } else if (uvw >= 0) {
                record.axes[0][axis] = record.channelUvw[ch][uvw];
            }
        } else if (selector >= 203 && selector <= 206) {
            const int set = selector - 202; // arrays 2 to 5
            if (xyz >= 0) record.axes[set][axis] = record.setXyz[set - 1][xyz];
        } else if (selector == 201) {
            if (code == 5800) continue;
            for (MachineOffsetEntry& e : record.offsets) {
                for (int layer = 0; layer < 4; ++layer) {
                    double* slot = &e.axes[layer][axis];
                    if (InGroup(code, {110, 137}))
                        *slot = e.xyz[layer][0];
                    else if (InGroup(code, {111, 146}))
                        *slot = e.xyz[layer][1];
                    else if (InGroup(code, {112, 148}))
                        *slot = e.xyz[layer][2];
                    else if (code >= 116 && code <= 118)
                        *slot = e.rotary[layer][code - 116];
                    else if (uvw >= 0)
                        *slot = e.uvw[layer][uvw];
                }
            }
        }
    }
    double origin[3];
    CurrentChannelOrigins(origin);
    for (int i = 0; i < 3; ++i)
        out[i] = work[i] - origin[i];
    return out;
}

void GetChannelOffsets(double out[3]) {
    double origin[3];
    CurrentChannelOrigins(origin);
    const CoordinateState& s = GetCoordinateState();
    for (int i = 0; i < 3; ++i)
        out[i] = s.WorkOffset[i] - origin[i];
}
