// The kernel's machine-model exports that the machine-model pane, its component tree and its property
// grid call, as one interface: the program wires it to nckernel (NcVmModelCalls), tests fake a model.
// The default bodies behave like a kernel without a model: every call fails.
#pragma once

#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiVmAxes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The moving axes of the model: direction code and name of each of the 15 axes.
struct VmAxisList {
    std::array<std::int32_t, 15> directions{};
    std::array<std::wstring, 15> names;
    // The values the model stands at; all 0 when the kernel gave none.
    std::array<double, 15> values{};
};

class VmModelCalls {
public:
    virtual ~VmModelCalls() = default;

    // The tree.
    virtual long guiGetVmMachineName(std::wstring& /*name*/) { return -1; }
    virtual long guiGetVmCompName(long /*id*/, std::wstring& /*name*/) { return -1; }
    virtual long guiGetVmChildCompID(long /*id*/, long /*index*/) { return 0; }
    virtual long guiGetVmSpecChildCompID(long /*id*/, long /*setPoint*/, long /*index*/) { return 0; }
    virtual long guiGetVmCompSetSpecCnt(long /*id*/) { return 0; }
    virtual long guiGetVmGroupEntryInfo(long /*n*/, long* /*id*/, long* /*kind*/) { return -1; }
    virtual long guiAddVmComp(long /*parentId*/) { return -1; }
    virtual long guiDeleteVmComp(long /*id*/) { return -1; }
    virtual long guiIsSpecComp(long /*id*/) { return -1; }

    // The current component and its properties.
    virtual long guiSetCurVmCompID(long /*id*/) { return -1; }
    virtual long guiGetCurVmCompID() { return 0; }
    virtual long guiSetHiLightVmComp() { return -1; }
    virtual long guiGetVmCompProperty(tagGUIVmCompProperty* /*property*/) { return -1; }
    virtual long guiGetVmCompMchPos(tagGUIVmCompProperty* /*property*/) { return -1; }
    virtual long guiGetVmProperty(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetVmProperty(const wchar_t* /*text*/, long /*kind*/) { return -1; }
    virtual long guiSetVmCompProperty(long /*id*/, const wchar_t* /*text*/, long /*kind*/) { return -1; }
    virtual long guiSetVmCompShape(long /*id*/, const tagGUIPackParams* /*pack*/) { return -1; }
    // Puts a code into the kernel's message list.
    virtual void guiSetMessageID(long /*code*/, long /*value*/) {}

    // The axes.
    virtual long guiVmJogMove(long /*axis*/, long /*direction*/) { return -1; }
    virtual long guiGetMoveAxisList(VmAxisList& /*list*/) { return -1; }
    // The name of a move-direction code (0 no move, 1-6 linear, 7-12 rotary); empty when unknown.
    virtual std::wstring MoveDirName(long /*code*/) { return {}; }
    virtual void guiSetVmOptionRender(long /*mode*/) {}

    // The model's check and its message list.
    virtual long guiInitVmErrCheck(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiClearVmErrList() { return 0; }
    virtual long guiVmErrCheck() { return -1; }
    virtual long guiGetVmErrListCount(long /*kind*/) { return 0; }
    virtual const tagGUIVmErrCheckMess* guiGetVmErrList(long /*n*/) { return nullptr; }

    // The machine-model dialogs: the direction table, one axis's definition and components, moves by
    // hand, the machine-axis angles, the set-specs and the same-group collision table.
    virtual long guiGetMoveDirType(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetMoveAxisProperty(long /*axis*/, tagGUIVmMoveAxisProperty* /*property*/) { return -1; }
    virtual long guiSetMoveAxisProperty(long /*axis*/, const wchar_t* /*text*/, long /*kind*/) { return -1; }
    virtual bool guiGetAxisLimitByMch() { return false; }
    virtual long guiGetMoveAxisComp(long /*axis*/, tagGUIVmMoveAxisComp* /*record*/, long /*k*/) { return 0; }
    virtual long guiSetMoveAxisComp(long /*axis*/, const tagGUIVmMoveAxisComp* /*record*/) { return -1; }
    virtual long guiDeleteMoveAxisComp(long /*axis*/, long /*id*/) { return -1; }
    virtual long guiSetShowMoveAxis(long /*axis*/) { return -1; }
    virtual long guiVmManualMove(const double* /*axes*/) { return -1; }
    virtual long guiGetVmMchAxisAngle(qxpos* /*angles*/) { return -1; }
    virtual long guiSetVmMchAxisAngle(const qxpos* /*angles*/) { return -1; }
    virtual long guiGetSpecInfo(long /*isWork*/, long /*unit*/, tagGUIVmSetSpecInfo* /*info*/) { return -1; }
    virtual long guiInitSetSpecInfo() { return -1; }
    virtual long guiSetSpecInfo(const tagGUIVmSetSpecInfo* /*info*/) { return -1; }
    virtual long guiTermSetSpecInfo() { return -1; }
    virtual long guiGetVmGroupEntryCompID(long /*kind*/, long /*n*/) { return 0; }
    virtual long guiGetVmSameCol(tagGUIVmSameGrpCol* /*record*/) { return -1; }
    virtual long guiSetVmSameCol(const tagGUIVmSameGrpCol* /*record*/) { return -1; }
    // The machine-coordinate dialog's preview: the model's triads and the turn of its machine triad.
    virtual long guiCreatePreviewVmAxis(long /*view*/, long /*index*/, long /*kind*/) { return -1; }
    virtual long guiSetPreviewVmAxisRotate(long /*view*/, long /*index*/, const qxpos* /*angles*/) {
        return -1;
    }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
    // The kernel's current component's shape as a shape pack.
    virtual long guiGetVmCompShape(tagGUIPackParams* /*pack*/) { return -1; }
    // The set-spec dialogs: a component and points in their preview, the points of a rotation.
    virtual long guiCreatePvVmCompFacet(long /*view*/, long /*index*/, long /*component*/) { return -1; }
    virtual long guiCreatePreviewPoint(long /*view*/, long /*index*/, const qxpos& /*at*/,
                                       const wchar_t* /*label*/) {
        return -1;
    }
    virtual long guiDestroyPreviewPoint(long /*view*/, long /*index*/) { return -1; }
    virtual long guiSetPreviewPointColor(long /*view*/, long /*index*/, long /*red*/, long /*green*/,
                                         long /*blue*/) {
        return -1;
    }
    virtual long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* /*info*/, long /*index*/) { return -1; }
    virtual long guiGetCompGroupNo(long /*id*/) { return -1; }
    // The replay of the motion the simulation recorded on the model.
    virtual long guiStartVmMotionReplay() { return 0; }
    virtual long guiGetVmMotionIndex(std::vector<long>& /*index*/) { return 0; }
    virtual long guiSetVmMotionReplayPos(long /*n*/) { return -1; }
    virtual long guiLoadVmAxisVal() { return -1; }
};
