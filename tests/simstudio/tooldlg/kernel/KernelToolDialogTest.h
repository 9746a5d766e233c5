// What the tool dialogs' logic needs of the kernel in these tests: channel 0's tool list with its
// default holder, the catalogue over the kernel's wiring, and the program's services with the
// message lists counted and the continuous switch off.
#pragma once

#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"
#include "simstudio/tooldlg/ToolMillFakes.h"
#include "simstudio/tooldlg/ToolMillModel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tooldlg_kernel {

class KernelToolDialogTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        ASSERT_EQ(guiCheckDefaultHolder(0), 0);
        catalog.BuildParameterLabels();
        env.kernel = &calls;
        env.catalog = &catalog;
        env.decimals = 3;
        env.showMessages = [this] { ++messageLists; };
        env.toolNotCont = [] { return std::int16_t{1}; };
    }
    void TearDown() override {
        DestroyToolMagazines(0);
        NcKernelTest::TearDown();
    }

    ToolMillKernelCalls calls;
    NcToolCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, millfake::NoArt};
    ToolMillEnv env;
    int messageLists = 0;
};

} // namespace tooldlg_kernel
