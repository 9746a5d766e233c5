// The measurement collation dialog over a kernel that stores the settings as the real one does
// (seven characters of the code).
#include "simstudio/analysis/MeasureCollateModel.h"

#include "ModelCompFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace MeasureCollateModelTest_cases {
using namespace measure_collate;
namespace {

// Stands in for the kernel's collation store, so the dialog model can be followed from loading its
// fields through OK to the run. Init fills the view from the kernel, Ok sends the fields back and
// starts the matching, and Browse stores the path without waiting for OK. The counters sets and
// runs let a test tell these steps apart.
class CollateKernel : public MeasureCollateCalls {
public:
    std::wstring GetPathName(long kind, long) override { return kind == 16 ? path : std::wstring(); }
    void SetPathName(long kind, long, const std::wstring& p) override {
        if (kind == 16) path = p;
    }
    void guiGetMeasureCollate(tagGUIPackParams* pack) override {
        // copy adds no terminator, so the text ends properly only if the caller passes a zeroed
        // pack.
        code.copy(pack->szText[0], code.size());
        for (int i = 0; i < 3; ++i)
            PackIntSlot(*pack, i) = ints[i];
        pack->dValue[0] = lengths[0];
        pack->dValue[1] = lengths[1];
    }
    void guiSetMeasureCollate(tagGUIPackParams* pack) override {
        // Cutting on store makes the loss visible on the next load: ABCDEFGHI is kept as ABCDEFG.
        code = std::u16string(pack->szText[0]).substr(0, 7);
        for (int i = 0; i < 3; ++i)
            ints[i] = PackIntSlot(*pack, i);
        lengths[0] = pack->dValue[0];
        lengths[1] = pack->dValue[1];
        ++sets;
    }
    // The comma counts the run first and then returns the scripted result.
    long guiZfmatchingGo() override { return ++runs, result; }
    std::wstring path = L"old.csv";
    std::u16string code = u"AB";
    int ints[3] = {1, 2, 3};
    // The second length is a tiny negative number that rounds to zero at three decimals; the view
    // must show 0.000 without a minus sign.
    double lengths[2] = {0.5, -0.00001};
    int sets = 0, runs = 0;
    long result = 0;
};

class CollateView : public FakeControls<MeasureCollateView> {
public:
    std::optional<std::wstring> ChooseDataFile(const std::wstring&) override { return chosen; }
    // Left empty, this acts as a file chooser that was cancelled.
    std::optional<std::wstring> chosen;
};

TEST(MeasureCollateModel, ShowsStoresAndRuns) {
    CollateKernel kernel;
    CollateView view;
    MeasureCollateModel model(kernel, view, 3);
    model.Init();
    EXPECT_EQ(view.texts[kPath], L"old.csv");
    EXPECT_EQ(view.texts[kCode], L"AB");
    EXPECT_EQ(view.texts[kInts[2]], L"3");
    EXPECT_EQ(view.texts[kLengths[1]], L"0.000");

    view.texts[kCode] = L"ABCDEFGHI";
    // Leading digits count, so 12abc is read as 12, while x has none and is read as 0.
    view.texts[kInts[0]] = L"12abc";
    view.texts[kLengths[0]] = L"x";
    model.Ok();
    EXPECT_EQ(kernel.runs, 1);
    EXPECT_EQ(kernel.ints[0], 12);
    EXPECT_DOUBLE_EQ(kernel.lengths[0], 0) << "bad numbers read as 0";
    EXPECT_EQ(view.paneRefreshes, 1);
    EXPECT_EQ(view.messageDialogs, 0);
    model.Init();
    EXPECT_EQ(view.texts[kCode], L"ABCDEFG") << "reopened, the cut code";

    // A negative result from the run must bring up the message dialog, which the successful run
    // above did not.
    kernel.result = -1;
    model.Ok();
    EXPECT_EQ(view.messageDialogs, 1);
}

TEST(MeasureCollateModel, BrowseStoresThePathAtOnce) {
    CollateKernel kernel;
    CollateView view;
    MeasureCollateModel model(kernel, view, 3);
    model.Init();
    view.chosen = L"new.csv";
    model.Browse();
    EXPECT_EQ(kernel.path, L"new.csv");
    EXPECT_EQ(view.texts[kPath], L"new.csv");
    EXPECT_EQ(kernel.sets, 0) << "the settings wait for OK";
    // A cancelled chooser must leave the stored path as it was.
    view.chosen.reset();
    model.Browse();
    EXPECT_EQ(kernel.path, L"new.csv");
}

} // namespace
} // namespace MeasureCollateModelTest_cases
