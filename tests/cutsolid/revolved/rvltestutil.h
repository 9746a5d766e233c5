// Helpers of the revolved-solid tests: profiles built from point lists, element walks and temporary
// profile files.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cutsolid/slrevolved.h"

namespace rvltest {

struct SolidPtr {
    tagRvls* p = slCreateRvl();
    ~SolidPtr() { slDestroyRvl(p); }
    operator tagRvls*() const { return p; }
    tagRvls* operator->() const { return p; }
};

struct Pt {
    double x, z;
};

// The closed polygon through the points (x, z), one line element per side.
inline void SetPolygon(tagRvls* rvl, const std::vector<Pt>& pts) {
    tagRvlForms* list = nullptr;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % pts.size()];
        slPutRvlForm(&list, RVL_LINE, qxpos{a.x, 0, a.z}, qxpos{b.x, 0, b.z}, qxpos{0, 0, 0}, 1, 0,
                     tagRvlAux{}, 1);
    }
    rvl->forms = list;
}

inline std::vector<const tagRvlForms*> Elements(const tagRvlForms* f) {
    std::vector<const tagRvlForms*> out;
    for (; f != nullptr; f = f->next)
        out.push_back(f);
    return out;
}

// A DXF drawing of the entities given as '|'-separated group-code lines, in an ENTITIES section.
inline std::string Dxf(const char* entities) {
    std::string out = "0|SECTION|2|ENTITIES|";
    out += entities;
    out += "0|ENDSEC|0|EOF|";
    std::string text;
    for (const char c : out)
        text += c == '|' ? std::string("\r\n") : std::string(1, c);
    return text;
}

// A file in a per-process temporary folder, removed with the object.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& text) {
        dir_ = std::filesystem::temp_directory_path() / ("rvltest_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        path_ = dir_ / name;
        std::ofstream(path_) << text;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        std::filesystem::remove(dir_, ec); // only once the last file is gone
    }
    std::wstring Path() const { return path_.wstring(); }

private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

} // namespace rvltest
