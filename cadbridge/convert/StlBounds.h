// The bounding-box diagonal of an STL file (binary or ASCII), for the deflection query.
#pragma once

#include <string>
#include <string_view>

namespace cadbridge {

// Whole file contents of an STL in, diagonal out; false when no vertex can be read or the contents
// are STEP or IGES.
bool StlDiagonal(std::string_view contents, double& diagonal);

// Reads the file first; false also when it cannot be read.
bool StlFileDiagonal(const std::string& utf8Path, double& diagonal);

} // namespace cadbridge
