// The STL view's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/StlViewModel.h"

class NcStlViewCalls : public StlViewCalls {
public:
    long guiLoadSTLView(const wchar_t* path) override;
    long guiGetInfoSTLView(long* count, qxpos* max, qxpos* min) override;
    long guiSetTransParamSTLView(const double* tx, const double* ty, const double* tz, const double* rx, const double* ry,
                                 const double* rz) override;
    void gui_reset_showSTL() override;
    std::int16_t guiGetFormatSTLView() override;
    void guiSetFormatSTLView(std::int16_t format) override;
    long guiSetDivOutParamSTLView(double position, long axis) override;
    long guiSaveSTLView(std::int16_t scale, const wchar_t* path1, const wchar_t* path2) override;
    void guiSetOCCSTEPParam(double a, double b, const std::wstring& text) override;
    long guiGetParamFieldU(long field) override;
    long guiTermPreview(long view, long kind) override;
};
