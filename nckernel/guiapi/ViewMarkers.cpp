#include "nckernel/guiapi/ViewMarkers.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewOverlay.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kLabelChars = 64;

struct Marker {
    int x = 0, y = 0;
    std::wstring label;
};

Marker Projected(QxViewCtx* view, const qxpos& at, std::wstring label) {
    const ViewWindowPoint w = ProjectToWindow(view, at);
    return {static_cast<int>(w.x + 0.5), static_cast<int>(w.y + 0.5), std::move(label)};
}

// A user point as the program gives it, in the view's machine coordinates: X a diameter on a lathe,
// shifted by the work origin, then turned by the channel's frame unless the table plane is XY.
qxpos UserPointPosition(const double p[3]) {
    const CoordinateState& cs = GetCoordinateState();
    qxpos at{cs.DiameterProgramming == 1 ? p[0] * 0.5 : p[0], p[1], p[2]};
    at.x += cs.MachineOriginShift[0];
    at.y += cs.MachineOriginShift[1];
    at.z += cs.MachineOriginShift[2];
    if (MachinePlane() == 10) return at;
    const double* m = CurrentChannelState().programTransform;
    return {m[0] * at.x + m[1] * at.y + m[2] * at.z + m[3], m[4] * at.x + m[5] * at.y + m[6] * at.z + m[7],
            m[8] * at.x + m[9] * at.y + m[10] * at.z + m[11]};
}

} // namespace

void DrawViewMarkers(QxViewCtx* view) {
    if (view == nullptr) return;
    // Projected first: the overlay replaces the matrices the projection reads.
    std::vector<Marker> markers;
    const MessageMarker& message = GetMessageMarker();
    if (message.on && (static_cast<uint32_t>(view->displayMode) & static_cast<uint32_t>(message.value)) != 0)
        markers.push_back(Projected(view, {message.point[0], message.point[1], message.point[2]}, L"TP"));
    const GuiSimSettings& s = GetGuiSimSettings();
    if (s.userPointShow == 1) {
        for (int i = 0; i < s.userPointCount && i < 15; ++i) {
            if (s.userPointOn[i] != 1) continue;
            // The name is the user's text: a format checked against the one number it may take.
            const NcMessageArg number(i + 1);
            std::wstring label = FormatNcMessage(s.userPointNames[i], &number, 1);
            if (label.size() > kLabelChars - 1) label.resize(kLabelChars - 1);
            markers.push_back(Projected(view, UserPointPosition(s.userPoints[i]), std::move(label)));
        }
    }
    if (markers.empty() || BeginViewOverlay2D() != 0) return;
    for (const Marker& m : markers) {
        slSetColorRGB(1.0f, 0.5f, 0.0f);
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        glVertex2i(m.x, m.y);
        glEnd();
        if (view->slView != nullptr && !m.label.empty()) slDrawStringGL(view->slView, m.label.c_str(), m.x, m.y + 5);
    }
    EndViewOverlay2D();
}
