// A kernel that keeps a small tool list, holder list, library and preset lists and records the calls
// of the milling tool dialog, and controls that keep what the logic did to them.
#pragma once

#include "simstudio/tooldlg/ToolMillCalls.h"
#include "simstudio/tooldlg/ToolBitmap.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace millfake {

// Keeps the low part of each wide character, so it suits plain ASCII text such as the call records
// and the numbers in failure messages.
inline std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// The defaults are a control nobody touched: shown, enabled, editable, unchecked, and with
// selection -1 for nothing selected.
struct FakeControl {
    std::wstring text;
    bool checked = false;
    bool shown = true;
    bool enabled = true;
    bool readOnly = false;
    int limit = 0;
    std::vector<std::pair<std::wstring, long>> items;
    int selection = -1;
    int redrawOffs = 0;
};

class FakeControls : public ToolControls {
public:
    // Reading goes through operator[], which inserts a default FakeControl for an id seen for the
    // first time, so the const getters need the map mutable. A mistyped id therefore reads as an
    // untouched control and raises no error.
    mutable std::map<int, FakeControl> c;
    int focused = 0;

    FakeControl& operator[](int id) { return c[id]; }
    std::wstring GetText(int id) const override { return c[id].text; }
    void SetText(int id, const std::wstring& text) override { c[id].text = text; }
    bool IsChecked(int id) const override { return c[id].checked; }
    void SetCheck(int id, bool on) override { c[id].checked = on; }
    void ShowControl(int id, bool show) override { c[id].shown = show; }
    void EnableControl(int id, bool enable) override { c[id].enabled = enable; }
    void SetReadOnly(int id, bool readOnly) override { c[id].readOnly = readOnly; }
    void SetTextLimit(int id, int chars) override { c[id].limit = chars; }
    // The text stays as it was; a logic that wants an empty edit part must set it itself.
    void ResetList(int id) override {
        c[id].items.clear();
        c[id].selection = -1;
    }
    void AddListItem(int id, const std::wstring& text, long data) override { c[id].items.emplace_back(text, data); }
    int ListCount(int id) const override { return static_cast<int>(c[id].items.size()); }
    std::wstring ListText(int id, int index) const override { return c[id].items.at(index).first; }
    long ListData(int id, int index) const override { return c[id].items.at(index).second; }
    int GetSelection(int id) const override { return c[id].selection; }
    // Any index is stored, but the text follows only when the index lies in the list. With items
    // 2.000 and 0.000, index 1 makes the text 0.000, and a later -1 drops the selection while that
    // text remains.
    void SetSelection(int id, int index) override {
        c[id].selection = index;
        if (index >= 0 && index < static_cast<int>(c[id].items.size())) c[id].text = c[id].items[index].first;
    }
    // Counts the switches to off; a switch back on adds nothing, so the count does not tell
    // whether drawing is on now.
    void SetRedraw(int id, bool on) override { c[id].redrawOffs += on ? 0 : 1; }
    void FocusControl(int id) override { focused = id; }
};

// The list key is the channel with either the number or the name. AddTool writes number and name
// into data as well, in int slot 1 and text 0, and both copies have to agree.
struct FakeTool {
    long channel = 0;
    long number = 0;
    std::wstring name; // "T$..." for a named tool
    tagGUIPackParams data{};
};

// Half the diameter over the tangent of half the angle: diameter 10 and angle 90 give 5 / tan 45 =
// 5. An angle of 180 or more is a flat end with length 0. The point must stay shorter than the
// tool, so an angle of 0 or less, or a result that reaches the length, gives 99 percent of it:
// with length 4 the same drill gets 3.96.
inline double DrillPointLength(double angle, double diameter, double length) {
    const double half = angle / 2;
    if (half >= 90) return 0;
    if (half <= 0) return 0.99 * length;
    const double v = (diameter / 2) / std::tan(half * std::numbers::pi / 180);
    return v < length ? v : 0.99 * length;
}

// A catalogue kernel without cutting colours or default values, whose drill points have no length.
class QuietCatalogKernel : public ToolCatalogKernel {
public:
    long guiGetCutColor(tagGUIPackParams*) override { return -1; }
    long guiGetToolDefaultParams(long, std::int16_t, double*) override { return -1; }
    double guiUpdateDrillParam(long, double, double, double, double) override { return 0; }
};

