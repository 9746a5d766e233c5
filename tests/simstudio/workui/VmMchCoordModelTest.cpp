// The machine-coordinate dialog's logic over a fake model and preview.
#include "simstudio/workui/VmMchCoordModel.h"

#include "VmDlgFakes.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vmfake;

namespace {

// Counts the calls the model makes on its host. A test sets view to -1 before Open to stand for a
// preview that has no view.
class FakePreviewHost : public VmMchCoordHost {
public:
    int view = 7;
    int fits = 0, invalidates = 0, stops = 0;
    int PreviewView() const override { return view; }
    void FitPreview() override { ++fits; }
    void InvalidatePreview() override { ++invalidates; }
    void StopPreviewRedraw() override { ++stops; }
};

using Lines = std::vector<std::string>;

TEST(VmMchCoordModelTest, AnglesAreShownWithTheDecimalsAndTheTriadsBuilt) {
    FakeDlgKernel kernel;
    kernel.mchAngles = {12.34567, -0.00004, 90};
    FakePreviewHost host;
    VmMchCoordModel model(kernel, host, 3);
    model.Open();
    // Plain formatting would give -0.00004 as "-0.000"; the expected "0.000" shows that a value
    // rounding to zero loses its sign.
    EXPECT_EQ(model.Texts(), (std::array<std::wstring, 3>{L"12.346", L"0.000", L"90.000"}));
    // The turn takes the angles unrounded: -0.00004 arrives as -4e-05 although its text reads
    // 0.000.
    EXPECT_EQ(kernel.previewCalls, (Lines{"triad 7 0 8", "triad 7 1 16", "turn 7 0 12.3457 -4e-05 90"}));
    EXPECT_EQ(host.fits, 1);
    EXPECT_EQ(host.invalidates, 1);

    VmMchCoordModel four(kernel, host, 4);
    // The fake still holds the three angles from above, so zeros can come only from the failed
    // result.
    kernel.mchAngleResult = -1;
    four.Open();
    EXPECT_EQ(four.Texts(), (std::array<std::wstring, 3>{L"0.0000", L"0.0000", L"0.0000"}))
        << "a failed read shows zeros";
}

TEST(VmMchCoordModelTest, LongNumbersAreWrittenWhole) {
    // 1e80 has 81 digits before the point and the last case 90 after it, so a short fixed buffer
    // would cut either one.
    const struct {
        double value;
        int decimals;
        std::size_t fraction;
    } cases[] = {{1e80, 3, 3}, {-1.7976931348623157e308, 4, 4}, {0.5, 90, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.decimals));
        const std::wstring text = VmMchCoordModel::Format(c.value, c.decimals);
        EXPECT_EQ(std::wcstod(text.c_str(), nullptr), c.value);
        ASSERT_NE(text.find(L'.'), std::wstring::npos);
        EXPECT_EQ(text.size() - text.find(L'.') - 1, c.fraction);
    }
}

TEST(VmMchCoordModelTest, EditsTurnThePreviewOnlyAndOkSetsTheModel) {
    FakeDlgKernel kernel;
    FakePreviewHost host;
    VmMchCoordModel model(kernel, host, 4);
    model.Open();
    kernel.previewCalls.clear();
    // "x" is no number and is read as 0, which is the last angle in the expected turn.
    const std::array<std::wstring, 3> texts{L"1", L"22.5", L"x"};
    model.OnCommitted(1757, texts);
    model.OnCommitted(1000, texts);
    // Two commits but one turn: id 1757 turns the preview, id 1000 is ignored.
    EXPECT_EQ(kernel.previewCalls, Lines{"turn 7 0 1 22.5 0"});
    EXPECT_TRUE(kernel.angleSets.empty()) << "the model is not changed before OK";

    model.Ok(texts);
    ASSERT_EQ(kernel.angleSets.size(), 1u);
    EXPECT_EQ(kernel.angleSets[0].y, 22.5);
    EXPECT_EQ(kernel.previewCalls.back(), "term 7 16");
    EXPECT_EQ(host.stops, 1);
}

TEST(VmMchCoordModelTest, CancelAndAPreviewWithoutView) {
    FakeDlgKernel kernel;
    FakePreviewHost host;
    host.view = -1;
    VmMchCoordModel model(kernel, host, 4);
    model.Open();
    EXPECT_TRUE(kernel.previewCalls.empty());
    EXPECT_EQ(host.fits, 0);
    model.OnCommitted(1756, {L"5", L"0", L"0"});
    model.Cancel();
    EXPECT_TRUE(kernel.previewCalls.empty()) << "no view: no turn and nothing to release";
    EXPECT_TRUE(kernel.angleSets.empty());
    // The redraw is stopped on Cancel even when the preview never had a view.
    EXPECT_EQ(host.stops, 1);
}

} // namespace
