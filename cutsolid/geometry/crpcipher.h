// The block cipher of the companion files: a Blowfish-shaped 16-round Feistel network over 64-bit
// blocks in ECB mode, with the library's own initial tables and key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cutsolid {

struct tagCryptState {
    uint32_t P[18];
    uint32_t S[4][256];
};

// The built-in tables the key schedule starts from, and the 51-byte key (50 characters and a zero).
extern const std::array<uint32_t, 18> kCryptInitP;
extern const std::array<std::array<uint32_t, 256>, 4> kCryptInitS;
extern const unsigned char kCryptKey[51];

// Allocates a state (0), or -1 when memory is exhausted.
long slCreateCryptState(tagCryptState** state);
long slDestroyCryptState(tagCryptState* state);
void slInitCryptKey(tagCryptState* state);
void slEncryptBlock(const tagCryptState* state, unsigned char block[8]);
void slDecryptBlock(const tagCryptState* state, unsigned char block[8]);
// n bytes from source to target, zero-padded up to a multiple of 8; target holds the rounded count,
// which is returned. Source and target may be the same buffer.
size_t slEncryptBuffer(const tagCryptState* state, const unsigned char* source, unsigned char* target,
                       size_t n);
size_t slDecryptBuffer(const tagCryptState* state, const unsigned char* source, unsigned char* target,
                       size_t n);

} // namespace cutsolid
