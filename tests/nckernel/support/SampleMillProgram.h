#pragma once

// The milling program the kernel's end-to-end tests run: rapid and feed moves, a counter-clockwise
// arc by centre and a clockwise one by radius, an incremental move, a subprogram called twice and
// a WHILE loop of three passes.
namespace samplemill {

inline constexpr const char* kEndToEndProgram =
    "G90 G54 G00 X0 Y0 Z10.\n"
    "G01 Z-1. F200\n"
    "X20. F500\n"
    "G03 X30. Y10. I0 J10.\n"
    "G02 X40. Y20. R10.\n"
    "G91 G01 Y10.\n"
    "G90 M98 P2000 L2\n"
    "#1=0\n"
    "WHILE [#1 LT 3] DO1\n"
    "G91 G01 X-5.\n"
    "#1=#1+1\n"
    "END1\n"
    "G90 G00 Z10.\n"
    "M30\n"
    "O2000\n"
    "G91 G01 Y-5.\n"
    "M99\n";

} // namespace samplemill
