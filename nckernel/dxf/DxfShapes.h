#pragma once

// The drawable shapes made from DXF entities (lines, circles, arcs, polylines, points, block
// references), with their geometry in world coordinates, colour number and line-type name. Shapes
// draw themselves with OpenGL (also with picking names), report their box under a placement, describe
// themselves to shape finders and write themselves as DXF entity groups.

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDxfEntity;
class CDxfShapeFinder;
class CDxfBlockShape;
class CDxfBlockShapeCtrl;
class CQxFile;

// What a shape tells the finders: kind -1 none, 0 line, 1 arc, 2 circle, 3 point.
struct DxfShapeInfo {
    virtual ~DxfShapeInfo() = default;
    int32_t kind = -1;
    std::vector<qxpos> points;
    qxpos centre{0, 0, 0};
    double startAngle = 0.0;
    double endAngle = 0.0;
    double radius = 0.0;
};

// The entity coordinate system of an extrusion normal (the DXF arbitrary-axis algorithm). The normal
// is used as given.
class CDxfCoordSysConvert {
public:
    explicit CDxfCoordSysConvert(const qxpos& normal);
    virtual ~CDxfCoordSysConvert() = default;
    qxpos ToWorld(const qxpos& p) const;
    qxpos ToEntity(const qxpos& p) const;

    bool isIdentity = false;
    double threshold = 1.0 / 64.0;
    std::unique_ptr<tagSLm4x4s> entityToWorld;
    std::unique_ptr<tagSLm4x4s> worldToEntity;
    qxpos ax{1, 0, 0}, ay{0, 1, 0}, n{0, 0, 1};
};

// The shared picking counter: DrawPick increments it and loads the new value as the picking name.
int32_t& DxfPickCounter();

// The box of the finite points under the matrix; false (outputs untouched) when there are none.
bool GetPointsMinMax(const std::vector<qxpos>& points, const tagSLm4x4s& m, qxpos& min, qxpos& max);

class CDxfShape;
// The box of a list of shapes: the first shape that reports one starts it, every later one that
// reports a box widens it. False (outputs untouched) when no shape reports a box.
bool GetDxfShapeListMinMax(const std::vector<std::unique_ptr<CDxfShape>>& shapes, const tagSLm4x4s& m, qxpos& min,
                           qxpos& max);

class CDxfShape {
public:
    CDxfShape() = default;
    CDxfShape(const CDxfShape&) = delete;
    CDxfShape& operator=(const CDxfShape&) = delete;
    virtual ~CDxfShape() = default;
    virtual void Init() = 0;
    virtual int32_t IsValid() const = 0;
    virtual void Draw() const = 0;
    // 1 when the shape could be made from the entity's own groups.
    virtual int32_t Read(const CDxfEntity& entity) = 0;
    virtual int32_t WriteExtra(CQxFile& file) const = 0;
    virtual int32_t GetShapeInfo(DxfShapeInfo& info) const = 0;
    virtual int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const;
    virtual void DrawPick() const;
    // Colour (62) and line type (6).
    virtual int32_t ReadAttributes(const CDxfEntity& entity);
    virtual int32_t Find(CDxfShapeFinder& finder) const;
    virtual int32_t WriteAttributes(CQxFile& file) const;
    // 1 when an entity was written.
    virtual int32_t Write(CQxFile& file, int32_t flat) const;
    virtual int32_t IsWritable(int32_t flat) const;
    // What drawing, measuring or searching the shape costs: the points it puts out, block references
    // expanded as those operations expand them; at least 1. Counting may stop once it passes limit.
    virtual int64_t Work(int64_t limit) const;

    int32_t colour = 256;
    std::wstring lineType;
};

class CDxfLine : public CDxfShape {
public:
    CDxfLine() = default;
    CDxfLine(const qxpos& start, const qxpos& end);
    void Init() override;
    int32_t IsValid() const override { return 1; }
    void Draw() const override;
    int32_t Read(const CDxfEntity& entity) override;
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo& info) const override;
    int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const override;
    int32_t Write(CQxFile& file, int32_t flat) const override;
    int64_t Work(int64_t) const override { return 2; }

    qxpos start{0, 0, 0};
    qxpos end{0, 0, 0};
    qxpos normal{0, 0, 1};
};

