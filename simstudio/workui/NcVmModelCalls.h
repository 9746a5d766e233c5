// The machine-model pane's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/workui/VmModelCalls.h"

class NcVmModelCalls : public VmModelCalls {
public:
    long guiGetVmMachineName(std::wstring& name) override;
    long guiGetVmCompName(long id, std::wstring& name) override;
    long guiGetVmChildCompID(long id, long index) override;
    long guiGetVmSpecChildCompID(long id, long setPoint, long index) override;
    long guiGetVmCompSetSpecCnt(long id) override;
    long guiGetVmGroupEntryInfo(long n, long* id, long* kind) override;
    long guiAddVmComp(long parentId) override;
    long guiDeleteVmComp(long id) override;
    long guiIsSpecComp(long id) override;
    long guiSetCurVmCompID(long id) override;
    long guiGetCurVmCompID() override;
    long guiSetHiLightVmComp() override;
    long guiGetVmCompProperty(tagGUIVmCompProperty* property) override;
    long guiGetVmCompMchPos(tagGUIVmCompProperty* property) override;
    long guiGetVmProperty(tagGUIPackParams* pack) override;
    long guiSetVmProperty(const wchar_t* text, long kind) override;
    long guiSetVmCompProperty(long id, const wchar_t* text, long kind) override;
    long guiSetVmCompShape(long id, const tagGUIPackParams* pack) override;
    void guiSetMessageID(long code, long value) override;
    long guiVmJogMove(long axis, long direction) override;
    long guiGetMoveAxisList(VmAxisList& list) override;
    std::wstring MoveDirName(long code) override;
    void guiSetVmOptionRender(long mode) override;
    long guiInitVmErrCheck(tagGUIPackParams* pack) override;
    long guiClearVmErrList() override;
    long guiVmErrCheck() override;
    long guiGetVmErrListCount(long kind) override;
    const tagGUIVmErrCheckMess* guiGetVmErrList(long n) override;
    // The dialogs' calls (NcVmDlgCalls.cpp).
    long guiGetMoveDirType(tagGUIPackParams* pack) override;
    long guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* property) override;
    long guiSetMoveAxisProperty(long axis, const wchar_t* text, long kind) override;
    bool guiGetAxisLimitByMch() override;
    long guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* record, long k) override;
    long guiSetMoveAxisComp(long axis, const tagGUIVmMoveAxisComp* record) override;
    long guiDeleteMoveAxisComp(long axis, long id) override;
    long guiSetShowMoveAxis(long axis) override;
    long guiVmManualMove(const double* axes) override;
    long guiGetVmMchAxisAngle(qxpos* angles) override;
    long guiSetVmMchAxisAngle(const qxpos* angles) override;
    long guiGetSpecInfo(long isWork, long unit, tagGUIVmSetSpecInfo* info) override;
    long guiInitSetSpecInfo() override;
    long guiSetSpecInfo(const tagGUIVmSetSpecInfo* info) override;
    long guiTermSetSpecInfo() override;
    long guiGetVmGroupEntryCompID(long kind, long n) override;
    long guiGetVmSameCol(tagGUIVmSameGrpCol* record) override;
    long guiSetVmSameCol(const tagGUIVmSameGrpCol* record) override;
    long guiCreatePreviewVmAxis(long view, long index, long kind) override;
    long guiSetPreviewVmAxisRotate(long view, long index, const qxpos* angles) override;
    long guiTermPreview(long view, long kind) override;
    long guiGetVmCompShape(tagGUIPackParams* pack) override;
    long guiCreatePvVmCompFacet(long view, long index, long component) override;
    long guiCreatePreviewPoint(long view, long index, const qxpos& at, const wchar_t* label) override;
    long guiDestroyPreviewPoint(long view, long index) override;
    long guiSetPreviewPointColor(long view, long index, long red, long green, long blue) override;
    long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index) override;
    long guiGetCompGroupNo(long id) override;
    long guiStartVmMotionReplay() override;
    long guiGetVmMotionIndex(std::vector<long>& index) override;
    long guiSetVmMotionReplayPos(long n) override;
    long guiLoadVmAxisVal() override;
};