// The same with the drill point's length as the kernel computes it.
class DrillCatalogKernel : public QuietCatalogKernel {
public:
    // The interface passes diameter before angle while DrillPointLength takes the angle first,
    // hence the swapped order. The id is ignored, so each parameter of the catalogue gets the same
    // answer.
    double guiUpdateDrillParam(long, double d, double a, double, double l) override {
        return DrillPointLength(a, d, l);
    }
};

// Groups of a tool entry by data flag, with the slots the milling tool dialog uses.
inline void CopyGroups(unsigned long f, const tagGUIPackParams& from, tagGUIPackParams& to) {
    // Both bounds are included: ints(32, 34) copies three slots. Slots outside the flagged groups
    // keep what the target had, which lets several calls with different flags build up one entry.
    auto ints = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            PackIntSlot(to, i) = PackIntSlot(from, i);
    };
    auto dbls = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            to.dValue[i] = from.dValue[i];
    };
    // Number and name travel together, since a named tool is known by its name and carries -2 as
    // number. The whole 256 characters are copied, so nothing of an older, longer name is left
    // behind the terminator.
    if (f & 0x1) {
        ints(1, 1);
        std::copy(from.szText[0], from.szText[0] + 256, to.szText[0]);
    }
    // The tests are independent, so flags add up. 0x78E is 0x2, 0x4, 0x8, 0x80, 0x100, 0x200 and
    // 0x400: int slots 2, 3, 7 and 8, text 1, dValue 16 and bFlag 0. Without 0x1 it leaves number
    // and name alone.
    if (f & 0x2) ints(2, 2);
    if (f & 0x4) std::copy(from.szText[1], from.szText[1] + 256, to.szText[1]);
    if (f & 0x8) ints(3, 3);
    if (f & 0x10) dbls(0, 6);
    if (f & 0x20) ints(32, 34), dbls(14, 15);
    if (f & 0x40) dbls(40, 49), to.bFlag[5] = from.bFlag[5];
    if (f & 0x80) dbls(16, 16);
    if (f & 0x100) ints(7, 7);
    if (f & 0x200) to.bFlag[0] = from.bFlag[0];
    if (f & 0x400) ints(8, 8);
    // The comma operator keeps all these copies under the one condition.
    if (f & 0x800) ints(9, 11), dbls(17, 19), dbls(51, 51), to.bFlag[1] = from.bFlag[1], to.bFlag[8] = from.bFlag[8];
    if (f & 0x1000) ints(35, 40), dbls(22, 24);
    if (f & 0x800000) to.bFlag[3] = from.bFlag[3];
}

// Calls append a line of name and arguments to calls, apart from guiUpdateDrillParam, which stays
// silent. Tests compare these lines literally, so a changed format breaks their expectations. The
// public result members let a test make a step fail.
class FakeMillKernel : public ToolMillCalls {
public:
    std::vector<std::string> calls;
    std::vector<FakeTool> tools;
    // Index into tools, -1 for none. Walking, selecting and adding move it, and
    // guiGetCurToollistData and guiSetCurToollistData work on whatever it points to.
    int current = -1;
    std::map<long, double> holderLengths; // holders of every channel; 0 always exists
    std::map<long, tagGUIPackParams> library;
    std::map<long, std::pair<int16_t, ToolPresetValues>> presets;
    // Holds the whole pack as handed over, not just the flagged groups, and also the writes that
    // fail because no tool is current.
    std::vector<std::pair<unsigned long, tagGUIPackParams>> written; // guiSetCurToollistData
    std::vector<std::pair<unsigned long, tagGUIPackParams>> previewParams;
    std::vector<tagGUIPackParams> stations;
    long libraryFree = 1;
    long checkResult = 0;
    long previewResult = 0;
    long addResult = 0;
    bool optimDefaults = true;

    FakeMillKernel() { holderLengths[0] = 0; }

