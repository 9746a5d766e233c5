// Display of boxes and truncated cones centred on the current model-view.
#include "cutsolid/slfacetdisplay.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

// Draws boxes and truncated cones straight into the current OpenGL context, so a context must be
// current and the model-view already set. Each of the three functions passes its flags to slRender
// before choosing a colour, then sends faces with one flat normal apiece. The centred box and the
// cone caps go out vertex by vertex, the corner-to-corner box through client arrays. That last one
// can also apply its own matrix, outline and translucency, and undoes the matrix and blending
// before it returns.
void slShowBox(double sx, double sy, double sz, long colour, long flags) {
    slRender(flags);
    slSetColor(static_cast<int>(colour));
    const float x = static_cast<float>(sx / 2), y = static_cast<float>(sy / 2),
                z = static_cast<float>(sz / 2);
    struct Face {
        float n[3];
        float v[4][3];
    };
    // For positive sizes the corners run counter-clockwise seen from outside, in step with the
    // normal. A size of 10 spans -5 to 5.
    const Face faces[6] = {
        {{0, -1, 0}, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}},
        {{0, 1, 0}, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}},
        {{0, 0, 1}, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}},
        {{0, 0, -1}, {{-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}}},
        {{1, 0, 0}, {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}}},
        {{-1, 0, 0}, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}},
    };
    for (const Face& f : faces) {
        glBegin(GL_POLYGON);
        glNormal3fv(f.n);
        for (const auto& v : f.v)
            glVertex3fv(v);
        glEnd();
    }
}

void slShowAABB(qxpos* min, qxpos* max, long colour, long flags, tagSLm4x4s* matrix) {
    if (!min || !max) return;
    // Paired with the glPopMatrix at the end under the same test; a return added in between would
    // leave the matrix stack one level deeper.
    if (matrix) {
        glPushMatrix();
        glMultMatrixd(&matrix->m[0][0]); // row vectors with the translation in row 4 = GL's column order
    }
    const bool translucent = flags & kSLshowTranslucent;
    slRender(flags);
    if (translucent) slSetAlpha(0, 0.52f);
    if (!(flags & kSLshowKeepColour)) slSetColor(static_cast<int>(colour));
    // The comparison with the whole mask asks for all its bits, where a plain non-zero test would
    // accept one of them.
    if ((flags & kSLshowHiddenLine) == kSLshowHiddenLine) {
        slRender(2);
        slSetColor(static_cast<int>(colour));
        glEnable(GL_DEPTH_TEST);
    }
    if (translucent) {
        glEnable(GL_BLEND);
        // Depth is still tested but not written, so a translucent face cannot hide what is drawn
        // behind it later.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    }
    const double px = min->x, py = min->y, pz = min->z, qx = max->x, qy = max->y, qz = max->z;
    // Four corners per face in the order of faceNormals: +x, -x, +y, -y, +z, -z. Dividing the
    // vertex number by 4 picks the normal, so vertices 8 to 11 get row 2, which is +y. Reorder
    // both tables together.
    const double vertices[24][3] = {
        {qx, qy, qz}, {qx, py, qz}, {qx, py, pz}, {qx, qy, pz}, {px, py, pz}, {px, py, qz},
        {px, qy, qz}, {px, qy, pz}, {qx, qy, qz}, {qx, qy, pz}, {px, qy, pz}, {px, qy, qz},
        {px, py, pz}, {qx, py, pz}, {qx, py, qz}, {px, py, qz}, {qx, qy, qz}, {px, qy, qz},
        {px, py, qz}, {qx, py, qz}, {px, py, pz}, {px, qy, pz}, {qx, qy, pz}, {qx, py, pz},
    };
    const float faceNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    float normals[24][3];
    for (int v = 0; v < 24; ++v)
        for (int k = 0; k < 3; ++k)
            normals[v][k] = faceNormals[v / 4][k];
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, vertices);
    glNormalPointer(GL_FLOAT, 0, normals);
    // A line loop closes itself, so the same four corners serve as outline or filled face.
    const GLenum mode = (flags & kSLshowWire) ? GL_LINE_LOOP : GL_POLYGON;
    for (int f = 0; f < 6; ++f)
        glDrawArrays(mode, 4 * f, 4);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (translucent) {
        glDepthMask(GL_TRUE);
        // One and zero are GL's initial blend factors, not necessarily those the caller had set.
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }
    if (matrix) glPopMatrix();
}

void slShowCylinder(double d1, double d2, double h, long n, long colour, long flags) {
    slRender(flags);
    slSetColor(static_cast<int>(colour));
    // gluCylinder makes only the open side wall, from z = 0 to h; the two polygons below close it.
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluCylinder(quadric, d1 / 2, d2 / 2, h, static_cast<GLint>(n), 1);
        gluDeleteQuadric(quadric);
    }
    // With n of 6 and d2 of 10, step 1 is 60 degrees and lands at (2.5, 4.33, h). For n of zero or
    // less the guard avoids a division by zero and both loops stay empty.
    const double theta = n > 0 ? 2 * std::numbers::pi / n : 0.0;
    glBegin(GL_POLYGON);
    glNormal3d(0, 0, 1);
    for (long i = 0; i < n; ++i)
        glVertex3d(std::cos(i * theta) * d2 / 2, std::sin(i * theta) * d2 / 2, h);
    glEnd();
    glBegin(GL_POLYGON);
    glNormal3d(0, 0, -1);
    for (long i = 0; i < n; ++i)
        glVertex3d(std::cos(i * theta) * d1 / 2, std::sin(i * theta) * d1 / 2, 0.0);
    glEnd();
}
