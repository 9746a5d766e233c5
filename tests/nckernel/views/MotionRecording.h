#pragma once

// Shared set-up of the views tests that record motion: an empty motion file at `path`, the XY plane
// without cutter compensation, and a run state in which records are consumed and written.

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"

#include <string>

inline void StartMotionRecording(const std::wstring& path) {
    CloseMotionFile();
    ResetNcInterpState();
    GetNcInterpreterState().plane = 10;
    GetNcInterpreterState().radiusCompCode = 1441;
    GetNcRunState().RunMode = 1201;
    ResetToolPathBuffer();
    GetNcKernelSettings().motionFilePath = path;
}
