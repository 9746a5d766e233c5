/*
 * Runs the import of positions from one DXF drawing for the GUI. The calls share the single record
 * behind GetToolDxfImport(): begin resets it, read fills it with a wireframe and a layer map, the
 * layer and position calls use it, and end releases the drawing. Begin therefore comes first and
 * end last.
 */
#include "nckernel/GuiToolDxf.h"

#include "common/QxFormat.h"
#include "cutsolid/slwireframe.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/ToolDxfPositions.h"

#include <cwchar>
#include <vector>

namespace {

constexpr long kNoPath = -2;
constexpr long kUnreadable = -3914;
constexpr long kNoLayers = -1415;
constexpr size_t kLayerNameChars = 256;

} // namespace

long guiBeginGetPosDXF(long maxElements) {
    // A drawing left over from an import that never ended is freed, not forgotten.
    FreeToolDxfImport();
    ToolDxfImport& import = GetToolDxfImport();
    import = ToolDxfImport{};
    import.maxElements = maxElements;
    return 0;
}

long guiReadDxfFile(const wchar_t* path) {
    if (path == nullptr || path[0] == 0) {
        PostNcMessage(kNoPath, 0, 0, 1);
        return -1;
    }
    ToolDxfImport& import = GetToolDxfImport();
    // A second read replaces the first drawing.
    FreeToolDxfImport();
    std::wcsncpy(import.path, path, std::size(import.path) - 1);
    import.path[std::size(import.path) - 1] = 0;
    tagWireframe* wireframe = slCreateWireFrame();
    tagLayerMap* layers = slCreateLayerMap();
    // Copies the whole path with its terminator, so the build gets it uncut even when import.path
    // had to shorten it.
    std::vector<wchar_t> file(path, path + std::wcslen(path) + 1);
    // The record takes the two objects over only after a successful build; until then this
    // function owns them and destroys both on failure.
    if (wireframe == nullptr || layers == nullptr || slBuildWireFrameDXF(wireframe, layers, file.data()) != 0) {
        slDestroyWireFrame(wireframe);
        slDestroyLayerMap(layers);
        PostNcMessage(kUnreadable, 0, 0, 1);
        return -1;
    }
    import.wireframe = wireframe;
    import.layers = layers;
    return 0;
}

long guiGetMaxLayerCnt() {
    const tagLayerMap* map = GetToolDxfImport().layers;
    if (map == nullptr) return 0;
    long n = 0;
    // A negative number ends the list: numbers 0, 7, -1 give 2. A full map has no end mark, hence
    // the bound.
    while (n < WF_LAYERMAP_ENTRIES && map[n].number >= 0)
        ++n;
    return n;
}

// Returns 1 with a name, 0 for an index past the used layers, -1 with a message for bad arguments
// or no map. The buffer must hold 256 wide characters. An unnamed layer gets its index as text,
// "3" for index 3.
long guiGetLayerName(long index, wchar_t* name) {
    const tagLayerMap* map = GetToolDxfImport().layers;
    if (map == nullptr || index < 0 || index >= WF_LAYERMAP_ENTRIES || name == nullptr) {
        PostNcMessage(kNoLayers, 0, 0, 1);
        return -1;
    }
    if (index >= guiGetMaxLayerCnt()) return 0;
    if (map[index].name[0] != 0) {
        std::wcsncpy(name, map[index].name, kLayerNameChars - 1);
        name[kLayerNameChars - 1] = 0;
    } else if (FormatWideString(name, kLayerNameChars, L"%ld", index) < 0) {
        name[0] = 0;
    }
    return 1;
}

long guiLoadDxfPosForTool(long kind, long layer) {
    return LoadToolDxfPositions(kind, layer);
}

long guiGetDxfPos(double* values, long count, long* index, long kind) {
    if (values == nullptr) return -1;
    return GetToolDxfPositions(values, count, index, kind);
}

long guiEndGetPosDXF() {
    FreeToolDxfImport();
    return 0;
}
