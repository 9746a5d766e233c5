// An editable closed 2-D outline of straight and circular edges in one coordinate plane: the outline
// editor of user-defined tools loads a tool profile into it, edits, rounds and turns its edges, draws
// and picks them, and reads the profile back.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "cutsolid/sltypes.h"
#include "toolform/toolform.h"
#include "toolform/toolform_export.h"

class CQxLine;
class CQxArc;

// 1 the YZ plane (x is 0), 2 the XZ plane (y is 0), anything else the XY plane (z is 0).
using OL_PLANE = int;

class TOOLFORM_API CQxEdgeVisitor {
public:
    virtual ~CQxEdgeVisitor() = default;
    virtual void VisitArc(CQxArc& arc) = 0;
    virtual void VisitLine(CQxLine& line) = 0;
};

// One edge: it ends at `vertex` and starts at the vertex of its predecessor. The links form a ring
// owned by the outline.
class TOOLFORM_API CQxEdge {
public:
    // What Draw and DrawSelection show: bit 1 the edge, bit 2 its end point.
    enum DRAWELM { DRAW_EDGE = 1, DRAW_VERTEX = 2, DRAW_ALL = 3 };

    CQxEdge() = default;
    CQxEdge(const CQxEdge&) = delete;
    CQxEdge& operator=(const CQxEdge&) = delete;
    // Unlinks the edge; the next edge then starts at this edge's start point.
    virtual ~CQxEdge();

    virtual qxpos GetVertex() const { return vertex; }
    virtual void Draw(int elements) const = 0;
    virtual void DrawSelection(int elements) const = 0;
    virtual qxpos GetBoxMin() const { return boxmin; }
    virtual qxpos GetBoxMax() const { return boxmax; }
    virtual void Update();
    virtual void SetX(double v);
    virtual void SetY(double v);
    virtual void SetZ(double v);
    virtual void SetVertex(const qxpos& p);
    virtual bool SetRadius(double) { return false; }
    virtual bool IsLine() const { return false; }
    virtual bool GetRadius(double&) const { return false; }
    virtual bool IsArc() const { return false; }
    virtual std::wstring GetPropertyString() const { return L""; }
    // The start point (the predecessor's vertex) moved.
    virtual void OnNeighbourChanged() = 0;
    virtual void Translate(const qxpos& v);
    virtual void Rotate(const tagSLm4x4s& m);
    virtual void Accept(CQxEdgeVisitor&) {}

    qxpos vertex{0, 0, 0};
    CQxEdge* nextedge = nullptr;
    CQxEdge* prevedge = nullptr;
    qxpos boxmin{0, 0, 0};
    qxpos boxmax{0, 0, 0};

protected:
    // Sets the coordinates and tells the edges whose geometry depends on them.
    virtual void VertexChanged();
    void DrawStartToVertexLine() const;
};

class TOOLFORM_API CQxLine : public CQxEdge {
public:
    void Draw(int elements) const override;
    void DrawSelection(int elements) const override;
    bool IsLine() const override { return true; }
    std::wstring GetPropertyString() const override;
    void OnNeighbourChanged() override { Update(); }
    void Accept(CQxEdgeVisitor& v) override { v.VisitLine(*this); }

    double lineangle = 0;
};

class TOOLFORM_API CQxArc : public CQxEdge {
public:
    ~CQxArc() override = default;
    void Draw(int elements) const override;
    void DrawSelection(int elements) const override;
    void Update() override;
    bool SetRadius(double radius) override;
    bool GetRadius(double& radius) const override;
    bool IsArc() const override { return true; }
    std::wstring GetPropertyString() const override;
    // Recomputes the arc from the start point to the vertex: counter-clockwise for a positive radius,
    // clockwise for a negative one.
    void OnNeighbourChanged() override;
    void Accept(CQxEdgeVisitor& v) override { v.VisitArc(*this); }

    double startangle = 0;
    double endangle = 0;
    double startdegree = 0;
    double enddegree = 0;
    double arcradius = 0;
    qxpos arccenter{0, 0, 0};
    int32_t division = 72;
    std::vector<qxpos> polyline;

protected:
    void VertexChanged() override;

private:
    void DrawRadiusLines() const;
};

// Collects the outline as profile points.
class TOOLFORM_API CQxEdgeUdefpConverter : public CQxEdgeVisitor {
public:
    void VisitArc(CQxArc& arc) override;
    void VisitLine(CQxLine& line) override;
    std::vector<udefparam> points;
};

class TOOLFORM_API CQxOutlines {
public:
    static constexpr float DEFAULT_LINEWIDTH = 1.0f;
    static constexpr float DEFAULT_POINTSIZE = 3.0f;

    explicit CQxOutlines(OL_PLANE plane = 2);
    // The edges belong to exactly one outline: a copy gets its own edges, equal to the source's and in
    // the same order, with the plane and the highlight settings.
    CQxOutlines(const CQxOutlines& other);
    CQxOutlines& operator=(const CQxOutlines& other);
    virtual ~CQxOutlines();

    // A radius of magnitude 1e-10 or more makes an arc of that signed radius, else a line; with an index
    // the new edge becomes edge `index` (appended at or beyond the count).
    void PushEdge(const qxpos& point, double radius);
    void PushEdge(long index, const qxpos& point, double radius);
    // Always an arc; a radius below half the chord is raised to it, keeping its sign.
    void PushArc(const qxpos& point, double radius);
    void PushArc(long index, const qxpos& point, double radius);
    bool SetLine(long index);
    bool SetArc(long index, double radius);
    // Rounds the corner at the vertex of edge `index` (both edges at it lines) with an arc turning as the
    // corner does; false when it cannot.
    bool SetFillet(long index, double radius);
    bool SetChamfer() { return false; }
    void DeleteEdge(long index);
    void Clear();
    void Draw(int elements) const;
    void DrawSelection(int elements) const;
    void DrawEdge(long index, int elements, bool highlight) const;
    bool GetArcRadius(long index, double& radius) const;
    bool SetArcRadius(long index, double radius);
    bool GetVertex(long index, qxpos& point) const;
    bool SetVertex(long index, const qxpos& point);
    bool SetVertex(long index, const double* x, const double* y, const double* z);
    bool GetPropertyString(std::wstring& text, long index, int elements) const;
    void Translate(const qxpos& v);
    void Rotate(double degrees);
    void Rotate(double degrees, const qxpos& centre);
    void Set(const std::vector<udefparam>& points);
    void GetUdefParamLine(std::vector<udefparam>& out) const;
    qxpos GetMin() const;
    qxpos GetMax() const;
    long GetCount() const { return static_cast<long>(edgelist.size()); }
    void SetHighLightLineWidth(float width) { highlightlinewidth = width; }
    void SetHighLightPointSize(float size) { highlightpointsize = size; }

    std::list<CQxEdge*> edgelist;
    OL_PLANE plane = 2;
    float highlightlinewidth = 5.0f;
    float highlightpointsize = 10.0f;

private:
    void Rotate(const tagSLm4x4s& m);
    qxpos ConvertPlanePos(const qxpos& p) const;
    CQxEdge* CreateEdge(const qxpos& point, CQxEdge* prev, CQxEdge* next, double radius, bool arc) const;
    std::list<CQxEdge*>::iterator GetEdgeItr(long index);
    std::list<CQxEdge*>::const_iterator GetEdgeItr(long index) const;
    void Insert(long index, const qxpos& point, double radius, bool arc);
    void CopyEdges(const CQxOutlines& other);
    void Remove(std::list<CQxEdge*>::iterator it);
    void NeighboursChanged();
};