    // A name that is not empty wins over the number. The reference points into the vector and is
    // void after the next tool is added, so a test must fill in the data before that.
    FakeTool& AddTool(long channel, long number, long kind, const std::wstring& comment = L"",
                      const std::wstring& name = L"") {
        FakeTool t;
        t.channel = channel;
        // Number -2 marks a named tool: AddTool(1, 0, 90001, L"", L"T$other") is stored as -2,
        // whatever number was passed.
        t.number = name.empty() ? number : -2;
        t.name = name;
        PackIntSlot(t.data, 1) = static_cast<int32_t>(t.number);
        SetMillPackText(t.data, 0, name);
        PackIntSlot(t.data, 2) = static_cast<int32_t>(kind);
        SetMillPackText(t.data, 1, comment);
        t.data.bFlag[3] = L'T';
        tools.push_back(t);
        return tools.back();
    }
    // Gives the first match in the channel or -1. With a name the number is ignored; with a null
    // or empty name only unnamed tools match, so looking for -2 without a name finds none of the
    // named tools, which all share that number.
    int Find(long channel, long number, const wchar_t* name) const {
        for (std::size_t i = 0; i < tools.size(); ++i) {
            const FakeTool& t = tools[i];
            if (t.channel != channel) continue;
            if (name != nullptr && *name != 0 ? t.name == name : (t.name.empty() && t.number == number))
                return static_cast<int>(i);
        }
        return -1;
    }
    // Compares the start of each record only: the prefix "add 1 3 5" also counts a record "add 1 3
    // 50 -". Callers that need one exact tool must choose numbers with that in mind.
    int CountCalls(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    long walkChannel = 0;
    // Mode 1 goes to the first tool of the channel, 2 to the one after the current, 3 to the tool
    // with the number or name; other modes just report. The result is 0 with a current tool and -1
    // without. For tools in channels 1, 2, 1, walking channel 1 gives index 0, then 2, then -1,
    // and mode 2 stays at -1 until mode 1 or 3 selects again.
    long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) override {
        calls.push_back("next " + std::to_string(channel) + " " + std::to_string(mode) + " " +
                        std::to_string(number) + " " + (name ? Narrow(name) : std::string("-")));
        auto advance = [&](int from) {
            for (int i = from; i < static_cast<int>(tools.size()); ++i)
                if (tools[i].channel == channel) return i;
            return -1;
        };
        if (mode == 1) current = advance(0), walkChannel = channel;
        else if (mode == 2) current = current < 0 ? -1 : advance(current + 1);
        else if (mode == 3) current = Find(channel, number, name);
        else return current < 0 ? -1 : 0;
        return current < 0 ? -1 : 0;
    }
    // Here -1 means the tool exists and 0 that it does not, the reverse of the walking calls,
    // where -1 means nothing was found.
    long guiExistToollist(long channel, long kind, long number, const wchar_t* name) override {
        calls.push_back("exist " + std::to_string(kind) + " " + std::to_string(number));
        return Find(channel, number, name) >= 0 ? -1 : 0;
    }
    long guiAddToollist(long channel, long kind, long number, const wchar_t* name) override {
        calls.push_back("add " + std::to_string(channel) + " " + std::to_string(kind) + " " + std::to_string(number) +
                        " " + (name ? Narrow(name) : std::string("-")));
        // Returns before the list or the current tool changes, so a refused add leaves a trace in
        // calls alone.
        if (addResult != 0) return addResult;
        int i = Find(channel, number, name);
        if (i < 0) {
            AddTool(channel, number, 0, L"", name ? name : L"");
            i = static_cast<int>(tools.size()) - 1;
        } else {
            // Adding over an existing tool empties its entry: number, name and bFlag 3 come back,
            // everything else is zero until written again. The copy is taken first because the
            // next line wipes the source.
            const FakeTool keep = tools[i];
            tools[i].data = tagGUIPackParams{};
            PackIntSlot(tools[i].data, 1) = PackIntSlot(keep.data, 1);
            SetMillPackText(tools[i].data, 0, keep.name);
            tools[i].data.bFlag[3] = L'T';
        }
        // The added tool becomes current, so the group writes that follow land in it without
        // another selection.
        current = i;
        return 0;
    }
    // Merges the flagged groups into the caller's pack and leaves its other slots as they are;
    // without a current tool the pack is untouched.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        calls.push_back("get " + std::to_string(flags));
        if (current < 0) return -1;
        CopyGroups(flags, tools[current].data, *pack);
        return 0;
    }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        calls.push_back("set " + std::to_string(flags));
        written.emplace_back(flags, *pack);
        if (current < 0) return -1;
        // Flag 0 carries no group. It is the closing call of a store, with the channel in int slot
        // 0, and shows up in written but not in the tool.
        if (flags != 0) CopyGroups(flags, *pack, tools[current].data);
        return 0;
    }
    // The six figures are floats kept bit by bit in int slots 35 to 40. Assigning them would
    // convert 5.0 to the integer 5, whose bits read back as a float are nearly zero.
    void guiGetOptimParams(tagGUIPackParams* pack) override {
        calls.push_back("optimdefaults");
        const float v[6] = {5, 10, 220, 100, 50, 3000};
        for (int i = 0; i < 6; ++i)
            std::memcpy(&PackIntSlot(*pack, 35 + i), &v[i], sizeof(float));
        pack->dValue[22] = 1000;
    }
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack) override {
        calls.push_back("libget " + std::to_string(kind) + " " + std::to_string(id));
        const auto it = library.find(id);
        if (kind != 1 || it == library.end()) return -1;
        *pack = it->second;
        return 0;
    }
    // An entry already stored under the id is replaced. Only kind 1 has entries here, as in
    // guiGetToolLibList.
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) override {
        calls.push_back("libadd " + std::to_string(kind) + " " + std::to_string(id));
        // As the kernel: the library has no form for face mills and chamfer tools.
        if (kind != 1 || PackIntSlot(*pack, 2) == 90015 || PackIntSlot(*pack, 2) == 90016) return -1;
        library[id] = *pack;
        return 0;
    }
    long guiGetToolLibListEmptyID(long kind) override {
        calls.push_back("libfree " + std::to_string(kind));
        return libraryFree;
    }
    long guiInitPreviewToolData() override {
        calls.push_back("previewinit");
        return 0;
    }
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack) override {
        calls.push_back("previewparam " + std::to_string(flags));
        previewParams.emplace_back(flags, *pack);
        return 0;
    }
    long guiSetPreviewTool() override {
        calls.push_back("previewtool");
        return previewResult;
    }
    long guiCheckMillParams() override {
        calls.push_back("check");
        return checkResult;
    }
    long guiSetMinMaxPreview(long view, long mode, long kind, int16_t keep) override {
        calls.push_back("fit " + std::to_string(view) + " " + std::to_string(mode) + " " + std::to_string(kind) + " " +
                        std::to_string(keep));
        return 0;
    }
    // Without presets for the index, defined becomes 0 and values keeps what the caller put there;
    // the call itself succeeds in both cases.
    long guiGetToolDefineParams(long index, int16_t* defined, ToolPresetValues* values) override {
        calls.push_back("presets " + std::to_string(index));
        const auto it = presets.find(index);
        *defined = it == presets.end() ? 0 : it->second.first;
        if (it != presets.end()) *values = it->second.second;
        return 0;
    }
    // Ids 1 and 58 ask for the point length, id 3 for the angle that belongs to a point length.
    // Diameter 10 and point length 5 give 2 * atan2(5, 5) = 90 degrees, the inverse of the example
    // of 5 above. A point length of 0 gives 180 without a division.
    double guiUpdateDrillParam(long id, double diameter, double angle, double pointLength, double length) override {
        if (id == 1 || id == 58) return DrillPointLength(angle, diameter, length);
        if (id == 3) return 2 * std::abs(std::atan2(diameter / 2, pointLength)) * 180 / std::numbers::pi;
        return 0;
    }
    long guiExistHolderlist(long /*channel*/, long id) override {
        calls.push_back("holderexist " + std::to_string(id));
        return holderLengths.count(id) ? -1 : 0;
    }
    long currentHolder = -1;
    // Only mode 3 with a known id selects a holder; any other call clears the selection, after
    // which guiGetCurHolderlistData fails.
    long guiSetNextHolderItem(long /*channel*/, long mode, long id) override {
        calls.push_back("holdernext " + std::to_string(mode) + " " + std::to_string(id));
        currentHolder = mode == 3 && holderLengths.count(id) ? id : -1;
        return currentHolder < 0 ? -1 : 0;
    }
    // Fills just the length in dValue 6, whatever groups the flags ask for.
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack) override {
        calls.push_back("holderget " + std::to_string(flags));
        if (currentHolder < 0) return -1;
        pack->dValue[6] = holderLengths[currentHolder];
        return 0;
    }
    long guiTermPreview(long view, long kind) override {
        calls.push_back("term " + std::to_string(view) + " " + std::to_string(kind));
        return 0;
    }
    void guiSetMinToolDia() override { calls.push_back("mindia"); }
    void guiAddStation(long channel, tagGUIPackParams* pack) override {
        calls.push_back("station " + std::to_string(channel));
        stations.push_back(*pack);
    }
};

