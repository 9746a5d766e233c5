#pragma once

#include <string>

// Cuts the sample program into a block stock; false when a step fails or the removed
// volume is not the swept volume of the contour.
bool CutSampleProgram(const std::wstring& program, const std::wstring& outputFolder);
