// The machine model as the machine-model dialogs see it: the direction table, the axes' definitions
// and components, moves by hand, set-specs and the same-group collision table.
#pragma once

#include "VmFakes.h"

#include <array>
#include <cstdio>
#include <set>
#include <tuple>

namespace vmfake {

// This extends the basic machine model with what the machine-model dialogs read and write: axes
// and their components, manual moves, set-specs, same-group collisions, previews and motion
// replay. Tests fill the public fields as the kernel's state, run a dialog's model against the
// overrides, and then inspect the recorded calls. Some setters also change the state that later
// reads return, while others only record. Preview calls of different kinds share one list of text
// lines, so their relative order can be checked.
inline const wchar_t* const kDirNames[13] = {L"NoMove",  L"+X_AXIS", L"-X_AXIS", L"+Y_AXIS", L"-Y_AXIS",
                                             L"+Z_AXIS", L"-Z_AXIS", L"+A_AXIS", L"-A_AXIS", L"+B_AXIS",
                                             L"-B_AXIS", L"+C_AXIS", L"-C_AXIS"};

class FakeDlgKernel : public FakeVmKernel {
public:
    double linearStep = 1.0;
    double rotaryStep = 5.0;
    std::array<tagGUIVmMoveAxisProperty, 15> axisProps{};
    // An axis number in this set makes its property read fail even though the slot itself is
    // valid.
    std::set<long> propertyFails;
    bool limitByMch = false;
    std::map<long, std::vector<tagGUIVmMoveAxisComp>> axisComps;
    std::vector<std::array<double, 15>> moves;
    std::vector<long> shownAxes;
    std::vector<std::tuple<long, long, std::wstring>> axisSets; // axis, kind, text
    std::vector<std::pair<long, tagGUIVmMoveAxisComp>> compSets;
    std::vector<std::pair<long, long>> compDeletes;

    // A mill's axes: X, Y, Z at 10, 20, 30 and a C table at 45; the other slots have no axis.
    void BuildAxes() {
        const std::int32_t codes[4] = {1, 3, 5, 12};
        const wchar_t* names[4] = {L"X", L"Y", L"Z", L"C"};
        for (int i = 0; i < 4; ++i) {
            axes.directions[i] = codes[i];
            axes.names[i] = names[i];
            // The last term lifts only the fourth axis: X, Y and Z get 10, 20 and 30, and C gets
            // 40 + 5 = 45.
            axes.values[i] = 10.0 * (i + 1) + (i == 3 ? 5.0 : 0.0);
            axisProps[i].direction = codes[i];
            std::wcsncpy(axisProps[i].name, names[i], 63);
            // The limits grow with the slot, so Z in slot 2 runs from -300 to 300 and a mixed-up
            // axis shows in the numbers.
            axisProps[i].maximum = 100 * (i + 1);
            axisProps[i].minimum = -100 * (i + 1);
            axisProps[i].tilt[0] = i;
            axisProps[i].limitCheck = 1;
        }
        // Slot 5 gets a name but no direction from this function, so a dialog that goes by the
        // name alone would list an axis too many.
        axes.names[5] = L"spare";
    }
    static tagGUIVmMoveAxisComp Comp(const wchar_t* name, std::int32_t id, qxpos at) {
        tagGUIVmMoveAxisComp c{};
        // The record starts zeroed and at most 255 characters are copied, so a shorter name is
        // followed by zeros.
        std::wcsncpy(c.name, name, 255);
        c.id = id;
        c.position = at;
        return c;
    }

