// GL drawing of 2-D areas: each primitive's display polyline as one line strip.
#include "cutsolid/slview.h"

#include <GL/gl.h>

// Walks the area's primitives and draws their polylines in orange, restoring the caller's line
// width but not the colour. Pick names count skipped primitives too, so a name is always the
// primitive's position in the list.
void slDrawArea(const tagArea* area, bool pickNames) {
    if (!area) return;
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glLineWidth(3.0f);
    glColor3ub(255, 165, 0);
    GLuint name = 0;
    for (const tagPrimList* prim = area->head; prim; prim = prim->next, ++name) {
        if (pickNames) glLoadName(name);
        if (!prim->poly || prim->npoly <= 0) continue;
        glBegin(GL_LINE_STRIP);
        for (int32_t i = 0; i < prim->npoly; ++i)
            glVertex3d(prim->poly[i].x, prim->poly[i].y, prim->poly[i].z);
        glEnd();
    }
    glLineWidth(lineWidth);
}
