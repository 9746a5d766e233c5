#include "nckernel/interp/KernelLibrary.h"

#include "nckernel/coords/CoordWords.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/nctext/NcMessageList.h"

long InitKernelLibrary() {
    // Every flushed record is carried out at once: moves, totals and tool records.
    SetMotionRecordConsumer(ApplyMotionRecord);
    // The coordinate commands record the position and offsets they change through the stream.
    SetPositionRecordWriter(PutPositionRecord);
    return InitMessageList();
}

void TermKernelLibrary() {
    FreeMessageList();
}