class CDxfCircle : public CDxfShape {
public:
    CDxfCircle() = default;
    CDxfCircle(double radius, const qxpos& centre, const qxpos& normal);
    void Init() override;
    int32_t IsValid() const override;
    void Draw() const override;
    int32_t Read(const CDxfEntity& entity) override;
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo& info) const override;
    int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const override;
    int32_t Write(CQxFile& file, int32_t flat) const override;
    int32_t IsWritable(int32_t flat) const override;
    int64_t Work(int64_t limit) const override;
    virtual double GetRadius() const { return radius; }
    virtual int32_t WriteGeometry(CQxFile& file, int32_t flat) const;

    // Radius, unit normal and the centre given in world coordinates; the outline is not built.
    int32_t SetGeometry(double r, const qxpos& worldCentre, const qxpos& normalIn);
    // The outline from centre, radius, angles and normal; empty for a radius below 0.005.
    int32_t BuildOutline();
    qxpos WorldCentre() const;

    qxpos centre{0, 0, 0};
    qxpos normal{0, 0, 1};
    double radius = 0.0;
    std::vector<qxpos> outline;
    double startAngle = 0.0;
    double endAngle = 360.0;
};

class CDxfArc : public CDxfCircle {
public:
    void Draw() const override;
    int32_t IsValid() const override { return 1; }
    int32_t Read(const CDxfEntity& entity) override;
    int32_t GetShapeInfo(DxfShapeInfo& info) const override;
    int32_t IsWritable(int32_t flat) const override { return CDxfCircle::IsWritable(flat); }
    int32_t WriteGeometry(CQxFile& file, int32_t flat) const override;
    // Counter-clockwise about the normal from start to end; a full circle when they meet.
    int32_t SetFromPoints(const qxpos& startPoint, const qxpos& endPoint, const qxpos& centrePoint, qxpos normalIn);
};

class CDxfPolyline : public CDxfShape {
public:
    CDxfPolyline() = default;
    void Init() override;
    int32_t IsValid() const override { return vertices.empty() ? 0 : 1; }
    void Draw() const override;
    int32_t Read(const CDxfEntity& entity) override;
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo& info) const override;
    int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const override;
    void DrawPick() const override;
    int32_t Find(CDxfShapeFinder& finder) const override;
    int32_t Write(CQxFile& file, int32_t flat) const override;
    int64_t Work(int64_t limit) const override;
    // One line per pair of neighbouring vertices, and for a closed polyline of three or more
    // vertices one from the last back to the first.
    void BuildSegments(bool closed = false);

    std::vector<qxpos> vertices;
    std::vector<std::unique_ptr<CDxfShape>> segments;
    int32_t flags = 0;
    int32_t verticesFollow = 1;
};

class CDxfLwPolyline : public CDxfPolyline {
public:
    void Init() override;
    int32_t IsValid() const override { return 1; }
    int32_t Read(const CDxfEntity& entity) override;
    // The box of the vertices placed as they are drawn: the vertex list keeps entity coordinates.
    int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const override;

    int32_t vertexCount = 0;
    int32_t outlineMode = 3; // 3 open (line strip), 2 closed (line loop)
    qxpos normal{0, 0, 1};
};

class CDxfDummyShape : public CDxfShape {};

class CDxfVertex : public CDxfDummyShape {
public:
    CDxfVertex() = default;
    CDxfVertex(const qxpos& p, int32_t vertexFlags) : flags(vertexFlags), point(p) {}
    void Init() override;
    int32_t IsValid() const override { return 1; }
    void Draw() const override {}
    int32_t Read(const CDxfEntity& entity) override;
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo&) const override { return 1; }
    int32_t Write(CQxFile& file, int32_t flat) const override;

    int32_t flags = 0;
    qxpos point{0, 0, 0};
};

class CDxfSeqEnd : public CDxfDummyShape {
public:
    void Init() override {}
    int32_t IsValid() const override { return 1; }
    void Draw() const override {}
    int32_t Read(const CDxfEntity&) override { return 1; }
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo&) const override { return 1; }
    int32_t Write(CQxFile& file, int32_t flat) const override;
};

class CDxfPoint : public CDxfShape {
public:
    void Init() override;
    int32_t IsValid() const override { return 1; }
    void Draw() const override;
    int32_t Read(const CDxfEntity& entity) override;
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo& info) const override;
    int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const override;

    qxpos point{0, 0, 0};
    qxpos normal{0, 0, 1};
};

class CDxfSpline : public CDxfShape {
public:
    void Init() override {}
    int32_t IsValid() const override { return 1; }
    void Draw() const override {}
    int32_t Read(const CDxfEntity&) override { return 0; }
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo&) const override { return 0; }
};

