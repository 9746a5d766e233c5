// A shape-selection kernel that records the preview builds and answers them as told, and a
// selection window that keeps its radio buttons and records what the logic did to it.
#pragma once

#include "simstudio/workui/ShapeSelCalls.h"
#include "simstudio/workui/ShapeSelModel.h"
#include "simstudiores/StringTable.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace shapefake {

// Helpers make zeroed packs and read or write their fixed char16_t slots, and two fakes stand on
// either side of a ShapeSelModel. The kernel fake keeps what the model sends and answers from
// fields the test sets; the view fake holds the checked row and stores or counts calls.
// RunPreviewJob does its work in place, so a build is recorded before the model's call returns.
// ShapeSelFixture joins the three: a test drives the model, then reads the fakes. The kinds on
// offer live in ShapeKindTable(), outside the fixture, and carry over to the next selection.
inline std::unique_ptr<tagGUIPackParams> Pack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}
inline void SetPath(tagGUIPackParams& pack, int slot, const std::wstring& path) {
    // At most units 0 to 258 are written, so a path of 300 is cut to 259 and the zero at index 259
    // stays. No terminator is written, so the slot must be zero beforehand: "ab" set over "wxyz"
    // would read back as "abyz".
    for (std::size_t i = 0; i < path.size() && i < 259; ++i)
        pack.szPath[slot][i] = static_cast<char16_t>(path[i]);
}
inline std::wstring Path(const tagGUIPackParams& pack, int slot) {
    std::wstring out;
    // The bound ends the read even when a slot is full and has no terminator. Units are widened
    // one by one, so where wchar_t has 32 bits a surrogate pair stays two characters; compare such
    // a path through platform::GetUtf16 instead.
    for (int i = 0; i < 260 && pack.szPath[slot][i] != u'\0'; ++i)
        out += static_cast<wchar_t>(pack.szPath[slot][i]);
    return out;
}
inline std::wstring Text(const tagGUIPackParams& pack, int slot) {
    std::wstring out;
    for (int i = 0; i < 256 && pack.szText[slot][i] != u'\0'; ++i)
        out += static_cast<wchar_t>(pack.szText[slot][i]);
    return out;
}
// Every kind on offer but IGES, as a fresh program starts.
inline void OfferAll() {
    for (SHAPEKINDITEM& item : ShapeKindTable())
        item.bEnable = 1;
    // The loop has just enabled this row too, so it must be cleared afterwards.
    ShapeKindTable()[kShapeIgesRow].bEnable = 0;
}

class FakeShapeKernel : public ShapeSelCalls {
public:
    long guiCreatePreviewFacet(long view, long object, tagGUIPackParams* pack) override {
        // The pack is copied, so later changes to the caller's pack do not alter the record. A
        // build told to fail is recorded as well, and builds[i] belongs to buildViews[i].
        builds.push_back(*pack);
        buildViews.push_back(view);
        (void)object;
        return buildResult;
    }
    long guiTermPreview(long view, long kind) override {
        terms.push_back({view, kind});
        return 0;
    }
    long guiGetErrorCount() override { return errorCount; }
    long guiDestroyPreviewFacet(long, long object) override {
        destroyed.push_back(object);
        return 0;
    }
    long guiSetPreviewFacetColor(long, long object, long r, long g, long b) override {
        colours.push_back({object, r, g, b});
        return 0;
    }
    long guiGetPreviewFacetMinMax(long, long, double* min3, double* max3) override {
        for (int k = 0; k < 3; ++k) {
            min3[k] = boxMin[static_cast<std::size_t>(k)];
            max3[k] = boxMax[static_cast<std::size_t>(k)];
        }
        return 0;
    }
    void SetLathePlane(long view) override { lathePlanes.push_back(view); }
    double guiGetOCCDeflection(const std::wstring&) override { return 0.3; }
    void guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) override {
        stepParam = {linear, angular, path};
    }
    // The converter's STEP options as last set; something else put there at the start.
    struct StepParam {
        double linear, angular;
        std::wstring path;
    } stepParam{0.5, 0.25, L"/other.step"};
    std::vector<long> destroyed;
    std::vector<std::array<long, 4>> colours;
    std::array<double, 3> boxMin{}, boxMax{};
    std::vector<long> lathePlanes;
    std::vector<tagGUIPackParams> builds;
    std::vector<long> buildViews;
    std::vector<std::array<long, 2>> terms;
    long buildResult = 0;
    long errorCount = 0;
};

class FakeShapeView : public ShapeSelView {
public:
    bool ButtonChecked(int row) const override { return checked == row; }
    void CheckButton(int row) override { checked = row; }
    // The row indexes the array unchecked, so it must lie between 0 and kShapeKindCount - 1.
    void EnableButton(int row, bool enable) override { enabled[static_cast<std::size_t>(row)] = enable; }
    void ShowGroup(int row, bool show) override { shown[static_cast<std::size_t>(row)] = show; }
    void RefreshItem(int, int) override {}
    void ShowKindImage(int row) override { image = row; }
    void SetGridRedraw(bool) override {}
    void FocusFirstItem(int) override {}
    void SendKindChanged(long kind) override { kindsSent.push_back(kind); }
    void PostPreviewEnded() override { ++previewEnds; }
    long InitPreview() override { return initView; }
    ShapePreviewRun RunPreviewJob(const std::function<long()>& work) override {
        // A job that does not end with kDone never calls work, so the kernel sees no build; the 0
        // returned with it is no build result.
        if (jobEnd != ShapePreviewEnd::kDone) return {jobEnd, 0};
        return {ShapePreviewEnd::kDone, work()};
    }
    void ShowMessageDialog() override { ++messageDialogs; }
    void FitPreview() override { ++fits; }
    void StopPreviewRedraw() override { ++redrawStops; }
    void Invalidate() override {}

    int checked = -1;
    std::array<bool, kShapeKindCount> enabled{};
    std::array<bool, kShapeKindCount> shown{};
    int image = -1;
    std::vector<long> kindsSent;
    int previewEnds = 0;
    long initView = 3;
    ShapePreviewEnd jobEnd = ShapePreviewEnd::kDone;
    int messageDialogs = 0;
    int fits = 0;
    int redrawStops = 0;
};

// A selection as a host makes it: kinds chosen, window set up.
struct ShapeSelFixture {
    explicit ShapeSelFixture(const tagGUIPackParams* available = nullptr) : model(kernel, view) {
        auto none = Pack();
        // The pack lists the kinds to withhold, so the zeroed one, with a count of 0, withholds
        // none beyond IGES. This comes before OnInitDialog, which enables the buttons from the
        // resulting table.
        model.SetAvailableKinds(available ? *available : *none);
        model.OnInitDialog();
    }
    // Members are built in this order and destroyed in reverse, so both fakes exist for as long as
    // the model that uses them.
    FakeShapeKernel kernel;
    FakeShapeView view;
    ShapeSelModel model;
};

} // namespace shapefake
