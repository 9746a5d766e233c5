#pragma once

// The kernel's DXF display: up to eight DXF drawings, split into their layers, each layer placed in
// machine space by its own turn and shift after the drawing's base turn, the drawing's display
// placement and, when on, the adjust matrix. Each file is read by the kernel's DXF reader into its
// control data: layers of shapes, blocks and line types.

#include "cutsolid/sltypes.h"
#include "nckernel/Dxf3View.h"
#include "nckernel/dxf/DxfShapes.h"
#include "nckernel/DxfInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDxfCtrl;
class CDxfLayer;
struct DxfAdjustInfo;
struct SLglaxis;
struct qxDxfDisplayList;

// A layer record: the placement the user gives a layer (the info part), its matrix and its name.
struct qxDxfLayerDraw : qxDxfLayerInfo {
    tagSLm4x4s matrix{};
    std::wstring name;
};

struct DxfDisplaySettings {
    int32_t threeFace = 0;
    int32_t mode = 0; // 2 three-view mode
    int32_t lineWidth = 2;
    uint8_t standardColour[4] = {255, 255, 255, 0};
    int32_t standardLineWidth = 2;
    bool gravity = true;
    qxpos translation{0, 0, 0};
    double rotation[3] = {0, 0, 0};
    int32_t baseCircleColour = 1;
    double baseCircleDiameter = 0.5;
};

// One loaded file: its path, its control data and its layers in the order of its layer table.
class DxfDrawing {
public:
    DxfDrawing();
    DxfDrawing(const DxfDrawing&) = delete;
    DxfDrawing& operator=(const DxfDrawing&) = delete;
    ~DxfDrawing();
    // 0; the reader's negative code; or the control data's code (-1415 no LAYER table entries).
    long Read(const wchar_t* path, bool keepEmptyLayers);

    std::wstring path;
    std::vector<const CDxfLayer*> layers;

private:
    std::unique_ptr<CDxfCtrl> m_ctrl;
};

class CQxDxf {
public:
    static constexpr size_t kMaxFiles = 8;
    static constexpr size_t kMaxLayers = 64;

    CQxDxf();
    virtual ~CQxDxf();
    CQxDxf(const CQxDxf&) = delete;
    CQxDxf& operator=(const CQxDxf&) = delete;

    // Everything unloaded and the three-view drawing deleted, display matrix the identity.
    void Clear();
    // 0; -2 null path, -12 eight files loaded, -1417 no layer, -1416 over 64 layers, or the reader's code.
    long Load(const wchar_t* path, bool keepEmptyLayers);
    void UnloadAll();
    // Whether a loaded file has exactly this path; remembers it and its first layer for RemoveFile.
    bool FindFile(const wchar_t* path);
    // Also deletes the three-view drawing when one of its planes shows a removed layer.
    void RemoveFile();
    void UpdateLayerIndexes();
    const CDxfLayer* GetLayer(int n) const;
    // In three-view mode: the first plane showing the layer, its placement x offset; false when none.
    bool GetLayerMatrix(int n, tagSLm4x4s& out) const;
    // Layer matrix x display matrix (x adjust matrix when on); in three-view mode the plane's matrix
    // alone, as the plane is drawn.
    bool GetLayerPlacement(int n, tagSLm4x4s& out) const;
    // The layer record behind a layer's pick name (1-based): n - 1, or in three-view mode the layer of
    // plane n - 1 (-1 for no such plane).
    int GetViewLayer(int n) const;

    // Drawing, in the GL context of the view being drawn (the lists of `lists`, none in a pick pass).
    // The layers shown, each in its colour under its matrix, the current layer dashed; in a pick pass
    // with the layer's pick name and each shape's pick number.
    void Draw();
    // Compiles the lists of the current block (compile) or draws the shapes directly.
    void BuildDisplayList(bool compile);
    // A new block of lists for the current record, compiled; the rebuild flag cleared.
    void RebuildDisplayLists();

    std::vector<std::unique_ptr<DxfDrawing>> files;
    std::vector<qxDxfLayerDraw> layers;
    int32_t foundFile = -1;
    int32_t foundFirstLayer = 0;
    int32_t currentLayer = -1;
    bool axisMark = false;
    qxpos baseTranslation{0, 0, 0};
    double baseRotation[3] = {0, 0, 0};
    tagSLm4x4s display{};
    tagSLm4x4s displayInverse{};
    tagSLm4x4s adjust{};
    bool adjustOn = false;
    // While a view draws: its list block (none in a pick pass), whether it picks, and the adjust
    // points while only the adjust layer is drawn, displaced.
    qxDxfDisplayList* lists = nullptr;
    bool picking = false;
    const DxfAdjustInfo* adjustPreview = nullptr;
    // The axis mark of the current layer.
    SLglaxis* axis = nullptr;
    // The three-view drawing; none until a base circle was chosen.
    std::unique_ptr<qxDxf3ViewDraw> threeView;
};

CQxDxf& GetDxfDisplay();
DxfDisplaySettings& GetDxfDisplaySettings();
// The kernel's project record of the DXF display.
qxDxfInterface& GetDxfProjectRecord();

// Rx(-r.x) x Ry(-r.y) x Rz(-r.z) x T(t), angles in degrees: a point turns about X, Y, Z, then moves.
tagSLm4x4s BuildPlacementMatrix(const qxpos& t, const double r[3]);
void BuildDxfDisplayMatrix(const qxpos& t, const double r[3]);
// The placement turn of a view-plane type, no translation: 2 (0, -90, -90), 3 (90, 0, 90),
// 4 (-90, 0, 0), 5 (0, 0, 90), 6 (0, 90, 0), any other none. 0.
long BuildPlaneTypeMatrix(int type, tagSLm4x4s& out);
// Base placement x the layer's own; nothing for an index out of range.
void BuildDxfLayerMatrix(int n);
void SetDxfBaseRotation(int type);
bool ApplyDxfLayerInfo(int n, const qxDxfLayerInfo& info);
// The box of the layer's shapes under its placement (arcs and circles by their outline points);
// false for an absent layer or one whose shapes have no points.
bool GetDxfLayerBox(int n, qxpos& min, qxpos& max);
// The layer's circles (block inserts included) under its placement: their number; -1 for an absent
// layer.
int FindDxfLayerCircles(int n, std::vector<DxfShapeInfo>& out);
// Distinct centres (within 1e-10) of the layer's circles under its placement; 0 when none.
int GetDxfCircleCenters(int n, std::vector<qxpos>& out);
// With the DXF display on and a file loaded: the kernel's scene box grows by the box of all layers,
// and with resetViews each main view (slots 0-5) that is not a machine-model view is fitted anew.
void RefreshDxfDisplays(bool resetViews);

// Three-view mode: the display mode is 2.
bool DxfThreeViewMode();
// Plane k's offset matrix from its translation; nothing without a three-view drawing.
void BuildDxf3ViewPlaneMatrix(int k);
// The one circle of the layer with the diameter and DXF colour number: its centre in layer
// coordinates, 0; -1 for no layer, no such circle or more than one.
long FindDxfBaseCircle(double diameter, int32_t colour, int layer, qxpos& centre);
// Shows the layer on plane k placed by its base circle: 0, -1 without a three-view drawing, for the
// top plane's layer or without a unique base circle.
long SetDxf3ViewBaseCircle(int layer, int k);
// The adjust matrix and base turn that the gravity option and the machine's planes ask for, then the
// display and layer matrices again.
void UpdateDxfGravityCoord();
