// The DXF display dialogs' kernel calls wired to nckernel's exports and its layer and plane records.
#pragma once

#include "simstudio/analysis/DxfDisplayCalls.h"

// Puts the kernel's DXF display functions and records behind the DxfDisplayCalls interface, so the
// dialogs deal in DxfPoint, DxfLayerRecord and DxfPlaneRecord instead of kernel types. Get calls
// copy a record out and Set calls copy fields back in, so a dialog's record is a snapshot that
// does not follow later kernel changes. The class adds no state of its own.
class NcDxfDisplayCalls : public DxfDisplayCalls {
public:
    bool ShowSwitch() override;
    void SetShowSwitch(bool on) override;
    void SetDisplayMode(int mode) override;
    int FileCount() override;
    std::wstring FilePath(int file) override;
    int FileLayerCount(int file) override;
    int LayerRecordCount() override;
    long Unload(const std::wstring& path) override;
    long UnloadAll() override;
    int LayerCount() override;
    bool GetLayer(int layer, DxfLayerRecord& out) override;
    // False means there is no such layer, and nothing was written.
    bool SetLayer(int layer, const DxfLayerRecord& in) override;
    void BuildLayerMc(int layer) override;
    void UpdateDisplayLists() override;
    void ClearPickInfo() override;
    void SetCurrentLayer(int layer) override;
    void EnableLayerAxis(bool on) override;
    bool VerticalViewAvailable() override;
    // The reference to an array of seven makes the compiler reject an array of any other size.
    long LayerShapeCount(int layer, long (&counts)[7]) override;
    void SetLayerVerticalView(int view, int layer) override;
    void FitLayerView(int view, int layer) override;
    DxfPoint DisplayTranslation() override;
    DxfPoint DisplayRotation() override;
    void BuildDisplayMc(const DxfPoint& translation, const DxfPoint& rotation) override;
    int LineWidth() override;
    void SetLineWidth(int width) override;
    // Both points are input and output, and either may be null.
    void ConvertWorkTablePos(DxfPoint* translation, DxfPoint* rotation) override;
    void InitHoleReport() override;
    long TermHoleReport() override;
    void SetShowHole(int on) override;
    long InitHoleState(long value) override;
    // Result codes differ between calls: this one fills its outputs on 0, Get3ViewTransRot on 1.
    long GetAdjustInfo(int flag, DxfPoint& point, int& layer) override;
    void SetAdjustInfo(int flag, const DxfPoint& point) override;
    DxfPoint AdjustTranslation() override;
    void Init3View() override;
    bool Has3View() override;
    bool Set3Face() override;
    bool GetPlane(int plane, DxfPlaneRecord& out) override;
    bool SetPlane(int plane, const DxfPlaneRecord& in) override;
    long CheckBaseCircle(int layer, int plane) override;
    void Build3ViewLayerMc(int plane) override;
    void GetBaseCircle(int& layer, double& diameter, int& colour) override;
    long SetBaseCircle(int layer, double diameter, int colour) override;
    long Get3ViewTransRot(int layer, DxfPoint& translation, DxfPoint& rotation) override;
};
