#pragma once

// A 100 x 100 kernel view on an offscreen GL context looking down on the set-up of channel 0, and
// boxes to put into it as works, jigs or chucks.

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <gtest/gtest.h>

#include <cwchar>

class WorkJigViewFixture : public ::testing::Test, protected OffscreenKernelView {
protected:
    tagWUD* wud = nullptr;
    int wudSlot = 1;

    // The view shaded with `displayMode`; channel 0 works on set-up `slot`.
    void SetUpView(int32_t displayMode, int slot) {
        OpenView();
        if (!surface || HasFatalFailure()) return;
        view->displayMode = displayMode; // a new view draws outlines, which are not picked
        wudSlot = slot;
        GetNcChannelTable().current = 0;
        GetNcChannelTable().records[0].pathListIndex = slot;
        ASSERT_EQ(CreateWorkJigList(slot), 0);
        wud = GetWorkJigList(slot);
    }
    void TearDown() override {
        if (!surface) return;
        FreeWorkJigList(wudSlot);
        GetNcChannelTable().records[0].pathListIndex = 0;
        KernelPickState& state = GetKernelPickState();
        while (state.candidates) {
            PickRecord* next = state.candidates->next;
            FreePickRecord(state.candidates);
            state.candidates = next;
        }
        FreePickList();
        CloseView();
    }
    // A 20 x 20 x 10 box centred on (x, y) whose top is at z, at the head of `list`.
    static tagWrkJigItem* AddBox(tagWrkJigItem*& list, const wchar_t* name, double x, double y, double z) {
        auto* item = new tagWrkJigItem;
        std::wcsncpy(item->name, name, 63);
        item->shape.facets = slBoxFacets(20, 20, 10);
        qxpos lo, hi;
        slGetMinMaxFacets(&lo, &hi, item->shape.facets);
        item->pos = {x - (lo.x + hi.x) / 2, y - (lo.y + hi.y) / 2, z - hi.z};
        item->next = list;
        list = item;
        return item;
    }
};
