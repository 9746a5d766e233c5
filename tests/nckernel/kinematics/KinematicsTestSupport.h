#pragma once

// Kinematics tests: the sample mill with rotary axes A (4), B (5) and C (6) and a MULTIAXIS line,
// and the current channel's routine asked request by request.

#include "nckernel/machinedef/MachineFileTestSupport.h"

#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/RotarySolutions.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/nctext/NcMessageList.h"

#include <array>
#include <cmath>
#include <string>

using Vec3 = std::array<double, 3>;

class KinematicsTest : public MachineFileTest {
protected:
    // Rotary positions, offsets and the choice rule start afresh: they steer every solution.
    void SetUp() override {
        MachineFileTest::SetUp();
        ResetCoordinateState();
        RotarySelectionMode() = 0;
    }
    // The mill with the rotary axes and the lines given (each ends with a newline).
    static std::string FiveAxisMill(const std::string& lines) {
        std::string text = Mill();
        const std::string address = "ADDRESS   G3.1";
        text.replace(text.find(address), address.size(), "ADDRESS   A5.4B5.4C5.4G3.1");
        const std::string z = "Z_AXIS    Z 3 +GZ\n";
        text.replace(text.find(z), z.size(), z + "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\n");
        return text + lines;
    }
    long LoadType(const std::string& multiAxis) { return Load(FiveAxisMill("MULTIAXIS " + multiAxis + "\n")); }

    // The current channel's routine asked with the request; null pointers for the inputs not given.
    static Vec3 Ask(int request, const double* a = nullptr, const double* b = nullptr, const double* c = nullptr,
                    double* extra = nullptr) {
        double in[3] = {a ? *a : 0.0, b ? *b : 0.0, c ? *c : 0.0};
        double out[3] = {-7, -7, -7};
        const double* r = CallChannelKinematics(out, request, a ? &in[0] : nullptr, b ? &in[1] : nullptr,
                                                c ? &in[2] : nullptr, extra);
        EXPECT_EQ(r, out) << "request " << request;
        return {out[0], out[1], out[2]};
    }
    static Vec3 AskAbc(int request, double a, double b, double c) { return Ask(request, &a, &b, &c); }
    static Vec3 AskVector(int request, Vec3 v) { return Ask(request, &v[0], &v[1], &v[2]); }

    static int CountMessage(long code) {
        int n = 0;
        const long total = GetMessageTotalCount();
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == code) ++n;
        return n;
    }
    static void ExpectVec(const Vec3& got, const Vec3& want, double tolerance = 1e-12) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
    }
    // M (p, 1) of a column-vector matrix.
    static Vec3 Apply(const double* m, const Vec3& p) {
        Vec3 out{};
        for (int i = 0; i < 3; ++i)
            out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
        return out;
    }
    // The rotation part of a column-vector matrix applied to a direction.
    static Vec3 ApplyRotation(const double* m, const Vec3& v) {
        Vec3 out{};
        for (int i = 0; i < 3; ++i)
            out[i] = m[4 * i] * v[0] + m[4 * i + 1] * v[1] + m[4 * i + 2] * v[2];
        return out;
    }
};
