#include "nckernel/views/PreviewHelpers.h"

#include "cutsolid/slcolor.h"
#include "toolform/qxltoollib.h"

#include <GL/gl.h>

#include <limits>

namespace {

tagHolderList* g_previewHolder = nullptr;
double g_indexHeadParams[kIndexHeadPreviewParams] = {};

} // namespace

tagHolderList*& PreviewHolder() {
    return g_previewHolder;
}

double* IndexHeadPreviewParams() {
    return g_indexHeadParams;
}

long DrawHolderPreview(qxpos* min, qxpos* max) {
    tagHolderList* holder = g_previewHolder;
    if (min != nullptr && max != nullptr) {
        if (holder == nullptr) {
            // No outline widens the box: an empty extent, which the fit replaces by its default.
            *min = {0, 0, 0};
            *max = {0, 100, 0};
            return 0;
        }
        *min = {std::numeric_limits<double>::max(), 0, 0};
        *max = {std::numeric_limits<double>::lowest(), 100, std::numeric_limits<double>::lowest()};
        qxlGetMinMaxHolderOutline(holder, 0.0, *min, *max);
        return 0;
    }
    if (holder != nullptr) {
        glLineWidth(2.0f);
        slSetColorRGB(0.9f, 0.9f, 0.9f);
        qxlDrawHolderOutline(holder, 0.0);
    }
    glEnable(GL_POINT_SMOOTH);
    glPointSize(6.0f);
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    return 0;
}
