// A kernel that keeps set-up entries and items and records what the set-up dialog writes, and page
// and dialog windows that record what the set-up logic did to them.
#pragma once

#include "simstudio/workui/SetWrkJigModel.h"
#include "simstudio/workui/WorkPageModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <algorithm>
#include <functional>

#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace wjfake {

// Default stream formatting: six significant digits and no trailing zeros, so 10.0 gives "10" and
// 1234567 gives "1.23457e+06". Negative zero prints as "-0", which matters when an expected string
// holds a negated coordinate.
inline std::string N(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Cuts each wide character to one char, so only ASCII survives; names and paths that tests look up
// in the logs should stay ASCII.
inline std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// Expected messages come from the string table itself, so rewording a string breaks no test that
// compares through here.
inline std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}
// Matches a whole entry, not a part of one: "term preview 7" does not find "term preview 7 16". It
// says nothing about order or how often the entry occurs.
inline bool Has(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Starts from a zeroed record, so whatever is not set here, such as the work file and its flag, is
// empty or 0.
inline tagWrkJigInterface Record(int id, const std::wstring& name, WjPoint pos = {0, 0, 0}) {
    tagWrkJigInterface r{};
    r.id = id;
    WjSetRecordText(r.name, kWorkNameLen, name, kWjNameChars);
    r.pos[0] = pos[0];
    r.pos[1] = pos[1];
    r.pos[2] = pos[2];
    return r;
}

// One set-up as the kernel would hold it. The lengths of the three lists are the counts that
// guiGetWUDParamsWJ reports.
struct FakeEntry {
    long kind = 0;
    WjPoint station{};
    WjPoint origin{};
    std::wstring stationName;
    std::vector<tagWrkJigInterface> works, jigs, chucks;
};

// Answers from public fields that a test fills in beforehand and keeps what it was asked in
// separate lists: calls for general requests, writes and written for saved data, preview for
// drawing. The lists are never cleared here, and order can be compared only within one list.
// Writes do not change entries, so loading again gives the old data.
class FakeSetupKernel : public SetWrkJigCalls {
public:
    std::vector<FakeEntry> entries;
    long allowedWorks = 8;
    SetWrkJigParams params{false, false, 10, 2000};
    long errorCount = 0;
    // Ids of works whose stock guiIsModifiedStock reports as changed.
    std::vector<long> cutStocks;
    long saveResult = 0;
    std::vector<std::string> calls;
    // What the dialog wrote: "wud n kind k origin x,y,z all f" and "work n id name x,y,z".
    std::vector<std::string> writes;
    // The full records behind the item lines in writes, for fields the text leaves out, such as
    // wrkfile.
    std::vector<tagWrkJigInterface> written;
    WjPoint centreTop{1, 2, 3};
    WjPoint centreBottom{1, 2, -3};
    // Off, guiCalcCenterPosWJ gives the two fixed points above; on, it computes from the box it is
    // handed.
    bool centreFromBox = false;
    tagGUIPackParams autoSize{};
    long autoSizeResult = 0;
    tagGUIPackParams modelInfo{};
    long modelInfoResult = 0;
    long rvlResult = 0;
    // The preview calls in order.
    std::vector<std::string> preview;
    // Copies taken at call time, one for each "facet" line in preview and in the same order; the
    // line itself shows only the kind.
    std::vector<tagGUIPackParams> facetPacks;
    // The facet boxes the kernel answers per object (objects not named keep the caller's box), and the
    // objects asked, in order.
    std::map<long, std::pair<WjPoint, WjPoint>> facetBoxes;
    std::vector<long> boxQueries;
    std::vector<std::string> turnedBoxes;
    WjPoint settingOrigin{1, 2, 3};

    long guiGetEnableWorkCnt() override { return allowedWorks; }
    SetWrkJigParams guiGetParamsWJ() override { return params; }
    long guiGetWUDCnt() override { return static_cast<long>(entries.size()); }
    // Integer slots 0 to 2 carry the counts of works, jigs and chucks, slot 3 the kind; doubles 0
    // to 2 are the station and 3 to 5 the origin. An index outside entries returns -1 and leaves
    // the pack untouched.
    long guiGetWUDParamsWJ(long n, tagGUIPackParams* pack) override {
        if (n < 0 || n >= static_cast<long>(entries.size())) return -1;
        const FakeEntry& e = entries[static_cast<std::size_t>(n)];
        PackIntSlot(*pack, 0) = static_cast<int32_t>(e.works.size());
        PackIntSlot(*pack, 1) = static_cast<int32_t>(e.jigs.size());
        PackIntSlot(*pack, 2) = static_cast<int32_t>(e.chucks.size());
        PackIntSlot(*pack, 3) = static_cast<int32_t>(e.kind);
        for (int i = 0; i < 3; ++i) {
            pack->dValueEx[i] = e.station[static_cast<std::size_t>(i)];
            pack->dValueEx[3 + i] = e.origin[static_cast<std::size_t>(i)];
        }
        // No terminator is written, so the text ends properly only in a pack the caller zeroed,
        // and the name has to fit the text slot.
        for (std::size_t i = 0; i < e.stationName.size(); ++i)
            pack->szText[0][i] = static_cast<char16_t>(e.stationName[i]);
        return 0;
    }
    // Returns how many records were copied, or -1 when the buffer is too small. With two works, a
    // count of 3 returns 2, while a count of 1 fills out[0] and then returns -1, so a failed call
    // may still have written records.
    static long Copy(const std::vector<tagWrkJigInterface>& from, long count, tagWrkJigInterface* out) {
        long n = 0;
        for (const auto& r : from) {
            if (n >= count) return -1;
            out[n++] = r;
        }
        return n;
    }
    // A bad entry index throws from at() here and in the two getters below, where
    // guiGetWUDParamsWJ would return -1. Only this getter is logged.
    long guiGetWorkParamsWJ(long n, long count, tagWrkJigInterface* out) override {
        calls.push_back("get works " + std::to_string(n) + " " + std::to_string(count));
        return Copy(entries.at(static_cast<std::size_t>(n)).works, count, out);
    }
    long guiGetJigParamsWJ(long n, long count, tagWrkJigInterface* out) override {
        return Copy(entries.at(static_cast<std::size_t>(n)).jigs, count, out);
    }
    long guiGetChuckParamsWJ(long n, long count, tagWrkJigInterface* out) override {
        return Copy(entries.at(static_cast<std::size_t>(n)).chucks, count, out);
    }
    long guiIsModifiedStock(long id) override {
        for (long c : cutStocks)
            if (c == id) return 1;
        return 0;
    }
    // Writes no file. It shares saveResult with the batch variant, so only the "save" or "batch
    // save" prefix shows which one was called.
    long guiFileSaveWrk(long id, long mode, const wchar_t* path) override {
        calls.push_back("save " + std::to_string(id) + " " + std::to_string(mode) + " " + Narrow(path));
        return saveResult;
    }
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) override {
        calls.push_back("batch save " + std::to_string(id) + " " + std::to_string(mode) + " " + Narrow(path));
        return saveResult;
    }
    // Shares the writes list with the item records, so a test can check the order of entry and
    // item writes.
    void guiSetWUDParamsWJ(long n, long kind, const WjPoint& o, int16_t all) override {
        writes.push_back("wud " + std::to_string(n) + " kind " + std::to_string(kind) + " origin " + N(o[0]) + "," +
                         N(o[1]) + "," + N(o[2]) + " all " + std::to_string(all));
    }
    // Common body of the three item setters; `what` is the first word of the line. Work W1 with id
    // 1 at the origin, written to entry 0, gives "work 0 id 1 W1 0,0,0 wud 0" when its wud field
    // is 0.
    long Set(const char* what, long n, tagWrkJigInterface* r) {
        writes.push_back(std::string(what) + " " + std::to_string(n) + " id " + std::to_string(r->id) + " " +
                         Narrow(WjRecordText(r->name, kWorkNameLen)) + " " + N(r->pos[0]) + "," + N(r->pos[1]) +
                         "," + N(r->pos[2]) + " wud " + std::to_string(r->wud));
        written.push_back(*r);
        return 0;
    }
    long guiSetWorkParamsWJ(long n, tagWrkJigInterface* r) override { return Set("work", n, r); }
    long guiSetJigParamsWJ(long n, tagWrkJigInterface* r) override { return Set("jig", n, r); }
    long guiSetChuckParamsWJ(long n, tagWrkJigInterface* r) override { return Set("chuck", n, r); }
    long guiGetErrorCount() override { return errorCount; }
    void guiInitProgressWJ(tagGUIPackParams*) override { calls.push_back("init progress"); }
    // Logged in calls, not in preview, although it concerns the preview.
    long guiTermPreview(long view, long kind) override {
        calls.push_back("term preview " + std::to_string(view) + " " + std::to_string(kind));
        return 0;
    }
    // The angles are logged but never used. With centreFromBox, a box from 0,0,0 to 10,20,30 gives
    // 5,10,30 for the top and 5,10,0 for the bottom; otherwise the box is ignored too.
    WjPoint guiCalcCenterPosWJ(const WjPoint& min, const WjPoint& max, const WjPoint& a, long top) override {
        calls.push_back("centre " + std::to_string(top) + " rot " + N(a[0]) + "," + N(a[1]) + "," + N(a[2]));
        // The middle of the unturned box's top or bottom face.
        if (centreFromBox) return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, top ? max[2] : min[2]};
        return top ? centreTop : centreBottom;
    }
    long guiAutoCalcWorkSize(tagGUIPackParams* pack) override {
        calls.push_back("auto size " + std::to_string(PackIntSlot(*pack, 0)));
        // A failure returns before the pack is touched, so the caller keeps its own values.
        if (autoSizeResult != 0) return autoSizeResult;
        // Read before the pack is overwritten: when the prepared autoSize has 0 in slot 0, the
        // caller gets its own kind back instead of 0.
        const int32_t kind = PackIntSlot(*pack, 0);
        *pack = autoSize;
        if (PackIntSlot(*pack, 0) == 0) PackIntSlot(*pack, 0) = kind;
        return 0;
    }
    long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack) override {
        calls.push_back("model info " + Narrow(path));
        if (modelInfoResult != 0) return modelInfoResult;
        *pack = modelInfo;
        return 0;
    }
    long guiCheckRvlStock(const wchar_t* path) override {
        calls.push_back("rvl " + Narrow(path));
        return rvlResult;
    }
    static std::string P(const WjPoint& p) { return N(p[0]) + "," + N(p[1]) + "," + N(p[2]); }
    // Returning 0 here lets the drawing calls below log and report success in one statement.
    long Log(std::string s) {
        preview.push_back(std::move(s));
        return 0;
    }
    // Shows the view number as well; most drawing calls below drop it from their text.
    long guiCreatePreviewFacet(long v, long o, tagGUIPackParams* pack) override {
        facetPacks.push_back(*pack);
        return Log("facet " + std::to_string(v) + " " + std::to_string(o) + " kind " +
                   std::to_string(PackIntSlot(*pack, 0)));
    }
    long guiDestroyPreviewFacet(long, long o) override { return Log("destroy " + std::to_string(o)); }
    long guiSetPreviewFacetOffset(long, long o, const WjPoint& p) override {
        return Log("offset " + std::to_string(o) + " " + P(p));
    }
    long guiSetPreviewFacetMatrix(long, long o, const WjPoint& p) override {
        return Log("matrix " + std::to_string(o) + " " + P(p));
    }
    long guiSetPreviewFacetColor(long, long o, long r, long g, long b) override {
        return Log("colour " + std::to_string(o) + " " + std::to_string(r) + "," + std::to_string(g) + "," +
                   std::to_string(b));
    }
    // The box counts as removed when either corner is null.
    long guiSetPvMinMaxBox(long, long o, const WjPoint* a, const WjPoint* b) override {
        if (!a || !b) return Log("no box " + std::to_string(o));
        return Log("box " + std::to_string(o) + " " + P(*a) + " " + P(*b));
    }
    long guiSetPvMinMaxBoxOffset(long, long o, const WjPoint& p) override {
        return Log("box offset " + std::to_string(o) + " " + P(p));
    }
    long guiSetPvMinMaxBoxMatrix(long, long o, const WjPoint& p) override {
        return Log("box matrix " + std::to_string(o) + " " + P(p));
    }
    long guiSetPvMinMaxBoxHiLight(long, long o, int16_t on) override {
        return Log("highlight " + std::to_string(o) + " " + std::to_string(on));
    }
    long guiGetPreviewFacetMinMax(long, long o, WjPoint& min, WjPoint& max) override {
        // Noted even for objects without a prepared box. Queries stay out of preview, so they do
        // not disturb the drawing order checked there.
        boxQueries.push_back(o);
        const auto found = facetBoxes.find(o);
        if (found == facetBoxes.end()) return 0;
        min = found->second.first;
        max = found->second.second;
        return 0;
    }
    // A quarter turn about Z, (x, y) to (-y, x); other angles leave the box.
    long guiRotateMinMax(WjPoint& min, WjPoint& max, const WjPoint& a) override {
        // Logged before the turn, so the entry holds the box as the caller passed it.
        turnedBoxes.push_back(P(min) + " " + P(max) + " rot " + P(a));
        // Looks at the Z angle alone and compares exactly: -90 or 450 leaves the box as it is, and
        // X and Y angles have no effect.
        if (a[2] == 90) {
            // Copies are needed because min is overwritten before max is worked out from it.
            // Negating y swaps its ends, so the new minimum x comes from the old maximum y: 1,2,0
            // to 3,5,4 becomes -5,1,0 to -2,3,4.
            const WjPoint lo = min, hi = max;
            min = {-hi[1], lo[0], lo[2]};
            max = {-lo[1], hi[0], hi[2]};
        }
        return 0;
    }
    // A null point is logged as "none", which keeps it apart from a point at 0,0,0.
    long guiCreatePvWorkCompFacet(long, long o, long entry, long placement, const WjPoint* p) override {
        return Log("station " + std::to_string(o) + " entry " + std::to_string(entry) + " kind " +
                   std::to_string(placement) + " " + (p ? P(*p) : std::string("none")));
    }
    long guiSetPrevieAxisMcWorkTable(long, long a) override { return Log("axis work " + std::to_string(a)); }
    // The nine values are not recorded, so a test cannot see them in preview.
    long guiCreatePreviewAxis(long, long a, const std::array<long, 9>&) override {
        return Log("axis " + std::to_string(a));
    }
    long guiSetPreviewAxisOrigin(long, long a, const WjPoint& p) override {
        return Log("axis origin " + std::to_string(a) + " " + P(p));
    }
    long guiDestroyPreviewAxis(long, long a) override { return Log("no axis " + std::to_string(a)); }
    long guiCreatePreviewPoint(long, long i, const WjPoint& p, const wchar_t* label, long) override {
        return Log("point " + std::to_string(i) + " " + P(p) + " " + Narrow(label));
    }
    // Includes the view number, unlike the "point" line that creates it.
    long guiDestroyPreviewPoint(long v, long i) override {
        return Log("no point " + std::to_string(v) + " " + std::to_string(i));
    }
    long guiSetPreviewPointColor(long, long i, long r, long g, long b) override {
        return Log("point colour " + std::to_string(i) + " " + std::to_string(r) + "," + std::to_string(g) + "," +
                   std::to_string(b));
    }
    // The rotary table's placement: the point moved by `workCoordShift`.
    WjPoint workCoordShift{};
    // The angles only reach the log; the result is a plain shift. With workCoordShift 10,0,0 the
    // point 1,2,3 comes back as 11,2,3, and with the default shift it comes back unchanged.
    WjPoint guiPreviewWorkCoord(const WjPoint& p, const WjPoint& a) override {
        Log("work coord " + P(p) + " rot " + P(a));
        return {p[0] + workCoordShift[0], p[1] + workCoordShift[1], p[2] + workCoordShift[2]};
    }
    long guiSetPreviewWorkCoordAxisRotate(long, long i, const WjPoint& a) override {
        return Log("axis rotate " + std::to_string(i) + " " + P(a));
    }
    WjPoint guiGetSettingOrigin() override { return settingOrigin; }

    // One prepared answer to guiGetPreviewPickInfo, including the result code it returns.
    struct Pick {
        long result = 0;
        long kind = 1;
        long object = -1;
        WjPoint point{};
        WjPoint normal{};
    };
    // Used from the front, one for each query, so a test queues picks in the order the code will
    // ask for them.
    std::deque<Pick> picks;
    long faceResult = 1;
    WjPoint faceOffset{};
    long guiSetPreviewArrow(long, long a, const WjPoint& s, const WjPoint& d, double length) override {
        return Log("arrow " + std::to_string(a) + " " + P(s) + " " + P(d) + " " + N(length));
    }
    long guiSetPreviewArrowColor(long, long a, long r, long g, long b) override {
        return Log("arrow colour " + std::to_string(a) + " " + std::to_string(r) + "," + std::to_string(g) + "," +
                   std::to_string(b));
    }
    long guiDestroyPreviewArrow(long, long a) override { return Log("no arrow " + std::to_string(a)); }
    long guiGetPreviewPickInfo(long, long& kind, long& object, WjPoint& point, WjPoint& normal) override {
        // With no pick left the call returns -1 and does not write the caller's variables. A
        // queued pick fills them whatever its result is, even a failing one.
        if (picks.empty()) return -1;
        const Pick p = picks.front();
        picks.pop_front();
        kind = p.kind;
        object = p.object;
        point = p.point;
        normal = p.normal;
        return p.result;
    }
    long guiGetFaceToFaceDist(const WjPoint& p1, const WjPoint& n1, const WjPoint& p2, const WjPoint& n2,
                              WjPoint& offset) override {
        Log("face to face " + P(p1) + " " + P(n1) + " " + P(p2) + " " + P(n2));
        // Written whatever faceResult is, so a test of the failing case can also check that the
        // offset is then ignored.
        offset = faceOffset;
        return faceResult;
    }
};

