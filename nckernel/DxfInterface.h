#pragma once

// The project's DXF record and its layers, copied between the program and the kernel by value.

#include "cutsolid/sltypes.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct qxDxfLayerInfo {
    virtual ~qxDxfLayerInfo() = default;
    double rotX = 0.0, rotY = 0.0, rotZ = 0.0;
    double posX = 0.0, posY = 0.0, posZ = 0.0;
    uint8_t show = 1;
    uint8_t color[4] = {255, 255, 255, 255};
    int32_t code = 0;
};

struct qxDxfInterface {
    virtual ~qxDxfInterface() = default;

    std::vector<std::wstring> fileNames;
    std::vector<qxDxfLayerInfo> layers;
    double transX = 0.0, transY = 0.0, transZ = 0.0;
    double rotX = 0.0, rotY = 0.0, rotZ = 0.0; // degrees about X, Y, Z
    int32_t lineWidth = 0;
    uint8_t defaultColor[4] = {0, 0, 0, 0};

    // Stores rot and the translation turned by the drawing's rotation (about X, then Y, then Z, each by
    // the negated angle).
    void ConvertToTransRot(const qxpos& trans, const qxpos& rot) {
        rotX = rot.x;
        rotY = rot.y;
        rotZ = rot.z;
        const qxpos t = Turn(trans, false);
        transX = t.x;
        transY = t.y;
        transZ = t.z;
    }
    // The inverse of ConvertToTransRot.
    void ConvertFromTransRot(qxpos& trans, qxpos& rot) const {
        rot = {rotX, rotY, rotZ};
        trans = Turn({transX, transY, transZ}, true);
    }

private:
    qxpos Turn(qxpos p, bool inverse) const {
        constexpr double kRad = 3.14159265358979323846 / 180.0;
        const double angles[3] = {-rotX * kRad, -rotY * kRad, -rotZ * kRad};
        for (int step = 0; step < 3; ++step) {
            const int axis = inverse ? 2 - step : step;
            const double a = inverse ? -angles[axis] : angles[axis];
            const double c = std::cos(a);
            const double s = std::sin(a);
            const qxpos q = p;
            if (axis == 0) {
                p.y = c * q.y - s * q.z;
                p.z = s * q.y + c * q.z;
            } else if (axis == 1) {
                p.x = c * q.x + s * q.z;
                p.z = -s * q.x + c * q.z;
            } else {
                p.x = c * q.x - s * q.y;
                p.y = s * q.x + c * q.y;
            }
        }
        return p;
    }
};
