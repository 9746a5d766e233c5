// Software copy of the fixed-function lighting equation: a snapshot of the GL lights and material, and the
// lit colour of a normal as a Windows colour value, for colours computed without drawing through GL.
#include "cutsolid/slcolor.h"

#include "cutsolid/views/colorstate.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Computes lit colours on the CPU from one global snapshot of GL state. slGlLight fills the
// snapshot and needs a current GL context; slGlColor and slBassCompGlColor pick a base colour and
// pass it to LitColour, which makes no GL calls. slGlLight has to run first, and again after
// lights, material or model-view matrix change; before that the result is black. No lock guards
// the snapshot, so filling it must not overlap with reading it.
struct LightSnapshot {
    bool enabled = false;
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
    float position[4] = {};
    float direction[3] = {};
    float specularProduct[3] = {};
};

// Taken on the drawing thread by slGlLight; read by any thread afterwards.
struct LightingSnapshot {
    LightSnapshot light[8];
    // Highest enabled light, or -1 for none, which makes the light loop empty. With lights 0 and 3
    // on it is 3, and the enabled test skips 1 and 2.
    int highest = -1;
    float materialSpecular[4] = {};
    float emission[4] = {};
    float shininess = 0.0f;
    float modelAmbient[4] = {};
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

LightingSnapshot g_snapshot;

unsigned long LitColour(const float rgb[3], const qxpos& n) {
    const LightingSnapshot& s = g_snapshot;
    const double* m = s.modelView;
    // Turns the normal into eye space with the upper 3x3 of the column-major matrix; translation
    // is left out because a normal is a direction. The result is not rescaled, so the normal's
    // length carries into the brightness.
    const float e[3] = {static_cast<float>(n.x * m[0] + n.y * m[4] + n.z * m[8]),
                        static_cast<float>(n.x * m[1] + n.y * m[5] + n.z * m[9]),
                        static_cast<float>(n.x * m[2] + n.y * m[6] + n.z * m[10])};
    unsigned long result = 0;
    for (int c = 0; c < 3; ++c) {
        double v = rgb[c] * s.modelAmbient[c] + s.emission[c];
        for (int l = 0; l <= s.highest; ++l) {
            const LightSnapshot& light = s.light[l];
            if (!light.enabled) continue;
            const double dot =
                e[0] * light.direction[0] + e[1] * light.direction[1] + e[2] * light.direction[2];
            const double d = dot > 0.0 ? dot : 0.0;
            // The highlight raises the same cosine the diffuse term uses, so it does not depend on
            // where the viewer is.
            const double spec = std::pow(d, static_cast<double>(s.shininess));
            v += spec * light.specularProduct[c] + d * light.diffuse[c] * rgb[c] + rgb[c] * light.ambient[c];
        }
        // Clamps before converting, and the conversion truncates: 0.5 gives 127.
        const unsigned long channel = v >= 1.0   ? 255ul
                                      : v <= 0.0 ? 0ul
                                                 : static_cast<unsigned long>(v * 255.0);
        // Red lands in the lowest byte, so pure red is 0x0000FF and pure green 0x00FF00.
        result |= channel << (8 * c);
    }
    return result;
}

} // namespace

void slGlLight() {
    LightingSnapshot& s = g_snapshot;
    s.highest = -1;
    for (int l = 0; l < 8; ++l) {
        LightSnapshot& light = s.light[l];
        const GLenum id = GL_LIGHT0 + l;
        light.enabled = glIsEnabled(id) == GL_TRUE;
        if (!light.enabled) continue;
        s.highest = l;
        glGetLightfv(id, GL_AMBIENT, light.ambient);
        glGetLightfv(id, GL_DIFFUSE, light.diffuse);
        glGetLightfv(id, GL_SPECULAR, light.specular);
        // GL hands the position back in eye coordinates, the same space as the turned normal. The
        // fourth component is not used: the light shines from the direction of this point.
        glGetLightfv(id, GL_POSITION, light.position);
        const double length = std::sqrt(double(light.position[0]) * light.position[0] +
                                        double(light.position[1]) * light.position[1] +
                                        double(light.position[2]) * light.position[2]);
        // A position at the eye origin has no direction; zeros make its cosine 0 and avoid a
        // division by zero.
        for (int k = 0; k < 3; ++k)
            light.direction[k] = length > 0.0 ? static_cast<float>(light.position[k] / length) : 0.0f;
    }
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, s.materialSpecular);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, s.modelAmbient);
    // Needs the material read above, and also clears the products of disabled lights left from an
    // earlier snapshot.
    for (LightSnapshot& light : s.light)
        for (int c = 0; c < 3; ++c)
            light.specularProduct[c] = light.enabled ? s.materialSpecular[c] * light.specular[c] : 0.0f;
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelView);
}

// Returns 0 without a current map or a normal, which a caller cannot tell from black. The entry's
// fourth float is not used.
unsigned long slGlColor(int index, qxpos* normal) {
    if (!cutsolid::CurrentColorMap() || !normal) return 0;
    float rgba[4];
    cutsolid::ColorMapEntryRgba(index, rgba);
    return LitColour(rgba, *normal);
}

// x, y and z carry red, green and blue, so no colour map is needed.
unsigned long slBassCompGlColor(tagfloatpos* colour, qxpos* normal) {
    if (!colour || !normal) return 0;
    const float rgb[3] = {colour->x, colour->y, colour->z};
    return LitColour(rgb, *normal);
}
