#include "nckernel/coords/TransformedRecords.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"

void PutMotionRecordTransformed(int code, const double* values, short headType, int pathClass) {
    if (RunMode() == 1203) return;
    // The plane exchanges rewrote the words before the handler ran; the polar and cylindrical
    // converters are not in this kernel yet, and a mode no converter knows must not lose the move:
    // every record goes on unchanged.
    PutMotionRecord(code, values, headType, pathClass);
}
