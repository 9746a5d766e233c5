// The machine-coordinate dialog without the toolkit: the model's three machine-axis angles, shown
// with the application's decimals, and a preview in which the model's machine triad turns by the
// angles being edited against its global triad. The model changes only on OK.
#pragma once

#include "simstudio/workui/VmModelCalls.h"

#include <array>
#include <string>

class VmMchCoordHost {
public:
    virtual ~VmMchCoordHost() = default;
    // The preview's kernel view, negative when it has none.
    virtual int PreviewView() const = 0;
    virtual void FitPreview() = 0;
    virtual void InvalidatePreview() = 0;
    virtual void StopPreviewRedraw() = 0;
};

class VmMchCoordModel {
public:
    static constexpr long kPreviewKind = 16;
    static constexpr int kEditIds[3] = {1756, 1757, 1758};

    VmMchCoordModel(VmModelCalls& kernel, VmMchCoordHost& host, int decimals);

    // Reads the angles and builds the preview's two triads; the edits then show Texts().
    void Open();
    const std::array<std::wstring, 3>& Texts() const { return m_texts; }
    // An edit committed its text: the preview's machine triad turns by the three texts.
    void OnCommitted(int editId, const std::array<std::wstring, 3>& texts);
    // OK sends the three angles to the model; both end the preview.
    void Ok(const std::array<std::wstring, 3>& texts);
    void Cancel();

    // The angle as the edits show it: the number format, and no "-0" for a tiny negative value.
    static std::wstring Format(double value, int decimals);

private:
    static qxpos Parse(const std::array<std::wstring, 3>& texts);
    void EndPreview();

    VmModelCalls& m_kernel;
    VmMchCoordHost& m_host;
    int m_decimals;
    std::array<std::wstring, 3> m_texts;
};
