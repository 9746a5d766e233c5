// A shape page window, a shape page and a dialog view that keep what the milling tool dialog's logic
// did to them.
#pragma once

#include "simstudio/tooldlg/ToolCutPages.h"
#include "simstudio/tooldlg/ToolMillModel.h"
#include "simstudio/tooldlg/ToolMillParam.h"
#include "simstudio/tooldlg/ToolOptPage.h"
#include "ToolMillFakes.h"

#include <memory>

namespace millfake {

// Stands in for the window around the shape page. Setting creates to false plays a failed window
// creation. The picture starts at -2, so a test can tell a window that was never given a cell from
// one that was given -1 or 0.
class FakeParamWindow : public FakePageView<ToolMillParamWindow> {
public:
    bool creates = true;
    int picture = -2;
    bool CreateWindow() override { return creates; }
    void ShowKindPicture(int cell) override { picture = cell; }
};

// A shape page that records what the dialog asked of it.
class FakePage : public CToolMillParamBase {
public:
    std::vector<std::string> calls;
    double length = 100;
    long storeResult = 0;
    bool creates = true;
    FakeMillKernel* kernel = nullptr;
    // The call is recorded before the result is returned, so a refused creation still leaves its
    // entry. The two flags print as 0 or 1: a new end mill on channel 1 gives "create 1 90001 0
    // 0".
    bool CreatePage(long channel, long kind, bool existing, bool library) override {
        calls.push_back("create " + std::to_string(channel) + " " + std::to_string(kind) + " " +
                        std::to_string(existing) + " " + std::to_string(library));
        return creates;
    }
    void InitNewTool() override { calls.push_back("new"); }
    void LoadFromToolList(long number, const wchar_t* name) override {
        calls.push_back("load " + std::to_string(number) + " " + (name ? Narrow(name) : std::string("-")));
    }
    void LoadFromLibrary(long entry) override { calls.push_back("library " + std::to_string(entry)); }
    // Also writes "page store" into the kernel's own call list, which lets a test check where the
    // page's store falls among the kernel calls. It returns 0 whatever storeResult holds.
    long StoreToToolList() override {
        calls.push_back("store");
        if (kernel) kernel->calls.push_back("page store");
        return 0;
    }
    // The entry number is taken from integer slot 1 of the pack. Only a storeResult of 0 passes
    // the pack on to the kernel, so a simulated failure leaves the library as it was. The kernel's
    // own result is dropped.
    long StoreToLibrary(tagGUIPackParams* pack) override {
        calls.push_back("storelib " + std::to_string(PackIntSlot(*pack, 1)));
        if (kernel && storeResult == 0) kernel->guiAddToolLibList(1, PackIntSlot(*pack, 1), pack);
        return storeResult;
    }
    void SendToPreview(bool fit) override { calls.push_back(fit ? "preview fit" : "preview"); }
    void GetToolLength(double& l) override { l = length; }
    void UpdateDependentValues() override { calls.push_back("dependent"); }
    // Writes only the first diameter and leaves the second as the caller had it. The fixed 10
    // enters the dialog's optimisation results: at depth 5 a flat end mill has a full
    // cross-section of 5 * 10 = 50.
    void GetDiameters(double* first, double*) override {
        if (first) *first = 10;
    }
    void ResetPresetList(long index) override { calls.push_back("reset " + std::to_string(index)); }
};

struct FakeMessage {
    int control;
    std::wstring text;
    ToolMessageKind kind;
};

// Owns the recording page and the tab page models and hands them out as raw pointers, so they live
// no longer than the view. Controls and host are declared before the models built over them, which
// makes the models go first on destruction. The kernel is only referenced and must outlive the
// view.
class FakeMillView : public FakeControlsView<ToolMillView> {
public:
    FakeMillKernel& kernel;
    std::wstring caption;
    std::vector<FakeMessage> messages;
    bool answerYes = true;
    FakePage page;
    bool hasPage = true;
    FakeControls cutControls, holeControls;
    FakePageHost pageHost;
    std::unique_ptr<ToolCutModel> cut;
    std::unique_ptr<ToolHoleModel> hole;
    FakeControls optControls;
    std::unique_ptr<ToolOptModel> opt;
    int optDecimals = 4;
    std::vector<std::uint32_t> tabs;
    int shownTab = -1;
    bool previewOk = true;
    int view = 3;
    int redraws = 0;
    std::vector<std::uint32_t> colours = std::vector<std::uint32_t>(120, 0);
    int colour = 0;
    std::vector<std::pair<long, long>> notified;
    std::vector<int> ended;
    bool placed = false;

    explicit FakeMillView(FakeMillKernel& k) : kernel(k) { page.kernel = &k; }

    void SetCaption(const std::wstring& t) override { caption = t; }
    bool MessageAt(int control, const std::wstring& text, ToolMessageKind kind, int) override {
        messages.push_back({control, text, kind});
        return answerYes;
    }
    // A page of the test's own in place of the recording one.
    CToolMillParamBase* pageOverride = nullptr;
    // An override wins even when hasPage is false. In either case ownership stays outside the
    // caller: the recording page is a member of this view, and an override belongs to the test
    // that set it.
    CToolMillParamBase* CreateParamPage(long) override {
        if (pageOverride != nullptr) return pageOverride;
        return hasPage ? &page : nullptr;
    }
    void PlaceParamPage() override { placed = true; }
    // The usage figures the report page was given; false refuses the page.
    std::unique_ptr<tagGUIPackParams> usage;
    bool reportOk = true;
    // The refusal comes first, so a refused page leaves neither a tab nor figures. The figures are
    // copied because the caller's pack need not outlive the call.
    bool CreateReportPage(std::uint32_t text, const tagGUIPackParams& figures) override {
        if (!reportOk) return false;
        tabs.push_back(text);
        usage = std::make_unique<tagGUIPackParams>(figures);
        return true;
    }
    ToolCutModel* CreateCutPage(std::uint32_t text) override {
        tabs.push_back(text);
        cut = std::make_unique<ToolCutModel>(cutControls, kernel, pageHost, 3);
        cut->Init();
        return cut.get();
    }
    ToolHoleModel* CreateHolePage(std::uint32_t text) override {
        tabs.push_back(text);
        hole = std::make_unique<ToolHoleModel>(holeControls, kernel, pageHost, 3);
        hole->Init();
        return hole.get();
    }
    // optDecimals is read here, so a test must set it before the dialog builds its tabs. Creating
    // the page again destroys the previous model, and pointers to that one become invalid.
    ToolOptModel* CreateOptPage(std::uint32_t text) override {
        tabs.push_back(text);
        opt = std::make_unique<ToolOptModel>(optControls, kernel, pageHost, optDecimals);
        opt->Init();
        return opt.get();
    }
    void ShowTabPage(int index) override { shownTab = index; }
    bool InitPreview() override { return previewOk; }
    int PreviewView() const override { return previewOk ? view : -1; }
    void RedrawPreview() override { ++redraws; }
    std::vector<std::uint32_t> CutColours() override { return colours; }
    void SelectColour(int index) override { colour = index; }
    int ColourIndex() const override { return colour; }
    void NotifyStored(long number, long bits) override { notified.emplace_back(number, bits); }
    void EndDialog(int result) override { ended.push_back(result); }
};

} // namespace millfake
