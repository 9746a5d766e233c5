#pragma once

// Small labelled marks at window positions of a kernel view: the triangle pointing at a picked
// element, hole and process letters, measurement and trace point letters, cycle and code numbers.
// Callers project their point and set up the 2-D drawing themselves; this only draws.

#include <cstdint>

struct QxViewCtx;

inline constexpr int kPointMarkerLabelChars = 16;
inline constexpr int kPointMarkerRows = 71; // and the end row
inline constexpr int32_t kPointMarkerPoint = 1;
inline constexpr int32_t kPointMarkerTriangle = 2;

struct PointMarkerRow {
    int32_t kind = -1;  // -1 ends the table
    int32_t ncCode = 0; // an NC command whose word becomes the label; 0 none
    int32_t dx = 0;     // label offset; a triangle's half width
    int32_t dy = 5;     // label offset; a triangle's height
    int32_t shape = kPointMarkerPoint;
    wchar_t label[kPointMarkerLabelChars] = {};
};

// The marker kinds in table order, ended by kind -1. The machine definition reader may change the
// labels of rows with an NC code; the table lives as long as the kernel.
PointMarkerRow* PointMarkerTable();
// After a machine definition is read: every row back to its own label, then each row with an NC code
// takes the word of that command in the definition, without its letter.
void RelabelPointMarkers();

// Draws the marker of `kind` at window pixel (x, y) in the colour 0x00BBGGRR: a point of the view
// settings' point size, or a filled triangle with its apex there, and the label beside it. Without a
// view only point shapes are drawn, with no label; an unknown kind draws nothing.
void DrawPointMarker(QxViewCtx* view, int32_t x, int32_t y, int16_t kind, uint32_t colour);
