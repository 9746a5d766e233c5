#pragma once

// One DXF drawing in the kernel's working form: layers with their shapes, line types, blocks as
// shape lists, file path and extents. Filled from a read file or built by program code, and written
// as a DXF file. Also the shape finders by which callers pick shapes out of a layer.

#include "nckernel/dxf/DxfShapes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDxfReader;
class CDxfTable;

// Shapes per exact class: line, arc, circle, spline, light-weight polyline, polyline, point, insert.
class CDxfShapeTypeCounter {
public:
    virtual ~CDxfShapeTypeCounter() = default;
    void Count(const CDxfShape& shape);
    int32_t counts[8] = {};
};

class CDxfLayer {
public:
    CDxfLayer() = default;
    CDxfLayer(const CDxfLayer&) = delete;
    CDxfLayer& operator=(const CDxfLayer&) = delete;
    virtual ~CDxfLayer() = default;
    // Takes ownership; none is ignored.
    void AddShape(std::unique_ptr<CDxfShape> shape);
    int32_t ReadEntry(const CDxfTable& entry);
    void WriteEntry(CQxFile& file) const;

    std::wstring name;
    std::wstring lineType;
    int32_t colour = 255;
    int32_t flags = 0;
    std::vector<std::unique_ptr<CDxfShape>> shapes;
    CDxfShapeTypeCounter counters;
};

// The shape of the layer carrying the pick number (1 for the first name drawn); false when none.
bool FindSelectedDxfShape(const CDxfLayer& layer, int32_t number, DxfShapeInfo& info);
// The box of the layer's shapes under the matrix; false when no shape of the layer has points.
bool GetDxfShapesMinMax(const CDxfLayer& layer, const tagSLm4x4s& m, qxpos& min, qxpos& max);

class CDxfLineType {
public:
    virtual ~CDxfLineType() = default;
    // 0 when the entry has fewer dash groups (49) than its count (73) says.
    int32_t ReadEntry(const CDxfTable& entry);
    // The standard patterns 0 Continuous to 5 Phantom; 0 and nothing changed above 5.
    int32_t SetStandard(uint32_t index);
    void WriteEntry(CQxFile& file) const;

    std::wstring name;
    std::wstring description;
    int32_t alignment = 65;
    double patternLength = 0.0;
    int32_t elementCount = 0;
    std::vector<double> elements;
    int32_t flags = 0;
};

class CDxfCtrl {
public:
    static constexpr int32_t kNoLayer = -1415;
    // The points a whole drawing may come to with its block references expanded (see
    // CDxfShape::Work): far above any real drawing, far below what exhausts memory or time when a
    // few bytes of blocks inserting themselves or large circles multiply up.
    static constexpr int64_t kMaxDrawingWork = int64_t{1} << 24;

    CDxfCtrl() = default;
    CDxfCtrl(const CDxfCtrl&) = delete;
    CDxfCtrl& operator=(const CDxfCtrl&) = delete;
    virtual ~CDxfCtrl();

    // 0; -1415 when the file declares no layer; the reader's -300 for a drawing that would cost more
    // than kMaxDrawingWork (nothing of it is kept then).
    int32_t Load(const CDxfReader& reader, int32_t keepEmptyLayers);
    CDxfLayer* FindLayer(const std::wstring& name) const;
    // The layer of the name, made with the defaults when there is none; never none.
    CDxfLayer* GetLayer(const std::wstring& name);
    // A standard line type appended; none for an index above 5.
    CDxfLineType* AddLineType(uint32_t index);
    // 0, or -1 for an empty path or a file that cannot be opened. The target is replaced only when
    // the whole text was written.
    int32_t Write(const wchar_t* path, int32_t flat) const;

    std::vector<std::unique_ptr<CDxfLayer>> layers;
    std::vector<std::unique_ptr<CDxfLineType>> lineTypes;
    CDxfBlockShapeCtrl blockShapes;
    std::wstring path;
    qxpos extentsMin{0, 0, 0};
    qxpos extentsMax{0, 0, 0};
};

class CDxfShapeFinder {
public:
    virtual ~CDxfShapeFinder() = default;
    virtual int32_t Accept(const CDxfShape* shape) = 0;
    virtual void Reset() {
        results.clear();
        stop = 0;
    }
    int32_t stop = 0;
    std::vector<DxfShapeInfo> results;
};

// Lines (kind 0), arcs (1), circles (2) or points (3) by exact class.
class CDxfSpecificShapeFinder : public CDxfShapeFinder {
public:
    explicit CDxfSpecificShapeFinder(int32_t k) : kind(k) {}
    int32_t Accept(const CDxfShape* shape) override;
    int32_t kind;
};

// Circles of one radius and colour; stops once a second one is met.
class CDxfUniqueCircleFinder : public CDxfShapeFinder {
public:
    CDxfUniqueCircleFinder(double r, int32_t c) : radius(r), colour(c) {}
    int32_t Accept(const CDxfShape* shape) override;
    double radius;
    int32_t colour;
};

// The target-th shape asked (counting from 1).
class CDxfSelectionShapeFinder : public CDxfShapeFinder {
public:
    explicit CDxfSelectionShapeFinder(int32_t t) : target(t) {}
    int32_t Accept(const CDxfShape* shape) override;
    int32_t target;
    int32_t count = 0;
};

// One group: the code in decimal, then the value, each on its own line. 0.
int32_t WriteDxfGroup(CQxFile& file, int32_t code, const std::wstring& value);
// One value printed by a wide format; empty for no format or a failed print.
std::wstring FormatToWstringIntLit(const wchar_t* format, int32_t value);
std::wstring FormatToWstringDoubleLit(const wchar_t* format, double value);
