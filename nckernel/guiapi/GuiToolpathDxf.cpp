/*
 * Writes the tool path to a DXF file and deletes the recorded tool path, each while holding the
 * kernel state lock.
 */
#include "nckernel/GuiToolpathDxf.h"

#include "nckernel/dxf/ToolPathDxf.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/nctext/NcMessageList.h"

namespace {

constexpr long kToolPathDxfFailed = -3904;
constexpr long kOriginToolPathDxf = 0x10B;

} // namespace

long guiToolpathDxfOut(const wchar_t* path, long mode, long workCoord) {
    // Held until the return, so the failure message is posted under the lock too.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const long result = WriteToolPathDxf(path, static_cast<int32_t>(mode), static_cast<int32_t>(workCoord));
    if (result != 0) PostNcMessage(kToolPathDxfFailed, result, kOriginToolPathDxf, 0);
    return result;
}

long guiDeleteToolPath() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // Marking comes first, so the rebuild already finds the records marked as deleted.
    MarkMotionRecordsDeleted();
    RebuildToolPathDisplay();
    return 0;
}