// A block reference: the block's shapes placed by scale, rotation about z, insertion point and
// extrusion normal, nesting to any depth (bounded against blocks that insert themselves).
class CDxfInsert : public CDxfShape {
public:
    // Nesting deeper than this is taken as a block inserting itself and stops.
    static constexpr int kMaxNesting = 32;
    // Blocks expanded below one outermost reference at most; a block that inserts itself more than
    // once would otherwise multiply up to the nesting limit. It is the budget of a whole drawing
    // (every expansion counts in it), so no drawing that is kept loses a reference to it.
    static constexpr int kMaxExpansions = 1 << 24;

    CDxfInsert();
    void Init() override;
    int32_t IsValid() const override { return 1; }
    void Draw() const override;
    int32_t Read(const CDxfEntity& entity) override;
    int32_t WriteExtra(CQxFile&) const override { return 1; }
    int32_t GetShapeInfo(DxfShapeInfo& info) const override;
    int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const override;
    void DrawPick() const override;
    int32_t Find(CDxfShapeFinder& finder) const override;
    int64_t Work(int64_t limit) const override;
    // The first block shape of exactly the block name; nothing without a list.
    virtual void ResolveBlock(const CDxfBlockShapeCtrl* blocks);

    std::wstring blockName;
    qxpos insertion{0, 0, 0};
    qxpos normal{0, 0, 1};
    double xScale = 1.0, yScale = 1.0, zScale = 1.0;
    double rotation = 0.0;
    // An array reference (groups 70 and 71) repeats the block in columns and rows, 44 and 45 apart
    // along the reference's turned x and y axes, unscaled; a count below 1 is one copy.
    int32_t columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    const CDxfBlockShape* block = nullptr;
    // The placement of the first copy (column 0, row 0).
    tagSLm4x4s placement{};

    // The placement of the copy in that column and row.
    tagSLm4x4s CopyPlacement(int32_t column, int32_t row) const;

private:
    // The block's shapes drawn (or drawn for picking) under the placement of every copy.
    void DrawBlock(void (CDxfShape::*draw)() const) const;
    // Scale, rotation, insertion point and extrusion, applied after the resolved block's base point
    // has been moved to the origin; and the world steps from one column and one row to the next.
    void BuildPlacement();
    int32_t Columns() const { return columns > 1 ? columns : 1; }
    int32_t Rows() const { return rows > 1 ? rows : 1; }

    qxpos m_columnStep{0, 0, 0}, m_rowStep{0, 0, 0};
};

// A POLYLINE being assembled from its VERTEX entities; the polyline is not owned.
class CDxfSequenceShape {
public:
    explicit CDxfSequenceShape(CDxfPolyline* p) : polyline(p) {}
    virtual ~CDxfSequenceShape() { polyline = nullptr; }
    CDxfPolyline* polyline;
    // The POLYLINE's closed flag: its segments close when the sequence ends.
    bool closed = false;
};

// Turns entities into shapes: one creator follows a POLYLINE sequence across a run of entities.
class CDxfShapeCreator {
public:
    CDxfShapeCreator() = default;
    CDxfShapeCreator(const CDxfShapeCreator&) = delete;
    CDxfShapeCreator& operator=(const CDxfShapeCreator&) = delete;
    virtual ~CDxfShapeCreator();
    // A new shape the caller owns, or none.
    virtual std::unique_ptr<CDxfShape> Create(const CDxfEntity& entity, const CDxfBlockShapeCtrl* blocks);
    // 1 when a VERTEX was read into the open sequence.
    virtual int32_t AddVertex(const CDxfEntity& entity);

private:
    void DropSequence();
    CDxfSequenceShape* m_sequence = nullptr;
};

class CDxfBlockShape {
public:
    virtual ~CDxfBlockShape() = default;
    virtual int32_t GetMinMax(const tagSLm4x4s& m, qxpos& min, qxpos& max) const;
    // Runs the finder over the shapes, moving each accepted record by the matrix.
    int32_t FindTransformed(CDxfShapeFinder& finder, const tagSLm4x4s& m) const;

    std::wstring name;
    // The BLOCK's groups 10/20/30: the point of the block that lands on an insertion point.
    qxpos base{0, 0, 0};
    std::vector<std::unique_ptr<CDxfShape>> shapes;
};

class CDxfBlocks;

class CDxfBlockShapeCtrl {
public:
    virtual ~CDxfBlockShapeCtrl() = default;
    // 1; 0 when the blocks' own shapes cost more than limit (work = their cost so far, counting stops
    // there and the blocks made so far stay for the caller to drop).
    int32_t Load(const CDxfBlocks& blocks, int64_t limit, int64_t& work);
    const CDxfBlockShape* FindBlock(const std::wstring& name) const;

    std::vector<std::unique_ptr<CDxfBlockShape>> blocks;
};