// A page's placement edits, focus, reports to the set-up dialog and work-coordinate choice, kept.
template <class View>
class FakePlacementView : public View {
public:
    // False at first, so a page reports no window until a test sets this.
    bool window = false;
    std::vector<std::pair<long, long>> sent;
    // Serves both directions: a test types by storing text here and reads back what the page set.
    // An id never stored reads as empty text.
    std::map<int, std::wstring> edits;
    int focused = 0;
    // Handed back as it is; while empty, the choice ends with no coordinate.
    std::optional<WjCoordChoice> coord;
    // Not owned: valid only as long as the table the page passed in.
    const WjCoordTable* coordTableSeen = nullptr;

    bool PageWindowExists() const override { return window; }
    void SendItemChanged(long rebuild, long fit) override { sent.emplace_back(rebuild, fit); }
    std::wstring EditText(int id) const override {
        auto it = edits.find(id);
        return it == edits.end() ? std::wstring() : it->second;
    }
    void SetEditText(int id, const std::wstring& t) override { edits[id] = t; }
    int FocusedEdit() const override { return focused; }
    void FocusPage() override {}
    std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* t) override {
        coordTableSeen = t;
        return coord;
    }
};

// The work page's controls without windows.
class FakeWorkPageView : public FakePlacementView<WorkPageView> {
public:
    int messages = 0;
    bool fileRadio = false;
    std::wstring stockFile;
    int axis = 2;
    WorkPageControls controls;
    std::uint32_t colour = 0;
    // Reset it to make PrecisionTexts return nothing, which differs from the two "0" texts it
    // holds at first.
    std::optional<std::pair<std::wstring, std::wstring>> precision = std::make_pair(L"0", L"0");
    long slider = 0;
    int densityBoxes = 0;
    WjPoint densityMin{};
    WjPoint densityMax{};
    long shapeResult = 1;
    // The pack as the page handed it over, before shapeEdit changes anything.
    tagGUIPackParams shapeIn{};
    std::function<void(tagGUIPackParams&)> shapeEdit;
    std::optional<std::wstring> chosenFile;
    int shapeRuns = 0;

