#include "simstudio/workui/ShapeSelKernelCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiWorkSetup.h"

long ShapeSelKernelCalls::guiCreatePreviewFacet(long view, long object, tagGUIPackParams* pack) {
    return ::guiCreatePreviewFacet(view, object, pack);
}
long ShapeSelKernelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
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
    double out = 0;
    ::guiGetOCCDeflection(path.c_str(), out);
    return out;
}
void ShapeSelKernelCalls::guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) {
    ::guiSetOCCSTEPParam(linear, angular, path);
}
