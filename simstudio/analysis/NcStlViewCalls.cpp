#include "simstudio/analysis/NcStlViewCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiStlView.h"

long NcStlViewCalls::guiLoadSTLView(const wchar_t* path) {
    return ::guiLoadSTLView(path);
}
long NcStlViewCalls::guiGetInfoSTLView(long* count, qxpos* max, qxpos* min) {
    return ::guiGetInfoSTLView(count, max, min);
}
long NcStlViewCalls::guiSetTransParamSTLView(const double* tx, const double* ty, const double* tz, const double* rx,
                                             const double* ry, const double* rz) {
    return ::guiSetTransParamSTLView(tx, ty, tz, rx, ry, rz);
}
void NcStlViewCalls::gui_reset_showSTL() {
    ::gui_reset_showSTL();
}
std::int16_t NcStlViewCalls::guiGetFormatSTLView() {
    return ::guiGetFormatSTLView();
}
void NcStlViewCalls::guiSetFormatSTLView(std::int16_t format) {
    ::guiSetFormatSTLView(format);
}
long NcStlViewCalls::guiSetDivOutParamSTLView(double position, long axis) {
    return ::guiSetDivOutParamSTLView(position, axis);
}
long NcStlViewCalls::guiSaveSTLView(std::int16_t scale, const wchar_t* path1, const wchar_t* path2) {
    return ::guiSaveSTLView(scale, path1, path2);
}
void NcStlViewCalls::guiSetOCCSTEPParam(double a, double b, const std::wstring& text) {
    ::guiSetOCCSTEPParam(a, b, text);
}
long NcStlViewCalls::guiGetParamFieldU(long field) {
    return ::guiGetParamFieldU(field);
}
long NcStlViewCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