    void ShowMessageDialog() override { ++messages; }
    bool FileRadioChecked() const override { return fileRadio; }
    void SetSourceRadio(bool fromFile) override { fileRadio = fromFile; }
    std::wstring StockFileText() const override { return stockFile; }
    void SetStockFileText(const std::wstring& p) override { stockFile = p; }
    int AxisSelection() const override { return axis; }
    void SetAxisSelection(int s) override { axis = s; }
    void ApplyControls(const WorkPageControls& c) override { controls = c; }
    void SetColour(std::uint32_t c) override { colour = c; }
    std::optional<std::pair<std::wstring, std::wstring>> PrecisionTexts() const override { return precision; }
    void SetPrecisionTexts(const std::wstring& p, const std::wstring& b) override { precision = std::make_pair(p, b); }
    long SliderPos() const override { return slider; }
    void SetSliderPos(long p) override { slider = p; }
    void SetDensityBox(const WjPoint* min, const WjPoint* max) override {
        // Counted even when both corners are null. A null corner keeps the previous value, so
        // densityMin and densityMax alone do not show that the box was taken away.
        ++densityBoxes;
        if (min) densityMin = *min;
        if (max) densityMax = *max;
    }
    long RunShapeChoice(tagGUIPackParams& pack, bool) override {
        ++shapeRuns;
        shapeIn = pack;
        // The edit plays the user's input and runs only with result 1; any other result returns
        // the pack unchanged.
        if (shapeResult == 1 && shapeEdit) shapeEdit(pack);
        return shapeResult;
    }
    std::optional<std::wstring> ChooseStockFile(const std::wstring&) override { return chosenFile; }
    // The machine-model display dialog: what it was given, and what the user leaves in it.
    std::optional<VmWorkDisplay> displayAnswer;
    std::vector<VmWorkDisplay> displayShown;
    bool RunMachineModelDisplay(VmWorkDisplay& values) override {
        // Recorded before the answer is looked at, so a dialog left without an answer is counted
        // too and keeps the caller's values.
        displayShown.push_back(values);
        if (!displayAnswer) return false;
        values = *displayAnswer;
        return true;
    }
};

