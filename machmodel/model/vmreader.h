// State of one machine-file read, shared by the load driver and the keyword readers.
#pragma once

#include <string>

#include "cutsolid/slutil.h"
#include "machmodel/model/vmmodel.h"

struct VmAxisSlot {
    int16_t used;
    int32_t index;
    double init, lower, upper;
    qxpos centre;
    int32_t kind;
};

struct VmReader {
    tagVmMchStructures* model;
    int32_t format;
    const tagExtInterfaces* ext;
    // Component block.
    VmCompNode* node;
    VmCompNode* lastNode;
    bool inComp, idSeen, parentSeen;
    int finished;
    int setPointLines;
    int stationAxis;
    VmAxisSlot slots[3];
    // Axis block.
    bool inAxis;
    bool specBlock;
    int axisIndex;
    wchar_t axisName[VM_NAME_LENGTH];
    int axisDir;
    double tilt[3];
    int16_t limit;
    double lower, upper;
    int pendingCount;
    int32_t pendingIds[100];
    qxpos pendingCentres[100];
    // Where the open component and axis blocks started: a file that ends inside one was cut short.
    long compLine, axisLine;
    std::wstring compText, axisText;
    // Current line.
    long line;
    bool notFinite; // a number of the current line is infinite or no number
    int n; // items, keyword included
    tagSLitem* it;
    const wchar_t* text;
};

// Runs the reader of one keyword; 0 or a fatal code.
long vmReadKeyword(VmReader& r, long code);
// Fatal error of the current line: the code goes into the last-load record with the line.
long vmReadFatal(VmReader& r, long code);
long vmReadWarn(VmReader& r, long code);
void vmResetSlot(VmAxisSlot& slot);
void vmApplyLegacyFrame(VmReader& r);
void vmSlotsToAxes(VmReader& r);
