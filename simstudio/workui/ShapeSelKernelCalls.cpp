/*
 * Passes each call of the shape selection's kernel interface to the kernel's global function. The
 * leading "::" is essential: without it a method named like its export would find itself and
 * recurse without end. Most methods hand arguments and result straight through; the box query, the
 * lathe plane and the deflection adapt types or combine calls.
 */
#include "simstudio/workui/ShapeSelKernelCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiWorkSetup.h"

#include "cutsolid/sltypes.h"

// Runs on the calling thread, the preview job's worker; nothing here queues the call or moves it
// to another thread.
long ShapeSelKernelCalls::guiCreatePreviewFacet(long view, long object, tagGUIPackParams* pack) {
    return ::guiCreatePreviewFacet(view, object, pack);
}
long ShapeSelKernelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
long ShapeSelKernelCalls::guiDestroyPreviewFacet(long view, long object) {
    return ::guiDestroyPreviewFacet(view, object);
}
long ShapeSelKernelCalls::guiSetPreviewFacetColor(long view, long object, long r, long g, long b) {
    return ::guiSetPreviewFacetColor(view, object, r, g, b);
}
long ShapeSelKernelCalls::guiGetPreviewFacetMinMax(long view, long object, double* min3, double* max3) {
    // The kernel fills points while the interface uses plain arrays, so min3 and max3 must each
    // have room for three doubles. Both are written whatever the result, with zeros where the
    // kernel set nothing, so callers should test the result first.
    qxpos min{0, 0, 0}, max{0, 0, 0};
    const long result = ::guiGetPreviewFacetMinMax(view, object, &min, &max);
    min3[0] = min.x, min3[1] = min.y, min3[2] = min.z;
    max3[0] = max.x, max3[1] = max.y, max3[2] = max.z;
    return result;
}
// Two kernel calls in one: the machine's lathe plane is fetched and then set on the view.
void ShapeSelKernelCalls::SetLathePlane(long view) {
    ::guiSetPlaneQxView(view, ::guiGetLatheMchPlane());
}
long ShapeSelKernelCalls::guiGetErrorCount() {
    return ::guiGetErrorCount();
}
long ShapeSelKernelCalls::guiGetPathName(tagGUIPackParams* pack) {
    return ::guiGetPathName(pack);
}
long ShapeSelKernelCalls::guiInitSampleWJ() {
    return ::guiInitSampleWJ();
}
void ShapeSelKernelCalls::guiTermSampleWJ() {
    ::guiTermSampleWJ();
}
void ShapeSelKernelCalls::guiResetSampleWJ(long kind) {
    ::guiResetSampleWJ(kind);
}
long ShapeSelKernelCalls::guiGetNextSampleWJ(long shapeType, tagGUIPackParams* pack) {
    return ::guiGetNextSampleWJ(shapeType, pack);
}
long ShapeSelKernelCalls::guiGetSampleWJ(long kind, const wchar_t* name, long length, tagGUIPackParams* pack) {
    return ::guiGetSampleWJ(kind, name, length, pack);
}
double ShapeSelKernelCalls::guiGetOCCDeflection(const std::wstring& path) {
    // The export answers through a reference; starting at 0 gives the interface's "none" value
    // when it sets nothing.
    double out = 0;
    ::guiGetOCCDeflection(path.c_str(), out);
    return out;
}
void ShapeSelKernelCalls::guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) {
    ::guiSetOCCSTEPParam(linear, angular, path);
}
