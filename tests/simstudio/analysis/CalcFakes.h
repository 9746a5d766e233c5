// A control-by-id view and answering kernels for the coordinate dialogs' models.
#pragma once

#include "simstudio/analysis/CalcWcoordModel.h"
#include "simstudio/analysis/RelCoordModel.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace calcfake {

// Holds the state of a dialog's controls by id. An id that was never touched reads as empty text,
// unchecked, enabled and writable, because the sets record just the controls that differ from
// that.
class CalcFakeControls : public CalcWcoordView {
public:
    std::wstring Text(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    void SetText(int id, const std::wstring& text) override { texts[id] = text; }
    bool Checked(int id) const override { return checked.count(id) != 0; }
    void SetChecked(int id, bool on) override {
        if (on)
            checked.insert(id);
        else
            checked.erase(id);
    }
    void Enable(int id, bool on) override {
        if (on)
            disabled.erase(id);
        else
            disabled.insert(id);
    }
    void SetReadOnly(int id, bool on) override {
        if (on)
            readOnly.insert(id);
        else
            readOnly.erase(id);
    }
    void AddTarget(const std::wstring& text, long index) override { targets.emplace_back(text, index); }
    void SelectTarget(int entry) override { selected = entry; }
    // SelectTarget takes a position in the list, while this gives back the coordinate index stored
    // with that entry, or -1 when the position lies outside the list.
    long SelectedTarget() const override {
        return selected >= 0 && selected < static_cast<int>(targets.size()) ? targets[selected].second : -1;
    }
    bool Enabled(int id) const { return disabled.count(id) == 0; }
    bool ReadOnly(int id) const { return readOnly.count(id) != 0; }

    std::map<int, std::wstring> texts;
    std::set<int> checked, disabled, readOnly;
    std::vector<std::pair<std::wstring, long>> targets;
    int selected = -1;
};

class FakeRelKernel : public RelCoordCalls {
public:
    // The switch and mode travel in lValue slots 8 and 9 and the origin in the first three dValue
    // slots; guiSetRelativePick reads the same layout, so a stored state comes back unchanged.
    long guiGetRelativePick(tagGUIPackParams* pack) override {
        pack->lValue[8] = on;
        pack->lValue[9] = mode;
        for (int i = 0; i < 3; ++i)
            pack->dValue[i] = origin[i];
        return 0;
    }
    long guiSetRelativePick(const tagGUIPackParams* pack) override {
        // Counting the writes lets a test tell a state stored again with equal values from one not
        // stored at all.
        ++stores;
        on = pack->lValue[8];
        mode = pack->lValue[9];
        for (int i = 0; i < 3; ++i)
            origin[i] = pack->dValue[i];
        return 0;
    }
    long guiStdPickGetPick(qxpos* point) override {
        // Without a pick the caller's point is left as it was.
        if (!hasPick) return -1;
        *point = pick;
        return 0;
    }
    qxpos guiGetStdPoint() override { return standard; }
    qxpos guiStdPickGetCur(long m) override {
        curModes.push_back(m);
        // The mode is added to each axis so that the point itself shows which mode was asked for:
        // from the default origin, mode 2 gives (2, 2, 2).
        return {current.x + m, current.y + m, current.z + m};
    }

    int on = 0, mode = 0, stores = 0;
    double origin[3] = {0, 0, 0};
    bool hasPick = false;
    qxpos pick{0, 0, 0}, standard{0, 0, 0}, current{0, 0, 0};
    std::vector<long> curModes;
};

class FakeWcoordKernel : public CalcWcoordCalls {
public:
    std::wstring WorkCoordName(long, long index) override {
        auto it = names.find(index);
        return it == names.end() ? std::wstring() : it->second;
    }
    long guiGetNextCoord(long, long index) override {
        // Gives the first index strictly above the one passed in, so with 1, 2 and 7 a walk goes
        // from 2 to 7 and then ends with -1.
        auto it = names.upper_bound(index);
        return it == names.end() ? -1 : it->first;
    }
    qxpos guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset) override {
        lastRotary = rotary;
        lastOffset = offset;
        // A quarter turn about Z for a first rotary value of 90, else none.
        const qxpos s{origin.x + offset.x, origin.y + offset.y, origin.z + offset.z};
        // (x, y) becomes (-y, x): the sum (11, 20, -5) turns into (-20, 11, -5).
        if (rotary.x == 90) return {-s.y, s.x, s.z};
        return s;
    }
    std::map<long, std::wstring> names;
    qxpos lastRotary{}, lastOffset{};
};

} // namespace calcfake
