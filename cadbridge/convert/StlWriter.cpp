/*
 * Serialises facets to an open descriptor as binary STL. WriteBinaryStl pushes header, count and
 * records through an FdWriter, which breaks each value into bytes, lowest first, and writes them
 * in blocks. Errors are not checked per value: the writer keeps a failure flag, and the final
 * Flush reports it. The descriptor is left open for the caller.
 */
#include "cadbridge/convert/StlWriter.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include <unistd.h>

namespace cadbridge {
namespace {

// Collects bytes and hands them to the file in large blocks; remembers the first failure.
class FdWriter {
public:
    explicit FdWriter(int fd) : m_fd(fd) { m_buffer.reserve(kBlock); }

    void PutU16(std::uint16_t v) {
        Put(static_cast<unsigned char>(v & 0xFF));
        Put(static_cast<unsigned char>(v >> 8));
    }
    void PutU32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Put(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    }
    void PutF32(float f) {
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof f);
        std::memcpy(&bits, &f, sizeof bits);
        PutU32(bits);
    }
    void Put(unsigned char byte) {
        m_buffer.push_back(byte);
        if (m_buffer.size() == kBlock) Flush();
    }
    // write may accept only part of the buffer, so the loop continues from done and retries after
    // a signal. A return of 0 counts as failure, which avoids looping forever. The buffer is
    // cleared even after a failure, so later Puts do not make it grow.
    bool Flush() {
        std::size_t done = 0;
        while (m_ok && done < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                m_ok = false;
            else
                done += static_cast<std::size_t>(n);
        }
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    int m_fd;
    // Once false it stays false, and later flushes write nothing.
    bool m_ok = true;
    std::vector<unsigned char> m_buffer;
};

} // namespace

std::array<unsigned char, 80> StlHeader() {
    constexpr std::string_view kText = "binary STL written by cadbridge";
    std::array<unsigned char, 80> header{};
    // Copies the text without a terminator; the value-initialised array supplies the zeros after
    // it. The text must stay within 80 bytes.
    std::memcpy(header.data(), kText.data(), kText.size());
    return header;
}

bool WriteBinaryStl(int fd, const std::vector<StlFacet>& facets) {
    // The count field has 32 bits; a larger list is refused before anything is written.
    if (facets.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    FdWriter out(fd);
    for (unsigned char byte : StlHeader())
        out.Put(byte);
    out.PutU32(static_cast<std::uint32_t>(facets.size()));
    for (const StlFacet& facet : facets) {
        for (float c : facet.normal)
            out.PutF32(c);
        for (const auto& vertex : facet.vertex) {
            for (float c : vertex)
                out.PutF32(c);
        }
        out.PutU16(0);
    }
    // FdWriter does not flush on destruction, so this call is needed to write the last partial
    // block.
    return out.Flush();
}

} // namespace cadbridge
