// Arrays of coloured quadrilaterals (the cut work as the machine model draws it).
#include "cutsolid/slsolid.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/views/colorstate.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Holds coloured quads in one array and draws them lit in a single call. slResetPolygon4 sets the
// size and drops the old quads, slSetFormPolygon4 fills one place by index, and slShowPolygon4
// unpacks the records into vertex, normal and colour arrays. A quad stores a colour number that is
// looked up when it is drawn, so a change of map also recolours quads already stored.
static_assert(sizeof(tagSLpoly4) == 64, "a quad record is 64 bytes");

namespace {

// The default map, used for quad colours while no map is current.
const tagColorMap* DefaultMap() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::vector<tagColorMap> map = [] {
        std::vector<tagColorMap> m(kColorMapEntries);
        slSetDefaultColorMap(m.data());
        return m;
    }();
    return map.data();
}

} // namespace

tagSLpolygon4* slCreatePolygon4() {
    return static_cast<tagSLpolygon4*>(std::calloc(1, sizeof(tagSLpolygon4)));
}

// Frees the old quads first, so a failed allocation leaves an empty list and returns -6. A count
// of zero or less just empties it, and a null list returns 0.
long slResetPolygon4(tagSLpolygon4* list, long count) {
    if (!list) return 0;
    std::free(list->quads);
    list->quads = nullptr;
    list->count = 0;
    if (count <= 0) return 0;
    list->quads = static_cast<tagSLpoly4*>(std::calloc(static_cast<std::size_t>(count), sizeof(tagSLpoly4)));
    if (!list->quads) return -6;
    // Set after the allocation succeeds, because the index check in slSetFormPolygon4 relies on
    // it.
    list->count = static_cast<int32_t>(count);
    return 0;
}

tagSLpolygon4* slDestroyPolygon4(tagSLpolygon4* list) {
    if (list) {
        std::free(list->quads);
        std::free(list);
    }
    return nullptr;
}

// The normal is written into the caller's form as well as into the stored quad.
long slSetFormPolygon4(tagSLpolygon4* list, long index, tagSLpoly4form* form, long colour, long keepFlat) {
    if (!list || !form || index < 0 || index >= list->count) return -1;
    float* n = form->normal;
    if (keepFlat) {
        n[0] = 0, n[1] = 0, n[2] = -1;
    } else {
        const float* v = &form->vertex[0][0];
        // The first three corners decide the normal; the fourth has no part in it. Corners
        // (0,0,0), (1,0,0) and (1,1,0) give (0, 0, 1).
        const float u[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
        const float w[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
        const float c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        // Half the length is the area of the triangle. Below the limit a fixed +z normal is used,
        // which also avoids dividing by zero.
        if (length / 2 < 1e-4f) {
            n[0] = 0, n[1] = 0, n[2] = 1;
        } else {
            n[0] = c[0] / length, n[1] = c[1] / length, n[2] = c[2] / length;
        }
    }
    tagSLpoly4& quad = list->quads[index];
    std::memcpy(quad.vertex, form->vertex, sizeof quad.vertex);
    std::memcpy(quad.normal, form->normal, sizeof quad.normal);
    quad.colour = static_cast<uint16_t>(colour);
    quad.reserved[0] = quad.reserved[1] = 0;
    return 0;
}

long slShowPolygon4(tagSLpolygon4* list, long /*flags*/) {
    if (!list) return -1;
    const bool blending = glIsEnabled(GL_BLEND);
    if (blending) glDisable(GL_BLEND);
    glPushMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    const std::size_t count = list->count > 0 ? static_cast<std::size_t>(list->count) : 0;
    // Four corners of three floats make 12 per quad, and four RGBA colours make 16.
    std::vector<float> vertices(count * 12), normals(count * 12), colours(count * 16);
    const tagColorMap* map = cutsolid::CurrentColorMap();
    if (!map) map = DefaultMap();
    for (std::size_t q = 0; q < count; ++q) {
        const tagSLpoly4& quad = list->quads[q];
        // Keeps the low eight bits of the stored number, so 0x105 reads entry 5.
        const float* rgba = map[quad.colour & 0xFF].colour;
        for (int k = 0; k < 4; ++k) {
            std::memcpy(&vertices[q * 12 + k * 3], quad.vertex[k], 3 * sizeof(float));
            // Client arrays need a normal for every vertex, so the quad's one normal is repeated
            // four times.
            std::memcpy(&normals[q * 12 + k * 3], quad.normal, 3 * sizeof(float));
            std::memcpy(&colours[q * 16 + k * 4], rgba, 4 * sizeof(float));
        }
    }
    glEnable(GL_COLOR_MATERIAL);
    // Lets the colour array set the ambient and diffuse material; otherwise lighting would ignore
    // it.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glColorPointer(4, GL_FLOAT, 0, colours.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(count * 4));
    // The arrays point into local vectors, so they are switched off before those go out of scope.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glPopMatrix();
    // Blending returns if it was on, with this fixed blend function rather than the earlier one.
    // Lighting and both lights end up off whatever their state before.
    if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    return 0;
}
