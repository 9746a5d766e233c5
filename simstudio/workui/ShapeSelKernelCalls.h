// The shape dialogs' kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/workui/ShapeSelCalls.h"

// Connects the shape selection to the kernel through virtual calls: ShapeSelModel holds just a
// ShapeSelCalls reference and never sees this class. The model calls guiCreatePreviewFacet from
// inside its worker job, with its view number and object 0, and guiTermPreview once when the
// preview ends. The class adds no state of its own.
class ShapeSelKernelCalls : public ShapeSelCalls {
public:
    long guiCreatePreviewFacet(long view, long object, tagGUIPackParams* pack) override;
    long guiTermPreview(long view, long kind) override;
    long guiDestroyPreviewFacet(long view, long object) override;
    long guiSetPreviewFacetColor(long view, long object, long r, long g, long b) override;
    long guiGetPreviewFacetMinMax(long view, long object, double* min3, double* max3) override;
    void SetLathePlane(long view) override;
    long guiGetErrorCount() override;
    long guiGetPathName(tagGUIPackParams* pack) override;
    long guiInitSampleWJ() override;
    void guiTermSampleWJ() override;
    void guiResetSampleWJ(long kind) override;
    long guiGetNextSampleWJ(long shapeType, tagGUIPackParams* pack) override;
    long guiGetSampleWJ(long kind, const wchar_t* name, long length, tagGUIPackParams* pack) override;
    double guiGetOCCDeflection(const std::wstring& path) override;
    void guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) override;
};
