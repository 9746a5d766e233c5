#include "cutsolid/geometry/crpcipher.h"

#include <cstring>
#include <new>

namespace cutsolid {

namespace {

uint32_t F(const tagCryptState* s, uint32_t x) {
    return ((s->S[0][x >> 24] + s->S[1][(x >> 16) & 0xFF]) ^ s->S[2][(x >> 8) & 0xFF]) + s->S[3][x & 0xFF];
}

uint32_t Load32(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void Store32(unsigned char* b, uint32_t v) {
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

// The Feistel network with the subkeys taken in the given order (forward enciphers, reverse deciphers).
void Network(const tagCryptState* s, uint32_t& left, uint32_t& right, bool forward) {
    auto key = [&](int i) { return forward ? s->P[i] : s->P[17 - i]; };
    uint32_t l = left ^ key(0);
    uint32_t r = right;
    for (int i = 1; i <= 16; ++i) {
        if (i % 2)
            r ^= F(s, l) ^ key(i);
        else
            l ^= F(s, r) ^ key(i);
    }
    left = r ^ key(17);
    right = l;
}

void Block(const tagCryptState* s, unsigned char* block, bool forward) {
    uint32_t l = Load32(block);
    uint32_t r = Load32(block + 4);
    Network(s, l, r, forward);
    Store32(block, l);
    Store32(block + 4, r);
}

size_t Buffer(const tagCryptState* s, const unsigned char* source, unsigned char* target, size_t n,
              bool forward) {
    const size_t rounded = (n + 7) / 8 * 8;
    if (source != target) std::memmove(target, source, n);
    std::memset(target + n, 0, rounded - n);
    for (size_t i = 0; i < rounded; i += 8)
        Block(s, target + i, forward);
    return rounded;
}

} // namespace

long slCreateCryptState(tagCryptState** state) {
    if (!state) return -1;
    *state = new (std::nothrow) tagCryptState{};
    return *state ? 0 : -1;
}

long slDestroyCryptState(tagCryptState* state) {
    delete state;
    return 0;
}

void slInitCryptKey(tagCryptState* s) {
    std::memcpy(s->P, kCryptInitP.data(), sizeof s->P);
    for (int b = 0; b < 4; ++b)
        std::memcpy(s->S[b], kCryptInitS[b].data(), sizeof s->S[b]);
    constexpr size_t kKeyBytes = sizeof kCryptKey;
    size_t j = 0;
    for (int i = 0; i < 18; ++i, j += 4) {
        s->P[i] ^= uint32_t(kCryptKey[j % kKeyBytes]) << 24 | uint32_t(kCryptKey[(j + 1) % kKeyBytes]) << 16 |
                   uint32_t(kCryptKey[(j + 2) % kKeyBytes]) << 8 | uint32_t(kCryptKey[(j + 3) % kKeyBytes]);
    }
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        Network(s, l, r, true);
        s->P[i] = l;
        s->P[i + 1] = r;
    }
    for (auto& box : s->S) {
        for (int i = 0; i < 256; i += 2) {
            Network(s, l, r, true);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

void slEncryptBlock(const tagCryptState* state, unsigned char block[8]) {
    Block(state, block, true);
}

void slDecryptBlock(const tagCryptState* state, unsigned char block[8]) {
    Block(state, block, false);
}

size_t slEncryptBuffer(const tagCryptState* state, const unsigned char* source, unsigned char* target,
                       size_t n) {
    return Buffer(state, source, target, n, true);
}

size_t slDecryptBuffer(const tagCryptState* state, const unsigned char* source, unsigned char* target,
                       size_t n) {
    return Buffer(state, source, target, n, false);
}

} // namespace cutsolid