    long guiGetMoveDirType(tagGUIPackParams* pack) override {
        for (int n = 0; n < 13; ++n) {
            // Each slot holds its own index as the code, so code 5 is found in slot 5 with the
            // name +Z_AXIS.
            PackIntSlot(*pack, n) = n;
            // The text is converted one character at a time because wchar_t and char16_t are
            // different types. The terminator is not copied, so the pack has to arrive cleared.
            for (int c = 0; kDirNames[n][c] != 0; ++c)
                pack->szText[n][c] = static_cast<char16_t>(kDirNames[n][c]);
            // The flag separates the rotary directions from the others: +A_AXIS at 7 is the first
            // to carry it.
            pack->bFlag[n] = n >= 7 ? 1 : 0;
        }
        pack->lValue[0] = 13;
        return 0;
    }
    long guiGetVmProperty(tagGUIPackParams* pack) override {
        // The base call fills the common values and decides the result; the two steps are added
        // afterwards, even when it reports an unloaded model.
        const long r = FakeVmKernel::guiGetVmProperty(pack);
        pack->dValue[1] = linearStep;
        pack->dValue[2] = rotaryStep;
        return r;
    }
    long guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* p) override {
        if (axis < 0 || axis >= 15 || propertyFails.count(axis)) return -1;
        *p = axisProps[axis];
        return 0;
    }
    long guiSetMoveAxisProperty(long axis, const wchar_t* text, long kind) override {
        // The request is recorded before anything is applied, so a refused or out-of-range set
        // still appears in the list.
        axisSets.emplace_back(axis, kind, text);
        // A set of kind 307 renames the axis in the list, so a dialog that reloads the list sees
        // the new name.
        if (kind == 307 && axis >= 0 && axis < 15) axes.names[axis] = text;
        // Kind 300 carries the direction code as decimal text: "12" stores 12, a negative number
        // leaves the direction alone, and text without a leading number parses as 0.
        if (kind == 300 && axis >= 0 && axis < 15 && std::wcstol(text, nullptr, 10) >= 0)
            axes.directions[axis] = static_cast<std::int32_t>(std::wcstol(text, nullptr, 10));
        // A test makes one kind fail through an entry such as "set axis 300" in the result map.
        // The axis list has already been changed by then.
        return R("set axis " + std::to_string(kind));
    }
    bool guiGetAxisLimitByMch() override { return limitByMch; }
    long guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* record, long k) override {
        const auto& list = axisComps[axis];
        // The end of the list is reported as 0 and a filled record as 1, so a caller can count k
        // up from 0 until it gets 0.
        if (k >= static_cast<long>(list.size())) return 0;
        *record = list[k];
        return 1;
    }
    long guiSetMoveAxisComp(long axis, const tagGUIVmMoveAxisComp* record) override {
        compSets.push_back({axis, *record});
        auto& list = axisComps[axis];
        // An id already on the axis only gets the new position and keeps its stored name; an
        // unknown id is appended as a whole record. Setting the same component twice therefore
        // leaves one entry in the list but two in compSets.
        for (auto& c : list)
            if (c.id == record->id) {
                c.position = record->position;
                return 0;
            }
        list.push_back(*record);
        return 0;
    }
    long guiDeleteMoveAxisComp(long axis, long id) override {
        compDeletes.push_back({axis, id});
        auto& list = axisComps[axis];
        // An id that is not on the axis leaves the list as it was; the call still succeeds and is
        // still recorded.
        list.erase(std::remove_if(list.begin(), list.end(), [id](auto& c) { return c.id == id; }),
                   list.end());
        return 0;
    }
    long guiSetShowMoveAxis(long axis) override {
        shownAxes.push_back(axis);
        return 0;
    }
    long guiVmManualMove(const double* values) override {
        std::array<double, 15> v{};
        // The caller must pass 15 values, one for each axis slot, whatever number of axes the
        // machine has.
        std::copy(values, values + 15, v.begin());
        moves.push_back(v);
        // The moved values become the current ones, so the next read of the axis list returns
        // them.
        axes.values = v;
        return 0;
    }

    // The mounting groups' components by (group kind, unit) and the same-group collision table.
    std::map<std::pair<long, long>, long> groupComps;
    tagGUIVmSameGrpCol sameCol{};
    std::vector<tagGUIVmSameGrpCol> sameColWrites;
    long guiGetVmGroupEntryCompID(long kind, long n) override {
        auto it = groupComps.find({kind, n});
        // A kind and unit without an entry give 0, which stands for no component.
        return it == groupComps.end() ? 0 : it->second;
    }
    long guiGetVmSameCol(tagGUIVmSameGrpCol* record) override {
        *record = sameCol;
        return 0;
    }
    long guiSetVmSameCol(const tagGUIVmSameGrpCol* record) override {
        sameColWrites.push_back(*record);
        // The written table replaces the current one, so a later read returns it, while
        // sameColWrites keeps the earlier versions.
        sameCol = *record;
        return 0;
    }

    // The machine-axis angles and the preview's triads.
    qxpos mchAngles{0, 0, 0};
    long mchAngleResult = 0;
    std::vector<qxpos> angleSets;
    std::vector<std::string> previewCalls;
    long guiGetVmMchAxisAngle(qxpos* angles) override {
        // Any non-zero result leaves the caller's angles untouched.
        if (mchAngleResult != 0) return mchAngleResult;
        *angles = mchAngles;
        return 0;
    }
    long guiSetVmMchAxisAngle(const qxpos* angles) override {
        angleSets.push_back(*angles);
        mchAngles = *angles;
        return 0;
    }
    long guiCreatePreviewVmAxis(long view, long index, long kind) override {
        previewCalls.push_back("triad " + std::to_string(view) + " " + std::to_string(index) + " " +
                               std::to_string(kind));
        return 0;
    }
    long guiSetPreviewVmAxisRotate(long view, long index, const qxpos* a) override {
        char text[96];
        // The %g format drops trailing zeros, so a turn of 90 about x in view 1, index 0 is
        // recorded as "turn 1 0 90 0 0".
        std::snprintf(text, sizeof text, "turn %ld %ld %g %g %g", view, index, a->x, a->y, a->z);
        previewCalls.push_back(text);
        return 0;
    }
    long guiTermPreview(long view, long kind) override {
        previewCalls.push_back("term " + std::to_string(view) + " " + std::to_string(kind));
        return 0;
    }

    // The current component's shape.
    tagGUIPackParams compShape{};
    long compShapeResult = 0;
    long guiGetVmCompShape(tagGUIPackParams* pack) override {
        // Only a negative result counts as a failure; with zero or a positive value the pack is
        // filled and 0 is returned.
        if (compShapeResult < 0) return compShapeResult;
        *pack = compShape;
        return 0;
    }

    // The set-specs by (isWork, unit), and the calls that replace them.
    std::map<std::pair<long, long>, tagGUIVmSetSpecInfo> specs;
    std::vector<std::string> specCalls;
    std::vector<tagGUIVmSetSpecInfo> specWrites;
    std::map<long, long> compGroups;
    long guiGetSpecInfo(long isWork, long unit, tagGUIVmSetSpecInfo* info) override {
        auto it = specs.find({isWork, unit});
        // Without an entry for the pair, info keeps what the caller had in it.
        if (it == specs.end()) return -1;
        *info = it->second;
        return 0;
    }
    long guiInitSetSpecInfo() override {
        specCalls.push_back("init");
        return 0;
    }
    long guiSetSpecInfo(const tagGUIVmSetSpecInfo* info) override {
        specCalls.push_back("set");
        // The record goes to specWrites only. specs stays unchanged, so guiGetSpecInfo goes on
        // returning what the test put there.
        specWrites.push_back(*info);
        return 0;
    }
    long guiTermSetSpecInfo() override {
        specCalls.push_back("term");
        return 0;
    }
    long guiCreatePvVmCompFacet(long view, long index, long component) override {
        previewCalls.push_back("facet " + std::to_string(view) + " " + std::to_string(index) + " " +
                               std::to_string(component));
        return 0;
    }
    long guiCreatePreviewPoint(long view, long index, const qxpos& at, const wchar_t* label) override {
        char text[128];
        std::snprintf(text, sizeof text, "point %ld %ld %s %g %g %g", view, index, Narrow(label).c_str(),
                      at.x, at.y, at.z);
        previewCalls.push_back(text);
        return 0;
    }
    long guiDestroyPreviewPoint(long view, long index) override {
        previewCalls.push_back("destroy " + std::to_string(view) + " " + std::to_string(index));
        return 0;
    }
    long guiSetPreviewPointColor(long view, long index, long red, long green, long blue) override {
        // Colours are recorded by name to keep expectations readable; a triple other than pure red
        // or white becomes "other".
        const std::string colour = red == 255 && green == 0 && blue == 0       ? "red"
                                   : red == 255 && green == 255 && blue == 255 ? "white"
                                                                               : "other";
        previewCalls.push_back("colour " + std::to_string(view) + " " + std::to_string(index) + " " + colour);
        return 0;
    }
    std::vector<long> calcIndexes;
    // The kernel's rotation: every used point but the reference one moves to (angle, 0, 0).
    long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index) override {
        calcIndexes.push_back(index);
        // With angles 0, 90 and 180, all three points used and point 0 as the reference, point 1
        // moves to (90, 0, 0) and point 2 to (180, 0, 0). The bound of 64 holds even if pointCount
        // is larger, and index is only recorded.
        for (int i = 0; i < info->pointCount && i < 64; ++i)
            if (info->pointUsed[i] == 1 && i != info->basePoint)
                info->pointPos[i] = {info->pointAngle[i], 0, 0};
        return 0;
    }
    long guiGetCompGroupNo(long id) override {
        auto it = compGroups.find(id);
        // A component without an entry gives -1, which keeps it apart from group number 0.
        return it == compGroups.end() ? -1 : it->second;
    }

    // The recorded motion: the number of states and the marks.
    long replayStates = 0;
    std::vector<long> replayMarks;
    std::vector<long> replayPositions;
    int axisLoads = 0;
    long guiStartVmMotionReplay() override { return replayStates; }
    long guiGetVmMotionIndex(std::vector<long>& index) override {
        // Marks are appended and the result counts the whole vector, so two marks added to a
        // vector that already holds one return 3. A caller that wants only the marks passes an
        // empty vector.
        index.insert(index.end(), replayMarks.begin(), replayMarks.end());
        return static_cast<long>(index.size());
    }
    long guiSetVmMotionReplayPos(long n) override {
        replayPositions.push_back(n);
        return 0;
    }
    long guiLoadVmAxisVal() override {
        ++axisLoads;
        return 0;
    }
};

} // namespace vmfake
