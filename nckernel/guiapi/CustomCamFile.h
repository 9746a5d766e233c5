#pragma once

// The custom CAM interface file: a CAM system's stock contour and tool list in one text file, turned
// into the tool file "Euklid.tol" beside it and the shape of work item 0.

#include <string>

struct SLg2line;

// The stock the file describes, built while it is read.
struct CustomStockDescription {
    std::wstring kind; // "BOX" or "BAR"
    double lengthX = 0;
    double lengthY = 0; // the diameter of a bar
    double height = 0;
    double x = 0, y = 0, z = 0;
};

inline constexpr int kCustomContourMaxPoints = 100;

// 0, -10 for a null or empty path, -1 for any other failure (nothing is posted).
long ParseCustomCamFile(const wchar_t* path);
// Writes the tool lines of the input into the tool file: 0 or -1.
long ConvertCustomToolList(const wchar_t* input, const wchar_t* toolFile);
// Reads on from the header line of the input that ParseCustomCamFile keeps open: the contour points
// and the two levels. The point count, or -1.
long ReadSlugContour();
// Fill the description from the points read: 0 or -1.
long BuildBoxFromContour(CustomStockDescription* stock);
long BuildBarFromContour(CustomStockDescription* stock, long count);
// The box corner with the smallest x (then y) among the first four points.
long FindContourCorner();
// The perpendicular bisector of two points; 0.
long BuildPerpendicularBisector(SLg2line* line, double x1, double y1, double x2, double y2);

// The point table and the levels of the last reading (for the stock builders and tests).
struct CustomContour {
    double points[kCustomContourMaxPoints][3] = {};
    long count = 0;
    double firstLevel = 0;
    double secondLevel = 0;
};
CustomContour& GetCustomContour();
