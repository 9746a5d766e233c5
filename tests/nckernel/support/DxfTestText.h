#pragma once

// DXF drawings as group-code text for the kernel's DXF tests (a LAYER table, then the entities), and
// the DXF display emptied to its start-up settings.

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/dxf/DxfDisplay.h"

#include <sstream>
#include <string>
#include <vector>

namespace dxftext {

// The lines of a written drawing, which ends its lines with CR LF.
inline std::vector<std::string> CrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// No drawing loaded, the default settings and no base turn.
inline void ClearDxfDisplay() {
    guiFreeDxfDisplay();
    GetDxfDisplaySettings() = DxfDisplaySettings{};
    double* turn = GetDxfDisplay().baseRotation;
    turn[0] = turn[1] = turn[2] = 0;
}

// The LAYER table of the names given, then the entities (already in group-code lines).
inline std::string Dxf(const std::vector<std::string>& layers, const std::string& entities) {
    std::ostringstream s;
    s << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n" << layers.size() << "\n";
    for (const std::string& l : layers)
        s << "  0\nLAYER\n  2\n" << l << "\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n";
    s << "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" << entities << "  0\nENDSEC\n  0\nEOF\n";
    return s.str();
}

inline std::string Line(const char* layer, double x0, double y0, double x1, double y1) {
    std::ostringstream s;
    s << "  0\nLINE\n  8\n" << layer << "\n 10\n" << x0 << "\n 20\n" << y0 << "\n 30\n0\n 11\n" << x1
      << "\n 21\n" << y1 << "\n 31\n0\n";
    return s.str();
}

// A circle in a plane at height z; coordinates are written with all the digits a double holds.
inline std::string Circle(const char* layer, double x, double y, double r, double z = 0) {
    std::ostringstream s;
    s.precision(17);
    s << "  0\nCIRCLE\n  8\n" << layer << "\n 10\n" << x << "\n 20\n" << y << "\n 30\n" << z << "\n 40\n" << r
      << "\n";
    return s.str();
}

// A circle with its own DXF colour number.
inline std::string ColourCircle(const char* layer, double x, double y, double r, int colour) {
    return Circle(layer, x, y, r) + " 62\n" + std::to_string(colour) + "\n";
}

inline std::string Arc(const char* layer, double x, double y, double r, double a, double b) {
    std::ostringstream s;
    s << "  0\nARC\n  8\n" << layer << "\n 10\n" << x << "\n 20\n" << y << "\n 30\n0\n 40\n" << r << "\n 50\n"
      << a << "\n 51\n" << b << "\n";
    return s.str();
}

} // namespace dxftext