// Keeps messages and errors in the order they came, so a test can check both content and sequence.
// The help id is dropped.
class FakePageHost : public ToolPageHost {
public:
    std::vector<std::tuple<int, long, long>> sent;
    int messageLists = 0;
    std::vector<std::pair<int, std::uint32_t>> errors;
    void SendToOwner(int message, long wParam, long lParam) override { sent.emplace_back(message, wParam, lParam); }
    void ShowMessageDialog() override { ++messageLists; }
    void ShowErrorAt(int controlId, std::uint32_t stringId, int /*helpId*/) override {
        errors.emplace_back(controlId, stringId);
    }
};

// A view or window of the tool dialogs' logic on recording controls: one set of controls serves
// both ToolControls bases.
template <class View>
class FakeControlsView : public FakeControls, public View {
public:
    // An override at this level is the final one for both ToolControls bases, so a call the logic
    // makes through View reaches the same map the test reads. The FakeControls:: qualifier is
    // essential: without it each method would call itself without end.
    std::wstring GetText(int id) const override { return FakeControls::GetText(id); }
    void SetText(int id, const std::wstring& t) override { FakeControls::SetText(id, t); }
    bool IsChecked(int id) const override { return FakeControls::IsChecked(id); }
    void SetCheck(int id, bool on) override { FakeControls::SetCheck(id, on); }
    void ShowControl(int id, bool s) override { FakeControls::ShowControl(id, s); }
    void EnableControl(int id, bool e) override { FakeControls::EnableControl(id, e); }
    void SetReadOnly(int id, bool r) override { FakeControls::SetReadOnly(id, r); }
    void SetTextLimit(int id, int n) override { FakeControls::SetTextLimit(id, n); }
    void ResetList(int id) override { FakeControls::ResetList(id); }
    void AddListItem(int id, const std::wstring& t, long d) override { FakeControls::AddListItem(id, t, d); }
    int ListCount(int id) const override { return FakeControls::ListCount(id); }
    std::wstring ListText(int id, int i) const override { return FakeControls::ListText(id, i); }
    long ListData(int id, int i) const override { return FakeControls::ListData(id, i); }
    int GetSelection(int id) const override { return FakeControls::GetSelection(id); }
    void SetSelection(int id, int i) override { FakeControls::SetSelection(id, i); }
    void SetRedraw(int id, bool on) override { FakeControls::SetRedraw(id, on); }
    void FocusControl(int id) override { FakeControls::FocusControl(id); }
};

// A page window of the tool dialogs' logic on recording controls and a recording host.
template <class Window>
class FakePageView : public FakeControlsView<Window>, public FakePageHost {
public:
    // The same forwarding for the host side, with the qualifier again preventing endless
    // recursion.
    void SendToOwner(int m, long w, long l) override { FakePageHost::SendToOwner(m, w, l); }
    void ShowMessageDialog() override { FakePageHost::ShowMessageDialog(); }
    void ShowErrorAt(int c, std::uint32_t s, int h) override { FakePageHost::ShowErrorAt(c, s, h); }
};

// No tool pictures: the catalogue builds without its strips.
inline bool NoArt(int, ToolRaster&) {
    return false;
}

// Reads the bits of an int slot as a float, the way the tests and guiGetOptimParams store them.
// Int slot 32 is lValue[40].
inline float SlotFloat(const tagGUIPackParams& pack, int slot) {
    float v;
    std::memcpy(&v, &pack.lValue[8 + slot], sizeof v);
    return v;
}

} // namespace millfake
