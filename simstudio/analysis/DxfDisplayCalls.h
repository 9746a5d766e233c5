// The kernel's DXF display as the DXF display dialog, its pages, the three-view placement and the
// point adjustment drive it. The program wires it to nckernel (NcDxfDisplayCalls); tests fake it. The
// default bodies behave like a kernel with no drawing loaded.
#pragma once

#include <string>

struct DxfPoint {
    double x = 0, y = 0, z = 0;
    bool operator==(const DxfPoint&) const = default;
};

// What the dialogs read and change of one of the kernel's layer records, which the kernel owns.
struct DxfLayerRecord {
    DxfPoint rotation;    // A, B, C in degrees about X, Y, Z
    DxfPoint translation; // X, Y, Z
    unsigned char shown = 1;
    unsigned char red = 255, green = 255, blue = 255;
    int file = 0; // the loaded file that owns the layer
    std::wstring name;
};

// A plane of the kernel's three-view drawing.
struct DxfPlaneRecord {
    DxfPoint offset;
    unsigned char shown = 0;
    int layer = -1;
};

class DxfDisplayCalls {
public:
    virtual ~DxfDisplayCalls() = default;

    // ---- display settings (guiGet/SetDxfDisplaySetting)
    virtual bool ShowSwitch() { return false; }
    virtual void SetShowSwitch(bool /*on*/) {}
    virtual void SetDisplayMode(int /*mode*/) {}
    virtual int FileCount() { return 0; }
    virtual std::wstring FilePath(int /*file*/) { return {}; }
    virtual int FileLayerCount(int /*file*/) { return 0; }
    virtual int LayerRecordCount() { return 0; }

    // ---- files
    virtual long Unload(const std::wstring& /*path*/) { return 0; }
    virtual long UnloadAll() { return 0; }

    // ---- layer records, edited in place; -1 without the kernel's vector
    virtual int LayerCount() { return -1; }
    virtual bool GetLayer(int /*layer*/, DxfLayerRecord& /*out*/) { return false; }
    // Writes placement, shown flag and colour of the record; name and file stay the kernel's.
    virtual bool SetLayer(int /*layer*/, const DxfLayerRecord& /*in*/) { return false; }
    virtual void BuildLayerMc(int /*layer*/) {}
    virtual void UpdateDisplayLists() {}
    virtual void ClearPickInfo() {}
    virtual void SetCurrentLayer(int /*layer*/) {}
    virtual void EnableLayerAxis(bool /*on*/) {}
    virtual bool VerticalViewAvailable() { return false; }
    // The numbers of LINE, ARC, CIRCLE, LWPOLYLINE, POLYLINE, POINT and INSERT entities: -1 for none.
    virtual long LayerShapeCount(int /*layer*/, long (&counts)[7]) {
        for (long& c : counts)
            c = 0;
        return -1;
    }
    virtual void SetLayerVerticalView(int /*view*/, int /*layer*/) {}
    virtual void FitLayerView(int /*view*/, int /*layer*/) {}

    // ---- placement of the whole drawing
    virtual DxfPoint DisplayTranslation() { return {}; }
    virtual DxfPoint DisplayRotation() { return {}; }
    virtual void BuildDisplayMc(const DxfPoint& /*translation*/, const DxfPoint& /*rotation*/) {}
    virtual int LineWidth() { return 2; }
    virtual void SetLineWidth(int /*width*/) {}
    // Either may be null.
    virtual void ConvertWorkTablePos(DxfPoint* /*translation*/, DxfPoint* /*rotation*/) {}

    // ---- hole display
    virtual void InitHoleReport() {}
    virtual long TermHoleReport() { return 0; }
    virtual void SetShowHole(int /*on*/) {}
    virtual long InitHoleState(long /*value*/) { return -1; }

    // ---- point adjustment
    // flag 0 the source, 1 the target: 0 with the point and the picked element's layer, -1 for none.
    virtual long GetAdjustInfo(int /*flag*/, DxfPoint& /*point*/, int& /*layer*/) { return -1; }
    virtual void SetAdjustInfo(int /*flag*/, const DxfPoint& /*point*/) {}
    virtual DxfPoint AdjustTranslation() { return {}; }

    // ---- three-view drawing
    virtual void Init3View() {}
    virtual bool Has3View() { return false; }
    virtual bool Set3Face() { return false; }
    virtual bool GetPlane(int /*plane*/, DxfPlaneRecord& /*out*/) { return false; }
    virtual bool SetPlane(int /*plane*/, const DxfPlaneRecord& /*in*/) { return false; }
    virtual long CheckBaseCircle(int /*layer*/, int /*plane*/) { return -1; }
    virtual void Build3ViewLayerMc(int /*plane*/) {}
    virtual void GetBaseCircle(int& layer, double& diameter, int& colour) {
        layer = -1;
        diameter = 0.5;
        colour = 1;
    }
    virtual long SetBaseCircle(int /*layer*/, double /*diameter*/, int /*colour*/) { return -1; }
    // 1 with the layer's equivalent placement when a plane of the three-view drawing places it.
    virtual long Get3ViewTransRot(int /*layer*/, DxfPoint& /*translation*/, DxfPoint& /*rotation*/) { return 0; }
};
