// Stock file: 128-byte text header, stock part (setting position), revolved-profile section and
// dexel-model section. Saving writes a private scratch file and then puts a copy of it in the target's
// place; loading reads into new objects and replaces the stock's parts only when everything was read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/QxCharConverter.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "platform/FileSystem.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolstock.h"

namespace {

constexpr char kMagic[] = "MILVOX_FILE_HEADER";
constexpr char kMarker[] = "WORK_FILE";
constexpr int kHeaderCodePage = 932;

// Through the platform's conversion: the standard library's one follows the C locale and throws on
// any character outside it (a Japanese folder name ended the program).
std::string Native(const std::wstring& path) {
    return platform::NativePath(path);
}

class File {
public:
    File(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    explicit File(int fd) : fd_(fd) {}
    // A file for reading that is a plain file: a pipe or device named as the stock file would block
    // the open or never end, and counts as a file that cannot be opened.
    static File Reading(const std::string& path) {
        File f(path, O_RDONLY | O_NONBLOCK);
        struct stat st {};
        if (f.ok() && (::fstat(f.fd_, &st) != 0 || !S_ISREG(st.st_mode))) f.Close();
        return f;
    }
    File(File&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool Write(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        while (n > 0) {
            const ssize_t w = ::write(fd_, c, n);
            if (w <= 0) return false;
            c += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
    bool Read(void* p, size_t n) {
        auto* c = static_cast<unsigned char*>(p);
        while (n > 0) {
            const ssize_t r = ::read(fd_, c, n);
            if (r <= 0) return false;
            c += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    long Offset() const { return static_cast<long>(::lseek(fd_, 0, SEEK_CUR)); }
    int fd() const { return fd_; }

private:
    int fd_;
};

// The four 32-byte fields; a space or zero byte ends a value, the last byte of a field never belongs
// to it.
struct Header {
    char field[4][32];
    explicit Header(const unsigned char* raw) {
        for (int f = 0; f < 4; ++f) {
            std::memcpy(field[f], raw + 32 * f, 32);
            field[f][31] = 0;
            for (char& c : field[f])
                if (c == ' ') c = 0;
        }
    }
};

// A new file of a name no one else chooses beside the target, on the disk the file goes to; in this
// user's temporary folder when the target's folder takes no new entries. Removed with the object.
struct Scratch {
    std::string path;
    int fd = -1;
    explicit Scratch(const std::wstring& target) {
        // A short name of its own: the target's name with a suffix could pass the longest name a folder
        // takes.
        const std::string native = Native(target);
        const size_t slash = native.rfind('/');
        path = (slash == std::string::npos ? std::string() : native.substr(0, slash + 1)) + ".~stock-XXXXXX";
        fd = ::mkstemp(path.data());
        std::wstring folder;
        if (fd < 0 && (errno == EACCES || errno == EPERM) && platform::GetTempFolder(folder)) {
            path = platform::NativePath(folder) + "stock-XXXXXX";
            fd = ::mkstemp(path.data());
        }
        if (fd < 0) path.clear();
    }
    ~Scratch() {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

// The written file copied into the target's place: the target is the whole new file or as it was,
// keeps its permissions, is written through a link, and is refused when it is read-only, as writing
// into it would be. The copy reaches the disk before it replaces the target.
bool CopyInto(const std::string& from, const std::wstring& target) {
    File in(from, O_RDONLY);
    platform::ReplacingFile out;
    if (!in.ok() || !out.Open(target)) return false;
    unsigned char buf[1 << 16];
    for (;;) {
        const long long n = platform::ReadUpTo(in.fd(), buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) break;
        if (!platform::WriteAll(out.get(), buf, static_cast<size_t>(n))) return false;
    }
    return out.Commit(true);
}

} // namespace

int qxlSaveStock(QXLstock* stock, const wchar_t* path, const char* header, long format) {
    if (stock == nullptr || path == nullptr) return -1001;
    if (format != 1 && format != 2) return -13;
    // A profile object without elements cannot be written: refused before any file is touched.
    if (stock->rvl != nullptr && stock->rvl->forms == nullptr) return -1001;
    if (stock->bass == nullptr) return -1001;
    cutting::WaitStock(stock);

    const std::wstring target(path);
    Scratch scratch(target);
    if (scratch.path.empty()) return -1007;
    const std::wstring temp = platform::WideFromNative(scratch.path);
    {
        File f(scratch.fd);
        if (!f.ok()) return -1007;
        if (header != nullptr) {
            unsigned char buf[128] = {};
            std::strncpy(reinterpret_cast<char*>(buf), header, 127);
            if (!f.Write(buf, sizeof buf)) return -1008;
        }
        const double pos[3] = {stock->settingPos.x, stock->settingPos.y, stock->settingPos.z};
        if (!f.Write(pos, sizeof pos)) return -1008;
    }
    tagRvls empty{};
    const int32_t rvl = slWriteFileRvl(temp.c_str(), stock->rvl != nullptr ? stock->rvl : &empty, 0, 1);
    if (rvl != 0) return rvl;
    const long bass = slWriteFileBass(temp.c_str(), stock->bass, 0, format);
    if (bass != 0) return static_cast<int>(bass);
    return CopyInto(scratch.path, target) ? 0 : -1007;
}

int qxlLoadStock(QXLstock* stock, const wchar_t* path, wchar_t outlineOnly) {
    if (stock == nullptr || path == nullptr) return -1001;
    File f = File::Reading(Native(path));
    if (!f.ok()) return -1007;
    unsigned char raw[128];
    if (!f.Read(raw, sizeof raw)) return -1009;
    const Header h(raw);
    if (std::strcmp(h.field[0], kMagic) != 0) return -11;
    char m1[32], m2[32];
    std::snprintf(m1, sizeof m1, "%s%ld", kMarker, 1L);
    std::snprintf(m2, sizeof m2, "%s%ld", kMarker, 2L);
    int format;
    if (std::strcmp(h.field[3], kMarker) == 0)
        format = 0;
    else if (std::strcmp(h.field[3], m1) == 0)
        format = 1;
    else if (std::strcmp(h.field[3], m2) == 0)
        format = 2;
    else
        return -13;

    int32_t bassVersion = 0;
    qxpos setting{};
    uint8_t flags[2] = {stock->rvlFacetsCurrent, stock->millCutRequested};
    if (format == 0) {
        int32_t sizes[4];
        if (!f.Read(sizes, sizeof sizes)) return -1009;
        if (sizes[0] != 72 || sizes[1] != 32 || sizes[2] != 224 || slCheckCompatibleBass(sizes[3]) < 0)
            return -11;
        bassVersion = sizes[3];
        unsigned char image[72];
        if (!f.Read(image, sizeof image)) return -1009;
        std::memcpy(&setting.x, image + 32, 8);
        std::memcpy(&setting.y, image + 40, 8);
        std::memcpy(&setting.z, image + 48, 8);
        flags[0] = image[64];
        flags[1] = image[65];
    } else {
        double pos[3];
        if (!f.Read(pos, sizeof pos)) return -1009;
        setting = {pos[0], pos[1], pos[2]};
    }
    const long offset = f.Offset();
    f.Close();

    // Everything is read into new objects; the stock keeps its parts until all of it has been read.
    tagRvls* rvl = slCreateRvl();
    SLbass* bass = slCreateBass();
    auto drop = [&] {
        slDestroyRvl(rvl);
        slDestroyBass(bass);
    };
    if (rvl == nullptr || bass == nullptr) {
        drop();
        return -1006;
    }
    int next = 0;
    const int32_t r = slReadFileRvl(path, static_cast<int>(offset), &next, rvl, outlineOnly);
    if (r < 0) {
        drop();
        return r;
    }
    // Only a section without elements means the stock has no profile; outline-only reading drops the
    // elements but keeps the profile object, which tells the set-up dialogs the stock is revolved.
    if (r == 1) rvl = slDestroyRvl(rvl);
    tagfacets* mesh = nullptr;
    if (rvl != nullptr && outlineOnly == 0) {
        // The profile's mesh, built before anything of the stock is replaced.
        mesh = slCreateFacets(0);
        long m = mesh == nullptr ? -1006 : slCnvRvlToFacets(mesh, rvl, 0);
        if (m == 0) m = slBuildAABBTreeModelFacets(mesh);
        if (m != 0) {
            slDestroyFacets(mesh);
            drop();
            return static_cast<int>(m < 0 ? m : -1);
        }
    }
    const int b = slReadFileBass(path, next, nullptr, bass, bassVersion, outlineOnly);
    if (b != 0) {
        slDestroyFacets(mesh);
        drop();
        return b;
    }
    // No subtraction pipeline yet: the first queued cut starts one (most read stocks are never cut so).
    cutting::WaitStock(stock);
    slDestroyBass(stock->bass);
    stock->rvlFacets = slDestroyFacets(stock->rvlFacets);
    slDestroyRvl(stock->rvl);
    stock->bass = bass;
    stock->rvl = rvl;
    stock->settingPos = setting;
    stock->rvlFacets = mesh;
    stock->rvlFacetsCurrent = mesh != nullptr ? 1 : (format == 0 ? flags[0] : 0);
    if (format == 0) stock->millCutRequested = flags[1];
    return 0;
}

long qxlGetModuleNameStock(const std::wstring& path, std::wstring& name) {
    File f = File::Reading(Native(path));
    if (!f.ok()) return -1007;
    unsigned char raw[128];
    if (!f.Read(raw, sizeof raw)) return -1009;
    const Header h(raw);
    CQxCharConverter conv(kHeaderCodePage);
    name = conv.ToWide(h.field[1]);
    return 0;
}
