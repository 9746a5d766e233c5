#include "KernelJigPick.h"

#include "cutsolid/slview.h"
#include "nckernel/GuiPick.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/RelativePick.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/WorkJigViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

struct KernelJigPickScene : OffscreenKernelView {
    int slot = -1;
    int wudSlot = 1;
    uint32_t savedEdition = 0;
    int32_t savedRedraws = 0;
    double savedStd[3] = {};
    tagWrkJigItem* jig = nullptr;

    void Open(double x, double y, double top, long id, const wchar_t* name) {
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        savedEdition = GetNcKernelSettings().productMode;
        GetNcKernelSettings().productMode = kEditionVorn;
        std::copy_n(GetNcInterpreterState().standardPoint, 3, savedStd);
        InstallViewLayers();
        savedRedraws = GetMachineAnimationState().redrawCounter;
        GetMachineAnimationState().redrawCounter = 1;
        OpenView();
        if (!surface || ::testing::Test::HasFatalFailure()) return;
        view->displayMode = 256; // shaded: outlines are not picked
        GetNcChannelTable().current = 0;
        GetNcChannelTable().records[0].pathListIndex = wudSlot;
        ASSERT_EQ(CreateWorkJigList(wudSlot), 0);
        for (int i = 0; i < kKernelViewSlots; ++i)
            if (GetKernelView(i) == view) slot = i;
        ASSERT_GE(slot, 0);
        view->slView = slCreateView();
        ASSERT_NE(view->slView, nullptr);
        ASSERT_EQ(slBuildView(view->slView, surface, nullptr), 0);
        tagWUD* wud = GetWorkJigList(wudSlot);
        ASSERT_NE(wud, nullptr);
        auto* item = new tagWrkJigItem;
        std::wcsncpy(item->name, name, 63);
        item->id = static_cast<int32_t>(id);
        item->shape.facets = slBoxFacets(20, 20, 10);
        qxpos lo, hi;
        slGetMinMaxFacets(&lo, &hi, item->shape.facets);
        item->pos = {x - (lo.x + hi.x) / 2, y - (lo.y + hi.y) / 2, top - hi.z};
        item->next = wud->jigs;
        wud->jigs = item;
        jig = item;
        ResetPickState();
    }
    void Close() {
        guiTermPickQxView();
        if (surface) {
            if (view && view->slView) view->slView = slDestroyView(view->slView);
            platform::GlMakeCurrent(context);
            FreeWorkJigList(wudSlot);
            GetNcChannelTable().records[0].pathListIndex = 0;
            FreePickList();
            CloseView();
        }
        FreeViewLayers();
        GetNcKernelSettings().productMode = savedEdition;
        GetMachineAnimationState().redrawCounter = savedRedraws;
        std::copy_n(savedStd, 3, GetNcInterpreterState().standardPoint);
        ClearRelativeOrigin();
        // Building the details asks for a reset before the next run.
        GetRunControlState().detailOnDisplay = 0;
        FreeMessageList();
    }
};

KernelJigPickScene* OpenKernelJigPick(double x, double y, double top, long id, const wchar_t* name) {
    auto* scene = new KernelJigPickScene;
    scene->Open(x, y, top, id, name);
    if (scene->surface && scene->jig && !::testing::Test::HasFailure()) return scene;
    CloseKernelJigPick(scene);
    return nullptr;
}

int KernelJigPickSlot(const KernelJigPickScene* scene) {
    return scene->slot;
}

void KernelJigPickJigPosition(const KernelJigPickScene* scene, double out[3]) {
    out[0] = scene->jig->pos.x, out[1] = scene->jig->pos.y, out[2] = scene->jig->pos.z;
}

void CloseKernelJigPick(KernelJigPickScene* scene) {
    if (!scene) return;
    scene->Close();
    delete scene;
}
