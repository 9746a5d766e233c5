#pragma once

#include <string>

// The block stock of the job file's "STOCK BOX x0 y0 z0 x1 y1 z1" line: its lower and upper corners.
struct StockBlock {
    double x0 = 0, y0 = 0, z0 = 0;
    double x1 = 0, y1 = 0, z1 = 0;
};

// Cuts the sample program into the job's block stock; false when a step fails or the removed
// volume is not the swept volume of the contour.
bool CutSampleProgram(const std::wstring& program, const StockBlock& block, const std::wstring& outputFolder);
