// The kernel's exports that the shape selection, the shape choice for works and jigs and the jig
// library call, as one interface: the program wires it to nckernel (ShapeSelKernelCalls), tests
// record the calls. The default bodies behave like a kernel that is not there.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <string>

class ShapeSelCalls {
public:
    virtual ~ShapeSelCalls() = default;

    // Called from the preview job's worker thread.
    virtual long guiCreatePreviewFacet(long /*view*/, long /*object*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
    virtual long guiDestroyPreviewFacet(long /*view*/, long /*object*/) { return -1; }
    virtual long guiSetPreviewFacetColor(long /*view*/, long /*object*/, long /*r*/, long /*g*/, long /*b*/) { return -1; }
    // The object's facet box: Z extent as min and max; the export's result.
    virtual long guiGetPreviewFacetMinMax(long /*view*/, long /*object*/, double* /*min3*/, double* /*max3*/) { return -1; }
    // Turns the view to the turning machine's plane.
    virtual void SetLathePlane(long /*view*/) {}
    virtual long guiGetErrorCount() { return 0; }
    // Path slot 0 = the path of kind int slot 0.
    virtual long guiGetPathName(tagGUIPackParams* /*pack*/) { return -1; }
    // The samples of the machine's legacy work-jig file.
    virtual long guiInitSampleWJ() { return -1; }
    virtual void guiTermSampleWJ() {}
    virtual void guiResetSampleWJ(long /*kind*/) {}
    virtual long guiGetNextSampleWJ(long /*shapeType*/, tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetSampleWJ(long /*kind*/, const wchar_t* /*name*/, long /*length*/, tagGUIPackParams* /*pack*/) {
        return 0;
    }
    // The CAD converter's default linear deflection for a model file; 0 when it gives none.
    virtual double guiGetOCCDeflection(const std::wstring& /*path*/) { return 0; }
    virtual void guiSetOCCSTEPParam(double /*linear*/, double /*angular*/, const std::wstring& /*path*/) {}
};