// A work page with its own fake controls.
class FakeWorkPage : public WorkPageModel {
public:
    // Bases are initialised before members, so *view is read for the base while the pointer still
    // owns the view; the move afterwards changes the owner, not the address, and the base's
    // reference stays good. The pointer must not be null.
    FakeWorkPage(SetWrkJigCalls& kernel, std::uint32_t mode, std::unique_ptr<FakeWorkPageView> view)
        : WorkPageModel(kernel, *view, mode, 3), m_owned(std::move(view)) {}
    FakeWorkPageView& View() { return *m_owned; }

private:
    // The base keeps only a reference to the view and never uses it while it goes.
    std::unique_ptr<FakeWorkPageView> m_owned;
};

// Used by FakeSetupView::CreatePage for every kind except works. It opens no shape dialog and
// simply returns shapeResult.
class FakeJigPage : public CWrkJigChuckDlg {
public:
    long shapeResult = 1;
    bool window = false;
    long EditShape() override { return shapeResult; }
    bool HasWindow() const override { return window; }
};

// Only records: posted and sent notifications are not delivered to anyone, so a test has to call
// the receiving method itself when it wants the effect.
class FakeListView : public SetWrkJigListView {
public:
    std::vector<std::pair<long, long>> posted;
    int selectionSent = 0;
    std::vector<long> deletes;
    std::vector<long> copies;
    long selected = -1;
    // Empty until the first EnableButtons call, then the four states in argument order.
    std::vector<bool> buttons;
    int invalidated = 0;
    std::optional<WjCoordChoice> coord;
    void PostItemChanged(long row, long name) override { posted.emplace_back(row, name); }
    void SendSelectionChanged() override { ++selectionSent; }
    void SendDeleteItem(long row) override { deletes.push_back(row); }
    void PostCopyItem(long row) override { copies.push_back(row); }
    long SelectedRow() const override { return selected; }
    void EnableButtons(bool a, bool b, bool c, bool d) override { buttons = {a, b, c, d}; }
    void InvalidateList() override { ++invalidated; }
    std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable*) override { return coord; }
};

