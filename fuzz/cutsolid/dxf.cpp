// The DXF reader: a refused file leaves the target list without elements; a read one holds elements of
// one known kind each, arcs with a turning sense, and layers inside the map.
#include "cutsolid/slwireframe.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::wstring path = fuzz::WriteInput("drawing.dxf", data, size);
    tagLayerMap* map = slCreateLayerMap();
    tagWireframe* list = slCreateWireFrame();
    const long rc = slBuildWireFrameDXF(list, map, path.data());
    if (rc != 0) {
        FUZZ_CHECK(list->next == nullptr);
    } else {
        int layers = 0;
        while (layers < WF_LAYERMAP_ENTRIES && map[layers].number >= 0)
            ++layers;
        for (const tagWireframe* e = list->next; e != nullptr; e = e->next) {
            FUZZ_CHECK(e->kind == WF_LINE || e->kind == WF_CIRCLE || e->kind == WF_ARC ||
                       e->kind == WF_SPLINE);
            if (e->kind == WF_ARC) FUZZ_CHECK(e->direction == WF_CCW || e->direction == WF_CW);
            FUZZ_CHECK(e->layer >= 0 && e->layer < WF_LAYERMAP_ENTRIES);
        }
    }
    slDestroyWireFrame(list);
    slSetDefaultLayerMap();
    slDestroyLayerMap(map);
    return 0;
}
