// The shape selection's logic: the kinds on offer, loading and reading shape packs, the preview
// build after a kind change and the release of the preview view.
#include "simstudio/workui/ShapeSelFakes.h"

#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace shapefake;

namespace {

std::unique_ptr<tagGUIPackParams> ShapePack(long kind, int doubles) {
    auto pack = Pack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(kind);
    pack->lValue[2] = doubles;
    return pack;
}

TEST(ShapeSel, WithheldKindsAreDisabledAndStayWithheldForTheNextSelection) {
    auto withheld = Pack();
    withheld->lValue[0] = 3;
    PackIntSlot(*withheld, 0) = static_cast<int32_t>(shape_kind::kPrism);
    PackIntSlot(*withheld, 1) = 4711; // no such kind
    PackIntSlot(*withheld, 2) = static_cast<int32_t>(shape_kind::kStep);
    {
        ShapeSelFixture f(withheld.get());
        EXPECT_FALSE(f.view.enabled[3]);
        EXPECT_FALSE(f.view.enabled[16]);
        EXPECT_FALSE(f.view.enabled[15]); // IGES whatever the pack says
        EXPECT_TRUE(f.view.enabled[0]);
        EXPECT_TRUE(f.view.enabled[14]);
        EXPECT_FALSE(f.model.AlternativeLook());
    }
    // A later dialog that does not choose again sees the same kinds.
    FakeShapeKernel kernel;
    FakeShapeView view;
    ShapeSelModel second(kernel, view);
    second.OnInitDialog();
    EXPECT_FALSE(view.enabled[3]);
    EXPECT_TRUE(view.enabled[4]);
    // An empty pack offers STEP again, never IGES.
    ShapeSelFixture all;
    EXPECT_TRUE(all.view.enabled[16]);
    EXPECT_FALSE(all.view.enabled[15]);
}

TEST(ShapeSel, KindNamesAndDescriptions) {
    EXPECT_EQ(ShapeKindName(16), L"STEP");
    EXPECT_EQ(ShapeKindName(11), L"STL");
    EXPECT_FALSE(ShapeKindName(0).empty());
    EXPECT_EQ(ShapeKindName(17), L"");
    // Ni of the extended cylinder: "count(inner)".
    const ShapeItemDef ni = ShapeKindItems(2)[3];
    EXPECT_EQ(std::wstring(ni.name), L"Ni");
    EXPECT_TRUE(ni.integer);
    const std::wstring desc = ShapeItemDescription(ni);
    EXPECT_EQ(desc.back(), L')');
    EXPECT_NE(desc.find(L'('), std::wstring::npos);
    // The extended prism's length takes the inner description, the prism's the height.
    EXPECT_EQ(ShapeKindItems(4)[2].descId, 20237u);
    EXPECT_EQ(ShapeKindItems(3)[1].descId, 20291u);
    EXPECT_EQ(ShapeFileKind(13), 12);
    EXPECT_EQ(ShapeFileKind(16), 32);
}

TEST(ShapeSel, SetShapeChecksTheDoubleCountPerItem) {
    struct Case {
        long kind;
        int doubles;
        long result;
        int checked;
    };
    const Case cases[] = {
        {shape_kind::kBox, 0, -1, -1},       // W has index 0
        {shape_kind::kBox, 5, 0, 0},         // H has index 4
        {shape_kind::kBox, 4, -1, -1},
        {shape_kind::kStl, 0, 0, 11},        // the file item has no slot
        {shape_kind::kStep, 0, -1, -1},      // its first deflection item has
        {shape_kind::kStep, 3, 0, 16},
        {4711, 13, 0, -1},                   // no such kind
    };
    for (const Case& c : cases) {
        ShapeSelFixture f;
        auto pack = ShapePack(c.kind, c.doubles);
        SetPath(*pack, 0, L"/data/part.stl");
        EXPECT_EQ(f.model.SetShape(pack.get()), c.result) << c.kind << " " << c.doubles;
        EXPECT_EQ(f.view.checked, c.checked) << c.kind;
        if (c.kind == shape_kind::kStl || c.kind == shape_kind::kStep) {
            // The path is loaded before the deflection items are met.
            const int row = ShapeKindRow(c.kind);
            EXPECT_EQ(f.model.Items(row)[0].path, L"/data/part.stl");
        }
    }
    ShapeSelFixture f;
    EXPECT_EQ(f.model.SetShape(nullptr), -1);
}

// A count the grid cannot hold as an integer (a damaged work or library value) stays at the end of
// the 32-bit range, and one that is no number at all reads 0.
TEST(ShapeSel, CountsAreTruncatedTowardZero) {
    const struct {
        double n, count;
    } cases[] = {{6.9, 6},
                 {-6.9, -6},
                 {1e300, 2147483647.0},
                 {-1e300, -2147483648.0},
                 {std::numeric_limits<double>::infinity(), 2147483647.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        const double n = c.n;
        SCOPED_TRACE(n);
        ShapeSelFixture f;
        auto pack = ShapePack(shape_kind::kPrism, 13);
        pack->dValue[1] = 80;
        pack->dValue[8] = n;
        pack->dValue[9] = 22.5;
        ASSERT_EQ(f.model.SetShape(pack.get()), 0);
        const auto& items = f.model.Items(3);
        EXPECT_EQ(items[2].value, c.count);
        EXPECT_EQ(items[3].value, 22.5);
        EXPECT_EQ(items[0].value, 80);
        // The preview of the loaded values carries the count as a real.
        ASSERT_EQ(f.kernel.builds.size(), 1u);
        EXPECT_EQ(f.kernel.builds[0].dValue[8], c.count);
    }
}

TEST(ShapeSel, WithheldKindFallsBackWithoutLoadingValues) {
    for (const bool alternative : {false, true}) {
        auto withheld = Pack();
        withheld->lValue[0] = 1;
        PackIntSlot(*withheld, 0) = static_cast<int32_t>(shape_kind::kCone);
        withheld->bFlag[0] = alternative ? 1 : 0;
        ShapeSelFixture f(withheld.get());
        EXPECT_EQ(f.model.AlternativeLook(), alternative);
        EXPECT_EQ(f.model.ButtonBitmap(), alternative ? 526 : 451);
        auto pack = ShapePack(shape_kind::kCone, 13);
        pack->dValue[1] = 123;
        EXPECT_EQ(f.model.SetShape(pack.get()), 0);
        EXPECT_EQ(f.view.checked, alternative ? 1 : 0);
        EXPECT_EQ(f.model.Items(5)[0].value, 100.0);
        EXPECT_EQ(f.model.Items(f.view.checked)[0].value, 100.0);
    }
}

TEST(ShapeSel, GetShapeOfABoxWritesItsThreeSlots) {
    ShapeSelFixture f;
    auto in = ShapePack(shape_kind::kBox, 13);
    in->dValue[0] = 10;
    in->dValue[1] = 20;
    in->dValue[4] = 30;
    in->dValue[2] = 99; // no box item reads it
    ASSERT_EQ(f.model.SetShape(in.get()), 0);
    auto out = Pack();
    out->dValue[7] = 5;
    out->lValue[9] = 5;
    ASSERT_EQ(f.model.GetShape(out.get()), 0);
    EXPECT_EQ(out->lValue[0], 1);
    EXPECT_EQ(PackIntSlot(*out, 0), shape_kind::kBox);
    EXPECT_EQ(out->lValue[2], 13);
    EXPECT_EQ(out->lValue[4], 0);
    EXPECT_EQ(out->lValue[3], 1);
    EXPECT_EQ(Text(*out, 0), ShapeKindName(0));
    for (int k = 0; k < 13; ++k) {
        const double expected = k == 0 ? 10 : k == 1 ? 20 : k == 4 ? 30 : 0;
        EXPECT_EQ(out->dValue[k], expected) << k;
    }
    EXPECT_EQ(out->lValue[9], 0); // cleared first
}

TEST(ShapeSel, GetShapeOfStepCarriesTheDeflections) {
    ShapeSelFixture f;
    auto in = ShapePack(shape_kind::kStep, 13);
    SetPath(*in, 0, L"/cad/fixture.step");
    in->dValue[1] = 0.05;
    in->dValue[2] = 0.2;
    ASSERT_EQ(f.model.SetShape(in.get()), 0);
    // The preview gets the file item's deflections through the hidden items.
    ASSERT_EQ(f.kernel.builds.size(), 1u);
    EXPECT_EQ(Path(f.kernel.builds[0], 0), L"/cad/fixture.step");
    EXPECT_EQ(f.kernel.builds[0].lValue[4], 1);
    EXPECT_EQ(f.kernel.builds[0].dValue[1], 0.05);
    EXPECT_EQ(f.kernel.builds[0].dValue[2], 0.2);
    EXPECT_EQ(f.kernel.builds[0].lValue[2], 3);
    // A new tessellation of the file reaches the pack after the next build.
    f.model.SetStepDeflection(0.01, 0.1);
    f.model.RebuildPreview(kShapeStepRow);
    auto out = Pack();
    ASSERT_EQ(f.model.GetShape(out.get()), 0);
    EXPECT_EQ(Path(*out, 0), L"/cad/fixture.step");
    EXPECT_EQ(out->lValue[4], 1);
    EXPECT_EQ(out->dValue[1], 0.01);
    EXPECT_EQ(out->dValue[2], 0.1);
    EXPECT_TRUE(f.view.shown[kShapeStepRow]);
    EXPECT_FALSE(f.view.shown[0]);
}

// The slot holds 259 UTF-16 units: a longer path, cut, would name another shape file, so it is not
// taken; the longest that fits goes whole.
TEST(ShapeSel, PathsLongerThanTheSlotAreNotTaken) {
    ShapeSelFixture f;
    auto in = ShapePack(shape_kind::kStl, 13);
    SetPath(*in, 0, L"/data/part.stl");
    ASSERT_EQ(f.model.SetShape(in.get()), 0);
    const std::size_t builds = f.kernel.builds.size();
    f.model.OnPathEdited(11, 0, std::wstring(258, L'a') + L"\U0001F600");
    EXPECT_EQ(f.view.messageDialogs, 1);
    EXPECT_EQ(f.kernel.builds.size(), builds);
    auto out = Pack();
    ASSERT_EQ(f.model.GetShape(out.get()), 0);
    EXPECT_EQ(Path(*out, 0), L"/data/part.stl");
    const std::wstring longest = std::wstring(257, L'a') + L"\U0001F600";
    f.model.OnPathEdited(11, 0, longest);
    ASSERT_EQ(f.model.GetShape(out.get()), 0);
    EXPECT_EQ(platform::GetUtf16(out->szPath[0]), longest);
    EXPECT_EQ(f.view.messageDialogs, 1);
}

TEST(ShapeSel, OnlyAKindChangeRebuildsAndNotifies) {
    ShapeSelFixture f;
    auto pack = ShapePack(shape_kind::kCylinder, 13);
    ASSERT_EQ(f.model.SetShape(pack.get()), 0);
    EXPECT_EQ(f.kernel.builds.size(), 1u);
    EXPECT_EQ(f.view.kindsSent, std::vector<long>{shape_kind::kCylinder});
    EXPECT_EQ(f.view.previewEnds, 1);
    EXPECT_EQ(f.view.image, 1);
    EXPECT_EQ(f.kernel.buildViews[0], 3);
    // The same kind again: no build, no notice.
    f.view.CheckButton(1);
    f.model.OnKindButton();
    EXPECT_EQ(f.kernel.builds.size(), 1u);
    EXPECT_EQ(f.view.kindsSent.size(), 1u);
    // Another kind: its defaults are built, the host told.
    f.view.CheckButton(9);
    f.model.OnKindButton();
    ASSERT_EQ(f.kernel.builds.size(), 2u);
    const tagGUIPackParams& b = f.kernel.builds[1];
    EXPECT_EQ(PackIntSlot(b, 0), shape_kind::kFillet);
    EXPECT_EQ(b.lValue[2], 13); // largest index 12, plus one
    EXPECT_EQ(b.dValue[1], 100.0);
    EXPECT_EQ(b.dValue[12], 40.0);
    EXPECT_EQ(f.view.kindsSent.back(), shape_kind::kFillet);
    EXPECT_TRUE(f.view.shown[9]);
    EXPECT_FALSE(f.view.shown[1]);
    EXPECT_EQ(f.model.CurrentRow(), 9);
}

TEST(ShapeSel, APreviewThatFailsKeepsTheShapeFromTheHost) {
    ShapeSelFixture f;
    auto pack = ShapePack(shape_kind::kStl, 13);
    f.kernel.buildResult = -1; // a file kind without a file
    ASSERT_EQ(f.model.SetShape(pack.get()), 0);
    EXPECT_TRUE(f.model.PreviewFailed());
    EXPECT_EQ(f.view.messageDialogs, 1);
    auto out = Pack();
    out->lValue[0] = 77;
    EXPECT_EQ(f.model.GetShape(out.get()), -1);
    EXPECT_EQ(out->lValue[0], 77);
    // A good file clears the flag.
    f.kernel.buildResult = 0;
    f.model.OnPathEdited(11, 0, L"/data/ok.stl");
    EXPECT_FALSE(f.model.PreviewFailed());
    EXPECT_EQ(f.model.GetShape(out.get()), 0);
    EXPECT_EQ(f.view.previewEnds, 2);
    EXPECT_EQ(f.view.fits, 2);
    // A job that did not start fails the preview; one that could not be prepared changes nothing.
    f.view.jobEnd = ShapePreviewEnd::kNotStarted;
    f.model.OnItemEdited(11, 0, 0);
    EXPECT_TRUE(f.model.PreviewFailed());
    EXPECT_EQ(f.view.previewEnds, 3);
    f.view.jobEnd = ShapePreviewEnd::kNotPrepared;
    f.kernel.buildResult = 0;
    EXPECT_EQ(f.model.RebuildPreview(11), -1);
    EXPECT_TRUE(f.model.PreviewFailed());
    EXPECT_EQ(f.view.previewEnds, 3);
}

TEST(ShapeSel, NothingSelectedGivesNoShape) {
    ShapeSelFixture f;
    auto out = Pack();
    EXPECT_EQ(f.model.GetShape(out.get()), -1);
    EXPECT_EQ(f.model.GetShape(nullptr), -1);
}

TEST(ShapeSel, EndPreviewReleasesTheViewOnce) {
    ShapeSelFixture f;
    f.model.EndPreview();
    f.model.EndPreview();
    ASSERT_EQ(f.kernel.terms.size(), 1u);
    EXPECT_EQ(f.kernel.terms[0], (std::array<long, 2>{3, 16}));
    EXPECT_EQ(f.view.redrawStops, 2);
    // Without a view the failure is shown and nothing is released.
    FakeShapeKernel kernel;
    FakeShapeView view;
    view.initView = -1;
    ShapeSelModel model(kernel, view);
    model.OnInitDialog();
    EXPECT_EQ(view.messageDialogs, 1);
    model.EndPreview();
    EXPECT_TRUE(kernel.terms.empty());
}

} // namespace
