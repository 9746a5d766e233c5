// The shape selection's preview builds on the kernel, through the program's wiring of the exports:
// a box of the defaults is built, a file kind without a file is refused, and the view is released.
#include "ShapeSelFakes.h"
#include "nckernel/cycles/DrillTestKernel.h"

#include "nckernel/GuiPreview.h"
#include "platform/GlSurface.h"
#include "simstudio/workui/ShapeSelKernelCalls.h"

namespace {

class KernelShapeSel : public DrillKernelTest {};

TEST_F(KernelShapeSel, TheKernelBuildsTheDefaultsAndRefusesAMissingFile) {
    platform::GlSurface* surface = platform::GlCreateOffscreenSurface(64, 64);
    if (surface == nullptr) GTEST_SKIP() << "no offscreen GL available";
    const long slot = guiInitPreview(surface, surface, 16, 64, 64, "");
    ASSERT_GE(slot, 6);
    shapefake::OfferAll();
    ShapeSelKernelCalls kernel;
    shapefake::FakeShapeView view;
    view.initView = slot;
    ShapeSelModel model(kernel, view);
    model.OnInitDialog();
    auto pack = shapefake::Pack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(shape_kind::kPrismEx);
    pack->lValue[2] = 13;
    const std::vector<ShapeItemDef> defaults = ShapeKindItems(4);
    for (const ShapeItemDef& def : defaults)
        pack->dValue[def.index] = def.value;
    ASSERT_EQ(model.SetShape(pack.get()), 0);
    EXPECT_FALSE(model.PreviewFailed()) << "the extended prism's defaults make a solid";
    // A mesh kind without its file.
    auto stl = shapefake::Pack();
    stl->lValue[0] = 1;
    PackIntSlot(*stl, 0) = static_cast<int32_t>(shape_kind::kStl);
    ASSERT_EQ(model.SetShape(stl.get()), 0);
    EXPECT_TRUE(model.PreviewFailed());
    EXPECT_EQ(view.messageDialogs, 1);
    auto out = shapefake::Pack();
    EXPECT_EQ(model.GetShape(out.get()), -1);
    model.EndPreview();
    platform::GlDestroySurface(surface);
}

} // namespace
