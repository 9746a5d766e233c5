#include "nckernel/workactions/MachineModelChecks.h"

#include "common/QxFormat.h"
#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/VmMotionHistory.h"

#include <cstdio>
#include <string>

namespace {

constexpr long kOriginPlace = 392;
constexpr long kCheckKinds = 0xe000000;
constexpr long kVerifyOrigin = 17;

// Tool optimisation in the editions with several dexel stocks reports with its own codes.
bool OptimisationReports() {
    return (GetNcKernelSettings().productMode & 0x30) != 0 && GetGuiOptimSettings().t != 0;
}

} // namespace

long FormatVmErrorPlace(const tagVmErrList* entry, wchar_t* buffer, long size) {
    if (entry == nullptr || buffer == nullptr || size <= 0) return -1;
    buffer[0] = 0;
    const size_t n = static_cast<size_t>(size);
    if ((entry->severity & 1) != 0) {
        wchar_t name[VM_NAME_LENGTH] = {};
        const KernelMachineModel& m = GetKernelMachineModel();
        if (m.slot >= 0 && vmlGetCompName(m.slot, entry->number, name) == 0 && name[0] != 0)
            std::swprintf(buffer, n, L"%ls", name);
        else
            std::swprintf(buffer, n, L"CompID : %ld", static_cast<long>(entry->number));
        return 1;
    }
    if ((entry->severity & 2) != 0) {
        std::swprintf(buffer, n, L"AxisNo : %ld", static_cast<long>(entry->number) + 1);
        return 1;
    }
    if ((entry->severity & 4) != 0) {
        std::swprintf(buffer, n, L"%ls [ Line : %ld ]", entry->text, static_cast<long>(entry->number));
        return 1;
    }
    return 0;
}

long CheckMachineModelCollision() {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0) return 0;
    long result = 0;
    uint64_t divisions = 0;
    if (GetGuiSimSettings().vmColCheck != 0) {
        result = vmlCollisionCheck(m.slot, m.target, m.targetSpec, 0, kCheckKinds, OptimisationReports());
        // The replay steps through a colliding move as finely as the model checked it.
        if (result > 0 && GetVmReplaySettings().replay != 0) {
            const long count = vmlGetColCheckDivideCount(m.slot);
            divisions = count > 0 ? static_cast<uint64_t>(count) : 0;
        }
        // A collision while an optimised program is being verified.
        if (result > 0 && GetOptVerifyStatus() == 2) PostNcMessage(-3155, 0, kVerifyOrigin, 0);
    }
    RecordVmMotionPosture(divisions);
    return result;
}

void ReportMachineModelCollisions(long flags) {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0) return;
    const long code = OptimisationReports() ? -5055 : -5020;
    const std::wstring format = LoadResString(9147);
    for (;;) {
        tagVmColInterfaces pair{};
        const long r = vmlGetCollisionResult(m.slot, &pair);
        if (r <= 0) break;
        if (r != 1) continue;
        wchar_t text[512];
        FormatWideString(text, 512, format.c_str(), pair.name1, pair.name2);
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        SetMessageWordText(GetMessageWordText() + L" (" + text + L" )");
        PostNcMessage(code, 0, kOriginPlace, flags);
    }
}

void ReportMachineModelStrokeErrors(long flags) {
    const KernelMachineModel& m = GetKernelMachineModel();
    // The kernel's own beyond-stroke flags are what is reported: the kernel keeps no setting that
    // hands the verdict to the model.
    bool reported[kVmAxes] = {};
    for (int axis = 0; axis < kVmAxes; ++axis)
        reported[axis] = m.overStroke[axis] != 0;
    const long code = OptimisationReports() ? -5056 : -5021;
    for (int axis = 0; axis < kVmAxes; ++axis) {
        if (!reported[axis]) continue;
        wchar_t place[48];
        if ((flags & 1) != 0) {
            std::swprintf(place, 48, L"[AxisNo : %ld]", static_cast<long>(axis) + 1);
            SetMessageWordText(place);
        } else {
            std::swprintf(place, 48, L" [AxisNo : %ld]", static_cast<long>(axis) + 1);
            SetMessageWord(GetNcTextBuffer().currentBlockPos);
            SetMessageWordText(GetMessageWordText() + place);
        }
        PostNcMessage(code, 0, kOriginPlace, flags);
    }
}
