#pragma once

// The swivelled working plane of a five-axis machine: the dialect fills the swivel record, and its
// activation retracts the tool, switches the frame and writes the frame records.

#include <cstdint>

struct SwivelFrameRecord {
    int32_t retractMode = 0; // 1 Z, 2 Z then X and Y, 4 along the tool to the strokes, 5 by the distance
    int32_t axisOrder = 0;   // three 2-bit axis codes (1 X, 2 Y, 3 Z); bits 6 and up a mode value
    int16_t swivelOn = 0;
    double referencePoint[3] = {};
    double secondPoint[3] = {};
    double angles[3] = {};
    int32_t direction = 0; // -1 negative, 1 positive solution, 0 no tool turn
    double retractDistance = 0.0;
};
SwivelFrameRecord& GetSwivelFrameRecord();

void ActivateSwivelFrame(const SwivelFrameRecord& record);
// Record 4703 with the program position.
void PutProgramPositionRecord();
// Rapid to the machine's retract position in the axes of the bits (1 X, 2 Y, 4 Z).
void RetractToMachinePosition(int axes);
