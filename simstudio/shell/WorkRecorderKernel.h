// The kernel's work recorder as the work-recorder pane and the frame's recorder commands use it: the
// stored records, loading and deleting them, the switch and the data folder. The kernel's error
// queue comes with it, since a failed load is reported through it.
#pragma once

#include "nckernel/WorkRecorderSettings.h"
#include "simstudio/uikit/QxMessageDlg.h"

#include <cstdint>
#include <string>
#include <vector>

class IWorkRecorderKernel : public IKernelErrorQueue {
public:
    virtual void guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& records) = 0;
    // At most 100; negative without a data folder or when the folder's room is unknown.
    virtual std::int32_t guiGetWorkRecorderCountMax() = 0;
    // The number of works loaded, a negative failure, or -1 without a data folder.
    virtual long guiWorkRecorderLoadWork(std::int32_t index, bool keepPaths) = 0;
    // A negative index: every record not in use.
    virtual void guiWorkRecorderDeleteRecord(std::int32_t index) = 0;
    virtual void guiEnableWorkRecorder() = 0;
    virtual void guiDisableWorkRecorder() = 0;
    virtual void guiSetWorkRecorderDataPath(const std::wstring& path) = 0;
};
