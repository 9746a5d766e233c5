// DXF output: a fixed HEADER, the line-type and layer tables, empty BLOCKS and the ENTITIES section filled
// by a caller's writer. Text goes through CQxFile in code page 932; a failed write is reported.
#include "cutsolid/slwireframe.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/wireframe/dxfinternal.h"
#include "platform/FileSystem.h"

namespace {

// The file and the wireframe of the output in progress on this thread.
thread_local CQxFile* t_out = nullptr;
thread_local tagWireframe* t_list = nullptr;

void Put(const wchar_t* text) {
    if (t_out) t_out->WriteString(text);
}

// "%lf" of a large coordinate runs to hundreds of digits: the buffer grows until the entity fits, so no
// entity is ever dropped or cut.
void PutFormat(const wchar_t* format, ...) {
    const std::wstring converted = ConvertWideFormat(format);
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = FormatWideStringV(buffer.data(), buffer.size(), converted.c_str(), args);
        va_end(args);
        if (n >= 0) {
            Put(buffer.data());
            return;
        }
        if (buffer.size() >= 65536) return; // a bad format: nothing sensible to write
        buffer.resize(buffer.size() * 4);
    }
}

const tagLayerMap* LayerOption(long flags) {
    return (flags & WF_DXF_LAYERS) ? slGetCurentLayerMap() : nullptr;
}

long WireframeWriter(long flags) {
    const tagLayerMap* map = LayerOption(flags);
    const int layers = map ? slGetCurentLayerCnt() : 0;
    for (const tagWireframe* e = t_list; e; e = e->next) {
        const double* v = e->v;
        switch (e->kind) {
        case WF_LINE:
            PutFormat(L" 0\nLINE\n 10\n%lf\n 20\n%lf\n 30\n%lf\n 11\n%lf\n 21\n%lf\n 31\n%lf\n", v[0], v[1],
                      v[2], v[3], v[4], v[5]);
            break;
        case WF_CIRCLE:
            PutFormat(L" 0\nCIRCLE\n 10\n%lf\n 20\n%lf\n 30\n%lf\n 40\n%lf\n", v[0], v[1], v[2], v[3]);
            break;
        case WF_ARC: {
            // DXF arcs run counter-clockwise: a clockwise arc is written from its end to its start.
            const bool ccw = e->direction == WF_CCW;
            PutFormat(L" 0\nARC\n 10\n%lf\n 20\n%lf\n 30\n%lf\n 40\n%lf\n 50\n%lf\n 51\n%lf\n", v[0], v[1],
                      v[2], v[3], ccw ? v[4] : v[5], ccw ? v[5] : v[4]);
            break;
        }
        default:
            continue;
        }
        if (map) {
            const wchar_t* name = e->layer >= 0 && e->layer < layers ? map[e->layer].name : L"0";
            PutFormat(L" 8\n%s\n", name);
        } else {
            PutFormat(L" 8\n%s\n 62\n%ld\n", L"0", long(AciFromColor(e->color)));
        }
    }
    return 0;
}

void WriteTables(long flags) {
    const tagLayerMap* map = LayerOption(flags);
    const long count = map ? slGetCurentLayerCnt() : 0;
    Put(L"  0\nSECTION\n");
    Put(L"  2\nTABLES\n");
    Put(L"  0\nTABLE\n 2\nLTYPE\n70\n 3\n");
    static const wchar_t* const kContinuous =
        L"  0\nLTYPE\n 2\nCONTINUOUS\n 70\n 0\n 3\nsolid line\n72\n 65\n73\n 0\n40\n0.0\n 0\nENDTAB\n";
    if (map) {
        Put(L"  0\nLTYPE\n 2\nDASHLINE\n70\n 0\n 3\ndash line\n72\n 65\n73\n "
            L"2\n40\n3.0\n49\n1.5\n49\n-1.5\n");
        Put(kContinuous);
        PutFormat(L"  0\nTABLE\n 2\nLAYER\n70\n %ld\n", count);
        for (long i = 0; i < count; ++i) {
            const bool solid = std::wcscmp(map[i].lineType, L"SOLIDLINE") == 0;
            // A hidden layer's colour number is negative, as DXF marks a layer that is off; reading it
            // back gives the show flag again.
            const long aci = AciFromColor(map[i].color);
            PutFormat(solid ? L"  0\nLAYER\n 2\n%s\n 70\n  0\n62\n  %ld\n 6\nCONTINUOUS\n"
                            : L"  0\nLAYER\n 2\n%s\n 70\n  0\n62\n  %ld\n 6\nDASHLINE\n",
                      map[i].name, map[i].show == 0 ? -aci : aci);
        }
    } else {
        Put(kContinuous);
        PutFormat(L"  0\nTABLE\n 2\nLAYER\n70\n %ld\n", 0L);
        Put(L"  0\nLAYER\n 2\n0\n 70\n  0\n62\n  8\n 6\nCONTINUOUS\n");
    }
    Put(L"  0\nENDTAB\n");
    Put(L"  0\nENDSEC\n");
}

} // namespace

long slOutputDXF(wchar_t* path, long (*writer)(long flags), long flags) {
    if (!path) return -3000;
    CQxFile file;
    if (!file.OpenForWrite(path)) return -1;
    CQxFile* outer = t_out;
    t_out = &file;
    Put(L"  0\nSECTION\n");
    Put(L"  2\nHEADER\n");
    Put(L"  0\nENDSEC\n");
    WriteTables(flags);
    Put(L"  0\nSECTION\n");
    Put(L"  2\nBLOCKS\n");
    Put(L"  0\nENDSEC\n");
    Put(L"  0\nSECTION\n");
    Put(L"  2\nENTITIES\n");
    if (writer) writer(flags);
    Put(L"  0\nENDSEC\n");
    Put(L"  0\nEOF\n");
    t_out = outer;
    if (!file.Close()) {
        // The text never reached its target: nothing half-written is left behind.
        if (!file.GetKeptTemporaryPath().empty()) platform::RemoveFile(file.GetKeptTemporaryPath());
        return -7;
    }
    return 0;
}

long slWriteWireFrameToDXF(wchar_t* path, tagWireframe* list, long flags) {
    if (!path) return -5;
    if (!list) return -1;
    tagWireframe* outer = t_list;
    t_list = list;
    const long rc = slOutputDXF(path, WireframeWriter, flags);
    t_list = outer;
    return rc < 0 ? -1 : 0;
}