// Stands for the dialog window. It builds the pages the model asks for, answers questions from
// queues, and keeps the last state it was given for tabs, labels and controls. Page windows and
// preview objects go into log by page name, so pages with equal names cannot be told apart there.
class FakeSetupView : public SetWrkJigView {
public:
    // The list model is built even when withList is false; ListPage then just returns null. It
    // gets listView, which is declared before m_list and so exists first and goes last.
    explicit FakeSetupView(SetWrkJigCalls& kernel, std::uint32_t mode, bool withList = true)
        : m_kernel(kernel), m_mode(mode), m_list(kernel, listView, mode, 3, false) {
        hasList = withList;
    }
    std::vector<WjTabEntry> tabs;
    int selectedTab = -1;
    std::vector<std::wstring> entryLabels;
    long originRadio = -1;
    SetWrkJigControls controls;
    std::vector<std::uint32_t> errors;
    std::vector<std::wstring> questions;
    // Answers in the order they will be asked for; an empty queue answers yes, here and for
    // yesNoCancel.
    std::deque<bool> yesNo;
    std::deque<WorkEditAnswer> yesNoCancel;
    int messages = 0;
    // The path ChooseWorkFile returns; reset it to play a dialog closed without a file.
    std::optional<std::wstring> workFile = std::wstring(L"/w/cut.wrk");
    std::optional<WjPoint> point;
    bool hasList = true;
    bool hasAdd = true;
    bool hasCoord = true;
    bool batch = false;
    std::vector<std::string> log;
    // Appears in kernel logs as the view number, as in "term preview 7 16".
    long previewView = 7;
    // Shape results for new pages, used in order; 1 when empty.
    std::deque<long> shapeResults;
    // Not owned: CreatePage hands each page to its caller, so an entry dangles once that page is
    // gone.
    std::vector<CWrkJigChuckDlg*> created;
    const CWrkJigChuckDlg* shown = nullptr;
    WjTab shownKind = WjTab::kItem;
    long listRows = -1;
    // Starts at -2 so that a refresh passing -1 can be told from no refresh at all.
    long listSelected = -2;
    FakeListView listView;

