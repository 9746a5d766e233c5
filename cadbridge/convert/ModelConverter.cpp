#include "cadbridge/convert/ModelConverter.h"

#include "cadbridge/convert/CadShape.h"
#include "cadbridge/convert/Deflection.h"
#include "cadbridge/convert/OutputFolder.h"
#include "cadbridge/convert/StlBounds.h"
#include "cadbridge/convert/StlWriter.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cadbridge {
namespace {

// Removes the new file unless the caller commits it, also when an exception unwinds the write.
class NewOutputFile {
public:
    NewOutputFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~NewOutputFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_committed) ::unlink(m_path.c_str());
    }
    NewOutputFile(const NewOutputFile&) = delete;
    NewOutputFile& operator=(const NewOutputFile&) = delete;

    int Fd() const { return m_fd; }
    bool Close() {
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }
    std::string Commit() {
        m_committed = true;
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
    bool m_committed = false;
};

// OpenCASCADE's translators trust the files they read: a reference to an entity of the wrong kind
// or an entity that contains itself, in a damaged or hostile file, crashes them (a null pointer,
// endless recursion), and no exception comes out of that. So every use of them runs in a child
// process, where a crash costs only that conversion. The child works on the memory it was forked
// with and answers through a pipe (a success byte, then size bytes of answer); nothing from the
// file reaches a command line. The parent never runs OpenCASCADE code itself, so no other thread
// can hold one of its locks at the fork.
template <class Work> bool RunIsolated(Work&& work, void* answer, std::size_t size) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return false;
    std::fflush(stdout); // or the child would print again what the host has buffered
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return false;
    }
    if (child == 0) {
        ::close(channel[0]);
        bool done = false;
        try {
            done = work();
        } catch (...) {
        }
        const unsigned char flag = done ? 1 : 0;
        const bool sent = platform::WriteAll(channel[1], &flag, 1) &&
                          (!done || platform::WriteAll(channel[1], answer, size));
        ::_exit(sent ? 0 : 1); // no exit handlers or destructors of the host's copy
    }
    ::close(channel[1]);
    std::vector<unsigned char> reply;
    unsigned char block[256];
    for (;;) {
        const ssize_t n = ::read(channel[0], block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reply.insert(reply.end(), block, block + n);
    }
    ::close(channel[0]);
    // The answer comes through the pipe, so a host that lets children be reaped for it (SIGCHLD
    // ignored) still gets it.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (reply.size() != 1 + size || reply[0] != 1) return false;
    std::memcpy(answer, reply.data() + 1, size);
    return true;
}

// Conversions run one at a time, from their first allocation to their last, so no conversion
// allocates while another forks: an allocator that does not prepare for fork (the address
// sanitizer's) leaves a child forked during an allocation waiting on its lock for ever. The C
// library's allocator prepares for fork, so other threads of the host may allocate meanwhile.
std::mutex& ConversionLock() {
    static std::mutex lock;
    return lock;
}

// Runs in the child: the whole conversion into the new, open output file.
bool ConvertInto(int fd, const std::string& sourcePath, ModelFormat format, double linearDeflection,
                 double angularDeflection) {
    TopoDS_Shape shape;
    if (!ReadCadShape(sourcePath, format, shape)) return false;
    double diagonal = 0.0;
    if (!ShapeDiagonal(shape, diagonal) || !SewLooseFaces(shape, diagonal) || !OrientClosedShells(shape)) {
        return false;
    }
    std::vector<StlFacet> facets;
    if (!TessellateShape(shape, EffectiveLinearDeflection(linearDeflection, diagonal),
                         EffectiveAngularDeflection(angularDeflection), facets)) {
        return false;
    }
    // close() can report a deferred write error (NFS, quota): such a file is not complete.
    return WriteBinaryStl(fd, facets) && ::close(fd) == 0;
}

} // namespace

bool ConvertCadModel(const std::string& sourcePath, ModelFormat format, double linearDeflection,
                     double angularDeflection, const std::string& stem, std::string& outputPath) {
    const std::lock_guard<std::mutex> oneAtATime(ConversionLock());
    std::string folder;
    if (!PrepareOutputFolder(folder)) return false;
    RemoveStaleOutputs(folder, kStaleOutputAge);
    std::string path;
    const int fd = CreateUniqueOutput(folder, stem, path);
    if (fd < 0) return false;
    NewOutputFile file(fd, std::move(path));
    char unused = 0;
    const bool converted = RunIsolated(
        [&] { return ConvertInto(file.Fd(), sourcePath, format, linearDeflection, angularDeflection); },
        &unused, 0);
    if (!file.Close() || !converted) return false;
    outputPath = file.Commit();
    return true;
}

bool ModelFileDiagonal(const std::string& path, double& diagonal) {
    const std::lock_guard<std::mutex> oneAtATime(ConversionLock());
    const ModelFormat format = DetectModelFileFormat(path);
    if (format == ModelFormat::Stl) return StlFileDiagonal(path, diagonal);
    if (format != ModelFormat::Step && format != ModelFormat::Iges) return false;
    double found = 0.0;
    const bool read = RunIsolated(
        [&] {
            TopoDS_Shape shape;
            return ReadCadShape(path, format, shape) && ShapeDiagonal(shape, found);
        },
        &found, sizeof found);
    if (read) diagonal = found;
    return read;
}

} // namespace cadbridge
