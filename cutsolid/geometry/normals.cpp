// Normals packed into signed bytes, their shared decode table, and point construction and arithmetic.
#include "cutsolid/slgeometry.h"

#include <cmath>

namespace {

// component × 127 truncated toward zero; only the low 8 bits survive for values outside [-1, 1].
signed char pack(double v) {
    const double p = v * 127.0;
    // Written as a negated "less than" so that NaN, which fails any ordered comparison, lands here
    // too. The bound lies below the largest 32-bit int, which keeps the conversion to int defined.
    if (!(std::fabs(p) < 2e9)) return 0; // non-numbers and absurd magnitudes
    return static_cast<signed char>(static_cast<int>(p));
}

tagNrm8s packAll(double x, double y, double z) {
    return {pack(x), pack(y), pack(z), 0};
}

// Indexed by the byte read as unsigned: entry 255 stands for -1 and holds round(-7.874) / 1000 =
// -0.008, entry 64 holds 0.504, and entry 128, the byte -128, holds 0.
struct DecodeTable {
    double v[256];
    DecodeTable() {
        for (int i = 0; i < 256; ++i) {
            const int s = static_cast<signed char>(i);
            v[i] = s == -128 ? 0.0 : std::round(s / 127.0 * 1000.0) / 1000.0;
        }
    }
};

DecodeTable& table() {
    static DecodeTable t;
    return t;
}

double decode(signed char b) {
    // The unsigned cast keeps the index in 0..255; a negative byte would otherwise index before
    // the array.
    return table().v[static_cast<unsigned char>(b)];
}

signed char negate(signed char b) {
    return static_cast<signed char>(-static_cast<int>(b));
}

} // namespace

tagNrm8s slFPos3ToNrm8(qxpos n) {
    return packAll(n.x, n.y, n.z);
}
tagNrm8s fpos3tonrm8(qxpos n) {
    return packAll(n.x, n.y, n.z);
}
tagNrm8s slFPos3ToDblAry(const double* n) {
    return packAll(n[0], n[1], n[2]);
}
tagNrm8s slFPos3ToFltAry(const float* n) {
    return packAll(n[0], n[1], n[2]);
}

qxpos slNrm8ToFPos3(tagNrm8s n) {
    return {decode(n.x), decode(n.y), decode(n.z)};
}

tagNrm8s slInvertNrm8(tagNrm8s n) {
    return {negate(n.x), negate(n.y), negate(n.z), n.w};
}
tagNrm8s invertnrm8(tagNrm8s n) {
    return slInvertNrm8(n);
}

void slFPos3ToNrm8x2(qxpos n, char* out) {
    out[0] = static_cast<char>(pack(n.x));
    out[1] = static_cast<char>(pack(n.y));
    out[2] = static_cast<char>(pack(n.z));
}

qxpos slNrm8x2ToFPos3(const char* n) {
    // Divides directly instead of using the table, so results are not rounded to three decimals:
    // byte 64 gives 0.50393... here but 0.504 from slNrm8ToFPos3, and -128 gives about -1.008
    // instead of 0.
    auto v = [&](int i) { return static_cast<signed char>(n[i]) / 127.0; };
    return {v(0), v(1), v(2)};
}

void slInvertNrm8x2(char* n) {
    for (int i = 0; i < 3; ++i)
        n[i] = static_cast<char>(negate(static_cast<signed char>(n[i])));
}

void slInvertNrm8x2Both(char* a, char* b) {
    slInvertNrm8x2(a);
    slInvertNrm8x2(b);
}

double* slGetNrm8ToDoubleTbl() {
    // This is the live array behind decode, not a copy; a write through the pointer changes what
    // slNrm8ToFPos3 returns from then on.
    return table().v;
}

qxpos slToFPos3(double x, double y, double z) {
    return {x, y, z};
}
qxpos slInvertFPos3(qxpos p) {
    return {-p.x, -p.y, -p.z};
}
qxpos invertfpos3nrm(qxpos p) {
    return slInvertFPos3(p);
}
qxpos slAddPoint(qxpos a, qxpos b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
qxpos slSubtractPoint(qxpos a, qxpos b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
