/*
 * Edits the three machine-axis angles as text and mirrors them in a preview. Open reads the angles
 * and builds the preview, OnCommitted turns the preview alone, and Ok writes the angles to the
 * kernel before ending the preview. A negative preview view skips the kernel's preview calls, yet
 * the angles can still be edited and stored.
 */
#include "simstudio/workui/VmMchCoordModel.h"

#include "common/QxFormat.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

VmMchCoordModel::VmMchCoordModel(VmModelCalls& kernel, VmMchCoordHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals) {}

std::wstring VmMchCoordModel::Format(double value, int decimals) {
    // Values that would round to a negative zero become 0: with 3 decimals -0.0004 shows as 0.000,
    // while -0.0006 stays and shows as -0.001.
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    wchar_t format[32];
    // Builds the number format itself, "%.3lf" for 3 decimals.
    std::swprintf(format, 32, L"%ls%ld%ls", L"%.", static_cast<long>(decimals), L"lf");
    return FormatWindowsWideText(format, value);
}

qxpos VmMchCoordModel::Parse(const std::array<std::wstring, 3>& texts) {
    return {std::wcstod(texts[0].c_str(), nullptr), std::wcstod(texts[1].c_str(), nullptr),
            std::wcstod(texts[2].c_str(), nullptr)};
}

void VmMchCoordModel::Open() {
    qxpos angles{0, 0, 0};
    if (m_kernel.guiGetVmMchAxisAngle(&angles) != 0) angles = {0, 0, 0};
    m_texts = {Format(angles.x, m_decimals), Format(angles.y, m_decimals), Format(angles.z, m_decimals)};
    const int view = m_host.PreviewView();
    if (view < 0) return;
    m_kernel.guiCreatePreviewVmAxis(view, 0, 8);
    m_kernel.guiCreatePreviewVmAxis(view, 1, 16);
    m_kernel.guiSetPreviewVmAxisRotate(view, 0, &angles);
    m_host.FitPreview();
    m_host.InvalidatePreview();
}

void VmMchCoordModel::OnCommitted(int editId, const std::array<std::wstring, 3>& texts) {
    if (editId != kEditIds[0] && editId != kEditIds[1] && editId != kEditIds[2]) return;
    const qxpos angles = Parse(texts);
    const int view = m_host.PreviewView();
    if (view >= 0) m_kernel.guiSetPreviewVmAxisRotate(view, 0, &angles);
    m_host.InvalidatePreview();
}

void VmMchCoordModel::EndPreview() {
    // Redrawing stops before the kernel's preview is ended, so that no redraw meets a preview that
    // is already gone.
    m_host.StopPreviewRedraw();
    const int view = m_host.PreviewView();
    if (view >= 0) m_kernel.guiTermPreview(view, kPreviewKind);
}

void VmMchCoordModel::Ok(const std::array<std::wstring, 3>& texts) {
    const qxpos angles = Parse(texts);
    m_kernel.guiSetVmMchAxisAngle(&angles);
    EndPreview();
}

void VmMchCoordModel::Cancel() {
    EndPreview();
}