    std::unique_ptr<CWrkJigChuckDlg> CreatePage(int kind) override {
        // Taken for every new page of any kind. With 1 and 0 queued, the first page's shape edit
        // returns 1, the second's 0 and the third's 1 again.
        const long result = shapeResults.empty() ? 1 : shapeResults.front();
        if (!shapeResults.empty()) shapeResults.pop_front();
        // Works get a real WorkPageModel over fake controls, so their own logic runs in the tests;
        // the other kinds get the stub page.
        if (kind == wj_kind::kWork) {
            auto page = std::make_unique<FakeWorkPage>(m_kernel, m_mode, std::make_unique<FakeWorkPageView>());
            page->View().shapeResult = result;
            created.push_back(page.get());
            return page;
        }
        auto page = std::make_unique<FakeJigPage>();
        page->shapeResult = result;
        created.push_back(page.get());
        return page;
    }
    void CreatePageWindow(CWrkJigChuckDlg& page) override { log.push_back("window " + Narrow(page.m_strName)); }
    void DestroyPageWindow(CWrkJigChuckDlg& page) override { log.push_back("destroy " + Narrow(page.m_strName)); }
    void SetTabs(const std::vector<WjTabEntry>& t) override { tabs = t; }
    void SelectTab(int t) override { selectedTab = t; }
    int SelectedTab() const override { return selectedTab; }
    void ShowTabPage(const CWrkJigChuckDlg* page, WjTab kind) override {
        shown = page;
        shownKind = kind;
    }
    void SetEntryLabels(const std::vector<std::wstring>& l, int) override { entryLabels = l; }
    void SetOriginRadio(long k) override { originRadio = k; }
    void ApplyControls(const SetWrkJigControls& c) override { controls = c; }
    void Error(std::uint32_t id) override { errors.push_back(id); }
    bool AskYesNo(const std::wstring& text) override {
        questions.push_back(text);
        // The question is kept in either case, so tests can check the text without preparing an
        // answer.
        if (yesNo.empty()) return true;
        const bool a = yesNo.front();
        yesNo.pop_front();
        return a;
    }
    WorkEditAnswer AskYesNoCancel(const std::wstring& text) override {
        questions.push_back(text);
        if (yesNoCancel.empty()) return WorkEditAnswer::kYes;
        const WorkEditAnswer a = yesNoCancel.front();
        yesNoCancel.pop_front();
        return a;
    }
    void ShowMessageDialog() override { ++messages; }
    std::optional<std::wstring> ChooseWorkFile(long) override { return workFile; }
    // Hands the request over once: the exchange resets it, so a second call returns 0.
    std::uint32_t TakeAddInRequest() override { return std::exchange(addInRequest, 0u); }
    std::optional<std::wstring> SaveFileByAddIn(long work, const std::wstring& path) override {
        log.push_back("addin save " + std::to_string(work) + " " + Narrow(path));
        // Empty unless a test sets it; the attempt is logged either way.
        return byAddIn;
    }
    std::uint32_t addInRequest = 0;
    std::optional<std::wstring> byAddIn;
    bool BatchMode() const override { return batch; }
    std::optional<WjPoint> EnterPoint(std::uint32_t, const WjPoint&) override { return point; }
    SetWrkJigListModel* ListPage() override { return hasList ? &m_list : nullptr; }
    void RefreshListControl(long rows, long selected) override {
        listRows = rows;
        listSelected = selected;
    }
    bool HasAddPage() const override { return hasAdd; }
    bool HasCoordPage() const override { return hasCoord; }
    void BuildPreviewObject(CWudData&, CWrkJigChuckDlg& p) override { log.push_back("build " + Narrow(p.m_strName)); }
    void MovePreviewObject(CWrkJigChuckDlg& p) override { log.push_back("move " + Narrow(p.m_strName)); }
    void RemovePreviewObject(CWudData&, CWrkJigChuckDlg& p) override {
        log.push_back("remove " + Narrow(p.m_strName));
    }
    void StopPreviewRedraw() override { log.push_back("stop redraw"); }
    long PreviewView() const override { return previewView; }
    // Clears first and sets second, so a bit named in both ends up set: flags 6 with set 1 and
    // clear 3 give 4, then 5.
    void ChangePreviewFlags(std::uint32_t set, std::uint32_t clear) override { previewFlags = (previewFlags & ~clear) | set; }
    void RepaintPreview() override { ++repaints; }
    void UpdateWorkCoordMarker() override { ++markerUpdates; }
    int markerUpdates = 0;
    std::uint32_t previewFlags = 0;
    int repaints = 0;

    // Labels alone, in tab order, for comparing a whole tab row in one check.
    std::vector<std::wstring> TabLabels() const {
        std::vector<std::wstring> out;
        for (const auto& t : tabs)
            out.push_back(t.label);
        return out;
    }

private:
    // A reference handed on to each work page, so the kernel must outlive the view and its pages.
    SetWrkJigCalls& m_kernel;
    std::uint32_t m_mode;
    SetWrkJigListModel m_list;
};

} // namespace wjfake
